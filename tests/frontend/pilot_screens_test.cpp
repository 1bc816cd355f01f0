// The pilot screen: choosing a pilot by key or button, creating one through the slot choice,
// the confirmation and the call-sign editor, and what is saved.
#include <cstring>
#include <string>
#include <vector>

#include "core/fades.h"
#include "frontend/menu_screens.h"
#include "frontend/pilot_roster.h"
#include "frontend/pilot_screens.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "tests/core/damaged_picture.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// The pilot screen's loop runs from about 650 ms of machine time when called at once.

class PilotScreenTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        reset_pilot_roster();
    }
    // A roster on file: the defaults, with a score in record 1 of every pilot.
    std::vector<uint8_t> roster_on_file()
    {
        load_scores_file();
        for (PilotRecord& pilot : pilot_roster) {
            pilot.missions[1].best_score = 700;
        }
        save_scores_file();
        return read_file("scores.dat");
    }
};

// Keys 2 and 4 held together choose pilot 2 (the keys are tested 1, 2, 3, 4); a missing
// scores.dat is written with the defaults.
TEST_F(PilotScreenTest, TheFirstKeyInOrderChoosesThePilot)
{
    start("100 key 0x05 down\n100 key 0x03 down\n900 key 0x03 up\n900 key 0x05 up\n");
    run_pilot_menu();
    EXPECT_EQ(selected_pilot, 1);
    EXPECT_EQ(read_file("scores.dat").size(), 4u * (40 + 20 * (combat_mission_titles.count + 1)));
}

TEST_F(PilotScreenTest, AClickOnAPilotsButtonChoosesHim)
{
    start("1000 mouse 30 192 1\n1050 mouse 30 192 0\n");
    run_pilot_menu();
    EXPECT_EQ(selected_pilot, 2);
}

// C, then cancel on the slot screen: nothing changes or is saved, and the pilot screen comes
// back with its picture's own palette.
TEST_F(PilotScreenTest, CancellingTheSlotChoiceChangesNothing)
{
    start("1000 tap 0x2E\n1300 tap 0x2E\n1800 tap 0x02\n");
    const std::vector<uint8_t> before = roster_on_file();
    uint8_t own_palette[768];
    ASSERT_EQ(read_pcx_palette("pilot1.pcx", own_palette), 0);
    bool own_palette_seen = false;
    watch([&](uint64_t now) {
        if (now > 1500 && now < 1700 && std::memcmp(video.dac, own_palette, 768) == 0) {
            own_palette_seen = true;
        }
    });
    run_pilot_menu();
    EXPECT_EQ(selected_pilot, 0);
    EXPECT_TRUE(own_palette_seen);
    EXPECT_EQ(read_file("scores.dat"), before);
}

// Slot 3 by its button, then N (or the no button) on the confirmation: nothing is changed or
// saved, and pilot 1 is then chosen.
TEST_F(PilotScreenTest, NoOnTheConfirmationChangesNothing)
{
    for (const char* no : {"1600 tap 0x31\n", "1600 mouse 90 226 1\n1650 mouse 90 226 0\n"}) {
        start(std::string("1000 tap 0x2E\n1300 mouse 80 193 1\n1350 mouse 80 193 0\n") + no + "2000 tap 0x02\n");
        const std::vector<uint8_t> before = roster_on_file();
        run_pilot_menu();
        EXPECT_EQ(selected_pilot, 0) << no;
        EXPECT_EQ(read_file("scores.dat"), before) << no;
        TearDown();
        SetUp();
    }
}

// Slot 3, yes, a typed call sign: the slot takes it with every record empty and the roster is
// saved; pilot 1 is then chosen with his records as they were. The roster holds 8 combat
// missions while this run lists 3: the new pilot loses the records of all 8.
TEST_F(PilotScreenTest, CreatingAPilotReplacesTheSlotAndSaves)
{
    start("1000 tap 0x2E\n1300 tap 0x04\n1600 tap 0x15\n2000 tap 0x0E\n2100 tap 0x0E\n2200 tap 0x0E\n"
          "2300 tap 0x0E\n2400 tap 0x0E\n2500 type Ace 7\n3000 tap 0x1C\n3500 tap 0x02\n");
    combat_mission_titles.count = 8;
    load_scores_file();
    for (PilotRecord& pilot : pilot_roster) {
        for (int k = 0; k <= 8; ++k) {
            pilot.missions[k] = PilotMissionRecord{{k, k}, 10 + k, 20 + k, 2000 + k};
        }
    }
    save_scores_file();
    combat_mission_titles.count = 3;
    reset_pilot_roster();
    run_pilot_menu();
    EXPECT_EQ(selected_pilot, 0);
    auto empty = [](const PilotMissionRecord& r) {
        return r.reserved[0] == 0 && r.reserved[1] == 0 && r.ground_kills == 0 && r.air_kills == 0 && r.best_score == 0;
    };
    for (const bool from_file : {false, true}) {
        if (from_file) {
            combat_mission_titles.count = 8;
            reset_pilot_roster();
            load_scores_file();
        }
        EXPECT_STREQ(pilot_roster[2].call_sign, "Ace 7");
        for (int k = 0; k <= 8; ++k) {
            EXPECT_TRUE(empty(pilot_roster[2].missions[k])) << from_file << " " << k;
            EXPECT_EQ(pilot_roster[0].missions[k].best_score, 2000 + k) << from_file << " " << k;
            EXPECT_EQ(pilot_roster[3].missions[k].ground_kills, 10 + k) << from_file << " " << k;
        }
    }
}

