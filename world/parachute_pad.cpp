// The ejected pilot hanging under his canopy, and the square pad with its X. Offsets are
// feet (x east, z north, heights up) from the pilot point or the cell centre.
#include "world/parachute_pad.h"

#include <cstdint>

#include "core/player_state.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"
#include "world/water_field_tree.h"

namespace {

// up is the height above the origin; at() negates it into the downward y of model offsets.
struct ModelPoint {
    int32_t x, up, z;
};

constexpr ModelPoint APEX{0, 92, 0};
constexpr int32_t UPPER_RING_HEIGHT = 84;
constexpr int32_t RIM_HEIGHT = 64;
// (x, z) of the eight points of the upper ring and of the rim.
constexpr int32_t UPPER_RING[8][2] = {{0, -24}, {16, -16}, {24, 0}, {16, 16}, {0, 24}, {-16, 16}, {-24, 0}, {-16, -16}};
// Same eight directions as UPPER_RING, 32 ft out instead of 24. Index i of the rim lies straight
// below index i of the ring, which the quads rely on.
constexpr int32_t RIM[8][2] = {{0, -32}, {24, -24}, {32, 0}, {24, 24}, {0, 32}, {-24, 24}, {-32, 0}, {-24, -24}};
// Where the eight shroud lines meet, 4 ft above the pilot point.
constexpr ModelPoint SHROUD_KNOT{0, 4, 0};

constexpr int32_t COLOUR_SHROUD = 54;
constexpr int32_t COLOUR_PILOT = 16;
constexpr int32_t COLOUR_HEAD = 52;
// The top end of the body line, 7 ft up.
constexpr ModelPoint HEAD_CENTRE{0, 7, 0};

// The pilot figure in the vertical east–west plane: (x, height) pairs.
constexpr int32_t PILOT_LINES[7][4] = {
    {0, 3, -1, 0},  {0, 3, 1, 0},   // legs
    {0, 7, 0, 3},                   // body
    {-2, 6, -2, 8}, {2, 6, 2, 8},   // raised forearms
    {-2, 6, 0, 5},  {2, 6, 0, 5},   // upper arms
};

constexpr int32_t COLOUR_PAD = 54;
constexpr int32_t COLOUR_PAD_CROSS = 61;
constexpr int32_t PAD_HALF = 128;

CameraVertex at(const CameraVertex& origin, const ModelPoint& p) { return model_vertex(origin, p.x, -p.up, p.z); }

// Built once per call, and shared by both surfaces and the shroud lines.
struct Canopy {
    CameraVertex apex, upper[8], rim[8];
};

Canopy build_canopy(const CameraVertex& o)
{
    Canopy c{};
    c.apex = at(o, APEX);
    for (int i = 0; i < 8; ++i) {
        c.upper[i] = at(o, {UPPER_RING[i][0], UPPER_RING_HEIGHT, UPPER_RING[i][1]});
        c.rim[i] = at(o, {RIM[i][0], RIM_HEIGHT, RIM[i][1]});
    }
    return c;
}

// Alternates the facet colours around the ring.
int32_t colour_by_parity(int i, int32_t even, int32_t odd) { return (i & 1) == 0 ? even : odd; }

// Goes through the shared camera_vertex_buffer. With measured winding and cull 1, the vertex order
// decides which side of the facet counts as its front.
void draw_triangle(const CameraVertex& a, const CameraVertex& b, const CameraVertex& c, int32_t colour)
{
    camera_vertex_buffer[0] = a;
    camera_vertex_buffer[1] = b;
    camera_vertex_buffer[2] = c;
    model_polygon(camera_vertex_buffer, 3, colour, WINDING_MEASURED, 1);
}

void draw_quad(const CameraVertex& a, const CameraVertex& b, const CameraVertex& c, const CameraVertex& d,
               int32_t colour)
{
    camera_vertex_buffer[0] = a;
    camera_vertex_buffer[1] = b;
    camera_vertex_buffer[2] = c;
    camera_vertex_buffer[3] = d;
    model_polygon(camera_vertex_buffer, 4, colour, WINDING_MEASURED, 1);
}

void draw_inner_surface(const Canopy& c)
{
    for (int i = 0; i < 8; ++i) {
        // (i + 7) & 7 is i - 1 modulo 8; for i = 0 it is 7. The outer surface lists the same
        // vertices in reverse order, so the two draws of a facet have opposite winding.
        draw_triangle(c.upper[i], c.upper[(i + 7) & 7], c.apex, colour_by_parity(i, 52, 51));
    }
    for (int i = 0; i < 8; ++i) {
        const int p = (i + 7) & 7;
        draw_quad(c.upper[p], c.upper[i], c.rim[i], c.rim[p], colour_by_parity(i, 51, 50));
    }
}

void draw_outer_surface(const Canopy& c)
{
    for (int i = 0; i < 8; ++i) {
        draw_triangle(c.apex, c.upper[(i + 7) & 7], c.upper[i], colour_by_parity(i, 54, 53));
    }
    for (int i = 0; i < 8; ++i) {
        const int p = (i + 7) & 7;
        draw_quad(c.rim[p], c.rim[i], c.upper[i], c.upper[p], colour_by_parity(i, 53, 52));
    }
}

// Saturates instead of truncating, so a point far off screen stays far off screen.
int clamp_to_int(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int>(v);
}

// A filled circle on the projection of the head centre, one foot in radius. A head at a
// depth below 1 is behind the camera and is not drawn.
void draw_head(const CameraVertex& o)
{
    const CameraVertex h = at(o, HEAD_CENTRE);
    // Also prevents the division by zero below.
    if (h.z < 1) {
        return;
    }
    model_draw_calls.set_color(COLOUR_HEAD);
    const int64_t x200 = int64_t(h.x) * 200;
    const int64_t sx = x200 / h.z + 160;
    const int64_t sy = int64_t(h.y) * 200 / h.z + view_centre_row;
    // The screen width of 64 camera units at the head's depth. For h = (640, y, 6400): sx = 180,
    // and radius = 140,800 / 6,400 - 20 = 22 - 20 = 2.
    const int64_t radius = (int64_t(h.x) + 64) * 200 / h.z - x200 / h.z;
    model_draw_calls.move_to(clamp_to_int(sx), clamp_to_int(sy));
    model_draw_calls.draw_filled_circle(clamp_to_int(radius));
}

}   // namespace

