// Planar pages and the one-colour polygon rasteriser (solid and screen door).
#include "render/rasteriser.h"

#include <algorithm>

#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video.h"
#include "render/camera_state.h"

int32_t draw_page_base = static_cast<int32_t>(VGA_WINDOW_BASE);
uint8_t use_dword_stores = 1;
uint8_t fill_colour = 0;
SpanTableSet SpanTables = {{}, {}, {}, {}, {}, {}, 0, 0, 0, RASTER_COLUMNS - 1, nullptr, nullptr};
EdgeWalkState edge_walk = {};
PlaneBufferSet PlaneBuffers = {};

const uint8_t LEFT_EDGE_MASKS[4] = {15, 14, 12, 8};
const uint8_t RIGHT_EDGE_MASKS[4] = {1, 3, 7, 15};
const uint8_t SCREEN_DOOR_MASKS[2][2][4] = {
    {{5, 4, 4, 0}, {1, 1, 5, 5}},      // even rows: left, right
    {{10, 10, 8, 8}, {0, 2, 2, 10}},   // odd rows: left, right
};

int32_t polygon_work_x[POLYGON_WORK_POINTS];
int32_t polygon_work_y[POLYGON_WORK_POINTS];

namespace {

void set_map_mask(uint8_t mask) { outp(SEQUENCER_DATA_PORT, mask); }

// Columns c0 + 1 .. c1 − 1 of a row in one colour, mask already set, as one block fill: on this
// card the 32-bit, 16-bit and byte stores of the run (use_dword_stores) and byte stores alone
// (without it) leave the same bytes.
void store_span_interior(uint32_t row_address, int32_t c0, int32_t c1, uint8_t colour)
{
    const int32_t count = c1 - c0 - 1;
    if (count > 0) poke_fill(row_address + static_cast<uint32_t>(c0 + 1), colour, static_cast<uint32_t>(count));
}

// Rows top_row .. bottom_row in fill_colour; the screen door draws pixel (x, y) only when
// x + y is even.
void fill_spans(bool screen_door)
{
    outp(SEQUENCER_INDEX_PORT, SEQUENCER_MAP_MASK);
    const SpanTableSet& t = SpanTables;
    const int32_t* left = t.left_cursor;
    const int32_t* right = t.right_cursor;
    uint32_t row_address = static_cast<uint32_t>(draw_page_base) + static_cast<uint32_t>(t.top_row * ROW_BYTES);
    for (int32_t y = t.top_row; y <= t.bottom_row; ++y, ++left, ++right, row_address += ROW_BYTES) {
        int32_t lo = std::min(*left, *right);
        int32_t hi = std::max(*left, *right);
        if (lo > t.x_clip_max || hi < t.x_clip_min) continue;
        lo = std::max(lo, t.x_clip_min);
        hi = std::min(hi, t.x_clip_max);
        const int parity = y & 1;
        const int32_t c0 = lo / 4;
        const int32_t c1 = hi / 4;
        const uint8_t mask_left = screen_door ? SCREEN_DOOR_MASKS[parity][0][lo % 4] : LEFT_EDGE_MASKS[lo % 4];
        const uint8_t mask_right = screen_door ? SCREEN_DOOR_MASKS[parity][1][hi % 4] : RIGHT_EDGE_MASKS[hi % 4];
        const uint8_t mask_interior = screen_door ? (parity ? 10 : 5) : 15;
        if (c0 == c1) {
            set_map_mask(mask_left & mask_right);
            poke8(row_address + static_cast<uint32_t>(c0), fill_colour);
            continue;
        }
        set_map_mask(mask_left);
        poke8(row_address + static_cast<uint32_t>(c0), fill_colour);
        if (c1 > c0 + 1) {
            set_map_mask(mask_interior);
            store_span_interior(row_address, c0, c1, fill_colour);
        }
        set_map_mask(mask_right);
        poke8(row_address + static_cast<uint32_t>(c1), fill_colour);
    }
}

// Walks one edge of a chain in one colour. An upper end above the view is walked from its
// true row while the x entries reach it; one further up moves along the edge onto the view's
// top row.
bool walk_solid_edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t side)
{
    if (!edge_has_view_rows(y0, y1)) return false;
    if (y0 < -SPAN_ROW_OFFSET) {
        x0 = cut_value(x0, x1, static_cast<int64_t>(VIEW_TOP_ROW) - y0, static_cast<int64_t>(y1) - y0);
        y0 = VIEW_TOP_ROW;
    }
    return walk_polygon_edge(x0, y0, x1, y1, side);
}

