// The player's flight model, one frame at a time, over a flat sea-level world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/angles.h"
#include "core/config.h"
#include "core/flight_model.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/machine.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "replay/flight_recorder.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

namespace {

constexpr int32_t G = ONE_G_FORCE;

class FlightModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        reset_flight_model_state();
        game_ticks = 100000;
        last_frame_tick = game_ticks;
        frame_ticks = frame_clock_ticks = 8;
        internal_fuel = 5000;
        internal_fuel_fine = 5000 << 16;
    }
    // The state is left as a test finds it, the machine stopped.
    void TearDown() override
    {
        reset_flight_model_state();
        machine_stop();
    }
    static void reset_flight_model_state()
    {
        reset_sound_system_state();   // the radio lines only queue
        reset_player_aircraft_state();
        reset_flight_shared_state();
        reset_attitude_scratch();
        reset_camera_state();
        std::memset(world_map, 0, sizeof world_map);   // no terrain: sea level everywhere
        std::memset(station_weapon_type, 0, sizeof station_weapon_type);
        std::memset(station_count, 0, sizeof station_count);
        waypoint_count = current_waypoint = 0;
        no_damage = rudder_on_joystick2 = engine_sound_on = 0;
        reset_frame_time();
    }

    // In the air at y (feet, negative up) and speed (ft/s) with the given attitude, somewhere
    // in the middle of the map.
    static void fly_at(int32_t y, int32_t speed, int32_t pitch = 0, int32_t roll = 0, int32_t heading = 0)
    {
        player_x = 60 * MAP_CELL_FEET + 4096;
        player_z = 60 * MAP_CELL_FEET + 4096;
        player_y = y;
        player_x_fine = player_x * 16;
        player_y_fine = player_y * 16;
        player_z_fine = player_z * 16;
        airspeed = speed;
        airspeed_fine = speed * 256;
        player_pitch = static_cast<int16_t>(pitch);
        player_roll = static_cast<int16_t>(roll);
        player_heading = static_cast<int16_t>(heading);
        sin_pitch = sine_of(pitch);
        cos_pitch = cosine_of(pitch);
        sin_roll = sine_of(roll);
        cos_roll = cosine_of(roll);
        sin_heading = sine_of(heading);
        cos_heading = cosine_of(heading);
        on_ground = 0;
    }

    // Standing on the runway (sea level).
    static void stand_on_runway(int32_t speed = 0)
    {
        fly_at(-6, speed);
        on_ground = 1;
        gear_down = 1;
    }

    // A frame of `ticks` of the game clock after the last one.
    static void next_frame(int32_t ticks)
    {
        game_ticks += static_cast<uint32_t>(ticks);
        last_frame_tick = game_ticks;
        frame_ticks = frame_clock_ticks = ticks;
    }

    // The speed change of one frame for a net force, by the rule of the model.
    static int32_t speed_change(int32_t force, int32_t t) { return ((((force) << 8) / 1140) * t) >> 7; }
};

TEST_F(FlightModelTest, ThrustShareIsHalfTheSumOfThrottlesAndAfterburners)
{
    struct Case {
        int32_t throttle, afterburner;
        int32_t thrust;
    };
    const Case cases[] = {
        {100, 100, 25600},   // full afterburner on both engines: the table's thrust
        {100, 0, 12800},     // full throttle without afterburner: half of it
        {50, 0, 6400},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        fly_at(-500, 500);   // band 0, column 50: drag 2,995, level
        throttle_left = throttle_right = c.throttle;
        afterburner_left = afterburner_right = c.afterburner;
        update_player_flight_model();
        EXPECT_EQ(airspeed_fine, 500 * 256 + speed_change(c.thrust - 2995, 8)) << c.throttle << "/" << c.afterburner;
    }
}

TEST_F(FlightModelTest, SpeedNeverFallsBelowZero)
{
    // Nose high and slow in the air: just over 1 ft/s.
    fly_at(-3000, 0, 14563);
    airspeed_fine = 100;
    update_player_flight_model();
    EXPECT_EQ(airspeed_fine, 257);
    EXPECT_EQ(airspeed, 1);

    // Braking on the ground: standstill.
    SetUp();
    stand_on_runway();
    airspeed_fine = 100;
    brakes_on = 1;
    update_player_flight_model();
    EXPECT_EQ(airspeed_fine, 0);
    EXPECT_EQ(airspeed, 0);
}

