// The player's flight model: one frame of fuel, forces, attitude, position, touchdown, crash,
// the lost aircraft's dive, the ejected pilot's descent and the engine sounds.
#pragma once

#include <cstdint>

// Moves the player's aircraft (PlayerAircraftState) through one frame of frame_ticks ticks.
void update_player_flight_model();
// The Q14 sines and cosines of the player's heading, pitch and roll from the angles.
void recompute_attitude_terms();

// Force of 1 g, the unit of every force of the flight models.
constexpr int32_t ONE_G_FORCE = 36710;
