// The player's flight model.
//
// Integer fixed point throughout: forces in units of 1/36,710 g, speeds in 1/256 ft/s,
// positions in 1/16 ft, Q14 sines and cosines, 16-bit binary angles. Every rate is applied as
// value × frame_ticks >> 7 (128 ticks a second), each quantity carrying what its shift drops
// into the next frame (rate_step); the eased terms step once per reference frame of the clock
// (eased_term). Products that can pass 32 bits are taken in 64 bits.
#include "core/flight_model.h"

#include <algorithm>
#include <cstdlib>

#include "core/angles.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/impacts.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

PlayerCarries player_carries;

// The landing faults the touchdown check leaves for the instructor.
int32_t landing_fault_gear_up;
int32_t landing_fault_too_fast;
int32_t landing_fault_nose_low;
int32_t landing_fault_pitch_high;
int32_t landing_fault_roll_negative;
int32_t landing_fault_roll_positive;

namespace {

constexpr int32_t G = ONE_G_FORCE;
constexpr int32_t FORCE_TO_SPEED = 1140;   // (force << 8) / 1,140 is 1/256 ft/s per second
constexpr int32_t NEAR_VERTICAL = 16020;   // about 88° of pitch
constexpr int32_t TOUCHDOWN_SPEED = 422;   // ft/s
constexpr int32_t TOUCHDOWN_PITCH_LOW = -364;
constexpr int32_t TOUCHDOWN_PITCH_HIGH = 2185;
constexpr int32_t TOUCHDOWN_ROLL = 1820;
constexpr int32_t RADIO_ALTITUDE_FEET = -8000;
constexpr int32_t WHEEL_HEIGHT = 6;     // the aircraft rests 6 ft above the ground
constexpr int SCAN_RUDDER_LEFT = 44;    // Z
constexpr int SCAN_RUDDER_RIGHT = 45;   // X

// The low 16 bits of angle_of, the binary angle a caller keeps.
int32_t angle16(int32_t a, int32_t b) { return wrap16(angle_of(a, b)); }

// airspeed × 1,140, the speed term of every turn rate (kept to 32 bits, computed
// without overflowing for a speed that a mission file can hold).
int32_t speed_term() { return static_cast<int32_t>(int64_t(airspeed) * FORCE_TO_SPEED); }

// A turn rate: the binary angle per second that a force turns the path at this speed.
int32_t rate_angle(int64_t force) { return angle16(static_cast<int32_t>(force), speed_term()); }

bool slot_sounding(int slot) { return get_slot_status(slot) != 0; }

void start_loop_when_silent(int slot)
{
    if (!slot_sounding(slot)) {
        play_sound_slot(slot, PLAY_LOOP, 0, 255);
    }
}

void stop_when_sounding(int slot)
{
    if (slot_sounding(slot)) {
        stop_sound_slot(slot);
    }
}

void recompute_pitch_roll_terms()
{
    sin_pitch = sine_of(player_pitch);
    cos_pitch = cosine_of(player_pitch);
    sin_roll = sine_of(player_roll);
    cos_roll = cosine_of(player_roll);
}

void set_whole_position()
{
    player_x = player_x_fine >> 4;
    player_y = player_y_fine >> 4;
    player_z = player_z_fine >> 4;
}

// Moves the fine position one frame along the heading at the path angle of the given terms.
void move_along_path(int32_t sin_path, int32_t cos_path)
{
    step_along_path(&player_x_fine, &player_y_fine, &player_z_fine, airspeed_fine >> 4, sin_heading, cos_heading,
                    sin_path, cos_path, &player_carries.path);
    set_whole_position();
}

int32_t climb_rate(int32_t sin_path)
{
    if (on_ground) {
        return 0;
    }
    return static_cast<int32_t>(((((int64_t(airspeed_fine) >> 4) * sin_path) >> 14) * 6144) >> 14);
}

// Gravity along the path (negative while climbing).
int32_t gravity_along_path() { return (-(sin_pitch * G)) >> 14; }

void set_speed_from_force(int64_t force, int32_t floor_value)
{
    const int64_t fine = int64_t(airspeed_fine) + rate_step((force << 8) / FORCE_TO_SPEED, &player_carries.airspeed);
    airspeed_fine = fine < 0 ? floor_value : static_cast<int32_t>(fine);
    airspeed = airspeed_fine >> 8;
}

void level_wings()
{
    roll_rate = 0;
    player_roll = 0;
    if (player_pitch < 0) {
        player_pitch = 0;
    }
}

// The empty aircraft of an ejected pilot meets the ground: it settles when the attitude and
// speed allow, otherwise it is wrecked with a bang and a column of smoke.
void ejected_aircraft_meets_ground()
{
    if (touchdown_ok) {
        level_wings();
    } else {
        crashed = 1;
        play_sound_at_player();
        add_smoke_puff(player_x, player_y, player_z);
    }
}

bool inside_touchdown_attitude()
{
    return airspeed < TOUCHDOWN_SPEED && player_pitch > TOUCHDOWN_PITCH_LOW && player_pitch < TOUCHDOWN_PITCH_HIGH &&
           player_roll > -TOUCHDOWN_ROLL && player_roll < TOUCHDOWN_ROLL;
}

// Nothing left on stations 1 to 9; an empty external tank on station 5 does not count.
bool carries_nothing()
{
    for (int s = 1; s <= 9; ++s) {
        if (station_count[s] == 0) {
            continue;
        }
        if (s == 5 && station_weapon_type[5] == WEAPON_EXT_FUEL_TANK && external_fuel_fine == 0) {
            continue;
        }
        return false;
    }
    return true;
}

// Moves the pilot under the parachute.
void move_ejected_pilot(int32_t t)
{
    PlayerCarries& c = player_carries;
    const int32_t d = gravity_step(t, &c.pilot_gravity);   // 32.2 ft/s² over the frame
    if (pilot_descent_speed > 32) {
        pilot_descent_speed -= d;
        if (game_ticks.load() - eject_tick > 256u) {
            pilot_descent_speed = 32;
        }
    } else if (pilot_descent_speed < 32) {
        pilot_descent_speed += d;
        if (pilot_descent_speed > 32) {
            pilot_descent_speed = 32;
        }
    }
    auto brake = [d](int32_t& v) {
        if (v > 0) {
            v = v > d ? v - d : 0;
        } else if (v < 0) {
            v = -v > d ? v + d : 0;
        }
    };
    brake(pilot_vx);
    brake(pilot_vz);
    pilot_y += rate_step(pilot_descent_speed, &c.pilot.y);
    pilot_x += rate_step(pilot_vx, &c.pilot.x);
    pilot_z += rate_step(pilot_vz, &c.pilot.z);
    if (height_above_terrain(pilot_x, pilot_y, pilot_z) < 0) {
        end_flight = 1;
    }
}

// The selected tank feeds both engines; a dry tank stops them.
void burn_fuel()
{
    const int64_t per_second = (int64_t(fuel_flow_left + fuel_flow_right) << 16) / 60;
    const int32_t burn = rate_step(per_second, &player_carries.fuel);
    int32_t& fine = tank_select == 0 ? internal_fuel_fine : external_fuel_fine;
    int32_t& whole = tank_select == 0 ? internal_fuel : external_fuel;
    fine = static_cast<int32_t>(fine - burn);
    whole = fine >> 16;
    if (whole <= 0) {
        fine = 0;
        whole = 0;
        throttle_left = throttle_right = 0;
        afterburner_left = afterburner_right = 0;
        fuel_flow_left = fuel_flow_right = 0;
        engine_display_dirty = 1;
    }
}

// The lost aircraft rolls and dives, exploding, until it meets the ground.
void fly_lost_aircraft(int32_t t)
{
    const FlightTableIndex at = flight_table_index(player_y, airspeed);

    int32_t pitch = player_pitch - rate_step(1820, &player_carries.turn.pitch);   // 10° a second
    if (pitch < -16364) {
        pitch = -16364;
    }
    player_pitch = wrap16(pitch);
    player_roll = wrap16(player_roll + int64_t(t) * 128);   // a full roll every 4 seconds
    recompute_pitch_roll_terms();

    set_speed_from_force(int64_t(gravity_along_path()) - table_drag(at), 257);

    move_along_path(sin_pitch, cos_pitch);
    vertical_speed = climb_rate(sin_pitch);

    if (game_ticks.load() - 3u > aircraft_lost_tick) {
        aircraft_lost_tick = game_ticks.load();
        add_explosion(player_x, player_y, player_z);
    }

    const int32_t g = height_above_terrain(player_x, player_y, player_z);
    if (g >= 7) {
        height_above_ground = g - WHEEL_HEIGHT;
        return;
    }
    if (!ejected) {
        player_y += g - WHEEL_HEIGHT;
        player_y_fine = 16 * player_y;
        crashed = 1;
        return;
    }
    ejected_aircraft_meets_ground();
    recompute_pitch_roll_terms();
    height_above_ground = g - WHEEL_HEIGHT;
}

// The rudder's yaw rate over this frame, from the pedals on joystick 2 or the Z and X keys (an
// eased term), and the nose wheel's steering with it.
int32_t update_rudder()
{
    const int32_t m = airspeed < 64 ? (airspeed * 27532) >> 6 : 27532;
    yaw_target = 0;
    if (rudder_on_joystick2 == 1 && rudder_pedal != 0) {
        yaw_target = angle16((m * rudder_pedal) >> 8, speed_term());
    } else {
        const bool left = key_down_table[SCAN_RUDDER_LEFT] != 0;
        const bool right = key_down_table[SCAN_RUDDER_RIGHT] != 0;
        if (left && !right) {
            yaw_target = angle16(-m, speed_term());
        } else if (right && !left) {
            yaw_target = angle16(m, speed_term());
        }
    }
    const int32_t yaw = eased_term(&rudder_yaw, yaw_target, &player_carries.rudder_yaw);
    if (on_ground && airspeed != 0) {
        // Nose-wheel steering.
        player_heading = wrap16(player_heading + rate_step(yaw, &player_carries.nose_wheel));
    }
    if (rudder_damaged) {
        rudder_yaw = 0;
        return 0;
    }
    return yaw;
}

// Below the vertical: the yaw, pitch and roll rates turn the attitude in the aircraft's own axes,
// each reference frame of the clock by the rates its last frame gives.
void turn_below_vertical(int32_t yaw_force, int32_t pitch_force, int32_t rudder, int32_t roll, int32_t lift_excess)
{
    const int32_t pitch_rate = rate_angle(pitch_force);
    const int32_t yaw_rate = rate_angle(yaw_force) + rudder;
    turn_in_own_axes(&player_heading, &player_pitch, &player_roll, yaw_rate, pitch_rate, roll, on_ground != 0,
                     &player_carries.turn);
    held_lift_excess = lift_excess;
}

// At or beyond ±88°: the angles move on their own, and the aircraft goes over the
// top (or through the bottom) of a loop when the pitch passes ±90°.
void turn_near_vertical(int32_t side_force, int32_t roll)
{
    OwnAxesTurn& c = player_carries.turn;
    player_heading = wrap16(player_heading + rate_step(rate_angle(side_force), &c.yaw));
    if (held_lift_excess < 0 && held_lift_excess > -G) {
        held_lift_excess = -G;
    } else if (held_lift_excess > 0 && held_lift_excess < G) {
        held_lift_excess = G;
    }
    int64_t pitch = player_pitch + rate_step(rate_angle(held_lift_excess), &c.pitch);
    player_roll = wrap16(player_roll + rate_step(roll, &c.roll));
    bool over = false;
    if (pitch >= 16384) {
        pitch = 32768 - pitch;
        over = true;
    } else if (pitch <= -16384) {
        pitch = -32768 - pitch;
        over = true;
    }
    player_pitch = wrap16(pitch);
    if (over) {
        player_roll = wrap16(player_roll + 32768);
        player_heading = wrap16(player_heading + 32768);
        held_lift_excess = -held_lift_excess;
        side_force_smoothed = -side_force_smoothed;
        lift_excess_smoothed = -lift_excess_smoothed;
    }
}

// The path sags below the nose near and below the stall speed.
int32_t flight_path_angle(FlightTableIndex at)
{
    int32_t m = table_stall_speed(at);
    if (m == 0) {
        m = 1;
    }
    const int32_t v = airspeed;
    int32_t below = 0;
    if (v < m) {
        below = 8192 - 5461 * v / m;   // 45° at rest, 15° at the stall speed
    } else if (v <= m + 50) {
        below = 2731 * (m + 51 - v) / 51;   // 15° at the stall speed, fading out
    }
    return wrap16(int32_t(player_pitch) - below);
}

// Whether the aircraft may touch down now (gear, attitude, or an empty aircraft on its belly),
// and the landing faults the debriefing reports.
void check_touchdown_limits()
{
    touchdown_ok = (gear_down && inside_touchdown_attitude()) ? 1 : 0;
    landing_fault_gear_up = gear_down ? 0 : 1;
    landing_fault_too_fast = airspeed > TOUCHDOWN_SPEED;
    landing_fault_nose_low = player_pitch < TOUCHDOWN_PITCH_LOW;
    landing_fault_pitch_high = player_pitch > TOUCHDOWN_PITCH_HIGH;
    landing_fault_roll_negative = player_roll < -TOUCHDOWN_ROLL;
    landing_fault_roll_positive = player_roll > TOUCHDOWN_ROLL;
    if (!touchdown_ok && carries_nothing() && inside_touchdown_attitude()) {
        touchdown_ok = 1;   // an empty aircraft may land on its belly
    }
}

// Touching the terrain: the wheels are set on it, and the aircraft lands, or crashes once it
// has left the home cell.
void check_terrain_contact()
{
    const int32_t g = height_above_terrain(player_x, player_y, player_z);
    if (g >= 7) {
        return;
    }
    player_y += g - WHEEL_HEIGHT;
    player_y_fine = 16 * player_y;
    if (ejected) {
        ejected_aircraft_meets_ground();
    } else if (no_damage || touchdown_ok) {
        level_wings();
    } else if (left_home_cell) {
        crashed = 1;
    }
}

// The runways lie at sea level, and only there does the aircraft stand on its wheels.
void check_sea_level()
{
    if (player_y < -WHEEL_HEIGHT) {
        on_ground = 0;
        return;
    }
    player_y = -WHEEL_HEIGHT;
    player_y_fine = -16 * WHEEL_HEIGHT;
    if (ejected) {
        ejected_aircraft_meets_ground();
    } else if (touchdown_ok || no_damage) {
        level_wings();
        if (!on_ground) {
            play_sound_slot(SFX_TOUCHDOWN, PLAY_ONCE, 0, 255);
        }
        on_ground = 1;
    } else if (left_home_cell) {
        crashed = 1;
    }
}

// The mission ends when the aircraft stops on the ground in the last waypoint's cell with that
// waypoint current.
void check_end_of_mission()
{
    const int32_t last = waypoint_count - 1;
    if (airspeed != 0 || !on_ground || crashed || !left_home_cell || current_waypoint != last) {
        return;
    }
    if (last < 0 || last >= MAX_WAYPOINTS) {
        return;   // a waypoint count the mission file cannot hold names no waypoint
    }
    if (cell_offset_of(player_x, player_z) == cell_offset_of(waypoint_x[last], waypoint_z[last])) {
        end_flight = 1;
        landed_at_end = 1;
    }
}

bool outside_view_hides_engines() { return view_mode == VIEW_TOWER || view_mode == VIEW_EJECT; }

// The afterburner and engine loops, and the engine pitch the mixer glides toward.
void update_engine_sounds()
{
    if ((afterburner_left > 0 || afterburner_right > 0) && !outside_view_hides_engines()) {
        start_loop_when_silent(SFX_AFTERBURNER);
    } else {
        stop_when_sounding(SFX_AFTERBURNER);
    }
    int64_t target = int64_t(throttle_left) * 49152 / 100 + 75776;
    if (airspeed >= 304) {
        target += (int64_t(airspeed) - 303) * 75776 / 2041;
    }
    target += (int64_t(pitch_command) * 20480) >> 8;
    engine_pitch_target = static_cast<int32_t>(target);   // one store: the timer interrupt reads it
    if (engine_sound_on && !outside_view_hides_engines()) {
        start_loop_when_silent(SFX_ENGINE);
    } else {
        stop_when_sounding(SFX_ENGINE);
    }
}

}   // namespace

