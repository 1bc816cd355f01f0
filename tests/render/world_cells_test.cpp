// The cell walk: the visiting order, the window per view range, the skip rules, the map
// offsets, the map edge and what is drawn after the cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/replay_services.h"
#include "render3d_fixture.h"

namespace {

constexpr int32_t CAMERA_CELL = 60;
constexpr int32_t CELL_CENTRE = CAMERA_CELL * 8192 + 4096;

// Offset of the cell a columns east and b rows south of the camera's cell.
int32_t cell_at(int a, int b) { return cell_code_offset(CAMERA_CELL + a, CAMERA_CELL - b); }

std::vector<int32_t> cells_of(const char* routine)
{
    std::vector<int32_t> cells;
    for (int i = 0; i < standin_log.count; ++i) {
        if (std::string(standin_log.calls[i].name) == routine) cells.push_back(standin_log.calls[i].cell);
    }
    return cells;
}

std::vector<std::string> call_names()
{
    std::vector<std::string> names;
    for (int i = 0; i < standin_log.count; ++i) names.emplace_back(standin_log.calls[i].name);
    return names;
}

// Window position (a east, b south) of visiting index i.
std::pair<int, int> window_cell(int i)
{
    const int v = CELL_VISIT_ORDER[i];
    return {v % 31 - 15, v / 31 - 15};
}

int ring_of(int i)
{
    const auto [a, b] = window_cell(i);
    return std::max(std::abs(a), std::abs(b));
}

class CellWalkTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        view_range_miles = 25;
        scenery_detail = 3;
        place_camera(CELL_CENTRE, -500, CELL_CENTRE, 0, 0, 0);   // looking north
        home_cell_offset = cell_at(0, 0);
        replay_active = 0;
        lamp_engine_fire = 0;
        end_flight = 0;
        left_home_cell = 0;
    }
};

