// The graphics kit's drawing in the current colour on the active page: lines (solid and
// dashed), points, rectangles, polygons and circles.
//
// Clipping never changes which pixels a shape sets, only which of them are written: a line
// clipped to the clip region sets exactly the pixels of the whole line that lie inside it,
// however far off the page its end points are.
#include <cmath>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

using Wide = __int128;

// floor(num / den) for den > 0.
int64_t floor_div(Wide num, Wide den)
{
    Wide q = num / den;
    if (num % den != 0 && num < 0) {
        --q;
    }
    return static_cast<int64_t>(q);
}

inline uint8_t current_colour() { return static_cast<uint8_t>(kit_state.colour); }

// A line from (x0, y0) to (x1, y1), both ends included. Pixel i (0..N, N the longer of |dx|
// and |dy|) steps i along the major axis; its minor coordinate is the exact one rounded to
// the nearest, ties to the larger coordinate (so a line from B to A sets the pixels of the
// line from A to B). Computed exactly, so any part of the line is the same pixels the whole
// line has. Dashed lines set pixel i when bit 15 - (i mod 16) of the pattern is set:
// the pattern is read from its top bit down, starting again every 16 pixels from the start.
void draw_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, bool dashed, uint16_t pattern)
{
    KitRect clip = kit_clip_rect();
    if (kit_rect_empty(clip)) {
        return;
    }
    int page = kit_state.active_page;
    uint8_t colour = current_colour();
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool x_major = adx >= ady;
    int64_t n = x_major ? adx : ady;
    if (n == 0) {
        if (kit_rect_contains(clip, x0, y0) && (!dashed || (pattern & 0x8000) != 0)) {
            kit_pixel(page, x0, y0) = colour;
        }
        return;
    }
    int64_t a0 = x_major ? x0 : y0;
    int64_t b0 = x_major ? y0 : x0;
    int64_t sa = (x_major ? dx : dy) < 0 ? -1 : 1;
    int64_t sb = (x_major ? dy : dx) < 0 ? -1 : 1;
    int64_t dm = x_major ? ady : adx;
    int64_t cmin = x_major ? clip.minx : clip.miny, cmax = x_major ? clip.maxx : clip.maxy;
    int64_t mmin = x_major ? clip.miny : clip.minx, mmax = x_major ? clip.maxy : clip.maxx;

    // Steps whose major coordinate lies inside the clip region.
    int64_t ilo = sa > 0 ? cmin - a0 : a0 - cmax;
    int64_t ihi = sa > 0 ? cmax - a0 : a0 - cmin;
    if (ilo < 0) {
        ilo = 0;
    }
    if (ihi > n) {
        ihi = n;
    }
    if (ilo > ihi) {
        return;
    }
    // Minor offset of step i: i * dm / n rounded, ties away from the start when the minor
    // coordinate grows and toward it when it shrinks: floor((2 * i * dm + n - bias) / (2 * n))
    // with bias 1 for a shrinking minor coordinate. Kept as quotient and remainder.
    int64_t two_n = 2 * n;
    Wide num = static_cast<Wide>(2) * ilo * dm + n - (sb < 0 ? 1 : 0);
    int64_t q = static_cast<int64_t>(num / two_n);
    int64_t r = static_cast<int64_t>(num % two_n);
    for (int64_t i = ilo; i <= ihi; ++i) {
        int64_t b = b0 + sb * q;
        if (b >= mmin && b <= mmax && (!dashed || ((pattern >> (15 - (i & 15))) & 1) != 0)) {
            int64_t a = a0 + sa * i;
            if (x_major) {
                kit_pixel(page, a, b) = colour;
            } else {
                kit_pixel(page, b, a) = colour;
            }
        }
        r += 2 * dm;
        if (r >= two_n) {
            r -= two_n;
            ++q;
        }
    }
}

void line_from_cursor(int64_t x, int64_t y, bool dashed, int pattern)
{
    int tx = kit_saturate(x), ty = kit_saturate(y);
    draw_line(kit_state.cursor_x, kit_state.cursor_y, tx, ty, dashed, static_cast<uint16_t>(pattern));
    kit_state.cursor_x = tx;
    kit_state.cursor_y = ty;
}

// Integer square root of v >= 0.
int64_t isqrt(int64_t v)
{
    int64_t s = static_cast<int64_t>(std::sqrt(static_cast<long double>(v)));
    while (s > 0 && s * s > v) {
        --s;
    }
    while ((s + 1) * (s + 1) <= v) {
        ++s;
    }
    return s;
}

// Half width of a circle of radius r on row dy from the centre: the pixels (x, dy) with
// x * x + dy * dy <= r * r + r (the pixel centres within r + 1/2); -1 on rows outside it.
int64_t circle_half_width(int64_t r, int64_t dy)
{
    if (dy < -r || dy > r) {
        return -1;
    }
    return isqrt(r * r + r - dy * dy);
}

