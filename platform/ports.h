// I/O ports of the virtual PC.
#pragma once

#include <cstdint>

// Interrupt controller: writing END_OF_INTERRUPT ends the interrupt being served.
constexpr uint16_t PIC_COMMAND_PORT = 0x20;
constexpr uint8_t END_OF_INTERRUPT = 0x20;
// Timer: channel 0 data and the control word.
constexpr uint16_t TIMER_CHANNEL0_PORT = 0x40;
constexpr uint16_t TIMER_CONTROL_PORT = 0x43;
// VGA sequencer index and data; index SEQUENCER_MAP_MASK selects the planes a store writes.
constexpr uint16_t SEQUENCER_INDEX_PORT = 0x3C4;
constexpr uint16_t SEQUENCER_DATA_PORT = 0x3C5;
constexpr uint8_t SEQUENCER_MAP_MASK = 2;
// Input status 1: RETRACE_BIT is set during the vertical retrace.
constexpr uint16_t INPUT_STATUS_PORT = 0x3DA;
constexpr uint8_t RETRACE_BIT = 0x08;
// Game port: the joystick buttons in bits 4..7, active low.
constexpr uint16_t GAME_PORT = 0x201;

void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);

// Sequencer state, read by the memory stores.
extern uint8_t sequencer_index;
extern uint8_t sequencer_map_mask;

// End-of-interrupt count (for tests: each non-chained IRQ0 ends with one).
uint32_t pic_eoi_count();
void ports_reset();
