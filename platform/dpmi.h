// The DOS extender's DPMI services that the sound system uses, on the virtual PC.
//
//   0x0100 / 0x0101  allocate / free conventional (DOS) memory in paragraphs
//   0x0200 / 0x0201  get / set a real-mode interrupt vector
//   0x0300           simulate a real-mode interrupt (interrupt 0x66 reaches the emulated
//                    sound drivers whose image the vector points into)
//   0x0400           version information: the interrupt controllers' base numbers
// and interrupt 0x2F function 0x1600 (Windows enhanced-mode check: never Windows here).
//
// DOS memory blocks live in conventional memory above the real-mode vector table and the
// low system area; a block's linear address is its segment × 16.
#pragma once

#include <cstdint>

// The register record of a simulated real-mode interrupt (50 bytes in the extender's
// layout; kept as plain fields here).
struct DpmiRegisters {
    uint32_t edi;
    uint32_t esi;
    uint32_t ebp;
    uint32_t reserved;
    uint32_t ebx;
    uint32_t edx;
    uint32_t ecx;
    uint32_t eax;
    uint16_t flags;
    uint16_t es;
    uint16_t ds;
    uint16_t fs;
    uint16_t gs;
    uint16_t ip;
    uint16_t cs;
    uint16_t sp;
    uint16_t ss;
};

constexpr uint16_t DPMI_CARRY_FLAG = 0x0001;

// First and end paragraph of the DOS memory arena (0x10000 .. 0x9FFFF).
constexpr uint32_t DOS_ARENA_FIRST_SEGMENT = 0x1000;
constexpr uint32_t DOS_ARENA_END_SEGMENT = 0xA000;

// 0x0100: allocates paragraphs of DOS memory. true on success with the segment and the
// block's selector; false with the largest available block (paragraphs) in *largest.
bool dpmi_allocate_dos_memory(uint32_t paragraphs, uint16_t* segment, uint16_t* selector, uint16_t* largest);
// 0x0101: frees the block of a selector; false when the selector names no block.
bool dpmi_free_dos_memory(uint16_t selector);

// 0x0200 / 0x0201: the real-mode vector table in conventional memory.
void dpmi_get_real_mode_vector(uint8_t number, uint16_t* segment, uint16_t* offset);
void dpmi_set_real_mode_vector(uint8_t number, uint16_t segment, uint16_t offset);

// 0x0300: simulates a real-mode interrupt with the register record. Interrupt 0x66 runs the
// handler chain that starts at its real-mode vector. false (carry set in the record) when
// nothing answered.
bool dpmi_simulate_real_mode_interrupt(uint8_t number, DpmiRegisters* regs);

// 0x0400: version 0.9, the master and slave interrupt controller base numbers.
void dpmi_get_version(uint8_t* major, uint8_t* minor, uint8_t* master_pic_base, uint8_t* slave_pic_base);

// Interrupt 0x2F with AX = 0x1600: AX after the call (low 7 bits 0: no Windows).
uint16_t dos_multiplex_1600();

// Paragraphs in use, the number of blocks, and the bytes from a linear address to the end of
// the block that holds it (0 when the address lies in no block).
uint32_t dpmi_dos_paragraphs_in_use();
uint32_t dpmi_dos_block_count();
uint32_t dpmi_dos_bytes_left_in_block(uint32_t linear);

// Tests: limits the arena to this many paragraphs (0: the whole arena).
void dpmi_set_dos_memory_limit(uint32_t paragraphs);
// Frees every block and lifts the limit.
void dpmi_reset();
