// Moves along a path over a frame, shared by the aircraft and the projectiles: each shift keeps
// what it drops for the next frame, so that slow or slanting moves add up over short frames as
// over long ones.
#pragma once

#include <cstdint>

// The downward speed in ft/s that gravity (32.2 ft/s²) adds over a frame of t ticks, t × 515 >> 11,
// carried (carried_shift): the shift alone would drop all of it at 2 or 3 ticks and nothing
// would ever fall.
int32_t gravity_step(int32_t t, int32_t* carry);

// What the shifts of a move along a path drop, kept for the next frame: the horizontal part
// and each axis.
struct PathCarries {
    int32_t horizontal, x, y, z;
};
// Moves (x, y, z) through one frame (frame_ticks) at `speed` position units a second along a
// heading and a path angle given by their Q14 sines and cosines (y grows downward): the
// horizontal part speed × cos path goes along the heading, the vertical part speed × sin path
// up. Each axis keeps what its shift drops, so a slow or slanting move adds up over short
// frames as over long ones.
void step_along_path(int32_t* x, int32_t* y, int32_t* z, int64_t speed, int32_t sin_heading, int32_t cos_heading,
                     int32_t sin_path, int32_t cos_path, PathCarries* carries);
