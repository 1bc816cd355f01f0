// The options screen's device choices, lights and fallbacks, and the controls calibration with
// a scripted joystick: the readings, the order checks, the answers that count and Esc.
#include <string>
#include <vector>

#include "core/config.h"
#include "core/system.h"
#include "frontend/calibration.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/options_screen.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "sound/slots.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// A light: the square inside its option box, lit or dark.
bool lit(int row)
{
    const MenuButton& b = OPTIONS_SCREEN_BUTTONS[row];
    return video_page_pixel(0, b.x1 + 5, b.y1 + 5) == CHECK_BOX_ON_COLOUR;
}

// Joystick 1 held at (x, y) from time t, its button 1 pressed at t + 100 and released at
// t + 200: one answered stick prompt.
std::string stick_answer(int t, int x, int y)
{
    const std::string at = " joystick 1 " + std::to_string(x) + " " + std::to_string(y) + " ";
    return std::to_string(t) + at + "0\n" + std::to_string(t + 100) + at + "1\n" + std::to_string(t + 200) + at + "0\n";
}

// The three stick prompts of the example: corners (30, 40) and (130, 140), centre (80, 90).
std::string good_stick_answers(int t)
{
    return stick_answer(t, 30, 40) + stick_answer(t + 500, 130, 140) + stick_answer(t + 1000, 80, 90);
}

class OptionsScreenTest : public FrontEndTest {
protected:
    // The sticks attached (or not) as start-up found them.
    static void sticks(bool one, bool two)
    {
        joystick1_present = one ? 1 : 0;
        joystick2_present = two ? 1 : 0;
        if (one) {
            input_joystick_event(1, true, 80, 90, 0);
        }
        if (two) {
            input_joystick_event(2, true, 100, 100, 0);
        }
    }

    // Notes whether the calibration ran.
    void watch_calibration()
    {
        calibrated_ = false;
        watch([this](uint64_t) { calibrated_ = calibrated_ || calibrating != 0; });
    }

    static void set_stick_fields(int32_t value)
    {
        for (int f = 3; f <= 16; ++f) {
            *CONFIG_FIELDS[f] = value;
        }
    }

    bool calibrated_ = false;
};

// Without the sticks the stored stick, throttle axis and pedals fall back on entry (a keyboard
// throttle layout stays), and stay so after Cancel; the stick keys then do nothing.
TEST_F(OptionsScreenTest, EntryFallbacksWithoutJoysticks)
{
    struct Case {
        bool one, two;
        int32_t throttle;
        int32_t stick_after, throttle_after, pedals_after;
    };
    const Case cases[] = {
        {false, false, 2, 0, 0, 0},
        {false, false, 1, 0, 1, 0},
        {true, false, 2, 3, 0, 0},
        {true, true, 2, 3, 2, 1},
    };
    for (const Case& c : cases) {
        // Without joystick 1 the key 2 is tried too: it does nothing.
        start(std::string(c.one ? "" : "1000 tap 0x03\n") + "1400 tap 0x2E\n");
        sticks(c.one, c.two);
        stick_type = 3;
        throttle_mode = c.throttle;
        rudder_on_joystick2 = 1;
        bool lights_ok = false;
        watch([&](uint64_t now) {
            if (now > 1200 && now < 1390) {
                lights_ok = lit(c.stick_after) && lit(6) == (c.throttle_after == 1) &&
                            lit(7) == (c.throttle_after == 2) && lit(8) == (c.pedals_after == 1);
            }
        });
        run_options_screen();
        EXPECT_TRUE(lights_ok) << c.one << c.two << c.throttle;
        EXPECT_EQ(stick_type, c.stick_after);
        EXPECT_EQ(throttle_mode, c.throttle_after);
        EXPECT_EQ(rudder_on_joystick2, c.pedals_after);
        TearDown();
        SetUp();
    }
}

