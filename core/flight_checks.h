// Checks the flight loop makes at fixed points of every frame: the go-home call, blackout and
// red-out, the loss timers and the hydraulic leak, the warning tone, waypoint sequencing, the
// screen shake and the pull-up warning.
#pragma once

#include <cstdint>

void call_wingmen_home();      // the go-home call when nothing is left to do
void update_blackout();        // blackout and red-out under G-load
void update_damage_timers();   // fires, delayed loss and the hydraulic leak
void sound_warning_tone();
void sequence_waypoints();
void update_screen_shake();
void warn_pull_up();

// game_ticks of the last frame whose G-load lay between -1.5 and 4.0 G (exclusive).
extern uint32_t moderate_load_tick;
// Set when a waypoint has just been passed; cleared once the camera leaves its cell.
extern int32_t waypoint_guard;
// Set once the last waypoint, a mission target, has been passed: it stays current and is
// passed only once.
extern int32_t last_target_passed;

// What the blackout ramp (a level per 8 ticks) and the hydraulic leak (a rate) carry into the
// next frame.
extern int32_t blackout_step_carry;
extern int32_t hydraulic_leak_carry;

// The per-flight state of these checks back to 0, at the start of every flight's loop.
void reset_flight_checks();
