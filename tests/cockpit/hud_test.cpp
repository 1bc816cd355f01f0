// The head-up display's flight data, drawn on a cleared page and read back digit by digit.
#include <array>
#include <tuple>

#include "cockpit/hud.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

class HudTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        player_y = -6;
        airspeed = 0;
        load_factor = 10;
        vertical_speed = 0;
        player_pitch = player_roll = player_heading = 0;
        waypoint_bearing = 0;
    }
    // The flight data on back_page cleared to colour 0.
    void draw()
    {
        fill_page(back_page, 0);
        set_active_page(back_page);
        draw_hud_flight_data();
    }
    bool digit(int x, int y, int d) { return hud_digit_at(back_page, x, y, d); }
    bool blank(int minx, int maxx, int miny, int maxy) { return plain(back_page, minx, maxx, miny, maxy, 0); }
    bool ink(int x, int y) { return px(back_page, x, y) == COLOUR_HUD; }
};

TEST_F(HudTest, ReadOutsFollowTheirDigitRules)
{
    struct Case {
        int32_t y, airspeed, g, vs;
        std::vector<std::tuple<int, int, int>> digits;   // x, row, digit
        std::vector<std::array<int, 4>> blanks;          // areas without ink
        std::vector<std::pair<int, int>> points;         // points in HUD ink
    };
    const Case cases[] = {
        // On the ground at rest: altitude 0, airspeed 0, G 1.0, vertical speed 0.00, Mach .00.
        {-6,
         0,
         10,
         0,
         {{201, 58, 0}, {118, 58, 0}, {129, 93, 1}, {135, 93, 0}, {125, 100, 0}, {131, 86, 0}},
         {{185, 199, 54, 58}, {122, 133, 54, 58}, {125, 127, 82, 86}, {118, 120, 98, 98}, {121, 123, 96, 100}},
         {{129, 86}, {133, 93}, {129, 100}}},
        // 10,006 ft, 1,000 knots (1,687 ft/s), 9.5 g shown as 9.0, 500 ft/min down.
        {-10006,
         1687,
         95,
         -50,
         {{185, 58, 1},
          {189, 58, 0},
          {193, 58, 0},
          {197, 58, 0},
          {201, 58, 0},
          {118, 58, 1},
          {122, 58, 0},
          {126, 58, 0},
          {130, 58, 0},
          {129, 93, 9},
          {135, 93, 0},
          {125, 100, 0},
          {131, 100, 5},
          {135, 100, 0}},
         {{121, 123, 96, 100}, {126, 127, 91, 91}},
         {{118, 98}, {119, 98}}},
        // -2.3 g with its minus sign; Mach 0.85 at sea level has no leading digit, 1.23 has one.
        {-6,
         949,
         -23,
         1230,
         {{129, 93, 2}, {135, 93, 3}, {131, 86, 8}, {135, 86, 5}, {121, 100, 1}, {125, 100, 2}},
         {{125, 127, 82, 86}},
         {{126, 91}, {127, 91}}},
        {-6, 1373, 10, 0, {{125, 86, 1}, {131, 86, 2}, {135, 86, 3}}, {}, {}},
    };
    for (const Case& c : cases) {
        player_y = c.y;
        airspeed = c.airspeed;
        load_factor = c.g;
        vertical_speed = c.vs;
        draw();
        for (const auto& [x, y, d] : c.digits) {
            EXPECT_TRUE(digit(x, y, d)) << c.y << " " << c.airspeed << ": " << d << " at " << x << "," << y;
        }
        for (const auto& b : c.blanks) {
            EXPECT_TRUE(blank(b[0], b[1], b[2], b[3])) << c.y << " " << c.airspeed << ": " << b[0] << "," << b[2];
        }
        for (const auto& [x, y] : c.points) {
            EXPECT_TRUE(ink(x, y)) << c.y << " " << c.airspeed << ": " << x << "," << y;
        }
    }
}

TEST_F(HudTest, TheHeadingTapeMarksFiveDegreesAndLabelsEveryTen)
{
    struct Case {
        int16_t heading;
        int mark_x;        // where the mark at or below the heading lands
        int first_label;   // tens of degrees of the label of the first labelled mark
    };
    for (const Case c : {Case{0, 160, 0}, Case{-1, 160, 0}, Case{910, 160, 1}, Case{16384, 160, 9}}) {
        player_heading = c.heading;
        waypoint_bearing = c.heading;
        draw();
        EXPECT_TRUE(ink(c.mark_x, 27) && ink(c.mark_x, 28)) << c.heading;
        EXPECT_TRUE(ink(c.mark_x - 17, 27) && ink(c.mark_x + 17, 27) && ink(c.mark_x + 34, 27)) << c.heading;
        // The index under the tape.
        EXPECT_TRUE(ink(160, 29) && ink(159, 30) && ink(161, 30) && ink(160, 31)) << c.heading;
    }
    // Headings 0 and -1 both put 0 at the centre (labels 0 and 0) and 10 two marks right;
    // 355 and 5 have no labels.
    for (int16_t heading : {0, -1}) {
        player_heading = heading;
        draw();
        EXPECT_TRUE(digit(157, 25, 0) && digit(161, 25, 0)) << heading;
        EXPECT_TRUE(digit(191, 25, 0) && digit(195, 25, 1)) << heading;
        EXPECT_TRUE(blank(140, 146, 21, 25)) << heading;
        EXPECT_TRUE(blank(174, 180, 21, 25)) << heading;
    }
    player_heading = 16384;   // reads 90: labels 0 and 9
    draw();
    EXPECT_TRUE(digit(157, 25, 0) && digit(161, 25, 9));
    EXPECT_EQ(heading_degrees(16384), 90);
    EXPECT_EQ(heading_degrees(-182), 359);
}

