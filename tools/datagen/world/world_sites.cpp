// Sites by rules: the home airbase on the coastal plain with a training range beside it and a
// reserve field up the coast; enemy airfields beyond the front, each with SAM sites, pads and
// armour around it; radar sites along the front; industry, depots and towns on the lowland.
// After the roads, SAM sites guard the bridges and depots on the enemy's side.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "tools/datagen/world/world.h"
#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

// SAM, radar and pad cells together: the ground-threat list holds 30; leave room.
constexpr int MAX_THREATS = 26;

int cells_apart(Cell a, Cell b) { return std::max(std::abs(a.cx - b.cx), std::abs(a.cz - b.cz)); }

bool friendly(Cell c) { return c.cx < FRONT_X - 6; }
bool enemy(Cell c) { return c.cx > FRONT_X + 4; }

// A cell a site may stand on: flat open land away from the map's edge and from other sites,
// with open land at each edge where its roads leave it.
bool site_ground(const Builder& b, Cell c, uint8_t code)
{
    if (!b.inside_margin(c, 4) || !b.open_land(c) || !b.mainland[c.cx][c.cz] || b.reserved[c.cx][c.cz] ||
        !b.lowland(c, 1)) {
        return false;
    }
    if (b.site_distance(c) < (is_airbase(code) ? 4 : 2)) {
        return false;
    }
    for (const Site& s : b.world.sites) {
        if (is_airbase(s.code) && cells_apart(s.cell, c) < 3) {
            return false;
        }
    }
    // Room for the roads to leave: open land three cells straight out of each exit and one
    // cell to either side of that way.
    const uint8_t exits = site_road_exits(code);
    for (int d = 0; d < 8; ++d) {
        if (((exits >> d) & 1) == 0) {
            continue;
        }
        for (int out = 1; out <= 3; ++out) {
            for (int side = -1; side <= 1; ++side) {
                const Cell e{c.cx + DX[d] * out + DX[(d + 2) & 7] * side, c.cz + DZ[d] * out + DZ[(d + 2) & 7] * side};
                if ((side != 0 && out == 1) || !b.inside(e)) {
                    continue;
                }
                if (!b.open_land(e) || b.reserved[e.cx][e.cz]) {
                    return false;
                }
            }
        }
    }
    // The cells whose corner holds this site's destroyed-object bits must not be kept for a
    // road going elsewhere (they become flat ground or carry a road, never terrain).
    for (const Cell n : {Cell{c.cx - 1, c.cz}, Cell{c.cx, c.cz + 1}, Cell{c.cx - 1, c.cz + 1}}) {
        if (b.reserved[n.cx][n.cz]) {
            return false;
        }
    }
    return true;
}

bool bridge_ground(const Builder& b, Cell c, uint8_t bridge);

// Places one site (a bridge among them): of the cells that keep the rule and the site's
// ground, the one with the lowest score (ties go to a fixed shuffled order).
Site place(Builder& b, uint8_t code, SiteRole role, const std::function<bool(Cell)>& rule,
           const std::function<double(Cell)>& score)
{
    bool found = false;
    Cell best{};
    double best_score = 0;
    uint32_t best_order = 0;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const Cell c{cx, cz};
            const bool bridge = code == '?' || code == '@';
            if (!(bridge ? bridge_ground(b, c, code) : site_ground(b, c, code)) || !rule(c)) {
                continue;
            }
            const double s = score(c);
            const uint32_t order = hash_cell(b.seed + code, cx, cz);
            if (!found || s < best_score || (s == best_score && order < best_order)) {
                found = true;
                best = c;
                best_score = s;
                best_order = order;
            }
        }
    }
    if (!found) {
        char what[48];
        std::snprintf(what, sizeof what, "find a place for a site of code '%c'", code);
        give_up(what);
    }
    b.code(best) = code;
    const uint8_t exits = site_road_exits(code);
    for (int d = 0; d < 8; ++d) {
        if ((exits >> d) & 1) {
            b.reserved[best.cx + DX[d]][best.cz + DZ[d]] = true;
        }
    }
    const Site site{code, best, role};
    b.world.sites.push_back(site);
    return site;
}

double distance(Cell a, Cell b) { return std::hypot(double(a.cx - b.cx), double(a.cz - b.cz)); }

// No ground above the first height level within three cells: room for attack runs.
bool low_country(const Builder& b, Cell c)
{
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dz = -3; dz <= 3; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            if (b.inside(n) && b.cell_level(n) > 1) {
                return false;
            }
        }
    }
    return true;
}

// The distance to the nearest site of a code (large when there is none).
double nearest_of(const Builder& b, uint8_t code, Cell c)
{
    double best = 1e9;
    for (const Site& s : b.world.sites) {
        if (s.code == code) {
            best = std::min(best, distance(s.cell, c));
        }
    }
    return best;
}

// Within `low` to `high` cells of a point.
std::function<bool(Cell)> ring(Cell centre, int low, int high)
{
    return [=](Cell c) {
        const int d = cells_apart(c, centre);
        return d >= low && d <= high;
    };
}

