// The armoured vehicle: a low hull between two wheeled sponsons with a cab and a forward
// barrel, always facing world +z. It picks the faces that look toward the camera from the
// signs of the camera offset and draws the rest in a fixed painter's order; beyond 1,024 ft
// it is one point.
#pragma once

#include <cstdint>

// x, y, z: the ground point at the vehicle's centre in camera space (camera units); dx, dz:
// that point minus the camera position, world feet.
void draw_armoured_vehicle(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
// One wheel, an octagon 3 ft across in the plane x of its camera-space reference point.
void draw_armoured_vehicle_wheel(int32_t x, int32_t y, int32_t z);
