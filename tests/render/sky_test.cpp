// The horizon fills and bands by detail, the off-screen fills, the sun, the moon and the
// stars by time of day and under the overcast deck.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "core/angles.h"
#include "core/config.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "platform/input.h"
#include "render/camera_state.h"
#include "render/sky.h"
#include "tests/render/render3d_fixture.h"

namespace {

class SkyTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        time_of_day = 3;
        sky_state = 1;
    }
    static std::vector<int> column(int x)
    {
        std::vector<int> c;
        for (int y = 0; y < 240; ++y) c.push_back(pixel_at(0, x, y));
        return c;
    }
};

TEST_F(SkyTest, LevelHorizonAtEachDetail)
{
    struct Case {
        int32_t detail, altitude;
        std::set<int> band_colours;
        int sky;
        bool line;
    };
    const Case cases[] = {
        {3, 2000, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1, true},
        {3, 500, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 1, false},
        {2, 2000, {2, 3, 4, 5, 6, 7}, 1, false},
        {1, 2000, {}, 2, false},
    };
    for (const Case& c : cases) {
        clear_page0();
        scenery_detail = c.detail;
        place_camera(0, -c.altitude, 0, 0, 0, 0);
        draw_horizon();
        for (int x : {0, 160, 319}) {
            const std::vector<int> col = column(x);
            EXPECT_EQ(col[0], 0);   // row 0 stays black
            EXPECT_EQ(col[1], c.sky) << c.detail;
            EXPECT_EQ(col[90], c.sky) << c.detail;
            EXPECT_EQ(col[123], COLOUR_GROUND);
            EXPECT_EQ(col[239], COLOUR_GROUND);
            EXPECT_EQ(col[120], c.line ? COLOUR_HORIZON_LINE : COLOUR_GROUND) << c.detail << " " << c.altitude;
            // Bands: every colour once, brighter toward the horizon, within 26 rows of it.
            std::set<int> seen;
            for (int y = 91; y < 120; ++y) {
                if (col[y] != c.sky) seen.insert(col[y]);
                if (y > 91 && col[y - 1] != c.sky) {
                    EXPECT_GE(col[y], col[y - 1]) << y;
                }
            }
            EXPECT_EQ(seen, c.band_colours) << c.detail;
            if (!c.band_colours.empty()) {
                EXPECT_EQ(col[119], *c.band_colours.rbegin());
            }
        }
    }
}

TEST_F(SkyTest, PitchMovesTheHorizonRollTiltsIt)
{
    scenery_detail = 1;
    // Looking 10° up with roll 0: the horizon stays level, tan 10° × 200 rows below the centre.
    place_camera(0, -2000, 0, 0, 1820, 0);
    draw_horizon();
    const int64_t row = ((16384LL * sine_of(1820)) >> 14) * 200 / cosine_of(1820) + 120;
    EXPECT_EQ(row, 155);
    for (int x : {0, 100, 160, 319}) {
        EXPECT_EQ(pixel_at(0, x, row - 1), COLOUR_SKY_HIGH) << x;
        EXPECT_EQ(pixel_at(0, x, row + 1), COLOUR_GROUND) << x;
    }
    // Rolled right, the horizon drops on the left... and rises on the right.
    clear_page0();
    place_camera(0, -2000, 0, 0, 0, 2000);
    draw_horizon();
    EXPECT_EQ(pixel_at(0, 20, 120), COLOUR_SKY_HIGH);
    EXPECT_EQ(pixel_at(0, 300, 120), COLOUR_GROUND);
    EXPECT_EQ(pixel_at(0, 160, 117), COLOUR_SKY_HIGH);
    EXPECT_EQ(pixel_at(0, 160, 123), COLOUR_GROUND);
}

TEST_F(SkyTest, HorizonOffScreenFillsTheWholeView)
{
    struct Case {
        int32_t detail, pitch, colour;
    };
    const Case cases[] = {{3, 16000, COLOUR_SKY}, {1, 16000, COLOUR_SKY_HIGH}, {3, -16000, COLOUR_GROUND}};
    for (const Case& c : cases) {
        clear_page0();
        scenery_detail = c.detail;
        time_of_day = 2;   // the sun is not in view
        place_camera(0, -2000, 0, 0, c.pitch, 0);
        draw_horizon();
        EXPECT_EQ(count_colour(0, static_cast<uint8_t>(c.colour)), 320 * 239) << c.pitch;
    }
    // With the panel shown only the rows above it are filled.
    clear_page0();
    view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
    draw_horizon();
    EXPECT_EQ(count_colour(0, COLOUR_GROUND), 320 * 196);
}

