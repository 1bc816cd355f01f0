// The 3-D primitives: the near-plane cut, winding and culling, rejection, the cockpit
// display window, the shade list, and the line clipping.
#include <vector>

#include "core/cockpit_state.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "tests/render/render3d_fixture.h"

namespace {

struct ScreenPolygon {
    int32_t m;
    std::vector<int32_t> points;
    std::vector<int> colours;
};

ScreenPolygon project(std::vector<CameraVertex> v, std::vector<uint8_t> colours, uint8_t closing)
{
    int32_t points[14] = {};
    uint8_t out[7] = {};
    ScreenPolygon p;
    p.m = project_polygon(v.data(), static_cast<int32_t>(v.size()), colours.data(), closing, points, out);
    p.points.assign(points, points + 2 * p.m);
    p.colours.assign(out, out + p.m);
    return p;
}

TEST_F(Render3dTest, NearPlaneCutMakesATriangleOrAQuadrilateral)
{
    // One vertex in front: the vertex and two cut points projected at z = 1.
    ScreenPolygon tri = project({{0, 0, 100}, {100, 0, -100}, {-100, 50, -100}}, {10, 20, 30}, 10);
    EXPECT_EQ(tri.m, 3);
    EXPECT_EQ(tri.points, (std::vector<int32_t>{160, 120, 9960, 120, -9840, 5120}));
    EXPECT_EQ(tri.colours, (std::vector<int>{10, 14, 20}));

    // One vertex behind: four points.
    ScreenPolygon quad = project({{0, 0, 100}, {100, 0, 100}, {0, 100, -100}}, {0, 0, 0}, 0);
    EXPECT_EQ(quad.m, 4);
    EXPECT_EQ(quad.points, (std::vector<int32_t>{160, 120, 360, 120, 10360, 9920, 160, 10120}));

    EXPECT_EQ(project({{0, 0, 0}, {5, 0, -3}, {0, 5, 0}}, {0, 0, 0}, 0).m, 0);   // all behind
    // Depths from 1 are in front: nothing is cut.
    EXPECT_EQ(project({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {0, 0, 0}, 0).points,
              (std::vector<int32_t>{160, 120, 360, 120, 160, 320}));
}

TEST_F(Render3dTest, FarCoordinatesProjectWithoutOverflow)
{
    // 12,000,000 × 200 does not fit 32 bits; the 64-bit product keeps the true value.
    EXPECT_EQ(project_x(12000000, 1000), 12000000LL * 200 / 1000 + 160);
    EXPECT_EQ(project_y(-12000000, 7), -342857142 + 120);
}

// A triangle at depth 100 whose screen points (160, 100), (200, 140), (120, 140) turn
// clockwise (measured +1), or the reverse.
std::vector<CameraVertex> screen_triangle(bool clockwise)
{
    std::vector<CameraVertex> v = {{0, -10, 100}, {20, 10, 100}, {-20, 10, 100}};
    if (!clockwise) std::swap(v[1], v[2]);
    return v;
}

TEST_F(Render3dTest, WindingModesAndTheCullFlag)
{
    struct Case {
        bool clockwise;
        int32_t mode, cull;
        int32_t drawn;
        bool filled;   // the winding handed on matches the screen order (a full triangle)
    };
    const Case cases[] = {
        {true, 0, 1, 0, false}, {false, 0, 1, 1, true},  {true, 1, 1, 0, false},  {true, 0, 0, 1, true},
        {false, 0, 0, 1, true}, {true, 2, 1, 0, false},  {false, 2, 1, 1, true},  {true, 2, 0, 1, false},
        {false, 2, 0, 1, true}, {true, 3, 1, 1, true},   {false, 3, 1, 0, false}, {false, 3, 0, 1, false},
        {true, 3, 0, 1, true},  {false, 7, 1, 0, false}, {true, 7, 1, 1, true},
    };
    // Shaded fills show the winding handed on: the wrong one leaves only the edges.
    polygon_fill_style = FILL_GOURAUD;
    shade_buffer[0] = shade_buffer[1] = shade_buffer[2] = 50;
    for (const Case& c : cases) {
        clear_page0();
        vertex_shade_list = shade_buffer;
        const std::vector<CameraVertex> v = screen_triangle(c.clockwise);
        EXPECT_EQ(draw_polygon_3d(v.data(), 3, 50, c.mode, c.cull), c.drawn)
            << c.clockwise << " mode " << c.mode << " cull " << c.cull;
        const int lit = count_colour(0, 50);
        if (c.drawn && c.filled) {
            EXPECT_GT(lit, 1000) << c.clockwise << " mode " << c.mode;
        } else {
            EXPECT_LT(lit, 100) << c.clockwise << " mode " << c.mode;
        }
    }
}

TEST_F(Render3dTest, PolygonsWhollyOffOneSideAreRejectedAfterTheCull)
{
    // Counter-clockwise (passes the cull) but every x < 0.
    const CameraVertex left[3] = {{-400, -10, 100}, {-420, 10, 100}, {-380, 10, 100}};
    EXPECT_EQ(draw_polygon_3d(left, 3, 50, WINDING_MEASURED, 1), 0);
    const CameraVertex below[3] = {{0, 300, 100}, {-20, 320, 100}, {20, 320, 100}};
    EXPECT_EQ(draw_polygon_3d(below, 3, 50, WINDING_MEASURED, 1), 0);
    view_bottom_row = PANEL_VIEW_BOTTOM_ROW;   // rows 197 .. 239 are not part of the view
    const CameraVertex under_panel[3] = {{0, 80, 100}, {-20, 100, 100}, {20, 100, 100}};   // rows 200 .. 220
    EXPECT_EQ(draw_polygon_3d(under_panel, 3, 50, WINDING_MEASURED, 1), 0);
    EXPECT_EQ(count_colour(0, 50), 0);
    const CameraVertex too_many[7] = {};
    EXPECT_EQ(draw_polygon_3d(too_many, 7, 50, WINDING_MEASURED, 0), 0);
}

TEST_F(Render3dTest, ShadeListIsReadPerVertexAndResetForOtherStyles)
{
    const std::vector<CameraVertex> v = screen_triangle(false);
    polygon_fill_style = FILL_GOURAUD;
    shade_buffer[0] = shade_buffer[1] = shade_buffer[2] = 33;
    vertex_shade_list = shade_buffer;
    EXPECT_EQ(draw_polygon_3d(v.data(), 3, 7, WINDING_MEASURED, 1), 1);
    EXPECT_EQ(vertex_shade_list, shade_buffer + 3);
    EXPECT_GT(count_colour(0, 33), 1000);   // the vertex colours, not the colour argument
    EXPECT_EQ(count_colour(0, 7), 0);

    polygon_fill_style = FILL_SCREEN_DOOR;
    clear_page0();
    vertex_shade_list = shade_buffer + 5;
    EXPECT_EQ(draw_polygon_3d(v.data(), 3, 7, WINDING_MEASURED, 1), 1);
    EXPECT_EQ(vertex_shade_list, shade_buffer + 3);
    const int half = count_colour(0, 7);
    polygon_fill_style = FILL_SOLID;
    clear_page0();
    draw_polygon_3d(v.data(), 3, 7, WINDING_MEASURED, 1);
    EXPECT_NEAR(half * 2, count_colour(0, 7), 60);   // the screen door draws every other pixel
}

TEST_F(Render3dTest, DisplayWindowDrawsInTheDisplayColoursMovedAndCutToTheViewRows)
{
    ddi_viewport_active = 1;
    ddi_centre_x = 83;
    view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
    polygon_fill_style = FILL_SCREEN_DOOR;
    const std::vector<CameraVertex> v = screen_triangle(false);   // rows 100 .. 140 → 158 .. 198
    EXPECT_EQ(draw_polygon_3d(v.data(), 3, 77, WINDING_MEASURED, 1), 1);
    EXPECT_EQ(count_colour(0, 77), 0);
    EXPECT_EQ(pixel_at(0, 83, 180), COLOUR_DISPLAY_DIM);
    EXPECT_EQ(pixel_at(0, 83, 158), COLOUR_DISPLAY_BRIGHT);   // the outline's apex
    int lowest = 0, leftmost = 320, rightmost = -1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (pixel_at(0, x, y) != 0) {
                lowest = std::max(lowest, y);
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_EQ(lowest, PANEL_VIEW_BOTTOM_ROW);
    EXPECT_GE(leftmost, 43);
    EXPECT_LE(rightmost, 123);

    clear_page0();
    const CameraVertex line[2] = {{-20, 0, 100}, {20, 0, 100}};   // row 120 → 178
    draw_line_3d(line, 9, 0);
    EXPECT_EQ(pixel_at(0, 83, 178), COLOUR_DISPLAY_BRIGHT);
    EXPECT_EQ(pixel_at(0, 160, 120), 0);
}

std::vector<std::pair<int, int>> lit_pixels()
{
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (pixel_at(0, x, y) != 0) lit.emplace_back(x, y);
        }
    }
    return lit;
}

TEST_F(Render3dTest, LinesAreCutAtTheNearPlaneAndClippedToTheView)
{
    // Far ends (beyond ±8,191 on the screen) on the line y = x − 40: clipped to (41, 1) .. (279, 239).
    const CameraVertex diagonal[2] = {{-10000, -10000, 200}, {10000, 10000, 200}};
    draw_line_3d(diagonal, 9, 0);
    const auto lit = lit_pixels();
    ASSERT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) EXPECT_EQ(y, x - 40) << x;
    EXPECT_EQ(lit.front(), (std::pair<int, int>{41, 1}));
    EXPECT_EQ(lit.back(), (std::pair<int, int>{279, 239}));

