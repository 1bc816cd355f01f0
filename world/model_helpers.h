// Corner arithmetic shared by every hand-built model. A model corner is a camera-space origin
// plus the camera-space image of a world offset, and that image is always formed the same way:
// the sum of the ViewVectorTable power-of-two entries of the offset's binary digits along each
// world axis (subtracted for a negative offset). Two faces that share a corner, or two models
// that name the same offset, therefore get exactly the same camera-space point, and the result
// equals the table's own fixed entry for any offset that has one (entry 79 is exactly
// view_offset(4096, 0, 4096)).
//
// Offsets are world feet: x east, y down (negative is up), z north. Offsets beyond 8,191 ft
// along an axis add the 8,192-ft entry as often as needed.
#pragma once

#include <cstdint>

#include "render/projection.h"

// The camera-space image (camera units of 1/64 ft) of a whole-feet world offset.
CameraVertex view_offset(int32_t dx, int32_t dy, int32_t dz);
// The same for an offset in half feet (bit 0 uses the half-foot entries 110 .. 112).
CameraVertex view_offset_half_feet(int32_t dx2, int32_t dy2, int32_t dz2);

// origin + view_offset(dx, dy, dz).
CameraVertex model_vertex(const CameraVertex& origin, int32_t dx, int32_t dy, int32_t dz);
// origin + view_offset_half_feet(dx2, dy2, dz2).
CameraVertex model_vertex_half_feet(const CameraVertex& origin, int32_t dx2, int32_t dy2, int32_t dz2);

// Entry k of ViewVectorTable as a vertex (k = 0 .. 190).
CameraVertex view_entry(int32_t k);

// Component-wise sum and difference.
CameraVertex vertex_add(const CameraVertex& a, const CameraVertex& b);
CameraVertex vertex_sub(const CameraVertex& a, const CameraVertex& b);

// The origin of the cell being drawn (CellDrawContext origin), as a vertex.
CameraVertex cell_origin_vertex();

// The calls through which the hand-built models reach the screen: by default the 3-D
// primitives and the graphics kit. A test points them at a recorder to see every primitive a
// model draws, in order, and to choose what a polygon call answers.
struct ModelDrawCalls {
    int32_t (*polygon)(const CameraVertex* vertices, int32_t n, int32_t colour, int32_t winding, int32_t cull);
    void (*line)(const CameraVertex* vertices, int32_t colour, int32_t dashed);
    void (*line_unclipped)(const CameraVertex* vertices, int32_t colour, int32_t dashed);
    void (*set_color)(int colour);
    void (*draw_point)(int x, int y);
    void (*move_to)(int x, int y);
    void (*draw_filled_circle)(int radius);
    // One road vehicle (draw_vehicle), for the models that carry traffic.
    void (*vehicle)(int32_t heading, int32_t dx, int32_t dy, int32_t dz);
};
extern ModelDrawCalls model_draw_calls;
// Points every call back at the real primitives.
void reset_model_draw_calls();

// Shorthands for the calls above.
inline int32_t model_polygon(const CameraVertex* vertices, int32_t n, int32_t colour, int32_t winding, int32_t cull)
{
    return model_draw_calls.polygon(vertices, n, colour, winding, cull);
}
inline void model_line(const CameraVertex* vertices, int32_t colour, int32_t dashed)
{
    model_draw_calls.line(vertices, colour, dashed);
}
inline void model_line_unclipped(const CameraVertex* vertices, int32_t colour, int32_t dashed)
{
    model_draw_calls.line_unclipped(vertices, colour, dashed);
}

// A single-pixel light at a camera-space point, with the main view's projection: drawn only
// when z is above 0, at (x × 200 / z + 160, y × 200 / z + view_centre_row), clipping left to
// the kit. The current colour must be set first.
void model_light_point(const CameraVertex& p);
