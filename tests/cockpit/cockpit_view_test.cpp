// The cockpit view: the two overlay images, the panel copy, the frame's order and the
// throttle and fuel read-outs.
#include <algorithm>
#include <functional>

#include "cockpit/cockpit_view.h"
#include "cockpit/overlays.h"
#include "core/cockpit_state.h"
#include "core/control_tick.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"

namespace {

using CockpitViewTest = CockpitTest;

// The opaque pixels of an overlay as applied to a page cleared to colour 0 (which neither
// image uses).
std::vector<uint8_t> applied(const OverlayPlaneRoutine (&planes)[4])
{
    CockpitTest::fill_page(back_page, 0);
    apply_overlay(planes);
    return CockpitTest::page_pixels(back_page);
}

// The number of 4-connected shapes of non-zero pixels.
int shapes(std::vector<uint8_t> pixels)
{
    int count = 0;
    for (int start = 0; start < 320 * 240; ++start) {
        if (pixels[start] == 0) {
            continue;
        }
        ++count;
        std::vector<int> stack{start};
        pixels[start] = 0;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int x = p % 320, y = p / 320;
            for (const int q :
                 {x > 0 ? p - 1 : -1, x < 319 ? p + 1 : -1, y > 0 ? p - 320 : -1, y < 239 ? p + 320 : -1}) {
                if (q >= 0 && pixels[q] != 0) {
                    pixels[q] = 0;
                    stack.push_back(q);
                }
            }
        }
    }
    return count;
}

// The runs of opaque pixels of a row, as first and last column.
using Runs = std::vector<std::pair<int, int>>;
Runs runs(const std::vector<uint8_t>& pixels, int y)
{
    Runs found;
    for (int x = 0; x < 320; ++x) {
        if (pixels[y * 320 + x] != 0 && (x == 0 || pixels[y * 320 + x - 1] == 0)) {
            found.push_back({x, x});
        }
        if (pixels[y * 320 + x] != 0) {
            found.back().second = x;
        }
    }
    return found;
}

int opaque_pixels(const std::vector<uint8_t>& pixels, int plane)
{
    int count = 0;
    for (int i = 0; i < 320 * 240; ++i) {
        count += pixels[i] != 0 && (plane < 0 || i % 320 % 4 == plane);
    }
    return count;
}

TEST_F(CockpitViewTest, AnOverlayWritesExactlyItsOpaquePixelsAndTwiceIsOnce)
{
    std::vector<uint8_t> image(320 * 240);
    for (int i = 0; i < 320 * 240; ++i) {
        image[i] = (i * 7 + i / 320 * 13) % 5 == 0 ? static_cast<uint8_t>(121 + i % 119) : 0;
    }
    build_overlay(cockpit_frame_overlay, image.data());
    fill_page(1 - back_page, 5);
    fill_page(back_page, 9);
    apply_overlay(COCKPIT_FRAME_PLANES);
    const std::vector<uint8_t> once = page_pixels(back_page);
    for (int i = 0; i < 320 * 240; ++i) {
        ASSERT_EQ(once[i], image[i] != 0 ? image[i] : 9) << i % 320 << "," << i / 320;
    }
    apply_overlay(COCKPIT_FRAME_PLANES);
    EXPECT_EQ(page_pixels(back_page), once);
    EXPECT_TRUE(plain(1 - back_page, 0, 319, 0, 239, 5));
}

TEST_F(CockpitViewTest, TheGeneratedOverlaysKeepTheirPlacesAndColours)
{
    const std::vector<uint8_t> frame = applied(COCKPIT_FRAME_PLANES);
    const std::vector<uint8_t> tail = applied(REAR_VIEW_TAIL_PLANES);
    bool in_rows_105_120_155 = false;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint8_t f = frame[y * 320 + x], t = tail[y * 320 + x];
            if (f != 0) {
                ASSERT_TRUE(f >= 121 && f <= 239 && y >= 11 && y <= 197 && x >= 1 && x <= 317) << x << "," << y;
                // Nothing over the head-up display except the combiner's posts at its sides.
                ASSERT_FALSE(x > 117 && x < 203 && y >= 19 && y <= 100) << x << "," << y;
                in_rows_105_120_155 = in_rows_105_120_155 || y == 105 || y == 120 || y == 155;
            }
            if (t != 0) {
                ASSERT_TRUE(t >= 121 && t <= 239 && y >= 61) << x << "," << y;
            }
        }
    }
    EXPECT_TRUE(in_rows_105_120_155);
    // Combiner posts, glare shield and both corner pieces are there.
    for (const auto& [x, y] : {std::pair{108, 50}, {211, 50}, {44, 125}, {275, 125}, {10, 196}, {310, 196}}) {
        EXPECT_NE(frame[y * 320 + x], 0) << x << "," << y;
    }
    // The tail is one shape: fins, antenna, stabilators, and the full-width bottom rows.
    EXPECT_EQ(shapes(tail), 1);
    for (const auto& [x, y] : {std::pair{74, 61}, {270, 61}, {160, 166}, {33, 199}, {299, 203}, {0, 239}, {319, 226}}) {
        EXPECT_NE(tail[y * 320 + x], 0) << x << "," << y;
    }
    EXPECT_EQ(tail[239 * 320 + 160] != 0, true);
    EXPECT_EQ(tail[100 * 320 + 160], 0);   // between the fins
}

