// The game's own random numbers: a 15-bit linear congruential generator (0..32,767), seeded
// from the game clock at every mission load, so that the same inputs give the same flight.
#pragma once

#include <cstdint>

constexpr int32_t GAME_RAND_MAX = 32767;

// Starts the sequence again from a seed.
void game_srand(uint32_t seed);
// The next number of the sequence, 0..32,767.
int32_t game_rand();
