// The cell walk: the visiting order, the window per view range, the skip rules, the map
// offsets, the map edge and what is drawn after the cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/frame_time.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/other_aircraft.h"
#include "render/polygon_model.h"
#include "render/projection.h"
#include "render/trail_puffs.h"
#include "render/world_cells.h"
#include "replay/replay_player.h"
#include "sound/timer_hook.h"
#include "tests/render/polygon_model_fixture.h"
#include "tests/render/render3d_fixture.h"
#include "world/model_helpers.h"

namespace {

constexpr int32_t CAMERA_CELL = 60;
constexpr int32_t CELL_CENTRE = CAMERA_CELL * 8192 + 4096;

// Offset of the cell a columns east and b rows south of the camera's cell.
int32_t cell_at(int a, int b) { return cell_code_offset(CAMERA_CELL + a, CAMERA_CELL - b); }

// The scenery models' drawing calls as the cell walk makes them: polygons and lines with their
// colour, and the kit calls (the cursor's move with its row), each with the cell being drawn.
struct DrawCall {
    const char* name;
    int32_t argument;
    int32_t cell;   // the cell map offset of CellDrawContext at the call
};
std::vector<DrawCall> draw_log;

void note_draw_call(const char* name, int32_t argument)
{
    draw_log.push_back(DrawCall{name, argument, cell_draw_context.map_offset});
}
void reset_draw_log() { draw_log.clear(); }
int32_t draw_call_count(const char* name)
{
    return static_cast<int32_t>(std::count_if(draw_log.begin(), draw_log.end(),
                                              [&](const DrawCall& c) { return std::string(c.name) == name; }));
}

int32_t note_polygon(const CameraVertex*, int32_t, int32_t colour, int32_t, int32_t)
{
    note_draw_call("scenery_polygon", colour);
    return 1;
}
void note_line(const CameraVertex*, int32_t colour, int32_t) { note_draw_call("scenery_line", colour); }
void note_colour(int colour) { note_draw_call("scenery_kit", colour); }
void note_point(int, int) { note_draw_call("scenery_kit", 0); }
void note_move(int, int y) { note_draw_call("scenery_move", y); }
void note_circle(int r) { note_draw_call("scenery_kit", r); }
void note_vehicle(int32_t heading, int32_t, int32_t, int32_t) { note_draw_call("scenery_vehicle", heading); }

bool is_scenery(const char* name) { return std::string(name).rfind("scenery_", 0) == 0; }

// The cells whose scenery drew polygons of a colour, in the order of their first.
std::vector<int32_t> cells_drawn_in(int32_t colour)
{
    std::vector<int32_t> cells;
    for (int i = 0; i < static_cast<int>(draw_log.size()); ++i) {
        const DrawCall& c = draw_log[i];
        if (std::string(c.name) == "scenery_polygon" && c.argument == colour &&
            std::find(cells.begin(), cells.end(), c.cell) == cells.end()) {
            cells.push_back(c.cell);
        }
    }
    return cells;
}

// Every scenery call of a cell.
int scenery_calls_in(int32_t cell)
{
    int n = 0;
    for (const DrawCall& c : draw_log) n += is_scenery(c.name) && c.cell == cell;
    return n;
}

// The logged routines, each run of scenery calls as one "scenery".
std::vector<std::string> call_names()
{
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(draw_log.size()); ++i) {
        const std::string name = is_scenery(draw_log[i].name) ? "scenery" : draw_log[i].name;
        if (name != "scenery" || names.empty() || names.back() != "scenery") names.push_back(name);
    }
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
        model_draw_calls = ModelDrawCalls{note_polygon, note_line, note_line,   note_colour,
                                          note_point,   note_move, note_circle, note_vehicle};
        reset_draw_log();
    }
    void TearDown() override
    {
        reset_draw_log();
        Render3dTest::TearDown();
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
        if (i > 0) {
            EXPECT_LE(ring_of(i), ring_of(i - 1)) << i;
        }
    }
    const int starts[][2] = {{15, 0}, {13, 232}, {9, 600}, {6, 792}, {3, 912}, {2, 936}, {1, 952}};
    for (const auto& [ring, index] : starts) {
        EXPECT_EQ(ring_start_index(ring), index);
        EXPECT_EQ(ring_of(index), ring);
        if (index > 0) {
            EXPECT_EQ(ring_of(index - 1), ring + 1) << ring;
        }
        EXPECT_EQ(window_cell(index), (std::pair<int, int>{-ring, -ring})) << ring;   // the NW corner
    }
    EXPECT_EQ(CELL_VISIT_ORDER[960], 15 * 31 + 15);
    // Ring 1: the four corners, then the four sides.
    const std::pair<int, int> ring1[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(window_cell(952 + k), ring1[k]) << k;
    // Ring 2: each side from both of its ends toward its middle.
    const std::pair<int, int> ring2[] = {{-2, -2}, {-2, -1}, {-2, 2}, {-1, 2}, {2, 2},  {2, 1}, {2, -2},  {1, -2},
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
    world_map[cell_at(0, -3)] = ']';   // a marked pad at ring 3, ahead
    world_map[cell_at(0, -4)] = ']';   // ring 4
    world_map[cell_at(0, -12)] = 36;   // water at ring 12 is drawn at any range
    render_world_cells();
    EXPECT_EQ(cells_drawn_in(54), (std::vector<int32_t>{cell_at(0, -3)}));
    EXPECT_EQ(scenery_calls_in(cell_at(0, -4)), 0);
    EXPECT_EQ(cells_drawn_in(63), (std::vector<int32_t>{cell_at(0, -12)}));

    // The view range cuts the window.
    reset_draw_log();
    view_range_miles = 10;
    render_world_cells();
    EXPECT_TRUE(cells_drawn_in(63).empty());
}

TEST_F(CellWalkTest, CloudCellsByDetailAndDistance)
{
    world_map[cell_at(0, -10)] = '%';   // outside the 19 × 19 window
    world_map[cell_at(0, -9)] = '%';
    world_map[cell_at(-3, -3)] = '%';   // index 912, ring 3's first cell
    world_map[cell_at(0, -1)] = '%';
    render_world_cells();
    EXPECT_EQ(scenery_calls_in(cell_at(0, -10)), 0);   // handed to the field drawer: nothing
    EXPECT_EQ(cells_drawn_in(55), (std::vector<int32_t>{cell_at(0, -9), cell_at(-3, -3), cell_at(0, -1)}));
    // Very near (the tree group under the layer first) only for the cell past index 912.
    std::vector<int32_t> tree_first;
    for (int32_t cell : {cell_at(0, -9), cell_at(-3, -3), cell_at(0, -1)}) {
        for (int i = 0; i < static_cast<int>(draw_log.size()); ++i) {
            if (draw_log[i].cell == cell && is_scenery(draw_log[i].name)) {
                tree_first.push_back(std::string(draw_log[i].name) == "scenery_line");
                break;
            }
        }
    }
    EXPECT_EQ(tree_first, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(over_cloud_cell, 0);

    // Detail 2: no clouds; the cells go to the field drawer, which draws nothing for '%'.
    // Detail 1: skipped altogether.
    for (int detail : {2, 1}) {
        reset_draw_log();
        scenery_detail = detail;
        render_world_cells();
        EXPECT_TRUE(cells_drawn_in(55).empty()) << detail;
        for (int dx : {-3, 0}) {
            for (int dz : {-10, -9, -3, -1}) EXPECT_EQ(scenery_calls_in(cell_at(dx, dz)), 0) << detail;
        }
    }

    // Over the camera's own cloud cell, drawn with no depth or frustum test.
    reset_draw_log();
    scenery_detail = 3;
    world_map[cell_at(0, 0)] = '%';
    place_camera(CELL_CENTRE, -9000, CELL_CENTRE, 0, 16000, 0);   // looking up
    render_world_cells();
    EXPECT_EQ(over_cloud_cell, 1);
    EXPECT_EQ(cells_drawn_in(55).back(), cell_at(0, 0));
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
    world_map[cell_at(1, 0)] = 36;   // side neighbour level with the camera
    render_world_cells();
    const std::vector<int32_t> drawn = cells_drawn_in(63);
    EXPECT_EQ(drawn,
              (std::vector<int32_t>{cell_at(1, -1), cell_at(0, 1), cell_at(1, 0), cell_at(0, -1), cell_at(0, 0)}));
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
        reset_draw_log();
        const int32_t cx = corner & 1 ? 126 : 0, cz = corner & 2 ? 126 : 0;
        const int32_t heading = (corner & 1 ? -16384 : 16384) / 2 + (corner & 2 ? 32768 : 0);
        place_camera(cx * 8192 + 4096, -20000, cz * 8192 + 4096, heading, -3000, 0);
        render_world_cells();
        const std::vector<int32_t> drawn = cells_drawn_in(63);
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
    reset_draw_log();
    place_camera(127 * 8192, -500, CELL_CENTRE, 0, 0, 0);
    render_world_cells();
    EXPECT_EQ(end_flight, 1);
    EXPECT_TRUE(draw_log.empty());   // no cell, projectile or aircraft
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
    // The ejected pilot last (his figure and head).
    const std::pair<int32_t, Names> logged[] = {
        {VIEW_COCKPIT, {}},
        {VIEW_TO_TARGET, {}},
        {VIEW_EJECT, {"scenery"}},
    };
    for (const auto& [view, calls] : logged) {
        reset_draw_log();
        view_mode = view;
        render_world_cells();
        EXPECT_EQ(call_names(), calls) << view;
    }

    // The aircraft, seen on the page. A wingman with cold nozzles and the player's aircraft
    // with the afterburner lit fly at the same place 300 ft ahead, so that the one drawn last
    // shows; in chase placement the player's model is drawn 65 ft ahead instead. Every view
    // gives the frame of its model calls made directly, and not the frame of the other order
    // or the other placement.
    load_generated_aircraft_model();
    ai_aircraft[0] = aircraft_at(CELL_CENTRE, -500, CELL_CENTRE + 300, 0);
    player_x = CELL_CENTRE;
    player_y = -500;
    player_z = CELL_CENTRE + 300;
    sin_heading = sin_pitch = sin_roll = 0;
    cos_heading = cos_pitch = cos_roll = 16384;
    afterburner_left = 100;
    gear_down = 0;
    locked_aircraft = 1;   // not drawn: the view from the target leaves the wingman in place
    auto frame_of = [](auto draw) {
        clear_page0();
        draw();
        return page0_pixels();
    };
    auto player = [](int32_t chase) {
        draw_3dm_model(gear_down, afterburner_left, chase, player_x, player_y, player_z, cos_heading, sin_heading,
                       cos_pitch, sin_pitch, cos_roll, sin_roll);
    };
    enum Drawn { NONE, BEFORE, AFTER };   // the player's model, against the other aircraft
    struct Case {
        int32_t view;
        Drawn drawn;
        int32_t chase;
    };
    const Case cases[] = {
        {VIEW_COCKPIT, NONE, 0},
        {VIEW_MISSILE_CAMERA, NONE, 0},
        {VIEW_REAR, NONE, 0},
        {VIEW_TO_TARGET, AFTER, 1},
        {VIEW_FROM_TARGET, BEFORE, 0},
        {VIEW_EJECT, AFTER, 0},
        {VIEW_CHASE, AFTER, 1},
        {VIEW_ORBIT, AFTER, 1},
        {VIEW_FRONT, AFTER, 1},
        {VIEW_SIDE_A, AFTER, 1},
        {VIEW_SIDE_B, AFTER, 1},
        {VIEW_TOWER, AFTER, 0},
        {VIEW_REPLAY_LOOK_AROUND, AFTER, 1},
        {VIEW_REPLAY_FREE_CAMERA, AFTER, 0},
    };
    for (const Case& c : cases) {
        view_mode = c.view;
        const auto actual = frame_of([] { render_world_cells(); });
        const auto others = frame_of([] { draw_other_aircraft(); });
        if (c.drawn == NONE) {
            EXPECT_EQ(actual, others) << c.view;
            continue;
        }
        const auto before = frame_of([&] {
            player(c.chase);
            draw_other_aircraft();
        });
        const auto after = frame_of([&] {
            draw_other_aircraft();
            player(c.chase);
        });
        const auto elsewhere = frame_of([&] {
            draw_other_aircraft();
            player(1 - c.chase);
        });
        EXPECT_EQ(actual, c.drawn == BEFORE ? before : after) << c.view;
        EXPECT_NE(actual, elsewhere) << c.view;
        if (c.chase == 0) {
            EXPECT_NE(before, after) << c.view;
        }   // the models overlap
    }
    ai_aircraft[0] = AiAircraftRecord{};
    reset_polygon_model();

    // A burning engine lays a puff at the aircraft and the weapons in flight move; a replay
    // leaves the restored weapons where they are and lays no puff.
    auto engine_puffs = [] {
        int n = 0;
        for (int i = 0; i < TRAIL_PUFF_COUNT; ++i) {
            n += trail_puff_ring.birth_tick[i] != 0 && trail_puff_ring.colour[i] == TRAIL_PUFF_AIRCRAFT_COLOUR &&
                 trail_puff_ring.x[i] == player_x && trail_puff_ring.y[i] == player_y &&
                 trail_puff_ring.z[i] == player_z;
        }
        return n;
    };
    reset_trail_puff_ring();
    reset_draw_log();
    game_ticks = 40000;
    frame_ticks = frame_clock_ticks = 16;
    view_mode = VIEW_COCKPIT;
    lamp_engine_fire = 1;
    // A rocket fired a moment ago, flying north 2,000 ft up.
    rocket_slots.fire_tick[0] = 39990;
    rocket_slots.x[0] = CELL_CENTRE;
    rocket_slots.y[0] = -2000;
    rocket_slots.z[0] = CELL_CENTRE;
    rocket_slots.speed[0] = 1000;
    rocket_slots.pitch[0] = rocket_slots.heading[0] = 0;
    render_world_cells();
    EXPECT_EQ(call_names(), Names{});
    EXPECT_EQ(engine_puffs(), 1);
    const int32_t rocket_z = rocket_slots.z[0];
    EXPECT_GT(rocket_z, CELL_CENTRE);
    reset_draw_log();
    replay_active = 1;
    render_world_cells();
    EXPECT_EQ(call_names(), Names{});
    EXPECT_EQ(engine_puffs(), 1);
    EXPECT_EQ(rocket_slots.z[0], rocket_z);
    replay_active = 0;
    rocket_slots.fire_tick[0] = 0;
}

TEST_F(CellWalkTest, TheEjectedPilotInCameraUnitsAndHisHeightOffset)
{
    // The parachute gets the pilot in camera units and his height offset in feet: 300 ft
    // ahead and 100 ft down, his head 93 ft down (row 62 below the centre); 64 ft or more
    // below the camera no inside of the canopy is drawn, so it opens with a shroud line.
    view_mode = VIEW_EJECT;
    pilot_descent_speed = 32;
    pilot_x = CELL_CENTRE;
    pilot_z = CELL_CENTRE + 300;
    for (const auto& [pilot_height, first_colour] : {std::pair{400, 54}, std::pair{437, 52}}) {
        reset_draw_log();
        pilot_y = -pilot_height;
        render_world_cells();
        int first = 0;
        while (first < static_cast<int>(draw_log.size()) && !is_scenery(draw_log[first].name)) ++first;
        ASSERT_LT(first, static_cast<int>(draw_log.size()));
        EXPECT_EQ(draw_log[first].argument, first_colour) << pilot_height;
        if (pilot_height == 400) {
            EXPECT_EQ(draw_call_count("scenery_move"), 1);
            for (int i = 0; i < static_cast<int>(draw_log.size()); ++i) {
                if (std::string(draw_log[i].name) == "scenery_move") {
                    EXPECT_EQ(draw_log[i].argument, 62 + 120);
                }
            }
        }
    }
}

}   // namespace
