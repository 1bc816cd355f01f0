// The instructor's voice queue, fipath.dat, the hint bar, the text box and the bandit briefing.
#include <sys/stat.h>

#include <cstring>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_keys.h"
#include "core/instructor.h"
#include "core/instructor_state.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/weapon_records.h"
#include "frontend/main_menu.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"

namespace {

constexpr int GLYPH_COLOUR = 9;

class InstructorTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        reset_instructor_state();
        instructor_on = 1;
        voice_volume = 255;
        hint_bar_on = text_box_pause_on = 1;
        load_instructor_voice_path();
        // Every glyph a solid block, so each character shows where it was drawn.
        std::memset(caption_font, GLYPH_COLOUR, sizeof caption_font);
    }

    static void clear_page(int page)
    {
        set_active_page(page);
        set_color(0);
        draw_filled_rect(0, 319, 0, 239);
    }

    // Presses and releases a key some time after the call, moving the game clock meanwhile.
    void key_after_a_while()
    {
        const uint64_t start = machine_now_ns();
        host_.on_pump = [this, start]() {
            const uint64_t ms = (machine_now_ns() - start) / 1000000;
            game_ticks.store(game_ticks.load() + 1);
            key_down_table.set(0, ms >= 800 && ms < 900 ? 1 : 0);
            waited_ms_ = ms;
        };
    }

    uint64_t waited_ms_ = 0;
};

TEST_F(InstructorTest, ClipFileNames)
{
    const struct {
        int32_t id;
        const char* name;
    } cases[] = {{1, "FI001.RAW"},  {25, "FI025.RAW"}, {26, "FI026A.RAW"}, {27, "FI026B.RAW"},
                 {28, "FI027.RAW"}, {29, "FI028.RAW"}, {30, "FI029A.RAW"}, {31, "FI029B.RAW"},
                 {32, "FI030.RAW"}, {73, "FI071.RAW"}, {76, "FI074.RAW"},  {0, ""},
                 {77, ""},          {-1, ""}};
    for (const auto& c : cases) {
        EXPECT_STREQ(instructor_clip_file_name(c.id), c.name) << c.id;
    }
}

TEST_F(InstructorTest, NothingIsQueuedWithTheVoiceOffOrTheInstructorOff)
{
    for (int which = 0; which < 2; ++which) {
        voice_volume = which == 0 ? 0 : 255;
        instructor_on = which == 0 ? 1 : 0;
        request_instructor_clip(16);
        request_instructor_clip(18);
        EXPECT_EQ(current_clip, 0);
        for (int id = 0; id < INSTRUCTOR_CLIP_IDS; ++id) {
            EXPECT_EQ(clip_state[id], CLIP_IDLE) << id;
        }
    }
}

TEST_F(InstructorTest, WaitingClipsFollowByIdAndSpentClipsWaitForARearm)
{
    request_instructor_clip(20);
    EXPECT_EQ(current_clip, 20);
    EXPECT_EQ(clip_state[20], CLIP_PLAYING);
    request_instructor_clip(9);
    request_instructor_clip(5);
    request_instructor_clip(9);    // already waiting: stays waiting
    request_instructor_clip(20);   // the current clip: nothing
    EXPECT_EQ(clip_state[9], CLIP_WAITING);
    EXPECT_EQ(clip_state[5], CLIP_WAITING);
    EXPECT_EQ(clip_state[20], CLIP_PLAYING);

    // A current or waiting clip is not re-armed.
    rearm_instructor_clip(20);
    rearm_instructor_clip(9);
    EXPECT_EQ(clip_state[20], CLIP_PLAYING);
    EXPECT_EQ(clip_state[9], CLIP_WAITING);

    // Without digital sound the slot is silent at once: one clip ends and one starts per call.
    update_instructor_voice();
    EXPECT_EQ(clip_state[20], CLIP_SPENT);
    EXPECT_EQ(current_clip, 5);
    update_instructor_voice();
    EXPECT_EQ(current_clip, 9);
    update_instructor_voice();
    EXPECT_EQ(current_clip, 0);
    EXPECT_EQ(clip_state[5], CLIP_SPENT);
    EXPECT_EQ(clip_state[9], CLIP_SPENT);

    request_instructor_clip(5);
    EXPECT_EQ(current_clip, 0);
    rearm_instructor_clip(5);
    request_instructor_clip(5);
    EXPECT_EQ(current_clip, 5);

    // reset makes even a waiting clip idle.
    request_instructor_clip(30);
    reset_instructor_clip(30);
    EXPECT_EQ(clip_state[30], CLIP_IDLE);
}

