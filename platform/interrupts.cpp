#include "platform/interrupts.h"

#include <array>
#include <atomic>

#include "platform/memory.h"
#include "platform/ports.h"

namespace {
std::array<std::atomic<InterruptHandler>, 256> protected_vectors;
std::atomic<uint32_t> bios_ticks{0};
}  // namespace

InterruptHandler dos_get_vector(uint8_t number) { return protected_vectors[number].load(); }

void dos_set_vector(uint8_t number, InterruptHandler handler) { protected_vectors[number].store(handler); }

void raise_software_interrupt(uint8_t number)
{
    InterruptHandler handler = protected_vectors[number].load();
    if (handler != nullptr) {
        handler();
    }
}

void bios_clock_handler()
{
    bios_ticks.fetch_add(1);
    raise_software_interrupt(0x1C);
    outp(0x20, 0x20);
}

void bios_user_tick_handler() {}

uint32_t bios_tick_count() { return bios_ticks.load(); }

uint32_t real_mode_vector(uint8_t number)
{
    const uint8_t* entry = conventional_memory + 4u * number;
    uint32_t offset = entry[0] | (entry[1] << 8);
    uint32_t segment = entry[2] | (entry[3] << 8);
    return (segment << 16) | offset;
}

void set_real_mode_vector(uint8_t number, uint32_t segment_offset)
{
    uint8_t* entry = conventional_memory + 4u * number;
    entry[0] = static_cast<uint8_t>(segment_offset);
    entry[1] = static_cast<uint8_t>(segment_offset >> 8);
    entry[2] = static_cast<uint8_t>(segment_offset >> 16);
    entry[3] = static_cast<uint8_t>(segment_offset >> 24);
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
