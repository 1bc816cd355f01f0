// The in-flight menu over a prepared flight: the frame freezes the clock and the shake and
// gives back the pages exactly; the missile camera box, save, the ways out, and the option
// menus opened from it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "frontend/in_flight_menu.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/option_menus.h"
#include "frontend/sound_menu.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "replay/flight_recorder.h"
#include "replay/recording_files.h"
#include "sound/timer_hook.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/core/damaged_picture.h"
#include "tests/core/startup_fixture.h"

namespace {

class InFlightMenuTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        // A flight between two frames: page 0 on show with the last frame, page 1 drawn next.
        back_page = 1;
        set_visual_page(0);
        set_active_page(1);
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                set_active_page(0);
                set_color((x + 3 * y) % 200 + 1);
                draw_point(x, y);
            }
        }
        set_active_page(1);
        game_ticks.store(50000);
        last_frame_tick = 49990;
        frame_ticks = 5;
    }

    // The machine lets go of the fixture's host before the host goes with the fixture.
    void TearDown() override
    {
        host_.on_pump = nullptr;
        CockpitTest::TearDown();
        machine_start_virtual_for_tests();
    }

    // Runs the menu with the key taps (ms of machine time from the call: scan code) and calls
    // the watcher at every pump with the time; the clock runs on a tick a millisecond.
    void run_menu(const std::map<int, int>& taps, const std::function<void(int)>& watcher = nullptr)
    {
        const uint64_t t0 = machine_now_ns() / 1'000'000;
        std::map<int, std::pair<int, bool>> events;
        for (const auto& [t, key] : taps) {
            events[t] = {key, true};
            events[t + 60] = {key, false};
        }
        host_.on_pump = [&]() {
            const int now = static_cast<int>(machine_now_ns() / 1'000'000 - t0);
            while (!events.empty() && events.begin()->first <= now) {
                input_key_event(static_cast<uint8_t>(events.begin()->second.first), events.begin()->second.second);
                events.erase(events.begin());
            }
            game_ticks.store(game_ticks.load() + 1);
            if (watcher) {
                watcher(now);
            }
            ASSERT_LT(now, 20000) << "the menu is still open";
        };
        run_in_flight_menu();
        host_.on_pump = nullptr;
        elapsed_ms = static_cast<int>(machine_now_ns() / 1'000'000 - t0);
    }

    // Page 0 holds page 2's menu rectangle.
    static bool menu_on_page_0(int right, int bottom)
    {
        for (int y = 0; y <= bottom; y += 3) {
            for (int x = 0; x <= right; x += 3) {
                if (px(0, x, y) != px(2, x, y)) {
                    return false;
                }
            }
        }
        return true;
    }

    int elapsed_ms = 0;
};

// The frame: the clock put back with one tick for the next frame, the shake stopped while the
// menu shows and started again, the palette without the blackout while the menu shows, page 2
// and the shown page back exactly (the shown page now on page 1, the draw page 0 a copy of
// it), the latches cleared.
TEST_F(InFlightMenuTest, FrameFreezesTimeAndGivesThePagesBack)
{
    screen_shake = 1;
    pan_display(0, 1);
    uint8_t clear[768], dark[768], shown_dac[768];
    view_camera.y = player_y;
    blackout_level = 0;
    update_sky_palette();
    get_dac_range(0, 256, clear);
    blackout_level = 40;
    update_sky_palette();
    get_dac_range(0, 256, dark);
    ASSERT_NE(std::memcmp(clear, dark, sizeof clear), 0);
    view_camera.y = player_y - 30000;   // the camera elsewhere, as a chase view leaves it
    const std::vector<uint8_t> page_2 = page_pixels(2);
    const std::vector<uint8_t> shown = page_pixels(0);
    bool open_seen = false, looked = false;
    run_menu({{400, SCAN_B}}, [&](int now) {
        if (now > 300 && !looked) {
            looked = true;
            get_dac_range(0, 256, shown_dac);
            open_seen = get_visual_page() == 0 && screen_shake == 0 && video.pan_y == 0 && menu_on_page_0(192, 127) &&
                        px(0, 250, 200) == shown[200 * 320 + 250] && game_ticks.load() > 50000 &&
                        std::memcmp(shown_dac, clear, sizeof clear) == 0;
        }
        if (now >= 420 && now < 440) {
            key_events[SCAN_ESC].store(1);   // latched while the menu closes
        }
    });
    EXPECT_TRUE(open_seen);
    EXPECT_EQ(page_pixels(2), page_2);
    EXPECT_EQ(page_pixels(1), shown);
    EXPECT_EQ(page_pixels(0), shown);
    EXPECT_EQ(get_visual_page(), 1);
    EXPECT_EQ(back_page, 0);
    EXPECT_EQ(game_ticks.load(), 50000u);
    EXPECT_EQ(last_frame_tick, 50000u);
    EXPECT_EQ(frame_ticks, 1);
    EXPECT_EQ(screen_shake, 1);
    EXPECT_EQ(end_flight, 0);
    EXPECT_EQ(flight_aborted, 0);
    for (int k = 0; k < KEY_EVENT_COUNT; ++k) {
        EXPECT_EQ(key_events[k].load(), 0) << k;
    }
}