TEST(CellVisitOrder, EveryCellOnceFarthestRingFirst)
{
    std::vector<bool> seen(961, false);
    for (int i = 0; i < 961; ++i) {
        ASSERT_GE(CELL_VISIT_ORDER[i], 0);
        ASSERT_LT(CELL_VISIT_ORDER[i], 961);
        EXPECT_FALSE(seen[CELL_VISIT_ORDER[i]]) << i;
        seen[CELL_VISIT_ORDER[i]] = true;
        if (i > 0) { EXPECT_LE(ring_of(i), ring_of(i - 1)) << i; }
    }
    const int starts[][2] = {{15, 0}, {13, 232}, {9, 600}, {6, 792}, {3, 912}, {2, 936}, {1, 952}};
    for (const auto& [ring, index] : starts) {
        EXPECT_EQ(ring_start_index(ring), index);
        EXPECT_EQ(ring_of(index), ring);
        if (index > 0) { EXPECT_EQ(ring_of(index - 1), ring + 1) << ring; }
        EXPECT_EQ(window_cell(index), (std::pair<int, int>{-ring, -ring})) << ring;   // the NW corner
    }
    EXPECT_EQ(CELL_VISIT_ORDER[960], 15 * 31 + 15);
    // Ring 1: the four corners, then the four sides.
    const std::pair<int, int> ring1[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(window_cell(952 + k), ring1[k]) << k;
    // Ring 2: each side from both of its ends toward its middle.
    const std::pair<int, int> ring2[] = {{-2, -2}, {-2, -1}, {-2, 2}, {-1, 2}, {2, 2},  {2, 1},  {2, -2}, {1, -2},
                                         {-2, 1},  {-2, 0},  {1, 2},  {0, 2},  {2, -1}, {2, 0}, {-1, -2}, {0, -2}};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(window_cell(936 + k), ring2[k]) << k;
}

TEST(CellVisitOrder, FirstIndexByViewRange)
{
    const int cases[][2] = {{5, 912}, {10, 792}, {15, 600}, {20, 232}, {25, 0}, {7, 0}, {0, 0}};
    for (const auto& [miles, index] : cases) EXPECT_EQ(first_cell_index(miles), index) << miles;
}

TEST(CellOffsets, MapOffsetsAndWorldPositionsRoundTrip)
{
    int32_t x, z;
    map_offset_to_xz(64516, &x, &z);
    EXPECT_EQ(x, 4096);
    EXPECT_EQ(z, 4096);
    map_offset_to_xz(508, &x, &z);
    EXPECT_EQ(x, 126 * 8192 + 4096);
    EXPECT_EQ(z, 126 * 8192 + 4096);
    map_offset_to_xz(252, &x, &z);   // cell (126, 126)'s north-west corner byte
    EXPECT_EQ(x, 126 * 8192);
    EXPECT_EQ(z, 127 * 8192);
    EXPECT_EQ(cell_code_offset(0, 0), 64516);
    EXPECT_EQ(cell_code_offset(126, 126), 508);
    for (int cx : {0, 1, 63, 125, 126}) {
        for (int cz : {0, 2, 64, 126}) {
            map_offset_to_xz(cell_code_offset(cx, cz), &x, &z);
            EXPECT_EQ(x, cx * 8192 + 4096);
            EXPECT_EQ(z, cz * 8192 + 4096);
            EXPECT_EQ(cell_offset_of(x, z), cell_code_offset(cx, cz));
        }
    }
    EXPECT_EQ(cell_tree_variant(0, 0), 39);
    EXPECT_EQ(cell_tree_variant(1, 0), 40);
    EXPECT_EQ(cell_tree_variant(0, 1), 41);
    EXPECT_EQ(cell_tree_variant(2, 1), 39);
    EXPECT_EQ(cell_tree_variant(3, 2), 38);
}

TEST_F(CellWalkTest, ObjectsOnlyInTheFortyNineNearestCells)
{
    world_map[cell_at(0, -3)] = 'P';   // ring 3, ahead
    world_map[cell_at(0, -4)] = 'P';   // ring 4
    world_map[cell_at(0, -12)] = 36;   // water at ring 12 is drawn at any range
    render_world_cells();
    EXPECT_EQ(cells_of("draw_site_p"), (std::vector<int32_t>{cell_at(0, -3)}));
    EXPECT_EQ(cells_of("draw_water_cell"), (std::vector<int32_t>{cell_at(0, -12)}));

    // The view range cuts the window.
    reset_standin_log();
    view_range_miles = 10;
    render_world_cells();
    EXPECT_TRUE(cells_of("draw_water_cell").empty());
}

TEST_F(CellWalkTest, CloudCellsByDetailAndDistance)
{
    world_map[cell_at(0, -10)] = '%';   // outside the 19 × 19 window
    world_map[cell_at(0, -9)] = '%';
    world_map[cell_at(-3, -3)] = '%';   // index 912, ring 3's first cell
    world_map[cell_at(0, -1)] = '%';
    render_world_cells();
    EXPECT_EQ(cells_of("draw_field_cell"), (std::vector<int32_t>{cell_at(0, -10)}));
    EXPECT_EQ(cells_of("draw_cloud_cell"),
              (std::vector<int32_t>{cell_at(0, -9), cell_at(-3, -3), cell_at(0, -1)}));
    std::vector<int32_t> near_flags;
    for (int i = 0; i < standin_log.count; ++i) {
        if (std::string(standin_log.calls[i].name) == "draw_cloud_cell") near_flags.push_back(standin_log.calls[i].argument);
    }
    EXPECT_EQ(near_flags, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(over_cloud_cell, 0);

    // Detail 2: no clouds, the cells go to the field drawer (which draws nothing for '%').
    reset_standin_log();
    scenery_detail = 2;
    render_world_cells();
    EXPECT_TRUE(cells_of("draw_cloud_cell").empty());
    EXPECT_EQ(cells_of("draw_field_cell").size(), 4u);
    // Detail 1: skipped altogether.
    reset_standin_log();
    scenery_detail = 1;
    render_world_cells();
    EXPECT_TRUE(cells_of("draw_field_cell").empty());

    // Over the camera's own cloud cell, drawn with no depth or frustum test.
    reset_standin_log();
    scenery_detail = 3;
    world_map[cell_at(0, 0)] = '%';
    place_camera(CELL_CENTRE, -9000, CELL_CENTRE, 0, 16000, 0);   // looking up
    render_world_cells();
    EXPECT_EQ(over_cloud_cell, 1);
    EXPECT_EQ(cells_of("draw_cloud_cell").back(), cell_at(0, 0));
}

TEST_F(CellWalkTest, DepthAndFrustumTests)
{
    // Near the south edge of the cell: the centre of the cell behind lies 4,192 ft back.
    place_camera(CELL_CENTRE, -500, CELL_CENTRE - 4000, 0, 0, 0);
    world_map[cell_at(-1, 1)] = 36;   // ring-1 corner behind: skipped by depth
    world_map[cell_at(0, 1)] = 36;    // side neighbour behind: never skipped by depth
    world_map[cell_at(0, 0)] = 36;    // own cell
    world_map[cell_at(0, 2)] = 36;    // ring 2 behind
    world_map[cell_at(1, -1)] = 36;   // 45° ahead: inside the frustum's margin
    world_map[cell_at(3, -1)] = 36;   // far to the right of the view: outside
    world_map[cell_at(0, -1)] = 36;
    world_map[cell_at(1, 0)] = 36;    // side neighbour level with the camera
    render_world_cells();
    const std::vector<int32_t> drawn = cells_of("draw_water_cell");
    EXPECT_EQ(drawn, (std::vector<int32_t>{cell_at(1, -1), cell_at(0, 1), cell_at(1, 0), cell_at(0, -1), cell_at(0, 0)}));
    // The context of the last cell drawn: the camera's own.
    EXPECT_EQ(cell_draw_context.map_offset, cell_at(0, 0));
    EXPECT_EQ(cell_draw_context.offset_x, 0);
    EXPECT_EQ(cell_draw_context.offset_z, 4000);
    EXPECT_EQ(cell_draw_context.origin_y, 500 * 64);   // sea level, 500 ft below the eye
    EXPECT_EQ(cell_draw_context.near, 1);
    EXPECT_EQ(camera_cell_offset, cell_at(0, 0));

    // The near flag needs the camera below 8,192 ft.
    place_camera(CELL_CENTRE, -8192, CELL_CENTRE, 0, 0, 0);
    render_world_cells();
    EXPECT_EQ(cell_draw_context.near, 0);
}

TEST_F(CellWalkTest, CellsOffTheMapAreSkipped)
{
    std::memset(world_map, 36, sizeof world_map);
    for (int corner = 0; corner < 4; ++corner) {
        reset_standin_log();
        const int32_t cx = corner & 1 ? 126 : 0, cz = corner & 2 ? 126 : 0;
        const int32_t heading = (corner & 1 ? -16384 : 16384) / 2 + (corner & 2 ? 32768 : 0);
        place_camera(cx * 8192 + 4096, -20000, cz * 8192 + 4096, heading, -3000, 0);
        render_world_cells();
        const std::vector<int32_t> drawn = cells_of("draw_water_cell");
        EXPECT_FALSE(drawn.empty());
        for (int32_t offset : drawn) {
            const int row = offset / 255, column = offset % 255;
            EXPECT_TRUE(row % 2 == 1 && column % 2 == 1 && row <= 253 && column <= 253) << offset;
        }
    }
}

TEST_F(CellWalkTest, TheMapEdgeEndsTheFlight)
{
    render_world_cells();
    const int32_t kept = camera_cell_offset;
    reset_standin_log();
    place_camera(127 * 8192, -500, CELL_CENTRE, 0, 0, 0);
    render_world_cells();
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(standin_log.count, 0);   // no cell, projectile or aircraft
    EXPECT_EQ(camera_cell_offset, kept);

    end_flight = 0;
    place_camera(-1, -500, CELL_CENTRE, 0, 0, 0);   // still column 0
    render_world_cells();
    EXPECT_EQ(end_flight, 0);
    EXPECT_EQ(camera_cell_offset, cell_code_offset(0, CAMERA_CELL));
}

TEST_F(CellWalkTest, LeavingTheHomeCell)
{
    home_cell_offset = cell_at(1, 0);
    view_mode = VIEW_TOWER;
    render_world_cells();
    EXPECT_EQ(left_home_cell, 0);
    view_mode = VIEW_COCKPIT;
    render_world_cells();
    EXPECT_EQ(left_home_cell, 1);
    left_home_cell = 0;
    home_cell_offset = cell_at(0, 0);
    render_world_cells();
    EXPECT_EQ(left_home_cell, 0);
}

TEST_F(CellWalkTest, WhatIsDrawnAfterTheCellsByView)
{
    using Names = std::vector<std::string>;
    struct Case {
        int32_t view;
        Names calls;
    };
    const Case cases[] = {
        {VIEW_COCKPIT, {"update_and_draw_projectiles", "draw_other_aircraft"}},
        {VIEW_MISSILE_CAMERA, {"update_and_draw_projectiles", "draw_other_aircraft"}},
        {VIEW_TO_TARGET, {"update_and_draw_projectiles", "draw_other_aircraft", "draw_3dm_model"}},
        {VIEW_FROM_TARGET, {"update_and_draw_projectiles", "draw_3dm_model", "draw_other_aircraft"}},
        {VIEW_EJECT, {"update_and_draw_projectiles", "draw_other_aircraft", "draw_3dm_model", "draw_parachute"}},
        {VIEW_CHASE, {"update_and_draw_projectiles", "draw_other_aircraft", "draw_3dm_model"}},
        {VIEW_TOWER, {"update_and_draw_projectiles", "draw_other_aircraft", "draw_3dm_model"}},
    };
    for (const Case& c : cases) {
        reset_standin_log();
        view_mode = c.view;
        render_world_cells();
        EXPECT_EQ(call_names(), c.calls) << c.view;
    }
    // The chase placement flag: the models ahead of the camera in the outside views.
    const int32_t chase_cases[][2] = {{VIEW_TO_TARGET, 1}, {VIEW_FROM_TARGET, 0}, {VIEW_ORBIT, 1},
                                      {VIEW_SIDE_B, 1},    {VIEW_TOWER, 0},       {VIEW_REPLAY_LOOK_AROUND, 1},
                                      {VIEW_REPLAY_FREE_CAMERA, 0}};
    for (const auto& [view, chase] : chase_cases) {
        reset_standin_log();
        view_mode = view;
        render_world_cells();
        ASSERT_EQ(standin_call_count("draw_3dm_model"), 1) << view;
        for (int i = 0; i < standin_log.count; ++i) {
            if (std::string(standin_log.calls[i].name) == "draw_3dm_model") { EXPECT_EQ(standin_log.calls[i].argument, chase); }
        }
    }
    // A burning engine lays a puff; a replay draws its own weapons and lays none.
    reset_standin_log();
    view_mode = VIEW_COCKPIT;
    lamp_engine_fire = 1;
    render_world_cells();
    EXPECT_EQ(call_names(), (Names{"update_and_draw_projectiles", "add_aircraft_trail_puff", "draw_other_aircraft"}));
    reset_standin_log();
    replay_active = 1;
    render_world_cells();
    EXPECT_EQ(call_names(), (Names{"draw_replay_weapons_and_effects", "draw_other_aircraft"}));
    replay_active = 0;

    // The parachute gets the pilot in camera units and his height offset in feet.
    reset_standin_log();
    view_mode = VIEW_EJECT;
    pilot_x = CELL_CENTRE;
    pilot_y = -400;
    pilot_z = CELL_CENTRE + 300;
    render_world_cells();
    EXPECT_EQ(standin_log.calls[standin_log.count - 1].argument, 100);
}

}  // namespace
