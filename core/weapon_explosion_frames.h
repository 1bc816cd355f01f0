// The explosion and smoke sprites.
#pragma once

#include <cstdint>

constexpr int EXPLOSION_FRAME_WIDTH = 34;
constexpr int EXPLOSION_FRAME_HEIGHT = 29;
constexpr int EXPLOSION_FRAME_BYTES = EXPLOSION_FRAME_WIDTH * EXPLOSION_FRAME_HEIGHT;   // 986
constexpr int EXPLOSION_FRAME_COUNT = 12;
// Frame n of EXPLOSION_FRAMES (bottom row first, colour 0 transparent): 1..6 the fireball,
// 7..12 the smoke puffs. n is clamped to 1..12.
const uint8_t* explosion_frame(int32_t n);
