// The training lessons the flight instructor gives, phase by phase, once a frame.
#pragma once

#include <cstdint>

// Once a frame: the lesson of the current phase.
void update_flight_instructor();

// The lessons' whole degrees of a binary angle: (a when a > 0, else a + 65,536) / 182, modulo 360.
int32_t binary_angle_degrees(int16_t angle);