TEST_F(HudTest, TheWaypointCaretIsPinnedBeyondTwentyTwoDegreesAndTheBearingFollows)
{
    struct Case {
        int32_t relative;
        int x;
    };
    for (const Case c : {Case{0, 160}, Case{5000, 201}, Case{-5000, 119}, Case{2000, 160 + hud_tangent(2000)},
                         Case{-2000, 160 + hud_tangent(-2000)}, Case{3000, 201}, Case{30000, 201}, Case{-30000, 119}}) {
        player_heading = 3000;
        waypoint_bearing = static_cast<int16_t>(3000 + c.relative);
        draw();
        EXPECT_TRUE(ink(c.x - 1, 27) && ink(c.x, 28) && ink(c.x + 1, 27)) << c.relative;
    }
    // The bearing to the current waypoint, for the next frame's caret.
    player_x = waypoint_x[current_waypoint] - 5000;
    player_z = waypoint_z[current_waypoint];
    draw();
    EXPECT_EQ(waypoint_bearing, 16384);
}

TEST_F(HudTest, TheLadderStaysLevelWithinTwoDegreesOfRoll)
{
    player_roll = 0;
    draw();
    const std::vector<uint8_t> level = page_pixels(back_page);
    // The horizon bar's right half, solid, and its outer end tick; the -10 degree bar 35 rows
    // below, dashed, bent up at its ends, with its label.
    for (int x = 165; x <= 174; ++x) {
        EXPECT_TRUE(ink(x, 63)) << x;
    }
    EXPECT_TRUE(ink(174, 64) && ink(174, 66));
    int dashes = 0;
    for (int y = 94; y <= 98; ++y) {
        for (int x = 147; x <= 155; ++x) {
            dashes += ink(x, y);
        }
    }
    EXPECT_GT(dashes, 2);
    EXPECT_LT(dashes, 9);   // a solid line would fill all nine columns
    EXPECT_TRUE(image_at(back_page, 138, 99, cockpit_glyph_tables.entries[11], 6, 5));
    for (int16_t roll : {363, -363}) {
        player_roll = roll;
        draw();
        EXPECT_EQ(page_pixels(back_page), level) << roll;
    }
    player_roll = 546;   // 3 degrees
    draw();
    EXPECT_NE(page_pixels(back_page), level);
}

// At a pitch where a bar stands at the boresight row: its outer segment falls by the bar's
// slant over 9 pixels (4 for the +10 and +20 degree bars, a rise of 4 for the -10 degree bar),
// then the solid 3-pixel end tick goes down from its outer end, on both halves.
TEST_F(HudTest, TheTenDegreeBarsSlantByFourPixels)
{
    struct Case {
        int16_t pitch;
        int slant;   // rows from the inner to the outer end
        bool dashed;
    };
    constexpr int ROW = 63;
    for (const Case c : {Case{1820, 4, false}, Case{-1820, -4, true}, Case{3640, 4, false}}) {
        player_pitch = c.pitch;
        draw();
        for (int side : {-1, 1}) {
            const int inner = 160 + 5 * side, outer = 160 + 14 * side;
            EXPECT_TRUE(ink(outer, ROW + c.slant) && ink(outer, ROW + c.slant + 3)) << c.pitch << " " << side;
            EXPECT_FALSE(ink(outer, ROW + c.slant - 1)) << c.pitch << " " << side;
            EXPECT_FALSE(ink(outer, ROW + c.slant + 4)) << c.pitch << " " << side;
            if (!c.dashed) {
                EXPECT_TRUE(ink(inner, ROW)) << c.pitch << " " << side;
                for (int x = inner; x != outer; x += side) {
                    bool column = false;
                    for (int y = ROW; y <= ROW + c.slant; ++y) {
                        column = column || ink(x, y);
                    }
                    EXPECT_TRUE(column) << c.pitch << " " << side << " x " << x;
                }
            }
        }
    }
}

}   // namespace