TEST_F(SkyTest, SunStarsAndMoonByTimeOfDay)
{
    scenery_detail = 3;
    place_camera(0, -2000, 0, 0, 16384, 0);   // straight up, top of the screen to the south
    // Midday sun (100, −300, −50): centre at (226, 87), radius 15, colour 114.
    draw_horizon();
    EXPECT_EQ(pixel_at(0, 226, 87), 114);
    EXPECT_EQ(pixel_at(0, 226 + 15, 87), 114);
    EXPECT_EQ(pixel_at(0, 226 + 17, 87), COLOUR_SKY);
    // Stars: (100, −300, 50) at (226, 153).
    clear_page0();
    time_of_day = 1;   // the dawn sun is far off to the east
    draw_horizon();
    draw_star_field();
    EXPECT_EQ(pixel_at(0, 226, 153), COLOUR_STAR);
    EXPECT_EQ(count_colour(0, 115), 0);
    EXPECT_EQ(pixel_at(0, 94, 54), COLOUR_STAR);    // (−100, −300, −100)
    EXPECT_EQ(pixel_at(0, 94, 220), COLOUR_STAR);   // (−100, −300, 150)
    EXPECT_EQ(count_colour(0, COLOUR_STAR), 3);     // the others lie outside the view

    // Under the overcast deck: no stars, no sun.
    clear_page0();
    sky_state = 2;
    time_of_day = 3;
    draw_horizon();
    draw_star_field();
    EXPECT_EQ(count_colour(0, COLOUR_STAR), 0);
    EXPECT_EQ(count_colour(0, COLOUR_SKY), 320 * 239);
    sky_state = 1;

    // The low sun of dusk (−1,400, −100, −600) seen looking due west: Z = 1,400, X = −600
    // (north is to the right) and Y = −100, so the centre lies at 160 − 85 = 75 and 14 rows
    // above the centre row; colour 115, radius 17.
    clear_page0();
    time_of_day = 5;
    place_camera(0, -2000, 0, -16384, 0, 0);
    draw_horizon();
    const int sun_y = view_centre_row - 14;
    EXPECT_EQ(pixel_at(0, 75, sun_y), 115);
    EXPECT_EQ(pixel_at(0, 75 - 17, sun_y), 115);
    EXPECT_EQ(pixel_at(0, 75 + 17, sun_y), 115);
    EXPECT_NE(pixel_at(0, 75 - 19, sun_y), 115);
    EXPECT_NE(pixel_at(0, 75 + 19, sun_y), 115);
    EXPECT_EQ(pixel_at(0, 75, sun_y - 17), 115);

    // The moon (−100, −100, −50): the 21 × 29 image with its lower-left corner 15 left of and
    // 13 below the projected point. Looking due west, level: Z = 100, X = −50 and Y = −100,
    // so the point lies at x = 160 − 100 = 60, 200 rows above the centre row; a centre row
    // low on the page brings it into view.
    clear_page0();
    time_of_day = 6;
    std::memset(moon_image, 200, sizeof moon_image);
    place_camera(0, -2000, 0, -16384, 0, 0);
    const int32_t centre_row = view_centre_row;
    view_centre_row = 230;
    draw_horizon();
    view_centre_row = centre_row;
    EXPECT_EQ(count_colour(0, 200), 21 * 29);
    EXPECT_EQ(pixel_at(0, 60 - 15, 30 + 13), 200);   // lower left
    EXPECT_EQ(pixel_at(0, 60 + 5, 30 - 15), 200);    // upper right
    EXPECT_NE(pixel_at(0, 60 - 16, 30 + 13), 200);
    EXPECT_NE(pixel_at(0, 60 - 15, 30 + 14), 200);

    // In a view pitched up toward it (heading −21,000, pitch 6,000), where the point is
    // derived here in floating point from the camera's angles; the short direction vector
    // leaves the game's integer projection within 2 pixels of it.
    clear_page0();
    const int32_t heading = -21000, pitch = 6000;
    place_camera(0, -2000, 0, heading, pitch, 0);
    draw_horizon();
    const double h = heading * std::numbers::pi / 32768.0, p = pitch * std::numbers::pi / 32768.0;
    const double v[3] = {-100, -100, -50};
    const double forward = std::sin(h) * std::cos(p) * v[0] - std::sin(p) * v[1] + std::cos(h) * std::cos(p) * v[2];
    const double right = std::cos(h) * v[0] - std::sin(h) * v[2];
    const double down = std::sin(h) * std::sin(p) * v[0] + std::cos(p) * v[1] + std::cos(h) * std::sin(p) * v[2];
    const double moon_x = 160 + right * 200 / forward, moon_y = view_centre_row + down * 200 / forward;
    int left = 320, right_edge = -1, top = 240, bottom = -1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (pixel_at(0, x, y) != 200) continue;
            left = std::min(left, x);
            right_edge = std::max(right_edge, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_EQ(count_colour(0, 200), 21 * 29);
    EXPECT_EQ(right_edge - left + 1, 21);
    EXPECT_EQ(bottom - top + 1, 29);
    EXPECT_NEAR(left + 15, moon_x, 2.0);
    EXPECT_NEAR(bottom - 13, moon_y, 2.0);
}

}   // namespace
