// A scripted flight of the player's aircraft from a generated ground-start mission: the
// mission file and its world map are loaded from the game directory as the game loads them,
// so the aircraft stands on the runway with the mission's fuel and stores. The controls are
// moved by a small autopilot, frame by frame, as a pilot would move them, and the flight model
// does the flying. From a standstill it takes off, climbs to 10,000 ft, turns through 360°,
// comes back, lands on the runway of the home cell (the mission's last 'H' waypoint, else the
// start cell) and brakes to a stop.
//
// Used by tools/flight_telemetry, the movie maker and the flight tests. The full flight loop is
// not involved: only the mission load, update_player_flight_model and the controls it reads.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/angles.h"
#include "core/config.h"
#include "core/flight_model.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/dosfile.h"
#include "sound/timer_hook.h"

namespace scripted_flight {

enum Phase { TAKEOFF_ROLL, CLIMB, LEVEL, TURN, RETURN, APPROACH, ROLLOUT, STOPPED };

inline const char* phase_name(Phase p)
{
    static const char* const names[] = {"takeoff", "climb",    "level",   "turn",
                                        "return",  "approach", "rollout", "stopped"};
    return names[p];
}

constexpr int32_t FRAME_TICKS = 8;   // 16 frames a second
constexpr double UNITS_PER_DEGREE = 65536.0 / 360.0;
constexpr double CRUISE_ALTITUDE = 10100.0;   // a little above 10,000 ft

struct Flight {
    Phase phase = TAKEOFF_ROLL;
    int32_t home_cx = 0, home_cz = 0;   // the cell to land in
    int32_t home_waypoint = -1;         // the last waypoint when it is the 'H' one
    int32_t frame = 0;
    double turned = 0;   // binary-angle units turned in the TURN phase
    int16_t last_heading = 0;
    double touchdown_x = 0, touchdown_z = 0;   // where the landing aims
    double line_up_x = 0, line_up_z = 0;       // the start of the final approach
    int32_t max_altitude = 0;
    int32_t max_speed = 0;
    int32_t touchdown_speed = -1;
    int32_t touchdown_pitch = 0, touchdown_roll = 0;   // in the last frame before the wheels touch
    int32_t lift_off_frame = -1;
    int32_t start_fuel = 0;
};

inline double wrap_units(double a)
{
    while (a > 32768) a -= 65536;
    while (a < -32768) a += 65536;
    return a;
}

inline double altitude() { return -player_y; }

// Where the path lies below the nose at this speed (the flight model's rule, in units).
inline double path_sag()
{
    const FlightTableIndex at = flight_table_index(player_y, airspeed);
    const int32_t m = std::max(table_stall_speed(at), 1);
    if (airspeed < m) return 8192 - 5461.0 * airspeed / m;
    if (airspeed <= m + 50) return 2731.0 * (m + 51 - airspeed) / 51;
    return 0;
}

// Loads mission `name` and its world from the game directory (the current directory) as the
// game does. False when the file is missing or the mission starts in the air; a file that is
// not a sound mission file ends the program as in the game.
inline bool load_ground_start(const char* name)
{
    if (!dos_file_exists(name)) {
        return false;
    }
    reset_player_aircraft_state();
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name);
    no_damage = 0;
    engine_sound_on = 1;
    frame_ticks = frame_clock_ticks = FRAME_TICKS;
    game_ticks = 38400;
    load_mission_and_world();
    frame_ticks = frame_clock_ticks = FRAME_TICKS;   // the load leaves the first frame's time to the flight loop
    last_frame_tick = game_ticks;
    return on_ground != 0;
}

