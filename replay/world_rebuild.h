// The world at a replay time: the flight's own globals (the player's aircraft, the computer-
// flown aircraft, the projectile and effect slots, the SAM, the trail puffs, the radar lock)
// rebuilt from the two snapshots around the time, so that the ordinary renderer draws the
// replay; the camera, the 3-D view, and the recorded sounds and radio calls played again.
#pragma once

#include <cstdint>

// Positions taken from a snapshot are kept within this many feet of the origin on every axis,
// so that differences of two of them stay far inside 32 bits in every camera transform.
constexpr int32_t REPLAY_POSITION_LIMIT = 1 << 23;

// The slot A of the snapshot pair of time t: the first slot from first_playable to
// last_playable, in ring order, whose tick is at most t and whose successor's tick is above
// t; B is the slot after it. -1 when there is none (ticks that do not increase).
int32_t find_snapshot_pair(uint32_t t);

// An angle a0 at t0 and a1 at t1 at time t. With use_wrap_flag 0 it takes the short way when
// both lie beyond ±16,384 on opposite sides; with use_wrap_flag 1 it crosses ±32,768 when
// wrapped is set and goes through 0 otherwise.
int16_t interpolate_angle(int16_t a0, int16_t a1, int32_t wrapped, int32_t use_wrap_flag, uint32_t t0, uint32_t t1,
                          uint32_t t);

// Restores the world at t, applies a movie's camera directive, places the camera, draws the
// 3-D view on the draw page and plays the recorded sounds. 0 (nothing restored or drawn) when
// t has no snapshot pair.
int32_t rebuild_world_at_time(uint32_t t);

// The sounds of the frame for the snapshot pair a, b: silence in every transport state but
// play; while playing, the sounds recorded in b once the replay enters the interval from a,
// and the radio's own update every frame.
void play_replay_sounds(int32_t a, int32_t b);

// The world map, the palettes and the sky state for the environment that a recording brings
// (time_of_day, weather): colors.pal darkened by the replay's own levels.
void set_scenery_and_palette_for_settings();
