// Flight-core state and services that the flight models, the weapons and the lessons share:
// the frame time, the control values, the damage flags, the landing faults, the radio queue,
// the explosion and smoke tables and the positional sounds. Each is defined by the part that
// owns it (the flight loop, the controls, the damage, the flight model, ...).
#pragma once

#include <cstdint>

// Game ticks since the previous frame (the flight loop).
extern int32_t frame_ticks;

// Control values, −256..256 (the joystick and keyboard controls).
extern int32_t pitch_command;
extern int32_t roll_command;
extern int32_t rudder_pedal;

// A damage flag of the player's aircraft.
extern int32_t rudder_damaged;

// The instructor's landing-fault flags, set at every touchdown check.
extern int32_t landing_fault_gear_up;
extern int32_t landing_fault_too_fast;
extern int32_t landing_fault_nose_low;
extern int32_t landing_fault_pitch_high;
extern int32_t landing_fault_roll_negative;
extern int32_t landing_fault_roll_positive;

// Weapon codes of a station.
constexpr int32_t WEAPON_EXT_FUEL_TANK = 11;

// Radio lines.
constexpr int32_t RADIO_ALTITUDE = 19;
void request_radio_message(int32_t id);

// Frame time, control values, rudder damage and landing faults back to 0 (tests).
void reset_flight_shared_state();

// Explosion and smoke at a world point (feet).
void add_explosion(int32_t x, int32_t y, int32_t z);
void add_smoke_puff(int32_t x, int32_t y, int32_t z);

// An explosion sound at the player's aircraft.
void play_sound_at_player();