// A damaged picture of the pilot screens stops the game naming the picture before any of it
// is used; the screens reach each one by its keys: C for the slot screen, then a slot for the
// confirmation, then Y for the call-sign editor.
TEST_F(PilotScreenTest, ADamagedPictureStopsTheGameWithItsName)
{
    struct Case {
        const char* picture;
        const char* script;
    };
    const Case cases[] = {
        {"pilot1.pcx", ""},
        {"pilot2.pcx", "1000 tap 0x2E\n"},
        {"pilot3.pcx", "1000 tap 0x2E\n1300 tap 0x02\n"},
        {"pilot4.pcx", "1000 tap 0x2E\n1300 tap 0x02\n1600 tap 0x15\n"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> whole = read_file(c.picture);
        write_file(c.picture, pcx_with_half_its_data(whole));
        EXPECT_EXIT(
            {
                frontend_stdout_to_stderr();
                start(c.script);
                run_pilot_menu();
            },
            testing::ExitedWithCode(1), std::string("\nError:\n") + c.picture + ": its picture data ends early\n")
            << c.picture;
        write_file(c.picture, whole);
    }
}

struct EditCase {
    const char* what;
    const char* start;
    const char* keys;   // script lines from 500 ms
    bool taken;
    const char* text;
};
class CallSignEditorTest : public PilotScreenTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CallSignEditorTest, Edits)
{
    const EditCase c = GetParam();
    start(c.keys);
    char text[CALL_SIGN_BYTES];
    EXPECT_EQ(enter_call_sign_screen(c.start, text), c.taken) << c.what;
    if (c.taken) {
        EXPECT_STREQ(text, c.text) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pilots, CallSignEditorTest,
    ::testing::Values(
        EditCase{"a 14th character is ignored", "ABCDEFGHIJKL", "500 type MN\n900 tap 0x1C\n", true, "ABCDEFGHIJKLM"},
        EditCase{"Backspace on nothing does nothing", "AB",
                 "500 tap 0x0E\n600 tap 0x0E\n700 tap 0x0E\n800 type Z\n1000 tap 0x1C\n", true, "Z"},
        EditCase{"Esc takes nothing", "NOMAD", "500 type XY\n700 tap 0x01\n", false, ""},
        EditCase{"Enter on nothing takes nothing", "A", "500 tap 0x0E\n600 tap 0x1C\n", false, ""},
        EditCase{"Enter at once takes the old call sign", "NOMAD", "500 tap 0x1C\n", true, "NOMAD"},
        EditCase{"extended keys are ignored", "NO",
                 "500 type M\n600 tap 0x48\n700 tap 0x3B\n800 type A\n900 tap 0x1C\n", true, "NOMA"},
        EditCase{"a starting text is cut at 13", "ABCDEFGHIJKLMNOPQ", "500 tap 0x1C\n", true, "ABCDEFGHIJKLM"}));

// The cursor stands behind the text: after 13 characters at x 17 + 91, where a 14th does not
// move it.
TEST_F(PilotScreenTest, TheCursorStandsBehindTheText)
{
    start("500 type ABCDEFGHIJKLMN\n1500 tap 0x1C\n");
    bool cursor_seen = false, cursor_moved = false;
    watch([&](uint64_t now) {
        if (now > 1200 && now < 1400) {
            cursor_seen = cursor_seen || video_page_pixel(0, 110, 213) != MENU_BACKGROUND_COLOUR;
            cursor_moved = cursor_moved || video_page_pixel(0, 115, 213) != MENU_BACKGROUND_COLOUR;
        }
    });
    set_active_page(0);
    char text[CALL_SIGN_BYTES];
    EXPECT_TRUE(enter_call_sign_screen("", text));
    EXPECT_STREQ(text, "ABCDEFGHIJKLM");
    EXPECT_TRUE(cursor_seen);
    EXPECT_FALSE(cursor_moved);
}

}   // namespace
