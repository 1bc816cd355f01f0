// The replay player: the transport with its clamps, the movies' fades, and whole replays run
// in-process on the generated data: the panel driven by its keys, a movie ended by a key, a
// live replay of a flown mission, and what each leaves behind.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/run_game.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/polygon_model.h"
#include "replay/flight_recorder.h"
#include "replay/game_state.h"
#include "replay/recording_files.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"
#include "tests/render/drawing_state.h"
#include "tests/replay/replay_fixture.h"
#include "tests/replay/replay_reset.h"

namespace {

// --- the transport ---------------------------------------------------------------------------

TEST(ReplayTransportTest, EveryStateMovesTheTimeAndTheEndsClampIt)
{
    constexpr uint32_t FIRST = 10000, LAST = 20000;
    const struct {
        int32_t state;
        uint32_t t;
        int32_t d;   // ticks the clock ran since the last frame
        uint32_t want_t;
        int32_t want_state;
    } cases[] = {
        {PLAYBACK_PLAY, 12000, 8, 12008, PLAYBACK_PLAY},
        {PLAYBACK_FAST_FORWARD, 12000, 8, 12032, PLAYBACK_FAST_FORWARD},
        {PLAYBACK_REVERSE, 12000, 8, 11992, PLAYBACK_REVERSE},
        {PLAYBACK_FAST_REVERSE, 12000, 8, 11968, PLAYBACK_FAST_REVERSE},
        {PLAYBACK_PAUSE, 12000, 500, 12000, PLAYBACK_PAUSE},   // however long the pause
        {PLAYBACK_STEP_FORWARD, 12000, 8, 12008, PLAYBACK_PAUSE},
        {PLAYBACK_STEP_BACK, 12000, 8, 11992, PLAYBACK_PAUSE},
        {PLAYBACK_STEP_BACK, FIRST + 3, 8, FIRST, PLAYBACK_PAUSE},   // 3 ticks in: onto the first
        {PLAYBACK_TO_START, 15000, 8, FIRST, PLAYBACK_PAUSE},
        {PLAYBACK_TO_END, 15000, 8, LAST, PLAYBACK_PAUSE},
        {PLAYBACK_FAST_FORWARD, LAST - 10, 8, LAST, PLAYBACK_PAUSE},   // stops exactly on the last
        {PLAYBACK_PLAY, LAST - 8, 8, LAST, PLAYBACK_PAUSE},            // reaching the last pauses
        {PLAYBACK_PLAY, LAST, 8, LAST, PLAYBACK_PAUSE},                // play at the end pauses at once
        {PLAYBACK_FAST_REVERSE, FIRST + 10, 8, FIRST, PLAYBACK_PAUSE},
        {PLAYBACK_REVERSE, FIRST, 8, FIRST, PLAYBACK_PAUSE},
        {PLAYBACK_PLAY, 12000, 0, 12000, PLAYBACK_PLAY},   // no time passed
    };
    for (const auto& c : cases) {
        playback_state = c.state;
        replay_time = c.t;
        game_ticks = c.t + static_cast<uint32_t>(c.d);
        step_transport(FIRST, LAST);
        EXPECT_EQ(replay_time, c.want_t) << c.state << " at " << c.t;
        EXPECT_EQ(playback_state, c.want_state) << c.state << " at " << c.t;
        EXPECT_EQ(game_ticks.load(), c.want_t) << "the clock shows the replay time";
        EXPECT_EQ(frame_ticks, c.d > 0 ? c.d : 1);
    }
}

TEST(ReplayTransportTest, AMovieFadesInOverItsFirst256TicksAndOutOverItsLast)
{
    const struct {
        uint32_t t, first, last;
        int32_t current, want;
    } cases[] = {
        {1000, 1000, 5000, 0, 63},   // (256) / 4 = 64, limited to 63
        {1128, 1000, 5000, 0, 32},
        {1255, 1000, 5000, 40, 0},
        {1256, 1000, 5000, 40, 40},   // between the fades the level stays
        {4744, 1000, 5000, 7, 7},
        {4872, 1000, 5000, 0, 32},
        {5000, 1000, 5000, 0, 63},
        // A span under 512 ticks: both rules hold, the fade-in wins.
        {1100, 1000, 1300, 0, 39},
        {1260, 1000, 1300, 0, 54},   // past the fade-in: the fade-out
    };
    for (const auto& c : cases) {
        EXPECT_EQ(movie_blackout_level(c.t, c.first, c.last, c.current), c.want) << c.t;
    }
}

// --- whole replays ---------------------------------------------------------------------------

class ReplayPlayerTest : public FlightTest {
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        const std::string copy = std::string("cp '") + QZ_GAME_DIR + "'/*.mov '" + QZ_GAME_DIR + "'/f-18.3dm .";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        cut_interface_bitmaps();
        load_aircraft_model("f-18.3dm");
        reset_replay_globals();
        mouse_present = 0;
        intro_playing = 0;
    }
    void TearDown() override
    {
        host_.on_pump = nullptr;
        reset_replay_globals();
        reset_3d_drawing_state();
        mouse_present = 0;
        intro_playing = 0;
        FlightTest::TearDown();
    }

