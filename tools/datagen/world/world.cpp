// The world generator's pipeline, the cell-code tables, the noise and the look-ups over a
// finished map.
#include "tools/datagen/world/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

// Turns a Direction into its one bit in an arms mask, e.g. bit(EAST) = 1 << 2 = 4.
constexpr uint8_t bit(int d) { return static_cast<uint8_t>(1u << d); }

// A cell code character paired with its arms as a mask of direction bits.
struct ArmCode {
    uint8_t code, arms;
};

// Every mask here is distinct, so road_code can map a mask back to one code; the codes run from
// '.' to '>', the range is_road accepts.
const ArmCode ROAD_CODES[] = {
    {'.', bit(NORTH_WEST) | bit(SOUTH_EAST)},
    {'/', bit(SOUTH_WEST) | bit(NORTH_EAST)},
    {'0', bit(NORTH) | bit(SOUTH)},
    {'1', bit(EAST) | bit(WEST)},
    {'2', bit(NORTH) | bit(SOUTH) | bit(EAST) | bit(WEST)},
    {'3', bit(EAST) | bit(WEST) | bit(SOUTH)},
    {'4', bit(SOUTH) | bit(NORTH_WEST)},
    {'5', bit(SOUTH) | bit(NORTH_EAST)},
    {'6', bit(NORTH) | bit(SOUTH) | bit(EAST)},
    {'7', bit(EAST) | bit(NORTH_WEST)},
    {'8', bit(EAST) | bit(SOUTH_WEST)},
    {'9', bit(EAST) | bit(WEST) | bit(NORTH)},
    {':', bit(NORTH) | bit(SOUTH_EAST)},
    {';', bit(NORTH) | bit(SOUTH_WEST)},
    {'<', bit(NORTH) | bit(SOUTH) | bit(WEST)},
    {'=', bit(WEST) | bit(NORTH_EAST)},
    {'>', bit(WEST) | bit(SOUTH_EAST)},
};

// Only two-arm masks appear, so river_code gives 0 for any mask with three or more arms.
const ArmCode RIVER_CODES[] = {
    {'A', bit(NORTH_WEST) | bit(SOUTH_EAST)}, {'B', bit(NORTH_EAST) | bit(SOUTH_WEST)},
    {'C', bit(NORTH) | bit(SOUTH)},           {'D', bit(EAST) | bit(WEST)},
    {'E', bit(NORTH_WEST) | bit(SOUTH)},      {'F', bit(NORTH_EAST) | bit(SOUTH)},
    {'G', bit(EAST) | bit(NORTH_WEST)},       {'H', bit(EAST) | bit(SOUTH_WEST)},
    {'I', bit(NORTH) | bit(SOUTH_EAST)},      {'J', bit(NORTH) | bit(SOUTH_WEST)},
    {'K', bit(NORTH_EAST) | bit(WEST)},       {'L', bit(WEST) | bit(SOUTH_EAST)},
};

// Several codes share a mask (three give EAST alone), so this table is only read from code to
// exits, never back; object codes not listed give 0.
const ArmCode SITE_EXITS[] = {
    {'M', bit(EAST)},
    {'N', bit(EAST)},
    {'O', bit(SOUTH)},
    {'P', bit(SOUTH)},
    {'Q', bit(NORTH)},
    {'R', bit(WEST)},
    {'S', bit(SOUTH)},
    {'T', bit(EAST)},
    {'U', bit(WEST)},
    {'V', bit(NORTH)},
    {'W', bit(NORTH) | bit(SOUTH)},
    {'X', bit(EAST) | bit(WEST)},
    {'?', bit(NORTH) | bit(SOUTH)},
    {'@', bit(EAST) | bit(WEST)},
};

// Linear scan for the first entry whose code matches; an unknown code gives 0, which reads the
// same as having no arms.
template <size_t N>
uint8_t arms_of(const ArmCode (&table)[N], int code)
{
    for (const ArmCode& a : table) {
        if (a.code == code) {
            return a.arms;
        }
    }
    return 0;
}

// Returns the first code whose mask equals `arms` exactly; a mask no entry has gives 0, which no
// table uses as a code.
template <size_t N>
uint8_t code_of(const ArmCode (&table)[N], uint8_t arms)
{
    for (const ArmCode& a : table) {
        if (a.arms == arms) {
            return a.code;
        }
    }
    return 0;
}

}   // namespace

