// The game clock: channel 0 of the timer at about 128 Hz and the IRQ0 handlers that count
// game_ticks and pass the interrupt on to the BIOS clock at its usual 18.2 Hz.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/interrupts.h"

// About 128 ticks a second; advanced only by the timer handlers.
extern std::atomic<uint32_t> game_ticks;

constexpr uint16_t TIMER_ONLY_DIVISOR = 0x2492;   // 9,362: 127.449 Hz
constexpr uint32_t TIMER_INPUT_HZ = 1193180;

// Sound type 1: counts ticks, chains to the saved BIOS handler on every 7th.
struct TimerOnlyState {
    InterruptHandler saved_handler;
    uint32_t tick_counter;
    int32_t installed;
};
extern TimerOnlyState timer_only;

// Sound type 2: the general timer hook that runs the mixer's callback.
struct TimerHookState {
    InterruptHandler previous_handler;
    uint16_t chain_accumulator;
    void (*callback)();
    uint16_t divisor;
    int32_t hooked;
};
extern TimerHookState timer_hook;

void install_timer_only_handler();
void remove_timer_only_handler();
void timer_only_tick_handler();

void hook_timer(void (*callback)(), uint32_t rate);
void unhook_timer();
InterruptHandler swap_irq_vector(int irq, InterruptHandler handler);
void timer_irq_handler();
void mixer_timer_callback();
int start_mixer_with_timer(int hook_flag);
void stop_mixer_with_timer();
int restart_mixer();

// Resets the state above (tests).
void reset_timer_hook_state();