TEST_F(InstructorTest, VoicePathIsCutAtTheLineEndAndAlwaysTerminated)
{
    const std::string long_line(200, 'x');
    const struct {
        std::string file;
        std::string path;
    } cases[] = {
        {"voice/\n", "voice/"},
        {"Voicel/\r\nsecond line", "Voicel/"},   // a lower-case l stays
        {"sub\\dir\\\rrest", "sub\\dir\\"},
        {"", ""},
        {long_line, std::string(INSTRUCTOR_VOICE_PATH_READ, 'x')},
    };
    for (const auto& c : cases) {
        std::memset(instructor_voice_path, 'z', sizeof instructor_voice_path);
        clip_state[3] = CLIP_SPENT;
        clip_once_only[3] = 0;
        current_clip = 3;
        write_text("fipath.dat", c.file);
        load_instructor_voice_path();
        EXPECT_EQ(std::string(instructor_voice_path), c.path);
        EXPECT_EQ(clip_state[3], CLIP_IDLE);
        EXPECT_EQ(clip_once_only[3], 1);
        EXPECT_EQ(current_clip, 0);
    }
}

// A missing voice path file is fatal with its own message; one that is there but cannot be
// read names its real cause. A read-only one is read.
TEST_F(InstructorTest, AVoicePathFileMissingOrUnreadableIsFatal)
{
    write_text("fipath.dat", "VOICES/\r\n");
    ASSERT_EQ(::chmod("fipath.dat", 0444), 0);
    load_instructor_voice_path();
    EXPECT_STREQ(instructor_voice_path, "VOICES/");

    std::remove("fipath.dat");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_instructor_voice_path();
        },
        ::testing::ExitedWithCode(1), "FIPATH.DAT is not in your QZ directory!");
    ASSERT_EQ(::mkdir("fipath.dat", 0755), 0);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_instructor_voice_path();
        },
        ::testing::ExitedWithCode(1), "\nError:\nfipath.dat: Is a directory\n");
}

// A voice path that leads nowhere (a damaged fipath.dat) stops the game naming fipath.dat and
// the clip it led to, every byte that is no printable character escaped.
TEST_F(InstructorTest, AVoiceClipThatCannotBeOpenedNamesFipathDat)
{
    write_text("fipath.dat", "\xCD\xB7KN\\\x01\n");
    load_instructor_voice_path();
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            sound_type = SOUND_TYPE_DIGITAL;
            voice_volume = 255;
            instructor_on = 1;
            request_instructor_clip(16);
        },
        ::testing::ExitedWithCode(1),
        "\nError:\nfipath.dat: the voice clip \\\\xCD\\\\xB7KN\\\\x5C\\\\x01FI016.RAW: No such file or directory\n");
}

TEST_F(InstructorTest, HintBarRowsAndCentredLine)
{
    clear_page(0);
    draw_instructor_hint("ABC");
    for (int x : {0, 319}) {
        EXPECT_EQ(read_pixel(x, 0), 0);
        EXPECT_EQ(read_pixel(x, 1), 242);
        EXPECT_EQ(read_pixel(x, 2), 241);
        EXPECT_EQ(read_pixel(x, 8), 241);
        EXPECT_EQ(read_pixel(x, 9), 240);
        EXPECT_EQ(read_pixel(x, 10), 0);
    }
    // Three characters from x 154, four pixels apart, bottom row 7.
    EXPECT_EQ(read_pixel(153, 7), 241);
    EXPECT_EQ(read_pixel(154, 7), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(156, 3), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(157, 7), 241);
    EXPECT_EQ(read_pixel(164, 7), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(165, 7), 241);
    EXPECT_EQ(read_pixel(154, 2), 241);

    clear_page(0);
    hint_bar_on = 0;
    draw_instructor_hint("ABC");
    EXPECT_EQ(read_pixel(0, 1), 0);
    EXPECT_EQ(read_pixel(154, 7), 0);
}

