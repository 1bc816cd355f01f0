// A census over the generated world map: every site and bridge code is on the map, and each
// one's cell, drawn by the world renderer from a fixed camera south of it, draws all its
// members and nothing outside its cell's bounds or the colours its models may use.
#include <cstdio>
#include <fstream>
#include <map>

#include "core/config.h"
#include "core/mission_file.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/model_helpers.h"
#include "world/site_sort.h"

namespace {

// One recorded primitive, tagged with the cell map offset and cell origin that were current when
// it was drawn, so that calls can later be filtered to one cell and decoded against that cell's
// own origin.
struct CensusCall {
    DrawCall::Kind kind;
    std::vector<CameraVertex> v;
    int32_t colour, dashed, heading;
    int32_t cell;
    CameraVertex origin;
};
std::vector<CensusCall> census;
// Filled by census_member, which the site drawing code calls through site_member_observer; each
// entry pairs the cell being drawn with the member index it reported.
std::vector<std::pair<int32_t, int32_t>> census_members;   // cell, member

// Reads cell_draw_context at the moment of the call, so the tag is whichever cell
// render_world_cells is drawing then. Calls that have no vertices pass n = 0, which gives an empty
// vertex list.
void note(DrawCall::Kind kind, const CameraVertex* v, int n, int32_t colour, int32_t dashed = 0, int32_t heading = 0)
{
    const CellDrawContext& c = cell_draw_context;
    census.push_back({kind, std::vector<CameraVertex>(v, v + n), colour, dashed, heading, c.map_offset,
                      CameraVertex{c.origin_x, c.origin_y, c.origin_z}});
}
// Always answers 1, so every polygon counts as drawn; winding and cull are dropped because the
// census checks neither.
int32_t census_polygon(const CameraVertex* v, int32_t n, int32_t colour, int32_t, int32_t)
{
    note(DrawCall::POLYGON, v, n, colour);
    return 1;
}
void census_line(const CameraVertex* v, int32_t colour, int32_t dashed) { note(DrawCall::LINE, v, 2, colour, dashed); }
void census_line_unclipped(const CameraVertex* v, int32_t colour, int32_t dashed)
{
    note(DrawCall::LINE_UNCLIPPED, v, 2, colour, dashed);
}
void census_set_color(int colour) { note(DrawCall::SET_COLOR, nullptr, 0, colour); }
// Points, cursor moves and circles are not logged, so they add nothing to the primitive count and
// get no colour or bounds check.
void census_point(int, int) {}
void census_move(int, int) {}
void census_circle(int) {}
// Vehicles are logged with colour 0 and only their heading kept; the colour check below skips this
// kind.
void census_vehicle(int32_t heading, int32_t, int32_t, int32_t) { note(DrawCall::VEHICLE, nullptr, 0, 0, 0, heading); }
void census_member(int32_t member) { census_members.push_back({cell_draw_context.map_offset, member}); }

// Colours of each model and of the sites' ground.
const std::set<int32_t> GROUND = {15, 45, 50, 62, 68, 114};
const std::set<int32_t> BUILDING = {45, 46, 47, 51, 52, 67, 68, 69, 70, 72, 73, 79, 119};
const std::set<int32_t> ROOFED = {43, 45, 46, 47, 48, 49, 51, 52, 67, 68, 69, 70, 72, 73, 78, 79};
const std::set<int32_t> STACK = {45, 47, 52, 53, 54};
const std::set<int32_t> MAST = {57, 60, 68, 113};
const std::set<int32_t> TREE = {16, 17};
const std::set<int32_t> ARMOURED = {67, 71, 72, 73, 74, 75, 76};
const std::set<int32_t> LONG = {48, 72, 73, 75, 76, 77};
const std::set<int32_t> ANTENNA = {45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56};
const std::set<int32_t> TANK = {49, 50, 51, 52, 53, 68, 62, 71, 72, 75};
const std::set<int32_t> TRAILER = {42, 52, 54, 55, 71, 73, 74, 75, 76};
const std::set<int32_t> SAM = {42, 50, 51, 53, 54, 55, 71, 72, 73, 74, 77, 78};
const std::set<int32_t> TRUSS = {29, 45, 49, 50, 51, 52, 54, 63};
const std::set<int32_t> PIER = {45, 47, 48, 49, 50, 51, 52, 63};

// Union of the given sets; a colour shared by several models appears once.
std::set<int32_t> join(std::initializer_list<std::set<int32_t>> sets)
{
    std::set<int32_t> all;
    for (const auto& s : sets) all.insert(s.begin(), s.end());
    return all;
}

struct SiteCode {
    char code;
    // The test expects exactly the indices 0 .. members − 1, each reported once, for the chosen
    // cell.
    int32_t members;   // drawn through the sort block; 0 for the cells without one
    std::set<int32_t> colours;
};

class SiteCensusTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        // Any failed ASSERT here ends the test before it runs, so a missing or short map file
        // fails at once rather than drawing an empty map.
        std::ifstream in(std::string(QZ_GAME_DIR) + "/ascenery.dat", std::ios::binary);
        ASSERT_TRUE(in.good());
        in.read(reinterpret_cast<char*>(world_map), WORLD_MAP_BYTES);
        ASSERT_EQ(in.gcount(), WORLD_MAP_BYTES);
        model_draw_calls = ModelDrawCalls{census_polygon, census_line, census_line_unclipped, census_set_color,
                                          census_point,   census_move, census_circle,         census_vehicle};
        // Replaces the observer SiteTest installs, so member reports go to the census and not to
        // drawn_members.
        site_member_observer = census_member;
        view_range_miles = 5;
    }
    // Cells (cx, cz) holding a code, scanning the map.
    static std::vector<std::pair<int, int>> cells_of(uint8_t code)
    {
        std::vector<std::pair<int, int>> cells;
        // Scans row by row with cz outer, so cells.front() is the cell with the lowest cz, and
        // among those the lowest cx.
        for (int cz = 0; cz < MAP_CELLS; ++cz) {
            for (int cx = 0; cx < MAP_CELLS; ++cx) {
                if (world_map[cell_code_offset(cx, cz)] == code) cells.push_back({cx, cz});
            }
        }
        return cells;
    }
};

