// The stick, rudder, throttle lever and hat switch, the keyboard stick and the rate commands.
#include "core/config.h"
#include "core/control_tick.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "platform/input.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"

namespace {

using ControlsTest = FlightTest;

TEST_F(ControlsTest, AxisMappingIsZeroInTheDeadBandAndScaledBeyondIt)
{
    struct Case {
        int32_t raw, low, high, range_low, range_high, value;
    };
    const Case cases[] = {
        {140, 140, 160, 100, 100, 0},   // at the edges
        {160, 140, 160, 100, 100, 0},   {150, 140, 160, 100, 100, 0},
        {161, 140, 160, 100, 100, 2},                                   // one beyond: 256 / 100
        {139, 140, 160, 100, 100, -2},  {161, 140, 160, 300, 300, 0},   // a live range above 256: truncated to 0
        {210, 140, 160, 100, 100, 128}, {260, 140, 160, 100, 100, 256},
        {400, 140, 160, 100, 100, 256},                                   // held at full deflection
        {0, 140, 160, 100, 100, -256},  {-1, 140, 160, 100, 100, -256},   // an axis that does not answer
        {200, 140, 160, 0, 0, 0},                                         // no live range: centred
        {100, 140, 160, -5, 100, 0},
    };
    for (const Case& c : cases) {
        // Each case streams its raw reading, so a failing row can be told apart from the others.
        EXPECT_EQ(map_joystick_axis(c.raw, c.low, c.high, c.range_low, c.range_high), c.value) << c.raw;
    }
}

// The first reads come from the joysticks: 210 lies 50 beyond 160, so roll is 50 · 256 / 100 =
// 128. 90 lies 50 below 140, so pitch is −128. Joystick 2's x of 260 gives full rudder, 256.
TEST_F(ControlsTest, TheJoystickDrivesStickAndRudderUnlessAnArrowKeyIsHeldAlone)
{
    // Stick type 1 with the rudder flag set puts the rudder on joystick 2's x axis, so all three
    // values come from the axis mapping.
    stick_type = 1;
    rudder_on_joystick2 = 1;
    stick_x_deadband_low = stick_y_deadband_low = rudder_deadband_low = 140;
    stick_x_deadband_high = stick_y_deadband_high = rudder_deadband_high = 160;
    stick_x_scale_low = stick_x_scale_high = stick_y_scale_low = stick_y_scale_high = 100;
    rudder_scale_low = rudder_scale_high = 100;
    input_joystick_event(1, true, 210, 90, 0);
    input_joystick_event(2, true, 260, 150, 0);
    read_stick_input();
    EXPECT_EQ(stick_roll, 128);
    EXPECT_EQ(stick_pitch, -128);
    EXPECT_EQ(rudder_pedal, 256);

    input_joystick_event(1, true, 150, 150, 0);
    input_joystick_event(2, true, 150, 150, 0);
    // With Left held alone, read_stick_input keeps the previous values even though both joysticks
    // are now centred.
    key_down_table.set(0x4B, 1);   // Left alone: everything holds
    read_stick_input();
    EXPECT_EQ(stick_roll, 128);
    EXPECT_EQ(rudder_pedal, 256);
    // Holding Ctrl as well lets the centred axes be read again, so every value drops to 0.
    key_down_table.set(0x1D, 1);   // with Ctrl the arrows pan the map: the axes are read
    read_stick_input();
    EXPECT_EQ(stick_roll, 0);
    EXPECT_EQ(rudder_pedal, 0);
}

TEST_F(ControlsTest, TheKeyboardStickStepsPer8TicksAndCentresAtOnce)
{
    stick_type = 0;
    // At 8 clock ticks a call, each frame steps pitch by 32. Up makes it more negative, and by
    // frame 9 the raw −288 is held at −256.
    frame_clock_ticks = 8;
    key_down_table.set(0x48, 1);   // Up
    for (int frame = 1; frame <= 9; ++frame) {
        read_stick_input();
        EXPECT_EQ(stick_pitch, std::max(-32 * frame, -256));
    }
    // Up and Down together cancel, so the stick stays where it was.
    key_down_table.set(0x50, 1);   // Down as well: the stick stays
    read_stick_input();
    EXPECT_EQ(stick_pitch, -256);
    key_down_table.set(0x48, 0);
    key_down_table.set(0x50, 0);
    // Once the pitch keys are released, pitch returns to 0 in a single call while Right steps roll
    // by 32.
    key_down_table.set(0x4D, 1);   // Right
    read_stick_input();
    EXPECT_EQ(stick_pitch, 0);
    EXPECT_EQ(stick_roll, 32);
}

TEST_F(ControlsTest, TheThrottleLeverSetsBandsAndKeepsAFailedEngineOut)
{
    throttle_mode = 2;
    throttle_axis_min = 0;
    // 0..240 in bands of 20 gives 12 bands. Raw 5 is band 0 (throttle 100, afterburner 100), 25 is
    // band 1 (100, 0), 45 is band 2 (90, 0), and 230 and 240 both give 0.
    throttle_axis_max = 240;   // bands of 20
    engine2_failed = 1;
    struct Case {
        int32_t raw, throttle, afterburner;
    };
    const Case cases[] = {{5, 100, 100}, {25, 100, 0}, {45, 90, 0}, {230, 0, 0}, {239, 0, 0}, {240, 0, 0}};
    for (const Case& c : cases) {
        // The right side is zeroed each time so that any write to it would show. With engine 2
        // failed it must stay 0.
        throttle_right = afterburner_right = 0;
        input_joystick_event(2, true, 150, c.raw, 0);
        read_joystick_axes();
        EXPECT_EQ(throttle_left, c.throttle) << c.raw;
        EXPECT_EQ(afterburner_left, c.afterburner) << c.raw;
        // Fuel flow is the throttle · 147 / 100 plus the afterburner · 240 / 100. Band 0 gives 147
        // + 240 = 387.
        EXPECT_EQ(fuel_flow_left, c.throttle * 147 / 100 + c.afterburner * 240 / 100);
        EXPECT_EQ(throttle_right, 0);
        EXPECT_EQ(fuel_flow_right, 0);
    }
    // Beyond the last band the lever changes nothing.
    throttle_left = 55;
    // Raw 250 lies past the last band, so neither the throttle nor the display flag changes.
    engine_display_dirty = 0;
    input_joystick_event(2, true, 150, 250, 0);
    read_joystick_axes();
    EXPECT_EQ(throttle_left, 55);
    EXPECT_EQ(engine_display_dirty, 0);
}

TEST_F(ControlsTest, EachHatPushPressesItsKeyOnce)
{
    // Stick type 5 with throttle mode 0 reads joystick 2's y as a hat. Raw 10, 60, 110 and 160
    // fall in positions 0 to 3 of 50 each, and 220 is centred.
    stick_type = 5;
    throttle_mode = 0;
    throttle_axis_min = 0;
    throttle_axis_max = 250;   // positions of 50
    const int keys[4] = {0x1B, 0x34, 0x1A, 0x33};
    for (int position = 0; position < 4; ++position) {
        clear_key_events();
        input_joystick_event(2, true, 150, 50 * position + 10, 0);
        read_joystick_axes();
        EXPECT_EQ(key_events[keys[position]].load(), 1) << position;
        // Latch 2 marks the press as handled. A further read while the hat is held leaves it at 2.
        key_events[keys[position]].store(2);
        read_joystick_axes();   // held: no second press
        EXPECT_EQ(key_events[keys[position]].load(), 2);
    }
    input_joystick_event(2, true, 150, 220, 0);   // centred
    read_joystick_axes();
    // After the hat centres, pushing position 3 again latches its key afresh.
    key_events[0x33].store(0);
    input_joystick_event(2, true, 150, 160, 0);
    read_joystick_axes();
    EXPECT_EQ(key_events[0x33].load(), 1);
}

// The command is the stick squared over 256 with its sign kept: 128 gives 64, and 100 gives 10000
// / 256 = 39.
TEST_F(ControlsTest, RateCommandsFollowTheSquareLawAndADamagedControlJams)
{
    const int32_t stick_to_command[][2] = {{0, 0}, {128, 64}, {-128, -64}, {256, 256}, {-256, -256}, {100, 39}};
    for (const auto& c : stick_to_command) {
        stick_roll = c[0];
        stick_pitch = -c[0];
        apply_control_response();
        EXPECT_EQ(roll_command, c[1]);
        EXPECT_EQ(pitch_command, -c[1]);
    }
    // A damaged roll control jams: it records the tick of the first excursion and holds that tick
    // through later ones. Going back to 128 clears it, and 129 starts a new one at tick 1600.
    roll_control_damaged = 1;
    game_ticks.store(1000);
    stick_roll = 256;
    apply_control_response();
    EXPECT_EQ(roll_command, 64);
    EXPECT_EQ(roll_stuck_tick, 1000u);
    game_ticks.store(1500);
    stick_roll = -200;
    apply_control_response();
    EXPECT_EQ(roll_command, -64);
    EXPECT_EQ(roll_stuck_tick, 1000u);   // still the first excursion
    stick_roll = 128;
    apply_control_response();
    EXPECT_EQ(roll_command, 64);
    EXPECT_EQ(roll_stuck_tick, 0u);
    game_ticks.store(1600);
    stick_roll = 129;
    apply_control_response();
    EXPECT_EQ(roll_stuck_tick, 1600u);
    // Only roll is damaged, so no pitch tick is recorded.
    EXPECT_EQ(pitch_stuck_tick, 0u);

    // After ejection, pitch goes to 0, roll goes to 128, and the fire press is dropped.
    ejected = 1;
    fire_pressed = 1;
    apply_ejection_controls();
    EXPECT_EQ(pitch_command, 0);
    EXPECT_EQ(roll_command, 128);
    EXPECT_EQ(fire_pressed, 0);
}

TEST_F(ControlsTest, KeyLatchesFollowTheRuleTable)
{
    // (latch before, key down) -> latch after.
    const int8_t rules[][3] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 2}, {0, 0, 0}, {1, 0, 1}, {2, 0, 0}};
    // Each rule gives the latch before and the key state, then the latch after one tick: 0 is
    // idle, 1 pressed, 2 handled. A release clears only a handled latch.
    for (const auto& r : rules) {
        key_events[0x13].store(r[0]);
        key_down_table.set(0x13, static_cast<uint8_t>(r[1]));
        control_tick_isr();
        EXPECT_EQ(key_events[0x13].load(), r[2]) << int(r[0]) << " " << int(r[1]);
    }
}

}   // namespace
