// The computer-flown aircraft's flight model.
//
// Integer fixed point as in the player's model: forces in units of 1/36,710 g, speeds in
// 1/256 ft/s, positions in 1/16 ft, Q14 sines and cosines, 16-bit binary angles, every rate
// applied as value × frame_ticks >> 7 with what the shift drops carried into the next frame
// (rate_step, one carry per quantity of each record). The eased terms (the smoothed
// accelerations and the roll rate) step once per reference frame of the clock (eased_term), from
// the bank at its start, and the attitude turns a whole reference frame at a time
// (turn_in_own_axes), as in the player's model. Products that can pass 32 bits are taken in
// 64 bits.
#include "core/ai_flight_model.h"

#include <cstdlib>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/own_axes_turn.h"
#include "core/path_step.h"
#include "render/terrain_height.h"

namespace {

constexpr int32_t G = 36710;   // 1 g in force units
constexpr int32_t FORCE_TO_SPEED = 1140;
constexpr int32_t STALL_LIFT = 8;       // below one g of lift the aircraft is stalled
constexpr int32_t CRUISE_SPEED = 759;   // ft/s: the engine is set to hold this speed
constexpr int32_t ENGINE_STEP = 5;      // % per 8 ticks
constexpr int32_t OVERSPEED_DRAG = 20000;
constexpr int32_t ROLL_RATE_FULL = 49152;
constexpr int32_t NEAR_VERTICAL = 16020;   // about 88° of pitch
constexpr int32_t MAX_PATH_SAG = 3641;     // 20°
constexpr int32_t LOWEST_Y = -6;           // never lower than 6 ft above sea level

int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// (v >> 2) · term >> 14 << 2: a force turned by a Q14 term, at 16-bit-operand precision.
int64_t turned(int64_t v, int64_t term) { return ((((v >> 2) * term) >> 14) * 4); }

int32_t angle16(int64_t a, int64_t b) { return wrap16(angle_of(wrap32(a), wrap32(b))); }

// Throttle toward 100, then afterburner, below the cruise speed; afterburner back first,
// then throttle, above it: 5 per 8 ticks of the clock.
void set_engine(AiAircraftRecord& a)
{
    const int32_t step = reference_step(ENGINE_STEP, &a.carries.engine);
    if (step == 0) {
        return;
    }
    if (a.speed < CRUISE_SPEED) {
        a.throttle += step;
        if (a.throttle >= 100) {
            a.throttle = 100;
            a.afterburner += step;
            if (a.afterburner > 100) {
                a.afterburner = 100;
            }
        }
    } else if (a.speed > CRUISE_SPEED) {
        a.afterburner -= step;
        if (a.afterburner <= 0) {
            a.afterburner = 0;
            a.throttle -= step;
            if (a.throttle < 0) {
                a.throttle = 0;
            }
        }
    }
}

// Below the vertical: the yaw, pitch and roll rates turn the attitude in the aircraft's own axes,
// each reference frame of the clock by the rates its last frame gives.
void turn_below_vertical(AiAircraftRecord& a, int64_t ha, int64_t va, int32_t roll_rate, int32_t vertical,
                         int32_t on_ground)
{
    const int64_t speed_term = int64_t(a.speed) * FORCE_TO_SPEED;
    turn_in_own_axes(&a.heading, &a.pitch, &a.roll, angle16(ha, speed_term), angle16(va, speed_term), roll_rate,
                     on_ground != 0, &a.carries.turn);
    a.vertical_path_term = vertical;
}

// Steep climb or dive: heading and pitch change directly, and the pitch folds back over the
// vertical with roll and heading turned half a circle.
void turn_near_vertical(AiAircraftRecord& a, int32_t lateral, int32_t roll_rate)
{
    const int64_t speed_term = int64_t(a.speed) * FORCE_TO_SPEED;
    a.heading = wrap16(a.heading + rate_step(angle16(lateral, speed_term), &a.carries.turn.yaw));
    if (a.vertical_path_term > -G && a.vertical_path_term < 0) {
        a.vertical_path_term = -G;
    } else if (a.vertical_path_term > 0 && a.vertical_path_term < G) {
        a.vertical_path_term = G;
    }
    int32_t pitch = a.pitch + rate_step(angle16(a.vertical_path_term, speed_term), &a.carries.turn.pitch);
    a.roll = wrap16(a.roll + rate_step(roll_rate, &a.carries.turn.roll));
    bool folded = false;
    if (pitch >= 16384) {
        pitch = 32768 - pitch;
        folded = true;
    } else if (pitch <= -16384) {
        pitch = -32768 - pitch;
        folded = true;
    }
    a.pitch = wrap16(pitch);
    if (folded) {
        a.roll = wrap16(a.roll + 32768);
        a.heading = wrap16(a.heading + 32768);
        a.lateral_accel_smoothed = -a.lateral_accel_smoothed;
        a.vertical_accel_smoothed = -a.vertical_accel_smoothed;
        a.vertical_path_term = -a.vertical_path_term;
    }
}

}   // namespace