// I switches the missile camera at once and its box follows; twice leaves both as they were.
TEST_F(InFlightMenuTest, MissileCameraBox)
{
    for (int presses : {1, 2}) {
        missile_camera = 1;
        std::map<int, int> taps{{300, SCAN_I}, {1000, SCAN_B}};
        if (presses == 2) {
            taps[600] = SCAN_I;
        }
        int box_before = -1, box_after = -1;
        run_menu(taps, [&](int now) {
            if (now >= 200 && box_before < 0) {
                box_before = px(0, 19, 16);
            }
            if (now >= 900 && box_after < 0) {
                box_after = px(0, 19, 16);
            }
        });
        EXPECT_EQ(box_before, CHECK_BOX_ON_COLOUR);
        EXPECT_EQ(missile_camera, presses == 2 ? 1 : 0);
        EXPECT_EQ(box_after, presses == 2 ? CHECK_BOX_ON_COLOUR : CHECK_BOX_OFF_COLOUR);
    }
}

// L ends the flight with its debriefing, M without, B goes back to it; Esc does nothing in the
// menu.
TEST_F(InFlightMenuTest, WaysOut)
{
    struct Case {
        int key;
        int32_t end, aborted;
    };
    for (const Case& c : {Case{SCAN_L, 1, 0}, Case{SCAN_M, 1, 1}, Case{SCAN_B, 0, 0}}) {
        end_flight = flight_aborted = 0;
        run_menu({{300, SCAN_ESC}, {800, c.key}});
        EXPECT_GE(elapsed_ms, 800);
        EXPECT_EQ(end_flight, c.end) << c.key;
        EXPECT_EQ(flight_aborted, c.aborted) << c.key;
    }
}

