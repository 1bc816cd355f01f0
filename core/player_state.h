// PlayerAircraftState: the shared state of the player's aircraft, one global per field.
// Every field is int32 unless stated.
#pragma once

#include <cstdint>

// Position and attitude.
extern int32_t player_x, player_y, player_z;                  // feet; y 0 at sea level, negative up
extern int32_t player_x_fine, player_y_fine, player_z_fine;   // sixteenths of a foot
extern int16_t player_pitch, player_heading, player_roll;     // binary angles
extern int32_t sin_pitch, cos_pitch, sin_heading, cos_heading, sin_roll, cos_roll;   // Q14
extern int32_t height_above_ground;

// Speed and load.
extern int32_t airspeed;         // ft/s
extern int32_t airspeed_fine;    // 1/256 ft/s
extern int32_t vertical_speed;   // tens of feet per minute
extern int32_t load_factor;      // tenths of 1 g

// Engines, fuel and stores.
extern int32_t throttle_left, throttle_right;
extern int32_t afterburner_left, afterburner_right;
extern int32_t fuel_flow_left, fuel_flow_right;
extern int32_t internal_fuel, external_fuel;
extern int32_t internal_fuel_fine, external_fuel_fine;   // 16.16 pounds
extern int32_t tank_select;
extern int32_t engine_display_dirty;
extern int32_t stores_weight;
extern int32_t chaff_count, flare_count;

// Gear, surfaces and ground.
extern int32_t gear_down, flaps_down, brakes_on;
extern int32_t on_ground;
extern int32_t touchdown_ok;
extern int32_t hydraulic_pressure;
extern int16_t ground_pitch_previous;

// Flight-model terms.
extern int32_t roll_rate;
extern int32_t lift_excess_smoothed;
extern int32_t side_force_smoothed;
extern int32_t held_lift_excess;
extern int32_t rudder_yaw;
extern int32_t roll_rate_target, yaw_target, side_force_target, lift_excess_target;

// Flight condition and end flags.
extern int32_t stall_warning;
extern int32_t overspeed;
extern int32_t out_of_control;
extern uint32_t aircraft_lost_tick;
extern int32_t crashed;
extern int32_t left_home_cell;
extern int32_t screen_shake, screen_shake_phase;
extern int32_t blackout_level;
extern int32_t end_flight, flight_aborted;
extern int32_t landed_at_end;

// Ejection.
extern int32_t ejected;
extern uint32_t eject_tick;
extern int32_t pilot_x, pilot_y, pilot_z;
extern int32_t pilot_vx, pilot_vz;
extern int32_t pilot_descent_speed;

// Every field to 0, except the Q14 cosines (1.0), the load factor (1 g) and the hydraulic
// pressure (100): an aircraft at rest (tests and a clean start).
void reset_player_aircraft_state();
