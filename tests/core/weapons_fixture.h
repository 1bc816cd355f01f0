// Shared set-up for the weapon tests: a fresh machine (the frames read the keys), silent sound,
// the weapon records, the player's aircraft and the computer aircraft cleared, a sea-level map,
// no stations loaded, a fixed clock in an 8-tick frame and a fixed seed.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

class WeaponsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        reset_weapons_state();
        game_ticks = 10000;
        last_frame_tick = game_ticks;   // an 8-tick frame ending on the clock's grid
        frame_ticks = frame_clock_ticks = 8;
        game_srand(1);
    }
    // The state is left as a test finds it, the machine stopped.
    void TearDown() override
    {
        reset_weapons_state();
        machine_stop();
    }
    static void reset_weapons_state()
    {
        reset_sound_system_state();
        reset_weapon_records();
        reset_player_aircraft_state();
        clear_system_damage();
        reset_camera_state();   // the cockpit view; the camera zeroed
        std::memset(world_map, 0, sizeof world_map);
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        std::memset(station_weapon_type, 0, sizeof station_weapon_type);
        std::memset(station_count, 0, sizeof station_count);
        no_damage = unlimited_stores = beginner_mode = missile_camera = 0;
        ground_threat_count = 0;
        mission_target_cell = 0;
        waypoint_count = 0;
        reset_frame_time();
    }
    // A flat object cell with its code; returns the code byte's offset.
    static int32_t put_cell(int32_t cx, int32_t cz, char code)
    {
        const int32_t offset = cell_code_offset(cx, cz);
        world_map[offset] = static_cast<uint8_t>(code);
        return offset;
    }
    // Seeds the generator so that the next game_rand() % 100 + 1 equals roll.
    static void next_roll_is(int32_t roll)
    {
        for (uint32_t seed = 0; seed < 100000; ++seed) {
            game_srand(seed);
            if (game_rand() % 100 + 1 == roll) {
                game_srand(seed);
                return;
            }
        }
        FAIL() << "no seed";
    }
};
