// The shaded (Gouraud) polygon rasteriser and the screen winding test.
//
// A run of different colours cannot be written to planar memory with one map mask, so each
// span is first rendered one byte per pixel into the off-screen plane images (PlaneBuffers)
// and the rows are then copied to the draw page plane by plane, with one map-mask change per
// plane instead of one per pixel.
#include "render/gouraud.h"

#include <algorithm>

#include "platform/memory.h"
#include "platform/ports.h"
#include "render/rasteriser.h"

namespace {

uint8_t work_colour[POLYGON_WORK_POINTS];

// The colour ramp over positions 0 .. n from ca to cb: position j gets
// m + floor((t × d + floor(n / 2)) / n), m the smaller colour, d the difference, t = j when
// ca <= cb and n − j otherwise. The ramp is always built upward from the smaller end, so both
// ends come out exactly and the result does not depend on the direction of the walk.
template <class Store>
void colour_ramp(int32_t n, uint8_t ca, uint8_t cb, Store store)
{
    if (n < 0) return;
    const int32_t m = std::min(ca, cb);
    const int32_t d = ca <= cb ? cb - ca : ca - cb;
    if (n == 0) {
        store(0, static_cast<uint8_t>(m + d / 2));
        return;
    }
    const int32_t q = d / n;
    const int32_t r = d % n;
    int32_t error = r - (n + 1) / 2;
    int32_t colour = m;
    const bool upward = ca <= cb;
    for (int32_t t = 0; t <= n; ++t) {
        store(upward ? t : n - t, static_cast<uint8_t>(colour));
        if (error >= 0) {
            colour += q + 1;
            error += r - n;
        } else {
            colour += q;
            error += r;
        }
    }
}

// One edge of a chain from its upper end (x0, y0, c0) to its lower end (x1, y1, c1): the
// colours and the x entries of its side. An upper end above the view moves along the edge
// onto the view's top row (the colours are kept by row of the view only). Returns true when
// the edge was walked and its upper end lies on the top row.
bool shade_edge(int32_t x0, int32_t y0, uint8_t c0, int32_t x1, int32_t y1, uint8_t c1, int32_t side, bool chain_a)
{
    if (!edge_has_view_rows(y0, y1)) return false;
    if (y0 < VIEW_TOP_ROW) {
        const int64_t dy = static_cast<int64_t>(y1) - y0;
        const int64_t rows = static_cast<int64_t>(VIEW_TOP_ROW) - y0;
        x0 = cut_value(x0, x1, rows, dy);
        c0 = static_cast<uint8_t>(cut_value(c0, c1, rows, dy));
        y0 = VIEW_TOP_ROW;
    }
    const int32_t bottom = last_view_row();
    uint8_t* colours = side == SIDE_LEFT ? SpanTables.left_colour : SpanTables.right_colour;
    edge_walk.upper_colour = c0;
    edge_walk.lower_colour = c1;
    if (y1 > bottom) {
        // The lower colour moves up to the last row of the view.
        edge_walk.lower_colour =
            static_cast<uint8_t>(cut_value(c1, c0, static_cast<int64_t>(bottom) - y1, static_cast<int64_t>(y0) - y1));
        interpolate_edge_colours(y0, bottom, colours + y0);
    } else if (y1 == y0 + 1) {
        // Two rows: each gets the colour nearest to the pixel the edge walk stores for it
        // (the outer end of the edge's run on that row).
        const uint8_t mid = static_cast<uint8_t>(c0 + (c1 - c0) / 2);
        bool upper_half;   // true: (c0, mid); false: (mid, c1)
        if (x0 == x1) {
            upper_half = chain_a;
        } else if (side == SIDE_LEFT) {
            upper_half = x0 < x1;
        } else {
            upper_half = x0 > x1;
        }
        colours[y0] = upper_half ? c0 : mid;
        colours[y1] = upper_half ? mid : c1;
    } else {
        interpolate_edge_colours(y0, y1, colours + y0);
    }
    return walk_polygon_edge(x0, y0, x1, y1, side);
}

// Rows first .. last within the x limits: cut each span, render it into the plane images and
// copy the rows to the draw page. The left strip of the cockpit view cuts a copy of the right
// entries, which stay whole for the right strip.
void shade_rows(int32_t first, int32_t last, int32_t x_min, int32_t x_max, bool left_strip)
{
    SpanTableSet& t = SpanTables;
    t.x_clip_min = x_min;
    t.x_clip_max = x_max;
    for (int32_t y = first; y <= last; ++y) {
        int32_t& left = t.left_x[y + SPAN_ROW_OFFSET];
        uint8_t& left_colour = t.left_colour[y];
        int32_t* right = &t.right_x[y + SPAN_ROW_OFFSET];
        uint8_t* right_colour = &t.right_colour[y];
        if (left_strip) {
            t.strip_right_x[y] = *right;
            t.strip_right_colour[y] = *right_colour;
            right = &t.strip_right_x[y];
            right_colour = &t.strip_right_colour[y];
        }
        if (left > *right) left = *right;   // wrong winding: the row shrinks to its right pixel
        if (left < x_min) {
            if (*right < x_min) continue;
            left_colour = static_cast<uint8_t>(cut_value(left_colour, *right_colour, static_cast<int64_t>(x_min) - left,
                                                         static_cast<int64_t>(*right) - left));
            left = x_min;
        }
        if (*right > x_max) {
            if (left > x_max) continue;
            *right_colour = static_cast<uint8_t>(cut_value(
                *right_colour, left_colour, static_cast<int64_t>(x_max) - *right, static_cast<int64_t>(left) - *right));
            *right = x_max;
        }
        draw_shaded_span(left, *right, left_colour, *right_colour, &PlaneBuffers.pixel[y * RASTER_COLUMNS]);
    }
    for (int p = 0; p < 4; ++p) PlaneBuffers.row_cursor[p] = &PlaneBuffers.plane[p][first * ROW_BYTES];
    t.top_row = first;
    t.bottom_row = last;
    t.left_cursor = &t.left_x[first + SPAN_ROW_OFFSET];
    t.right_cursor = left_strip ? &t.strip_right_x[first] : &t.right_x[first + SPAN_ROW_OFFSET];
    copy_spans_from_plane_buffers();
}

void build_pixel_pointers_if_missing()
{
    if (PlaneBuffers.pixel[0] == nullptr) build_pixel_pointers();
}

}   // namespace

