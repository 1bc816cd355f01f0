// A pilot that works the menus around a flight: on training.8 (a start at 3,000 ft) it opens
// the in-flight menu, saves the flight, replays it and leaves the replay, turns the scenery
// detail from high to low in the visual menu, flies on, ends the flight, and on the main
// menu's options screen calibrates the joystick through the prompts.
//
// It logs what the tests compare: the sky's graded bands before and after the detail change
// (counted by palette index on the page on show), the state of the flight before and after
// the replay, and the readings it gives the calibration.
#include <cstdio>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int KEY_ESC = 0x01, KEY_E = 0x12, KEY_W = 0x11, KEY_V = 0x2F, KEY_D = 0x20, KEY_O = 0x18, KEY_B = 0x30;
constexpr int KEY_L = 0x26, KEY_N = 0x31, KEY_X = 0x2D, KEY_SPACE = 0x39;
constexpr int TRAINING_8 = 7;
constexpr uint64_t GIVE_UP_MS = 120000;
constexpr int32_t ALTITUDE_FT = 3000;

enum class Phase { FLY, MENU, REPLAY, REPLAY_OVER, VISUAL, RESUMED, AFTER_FLIGHT, OPTIONS, DONE };

class OptionsPilot : public Pilot {
public:
    void configure() override { configure_combat_pilot(); }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(TRAINING_8);
            return;
        }
        if (phase_ != Phase::DONE && now_ms() > GIVE_UP_MS) {
            log("giving up in phase %d", static_cast<int>(phase_));
            phase_ = Phase::DONE;
            exit_run();
        }
        if (phase_ == Phase::FLY || phase_ == Phase::RESUMED) {
            if (!flying()) {
                return;
            }
            if (heading_ == 0) {
                heading_ = player_heading != 0 ? player_heading : 1;
            }
            if (every_flown(STEER_TICKS, &steer_ticks_)) {
                const StickCommand c = director_.hold(heading_, ALTITUDE_FT);
                stick(c.roll, c.pitch);
            }
        }
        const uint64_t t = now_ms();
        switch (phase_) {
        case Phase::FLY:
            if (from_ == 0) {
                from_ = t;
            }
            if (t > from_ + 4000) {
                shot("high.png");
                tap(KEY_ESC, 20);
                next(Phase::MENU);
            }
            break;
        case Phase::MENU:
            // The menu is up: save, then replay the flight so far.
            if (t > from_ + 800 && !menu_shot_) {
                menu_shot_ = true;
                screenshot("menu1.png");
                log_state("before");
                tap(KEY_E, 100);
                tap(KEY_W, 600);
            }
            if (replay_active != 0) {
                next(Phase::REPLAY);
            } else if (t > from_ + 4000) {
                log("no replay");
                next(Phase::REPLAY_OVER);
            }
            break;
        case Phase::REPLAY:
            if (t > from_ + 1500 && !replay_left_) {
                replay_left_ = true;
                screenshot("replay.png");
                // The panel's leave button, clicked.
                const ReplayPanelButtons& b = REPLAY_PANEL_BUTTONS;
                const int x = (b.x1[PANEL_BUTTON_EXIT] + b.x2[PANEL_BUTTON_EXIT]) / 2;
                const int y = (b.y1[PANEL_BUTTON_EXIT] + b.y2[PANEL_BUTTON_EXIT]) / 2;
                mouse(x, y, 0, 100);
                mouse(x, y, 1, 200);
                mouse(x, y, 0, 300);
            }
            if (replay_active == 0) {
                next(Phase::REPLAY_OVER);
            }
            break;
        case Phase::REPLAY_OVER:
            if (t > from_ + 1000 && !menu_shot_2_) {
                menu_shot_2_ = true;
                screenshot("menu2.png");
                log_state("after");
                tap(KEY_V, 200);
                tap(KEY_D, 1200);
                screenshot("visual.png", 1600);
                tap(KEY_O, 1800);
                tap(KEY_B, 2600);
                frame_tick_ = last_frame_tick;
                next(Phase::VISUAL);
            }
            break;
        case Phase::VISUAL:
            // Back in the flight once its frames go on.
            if (t > from_ + 2700 && last_frame_tick != frame_tick_) {
                log("resumed at tick %u", last_frame_tick);
                next(Phase::RESUMED);
            }
            break;
        case Phase::RESUMED:
            if (t > from_ + 1500) {
                shot("low.png");
                tap(KEY_ESC, 20);
                tap(KEY_L, 800);
                next(Phase::AFTER_FLIGHT);
            }
            break;
        case Phase::AFTER_FLIGHT:
            // The landing movie ends on a key; the main menu is on page 2.
            if (replay_active != 0 && every(1000, &key_ms_)) {
                tap(KEY_SPACE);
                menu_since_ = 0;
            }
            if (end_flight != 0 && replay_active == 0 && get_visual_page() == 2) {
                if (menu_since_ == 0) {
                    menu_since_ = t;
                }
                if (t > menu_since_ + 1500) {
                    tap(KEY_N);
                    next(Phase::OPTIONS);
                }
            } else {
                menu_since_ = 0;
            }
            break;
        case Phase::OPTIONS:
            if (!calibration_started_ && t > from_ + 1200) {
                calibration_started_ = true;
                calibrate();
            }
            break;
        case Phase::DONE: break;
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "phase %d\n", static_cast<int>(phase_));
        return phase_ == Phase::DONE ? 0 : 1;
    }