void fill_rows(int32_t first, int32_t last, int32_t x_min, int32_t x_max, int32_t screen_door)
{
    SpanTables.top_row = first;
    SpanTables.bottom_row = last;
    SpanTables.x_clip_min = x_min;
    SpanTables.x_clip_max = x_max;
    SpanTables.left_cursor = SpanTables.left_x + first + SPAN_ROW_OFFSET;
    SpanTables.right_cursor = SpanTables.right_x + first + SPAN_ROW_OFFSET;
    if (screen_door) {
        fill_spans_checkerboard();
    } else {
        fill_spans_solid();
    }
}

}   // namespace

void reset_rasteriser_state()
{
    draw_page_base = static_cast<int32_t>(VGA_WINDOW_BASE);
    use_dword_stores = 1;
    fill_colour = 0;
    SpanTables.top_row = 0;
    SpanTables.bottom_row = 0;
    SpanTables.x_clip_min = 0;
    SpanTables.x_clip_max = RASTER_COLUMNS - 1;
    SpanTables.left_cursor = nullptr;
    SpanTables.right_cursor = nullptr;
    edge_walk = {};
}

void build_pixel_pointers()
{
    // Consecutive entries of a row visit the four plane images in turn.
    for (int32_t y = 0; y < RASTER_ROWS; ++y) {
        for (int32_t x = 0; x < RASTER_COLUMNS; ++x) {
            PlaneBuffers.pixel[y * RASTER_COLUMNS + x] = &PlaneBuffers.plane[x % 4][y * ROW_BYTES + x / 4];
        }
    }
}

void init_polygon_filler()
{
    build_pixel_pointers();
    // 32-bit store test: pixels (0, 0), (4, 0), (8, 0) and (12, 0) of page 0 become colour 1
    // only if one 32-bit store delivers all four bytes.
    uint8_t* test = PlaneBuffers.plane[0];
    test[0] = test[1] = test[2] = test[3] = 1;
    write_plane0_test_bytes(test);
    set_dword_write_flag(read_pixel(8, 0) == 1 ? 1 : 0);
    // Row 0 stays black.
    set_color(0);
    move_to(0, 0);
    line_to(319, 0);
}

void set_draw_page(int32_t page)
{
    draw_page_base = static_cast<int32_t>(VGA_WINDOW_BASE + static_cast<uint32_t>(page) * MODEX_PAGE_BYTES);
}

void write_plane0_test_bytes(const uint8_t* source)
{
    outp(SEQUENCER_INDEX_PORT, SEQUENCER_MAP_MASK);
    set_map_mask(1);
    poke32(VGA_WINDOW_BASE, load_le_u32(source, 0));
}

void set_dword_write_flag(uint8_t flag) { use_dword_stores = flag; }

int32_t last_view_row() { return std::min(view_bottom_row, RASTER_ROWS - 1); }

bool edge_has_view_rows(int32_t y0, int32_t y1)
{
    const int32_t bottom = last_view_row();
    if ((y0 < VIEW_TOP_ROW && y1 < VIEW_TOP_ROW) || (y0 > bottom && y1 > bottom)) return false;
    return y1 >= y0;
}

int32_t cut_value(int32_t c, int32_t other, int64_t num, int64_t den)
{
    if (den == 0) den = 1;
    return static_cast<int32_t>(c + (static_cast<int64_t>(other) - c) * num / den);
}

bool walk_polygon_edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t side)
{
    const int32_t last = y1 > last_view_row() ? RASTER_ROWS - 1 : y1;
    int32_t* table = side == SIDE_LEFT ? SpanTables.left_x : SpanTables.right_x;
    edge_walk.upper_x = x0;
    edge_walk.upper_y = y0;
    edge_walk.lower_x = x1;
    edge_walk.lower_y = y1;
    edge_walk.side = side;
    edge_walk.end_entry = table + last + SPAN_ROW_OFFSET + 1;
    walk_edge_x(table + y0 + SPAN_ROW_OFFSET);
    return y0 == VIEW_TOP_ROW;
}

int view_row_bands(int32_t top, int32_t bottom, ViewRowBand bands[3])
{
    if (view_mode != VIEW_COCKPIT || !cockpit_panel_shown) {
        bands[0] = {top, bottom, 0, RASTER_COLUMNS - 1, false};
        return 1;
    }
    int n = 0;
    if (top < COCKPIT_PANEL_TOP_ROW) {
        bands[n++] = {top, std::min(bottom, COCKPIT_PANEL_TOP_ROW - 1), 0, RASTER_COLUMNS - 1, false};
    }
    if (bottom >= COCKPIT_PANEL_TOP_ROW) {
        const int32_t first = std::max(top, COCKPIT_PANEL_TOP_ROW);
        bands[n++] = {first, bottom, 0, COCKPIT_LEFT_STRIP_LAST_COLUMN, true};
        bands[n++] = {first, bottom, COCKPIT_RIGHT_STRIP_FIRST_COLUMN, RASTER_COLUMNS - 1, false};
    }
    return n;
}

