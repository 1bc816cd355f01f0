// The rule for time: how long a frame lasts on the game clock, and how everything that changes
// over time steps with it, whatever the frame rate.
#pragma once

#include <cstdint>

constexpr int SCAN_TIME_FACTOR_KEY = 0x14;   // T held: time runs four times faster
constexpr int32_t TIME_FACTOR = 4;

// Time. The game clock, game_ticks, runs at 128 ticks a second, and a frame lasts frame_ticks
// of them: 2 or 3 at 60 frames a second (four times as many while T is held), where the game's
// integer arithmetic was laid out for frames of about 8 ticks, the reference frame. One rule
// holds everywhere: whatever the player sees change over time changes with game_ticks, not with
// the number of frames, so the game behaves over time as it does at 8-tick frames, only drawn
// more often.
// - A rate (so much per 128 ticks) moves its quantity by rate × frame_ticks >> 7 a frame and
//   keeps the fraction the shift drops for the next frame, one carry per quantity (rate_step,
//   carried_shift): any number of short frames add up to what one long frame gives, for
//   positive and negative rates alike.
// - A step given per frame is a step per reference frame, spread over the frames by the clock
//   ticks of each, the remainder kept (reference_step): it changes as much in a second as at
//   8-tick frames. Holding T speeds up the rates, not these steps, as at 8-tick frames. A
//   control that steps while held takes its first step at once (held_control_travel).
// - A turn of an aircraft's attitude, a rotation read back as angles truncated toward zero, is
//   made once per reference frame of the clock from the attitude at its start; the frames in
//   between show the turn so far (turn_in_own_axes). The player's aircraft turns each reference
//   frame as a whole by the rates its last frame gives, as an 8-tick frame does.
// - The player's eased flight terms take one step per reference frame of the clock, in the frame
//   that ends it, toward the targets of the controls then and of the attitude at its start
//   (reference_frames_ending, ease_toward), as an 8-tick frame eases them. A sampled average
//   takes one sample per reference frame of the clock.
// - What blinks or alternates takes its phase from game_ticks, 8 ticks each way (blink_phase),
//   not from the page being drawn.
// - Checks and corrections of state (guidance corrections, waypoint checks, one-shot requests)
//   stay once a frame.
// Carries and remainders belong to the state of the flight: they start at 0 with every flight
// and are kept with the game state around a replay. At 8-tick frames each frame is one reference
// frame, and what changes by the rule changes as the per-frame arithmetic changed it, except
// where that arithmetic dropped a fraction every frame: carried, it gives the stated rate, so a
// turn, a speed or a missile's guided turn drifts apart from the per-frame arithmetic's after a
// few seconds.
constexpr int32_t REFERENCE_FRAME_TICKS = 8;

// (frame_time_reset comes with the camera state.)
extern int32_t frame_ticks;         // game ticks since the previous frame, × 4 while T is held
extern int32_t frame_clock_ticks;   // game ticks since the previous frame as the clock ran
extern uint32_t last_frame_tick;    // game_ticks when the last frame's time was taken

// Sets frame_ticks and frame_clock_ticks from the game clock.
void measure_frame_time();

// product >> shift (rounding toward minus infinity) with the bits the shift drops carried into
// the next call through *carry (0 .. 2^shift - 1), so that the results of many calls sum to the
// shifted sum of their products.
int32_t carried_shift(int64_t product, int shift, int32_t* carry);
// A rate's change over this frame: rate × frame_ticks >> 7, carried.
int32_t rate_step(int64_t rate, int32_t* carry);
// A step given per reference frame, over this frame: step × frame_clock_ticks >> 3, carried.
int32_t reference_step(int32_t step, int32_t* carry);
// How far a held control has gone after ticks_held clock ticks, counted from the start of the
// frame that first saw it (0: not held): one whole step at once and one step per 8 ticks after
// the first 8, so that a press is one step and holding on moves as at 8-tick frames. The step
// is step_product >> shift.
int64_t held_control_travel(int64_t step_product, int shift, int64_t ticks_held);
// The reference frames of the clock that end in this frame (frame_clock_ticks) for a count of
// the clock ticks of the running reference frame so far (0..7): every 8-tick frame ends one.
int32_t reference_frames_ending(int32_t ticks_into);
// An eased value over this frame: one step of (target - value) × g >> 7, carried, for each of
// `steps` reference frames that end in it (g: the game ticks of a reference frame, 8, or 32 while
// T is held).
void ease_toward(int32_t* value, int64_t target, int32_t steps, int32_t* carry);
// 0 or 1, changing every 8 ticks of game_ticks: the two looks of whatever blinks.
int32_t blink_phase();