    // A key tap in frame `frame` (down) and the frame after (up).
    struct Tap {
        int frame;
        uint8_t scancode;
    };
    // Taps of a key `count` times from frame `from` on, one every second frame.
    static void taps(std::vector<Tap>* out, int from, uint8_t scancode, int count)
    {
        for (int i = 0; i < count; ++i) {
            out->push_back({from + 2 * i, scancode});
        }
    }

    // play_recording with each_frame called once for every page flip (frame 0 before the
    // first) and the taps given on their frames: down in its frame, up in the next one (or,
    // when no frame follows because the replay ended, a little later).
    void play(int32_t mode, const char* name, const std::vector<Tap>& key_taps,
              const std::function<void(int)>& each_frame = nullptr)
    {
        int seen = -1, flips = 0, page = back_page, pumps = 0;
        std::vector<int> down_at(key_taps.size(), -1);
        frames = 0;
        host_.on_pump = [&]() {
            ++pumps;
            if (back_page != page) {
                page = back_page;
                ++flips;
                game_ticks.fetch_add(2);   // the timer's pace at 64 frames a second
            }
            for (size_t i = 0; i < key_taps.size(); ++i) {
                if (down_at[i] >= 0 && (flips > key_taps[i].frame || pumps > down_at[i] + 50)) {
                    input_key_event(key_taps[i].scancode, false);
                    down_at[i] = -2;
                }
            }
            if (flips == seen) {
                return;
            }
            seen = flips;
            frames = flips;
            for (size_t i = 0; i < key_taps.size(); ++i) {
                if (key_taps[i].frame == flips && down_at[i] == -1) {
                    input_key_event(key_taps[i].scancode, true);
                    down_at[i] = pumps;
                }
            }
            if (each_frame) {
                each_frame(flips);
            }
        };
        play_recording(mode, name);
        host_.on_pump = nullptr;
    }

    // What is on show, what lies on page 2, and the DAC. (Page 1, the page drawn next, gets a
    // copy of the page on show.)
    static std::vector<uint8_t> screen()
    {
        std::vector<uint8_t> out = {static_cast<uint8_t>(video.visual_page)};
        for (int page : {video.visual_page, 2}) {
            for (int y = 0; y < 240; ++y) {
                for (int x = 0; x < 320; ++x) {
                    out.push_back(video_page_pixel(page, x, y));
                }
            }
        }
        out.insert(out.end(), video.dac, video.dac + 768);
        return out;
    }
    static std::vector<uint8_t> game_state()
    {
        std::vector<uint8_t> out(GAME_STATE_BYTES);
        write_game_state_fields(out.data());
        return out;
    }

    void copy_movie(const char* movie, const char* recording)
    {
        std::filesystem::copy_file(movie, recording, std::filesystem::copy_options::overwrite_existing);
    }

