// The player's flight model: one frame of fuel, forces, attitude, position, touchdown, crash,
// the lost aircraft's dive, the ejected pilot's descent and the engine sounds.
#pragma once

#include <cstdint>

// Moves the player's aircraft (PlayerAircraftState) through one frame of frame_ticks ticks.
void update_player_flight_model();
// The Q14 sines and cosines of the player's heading, pitch and roll from the angles.
void recompute_attitude_terms();

// product >> shift (rounding toward minus infinity) with the bits the shift drops carried into
// the next call through *carry (0 .. 2^shift - 1): a per-frame rate applied in frames of 2 or
// 3 ticks (60 frames a second) keeps its sum over the frames however small each step is.
int32_t carried_shift(int64_t product, int shift, int32_t* carry);
// The downward speed in ft/s that gravity (32.2 ft/s²) adds over a frame of t ticks, t × 515 >> 11,
// carried: the shift alone would drop all of it at 2 or 3 ticks and nothing would ever fall.
int32_t gravity_step(int32_t t, int32_t* carry);

// Force of 1 g, the unit of every force of the flight models.
constexpr int32_t ONE_G_FORCE = 36710;

// The instructor's landing-fault flags, set at every touchdown check.
extern int32_t landing_fault_gear_up;
extern int32_t landing_fault_too_fast;
extern int32_t landing_fault_nose_low;
extern int32_t landing_fault_pitch_high;
extern int32_t landing_fault_roll_negative;
extern int32_t landing_fault_roll_positive;

// Frame time, control values, rudder damage and landing faults back to 0 (tests).
void reset_flight_shared_state();
