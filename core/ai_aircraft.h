// The five computer-flown aircraft: records 0 and 1 the wingmen, 2 to 4 the bandits. The
// mission file loads the first fields of each record; the rest is the state of the aircraft's
// own flight, cleared at every mission load.
#pragma once

#include <cstdint>

#include "core/own_axes_turn.h"
#include "core/path_step.h"

constexpr int AI_AIRCRAFT_COUNT = 5;
constexpr int AI_FIRST_BANDIT = 2;

// Targets of a computer-flown aircraft (0..4 are the records themselves).
constexpr int32_t AI_TARGET_PLAYER = -1;
constexpr int32_t AI_TARGET_WAYPOINT = 5;
constexpr int32_t AI_TARGET_CLIMB = 6;
constexpr int32_t AI_TARGET_PATROL = 7;
constexpr int32_t AI_TARGET_PULL_UP = 100;

// Missiles a bandit carries at the start; wingmen never run out.
constexpr int32_t AI_MISSILES_AT_START = 6;

// The one missile of a computer-flown aircraft. The target is AI_TARGET_PLAYER, a record
// 0..4 or 5 for a ground point.
struct AiMissileRecord {
    int32_t target;
    uint32_t launch_tick;   // 0: no missile out
    int16_t pitch, heading;
    int32_t x, y, z;
    int32_t target_x, target_y, target_z;
    int32_t launch_distance;
    int32_t min_range, max_range;
    int32_t speed, max_speed;
    int32_t target_cell;   // WorldMap offset of the mission target cell (ground attacks)
    int32_t target_object;
    int32_t hit_chance;   // %
    int32_t guided;       // 1 while the seeker follows its target
    int32_t kind;         // weapon code
};

// What the shifts of an aircraft's rate steps drop, one word per quantity, kept for the next
// frame (rate_step): the eased accelerations, the speed, the roll rate, the attitude's turns
// and the fine position; and the clock ticks toward the engine's next step (reference_step).
struct AiCarries {
    int32_t lateral, vertical, speed, roll_rate;
    OwnAxesTurn turn;   // the attitude's turns
    PathCarries path;
    int32_t engine;
};

struct AiAircraftRecord {
    int32_t active;
    int32_t afterburner;   // %
    int32_t throttle;      // %
    int32_t low;           // below 100 ft
    uint32_t hit_tick;     // 0 while whole
    int32_t x, y, z;       // feet, y negative up
    int32_t distance;      // to the player, feet
    int16_t pitch, roll, heading;
    int32_t speed;          // ft/s
    int32_t damage_state;   // 0 whole, 1 and 2 damaged, 3 destroyed
    int32_t target;         // AI_TARGET_ or a record 0..4
    int32_t attack_leg;
    int32_t carries_ground_missiles;
    int32_t target_object;
    // Flight-model terms.
    int32_t lateral_accel, vertical_accel;
    int32_t lateral_accel_smoothed, vertical_accel_smoothed;
    int32_t roll_rate, roll_rate_command;
    int32_t yaw_term_a, yaw_term_b;   // always 0
    int32_t vertical_path_term;
    int32_t fine_speed;                                                           // speed × 256
    int32_t fine_x, fine_y, fine_z;                                               // position × 16
    int32_t sin_pitch, sin_roll, sin_heading, cos_pitch, cos_roll, cos_heading;   // Q14
    AiMissileRecord missile;
    AiCarries carries;   // 0 at every mission load
};
extern AiAircraftRecord ai_aircraft[AI_AIRCRAFT_COUNT];

// One entry per record.
extern int32_t ai_missiles_left[AI_AIRCRAFT_COUNT];
extern int32_t ai_pull_up[AI_AIRCRAFT_COUNT];
extern int32_t ai_crashed[AI_AIRCRAFT_COUNT];

// Flags that update_ai_aircraft raises each frame; read by the threat scan and the lamps.
extern int32_t enemy_tracking;
extern int32_t radar_missile_inbound;
extern int32_t heat_missile_inbound;
extern int32_t check_six_called;

// Every record, side array and flag above to 0 (tests).
void reset_ai_aircraft();
