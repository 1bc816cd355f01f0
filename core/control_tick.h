// Key latches and the control tick (the interrupt 0x1C handler).
#pragma once

#include <atomic>
#include <cstdint>

constexpr int KEY_EVENT_COUNT = 101;

// 0 up (or handled and released), 1 pressed and not yet handled, 2 handled and still held.
// The handler moves 0 -> 1 and 2 -> 0; the main program 1 -> 2 or 0 and clears the table.
extern std::atomic<int8_t> key_events[KEY_EVENT_COUNT];
// The same three states for the two Shift keys together; only kept while a replay runs.
extern std::atomic<int32_t> panel_shift_latch;

// Latches the keys and joystick buttons about 18.2 times a second; does not chain.
void control_tick_isr();
// All 101 latches to 0.
void clear_key_events();
// The 101 latches and the Shift pair's to 0 (tests).
void reset_key_latches();
