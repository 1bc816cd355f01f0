/*
 * Keeps the protected-mode vector table as 256 atomic handler pointers, a BIOS tick counter, and
 * accessors for the real-mode table held little-endian in conventional memory. interrupts_reset
 * clears every vector, then installs the clock handler on IRQ0 and an empty handler on 0x1C. The
 * clock handler counts a tick, raises 0x1C through whatever handler is installed, then
 * acknowledges the controller.
 */
#include "platform/interrupts.h"

#include <array>
#include <atomic>

#include "platform/little_endian.h"
#include "platform/memory.h"
#include "platform/ports.h"

namespace {
std::array<std::atomic<InterruptHandler>, 256> protected_vectors;
std::atomic<uint32_t> bios_ticks{0};
}   // namespace

InterruptHandler dos_get_vector(uint8_t number) { return protected_vectors[number].load(); }

void dos_set_vector(uint8_t number, InterruptHandler handler) { protected_vectors[number].store(handler); }

void raise_software_interrupt(uint8_t number)
{
    InterruptHandler handler = protected_vectors[number].load();
    // An empty vector makes the interrupt do nothing.
    if (handler != nullptr) {
        handler();
    }
}

void bios_clock_handler()
{
    bios_ticks.fetch_add(1);
    raise_software_interrupt(0x1C);
    outp(PIC_COMMAND_PORT, END_OF_INTERRUPT);
}

void bios_user_tick_handler() {}

uint32_t bios_tick_count() { return bios_ticks.load(); }

// Vector n sits at byte 4 * n, so vector 0x1C is read from 0x70.
uint32_t real_mode_vector(uint8_t number) { return load_le_u32(conventional_memory, 4u * number); }

void set_real_mode_vector(uint8_t number, uint32_t segment_offset)
{
    store_le32(conventional_memory, 4u * number, segment_offset);
}

void interrupts_reset()
{
    for (auto& vector : protected_vectors) {
        vector.store(nullptr);
    }
    protected_vectors[PIC_MASTER_BASE + 0].store(bios_clock_handler);
    protected_vectors[0x1C].store(bios_user_tick_handler);
    bios_ticks.store(0);
}
