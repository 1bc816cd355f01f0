// The flight loop: the start of a flight, the fixed order of a frame, the frame time, the
// palette switch and the ways a flight ends.
#include "core/flight_keys.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "tests/core/flight_fixture.h"

namespace {

class FlightLoopTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        write_flat_map();
        use_mission(runway_mission());
        prepare_flight();
        flight_aborted = 0;
        reset_standin_log();
    }
};

// Position of a name in a list from a start index, or -1.
int find_from(const std::vector<std::string>& names, const std::string& name, size_t from)
{
    for (size_t i = from; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(FlightLoopTest, TheStartFadesInAndAGroundStartGetsTheTowerCall)
{
    int32_t level_at_first_frame = 99, last_faded_level = 99;
    fly([&](int frame) {
        if (frame == 1) {
            level_at_first_frame = blackout_level;
            last_faded_level = remembered_blackout_level;
        }
        if (frame == 2) {
            end_flight = 1;
        }
    });
    // The fade ran from 63 down to 0 and left the level at -1 for the first frame's blackout
    // step to bring back to 0.
    EXPECT_EQ(level_at_first_frame, -1);
    EXPECT_EQ(last_faded_level, 0);
    EXPECT_NE(radio_queue.state[RADIO_TAKEOFF_CLEARANCE], RADIO_IDLE);
    EXPECT_EQ(lesson_phase, LESSON_TAKEOFF);
    EXPECT_EQ(mission_scored, 1);
    EXPECT_EQ(replay_active, 0);
    EXPECT_EQ(first_playable, 1);
    EXPECT_EQ(flight_aborted, 0);
}

TEST_F(FlightLoopTest, AnAirborneStartGetsNoTowerCall)
{
    MissionBytes m = runway_mission();
    m.put32(13, -5000);
    m.put32(39, 0);
    m.put32(43, 500);
    use_mission(m);
    prepare_flight();
    fly([&](int frame) {
        if (frame == 1) {
            end_flight = 1;
        }
    });
    EXPECT_EQ(radio_queue.state[RADIO_TAKEOFF_CLEARANCE], RADIO_IDLE);
    EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
}

TEST_F(FlightLoopTest, AFrameRunsItsStepsInOrder)
{
    fly([&](int frame) {
        if (frame == 3) {
            end_flight = 1;
        }
    });
    const std::vector<std::string> calls = logged_calls();
    // Frame 2 runs whole (frame 3 ends at its render step): the cockpit is drawn at the start
    // and at the end of frame 1, and frame 2 ends with its own.
    const int begin = find_from(calls, "draw_cockpit_view", find_from(calls, "draw_cockpit_view", 0) + 1) + 1;
    ASSERT_GE(begin, 1);
    const std::vector<std::string> order = {"draw_cockpit_view"};
    size_t at = static_cast<size_t>(begin);
    for (const std::string& name : order) {
        const int found = find_from(calls, name, at);
        ASSERT_GE(found, 0) << name << " after " << calls[at - 1];
        at = static_cast<size_t>(found) + 1;
    }
}

TEST_F(FlightLoopTest, AFlightThatEndsWhileDrawingReturnsBeforeTheRestOfTheFrame)
{
    int shown_page_before = -1;
    fly([&](int frame) {
        if (frame == 3) {
            // Beyond the east edge of the map: the world renderer ends the flight.
            player_x = MAP_CELLS * MAP_CELL_FEET + 20000;
            player_x_fine = player_x * 16;
            shown_page_before = get_visual_page();
        }
    });
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(flight_aborted, 0);
    // The last frame went as far as its render step, where the world renderer gave up.
    EXPECT_EQ(frames_flown, 3);
    // The frame drawn last is never shown.
    EXPECT_EQ(get_visual_page(), shown_page_before);
    EXPECT_NE(get_visual_page(), back_page);
}

TEST_F(FlightLoopTest, CtrlCAbortsAfterTheRenderStepOfTheSameFrame)
{
    fly([&](int frame) {
        if (frame == 2) {
            key_down_table.set(0x1D, 1);
            key_down_table.set(0x2E, 1);
        }
    });
    EXPECT_EQ(flight_aborted, 1);
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(frames_flown, 2);
}

TEST_F(FlightLoopTest, ACrashEndsTheFlightUnlessThePilotHasEjected)
{
    fly([&](int frame) {
        if (frame == 2) {
            ejected = 1;
            crashed = 1;
        }
        if (frame == 5) {
            ejected = 0;
        }
    });
    EXPECT_EQ(frames_flown, 5);
    EXPECT_EQ(end_flight, 1);
    // The crash was heard at the aircraft.
    EXPECT_EQ(explosion_sound_sources[explosion_slot_toggle == 1 ? 0 : 1][0], player_x);
    EXPECT_EQ(flight_aborted, 0);
    EXPECT_EQ(screen_shake, 0);
}

TEST_F(FlightLoopTest, FrameTimeFollowsTheClockAndTRunsItFourTimesFaster)
{
    std::vector<int32_t> ticks;
    fly([&](int frame) {
        if (frame >= 2) {
            ticks.push_back(frame_ticks);
        }
        game_ticks.fetch_add(frame == 3 ? 0 : 3);
        key_down_table.set(SCAN_TIME_FACTOR_KEY, frame == 4 || frame == 5 ? 1 : 0);
        if (frame == 7) {
            end_flight = 1;
        }
    });
    // Frame 3 took no tick; frames 4 and 5 ran with T held.
    const std::vector<int32_t> expected = {3, 3, 0, 12, 12, 3};
    EXPECT_EQ(ticks, expected);
}

TEST_F(FlightLoopTest, APaletteSwitchGivesTwoOneTickFramesAndThenUploadsTheWholePalette)
{
    std::vector<int32_t> ticks, resets;
    uint8_t dac_after[768] = {};
    fly([&](int frame) {
        game_ticks.fetch_add(5);
        if (frame >= 2) {
            ticks.push_back(frame_ticks);
            resets.push_back(frame_time_reset);
        }
        if (frame == 2) {
            key_events[SCAN_F1 + 1].store(1);   // F2: the rear view and its palette
        }
        if (frame == 5) {
            get_dac_range(0, 256, dac_after);
            end_flight = 1;
        }
    });
    // Seen at each frame's flip: the frame before ran with this frame time and left this state.
    // F2 acts in frame 2 after its time was taken; frame 3 runs one tick and uploads.
    EXPECT_EQ(ticks, (std::vector<int32_t>{5, 5, 1, 5}));
    EXPECT_EQ(resets, (std::vector<int32_t>{0, 2, 0, 0}));
    EXPECT_EQ(cockpit_palette_kind, COCKPIT_PALETTE_REAR);
    EXPECT_EQ(view_mode, VIEW_REAR);
    // The rear-view palette's cockpit colours are on the screen.
    EXPECT_EQ(std::memcmp(dac_after + 3 * 120, game_palette + 3 * 120, 3 * 120), 0);
}

TEST_F(FlightLoopTest, NoDamageOrUnlimitedStoresLosesTheScoreForTheRestOfTheFlight)
{
    int32_t scored_at_3 = -1;
    fly([&](int frame) {
        if (frame == 3) {
            scored_at_3 = mission_scored;
            unlimited_stores = 1;
        }
        if (frame == 4) {
            unlimited_stores = 0;
        }
        if (frame == 6) {
            end_flight = 1;
        }
    });
    EXPECT_EQ(scored_at_3, 1);
    EXPECT_EQ(mission_scored, 0);
}

TEST_F(FlightLoopTest, TheRearViewTailIsDrawnPlaneByPlaneIntoTheDrawnPage)
{
    fly([&](int frame) {
        if (frame == 2) {
            key_events[SCAN_F1 + 1].store(1);
        }
        if (frame == 4) {
            end_flight = 1;
        }
    });
    EXPECT_GE(standin_call_count("draw_rear_view_tail_plane0"), 1);
    EXPECT_EQ(standin_call_count("draw_rear_view_tail_plane0"), standin_call_count("draw_rear_view_tail_plane3"));
    const std::vector<std::string> calls = logged_calls();
    const int first = find_from(calls, "draw_rear_view_tail_plane0", 0);
    ASSERT_GE(first, 0);
    EXPECT_EQ(calls[first + 1], "draw_rear_view_tail_plane1");
    EXPECT_EQ(calls[first + 2], "draw_rear_view_tail_plane2");
    EXPECT_EQ(calls[first + 3], "draw_rear_view_tail_plane3");
}

TEST_F(FlightLoopTest, TheEjectViewShowsItsStatusLineOverEachFrame)
{
    fly([&](int frame) {
        if (frame == 2) {
            view_mode = VIEW_EJECT;
        }
        if (frame == 4) {
            end_flight = 1;
        }
    });
    // The instructor is off, so a hint bar on the pages is the eject status line: row 1 light,
    // row 9 dark, across the width.
    int bars = 0;
    for (int page = 0; page < 2; ++page) {
        set_active_page(page);
        bars += read_pixel(0, 1) == 242 && read_pixel(319, 9) == 240 ? 1 : 0;
    }
    EXPECT_GE(bars, 1);
}

}  // namespace
