/*
 * Builds a PNG file in memory and writes it in one go. write_png_rgb prefixes each RGB row with
 * filter byte 0 and wraps the result in a zlib stream of stored (uncompressed) deflate blocks,
 * ending with an Adler-32 checksum. It then frames the header, image data and end marker as chunks
 * through put_chunk, which seals each chunk with png_crc32.
 */
#include "platform/png_writer.h"

#include <cstdio>
#include <vector>

#include "platform/big_endian.h"
#include "platform/little_endian.h"

namespace {

void put_chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data)
{
    put_be32(out, static_cast<uint32_t>(data.size()));
    // The CRC starts after the 4-byte length, so it covers only the chunk type and its data.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, png_crc32(out.data() + start, static_cast<uint32_t>(out.size() - start)));
}

}   // namespace

uint32_t png_crc32(const uint8_t* data, uint32_t length, uint32_t crc)
{
    // The 256-entry table is built on the first call and reused after that.
    static uint32_t table[256];
    static bool table_ready = false;
    if (!table_ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        table_ready = true;
    }
    // The running value is inverted on entry and on return, so a result can be passed back as crc
    // to continue over more bytes.
    crc = ~crc;
    for (uint32_t i = 0; i < length; ++i) {
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    }
    return ~crc;
}

uint32_t png_adler32(const uint8_t* data, uint32_t length, uint32_t adler)
{
    // The low half is the byte sum and the high half is the sum of those sums, both kept modulo
    // 65521. The default adler of 1 makes an empty input return 1.
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    for (uint32_t i = 0; i < length; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

bool write_png_rgb(const char* path, const uint8_t* rgb, int width, int height)
{
    // The 16384 limit keeps the raw size, (16384*3+1)*16384 bytes, below 2^32, so the uint32_t
    // casts of sizes further down cannot wrap.
    if (path == nullptr || rgb == nullptr || width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        return false;
    }
    // Raw scan lines: filter type 0, then the row's bytes.
    size_t row_bytes = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> raw;
    raw.reserve((row_bytes + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rgb + row_bytes * static_cast<size_t>(y);
        raw.insert(raw.end(), row, row + row_bytes);
    }

    // zlib stream of stored blocks of at most 65,535 bytes.
    std::vector<uint8_t> z;
    // Together the two bytes read 0x7801, a multiple of 31, which the zlib header check requires.
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    // A do loop, so an input of any size gives at least one block. For example, width 100 and
    // height 300 give 301*300 = 90,300 raw bytes: one block of 65,535 bytes, then a final block of
    // 24,765.
    do {
        size_t n = raw.size() - pos;
        if (n > 65535) {
            n = 65535;
        }
        bool last = pos + n == raw.size();
        // Only the last block has bit 0 set. The zero block-type bits mark stored data.
        z.push_back(last ? 1 : 0);
        const size_t at = z.size();
        z.resize(at + 4);
        store_le16(z.data(), at, static_cast<uint32_t>(n));
        // The block length is followed by its ones' complement.
        store_le16(z.data(), at + 2, ~static_cast<uint32_t>(n));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    put_be32(z, png_adler32(raw.data(), static_cast<uint32_t>(raw.size())));

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put_be32(header, static_cast<uint32_t>(width));
    put_be32(header, static_cast<uint32_t>(height));
    header.push_back(8);   // bits per sample
    header.push_back(2);   // colour type: RGB
    header.push_back(0);   // deflate
    header.push_back(0);   // adaptive filtering
    header.push_back(0);   // no interlace
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", z);
    put_chunk(file, "IEND", {});

    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose is checked as well, because buffered bytes that fail to flush only show up there.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
