// The rule for time: how long a frame lasts on the game clock, and how everything that changes
// over time steps with it, whatever the frame rate.
#pragma once

#include <cstdint>

constexpr int SCAN_TIME_FACTOR_KEY = 0x14;   // T held: time runs four times faster
constexpr int32_t TIME_FACTOR = 4;

// Time. The game clock, game_ticks, runs at 128 ticks a second, and a frame lasts frame_ticks
// of them: 2 or 3 at 60 frames a second (four times as many while T is held). The game's integer
// arithmetic is laid out for frames of 8 ticks, the reference frame, and the reference frames of
// the clock end where game_ticks passes a multiple of 8. One rule holds everywhere: whatever the
// player sees change over time changes with game_ticks, not with the number of frames, so the
// game behaves over time as it does at 8-tick frames, only drawn more often.
// - A rate (so much per 128 ticks) moves its quantity by rate × frame_ticks >> 7 a frame and
//   keeps the fraction the shift drops for the next frame, one carry per quantity (rate_step,
//   carried_shift): any number of short frames add up to what one long frame gives, for
//   positive and negative rates alike.
// - A step given per frame is a step per reference frame, spread over the frames by the clock
//   ticks of each, the remainder kept (reference_step): it changes as much in a second as at
//   8-tick frames. Holding T speeds up the rates, not these steps. A control that steps while
//   held takes its first step at once (held_control_travel).
// - The eased terms of the flight models take one step per reference frame of the clock, in the
//   frame that ends it, toward the targets of the controls then and of the attitude at its start;
//   the frames before it fly with the step they would take then (eased_term). A sampled average
//   takes one sample per reference frame of the clock.
// - A turn of an aircraft's attitude, a rotation read back as angles truncated toward zero, is
//   made once per reference frame of the clock, from the attitude at its start, by the rates of
//   the frame that ends it over all of its ticks; the frames before show the turn so far at
//   their own rates (turn_in_own_axes).
// - What blinks or alternates takes its phase from game_ticks, 8 ticks each way (blink_phase),
//   not from the page being drawn.
// - Checks and corrections of state (guidance corrections, waypoint checks, one-shot requests)
//   stay once a frame. A guided missile's seeker judges whether its target has left the cone
//   once per reference frame of the clock, in the frame that ends it, from the missile as it
//   was at the end of the last such frame (judged_target_lost), so that a missile passing close
//   to its target meets it as at 8-tick frames.
// Carries and remainders belong to the state of the flight: they start at 0 with every flight
// and are kept with the game state around a replay. At 8-tick frames that end on the clock's
// grid each frame is one reference frame and takes one step of every rule, with the fractions
// the shifts drop carried into the next frame.
constexpr int32_t REFERENCE_FRAME_TICKS = 8;

// A frame covers the frame_clock_ticks ticks of the game clock up to last_frame_tick. A frame
// that takes less time than the clock ran (frame_time_reset) drops the ticks before those.
extern int32_t frame_ticks;         // game ticks of the frame, × 4 while T is held
extern int32_t frame_clock_ticks;   // clock ticks of the frame
extern uint32_t last_frame_tick;    // game_ticks when the last frame's time was taken
// 0 idle; 1 when the cockpit or rear-view palette has just been switched (the view sets it);
// 2 while the new palette waits for the end of the frame (the flight loop moves it on). While it
// is not 0, a frame lasts one clock tick.
extern int32_t frame_time_reset;

// Sets frame_ticks and frame_clock_ticks from the game clock.
void measure_frame_time();
// Frame time back to none at clock tick 0, the reset flag cleared (tests).
void reset_frame_time();

// The game ticks that one clock tick of this frame counts: TIME_FACTOR while T is held, else 1.
int32_t game_ticks_per_clock_tick();
// The reference frames of the clock in this frame.
struct ReferenceFrames {
    uint32_t running_start;   // the clock tick at which the one running at the frame's start began
    int32_t ticks_into;       // its clock ticks before the frame (0..7)
    int32_t ending;           // how many end in the frame
};
ReferenceFrames reference_frames_of_frame();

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
// An eased term over this frame. For each reference frame that ends in it, one step of
// (target - value) × g >> 7, carried, is taken and kept (g: the game ticks of a reference frame,
// 8, or 32 while T is held). Returns the value to fly with this frame: the value kept, or in a
// frame that ends none the value that one step would give now (not kept).
int32_t eased_term(int32_t* value, int64_t target, int32_t* carry);
// 0 or 1, changing every 8 ticks of game_ticks: the two looks of whatever blinks.
int32_t blink_phase();
