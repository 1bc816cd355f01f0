// The turns of an attitude in the aircraft's own axes, shared by the player's and the
// computer-flown aircraft's flight models.
#pragma once

#include <cstdint>

// The turns of an attitude in the aircraft's own axes, taken a reference frame of the clock at a
// time. A turn is a rotation built from table sines and read back as angles truncated toward
// zero, which loses up to about one unit of angle each time, however small or large the turn.
// So the rotation is made once per reference frame of the clock (a frame that spans the end of
// one is split there), from the attitude at its start, by the rates of the frame that ends it
// over all of its game ticks; the frames before it show the turn so far at their own rates
// applied to that attitude, so the aircraft moves smoothly in every frame and nothing of the
// shown turns adds up. A reference frame that ended in clock ticks no frame covered (the ticks a
// reset frame drops, a clock set back) closes with the turn its last frame showed.
struct OwnAxesTurn {
    int32_t yaw, pitch, roll;                                       // what the shifts of the turns drop
    int32_t shown_carry_yaw, shown_carry_pitch, shown_carry_roll;   // what the shown turn's shifts drop
    uint32_t reference_frame_tick;                                  // the clock tick its reference frame began
    int32_t gathered_game_ticks;                                    // the game ticks of it turned so far
    int32_t base_valid;                                             // 0: the next turn starts anew
    int16_t base_heading, base_pitch, base_roll;                    // the attitude when it began
    int16_t shown_heading, shown_pitch, shown_roll;                 // the attitude the turn left last frame
};
// Turns (heading, pitch, roll) by yaw, pitch and roll rates (binary angle per 128 ticks) in the
// aircraft's own axes over this frame (frame_ticks, on the clock ticks of the frame); on the
// ground only the pitch follows. An attitude that something else changed since the last frame
// (the ground, a touchdown, the loop over the top, a replay) is where the turn goes on from.
void turn_in_own_axes(int16_t* heading, int16_t* pitch, int16_t* roll, int64_t yaw_rate, int64_t pitch_rate,
                      int64_t roll_rate, bool on_ground, OwnAxesTurn* turn);
// A frame in which the attitude was not turned in its own axes: the next turn starts from the
// attitude it finds.
void turn_not_made(OwnAxesTurn* turn);
// Whether a reference frame of the turn is under way from an earlier frame with the attitude the
// turn left: its start is then the turn's base attitude, not the attitude now.
bool reference_frame_under_way(const OwnAxesTurn& turn, int16_t pitch, int16_t roll);
// The Q14 sine and cosine of the bank an eased term splits the lift by: the roll at the start of
// the running reference frame while one is under way (reference_frame_under_way), otherwise the
// roll now, whose terms the caller holds.
struct BankTerms {
    int64_t sine, cosine;
};
BankTerms reference_frame_bank(const OwnAxesTurn& turn, int16_t pitch, int16_t roll, int32_t sin_roll,
                               int32_t cos_roll);
