// World events as stereo sound: explosions heard from where they happen and re-levelled while
// they sound, launch sounds alternating between two slots, fly-bys near the camera, and the
// engine sound's pitch gliding toward the step the flight model asks for. Pan and volume
// always refer to the camera of the current view.
#pragma once

#include <atomic>
#include <cstdint>

constexpr int32_t EXPLOSION_AUDIBLE_FEET = 52800;
constexpr int32_t FLYBY_RADIUS_FEET = 2048;
constexpr int32_t PAN_SCALE = 127;
constexpr int FLYBY_CANDIDATES = 6;   // the five computer-flown aircraft, then the player's
constexpr int FLYBY_PLAYER = 5;

// World position (x, y, z ft) of the explosion each explosion slot plays: [0] SFX_EXPLOSION_1,
// [1] SFX_EXPLOSION_2.
extern int32_t explosion_sound_sources[2][3];
extern int32_t explosion_slot_toggle;
extern int32_t missile_slot_toggle;
extern int32_t flyby_source;
extern int16_t flyby_volume;
// The fly-by candidates' camera distances of the last frame, ft.
extern int32_t flyby_previous_distance[FLYBY_CANDIDATES];   // computer-flown aircraft 0-4, the player 5

// 16.16 playback steps of SFX_ENGINE: the target the flight model asks for, the step last
// given to the voice and the last change applied. The mixer's timer tick reads and writes
// them, so they are atomic.
extern std::atomic<int32_t> engine_pitch_target;
extern std::atomic<int32_t> engine_pitch;
extern std::atomic<int32_t> engine_pitch_delta;

// An explosion sound at a world point (feet), heard from the camera.
void play_sound_at_position(int32_t x, int32_t y, int32_t z);
// Once a frame: the fly-by sound of an aircraft that has just come close to the camera.
void update_flyby_sound();
// Once a frame: the explosion sounds re-levelled from where they happen, the engine and
// afterburner loops and the fly-by sound.
void update_positional_sounds();
// A launch or decoy sound on one of the two missile slots in turn.
void play_alternating_sound(int32_t pan);
// An explosion sound at the player's aircraft.
void play_sound_at_player();
// Loudness (units of 2^28) of an aircraft's engine, largest when it points at the camera.
int32_t compute_engine_facing_loudness(int32_t x, int32_t y, int32_t z, int32_t heading, int32_t pitch);
// Pan (-127 left .. 127 right) of a world point seen from the camera.
int32_t compute_stereo_pan(int32_t x, int32_t y, int32_t z);
// Inside the mixer's timer tick, once per output block: moves the engine voice's step a 32nd
// of the way to the target (at least 256/65,536).
void glide_engine_pitch();

// The toggles, sources, fly-by state and engine steps back to their values at start (tests).
void reset_sound_logic();