void recompute_ai_attitude_terms(AiAircraftRecord& a)
{
    a.sin_pitch = sine_of(a.pitch);
    a.cos_pitch = cosine_of(a.pitch);
    a.sin_roll = sine_of(a.roll);
    a.cos_roll = cosine_of(a.roll);
    a.sin_heading = sine_of(a.heading);
    a.cos_heading = cosine_of(a.heading);
}

void fly_ai_aircraft(AiAircraftRecord& a, int32_t roll_cmd, int32_t pitch_cmd, int32_t on_ground)
{
    AiCarries& c = a.carries;
    const FlightTableIndex at = flight_table_index(a.y, a.speed);

    // Normal load: one g plus the commanded part, or only what the wing still gives.
    const int32_t lift = table_lift(at);
    const int64_t commanded = (int64_t(pitch_cmd) * lift) >> 8;
    const int64_t n = (commanded * G) >> 3;
    const bool stalled = lift < STALL_LIFT;
    const int64_t load = stalled ? ((int64_t(lift) * G) >> 3) + n : n + G;

    // Body accelerations and their smoothed values, split and turned back by the bank at the
    // start of the running reference frame: horizontal and vertical in the path.
    const BankTerms bank = reference_frame_bank(c.turn, a.pitch, a.roll, a.sin_roll, a.cos_roll);
    const int64_t sin_bank = bank.sine, cos_bank = bank.cosine;
    a.lateral_accel = wrap32(turned(load, sin_bank));
    a.vertical_accel = wrap32(turned(load, cos_bank) - G);
    const int32_t lateral = eased_term(&a.lateral_accel_smoothed, a.lateral_accel, &c.lateral);
    const int32_t vertical = eased_term(&a.vertical_accel_smoothed, a.vertical_accel, &c.vertical);
    const int64_t sl = lateral, sv = vertical;
    const int64_t ha = turned(sl, cos_bank) + ((((-sin_bank) * (sv >> 2)) >> 14) * 4);
    const int64_t va = turned(sl, sin_bank) + turned(sv, cos_bank);

    // Forces along the path.
    const int64_t gravity = (-(int64_t(a.sin_pitch) * G)) >> 14;
    int64_t drag = int64_t(table_drag(at)) * (1 + ((int64_t(std::abs(pitch_cmd)) * lift) >> 11));
    const int64_t q = ((2 * int64_t(a.afterburner) + 2 * int64_t(a.throttle)) * 1024) / 4096;
    const int64_t thrust = int64_t(table_thrust(at)) * q / 100;
    set_engine(a);
    if (a.speed > CRUISE_SPEED) {
        drag += OVERSPEED_DRAG;
    }

    const int64_t fine = a.fine_speed + rate_step(((gravity + thrust - drag) << 8) / FORCE_TO_SPEED, &c.speed);
    a.fine_speed = fine < 0 ? 0 : wrap32(fine);
    a.speed = a.fine_speed >> 8;

    // Roll rate toward the command; a stalled wing rolls slowly.
    const int64_t k = stalled ? ((int64_t(lift) * ROLL_RATE_FULL) >> 3) + 4096 : ROLL_RATE_FULL;
    a.roll_rate_command = wrap32((k * roll_cmd) >> 8);
    const int32_t roll_rate = eased_term(&a.roll_rate, a.roll_rate_command, &c.roll_rate);

    if (a.speed != 0 && a.pitch > -NEAR_VERTICAL && a.pitch < NEAR_VERTICAL) {
        turn_below_vertical(a, ha, va, roll_rate, vertical, on_ground);
    } else {
        turn_not_made(&c.turn);
        if (a.speed != 0) {
            turn_near_vertical(a, lateral, roll_rate);
        }
    }

    if (on_ground) {
        if (a.pitch < 0) {
            a.pitch = 0;
        }
        a.roll = 0;
    }

    // The path sags below the nose while stalled: 20° at standstill, nothing from the stall
    // speed up (faster than the stall speed the sag stays 0 instead of lifting the path).
    int32_t path_pitch = a.pitch;
    if (stalled) {
        int64_t stall_speed = table_stall_speed(at);
        if (stall_speed == 0) {
            stall_speed = 1;
        }
        int64_t sag = MAX_PATH_SAG - (int64_t(MAX_PATH_SAG) * a.speed) / stall_speed;
        if (sag < 0) {
            sag = 0;
        }
        path_pitch = wrap16(path_pitch - sag);
    }

    if (a.speed != 0) {
        step_along_path(&a.fine_x, &a.fine_y, &a.fine_z, a.fine_speed >> 4, a.sin_heading, a.cos_heading,
                        sine_of(path_pitch), cosine_of(path_pitch), &c.path);
        a.x = a.fine_x >> 4;
        a.y = a.fine_y >> 4;
        a.z = a.fine_z >> 4;
    }

    if (a.y > LOWEST_Y) {
        a.y = LOWEST_Y;
        a.fine_y = LOWEST_Y * 16;
    }

    // Within 12 ft of the ground the nose cannot point down.
    const int32_t clearance = height_above_terrain(a.x, a.y, a.z) - 6;
    if (clearance <= 6 && a.pitch < 0) {
        a.pitch = 0;
    }

    recompute_ai_attitude_terms(a);
}