    // A menu-like screen: a picture on page 0 on show, another on page 2, and a palette.
    static void draw_menu()
    {
        set_active_page(2);
        set_color(201);
        draw_filled_rect(0, 319, 0, 239);
        set_active_page(0);
        set_color(248);
        draw_filled_rect(0, 319, 0, 239);
        set_color(12);
        draw_filled_rect(40, 80, 50, 60);
        set_visual_page(0);
        load_palette_file("colors.pal", game_palette);
        set_dac_range(0, 256, game_palette);
    }

    int frames = 0;
};

constexpr uint8_t SCAN_ENTER = 0x1C, SCAN_LEFT = 0x4B, SCAN_RIGHT = 0x4D, SCAN_SPACE = 0x39;

TEST_F(ReplayPlayerTest, WithoutAPreviousRecordingOrWithABrokenOneNothingHappens)
{
    draw_menu();
    const uint32_t ticks = game_ticks.load();
    const std::vector<uint8_t> before = screen(), state = game_state();
    play(REPLAY_LOAD, "previous", {});
    EXPECT_EQ(frames, 0);
    write_bytes("PREVIOUS.REC", std::vector<uint8_t>(200, 1));   // shorter than a snapshot
    play(REPLAY_LOAD, "previous", {});
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(screen() == before);
    EXPECT_TRUE(game_state() == state);
    EXPECT_EQ(game_ticks.load(), ticks);
    EXPECT_EQ(replay_active, 0);
}

