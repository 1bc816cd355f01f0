// The replay panel: the button table, the keyboard selection with its Shift latch, the cursor,
// the lit looks and the text boxes; and the recording-name editor in the name box.
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <string>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/run_game.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "tests/core/flight_fixture.h"   // CallbackHost
#include "tests/core/startup_fixture.h"
#include "tests/replay/replay_fixture.h"

namespace {

constexpr uint8_t GLYPH_INK = 247;

class ReplayPanelTest : public ReplayTest {
protected:
    void SetUp() override
    {
        ReplayTest::SetUp();
        machine_start(&host_);
        set_video_mode(22);
        clear_key_events();
        panel_shift_latch = 0;
        mouse_present = 0;
        frame_clock_ticks = REFERENCE_FRAME_TICKS;   // one 8-tick frame a call
        // Every glyph a full 3 x 5 block in the ink colour, except the blank; '5' has a hole
        // in its middle so that the recoloured text shows the glyph's own shape. The font the
        // game cut is put back at the end.
        std::memcpy(kept_caption_font_, caption_font, sizeof caption_font);
        std::memset(caption_font, GLYPH_INK, sizeof caption_font);
        std::memset(caption_font[0], 0, SMALL_GLYPH_BYTES);
        caption_font['5' - 32][7] = 0;
    }
    void TearDown() override
    {
        host_.on_pump = nullptr;
        std::memcpy(caption_font, kept_caption_font_, sizeof caption_font);
        clear_key_events();
        panel_shift_latch = 0;
        mouse_present = 0;
        reset_frame_time();
        ReplayTest::TearDown();
    }

    static int pixel(int page, int x, int y) { return video_page_pixel(page, x, y); }
    static void fill(int page, int colour)
    {
        set_active_page(page);
        set_color(colour);
        draw_filled_rect(0, 319, 0, 239);
    }
    // A key goes down and the tick interrupt latches the press.
    static void press(int scan)
    {
        key_down_table.set(scan, 1);
        key_events[scan] = 1;
    }
    static void release_all()
    {
        for (int s = 0; s < 128; ++s) {
            key_down_table.set(s, 0);
        }
        clear_key_events();
    }

    // Feeds key strokes (down and up) to the program, one every other host pump from the third
    // pump on, so that they arrive while the editor polls.
    void type_later(std::vector<std::pair<uint8_t, bool>> keys)   // scan code, with Shift
    {
        pending_.assign(keys.begin(), keys.end());
        pumps_ = 0;
        host_.on_pump = [this]() {
            if (pending_.empty() || ++pumps_ < 3 || pumps_ % 2 != 0) {
                return;
            }
            const auto [scan, shifted] = pending_.front();
            pending_.pop_front();
            if (shifted) {
                input_key_event(0x2A, true);
            }
            input_key_event(scan, true);
            input_key_event(scan, false);
            if (shifted) {
                input_key_event(0x2A, false);
            }
        };
    }