void interpolate_edge_colours(int32_t y0, int32_t y1, uint8_t* first_entry)
{
    colour_ramp(y1 - y0, edge_walk.upper_colour, edge_walk.lower_colour,
                [first_entry](int32_t position, uint8_t colour) { first_entry[position] = colour; });
}

void draw_shaded_span(int32_t L, int32_t R, uint8_t left_colour, uint8_t right_colour, uint8_t* const* row)
{
    for (int k = 0; k < 4; ++k) *row[k] = 0;
    if (L < 0 || R < L || R >= RASTER_COLUMNS) return;   // spans arrive cut to the screen
    uint8_t* const* entry = row + (L % 4);
    colour_ramp(R - L, left_colour, right_colour,
                [entry](int32_t position, uint8_t colour) { *entry[position] = colour; });
}

void copy_spans_from_plane_buffers()
{
    const SpanTableSet& t = SpanTables;
    outp(SEQUENCER_INDEX_PORT, SEQUENCER_MAP_MASK);
    for (int p = 0; p < 4; ++p) {
        outp(SEQUENCER_DATA_PORT, static_cast<uint8_t>(1 << p));
        const uint8_t* source_row = PlaneBuffers.row_cursor[p];
        uint32_t dest_row = static_cast<uint32_t>(draw_page_base) + static_cast<uint32_t>(t.top_row * ROW_BYTES);
        const int32_t* left = t.left_cursor;
        const int32_t* right = t.right_cursor;
        for (int32_t y = t.top_row; y <= t.bottom_row;
             ++y, ++left, ++right, source_row += ROW_BYTES, dest_row += ROW_BYTES) {
            int32_t lo = std::min(*left, *right);
            int32_t hi = std::max(*left, *right);
            if (hi < t.x_clip_min || lo > t.x_clip_max) continue;
            // The filler has cut the spans already; this only keeps the copy within the row.
            lo = std::max(lo, 0);
            hi = std::min(hi, RASTER_COLUMNS - 1);
            if (hi < lo) continue;
            int32_t c0 = lo / 4;
            const int32_t c1 = hi / 4;
            const uint8_t* source = source_row;
            uint32_t dest = dest_row + static_cast<uint32_t>(c0);
            // Planes 0 to 2 may start one column later: a 0 in column 0 of the plane image
            // marks the span's first column as not covered in that plane.
            if (p < 3 && source[0] == 0) {
                ++source;
                ++dest;
                ++c0;
            }
            if (c1 < c0) continue;
            // The 32-bit, 16-bit and byte moves of the span (or byte moves alone) leave the same
            // bytes on this card, which delivers every byte of a 32-bit store: one block move.
            const int32_t count = c1 - c0 + ((hi % 4) >= p ? 1 : 0);
            if (count > 0) poke_bytes(dest, source, static_cast<uint32_t>(count));
        }
    }
}

void fill_shaded_polygon(const int32_t* points, const uint8_t* colours, int32_t n, int32_t winding)
{
    if (points == nullptr || colours == nullptr || n < 1 || n > MAX_POLYGON_POINTS) return;
    build_pixel_pointers_if_missing();
    for (int32_t i = 0; i < n; ++i) {
        work_colour[i] = work_colour[i + n] = colours[i];
    }
    PolygonRows r;
    if (!polygon_rows_in_view(points, n, &r)) return;

    if (r.top == r.bottom) {
        // One row: the leftmost and rightmost points (the earlier on a tie) and their colours.
        int32_t left = polygon_work_x[0], right = polygon_work_x[0];
        uint8_t left_colour = work_colour[0], right_colour = work_colour[0];
        for (int32_t i = 1; i < n; ++i) {
            if (polygon_work_x[i] < left) {
                left = polygon_work_x[i];
                left_colour = work_colour[i];
            }
            if (polygon_work_x[i] > right) {
                right = polygon_work_x[i];
                right_colour = work_colour[i];
            }
        }
        SpanTables.left_x[r.top + SPAN_ROW_OFFSET] = left;
        SpanTables.right_x[r.top + SPAN_ROW_OFFSET] = right;
        SpanTables.left_colour[r.top] = left_colour;
        SpanTables.right_colour[r.top] = right_colour;
    } else {
        walk_polygon_chains(r, winding, [](int32_t upper, int32_t lower, int32_t side, bool chain_a) {
            return shade_edge(polygon_work_x[upper], polygon_work_y[upper], work_colour[upper], polygon_work_x[lower],
                              polygon_work_y[lower], work_colour[lower], side, chain_a);
        });
    }
    fill_polygon_bands(r, [](const ViewRowBand& b) { shade_rows(b.first, b.last, b.x_min, b.x_max, b.left_strip); });
}

int32_t polygon_winding(const int32_t* points)
{
    const int64_t x0 = points[0], y0 = points[1];
    const int64_t x1 = points[2], y1 = points[3];
    const int64_t x2 = points[4], y2 = points[5];
    return (y0 - y1) * (x2 - x1) > (x0 - x1) * (y2 - y1) ? 1 : -1;
}
