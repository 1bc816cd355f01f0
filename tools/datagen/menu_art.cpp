/*
 * Paints menu pictures in floating-point 6-bit RGB on a Canvas, then turns them into an indexed
 * Picture whose palette keeps 80..239 for smooth art ramps and fills 240..255 through the plan
 * module. Sky and ground scenes, fire, parachutes, an aircraft rendered from the model file in the
 * game directory, jet silhouettes and bitmap-font text all draw into the Canvas. quantise maps
 * each pixel through a precomputed nearest-colour table with ordered dithering. Buttons are
 * painted before quantising and their bevels written afterwards as raw palette indices. The
 * palette, the nearest table and the model are each built once and cached in statics.
 */
#include "tools/datagen/menu_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/little_endian.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace datagen::menu_art {

namespace {

// --- the palette ------------------------------------------------------------------------------

struct Ramp {
    // first is the palette index of the ramp's first entry and count its length. The ramps lie
    // back to back: 80+32 = 112, 112+32 = 144, and so on up to 224+16 = 240.
    int first, count;
    std::vector<Rgb> stops;   // evenly spaced along the ramp
};

// The art ramps, 80..239.
const Ramp ART_RAMPS[] = {
    {80, 32, {{2, 2, 3}, {20, 21, 24}, {42, 43, 46}, {62, 62, 63}}},                 // metal
    {112, 32, {{1, 2, 8}, {5, 10, 26}, {16, 26, 46}, {34, 42, 56}, {52, 56, 62}}},   // sky
    {144, 16, {{10, 5, 1}, {38, 24, 4}, {62, 50, 18}, {63, 62, 46}}},                // gold
    {160, 24, {{4, 5, 8}, {18, 21, 27}, {36, 40, 46}, {56, 59, 63}}},                // aircraft
    {184, 16, {{3, 5, 2}, {12, 18, 7}, {26, 28, 14}, {44, 40, 30}}},                 // ground
    {200, 16, {{10, 1, 1}, {38, 6, 3}, {62, 26, 4}, {63, 56, 28}}},                  // fire
    {216, 8, {{1, 7, 3}, {8, 36, 14}, {36, 63, 42}}},                                // radar green
    {224, 16, {{24, 26, 34}, {42, 42, 48}, {63, 63, 63}}},                           // cloud
};

// Spreads the stops evenly over the ramp and blends linearly between neighbours. The stop index is
// capped at size−2, so the last entry takes the last stop at fraction 1. For metal (32 entries, 4
// stops), i = 10 gives pos ≈ 0.968 and k = 0; i = 31 gives pos = 3, k = 2 and a fraction of 1.
// Needs at least two stops.
Rgb ramp_colour(const Ramp& ramp, int i)
{
    const double t = ramp.count == 1 ? 0 : double(i) / (ramp.count - 1);
    const double pos = t * (ramp.stops.size() - 1);
    const int k = std::min(static_cast<int>(pos), static_cast<int>(ramp.stops.size()) - 2);
    return mix(ramp.stops[k], ramp.stops[k + 1], pos - k);
}

// Built once on first call. Entries outside the ramps stay value-initialised.
const std::array<Rgb, 256>& menu_palette_colours()
{
    static std::array<Rgb, 256> colours = [] {
        std::array<Rgb, 256> c{};
        for (const Ramp& ramp : ART_RAMPS) {
            for (int i = 0; i < ramp.count; ++i) {
                c[ramp.first + i] = ramp_colour(ramp, i);
            }
        }
        return c;
    }();
    return colours;
}

// Rounds to the nearest integer and keeps the result within 1..63.
uint8_t to6(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 1L, 63L)); }

// Nearest art entry of every 6-bit colour, weighted toward green as the eye is.
const std::vector<uint8_t>& nearest_table()
{
    // A 262 144-entry lookup indexed by (r·64 + g)·64 + b. Each entry is searched only over
    // ART_FIRST..ART_LAST, so every result is an art index. Building it costs one distance per art
    // entry for each of the 64³ colours, paid once on first use.
    static std::vector<uint8_t> table = [] {
        uint8_t palette[768];
        fill_menu_palette(palette);
        std::vector<uint8_t> t(64 * 64 * 64);
        for (int r = 0; r < 64; ++r) {
            for (int g = 0; g < 64; ++g) {
                for (int b = 0; b < 64; ++b) {
                    int best = ART_FIRST;
                    long best_d = -1;
                    for (int i = ART_FIRST; i <= ART_LAST; ++i) {
                        const long dr = r - palette[i * 3], dg = g - palette[i * 3 + 1], db = b - palette[i * 3 + 2];
                        // Green differences weigh 6, red 3 and blue 2. The strict < keeps the
                        // lower index when two entries tie.
                        const long d = 3 * dr * dr + 6 * dg * dg + 2 * db * db;
                        if (best_d < 0 || d < best_d) {
                            best_d = d;
                            best = i;
                        }
                    }
                    t[(r * 64 + g) * 64 + b] = static_cast<uint8_t>(best);
                }
            }
        }
        return t;
    }();
    return table;
}

// --- the 5 x 7 font ------------------------------------------------------------------------