    CallbackHost host_;
    uint8_t kept_caption_font_[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
    std::deque<std::pair<uint8_t, bool>> pending_;
    int pumps_ = 0;
};

// Scan codes of the keys the editor tests type.
constexpr uint8_t K_A = 0x1E, K_B = 0x30, K_C = 0x2E, K_L = 0x26, K_O = 0x18, K_1 = 0x02, K_MINUS = 0x0C, K_DOT = 0x34,
                  K_SLASH = 0x35, K_SPACE = 0x39, K_BACKSPACE = 0x0E, K_ENTER = 0x1C, K_ESC = 0x01;

}   // namespace

TEST_F(ReplayPanelTest, TheButtonTableHoldsTheFortyRectanglesWithBordersInside)
{
    // x1, x2, y1, y2 of every button, as the panel picture lays them out.
    const int32_t table[PANEL_BUTTON_COUNT][4] = {
        {3, 34, 225, 235},    {36, 58, 212, 222},   {36, 58, 225, 235},   {65, 76, 194, 204},   {78, 89, 194, 204},
        {91, 102, 194, 204},  {104, 115, 194, 204}, {117, 128, 194, 204}, {130, 141, 194, 204}, {143, 154, 194, 204},
        {156, 167, 194, 204}, {169, 180, 194, 204}, {65, 149, 207, 215},  {65, 149, 217, 225},  {65, 149, 227, 235},
        {184, 225, 160, 170}, {184, 225, 173, 183}, {184, 225, 186, 196}, {184, 225, 199, 209}, {184, 225, 212, 222},
        {184, 225, 225, 235}, {229, 270, 160, 170}, {229, 270, 173, 183}, {229, 270, 186, 196}, {246, 254, 211, 219},
        {236, 244, 216, 224}, {256, 264, 216, 224}, {246, 254, 221, 229}, {274, 315, 160, 170}, {276, 283, 183, 201},
        {285, 293, 183, 191}, {285, 293, 193, 201}, {295, 303, 183, 191}, {295, 303, 193, 201}, {305, 313, 183, 191},
        {305, 313, 193, 201}, {291, 299, 214, 222}, {281, 289, 219, 227}, {301, 309, 219, 227}, {291, 299, 224, 232},
    };
    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        const int32_t x1 = table[b][0], x2 = table[b][1], y1 = table[b][2], y2 = table[b][3];
        EXPECT_EQ(find_panel_button(x1, y1), b);
        EXPECT_EQ(find_panel_button(x2, y2), b);
        EXPECT_EQ(find_panel_button(x1, y2), b);
        EXPECT_EQ(find_panel_button(x2, y1), b);
        EXPECT_NE(find_panel_button(x1 - 1, y1), b);
        EXPECT_NE(find_panel_button(x2 + 1, y2), b);
        EXPECT_NE(find_panel_button(x1, y1 - 1), b);
        EXPECT_NE(find_panel_button(x2, y2 + 1), b);
    }
    // Every point of the screen lies on one button at most, and the table's lit looks all lie
    // within rows 60 to 135 of page 2.
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            int on = 0;
            for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
                on += x >= table[b][0] && x <= table[b][1] && y >= table[b][2] && y <= table[b][3];
            }
            ASSERT_LE(on, 1) << x << "," << y;
            if (on == 0) {
                ASSERT_EQ(find_panel_button(x, y), -1) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(find_panel_button(77, 200), -1);    // between two transport buttons
    EXPECT_EQ(find_panel_button(100, 154), -1);   // above the panel
}

TEST_F(ReplayPanelTest, TheKeysMoveTheSelectionOneStepAFrameWithTheLastKeyDeciding)
{
    struct Case {
        const char* what;
        std::vector<int> keys;   // held this frame
        int32_t latch;
        int32_t from, to;
    };
    const Case cases[] = {
        {"Tab", {15}, 0, 7, 8},
        {"Shift+Tab", {42, 15}, 0, 7, 6},
        {"right Shift+Tab", {54, 15}, 0, 7, 6},
        {"latched Shift, Tab", {15}, 1, 7, 6},
        {"Down", {80}, 0, 7, 8},
        {"Right", {77}, 0, 7, 8},
        {"Up", {72}, 0, 7, 6},
        {"Left", {75}, 0, 7, 6},
        {"Tab and Left", {15, 75}, 0, 7, 6},
        {"Left and Down: Left is tested last", {80, 75}, 0, 7, 6},
        {"Up and Right", {72, 77}, 0, 7, 8},
        {"forward past the last", {80}, 0, 39, 0},
        {"backward past the first", {72}, 0, 0, 39},
        {"no key", {}, 0, 12, 12},
    };
    for (const Case& c : cases) {
        release_all();
        panel_shift_latch = c.latch;
        panel_selection = c.from;
        for (int k : c.keys) {
            press(k);
        }
        int32_t pressed = 0, x = -1, y = -1;
        read_panel_keyboard(&pressed, &x, &y);
        EXPECT_EQ(panel_selection, c.to) << c.what;
        EXPECT_EQ(pressed, 0) << c.what;
        EXPECT_EQ(x, -1) << c.what;
        for (int k : c.keys) {
            if (k != 42 && k != 54) {
                EXPECT_EQ(key_events[k].load(), 2) << c.what << " key " << k;
            }
        }
    }
    // A latched key that is up again fires once.
    release_all();
    panel_selection = 5;
    key_events[15] = 1;
    int32_t pressed = 0, x = 0, y = 0;
    read_panel_keyboard(&pressed, &x, &y);
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 6);
}

