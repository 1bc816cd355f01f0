// The shaded rasteriser: colour ramps, the plane-image copy, cutting at the screen edge and at
// the cockpit panel, the two-row rule, wrong winding and the winding test.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/memory.h"
#include "render/camera_state.h"
#include "render/gouraud.h"
#include "render/rasteriser.h"
#include "tests/render/raster_fixture.h"

namespace {

// Colour at position j of the ramp from ca to cb over n steps.
int ramp_value(int ca, int cb, int n, int j)
{
    const int m = ca < cb ? ca : cb;
    const int d = std::abs(cb - ca);
    if (n == 0) return m + d / 2;
    const int t = ca <= cb ? j : n - j;
    return m + (t * d + n / 2) / n;
}

std::vector<int> edge_ramp(uint8_t ca, uint8_t cb, int n)
{
    uint8_t buffer[300] = {};
    edge_walk.upper_colour = ca;
    edge_walk.lower_colour = cb;
    interpolate_edge_colours(0, n, buffer);
    return std::vector<int>(buffer, buffer + n + 1);
}

void copy_row(int y, int left, int right)
{
    SpanTables.left_x[y + SPAN_ROW_OFFSET] = left;
    SpanTables.right_x[y + SPAN_ROW_OFFSET] = right;
    SpanTables.top_row = SpanTables.bottom_row = y;
    SpanTables.left_cursor = &SpanTables.left_x[y + SPAN_ROW_OFFSET];
    SpanTables.right_cursor = &SpanTables.right_x[y + SPAN_ROW_OFFSET];
    for (int p = 0; p < 4; ++p) PlaneBuffers.row_cursor[p] = &PlaneBuffers.plane[p][y * 80];
    copy_spans_from_plane_buffers();
}

TEST_F(RasterTest, ColourRamps)
{
    struct Case {
        uint8_t ca, cb;
        int n;
        std::vector<int> colours;
    };
    const Case cases[] = {
        {10, 20, 4, {10, 13, 15, 18, 20}},
        {20, 10, 4, {20, 18, 15, 13, 10}},
        {10, 15, 0, {12}},
        {7, 7, 3, {7, 7, 7, 7}},
        {1, 2, 2, {1, 2, 2}},
        {2, 1, 2, {2, 2, 1}},   // built upward from the smaller end
        {0, 255, 1, {0, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(edge_ramp(c.ca, c.cb, c.n), c.colours) << int(c.ca) << "->" << int(c.cb);

    // Long ramps (beyond 64 and 128 steps) in both directions follow the closed form.
    for (int n : {1, 2, 3, 63, 64, 65, 127, 129, 200, 290}) {
        for (int ca : {0, 1, 17, 128, 255}) {
            for (int cb : {0, 3, 100, 254, 255}) {
                std::vector<int> expected;
                for (int j = 0; j <= n; ++j) expected.push_back(ramp_value(ca, cb, n, j));
                ASSERT_EQ(edge_ramp(static_cast<uint8_t>(ca), static_cast<uint8_t>(cb), n), expected)
                    << ca << "->" << cb << " over " << n;
            }
        }
    }
}

TEST_F(RasterTest, SpanIsRenderedLeftAlignedAndCopiedPlaneByPlane)
{
    std::memset(vga_planes, 99, sizeof vga_planes);
    const int y = 30;
    uint8_t* const* row = &PlaneBuffers.pixel[y * 320];
    draw_shaded_span(6, 9, 20, 23, row);
    const int expected_entries[] = {0, 0, 20, 21, 22, 23};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(*row[k], expected_entries[k]) << k;
    copy_row(y, 6, 9);
    // Planes 0 and 1 copy only into column 2 (x 8, 9), planes 2 and 3 only into column 1 (x 6, 7).
    const int expected_pixels[] = {99, 99, 20, 21, 22, 23, 99, 99};
    for (int x = 4; x <= 11; ++x) EXPECT_EQ(page_pixel(0, x, y), expected_pixels[x - 4]) << x;

    draw_shaded_span(12, 12, 10, 15, row);
    EXPECT_EQ(*row[0], 12);
    copy_row(y, 12, 12);
    EXPECT_EQ(page_pixel(0, 12, y), 12);
    EXPECT_EQ(page_pixel(0, 13, y), 99);

    // A long span through 32-bit, 16-bit and byte moves, or byte moves only.
    for (uint8_t dword : {1, 0}) {
        std::memset(vga_planes, 99, sizeof vga_planes);
        set_dword_write_flag(dword);
        draw_shaded_span(3, 300, 200, 40, row);
        copy_row(y, 3, 300);
        for (int x = 0; x < 320; ++x) {
            const int expected = x < 3 || x > 300 ? 99 : ramp_value(200, 40, 297, x - 3);
            ASSERT_EQ(page_pixel(0, x, y), expected) << x << " dword " << int(dword);
        }
    }
}

TEST_F(RasterTest, ShadedSpanCutAtTheLeftEdgeKeepsItsRampColour)
{
    const int32_t points[] = {-10, 50, 30, 50};
    const uint8_t colours[] = {20, 60};
    fill_shaded_polygon(points, colours, 2, 1);
    // The ramp reaches 30 at x = 0 and then climbs one a pixel.
    for (int x = 0; x <= 30; ++x) EXPECT_EQ(page_pixel(0, x, 50), 30 + x) << x;
    EXPECT_EQ(lit_pixel_count(0), 31);
}

TEST_F(RasterTest, ShadedPolygonUnderTheCockpitPanel)
{
    view_mode = VIEW_COCKPIT;
    cockpit_panel_shown = 1;
    view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
    const int32_t quad[] = {10, 100, 300, 100, 300, 150, 10, 150};
    const uint8_t colours[] = {20, 200, 200, 20};
    fill_shaded_polygon(quad, colours, 4, 1);
    auto full_span_colour = [](int x) { return ramp_value(20, 200, 290, x - 10); };
    for (int y = 95; y <= 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool inside = y >= 100 && y <= 150 && x >= 10 && x <= 300;
            const bool shown = inside && (y <= 119 || x <= 48 || x >= 272);
            const int pixel = page_pixel(0, x, y);
            if (!shown) {
                ASSERT_EQ(pixel, 0) << x << "," << y;
            } else {
                ASSERT_LE(std::abs(pixel - full_span_colour(x)), 1) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(page_pixel(0, 10, 130), 20);
    EXPECT_EQ(page_pixel(0, 300, 130), 200);
    EXPECT_EQ(SpanTables.x_clip_min, 0);
    EXPECT_EQ(SpanTables.x_clip_max, 319);
}

TEST_F(RasterTest, TwoRowEdgesTakeTheColourNearestTheirStoredPixel)
{
    struct Case {
        int32_t points[8];
        uint8_t colours[4];
        int left50, left51, right50, right51;
    };
    const Case cases[] = {
        // left edge leans left, right edge leans right
        {{10, 50, 20, 50, 25, 51, 5, 51}, {20, 40, 60, 80}, 50, 80, 50, 60},
        // left edge leans right, right edge leans left
        {{10, 50, 20, 50, 18, 51, 12, 51}, {20, 40, 60, 80}, 20, 50, 40, 50},
        // upright edges: chain A (right side here) and chain B (left side)
        {{10, 50, 20, 50, 20, 51, 10, 51}, {20, 40, 60, 80}, 50, 80, 40, 50},
    };
    for (const Case& c : cases) {
        std::memset(vga_planes, 0, sizeof vga_planes);
        fill_shaded_polygon(c.points, c.colours, 4, 1);
        EXPECT_EQ(SpanTables.left_colour[50], c.left50);
        EXPECT_EQ(SpanTables.left_colour[51], c.left51);
        EXPECT_EQ(SpanTables.right_colour[50], c.right50);
        EXPECT_EQ(SpanTables.right_colour[51], c.right51);
        EXPECT_EQ(page_pixel(0, SpanTables.left_x[51 + SPAN_ROW_OFFSET], 51), c.left51);
        EXPECT_EQ(page_pixel(0, SpanTables.right_x[51 + SPAN_ROW_OFFSET], 51), c.right51);
    }
}

TEST_F(RasterTest, WrongWindingDrawsOnePixelPerRow)
{
    const int32_t tri[] = {50, 10, 20, 60, 80, 60};   // counter-clockwise on the screen
    const uint8_t colours[] = {40, 40, 40};
    ASSERT_EQ(polygon_winding(tri), -1);
    fill_shaded_polygon(tri, colours, 3, 1);
    for (int y = 10; y <= 60; ++y) {
        const std::vector<int> xs = lit_columns(0, y);
        ASSERT_EQ(xs.size(), 1u) << y;
        const int on_edge = 50 - 30 * (y - 10) / 50;   // the edge from (50, 10) to (20, 60)
        EXPECT_LE(std::abs(xs[0] - on_edge), 1) << y;
    }
    EXPECT_EQ(lit_pixel_count(0), 51);

    std::memset(vga_planes, 0, sizeof vga_planes);
    fill_shaded_polygon(tri, colours, 3, -1);
    EXPECT_EQ(lit_columns(0, 60).size(), 61u);
}

TEST_F(RasterTest, PolygonWinding)
{
    struct Case {
        int32_t points[6];
        int32_t winding;
    };
    const Case cases[] = {
        {{0, 0, 10, 0, 10, 10}, 1},
        {{0, 0, 10, 10, 10, 0}, -1},
        {{0, 0, 5, 5, 10, 10}, -1},               // on one line
        {{0, 0, 100000, 0, 100000, 100000}, 1},   // products beyond 32 bits
        {{0, 0, 100000, 100000, 100000, 0}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(polygon_winding(c.points), c.winding);
}

}   // namespace