// A replay from the menu: play, pause, a visual setting changed, then the exit; afterwards the
// game state, the pages, the palette and the clock are as the replay found them.
TEST_F(ReplayPlayerTest, APanelReplayPlaysPausesAndLeavesEverythingAsItFoundIt)
{
    copy_movie("takeoff2.mov", "PREVIOUS.REC");
    draw_menu();
    scenery_detail = 3;
    view_mode = VIEW_COCKPIT;
    time_of_day = 5;
    const uint32_t ticks = game_ticks.load();
    const std::vector<uint8_t> before = screen(), state = game_state();

    std::vector<Tap> keys;
    taps(&keys, 2, SCAN_RIGHT, 2);   // from PAUSE (7) to PLAY (9)
    keys.push_back({6, SCAN_ENTER});
    taps(&keys, 60, SCAN_LEFT, 2);   // back to PAUSE
    keys.push_back({64, SCAN_ENTER});
    taps(&keys, 90, SCAN_RIGHT, 5);   // the detail button (12)
    keys.push_back({100, SCAN_ENTER});
    taps(&keys, 110, SCAN_LEFT, 12);   // the exit (0)
    keys.push_back({134, SCAN_ENTER});

    std::vector<uint32_t> times(140, 0);
    std::vector<int32_t> detail(140, 0);
    std::vector<uint8_t> time_box_70, time_box_85, view_30;
    // Whether a button shows its lit look on the page on show, above the keyboard cursor,
    // which hangs below the selected button's centre.
    auto lit = [](int32_t b) {
        const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
        for (int32_t y = t.y1[b]; y <= t.y1[b] + (t.y2[b] - t.y1[b]) / 2; ++y) {
            for (int32_t x = t.x1[b]; x <= t.x2[b]; ++x) {
                if (video_page_pixel(video.visual_page, x, y) !=
                    video_page_pixel(PANEL_PAGE, x, y - PANEL_LIT_ROW_OFFSET)) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<bool> play_lit(140, false), pause_lit(140, false);
    play(REPLAY_LOAD, "previous", keys, [&](int f) {
        play_lit[static_cast<size_t>(f)] = lit(PANEL_BUTTON_PLAY);
        pause_lit[static_cast<size_t>(f)] = lit(PANEL_BUTTON_PAUSE);
        times[static_cast<size_t>(f)] = replay_time;
        detail[static_cast<size_t>(f)] = scenery_detail;
        auto grab = [](std::vector<uint8_t>* out, int minx, int maxx, int miny, int maxy) {
            for (int y = miny; y <= maxy; ++y) {
                for (int x = minx; x <= maxx; ++x) {
                    out->push_back(video_page_pixel(video.visual_page, x, y));
                }
            }
        };
        if (f == 70) grab(&time_box_70, 145, 170, 165, 169);
        if (f == 85) grab(&time_box_85, 145, 170, 165, 169);
        if (f == 30) grab(&view_30, 0, 319, 1, 154);
    });
    EXPECT_EQ(frames, 134);
    EXPECT_STREQ(recording_file_name, "PREVIOUS.REC");
    // Paused on the first snapshot, then playing at the clock's pace, then paused again with
    // the time box standing still.
    EXPECT_EQ(times[4], snapshot_ring[1].tick);
    EXPECT_GT(times[40], times[20]);
    EXPECT_NEAR(static_cast<double>(times[40] - times[20]), 20 * 128.0 / 60, 3);
    EXPECT_EQ(times[85], times[70]);
    EXPECT_FALSE(time_box_70.empty());
    EXPECT_EQ(time_box_70, time_box_85);
    // The transport button of the state lights up, and only that one.
    EXPECT_TRUE(pause_lit[4]);
    EXPECT_FALSE(play_lit[4]);
    EXPECT_TRUE(play_lit[40]);
    EXPECT_FALSE(pause_lit[40]);
    EXPECT_TRUE(pause_lit[85]);
    EXPECT_FALSE(play_lit[85]);
    // The replay's world: sky, ground and the aircraft in many colours.
    std::set<uint8_t> colours(view_30.begin(), view_30.end());
    EXPECT_GT(colours.size(), 10u);
    // The detail button stepped 3 to 1 for the rest of the replay.
    EXPECT_EQ(detail[99], 3);
    EXPECT_EQ(detail[105], 1);

    EXPECT_EQ(replay_active, 0);
    EXPECT_EQ(game_ticks.load(), ticks);
    EXPECT_EQ(last_frame_tick, ticks);
    EXPECT_EQ(frame_ticks, 1);
    EXPECT_TRUE(game_state() == state);
    EXPECT_EQ(scenery_detail, 3);
    EXPECT_EQ(time_of_day, 5);
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_TRUE(screen() == before);
    for (int k = 0; k < 25; ++k) {
        EXPECT_EQ(slot_play_log[k], 0);
    }
    EXPECT_EQ(key_events[SCAN_ENTER].load(), 0);
}

// A paused replay with nothing moving draws nothing: once two frames have drawn the same
// picture it only flips its pages, and a mark made on both of them stays, until a key makes
// it draw again. The frames go on meanwhile, so a key acts in the frame it comes in.
TEST_F(ReplayPlayerTest, APausedReplayAtRestDrawsNothingUntilAKey)
{
    copy_movie("takeoff2.mov", "previous.rec");
    draw_menu();
    std::vector<Tap> keys;
    taps(&keys, 40, SCAN_RIGHT, 1);   // the selection moves on: the panel draws again
    taps(&keys, 50, SCAN_LEFT, 8);    // from STEP_FORWARD (8) to the exit (0)
    keys.push_back({70, SCAN_ENTER});
    constexpr int MARK_X = 100, MARK_Y = 50;
    constexpr uint8_t MARK = 255;
    bool marked_at_30 = false, marked_at_45 = true;
    play(REPLAY_LOAD, "previous", keys, [&](int f) {
        if (f == 20) {
            for (int page : {0, 1}) {
                set_active_page(page);
                set_clip_rect(0, 319, 0, 239);
                set_color(MARK);
                draw_point(MARK_X, MARK_Y);
            }
            set_active_page(back_page);
        }
        if (f == 30) {
            marked_at_30 = video_page_pixel(video.visual_page, MARK_X, MARK_Y) == MARK;
        }
        if (f == 45) {
            marked_at_45 = video_page_pixel(video.visual_page, MARK_X, MARK_Y) == MARK;
        }
    });
    EXPECT_EQ(frames, 70);
    EXPECT_TRUE(marked_at_30);
    EXPECT_FALSE(marked_at_45);
}

// A button pressed in a frame may change what the next frame draws without changing the frame
// itself: after a quick click on LOAD (down and up before the frame looks), the panel shows the
// other recording; it does not rest on the picture of the first.
TEST_F(ReplayPlayerTest, APanelThatPressedAButtonDrawsTheNextFrameToo)
{
    copy_movie("takeoff2.mov", "previous.rec");
    copy_movie("takeoff1.mov", "OTHER.REC");
    draw_menu();
    mouse_present = 1;
    input_set_mouse_present(true);
    auto click = [](int32_t button) {
        const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
        const int x = (t.x1[button] + t.x2[button]) / 2, y = (t.y1[button] + t.y2[button]) / 2;
        input_mouse_event(x, y, 1);
        input_mouse_event(x, y, 0);
    };
    auto name_box = [] {
        std::vector<uint8_t> out;
        for (int y = 165; y <= 169; ++y) {
            for (int x = 74; x <= 126; ++x) {
                out.push_back(video_page_pixel(video.visual_page, x, y));
            }
        }
        return out;
    };
    std::vector<uint8_t> before, after;
    play(REPLAY_LOAD, "previous", {}, [&](int f) {
        if (f == 16) {
            before = name_box();
            click(PANEL_BUTTON_LOAD);
        }
        if (f == 26) {
            after = name_box();
        }
        if (f == 30) {
            click(PANEL_BUTTON_EXIT);
        }
    });
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after);
}

// The first picture, which the palette fades in on, shows the panel as the picture has it
// with only the name written in (as given: the capitals come with the first frame); the loop
// then fills every box.
TEST_F(ReplayPlayerTest, TheFirstPictureShowsOnlyTheNameOnThePanel)
{
    copy_movie("takeoff2.mov", "previous.rec");
    draw_menu();
    std::vector<Tap> keys;
    taps(&keys, 2, SCAN_LEFT, 7);   // from PAUSE (7) to the exit (0)
    keys.push_back({16, SCAN_ENTER});
    // The boxes the loop fills: time, detail, range, shading, the timeline bar; and the name.
    const struct {
        int minx, maxx, miny, maxy;
    } boxes[] = {
        {145, 170, 165, 169}, {156, 172, 209, 213}, {156, 172, 219, 223}, {156, 172, 229, 233}, {73, 171, 184, 186}};
    auto region = [](int page, int minx, int maxx, int miny, int maxy) {
        std::vector<uint8_t> out;
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                out.push_back(video_page_pixel(page, x, y));
            }
        }
        return out;
    };
    std::vector<std::vector<uint8_t>> first_boxes, panel_boxes, later_boxes;
    std::vector<uint8_t> first_name, later_name, empty_name;
    play(REPLAY_LOAD, "previous", keys, [&](int f) {
        // Frame 1 draws into page 0: page 1 still holds the first picture.
        const int page = f == 1 ? 1 : f == 10 ? video.visual_page : -1;
        if (page < 0) {
            return;
        }
        for (const auto& b : boxes) {
            (f == 1 ? first_boxes : later_boxes).push_back(region(page, b.minx, b.maxx, b.miny, b.maxy));
            if (f == 1) {
                panel_boxes.push_back(region(2, b.minx, b.maxx, b.miny, b.maxy));
            }
        }
        (f == 1 ? first_name : later_name) = region(page, 74, 126, 165, 169);
        empty_name = region(2, 74, 126, 165, 169);
    });
    ASSERT_EQ(first_boxes.size(), std::size(boxes));
    ASSERT_EQ(later_boxes.size(), std::size(boxes));
    for (size_t i = 0; i < std::size(boxes); ++i) {
        EXPECT_EQ(first_boxes[i], panel_boxes[i]) << "box " << i << " is empty in the first picture";
        EXPECT_NE(later_boxes[i], panel_boxes[i]) << "box " << i << " is filled by the loop";
    }
    EXPECT_NE(first_name, empty_name);
    EXPECT_NE(first_name, later_name) << "previous.REC first, PREVIOUS.REC from the loop on";
}

