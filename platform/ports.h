// I/O ports of the virtual PC.
//   0x20        interrupt controller: end of interrupt (0x20)
//   0x40, 0x43  timer channel 0 data and control
//   0x3C4/0x3C5 VGA sequencer index and data (index 2: map mask)
//   0x3DA       input status 1 (bit 3: vertical retrace)
//   0x201       game port (joystick buttons in bits 4..7, active low)
#pragma once

#include <cstdint>

void outp(uint16_t port, uint8_t value);
uint8_t inp(uint16_t port);

// Sequencer state, read by the memory stores.
extern uint8_t sequencer_index;
extern uint8_t sequencer_map_mask;

// End-of-interrupt count (for tests: each non-chained IRQ0 ends with one).
uint32_t pic_eoi_count();
void ports_reset();
