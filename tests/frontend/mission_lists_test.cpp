// The training and combat mission lists: drawing, scrolling by keys, buttons and the mouse,
// the repeat delay, double clicks, OK and cancel, and lists shorter than the box.
#include <cstring>
#include <string>

#include "core/fades.h"
#include "core/interface_bitmaps.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "frontend/mission_lists.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "sound/slots.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// The list screens' loop runs from about 950 ms of machine time when called at once.

// Combat missions "MISSION n" for n = 1..count.
void set_combat_titles(int count)
{
    std::memset(&combat_mission_titles, 0, sizeof combat_mission_titles);
    combat_mission_titles.count = count;
    for (int n = 1; n <= count; ++n) {
        std::snprintf(combat_mission_titles.titles[n - 1], COMBAT_TITLE_BYTES, "MISSION %d", n);
    }
}

// Lower edge of the thumb for a selection in a list of 20 (or 1): 49 + (selected - 1) * 50 / 19.
int thumb_y_for(int count, int selected)
{
    struct Case {
        int count, selected, y;
    };
    static const Case THUMB[] = {{20, 1, 49},  {20, 2, 51}, {20, 5, 59}, {20, 9, 70}, {20, 13, 80}, {20, 17, 91},
                                 {20, 20, 99}, {1, 1, 49},  {8, 1, 49},  {8, 8, 99},  {3, 1, 49},   {3, 3, 99}};
    for (const Case& c : THUMB) {
        if (c.count == count && c.selected == selected) {
            return c.y;
        }
    }
    ADD_FAILURE() << "no thumb position for " << selected << " of " << count;
    return 49;
}