// A movie ends in the frame after a key goes down; the return then waits until the key is up
// and fades out, except after the intro.
TEST_F(ReplayPlayerTest, AKeyEndsAMovieAndTheReturnWaitsForItsReleaseExceptAfterTheIntro)
{
    for (int intro : {0, 1}) {
        SCOPED_TRACE(intro);
        intro_playing = intro;
        int down_frame = -1, pumps_after = 0;
        bool released = false;
        int seen = -1, flips = 0, page = back_page;
        host_.on_pump = [&]() {
            if (back_page != page) {
                page = back_page;
                ++flips;
            }
            if (down_frame >= 0 && !released && ++pumps_after == 400) {
                input_key_event(SCAN_SPACE, false);
                released = true;
            }
            if (flips != seen) {
                seen = flips;
                if (flips == 30) {
                    input_key_event(SCAN_SPACE, true);
                    down_frame = flips;
                }
            }
        };
        play_recording(REPLAY_MOVIE, "takeoff1");
        host_.on_pump = nullptr;
        EXPECT_EQ(flips, down_frame) << "no frame after the key";
        EXPECT_EQ(released, intro == 0);
        if (!released) {
            input_key_event(SCAN_SPACE, false);
        }
        EXPECT_EQ(replay_active, 0);
    }
}