// The stick keys choose; only a change of stick makes the calibration due (2 with 1 stored
// does not; 4 then 2 does, though the copy ends where it began). OK stores the copies and
// calibrates the stored choice.
TEST_F(OptionsScreenTest, StickChoicesAndWhenCalibrationIsDue)
{
    struct Case {
        std::string keys;
        int32_t stick;
        bool calibrates;
    };
    const Case cases[] = {
        {"1000 tap 0x03\n", 1, false},
        {"1000 tap 0x05\n1300 tap 0x03\n", 1, true},
        {"1000 tap 0x15\n", 3, true},
        {"1000 tap 0x25\n", 0, false},
    };
    for (const Case& c : cases) {
        start(c.keys + "1600 tap 0x18\n" + good_stick_answers(2400));
        sticks(true, false);
        stick_type = 1;
        set_stick_fields(0);
        watch_calibration();
        run_options_screen();
        EXPECT_EQ(stick_type, c.stick) << c.keys;
        EXPECT_EQ(calibrated_, c.calibrates) << c.keys;
        EXPECT_EQ(stick_x_deadband_low, c.calibrates ? 71 : 0) << c.keys;
        TearDown();
        SetUp();
    }
}

// From the throttle lever W gives the alternate keys and makes the calibration due, W again
// the plain keys. Cancel keeps the stored lever, yet calibrates it: max, then min.
TEST_F(OptionsScreenTest, ThrottleKeyCyclesAndCancelStillCalibrates)
{
    start("1000 tap 0x11\n1300 tap 0x11\n1600 tap 0x2E\n"
          "1800 joystick 2 100 120 0\n2000 tap 0x39\n"
          "2300 joystick 2 100 40 0\n2500 tap 0x39\n");
    sticks(false, true);
    throttle_mode = 2;
    throttle_axis_min = 7;
    throttle_axis_max = 9;
    bool two_lit = false, one_lit = false, none_lit = false;
    watch([&](uint64_t now) {
        if (now > 900 && now < 990) {
            two_lit = lit(7) && !lit(6);
        }
        if (now > 1200 && now < 1290) {
            one_lit = lit(6) && !lit(7);
        }
        if (now > 1500 && now < 1590) {
            none_lit = !lit(6) && !lit(7);
        }
    });
    run_options_screen();
    EXPECT_TRUE(two_lit);
    EXPECT_TRUE(one_lit);
    EXPECT_TRUE(none_lit);
    EXPECT_EQ(throttle_mode, 2);
    EXPECT_EQ(throttle_axis_max, 120);
    EXPECT_EQ(throttle_axis_min, 40);
    EXPECT_GE(now_ms(), 2500u);
}

// Without joystick 2, H and R only switch the throttle lever and the pedals off, with the
// select sound; a stored keyboard layout 1 goes to 0 with H too.
TEST_F(OptionsScreenTest, LeverAndPedalsWithoutJoystick2)
{
    struct Case {
        int key;
        int32_t throttle, pedals;
    };
    for (const Case& c : {Case{SCAN_H, 1, 0}, Case{SCAN_H, 0, 0}, Case{SCAN_R, 0, 0}}) {
        start("1000 tap " + std::to_string(c.key) + "\n1500 tap 0x18\n");
        sticks(true, false);
        throttle_mode = c.throttle;
        rudder_on_joystick2 = c.pedals;
        bool select_heard = false, lights_dark = false;
        watch([&](uint64_t now) {
            if (now > 900 && now < 990) {
                slot_play_log[SFX_SELECT] = 0;
            }
            if (now > 1300 && now < 1490) {
                select_heard = slot_play_log[SFX_SELECT] == PLAY_ONCE;
                lights_dark = !lit(6) && !lit(7) && !lit(8);
            }
        });
        run_options_screen();
        EXPECT_TRUE(select_heard) << c.key << " " << c.throttle;
        EXPECT_TRUE(lights_dark) << c.key << " " << c.throttle;
        EXPECT_EQ(throttle_mode, 0);
        EXPECT_EQ(rudder_on_joystick2, 0);
        TearDown();
        SetUp();
    }
}

