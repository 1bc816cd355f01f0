// The radio queue: one line at a time, waiting lines in order of their ids, once-only lines,
// the line length with digital output off, and the caption.
#include <cstring>

#include "core/config.h"
#include "core/interface_bitmaps.h"
#include "core/radio.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "replay/flight_recorder.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
#include "tests/core/startup_fixture.h"

namespace {

// Each test starts in the cockpit view with digital output off, the clock at 1000, the queue
// emptied and the request flag cleared, so every check measures against that known state.
class RadioTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        reset_camera_state();
        view_mode = VIEW_COCKPIT;
        sound_output_mode = OUTPUT_OFF;   // lines last 256 ticks
        // Starting the clock at 1000 gives line timing a fixed base; the 256-tick test checks
        // start_tick against 1000 + 256.
        game_ticks.store(1000);
        reset_radio_messages();
        // Cleared so a test can see whether a request set it: an accepted request sets it to 1,
        // while a spent line or the eject view leaves it at 0.
        radio_request_flag = 0;
    }

    // Lets the current line run out and updates the queue.
    static void end_line()
    {
        // Advancing by RADIO_SILENT_LINE_TICKS is enough for the current line to end with output
        // off, so update_radio_messages moves to the next waiting line or to none.
        game_ticks.store(game_ticks.load() + RADIO_SILENT_LINE_TICKS);
        update_radio_messages();
    }
};

}   // namespace

TEST_F(RadioTest, WaitingLinesFollowInOrderOfTheirIds)
{
    request_radio_message(RADIO_COMPANY);
    request_radio_message(RADIO_ON_THE_MONEY);
    request_radio_message(RADIO_GOT_EM);
    request_radio_message(RADIO_CHECK_SIX);
    request_radio_message(RADIO_COMPANY);   // the current line again: nothing changes
    EXPECT_EQ(radio_queue.current, RADIO_COMPANY);
    EXPECT_EQ(radio_queue.state[RADIO_COMPANY], RADIO_PLAYING);
    EXPECT_EQ(radio_request_id, RADIO_COMPANY);
    EXPECT_EQ(radio_request_flag, 1);

    std::vector<int32_t> heard;
    // The cap of 5 keeps a queue that never empties from hanging the test; the loop ends early
    // once current is 0.
    for (int i = 0; i < 5 && radio_queue.current != 0; ++i) {
        heard.push_back(radio_queue.current);
        end_line();
    }
    // COMPANY plays first because it was requested onto an empty queue; the three waiting lines
    // follow as GOT_EM, ON_THE_MONEY, CHECK_SIX, not in their request order ON_THE_MONEY, GOT_EM,
    // CHECK_SIX.
    EXPECT_EQ(heard, (std::vector<int32_t>{RADIO_COMPANY, RADIO_GOT_EM, RADIO_ON_THE_MONEY, RADIO_CHECK_SIX}));
    EXPECT_EQ(radio_queue.state[RADIO_COMPANY], RADIO_SPENT);   // once only
    // GOT_EM goes back to idle after playing, unlike the once-only COMPANY, so it can be requested
    // again.
    EXPECT_EQ(radio_queue.state[RADIO_GOT_EM], RADIO_IDLE);
}

TEST_F(RadioTest, OnceOnlyLinesAreHeardOncePerFlight)
{
    request_radio_message(RADIO_TAKEOFF_CLEARANCE);
    request_radio_message(RADIO_GO_HOME);   // waits
    request_radio_message(RADIO_GO_HOME);   // still waiting: plays once
    end_line();
    EXPECT_EQ(radio_queue.current, RADIO_GO_HOME);
    end_line();
    EXPECT_EQ(radio_queue.current, 0);
    EXPECT_EQ(radio_queue.state[RADIO_GO_HOME], RADIO_SPENT);

    // Cleared again so the next check shows that a request for a spent line does not set it.
    radio_request_flag = 0;
    request_radio_message(RADIO_GO_HOME);   // spent: ignored and not noted
    EXPECT_EQ(radio_queue.current, 0);
    EXPECT_EQ(radio_request_flag, 0);

    reset_radio_messages();   // the next flight
    request_radio_message(RADIO_GO_HOME);
    EXPECT_EQ(radio_queue.current, RADIO_GO_HOME);
}