// The frame: the canopy bow on rows 11 to 13, the combiner's two posts on rows 14 to 103 (each
// split in two from row 100) within x 93..119 and 199..225, the glare shield's top edge on rows
// 104 to 106 and its two bands on rows 121 to 155 with their inner edges at x 48 and 272, the
// lower corner pieces on rows 181 to 197, nothing on rows 0 to 10, 156 to 180 and 198 to 239,
// and about 4,028 pixels spread evenly over the four planes. The rear view's tail: the fins'
// tips on row 61 and nothing above, the antenna on the spine (rows 166 to 176), the fins' roots
// and the fuselage between them, the stabilators' tips, the canopy sill reaching the page's
// left side from row 224 and both sides from row 226 with three chips in its bottom rows, and
// about 19,049 pixels spread evenly over the planes. Each row given exactly, each count within
// 2 %.
TEST_F(CockpitViewTest, TheFrameAndTheTailHaveTheirOutlinesRowByRow)
{
    const std::vector<uint8_t> frame = applied(COCKPIT_FRAME_PLANES);
    const struct {
        int y;
        Runs runs;
    } FRAME_ROWS[] = {
        {11, {{131, 188}}},
        {12, {{118, 200}}},
        {13, {{111, 131}, {187, 207}}},
        {104, {{112, 207}}},
        {105, {{82, 238}}},
        {106, {{76, 81}, {239, 244}}},
        {120, {{49, 81}, {239, 271}}},
        {155, {{26, 48}, {272, 294}}},
        {181, {{25, 25}, {295, 295}}},
        {197, {{1, 25}, {295, 317}}},
    };
    for (const auto& row : FRAME_ROWS) {
        EXPECT_EQ(runs(frame, row.y), row.runs) << "row " << row.y;
    }
    int rows_with_pixels = 0;
    for (int y = 0; y < 240; ++y) {
        const Runs r = runs(frame, y);
        rows_with_pixels += !r.empty();
        EXPECT_EQ(r.empty(), y < 11 || (y > 155 && y < 181) || y > 197) << "row " << y;
        if (y >= 14 && y <= 103) {
            // The combiner's posts, each split in two near its foot.
            EXPECT_EQ(r.size(), y >= 100 ? 4u : 2u) << "row " << y;
            for (const auto& [x0, x1] : r) {
                EXPECT_TRUE((x0 >= 93 && x1 <= 119) || (x0 >= 199 && x1 <= 225))
                    << "row " << y << ": " << x0 << ".." << x1;
            }
        }
        if (y >= 121 && y <= 155) {
            // The glare shield's bands, their inner edges at x 48 and 272.
            ASSERT_EQ(r.size(), 2u) << "row " << y;
            EXPECT_EQ(r[0].second, 48);
            EXPECT_EQ(r[1].first, 272);
        }
    }
    EXPECT_EQ(rows_with_pixels, 162);
    EXPECT_NEAR(opaque_pixels(frame, -1), 4028, 80);
    const int frame_planes[4] = {1031, 1040, 959, 998};
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_NEAR(opaque_pixels(frame, plane), frame_planes[plane], 30) << "plane " << plane;
    }

    const std::vector<uint8_t> tail = applied(REAR_VIEW_TAIL_PLANES);
    EXPECT_EQ(runs(tail, 61), (Runs{{73, 75}, {270, 270}}));   // the fins' tips
    EXPECT_EQ(runs(tail, 166)[1], (std::pair{160, 160}));      // the antenna's top
    EXPECT_EQ(runs(tail, 177).front().first, 90);              // the fins' roots
    EXPECT_EQ(runs(tail, 177).back().second, 245);
    for (int y = 167; y <= 176; ++y) {
        EXPECT_EQ(runs(tail, y)[1], (std::pair{159, 160})) << "row " << y;
    }
    for (int y = 186; y <= 194; ++y) {
        EXPECT_EQ(runs(tail, y), (Runs{{92, 242}})) << "row " << y;
    }
    EXPECT_EQ(runs(tail, 199).front().first, 32);   // the stabilators' tips
    EXPECT_EQ(runs(tail, 203).back().second, 300);
    EXPECT_EQ(runs(tail, 218), (Runs{{76, 247}}));
    EXPECT_NE(runs(tail, 223).front().first, 0);
    EXPECT_EQ(runs(tail, 224).front().first, 0);   // the left edge from row 224
    EXPECT_NE(runs(tail, 225).back().second, 319);
    EXPECT_EQ(runs(tail, 226), (Runs{{0, 319}}));               // both edges from row 226
    EXPECT_EQ(runs(tail, 236), (Runs{{0, 113}, {115, 319}}));   // the three chips
    EXPECT_EQ(runs(tail, 237), (Runs{{0, 118}, {120, 319}}));
    EXPECT_EQ(runs(tail, 239), (Runs{{0, 130}, {132, 319}}));
    for (int y = 0; y < 240; ++y) {
        EXPECT_EQ(runs(tail, y).empty(), y < 61) << "row " << y;
    }
    EXPECT_NEAR(opaque_pixels(tail, -1), 19049, 380);
    const int tail_planes[4] = {4769, 4756, 4756, 4768};
    for (int plane = 0; plane < 4; ++plane) {
        EXPECT_NEAR(opaque_pixels(tail, plane), tail_planes[plane], 95) << "plane " << plane;
    }
}

