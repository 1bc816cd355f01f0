// Buttons, their bevels and the mouse idiom; the main menu's keys, order of tests and waits;
// the information screen.
#include <cstring>
#include <string>
#include <vector>

#include "core/control_tick.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/slots.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// A point on any edge is outside; a click needs both the press and the release inside the
// same button.
TEST(MenuButtonTest, EdgesAreOutsideAndAClickNeedsPressAndReleaseInside)
{
    const MenuButton b{5, 28, 153, 43, SCAN_T};
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {{6, 29, true},   {152, 42, true}, {5, 35, false}, {153, 35, false},
                          {80, 28, false}, {80, 43, false}, {4, 35, false}, {80, 44, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(point_in_button(b, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    EXPECT_EQ(is_click_inside(b, 10, 30, 150, 40), 1);
    EXPECT_EQ(is_click_inside(b, 10, 30, 10, 45), 0);   // released on the next button
    EXPECT_EQ(is_click_inside(b, 0, 0, 10, 30), 0);     // pressed outside
}

using MenuBevelTest = FrontEndTest;

// Raised: lit top and right edges, shadowed left and bottom edges; sunken the other way;
// the top-left and bottom-right corners are not drawn.
TEST_F(MenuBevelTest, RaisedAndSunkenEdges)
{
    start("");
    set_active_page(0);
    set_color(7);
    draw_filled_rect(0, 319, 0, 239);
    for (int state : {-1, 1}) {
        draw_button_bevel(10, 40, 20, 30, state);
        const int lit = state > 0 ? BEVEL_DARK_COLOUR : BEVEL_LIGHT_COLOUR;
        const int shadowed = state > 0 ? BEVEL_LIGHT_COLOUR : BEVEL_DARK_COLOUR;
        EXPECT_EQ(pixel(0, 11, 20), lit);
        EXPECT_EQ(pixel(0, 40, 20), lit);
        EXPECT_EQ(pixel(0, 40, 29), lit);
        EXPECT_EQ(pixel(0, 10, 21), shadowed);
        EXPECT_EQ(pixel(0, 10, 30), shadowed);
        EXPECT_EQ(pixel(0, 39, 30), shadowed);
        EXPECT_EQ(pixel(0, 10, 20), 7);
        EXPECT_EQ(pixel(0, 40, 30), 7);
        EXPECT_EQ(pixel(0, 25, 25), 7);
    }
}

using MainMenuTest = FrontEndTest;

// The main menu's fade-in is over by 650 ms of machine time; keys held from 100 ms on are
// all down when its first pass reads them.

// T and C held together open the training list (T is tested first); T with X held opens the
// training list too, and X alone then leaves.
TEST_F(MainMenuTest, OrderOfTestsTrainingBeforeCombatAndEverythingBeforeExit)
{
    start("100 key 0x2E down\n100 key 0x14 down\n700 key 0x14 up\n700 key 0x2E up\n"
          "2000 tap 0x1C\n");
    EXPECT_EQ(run_main_menu(), 1);
    EXPECT_STREQ(mission_file_name, "training.1");
}

// R with no previous.rec, or a damaged one, replays nothing and the menu goes on as before; one
// line names the file as it is on disk (a missing one as the game writes it) and its problem.
TEST_F(MainMenuTest, ReplayingAMissingOrDamagedRecordingSaysWhy)
{
    for (const char* on_disk : {"", "previous.rec", "PREVIOUS.REC"}) {
        if (on_disk[0] != '\0') {
            write_file(on_disk, std::vector<uint8_t>(5, 0));
        }
        start("100 key 0x13 down\n700 key 0x13 up\n"   // R: replay previous.rec
              "2000 tap 0x2D\n");                      // X leaves
        testing::internal::CaptureStderr();
        EXPECT_EQ(run_main_menu(), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  on_disk[0] != '\0' ? std::string(on_disk) + ": not a recording: it ends inside its header\n"
                                     : "previous.rec: No such file or directory\n");
        TearDown();
        SetUp();
    }
}

TEST_F(MainMenuTest, XHeldWithTrainingDoesNotExit)
{
    start("100 key 0x2D down\n100 key 0x14 down\n700 key 0x14 up\n700 key 0x2D up\n"
          "2000 tap 0x01\n"     // Esc: back to the menu
          "3500 tap 0x2D\n");   // X leaves
    uint64_t list_seen_ms = 0;
    watch([&list_seen_ms](uint64_t now) {
        if (list_seen_ms == 0 && now > 650 && get_visual_page() == 0) {
            list_seen_ms = now;
        }
    });
    EXPECT_EQ(run_main_menu(), 0);
    EXPECT_GT(list_seen_ms, 0u);
    EXPECT_EQ(exit_chosen, 1);
}

// An action waits until its own key is up: with T held to 1,500 ms the list's page is not
// shown before then. Keys pressed in the menu never reach the flight: a key held all along
// (A) is latched by the control tick, and the menu clears the latches as it returns (here
// after X, which also waits for its release).
TEST_F(MainMenuTest, ActionWaitsForItsKeysReleaseAndTheLatchesAreClearedOnReturn)
{
    start("550 key 0x1E down\n600 key 0x14 down\n1500 key 0x14 up\n3000 tap 0x01\n"
          "5000 key 0x2D down\n5600 key 0x2D up\n");
    uint64_t list_seen_ms = 0;
    watch([&list_seen_ms](uint64_t now) {
        if (list_seen_ms == 0 && now > 650 && get_visual_page() == 0) {
            list_seen_ms = now;
        }
    });
    slot_play_log[SFX_SELECT] = 0;
    EXPECT_EQ(run_main_menu(), 0);
    EXPECT_GE(list_seen_ms, 1500u);
    EXPECT_GE(now_ms(), 5600u);
    EXPECT_EQ(slot_play_log[SFX_SELECT], PLAY_ONCE);
    for (int k = 0; k < KEY_EVENT_COUNT; ++k) {
        EXPECT_EQ(key_events[k].load(), 0) << k;
    }
}

// Mouse: pressed on TRAINING (shown sunken while held) and released on COMBAT does nothing;
// pressed and released on COMBAT opens the combat list.
TEST_F(MainMenuTest, OnlyAPressAndReleaseInsideOneButtonActs)
{
    start("1000 mouse 60 35 1\n"
          "1100 mouse 60 52 1\n"
          "1200 mouse 60 52 0\n"   // released on COMBAT
          "1400 mouse 60 52 1\n"
          "1500 mouse 60 52 0\n"   // COMBAT clicked
          "2900 tap 0x1C\n");
    bool sunken_seen = false;
    uint64_t list_seen_ms = 0;
    watch([&](uint64_t now) {
        // While the first press is held, TRAINING shows sunken: its top edge is dark.
        if (now >= 1050 && now < 1090 && pixel(2, 80, 28) == BEVEL_DARK_COLOUR) {
            sunken_seen = true;
        }
        if (list_seen_ms == 0 && now > 650 && get_visual_page() == 0) {
            list_seen_ms = now;
        }
    });
    EXPECT_EQ(run_main_menu(), 1);
    EXPECT_TRUE(sunken_seen);
    EXPECT_GE(list_seen_ms, 1500u + 300u);   // the list's page shows after the menu's fade-out
    EXPECT_STREQ(mission_file_name, "combat.1");
}

struct InfoLeave {
    const char* what;
    const char* script;   // at 3000 ms
};
class InformationScreenTest : public MainMenuTest, public ::testing::WithParamInterface<InfoLeave> {};

// The information screen: Ctrl alone keeps it; any other key or a mouse button leaves it for
// the menu.
TEST_P(InformationScreenTest, LeavesOnAnyKeyOrButtonButNotCtrlAlone)
{
    start(std::string("800 tap 0x12\n"
                      "2000 key 0x1D down\n2600 key 0x1D up\n") +   // Ctrl alone
          GetParam().script +
          "5000 key 0x2D down\n6000 key 0x2D up\n");
    uint64_t info_left_ms = 0;
    watch([&info_left_ms](uint64_t now) {
        if (info_left_ms == 0 && now > 1500 && get_visual_page() == 2) {
            info_left_ms = now;
        }
    });
    EXPECT_EQ(run_main_menu(), 0);
    EXPECT_GE(info_left_ms, 3000u) << GetParam().what;
    EXPECT_LT(info_left_ms, 3500u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Menu, InformationScreenTest,
                         ::testing::Values(InfoLeave{"a key", "3000 tap 0x39\n"},
                                           InfoLeave{"a mouse button",
                                                     "3000 mouse 300 230 1\n3050 mouse 300 230 0\n"}));

TEST_F(MainMenuTest, CtrlCOnTheInformationScreenEndsTheProgram)
{
    EXPECT_EXIT(
        {
            frontend_stdout_to_stderr();
            start("800 tap 0x12\n2000 key 0x1D down\n2050 key 0x2E down\n");
            run_main_menu();
        },
        testing::ExitedWithCode(1), "\nError:\n\n$");
}

}   // namespace
