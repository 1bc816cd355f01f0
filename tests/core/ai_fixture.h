// A flat sea-level world with the five computer-flown aircraft cleared, for the tests of
// their steering and flight model.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/machine.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

class AiTest : public ::testing::Test {
public:
    static constexpr int32_t MID = 60 * MAP_CELL_FEET + 4096;   // somewhere in the middle of the map

    void SetUp() override
    {
        machine_start_virtual_for_tests();
        reset_ai_state();
        waypoint_count = 1;
        current_waypoint = 0;
        std::memset(waypoint_name, 0, sizeof waypoint_name);
        std::strcpy(waypoint_name[0], "X1");
        waypoint_x[0] = MID;
        waypoint_z[0] = MID + 400000;
        mission_target_cell = -1;
        mission_target_object_count = 0;
        player_x = MID + 900000;   // far away, level, slow
        player_y = -10000;
        player_z = MID;
        player_pitch = player_heading = player_roll = 0;
        airspeed = 0;
        game_ticks = 100000;
        last_frame_tick = game_ticks;
        frame_ticks = frame_clock_ticks = 8;
        for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
            ai_aircraft[i].distance = 1000000;   // far from the player
        }
    }
    // The state is left as a test finds it, the machine stopped.
    void TearDown() override
    {
        reset_ai_state();
        reset_player_aircraft_state();
        std::memset(waypoint_name, 0, sizeof waypoint_name);
        waypoint_count = current_waypoint = 0;
        mission_target_cell = mission_target_object_count = 0;
        machine_stop();
    }
    static void reset_ai_state()
    {
        reset_sound_system_state();   // the radio lines only queue
        reset_ai_aircraft();
        reset_flight_shared_state();
        reset_weapon_records();
        reset_attitude_scratch();
        reset_camera_state();   // the cockpit view: the radio lines are heard
        radio_queue = RadioMessageQueue{};
        std::memset(world_map, 0, sizeof world_map);   // sea level everywhere
        reset_frame_time();
    }

    // Record i active in the air at (x, y, z) with speed and attitude, engine at half
    // throttle, its fine values and terms set as the mission load sets them.
    static AiAircraftRecord& place(int i, int32_t x, int32_t y, int32_t z, int32_t speed, int32_t pitch = 0,
                                   int32_t roll = 0, int32_t heading = 0)
    {
        AiAircraftRecord& a = ai_aircraft[i];
        a.active = 1;
        a.x = x;
        a.y = y;
        a.z = z;
        a.fine_x = x * 16;
        a.fine_y = y * 16;
        a.fine_z = z * 16;
        a.speed = speed;
        a.fine_speed = speed * 256;
        a.throttle = 50;
        a.pitch = static_cast<int16_t>(pitch);
        a.roll = static_cast<int16_t>(roll);
        a.heading = static_cast<int16_t>(heading);
        a.sin_pitch = sine_of(pitch);
        a.cos_pitch = cosine_of(pitch);
        a.sin_roll = sine_of(roll);
        a.cos_roll = cosine_of(roll);
        a.sin_heading = sine_of(heading);
        a.cos_heading = cosine_of(heading);
        a.carries = AiCarries{};
        a.carries_ground_missiles = 1;
        a.target = AI_TARGET_WAYPOINT;
        ai_missiles_left[i] = AI_MISSILES_AT_START;
        return a;
    }

    static int used_slots(const PointSlot& table)
    {
        int n = 0;
        for (uint32_t t : table.tick) {
            n += t != 0;
        }
        return n;
    }
};
