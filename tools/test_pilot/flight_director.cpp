/*
 * Turns a wanted heading, height, pitch or world point into stick deflections. Each public method
 * reduces its goal to a heading error and a pitch target for fly, which banks to turn and damps
 * roll and pitch with its TickRate members. Binary angles are wrapped through int16, and stick_for
 * takes square roots of commands.
 */
#include "tools/test_pilot/flight_director.h"

#include <algorithm>
#include <cmath>

#include "core/player_state.h"

// A rate command turned into the stick value that asks for it (the controls square the stick).
int32_t stick_for(double command)
{
    command = std::clamp(command, -256.0, 256.0);
    // The stick squared over 256 gives the command back: 64 asks for sqrt(16384) = 128.
    const double s = std::sqrt(std::fabs(command) * 256.0);
    return static_cast<int32_t>(std::lround(command < 0 ? -s : s));
}

double wrap_degrees(double a)
{
    while (a > 180) {
        a -= 360;
    }
    while (a < -180) {
        a += 360;
    }
    return a;
}

// The int16 cast wraps a difference of binary headings: 49152 becomes -16384, or -90 degrees.
double angle_degrees(int32_t binary_angle) { return static_cast<int16_t>(binary_angle) * 360.0 / 65536.0; }

int16_t bearing_from_player(int32_t x, int32_t z)
{
    const double a = std::atan2(double(x) - player_x, double(z) - player_z);
    return static_cast<int16_t>(std::lround(a * 32768.0 / PI));
}

double distance_from_player(int32_t x, int32_t z) { return std::hypot(double(x) - player_x, double(z) - player_z); }

StickCommand FlightDirector::fly(double heading_error_deg, double pitch_target_deg, double max_bank_deg)
{
    const double roll = angle_degrees(player_roll), pitch = angle_degrees(player_pitch);
    const double roll_rate = roll_rate_.take(roll), pitch_rate = pitch_rate_.take(pitch);

    // Two degrees of bank per degree of heading error: 20 degrees off with a 60-degree limit banks
    // 40.
    const double bank_target = std::clamp(heading_error_deg * 2.0, -max_bank_deg, max_bank_deg);
    StickCommand c;
    c.roll = stick_for(3.0 * wrap_degrees(bank_target - roll) - 1.2 * roll_rate);
    // Pull harder in a bank to keep the nose where it is.
    const double bank = std::min(std::fabs(roll), 80.0) * PI / 180;
    const double turn_pull = 40.0 * (1.0 / std::cos(bank) - 1.0);
    c.pitch = stick_for(12.0 * (pitch_target_deg - pitch) - 4.0 * pitch_rate + turn_pull);
    return c;
}

StickCommand FlightDirector::hold(int16_t heading, int32_t altitude_ft, double max_bank_deg, double max_pitch_deg)
{
    const double heading_error = angle_degrees(int32_t(heading) - player_heading);
    const double altitude = -double(player_y);
    // At 0.02 degrees a foot, flying 500 ft low asks for 10 degrees of climb before the clamp.
    const double pitch_target = std::clamp((altitude_ft - altitude) * 0.02, -max_pitch_deg, max_pitch_deg);
    return fly(heading_error, pitch_target, max_bank_deg);
}

StickCommand FlightDirector::toward(int32_t x, int32_t y, int32_t z, double max_bank_deg, double max_pitch_deg)
{
    const double heading_error = angle_degrees(int32_t(bearing_from_player(x, z)) - player_heading);
    const double climb = std::atan2(double(player_y) - y, std::max(distance_from_player(x, z), 1.0)) * 180 / PI;
    return fly(heading_error, std::clamp(climb, -max_pitch_deg, max_pitch_deg), max_bank_deg);
}

StickCommand FlightDirector::level(double pitch_deg) { return fly(0, pitch_deg, 0); }

StickCommand FlightDirector::heading_and_pitch(int16_t heading, double pitch_deg, double max_bank_deg)
{
    return fly(angle_degrees(int32_t(heading) - player_heading), pitch_deg, max_bank_deg);
}
