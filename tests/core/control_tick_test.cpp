#include "core/config.h"
#include "core/control_tick.h"
#include "core/system.h"
#include "platform/input.h"
#include "replay/replay_player.h"
#include "tests/core/startup_fixture.h"

using ControlTickTest = StartupTest;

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
