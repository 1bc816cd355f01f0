#include "core/frame_time.h"

#include <algorithm>

#include "platform/input.h"
#include "render/camera_state.h"
#include "sound/timer_hook.h"

uint32_t last_frame_tick;
int32_t frame_ticks;
int32_t frame_clock_ticks;

void measure_frame_time()
{
    const uint32_t now = game_ticks.load();
    frame_ticks = static_cast<int32_t>(now - last_frame_tick);
    if (frame_time_reset != 0) {
        frame_ticks = 1;
    }
    frame_clock_ticks = frame_ticks;
    if (key_down_table[SCAN_TIME_FACTOR_KEY] != 0) {
        frame_ticks = static_cast<int32_t>(static_cast<uint32_t>(frame_ticks) * TIME_FACTOR);
    }
    last_frame_tick = now;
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

int32_t reference_frames_ending(int32_t ticks_into)
{
    const int64_t into = std::clamp<int64_t>(ticks_into, 0, REFERENCE_FRAME_TICKS - 1);
    return static_cast<int32_t>((into + std::max<int32_t>(frame_clock_ticks, 0)) / REFERENCE_FRAME_TICKS);
}

void ease_toward(int32_t* value, int64_t target, int32_t steps, int32_t* carry)
{
    const int64_t per_clock_tick =
        frame_clock_ticks > 0 && frame_ticks > frame_clock_ticks ? frame_ticks / frame_clock_ticks : 1;
    const int64_t ticks = REFERENCE_FRAME_TICKS * per_clock_tick;
    // After a few hundred steps of at least 1/16 of the way nothing is left to ease.
    for (int32_t s = 0; s < std::min<int32_t>(steps, 256); ++s) {
        *value = static_cast<int32_t>(*value + int64_t(carried_shift((target - *value) * ticks, 7, carry)));
    }
}

int32_t blink_phase() { return static_cast<int32_t>((game_ticks.load() / REFERENCE_FRAME_TICKS) & 1u); }
