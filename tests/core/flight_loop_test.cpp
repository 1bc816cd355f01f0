// The flight loop: the start of a flight, the fixed order of a frame, the frame time, the
// palette switch and the ways a flight ends.
#include "core/flight_keys.h"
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
    EXPECT_EQ(flight_service_counts.radio_requests[RADIO_TAKEOFF_CLEARANCE], 1);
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
    EXPECT_EQ(flight_service_counts.radio_requests[RADIO_TAKEOFF_CLEARANCE], 0);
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
    // Frame 2 runs whole (frame 3 ends at its render step).
    const int begin = find_from(calls, "update_radio_messages", find_from(calls, "update_radio_messages", 0) + 1);
    ASSERT_GE(begin, 0);
    const std::vector<std::string> order = {
        "update_radio_messages", "call_wingmen_home",       "update_blackout",    "update_damage_timers",
        "take_fire_request",     "release_weapons",         "sound_warning_tone", "update_ai_aircraft",
        "scan_ground_threats",   "update_positional_sounds", "update_radar_lock", "designate_target",
        "update_and_draw_projectiles", "sequence_waypoints", "update_screen_shake", "draw_cockpit_view",
        "warn_pull_up",          "update_flight_instructor", "update_radio_messages"};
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
    const std::vector<std::string> calls = logged_calls();
    // The last frame went as far as its render step, where the world renderer gave up.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "designate_target");
    EXPECT_EQ(standin_call_count("sequence_waypoints"), 2);
    EXPECT_EQ(standin_call_count("update_radio_messages"), 3);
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
    EXPECT_EQ(standin_call_count("update_radio_messages"), 2);
    // The first picture of the start, frame 1 and frame 2 were drawn.
    EXPECT_EQ(standin_call_count("update_and_draw_projectiles"), 3);
    EXPECT_EQ(standin_call_count("sequence_waypoints"), 1);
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
    EXPECT_EQ(standin_call_count("update_radio_messages"), 5);
    EXPECT_EQ(end_flight, 1);
    EXPECT_GE(flight_service_counts.sounds_at_player, 1);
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
    EXPECT_EQ(standin_call_count("draw_instructor_hint"), 2);
}

}  // namespace