// An option menu opened with V, T or S comes back to the options screen as it was, shown and
// still at work: a stick key then lights its light on the screen on show.
TEST_F(OptionsScreenTest, OptionMenusComeBackToTheScreen)
{
    for (int key : {SCAN_V, SCAN_T, SCAN_S}) {
        start("1000 tap " + std::to_string(key) + "\n1500 tap 0x2E\n2000 tap 0x03\n2500 tap 0x2E\n");
        sticks(true, false);
        stick_type = 0;
        std::vector<uint8_t> screen, back;
        bool menu_over_it = false, lit_after = false;
        auto shown_page = [] {
            std::vector<uint8_t> pixels;
            for (int y = 0; y < 240; ++y) {
                for (int x = 0; x < 320; ++x) {
                    pixels.push_back(video_page_pixel(get_visual_page(), x, y));
                }
            }
            return pixels;
        };
        // One look in each stretch between the keys.
        int looks = 0;
        watch([&](uint64_t now) {
            if (looks == 0 && now > 900) {
                screen = shown_page();
                ++looks;
            } else if (looks == 1 && now > 1300) {
                menu_over_it = shown_page() != screen;
                ++looks;
            } else if (looks == 2 && now > 1800) {
                back = shown_page();
                ++looks;
            } else if (looks == 3 && now > 2300) {
                lit_after = get_visual_page() == 0 && lit(1) && !lit(0);
                ++looks;
            }
        });
        run_options_screen();
        EXPECT_TRUE(menu_over_it) << key;
        EXPECT_TRUE(back == screen) << key;
        EXPECT_TRUE(lit_after) << key;
        TearDown();
        SetUp();
    }
}

// L stores the copies at once and calibrates; a Cancel after it keeps what L stored.
TEST_F(OptionsScreenTest, CalibrateNowStoresBeforeCancel)
{
    start("1000 tap 0x24\n1300 tap 0x26\n" + good_stick_answers(1700) + "3400 tap 0x01\n");
    sticks(true, false);
    stick_type = 0;
    run_options_screen();
    EXPECT_EQ(stick_type, 4);
    EXPECT_EQ(stick_y_deadband_low, 81);
    EXPECT_EQ(stick_y_deadband_high, 99);
}

TEST(CalibrationTest, DeadBandAndLiveRanges)
{
    struct Case {
        int32_t min, centre, max, low, high, scale_low, scale_high;
    };
    const Case cases[] = {
        {30, 80, 130, 71, 89, 41, 41},
        {40, 90, 140, 81, 99, 41, 41},
        {10, 11, 12, 11, 11, 1, 1},         // one count each side: no dead band, scale 1
        {0, 100, 1000, 82, 268, 82, 732},   // -300 / 16 rounds toward the centre
    };
    for (const Case& c : cases) {
        int32_t low = 0, high = 0, sl = 0, sh = 0;
        derive_axis_calibration(c.min, c.centre, c.max, &low, &high, &sl, &sh);
        EXPECT_EQ(low, c.low) << c.min << " " << c.max;
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(sl, c.scale_low);
        EXPECT_EQ(sh, c.scale_high);
    }
}

// The stick example through the prompts: x 30, 130, 80 and y 40, 140, 90.
TEST_F(OptionsScreenTest, CalibrationOfTheStick)
{
    start(good_stick_answers(300));
    sticks(true, false);
    stick_type = 2;
    calibrate_controls();
    const int32_t expected[14] = {30, 80, 130, 71, 89, 41, 41, 40, 90, 140, 81, 99, 41, 41};
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(*CONFIG_FIELDS[3 + f], expected[f]) << "field " << 4 + f;
    }
    EXPECT_EQ(calibrating, 0);
}

// A centre equal to a corner repeats all three prompts; six answers make the calibration.
TEST_F(OptionsScreenTest, ReadingsOutOfOrderRepeatTheControlsPrompts)
{
    start(stick_answer(300, 30, 40) + stick_answer(800, 130, 140) + stick_answer(1300, 30, 90) +
          good_stick_answers(1800));
    sticks(true, false);
    stick_type = 1;
    calibrate_controls();
    EXPECT_GE(now_ms(), 2900u);
    EXPECT_EQ(stick_x_centre, 80);
    EXPECT_EQ(stick_x_deadband_low, 71);
}

