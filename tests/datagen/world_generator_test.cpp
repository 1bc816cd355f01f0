// The generated world, checked over the whole map: every cell code on it more than once, the
// map format's rules at every cell, rivers that run into the sea or a lake, roads that join
// every site into one network, morning and afternoon maps that differ only in their shading
// (each lit from its own side), the same world from the same seed, and a census of the
// artefacts a player would notice: flat-topped mountains, roads beside roads they do not join,
// bridges side by side and long straight rivers.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tools/datagen/world/world.h"

namespace {

using namespace datagen::world;

const std::vector<uint8_t>& morning() { return generated_world().maps[SUN_MORNING]; }
const std::vector<uint8_t>& afternoon() { return generated_world().maps[SUN_AFTERNOON]; }

int code_at(const std::vector<uint8_t>& map, Cell c)
{
    if (c.cx < 0 || c.cx >= CELLS || c.cz < 0 || c.cz >= CELLS) {
        return -1;
    }
    return map[static_cast<size_t>(code_offset(c.cx, c.cz))];
}

Cell step(Cell c, int d) { return {c.cx + DX[d], c.cz + DZ[d]}; }

// The corner bytes of a cell: south-west, south-east, north-west, north-east.
std::vector<int> corner_offsets(Cell c)
{
    return {corner_offset(c.cx, c.cz), corner_offset(c.cx + 1, c.cz), corner_offset(c.cx, c.cz + 1),
            corner_offset(c.cx + 1, c.cz + 1)};
}

// River arms of a cell, a bridge counting as the river under it.
uint8_t river_arms_of(int code)
{
    if (code == '?') {
        return river_arms('D');
    }
    if (code == '@') {
        return river_arms('C');
    }
    return river_arms(code);
}

// Road arms of a cell: a road's arms, or a site's or bridge's road exits.
uint8_t road_arms_of(int code) { return is_road(code) ? road_arms(code) : site_road_exits(code); }

std::vector<uint8_t> read_game_file(const std::string& name)
{
    std::ifstream in(std::string(QZ_GAME_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(WorldGeneratorTest, EveryCellCodeIsOnTheMapMoreThanOnce)
{
    std::vector<int> count(256, 0);
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            ++count[static_cast<size_t>(code_at(morning(), {cx, cz}))];
        }
    }
    // 0..93: the terrain, water, cloud, tree, field, road, bridge, river, airbase and site codes.
    for (int code = 0; code <= ']'; ++code) {
        EXPECT_GE(count[static_cast<size_t>(code)], 2) << "code " << code;
    }
    for (int code = ']' + 1; code < 256; ++code) {
        EXPECT_EQ(count[static_cast<size_t>(code)], 0) << "code " << code;
    }
    // At most 30 SAM sites, and 30 cells of SAM, radar and marked-pad sites together (the
    // game keeps 30 of each list).
    EXPECT_LE(count['Y'], 30);
    EXPECT_LE(count['Y'] + count['O'] + count[']'], 30);
    // Some hills reach the highest height.
    int top = 0;
    for (int i = 0; i < CORNERS; ++i) {
        for (int j = 0; j < CORNERS; ++j) {
            top = std::max(top, corner_height(morning(), i, j));
        }
    }
    EXPECT_EQ(top, 7);
}

TEST(WorldGeneratorTest, EveryCellKeepsTheRulesOfTheMapFormat)
{
    for (const std::vector<uint8_t>* map : {&morning(), &afternoon()}) {
        ASSERT_EQ(map->size(), static_cast<size_t>(MAP_BYTES));
        std::vector<bool> flat_colour_used(MAP_BYTES, false);
        for (int cx = 0; cx < CELLS; ++cx) {
            for (int cz = 0; cz < CELLS; ++cz) {
                const Cell c{cx, cz};
                const int code = code_at(*map, c);
                const int at = code_offset(cx, cz);
                SCOPED_TRACE(testing::Message() << "cell " << cx << ", " << cz << " code " << code);
                if (!is_terrain(code)) {
                    // Everything but terrain stands at sea level; the terrain meets it there.
                    for (int corner : corner_offsets(c)) {
                        EXPECT_EQ((*map)[static_cast<size_t>(corner)] & 7, 0);
                    }
                }
                if (is_object(code)) {
                    // Nothing destroyed, and no terrain reads the destroyed bits as a height.
                    EXPECT_EQ((*map)[static_cast<size_t>(at - 256)], 0);
                    for (const Cell n : {Cell{cx - 1, cz}, Cell{cx, cz + 1}, Cell{cx - 1, cz + 1}}) {
                        EXPECT_FALSE(code_at(*map, n) >= 0 && is_terrain(code_at(*map, n)));
                    }
                }
                if (!is_terrain(code)) {
                    continue;
                }
                const std::vector<int> corners = corner_offsets(c);
                auto height = [&](int k) { return (*map)[static_cast<size_t>(corners[static_cast<size_t>(k)])] & 7; };
                for (int k = 0; k < 4; ++k) {
                    const int shade = (*map)[static_cast<size_t>(corners[static_cast<size_t>(k)])] >> 3;
                    EXPECT_LE(shade, 19);
                    EXPECT_NE(shade, 4);   // colour 24 is not hazed with the ramp
                }
                // A triangle left undrawn lies at sea level (the plain ground shows there).
                // Corners: 0 SW, 1 SE, 2 NW, 3 NE.
                const int triangles = terrain_triangles(code);
                const struct {
                    int bit, a, b, c, colour;
                } HALVES[] = {
                    {1, 2, 3, 0, at - 1}, {2, 3, 0, 1, at + 1}, {4, 0, 2, 1, at + SIDE}, {8, 2, 1, 3, at - SIDE}};
                const bool diagonal_a = code < 20;
                for (const auto& half : HALVES) {
                    if ((half.bit <= 2) != diagonal_a) {
                        continue;
                    }
                    if ((triangles & half.bit) != 0) {
                        flat_colour_used[static_cast<size_t>(half.colour)] = true;
                    } else {
                        EXPECT_EQ(height(half.a) + height(half.b) + height(half.c), 0) << "triangle " << half.bit;
                    }
                }
                // No slope steeper than two levels between neighbouring corners.
                EXPECT_LE(std::abs(height(0) - height(1)), 2);
                EXPECT_LE(std::abs(height(0) - height(2)), 2);
                EXPECT_LE(std::abs(height(0) - height(3)), 2);
                EXPECT_LE(std::abs(height(1) - height(2)), 2);
            }
        }
        // The flat colours of the drawn triangles, shared with the neighbours: the terrain ramp
        // without 24 and 25 (the near checker draws one colour lower).
        for (int at = 0; at < MAP_BYTES; ++at) {
            if (flat_colour_used[static_cast<size_t>(at)]) {
                const int colour = (*map)[static_cast<size_t>(at)];
                EXPECT_TRUE(colour >= 21 && colour <= 39 && colour != 24 && colour != 25) << "byte " << at;
            }
        }
    }
}

TEST(WorldGeneratorTest, RiversRunFromTheirSpringsIntoTheSeaOrALake)
{
    std::set<std::pair<int, int>> seen;
    int rivers = 0;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const uint8_t arms = river_arms_of(code_at(morning(), {cx, cz}));
            if (arms == 0 || seen.count({cx, cz}) != 0) {
                continue;
            }
            // Walk the river both ways from here; each arm leads to the next river cell, which
            // has the matching arm, or ends the river: in water at its mouth, on land at its
            // spring.
            ++rivers;
            int ends_in_water = 0, ends_on_land = 0;
            std::vector<std::pair<Cell, int>> walks;
            for (int d = 0; d < 8; ++d) {
                if ((arms >> d) & 1) {
                    walks.push_back({{cx, cz}, d});
                }
            }
            ASSERT_EQ(walks.size(), 2u);
            seen.insert({cx, cz});
            for (auto [c, d] : walks) {
                for (int guard = 0; guard < CELLS * CELLS; ++guard) {
                    const Cell n = step(c, d);
                    const int code = code_at(morning(), n);
                    const uint8_t next = river_arms_of(code);
                    if (next == 0) {
                        ASSERT_GE(code, 0) << "a river runs off the map at " << c.cx << ", " << c.cz;
                        (is_water(code) ? ends_in_water : ends_on_land) += 1;
                        break;
                    }
                    ASSERT_TRUE((next >> opposite(d)) & 1) << "river arms do not meet at " << n.cx << ", " << n.cz;
                    seen.insert({n.cx, n.cz});
                    const uint8_t onward = static_cast<uint8_t>(next & ~(1u << opposite(d)));
                    ASSERT_NE(onward, 0);
                    d = std::countr_zero(onward);
                    c = n;
                }
            }
            EXPECT_EQ(ends_in_water + ends_on_land, 2);
            EXPECT_EQ(ends_in_water, 1) << "river through " << cx << ", " << cz;
        }
    }
    EXPECT_GE(rivers, 6);
}

