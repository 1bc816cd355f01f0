/*
 * Steps one 32-bit linear congruential state and returns its bits 16..30 on each call.
 */
#include "core/game_rand.h"

namespace {

uint32_t rand_state = 1;

}   // namespace

void game_srand(uint32_t seed) { rand_state = seed; }

int32_t game_rand()
{
    rand_state = rand_state * 1103515245u + 12345u;
    return static_cast<int32_t>((rand_state >> 16) & 0x7FFFu);
}
