// What covers the flat land: farmland along the roads, rivers and towns, forests in patches
// and along the foot of the hills, cloud banks, and flat ground beside every object cell (the
// corner that holds an object's destroyed bits is a corner of its west, north and north-west
// neighbours too, so none of them may be terrain that reads it as a height).
#include <algorithm>
#include <cmath>

#include "tools/datagen/palette_plan.h"
#include "tools/datagen/world/world.h"
#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

bool near_feature(const Builder& b, Cell c, int radius)
{
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dz = -radius; dz <= radius; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            if (b.inside(n) && (is_road(b.code(n)) || is_river(b.code(n)) || is_object(b.code(n)))) {
                return true;
            }
        }
    }
    return false;
}

bool near_hills(const Builder& b, Cell c, int radius)
{
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dz = -radius; dz <= radius; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            if (b.inside(n) && b.cell_level(n) >= 2) {
                return true;
            }
        }
    }
    return false;
}

bool near_airbase(const Builder& b, Cell c, int radius)
{
    for (const Site& s : b.world.sites) {
        if (is_airbase(s.code) && std::abs(s.cell.cx - c.cx) <= radius && std::abs(s.cell.cz - c.cz) <= radius) {
            return true;
        }
    }
    return false;
}

double farmland(const Builder& b, Cell c) { return fractal_noise(b.seed + 62, c.cx / 4.0, c.cz / 4.0, 2); }

uint8_t field_or_trees(const Builder& b, Cell c)
{
    const uint32_t h = hash_cell(b.seed + 64, c.cx, c.cz);
    return static_cast<uint8_t>(farmland(b, c) > 0.45 ? 42 + h % 4 : 38 + h % 4);
}

}   // namespace

void cover_land(Builder& b)
{
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const Cell c{cx, cz};
            if (!b.open_land(c) || b.cell_level(c) != 0 || b.reserved[cx][cz]) {
                continue;
            }
            const uint32_t h = hash_cell(b.seed + 65, cx, cz);
            const double forest = fractal_noise(b.seed + 61, cx / 6.0, cz / 6.0, 3);
            const double cloud = fractal_noise(b.seed + 63, cx / 7.0, cz / 7.0, 3);
            if (cloud > 0.71 && !near_airbase(b, c, 3) && !near_feature(b, c, 1)) {
                b.code(c) = CLOUD;
            } else if (forest > 0.62 || (forest > 0.5 && near_hills(b, c, 2))) {
                b.code(c) = static_cast<uint8_t>(38 + h % 4);
            } else if (near_feature(b, c, 4) && farmland(b, c) > 0.45) {
                b.code(c) = static_cast<uint8_t>(42 + h % 4);
            }
        }
    }
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            if (!is_object(b.world.code[cx][cz])) {
                continue;
            }
            for (const Cell n : {Cell{cx - 1, cz}, Cell{cx, cz + 1}, Cell{cx - 1, cz + 1}}) {
                if (b.open_land(n)) {
                    b.code(n) = field_or_trees(b, n);
                }
            }
        }
    }
}

}   // namespace datagen::world