uint8_t road_arms(int code) { return arms_of(ROAD_CODES, code); }
uint8_t river_arms(int code) { return arms_of(RIVER_CODES, code); }
uint8_t site_road_exits(int code) { return arms_of(SITE_EXITS, code); }
uint8_t road_code(uint8_t arms) { return code_of(ROAD_CODES, arms); }
uint8_t river_code(uint8_t arms) { return code_of(RIVER_CODES, arms); }

// Codes 0..19 keep bits 0..1 and codes 20..31 keep bits 2..3. For example, code 22 & 12 = 4
// (south-west triangle only) and code 7 & 3 = 3 (both triangles of the other diagonal).
int terrain_triangles(int code)
{
    if (code < 0 || code >= 32) {
        return 0;
    }
    return code < 20 ? (code & 3) : (code & 12);
}

// --- noise -------------------------------------------------------------------------------------

uint32_t hash_mix(uint32_t a)
{
    // Xor-shifts and multiplications by odd constants are each invertible on 32 bits, so the whole
    // mix is a bijection that spreads every input bit over the output.
    a ^= a >> 16;
    a *= 0x7FEB352Du;
    a ^= a >> 15;
    a *= 0x846CA68Bu;
    a ^= a >> 16;
    return a;
}

// x and z are hashed by separate routes before the seed is mixed in, so (x, z) and (z, x) differ;
// negative coordinates wrap through the unsigned cast.
uint32_t hash_cell(uint32_t seed, int x, int z)
{
    return hash_mix(
        seed ^ hash_mix(static_cast<uint32_t>(x) * 0x9E3779B1u ^ hash_mix(static_cast<uint32_t>(z) + 0x632BE5ABu)));
}

double value_noise(uint32_t seed, double x, double z)
{
    // floor rather than truncation keeps negative points in the right lattice cell: x = -0.25
    // gives ix = -1 and tx = 0.75.
    const double fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    const double tx = x - fx, tz = z - fz;
    // Smoothstep weights t²(3 - 2t) have zero slope at each lattice point; tx = 0.5 gives sx =
    // 0.5.
    const double sx = tx * tx * (3 - 2 * tx), sz = tz * tz * (3 - 2 * tz);
    // Lattice values take the hash's low 24 bits over 2^24, so they lie in [0, 1).
    auto at = [&](int dx, int dz) { return (hash_cell(seed, ix + dx, iz + dz) & 0xFFFFFF) / 16777216.0; };
    const double a = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const double b = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return a + (b - a) * sz;
}

double fractal_noise(uint32_t seed, double x, double z, int octaves)
{
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int k = 0; k < octaves; ++k) {
        // Each octave gets its own seed so the layers do not line up.
        sum += weight * value_noise(seed + 0x1000193u * static_cast<uint32_t>(k), x * scale, z * scale);
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    // Dividing by the summed weights keeps the result in 0..1; with three octaves the total is
    // 1.75.
    return sum / total;
}

// --- the builder's helpers ---------------------------------------------------------------------

int Builder::cell_level(Cell c) const
{
    // Reads the corners at cx + 1 and cz + 1, so the cell must be inside the map. A highest corner
    // of 3.9 gives level 3, and 8.2 is capped at 7.
    double top = 0;
    for (int di = 0; di <= 1; ++di) {
        for (int dj = 0; dj <= 1; ++dj) {
            top = std::max(top, elevation[c.cx + di][c.cz + dj]);
        }
    }
    return std::min(7, static_cast<int>(top));
}

bool Builder::lowland(Cell c, int radius) const
{
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dz = -radius; dz <= radius; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            // A neighbour off the map fails the test, while water passes whatever its landform
            // height.
            if (!inside(n) || (!is_water(code(n)) && cell_level(n) > 0)) {
                return false;
            }
        }
    }
    return true;
}

int Builder::water_distance(Cell c, int limit) const
{
    // Searches rings of growing Chebyshev radius, so the first hit is the nearest; no water within
    // `limit` gives limit + 1.
    for (int r = 0; r <= limit; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            for (int dz = -r; dz <= r; ++dz) {
                if (std::max(std::abs(dx), std::abs(dz)) != r) {
                    continue;
                }
                const Cell n{c.cx + dx, c.cz + dz};
                if (inside(n) && is_water(code(n))) {
                    return r;
                }
            }
        }
    }
    return limit + 1;
}

