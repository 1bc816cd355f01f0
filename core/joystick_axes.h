// The player's controls each frame: the stick from the joystick or the arrow keys, the rudder
// pedals, the throttle lever and the hat switch on the second joystick port, and the pitch
// and roll rate commands, in which a damaged control jams at half travel.
#pragma once

#include <cstdint>

// Control values, −256..256, that the flight model reads.
extern int32_t pitch_command;
extern int32_t roll_command;
extern int32_t rudder_pedal;
extern int32_t stick_pitch, stick_roll;              // -256..256; Up and Left negative
extern uint32_t roll_stuck_tick, pitch_stuck_tick;   // game_ticks of the jam, 0 while free

constexpr int32_t CONTROL_FULL = 256;
constexpr int32_t KEYBOARD_STICK_STEP = 32;   // a held arrow key's step per 8 ticks

// One calibrated axis: 0 between the dead-band edges low and high inclusive, beyond them the
// distance times 256 over the live range on that side (truncated), held within -256..256. A
// live range of 0 or below reads as a centred axis.
int32_t map_joystick_axis(int32_t raw, int32_t low, int32_t high, int32_t range_low, int32_t range_high);

// Reads the joystick axes (only while stick_type is not 0): stick, hat, rudder, throttle lever.
void read_joystick_axes();
// The stick from the joystick or the keyboard.
void read_stick_input();
// Pitch and roll rate commands from the stick.
void apply_control_response();
// Called after the fire request: an ejected pilot no longer flies the aircraft.
void apply_ejection_controls();

// The stick values, the stuck ticks and the hat switch back to their start (tests).
void reset_controls();