TEST_F(ReplayPanelTest, AHeldKeyActsAtOnceAndThenOncePer8ClockTicksAtAnyFrameLength)
{
    // Down held through 2-tick frames: a step at once, then one at 16, 24 and 32 ticks held, as
    // once a frame at 8-tick frames.
    frame_clock_ticks = 2;
    panel_selection = 0;
    press(SCAN_DOWN);
    std::vector<int32_t> seen;
    int32_t pressed = 0, x = 0, y = 0;
    for (int f = 0; f < 16; ++f) {
        read_panel_keyboard(&pressed, &x, &y);
        seen.push_back(panel_selection);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4}));

    // Let go and pressed again: a new press steps at once.
    key_down_table.set(SCAN_DOWN, 0);
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 4);
    press(SCAN_DOWN);
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 5);
    key_down_table.set(SCAN_DOWN, 0);

    // Quick taps, each latched and up again before the frame: one step each.
    for (int tap = 0; tap < 3; ++tap) {
        key_events[SCAN_UP] = 1;
        read_panel_keyboard(&pressed, &x, &y);
        read_panel_keyboard(&pressed, &x, &y);
    }
    EXPECT_EQ(panel_selection, 2);

    // Enter held through 3-tick frames for 48 ticks: a press at once and one per 8 ticks after
    // the first 8, six in all.
    frame_clock_ticks = 3;
    press(SCAN_ENTER);
    int presses = 0;
    for (int f = 0; f < 16; ++f) {
        pressed = 0;
        read_panel_keyboard(&pressed, &x, &y);
        presses += pressed;
    }
    EXPECT_EQ(presses, 6);
}

TEST_F(ReplayPanelTest, AShiftPressBetweenTwoFramesStillTurnsTheNextTabBackward)
{
    replay_active = 1;
    press(42);
    control_tick_isr();
    EXPECT_EQ(panel_shift_latch.load(), 1);
    key_down_table.set(42, 0);
    control_tick_isr();
    EXPECT_EQ(panel_shift_latch.load(), 1);   // kept until the panel takes it
    panel_selection = 10;
    key_events[15] = 1;
    int32_t pressed = 0, x = 0, y = 0;
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 9);
    EXPECT_EQ(panel_shift_latch.load(), 2);
    control_tick_isr();
    EXPECT_EQ(panel_shift_latch.load(), 0);
    replay_active = 0;
}

TEST_F(ReplayPanelTest, EnterPressesTheSelectedButtonOrThePointUnderTheMouse)
{
    // Without a mouse: the centre of the selection, integer halves.
    panel_selection = 14;
    press(28);
    int32_t pressed = 0, x = 0, y = 0;
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(x, 65 + (149 - 65) / 2);
    EXPECT_EQ(y, 227 + (235 - 227) / 2);
    EXPECT_EQ(key_events[28].load(), 2);

    // With a mouse: its position; on a button it becomes the selection, between buttons not.
    mouse_present = 1;
    input_set_mouse_present(true);
    init_mouse();
    input_mouse_event(77, 200, 0);
    pressed = 0;
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(find_panel_button(x, y), -1);
    EXPECT_EQ(panel_selection, 14);
    input_mouse_event(250, 190, 0);
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 23);

    // A move takes the mouse pointer to the new button's centre.
    release_all();
    press(15);
    read_panel_keyboard(&pressed, &x, &y);
    EXPECT_EQ(panel_selection, 24);
    int mx = 0, my = 0, buttons = 0;
    get_mouse_state(&mx, &my, &buttons);
    EXPECT_EQ(mx, 250);
    EXPECT_EQ(my, 215);
}

