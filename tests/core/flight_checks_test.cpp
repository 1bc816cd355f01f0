// The flight loop's condition checks: blackout and red-out, the loss timers, waypoint
// sequencing, the screen shake and the pull-up warning.
#include <algorithm>
#include <cstring>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/flight_checks.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "replay/flight_recorder.h"
#include "sound/timer_hook.h"
#include "tests/core/startup_fixture.h"

namespace {

class FlightChecksTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        reset_player_aircraft_state();
        reset_controls();   // no control held stuck
        clear_system_damage();
        reset_ai_aircraft();
        reset_camera_state();
        reset_mission_score();
        reset_flight_checks();
        view_mode = VIEW_COCKPIT;
        game_ticks.store(10000);
        frame_ticks = 8;
        no_blackouts = 0;
        load_factor = 10;
        reset_radio_messages();
        radio_request_flag = 0;
        std::memset(world_map, 0, sizeof world_map);
    }

    // Frames of 8 ticks (or the given length) at a constant G-load.
    static void pull(int32_t g, int frames, int32_t ticks = 8)
    {
        load_factor = g;
        for (int i = 0; i < frames; ++i) {
            frame_ticks = frame_clock_ticks = ticks;
            game_ticks.store(game_ticks.load() + ticks);
            update_blackout();
        }
    }

    static void set_waypoint(int i, const char* name, int32_t x, int32_t z)
    {
        std::memset(waypoint_name[i], 0, WAYPOINT_NAME_BYTES);
        std::memcpy(waypoint_name[i], name, std::min<size_t>(std::strlen(name), WAYPOINT_NAME_BYTES - 1));
        waypoint_x[i] = x;
        waypoint_z[i] = z;
    }

    // One frame with the camera in the cell of a point; radio requests are noted.
    static bool frame_at(int32_t x, int32_t z)
    {
        camera_cell_offset = cell_offset_of(x, z);
        radio_request_flag = 0;
        sequence_waypoints();
        return radio_request_flag != 0;
    }
};

}   // namespace

TEST_F(FlightChecksTest, BlackoutAfter512TicksAtFourGAndRedOutAfter128AtMinusOnePointFive)
{
    update_blackout();   // a moderate frame
    pull(39, 200);
    EXPECT_EQ(blackout_level, 0);
    pull(40, 63);   // 504 ticks
    EXPECT_EQ(blackout_level, 0);
    pull(40, 1);   // 512 ticks
    EXPECT_EQ(blackout_level, 1);
    pull(40, 100);
    EXPECT_EQ(blackout_level, 63);
    pull(10, 3);   // recovers by the same step
    EXPECT_EQ(blackout_level, 60);
    pull(40, 1);   // one frame below 4 G restarted the wait
    EXPECT_EQ(blackout_level, 59);

    reset_flight_checks();
    blackout_level = 0;
    pull(10, 1);
    pull(-15, 15);
    EXPECT_EQ(blackout_level, 0);
    pull(-15, 1);
    EXPECT_EQ(blackout_level, -1);
    pull(-20, 1, 16);   // a double-length frame moves it by 2
    EXPECT_EQ(blackout_level, -3);
    pull(-20, 3, 2);   // one step per 8 ticks: 6 ticks are not enough
    EXPECT_EQ(blackout_level, -3);
    pull(-20, 1, 2);
    EXPECT_EQ(blackout_level, -4);

    // An outside view, or no blackouts, clears it at once.
    view_mode = VIEW_CHASE;
    update_blackout();
    EXPECT_EQ(blackout_level, 0);
    view_mode = VIEW_RIGHT;
    blackout_level = 40;
    no_blackouts = 1;
    update_blackout();
    EXPECT_EQ(blackout_level, 0);
}

TEST_F(FlightChecksTest, LossTimersLoseTheAircraftOncePerFlight)
{
    // An engine fire spreads after 2,560 ticks and loses the aircraft 384 ticks later.
    engine1_fire = 1;
    damage_tick = 10000;
    game_ticks.store(10000 + 2559);
    update_damage_timers();
    EXPECT_EQ(fire_spread, 0);
    game_ticks.store(10000 + 2560);
    update_damage_timers();
    EXPECT_EQ(fire_spread, 1);
    EXPECT_EQ(damage_tick, 12560u);
    EXPECT_EQ(aircraft_lost_tick, 0u);
    ai_aircraft[0].active = 1;
    game_ticks.store(12560 + 384);
    update_damage_timers();
    EXPECT_EQ(aircraft_lost_tick, 12944u - 65u);
    EXPECT_EQ(out_of_control, 1);
    EXPECT_EQ(overspeed, 1);
    EXPECT_EQ(rudder_damaged, 1);
    EXPECT_EQ(delayed_loss_damage, 1);
    EXPECT_EQ(radio_request_id, RADIO_EJECT);
    // Once per flight: the delayed-loss rule finds the aircraft already lost.
    game_ticks.store(12560 + 8000);
    update_damage_timers();
    EXPECT_EQ(aircraft_lost_tick, 12944u - 65u);

    // Delayed loss after 7,680 ticks; a stuck control after 1,920.
    struct Case {
        int32_t delayed;
        uint32_t roll_stuck, pitch_stuck, due;
    };
    const Case cases[] = {{1, 0, 0, 10000 + 7680},
                          {0, 10000, 0, 10000 + 1920},
                          {0, 0, 10000, 10000 + 1920},
                          {0, 10500, 10000, 10000 + 1920}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        delayed_loss_damage = c.delayed;
        damage_tick = 10000;
        roll_stuck_tick = c.roll_stuck;
        pitch_stuck_tick = c.pitch_stuck;
        game_ticks.store(c.due - 1);
        update_damage_timers();
        EXPECT_EQ(aircraft_lost_tick, 0u) << c.due;
        game_ticks.store(c.due);
        update_damage_timers();
        EXPECT_EQ(aircraft_lost_tick, c.due - 65) << c.due;
    }
    roll_stuck_tick = pitch_stuck_tick = 0;

    // The hydraulic leak: 5 units a second, not below 0.
    TearDown();
    SetUp();
    hydraulic_leak = 1;
    hydraulic_pressure = 3;
    frame_ticks = 128;
    update_damage_timers();
    EXPECT_EQ(hydraulic_pressure, 0);
}

