// The 3-D primitives through which every model reaches the screen: a convex polygon or a
// line segment given in camera space is cut at the near plane, projected, rejected when it
// lies wholly off one side of the view and handed to the rasterisers or the kit. While the
// seeker page draws into a cockpit display window, they draw there in the display colours.
#pragma once

#include <cstdint>

// A point in camera space, in camera units of 1/64 ft: x right, y down, z forward.
struct CameraVertex {
    int32_t x, y, z;
};
constexpr int CAMERA_VERTEX_BUFFER_SIZE = 64;
// Where callers build the vertices they pass.
extern CameraVertex camera_vertex_buffer[CAMERA_VERTEX_BUFFER_SIZE];

// Fill styles: one colour, the 50 % screen door (any value other than 1 and 3), a colour per
// vertex.
constexpr int32_t FILL_SOLID = 1;
constexpr int32_t FILL_SCREEN_DOOR = 2;
constexpr int32_t FILL_GOURAUD = 3;
// Set by a caller before a draw; callers that change it put FILL_SOLID back.
extern int32_t polygon_fill_style;

// Colours per vertex for FILL_GOURAUD. A call reads its n colours from vertex_shade_list and
// leaves the pointer behind them; while another style is set each call first points it at
// the start of shade_buffer. The closing edge's colour is shade_buffer[0], so a Gouraud
// caller puts each polygon's colours at the start of shade_buffer and points
// vertex_shade_list there before every call.
constexpr int SHADE_BUFFER_SIZE = 16;
extern uint8_t shade_buffer[SHADE_BUFFER_SIZE];
extern const uint8_t* vertex_shade_list;

// Winding modes: measure the screen winding (0 and 1), or force it negative (2) or positive
// (3 and above).
constexpr int32_t WINDING_MEASURED = 0;
constexpr int32_t WINDING_FORCE_NEGATIVE = 2;
constexpr int32_t WINDING_FORCE_POSITIVE = 3;

// Screen position of a camera-space point at depth z ≥ 1: x × 200 / z + 160 and
// y × 200 / z + view_centre_row (64-bit products, held within 32 bits).
int32_t project_x(int32_t x, int32_t z);
int32_t project_y(int32_t y, int32_t z);

// The screen polygon of n camera-space vertices cut at the near plane (z = 1), with a colour
// per point (colours[i] per vertex; closing_colour stands for vertex 0 where the last edge
// is cut). Returns the number of points (at most n + 1), 0 when every vertex lies behind.
int32_t project_polygon(const CameraVertex* vertices, int32_t n, const uint8_t* colours, uint8_t closing_colour,
                        int32_t* points, uint8_t* point_colours);

// A convex polygon of n = 3 .. 6 vertices in colour (ignored by FILL_GOURAUD and in the
// display window). cull 1 drops back faces. 1 when drawn, 0 when rejected.
int32_t draw_polygon_3d(const CameraVertex* vertices, int32_t n, int32_t colour, int32_t winding, int32_t cull);
// A segment with its own screen clipping; dashed draws with the pattern 0x3333.
void draw_line_3d(const CameraVertex* vertices, int32_t colour, int32_t dashed);
// A segment that needs no near-plane cut, its screen clipping left to the kit.
void draw_line_3d_unclipped(const CameraVertex* vertices, int32_t colour, int32_t dashed);

// The style and the shade pointer back to their values at load (tests).
void reset_projection_state();
