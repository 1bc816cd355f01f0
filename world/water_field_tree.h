// The flat natural scenery: water and field cells, the tree groups and the cloud layer. The
// cell routines (draw_water_cell, draw_field_cell, draw_cell_tree, draw_cloud_cell) are
// declared with the other scenery routines in world/scenery_services.h.
#pragma once

#include <cstdint>

// A group of two, four or six trees (by scenery_detail) standing at a camera-space ground
// point (camera units); the near or far form follows the near flag of the cell being drawn.
// Draws nothing while the seeker page draws into a cockpit display.
void draw_tree(int32_t x, int32_t y, int32_t z);
