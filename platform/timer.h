// Timer chip channel 0 (1,193,180 Hz input) and IRQ0 delivery.
#pragma once

#include <cstdint>

constexpr uint32_t PIT_INPUT_HZ = 1'193'180;

// Current divisor (65,536 when 0 was programmed).
uint32_t pit_divisor();
// Nanoseconds between two IRQ0s at the current divisor.
uint64_t pit_period_ns();
// IRQ0s delivered since the machine started.
uint64_t pit_irq_count();

// Written by port 0x43 / 0x40.
void pit_write_control(uint8_t value);
void pit_write_data(uint8_t value);

// Runs the IRQ0s that have fallen due up to now_ns (virtual mode and the timer thread).
void pit_run_due(uint64_t now_ns);
// The time of the next due IRQ0.
uint64_t pit_next_due_ns();

void pit_reset(uint64_t now_ns);
// Drops the IRQ0s that are late (real time after a stall): the next one is a period from now.
void pit_skip_to(uint64_t now_ns);
