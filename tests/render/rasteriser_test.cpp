// The one-colour rasteriser: start-up, edge walks, span masks, the screen door, the cockpit
// cut-out and the row limits.
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "platform/ports.h"
#include "render/camera_state.h"
#include "render/gouraud.h"
#include "render/rasteriser.h"
#include "tests/render/raster_fixture.h"

namespace {

std::vector<int> range(int lo, int hi)
{
    std::vector<int> v;
    for (int x = lo; x <= hi; ++x) v.push_back(x);
    return v;
}

void clear_planes() { std::memset(vga_planes, 0, sizeof vga_planes); }

constexpr int32_t UNWRITTEN = INT32_MIN;

// Walks one edge with the fillers' edge walker into the left or right entries, all of them
// unwritten before, and returns the entries it wrote from row y0 down, up to the first it left
// unwritten.
std::vector<int> walk(int x0, int y0, int x1, int y1, int side)
{
    int32_t* table = side == SIDE_LEFT ? SpanTables.left_x : SpanTables.right_x;
    std::fill(table, table + SPAN_X_ENTRIES, UNWRITTEN);
    walk_polygon_edge(x0, y0, x1, y1, side);
    std::vector<int> rows;
    for (int y = y0; y < RASTER_ROWS && table[y + SPAN_ROW_OFFSET] != UNWRITTEN; ++y) {
        rows.push_back(table[y + SPAN_ROW_OFFSET]);
    }
    return rows;
}

TEST_F(RasterTest, StartUpKeepsDwordStoresBuildsThePointerTableAndClearsRowZero)
{
    EXPECT_EQ(use_dword_stores, 1);   // the emulated card delivers all four bytes
    for (int x : {0, 4, 8, 12}) EXPECT_EQ(page_pixel(0, x, 0), 0) << x;
    for (int y : {0, 1, 239}) {
        for (int x : {0, 1, 2, 3, 4, 5, 318, 319}) {
            EXPECT_EQ(PlaneBuffers.pixel[y * 320 + x], &PlaneBuffers.plane[x % 4][y * 80 + x / 4]) << x << "," << y;
        }
    }
}

TEST_F(RasterTest, TestBytesReachPlaneZeroOnly)
{
    std::memset(vga_planes, 0x55, sizeof vga_planes);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    write_plane0_test_bytes(bytes);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vga_planes[0][i], bytes[i]);
        for (int p = 1; p < 4; ++p) EXPECT_EQ(vga_planes[p][i], 0x55);
    }
    EXPECT_EQ(vga_planes[0][4], 0x55);
}

// The rows an edge writes, from its upper end's row to its lower end's; an edge whose lower end
// lies below the view runs on to the page's last row.
TEST_F(RasterTest, EdgeWalkRows)
{
    struct Case {
        int x0, y0, x1, y1, side;
        int view_bottom;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {10, 10, 20, 11, SIDE_LEFT, 239, {10, 16}},
        {10, 10, 20, 11, SIDE_RIGHT, 239, {15, 20}},
        {20, 10, 10, 11, SIDE_LEFT, 239, {15, 10}},   // leaning left: outer end on the left
        {20, 10, 10, 11, SIDE_RIGHT, 239, {20, 14}},
        {0, 0, 3, 6, SIDE_LEFT, 239, {0, 1, 1, 2, 2, 3, 3}},
        {0, 0, 3, 6, SIDE_RIGHT, 239, {0, 1, 1, 2, 2, 3, 3}},
        {7, 3, 7, 8, SIDE_LEFT, 239, {7, 7, 7, 7, 7, 7}},
        {5, 4, 2, 4, SIDE_LEFT, 239, {5}},                                  // flat: the larger x
        {0, 229, 2, 231, SIDE_LEFT, 231, {0, 1, 2}},                        // ends on the view's last row
        {0, 230, 2, 232, SIDE_LEFT, 231, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},   // ends below it
    };
    for (const Case& c : cases) {
        view_bottom_row = c.view_bottom;
        EXPECT_EQ(walk(c.x0, c.y0, c.x1, c.y1, c.side), c.rows)
            << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ") side " << c.side << " view to row "
            << c.view_bottom;
    }
    // The walker answers whether the edge begins on the view's top row.
    view_bottom_row = 239;
    EXPECT_TRUE(walk_polygon_edge(0, VIEW_TOP_ROW, 5, 20, SIDE_LEFT));
    EXPECT_FALSE(walk_polygon_edge(0, VIEW_TOP_ROW + 1, 5, 20, SIDE_LEFT));
}