// A row of a circle of radius r around the cursor (cx, cy): dy rows below the centre row.
struct CircleRow {
    int64_t r, cx, cy, dy;
    KitRect clip;
};

// Calls row for each row of a circle around the cursor that lies within the clip rectangle,
// top to bottom; for none when the radius is negative or the clip rectangle empty.
template <class Row>
void for_each_clipped_circle_row(int radius, Row row)
{
    KitRect clip = kit_clip_rect();
    if (radius < 0 || kit_rect_empty(clip)) {
        return;
    }
    int64_t r = radius, cx = kit_state.cursor_x, cy = kit_state.cursor_y;
    int64_t first = clip.miny - cy > -r ? clip.miny - cy : -r;
    int64_t last = clip.maxy - cy < r ? clip.maxy - cy : r;
    for (int64_t dy = first; dy <= last; ++dy) {
        row(CircleRow{r, cx, cy, dy, clip});
    }
}

}   // namespace

// --- lines and points ---------------------------------------------------------------------

void line_to(int x, int y) { line_from_cursor(x, y, false, 0); }

void line_relative(int dx, int dy)
{
    line_from_cursor(static_cast<int64_t>(kit_state.cursor_x) + dx, static_cast<int64_t>(kit_state.cursor_y) + dy,
                     false, 0);
}

void draw_dashed_line_to(int x, int y, int pattern) { line_from_cursor(x, y, true, pattern); }

void draw_dashed_line_relative(int dx, int dy, int pattern)
{
    line_from_cursor(static_cast<int64_t>(kit_state.cursor_x) + dx, static_cast<int64_t>(kit_state.cursor_y) + dy, true,
                     pattern);
}

void draw_point(int x, int y)
{
    if (kit_rect_contains(kit_clip_rect(), x, y)) {
        kit_pixel(kit_state.active_page, x, y) = current_colour();
    }
}

int read_pixel(int x, int y)
{
    if (!kit_rect_contains(kit_clip_rect(), x, y)) {
        return -1;
    }
    return kit_pixel(kit_state.active_page, x, y);
}

// --- fills and outlines -------------------------------------------------------------------

// Bounded to the page.
void draw_filled_rect(int minx, int maxx, int miny, int maxy)
{
    KitRect r = kit_intersect(KitRect{minx, maxx, miny, maxy}, kit_page_rect());
    for (int64_t y = r.miny; y <= r.maxy && r.minx <= r.maxx; ++y) {
        kit_fill_span(kit_state.active_page, r.minx, r.maxx, y, current_colour(), r);
    }
}

void draw_filled_rect_clipped(int minx, int maxx, int miny, int maxy)
{
    KitRect r = kit_intersect(KitRect{minx, maxx, miny, maxy}, kit_clip_rect());
    for (int64_t y = r.miny; y <= r.maxy && r.minx <= r.maxx; ++y) {
        kit_fill_span(kit_state.active_page, r.minx, r.maxx, y, current_colour(), r);
    }
}

void draw_box(int minx, int maxx, int miny, int maxy)
{
    if (minx > maxx || miny > maxy) {
        return;
    }
    KitRect clip = kit_clip_rect();
    int page = kit_state.active_page;
    uint8_t colour = current_colour();
    kit_fill_span(page, minx, maxx, miny, colour, clip);
    kit_fill_span(page, minx, maxx, maxy, colour, clip);
    KitRect sides = kit_intersect(KitRect{minx, maxx, miny, maxy}, clip);
    for (int64_t y = sides.miny; y <= sides.maxy; ++y) {
        kit_fill_span(page, minx, minx, y, colour, clip);
        kit_fill_span(page, maxx, maxx, y, colour, clip);
    }
}