TEST(WorldGeneratorTest, RoadsJoinEverySiteIntoOneNetwork)
{
    // Every arm of a road and every road exit of a site meets a matching arm next door.
    std::vector<Cell> network;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const uint8_t arms = road_arms_of(code_at(morning(), {cx, cz}));
            if (arms == 0) {
                continue;
            }
            network.push_back({cx, cz});
            for (int d = 0; d < 8; ++d) {
                if ((arms >> d) & 1) {
                    const Cell n = step({cx, cz}, d);
                    EXPECT_TRUE((road_arms_of(code_at(morning(), n)) >> opposite(d)) & 1)
                        << "a road arm leads nowhere from " << cx << ", " << cz << " toward " << d;
                }
            }
        }
    }
    // And all of them hang together.
    ASSERT_FALSE(network.empty());
    std::set<std::pair<int, int>> reached{{network[0].cx, network[0].cz}};
    std::vector<Cell> open{network[0]};
    while (!open.empty()) {
        const Cell c = open.back();
        open.pop_back();
        const uint8_t arms = road_arms_of(code_at(morning(), c));
        for (int d = 0; d < 8; ++d) {
            const Cell n = step(c, d);
            if (((arms >> d) & 1) && ((road_arms_of(code_at(morning(), n)) >> opposite(d)) & 1) &&
                reached.insert({n.cx, n.cz}).second) {
                open.push_back(n);
            }
        }
    }
    EXPECT_EQ(reached.size(), network.size());
    // The generator's own record of its roads: each starts and ends on the network.
    for (const std::vector<Cell>& road : generated_world().roads) {
        ASSERT_GE(road.size(), 3u);
        EXPECT_EQ(reached.count({road.front().cx, road.front().cz}), 1u);
        EXPECT_EQ(reached.count({road.back().cx, road.back().cz}), 1u);
    }
}