TEST_F(FlightModelTest, FlapsRaiseTheDragBeforeTheOverspeedTest)
{
    // A column of band 0 whose drag is below the full thrust, but not once raised by 60 %.
    int column = 0;
    while (!(DRAG_TABLE[0][column] <= THRUST_TABLE[0] && DRAG_TABLE[0][column] * 16 / 10 > THRUST_TABLE[0])) {
        ++column;
        ASSERT_LT(column, FLIGHT_TABLE_COLUMNS);
    }
    const int32_t drag = DRAG_TABLE[0][column];
    for (int flaps : {0, 1}) {
        SetUp();
        fly_at(-500, column * 10);
        flaps_down = flaps;
        update_player_flight_model();
        EXPECT_EQ(overspeed, flaps) << "flaps " << flaps;
        const int32_t expected_drag = flaps ? drag * 16 / 10 : drag;
        EXPECT_EQ(airspeed_fine, column * 10 * 256 + speed_change(-expected_drag, 8)) << "flaps " << flaps;
    }
}

TEST_F(FlightModelTest, FuelBurnsFromTheSelectedTankAndADryTankStopsBothEngines)
{
    fly_at(-5000, 600);
    throttle_left = throttle_right = 80;
    fuel_flow_left = fuel_flow_right = 60;   // 120 lb a minute: 2 lb a second
    next_frame(128);
    update_player_flight_model();
    EXPECT_EQ(internal_fuel_fine, 4998 << 16);
    EXPECT_EQ(internal_fuel, 4998);

    // The internal tank runs dry.
    internal_fuel_fine = 1 << 16;
    internal_fuel = 1;
    external_fuel_fine = 1900 << 16;
    external_fuel = 1900;
    afterburner_left = 30;
    engine_display_dirty = 0;
    update_player_flight_model();
    EXPECT_EQ(internal_fuel_fine, 0);
    EXPECT_EQ(internal_fuel, 0);
    EXPECT_EQ(throttle_left + throttle_right + afterburner_left + afterburner_right, 0);
    EXPECT_EQ(fuel_flow_left + fuel_flow_right, 0);
    EXPECT_EQ(engine_display_dirty, 1);
    EXPECT_EQ(external_fuel_fine, 1900 << 16);

    // A full external tank selected: the engines stay off until a throttle is moved.
    tank_select = 1;
    update_player_flight_model();
    EXPECT_EQ(throttle_left + throttle_right, 0);
    EXPECT_EQ(external_fuel_fine, 1900 << 16);
    EXPECT_EQ(external_fuel, 1900);
}