// Convex polygon, clipped. Each row is filled between the leftmost and the rightmost point
// where the polygon's edges cross it (crossings rounded to the nearest pixel; horizontal
// edges count with both ends). The work area is not needed.
namespace {

// One edge of a filled polygon walked down its rows. On row y its x is the exact one rounded to
// the nearest, xa + floor((2·run·(y − ya) + den) / (2·den)) with run = xb − xa and den = yb − ya,
// kept as a quotient and a remainder (0 ≤ r < 2·den) and moved on by those of 2·run each row:
// the same x as the division of every row, without it.
struct EdgeWalk {
    int64_t ya, yb;   // ya ≤ yb
    int64_t xa, xb;   // x at ya and at yb; a flat edge (ya = yb) covers xa .. xb, xa ≤ xb
    int64_t q, r;     // x − xa on the next row it is asked for, and its remainder
    int64_t step_q, step_r, den2;
    bool started;
};

EdgeWalk make_edge(int64_t xa, int64_t ya, int64_t xb, int64_t yb)
{
    if (ya > yb || (ya == yb && xa > xb)) {
        int64_t t = xa;
        xa = xb;
        xb = t;
        t = ya;
        ya = yb;
        yb = t;
    }
    EdgeWalk e{ya, yb, xa, xb, 0, 0, 0, 0, 2 * (yb - ya), false};
    if (ya != yb) {
        e.step_q = floor_div(Wide(2) * (xb - xa), Wide(e.den2));
        e.step_r = 2 * (xb - xa) - e.step_q * e.den2;
    }
    return e;
}

// x of the edge on row y (ya ≤ y ≤ yb); rows are asked for in increasing order.
int64_t edge_x(EdgeWalk& e, int64_t y)
{
    if (!e.started) {
        const Wide num = Wide(2) * (e.xb - e.xa) * (y - e.ya) + (e.yb - e.ya);
        e.q = floor_div(num, Wide(e.den2));
        e.r = static_cast<int64_t>(num - Wide(e.q) * e.den2);
        e.started = true;
    }
    const int64_t x = e.xa + e.q;
    e.q += e.step_q;
    e.r += e.step_r;
    if (e.r >= e.den2) {
        e.r -= e.den2;
        ++e.q;
    }
    return x;
}

}   // namespace

void draw_filled_polygon(const int* pairs, int* work_area, int n)
{
    (void)work_area;
    KitRect clip = kit_clip_rect();
    if (pairs == nullptr || n <= 0 || kit_rect_empty(clip)) {
        return;
    }
    static std::vector<EdgeWalk> edges;
    edges.clear();
    int64_t ymin = pairs[1], ymax = pairs[1];
    for (int k = 0; k < n; ++k) {
        const int next = k + 1 < n ? k + 1 : 0;
        edges.push_back(make_edge(pairs[2 * k], pairs[2 * k + 1], pairs[2 * next], pairs[2 * next + 1]));
        const int64_t y = pairs[2 * k + 1];
        ymin = y < ymin ? y : ymin;
        ymax = y > ymax ? y : ymax;
    }
    int64_t top = ymin > clip.miny ? ymin : clip.miny;
    int64_t bottom = ymax < clip.maxy ? ymax : clip.maxy;
    int page = kit_state.active_page;
    uint8_t colour = current_colour();
    for (int64_t y = top; y <= bottom; ++y) {
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (EdgeWalk& e : edges) {
            if (y < e.ya || y > e.yb) {
                continue;
            }
            int64_t x_left = e.xa, x_right = e.xb;
            if (e.ya != e.yb) {
                x_left = x_right = edge_x(e, y);
            }
            lo = x_left < lo ? x_left : lo;
            hi = x_right > hi ? x_right : hi;
        }
        if (lo <= hi) {
            kit_fill_span(page, lo, hi, y, colour, clip);
        }
    }
}

// The closed outline through the n points; the cursor stays where it is.
void draw_polygon_outline(const int* pairs, int n)
{
    if (pairs == nullptr || n <= 0) {
        return;
    }
    for (int k = 0; k < n; ++k) {
        int next = k + 1 < n ? k + 1 : 0;
        draw_line(pairs[2 * k], pairs[2 * k + 1], pairs[2 * next], pairs[2 * next + 1], false, 0);
    }
}

// Disc of the pixels whose centres lie within radius + 1/2 of the cursor, clipped. A
// negative radius draws nothing; radius 0 is the centre pixel.
void draw_filled_circle(int radius)
{
    for_each_clipped_circle_row(radius, [](const CircleRow& row) {
        int64_t w = circle_half_width(row.r, row.dy);
        kit_fill_span(kit_state.active_page, row.cx - w, row.cx + w, row.cy + row.dy, current_colour(), row.clip);
    });
}

// The boundary of the same disc: its pixels that have a row neighbour above or below
// outside the disc, plus the ends of every row. Clipped.
void draw_circle(int radius)
{
    for_each_clipped_circle_row(radius, [](const CircleRow& row) {
        int64_t w = circle_half_width(row.r, row.dy);
        int64_t above = circle_half_width(row.r, row.dy - 1), below = circle_half_width(row.r, row.dy + 1);
        int64_t inner = (above < below ? above : below) + 1;
        if (inner > w) {
            inner = w;
        }
        const int64_t y = row.cy + row.dy;
        kit_fill_span(kit_state.active_page, row.cx - w, row.cx - inner, y, current_colour(), row.clip);
        kit_fill_span(kit_state.active_page, row.cx + inner, row.cx + w, y, current_colour(), row.clip);
    });
}