void recompute_attitude_terms()
{
    sin_heading = sine_of(player_heading);
    cos_heading = cosine_of(player_heading);
    recompute_pitch_roll_terms();
}

namespace {

// One frame of the player's aircraft; false when it made no turn of the attitude in its own axes
// (a lost or standing aircraft, or one near the vertical).
bool fly_one_frame()
{
    const int32_t t = frame_ticks;

    if (ejected) {
        move_ejected_pilot(t);
        if (crashed) {
            return false;
        }
    }

    burn_fuel();

    if (out_of_control) {
        fly_lost_aircraft(t);
        return false;
    }

    // Lift and load.
    const FlightTableIndex at = flight_table_index(player_y, airspeed);
    if (pitch_command < 0) {
        pitch_command >>= 1;   // pushing is half as strong as pulling
    }
    const int32_t lift = table_lift(at);
    const bool stalled = lift < 8;
    const int32_t commanded = (pitch_command * lift) >> 8;   // eighths of 1 g
    int64_t normal;
    if (stalled) {
        stall_warning = 1;
        if (!on_ground) {
            start_loop_when_silent(SFX_STALL);
        } else {
            stop_when_sounding(SFX_STALL);
        }
        normal = ((int64_t(commanded) * G) >> 3) + ((int64_t(lift) * G) >> 3);
    } else {
        stall_warning = 0;
        stop_when_sounding(SFX_STALL);
        normal = ((int64_t(commanded) * G) >> 3) + G;
    }
    load_factor = on_ground ? 10 : (commanded * 2048 + cos_roll) / 1638;

    // The lift split by the bank, eased, and turned back into yaw and pitch forces. The bank is
    // the one at the start of the running reference frame.
    const BankTerms bank = reference_frame_bank(player_carries.turn, player_pitch, player_roll, sin_roll, cos_roll);
    const int64_t sin_bank = bank.sine, cos_bank = bank.cosine;
    const int64_t side = ((sin_bank >> 2) * normal) >> 12;
    const int64_t up = ((cos_bank >> 2) * normal) >> 12;
    side_force_target = static_cast<int32_t>(side);
    lift_excess_target = static_cast<int32_t>(up - G);
    const int32_t side_force = eased_term(&side_force_smoothed, side_force_target, &player_carries.side_force);
    const int32_t lift_excess = eased_term(&lift_excess_smoothed, lift_excess_target, &player_carries.lift_excess);
    const int64_t s4 = side_force >> 2;
    const int64_t u4 = lift_excess >> 2;
    const int64_t yaw_force = 4 * ((cos_bank * s4) >> 14) + 4 * ((-sin_bank * u4) >> 14);
    const int64_t pitch_force = 4 * ((u4 * cos_bank) >> 14) + 4 * ((s4 * sin_bank) >> 14);

    // Speed from gravity, thrust and drag.
    const int32_t thrust_share =
        ((throttle_left + throttle_right + afterburner_left + afterburner_right) * 1024) / 4096;
    const int64_t thrust = int64_t(table_thrust(at)) * thrust_share / 100;
    int64_t drag = table_drag(at);
    if (!stalled && !on_ground && flaps_down) {
        drag = drag * 16 / 10;
    }
    overspeed = drag > table_thrust(at) ? 1 : 0;
    drag *= ((std::abs(pitch_command) * lift) >> 11) + 1;   // induced drag grows with the pull
    if (stalled && !on_ground) {
        drag += (int64_t(brakes_on) * 25000 * lift) >> 3;
    } else {
        drag += int64_t(brakes_on) * 25000;
    }
    set_speed_from_force(gravity_along_path() + thrust - drag, on_ground ? 0 : 257);

    // Roll rate.
    const int32_t roll_gain = stalled ? 4096 + 6144 * lift : 49152;
    roll_rate_target = (roll_gain * roll_command) >> 8;
    const int32_t roll = eased_term(&roll_rate, roll_rate_target, &player_carries.roll_rate);

    const int32_t rudder = update_rudder();

    bool turned = false;
    if (airspeed != 0) {
        // Attitude.
        if (player_pitch > -NEAR_VERTICAL && player_pitch < NEAR_VERTICAL) {
            turn_below_vertical(static_cast<int32_t>(yaw_force), static_cast<int32_t>(pitch_force), rudder, roll,
                                lift_excess);
            turned = true;
        } else {
            turn_near_vertical(side_force, roll);
        }

        // Rolling out on the ground away from home, the nose wheel comes down.
        if (on_ground && left_home_cell) {
            if (player_pitch < 0) {
                player_pitch = 0;
            }
            if (ground_pitch_previous > 0 && player_pitch == 0) {
                play_sound_slot(SFX_TOUCHDOWN, PLAY_ONCE, 0, 255);
            }
            ground_pitch_previous = player_pitch;
            player_roll = 0;
        }

        // The flight path and the move along it.
        const int32_t path = flight_path_angle(at);
        const int32_t sin_path = sine_of(path);
        const int32_t cos_path = cosine_of(path);
        const bool was_above_call_height = player_y < RADIO_ALTITUDE_FEET;
        move_along_path(sin_path, cos_path);
        if (was_above_call_height && player_y >= RADIO_ALTITUDE_FEET) {
            request_radio_message(RADIO_ALTITUDE);
        }
        vertical_speed = climb_rate(sin_path);
    }

    check_touchdown_limits();
    check_terrain_contact();
    check_sea_level();

    // On the ground the nose does not point below the horizon.
    if (on_ground && player_pitch < 0) {
        player_pitch = 0;
    }
    recompute_attitude_terms();
    height_above_ground = height_above_terrain(player_x, player_y, player_z) - WHEEL_HEIGHT;

    check_end_of_mission();
    update_engine_sounds();
    return turned;
}

}   // namespace

void update_player_flight_model()
{
    if (!fly_one_frame()) {
        turn_not_made(&player_carries.turn);
    }
}

void reset_flight_shared_state()
{
    reset_frame_time();
    player_carries = PlayerCarries{};
    pitch_command = roll_command = rudder_pedal = 0;
    rudder_damaged = 0;
    landing_fault_gear_up = landing_fault_too_fast = landing_fault_nose_low = 0;
    landing_fault_pitch_high = landing_fault_roll_negative = landing_fault_roll_positive = 0;
}