TEST_F(FlightModelTest, TouchdownMatrix)
{
    enum Faults { GEAR = 1, FAST = 2, NOSE_LOW = 4, PITCH_HIGH = 8, ROLL_NEG = 16, ROLL_POS = 32 };
    struct Case {
        const char* name;
        int gear, speed, pitch, roll;
        int stores;   // 0 none, 1 a bomb, 2 an empty tank on station 5, 3 a full tank
        int away, harmless;
        int ok, crash, faults;
    };
    // Frames of no time, so that the attitude and speed are the ones checked; an attitude
    // other than level is checked at a standstill (the attitude step does not run).
    const Case cases[] = {
        {"home cell, gear up, loaded, banked", 0, 0, 3000, 5000, 1, 0, 0, 0, 0, GEAR | PITCH_HIGH | ROLL_POS},
        {"away, gear up, loaded", 0, 300, 0, 0, 1, 1, 0, 0, 1, GEAR},
        {"away, gear up, loaded, no damage", 0, 300, 0, 0, 1, 1, 1, 0, 0, GEAR},
        {"away, gear down", 1, 300, 0, 0, 1, 1, 0, 1, 0, 0},
        {"away, gear up, nothing aboard", 0, 300, 0, 0, 0, 1, 0, 1, 0, GEAR},
        {"away, gear up, empty tank", 0, 300, 0, 0, 2, 1, 0, 1, 0, GEAR},
        {"away, gear up, tank with fuel", 0, 300, 0, 0, 3, 1, 0, 0, 1, GEAR},
        {"away, gear up, nothing aboard, too fast", 0, 422, 0, 0, 0, 1, 0, 0, 1, GEAR},
        {"speed 421", 1, 421, 0, 0, 1, 1, 0, 1, 0, 0},
        {"speed 422", 1, 422, 0, 0, 1, 1, 0, 0, 1, 0},
        {"speed 423", 1, 423, 0, 0, 1, 1, 0, 0, 1, FAST},
        {"pitch 2,184", 1, 0, 2184, 0, 1, 1, 0, 1, 0, 0},
        {"pitch 2,185", 1, 0, 2185, 0, 1, 1, 0, 0, 1, 0},
        {"pitch 2,186", 1, 0, 2186, 0, 1, 1, 0, 0, 1, PITCH_HIGH},
        {"pitch -363", 1, 0, -363, 0, 1, 1, 0, 1, 0, 0},
        {"pitch -364", 1, 0, -364, 0, 1, 1, 0, 0, 1, 0},
        {"pitch -365", 1, 0, -365, 0, 1, 1, 0, 0, 1, NOSE_LOW},
        {"roll 1,819", 1, 0, 0, 1819, 1, 1, 0, 1, 0, 0},
        {"roll 1,820", 1, 0, 0, 1820, 1, 1, 0, 0, 1, 0},
        {"roll 1,821", 1, 0, 0, 1821, 1, 1, 0, 0, 1, ROLL_POS},
        {"roll -1,820", 1, 0, 0, -1820, 1, 1, 0, 0, 1, 0},
        {"roll -1,821", 1, 0, 0, -1821, 1, 1, 0, 0, 1, ROLL_NEG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fly_at(0, c.speed, c.pitch, c.roll);   // at the surface
        frame_ticks = frame_clock_ticks = 0;
        gear_down = c.gear;
        left_home_cell = c.away;
        no_damage = c.harmless;
        if (c.stores == 1) {
            station_weapon_type[3] = 6;
            station_count[3] = 1;
        } else if (c.stores >= 2) {
            station_weapon_type[5] = WEAPON_EXT_FUEL_TANK;
            station_count[5] = 1;
            external_fuel_fine = c.stores == 3 ? 1900 << 16 : 0;
        }
        update_player_flight_model();
        EXPECT_EQ(touchdown_ok, c.ok);
        EXPECT_EQ(crashed, c.crash);
        const int faults = (landing_fault_gear_up ? GEAR : 0) | (landing_fault_too_fast ? FAST : 0) |
                           (landing_fault_nose_low ? NOSE_LOW : 0) | (landing_fault_pitch_high ? PITCH_HIGH : 0) |
                           (landing_fault_roll_negative ? ROLL_NEG : 0) | (landing_fault_roll_positive ? ROLL_POS : 0);
        EXPECT_EQ(faults, c.faults);
        EXPECT_EQ(player_y, -6);
        // A safe touchdown stands the aircraft on its wheels with the wings level.
        EXPECT_EQ(on_ground, (c.ok || c.harmless) ? 1 : 0);
        if (c.ok) {
            EXPECT_EQ(player_roll, 0);
        }
    }
}

TEST_F(FlightModelTest, OverTheTopMirrorsPitchAndTurnsHeadingAndRoll)
{
    struct Run {
        int16_t pitch, heading, roll;
        int32_t held, side, lift;
    };
    auto run = [this](int32_t pitch, int32_t held) {
        SetUp();
        fly_at(-20000, 500, pitch, 200, 1000);
        held_lift_excess = held;
        lift_excess_smoothed = 5000;
        side_force_smoothed = 3000;
        update_player_flight_model();
        return Run{player_pitch,     player_heading,      player_roll,
                   held_lift_excess, side_force_smoothed, lift_excess_smoothed};
    };
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign > 0 ? "over the top" : "through the bottom");
        // The same frame 200 units short of the vertical, and 200 units nearer to it, so that
        // it passes 90°.
        const Run before = run(sign * 16100, sign * 3 * G);
        const Run after = run(sign * 16300, sign * 3 * G);
        ASSERT_LT(sign * before.pitch, 16384);
        const int32_t unfolded = before.pitch + sign * 200;
        ASSERT_GE(sign * unfolded, 16384);
        EXPECT_EQ(after.pitch, sign * 32768 - unfolded);
        EXPECT_EQ(after.heading, static_cast<int16_t>(before.heading + 32768));
        EXPECT_EQ(after.roll, static_cast<int16_t>(before.roll + 32768));
        EXPECT_EQ(before.held, sign * 3 * G);
        EXPECT_EQ(after.held, -before.held);
        EXPECT_EQ(after.side, -before.side);
        EXPECT_EQ(after.lift, -before.lift);
        EXPECT_EQ(sin_pitch, sine_of(after.pitch));
        EXPECT_EQ(cos_heading, cosine_of(after.heading));
    }
}

