// Runs every registered data module into the game directory given on the command line.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/little_endian.h"
#include "tools/datagen/datagen.h"

namespace datagen {

namespace {
// Function-local static, so the list is built on first use and registrations made from other
// files' static initialisers find it ready, whatever order those files are initialised in.
std::vector<std::pair<std::string, ModuleWriter>>& modules()
{
    static std::vector<std::pair<std::string, ModuleWriter>> list;
    return list;
}
}   // namespace

// Appends without checking the name, so a name registered twice runs twice. Always returns true.
bool register_module(const char* name, ModuleWriter writer)
{
    modules().emplace_back(name, writer);
    return true;
}

// Truncates or creates game_dir/name. A failed open leaves the stream failed, so the one check
// after the write catches open and write errors alike and ends the program with status 1.
void write_file(const std::string& game_dir, const std::string& name, const Bytes& bytes)
{
    std::string path = game_dir + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void write_text(const std::string& game_dir, const std::string& name, const std::string& text)
{
    write_file(game_dir, name, Bytes(text.begin(), text.end()));
}

void put_u8(Bytes& out, uint32_t value) { out.push_back(static_cast<uint8_t>(value)); }

// Grows the buffer first and stores at the old end, so the two bytes follow everything already
// written, low byte first.
void put_le16(Bytes& out, uint32_t value)
{
    out.resize(out.size() + 2);
    store_le16(out.data(), out.size() - 2, value);
}

void put_le32(Bytes& out, uint32_t value)
{
    out.resize(out.size() + 4);
    store_le32(out.data(), out.size() - 4, value);
}

// Both corners are inclusive. A rectangle with x0 > x1 or y0 > y1 draws nothing.
void Picture::fill_rect(int x0, int y0, int x1, int y1, uint8_t colour)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            set(x, y, colour);
        }
    }
}

// Each row from the lowest to the highest vertex becomes one span, from the leftmost to the
// rightmost edge crossing. For the triangle (0,0),(4,4),(0,4) at y = 2, the slanted edge crosses
// at x = 2 and the left edge at x = 0, so x 0..2 is filled. Needs n of at least 1.
void fill_polygon(Picture& p, const int (*pts)[2], int n, uint8_t colour)
{
    int miny = pts[0][1], maxy = pts[0][1];
    for (int i = 1; i < n; ++i) {
        miny = std::min(miny, pts[i][1]);
        maxy = std::max(maxy, pts[i][1]);
    }
    for (int y = miny; y <= maxy; ++y) {
        double left = 1e9, right = -1e9;
        for (int i = 0; i < n; ++i) {
            const int* a = pts[i];
            const int* b = pts[(i + 1) % n];
            if ((a[1] <= y && b[1] >= y) || (b[1] <= y && a[1] >= y)) {
                double x = a[1] == b[1] ? a[0] : a[0] + (b[0] - a[0]) * double(y - a[1]) / double(b[1] - a[1]);
                // A horizontal edge lying on this row adds both of its ends instead of one
                // interpolated point.
                if (a[1] == b[1]) {
                    left = std::min(left, double(std::min(a[0], b[0])));
                    right = std::max(right, double(std::max(a[0], b[0])));
                } else {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        if (left <= right) {
            p.fill_rect(int(std::lround(left)), y, int(std::lround(right)), y, colour);
        }
    }
}

// Writes a 256-colour PCX image: a 128-byte header, run-length encoded rows, then a marker byte
// and a 768-byte palette.
Bytes encode_pcx(const Picture& picture)
{
    Bytes out;
    // PCX rows hold an even number of bytes, so an odd width gains one byte: 321 becomes 322.
    int bytes_per_line = picture.width + (picture.width & 1);
    put_u8(out, 10);   // manufacturer
    put_u8(out, 5);    // version
    put_u8(out, 1);    // run-length encoding
    put_u8(out, 8);    // bits per pixel
    put_le16(out, 0);
    put_le16(out, 0);
    put_le16(out, static_cast<uint32_t>(picture.width - 1));
    put_le16(out, static_cast<uint32_t>(picture.height - 1));
    put_le16(out, 320);
    put_le16(out, 240);
    for (int i = 0; i < 48; ++i) {
        put_u8(out, 0);
    }
    put_u8(out, 0);   // reserved
    put_u8(out, 1);   // planes
    put_le16(out, static_cast<uint32_t>(bytes_per_line));
    put_le16(out, 1);   // colour palette
    for (int i = 0; i < 58; ++i) {
        put_u8(out, 0);
    }
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < bytes_per_line) {
            uint8_t value = picture.get(x, y);
            int run = 1;
            // A count byte keeps the run length in its low 6 bits, so a run stops at 63 pixels and
            // never crosses a row end.
            while (x + run < bytes_per_line && run < 63 && picture.get(x + run, y) == value) {
                ++run;
            }
            // A lone pixel with its top two bits set would read as a count byte, so it gets an
            // explicit count of 1. A lone 0xC5 is written as 0xC1 0xC5; five zeros become 0xC5
            // 0x00.
            if (run > 1 || (value & 0xC0) == 0xC0) {
                put_u8(out, 0xC0u | static_cast<uint32_t>(run));
            }
            put_u8(out, value);
            x += run;
        }
    }
    put_u8(out, 12);
    for (int i = 0; i < 768; ++i) {
        // Palette entries are 6-bit, so they are shifted up to the 8-bit range: 63 becomes 252.
        put_u8(out, static_cast<uint32_t>((picture.palette[i] & 63) << 2));
    }
    return out;
}

}   // namespace datagen

// datagen GAME_DIRECTORY [MODULE...]: every module, or only the ones named (for tests).
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: datagen GAME_DIRECTORY [MODULE...]\n");
        return 2;
    }
    // The result of mkdir is ignored, so an existing directory is fine; a real failure surfaces
    // later as a write error.
    std::string dir = argv[1];
    ::mkdir(dir.c_str(), 0755);
    auto& list = datagen::modules();
    // Sorting makes name order the run order, which a module that reads another module's output
    // depends on.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Every requested name is checked before any module runs, so a misspelt name exits with status
    // 2 and writes nothing.
    for (int i = 2; i < argc; ++i) {
        if (std::none_of(list.begin(), list.end(), [&](const auto& m) { return m.first == argv[i]; })) {
            std::fprintf(stderr, "datagen: no module %s\n", argv[i]);
            return 2;
        }
    }
    for (const auto& module : list) {
        const std::string& name = module.first;
        // With no names given, every module runs. Otherwise only the listed ones run, still in
        // sorted order and once each, even if a name is given twice.
        if (argc == 2 || std::any_of(argv + 2, argv + argc, [&](const char* wanted) { return name == wanted; })) {
            module.second(dir);
        }
    }
    return 0;
}