TEST(WorldGeneratorTest, TheCensusFindsNoFlatTopsNoRoadsBesideRoadsNoCrowdedBridgesAndNoLongStraightRivers)
{
    const std::vector<uint8_t>& map = morning();
    // Terrain cells with all four corners at the top height.
    int flat_tops = 0;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            if (!is_terrain(code_at(map, {cx, cz}))) {
                continue;
            }
            const std::vector<int> corners = corner_offsets({cx, cz});
            flat_tops +=
                std::all_of(corners.begin(), corners.end(), [&](int at) { return (map[size_t(at)] & 7) == 7; });
        }
    }
    // Road cells with a road cell at one of their four sides that neither reaches the other.
    int road_cells = 0, beside = 0;
    // Bridges at one of each other's four sides.
    int bridges_side_by_side = 0;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const int code = code_at(map, {cx, cz});
            for (int d = 0; d < 8; d += 2) {
                const int next = code_at(map, step({cx, cz}, d));
                bridges_side_by_side += (code == '?' || code == '@') && (next == '?' || next == '@') && d < 4;
            }
            if (!is_road(code)) {
                continue;
            }
            ++road_cells;
            bool unjoined = false;
            for (int d = 0; d < 8; d += 2) {
                const int next = code_at(map, step({cx, cz}, d));
                unjoined = unjoined || (is_road(next) && ((road_arms(code) >> d) & 1) == 0 &&
                                        ((road_arms(next) >> opposite(d)) & 1) == 0);
            }
            beside += unjoined;
        }
    }
    // The most cells of one river in a row with the same code: a straight run; and bridges over
    // one river within three cells of each other (a road that crosses it and soon crosses back).
    int longest_run = 0, bridges_crowding_a_river = 0;
    for (const std::vector<Cell>& river : generated_world().rivers) {
        std::vector<Cell> bridges;
        for (const Cell c : river) {
            if (code_at(map, c) == '?' || code_at(map, c) == '@') {
                for (const Cell b : bridges) {
                    bridges_crowding_a_river += std::max(std::abs(b.cx - c.cx), std::abs(b.cz - c.cz)) <= 3;
                }
                bridges.push_back(c);
            }
        }
        int run = 0;
        for (size_t k = 0; k + 1 < river.size(); ++k) {
            const bool same = k > 0 && code_at(map, river[k]) == code_at(map, river[k - 1]);
            run = same ? run + 1 : 1;
            longest_run = std::max(longest_run, run);
        }
    }
    std::printf("census: %d flat-topped cells, %d of %d road cells beside a road they do not join, "
                "%d bridges side by side, %d pairs of bridges crowding a river, longest straight river run %d "
                "cells\n",
                flat_tops, beside, road_cells, bridges_side_by_side, bridges_crowding_a_river, longest_run);
    RecordProperty("flat_top_cells", flat_tops);
    RecordProperty("road_cells_beside_roads", beside);
    RecordProperty("bridges_side_by_side", bridges_side_by_side);
    RecordProperty("bridges_crowding_a_river", bridges_crowding_a_river);
    RecordProperty("longest_straight_river_run", longest_run);
    // Mountains end in peaks and ridges: a handful of cells at the top.
    EXPECT_LE(flat_tops, 10);
    EXPECT_GT(road_cells, 500);
    EXPECT_EQ(beside, 0);
    EXPECT_EQ(bridges_side_by_side, 0);
    EXPECT_EQ(bridges_crowding_a_river, 0);
    EXPECT_LE(longest_run, 10);
}

