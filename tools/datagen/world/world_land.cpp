// The landform (sea, coast, islands, lakes, hills and mountains), the terrain's corner heights
// and codes, and the two map files' bytes with their shading for a sun in the east and a sun
// in the west.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "tools/datagen/palette_plan.h"
#include "tools/datagen/world/world.h"
#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

// Hills and mountains rise toward winding crest lines about this many cells apart; off a crest
// they keep this share of their height.
constexpr double CREST_SPACING = 5;
constexpr double OFF_CREST_SHARE = 0.25;

double bump(double t) { return t >= 1 || t <= -1 ? 0.0 : (1 - t * t) * (1 - t * t); }

// 1 up to half of the radius t = 1, falling evenly to 0 at it.
double plateau(double t) { return std::clamp(2 * (1 - t), 0.0, 1.0); }

// The share of a hill's height at a point: 1 on the crest lines of ridged noise (where value
// noise crosses its middle), falling to OFF_CREST_SHARE away from them.
double crest_share(uint32_t seed, double x, double z)
{
    double sum = 0, weight = 1, total = 0, scale = 1 / CREST_SPACING;
    for (int k = 0; k < 2; ++k) {
        const double noise = value_noise(seed + 0x9E37u * static_cast<uint32_t>(k), x * scale, z * scale);
        const double crest = 1 - std::fabs(2 * noise - 1);
        sum += weight * crest * crest;
        total += weight;
        weight *= 0.5;
        scale *= 2;
    }
    return OFF_CREST_SHARE + (1 - OFF_CREST_SHARE) * sum / total;
}

double distance(double x0, double z0, double x1, double z1)
{
    return std::sqrt((x1 - x0) * (x1 - x0) + (z1 - z0) * (z1 - z0));
}

// How far inland a point lies: below 0 it is sea. A wavy coast runs north to south about a
// fifth of the way across, with a wide bay in the south-west and islands off the shore.
double landward(uint32_t seed, double x, double z)
{
    double land = (x - 20) / 7.0 + (fractal_noise(seed + 1, x / 20, z / 20, 4) - 0.5) * 5.0;
    land -= 2.2 * bump(distance(x, z, 30, 16) / 15);
    land -= 1.6 * bump(distance(x, z, 14, 96) / 10);
    if (x < 26) {
        const double island = (fractal_noise(seed + 2, x / 6, z / 6, 3) - 0.64) * 9.0;
        land = std::max(land, island);
    }
    return land;
}

// The landform's height in levels: a plain with low knolls along the coast, a belt of hills
// with ridges and valleys across the middle, hills in the north-west, mountains in the
// north-east and a lowland basin in the south-east. Hills and mountains are highest along
// their crest lines, so that they end in ridges and peaks and only a few cells reach the top
// level.
double landform(uint32_t seed, double x, double z, double land)
{
    const double knolls = std::max(0.0, (fractal_noise(seed + 3, x / 7, z / 7, 3) - 0.57) * 5.0);
    const double crest = 70 + 16 * (fractal_noise(seed + 7, z / 25, 0.5, 2) - 0.5);
    const double hills = plateau(std::fabs(x - crest) / 15) *
                         std::max(0.0, fractal_noise(seed + 4, x / 8, z / 8, 4) - 0.42) * 22 *
                         crest_share(seed + 9, x, z);
    const double ranges = plateau(distance(x, z, 106, 104) / 30) + 0.8 * plateau(distance(x, z, 40, 112) / 16);
    const double mountains =
        ranges * std::max(0.0, fractal_noise(seed + 6, x / 10, z / 10, 4) - 0.36) * 30 * crest_share(seed + 8, x, z);
    const double basin = 1 - 0.85 * bump(distance(x, z, 104, 30) / 24);
    const double coast_fade = std::clamp((land - 0.4) / 2.5, 0.0, 1.0);
    return (knolls + (hills + mountains) * basin) * coast_fade;
}

bool water(const Builder& b, int cx, int cz)
{
    const Cell c{cx, cz};
    return b.inside(c) && is_water(b.code(c));
}

