// ascenery.dat and pscenery.dat: the 255 x 255-byte world map (127 x 127 cells of 8,192 ft).
//
// Byte (row r, column c) stands for x = 4,096c, z = 4,096(254 - r). Cell (cx, cz) has its
// code at row 253 - 2cz, column 2cx + 1; its corners (even row, even column) hold a height
// (bits 0..2, x 1,024 ft) and a Gouraud shade (bits 3..7); the bytes between two cells hold
// flat terrain colours.
//
// The map: plains of sloped-terrain cells at sea level, a sea along the west edge with its
// coast, a range of hills, a showcase block that holds every site, bridge and airbase code,
// a road network that uses every road code, a river that uses every river code (both once
// more on the plain just west of the home base, so that a flight from home meets them within
// minutes), a cloud run and a few more SAM sites. Rules kept:
//  - corners shared with any cell that is not terrain are 0, so objects stand at sea level,
//    object cells start with nothing destroyed and terrain meets flat cells without a gap;
//  - the west, north and north-west neighbours of an object cell are never terrain (setting
//    a destroyed bit would raise a terrain corner there);
//  - at most 30 'Y' cells and 30 'Y', 'O' and ']' cells together;
//  - shades stay in 0..19 without 4, flat colours in 21..39.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/world_layout.h"