const std::map<char, std::array<const char*, 7>>& caption_font()
{
    // Each glyph is 7 rows of 5 columns, and '#' marks a lit pixel.
    static const std::map<char, std::array<const char*, 7>> font = {
        {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'"', {".#.#.", ".#.#.", ".....", ".....", ".....", ".....", "....."}},
        {'\'', {"..#..", "..#..", ".....", ".....", ".....", ".....", "....."}},
        {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
        {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
        {'*', {".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."}},
        {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
        {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
        {'/', {".....", "....#", "...#.", "..#..", ".#...", "#....", "....."}},
        {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
        {';', {".....", ".##..", ".##..", ".....", ".##..", "..#..", ".#..."}},
        {'<', {"...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."}},
        {'=', {".....", ".....", "#####", ".....", "#####", ".....", "....."}},
        {'>', {".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."}},
        {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
        {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
        {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
        {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
        {'[', {".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."}},
        {']', {".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."}},
        {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
        {'^', {"..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."}},   // an up arrow head
        {'`', {"#...#", ".#.#.", "..#..", ".....", ".....", ".....", "....."}},   // a down arrow head
        {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".####"}},
    };
    return font;
}

// Folds lowercase to uppercase and draws any character missing from the font as '?'. col must lie
// in 0..4 and row in 0..6; they are not checked.
bool caption_pixel(char c, int col, int row)
{
    if (c >= 'a' && c <= 'z') {
        c = static_cast<char>(c - 'a' + 'A');
    }
    const auto& font = caption_font();
    auto it = font.find(c);
    if (it == font.end()) {
        it = font.find('?');
    }
    return it->second[row][col] == '#';
}

// --- the aircraft model --------------------------------------------------------------------

struct Triangle {
    // p holds the three vertex positions in feet and n the matching vertex normals. base is the
    // face's palette colour index, which selects the material, and part is the index of the part
    // the face came from.
    double p[3][3];
    double n[3][3];
    int base;
    int part;
};

// Reads a signed little-endian 32-bit value at at and advances it by 4. Running past the end ends
// the program with status 1, so a missing file (which reads as empty) also stops at the first
// read.
int32_t le32(const std::vector<uint8_t>& b, size_t& at)
{
    if (at + 4 > b.size()) {
        std::fprintf(stderr, "datagen: f-18.3dm is too short for the menu pictures\n");
        std::exit(1);
    }
    const int32_t v = load_le_s32(b.data(), at);
    at += 4;
    return v;
}

// The faces of the model the data generator wrote before the pictures (modules run in name
// order), in feet.
std::vector<Triangle> load_model(const std::string& game_dir)
{
    // The file holds a part count and a plane count, then a block skipped here (planes × 36 bytes
    // plus 32 768 bytes), then each part in turn.
    std::ifstream in(game_dir + "/f-18.3dm", std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t at = 0;
    const int parts = le32(b, at);
    const int planes = le32(b, at);
    at += static_cast<size_t>(planes) * 9 * 4 + 256 * 128;
    std::vector<Triangle> triangles;
    for (int part = 0; part < parts; ++part) {
        // Each part lists its vertex, face and line counts, then its vertices as three integers
        // each, divided by 64: a stored 640 becomes 10.0.
        const int vertices = le32(b, at), faces = le32(b, at), lines = le32(b, at);
        std::vector<std::array<double, 3>> v(vertices);
        for (auto& p : v) {
            for (double& c : p) {
                c = le32(b, at) / 64.0;
            }
        }
        // Each face is 18 integers (72 bytes): three vertex indices, a face normal that is
        // skipped, three vertex normals scaled by 1024, a skipped shading value, the base colour
        // and a skipped end marker.
        for (int f = 0; f < faces; ++f) {
            Triangle t;
            int index[3];
            for (int& i : index) {
                i = le32(b, at);
            }
            for (int k = 0; k < 3; ++k) {
                le32(b, at);   // the face normal
            }
            for (int k = 0; k < 3; ++k) {
                for (int c = 0; c < 3; ++c) {
                    t.n[k][c] = le32(b, at) / 1024.0;
                }
                for (int c = 0; c < 3; ++c) {
                    // Clamping the index keeps a bad vertex index from reading outside v.
                    t.p[k][c] = v[std::clamp(index[k], 0, vertices - 1)][c];
                }
            }
            le32(b, at);   // shading
            t.base = le32(b, at);
            le32(b, at);   // end
            t.part = part;
            triangles.push_back(t);
        }
        // Line records, 20 bytes each, are skipped.
        at += static_cast<size_t>(lines) * 5 * 4;
    }
    return triangles;
}

struct Vec3 {
    double x, y, z;
};
// Multiplies the matrix by the column vector v. Used for both positions and normals, which is
// valid because the matrices given are pure rotations.
Vec3 rotate(const double m[3][3], const double* v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 normalised(Vec3 a)
{
    const double l = std::sqrt(dot(a, a));
    // A zero-length vector comes back unchanged instead of dividing by zero.
    return l > 0 ? Vec3{a.x / l, a.y / l, a.z / l} : a;
}

// Smooth noise for clouds and texture.
double hash(int x, int y, uint32_t seed)
{
    // Integer hashing of a lattice point. The low 16 bits scaled by 1/65535 give a value in 0..1
    // that is fixed for each (x, y, seed).
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}
// Blends the hashes at the four surrounding lattice corners. Each axis uses the 3t² − 2t³ curve,
// so the result is continuous across cell edges and equals the corner hash exactly at integer
// points.
double value_noise(double x, double y, uint32_t seed)
{
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed), c = hash(xi, yi + 1, seed),
                 d = hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Four octaves, each doubling frequency, halving amplitude and offsetting the seed by 17. The
// amplitudes 0.5 + 0.25 + 0.125 + 0.0625 sum to 0.9375, so dividing by it scales the result back
// into 0..1.
double fractal(double x, double y, uint32_t seed)
{
    double sum = 0, amp = 0.5, freq = 1;
    for (int o = 0; o < 4; ++o) {
        sum += amp * value_noise(x * freq, y * freq, seed + o * 17);
        amp *= 0.5;
        freq *= 2;
    }
    return sum / 0.9375;
}

}   // namespace

// t is not clamped: 0 gives a, 1 gives b, and values outside 0..1 extrapolate.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void fill_menu_palette(uint8_t* palette768)
{
    // Clearing all 768 bytes first means any entry that no later step sets stays at zero. The art
    // entries come from the ramps through to6, and plan::fill supplies 240..255.
    std::fill(palette768, palette768 + 768, 0);
    const auto& colours = menu_palette_colours();
    for (int i = ART_FIRST; i <= ART_LAST; ++i) {
        palette768[i * 3] = to6(colours[i].r);
        palette768[i * 3 + 1] = to6(colours[i].g);
        palette768[i * 3 + 2] = to6(colours[i].b);
    }
    plan::fill(palette768, 240, 255);
}

Rgb Canvas::get(int x, int y) const
{
    // Reads outside the canvas return a default Rgb, and set and blend below ignore such writes,
    // so drawing code can run past the edges without checking.
    return x >= 0 && y >= 0 && x < width && y < height ? px[static_cast<size_t>(y) * width + x] : Rgb{};
}

void Canvas::set(int x, int y, Rgb c)
{
    if (x >= 0 && y >= 0 && x < width && y < height) {
        px[static_cast<size_t>(y) * width + x] = c;
    }
}

void Canvas::blend(int x, int y, Rgb c, double alpha)
{
    if (x >= 0 && y >= 0 && x < width && y < height) {
        Rgb& p = px[static_cast<size_t>(y) * width + x];
        // Alpha is clamped to 0..1, so callers may pass any strength: 1.5 paints the colour fully.
        p = mix(p, c, std::clamp(alpha, 0.0, 1.0));
    }
}

void Canvas::fill_rect(int x0, int y0, int x1, int y1, Rgb c)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            set(x, y, c);
        }
    }
}

void Canvas::shade_rect(int x0, int y0, int x1, int y1, Rgb c, double alpha)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            blend(x, y, c, alpha);
        }
    }
}

// Interpolates per row, including both end rows. At y0 = 0 and y1 = 22, row 11 gets the midpoint.
// A one-row span takes top.
void Canvas::vertical_gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom)
{
    for (int y = y0; y <= y1; ++y) {
        const Rgb c = mix(top, bottom, y1 == y0 ? 0 : double(y - y0) / (y1 - y0));
        for (int x = x0; x <= x1; ++x) {
            set(x, y, c);
        }
    }
}

// Adds one Bayer threshold per pixel to all three channels before rounding, then looks the result
// up in the nearest table. With dither 0.8, matrix entry 0 shifts by (0 − 0.47) × 1.6 = −0.752 and
// entry 15 by +0.748. A channel of 20.4 therefore becomes 20 at entry 0 and 21 at entry 15.
Picture quantise(const Canvas& canvas, double dither)
{
    static const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const auto& nearest = nearest_table();
    Picture p(canvas.width, canvas.height);
    fill_menu_palette(p.palette);
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            const double d = (BAYER[y & 3][x & 3] / 16.0 - 0.47) * 2.0 * dither;
            const Rgb c = canvas.get(x, y);
            auto q = [d](double v) { return static_cast<int>(std::clamp(std::lround(v + d), 0L, 63L)); };
            p.set(x, y, nearest[(q(c.r) * 64 + q(c.g)) * 64 + q(c.b)]);
        }
    }
    return p;
}

// Paints sky above horizon_y and ground from there down within the box, then layers clouds and a
// ridge of hills. Because the hills are drawn last, they cover any cloud they overlap.
void paint_scene(Canvas& canvas, int x0, int y0, int x1, int y1, const SceneStyle& s)
{
    const int h = s.horizon_y;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Rgb c;
            if (y < h) {
                // The exponent 1.6 keeps the zenith colour longer: halfway to the horizon, t is
                // 0.5^1.6 ≈ 0.33.
                const double t = std::pow(double(y - y0) / std::max(1, h - y0), 1.6);
                c = mix(s.zenith, s.horizon, t);
                // The sun's glow.
                const double dx = x - s.sun_x, dy = (y - s.sun_y) * 1.3;
                const double glow = s.sun_strength * std::exp(-(dx * dx + dy * dy) / 2600.0);
                c = mix(c, Rgb{63, 58, 44}, std::min(1.0, glow * 0.8));
                // Within about 5.5 pixels of the sun (d² < 30), the sun's disc is mixed in by the
                // sun's strength. A strength of 0 hides both disc and glow.
                if (dx * dx + dy * dy < 30) {
                    c = mix(c, Rgb{63, 63, 56}, s.sun_strength);
                }
            } else {
                const double t = std::pow(double(y - h) / std::max(1, y1 - h), 0.8);
                c = mix(s.ground_far, s.ground_near, t);
                // The noise's vertical coordinate (d+2)·6/(d+4), where d is the distance below the
                // horizon, runs 3, 4, 5.1 for d = 0, 2, 10 and approaches 6. The texture therefore
                // changes quickly near the horizon and stretches out toward the viewer.
                const double n = fractal(x / 23.0, (y - h + 2.0) * 6.0 / (y - h + 4.0), s.seed + 7);
                c = mix(c, Rgb{c.r * 0.7, c.g * 0.8, c.b * 0.6}, std::clamp((n - 0.45) * 2.5, 0.0, 0.6));
                // Haze fades over the first 10 ground rows: weight 0.7 at the horizon, 0.35 five
                // rows down, and none from row 10.
                c = mix(c, s.horizon, std::max(0.0, 1.0 - (y - h) / 10.0) * 0.7);
            }
            canvas.set(x, y, c);
        }
    }
    // Clouds: soft banks of noise above the horizon.
    for (int y = y0; y < std::min(h, y1 + 1); ++y) {
        // band runs from 0 at the top of the box to about 1 at the horizon. It lowers the cover
        // threshold by up to 0.12, so cloud thickens toward the horizon.
        const double band = double(y - y0) / std::max(1, h - y0);
        for (int x = x0; x <= x1; ++x) {
            const double n = fractal(x / 38.0, y / 9.0, s.seed);
            // cloud_count scales cover by count/6, capped at 1.5: dusk's 5 gives about 0.83 and
            // day's 7 about 1.17. For example, noise 0.7 at band 0 with count 5 gives 0.15 × 3 ×
            // 0.83 ≈ 0.375.
            const double cover =
                std::clamp((n - 0.55 + 0.12 * band) * 3.0, 0.0, 1.0) * std::clamp(s.cloud_count / 6.0, 0.0, 1.5);
            if (cover > 0) {
                const Rgb lit = mix(Rgb{58, 58, 60}, s.horizon, 0.35);
                const Rgb shade = mix(Rgb{24, 26, 34}, s.zenith, 0.3);
                // Compares the noise 3 rows lower with this row. Where cloud grows denser below,
                // the pixel falls toward the shade colour; otherwise it stays lit.
                const double top_light =
                    std::clamp(1.0 - (fractal(x / 38.0, (y + 3) / 9.0, s.seed) - n) * 8.0, 0.0, 1.0);
                canvas.blend(x, y, mix(shade, lit, 0.35 + 0.65 * top_light), cover * 0.85);
            }
        }
    }
    // Distant hills along the horizon.
    for (int x = x0; x <= x1; ++x) {
        // The sines add ±4 and ±3 to a base of 5, and the fractal adds 0..2, so the ridge is
        // between −2 and 14 pixels tall. A height of zero or less draws nothing.
        const double ridge = 5 + 4 * std::sin(x * 0.045 + s.seed) + 3 * std::sin(x * 0.13 + 2 * s.seed) +
                             2 * fractal(x / 9.0, 1.5, s.seed + 3);
        for (int y = h - static_cast<int>(ridge); y < h; ++y) {
            if (y >= y0 && y <= y1) {
                canvas.set(x, y, mix(mix(s.ground_far, s.zenith, 0.35), s.horizon, 0.45));
            }
        }
    }
}

