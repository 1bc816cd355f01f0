// Moves along a path, carried.
#include "core/path_step.h"

#include "core/frame_time.h"

int32_t gravity_step(int32_t t, int32_t* carry) { return carried_shift(int64_t(t) * 515, 11, carry); }

void step_along_path(int32_t* x, int32_t* y, int32_t* z, int64_t speed, int32_t sin_heading, int32_t cos_heading,
                     int32_t sin_path, int32_t cos_path, PathCarries* carries)
{
    // The distance in 1/128 of a position unit, and its horizontal part, both carried, so that
    // at a steady speed, heading and path the sum over any frames is that of one long frame.
    constexpr int SHIFT = 7 + 14;
    const int64_t d = speed * frame_ticks;
    const int64_t horizontal = carried_shift(d * cos_path, 14, &carries->horizontal);
    *z = static_cast<int32_t>(*z + int64_t(carried_shift(horizontal * cos_heading, SHIFT, &carries->z)));
    *x = static_cast<int32_t>(*x + int64_t(carried_shift(horizontal * sin_heading, SHIFT, &carries->x)));
    *y = static_cast<int32_t>(*y - int64_t(carried_shift(d * sin_path, SHIFT, &carries->y)));
}
