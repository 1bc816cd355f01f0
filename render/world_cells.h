// The world of one frame in painter's order: a 31 × 31 window of map cells around the
// camera, walked from the farthest ring to the camera's own cell, each visible cell drawn by
// the scenery routine of its code; then the projectiles, the trail puffs and the aircraft.
#pragma once

#include <array>
#include <cstdint>

#include "core/config.h"

constexpr int CELL_WINDOW_SIDE = 31;
constexpr int CELL_WINDOW_CELLS = CELL_WINDOW_SIDE * CELL_WINDOW_SIDE;   // 961
constexpr int CELL_WINDOW_CENTRE = 15;

// Visiting index where ring r begins: 961 − (2r + 1)².
constexpr int ring_start_index(int r) { return CELL_WINDOW_CELLS - (2 * r + 1) * (2 * r + 1); }

// The cells of the window in visiting order, farthest ring first, the camera's cell last.
// Value v names the cell m − 15 columns east and q − 15 rows south of the camera's cell,
// with m = v mod 31 and q = v div 31. Within ring r each side is walked from both of its
// ends toward its middle in eight runs of r cells: from the north-west corner south, from
// the south-west corner east, from the south-east corner north, from the north-east corner
// west, and then from next to the south-west corner north, next to the south-east corner
// west, next to the north-east corner south and next to the north-west corner east.
constexpr std::array<int16_t, CELL_WINDOW_CELLS> make_cell_visit_order()
{
    std::array<int16_t, CELL_WINDOW_CELLS> order{};
    int i = 0;
    auto put = [&](int a, int b) {
        order[i++] = static_cast<int16_t>((b + CELL_WINDOW_CENTRE) * CELL_WINDOW_SIDE + a + CELL_WINDOW_CENTRE);
    };
    for (int r = CELL_WINDOW_CENTRE; r >= 1; --r) {
        for (int k = 0; k < r; ++k) put(-r, -r + k);       // west side, from the NW corner
        for (int k = 0; k < r; ++k) put(-r + k, r);        // south side, from the SW corner
        for (int k = 0; k < r; ++k) put(r, r - k);         // east side, from the SE corner
        for (int k = 0; k < r; ++k) put(r - k, -r);        // north side, from the NE corner
        for (int k = 0; k < r; ++k) put(-r, r - 1 - k);    // west side, from next to SW
        for (int k = 0; k < r; ++k) put(r - 1 - k, r);     // south side, from next to SE
        for (int k = 0; k < r; ++k) put(r, -r + 1 + k);    // east side, from next to NE
        for (int k = 0; k < r; ++k) put(-r + 1 + k, -r);   // north side, from next to NW
    }
    put(0, 0);
    return order;
}
inline constexpr std::array<int16_t, CELL_WINDOW_CELLS> CELL_VISIT_ORDER = make_cell_visit_order();

// First visiting index for a view range: 912 for 5 miles, 792 for 10, 600 for 15, 232 for
// 20, 0 for any other value (25).
int32_t first_cell_index(int32_t view_range_miles);

// The cell being drawn, for its scenery routine.
struct CellDrawContext {
    int32_t origin_x, origin_y, origin_z;   // camera-space vector to the cell centre at sea level
    int32_t offset_x, offset_z;             // cell centre minus camera position, feet
    int32_t map_offset;                     // WorldMap offset of the cell's code byte
    int32_t near;                           // among the 9 nearest and the camera below 8,192 ft
    uint8_t tree_variant;                   // 38 .. 41, a fixed function of the cell
};
extern CellDrawContext cell_draw_context;

// Set when the camera's own cell is drawn as a cloud cell; cleared at the start of a frame.
extern int32_t over_cloud_cell;
// WorldMap offset of the camera's cell, kept from the last frame that did not end at the
// map edge.
extern int32_t camera_cell_offset;

// Draws the world of the frame (see above). Ends the flight when the camera has left the map.
void render_world_cells();

// World position (feet) of a WorldMap byte; a cell's code byte gives the cell centre.
void map_offset_to_xz(int32_t offset, int32_t* x, int32_t* z);

// The tree position code of cell (cx, cz): 38 + ((s + cx + 15) mod 4), s = 2 for even cz.
uint8_t cell_tree_variant(int32_t cx, int32_t cz);

// The frame flags and the context back to their values at load (tests).
void reset_world_cells_state();