SceneStyle dusk_sky()
{
    SceneStyle s;
    s.zenith = {3, 5, 18};
    s.horizon = {50, 34, 26};
    s.ground_far = {14, 13, 15};
    s.ground_near = {4, 6, 5};
    s.horizon_y = 176;
    s.sun_x = 292;
    s.sun_y = 164;
    s.sun_strength = 0.9;
    s.seed = 5;
    s.cloud_count = 5;
    return s;
}

// Unlike dusk, the seed is a parameter and sun_strength is 0, so the sun position has no effect.
SceneStyle day_sky(uint32_t seed)
{
    SceneStyle s;
    s.zenith = {6, 14, 36};
    s.horizon = {40, 46, 56};
    s.ground_far = {24, 28, 22};
    s.ground_near = {10, 16, 6};
    s.horizon_y = 150;
    s.sun_x = 60;
    s.sun_y = 40;
    s.sun_strength = 0;
    s.seed = seed;
    s.cloud_count = 7;
    return s;
}

void draw_fire(Canvas& canvas, int x, int y, double size, uint32_t seed)
{
    // Smoke first: a column that leans and widens as it rises.
    const int top = y - static_cast<int>(size * 9);
    for (int py = top; py <= y; ++py) {
        const double t = double(y - py) / std::max(1, y - top);
        // The smoke centre drifts right by t²·2.5·size and its radius grows from 0.7 to 2.9 times
        // size. With size 4, the column rises 36 rows and at its top sits 10 pixels right of x
        // with a radius of 11.6.
        const double cx = x + t * t * size * 2.5;
        const double r = size * (0.7 + 2.2 * t);
        for (int px = static_cast<int>(cx - r - 2); px <= cx + r + 2; ++px) {
            const double n = fractal(px / (size * 0.9), py / (size * 0.9), seed);
            const double d = std::fabs(px - cx) / r;
            // Opacity falls from the column's axis to its edge, is roughened by the noise, and
            // thins by up to 60% with height.
            const double a = std::clamp((1.0 - d) * 1.6 + (n - 0.5) * 1.2, 0.0, 1.0) * (1.0 - 0.6 * t);
            canvas.blend(px, py, mix(Rgb{10, 8, 8}, Rgb{26, 24, 24}, n), a);
        }
    }
    // The glow on the ground, then the flames.
    for (int py = y - static_cast<int>(size * 3); py <= y + static_cast<int>(size); ++py) {
        for (int px = x - static_cast<int>(size * 3); px <= x + static_cast<int>(size * 3); ++px) {
            const double dx = (px - x) / size, dy = (py - y) / (size * 0.6);
            // An elliptical glow, flattened to 0.6 of its width vertically, blended at up to 45%
            // over a box 3·size to each side.
            const double glow = std::exp(-(dx * dx + dy * dy) * 0.35);
            canvas.blend(px, py, Rgb{63, 30, 4}, glow * 0.45);
            const double fy = (y - py) / (size * 2.2);
            if (fy >= 0 && fy <= 1) {
                // The flame is 2.2·size tall. Its half-width, in units of size, narrows from 1.0
                // at the base to 0.1 at the tip, and the noise widens or narrows it by up to 30%.
                const double width = (1.0 - fy) * 0.9 + 0.1;
                const double n = fractal(px / 3.0, py / 4.0 + seed, seed + 3);
                if (std::fabs(dx) < width * (0.7 + 0.6 * n)) {
                    // The colour runs from yellow at the base toward red as fy plus noise rises.
                    canvas.blend(px, py, mix(Rgb{63, 58, 30}, Rgb{58, 14, 2}, fy + 0.3 * n), 0.9);
                }
            }
        }
    }
}

