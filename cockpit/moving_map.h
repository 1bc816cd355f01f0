// The moving map below the HUD: the world cells around the aircraft, north up, three pixels
// a cell, with the own-aircraft circle, a heading line and a dot toward the current waypoint.
// Each drawing page keeps its own copy between redraws; COCKPIT_PAGE keeps one without the
// markers, to redraw them on.
#pragma once

#include <cstdint>

// The map's area and the screen point of its centre cell.
constexpr int MAP_MINX = 132, MAP_MAXX = 185, MAP_MINY = 200, MAP_MAXY = 239;
constexpr int MAP_CENTRE_X = 159, MAP_CENTRE_Y = 227;

// The camera's map cell at the last check, and the markers as last drawn: the heading line's
// offset (hx, hy) and the waypoint dot's (wx, wy).
extern int32_t moving_map_last_cell;
struct MapMarkerCache {
    int32_t hx, hy, wx, wy;
};
extern MapMarkerCache map_marker_cache;
void reset_moving_map_state();

// The 3 x 3 pattern of a cell code: bit 3 r + c for row r (top first) and column c (left
// first).
uint16_t moving_map_glyph(uint8_t code);

// The map on the draw page, after the head-up display.
void draw_moving_map();
