// The test pilots' hands on the stick: holds a heading and a height, or points the nose at a
// point in the world, by bank-to-turn with rate damping. Call it at shown frames (game_time.h), at
// a steady pace of game time (STEER_TICKS suits it), and give its answer to Pilot::stick: it
// takes the rates of roll and pitch over the game ticks flown between the frames it was called at.
#pragma once

#include <cstdint>

#include "tools/test_pilot/game_time.h"

struct StickCommand {
    int32_t roll = 0, pitch = 0;   // -256..256
};

constexpr double PI = 3.14159265358979323846;

// An angle in degrees brought into -180..180.
double wrap_degrees(double a);
// The stick value that asks for a rate command (the controls square the stick), -256..256.
int32_t stick_for(double command);
// Degrees of a binary angle, -180..180.
double angle_degrees(int32_t binary_angle);
// Bearing from the player to a world point, as a binary heading (0 north, +z; 16384 east, +x).
int16_t bearing_from_player(int32_t x, int32_t z);
// Horizontal distance from the player in feet.
double distance_from_player(int32_t x, int32_t z);

class FlightDirector {
public:
    // Keeps heading (binary) and altitude_ft above sea level, banking at most max_bank_deg and
    // climbing or diving at most max_pitch_deg.
    StickCommand hold(int16_t heading, int32_t altitude_ft, double max_bank_deg = 60, double max_pitch_deg = 15);
    // Turns and pitches the nose toward a world point (y negative up, as the game keeps it).
    StickCommand toward(int32_t x, int32_t y, int32_t z, double max_bank_deg = 70, double max_pitch_deg = 30);
    // Wings level, holding the given pitch in degrees.
    StickCommand level(double pitch_deg);
    // Holds a heading (binary) and a pitch in degrees, banking at most max_bank_deg: for
    // pilots that work out the pitch themselves (an approach on a glide path).
    StickCommand heading_and_pitch(int16_t heading, double pitch_deg, double max_bank_deg = 30);

private:
    StickCommand fly(double heading_error_deg, double pitch_target_deg, double max_bank_deg);
    TickRate roll_rate_{0, true}, pitch_rate_{0};   // degrees a second of game time
};
