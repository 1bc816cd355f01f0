// The Gouraud filler: convex polygons with a colour per vertex, interpolated down the edges
// and across each span, rendered into off-screen plane images and then copied plane by plane
// to the draw page. It walks the rasteriser's work copy and span tables (render/rasteriser.h).
#pragma once

#include <cstdint>

// Shaded polygon: one palette colour per point.
void fill_shaded_polygon(const int32_t* points, const uint8_t* colours, int32_t n, int32_t winding);
// Writes the colour ramp from edge_walk.upper_colour (row y0) to edge_walk.lower_colour
// (row y1) into first_entry[0 .. y1 − y0].
void interpolate_edge_colours(int32_t y0, int32_t y1, uint8_t* first_entry);
// Renders the span L .. R of one row into the plane images through row (the row's first
// entry of the pixel pointer table), left-aligned: column 0 holds the span's first byte
// column. Colours ramp from left_colour to right_colour.
void draw_shaded_span(int32_t L, int32_t R, uint8_t left_colour, uint8_t right_colour, uint8_t* const* row);
// Copies rows top_row .. bottom_row from the plane images (from the row cursors) to the draw
// page, plane by plane.
void copy_spans_from_plane_buffers();
// +1 when the first three points turn clockwise on the screen, −1 otherwise (also when they
// lie on one line).
int32_t polygon_winding(const int32_t* points);
