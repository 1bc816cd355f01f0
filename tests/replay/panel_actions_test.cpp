// The replay panel's buttons: the transport states, the three visual settings, the views with
// the cameras they place, and the look-around and free-camera controls with their limits.
#include <cmath>
#include <string>

#include "core/config.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "replay/flight_recorder.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "tests/replay/replay_world_fixture.h"

namespace {

class PanelActionsTest : public ReplayWorldTest {
public:
    void SetUp() override
    {
        ReplayWorldTest::SetUp();
        two_snapshots();
        replay_time = 1050;
        player_x = 100000;
        player_y = -5000;
        player_z = 100000;
        player_heading = 0;
    }
};

// Cell (40, 40) stands on a plateau 3,072 ft above sea level.
constexpr int32_t PLATEAU_CELL = 40;
constexpr int32_t PLATEAU_FEET = 3072;

void raise_plateau()
{
    const int32_t code = cell_code_offset(PLATEAU_CELL, PLATEAU_CELL);
    for (int32_t corner : {CORNER_SW, CORNER_SE, CORNER_NW, CORNER_NE}) {
        world_map[code + corner] = PLATEAU_FEET / 1024;
    }
}

TEST_F(PanelActionsTest, TheTransportAndSettingButtonsSetTheStateOrStepTheSetting)
{
    for (int32_t b = 3; b <= 11; ++b) {
        playback_state = PLAYBACK_PAUSE;
        radio_queue.state[RADIO_TAKEOFF_CLEARANCE] = RADIO_SPENT;
        act_on_panel_button(b);
        EXPECT_EQ(playback_state, b - 2) << b;
        // Play starts the radio afresh, so the recorded calls are heard.
        EXPECT_EQ(radio_queue.state[RADIO_TAKEOFF_CLEARANCE], b == 9 ? RADIO_IDLE : RADIO_SPENT) << b;
    }

    const struct {
        int32_t button;
        int32_t* setting;
        int32_t before, after;
    } steps[] = {
        {12, &scenery_detail, 1, 2},    {12, &scenery_detail, 2, 3},     {12, &scenery_detail, 3, 1},
        {13, &view_range_miles, 5, 10}, {13, &view_range_miles, 20, 25}, {13, &view_range_miles, 25, 5},
        {13, &view_range_miles, 7, 7},   // a value off the steps stays
        {14, &ground_shading, 0, 1},    {14, &ground_shading, 1, 0},     {14, &ground_shading, 2, 0},
    };
    for (const auto& s : steps) {
        *s.setting = s.before;
        act_on_panel_button(s.button);
        EXPECT_EQ(*s.setting, s.after) << s.button << " from " << s.before;
    }
}

TEST_F(PanelActionsTest, TheViewButtonsChooseTheirViewsAndPlaceTheirCameras)
{
    const struct {
        int32_t button, view;
    } views[] = {{15, VIEW_CHASE}, {16, VIEW_FRONT}, {17, VIEW_SIDE_A}, {18, VIEW_SIDE_B}};
    for (const auto& v : views) {
        view_mode = VIEW_ORBIT;
        act_on_panel_button(v.button);
        EXPECT_EQ(view_mode, v.view) << v.button;
    }

    // The tower 750 ft ahead of the aircraft, at its height.
    tower_camera_position[0] = tower_camera_position[1] = tower_camera_position[2] = 0;
    act_on_panel_button(19);
    EXPECT_EQ(view_mode, VIEW_TOWER);
    EXPECT_NEAR(std::hypot(tower_camera_position[0] - player_x, tower_camera_position[2] - player_z), 750, 2);
    EXPECT_GT(tower_camera_position[2], player_z + 740);
    EXPECT_EQ(tower_camera_position[1], player_y);

    // The orbit starts a quarter turn right of the heading (as a 16-bit angle).
    player_heading = 20000;
    act_on_panel_button(20);
    EXPECT_EQ(view_mode, VIEW_ORBIT);
    EXPECT_EQ(orbit_angle, 20000 + 16384 - 65536);

    look_pitch = 1000;
    look_yaw = -2000;
    act_on_panel_button(23);
    EXPECT_EQ(view_mode, VIEW_REPLAY_LOOK_AROUND);
    EXPECT_EQ(look_pitch, 0);
    EXPECT_EQ(look_yaw, 0);

    // The free camera 65 ft south of the aircraft, looking north, level.
    look_pitch = 1000;
    look_yaw = -2000;
    act_on_panel_button(28);
    EXPECT_EQ(view_mode, VIEW_REPLAY_FREE_CAMERA);
    EXPECT_EQ(free_camera_x, player_x);
    EXPECT_EQ(free_camera_y, player_y);
    EXPECT_EQ(free_camera_z, player_z - 65);
    EXPECT_EQ(look_pitch, 0);
    EXPECT_EQ(look_yaw, 0);

    // Large steps switch only in the free camera.
    fast_camera = 0;
    act_on_panel_button(29);
    EXPECT_EQ(fast_camera, 1);
    act_on_panel_button(29);
    EXPECT_EQ(fast_camera, 0);
    view_mode = VIEW_CHASE;
    act_on_panel_button(29);
    EXPECT_EQ(fast_camera, 0);
    EXPECT_EQ(view_mode, VIEW_CHASE);

    // The camera controls do nothing as buttons of their own.
    for (int32_t b : {24, 25, 26, 27, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}) {
        view_mode = VIEW_REPLAY_FREE_CAMERA;
        const int32_t x = free_camera_x, y = free_camera_y, z = free_camera_z;
        act_on_panel_button(b);
        EXPECT_EQ(look_pitch, 0) << b;
        EXPECT_EQ(look_yaw, 0) << b;
        EXPECT_EQ(free_camera_x, x) << b;
        EXPECT_EQ(free_camera_y, y) << b;
        EXPECT_EQ(free_camera_z, z) << b;
        EXPECT_EQ(view_mode, VIEW_REPLAY_FREE_CAMERA) << b;
    }
}

// The views from and to the target need the aircraft locked in the snapshot of the replay
// time to be active in it.
TEST_F(PanelActionsTest, TheTargetViewsOnlyWithAnActiveLockedAircraft)
{
    const struct {
        int32_t locked, active;
        bool switches;
    } cases[] = {{1, 1, true}, {1, 0, false}, {4, 1, true}, {7, 1, false}, {-1, 1, false}};
    for (const auto& c : cases) {
        for (int32_t b : {21, 22}) {
            for (FlightSnapshot* s : {&A(), &B()}) {
                s->locked_aircraft = c.locked;
                for (auto& a : s->aircraft) {
                    a.active = c.active;
                }
            }
            // Only the snapshot in effect counts.
            B().aircraft[1].active = 1 - c.active;
            view_mode = VIEW_CHASE;
            act_on_panel_button(b);
            EXPECT_EQ(view_mode, c.switches ? (b == 21 ? VIEW_FROM_TARGET : VIEW_TO_TARGET) : VIEW_CHASE)
                << b << " locked " << c.locked << " active " << c.active;
        }
    }
}

TEST_F(PanelActionsTest, TheLookAndFreeCameraControlsStepAndStopAtTheirLimits)
{
    raise_plateau();
    const int32_t hill_x = MAP_CELL_FEET * PLATEAU_CELL + MAP_CELL_FEET / 2;
    const int32_t hill_z = hill_x;
    ASSERT_EQ(height_above_terrain(hill_x, -PLATEAU_FEET, hill_z), 0);
    const struct {
        int32_t button;
        int16_t pitch, yaw;
        int32_t fast;
        int32_t x, y, z;
        int16_t want_pitch, want_yaw;
        int32_t want_x, want_y, want_z;
    } cases[] = {
        // The look angles: 364 a step, the pitch no further than 16,020 either way, the yaw
        // round the circle.
        {24, 0, 0, 0, 0, -1000, 0, -364, 0, 0, -1000, 0},
        {24, -15900, 0, 0, 0, -1000, 0, -16020, 0, 0, -1000, 0},
        {27, 15900, 0, 0, 0, -1000, 0, 16020, 0, 0, -1000, 0},
        {25, 0, -32700, 0, 0, -1000, 0, 0, 32472, 0, -1000, 0},
        {26, 0, 32700, 0, 0, -1000, 0, 0, -32472, 0, -1000, 0},
        {36, -15900, 0, 0, 0, -1000, 0, -16020, 0, 0, -1000, 0},
        {39, 15900, 0, 0, 0, -1000, 0, 16020, 0, 0, -1000, 0},
        {37, 0, 100, 0, 0, -1000, 0, 0, -264, 0, -1000, 0},
        {38, 0, 100, 0, 0, -1000, 0, 0, 464, 0, -1000, 0},
        // Moves along the look (north at yaw 0, east at a quarter turn) and across it, 10 ft
        // or 1,000 ft with large steps.
        {30, 0, 0, 0, 100000, -1000, 100000, 0, 0, 100000, -1000, 100010},
        {30, 0, 0, 1, 100000, -1000, 100000, 0, 0, 100000, -1000, 101000},
        {31, 0, 0, 0, 100000, -1000, 100000, 0, 0, 100000, -1000, 99990},
        {30, 0, 16384, 0, 100000, -1000, 100000, 0, 16384, 100010, -1000, 100000},
        {35, 0, 0, 0, 100000, -1000, 100000, 0, 0, 100010, -1000, 100000},
        {34, 0, 0, 0, 100000, -1000, 100000, 0, 0, 99990, -1000, 100000},
        {30, -16384, 0, 0, 100000, -1000, 100000, -16384, 0, 100000, -990, 100000},   // looking down
        // Up stops at 70,000 ft, down at 6 ft above sea level.
        {32, 0, 0, 0, 0, -69995, 0, 0, 0, 0, -70000, 0},
        {32, 0, 0, 1, 0, -1000, 0, 0, 0, 0, -2000, 0},
        {33, 0, 0, 0, 0, -10, 0, 0, 0, 0, -6, 0},
        {33, 0, 0, 1, 0, -500, 0, 0, 0, 0, -6, 0},
        // Over the plateau a move that ends below 7 ft climbs to 6 ft above the ground; up and
        // down do not look at the ground.
        {30, 0, 0, 0, hill_x, -PLATEAU_FEET - 8, hill_z, 0, 0, hill_x, -PLATEAU_FEET - 8, hill_z + 10},
        {30, 0, 0, 0, hill_x, -PLATEAU_FEET - 3, hill_z, 0, 0, hill_x, -PLATEAU_FEET - 6, hill_z + 10},
        {34, 0, 0, 0, hill_x, -PLATEAU_FEET + 20, hill_z, 0, 0, hill_x - 10, -PLATEAU_FEET - 6, hill_z},
        {33, 0, 0, 0, hill_x, -PLATEAU_FEET - 8, hill_z, 0, 0, hill_x, -PLATEAU_FEET + 2, hill_z},
    };
    for (const auto& c : cases) {
        look_pitch = c.pitch;
        look_yaw = c.yaw;
        fast_camera = c.fast;
        free_camera_x = c.x;
        free_camera_y = c.y;
        free_camera_z = c.z;
        act_on_camera_control(c.button);
        const std::string what = "button " + std::to_string(c.button) + " from y " + std::to_string(c.y);
        EXPECT_EQ(look_pitch, c.want_pitch) << what;
        EXPECT_EQ(look_yaw, c.want_yaw) << what;
        EXPECT_EQ(free_camera_x, c.want_x) << what;
        EXPECT_EQ(free_camera_y, c.want_y) << what;
        EXPECT_EQ(free_camera_z, c.want_z) << what;
    }
}

TEST_F(PanelActionsTest, AHeldControlStepsAtOnceThenOncePer8TicksOfItsHold)
{
    // In frames of 2 ticks: a whole step in the first frame, nothing more until 8 ticks have
    // passed since that frame began, then a step per 8 ticks spread over the frames.
    reset_replay_state();
    frame_clock_ticks = 2;
    const struct {
        int frames;
        int32_t yaw;
    } held[] = {{1, 364}, {4, 364}, {5, 455}, {12, 1092}};
    int frames = 0;
    for (const auto& h : held) {
        for (; frames < h.frames; ++frames) {
            act_on_held_camera_control(PANEL_BUTTON_LOOK_RIGHT);
        }
        EXPECT_EQ(look_yaw, h.yaw) << h.frames << " frames";
    }
    // Another control starts a hold of its own; a long frame moves by its length.
    act_on_held_camera_control(PANEL_BUTTON_LOOK_LEFT);
    EXPECT_EQ(look_yaw, 1092 - 364);
    frame_clock_ticks = 16;
    act_on_held_camera_control(PANEL_BUTTON_LOOK_LEFT);
    EXPECT_EQ(look_yaw, 1092 - 819);   // 18 ticks held: 364 × 18 / 8 in all
}

}   // namespace