TEST_F(CockpitViewTest, ThePanelCoversTheFrameAndTheViewShowsThroughTheFramesHoles)
{
    fill_page(back_page, 9);
    draw_cockpit_view();
    const std::vector<uint8_t> frame = applied(COCKPIT_FRAME_PLANES);
    fill_page(back_page, 9);
    draw_cockpit_view();
    for (const PanelRect& r : PANEL_RECTANGLES) {
        for (int y : {r.miny, r.maxy}) {
            for (int x = r.minx; x <= r.maxx; ++x) {
                if (!(x >= 132 && x <= 185 && y >= 200) && !(x >= 58 && x <= 108 && y >= 154 && y <= 200) &&
                    !(x >= 210 && x <= 260 && y >= 154 && y <= 200) &&
                    !(x >= 208 && x <= 226 && y >= 127 && y <= 131)) {
                    ASSERT_EQ(px(back_page, x, y), px(COCKPIT_PAGE, x, y)) << x << "," << y;
                }
            }
        }
    }
    EXPECT_EQ(px(back_page, 108, 50), frame[50 * 320 + 108]);   // a combiner post
    EXPECT_EQ(px(back_page, 10, 196), frame[196 * 320 + 10]);   // the lower left corner piece
    EXPECT_EQ(px(back_page, 5, 50), 9);                         // no frame there
}

TEST_F(CockpitViewTest, OtherViewsAndAHiddenPanelDrawNothing)
{
    for (const auto& setup :
         std::vector<std::function<void()>>{[] { view_mode = VIEW_REAR; }, [] { cockpit_panel_shown = 0; }}) {
        view_mode = VIEW_COCKPIT;
        cockpit_panel_shown = 1;
        setup();
        engine_display_dirty = 1;
        moving_map_redraw = 1;
        const std::vector<uint8_t> pages[3] = {page_pixels(0), page_pixels(1), page_pixels(2)};
        draw_cockpit_view();
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(page_pixels(page), pages[page]) << page;
        }
        EXPECT_EQ(engine_display_dirty, 1);
        EXPECT_EQ(moving_map_redraw, 1);
    }
}

