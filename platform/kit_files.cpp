// The graphics kit's picture files: PCX (8-bit, one plane, run-length encoded, with the
// 256-colour palette at the end) and pixel-run files (the page dumps).
//
// Every length read from a file is bounded before use: a broken or hostile file is either
// refused (answer 2) or drawn as far as it is valid, and nothing lands outside the page.
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/dosfile.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/little_endian.h"
#include "platform/video.h"

namespace {

constexpr int PCX_HEADER_BYTES = 128;
constexpr int PCX_PALETTE_BYTES = 768;
constexpr uint8_t PCX_PALETTE_MARK = 0x0C;

// Reads bytes of a file up to a limit through a small buffer.
struct ByteReader {
    std::FILE* file;
    long remaining;   // bytes that may still be read
    uint8_t buffer[4096];
    size_t pos = 0, len = 0;

    ByteReader(std::FILE* f, long limit) : file(f), remaining(limit) {}

    // The next byte, or -1 at the end.
    int next()
    {
        if (pos == len) {
            if (remaining <= 0) {
                return -1;
            }
            size_t want = remaining < static_cast<long>(sizeof buffer) ? static_cast<size_t>(remaining) : sizeof buffer;
            len = std::fread(buffer, 1, want, file);
            pos = 0;
            if (len == 0) {
                remaining = 0;
                return -1;
            }
            remaining -= static_cast<long>(len);
        }
        return buffer[pos++];
    }
};

long file_size(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0) {
        return -1;
    }
    long size = std::ftell(f);
    if (std::fseek(f, 0, SEEK_SET) != 0) {
        return -1;
    }
    return size;
}

// Reads the 256-colour palette at the end of a PCX file (8-bit values). False when the file
// has none.
bool read_palette_trailer(std::FILE* f, long size, uint8_t* palette)
{
    if (size < PCX_HEADER_BYTES + 1 + PCX_PALETTE_BYTES) {
        return false;
    }
    if (std::fseek(f, size - (1 + PCX_PALETTE_BYTES), SEEK_SET) != 0) {
        return false;
    }
    uint8_t mark = 0;
    bool ok = std::fread(&mark, 1, 1, f) == 1 && mark == PCX_PALETTE_MARK &&
              std::fread(palette, 1, PCX_PALETTE_BYTES, f) == static_cast<size_t>(PCX_PALETTE_BYTES);
    return ok;
}

struct PcxHeader {
    int xmin, ymin, xmax, ymax, bytes_per_line;
};

// Reads and checks the header: 8 bits per pixel in one plane, run-length encoded, a
// non-empty picture whose lines hold at least its width.
bool read_pcx_header(std::FILE* f, PcxHeader* out)
{
    uint8_t h[PCX_HEADER_BYTES];
    if (std::fread(h, 1, sizeof h, f) != sizeof h) {
        return false;
    }
    if (h[0] != 10 || h[2] != 1 || h[3] != 8 || h[65] != 1) {
        return false;
    }
    out->xmin = load_le_u16(h, 4);
    out->ymin = load_le_u16(h, 6);
    out->xmax = load_le_u16(h, 8);
    out->ymax = load_le_u16(h, 10);
    out->bytes_per_line = load_le_u16(h, 66);
    return out->xmax >= out->xmin && out->ymax >= out->ymin && out->bytes_per_line >= out->xmax - out->xmin + 1;
}

// A picture file open for reading, its header read and checked.
struct PcxFile {
    std::FILE* file = nullptr;
    long size = 0;
    PcxHeader header{};
};

// Opens a picture file and reads its header: 0 with the file open, 1 when it cannot be opened
// (errno set), 2 (nothing left open) when it is not a picture the kit reads.
int open_pcx_file(const char* name, PcxFile* pcx)
{
    if (name == nullptr) {
        return 1;
    }
    pcx->file = dos_open(name, DOS_READ);
    if (pcx->file == nullptr) {
        return 1;
    }
    pcx->size = file_size(pcx->file);
    if (pcx->size < PCX_HEADER_BYTES || !read_pcx_header(pcx->file, &pcx->header)) {
        std::fclose(pcx->file);
        return 2;
    }
    return 0;
}

}   // namespace