TEST_F(ReplayPanelTest, TheCursorHangsBelowTheCentreAndNeverLeavesThePage)
{
    // A cursor image with a mark in its top-left corner and one in its bottom-right.
    std::memset(panel_cursor_image, 0, sizeof panel_cursor_image);
    panel_cursor_image[15 * 16 + 0] = 201;   // stored bottom row first: row 15 is the top
    panel_cursor_image[0 * 16 + 15] = 202;
    fill(1, 7);
    set_active_page(1);
    for (int32_t b : {9, 0, 20, 35, 38}) {
        panel_selection = b;
        show_panel_cursor();
        const int32_t cx = REPLAY_PANEL_BUTTONS.x1[b] + (REPLAY_PANEL_BUTTONS.x2[b] - REPLAY_PANEL_BUTTONS.x1[b]) / 2;
        const int32_t cy = REPLAY_PANEL_BUTTONS.y1[b] + (REPLAY_PANEL_BUTTONS.y2[b] - REPLAY_PANEL_BUTTONS.y1[b]) / 2;
        EXPECT_EQ(pixel(1, cx, cy + 1), 201) << b;
        EXPECT_EQ(pixel(1, cx + 1, cy + 1), 7) << b;   // transparent
        if (cx + 15 < 320 && cy + 16 < 240) {
            EXPECT_EQ(pixel(1, cx + 15, cy + 16), 202) << b;
        }
    }
    // Nothing else of the other pages changed.
    EXPECT_EQ(pixel(0, 150, 200), 0);
}

TEST_F(ReplayPanelTest, ALitLookComesFromOneHundredRowsAboveOntoTheDrawPage)
{
    fill(2, 0);
    fill(0, 3);
    set_active_page(2);
    set_color(99);
    draw_filled_rect(65, 76, 94, 104);   // button 3's lit look
    set_color(98);
    draw_filled_rect(65, 76, 105, 105);   // the row below it is not part of it
    back_page = 0;
    show_panel_button_pressed(3);
    EXPECT_EQ(pixel(0, 65, 194), 99);
    EXPECT_EQ(pixel(0, 76, 204), 99);
    EXPECT_EQ(pixel(0, 65, 205), 3);
    EXPECT_EQ(pixel(0, 64, 200), 3);
    show_panel_button_pressed(40);   // no such button: nothing
    show_panel_button_pressed(-1);
}

TEST_F(ReplayPanelTest, TextBoxesClearAndWriteLeftOrRightAligned)
{
    fill(1, 9);
    set_active_page(1);
    // Left: glyphs in their own colour from x1, 4 pixels apart; 12 characters fill 74..121.
    draw_text_box(74, 126, 165, 169, "ABCDEFGH.REC");
    EXPECT_EQ(pixel(1, 74, 165), GLYPH_INK);
    EXPECT_EQ(pixel(1, 120, 169), GLYPH_INK);
    EXPECT_EQ(pixel(1, 121, 169), 0);
    EXPECT_EQ(pixel(1, 122, 167), 0);
    EXPECT_EQ(pixel(1, 126, 167), 0);
    EXPECT_EQ(pixel(1, 73, 167), 9);
    EXPECT_EQ(pixel(1, 100, 164), 9);

    // Right: "5" ends at column x2, recoloured to 254 where the glyph has ink.
    draw_text_box_right(156, 172, 219, 223, "5");
    for (int x = 156; x <= 172; ++x) {
        for (int y = 219; y <= 223; ++y) {
            const bool in_glyph = x >= 170 && y >= 219;
            const bool hole = x == 171 && y == 221;   // glyph byte 7: row 1 from the bottom, column 1
            EXPECT_EQ(pixel(1, x, y), in_glyph && !hole ? 254 : 0) << x << "," << y;
        }
    }
    draw_text_box_right(156, 172, 219, 223, "");
    EXPECT_EQ(pixel(1, 172, 223), 0);
    EXPECT_EQ(pixel(1, 173, 223), 9);
    // A text longer than the page is cut at the page's edges.
    const std::string longer_than_the_page(86, '0');
    draw_text_box_right(0, 319, 1, 5, longer_than_the_page.c_str());
    EXPECT_EQ(pixel(1, 319, 5), 254);
    EXPECT_EQ(pixel(1, 1, 5), 254);
    draw_text_box(300, 319, 1, 5, "TOO LONG FOR THE PAGE");
    EXPECT_EQ(pixel(1, 300, 5), GLYPH_INK);
}