// The aircraft at rest on the runway of mission `name`, or of the first generated ground-start
// mission (training.1 .. training.8) when name is null. False when there is none.
inline bool set_up(Flight& f, const char* name = nullptr)
{
    bool loaded = false;
    if (name != nullptr) {
        loaded = load_ground_start(name);
    } else {
        for (int k = 1; k <= 8 && !loaded; ++k) {
            char training[16];
            std::snprintf(training, sizeof training, "training.%d", k);
            loaded = load_ground_start(training);
        }
    }
    if (!loaded) {
        return false;
    }
    f = Flight{};
    f.start_fuel = internal_fuel;
    // Home: the last waypoint when it is the home one (the load has moved it onto the runway's
    // centre line), else the start cell.
    const int32_t last = waypoint_count - 1;
    double runway_x = player_x;
    int32_t home_x = player_x, home_z = player_z;
    if (last >= 0 && last < MAX_WAYPOINTS && waypoint_name[last][0] == 'H') {
        f.home_waypoint = last;
        home_x = waypoint_x[last];
        home_z = waypoint_z[last];
        runway_x = home_x;
    }
    f.home_cx = home_x / MAP_CELL_FEET;
    f.home_cz = home_z / MAP_CELL_FEET;
    // Land southbound along the runway, touching down in the north part of the home cell.
    f.touchdown_x = runway_x;
    f.touchdown_z = f.home_cz * MAP_CELL_FEET + 6800;
    f.line_up_x = f.touchdown_x;
    f.line_up_z = f.touchdown_z + 40000;
    return true;
}

inline void set_engines(int32_t throttle, int32_t afterburner)
{
    throttle_left = throttle_right = std::clamp(throttle, 0, 100);
    afterburner_left = afterburner_right = afterburner;
    // As the throttle code does in every frame in which the selected tank holds fuel.
    if ((tank_select == 0 && internal_fuel != 0) || (tank_select == 1 && external_fuel != 0)) {
        fuel_flow_left = throttle_left * 147 / 100 + afterburner_left * 240 / 100;
        fuel_flow_right = throttle_right * 147 / 100 + afterburner_right * 240 / 100;
    }
}

inline void hold_speed(double target)
{
    const double error = target - airspeed;
    const int32_t throttle = static_cast<int32_t>(60 + 2 * error);
    set_engines(throttle, throttle > 100 && error > 40 ? 100 : 0);
}

// Stick and ailerons toward a flight-path angle and a bank (both in binary-angle units).
inline void steer(double path_target, double bank_target)
{
    const double bank = player_roll;
    const double pitch_target = path_target + path_sag();
    // Extra pull that keeps the lift vertical in a bank, in stick units.
    const int32_t lift = std::max(table_lift(flight_table_index(player_y, airspeed)), 8);
    const double c = std::cos(bank / 65536.0 * 2 * M_PI);
    const double level_pull = c > 0.3 ? 8.0 * (1.0 / c - 1.0) * 256.0 / lift : 0.0;
    const double pitch_error = wrap_units(pitch_target - player_pitch);
    pitch_command =
        std::clamp(static_cast<int32_t>(level_pull + pitch_error * 0.15 - lift_excess_smoothed * 0.0006), -256, 256);
    const double bank_error = wrap_units(bank_target - bank);
    roll_command = std::clamp(static_cast<int32_t>(bank_error * 0.012 - roll_rate * 0.002), -256, 256);
}

// A path angle that brings the altitude to target (a degree per 100 ft, at most 12°).
inline double path_for_altitude(double target)
{
    return std::clamp((target - altitude()) * 0.01, -12.0, 12.0) * UNITS_PER_DEGREE;
}

inline double bearing_to(double x, double z)
{
    return wrap_units(angle_of(static_cast<int32_t>(x - player_x), static_cast<int32_t>(z - player_z)));
}

inline double distance_to(double x, double z) { return std::hypot(x - player_x, z - player_z); }

// A bank that turns toward a heading (at most 45°).
inline double bank_toward(double heading)
{
    return std::clamp(wrap_units(heading - player_heading) * 1.5, -45 * UNITS_PER_DEGREE, 45 * UNITS_PER_DEGREE);
}