// Water on two neighbouring sides of a land cell makes it a half-water cell whose water
// triangle lies on those sides; water on three or four sides floods it.
void shape_shores(Builder& b)
{
    for (int pass = 0; pass < 2; ++pass) {
        uint8_t next[CELLS][CELLS];
        for (int cx = 0; cx < CELLS; ++cx) {
            for (int cz = 0; cz < CELLS; ++cz) {
                next[cx][cz] = b.world.code[cx][cz];
                if (b.world.code[cx][cz] != 3) {
                    continue;
                }
                const bool n = water(b, cx, cz + 1), s = water(b, cx, cz - 1);
                const bool e = water(b, cx + 1, cz), w = water(b, cx - 1, cz);
                const int sides = n + s + e + w;
                if (sides >= 3) {
                    next[cx][cz] = OPEN_WATER;
                } else if (pass == 1 && sides == 2) {
                    if (w && n) {
                        next[cx][cz] = 32;
                    } else if (e && s) {
                        next[cx][cz] = 33;
                    } else if (w && s) {
                        next[cx][cz] = 34;
                    } else if (n && e) {
                        next[cx][cz] = 35;
                    }
                }
            }
        }
        std::copy(&next[0][0], &next[0][0] + CELLS * CELLS, &b.world.code[0][0]);
    }
}

// Lakes in the basins between hills: the lowest land cell of its neighbourhood, well away from
// the sea, flooded together with the low cells around it.
void fill_lakes(Builder& b)
{
    struct Basin {
        double elevation;
        uint32_t order;
        Cell cell;
    };
    std::vector<Basin> basins;
    for (int cx = 8; cx < CELLS - 8; ++cx) {
        for (int cz = 8; cz < CELLS - 8; ++cz) {
            const Cell c{cx, cz};
            if (!b.open_land(c) || cx < 28 || b.water_distance(c, 7) <= 7) {
                continue;
            }
            bool lowest = true;
            for (int dx = -5; dx <= 5 && lowest; ++dx) {
                for (int dz = -5; dz <= 5 && lowest; ++dz) {
                    const double e = b.cell_elevation[cx + dx][cz + dz];
                    lowest = e > b.cell_elevation[cx][cz] || (dx == 0 && dz == 0) ||
                             (e == b.cell_elevation[cx][cz] && (dx > 0 || (dx == 0 && dz > 0)));
                }
            }
            if (lowest) {
                basins.push_back({b.cell_elevation[cx][cz], hash_cell(b.seed + 11, cx, cz), c});
            }
        }
    }
    std::sort(basins.begin(), basins.end(), [](const Basin& p, const Basin& q) {
        return p.elevation != q.elevation ? p.elevation < q.elevation : p.order < q.order;
    });
    std::vector<Cell> centres;
    for (const Basin& basin : basins) {
        if (centres.size() >= 6) {
            break;
        }
        bool apart = true;
        for (const Cell& c : centres) {
            apart = apart && std::max(std::abs(c.cx - basin.cell.cx), std::abs(c.cz - basin.cell.cz)) >= 14;
        }
        if (!apart) {
            continue;
        }
        centres.push_back(basin.cell);
        const int size = 5 + static_cast<int>(basin.order % 8);
        std::deque<Cell> open{basin.cell};
        int flooded = 0;
        while (!open.empty() && flooded < size) {
            const Cell c = open.front();
            open.pop_front();
            if (!b.open_land(c) || b.cell_elevation[c.cx][c.cz] > basin.elevation + 0.9) {
                continue;
            }
            b.code(c) = OPEN_WATER;
            ++flooded;
            for (int d = 0; d < 8; d += 2) {
                open.push_back({c.cx + DX[d], c.cz + DZ[d]});
            }
        }
    }
}

// The largest piece of land (islands and the land beyond lakes' reach aside).
void find_mainland(Builder& b)
{
    static int piece[CELLS][CELLS];
    std::fill(&piece[0][0], &piece[0][0] + CELLS * CELLS, -1);
    std::vector<int> sizes;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            if (piece[cx][cz] >= 0 || !b.open_land({cx, cz})) {
                continue;
            }
            const int id = static_cast<int>(sizes.size());
            sizes.push_back(0);
            std::deque<Cell> open{{cx, cz}};
            piece[cx][cz] = id;
            while (!open.empty()) {
                const Cell c = open.front();
                open.pop_front();
                ++sizes.back();
                for (int d = 0; d < 8; d += 2) {
                    const Cell n{c.cx + DX[d], c.cz + DZ[d]};
                    if (b.open_land(n) && piece[n.cx][n.cz] < 0) {
                        piece[n.cx][n.cz] = id;
                        open.push_back(n);
                    }
                }
            }
        }
    }
    const int largest = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            b.mainland[cx][cz] = piece[cx][cz] == largest;
        }
    }
}

// --- shading ---------------------------------------------------------------------------------

struct Vector {
    double x, y, z;   // east, up, north
};