// A live replay saves the flight so far, plays it, and leaves the recorder's ring on the
// reloaded snapshots with the recorder going on after them; also when the panel loaded another
// recording meanwhile.
TEST_F(ReplayPlayerTest, ALiveReplayLeavesTheRingOnTheFlightsOwnRecording)
{
    copy_movie("takeoff1.mov", "OTHER.REC");
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "combat.2");
    prepare_flight();
    fly(
        [&](int frame) {
            game_ticks.fetch_add(8);
            if (frame == 200) {
                end_flight = 1;
            }
        },
        210);
    for (bool load_another : {false, true}) {
        SCOPED_TRACE(load_another);
        const int32_t newest = newest_slot;
        ASSERT_GE(newest, 10);

        std::vector<Tap> keys;
        std::string loaded_name;
        if (load_another) {
            taps(&keys, 2, SCAN_LEFT, 5);   // the load button (2)
            keys.push_back({12, SCAN_ENTER});
            taps(&keys, 20, SCAN_LEFT, 7);   // the load selected PAUSE (7) again; to the exit
            keys.push_back({36, SCAN_ENTER});
        } else {
            taps(&keys, 2, SCAN_LEFT, 7);
            keys.push_back({16, SCAN_ENTER});
        }
        play(REPLAY_LIVE, "previous", keys, [&](int f) {
            if (f == 18) {
                loaded_name = recording_file_name;
            }
        });
        if (load_another) {
            EXPECT_EQ(loaded_name, "OTHER.REC");
        }
        // The file is previous.rec, spelt as the in-flight menu's save spells it, and there is
        // no other spelling of it; it holds slots 1 .. newest - 1; the ring their first N - 1
        // in slots 1 on.
        std::vector<std::string> saved;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            for (char& c : name) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            if (name == "PREVIOUS.REC") {
                saved.push_back(entry.path().filename().string());
            }
        }
        EXPECT_EQ(saved, std::vector<std::string>{"previous.rec"});
        const std::vector<uint8_t> file = read_bytes("previous.rec");
        ASSERT_GT(file.size(), static_cast<size_t>(RECORDING_HEADER_BYTES));
        const int32_t n = le32_at(file, 0);
        EXPECT_EQ(n, newest - 1);
        for (int32_t k = 0; k + 1 < n; ++k) {
            FlightSnapshot s;
            decode_snapshot(&file[RECORDING_HEADER_BYTES + static_cast<size_t>(k) * SNAPSHOT_BYTES], s);
            ASSERT_EQ(std::memcmp(&s, &snapshot_ring[k + 1], sizeof s), 0) << k;
        }
        EXPECT_EQ(first_playable, 1);
        EXPECT_EQ(last_playable, n - 2);
        EXPECT_EQ(newest_slot, n - 1);
        EXPECT_EQ(ring_wrapped, 0);
        EXPECT_EQ(replay_active, 0);
        // The flight goes on: the recorder's next snapshot follows the reloaded ones.
        game_ticks.fetch_add(100);
        record_flight_snapshot();
        EXPECT_EQ(newest_slot, n);
        EXPECT_GT(snapshot_ring[n].tick, snapshot_ring[n - 1].tick);
    }
}

}   // namespace
