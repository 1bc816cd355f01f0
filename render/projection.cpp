/*
 * Turns camera-space polygons and segments into screen drawing calls. A polygon is cut at depth 1
 * by project_polygon, then its winding is measured or forced and back faces are culled, and it is
 * dropped if it lies wholly past one side of the view. What is left goes to the display window
 * while ddi_viewport_active is set, otherwise to the Gouraud filler or the flat filler chosen by
 * polygon_fill_style. Segments are cut the same way and clipped on screen here only when their
 * ends land far outside the view. The Gouraud colours come through vertex_shade_list, which each
 * polygon call moves forward.
 */
#include "render/projection.h"

#include <algorithm>
#include <limits>

#include "core/cockpit_state.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/gouraud.h"
#include "render/rasteriser.h"

CameraVertex camera_vertex_buffer[CAMERA_VERTEX_BUFFER_SIZE];
int32_t polygon_fill_style = FILL_SOLID;
uint8_t shade_buffer[SHADE_BUFFER_SIZE];
const uint8_t* vertex_shade_list = shade_buffer;

namespace {

constexpr int MAX_SCREEN_POINTS = 7;                       // a polygon of 6 cut by the near plane
constexpr int MAX_WINDOW_POINTS = 2 * MAX_SCREEN_POINTS;   // each edge may add two points
// Coordinates within ±8191 go to the kit as they are; a segment with any end beyond this is
// clipped in draw_line_3d first.
constexpr int32_t LINE_DIRECT_LIMIT = 8191;
// draw_line_3d_unclipped draws nothing when any projected coordinate falls outside ±9999.
constexpr int32_t UNCLIPPED_LINE_LIMIT = 9999;
constexpr int DASH_PATTERN = 0x3333;

// Products of projection and interpolation are computed in 64 bits and saturated here, so a far
// point sticks at the int32 limit instead of wrapping to the other side.
int32_t clamp32(int64_t v)
{
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

// a + (b − a) × num / den, truncating toward zero; a zero denominator counts as 1.
int64_t interpolate(int64_t a, int64_t b, int64_t num, int64_t den)
{
    if (den == 0) {
        den = 1;
    }
    return a + (b - a) * num / den;
}

// The screen position of the point where the segment A → B crosses depth 1, projected as a
// point at z = 1.
void cut_point(const CameraVertex& a, const CameraVertex& b, int32_t* out)
{
    // The crossing lies num/den of the way from A to B. For a.z = −3 and b.z = 5 it is 4/8, so x
    // from 0 to 10 gives 5 and screen column 5 × 200 + 160 = 1160.
    const int64_t num = 1 - static_cast<int64_t>(a.z);
    const int64_t den = static_cast<int64_t>(b.z) - a.z;
    const int64_t x = interpolate(a.x, b.x, num, den);
    const int64_t y = interpolate(a.y, b.y, num, den);
    out[0] = clamp32(x * 200 + 160);
    out[1] = clamp32(y * 200 + view_centre_row);
}

uint8_t cut_colour(const CameraVertex& a, const CameraVertex& b, uint8_t ca, uint8_t cb)
{
    // The colour at the cut comes from the same fraction of the way along the edge as the point,
    // so a Gouraud ramp stays continuous across the near plane.
    return static_cast<uint8_t>(interpolate(ca, cb, 1 - static_cast<int64_t>(a.z), static_cast<int64_t>(b.z) - a.z));
}

// True when every point lies wholly beyond one side of the view (rows 1 .. view_bottom_row,
// columns 0 .. 319), tested below, above, right and left in that order.
bool wholly_off_screen(const int32_t* points, int m)
{
    // Each side is checked on its own, so a polygon whose points sit past different sides (one
    // above, one to the right) is not rejected here.
    bool below = true, above = true, right = true, left = true;
    for (int i = 0; i < m; ++i) {
        const int32_t x = points[2 * i], y = points[2 * i + 1];
        below = below && y > view_bottom_row;
        above = above && y < 1;
        right = right && x > 319;
        left = left && x < 0;
    }
    return below || above || right || left;
}

// Screen column 160 maps to ddi_centre_x and row view_centre_row maps to row 178, so the view's
// centre lands at the window's centre.
int32_t window_x(int32_t x) { return clamp32(static_cast<int64_t>(x) - 160 + ddi_centre_x); }
int32_t window_y(int32_t y) { return clamp32(static_cast<int64_t>(y) - view_centre_row + 178); }

// The cockpit display window: the polygon moved into the display, cut to the rows
// 1 .. view_bottom_row, filled in the dim display colour and outlined in the bright one.
void draw_in_display_window(const int32_t* points, int m)
{
    int32_t shifted[2 * MAX_SCREEN_POINTS];
    for (int i = 0; i < m; ++i) {
        shifted[2 * i] = window_x(points[2 * i]);
        shifted[2 * i + 1] = window_y(points[2 * i + 1]);
    }
    const int32_t top = 1, bottom = view_bottom_row;
    int out[2 * MAX_WINDOW_POINTS];
    int count = 0;
    // Each edge adds at most two points, which is why out holds MAX_WINDOW_POINTS pairs.
    auto add = [&](int64_t x, int64_t y) {
        out[2 * count] = static_cast<int>(clamp32(x));
        out[2 * count + 1] = static_cast<int>(clamp32(y));
        ++count;
    };
    // The row an outside end is moved to, or 0 when the end lies inside.
    auto outside_row = [&](int32_t y) { return y < top ? top : (y > bottom ? bottom : 0); };
    for (int i = 0; i < m; ++i) {
        const int32_t xa = shifted[2 * i], ya = shifted[2 * i + 1];
        const int j = (i + 1) % m;
        const int32_t xb = shifted[2 * j], yb = shifted[2 * j + 1];
        // An edge with both ends past the same row limit adds nothing. Columns are not clipped
        // here.
        if ((ya < top && yb < top) || (ya > bottom && yb > bottom)) {
            continue;
        }
        const int32_t row_a = outside_row(ya);
        if (row_a != 0) {
            add(interpolate(xa, xb, row_a - static_cast<int64_t>(ya), static_cast<int64_t>(yb) - ya), row_a);
        } else if (count == 0) {
            add(xa, ya);
        }
        const int32_t row_b = outside_row(yb);
        if (row_b != 0) {
            // For ya = −5, yb = 5 and bottom below 5, only row_a applies: the entry point lies
            // 6/10 of the way along, at row 1.
            add(interpolate(xa, xb, row_b - static_cast<int64_t>(ya), static_cast<int64_t>(yb) - ya), row_b);
        } else {
            add(xb, yb);
        }
    }
    int work[4 * MAX_WINDOW_POINTS + 4];
    set_color(COLOUR_DISPLAY_DIM);
    draw_filled_polygon(out, work, count);
    set_color(COLOUR_DISPLAY_BRIGHT);
    draw_polygon_outline(out, count);
}

// Draws a projected segment: the kit's line or dashed line, moved into the display window
// while the seeker page draws there.
void draw_screen_segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t colour, int32_t dashed)
{
    // Inside the display window every segment takes the bright display colour, whatever colour was
    // asked for.
    if (ddi_viewport_active) {
        colour = COLOUR_DISPLAY_BRIGHT;
        x0 = window_x(x0);
        y0 = window_y(y0);
        x1 = window_x(x1);
        y1 = window_y(y1);
    }
    set_color(colour);
    move_to(x0, y0);
    if (dashed) {
        draw_dashed_line_to(x1, y1, DASH_PATTERN);
    } else {
        line_to(x1, y1);
    }
}

bool segment_off_screen(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    return (x0 < 0 && x1 < 0) || (x0 > 319 && x1 > 319) || (y0 < 1 && y1 < 1) ||
           (y0 > view_bottom_row && y1 > view_bottom_row);
}

}   // namespace