// (x, y) is the pilot's position. The canopy is the upper half of an ellipse with radius width/2
// centred width pixels above it, its vertical radius 0.8 of its horizontal one. With width 24:
// radius 12, centre 24 rows up, stripes 4 pixels wide.
void draw_parachute(Canvas& canvas, int x, int y, int width, Rgb canopy)
{
    const int r = width / 2;
    const int cy = y - width;   // the canopy's centre
    for (int py = cy - r; py <= cy; ++py) {
        for (int px = x - r; px <= x + r; ++px) {
            const double dx = double(px - x) / r, dy = double(py - cy) / (r * 0.8);
            if (dx * dx + dy * dy <= 1.0) {
                // Stripes alternate every width/6 pixels counted from the left edge, with at least
                // one pixel per stripe.
                const bool stripe = ((px - x + r) / std::max(1, width / 6)) % 2 == 0;
                // dy runs from −1 at the top to 0 at the rim, so shading goes from full brightness
                // down to 75%.
                const double shade = 0.75 + 0.25 * (-dy);
                const Rgb c = stripe ? canopy : Rgb{58, 58, 56};
                canvas.set(px, py, {c.r * shade, c.g * shade, c.b * shade});
            }
        }
    }
    // Five lines start at evenly spaced points on the rim and meet 3 pixels above the pilot, each
    // drawn as 41 blended samples.
    for (int k = -2; k <= 2; ++k) {
        const double x0 = x + k * r / 2.0;
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            canvas.blend(static_cast<int>(x0 + (x - x0) * t), static_cast<int>(cy + (y - 3 - cy) * t), Rgb{20, 20, 20},
                         0.8);
        }
    }
    canvas.fill_rect(x - 1, y - 3, x + 1, y + 2, Rgb{14, 16, 12});   // the pilot
}

