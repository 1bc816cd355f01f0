// Linear address space of the virtual PC: conventional memory and the planar VGA window.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t CONVENTIONAL_MEMORY_BYTES = 0xA0000;   // 640 KiB
constexpr uint32_t VGA_WINDOW_BASE = 0xA0000;
constexpr uint32_t VGA_PLANE_BYTES = 0x10000;   // 64 KiB per plane

// Conventional memory (0x00000 .. 0x9FFFF): the real-mode vector table at 0, DOS memory
// blocks above it.
extern uint8_t conventional_memory[CONVENTIONAL_MEMORY_BYTES];
// The four VGA planes behind the window 0xA0000 .. 0xAFFFF.
extern uint8_t vga_planes[4][VGA_PLANE_BYTES];

// Host pointer for len bytes of conventional memory at a linear address; nullptr when the
// range does not lie wholly in conventional memory.
uint8_t* linear_to_host(uint32_t linear, size_t len);

// Stores through the linear address space. In the VGA window a store writes the byte (or
// 2 or 4 consecutive bytes) into every plane enabled in the sequencer map mask. Stores
// outside conventional memory and the window are dropped.
void poke8(uint32_t linear, uint8_t value);
void poke16(uint32_t linear, uint16_t value);
void poke32(uint32_t linear, uint32_t value);
// count consecutive bytes stored the same way, as a block move would.
void poke_bytes(uint32_t linear, const uint8_t* bytes, uint32_t count);
// count consecutive bytes of one value stored the same way, as a block fill would.
void poke_fill(uint32_t linear, uint8_t value, uint32_t count);
// Reads conventional memory; the VGA window reads plane 0 (reads are not used by the game).
uint8_t peek8(uint32_t linear);
uint16_t peek16(uint32_t linear);
uint32_t peek32(uint32_t linear);

// Clears conventional memory and the planes.
void memory_reset();
