// The flat natural scenery: water and field cells, the tree groups and the cloud layer.
#pragma once

#include <cstdint>

// A group of two, four or six trees (by scenery_detail) standing at a camera-space ground
// point (camera units); the near or far form follows the near flag of the cell being drawn.
// Draws nothing while the seeker page draws into a cockpit display.
void draw_tree(int32_t x, int32_t y, int32_t z);

// Each draws the cell that CellDrawContext describes.
void draw_water_cell(int32_t code);
void draw_field_cell(int32_t code);   // code 37 draws nothing
void draw_cell_tree(int32_t code);
void draw_cloud_cell(int32_t near);
