// The sloped terrain of map cells with codes below 32: up to two triangles over the cell's
// four lifted corners, split along the south-west to north-east diagonal (codes 0 .. 19) or
// the north-west to south-east diagonal (codes 20 .. 31), filled flat in their colour bytes
// (with a checker of the next darker colour on the nearest cells) or shaded per corner.
#pragma once

#include <cstdint>

// The cell that CellDrawContext describes. near_detail: draw the checker on flat triangles.
void draw_ground_cell_diagonal_a(int32_t near_detail);
void draw_ground_cell_diagonal_b(int32_t near_detail);