// Example: x = 64 and z = 128 give 64 × 200 / 128 + 160 = 260. z must be at least 1; the callers
// in this file check that before they call.
int32_t project_x(int32_t x, int32_t z) { return clamp32(static_cast<int64_t>(x) * 200 / z + 160); }

int32_t project_y(int32_t y, int32_t z) { return clamp32(static_cast<int64_t>(y) * 200 / z + view_centre_row); }

int32_t project_polygon(const CameraVertex* v, int32_t n, const uint8_t* colours, uint8_t closing_colour,
                        int32_t* points, uint8_t* point_colours)
{
    bool any_front = false, all_front = true;
    for (int i = 0; i < n; ++i) {
        const bool front = v[i].z >= 1;
        any_front = any_front || front;
        all_front = all_front && front;
    }
    if (!any_front) {
        return 0;
    }
    // With no vertex behind the near plane the points are projected one for one and keep their
    // colours.
    if (all_front) {
        for (int i = 0; i < n; ++i) {
            points[2 * i] = project_x(v[i].x, v[i].z);
            points[2 * i + 1] = project_y(v[i].y, v[i].z);
            point_colours[i] = colours[i];
        }
        return n;
    }
    int32_t m = 0;
    // Each vertex in front is kept, and each edge that crosses depth 1 adds its crossing point. A
    // triangle with one vertex behind gives 2 kept points and 2 cuts, 4 points in all.
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 < n ? i + 1 : 0;
        const CameraVertex& a = v[i];
        const CameraVertex& b = v[j];
        const uint8_t ca = colours[i];
        // The closing edge ends at vertex 0 but takes closing_colour, which draw_polygon_3d passes
        // as shade_buffer[0].
        const uint8_t cb = j == 0 ? closing_colour : colours[j];
        if (a.z >= 1) {
            points[2 * m] = project_x(a.x, a.z);
            points[2 * m + 1] = project_y(a.y, a.z);
            point_colours[m++] = ca;
            if (b.z < 1) {
                cut_point(a, b, points + 2 * m);
                point_colours[m++] = cut_colour(a, b, ca, cb);
            }
        } else if (b.z >= 1) {
            cut_point(a, b, points + 2 * m);
            point_colours[m++] = cut_colour(a, b, ca, cb);
        }
    }
    return m;
}