namespace datagen::world {

namespace {

constexpr int SIDE = 255;

// The second road network and river, on the plain between the coast and the showcase.
constexpr int NEAR_HOME_ROADS_CX = 9;
constexpr int NEAR_HOME_ROADS_CZ_TOP = 49;
constexpr int NEAR_HOME_RIVER_CX = 7;
constexpr int NEAR_HOME_RIVER_CZ_TOP = 40;
// Inside the plain: east of the coast strip (columns 0 .. 6), west of the showcase's fillers.
static_assert(NEAR_HOME_RIVER_CX >= 7 && NEAR_HOME_RIVER_CX + 11 <= SHOWCASE_CX - 2);
static_assert(NEAR_HOME_ROADS_CX >= 7 && NEAR_HOME_ROADS_CX + 9 <= SHOWCASE_CX - 2);
static_assert(NEAR_HOME_RIVER_CZ_TOP < NEAR_HOME_ROADS_CZ_TOP - 8);

uint8_t cells[CELLS][CELLS];   // [cz][cx]

bool terrain(int code) { return code < 32; }
bool object_cell(int code) { return code == '?' || code == '@' || (code >= 'M' && code <= ']'); }

uint32_t hash(int a, int b)
{
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Fillers that draw little and are not terrain: the four field codes and the four tree codes.
uint8_t filler(int cx, int cz) { return static_cast<uint8_t>(38 + hash(cx, cz) % 8); }

// Cells of a block given north to south; '~' is a filler, other characters are cell codes.
void place_block(int cx0, int cz_top, const char* const* rows, int row_count)
{
    for (int r = 0; r < row_count; ++r) {
        for (int c = 0; rows[r][c] != '\0'; ++c) {
            char ch = rows[r][c];
            cells[cz_top - r][cx0 + c] = ch == '~' ? filler(cx0 + c, cz_top - r) : static_cast<uint8_t>(ch);
        }
    }
}

// A ring of fillers around a block, so that no object cell has a terrain neighbour.
void ring_of_fillers(int cx0, int cz0, int cx1, int cz1)
{
    for (int cz = cz0; cz <= cz1; ++cz) {
        for (int cx = cx0; cx <= cx1; ++cx) {
            cells[cz][cx] = filler(cx, cz);
        }
    }
}

// Hill height (0..7) of a corner at (x, z) in cell units inside the hill range.
int hill_height(int x, int z)
{
    constexpr int X0 = 62, X1 = 98, Z0 = 62, Z1 = 98;
    if (x <= X0 || x >= X1 || z <= Z0 || z >= Z1) {
        return 0;
    }
    // A ridge with two peaks, falling to 0 at the edge of the range.
    double u = double(x - X0) / (X1 - X0), v = double(z - Z0) / (Z1 - Z0);
    double edge = 1.0;
    edge = std::min(edge, std::min(u, 1 - u) * 5);
    edge = std::min(edge, std::min(v, 1 - v) * 5);
    double peaks = 0.55 + 0.45 * ((x * 7 + z * 3) % 11) / 10.0;
    double ridge = 1.0 - std::abs(u - v) * 1.4;
    double h = 7.4 * edge * std::max(0.0, ridge) * peaks;
    int height = static_cast<int>(h);
    return height < 0 ? 0 : (height > 7 ? 7 : height);
}

void lay_out()
{
    // Plains: both triangles drawn, the diagonal alternating between the two kinds.
    for (int cz = 0; cz < CELLS; ++cz) {
        for (int cx = 0; cx < CELLS; ++cx) {
            cells[cz][cx] = ((cx + cz) & 1) != 0 ? 3 : 31;
        }
    }
    // The sea along the west edge, its coast with the four half-water codes, and a strip of
    // single-triangle terrain behind the coast.
    for (int cz = 0; cz < CELLS; ++cz) {
        for (int cx = 0; cx < 5; ++cx) {
            cells[cz][cx] = '$';
        }
        cells[cz][5] = static_cast<uint8_t>(32 + cz % 4);
        static const uint8_t HALF_TERRAIN[8] = {1, 2, 20, 24, 0, 8, 21, 26};
        cells[cz][6] = HALF_TERRAIN[cz % 8];
    }
    // The hill range keeps the plain's codes; its heights come from the corners.

    // Showcase of every site, bridge, airbase and cell kind (rows north to south).
    ring_of_fillers(SHOWCASE_CX - 2, SHOWCASE_CZ_TOP - 13, SHOWCASE_CX + 11, SHOWCASE_CZ_TOP + 2);
    static const char* const SHOWCASE[12] = {
        "~~~~~~$~~~",
        "%%%%%~C~~~",
        "&'()*~C+,-",
        "~~~P~~C]Y~",
        "~$D?D$CZ[~",
        "~~~WS~C\\Q~",
        "N1X291@1U~",
        "~~~V~~C~~~",
        "~~~~~~$~~~",
        "T1R~~~O~~~",
        "~~~~~~;~~~",
        "~~~~M=~~~~",
    };
    place_block(SHOWCASE_CX, SHOWCASE_CZ_TOP, SHOWCASE, 12);

    // A road network with every road code, closed on itself.
    ring_of_fillers(ROADS_CX - 1, ROADS_CZ_TOP - 9, ROADS_CX + 9, ROADS_CZ_TOP + 1);
    static const char* const ROADS[8] = {
        "~~~~~~~~~",
        "~~~831>~~",
        "~~/~0~~4~",
        "~5~~0~~0~",
        "~611211<~",
        "~:~~0~~0~",
        "~~.~0~~;~",
        "~~~791=~~",
    };
    place_block(ROADS_CX, ROADS_CZ_TOP, ROADS, 8);

    // A river with every river code, from one lake to another.
    ring_of_fillers(RIVER_CX - 1, RIVER_CZ_TOP - 5, RIVER_CX + 11, RIVER_CZ_TOP + 1);
    static const char* const RIVER[5] = {
        "~$~~~~~~HL~",
        "~C~~~~~F~~E",
        "~I~~~~~J~~$",
        "~~A~~~B~~~~",
        "~~~GDK~~~~~",
    };
    place_block(RIVER_CX, RIVER_CZ_TOP, RIVER, 5);

    // Both once more west of the home base, in the plain (no object cell among them).
    place_block(NEAR_HOME_ROADS_CX, NEAR_HOME_ROADS_CZ_TOP, ROADS, 8);
    place_block(NEAR_HOME_RIVER_CX, NEAR_HOME_RIVER_CZ_TOP, RIVER, 5);

    // More SAM sites guarding the targets, each with fillers to its west and north.
    for (const auto& site : EXTRA_SAM_SITES) {
        ring_of_fillers(site[0] - 1, site[1], site[0], site[1] + 1);
        cells[site[1]][site[0]] = 'Y';
    }
    // A second airbase with targets, far from home.
    ring_of_fillers(ENEMY_BASE_CX - 1, ENEMY_BASE_CZ - 1, ENEMY_BASE_CX + 1, ENEMY_BASE_CZ + 1);
    cells[ENEMY_BASE_CZ][ENEMY_BASE_CX] = 'M';
}

void check_layout()
{
    int sam = 0, threats = 0;
    for (int cz = 0; cz < CELLS; ++cz) {
        for (int cx = 0; cx < CELLS; ++cx) {
            int code = cells[cz][cx];
            sam += code == 'Y';
            threats += code == 'Y' || code == 'O' || code == ']';
            if (object_cell(code)) {
                int w = cx > 0 ? cells[cz][cx - 1] : 255;
                int n = cz < CELLS - 1 ? cells[cz + 1][cx] : 255;
                int nw = cx > 0 && cz < CELLS - 1 ? cells[cz + 1][cx - 1] : 255;
                if (terrain(w) || terrain(n) || terrain(nw)) {
                    std::fprintf(stderr, "datagen: object cell (%d, %d) has a terrain neighbour\n", cx, cz);
                    std::exit(1);
                }
            }
        }
    }
    if (sam > 30 || threats > 30) {
        std::fprintf(stderr, "datagen: too many threat cells (%d SAM, %d in all)\n", sam, threats);
        std::exit(1);
    }
}

Bytes build_map()
{
    Bytes map(static_cast<size_t>(SIDE) * SIDE, 0);
    auto at = [&](int r, int c) -> uint8_t& { return map[static_cast<size_t>(r) * SIDE + c]; };
    // Cell codes.
    for (int cz = 0; cz < CELLS; ++cz) {
        for (int cx = 0; cx < CELLS; ++cx) {
            at(253 - 2 * cz, 2 * cx + 1) = cells[cz][cx];
        }
    }
    // Corners: the corner at even (r, c) touches the cells whose code bytes are its four
    // diagonal neighbours.
    for (int r = 0; r < SIDE; r += 2) {
        for (int c = 0; c < SIDE; c += 2) {
            bool touches_flat = false;
            for (int dr : {-1, 1}) {
                for (int dc : {-1, 1}) {
                    int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < SIDE && cc >= 0 && cc < SIDE && !terrain(at(rr, cc))) {
                        touches_flat = true;
                    }
                }
            }
            if (touches_flat) {
                at(r, c) = 0;
                continue;
            }
            int x = c / 2, z = (254 - r) / 2;
            int height = hill_height(x, z);
            int shade = 1 + 2 * height + static_cast<int>(hash(x, z) % 3);
            if (shade == 4) {
                shade = 5;
            }
            if (shade > 19) {
                shade = 19;
            }
            at(r, c) = static_cast<uint8_t>((shade << 3) | height);
        }
    }
    // Flat colours between cells (mixed parity).
    for (int r = 0; r < SIDE; ++r) {
        for (int c = 0; c < SIDE; ++c) {
            if (((r ^ c) & 1) != 0) {
                at(r, c) = static_cast<uint8_t>(22 + hash(r, c) % 6);
            }
        }
    }
    return map;
}

void write_maps(const std::string& dir)
{
    std::memset(cells, 0, sizeof cells);
    lay_out();
    check_layout();
    Bytes map = build_map();
    write_file(dir, "ascenery.dat", map);
    write_file(dir, "pscenery.dat", map);
}

}  // namespace

}  // namespace datagen::world

DATAGEN_MODULE("world_maps", datagen::world::write_maps);