TEST_F(RadioTest, WithOutputOffALineLastsExactly256Ticks)
{
    request_radio_message(RADIO_ALTITUDE);
    request_radio_message(RADIO_WAYPOINT);
    // At 1000 + 255 the line is one tick short of its 256, so ALTITUDE still plays; at 1000 + 256
    // WAYPOINT takes over.
    game_ticks.store(1000 + 255);
    update_radio_messages();
    EXPECT_EQ(radio_queue.current, RADIO_ALTITUDE);
    game_ticks.store(1000 + 256);
    update_radio_messages();
    EXPECT_EQ(radio_queue.current, RADIO_WAYPOINT);
    EXPECT_EQ(radio_queue.start_tick, 1000u + 256u);
}

TEST_F(RadioTest, TheEjectViewIgnoresRequests)
{
    view_mode = VIEW_EJECT;
    request_radio_message(RADIO_EJECT);
    EXPECT_EQ(radio_queue.current, 0);
    EXPECT_EQ(radio_queue.state[RADIO_EJECT], RADIO_IDLE);
    EXPECT_EQ(radio_request_flag, 0);
}

TEST_F(RadioTest, EveryLineHasItsClipAndCaption)
{
    // Ids 3, 4 and 17 are left out; the loop below checks that they, like 0, -1 and 20, have no
    // caption.
    const int32_t with_line[] = {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};
    for (int32_t id : with_line) {
        ASSERT_NE(radio_clip_name(id), nullptr) << id;
        ASSERT_NE(radio_caption(id), nullptr) << id;
        // The generated data set holds every clip.
        const std::string path = std::string(QZ_GAME_DIR) + "/" + radio_clip_name(id);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        EXPECT_NE(f, nullptr) << path;
        if (f != nullptr) {
            std::fclose(f);
        }
    }
    for (int32_t id : {0, 3, 4, 17, -1, 20}) {
        EXPECT_EQ(radio_caption(id), nullptr) << id;
    }
    EXPECT_STREQ(radio_caption(RADIO_TAKEOFF_CLEARANCE),
                 "Control Tower: \"This is the control tower. You're cleared for take-off.\"");
    EXPECT_STREQ(radio_caption(RADIO_WHOSE_SIDE), "Wingman: \"Who's side are you on!\"");
}

TEST_F(RadioTest, TheCaptionIsCentredOnRowSevenUnlessTheInstructorIsOn)
{
    init_graphics_kit();
    set_video_mode(22);
    set_active_page(0);
    set_clip_rect(0, 319, 0, 239);
    std::memset(caption_font, 0, sizeof caption_font);
    // Only 'X' has a glyph, and its row in the font is 'X' - 32.
    std::memset(caption_font['X' - 32], 9, SMALL_GLYPH_BYTES);   // a solid 3 x 5 block

    instructor_on = 1;
    draw_radio_caption("XX");
    // With the instructor on, nothing is drawn where the caption would start.
    EXPECT_EQ(read_pixel(156, 7), 0);

    instructor_on = 0;
    draw_radio_caption("XX");   // x = 160 - 2 * 2 = 156; glyphs 4 px apart, bottoms on row 7
    for (int x : {156, 158, 160, 162}) {
        EXPECT_EQ(read_pixel(x, 7), 9) << x;
        EXPECT_EQ(read_pixel(x, 3), 9) << x;
    }
    // Rows 2 and 8 stay clear, so the glyphs span rows 3 to 7. Column 159 is the gap between the
    // first glyph (156..158) and the second (160..162), and columns 155 and 163 lie just outside
    // the pair.
    EXPECT_EQ(read_pixel(156, 2), 0);
    EXPECT_EQ(read_pixel(156, 8), 0);
    EXPECT_EQ(read_pixel(159, 7), 0);
    EXPECT_EQ(read_pixel(155, 7), 0);
    EXPECT_EQ(read_pixel(163, 7), 0);
}