TEST_F(FlightChecksTest, WaypointsPassOnArrivalOncePerVisit)
{
    waypoint_count = 4;
    current_waypoint = 0;
    set_waypoint(0, "Alpha", 10000, 10000);
    set_waypoint(1, "Bravo", 12000, 12000);   // the same cell
    set_waypoint(2, "Mission target", 50000, 50000);
    set_waypoint(3, "Home", 90000, 90000);

    EXPECT_FALSE(frame_at(0, 0));
    EXPECT_TRUE(frame_at(10000, 10000));
    EXPECT_EQ(current_waypoint, 1);
    EXPECT_EQ(radio_request_id, RADIO_WAYPOINT);
    EXPECT_FALSE(frame_at(10000, 10000));   // still in the cell: the guard holds
    EXPECT_EQ(current_waypoint, 1);
    EXPECT_FALSE(frame_at(30000, 30000));
    EXPECT_TRUE(frame_at(12000, 12000));   // left and came back
    EXPECT_EQ(current_waypoint, 2);

    // A mission target passes only when every object is destroyed, wherever the camera is.
    mission_target_mask = 0x07;
    const int32_t bits = destroyed_bits_offset(cell_offset_of(50000, 50000));
    world_map[bits] = 0x03;
    EXPECT_FALSE(frame_at(50000, 50000));
    EXPECT_EQ(current_waypoint, 2);
    world_map[bits] = 0x07;
    EXPECT_TRUE(frame_at(0, 0));
    EXPECT_EQ(current_waypoint, 3);
    EXPECT_EQ(target_done, 1);
    EXPECT_EQ(ai_aircraft[0].attack_leg, 2);   // the next one is home
    EXPECT_EQ(ai_aircraft[1].attack_leg, 2);

    // The last waypoint is never passed by arriving there.
    EXPECT_FALSE(frame_at(40000, 40000));
    EXPECT_FALSE(frame_at(90000, 90000));
    EXPECT_EQ(current_waypoint, 3);

    // A mission target that is the last waypoint stays current when it is done, and its
    // call is made once, wherever the camera goes afterwards.
    set_waypoint(3, "Mission two", 50000, 50000);
    EXPECT_TRUE(frame_at(0, 0));
    EXPECT_EQ(current_waypoint, 3);
    for (int32_t x : {0, 50000, 90000, 50000, 0}) {
        EXPECT_FALSE(frame_at(x, x)) << x;
        EXPECT_EQ(current_waypoint, 3);
    }
    // The next flight calls it again.
    reset_flight_checks();
    EXPECT_TRUE(frame_at(0, 0));
}

TEST_F(FlightChecksTest, ScreenShakeConditions)
{
    init_graphics_kit();
    set_video_mode(22);
    set_active_page(0);
    set_clip_rect(0, 319, 0, 239);
    view_bottom_row = 196;
    auto corners = [](int colour) {
        set_color(colour);
        draw_point(0, 196);
        draw_point(319, 196);
    };
    height_above_ground = 0;
    airspeed = 100;
    gear_down = 1;
    view_mode = VIEW_REAR;

    corners(50);   // on the runway, gear down
    update_screen_shake();
    EXPECT_EQ(screen_shake, 0);
    corners(70);   // off the paved colours: the picture moves by a line every 8 ticks
    game_ticks.store(10008);
    update_screen_shake();
    EXPECT_EQ(screen_shake, 1);
    EXPECT_EQ(screen_shake_phase, 1);
    corners(50);
    gear_down = 0;
    game_ticks.store(10015);
    update_screen_shake();
    EXPECT_EQ(screen_shake, 1);
    EXPECT_EQ(screen_shake_phase, 1);
    game_ticks.store(10016);
    update_screen_shake();
    EXPECT_EQ(screen_shake_phase, 0);
    view_mode = VIEW_CHASE;
    update_screen_shake();
    EXPECT_EQ(screen_shake, 0);

    view_mode = VIEW_COCKPIT;
    gear_down = 1;
    airspeed = 0;
    update_screen_shake();
    EXPECT_EQ(screen_shake, 0);
    roll_control_damaged = 1;
    stick_roll = 128;
    update_screen_shake();
    EXPECT_EQ(screen_shake, 0);
    stick_roll = -129;
    update_screen_shake();
    EXPECT_EQ(screen_shake, 1);
}

TEST_F(FlightChecksTest, PullUpWarningUnlessTheLandingAidIsOn)
{
    player_x = player_z = 300000;
    player_y = -1000;
    player_pitch = -0x1000;   // diving
    airspeed = 400;
    ils_mode = 1;
    warn_pull_up();
    EXPECT_EQ(radio_request_flag, 0);
    ils_mode = 0;
    warn_pull_up();
    EXPECT_EQ(radio_request_id, RADIO_PULL_UP);
    radio_request_flag = 0;
    player_pitch = 0x0800;   // climbing
    warn_pull_up();
    EXPECT_EQ(radio_request_flag, 0);
}