int32_t draw_polygon_3d(const CameraVertex* v, int32_t n, int32_t colour, int32_t winding, int32_t cull)
{
    // With a flat style the shade pointer is rewound on every call, so stray per-vertex reads
    // never walk off shade_buffer.
    if (polygon_fill_style != FILL_GOURAUD) {
        vertex_shade_list = shade_buffer;
    }
    if (v == nullptr || n < 3 || n > 6) {
        return 0;
    }
    // The pointer moves past n colours even when the polygon is rejected afterwards.
    const uint8_t* colours = vertex_shade_list;
    vertex_shade_list += n;

    int32_t points[2 * MAX_SCREEN_POINTS];
    uint8_t point_colours[MAX_SCREEN_POINTS];
    const int32_t m = project_polygon(v, n, colours, shade_buffer[0], points, point_colours);
    if (m == 0) {
        return 0;
    }

    int32_t w;
    const int32_t measured = polygon_winding(points);
    // Modes 0 and 1 use the measured winding and, when culling, drop a polygon measured as 1. Mode
    // 2 forces −1 and mode 3 and above force 1; with cull set, each drops a polygon whose measured
    // winding does not match.
    if (winding <= 1) {
        if (cull && measured == 1) {
            return 0;
        }
        w = measured;
    } else if (winding == WINDING_FORCE_NEGATIVE) {
        if (cull && measured != -1) {
            return 0;
        }
        w = -1;
    } else {
        if (cull && measured != 1) {
            return 0;
        }
        w = 1;
    }

    if (wholly_off_screen(points, m)) {
        return 0;
    }
    if (ddi_viewport_active) {
        draw_in_display_window(points, m);
        return 1;
    }
    if (polygon_fill_style == FILL_GOURAUD) {
        fill_shaded_polygon(points, point_colours, m, w);
    } else {
        // The flag passed to fill_polygon is 0 for a solid fill and 1 for any other flat style,
        // the screen door.
        fill_colour = static_cast<uint8_t>(colour);
        fill_polygon(points, m, w, polygon_fill_style == FILL_SOLID ? 0 : 1);
    }
    return 1;
}