class MissionListTest : public FrontEndTest {
protected:
    // The list box and trough of page 0 as the list left them are those of the list drawn
    // with its first shown mission, the selection and the thumb (drawn again on page 1).
    void expect_list(const char (*titles)[MISSION_TITLE_BYTES], int count, int top, int selected)
    {
        set_active_page(1);
        draw_mission_list(titles + (top - 1), count > 0 ? selected - top : -1, thumb_y_for(count, selected));
        int differing = 0;
        for (int y = 29; y <= 109; ++y) {
            for (int x = 6; x <= 195; ++x) {
                if ((x <= 183 || y >= 39) && (x <= 183 || y <= 99) && pixel(0, x, y) != pixel(1, x, y)) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0) << "top " << top << ", selected " << selected;
    }
};

TEST_F(MissionListTest, TrainingPageDownSelectsTheLastAndDownThereChangesNothing)
{
    start("1000 tap 0x51\n1300 tap 0x50\n1600 tap 0x1C\n");
    slot_play_log[SFX_SELECT] = 0;
    EXPECT_EQ(choose_training_mission(), 1);
    EXPECT_STREQ(mission_file_name, "training.8");
    EXPECT_EQ(slot_play_log[SFX_SELECT], PLAY_ONCE);
    expect_list(TRAINING_MISSION_TITLES, 8, 1, 8);
}

struct PageDownCase {
    int presses, top, selected;
};
class CombatPageDownTest : public MissionListTest, public ::testing::WithParamInterface<PageDownCase> {};

// Twenty missions: PgDn shows 9-16 with 9 selected, then 13-20 with 17, then 13-20 with 20;
// PgUp from there goes back eight.
TEST_P(CombatPageDownTest, PagesThroughTwentyMissions)
{
    const PageDownCase c = GetParam();
    std::string script;
    for (int k = 0; k < c.presses; ++k) {
        script += std::to_string(1000 + 200 * k) + " tap 0x51\n";
    }
    script += "2000 tap 0x1C\n";
    start(script);
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_EQ(std::string(mission_file_name), "combat." + std::to_string(c.selected));
    expect_list(combat_mission_titles.titles, 20, c.top, c.selected);
}

INSTANTIATE_TEST_SUITE_P(Lists, CombatPageDownTest,
                         ::testing::Values(PageDownCase{0, 1, 1}, PageDownCase{1, 9, 9}, PageDownCase{2, 13, 17},
                                           PageDownCase{3, 13, 20}));

TEST_F(MissionListTest, PageUpGoesBackEightAtMostToTheTop)
{
    start("1000 tap 0x51\n1200 tap 0x51\n1400 tap 0x49\n1600 tap 0x1C\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, "combat.9");
    expect_list(combat_mission_titles.titles, 20, 5, 9);
}

struct HoldCase {
    int hold_ms;
    const char* file;
};
class ScrollRepeatTest : public MissionListTest, public ::testing::WithParamInterface<HoldCase> {};

// A held Down moves one row at once, then waits 128 ticks (about a second) before it repeats
// on every pass: held 900 ms it has moved one row, held 1,040 ms it has run to the end.
TEST_P(ScrollRepeatTest, HeldDownWaitsASecondBeforeItRepeats)
{
    const HoldCase c = GetParam();
    start("1000 key 0x50 down\n" + std::to_string(1000 + c.hold_ms) + " key 0x50 up\n3000 tap 0x1C\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, c.file);
}

INSTANTIATE_TEST_SUITE_P(Lists, ScrollRepeatTest,
                         ::testing::Values(HoldCase{900, "combat.2"}, HoldCase{1040, "combat.20"}));

// Two presses in the list within 64 ticks confirm the row of the second; further apart they
// only select.
TEST_F(MissionListTest, DoubleClickConfirmsTheSecondRow)
{
    start("1500 mouse 60 56 1\n1505 mouse 60 56 0\n1750 mouse 60 76 1\n1755 mouse 60 76 0\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, "combat.5");
}

TEST_F(MissionListTest, ClicksFurtherApartOnlySelect)
{
    start("1500 mouse 60 56 1\n1505 mouse 60 56 0\n2300 mouse 60 76 1\n2305 mouse 60 76 0\n3000 tap 0x01\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 0);
    expect_list(combat_mission_titles.titles, 20, 1, 5);
}

// Enter confirms at once; O confirms when it is released. A click on the OK button too.
TEST_F(MissionListTest, EnterConfirmsAtOnceAndOWaitsForItsRelease)
{
    for (int key : {0x1C, 0x18}) {
        start("1000 key " + std::to_string(key) + " down\n1800 key " + std::to_string(key) + " up\n");
        set_combat_titles(20);
        EXPECT_EQ(choose_combat_mission(), 1);
        if (key == 0x1C) {
            EXPECT_LT(now_ms(), 1100u);
        } else {
            EXPECT_GE(now_ms(), 1800u);
        }
        machine_start_virtual_for_tests();
        delete host_;
        host_ = nullptr;
    }
    start("1000 mouse 220 84 1\n1100 mouse 220 84 0\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
}

// Pressed in the list and dragged above it, the list scrolls up a row a pass: from the third
// page it is back at the top within 20 ms.
TEST_F(MissionListTest, DraggingAboveTheListScrollsUp)
{
    start("1000 tap 0x51\n1200 tap 0x51\n1500 mouse 60 35 1\n1502 mouse 60 20 1\n1520 mouse 60 20 0\n"
          "2200 tap 0x1C\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, "combat.1");
}

struct MouseCase {
    const char* what;
    const char* script;   // from 1000 ms; Enter follows at 2500 ms
    const char* file;
};
class MouseScrollTest : public MissionListTest, public ::testing::WithParamInterface<MouseCase> {};

// Twenty missions worked by the mouse alone: a click on PgDn pages once (its flag is cleared
// by the next pass), the Down arrow acts on the press, and a drag below the list scrolls down
// a row a pass.
TEST_P(MouseScrollTest, ScrollsByTheMouse)
{
    const MouseCase c = GetParam();
    start(std::string(c.script) + "2500 tap 0x1C\n");
    set_combat_titles(20);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, c.file) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MouseScrollTest,
    ::testing::Values(MouseCase{"PgDn button", "1000 mouse 220 63 1\n1050 mouse 220 63 0\n", "combat.9"},
                      MouseCase{"PgDn button twice",
                                "1000 mouse 220 63 1\n1050 mouse 220 63 0\n"
                                "1200 mouse 220 63 1\n1250 mouse 220 63 0\n",
                                "combat.17"},
                      MouseCase{"Down arrow", "1000 mouse 190 105 1\n1050 mouse 190 105 0\n", "combat.2"},
                      MouseCase{"pressed on the Down arrow, released beside it",
                                "1000 mouse 190 105 1\n1050 mouse 150 150 1\n1100 mouse 150 150 0\n", "combat.2"},
                      MouseCase{"drag below the list", "1000 mouse 60 35 1\n1002 mouse 60 120 1\n1020 mouse 60 120 0\n",
                                "combat.20"}));

// Fewer missions than rows: clicks on the empty rows are ignored and the selection never goes
// past the last mission; a single mission keeps the thumb at the top.
TEST_F(MissionListTest, ShortListsKeepTheSelectionOnTheirMissions)
{
    start("1000 mouse 60 76 1\n1005 mouse 60 76 0\n"
          "1200 tap 0x50\n1400 tap 0x50\n1600 tap 0x50\n1800 tap 0x50\n2200 tap 0x1C\n");
    set_combat_titles(3);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, "combat.3");
    expect_list(combat_mission_titles.titles, 3, 1, 3);

    machine_start_virtual_for_tests();
    delete host_;
    host_ = nullptr;
    start("1000 tap 0x50\n1200 tap 0x51\n1400 tap 0x1C\n");
    set_combat_titles(1);
    EXPECT_EQ(choose_combat_mission(), 1);
    EXPECT_STREQ(mission_file_name, "combat.1");
    expect_list(combat_mission_titles.titles, 1, 1, 1);
}

// With no combat mission the list is empty, without a highlight bar, and OK does nothing.
TEST_F(MissionListTest, AnEmptyListHasNothingToConfirm)
{
    start("1000 tap 0x1C\n1200 tap 0x50\n1400 mouse 220 84 1\n1450 mouse 220 84 0\n1700 tap 0x01\n");
    set_combat_titles(0);
    std::strcpy(mission_file_name, "unchanged");
    EXPECT_EQ(choose_combat_mission(), 0);
    EXPECT_STREQ(mission_file_name, "unchanged");
    for (int y = 29; y <= 109; ++y) {
        for (int x = 6; x <= 183; ++x) {
            ASSERT_EQ(pixel(0, x, y), LIST_BOX_COLOUR) << x << "," << y;
        }
    }
}

using MissionListDrawingTest = FrontEndTest;

// Each title byte is a glyph at (9 + 4j, 36 + 10r); zero, control and high bytes draw
// nothing; the highlight bar fills x 7..182 of its row; the rails run at x 189 and 190.
TEST_F(MissionListDrawingTest, GlyphsBarTroughRailsAndThumb)
{
    start("");
    std::memset(menu_font, 0, sizeof menu_font);
    for (int c = 33; c < 128; ++c) {
        std::memset(menu_font[c - 32], 0, SMALL_GLYPH_BYTES);
        menu_font[c - 32][0] = 9;   // the glyph's lower-left pixel
    }
    char rows[MISSION_LIST_ROWS][MISSION_TITLE_BYTES] = {};
    std::memcpy(rows[0], "AB", 2);
    rows[2][5] = 'Z';
    rows[2][6] = static_cast<char>(200);
    rows[2][7] = 10;
    rows[7][43] = '~';
    set_active_page(0);
    draw_mission_list(rows, 2, 60);
    EXPECT_EQ(pixel(0, 9, 36), 9);
    EXPECT_EQ(pixel(0, 13, 36), 9);
    EXPECT_EQ(pixel(0, 17, 36), LIST_BOX_COLOUR);
    EXPECT_EQ(pixel(0, 29, 56), 9);
    EXPECT_EQ(pixel(0, 33, 56), MENU_BACKGROUND_COLOUR);   // byte 200, on the bar
    EXPECT_EQ(pixel(0, 37, 56), MENU_BACKGROUND_COLOUR);   // byte 10
    EXPECT_EQ(pixel(0, 181, 106), 9);
    EXPECT_EQ(pixel(0, 7, 51), MENU_BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(0, 182, 57), MENU_BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(0, 6, 51), LIST_BOX_COLOUR);
    EXPECT_EQ(pixel(0, 100, 50), LIST_BOX_COLOUR);
    EXPECT_EQ(pixel(0, 100, 58), LIST_BOX_COLOUR);
    EXPECT_EQ(pixel(0, 189, 42), BEVEL_LIGHT_COLOUR);
    EXPECT_EQ(pixel(0, 190, 96), BEVEL_DARK_COLOUR);
    EXPECT_EQ(pixel(0, 187, 40), SCROLL_TROUGH_COLOUR);
    EXPECT_EQ(pixel(0, 185, 99), SCROLL_TROUGH_COLOUR);
}

}   // namespace
