// The road and river cells: roads with their moving traffic, and rivers.
#pragma once

#include <cstdint>

// Each draws the cell that CellDrawContext describes.
void draw_road_cell(int32_t code);
void draw_river_cell(int32_t code);