    // The unclipped form leaves out a segment with a coordinate beyond ±9,999.
    clear_page0();
    draw_line_3d_unclipped(diagonal, 9, 0);
    EXPECT_TRUE(lit_pixels().empty());
    const CameraVertex shorter[2] = {{-4000, -4000, 200}, {4000, 4000, 200}};
    draw_line_3d_unclipped(shorter, 9, 0);
    EXPECT_GE(lit_pixels().size(), 239u);

    // One end behind the camera: cut at depth 1 (x = 0 there), then clipped to the view.
    clear_page0();
    const CameraVertex through[2] = {{0, 0, 99}, {0, -100, -1}};   // straight up from the centre
    draw_line_3d(through, 9, 0);
    const auto up = lit_pixels();
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.front(), (std::pair<int, int>{160, 1}));
    EXPECT_EQ(up.back(), (std::pair<int, int>{160, 120}));
    clear_page0();
    draw_line_3d_unclipped(through, 9, 0);
    EXPECT_TRUE(lit_pixels().empty());

    // Both ends off one side: nothing.
    const CameraVertex left[2] = {{-20000, -5, 100}, {-90, 40, 100}};
    draw_line_3d(left, 9, 0);
    const CameraVertex behind[2] = {{0, 0, 0}, {10, 10, -5}};
    draw_line_3d(behind, 9, 0);
    EXPECT_TRUE(lit_pixels().empty());

    // Dashed: the kit's 0x3333 pattern leaves gaps.
    const CameraVertex across[2] = {{-20000, 0, 100}, {20000, 0, 100}};
    draw_line_3d(across, 9, 1);
    const size_t dashed = lit_pixels().size();
    EXPECT_GT(dashed, 100u);
    EXPECT_LT(dashed, 220u);
}

}   // namespace
