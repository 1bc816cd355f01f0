// The moving map: what a full redraw draws, when it redraws, and the world's edges.
#include "cockpit/cockpit_view.h"
#include "cockpit/moving_map.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/core/flight_fixture.h"

namespace {

class MovingMapTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        std::memset(world_map, '$', sizeof world_map);   // every cell a full block
        place_camera(HOME_CX, HOME_CZ);
        view_camera.sin_heading = 0;
        view_camera.cos_heading = 16384;
        waypoint_bearing = 16384;   // the dot due east
        set_active_page(back_page);
    }
    static void place_camera(int cx, int cz)
    {
        view_camera.x = cell_centre(cx);
        view_camera.z = cell_centre(cz);
        camera_cell_offset = cell_code_offset(cx, cz);
    }
    // The 3 x 3 pattern at a cell's screen point on a page, as a glyph mask.
    static uint16_t cell_pattern(int page, int dc, int dr)
    {
        uint16_t mask = 0;
        for (int bit = 0; bit < 9; ++bit) {
            if (px(page, MAP_CENTRE_X + 3 * dc + bit % 3 - 1, MAP_CENTRE_Y + 3 * dr + bit / 3 - 1) ==
                COLOUR_DISPLAY_DIM) {
                mask = static_cast<uint16_t>(mask | 1u << bit);
            }
        }
        return mask;
    }
    static std::vector<uint8_t> map_area(int page)
    {
        std::vector<uint8_t> pixels;
        for (int y = MAP_MINY; y <= MAP_MAXY; ++y) {
            for (int x = MAP_MINX; x <= MAP_MAXX; ++x) {
                pixels.push_back(px(page, x, y));
            }
        }
        return pixels;
    }
    static void paint_map(int colour)
    {
        for (int page : {0, 1}) {
            set_active_page(page);
            set_color(colour);
            draw_filled_rect(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY);
        }
        set_active_page(back_page);
    }
};

TEST_F(MovingMapTest, TheGlyphsOfSomeCellCodes)
{
    EXPECT_EQ(moving_map_glyph('M'), 0x1FF);
    EXPECT_EQ(moving_map_glyph('$'), 0x1FF);
    EXPECT_EQ(moving_map_glyph('N'), 0);
    EXPECT_EQ(moving_map_glyph(16), 0);                              // bit 4 adds nothing
    EXPECT_EQ(moving_map_glyph(1), 0b000'010'101 | 0b001'000'000);   // X.X / .X. / X..
    EXPECT_EQ(moving_map_glyph(5), 0b101'010'101);                   // bits 0 and 2: X.X / .X. / X.X
    EXPECT_EQ(moving_map_glyph(' '), 0b001'011'111);                 // XXX / XX. / X..
    EXPECT_EQ(moving_map_glyph('A'), moving_map_glyph('.'));
    EXPECT_EQ(moving_map_glyph(200), 0);
}

