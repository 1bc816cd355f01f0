// The vehicle with trailer of cell code 'Z': a road vehicle parked heading 225° with its
// rear at the cell centre, and behind it on a V-shaped drawbar a two-axle trailer carrying a
// bed, a deck, a strut and a long inclined rod with four fins.
#pragma once

#include <cstdint>

// Reads CellDrawContext (origin and cell offset), ViewVectorTable and the camera's y.
void draw_vehicle_with_trailer();
// One trailer wheel standing at world height 0 at the world offset (x, z) ft from the
// camera, in the vertical plane along the heading of 225°.
void draw_trailer_wheel(int32_t x, int32_t z);
