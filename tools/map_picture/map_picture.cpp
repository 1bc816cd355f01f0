// A top-down picture of a world map: map_picture [MAP [PNG [PIXELS_PER_CELL]]] (defaults:
// ascenery.dat of the game directory, world.png in the current directory, 6 pixels a cell).
//
// Each cell gets the colour of its kind of code: terrain green to brown and brighter with
// height (its four corner heights blended across the cell), water blue, forest dark green,
// farmland in field colours, cloud banks white; roads are drawn grey and rivers blue from the
// cell centre along their arms, bridges as both; sites are squares in a colour of their own,
// airbases with a runway stroke. North is up.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tools/map_picture/map_cells.h"

namespace {

constexpr int CELLS = 127;
constexpr int SIDE = 255;

struct Rgb {
    int r, g, b;
};

int corner_height(const std::vector<uint8_t>& map, int i, int j) { return map[SIDE * (254 - 2 * j) + 2 * i] & 7; }
int code_at(const std::vector<uint8_t>& map, int cx, int cz) { return map[SIDE * (253 - 2 * cz) + 2 * cx + 1]; }

Rgb scaled(Rgb c, double f)
{
    auto s = [f](int v) { return std::clamp(static_cast<int>(v * f), 0, 255); };
    return {s(c.r), s(c.g), s(c.b)};
}

// Road arms and river arms as bits of the directions N, NE, E, SE, S, SW, W, NW.
int road_arms(int code)
{
    static const int ARMS[17] = {0x88, 0x22, 0x11, 0x44, 0x55, 0x54, 0x90, 0x12, 0x15,
                                 0x84, 0x24, 0x45, 0x09, 0x21, 0x51, 0x42, 0x48};
    return code >= 46 && code <= 62 ? ARMS[code - 46] : 0;
}
int river_arms(int code)
{
    static const int ARMS[12] = {0x88, 0x22, 0x11, 0x44, 0x90, 0x12, 0x84, 0x24, 0x09, 0x21, 0x42, 0x48};
    if (code == '?') return 0x44;
    if (code == '@') return 0x11;
    return code >= 'A' && code <= 'L' ? ARMS[code - 'A'] : 0;
}

Rgb site_colour(int code)
{
    switch (code) {
    case 'M': return {230, 40, 40};
    case 'N': return {60, 200, 255};
    case 'Y': return {255, 0, 255};
    case 'O': return {255, 150, 0};
    case ']': return {255, 255, 0};
    case '[':
    case '\\':
    case 'U':
    case 'Z': return {150, 90, 40};
    case 'T':
    case 'P':
    case 'S': return {120, 120, 140};
    default: return {230, 200, 170};   // towns and stations
    }
}

class Canvas {
public:
    Canvas(int cells, int scale) : scale_(scale), size_(cells * scale), rgb_(static_cast<size_t>(size_) * size_ * 3, 0)
    {}
    void set(int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        uint8_t* p = &rgb_[(static_cast<size_t>(y) * size_ + x) * 3];
        p[0] = uint8_t(c.r);
        p[1] = uint8_t(c.g);
        p[2] = uint8_t(c.b);
    }
    // A cell's pixel (px, py within the cell, y growing southward).
    void cell_pixel(int cx, int cz, int px, int py, Rgb c) { set(cx * scale_ + px, (CELLS - 1 - cz) * scale_ + py, c); }
    // A stroke from the cell centre along direction d (0 north, clockwise in 45° steps), a
    // third of a cell wide.
    void arm(int cx, int cz, int d, Rgb c)
    {
        static const int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1}, DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        const int half = scale_ / 2, width = std::max(1, scale_ / 3);
        for (int t = 0; t <= half; ++t) {
            for (int w = 0; w < width; ++w) {
                for (int v = 0; v < width; ++v) {
                    cell_pixel(cx, cz, half - width / 2 + w + DX[d] * t, half - width / 2 + v + DY[d] * t, c);
                }
            }
        }
    }
    int scale() const { return scale_; }
    int size() const { return size_; }
    const uint8_t* data() const { return rgb_.data(); }

private:
    int scale_, size_;
    std::vector<uint8_t> rgb_;
};

}   // namespace