int show_pcx_file(const char* name, int flags)
{
    PcxFile pcx;
    const int opened = open_pcx_file(name, &pcx);
    if (opened != 0) {
        return opened;
    }
    std::FILE* f = pcx.file;
    const long size = pcx.size;
    const PcxHeader& hdr = pcx.header;
    uint8_t palette[PCX_PALETTE_BYTES];
    bool has_palette = read_palette_trailer(f, size, palette);
    if (flags == 0 && !has_palette) {
        std::fclose(f);
        return 4;
    }
    if (std::fseek(f, PCX_HEADER_BYTES, SEEK_SET) != 0) {
        std::fclose(f);
        return 2;
    }

    // The picture's data lies between the header and the palette.
    ByteReader in(f, (has_palette ? size - (1 + PCX_PALETTE_BYTES) : size) - PCX_HEADER_BYTES);
    int width = hdr.xmax - hdr.xmin + 1;
    int height = hdr.ymax - hdr.ymin + 1;
    std::vector<uint8_t> line(static_cast<size_t>(hdr.bytes_per_line));
    int page = kit_state.active_page;
    bool complete = true;
    int run_count = 0;   // a run may carry on into the next line
    uint8_t run_value = 0;
    for (int row = 0; row < height; ++row) {
        int y = hdr.ymin + row;
        if (y >= SCREEN_HEIGHT) {
            break;   // nothing further can be seen
        }
        int filled = 0;
        while (filled < hdr.bytes_per_line) {
            if (run_count > 0) {
                int n = run_count < hdr.bytes_per_line - filled ? run_count : hdr.bytes_per_line - filled;
                for (int k = 0; k < n; ++k) {
                    line[filled++] = run_value;
                }
                run_count -= n;
                continue;
            }
            int b = in.next();
            if (b < 0) {
                break;
            }
            if ((b & 0xC0) == 0xC0) {
                int v = in.next();
                if (v < 0) {
                    break;
                }
                run_count = b & 0x3F;
                run_value = static_cast<uint8_t>(v);
            } else {
                line[filled++] = static_cast<uint8_t>(b);
            }
        }
        int visible = filled < width ? filled : width;
        for (int i = 0; i < visible; ++i) {
            int x = hdr.xmin + i;
            if (x >= SCREEN_WIDTH) {
                break;
            }
            kit_pixel(page, x, y) = line[i];
        }
        if (filled < hdr.bytes_per_line) {
            complete = false;   // the data ended early
            break;
        }
    }
    std::fclose(f);
    if (flags == 0 && has_palette) {
        for (int i = 0; i < PCX_PALETTE_BYTES; ++i) {
            video.dac[i] = palette[i] >> 2;
        }
    }
    return complete ? 0 : 3;
}

int read_pcx_palette(const char* name, uint8_t* palette768)
{
    PcxFile pcx;
    const int opened = open_pcx_file(name, &pcx);
    if (opened != 0) {
        return opened;
    }
    uint8_t palette[PCX_PALETTE_BYTES];
    const bool has_palette = palette768 != nullptr && read_palette_trailer(pcx.file, pcx.size, palette);
    std::fclose(pcx.file);
    if (palette768 == nullptr) {
        return 2;
    }
    if (!has_palette) {
        return 4;
    }
    for (int i = 0; i < PCX_PALETTE_BYTES; ++i) {
        palette768[i] = palette[i] >> 2;
    }
    return 0;
}

namespace {

// Puts the bytes in place as the whole file through the file layer's safe replacement: never
// through a link, and a previous file of the name stays whole when the new one cannot be
// written. 0 saved, 1 not (errno set).
int save_file_bytes(const char* name, const std::vector<uint8_t>& bytes)
{
    const int error = dos_replace_file(name, bytes.data(), bytes.size());
    if (error != 0) {
        errno = error;
        return 1;
    }
    return 0;
}

}   // namespace