int Builder::river_distance(Cell c, int limit) const
{
    // Scans the whole square instead of rings, with the same limit + 1 when no river is found.
    int best = limit + 1;
    for (int dx = -limit; dx <= limit; ++dx) {
        for (int dz = -limit; dz <= limit; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            if (inside(n) && is_river(code(n))) {
                best = std::min(best, std::max(std::abs(dx), std::abs(dz)));
            }
        }
    }
    return best;
}

int Builder::site_distance(Cell c) const
{
    // With no sites placed yet this stays at 1 << 20, which any real distance beats.
    int best = 1 << 20;
    for (const Site& s : world.sites) {
        best = std::min(best, std::max(std::abs(s.cell.cx - c.cx), std::abs(s.cell.cz - c.cz)));
    }
    return best;
}

void give_up(const char* what)
{
    std::fprintf(stderr, "datagen: the world generator cannot %s\n", what);
    std::exit(1);
}

// --- the pipeline ------------------------------------------------------------------------------

void generate_world(World& world, uint32_t seed)
{
    // Resets the world so that one reused for a second seed starts empty.
    world = World{};
    // The Builder's grids total about a quarter of a megabyte, so it goes on the heap.
    auto builder = std::make_unique<Builder>(world, seed);
    Builder& b = *builder;
    // Order matters: cover_land reads the sites and reserved cells, raise_terrain flattens the
    // corners under every non-terrain code already laid, and write_maps needs the final heights.
    shape_land(b);
    trace_rivers(b);
    place_sites(b);
    lay_roads(b);
    place_guards(b);
    cover_land(b);
    raise_terrain(b);
    write_maps(b);
}

const World& generated_world()
{
    static std::unique_ptr<World> world;
    // Built on the first call; every later call returns the same world.
    if (!world) {
        world = std::make_unique<World>();
        generate_world(*world, WORLD_SEED);
    }
    return *world;
}

// --- look-ups over a finished map --------------------------------------------------------------

int corner_height(const std::vector<uint8_t>& map, int i, int j)
{
    // The height sits in the corner byte's low three bits; a map of the wrong size reads as flat.
    if (i < 0 || i >= CORNERS || j < 0 || j >= CORNERS || map.size() != static_cast<size_t>(MAP_BYTES)) {
        return 0;
    }
    return map[static_cast<size_t>(corner_offset(i, j))] & 7;
}

namespace {

int32_t highest_corner_of_cell(const std::vector<uint8_t>& map, int cx, int cz)
{
    if (cx < 0 || cx >= CELLS || cz < 0 || cz >= CELLS) {
        return 0;
    }
    int top = 0;
    for (int di = 0; di <= 1; ++di) {
        for (int dj = 0; dj <= 1; ++dj) {
            top = std::max(top, corner_height(map, cx + di, cz + dj));
        }
    }
    // Cells off the map count as 0; level 5 gives 5 × 1024 = 5120 ft.
    return top * 1024;
}

}   // namespace

int32_t highest_ground_around(const std::vector<uint8_t>& map, Cell c, int radius)
{
    int32_t top = 0;
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dz = -radius; dz <= radius; ++dz) {
            top = std::max(top, highest_corner_of_cell(map, c.cx + dx, c.cz + dz));
        }
    }
    return top;
}

int32_t highest_ground_along(const std::vector<uint8_t>& map, int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    const double length = std::hypot(double(x1) - x0, double(z1) - z0);
    // About one sample per 1024 ft, so each 8192 ft cell the line crosses is sampled some eight
    // times; a 10,000 ft line gives 9 steps and 10 samples.
    const int steps = std::max(1, static_cast<int>(length / 1024));
    int32_t top = 0;
    for (int s = 0; s <= steps; ++s) {
        const double x = x0 + (double(x1) - x0) * s / steps, z = z0 + (double(z1) - z0) * s / steps;
        // floor puts negative coordinates into cell -1, which counts as height 0.
        const Cell c{static_cast<int>(std::floor(x / CELL_FEET)), static_cast<int>(std::floor(z / CELL_FEET))};
        top = std::max(top, highest_ground_around(map, c, 1));
    }
    return top;
}

}   // namespace datagen::world