// Renders the model with perspective into a 3×3 supersampled colour and depth buffer, shades each
// sample by material, then averages the samples back onto the canvas as partial coverage. The
// afterburner glow, when asked for, goes on top.
void render_aircraft(Canvas& canvas, const std::string& game_dir, const AircraftView& view)
{
    static std::vector<Triangle> model;
    // Loaded on the first call only, so a different game_dir on later calls is ignored. A model
    // with no faces is reloaded each time.
    if (model.empty()) {
        model = load_model(game_dir);
    }
    const double rad = M_PI / 180;
    const double cy_ = std::cos(view.yaw * rad), sy_ = std::sin(view.yaw * rad);
    const double cp = std::cos(view.pitch * rad), sp = std::sin(view.pitch * rad);
    const double cr = std::cos(view.roll * rad), sr = std::sin(view.roll * rad);
    // Roll about the nose axis, then pitch (nose up toward -y), then yaw (nose toward +x).
    const double roll[3][3] = {{cr, -sr, 0}, {sr, cr, 0}, {0, 0, 1}};
    const double pitch[3][3] = {{1, 0, 0}, {0, cp, sp}, {0, -sp, cp}};
    const double yaw[3][3] = {{cy_, 0, sy_}, {0, 1, 0}, {-sy_, 0, cy_}};
    double m[3][3], t[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each entry is a row-by-column sum. The same m turns both positions and normals.
            t[i][j] = pitch[i][0] * roll[0][j] + pitch[i][1] * roll[1][j] + pitch[i][2] * roll[2][j];
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            m[i][j] = yaw[i][0] * t[0][j] + yaw[i][1] * t[1][j] + yaw[i][2] * t[2][j];
        }
    }
    // Points are pushed camera_distance along z, so the model origin sits at depth camera_distance
    // and projects at scale pixels per foot. For example, with scale 2 and distance 100, a point
    // 10 feet to the side lands 10 × 200 / 100 = 20 pixels from cx.
    const double focal = view.scale * view.camera_distance;
    constexpr int SS = 3;   // samples per pixel along each axis
    const int w = canvas.width * SS, h = canvas.height * SS;
    // 1e30 marks an empty sample. The resolve pass treats anything below 1e29 as covered.
    std::vector<double> depth(static_cast<size_t>(w) * h, 1e30);
    std::vector<Rgb> colour(static_cast<size_t>(w) * h);
    const Vec3 light = normalised({-0.45, -0.8, -0.35});
    // The halfway vector between the light and a viewer looking along +z, used for the specular
    // term.
    const Vec3 half = normalised({light.x, light.y, light.z - 1});

    for (const Triangle& tri : model) {
        // Parts numbered 19 and up are treated as gear and skipped unless gear_down is set.
        const bool gear = tri.part >= 19;
        if (gear && !view.gear_down) {
            continue;
        }
        Vec3 p[3], n[3];
        double sx[3], sy[3];
        for (int k = 0; k < 3; ++k) {
            p[k] = rotate(m, tri.p[k]);
            p[k].z += view.camera_distance;
            n[k] = normalised(rotate(m, tri.n[k]));
            sx[k] = (view.cx + p[k].x * focal / p[k].z) * SS;
            sy[k] = (view.cy + p[k].y * focal / p[k].z) * SS;
        }
        // Twice the signed screen area. Dividing the weights by it makes them non-negative inside
        // the triangle for either winding, so no face is culled by orientation; only zero-area
        // faces are dropped.
        const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-9) {
            continue;
        }
        Rgb base = view.body;
        double shine = 0.35, ambient = 0.28;
        // Materials are chosen by base colour index: a glassy shiny canopy, dark matte surfaces
        // for indices up to ENGINE_INTAKE, a light grey for the dark missile colour, and the
        // view's body colour for everything else.
        if (tri.base >= plan::CANOPY_TINT_FIRST && tri.base <= plan::CANOPY_TINT_LAST) {
            base = {6, 10, 18};
            shine = 0.9;
            ambient = 0.5;
        } else if (tri.base <= plan::ENGINE_INTAKE) {
            base = {9, 9, 10};
            shine = 0.15;
        } else if (tri.base == plan::AIRCRAFT_MISSILE_DARK) {
            base = {50, 50, 48};
        }
        const int minx = std::max(0, static_cast<int>(std::floor(std::min({sx[0], sx[1], sx[2]}))));
        const int maxx = std::min(w - 1, static_cast<int>(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
        const int miny = std::max(0, static_cast<int>(std::floor(std::min({sy[0], sy[1], sy[2]}))));
        const int maxy = std::min(h - 1, static_cast<int>(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
                const double w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
                const double w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) {
                    continue;
                }
                // Depth and normals are interpolated with the same screen-space weights as the
                // test above.
                const double z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                const size_t at = static_cast<size_t>(y) * w + x;
                if (z >= depth[at]) {
                    continue;
                }
                Vec3 nn = normalised({w0 * n[0].x + w1 * n[1].x + w2 * n[2].x, w0 * n[0].y + w1 * n[1].y + w2 * n[2].y,
                                      w0 * n[0].z + w1 * n[1].z + w2 * n[2].z});
                if (nn.z > 0) {   // a normal facing away from the eye: light it from its back
                    nn = {-nn.x, -nn.y, -nn.z};
                }
                const double diffuse = std::max(0.0, dot(nn, light));
                const double specular = std::pow(std::max(0.0, dot(nn, half)), 24) * shine;
                const double sky = 0.5 - 0.5 * nn.y;   // light from above
                // Ambient light grows by up to 60% for normals facing up, and diffuse adds up to
                // 0.85. Specular adds white on top, and each channel is capped at 63.
                const double k = ambient * (0.6 + 0.6 * sky) + 0.85 * diffuse;
                depth[at] = z;
                colour[at] = {std::min(63.0, base.r * k + 63 * specular), std::min(63.0, base.g * k + 63 * specular),
                              std::min(63.0, base.b * k + 63 * specular)};
            }
        }
    }
    // Averages only the covered samples and blends that colour with the coverage fraction as
    // alpha, so edges fade into the scene behind them. For example, 6 of 9 samples covered blends
    // at 0.667.
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            Rgb sum;
            int covered = 0;
            for (int j = 0; j < SS; ++j) {
                for (int i = 0; i < SS; ++i) {
                    const size_t at = static_cast<size_t>(y * SS + j) * w + x * SS + i;
                    if (depth[at] < 1e29) {
                        sum = {sum.r + colour[at].r, sum.g + colour[at].g, sum.b + colour[at].b};
                        ++covered;
                    }
                }
            }
            if (covered > 0) {
                canvas.blend(x, y, {sum.r / covered, sum.g / covered, sum.b / covered}, double(covered) / (SS * SS));
            }
        }
    }
    // Two exits are placed at ±1.5 feet across, 0.3 feet in y and 29 feet behind the origin, and
    // projected like the model. The glow radius is 1.4 feet in projection, about 2.8 pixels in the
    // earlier example. The colour runs from orange at the rim to near-white at the core.
    if (view.afterburner) {
        for (double side : {-1.5, 1.5}) {
            const double exit[3] = {side, 0.3, -29.0};
            Vec3 e = rotate(m, exit);
            e.z += view.camera_distance;
            const double ex = view.cx + e.x * focal / e.z, ey = view.cy + e.y * focal / e.z;
            const double r = 1.4 * focal / e.z;
            for (int y = static_cast<int>(ey - 3 * r); y <= ey + 3 * r; ++y) {
                for (int x = static_cast<int>(ex - 3 * r); x <= ex + 3 * r; ++x) {
                    const double d2 = ((x - ex) * (x - ex) + (y - ey) * (y - ey)) / (r * r);
                    canvas.blend(x, y, mix(Rgb{63, 40, 8}, Rgb{63, 62, 50}, std::exp(-d2 * 2)), std::exp(-d2 * 0.6));
                }
            }
        }
    }
}