// Button 2 alone or both buttons do not answer a prompt: the reading goes on until button 1
// alone does. A key answers too.
TEST_F(OptionsScreenTest, OnlyButtonOneAloneOrAKeyAnswers)
{
    start("300 joystick 1 20 40 2\n400 joystick 1 20 40 0\n"   // button 2 alone
          "500 joystick 1 25 40 3\n600 joystick 1 30 40 0\n"   // both buttons
          "700 joystick 1 30 40 1\n800 joystick 1 30 40 0\n"   // button 1: corner 1
          "1200 joystick 1 130 140 0\n1400 tap 0x39\n" +       // a key: corner 2
          stick_answer(1800, 80, 90));
    sticks(true, false);
    stick_type = 1;
    calibrate_controls();
    EXPECT_EQ(stick_x_min, 30);
    EXPECT_EQ(stick_x_max, 130);
    EXPECT_EQ(stick_x_centre, 80);
}

// Joystick 2's vertical axis: the throttle lever is read full-idle as maximum then minimum, the
// hat as minimum then maximum; with stick 5 and the lever both run and the hat's values stay;
// with the alternate keys (throttle mode 1) there is no hat. Equal readings repeat the prompts.
TEST_F(OptionsScreenTest, ThrottleLeverAndHatCalibration)
{
    struct Case {
        int32_t stick, throttle;
        std::vector<int> readings;   // joystick 2's y at each prompt, in order
        int32_t min, max;
    };
    const Case cases[] = {
        {0, 2, {180, 30}, 30, 180}, {0, 2, {100, 100, 180, 30}, 30, 180},
        {5, 0, {20, 200}, 20, 200}, {5, 2, {180, 30, 10, 250}, 10, 250},
        {5, 1, {}, 7, 9},
    };
    for (const Case& c : cases) {
        std::string script;
        int t = 300;
        for (int y : c.readings) {
            script += std::to_string(t) + " joystick 2 100 " + std::to_string(y) + " 0\n" + std::to_string(t + 100) +
                      " tap 0x39\n";
            t += 400;
        }
        start(script);
        sticks(false, true);
        stick_type = c.stick;
        throttle_mode = c.throttle;
        throttle_axis_min = 7;
        throttle_axis_max = 9;
        calibrate_controls();
        EXPECT_EQ(throttle_axis_min, c.min) << c.stick << " " << c.throttle;
        EXPECT_EQ(throttle_axis_max, c.max) << c.stick << " " << c.throttle;
        EXPECT_GE(now_ms() + 400, static_cast<uint64_t>(t)) << c.stick << " " << c.throttle;   // every reading taken
        TearDown();
        SetUp();
    }
}

// Esc gives up on a control: the readings already taken are put back, the calibration goes on
// with the next control (here the pedals), and nothing is left to do with nothing configured.
TEST_F(OptionsScreenTest, EscLeavesAControlAsItWas)
{
    start(stick_answer(300, 30, 40) +
          "900 tap 0x01\n"
          "1300 joystick 2 10 100 0\n1400 tap 0x39\n1700 joystick 2 200 100 0\n1800 tap 0x39\n"
          "2100 joystick 2 100 100 0\n2200 tap 0x39\n");
    sticks(true, true);
    stick_type = 1;
    rudder_on_joystick2 = 1;
    set_stick_fields(5);
    calibrate_controls();
    for (int f = 3; f <= 16; ++f) {
        EXPECT_EQ(*CONFIG_FIELDS[f], 5) << "field " << f + 1;
    }
    EXPECT_EQ(rudder_min, 10);
    EXPECT_EQ(rudder_centre, 100);
    EXPECT_EQ(rudder_max, 200);
    EXPECT_EQ(rudder_deadband_low, 84);   // 100 + (-90 * 3) / 16
    EXPECT_EQ(rudder_scale_high, 200 - 118);

    TearDown();
    SetUp();
    start("");
    sticks(false, false);
    stick_type = 0;
    set_stick_fields(5);
    const uint64_t before = now_ms();
    calibrate_controls();
    EXPECT_LT(now_ms() - before, 20u);
    EXPECT_EQ(stick_x_min, 5);
}

}   // namespace