TEST_F(CockpitViewTest, AThrottleChangeIsDrawnOnTwoCallsAndTheAfterburnerLabelReplacesIt)
{
    struct Case {
        int32_t throttle;
        int digits[3];
    };
    for (const Case c : {Case{100, {1, 0, 0}}, Case{7, {0, 0, 7}}, Case{45, {0, 4, 5}}}) {
        throttle_left = c.throttle;
        afterburner_left = 0;
        engine_display_dirty = 1;
        draw_throttle_display();
        EXPECT_EQ(engine_display_dirty, 2);
        draw_throttle_display();
        EXPECT_EQ(engine_display_dirty, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(panel_digit_at(COCKPIT_PAGE, 212 + 4 * i, 125, c.digits[i])) << c.throttle << " " << i;
        }
        EXPECT_EQ(get_active_page(), back_page);
    }
    // The sign after the digits comes from the sprite rows.
    for (int y = 6; y <= 10; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(px(COCKPIT_PAGE, 224 + x, 115 + y), px(COCKPIT_PAGE, 40 + x, y));
        }
    }
    // Without the dirty flag a change waits.
    throttle_left = 50;
    draw_throttle_display();
    EXPECT_TRUE(panel_digit_at(COCKPIT_PAGE, 216, 125, 4));
    // The left afterburner shows its label over digits and sign.
    afterburner_left = 100;
    engine_display_dirty = 1;
    draw_throttle_display();
    for (int y = 0; y <= 4; ++y) {
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(px(COCKPIT_PAGE, 212 + x, 121 + y), px(COCKPIT_PAGE, 108 + x, y));
        }
    }
}

TEST_F(CockpitViewTest, FuelShowsFiveDigitsOfTheSelectedTank)
{
    struct Case {
        int32_t tank, internal, external;
        int digits[5];
    };
    for (const Case c : {Case{0, 12345, 0, {1, 2, 3, 4, 5}}, Case{0, 950, 1900, {0, 0, 9, 5, 0}},
                         Case{1, 950, 1900, {0, 1, 9, 0, 0}}}) {
        tank_select = c.tank;
        internal_fuel = c.internal;
        external_fuel = c.external;
        draw_fuel_display();
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(panel_digit_at(back_page, 208 + 4 * i, 131, c.digits[i])) << c.internal << " " << i;
        }
    }
}

TEST_F(CockpitViewTest, TheRearViewShowsTheTailOnlyWithThePanelFlag)
{
    const std::vector<uint8_t> tail = applied(REAR_VIEW_TAIL_PLANES);
    for (int32_t panel : {1, 0}) {
        std::vector<uint8_t> drawn;
        fly([&](int frame) {
            if (frame == 2) {
                cockpit_panel_shown = panel;
                key_events[SCAN_F1 + 1].store(1);   // F2
            }
            if (frame == 4) {
                drawn = page_pixels(1 - back_page);   // the page just drawn, now on show
                end_flight = 1;
            }
        });
        int tail_pixels = 0;
        for (int i = 0; i < 320 * 240; ++i) {
            tail_pixels += tail[i] != 0 && drawn[i] == tail[i];
        }
        if (panel != 0) {
            EXPECT_EQ(tail_pixels, std::count_if(tail.begin(), tail.end(), [](uint8_t p) { return p != 0; }));
        } else {
            EXPECT_LT(tail_pixels, 1000);
        }
        prepare_flight();
    }
}

}   // namespace

namespace {

TEST_F(CockpitViewTest, TheCockpitPaletteAndTheRearViewPaletteKeepTheirRules)
{
    uint8_t cockpit[768], rear[768];
    ASSERT_EQ(read_pcx_palette("cockpit.pcx", cockpit), 0);
    const std::vector<uint8_t> rear_file = read_bytes("backview.pal");
    ASSERT_EQ(rear_file.size(), 768u);
    std::memcpy(rear, rear_file.data(), 768);
    auto black = [](const uint8_t* p, int i) { return p[3 * i] == 0 && p[3 * i + 1] == 0 && p[3 * i + 2] == 0; };
    const std::vector<uint8_t> tail = applied(REAR_VIEW_TAIL_PLANES);
    bool tail_uses[256] = {};
    for (uint8_t p : tail) {
        tail_uses[p] = true;
    }
    for (int i = 1; i < 256; ++i) {
        // The merge keeps the scenery colours and puts back whatever the rear view changed.
        EXPECT_EQ(black(cockpit, i), i < 120) << i;
        // The rear view defines its tail's colours and nothing else.
        EXPECT_EQ(black(rear, i), !(i >= 160 && i <= 239)) << i;
        EXPECT_FALSE(tail_uses[i] && black(rear, i)) << i;
    }
    // The three lamp pairs are six different colours.
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            EXPECT_NE(lamp_colours[a], lamp_colours[b]);
        }
    }
}

}   // namespace
