/*
 * Holds the storage for every player-aircraft global declared in the header, plus one reset that
 * returns them to an aircraft at rest. The language starts these globals at zero when the program
 * loads. Only the reset also gives the non-zero rest values, and it can be called again to clear
 * the state of a previous flight.
 */
#include "core/player_state.h"

int32_t player_x, player_y, player_z;
int32_t player_x_fine, player_y_fine, player_z_fine;
int16_t player_pitch, player_heading, player_roll;
int32_t sin_pitch, cos_pitch, sin_heading, cos_heading, sin_roll, cos_roll;
int32_t height_above_ground;
int32_t airspeed, airspeed_fine, vertical_speed, load_factor;
int32_t throttle_left, throttle_right, afterburner_left, afterburner_right;
int32_t fuel_flow_left, fuel_flow_right;
int32_t internal_fuel, external_fuel, internal_fuel_fine, external_fuel_fine;
int32_t tank_select, engine_display_dirty, stores_weight, chaff_count, flare_count;
int32_t gear_down, flaps_down, brakes_on, on_ground, touchdown_ok, hydraulic_pressure;
int16_t ground_pitch_previous;
int32_t roll_rate, lift_excess_smoothed, side_force_smoothed, held_lift_excess, rudder_yaw;
int32_t roll_rate_target, yaw_target, side_force_target, lift_excess_target;
int32_t stall_warning, overspeed, out_of_control;
uint32_t aircraft_lost_tick;
int32_t crashed, left_home_cell, screen_shake, screen_shake_phase, blackout_level;
int32_t end_flight, flight_aborted, landed_at_end;
int32_t ejected;
uint32_t eject_tick;
int32_t pilot_x, pilot_y, pilot_z, pilot_vx, pilot_vz, pilot_descent_speed;

void reset_player_aircraft_state()
{
    player_x = player_y = player_z = 0;
    player_x_fine = player_y_fine = player_z_fine = 0;
    player_pitch = player_heading = player_roll = 0;
    sin_pitch = sin_heading = sin_roll = 0;
    // 16384 is 1.0 in Q14, so with the sines at 0 the attitude reads level at heading 0, matching
    // the zeroed angles.
    cos_pitch = cos_heading = cos_roll = 16384;
    height_above_ground = 0;
    airspeed = airspeed_fine = vertical_speed = 0;
    // 10 tenths is 1 g, the load at rest, not zero.
    load_factor = 10;
    throttle_left = throttle_right = afterburner_left = afterburner_right = 0;
    fuel_flow_left = fuel_flow_right = 0;
    internal_fuel = external_fuel = internal_fuel_fine = external_fuel_fine = 0;
    tank_select = engine_display_dirty = stores_weight = chaff_count = flare_count = 0;
    gear_down = flaps_down = brakes_on = on_ground = touchdown_ok = 0;
    // Full pressure at rest, the one system value that does not reset to zero.
    hydraulic_pressure = 100;
    ground_pitch_previous = 0;
    roll_rate = lift_excess_smoothed = side_force_smoothed = held_lift_excess = rudder_yaw = 0;
    roll_rate_target = yaw_target = side_force_target = lift_excess_target = 0;
    stall_warning = overspeed = out_of_control = 0;
    aircraft_lost_tick = 0;
    crashed = left_home_cell = screen_shake = screen_shake_phase = blackout_level = 0;
    end_flight = flight_aborted = landed_at_end = 0;
    ejected = 0;
    eject_tick = 0;
    pilot_x = pilot_y = pilot_z = pilot_vx = pilot_vz = pilot_descent_speed = 0;
}