// Writes the region of the active page (bounded to the page) with the DAC as its palette,
// through the file layer's safe replacement: never through a link, and a previous file of the
// name stays whole when the new one cannot be written. 1 with errno set when the file cannot
// be written, or the region holds no pixel.
int save_pcx_file(int minx, int maxx, int miny, int maxy, const char* name)
{
    KitRect r = kit_intersect(KitRect{minx, maxx, miny, maxy}, kit_page_rect());
    if (name == nullptr || kit_rect_empty(r)) {
        errno = EINVAL;
        return 1;
    }
    int width = static_cast<int>(r.maxx - r.minx + 1);
    int bytes_per_line = (width + 1) & ~1;
    std::vector<uint8_t> bytes(PCX_HEADER_BYTES, 0);
    uint8_t* h = bytes.data();
    h[0] = 10;   // manufacturer
    h[1] = 5;    // version with the 256-colour palette
    h[2] = 1;    // run-length encoding
    h[3] = 8;    // bits per pixel
    store_le16(h, 4, static_cast<uint32_t>(r.minx));
    store_le16(h, 6, static_cast<uint32_t>(r.miny));
    store_le16(h, 8, static_cast<uint32_t>(r.maxx));
    store_le16(h, 10, static_cast<uint32_t>(r.maxy));
    store_le16(h, 12, SCREEN_WIDTH);
    store_le16(h, 14, SCREEN_HEIGHT);
    h[65] = 1;   // planes
    store_le16(h, 66, static_cast<uint32_t>(bytes_per_line));
    store_le16(h, 68, 1);   // colour palette
    store_le16(h, 70, SCREEN_WIDTH);
    store_le16(h, 72, SCREEN_HEIGHT);

    int page = kit_state.active_page;
    std::vector<uint8_t> line(static_cast<size_t>(bytes_per_line));
    for (int64_t y = r.miny; y <= r.maxy; ++y) {
        for (int i = 0; i < bytes_per_line; ++i) {
            line[i] = i < width ? kit_pixel(page, r.minx + i, y) : 0;
        }
        // Runs stay within the line and hold at most 63 bytes; a single byte below 0xC0 is
        // stored as itself.
        for (int i = 0; i < bytes_per_line;) {
            uint8_t v = line[i];
            int count = 1;
            while (i + count < bytes_per_line && count < 63 && line[i + count] == v) {
                ++count;
            }
            if (count == 1 && v < 0xC0) {
                bytes.push_back(v);
            } else {
                bytes.push_back(static_cast<uint8_t>(0xC0 | count));
                bytes.push_back(v);
            }
            i += count;
        }
    }
    bytes.push_back(PCX_PALETTE_MARK);
    for (int i = 0; i < PCX_PALETTE_BYTES; ++i) {
        bytes.push_back(static_cast<uint8_t>((video.dac[i] & 63) << 2));
    }
    return save_file_bytes(name, bytes);
}

// Pixel-run file: no header; two-byte runs (colour, length 1..255) covering the region row
// by row from its bottom row to its top row, each row from minx to maxx, a run carrying on
// from the end of one row into the next. The region is bounded to the page; one without a
// pixel of the page gives an empty file. Written through the file layer's safe replacement,
// as save_pcx_file is.
int save_pixel_run_file(int minx, int maxx, int miny, int maxy, const char* name)
{
    if (name == nullptr) {
        errno = EINVAL;
        return 1;
    }
    KitRect r = kit_intersect(KitRect{minx, maxx, miny, maxy}, kit_page_rect());
    int page = kit_state.active_page;
    std::vector<uint8_t> bytes;
    int run_count = 0;
    uint8_t run_value = 0;
    auto emit = [&]() {
        bytes.push_back(run_value);
        bytes.push_back(static_cast<uint8_t>(run_count));
    };
    for (int64_t y = r.maxy; y >= r.miny && !kit_rect_empty(r); --y) {
        for (int64_t x = r.minx; x <= r.maxx; ++x) {
            uint8_t c = kit_pixel(page, x, y);
            if (run_count > 0 && (c != run_value || run_count == 255)) {
                emit();
                run_count = 0;
            }
            run_value = c;
            ++run_count;
        }
    }
    if (run_count > 0) {
        emit();
    }
    return save_file_bytes(name, bytes);
}

// Draws a pixel-run file with its lower-left corner at the cursor, width pixels a row, rows
// going upward. Pixels off the page are left out; reading stops once the rows have passed
// the top of the page. 0 shown, 1 cannot open, 2 no width.
int show_pixel_run_file(const char* name, int width)
{
    if (name == nullptr) {
        return 1;
    }
    std::FILE* f = dos_open(name, DOS_READ);
    if (f == nullptr) {
        return 1;
    }
    if (width <= 0) {
        std::fclose(f);
        return 2;
    }
    ByteReader in(f, file_size(f));
    int page = kit_state.active_page;
    KitRect bound = kit_page_rect();
    int64_t cx = kit_state.cursor_x, cy = kit_state.cursor_y;
    int64_t k = 0;   // index of the next pixel
    for (;;) {
        int colour = in.next();
        int length = colour < 0 ? -1 : in.next();
        if (length < 0) {
            break;
        }
        int64_t count = length;
        while (count > 0) {
            int64_t row = k / width, col = k % width;
            int64_t y = cy - row;
            if (y < 0) {
                std::fclose(f);
                return 0;
            }
            int64_t seg;
            if (y > bound.maxy) {
                // Rows below the page: skip ahead to the first row on it.
                int64_t to_page = (y - bound.maxy) * width - col;
                seg = count < to_page ? count : to_page;
            } else {
                seg = count < width - col ? count : width - col;
                kit_fill_span(page, cx + col, cx + col + seg - 1, y, static_cast<uint8_t>(colour), bound);
            }
            k += seg;
            count -= seg;
        }
    }
    std::fclose(f);
    return 0;
}
