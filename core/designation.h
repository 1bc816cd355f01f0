// Target designation (nearest, left and right of the current target, on the ground and in the
// air) and the seeker cone that the weapons and the designation test targets against.
#pragma once

#include <cstdint>

#include "core/weapon_records.h"

// What the last point_in_seeker_cone left: the rotated offset (ft) and, when cone_z > 1, the
// screen offsets.
extern int32_t cone_x, cone_y, cone_z;
extern int32_t cone_screen_x, cone_screen_y;
// 1 when the target lies in the square cone ahead of an eye of the given heading and pitch.
int32_t point_in_seeker_cone(int32_t target_x, int32_t target_y, int32_t target_z, int32_t eye_x, int32_t eye_y,
                             int32_t eye_z, int16_t heading, int16_t pitch);
// Acts on designation_request: the nearest candidate, or the next to the left or the right.
void designate_target();