// Row y0 + k holds x0 + s × o(k), or x0 + s × (o(k + 1) − 1) with the outer-end pre-step, where
// o(k) = floor((k × A + floor(D / 2)) / D).
TEST_F(RasterTest, EdgeWalkMatchesItsClosedForm)
{
    for (int side : {SIDE_LEFT, SIDE_RIGHT}) {
        for (int dx = -13; dx <= 13; ++dx) {
            for (int dy = 1; dy <= 13; ++dy) {
                const int x0 = 100, y0 = 20;
                int a = dx < 0 ? -dx : dx, d = dy;
                if (d <= a) ++a, ++d;
                const int s = dx > 0 ? 1 : -1;
                const bool pre = d < a && ((side == SIDE_LEFT && dx < 0) || (side == SIDE_RIGHT && dx > 0));
                auto o = [&](int k) { return (k * a + d / 2) / d; };
                std::vector<int> expected;
                for (int k = 0; k <= dy; ++k) expected.push_back(x0 + s * (pre ? o(k + 1) - 1 : o(k)));
                ASSERT_EQ(walk(x0, y0, x0 + dx, y0 + dy, side), expected)
                    << "dx " << dx << " dy " << dy << " side " << side;
            }
        }
    }
}

TEST_F(RasterTest, EdgesFarAboveTheScreenAreMovedToRowOne)
{
    fill_colour = 9;
    const int32_t far[] = {0, -300, 100, 100, -50, 100};
    fill_polygon(far, 3, 1, 0);
    EXPECT_EQ(SpanTables.right_x[1 + SPAN_ROW_OFFSET], 75);   // 100 × 301 / 400, truncated
    EXPECT_EQ(lit_columns(0, 1), range(0, 75));

    const int32_t near[] = {0, -239, 100, 100, -50, 100};
    fill_polygon(near, 3, 1, 0);
    EXPECT_EQ(SpanTables.right_x[-239 + SPAN_ROW_OFFSET], 0);   // walked from its true start
    EXPECT_EQ(SpanTables.right_x[1 + SPAN_ROW_OFFSET], 71);     // a moved end would give 70
}

// The second chain stops at the edge that reaches the view's top row: here its edge from
// (100, 1) down to (300, 100) holds row 1, and the edge above it, from (0, -50) to (100, 1),
// whose run on row 1 begins left of 100, is not walked.
TEST_F(RasterTest, TheSecondChainStopsAtTheViewsTopRow)
{
    fill_colour = 9;
    const int32_t points[] = {0, -50, 300, 100, 100, 1};
    fill_polygon(points, 3, polygon_winding(points), 0);
    EXPECT_EQ(SpanTables.left_x[1 + SPAN_ROW_OFFSET], 100);
    EXPECT_EQ(lit_columns(0, 1).front(), 100);
}

TEST_F(RasterTest, SolidSpansCoverExactlyTheirPixels)
{
    struct Case {
        int lo, hi;
        uint8_t last_mask;   // the map mask of the span's last store
    };
    const Case cases[] = {
        {5, 6, 6},  {3, 4, 1},  {1, 2, 6},  {0, 3, 15}, {4, 11, 15},  {2, 13, 3},     {1, 22, 7},
        {3, 24, 1}, {6, 33, 3}, {2, 33, 3}, {7, 42, 7}, {0, 319, 15}, {-30, 400, 15}, {317, 330, 14},
    };
    const int row = 20;
    for (uint8_t dword : {1, 0}) {
        for (const Case& c : cases) {
            clear_planes();
            set_dword_write_flag(dword);
            fill_colour = 77;
            const int32_t points[] = {c.hi, row, c.lo, row};
            fill_polygon(points, 2, 1, 0);
            const int lo = c.lo < 0 ? 0 : c.lo, hi = c.hi > 319 ? 319 : c.hi;
            EXPECT_EQ(lit_columns(0, row), range(lo, hi)) << c.lo << ".." << c.hi << " dword " << int(dword);
            EXPECT_EQ(page_pixel(0, lo, row), 77);
            EXPECT_EQ(lit_pixel_count(0), hi - lo + 1);
            EXPECT_EQ(sequencer_map_mask, c.last_mask) << c.lo << ".." << c.hi;
        }
    }
}

TEST_F(RasterTest, ScreenDoorDrawsPixelsWhereXPlusYIsEven)
{
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{0, 319}, {3, 3}, {2, 3}, {5, 9}, {1, 2}, {4, 4}, {6, 29}};
    for (uint8_t dword : {1, 0}) {
        for (int row : {10, 11}) {
            for (const Case& c : cases) {
                clear_planes();
                set_dword_write_flag(dword);
                fill_colour = 5;
                const int32_t points[] = {c.lo, row, c.hi, row};
                fill_polygon(points, 2, 1, 1);
                std::vector<int> expected;
                for (int x = c.lo; x <= c.hi; ++x) {
                    if ((x + row) % 2 == 0) expected.push_back(x);
                }
                EXPECT_EQ(lit_columns(0, row), expected) << "row " << row << " " << c.lo << ".." << c.hi;
            }
        }
    }
}

