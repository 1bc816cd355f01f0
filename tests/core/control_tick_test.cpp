#include "core/config.h"
#include "core/control_tick.h"
#include "core/system.h"
#include "platform/input.h"
#include "replay/replay_player.h"
#include "tests/core/startup_fixture.h"

// No replay runs unless a test starts one.
class ControlTickTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        replay_active = 0;
    }
    void TearDown() override
    {
        replay_active = 0;
        StartupTest::TearDown();
    }
};

TEST_F(ControlTickTest, APressHeldAcrossATickStaysLatchedUntilHandled)
{
    constexpr int ESC = 0x01;
    key_down_table.set(ESC, 1);
    control_tick_isr();
    EXPECT_EQ(key_events[ESC].load(), 1);
    key_down_table.set(ESC, 0);
    control_tick_isr();
    EXPECT_EQ(key_events[ESC].load(), 1);   // not handled yet: kept
    key_events[ESC] = 2;                    // handled
    control_tick_isr();
    EXPECT_EQ(key_events[ESC].load(), 0);   // released
}

TEST_F(ControlTickTest, AHandledKeyIsNotLatchedAgainUntilReleased)
{
    constexpr int SPACE = 0x39;
    key_down_table.set(SPACE, 1);
    control_tick_isr();
    key_events[SPACE] = 2;
    control_tick_isr();
    EXPECT_EQ(key_events[SPACE].load(), 2);
    // A screen change clears the table while the key is still down: latched again.
    clear_key_events();
    control_tick_isr();
    EXPECT_EQ(key_events[SPACE].load(), 1);
}

// What the keyboard does between two ticks counts, however short: D and U are the host's key
// events, T a tick, H the program handling the press (latch 2), C a screen's clear.
TEST_F(ControlTickTest, NoPressIsLostBetweenTwoTicks)
{
    struct Case {
        const char* what;
        const char* steps;
        int latch;
    };
    const Case cases[] = {
        {"a tap between two ticks is a press", "DUT", 1},
        {"its release follows once it is handled", "DUTHT", 0},
        {"a key held across ticks is pressed once", "DTHTT", 2},
        {"a handled key released and pressed again is pressed again", "DTHUDT", 1},
        {"so is one pressed again and released", "DTHUDUT", 1},
        {"a press handled before the tick is not pressed again", "DHUT", 0},
        {"a tap before a screen's clear stays with that screen", "DUCT", 0},
        {"a key held through a clear is pressed again", "DTHCT", 1},
    };
    constexpr uint8_t ESC = 0x01;
    for (const Case& c : cases) {
        input_key_event(ESC, false);
        clear_key_events();
        for (const char* step = c.steps; *step != '\0'; ++step) {
            switch (*step) {
            case 'D': input_key_event(ESC, true); break;
            case 'U': input_key_event(ESC, false); break;
            case 'T': control_tick_isr(); break;
            case 'H': key_events[ESC] = 2; break;
            case 'C': clear_key_events(); break;
            }
        }
        EXPECT_EQ(key_events[ESC].load(), c.latch) << c.what;
    }
    // Any key: entry 0 of the table.
    input_key_event(ESC, false);
    clear_key_events();
    input_key_event(0x1E, true);
    input_key_event(0x1E, false);
    control_tick_isr();
    EXPECT_EQ(key_events[0].load(), 1);
}

TEST_F(ControlTickTest, OnlyListedKeysAreLatched)
{
    key_down_table.set(0x14, 1);   // T: read from the key table only
    key_down_table.set(0x1C, 1);   // Enter
    key_down_table.set(0x00, 1);   // entry 0: the latest key event
    key_down_table.set(0x1F, 1);   // S: only with the second throttle layout
    control_tick_isr();
    EXPECT_EQ(key_events[0x14].load(), 0);
    EXPECT_EQ(key_events[0x1C].load(), 1);
    EXPECT_EQ(key_events[0x00].load(), 1);
    EXPECT_EQ(key_events[0x1F].load(), 0);
    throttle_mode = 1;
    control_tick_isr();
    EXPECT_EQ(key_events[0x1F].load(), 1);
}

TEST_F(ControlTickTest, JoystickButtonsPressTheirKeysUnlessCalibrating)
{
    // Joystick 1: button 1 = Space, button 2 = Enter; joystick 2: Ins, Del.
    input_joystick_event(1, true, 150, 150, 3);
    input_joystick_event(2, true, 150, 150, 3);
    calibrating = 1;
    control_tick_isr();
    for (int key : {0x39, 0x1C, 0x52, 0x53}) {
        EXPECT_EQ(key_events[key].load(), 0) << key;
    }
    calibrating = 0;
    control_tick_isr();
    for (int key : {0x39, 0x1C, 0x52, 0x53}) {
        EXPECT_EQ(key_events[key].load(), 1) << key;
    }
}

TEST_F(ControlTickTest, ReplayKeysAndTheShiftPairOnlyDuringAReplay)
{
    key_down_table.set(0x0F, 1);
    key_down_table.set(0x36, 1);
    key_down_table.set(0x48, 1);
    replay_active = 0;
    control_tick_isr();
    EXPECT_EQ(key_events[0x0F].load(), 0);
    EXPECT_EQ(panel_shift_latch.load(), 0);
    EXPECT_EQ(key_events[0x48].load(), 0);
    replay_active = 1;
    control_tick_isr();
    EXPECT_EQ(key_events[0x0F].load(), 1);
    EXPECT_EQ(panel_shift_latch.load(), 1);
    EXPECT_EQ(key_events[0x48].load(), 1);
    replay_active = 0;
}