// Spread out: far from the sites of the same code and from any other site, nearer to water
// (towns, ports and works stand by it), and not too far from the front.
std::function<double(Cell)> spread(const Builder& b, uint8_t code, double water_weight)
{
    return [&b, code, water_weight](Cell c) {
        const double from_home = distance(c, b.world.home_base);
        return -std::min(nearest_of(b, code, c), 30.0) - 1.5 * std::min(b.site_distance(c), 10) +
               water_weight * b.water_distance(c, 8) + 0.1 * from_home;
    };
}

// Whether the straight way between two cells crosses a river.
bool river_between(const Builder& b, Cell from, Cell to)
{
    const int steps = 4 * std::max(std::abs(to.cx - from.cx), std::abs(to.cz - from.cz));
    for (int k = 1; k < steps; ++k) {
        const Cell c{static_cast<int>(std::lround(from.cx + double(to.cx - from.cx) * k / steps)),
                     static_cast<int>(std::lround(from.cz + double(to.cz - from.cz) * k / steps))};
        if (is_river(b.code(c))) {
            return true;
        }
    }
    return false;
}

// A bridge: a cell where a river runs straight, at least four cells from either end of it,
// with open land on both banks for the road.
bool bridge_ground(const Builder& b, Cell c, uint8_t bridge)
{
    const uint8_t river = bridge == '?' ? 'D' : 'C';
    if (b.code(c) != river || b.site_distance(c) < 3) {
        return false;
    }
    for (const std::vector<Cell>& r : b.world.rivers) {
        const auto at = std::find(r.begin(), r.end(), c);
        if (at != r.end() && (at - r.begin() < 4 || r.end() - at < 5)) {
            return false;
        }
    }
    const int along = bridge == '?' ? NORTH : EAST;
    for (const int d : {along, opposite(along)}) {
        for (int out = 1; out <= 3; ++out) {
            const Cell e{c.cx + DX[d] * out, c.cz + DZ[d] * out};
            if (!b.inside_margin(e, 2) || !b.open_land(e) || b.reserved[e.cx][e.cz] || !b.mainland[e.cx][e.cz] ||
                b.cell_level(e) > 1) {
                return false;
            }
        }
    }
    return true;
}

}   // namespace

