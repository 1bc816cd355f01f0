// The flight loop: the start of a flight, the fixed order of a frame, the frame time, the
// palette switch and the ways a flight ends.
#include "cockpit/overlays.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_checks.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/instructor_state.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/world_cells.h"
#include "replay/flight_recorder.h"
#include "replay/replay_player.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"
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
    }

    // The runway mission started in the air: 5,000 ft up at 500 ft/s.
    void prepare_airborne_flight()
    {
        MissionBytes m = runway_mission();
        m.put32(13, -5000);
        m.put32(39, 0);
        m.put32(43, 500);
        use_mission(m);
        prepare_flight();
    }
};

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

// The flight checks' words left by anything before the loop (another flight, a replay) are 0
// when its first frame begins: a waypoint guard left set would skip the first arrival.
TEST_F(FlightLoopTest, TheLoopStartsTheFlightChecksFromZero)
{
    waypoint_guard = 1;
    last_target_passed = 1;
    moderate_load_tick = 777;
    int32_t guard = -1, passed = -1;
    uint32_t load_tick = 1;
    fly([&](int frame) {
        if (frame == 0) {
            guard = waypoint_guard;
            passed = last_target_passed;
            load_tick = moderate_load_tick;
        }
        if (frame == 1) {
            end_flight = 1;
        }
    });
    EXPECT_EQ(guard, 0);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(load_tick, 0u);
}

TEST_F(FlightLoopTest, AnAirborneStartGetsNoTowerCall)
{
    prepare_airborne_flight();
    fly([&](int frame) {
        if (frame == 1) {
            end_flight = 1;
        }
    });
    EXPECT_EQ(radio_queue.state[RADIO_TAKEOFF_CLEARANCE], RADIO_IDLE);
    EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
}

// A frame takes one refresh of the display, 60 frames a second also on the virtual clock,
// whether its sky palette changes or not: a palette upload waits for the retrace that also
// shows the page flipped before it, so the next flip goes at once.
TEST_F(FlightLoopTest, AFrameTakesOneRetraceAlsoWhenTheSkyPaletteChanges)
{
    prepare_airborne_flight();
    std::vector<uint64_t> flips;
    uint8_t dac_before[768] = {};
    int uploads = 0;
    fly([&](int frame) {
        flips.push_back(machine_now_ns());
        if (frame >= 7) {
            uploads += std::memcmp(dac_before, video.dac, sizeof dac_before) != 0 ? 1 : 0;
        }
        std::memcpy(dac_before, video.dac, sizeof dac_before);
        game_ticks.fetch_add(2);
        // From frame 6 the aircraft jumps between 500 and 5,000 ft: the sky changes every frame.
        if (frame >= 6) {
            player_y = frame % 2 == 0 ? -500 : -5000;
            player_y_fine = player_y * 16;
        }
        if (frame == 12) {
            end_flight = 1;
        }
    });
    ASSERT_EQ(flips.size(), 13u);
    for (size_t k = 2; k < flips.size(); ++k) {
        EXPECT_EQ(flips[k] - flips[k - 1], RETRACE_PERIOD_NS) << "frame " << k;
    }
    EXPECT_EQ(uploads, 6);
}

// Pixel (x, y) of a page, straight from the planes.
uint8_t page_pixel(int page, int x, int y) { return vga_planes[x & 3][page * MODEX_PAGE_BYTES + y * 80 + x / 4]; }

// Whether a radio caption is on a page: drawing it there again changes no pixel of its rows.
bool caption_on_page(int page, const char* text)
{
    std::vector<uint8_t> before, after;
    auto rows = [page](std::vector<uint8_t>& out) {
        for (int y = 1; y <= 12; ++y) {
            for (int x = 0; x < 320; ++x) out.push_back(page_pixel(page, x, y));
        }
    };
    rows(before);
    const int active = get_active_page();
    set_active_page(page);
    draw_radio_caption(text);
    set_active_page(active);
    rows(after);
    return before == after;
}

// A pixel of the cockpit frame image on one of the combiner's posts (rows 40 to 100, below
// the radio caption's rows), with its colour.
struct OverlayPixel {
    int x, y;
    uint8_t colour;
};
OverlayPixel combiner_post_pixel()
{
    for (int plane = 0; plane < 4; ++plane) {
        for (const OverlayRun& run : cockpit_frame_overlay.runs[plane]) {
            const int y = run.offset / 80;
            if (y >= 40 && y <= 100) {
                return {4 * (run.offset % 80) + plane, y, cockpit_frame_overlay.pixels[run.first]};
            }
        }
    }
    return {-1, -1, 0};
}

