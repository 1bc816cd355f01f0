// The player's flight model: one frame of fuel, forces, attitude, position, touchdown, crash,
// the lost aircraft's dive, the ejected pilot's descent and the engine sounds.
#pragma once

#include <cstdint>

#include "core/own_axes_turn.h"
#include "core/path_step.h"

// Moves the player's aircraft (PlayerAircraftState) through one frame of frame_ticks ticks.
void update_player_flight_model();
// The Q14 sines and cosines of the player's heading, pitch and roll from the angles.
void recompute_attitude_terms();

// What the shifts of the rate steps of the player's aircraft and of the ejected pilot drop,
// one word per quantity, kept for the next frame (rate_step), and the carries of the eased terms
// (eased_term). The eased terms (side force, lift excess, roll rate, rudder) ease from the bank
// at the start of the reference frame.
struct PlayerCarries {
    int32_t fuel;                                             // 16.16 lb
    int32_t airspeed;                                         // airspeed_fine
    int32_t side_force, lift_excess, roll_rate, rudder_yaw;   // the eased terms
    OwnAxesTurn turn;                                         // the attitude's turns
    int32_t nose_wheel;                                       // the heading on the ground
    PathCarries path;                                         // the fine position
    int32_t pilot_gravity;                                    // the pilot's speeds
    PathCarries pilot;                                        // the pilot's position
};
extern PlayerCarries player_carries;

// Force of 1 g, the unit of every force of the flight models.
constexpr int32_t ONE_G_FORCE = 36710;

// The instructor's landing-fault flags, set at every touchdown check.
extern int32_t landing_fault_gear_up;
extern int32_t landing_fault_too_fast;
extern int32_t landing_fault_nose_low;
extern int32_t landing_fault_pitch_high;
extern int32_t landing_fault_roll_negative;
extern int32_t landing_fault_roll_positive;

// Frame time and its reset flag, the carries, control values, rudder damage and landing faults back to 0 (tests).
void reset_flight_shared_state();