TEST_F(ReplayPanelTest, ThePanelOfAFrameShowsTheTimeTheSettingsAndTheMarkerOnTheTimeline)
{
    fill(2, 248);
    fill(1, 7);
    std::memset(timeline_marker_image, 61, sizeof timeline_marker_image);
    std::strcpy(recording_file_name, "X.REC");
    scenery_detail = 2;
    view_range_miles = 15;
    ground_shading = 0;
    set_active_page(1);
    back_page = 1;
    // A quarter of the way from 1,000 to 1,400: x 73 + 24; 100 ticks are 0.78 s.
    draw_replay_panel_boxes(1100, 1000, 1400);
    EXPECT_EQ(pixel(1, 100, 200), 248);   // the panel from page 2
    EXPECT_EQ(pixel(1, 100, 150), 7);     // the view above it untouched
    EXPECT_EQ(pixel(1, 97, 186), 61);     // the marker's lower-left corner
    EXPECT_EQ(pixel(1, 99, 184), 61);
    EXPECT_EQ(pixel(1, 96, 186), 0);           // the rest of the bar cleared
    EXPECT_EQ(pixel(1, 74, 165), GLYPH_INK);   // the name
    int time_ink = 0, detail_ink = 0, range_ink = 0, shading_ink = 0;
    for (int x = 0; x < 320; ++x) {
        for (int y = 165; y <= 233; ++y) {
            const bool ink = pixel(1, x, y) == 254;
            time_ink += ink && x >= 145 && x <= 170 && y <= 169;
            detail_ink += ink && x >= 156 && x <= 172 && y >= 209 && y <= 213;
            range_ink += ink && x >= 156 && x <= 172 && y >= 219 && y <= 223;
            shading_ink += ink && x >= 156 && x <= 172 && y >= 229 && y <= 233;
        }
    }
    EXPECT_EQ(time_ink, 4 * 15);        // "0.78" (every test glyph a block)
    EXPECT_EQ(detail_ink, 3 * 15);      // "MED"
    EXPECT_EQ(range_ink, 2 * 15 - 1);   // "15", the 5 with its hole
    EXPECT_EQ(shading_ink, 3 * 15);     // "OFF"
    // At the end the marker stands at x 169; a range of no length puts it at the start.
    draw_replay_panel_boxes(1400, 1000, 1400);
    EXPECT_EQ(pixel(1, 169, 186), 61);
    draw_replay_panel_boxes(1000, 1000, 1000);
    EXPECT_EQ(pixel(1, 73, 186), 61);
}

TEST_F(ReplayPanelTest, ThePanelImagesAreCutFromTheCornerOfPageTwo)
{
    fill(2, 0);
    set_active_page(2);
    set_color(61);
    draw_filled_rect(0, 0, 3, 3);   // the marker's lower-left pixel
    set_color(62);
    draw_filled_rect(15, 15, 10, 10);   // the cursor's top-right pixel
    cut_replay_panel_images();
    EXPECT_EQ(timeline_marker_image[0], 61);
    EXPECT_EQ(panel_cursor_image[15 * 16 + 15], 62);
    EXPECT_EQ(get_active_page(), 2);
}