Vector normalised(Vector v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

// Where the sun stands: east-south-east in the morning, west-south-west in the afternoon,
// some 35 degrees up.
Vector sun_direction(int sun) { return normalised({sun == SUN_MORNING ? 0.75 : -0.75, 0.57, -0.33}); }

constexpr double LEVEL_FEET = 1024;
constexpr double LIGHT_GAIN = 16;

// The shade of ground at height `level` (mean of its corners) whose surface has the normal n:
// the ramp climbs from green valleys to bare rock with height, and a slope toward the sun is
// lighter, one away from it darker. Shade 4 is left out (its colour is not hazed with the
// rest of the ramp).
int ground_shade(double level, Vector n, int sun, int texture)
{
    const Vector light = sun_direction(sun);
    const double lit = n.x * light.x + n.y * light.y + n.z * light.z;
    const double flat = light.y;
    int shade = static_cast<int>(std::lround(3 + 2 * level + (lit - flat) * LIGHT_GAIN)) + texture;
    shade = std::clamp(shade, 0, 19);
    if (shade == 4) {
        shade = lit < flat ? 3 : 5;
    }
    return shade;
}

// The flat colour of a triangle (or of two triangles that share one colour byte) of a given
// shade: the terrain ramp 21..39 without 24 and 25 (a near-checker draws one colour lower,
// and 24 is not hazed).
uint8_t flat_colour(int shade)
{
    int colour = std::clamp(20 + shade, 21, 39);
    if (colour == 24) {
        colour = 23;
    } else if (colour == 25) {
        colour = 26;
    }
    return static_cast<uint8_t>(colour);
}

// Corner point in feet: x east, y up, z north.
Vector corner_point(const World& w, int i, int j)
{
    return {double(i) * CELL_FEET, w.height[i][j] * LEVEL_FEET, double(j) * CELL_FEET};
}

Vector face_normal(Vector a, Vector b, Vector c)
{
    const Vector u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    Vector n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    if (n.y < 0) {
        n = {-n.x, -n.y, -n.z};
    }
    return normalised(n);
}

Vector corner_normal(const World& w, int i, int j)
{
    const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, CORNERS - 1);
    const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, CORNERS - 1);
    const double dx = (w.height[i1][j] - w.height[i0][j]) * LEVEL_FEET / ((i1 - i0) * double(CELL_FEET));
    const double dz = (w.height[i][j1] - w.height[i][j0]) * LEVEL_FEET / ((j1 - j0) * double(CELL_FEET));
    return normalised({-dx, 1, -dz});
}

}   // namespace

void shape_land(Builder& b)
{
    double land[CORNERS][CORNERS];
    for (int i = 0; i < CORNERS; ++i) {
        for (int j = 0; j < CORNERS; ++j) {
            land[i][j] = landward(b.seed, i, j);
            b.elevation[i][j] = landform(b.seed, i, j, land[i][j]);
        }
    }
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const double mean_land = (land[cx][cz] + land[cx + 1][cz] + land[cx][cz + 1] + land[cx + 1][cz + 1]) / 4;
            b.cell_elevation[cx][cz] = (b.elevation[cx][cz] + b.elevation[cx + 1][cz] + b.elevation[cx][cz + 1] +
                                        b.elevation[cx + 1][cz + 1]) /
                                       4;
            b.world.code[cx][cz] = mean_land < 0 ? OPEN_WATER : 3;
        }
    }
    fill_lakes(b);
    shape_shores(b);
    find_mainland(b);
}

void raise_terrain(Builder& b)
{
    World& w = b.world;
    for (int i = 0; i < CORNERS; ++i) {
        for (int j = 0; j < CORNERS; ++j) {
            w.height[i][j] = static_cast<uint8_t>(std::clamp(static_cast<int>(b.elevation[i][j]), 0, 7));
        }
    }
    // Everything but terrain lies at sea level, and the terrain meets it there.
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            if (!is_terrain(w.code[cx][cz])) {
                w.height[cx][cz] = w.height[cx + 1][cz] = w.height[cx][cz + 1] = w.height[cx + 1][cz + 1] = 0;
            }
        }
    }
    // No slope steeper than two levels from a corner to any of its neighbours: the ground
    // falls in valleys to the rivers and roads cut through it.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < CORNERS; ++i) {
            for (int j = 0; j < CORNERS; ++j) {
                for (int d = 0; d < 8; ++d) {
                    const int ni = i + DX[d], nj = j + DZ[d];
                    if (ni >= 0 && ni < CORNERS && nj >= 0 && nj < CORNERS && w.height[i][j] > w.height[ni][nj] + 2) {
                        w.height[i][j] = static_cast<uint8_t>(w.height[ni][nj] + 2);
                        changed = true;
                    }
                }
            }
        }
    }
    // Terrain codes: the diagonal along the corners closer in height; a triangle lying wholly
    // at sea level is left undrawn in meadow country (the plain ground shows through).
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            if (!is_terrain(w.code[cx][cz])) {
                continue;
            }
            const int sw = w.height[cx][cz], se = w.height[cx + 1][cz], nw = w.height[cx][cz + 1],
                      ne = w.height[cx + 1][cz + 1];
            const uint32_t h = hash_cell(b.seed + 21, cx, cz);
            const bool meadow = fractal_noise(b.seed + 22, cx / 5.0, cz / 5.0, 2) > 0.52;
            int diagonal_b = std::abs(nw - se) < std::abs(sw - ne) ? 1 : 0;
            if (std::abs(nw - se) == std::abs(sw - ne)) {
                diagonal_b = static_cast<int>(h >> 8) & 1;
            }
            auto drawn = [&](int a, int c, int d) { return !(meadow && a == 0 && c == 0 && d == 0); };
            if (diagonal_b != 0) {
                const bool south_west = drawn(sw, se, nw), north_east = drawn(se, ne, nw);
                if (south_west || north_east) {
                    const int base = south_west && north_east ? 28 : (south_west ? 20 : 24);
                    w.code[cx][cz] = static_cast<uint8_t>(base + static_cast<int>(h % 4));
                    continue;
                }
            }
            const int flags = (drawn(nw, ne, sw) ? 1 : 0) | (drawn(ne, sw, se) ? 2 : 0);
            w.code[cx][cz] = static_cast<uint8_t>(4 * static_cast<int>(h % 5) + flags);
        }
    }
}