void draw_jet_silhouette(Canvas& canvas, double cx, double cy, double heading_deg, double size, Rgb colour)
{
    // Outline in units of size, nose toward -y before the turn: fuselage, wings, tailplanes.
    static const double OUTLINE[][2] = {{0, -1.0},   {0.12, -0.55}, {0.16, -0.2}, {0.85, 0.15},
                                        {0.85, 0.3}, {0.18, 0.3},   {0.18, 0.6},  {0.5, 0.85},
                                        {0.5, 0.98}, {0.1, 0.95},   {0, 1.0}};
    // OUTLINE holds only the right half, 11 points running from nose to tail.
    const int n = static_cast<int>(sizeof OUTLINE / sizeof OUTLINE[0]);
    std::vector<std::array<double, 2>> pts;
    for (int i = 0; i < n; ++i) {
        pts.push_back({OUTLINE[i][0], OUTLINE[i][1]});
    }
    // Mirrors points 9..1 in reverse order to close the shape. The nose and tail lie on the axis
    // and are not repeated, which gives 20 points in all.
    for (int i = n - 2; i >= 1; --i) {
        pts.push_back({-OUTLINE[i][0], OUTLINE[i][1]});
    }
    // With screen y pointing down, a heading of 90 turns the nose from −y to +x.
    const double a = heading_deg * M_PI / 180, c = std::cos(a), s = std::sin(a);
    for (auto& p : pts) {
        const double x = p[0] * size, y = p[1] * size;
        p = {cx + x * c - y * s, cy + x * s + y * c};
    }
    const int minx = static_cast<int>(cx - size - 1), maxx = static_cast<int>(cx + size + 1);
    const int miny = static_cast<int>(cy - size - 1), maxy = static_cast<int>(cy + size + 1);
    for (int y = miny; y <= maxy; ++y) {
        for (int x = minx; x <= maxx; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 3; ++sy) {
                for (int sx = 0; sx < 3; ++sx) {
                    const double px = x + (sx + 0.5) / 3, py = y + (sy + 0.5) / 3;
                    bool in = false;
                    // Even-odd crossing test on each of 9 subsamples. Alpha is then the covered
                    // share, inside/9.
                    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                        if ((pts[i][1] > py) != (pts[j][1] > py) &&
                            px < (pts[j][0] - pts[i][0]) * (py - pts[i][1]) / (pts[j][1] - pts[i][1]) + pts[i][0]) {
                            in = !in;
                        }
                    }
                    inside += in;
                }
            }
            if (inside > 0) {
                canvas.blend(x, y, colour, inside / 9.0);
            }
        }
    }
}

// Each character takes 6·scale columns, less the trailing gap. "OK" at scale 2 is 2 × 12 − 2 = 22
// pixels wide.
int caption_width(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

// y_top is the top row. Each lit font pixel becomes a scale×scale square, and cells sit 6·scale
// apart, leaving one blank column between glyphs.
void draw_caption(Canvas& canvas, int x, int y_top, const std::string& text, Rgb ink, int scale)
{
    for (size_t i = 0; i < text.size(); ++i) {
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (caption_pixel(text[i], col, row)) {
                    const int px = x + static_cast<int>(i) * 6 * scale + col * scale;
                    canvas.fill_rect(px, y_top + row * scale, px + scale - 1, y_top + row * scale + scale - 1, ink);
                }
            }
        }
    }
}

void draw_caption_shadowed(Canvas& canvas, int x, int y_top, const std::string& text, Rgb ink, Rgb shadow, int scale)
{
    // The shadow is drawn first, one pixel down and right, so the ink covers it wherever they
    // overlap.
    draw_caption(canvas, x + 1, y_top + 1, text, shadow, scale);
    draw_caption(canvas, x, y_top, text, ink, scale);
}

