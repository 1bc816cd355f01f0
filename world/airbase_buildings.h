// The airbase buildings: the hangar, the same hangar turned 45 degrees, the control tower and
// the long low building. x, y, z is the building's ground centre in camera space (camera
// units); dx, dz its world offset from the camera in feet (building minus camera), from which
// the walls that face the camera are chosen.
#pragma once

#include <cstdint>

void draw_hangar(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
void draw_diagonal_hangar(int32_t x, int32_t y, int32_t z);
void draw_control_tower(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
void draw_long_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