void write_maps(Builder& b)
{
    const World& w = b.world;
    auto terrain_at = [&](int cx, int cz) {
        return cx >= 0 && cx < CELLS && cz >= 0 && cz < CELLS && is_terrain(w.code[cx][cz]);
    };
    for (int sun = 0; sun < 2; ++sun) {
        std::vector<uint8_t>& map = b.world.maps[sun];
        map.assign(MAP_BYTES, 0);
        for (int cx = 0; cx < CELLS; ++cx) {
            for (int cz = 0; cz < CELLS; ++cz) {
                map[static_cast<size_t>(code_offset(cx, cz))] = w.code[cx][cz];
            }
        }
        // Corners: height and shade where some terrain cell uses the corner, else 0 (the
        // north-west corner of an object cell holds its destroyed-object bits).
        for (int i = 0; i < CORNERS; ++i) {
            for (int j = 0; j < CORNERS; ++j) {
                if (!terrain_at(i - 1, j - 1) && !terrain_at(i, j - 1) && !terrain_at(i - 1, j) && !terrain_at(i, j)) {
                    continue;
                }
                const int texture =
                    static_cast<int>(std::lround((fractal_noise(b.seed + 31, i / 3.0, j / 3.0, 2) - 0.5) * 2.4));
                const int shade = ground_shade(w.height[i][j], corner_normal(w, i, j), sun, texture);
                map[static_cast<size_t>(corner_offset(i, j))] = static_cast<uint8_t>((shade << 3) | w.height[i][j]);
            }
        }
        // Flat colours: each terrain triangle's shade goes to its colour byte; a byte between
        // two cells whose triangles both use it takes their mean.
        std::vector<int> sum(MAP_BYTES, 0), count(MAP_BYTES, 0);
        for (int cx = 0; cx < CELLS; ++cx) {
            for (int cz = 0; cz < CELLS; ++cz) {
                const int code = w.code[cx][cz];
                if (!is_terrain(code)) {
                    continue;
                }
                const Vector sw = corner_point(w, cx, cz), se = corner_point(w, cx + 1, cz),
                             nw = corner_point(w, cx, cz + 1), ne = corner_point(w, cx + 1, cz + 1);
                const int at = code_offset(cx, cz);
                auto add = [&](int offset, Vector p, Vector q, Vector r) {
                    const double level = (p.y + q.y + r.y) / (3 * LEVEL_FEET);
                    sum[static_cast<size_t>(offset)] += ground_shade(level, face_normal(p, q, r), sun, 0);
                    ++count[static_cast<size_t>(offset)];
                };
                const int triangles = terrain_triangles(code);
                if (triangles & 1) add(at - 1, nw, ne, sw);
                if (triangles & 2) add(at + 1, ne, sw, se);
                if (triangles & 4) add(at + SIDE, sw, nw, se);
                if (triangles & 8) add(at - SIDE, nw, se, ne);
            }
        }
        for (int at = 0; at < MAP_BYTES; ++at) {
            if (count[static_cast<size_t>(at)] > 0) {
                const int n = count[static_cast<size_t>(at)];
                map[static_cast<size_t>(at)] = flat_colour((sum[static_cast<size_t>(at)] + n / 2) / n);
            }
        }
    }
}

}   // namespace datagen::world