void place_sites(Builder& b)
{
    // The home airbase: on the coastal plain, a few cells inland, with open flat ground all
    // round for the approaches.
    const Site home = place(
        b, 'N', ROLE_HOME_BASE, [&b](Cell c) { return friendly(c) && c.cx > 16 && b.lowland(c, 5); },
        [&b](Cell c) {
            return std::abs(b.water_distance(c, 12) - 5) * 3.0 + std::abs(b.river_distance(c, 12) - 4) +
                   std::abs(c.cz - 62) / 4.0;
        });
    b.world.home_base = home.cell;

    // The training range beside it: a tank farm, a radar site across the nearest river, and
    // the bridge that the road to it takes.
    auto across = [&](Cell c) { return river_between(b, home.cell, c); };
    place(
        b, 'T', ROLE_TRAINING, [&](Cell c) { return ring(home.cell, 4, 7)(c) && !across(c); },
        [&](Cell c) { return std::abs(distance(c, home.cell) - 5.5); });
    const Site range_radar = place(
        b, 'O', ROLE_TRAINING, [&](Cell c) { return ring(home.cell, 4, 12)(c) && across(c); },
        [&](Cell c) { return std::abs(distance(c, home.cell) - 6.5); });
    place(
        b, '?', ROLE_BRIDGE, [&](Cell c) { return friendly(c); },
        [&](Cell c) { return distance(c, home.cell) + distance(c, range_radar.cell); });

    // A reserve field along the coast.
    place(
        b, 'N', ROLE_RESERVE_BASE, [&](Cell c) { return friendly(c) && ring(home.cell, 8, 13)(c) && b.lowland(c, 3); },
        [&](Cell c) { return std::abs(distance(c, home.cell) - 10); });

    // Enemy airfields: the nearest one beyond the front, one deep in the enemy's country, and
    // one far from both.
    std::vector<Cell> bases;
    auto base_rule = [&b](Cell c) { return enemy(c) && c.cx > FRONT_X + 8 && b.lowland(c, 3); };
    bases.push_back(place(b, 'M', ROLE_ENEMY_BASE, base_rule, [&](Cell c) { return distance(c, home.cell); }).cell);
    bases.push_back(place(b, 'M', ROLE_ENEMY_BASE, base_rule, [&](Cell c) {
                        return std::abs(distance(c, home.cell) - 45) + std::abs(c.cz - home.cell.cz) / 4.0;
                    }).cell);
    bases.push_back(place(b, 'M', ROLE_ENEMY_BASE, base_rule, [&](Cell c) {
                        return -std::min({distance(c, home.cell), distance(c, bases[0]), distance(c, bases[1])});
                    }).cell);

    // Around each airfield: two SAM sites, then a pad or a vehicle park and armour.
    for (size_t k = 0; k < bases.size(); ++k) {
        const Cell base = bases[k];
        for (int n = 0; n < 2; ++n) {
            place(b, 'Y', ROLE_DEFENCE, ring(base, 2, 3), [&](Cell c) { return -nearest_of(b, 'Y', c); });
        }
        place(b, k == 1 ? 'U' : ']', ROLE_FORCES, ring(base, 2, 5), [&](Cell c) { return -nearest_of(b, 'Y', c); });
        place(b, k == 2 ? ']' : '[', ROLE_FORCES, ring(base, 3, 6), [&](Cell c) { return distance(c, base); });
        place(b, k == 0 ? 'U' : '\\', ROLE_FORCES, ring(base, 3, 7), [&](Cell c) { return -distance(c, base); });
    }

    // Radar sites along the front, one in the north and one in the south, each with a SAM site.
    for (int half = 0; half < 2; ++half) {
        const Site radar = place(
            b, 'O', ROLE_DEFENCE,
            [half](Cell c) { return c.cx >= FRONT_X + 2 && c.cx <= FRONT_X + 12 && (c.cz >= 64) == (half == 0); },
            [half](Cell c) { return std::abs(c.cz - (half == 0 ? 92 : 36)) / 4.0 + c.cx; });
        place(b, 'Y', ROLE_DEFENCE, ring(radar.cell, 2, 3), [&](Cell c) { return -nearest_of(b, 'Y', c); });
    }

    // SAM sites along the front: one abreast of the home base, one to the north and one to the
    // south of it.
    for (int k = -1; k <= 1; ++k) {
        const int wanted_z = home.cell.cz + 3 + 24 * k;
        place(
            b, 'Y', ROLE_DEFENCE, [](Cell c) { return c.cx >= FRONT_X && c.cx <= FRONT_X + 4; },
            [&](Cell c) { return std::abs(c.cz - wanted_z) + std::abs(c.cx - FRONT_X) * 0.5; });
    }

    // Bridges over the rivers, spread out: truss bridges where a river runs east to west,
    // pier bridges where one runs north to south.
    for (const uint8_t bridge : {'?', '@', '@', '?', '@'}) {
        place(
            b, bridge, ROLE_BRIDGE, [](Cell) { return true; },
            [&b](Cell c) {
                double nearest = 1e9;
                for (const Site& s : b.world.sites) {
                    if (s.role == ROLE_BRIDGE || is_airbase(s.code)) {
                        nearest = std::min(nearest, distance(s.cell, c));
                    }
                }
                return -std::min(nearest, 30.0) + std::abs(c.cx - 64) * 0.2;
            });
    }

    // Industry and stores beyond the front.
    const struct {
        uint8_t code;
        int count;
        double water_weight;
    } INDUSTRY[] = {{'P', 2, 0.5}, {'S', 2, 0.0}, {'T', 2, 0.5}, {'Q', 2, -0.5}, {'R', 2, -0.5}, {'Z', 3, 0.0}};
    // The first tank farm lies in open low country, where a strike can make its runs.
    for (const auto& kind : INDUSTRY) {
        for (int n = 0; n < kind.count; ++n) {
            const bool open = kind.code == 'T' && n == 0;
            place(
                b, kind.code, ROLE_INDUSTRY,
                [&](Cell c) { return enemy(c) && c.cx > FRONT_X + 8 && (!open || low_country(b, c)); },
                spread(b, kind.code, kind.water_weight));
        }
    }
    // Towns by the rivers and the coast, on both sides of the front, and works at home.
    const struct {
        uint8_t code;
        int count;
    } TOWNS[] = {{'W', 3}, {'X', 3}, {'V', 3}};
    for (const auto& kind : TOWNS) {
        for (int n = 0; n < kind.count; ++n) {
            place(
                b, kind.code, ROLE_TOWN, [](Cell) { return true; }, spread(b, kind.code, 1.5));
        }
    }
    place(b, 'P', ROLE_TOWN, friendly, spread(b, 'P', 1.0));
}

void place_guards(Builder& b)
{
    // SAM sites at the bridges and the depots on the enemy's side, one each while the threat
    // lists have room (every SAM, radar and pad cell is a threat; the game lists 30).
    std::vector<Cell> guarded;
    for (const Site& s : b.world.sites) {
        if ((s.role == ROLE_BRIDGE || s.code == 'S') && enemy(s.cell)) {
            guarded.push_back(s.cell);
        }
    }
    for (const Cell& c : guarded) {
        int threats = 0;
        for (const Site& s : b.world.sites) {
            threats += s.code == 'Y' || s.code == 'O' || s.code == ']';
        }
        if (threats >= MAX_THREATS) {
            break;
        }
        place(b, 'Y', ROLE_DEFENCE, ring(c, 1, 3), [&](Cell n) { return distance(n, c) - nearest_of(b, 'Y', n) / 4; });
    }
}

}   // namespace datagen::world