TEST(WorldGeneratorTest, TheMorningAndAfternoonMapsDifferOnlyInTheirShadingFromEachSide)
{
    int differing = 0, east_facing = 0;
    for (int at = 0; at < MAP_BYTES; ++at) {
        const int row = at / SIDE, column = at % SIDE;
        const uint8_t a = morning()[static_cast<size_t>(at)], p = afternoon()[static_cast<size_t>(at)];
        if (row % 2 == 1 && column % 2 == 1) {
            ASSERT_EQ(a, p) << "cell code byte " << at;
        } else if (row % 2 == 0 && column % 2 == 0) {
            ASSERT_EQ(a & 7, p & 7) << "corner height " << at;
        } else if (a != p) {
            // A flat colour: both in the terrain ramp.
            ASSERT_TRUE(a >= 21 && a <= 39 && p >= 21 && p <= 39) << "flat colour " << at;
        }
        differing += a != p;
    }
    EXPECT_GT(differing, 1000);
    // A slope that falls to the east is lit by the morning sun and in shadow in the afternoon;
    // one that falls to the west the other way round.
    for (int i = 1; i + 1 < CORNERS; ++i) {
        for (int j = 1; j + 1 < CORNERS; ++j) {
            const int fall = corner_height(morning(), i - 1, j) - corner_height(morning(), i + 1, j);
            const int across = corner_height(morning(), i, j - 1) - corner_height(morning(), i, j + 1);
            const uint8_t a = morning()[static_cast<size_t>(corner_offset(i, j))];
            const uint8_t p = afternoon()[static_cast<size_t>(corner_offset(i, j))];
            if (a == 0 || across != 0 || std::abs(fall) < 2) {
                continue;   // not a corner of terrain, or no clear slope along x
            }
            ++east_facing;
            if (fall > 0) {
                EXPECT_GT(a >> 3, p >> 3) << "corner " << i << ", " << j;
            } else {
                EXPECT_LT(a >> 3, p >> 3) << "corner " << i << ", " << j;
            }
        }
    }
    EXPECT_GT(east_facing, 100);
}

TEST(WorldGeneratorTest, TheSameSeedMakesTheSameWorldAndTheDataSetHoldsIt)
{
    World again;
    generate_world(again, WORLD_SEED);
    EXPECT_TRUE(again.maps[SUN_MORNING] == morning());
    EXPECT_TRUE(again.maps[SUN_AFTERNOON] == afternoon());
    EXPECT_TRUE(again.home_base == generated_world().home_base);
    EXPECT_TRUE(read_game_file("ascenery.dat") == morning());
    EXPECT_TRUE(read_game_file("pscenery.dat") == afternoon());
}

}   // namespace