TEST_F(SiteCensusTest, EverySiteCodeDrawsItsMembersWithinItsCellAndColours)
{
    const SiteCode codes[] = {
        {'?', 0, join({TRUSS, TREE})},
        {'@', 0, join({PIER, TREE})},
        {'O', 15, join({GROUND, BUILDING, MAST, ANTENNA})},
        {'P', 14, join({GROUND, BUILDING, ROOFED, STACK, TREE})},
        {'Q', 7, join({GROUND, BUILDING, ROOFED, MAST})},
        {'R', 14, join({GROUND, BUILDING, ROOFED, MAST, TREE})},
        {'S', 15, join({GROUND, BUILDING, ROOFED, LONG, TREE})},
        {'T', 10, join({GROUND, BUILDING, TANK, TREE})},
        {'U', 19, join({GROUND, BUILDING, ARMOURED, TREE})},
        {'V', 10, join({GROUND, BUILDING, ROOFED, TREE})},
        {'W', 14, join({GROUND, BUILDING, ROOFED, STACK, TREE})},
        {'X', 25, join({GROUND, BUILDING, ROOFED, STACK, TREE})},
        {'Y', 0, join({SAM, TREE})},
        {'Z', 0, join({TRAILER, TREE})},
        {'[', 9, join({ARMOURED, TREE})},
        {'\\', 9, join({ARMOURED, TREE})},
    };
    // Each site is drawn at two times of day, 3 (the SceneryTest default) and 6, with the same
    // expectations for both.
    for (const int32_t time : {3, 6}) {
        time_of_day = time;
        for (const SiteCode& s : codes) {
            const auto cells = cells_of(uint8_t(s.code));
            ASSERT_FALSE(cells.empty()) << "no cell of code " << s.code << " on the map";
            const auto [cx, cz] = cells.front();
            const int32_t offset = cell_code_offset(cx, cz);
            // From 6,000 ft south of the cell centre and 1,500 ft up, looking north.
            const int32_t x = cx * MAP_CELL_FEET + MAP_CELL_FEET / 2, z = cz * MAP_CELL_FEET + MAP_CELL_FEET / 2;
            // Negative y puts the camera above the ground, as in the fixtures' place_camera(…,
            // −height, …); the camera sits due south of the cell centre.
            place_camera(x, -1500, z - 6000, 0, 0, 0);
            census.clear();
            census_members.clear();
            render_world_cells();

            std::vector<int32_t> members;
            for (const auto& [cell, member] : census_members) {
                if (cell == offset) members.push_back(member);
            }
            // Sorting makes the report order irrelevant. For example, members = 7 must give
            // exactly {0, 1, …, 6}; a repeat or a gap fails, and a code with 0 members must report
            // none.
            std::sort(members.begin(), members.end());
            std::vector<int32_t> all(static_cast<size_t>(s.members));
            for (int32_t j = 0; j < s.members; ++j) all[size_t(j)] = j;
            EXPECT_EQ(members, all) << s.code;

            int primitives = 0, vehicles = 0;
            for (const CensusCall& c : census) {
                // render_world_cells also draws the neighbouring cells, and only calls tagged with
                // this cell's offset are checked.
                if (c.cell != offset) continue;
                ++primitives;
                vehicles += c.kind == DrawCall::VEHICLE;
                if (c.kind != DrawCall::VEHICLE) {
                    EXPECT_EQ(s.colours.count(c.colour), 1u) << s.code << " colour " << c.colour;
                }
                // The only dashed lines allowed are colour 48 in an 'S' cell.
                EXPECT_TRUE(c.dashed == 0 || (s.code == 'S' && c.colour == 48)) << s.code;
                for (const CameraVertex& v : c.v) {
                    Feet f = world_feet(v, c.origin);
                    // For 'O', a vertex more than 8,192 ft out is decoded as drawn at 16 × scale:
                    // the origin is multiplied by 16 and the divisor becomes 1,024 (64 × 16). For
                    // example, an offset of 1,024 × 100 along an axis decodes to 100 ft.
                    if (s.code == 'O' &&
                        (std::abs(f.x) > 8192 || std::abs(f.z) > 8192)) {   // the antenna, at 16 × scale
                        f = world_feet(v, CameraVertex{c.origin.x * 16, c.origin.y * 16, c.origin.z * 16}, 1024);
                    }
                    // Every vertex must lie within 4,096 + 96 ft of the cell origin horizontally
                    // and between 0 and 400 ft up.
                    EXPECT_LE(std::abs(f.x), 4096 + 96) << s.code;
                    EXPECT_LE(std::abs(f.z), 4096 + 96) << s.code;
                    EXPECT_GE(f.up, 0) << s.code;
                    EXPECT_LE(f.up, 400) << s.code;
                }
            }
            EXPECT_GT(primitives, 0) << s.code;
            // Vehicle counts are exact for 'Z' (1) and 'U' (4), and a lower bound of 2 applies to
            // 'W', 'X', '?' and '@'.
            if (s.code == 'Z') {
                EXPECT_EQ(vehicles, 1);
            }
            if (s.code == 'U') {
                EXPECT_EQ(vehicles, 4);
            }
            if (s.code == 'W' || s.code == 'X' || s.code == '?' || s.code == '@') {
                EXPECT_GE(vehicles, 2) << s.code;
            }
        }
    }
}

}   // namespace