TEST_F(InstructorTest, TextBoxGeometryShownAtOnceAndTakesNoGameTime)
{
    clear_page(1);
    clear_page(0);
    set_visual_page(1);
    set_active_page(0);
    std::snprintf(instructor_text[0], INSTRUCTOR_TEXT_BYTES, "%s", std::string(60, 'a').c_str());
    instructor_text[1][0] = '\0';
    key_events[0x25].store(1);
    cockpit_panel_shown = 1;
    cockpit_panel_switch = PANEL_SWITCH_IDLE;
    game_ticks.store(5000);
    key_after_a_while();
    show_instructor_text_box(2);
    host_.on_pump = nullptr;

    EXPECT_GE(waited_ms_, 900u);
    EXPECT_EQ(game_ticks.load(), 5000u);
    EXPECT_EQ(saved_game_ticks, 5000u);
    EXPECT_EQ(key_events[0x25].load(), 0);
    EXPECT_EQ(cockpit_panel_switch, PANEL_SWITCH_FIRST_PAGE);

    // 60 characters: x 32..288; two lines: half-height 28, rows 92..148. Checked on the
    // displayed page, where the box was copied.
    set_active_page(1);
    EXPECT_EQ(read_pixel(31, 120), 0);
    EXPECT_EQ(read_pixel(289, 120), 0);
    EXPECT_EQ(read_pixel(100, 91), 0);
    EXPECT_EQ(read_pixel(100, 149), 0);
    EXPECT_EQ(read_pixel(32, 92), 242);    // top-left corner: light
    EXPECT_EQ(read_pixel(32, 147), 242);   // left column down to y2 - 1
    EXPECT_EQ(read_pixel(32, 148), 241);
    EXPECT_EQ(read_pixel(33, 148), 240);   // bottom row from x1 + 1: dark
    EXPECT_EQ(read_pixel(287, 92), 242);   // top row to x2 - 1
    EXPECT_EQ(read_pixel(288, 92), 241);
    EXPECT_EQ(read_pixel(288, 93), 240);    // right column from y1 + 1: dark
    EXPECT_EQ(read_pixel(34, 94), 241);     // face
    EXPECT_EQ(read_pixel(36, 100), 240);    // sunken inner edge: dark left column
    EXPECT_EQ(read_pixel(36, 144), 241);    // ... ending at y2 - 5
    EXPECT_EQ(read_pixel(284, 144), 242);   // light bottom-right inner corner
    EXPECT_EQ(read_pixel(100, 96), 240);    // dark inner top row
    // Line 0 from x 40 with its bottom row at y1 + 13; "Press any key..." two rows lower.
    EXPECT_EQ(read_pixel(40, 105), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(42, 101), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(43, 105), 241);
    EXPECT_EQ(read_pixel(39, 105), 241);
    EXPECT_EQ(read_pixel(128, 135), GLYPH_COLOUR);
    EXPECT_EQ(read_pixel(127, 135), 241);
    EXPECT_EQ(read_pixel(128, 115), 241);   // line 1 is empty
    EXPECT_EQ(read_pixel(128, 125), 241);   // and so is the row before "Press any key..."
}

TEST_F(InstructorTest, TwelveLinesSpanRows42To198)
{
    for (int i = 0; i < INSTRUCTOR_TEXT_LINES; ++i) {
        std::snprintf(instructor_text[i], INSTRUCTOR_TEXT_BYTES, "line %d", i);
    }
    clear_page(0);
    set_visual_page(0);
    key_after_a_while();
    show_instructor_text_box(12);
    host_.on_pump = nullptr;
    EXPECT_EQ(read_pixel(160, 41), 0);
    EXPECT_EQ(read_pixel(160, 42), 242);
    EXPECT_EQ(read_pixel(160, 198), 240);
    EXPECT_EQ(read_pixel(160, 199), 0);
}

TEST_F(InstructorTest, WithThePauseOffNoBoxIsShownButTheVoicePlays)
{
    text_box_pause_on = 0;
    clear_page(0);
    std::snprintf(instructor_text[0], INSTRUCTOR_TEXT_BYTES, "%s", "hello");
    game_ticks.store(7000);
    const uint64_t start = machine_now_ns();
    show_instructor_text_box(1);   // no key is ever pressed: it must return at once
    EXPECT_LT(machine_now_ns() - start, 100000000u);
    EXPECT_EQ(read_pixel(160, 120), 0);
    request_instructor_clip(24);
    EXPECT_EQ(current_clip, 24);
}

TEST_F(InstructorTest, BanditBriefingLinesFollowTheMissionAndWeapon)
{
    text_box_pause_on = 0;
    const char* select = "Press the \"]\" key until you have selected";
    const struct {
        const char* mission;
        int32_t bandits;
        int32_t weapon;
        int32_t clip;
        const char* line2;
        const char* line3;
    } cases[] = {
        {"training.2", 1, WEAPON_AIM9M, 73, select, "your AIM-7M Sparrow Missile."},
        {"training.3", 2, WEAPON_AIM7M, 72, select, "your AIM-9M Sidewinder Missile."},
        {"training.4", 3, WEAPON_AIM9M, 72, select, "your M61-A1 20-MM Automatic Gun."},
        {"training.2", 1, WEAPON_AIM7M, 73, "", ""},
        {"training.1", 1, WEAPON_AIM9M, 73, "", ""},
        {"combat.1", 1, WEAPON_AIM9M, 73, "You can select different type's of air-to-air",
         "weapons by pressing the \"]\" key."},
    };
    for (const auto& c : cases) {
        load_instructor_voice_path();
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", c.mission);
        for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
            ai_aircraft[k].active = k < AI_FIRST_BANDIT ? 1 : (k - AI_FIRST_BANDIT < c.bandits ? 1 : 0);
        }
        selected_station = 3;
        station_weapon_type[3] = c.weapon;
        show_bandit_briefing();
        EXPECT_EQ(current_clip, c.clip) << c.mission;
        EXPECT_STREQ(instructor_text[0], c.clip == 72 ? "Looks like there are some bandits in the area!"
                                                      : "Looks like there is a bandit in the area!");
        EXPECT_STREQ(instructor_text[1], "");
        EXPECT_STREQ(instructor_text[2], c.line2) << c.mission << " " << c.weapon;
        EXPECT_STREQ(instructor_text[3], c.line3) << c.mission << " " << c.weapon;
    }
}

}   // namespace
