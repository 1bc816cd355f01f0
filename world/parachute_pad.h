// The ejected pilot under his parachute and the marked pad.
#pragma once

#include <cstdint>

// The descent speed at which the canopy has opened and is shown.
constexpr int32_t PARACHUTE_OPEN_DESCENT_SPEED = 32;

// The ejected pilot: camera-space point (camera units) and his height offset in feet.
void draw_parachute(int32_t x, int32_t y, int32_t z, int32_t dy);

// Draws the cell that CellDrawContext describes.
void draw_marked_pad();
