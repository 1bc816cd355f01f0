// The 3-D models of the flying missiles, bombs and rockets.
#pragma once

#include <cstdint>

// Position in world feet; ch, sh, cp, sp the Q14 cosine and sine of heading and pitch.
void draw_missile_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
void draw_bomb_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
void draw_rocket_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