void walk_edge_x(int32_t* first_entry)
{
    const EdgeWalkState& e = edge_walk;
    const int64_t dy = static_cast<int64_t>(e.lower_y) - e.upper_y;
    if (dy < 0 || first_entry >= e.end_entry) return;
    if (dy == 0) {
        *first_entry = std::max(e.upper_x, e.lower_x);
        return;
    }
    const int64_t dx = static_cast<int64_t>(e.lower_x) - e.upper_x;
    const int64_t s = dx > 0 ? 1 : -1;
    int64_t a = dx < 0 ? -dx : dx;
    int64_t d = dy;
    if (d <= a) {   // at least as wide as tall: |dx| + 1 pixels shared out over dy + 1 rows
        ++a;
        ++d;
    }
    const int64_t q = a / d;
    const int64_t r = a % d;
    int64_t err = r - (d + 1) / 2;
    int64_t x = e.upper_x;
    auto step = [&]() {
        if (err < 0) {
            x += s * q;
            err += r;
        } else {
            x += s * (q + 1);
            err += r - d;
        }
    };
    // A wide edge stores the outer end of its run on each row: leftmost on the left side,
    // rightmost on the right side.
    if (d < a && ((e.side == SIDE_LEFT && dx < 0) || (e.side == SIDE_RIGHT && dx > 0))) {
        x = e.upper_x - s;
        step();
    }
    for (int32_t* entry = first_entry; entry < e.end_entry; ++entry) {
        *entry = static_cast<int32_t>(x);
        step();
    }
}

void fill_spans_solid() { fill_spans(false); }

void fill_spans_checkerboard() { fill_spans(true); }

bool polygon_rows_in_view(const int32_t* points, int32_t n, PolygonRows* rows)
{
    for (int32_t i = 0; i < n; ++i) {
        polygon_work_x[i] = polygon_work_x[i + n] = points[2 * i];
        polygon_work_y[i] = polygon_work_y[i + n] = points[2 * i + 1];
    }
    // Top and bottom rows, each with the first vertex in list order that has it.
    PolygonRows& r = *rows;
    r.top_index = 0;
    r.bottom_index = 0;
    for (int32_t i = 1; i < n; ++i) {
        if (polygon_work_y[i] < polygon_work_y[r.top_index]) r.top_index = i;
        if (polygon_work_y[i] > polygon_work_y[r.bottom_index]) r.bottom_index = i;
    }
    r.top = polygon_work_y[r.top_index];
    r.bottom = polygon_work_y[r.bottom_index];
    r.view_bottom = last_view_row();
    return r.bottom >= VIEW_TOP_ROW && r.top <= r.view_bottom;
}

void fill_polygon(const int32_t* points, int32_t n, int32_t winding, int32_t screen_door)
{
    PolygonRows r;
    if (points == nullptr || n < 1 || n > MAX_POLYGON_POINTS || !polygon_rows_in_view(points, n, &r)) return;

    if (r.top == r.bottom) {
        // One row: from the smallest to the largest x, under the clip limits as they stand.
        int32_t lo = polygon_work_x[0], hi = polygon_work_x[0];
        for (int32_t i = 1; i < n; ++i) {
            lo = std::min(lo, polygon_work_x[i]);
            hi = std::max(hi, polygon_work_x[i]);
        }
        SpanTables.left_x[r.top + SPAN_ROW_OFFSET] = lo;
        SpanTables.right_x[r.top + SPAN_ROW_OFFSET] = hi;
        fill_rows(r.top, r.top, SpanTables.x_clip_min, SpanTables.x_clip_max, screen_door);
        SpanTables.x_clip_min = 0;
        SpanTables.x_clip_max = RASTER_COLUMNS - 1;
        return;
    }
    walk_polygon_chains(r, winding, [](int32_t upper, int32_t lower, int32_t side, bool) {
        return walk_solid_edge(polygon_work_x[upper], polygon_work_y[upper], polygon_work_x[lower],
                               polygon_work_y[lower], side);
    });
    fill_polygon_bands(
        r, [screen_door](const ViewRowBand& b) { fill_rows(b.first, b.last, b.x_min, b.x_max, screen_door); });
}