// Draws text at twice size with three effects: a near-black one-pixel outline, a soft shadow
// offset by 2 pixels, and a vertical ink gradient with a highlight on each stroke's upper-left
// edge.
void draw_heading(Canvas& canvas, int x, int y_top, const std::string& text, Rgb top_ink, Rgb bottom_ink)
{
    constexpr int S = 2;
    auto on = [&text](int gx, int gy) {   // a pixel of the enlarged text, relative to (x, y_top)
        if (gx < 0 || gy < 0 || gy >= 7 * S) {
            return false;
        }
        // Each 12-pixel cell maps two pixels to one font column. Columns 10 and 11 give col 5, the
        // gap, and are off.
        const size_t i = static_cast<size_t>(gx / (6 * S));
        const int col = (gx % (6 * S)) / S;
        return i < text.size() && col < 5 && caption_pixel(text[i], col, gy / S);
    };
    const int w = static_cast<int>(text.size()) * 6 * S;
    for (int gy = -1; gy <= 7 * S + 1; ++gy) {
        for (int gx = -1; gx <= w + 1; ++gx) {
            if (on(gx, gy)) {
                continue;
            }
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = on(gx + dx, gy + dy);
                }
            }
            // The outline covers every unlit pixel with a lit 8-neighbour. The shadow appears only
            // where the pixel 2 up and 2 left is lit and no outline was drawn.
            if (near) {
                canvas.set(x + gx, y_top + gy, Rgb{2, 2, 3});
            } else if (on(gx - 2, gy - 2)) {
                canvas.blend(x + gx, y_top + gy, Rgb{0, 0, 0}, 0.6);
            }
        }
    }
    // Ink is blended over the 14 rows from top_ink to bottom_ink. A stroke pixel whose up-left
    // neighbour is unlit is lifted 55% toward white, so row 0 is always highlighted.
    for (int gy = 0; gy < 7 * S; ++gy) {
        const Rgb row = mix(top_ink, bottom_ink, gy / (7.0 * S - 1));
        for (int gx = 0; gx < w; ++gx) {
            if (on(gx, gy)) {
                // A bright upper-left edge on every stroke.
                canvas.set(x + gx, y_top + gy, on(gx - 1, gy - 1) ? row : mix(row, Rgb{63, 63, 60}, 0.55));
            }
        }
    }
}

// 3×5 glyphs on a 4-pixel advance. y is the bottom row, so the glyph fills rows y−4..y.
void draw_small_text(Canvas& canvas, int x, int y, const std::string& text, Rgb ink)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = static_cast<unsigned char>(text[i]);
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (fonts::small_glyph_pixel(c, col, row)) {
                    canvas.set(x + static_cast<int>(i) * 4 + col, y - 4 + row, ink);
                }
            }
        }
    }
}

// Lines are 7 pixels apart. Returns the y of the line after the last one, or y unchanged for an
// empty list.
int draw_lines(Canvas& canvas, int x, int y, const std::vector<std::string>& lines, Rgb ink)
{
    for (const std::string& line : lines) {
        draw_small_text(canvas, x, y, line, ink);
        y += 7;
    }
    return y;
}

// Darkens the box by alpha with a deep blue, then blends light top and left edges and dark bottom
// and right ones for a raised look.
void draw_panel(Canvas& canvas, int x0, int y0, int x1, int y1, double alpha)
{
    canvas.shade_rect(x0, y0, x1, y1, Rgb{1, 2, 5}, alpha);
    for (int x = x0; x <= x1; ++x) {
        canvas.blend(x, y0, Rgb{40, 42, 48}, 0.7);
        canvas.blend(x, y1, Rgb{4, 4, 6}, 0.8);
    }
    for (int y = y0; y <= y1; ++y) {
        canvas.blend(x0, y, Rgb{40, 42, 48}, 0.7);
        canvas.blend(x1, y, Rgb{4, 4, 6}, 0.8);
    }
}

void draw_buttons(Canvas& canvas, const std::vector<MenuPictureButton>& buttons)
{
    for (const MenuPictureButton& b : buttons) {
        draw_button_face(canvas, b.x1, b.y1, b.x2, b.y2, b.caption, b.key);
    }
}

void set_bevels(Picture& picture, const std::vector<MenuPictureButton>& buttons)
{
    for (const MenuPictureButton& b : buttons) {
        set_raised_bevel(picture, b.x1, b.y1, b.x2, b.y2);
    }
}

// Order matters. Faces are painted on the canvas and quantised with dither 0.8, and only then are
// the bevels written as palette indices, so the bevel colours never pass through the nearest
// table.
Picture picture_with_buttons(Canvas& canvas, const std::vector<MenuPictureButton>& buttons)
{
    draw_buttons(canvas, buttons);
    Picture picture = quantise(canvas, 0.8);
    set_bevels(picture, buttons);
    return picture;
}

void draw_title_bar(Canvas& canvas, const std::string& heading)
{
    // Columns 0..319 and rows 0..22. The rows drawn after this sit at 0, 22 and 23.
    canvas.vertical_gradient(0, 0, 319, 22, Rgb{26, 28, 33}, Rgb{8, 9, 12});
    for (int x = 0; x < 320; ++x) {
        // Brushed metal: a faint streak texture.
        for (int y = 0; y <= 22; ++y) {
            // Each run of 3 columns in a row shares one factor between 0.96 and 1.04, giving short
            // horizontal streaks.
            const double n = hash(x / 3, y, 91) * 0.08 - 0.04;
            const Rgb c = canvas.get(x, y);
            canvas.set(x, y, {c.r * (1 + n), c.g * (1 + n), c.b * (1 + n)});
        }
    }
    canvas.fill_rect(0, 0, 319, 0, Rgb{44, 46, 50});
    canvas.fill_rect(0, 23, 319, 23, Rgb{2, 2, 3});
    canvas.fill_rect(0, 22, 319, 22, Rgb{36, 30, 12});
    draw_heading(canvas, 8, 4, heading, Rgb{63, 60, 36}, Rgb{52, 30, 4});
    // The program's mark at the right.
    const std::string mark = "QZ";
    // Two characters at heading size are 2·6·2 = 24 pixels wide, so the mark starts at 287 and its
    // last cell ends 8 pixels from the right edge.
    draw_heading(canvas, 319 - 8 - 2 * 6 * 2, 4, mark, Rgb{50, 54, 60}, Rgb{22, 26, 34});
}