// Each step of a frame works on what the steps before it left in the same frame. Flying east
// across a cell boundary into the cell of the first waypoint, every frame shows: the frame's
// own time moved the aircraft (a frame with no tick moves nothing), the camera sits where the
// aircraft is after its move, the world was drawn from that camera (its cell), the waypoint
// was passed in the frame that first drew its cell, the cockpit was drawn over the world and
// after the waypoint sequencing (its bearing is to the new waypoint), and the radio caption of
// a frame lands on the picture that the next flip shows.
TEST_F(FlightLoopTest, AFrameRunsItsStepsInOrder)
{
    const int32_t boundary = (HOME_CX + 1) * MAP_CELL_FEET;
    MissionBytes m = runway_mission();
    m.put32(9, boundary - 110);
    m.put32(13, -5000);
    m.put32(31, 0);
    m.put32(35, 0);
    m.put32(39, 0);
    m.put32(43, 800);
    m.put32(47, 80);
    m.put16(25, 16384);   // heading east
    m.waypoint(0, boundary + 4096, cell_centre(HOME_CZ), "EAST");
    m.waypoint(1, boundary + 4096, cell_centre(HOME_CZ + 10), "NORTH");
    m.waypoint(2, cell_centre(HOME_CX), cell_centre(HOME_CZ), "HOME");
    m.put32(127, 3);
    use_mission(m);
    cut_interface_bitmaps();   // the caption font
    load_cockpit_overlays();
    const OverlayPixel post = combiner_post_pixel();
    ASSERT_GE(post.x, 0);
    sound_output_mode = OUTPUT_OFF;   // radio lines last their silent length
    prepare_flight();

    const int32_t start_cell = cell_offset_of(player_x, player_z);
    int32_t x_at_flip = player_x, passed_at = -1, caption_frames = 0;
    fly([&](int frame) {
        const int shown = 1 - back_page;
        if (frame >= 2) {
            // The state the frame before left.
            EXPECT_EQ(view_camera.x, player_x) << frame;
            EXPECT_EQ(view_camera.z, player_z) << frame;
            EXPECT_EQ(camera_cell_offset, cell_offset_of(view_camera.x, view_camera.z)) << frame;
            const int32_t wp = current_waypoint;
            const int32_t bearing = angle_of(waypoint_x[wp] - player_x, waypoint_z[wp] - player_z);
            EXPECT_LT(std::abs(int16_t(waypoint_bearing - bearing)), 200) << frame;
            if (frame == 4) {
                EXPECT_EQ(player_x, x_at_flip);   // frame 3 took no tick
            } else {
                EXPECT_GT(player_x, x_at_flip) << frame;
            }
            // The waypoint is passed in the frame that first draws its cell.
            EXPECT_EQ(current_waypoint, camera_cell_offset == cell_offset_of(boundary, player_z) ? 1 : 0) << frame;
            // The picture shown now: the cockpit frame and the head-up display's heading index
            // lie over the sky and the world of the same frame.
            EXPECT_EQ(page_pixel(shown, post.x, post.y), post.colour) << frame;
            for (const auto& [x, y] : {std::pair{160, 29}, {159, 30}, {161, 30}, {160, 31}}) {
                EXPECT_EQ(page_pixel(shown, x, y), COLOUR_HUD) << frame;
            }
            if (passed_at < 0 && current_waypoint == 1) {
                passed_at = frame - 1;
            }
            if (passed_at >= 0) {
                // The waypoint call started in the frame that passed it.
                caption_frames += caption_on_page(shown, "Betty: \"Waypoint\"");
            }
        }
        x_at_flip = player_x;
        game_ticks.fetch_add(frame == 3 ? 0 : 4);
        if (frame == 12) {
            end_flight = 1;
        }
    });
    EXPECT_NE(cell_offset_of(player_x, player_z), start_cell);
    EXPECT_GE(passed_at, 3);
    EXPECT_GT(caption_frames, 0);
    EXPECT_EQ(caption_frames, 12 - passed_at);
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

}   // namespace