void draw_parachute(int32_t x, int32_t y, int32_t z, int32_t dy)
{
    const CameraVertex o{x, y, z};
    // Any other descent speed draws only the pilot lines and the head.
    const bool open = pilot_descent_speed == PARACHUTE_OPEN_DESCENT_SPEED;
    Canopy canopy{};
    // Painter's order: inner surface, shrouds, pilot, head, then the outer surface last, so it
    // covers whatever lies behind it.
    if (open) {
        canopy = build_canopy(o);
        if (dy < RIM_HEIGHT) {   // the camera below the rim sees the inside
            draw_inner_surface(canopy);
        }
        const CameraVertex knot = at(o, SHROUD_KNOT);
        for (int k = 0; k < 8; ++k) {   // to R7, R0, R1 .. R6
            camera_vertex_buffer[0] = knot;
            camera_vertex_buffer[1] = canopy.rim[(k + 7) & 7];
            model_line_unclipped(camera_vertex_buffer, COLOUR_SHROUD, 0);
        }
    }
    for (const auto& line : PILOT_LINES) {
        camera_vertex_buffer[0] = at(o, {line[0], line[1], 0});
        camera_vertex_buffer[1] = at(o, {line[2], line[3], 0});
        model_line_unclipped(camera_vertex_buffer, COLOUR_PILOT, 0);
    }
    // Drawn after the lines, so the disc covers their upper ends.
    draw_head(o);
    if (open) {
        draw_outer_surface(canopy);
    }
}

void draw_marked_pad()
{
    // A 256-ft square at ground level around the cell origin, drawn with cull 0 so it shows from
    // either side.
    const CameraVertex o = cell_origin_vertex();
    const ModelPoint square[4] = {
        {-PAD_HALF, 0, -PAD_HALF}, {-PAD_HALF, 0, PAD_HALF}, {PAD_HALF, 0, PAD_HALF}, {PAD_HALF, 0, -PAD_HALF}};
    for (int i = 0; i < 4; ++i) {
        camera_vertex_buffer[i] = at(o, square[i]);
    }
    model_polygon(camera_vertex_buffer, 4, COLOUR_PAD, WINDING_MEASURED, 0);
    // The buffer's first two slots are rewritten, so the opposite corners 0 and 2, then 1 and 3,
    // are recomputed for the two arms of the X.
    camera_vertex_buffer[0] = at(o, square[0]);
    camera_vertex_buffer[1] = at(o, square[2]);
    model_line(camera_vertex_buffer, COLOUR_PAD_CROSS, 0);
    camera_vertex_buffer[0] = at(o, square[1]);
    camera_vertex_buffer[1] = at(o, square[3]);
    model_line(camera_vertex_buffer, COLOUR_PAD_CROSS, 0);
    // Drawn after the pad and cross, so the cell's tree appears over them.
    draw_cell_tree(cell_draw_context.tree_variant);
}
