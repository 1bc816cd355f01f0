// The virtual PC's core: map-mask stores, the timer chip and IRQ0 delivery in virtual time,
// BIOS chaining, the interrupt gate, the retrace bit.
#include <gtest/gtest.h>

#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/timer.h"

namespace {

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override { machine_start_virtual_for_tests(); }
};

void set_map_mask(uint8_t mask)
{
    outp(0x3C4, 2);
    outp(0x3C5, mask);
}

TEST_F(MachineTest, StoresReachThePlanesOfTheMapMask)
{
    struct Case {
        uint8_t mask;
        int width;   // 1, 2 or 4 bytes, or any other count as a block
    };
    const Case cases[] = {{1, 1}, {5, 1}, {15, 1}, {2, 2}, {5, 2}, {8, 4}, {5, 4}, {15, 4}, {6, 3}, {15, 5}};
    const uint8_t block[5] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    for (const Case& c : cases) {
        memory_reset();
        set_map_mask(c.mask);
        const uint32_t address = VGA_WINDOW_BASE + 0x5000 + 81;
        switch (c.width) {
        case 1: poke8(address, 0xA1); break;
        case 2: poke16(address, 0xA2A1); break;
        case 4: poke32(address, 0xA4A3A2A1u); break;
        default: poke_bytes(address, block, static_cast<uint32_t>(c.width)); break;
        }
        for (int plane = 0; plane < 4; ++plane) {
            for (int i = -1; i <= 5; ++i) {
                uint8_t expected = 0;
                if ((c.mask >> plane & 1) && i >= 0 && i < c.width) {
                    expected = static_cast<uint8_t>(0xA1 + i);
                }
                EXPECT_EQ(vga_planes[plane][0x5000 + 81 + i], expected)
                    << "mask " << int(c.mask) << " width " << c.width << " plane " << plane << " byte " << i;
            }
        }
    }
}

TEST_F(MachineTest, StoresOutsideMemoryAreDropped)
{
    set_map_mask(15);
    poke32(VGA_WINDOW_BASE + VGA_PLANE_BYTES - 2, 0x11223344u);   // last two bytes land
    EXPECT_EQ(vga_planes[0][VGA_PLANE_BYTES - 2], 0x44);
    EXPECT_EQ(vga_planes[0][VGA_PLANE_BYTES - 1], 0x33);
    const uint8_t block[4] = {0x55, 0x66, 0x77, 0x88};
    poke_bytes(VGA_WINDOW_BASE + VGA_PLANE_BYTES - 3, block, 4);   // the first three land
    EXPECT_EQ(vga_planes[3][VGA_PLANE_BYTES - 3], 0x55);
    EXPECT_EQ(vga_planes[3][VGA_PLANE_BYTES - 1], 0x77);
    poke8(0xB0000, 1);
    poke8(0xFFFFFFFFu, 1);
    EXPECT_EQ(linear_to_host(CONVENTIONAL_MEMORY_BYTES - 4, 5), nullptr);
    ASSERT_NE(linear_to_host(0x198, 4), nullptr);
}

void program_divisor(uint16_t divisor)
{
    outp(0x43, 0x36);
    outp(0x40, static_cast<uint8_t>(divisor));
    outp(0x40, static_cast<uint8_t>(divisor >> 8));
}

TEST_F(MachineTest, TimerRateFollowsTheDivisor)
{
    struct Case {
        uint16_t programmed;
        uint32_t divisor;
        double hz;
    };
    const Case cases[] = {{9362, 9362, 127.449}, {9321, 9321, 128.010}, {0, 65536, 18.2065}};
    for (const Case& c : cases) {
        machine_start_virtual_for_tests();
        program_divisor(c.programmed);
        EXPECT_EQ(pit_divisor(), c.divisor);
        uint64_t before = pit_irq_count();
        machine_wait_ns(10'000'000'000ull);   // ten seconds
        double rate = static_cast<double>(pit_irq_count() - before) / 10.0;
        EXPECT_NEAR(rate, c.hz, 0.11) << c.programmed;
    }
}

// A handler that chains to the BIOS on every 7th tick, as the timer-only game clock does.
InterruptHandler saved_handler = nullptr;
uint32_t ticks = 0;
void every_seventh_handler()
{
    ++ticks;
    if (ticks % 7 == 0) {
        saved_handler();
    } else {
        outp(0x20, 0x20);
    }
}

uint32_t user_ticks = 0;
void count_user_tick() { ++user_ticks; }

TEST_F(MachineTest, ChainedBiosHandlerRunsOnEverySeventhTick)
{
    ticks = 0;
    user_ticks = 0;
    dos_set_vector(0x1C, count_user_tick);
    saved_handler = dos_get_vector(8);
    dos_set_vector(8, every_seventh_handler);
    program_divisor(9362);
    uint32_t bios_before = bios_tick_count();
    while (ticks < 7 * 50) {
        machine_poll();
    }
    EXPECT_EQ(bios_tick_count() - bios_before, 50u);
    EXPECT_EQ(user_ticks, 50u);
    EXPECT_EQ(pic_eoi_count(), 7u * 50);   // every tick ends once: ours, or the BIOS on its own

    // Restored: the BIOS handler serves IRQ0 at the BIOS rate again.
    dos_set_vector(8, saved_handler);
    program_divisor(0);
    uint32_t at = bios_tick_count();
    machine_wait_ns(1'000'000'000ull);
    EXPECT_EQ(bios_tick_count() - at, 18u);
}

TEST_F(MachineTest, IrqWaitsWhileInterruptsAreDisabled)
{
    program_divisor(9321);
    uint64_t before = pit_irq_count();
    disable_interrupts();
    machine_wait_ns(100'000'000);
    EXPECT_EQ(pit_irq_count(), before);
    enable_interrupts();
    machine_wait_ns(1);
    EXPECT_EQ(pit_irq_count() - before, 12u);   // the late ones run at the next wait point
}

TEST_F(MachineTest, RetraceBitComesAndGoes)
{
    // Wait until the retrace is not active, then until it begins: both loops end.
    while (inp(0x3DA) & 8) {
    }
    while (!(inp(0x3DA) & 8)) {
    }
    uint64_t t = machine_now_ns() % RETRACE_PERIOD_NS;
    EXPECT_LT(t, RETRACE_ACTIVE_NS);
    machine_wait_retrace();
    EXPECT_EQ(machine_now_ns() % RETRACE_PERIOD_NS, 0u);
}

TEST_F(MachineTest, RealModeVectorsLiveInConventionalMemory)
{
    set_real_mode_vector(0x66, 0x12345678u);
    EXPECT_EQ(real_mode_vector(0x66), 0x12345678u);
    EXPECT_EQ(conventional_memory[0x66 * 4], 0x78);
    EXPECT_EQ(conventional_memory[0x66 * 4 + 3], 0x12);
}

}   // namespace