int main(int argc, char** argv)
{
    const std::string map_name = argc > 1 ? argv[1] : std::string(QZ_GAME_DIR) + "/ascenery.dat";
    const std::string png_name = argc > 2 ? argv[2] : "world.png";
    const int scale = argc > 3 ? std::atoi(argv[3]) : 6;
    if (scale < 2 || scale > 16) {
        std::fprintf(stderr, "map_picture: pixels per cell must be 2 to 16\n");
        return 2;
    }
    std::ifstream in(map_name, std::ios::binary);
    std::vector<uint8_t> map(static_cast<size_t>(SIDE) * SIDE);
    in.read(reinterpret_cast<char*>(map.data()), static_cast<std::streamsize>(map.size()));
    if (in.gcount() != static_cast<std::streamsize>(map.size())) {
        std::fprintf(stderr, "map_picture: %s is not a 255 x 255-byte world map\n", map_name.c_str());
        return 1;
    }
    Canvas canvas(CELLS, scale);
    const Rgb WATER{30, 70, 160}, ROAD{40, 40, 40}, RIVER{40, 110, 255};
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const int code = code_at(map, cx, cz);
            for (int py = 0; py < scale; ++py) {
                for (int px = 0; px < scale; ++px) {
                    // Position within the cell: u east, v north, both 0..1.
                    const double u = (px + 0.5) / scale, v = 1 - (py + 0.5) / scale;
                    const double h =
                        corner_height(map, cx, cz) * (1 - u) * (1 - v) + corner_height(map, cx + 1, cz) * u * (1 - v) +
                        corner_height(map, cx, cz + 1) * (1 - u) * v + corner_height(map, cx + 1, cz + 1) * u * v;
                    const double light = 0.6 + 0.4 * h / 7;
                    Rgb c = h < 2.5 ? Rgb{70, 150, 60} : (h < 5 ? Rgb{140, 130, 70} : Rgb{170, 160, 150});
                    c = scaled(c, light);
                    if (water_covers(code, u, v)) {
                        c = WATER;
                    } else if (code == 37) {
                        c = {235, 235, 235};
                    } else if (code >= 38 && code <= 41) {
                        c = (px + py) % 2 == 0 ? Rgb{20, 90, 30} : Rgb{35, 110, 40};
                    } else if (code >= 42 && code <= 45) {
                        static const Rgb FIELDS[4] = {{190, 180, 80}, {150, 170, 60}, {200, 160, 70}, {170, 190, 90}};
                        c = FIELDS[code - 42];
                    } else if (code < 32 && (code < 20 ? (code & 3) : (code & 12)) == 0) {
                        c = {95, 165, 75};   // undrawn terrain: the plain ground colour
                    }
                    canvas.cell_pixel(cx, cz, px, py, c);
                }
            }
        }
    }
    // Rivers and roads over the ground, then the sites over everything.
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const int code = code_at(map, cx, cz);
            const int rivers = river_arms(code), roads = road_arms(code) | (code == '?'   ? 0x11
                                                                            : code == '@' ? 0x44
                                                                                          : 0);
            for (int d = 0; d < 8; ++d) {
                if ((rivers >> d) & 1) canvas.arm(cx, cz, d, RIVER);
            }
            for (int d = 0; d < 8; ++d) {
                if ((roads >> d) & 1) canvas.arm(cx, cz, d, ROAD);
            }
        }
    }
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const int code = code_at(map, cx, cz);
            const bool site = (code >= 'M' && code <= ']');
            if (site) {
                // A square in the site's colour with a black rim, spilling a little over the cell.
                const Rgb c = site_colour(code);
                const int m = scale / 4;
                for (int py = -m; py < scale + m; ++py) {
                    for (int px = -m; px < scale + m; ++px) {
                        const bool rim = py == -m || px == -m || py == scale + m - 1 || px == scale + m - 1;
                        canvas.cell_pixel(cx, cz, px, py, rim ? Rgb{0, 0, 0} : c);
                    }
                }
                if (code == 'M' || code == 'N') {
                    for (int py = 0; py < scale; ++py) {
                        canvas.cell_pixel(cx, cz, scale / 2 - 1, py, {255, 255, 255});
                    }
                }
            }
        }
    }
    if (!write_png_rgb(png_name.c_str(), canvas.data(), canvas.size(), canvas.size())) {
        std::fprintf(stderr, "map_picture: cannot write %s\n", png_name.c_str());
        return 1;
    }
    return 0;
}