private:
    void next(Phase p)
    {
        phase_ = p;
        from_ = now_ms();
    }

    // The screen: calibrate now (L), the stick at one corner, the other and the centre, each
    // answered with button 1; OK; and the program left from the main menu.
    void calibrate()
    {
        screenshot("options.png");
        tap(KEY_L, 200);
        const struct {
            int32_t roll, pitch;
        } readings[3] = {{-256, -256}, {256, 256}, {0, 0}};
        uint64_t at = 600;
        for (const auto& r : readings) {
            const int32_t raw_x = 1000 + r.roll * 1000 / 256, raw_y = 1000 + r.pitch * 1000 / 256;
            joystick_raw(raw_x, raw_y, 0, at);
            joystick_raw(raw_x, raw_y, 1, at + 200);
            joystick_raw(raw_x, raw_y, 0, at + 300);
            log("calibration reading %d %d", raw_x, raw_y);
            at += 700;
        }
        screenshot("prompt.png", 700);
        tap(KEY_O, at + 300);
        tap(KEY_X, at + 1500);
        exit_run(at + 3000);
        phase_ = Phase::DONE;
    }

    // A screenshot of the flight with the count of its sky's graded colours on the page on
    // show: the colours above the sky's top colour 2, which only the higher details draw.
    void shot(const char* name)
    {
        screenshot(name);
        const int page = get_visual_page();
        int bands = 0, top = 0;
        for (int y = 1; y <= view_bottom_row; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int c = video_page_pixel(page, x, y);
                bands += c == 1 || (c >= 3 && c <= 13) ? 1 : 0;
                top += c == 2 ? 1 : 0;
            }
        }
        log("shot %s detail %d bands %d top %d", name, scenery_detail, bands, top);
    }

    void log_state(const char* when)
    {
        int32_t stores = 0;
        for (int s = 0; s < STATION_COUNT; ++s) {
            stores += station_count[s];
        }
        log("state %s x %d y %d z %d heading %d pitch %d roll %d speed %d fuel %d stores %d chaff %d flares %d "
            "gear %d view %d detail %d bandit %d %d %d",
            when, player_x, player_y, player_z, player_heading, player_pitch, player_roll, airspeed, internal_fuel,
            stores, chaff_count, flare_count, gear_down, view_mode, scenery_detail, ai_aircraft[2].x, ai_aircraft[2].y,
            ai_aircraft[2].z);
    }

    bool started_ = false, menu_shot_ = false, menu_shot_2_ = false, replay_left_ = false;
    bool calibration_started_ = false;
    uint64_t from_ = 0, key_ms_ = 0, menu_since_ = 0;
    int64_t steer_ticks_ = 0;
    uint32_t frame_tick_ = 0;
    int16_t heading_ = 0;
    Phase phase_ = Phase::FLY;
    FlightDirector director_;
};

QZ_PILOT("options",
         "opens the in-flight menu, saves and replays the flight, lowers the scenery detail, ends "
         "the flight and calibrates the joystick on the options screen (training.8)",
         OptionsPilot);

}   // namespace
