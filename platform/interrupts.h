// Interrupt vectors of the virtual PC.
//
// Protected-mode handlers are plain functions. A handler "returns from the interrupt" by
// returning; it passes the interrupt on by calling the previous handler it saved. The
// interrupt controller: IRQ0 is vector 8 (master base 8, slave base 0x70); an IRQ0 handler
// that does not chain writes 0x20 to port 0x20.
#pragma once

#include <cstdint>

using InterruptHandler = void (*)();

// DOS functions 0x35 / 0x25 on the protected-mode vector table.
InterruptHandler dos_get_vector(uint8_t number);
void dos_set_vector(uint8_t number, InterruptHandler handler);

// Software interrupt through the protected-mode vector (e.g. int 0x1C from the BIOS clock).
void raise_software_interrupt(uint8_t number);

// The BIOS handlers present at start: the clock handler on vector 8 and an empty 0x1C.
void bios_clock_handler();
void bios_user_tick_handler();
// BIOS clock ticks counted by the BIOS clock handler (18.2 a second at the BIOS rate).
uint32_t bios_tick_count();

// Real-mode interrupt vector table in conventional memory (segment:offset at 4 * n).
uint32_t real_mode_vector(uint8_t number);   // segment << 16 | offset
void set_real_mode_vector(uint8_t number, uint32_t segment_offset);

// Interrupt controller base numbers (DPMI 0x0400).
constexpr uint8_t PIC_MASTER_BASE = 0x08;
constexpr uint8_t PIC_SLAVE_BASE = 0x70;

void interrupts_reset();
