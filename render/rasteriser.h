// The polygon rasterisers of the 3-D view. They write the planar video memory of mode 22
// directly (not through the graphics kit), setting the sequencer map mask themselves.
//
// Page layout (shared with the kit): page k (0, 1, 2) starts at 0xA0000 + k × 0x5000 in each
// of the four planes; pixel (x, y) of a page is in plane x mod 4 at byte y × 80 + x div 4.
// Row 0 of a page is never written here and stays black; 3-D drawing uses rows
// 1 .. view_bottom_row.
//
// Fillers:
//  - fill_polygon: one colour (fill_colour), solid or 50 % screen door;
//  - fill_shaded_polygon: a colour per vertex, interpolated down the edges and across each
//    span (rendered into off-screen plane images first, then copied plane by plane).
// Both take convex polygons of 1 to 87 points, as (x, y) pairs of screen pixels; winding −1
// says the points run counter-clockwise on the screen (x right, y down), anything else
// clockwise (polygon_winding gives the value).
#pragma once

#include <algorithm>
#include <cstdint>

constexpr int32_t RASTER_ROWS = 240;
constexpr int32_t RASTER_COLUMNS = 320;
constexpr int32_t ROW_BYTES = 80;
constexpr int32_t MAX_POLYGON_POINTS = 87;
constexpr int32_t POLYGON_WORK_POINTS = 175;   // the points twice in a row, and one spare

// The work copy both fillers walk: the polygon's points twice in a row, so that a chain can
// run on past the last vertex without wrapping.
extern int32_t polygon_work_x[POLYGON_WORK_POINTS];
extern int32_t polygon_work_y[POLYGON_WORK_POINTS];

// The x entries of SpanTables cover rows −239 .. 239, so that an edge that begins up to 239
// rows above the screen is walked from its true start. Entry of row y: [y + SPAN_ROW_OFFSET].
constexpr int32_t SPAN_ROW_OFFSET = 239;
constexpr int32_t SPAN_X_ENTRIES = 2 * 239 + 1;

// Sides of a polygon that an edge is walked for.
constexpr int32_t SIDE_LEFT = 1;
constexpr int32_t SIDE_RIGHT = 2;

// The first row the 3-D view draws (row 0 stays black).
constexpr int32_t VIEW_TOP_ROW = 1;
// In the cockpit view the instrument panel covers rows 120 .. 239 of the picture but for two
// strips at its sides, columns 0 .. 48 and 272 .. 319, through which the world is seen.
constexpr int32_t COCKPIT_PANEL_TOP_ROW = 120;
constexpr int32_t COCKPIT_LEFT_STRIP_LAST_COLUMN = 48;
constexpr int32_t COCKPIT_RIGHT_STRIP_FIRST_COLUMN = 272;

// Linear address of the page the fillers write: 0xA0000 + page × MODEX_PAGE_BYTES.
extern int32_t draw_page_base;
// 1: span interiors are written with 32-bit stores; 0: byte stores only. Set once by
// init_polygon_filler from the 32-bit store test.
extern uint8_t use_dword_stores;
// Colour of fill_polygon; the caller sets it before each fill.
extern uint8_t fill_colour;

// The per-row spans of the polygon being filled.
struct SpanTableSet {
    int32_t left_x[SPAN_X_ENTRIES];
    int32_t right_x[SPAN_X_ENTRIES];
    uint8_t left_colour[RASTER_ROWS];   // shaded filler, by row
    uint8_t right_colour[RASTER_ROWS];
    // Shaded filler, left cockpit strip (rows 120 .. 239): a copy of the right x and colour
    // cut at the strip's right edge, so that the right entries stay for the right strip.
    int32_t strip_right_x[RASTER_ROWS];
    uint8_t strip_right_colour[RASTER_ROWS];
    int32_t top_row;   // first and last row to fill
    int32_t bottom_row;
    int32_t x_clip_min;   // columns a span may cover; 0 and 319 at rest
    int32_t x_clip_max;
    // Cursors into the x entries of the top row, stepped row by row by the fillers.
    const int32_t* left_cursor;
    const int32_t* right_cursor;
};
extern SpanTableSet SpanTables;

// The state of the edge being walked: its upper and lower ends, the side, and the entry one
// past the last row to write. The colours are used by the shaded filler.
struct EdgeWalkState {
    int32_t upper_x, upper_y;
    int32_t lower_x, lower_y;
    int32_t side;   // SIDE_LEFT or SIDE_RIGHT
    int32_t* end_entry;
    uint8_t upper_colour, lower_colour;
};
extern EdgeWalkState edge_walk;

// Edge masks by x mod 4.
extern const uint8_t LEFT_EDGE_MASKS[4];
extern const uint8_t RIGHT_EDGE_MASKS[4];
// [row parity][0 left, 1 right][x mod 4]; together with the interior masks 5 (even rows) and
// 10 (odd rows) the screen door draws pixel (x, y) exactly when x + y is even.
extern const uint8_t SCREEN_DOOR_MASKS[2][2][4];

