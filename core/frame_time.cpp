/*
 * Measures each frame against the game clock and turns rates, per-reference-frame steps, held
 * controls and eased terms into this frame's share, keeping the dropped fractions in carries the
 * callers own. measure_frame_time has to run first in a frame, since the other functions read the
 * frame_ticks, frame_clock_ticks and last_frame_tick it sets. carried_shift is the common core of
 * rate_step, reference_step and the easing.
 */
#include "core/frame_time.h"

#include <algorithm>

#include "platform/input.h"
#include "sound/timer_hook.h"

uint32_t last_frame_tick;
int32_t frame_ticks;
int32_t frame_clock_ticks;
int32_t frame_time_reset;

void measure_frame_time()
{
    const uint32_t now = game_ticks.load();
    // Unsigned subtraction gives the right tick count even when game_ticks wraps past zero.
    frame_ticks = static_cast<int32_t>(now - last_frame_tick);
    if (frame_time_reset != 0) {
        frame_ticks = 1;
    }
    frame_clock_ticks = frame_ticks;
    if (key_down_table[SCAN_TIME_FACTOR_KEY] != 0) {
        // frame_clock_ticks is copied first, so reference steps and reference frames keep counting
        // real clock ticks while rates run TIME_FACTOR times faster.
        frame_ticks = static_cast<int32_t>(static_cast<uint32_t>(frame_ticks) * TIME_FACTOR);
    }
    last_frame_tick = now;
}

void reset_frame_time()
{
    frame_ticks = frame_clock_ticks = 0;
    last_frame_tick = 0;
    frame_time_reset = 0;
}

int32_t game_ticks_per_clock_tick()
{
    return frame_clock_ticks > 0 && frame_ticks > frame_clock_ticks ? frame_ticks / frame_clock_ticks : 1;
}

ReferenceFrames reference_frames_of_frame()
{
    const int32_t clock = std::max<int32_t>(frame_clock_ticks, 0);
    const uint32_t start = last_frame_tick - static_cast<uint32_t>(clock);
    // Example: last_frame_tick 21 and 6 clock ticks give start 15, into 7, running_start 8 and
    // ending (7 + 6) / 8 = 1.
    const uint32_t into = start % REFERENCE_FRAME_TICKS;
    return {start - into, static_cast<int32_t>(into),
            static_cast<int32_t>((int64_t(into) + clock) / REFERENCE_FRAME_TICKS)};
}

int32_t carried_shift(int64_t product, int shift, int32_t* carry)
{
    const int64_t sum = product + *carry;
    *carry = static_cast<int32_t>(sum & ((int64_t(1) << shift) - 1));
    return static_cast<int32_t>(sum >> shift);
}

int32_t rate_step(int64_t rate, int32_t* carry) { return carried_shift(rate * frame_ticks, 7, carry); }

int32_t reference_step(int32_t step, int32_t* carry)
{
    return carried_shift(int64_t(step) * frame_clock_ticks, 3, carry);
}

int64_t held_control_travel(int64_t step_product, int shift, int64_t ticks_held)
{
    if (ticks_held <= 0) {
        return 0;
    }
    return (step_product * std::max<int64_t>(ticks_held, REFERENCE_FRAME_TICKS)) >> (shift + 3);
}

namespace {

// `steps` steps of an eased value toward its target, carried.
void ease_toward(int32_t* value, int64_t target, int32_t steps, int32_t* carry)
{
    const int64_t ticks = int64_t(REFERENCE_FRAME_TICKS) * game_ticks_per_clock_tick();
    // After a few hundred steps of at least 1/16 of the way nothing is left to ease.
    for (int32_t s = 0; s < std::min<int32_t>(steps, 256); ++s) {
        *value = static_cast<int32_t>(*value + int64_t(carried_shift((target - *value) * ticks, 7, carry)));
    }
}

}   // namespace

int32_t eased_term(int32_t* value, int64_t target, int32_t* carry)
{
    const int32_t ending = reference_frames_of_frame().ending;
    if (ending > 0) {
        ease_toward(value, target, ending, carry);
        return *value;
    }
    // A frame that ends no reference frame steps copies, so this preview leaves the kept value and
    // carry as they were.
    int32_t v = *value, c = *carry;
    ease_toward(&v, target, 1, &c);
    return v;
}

int32_t blink_phase() { return static_cast<int32_t>((game_ticks.load() / REFERENCE_FRAME_TICKS) & 1u); }