TEST_F(MovingMapTest, AFullRedrawDrawsTheCellsFrameAndMarkersAlikeOnBothPages)
{
    world_map[cell_code_offset(HOME_CX + 2, HOME_CZ)] = ' ';
    world_map[cell_code_offset(HOME_CX, HOME_CZ - 3)] = 'N';   // nothing: three cells south
    moving_map_redraw = 1;
    draw_moving_map();
    EXPECT_EQ(moving_map_redraw, 0);
    EXPECT_EQ(map_markers_redraw, 0);
    EXPECT_EQ(cell_pattern(back_page, 0, 0), 0x1FF);   // the camera's own cell
    EXPECT_EQ(cell_pattern(back_page, 2, 0), moving_map_glyph(' '));
    EXPECT_EQ(cell_pattern(back_page, 0, 3), 0);
    EXPECT_EQ(cell_pattern(back_page, -8, -8), 0x1FF);
    // The own-aircraft circle, the heading line north and the waypoint dot east.
    EXPECT_EQ(px(back_page, MAP_CENTRE_X + 4, MAP_CENTRE_Y), COLOUR_HUD);
    EXPECT_EQ(px(back_page, MAP_CENTRE_X, MAP_CENTRE_Y - 10), COLOUR_HUD);
    EXPECT_EQ(px(back_page, MAP_CENTRE_X + 16, MAP_CENTRE_Y), COLOUR_HUD);
    // The frame from the sprite rows, its hole showing the cells.
    int frame_pixels = 0;
    for (int y = 0; y <= 34; ++y) {
        for (int x = 240; x <= 284; ++x) {
            if (px(COCKPIT_PAGE, x, y) != 0) {
                ++frame_pixels;
                ASSERT_EQ(px(back_page, x - 104, y + 205), px(COCKPIT_PAGE, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(frame_pixels, 50);
    EXPECT_EQ(map_area(1 - back_page), map_area(back_page));
    // The marker-free copy on the cockpit page.
    EXPECT_EQ(px(COCKPIT_PAGE, MAP_CENTRE_X, MAP_CENTRE_Y - 10), COLOUR_DISPLAY_DIM);
    EXPECT_EQ(px(COCKPIT_PAGE, MAP_CENTRE_X + 4, MAP_CENTRE_Y), COLOUR_HUD);
}

TEST_F(MovingMapTest, OnlyANewCellOrAMovedMarkerRedraws)
{
    moving_map_redraw = 1;
    draw_moving_map();
    paint_map(7);
    draw_moving_map();               // nothing changed
    view_camera.x += 3000;           // within the same cell
    view_camera.sin_heading = 100;   // less than a pixel at 7 pixels
    draw_moving_map();
    EXPECT_EQ(px(back_page, MAP_CENTRE_X, MAP_CENTRE_Y), 7);
    EXPECT_EQ(px(1 - back_page, MAP_CENTRE_X, MAP_CENTRE_Y), 7);

    // A turn to the east moves the heading line: only the markers' part is redrawn, from the
    // cockpit page's marker-free map, on both pages.
    view_camera.sin_heading = 16384;
    view_camera.cos_heading = 0;
    draw_moving_map();
    EXPECT_EQ(map_markers_redraw, 0);
    EXPECT_EQ(px(back_page, MAP_CENTRE_X + 10, MAP_CENTRE_Y), COLOUR_HUD);
    EXPECT_EQ(px(back_page, MAP_CENTRE_X, MAP_CENTRE_Y - 10), COLOUR_DISPLAY_DIM);
    EXPECT_EQ(px(1 - back_page, MAP_CENTRE_X + 10, MAP_CENTRE_Y), COLOUR_HUD);
    EXPECT_EQ(px(back_page, MAP_MINX, MAP_MINY), 7);

    // The next cell redraws everything once.
    place_camera(HOME_CX + 1, HOME_CZ);
    draw_moving_map();
    EXPECT_NE(px(back_page, MAP_MINX, MAP_MINY), 7);
    EXPECT_EQ(map_area(1 - back_page), map_area(back_page));
    paint_map(7);
    draw_moving_map();
    EXPECT_EQ(px(back_page, MAP_MINX, MAP_MINY), 7);
}

TEST_F(MovingMapTest, BeyondTheWorldsEdgeTheMapIsPlainBackgroundAndPanningMovesTheCells)
{
    place_camera(2, 60);
    moving_map_redraw = 1;
    draw_moving_map();
    EXPECT_EQ(cell_pattern(back_page, -2, 0), 0x1FF);   // column 0
    EXPECT_EQ(cell_pattern(back_page, -3, 0), 0);       // column -1
    EXPECT_TRUE(plain(back_page, MAP_CENTRE_X - 10, MAP_CENTRE_X - 8, MAP_CENTRE_Y - 1, MAP_CENTRE_Y + 1,
                      COLOUR_DISPLAY_BACKGROUND));
    // One cell west: column 0 sits next to the centre, whose circle stays in the middle.
    moving_map_pan_x = -1;
    moving_map_redraw = 1;
    draw_moving_map();
    EXPECT_EQ(cell_pattern(back_page, -1, -3), 0x1FF);
    EXPECT_EQ(cell_pattern(back_page, -2, -3), 0);
    EXPECT_EQ(px(back_page, MAP_CENTRE_X + 4, MAP_CENTRE_Y), COLOUR_HUD);
    // The north edge: rows beyond map row 126 are not drawn.
    moving_map_pan_x = 0;
    place_camera(60, 125);
    moving_map_redraw = 1;
    draw_moving_map();
    EXPECT_EQ(cell_pattern(back_page, 3, -1), 0x1FF);   // row 126
    EXPECT_EQ(cell_pattern(back_page, 3, -2), 0);       // row 127
}

}   // namespace