// One frame: the pilot moves the controls, then the aircraft flies.
inline void fly_frame(Flight& f)
{
    switch (f.phase) {
    case TAKEOFF_ROLL:
        brakes_on = 0;   // the mission starts with the wheel brakes set
        set_engines(100, 100);
        steer(airspeed >= 300 ? 10 * UNITS_PER_DEGREE : 0, 0);
        if (airspeed < 300) pitch_command = 0;
        if (!on_ground && altitude() > 100) {
            gear_down = 0;
            f.phase = CLIMB;
        }
        break;
    case CLIMB:
        hold_speed(700);
        steer(std::min(15 * UNITS_PER_DEGREE, path_for_altitude(CRUISE_ALTITUDE)), 0);
        if (altitude() > CRUISE_ALTITUDE - 300) f.phase = LEVEL;
        break;
    case LEVEL:
        hold_speed(650);
        steer(path_for_altitude(CRUISE_ALTITUDE), 0);
        if (std::abs(altitude() - CRUISE_ALTITUDE) < 50 && std::abs(vertical_speed) < 100) {
            f.phase = TURN;
            f.last_heading = player_heading;
        }
        break;
    case TURN:
        hold_speed(650);
        steer(path_for_altitude(CRUISE_ALTITUDE), 60 * UNITS_PER_DEGREE);
        f.turned += wrap_units(player_heading - f.last_heading);
        f.last_heading = player_heading;
        if (f.turned >= 65536) f.phase = RETURN;
        break;
    case RETURN:
        // The pilot steps the navigation to the home waypoint: the mission ends on it.
        if (f.home_waypoint >= 0) current_waypoint = f.home_waypoint;
        hold_speed(500);
        steer(path_for_altitude(2000), bank_toward(bearing_to(f.line_up_x, f.line_up_z)));
        if (distance_to(f.line_up_x, f.line_up_z) < 4000) f.phase = APPROACH;
        break;
    case APPROACH: {
        // Southbound along the line through the touchdown point: the further east of it, the
        // more the heading turns west (at most 60°).
        const double distance = distance_to(f.touchdown_x, f.touchdown_z);
        const double off_line = player_x - f.touchdown_x;
        const double heading = -32768 + std::clamp(off_line * 2.0, -60 * UNITS_PER_DEGREE, 60 * UNITS_PER_DEGREE);
        const double max_bank = (altitude() < 300 ? 5 : 30) * UNITS_PER_DEGREE;
        if (distance < 20000) {
            gear_down = 1;
            flaps_down = 1;
        }
        hold_speed(distance > 20000 ? 400 : 290);
        const double glide = std::max(distance * std::tan(3.0 * M_PI / 180), 0.0);
        double path = std::clamp(path_for_altitude(glide) - 3 * UNITS_PER_DEGREE, -6 * UNITS_PER_DEGREE, 0.0);
        if (altitude() < 40) path = -1 * UNITS_PER_DEGREE;   // flare
        steer(path, std::clamp(bank_toward(heading), -max_bank, max_bank));
        break;
    }
    case ROLLOUT:
        set_engines(0, 0);
        brakes_on = 1;
        pitch_command = 0;
        roll_command = 0;
        break;
    case STOPPED: break;
    }

    const int16_t pitch_before = player_pitch, roll_before = player_roll;
    game_ticks += frame_ticks;
    last_frame_tick = game_ticks;
    update_player_flight_model();
    ++f.frame;

    // The camera leaving the start cell marks the flight as away from home.
    if (cell_offset_of(player_x, player_z) != cell_code_offset(f.home_cx, f.home_cz)) {
        left_home_cell = 1;
    }
    f.max_altitude = std::max(f.max_altitude, player_y < 0 ? -player_y : 0);
    f.max_speed = std::max(f.max_speed, airspeed);
    if (f.lift_off_frame < 0 && !on_ground) {
        f.lift_off_frame = f.frame;
    }
    if (f.phase == APPROACH && on_ground) {
        f.touchdown_speed = airspeed;
        f.touchdown_pitch = pitch_before;
        f.touchdown_roll = roll_before;
        f.phase = ROLLOUT;
    }
    if (f.phase == ROLLOUT && airspeed == 0) {
        f.phase = STOPPED;
    }
}

inline bool finished(const Flight& f) { return f.phase == STOPPED || crashed || end_flight; }

}   // namespace scripted_flight
