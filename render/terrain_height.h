// Height of a world point above the terrain under it: the same surface of corner heights and
// cell triangles that the ground drawers show.
#pragma once

#include <cstdint>

// −y minus the ground height at (x, z), in feet (x east, z north, y negative upward);
// negative when the point lies below the ground. Cells of code 32 and above, triangles that
// the cell's code does not hold, and points outside the map's 127 × 127 cells have their
// ground at height 0.
int32_t height_above_terrain(int32_t x, int32_t y, int32_t z);