TEST_F(RasterTest, CockpitPanelCutsOutTheLowerScreen)
{
    view_mode = VIEW_COCKPIT;
    cockpit_panel_shown = 1;
    view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
    fill_colour = 3;
    const int32_t quad[] = {-20, -20, 340, -20, 340, 260, -20, 260};
    fill_polygon(quad, 4, 1, 0);
    std::vector<int> strips = range(0, 48);
    for (int x = 272; x <= 319; ++x) strips.push_back(x);
    EXPECT_TRUE(lit_columns(0, 0).empty());
    for (int y = 1; y <= 119; ++y) ASSERT_EQ(lit_columns(0, y), range(0, 319)) << y;
    for (int y = 120; y <= 196; ++y) ASSERT_EQ(lit_columns(0, y), strips) << y;
    for (int y = 197; y <= 239; ++y) ASSERT_TRUE(lit_columns(0, y).empty()) << y;
    EXPECT_EQ(SpanTables.x_clip_min, 0);
    EXPECT_EQ(SpanTables.x_clip_max, 319);

    // A polygon on one row is drawn across its whole width even under the panel.
    clear_planes();
    const int32_t flat[] = {300, 150, 10, 150, 200, 150};
    fill_polygon(flat, 3, 1, 0);
    EXPECT_EQ(lit_columns(0, 150), range(10, 300));
    EXPECT_EQ(lit_pixel_count(0), 291);
}

TEST_F(RasterTest, RowLimitsOfTheView)
{
    fill_colour = 8;
    // Wholly at or above row 0: nothing.
    const int32_t above[] = {10, -20, 50, 0, 0, 0};
    fill_polygon(above, 3, 1, 0);
    EXPECT_EQ(lit_pixel_count(0), 0);

    // Topmost point on the last row of the view: that row only.
    view_mode = VIEW_CHASE;
    view_bottom_row = 196;
    const int32_t below[] = {10, 196, 50, 230, 0, 230};
    fill_polygon(below, 3, 1, 0);
    EXPECT_FALSE(lit_columns(0, 196).empty());
    EXPECT_EQ(lit_pixel_count(0), static_cast<int>(lit_columns(0, 196).size()));
}

TEST_F(RasterTest, DrawPageSelectsWhereFillsLand)
{
    set_draw_page(1);
    EXPECT_EQ(draw_page_base, 0xA5000);
    fill_colour = 4;
    const int32_t tri[] = {100, 50, 150, 120, 60, 120};
    fill_polygon(tri, 3, polygon_winding(tri), 0);
    EXPECT_EQ(lit_pixel_count(0), 0);
    EXPECT_EQ(lit_pixel_count(2), 0);
    EXPECT_GT(lit_pixel_count(1), 0);
    EXPECT_EQ(page_pixel(1, 100, 80), 4);
}

// Byte stores and 32-bit stores give the same picture, for every filler.
TEST_F(RasterTest, PictureDoesNotDependOnDwordStores)
{
    auto draw_scene = [] {
        uint32_t seed = 12345;
        auto next = [&seed](int lo, int hi) {
            seed = seed * 1103515245u + 12345u;
            return lo + static_cast<int>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
        };
        for (int i = 0; i < 60; ++i) {
            int32_t p[8];
            for (int k = 0; k < 3; ++k) {
                p[2 * k] = next(-60, 380);
                p[2 * k + 1] = next(-40, 280);
            }
            const uint8_t colours[3] = {static_cast<uint8_t>(next(1, 255)), static_cast<uint8_t>(next(1, 255)),
                                        static_cast<uint8_t>(next(1, 255))};
            fill_colour = static_cast<uint8_t>(next(1, 255));
            switch (i % 3) {
            case 0: fill_polygon(p, 3, polygon_winding(p), 0); break;
            case 1: fill_polygon(p, 3, polygon_winding(p), 1); break;
            default: fill_shaded_polygon(p, colours, 3, polygon_winding(p)); break;
            }
        }
    };
    set_dword_write_flag(1);
    draw_scene();
    std::vector<uint8_t> with_dwords(&vga_planes[0][0], &vga_planes[0][0] + sizeof vga_planes);
    clear_planes();
    set_dword_write_flag(0);
    draw_scene();
    std::vector<uint8_t> with_bytes(&vga_planes[0][0], &vga_planes[0][0] + sizeof vga_planes);
    EXPECT_GT(lit_pixel_count(0), 10000);
    EXPECT_TRUE(with_dwords == with_bytes);
}

}   // namespace