TEST_F(FlightModelTest, HeldLiftExcessIsAtLeastOneGNearTheVertical)
{
    const int32_t cases[][2] = {{-1, -G}, {-G + 1, -G}, {1, G}, {G - 1, G}, {0, 0}, {2 * G, 2 * G}, {-2 * G, -2 * G}};
    for (const auto& c : cases) {
        SetUp();
        fly_at(-20000, 500, 16100);
        held_lift_excess = c[0];
        update_player_flight_model();
        EXPECT_EQ(held_lift_excess, c[1]) << c[0];
    }
}

TEST_F(FlightModelTest, AltitudeCallOncePerDescentThrough8000Feet)
{
    auto descend = []() {
        fly_at(-8300, 400, -1820);   // 10° nose down
        for (int frame = 0; frame < 400 && player_y < -7000; ++frame) {
            update_player_flight_model();
        }
        ASSERT_GE(player_y, -7000);
    };
    // Each accepted radio request notes its id and raises the recorder's request flag.
    reset_radio_messages();
    radio_request_flag = 0;
    descend();
    EXPECT_EQ(radio_request_flag, 1);
    EXPECT_EQ(radio_request_id, RADIO_ALTITUDE);
    radio_request_flag = 0;
    descend();
    EXPECT_EQ(radio_request_flag, 1);
    radio_request_flag = 0;

    // Level at 7,990 ft, and at 8,010 ft: nothing.
    for (int32_t y : {-7990, -8010}) {
        fly_at(y, 400);
        for (int frame = 0; frame < 200; ++frame) {
            update_player_flight_model();
        }
        EXPECT_EQ(player_y, y);
    }
    EXPECT_EQ(radio_request_flag, 0);
}

TEST_F(FlightModelTest, OutsideTheTablesReadsTheirEdges)
{
    // Faster than the last column, above the last band: the last entries, no reads beyond.
    fly_at(-120000, 3000);
    update_player_flight_model();
    EXPECT_EQ(overspeed, 1);   // 65,535 of drag against 357 of thrust
    EXPECT_EQ(stall_warning, 1);
    // Below sea level in a falling frame, going backwards: the first entries.
    SetUp();
    fly_at(2000, 0);
    airspeed_fine = -5000;
    airspeed = -20;
    update_player_flight_model();
    EXPECT_EQ(player_y, -6);
}