// Draws width rings outside the rectangle, from k = 1 innermost outward, each shaded a step
// further along the gradient. The top and left are dark and the bottom and right light. Side
// columns are drawn after top and bottom rows, so the top-right corner is light and the
// bottom-left dark.
void draw_metal_frame(Canvas& canvas, int x0, int y0, int x1, int y1, int width)
{
    for (int k = 1; k <= width; ++k) {
        const double t = double(k - 1) / std::max(1, width - 1);
        const Rgb light = mix(Rgb{50, 52, 56}, Rgb{30, 32, 36}, t);
        const Rgb dark = mix(Rgb{14, 15, 18}, Rgb{24, 26, 30}, t);
        for (int x = x0 - k; x <= x1 + k; ++x) {
            canvas.set(x, y0 - k, dark);
            canvas.set(x, y1 + k, light);
        }
        for (int y = y0 - k; y <= y1 + k; ++y) {
            canvas.set(x0 - k, y, dark);
            canvas.set(x1 + k, y, light);
        }
    }
    // Rivets at the corners.
    for (const auto& c : {std::array<int, 2>{x0 - width / 2 - 1, y0 - width / 2 - 1},
                          std::array<int, 2>{x1 + width / 2 + 1, y0 - width / 2 - 1},
                          std::array<int, 2>{x0 - width / 2 - 1, y1 + width / 2 + 1},
                          std::array<int, 2>{x1 + width / 2 + 1, y1 + width / 2 + 1}}) {
        // Rivets sit half the frame width out from each corner: a light pixel with a dark one
        // below and to the right. They are drawn only for frames at least 3 pixels wide.
        if (width >= 3) {
            canvas.set(c[0], c[1], Rgb{58, 58, 60});
            canvas.set(c[0] + 1, c[1] + 1, Rgb{8, 8, 10});
        }
    }
}

void draw_button_face(Canvas& canvas, int x1, int y1, int x2, int y2, const std::string& caption,
                      const std::string& key)
{
    // Stays one pixel inside the rectangle, leaving the border for set_raised_bevel after
    // quantising.
    canvas.vertical_gradient(x1 + 1, y1 + 1, x2 - 1, y2 - 1, Rgb{46, 48, 52}, Rgb{26, 28, 32});
    canvas.fill_rect(x1 + 1, y1 + 1, x2 - 1, y1 + 1, Rgb{52, 54, 58});
    // Centres the 7-row caption vertically: y1 = 40 and y2 = 56 give rows 45..51 around 48.
    const int text_top = (y1 + y2) / 2 - 3;
    int right = x2 - 2;
    if (!key.empty()) {
        // A key cap: a small raised square with the key's name.
        const int kw = std::max(9, caption_width(key) + 4);
        const int kx1 = x2 - 3 - kw, ky1 = text_top - 2, kx2 = x2 - 3, ky2 = text_top + 8;
        canvas.vertical_gradient(kx1, ky1, kx2, ky2, Rgb{58, 58, 54}, Rgb{40, 40, 38});
        canvas.fill_rect(kx1, ky2, kx2, ky2, Rgb{16, 16, 16});
        canvas.fill_rect(kx2, ky1, kx2, ky2, Rgb{16, 16, 16});
        draw_caption(canvas, kx1 + (kx2 - kx1 + 2 - caption_width(key)) / 2, text_top, key, Rgb{40, 4, 2});
        right = kx1 - 3;
    }
    const int width = caption_width(caption);
    // Without a key, the caption is centred: x1 = 10, x2 = 100 and "OK" (11 wide) start at 50.
    // With a key, it starts 6 pixels in from the left.
    const int x = key.empty() ? (x1 + x2 + 1 - width) / 2 : x1 + 6;
    (void)right;
    // A light copy one pixel down and right under the dark text gives an engraved look.
    draw_caption(canvas, x + 1, text_top + 1, caption, Rgb{56, 58, 60});
    draw_caption(canvas, x, text_top, caption, Rgb{6, 7, 10});
}

void set_raised_bevel(Picture& picture, int x1, int y1, int x2, int y2)
{
    // Light along the top and right, dark along the left and bottom, each on the rectangle's own
    // outer pixels. The top-right corner ends light and the bottom-left dark; the top-left and
    // bottom-right corners are left as they were.
    for (int x = x1 + 1; x <= x2; ++x) {
        picture.set(x, y1, plan::MENU_BEVEL_LIGHT);
    }
    for (int y = y1; y <= y2 - 1; ++y) {
        picture.set(x2, y, plan::MENU_BEVEL_LIGHT);
    }
    for (int y = y1 + 1; y <= y2; ++y) {
        picture.set(x1, y, plan::MENU_BEVEL_DARK);
    }
    for (int x = x1; x <= x2 - 1; ++x) {
        picture.set(x, y2, plan::MENU_BEVEL_DARK);
    }
}

// Corners are inclusive, as in Picture::fill_rect.
void set_rect(Picture& picture, int x0, int y0, int x1, int y1, uint8_t colour)
{
    picture.fill_rect(x0, y0, x1, y1, colour);
}

void set_sunken_frame(Picture& picture, int x0, int y0, int x1, int y1)
{
    // One pixel outside the rectangle: dark on the top and left, light on the bottom and right.
    // Columns are written after rows, so the top-right corner ends light and the bottom-left
    // corner dark.
    for (int x = x0 - 1; x <= x1 + 1; ++x) {
        picture.set(x, y0 - 1, plan::MENU_BEVEL_DARK);
        picture.set(x, y1 + 1, plan::MENU_BEVEL_LIGHT);
    }
    for (int y = y0 - 1; y <= y1 + 1; ++y) {
        picture.set(x0 - 1, y, plan::MENU_BEVEL_DARK);
        picture.set(x1 + 1, y, plan::MENU_BEVEL_LIGHT);
    }
}

}   // namespace datagen::menu_art
