// The turns of an attitude in the aircraft's own axes, once per reference frame of the clock.
#include "core/own_axes_turn.h"

#include <algorithm>

#include "core/angles.h"
#include "core/frame_time.h"
#include "render/camera_math.h"
#include "render/camera_state.h"

namespace {

// A turn of (yaw, pitch, roll) applied to the attitude at the start of the reference frame.
void turn_from_base(const OwnAxesTurn& t, int32_t yaw, int32_t pitch_turn, int32_t roll_turn, bool on_ground,
                    int16_t* heading, int16_t* pitch, int16_t* roll)
{
    const RotationRows own = rotation_rows_of_angles(t.base_heading, t.base_pitch, t.base_roll);
    const RotationRows turn = rotation_rows_of_angles(wrap16(yaw), wrap16(pitch_turn), wrap16(roll_turn));
    attitude_scratch.matrix = combine_rotations(turn, own);
    matrix_to_angles();
    *pitch = attitude_scratch.pitch;
    *heading = on_ground ? t.base_heading : attitude_scratch.heading;
    *roll = on_ground ? t.base_roll : attitude_scratch.roll;
}

// The turns of the reference frame so far in each axis at the frame's rates, each taken from its
// carry, and the carries the turns leave.
struct WholeTurn {
    int32_t yaw, pitch, roll;
    int32_t yaw_carry, pitch_carry, roll_carry;
};
WholeTurn whole_turn(const OwnAxesTurn& t, int64_t yaw_rate, int64_t pitch_rate, int64_t roll_rate)
{
    WholeTurn w{0, 0, 0, t.yaw, t.pitch, t.roll};
    const int64_t g = t.gathered_game_ticks;
    w.yaw = carried_shift(yaw_rate * g, 7, &w.yaw_carry);
    w.pitch = carried_shift(pitch_rate * g, 7, &w.pitch_carry);
    w.roll = carried_shift(roll_rate * g, 7, &w.roll_carry);
    return w;
}

}   // namespace

void turn_in_own_axes(int16_t* heading, int16_t* pitch, int16_t* roll, int64_t yaw_rate, int64_t pitch_rate,
                      int64_t roll_rate, bool on_ground, OwnAxesTurn* turn)
{
    OwnAxesTurn& t = *turn;
    const ReferenceFrames frames = reference_frames_of_frame();
    if (t.base_valid != 0 && *pitch == t.shown_pitch && *roll == t.shown_roll) {
        // A turn about the vertical since the last frame (the nose wheel) turns the start of
        // the reference frame with it.
        t.base_heading = wrap16(t.base_heading + (*heading - t.shown_heading));
        if (t.reference_frame_tick != frames.running_start) {
            // Its reference frame ended in clock ticks no frame covered: it closes with the
            // turn shown.
            t.base_heading = *heading;
            t.base_pitch = *pitch;
            t.base_roll = *roll;
            t.yaw = t.shown_carry_yaw;
            t.pitch = t.shown_carry_pitch;
            t.roll = t.shown_carry_roll;
            t.gathered_game_ticks = 0;
        }
    } else {
        t.base_heading = *heading;
        t.base_pitch = *pitch;
        t.base_roll = *roll;
        t.gathered_game_ticks = 0;
    }
    t.base_valid = 1;
    t.reference_frame_tick = frames.running_start;

    // The frame's game ticks by its clock ticks, split where a reference frame ends; the last
    // piece takes what is left.
    const int32_t per_clock_tick = game_ticks_per_clock_tick();
    int32_t into = frames.ticks_into;
    int32_t clock_left = std::max<int32_t>(frame_clock_ticks, 0);
    int32_t game_left = std::max<int32_t>(frame_ticks, 0);
    while (game_left > 0) {
        const int32_t clock = std::min(clock_left, REFERENCE_FRAME_TICKS - into);
        const int32_t game = clock < clock_left ? std::min(clock * per_clock_tick, game_left) : game_left;
        into += clock;
        clock_left -= clock;
        game_left -= game;
        t.gathered_game_ticks += game;
        if (into >= REFERENCE_FRAME_TICKS) {
            const WholeTurn w = whole_turn(t, yaw_rate, pitch_rate, roll_rate);
            t.yaw = w.yaw_carry;
            t.pitch = w.pitch_carry;
            t.roll = w.roll_carry;
            turn_from_base(t, w.yaw, w.pitch, w.roll, on_ground, &t.base_heading, &t.base_pitch, &t.base_roll);
            t.gathered_game_ticks = 0;
            t.reference_frame_tick += REFERENCE_FRAME_TICKS;
            into = 0;
        }
    }

    const WholeTurn shown = whole_turn(t, yaw_rate, pitch_rate, roll_rate);
    t.shown_carry_yaw = shown.yaw_carry;
    t.shown_carry_pitch = shown.pitch_carry;
    t.shown_carry_roll = shown.roll_carry;
    if (shown.yaw == 0 && shown.pitch == 0 && shown.roll == 0) {
        *heading = t.base_heading;
        *pitch = t.base_pitch;
        *roll = t.base_roll;
    } else {
        turn_from_base(t, shown.yaw, shown.pitch, shown.roll, on_ground, heading, pitch, roll);
    }
    t.shown_heading = *heading;
    t.shown_pitch = *pitch;
    t.shown_roll = *roll;
}

void turn_not_made(OwnAxesTurn* turn) { turn->base_valid = 0; }

bool reference_frame_under_way(const OwnAxesTurn& turn, int16_t pitch, int16_t roll)
{
    const ReferenceFrames frames = reference_frames_of_frame();
    return turn.base_valid != 0 && frames.ticks_into != 0 && turn.reference_frame_tick == frames.running_start &&
           pitch == turn.shown_pitch && roll == turn.shown_roll;
}

BankTerms reference_frame_bank(const OwnAxesTurn& turn, int16_t pitch, int16_t roll, int32_t sin_roll, int32_t cos_roll)
{
    if (reference_frame_under_way(turn, pitch, roll)) {
        return {sine_of(turn.base_roll), cosine_of(turn.base_roll)};
    }
    return {sin_roll, cos_roll};
}
