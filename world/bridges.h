// The two bridge cells: the truss bridge (road along z over a river along x) and the pier
// bridge (road along x over a river along z), with their traffic and their broken forms.
// The parts below take a camera-space origin (camera units) and, where they choose faces,
// that origin minus the camera position in world feet.
#pragma once

#include <cstdint>

// Truss bridge parts. end 1 is the +z ramp, 2 the −z ramp.
void draw_truss_bridge_ramp(int32_t end);
void draw_truss_bridge_deck_piece(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
void draw_truss_bridge_span_block(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
void draw_truss_bridge_truss(int32_t x, int32_t y, int32_t z);

// Pier bridge parts. end 3 is the +x ramp, 4 the −x ramp.
void draw_pier_bridge_deck(int32_t end);
void draw_pier_bridge_arch(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
void draw_pier_bridge_pier(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);

// Draws the cell that CellDrawContext describes.
void draw_truss_bridge();
void draw_pier_bridge();