TEST_F(ReplayPanelTest, TheNameEditorTakesFileNameCharactersOnlyAndEightAtMost)
{
    fill(0, 5);
    fill(1, 5);
    back_page = 1;
    struct Case {
        const char* what;
        std::vector<std::pair<uint8_t, bool>> keys;
        int32_t named;
        const char* base;
        const char* file;
    };
    const Case cases[] = {
        {"three lower-case letters", {{K_A, false}, {K_B, false}, {K_C, false}, {K_ENTER, false}}, 1, "abc", "abc.REC"},
        {"a capital, a digit and a minus",
         {{K_A, true}, {K_1, false}, {K_MINUS, false}, {K_ENTER, false}},
         1,
         "A1-",
         "A1-.REC"},
        {"dots, slashes and blanks are ignored",
         {{K_DOT, false}, {K_DOT, false}, {K_SLASH, false}, {K_B, false}, {K_SPACE, false}, {K_ENTER, false}},
         1,
         "b",
         "b.REC"},
        {"a ninth character is ignored",
         {{K_A, false},
          {K_B, false},
          {K_C, false},
          {K_A, false},
          {K_B, false},
          {K_C, false},
          {K_A, false},
          {K_B, false},
          {K_C, false},
          {K_ENTER, false}},
         1,
         "abcabcab",
         "abcabcab.REC"},
        {"Backspace on an empty line does nothing",
         {{K_BACKSPACE, false}, {K_BACKSPACE, false}, {K_C, false}, {K_ENTER, false}},
         1,
         "c",
         "c.REC"},
        {"Esc keeps both names", {{K_A, false}, {K_ESC, false}}, 0, "OLD", "OLD.REC"},
        {"Enter on an empty line keeps both names", {{K_ENTER, false}}, 0, "OLD", "OLD.REC"},
    };
    for (const Case& c : cases) {
        std::strcpy(recording_base_name, "OLD");
        std::strcpy(recording_file_name, "OLD.REC");
        // A key typed before the editor opened (the Enter that pressed the button) is dropped.
        input_key_event(K_ENTER, true);
        input_key_event(K_ENTER, false);
        // The line starts empty: Backspace the old name away first.
        std::vector<std::pair<uint8_t, bool>> keys = {{K_BACKSPACE, false}, {K_BACKSPACE, false}, {K_BACKSPACE, false}};
        keys.insert(keys.end(), c.keys.begin(), c.keys.end());
        type_later(keys);
        const int32_t named = enter_recording_name(recording_base_name);
        host_.on_pump = nullptr;
        EXPECT_EQ(named, c.named) << c.what;
        EXPECT_STREQ(recording_base_name, c.base) << c.what;
        EXPECT_STREQ(recording_file_name, c.file) << c.what;
        EXPECT_TRUE(pending_.empty()) << c.what;
        // The Enter is handled, back_page is active again, both pages show the line.
        EXPECT_EQ(key_events[0x1C].load(), 2) << c.what;
        EXPECT_EQ(get_active_page(), back_page) << c.what;
        const int first_column = c.named != 0 ? GLYPH_INK : 0;
        for (int page : {0, 1}) {
            EXPECT_EQ(pixel(page, 74, 169), first_column) << c.what;
            EXPECT_EQ(pixel(page, 126, 169), 0) << c.what;
        }
        clear_key_events();
    }
}

TEST_F(ReplayPanelTest, ThePanelSaveShowsTheNameInCapitalsOrAnErrorWithTheOldNames)
{
    fill_ring();
    for (int32_t s = 0; s < RECORDER_SLOTS; ++s) {
        snapshot_ring[s].tick = 100 + static_cast<uint32_t>(s);
    }
    std::strcpy(recording_base_name, "");
    std::strcpy(recording_file_name, "");
    type_later({{K_L, false}, {K_O, false}, {K_ENTER, false}});
    EXPECT_EQ(save_recording_from_panel(1, 5), 1);
    EXPECT_STREQ(recording_file_name, "LO.REC");
    EXPECT_STREQ(recording_base_name, "lo");
    EXPECT_STREQ(recording_name_box_text(), "LO.REC");
    EXPECT_EQ(le32_at(read_bytes("lo.REC"), 0), 5);

    ASSERT_EQ(mkdir("loa.REC", 0755), 0);   // a directory of the name: nothing is saved
    type_later({{K_A, false}, {K_ENTER, false}});
    EXPECT_EQ(save_recording_from_panel(1, 5), 0);
    EXPECT_STREQ(recording_file_name, "LO.REC");
    EXPECT_STREQ(recording_base_name, "lo");
    EXPECT_STREQ(recording_name_box_text(), "SAVE FAILED");
    ASSERT_EQ(rmdir("loa.REC"), 0);
    // The next save that works shows the name again.
    type_later({{K_ENTER, false}});
    EXPECT_EQ(save_recording_from_panel(1, 5), 1);
    EXPECT_STREQ(recording_name_box_text(), "LO.REC");
}