void draw_line_3d(const CameraVertex* v, int32_t colour, int32_t dashed)
{
    const CameraVertex& a = v[0];
    const CameraVertex& b = v[1];
    // A segment wholly behind the near plane is dropped; an end that is behind is replaced by the
    // point where the segment crosses depth 1.
    if (a.z < 1 && b.z < 1) {
        return;
    }
    int32_t p0[2], p1[2];
    if (a.z < 1) {
        cut_point(a, b, p0);
    } else {
        p0[0] = project_x(a.x, a.z);
        p0[1] = project_y(a.y, a.z);
    }
    if (b.z < 1) {
        cut_point(a, b, p1);
    } else {
        p1[0] = project_x(b.x, b.z);
        p1[1] = project_y(b.y, b.z);
    }
    int64_t x0 = p0[0], y0 = p0[1], x1 = p1[0], y1 = p1[1];
    if (segment_off_screen(p0[0], p0[1], p1[0], p1[1])) {
        return;
    }
    auto within = [](int64_t c) { return c >= -LINE_DIRECT_LIMIT && c <= LINE_DIRECT_LIMIT; };
    if (!(within(x0) && within(y0) && within(x1) && within(y1))) {
        const int64_t bottom = view_bottom_row;
        auto dropped = [&]() { return (y0 < 1 && y1 < 1) || (y0 > bottom && y1 > bottom); };
        // Columns: the left end first, then the right end.
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        if (x0 < 0) {
            y0 = interpolate(y0, y1, 0 - x0, x1 - x0);
            x0 = 0;
            // After the column cut the segment may lie wholly above or below the rows, and then
            // nothing is drawn.
            if (dropped()) {
                return;
            }
        }
        if (x1 > 319) {
            y1 = interpolate(y0, y1, 319 - x0, x1 - x0);
            x1 = 319;
            if (dropped()) {
                return;
            }
        }
        // Rows: the upper end first, then the lower end.
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        if (y0 < 1) {
            x0 = interpolate(x0, x1, 1 - y0, y1 - y0);
            y0 = 1;
        }
        if (y1 > bottom) {
            x1 = interpolate(x0, x1, bottom - y0, y1 - y0);
            y1 = bottom;
        }
    }
    draw_screen_segment(clamp32(x0), clamp32(y0), clamp32(x1), clamp32(y1), colour, dashed);
}

void draw_line_3d_unclipped(const CameraVertex* v, int32_t colour, int32_t dashed)
{
    // Both ends must already be in front; a segment that crosses the near plane is dropped, not
    // cut.
    if (v[0].z < 1 || v[1].z < 1) {
        return;
    }
    const int32_t x0 = project_x(v[0].x, v[0].z), y0 = project_y(v[0].y, v[0].z);
    const int32_t x1 = project_x(v[1].x, v[1].z), y1 = project_y(v[1].y, v[1].z);
    if (segment_off_screen(x0, y0, x1, y1)) {
        return;
    }
    for (int32_t c : {x0, y0, x1, y1}) {
        if (c < -UNCLIPPED_LINE_LIMIT || c > UNCLIPPED_LINE_LIMIT) {
            return;
        }
    }
    draw_screen_segment(x0, y0, x1, y1, colour, dashed);
}

void reset_projection_state()
{
    // The shade buffer is zeroed as well, so shade_buffer[0], the closing colour, starts at 0.
    polygon_fill_style = FILL_SOLID;
    vertex_shade_list = shade_buffer;
    for (uint8_t& c : shade_buffer) {
        c = 0;
    }
}