// A save that fails (previous.rec a directory or read-only) says so beside the missile camera
// and leaves the file as it was; the next save that works takes the words away. Before the
// flight holds a recording, E only clicks, whatever is in the way.
TEST_F(InFlightMenuTest, AFailedSaveIsShownOnTheMenuUntilASaveWorks)
{
    auto failure_shown = [] {
        for (int i = 0; SAVE_FAILED_TEXT[i] != '\0'; ++i) {
            const uint8_t* glyph = glyph_for(score_font, static_cast<unsigned char>(SAVE_FAILED_TEXT[i]));
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 5; ++c) {
                    const uint8_t want = glyph[r * 5 + c] != 0 ? glyph[r * 5 + c] : MENU_BACKGROUND_COLOUR;
                    if (px(0, 109 + 7 * i + c, 18 - r) != want) {
                        return false;
                    }
                }
            }
        }
        return true;
    };
    auto picture_there = [] {
        for (int y = 12; y <= 20; ++y) {
            for (int x = 106; x <= 186; ++x) {
                if (px(0, x, y) != px(2, x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    start_flight_recorder();
    ASSERT_EQ(mkdir("previous.rec", 0755), 0);
    bool shown_too_early = true;
    run_menu({{300, SCAN_E}, {700, SCAN_B}}, [&](int now) {
        if (now >= 600 && now < 700) {
            shown_too_early = !picture_there();
        }
    });
    EXPECT_FALSE(shown_too_early);

    for (int k = 0; k < 5; ++k) {
        game_ticks.store(game_ticks.load() + SNAPSHOT_INTERVAL + 1);
        record_flight_snapshot();
    }
    bool shown_for_directory = false, shown_for_read_only = false, gone_after_save = false;
    int stage = 0;
    run_menu({{300, SCAN_E}, {800, SCAN_E}, {1300, SCAN_E}, {1800, SCAN_B}}, [&](int now) {
        if (stage == 0 && now >= 700) {
            stage = 1;
            shown_for_directory = failure_shown();
            rmdir("previous.rec");
            write_bytes("previous.rec", {1, 2, 3});
            chmod("previous.rec", 0444);
        } else if (stage == 1 && now >= 1200) {
            stage = 2;
            shown_for_read_only = failure_shown() && read_bytes("previous.rec") == std::vector<uint8_t>{1, 2, 3};
            chmod("previous.rec", 0644);
        } else if (stage == 2 && now >= 1700) {
            stage = 3;
            gone_after_save = picture_there();
        }
    });
    EXPECT_TRUE(shown_for_directory);
    EXPECT_TRUE(shown_for_read_only);
    EXPECT_TRUE(gone_after_save);
    EXPECT_EQ(le32_at(read_bytes("previous.rec"), 0), 4);

    // W replays the flight it saves first: when that save fails there is nothing to replay,
    // and the menu says why.
    ASSERT_EQ(unlink("previous.rec"), 0);
    ASSERT_EQ(mkdir("previous.rec", 0755), 0);
    bool shown_after_replay = false;
    run_menu({{300, SCAN_W}, {900, SCAN_B}}, [&](int now) {
        if (now >= 800 && now < 900) {
            shown_after_replay = failure_shown();
        }
    });
    EXPECT_TRUE(shown_after_replay);
    rmdir("previous.rec");
}

// A damaged menu picture does not end the flight: the in-flight menu and each option menu
// opened from it name the picture and its fault in one line and go on without it, and the
// flight is there again when they close.
TEST_F(InFlightMenuTest, ADamagedMenuPictureIsNamedAndTheMenuGoesOn)
{
    struct Case {
        const char* picture;
        std::map<int, int> taps;
    };
    const Case cases[] = {
        {"qzmenu15.pcx", {{400, SCAN_B}}},
        {"qzmenu11.pcx", {{300, SCAN_V}, {800, SCAN_C}, {1300, SCAN_B}}},
        {"qzmenu13.pcx", {{300, SCAN_T}, {800, SCAN_C}, {1300, SCAN_B}}},
        {"qzmenu12.pcx", {{300, SCAN_S}, {800, SCAN_C}, {1300, SCAN_B}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> whole = read_bytes(c.picture);
        write_bytes(c.picture, pcx_with_half_its_data(whole));
        testing::internal::CaptureStderr();
        run_menu(c.taps);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string(c.picture) + ": its picture data ends early; the menu goes on without it\n");
        EXPECT_EQ(end_flight, 0) << c.picture;
        write_bytes(c.picture, whole);
    }
}

// E saves the flight so far as previous.rec; the clock does not move in the menu, so a second
// E writes the same recording. With fewer than three snapshots nothing is written.
TEST_F(InFlightMenuTest, SaveTwiceWritesTheSameRecording)
{
    start_flight_recorder();
    run_menu({{300, SCAN_E}, {600, SCAN_B}});
    EXPECT_TRUE(read_bytes("previous.rec").empty());

    for (int k = 0; k < 5; ++k) {
        game_ticks.store(game_ticks.load() + SNAPSHOT_INTERVAL + 1);
        record_flight_snapshot();
    }
    std::vector<uint8_t> first;
    run_menu({{300, SCAN_E}, {800, SCAN_E}, {1200, SCAN_B}}, [&](int now) {
        if (now >= 700 && first.empty()) {
            first = read_bytes("previous.rec");
        }
    });
    const std::vector<uint8_t> second = read_bytes("previous.rec");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(le32_at(first, 0), 4);   // slots 1..4 of the five snapshots
    EXPECT_EQ(second, first);
}

// An option menu opened from the in-flight menu comes back to it: the menu's screen is on
// page 0 again and still works; leaving it then puts the cockpit's page 2 back.
TEST_F(InFlightMenuTest, OptionMenuReturnsToTheMenu)
{
    const std::vector<uint8_t> page_2 = page_pixels(2);
    missile_camera = 0;
    scenery_detail = 3;
    std::vector<uint8_t> menu_screen;
    bool back_seen = false, looked = false;
    run_menu({{300, SCAN_V}, {900, SCAN_D}, {1200, SCAN_O}, {1800, SCAN_I}, {2300, SCAN_B}}, [&](int now) {
        if (now >= 200 && menu_screen.empty()) {
            menu_screen = page_pixels(0);
        }
        if (now > 1500 && !looked) {
            looked = true;
            back_seen = get_visual_page() == 0 && page_pixels(0) == menu_screen;
        }
    });
    EXPECT_TRUE(back_seen);
    EXPECT_EQ(scenery_detail, 1);
    EXPECT_EQ(missile_camera, 1);
    EXPECT_EQ(page_pixels(2), page_2);
}

}   // namespace