// Off-screen plane images (laid out like one page of video memory) and the pixel pointer
// table: entry y × 320 + x points at byte y × 80 + x div 4 of plane image x mod 4.
struct PlaneBufferSet {
    uint8_t plane[4][RASTER_ROWS * ROW_BYTES];
    uint8_t* pixel[RASTER_ROWS * RASTER_COLUMNS];
    const uint8_t* row_cursor[4];   // the buffer row of the top row, per plane
};
extern PlaneBufferSet PlaneBuffers;

// Once at start-up, with mode 22 set and page 0 active: builds the pixel pointer table, runs
// the 32-bit store test and clears row 0 of the active page.
void init_polygon_filler();
// Fills the pixel pointer table of PlaneBuffers.
void build_pixel_pointers();
// Chooses the page the fillers write (callers make it the kit's active page too).
void set_draw_page(int32_t page);
// Fills a polygon in fill_colour on the draw page; screen_door != 0 draws every other pixel.
void fill_polygon(const int32_t* points, int32_t n, int32_t winding, int32_t screen_door);
// Writes the current edge (edge_walk) into a side's x entries, from first_entry (the entry of
// the upper end's row) up to edge_walk.end_entry.
void walk_edge_x(int32_t* first_entry);

// The last row the edge tables and fills may reach: view_bottom_row, kept within the page.
int32_t last_view_row();
// Whether an edge of a chain, from its upper end's row y0 to its lower end's row y1, has rows to
// write: not when it lies wholly above the view or wholly below it, nor when it runs upward (a
// polygon that is not convex).
bool edge_has_view_rows(int32_t y0, int32_t y1);
// c + (other − c) × num / den, truncating toward zero; divisor 1 when 0. An edge's upper end
// and the values carried along it move down num of its den rows this way.
int32_t cut_value(int32_t c, int32_t other, int64_t num, int64_t den);
// Makes (x0, y0)–(x1, y1) the current edge and walks it into a side's x entries, from the upper
// end's row down to the lower end's, or down to the page's last row when the lower end lies
// below the view. Returns true when the upper end lies on the view's top row.
bool walk_polygon_edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t side);

// A band of rows first .. last that a filler draws within columns x_min .. x_max; left_strip
// marks the cockpit view's left strip.
struct ViewRowBand {
    int32_t first, last;
    int32_t x_min, x_max;
    bool left_strip;
};
// The bands that show the world of rows top .. bottom (within the view), in the order they are
// drawn: the whole rows, or, in the cockpit view with its panel shown, the whole rows above the
// panel, then beside it the left strip and the right strip. Returns how many (at most three).
int view_row_bands(int32_t top, int32_t bottom, ViewRowBand bands[3]);

// A polygon in the work copy: its first vertex on the top row and on the bottom row, those
// rows, and the view's last row.
struct PolygonRows {
    int32_t top_index, bottom_index;
    int32_t top, bottom;
    int32_t view_bottom;
};
// The start both fillers share, for a polygon of 1 to MAX_POLYGON_POINTS points: copies it into
// the work copy and finds its rows (on a row several vertices share, the first in list order).
// False when it lies wholly above or wholly below the view.
bool polygon_rows_in_view(const int32_t* points, int32_t n, PolygonRows* rows);
// The edges of a polygon of more than one row into the span tables, through
// walk(upper, lower, side, chain_a), upper and lower the work copy's indices of the edge's ends:
// chain A from the top vertex forward to the bottom row on one side, then chain B from the
// bottom vertex forward to the top row on the other, until an edge of it says (returning true)
// that it reached the view's top row. Winding −1 makes chain A the left side.
template <class WalkEdge>
void walk_polygon_chains(const PolygonRows& r, int32_t winding, WalkEdge walk)
{
    const int32_t side_a = winding == -1 ? SIDE_LEFT : SIDE_RIGHT;
    const int32_t side_b = side_a == SIDE_LEFT ? SIDE_RIGHT : SIDE_LEFT;
    for (int32_t i = r.top_index; polygon_work_y[i] != r.bottom; ++i) {
        walk(i, i + 1, side_a, true);
    }
    for (int32_t j = r.bottom_index; polygon_work_y[j] != r.top; ++j) {
        if (walk(j + 1, j, side_b, false)) break;
    }
}
// The end both fillers share: fill(band) for each band of the polygon's rows within the view,
// then the clip columns back to the whole row.
template <class FillBand>
void fill_polygon_bands(const PolygonRows& r, FillBand fill)
{
    ViewRowBand bands[3];
    const int count = view_row_bands(std::max(r.top, VIEW_TOP_ROW), std::min(r.bottom, r.view_bottom), bands);
    for (int k = 0; k < count; ++k) {
        fill(bands[k]);
    }
    SpanTables.x_clip_min = 0;
    SpanTables.x_clip_max = RASTER_COLUMNS - 1;
}
// Fill rows top_row .. bottom_row of SpanTables (from the cursors) on the draw page.
void fill_spans_solid();
void fill_spans_checkerboard();
// Plane 0 only: copies 4 bytes with one 32-bit store to 0xA0000 (page 0, row 0, columns 0-3).
void write_plane0_test_bytes(const uint8_t* source);
void set_dword_write_flag(uint8_t flag);

// Rasteriser state back to its values at load (tests).
void reset_rasteriser_state();