TEST_F(FlightModelTest, StandingStillChangesNothingButStillChecksTheEnd)
{
    stand_on_runway();
    player_heading = 1234;
    left_home_cell = 1;
    const int32_t x = player_x, z = player_z;
    waypoint_count = 3;
    current_waypoint = 2;
    waypoint_x[2] = (player_x / MAP_CELL_FEET) * MAP_CELL_FEET + 10;   // same cell, another spot
    waypoint_z[2] = (player_z / MAP_CELL_FEET) * MAP_CELL_FEET + 8000;
    update_player_flight_model();
    EXPECT_EQ(player_x, x);
    EXPECT_EQ(player_z, z);
    EXPECT_EQ(player_heading, 1234);
    EXPECT_EQ(touchdown_ok, 1);
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(landed_at_end, 1);

    struct Case {
        const char* name;
        int32_t count, current, dx;
    };
    const Case no_end[] = {
        {"not the last waypoint", 3, 1, 0},
        {"another cell", 3, 2, MAP_CELL_FEET},
        {"a waypoint count beyond the table", 31, 30, 0},
    };
    for (const Case& c : no_end) {
        SCOPED_TRACE(c.name);
        end_flight = landed_at_end = 0;
        waypoint_count = c.count;
        current_waypoint = c.current;
        waypoint_x[2] = player_x + c.dx;
        update_player_flight_model();
        EXPECT_EQ(end_flight, 0);
        EXPECT_EQ(landed_at_end, 0);
    }
}

TEST_F(FlightModelTest, LostAircraftDivesExplodingUntilItHitsTheGround)
{
    fly_at(-8000, 500);
    out_of_control = 1;
    aircraft_lost_tick = game_ticks - 65;
    explosion_slots = ExplosionSlot{};
    int frames = 0;
    while (!crashed && frames < 2000) {
        next_frame(frame_ticks);
        update_player_flight_model();
        ++frames;
        ASSERT_GE(player_pitch, -16364);
        ASSERT_EQ(sin_pitch, sine_of(player_pitch));
    }
    EXPECT_EQ(crashed, 1);
    EXPECT_EQ(player_pitch, -16364);   // 10° a second down to just short of the vertical
    EXPECT_EQ(player_y, -6);           // resting on the sea
    // An explosion every 4 ticks: one in every frame of 8 ticks, each in the explosion table
    // (16 slots, the oldest overwritten).
    int32_t live = 0;
    for (uint32_t tick : explosion_slots.tick) {
        live += tick != 0 ? 1 : 0;
    }
    EXPECT_EQ(live, std::min(frames, PROJECTILE_SLOTS));
}

TEST_F(FlightModelTest, EjectedPilotDescendsWhileTheEmptyAircraftFliesOn)
{
    fly_at(-2000, 500);
    ejected = 1;
    eject_tick = game_ticks;
    pilot_x = 1000;
    pilot_z = 1000;
    pilot_y = -600;
    pilot_descent_speed = 100;
    pilot_vx = 60;
    next_frame(32);   // a quarter of a second
    update_player_flight_model();
    EXPECT_EQ(pilot_descent_speed, 92);   // 100 − 32 × 515 >> 11
    EXPECT_EQ(pilot_vx, 52);
    EXPECT_EQ(pilot_y, -600 + (92 * 32 >> 7));
    EXPECT_NE(player_z, 60 * MAP_CELL_FEET + 4096);   // the aircraft flew on

    // In frames of 2 ticks (60 frames a second) the braking and the fall still add up: 8 ft/s
    // over 16 of them, and the 32 ticks' fall at 92 down to 84 ft/s.
    const int32_t y_before = pilot_y;
    for (int f = 0; f < 16; ++f) {
        next_frame(2);
        update_player_flight_model();
    }
    EXPECT_EQ(pilot_descent_speed, 84);
    EXPECT_EQ(pilot_vx, 44);
    EXPECT_GE(pilot_y - y_before, 21);
    EXPECT_LE(pilot_y - y_before, 23);

    // Once more than 256 ticks have passed, the descent is 32 ft/s.
    game_ticks += 300;
    update_player_flight_model();
    EXPECT_EQ(pilot_descent_speed, 32);

    // The aircraft crashed: only the pilot moves, until he reaches the ground, at 32 ft/s also
    // in frames of 2 ticks: 600 ft in about 19 s.
    crashed = 1;
    const int32_t aircraft_z = player_z;
    int frames = 0;
    while (!end_flight && pilot_y < 100 && frames < 2000) {
        update_player_flight_model();
        EXPECT_EQ(player_z, aircraft_z);
        ++frames;
    }
    EXPECT_LT(frames, 1300);
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(pilot_vx, 0);
}

}   // namespace
