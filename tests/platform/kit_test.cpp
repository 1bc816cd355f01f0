// The graphics kit's mode set-up, palette registers, page flips, pan and clock waits.
#include <cstring>

#include "platform/interrupts.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video.h"
#include "tests/platform/kit_fixture.h"

namespace {

using KitStateTest = KitTest;

TEST_F(KitStateTest, Mode22ClearsMemoryAndResetsTheKit)
{
    fill_pattern(2);
    set_active_page(2);
    set_hidden_page(1);
    set_clip_rect(10, 20, 10, 20);
    move_to(50, 60);
    set_color(7);
    set_video_mode(22);
    EXPECT_EQ(get_video_mode(), 22);
    EXPECT_EQ(get_active_page(), 0);
    EXPECT_EQ(get_visual_page(), 0);
    EXPECT_EQ(get_cursor_x(), 0);
    EXPECT_EQ(get_cursor_y(), 0);
    EXPECT_EQ(get_color(), 0);
    for (const auto& plane : vga_planes) {
        for (uint32_t i = 0; i < VGA_PLANE_BYTES; ++i) {
            ASSERT_EQ(plane[i], 0);
        }
    }
    EXPECT_EQ(read_pixel(0, 0), 0);   // full clip region again
    EXPECT_EQ(read_pixel(319, 239), 0);
    EXPECT_EQ(video.dac[15 * 3], 63);   // the default palette: colour 15 white
    set_video_mode(3);
    EXPECT_EQ(get_video_mode(), 3);
}

TEST_F(KitStateTest, DacRangesAreSixBitAndBounded)
{
    uint8_t triples[30];
    std::memset(triples, 0xFF, sizeof triples);
    set_dac_range(250, 10, triples);   // only 250..255 exist
    EXPECT_EQ(video.dac[250 * 3], 63);
    EXPECT_EQ(video.dac[255 * 3 + 2], 63);
    EXPECT_NE(video.dac[249 * 3 + 2], 63);
    uint8_t back[15];
    std::memset(back, 0xAA, sizeof back);
    get_dac_range(254, 5, back);
    EXPECT_EQ(back[0], 63);
    EXPECT_EQ(back[5], 63);
    EXPECT_EQ(back[6], 0xAA);
    set_dac_range(-1, 5, triples);
    set_dac_range(256, 1, triples);
    EXPECT_NE(video.dac[0], 63);
}

// The display takes one page a refresh: a flip waits only for the retrace that shows the page
// of the flip before it, so a loop of flips runs at 60 Hz and a flip after a palette write
// that waited for the retrace goes at once. Palette writes and moves of the pan wait for the
// retrace when the wait is on.
TEST_F(KitStateTest, FlipsTakeOneRetraceAndPaletteAndPanWritesWaitForIt)
{
    const uint64_t R = RETRACE_PERIOD_NS;
    machine_wait_ns(5'000'000);
    set_visual_page(1);   // nothing on its way to the screen: shown at once
    EXPECT_EQ(get_visual_page(), 1);
    EXPECT_EQ(machine_now_ns(), 5'000'000u);
    set_visual_page(0);   // page 1 reaches the screen at the next retrace
    EXPECT_EQ(get_visual_page(), 0);
    EXPECT_EQ(machine_now_ns(), R);
    set_visual_page(1);
    EXPECT_EQ(machine_now_ns(), 2 * R);
    set_visual_page(3);   // no such page
    EXPECT_EQ(get_visual_page(), 1);
    EXPECT_EQ(machine_now_ns(), 2 * R);

    machine_wait_ns(1'000'000);
    uint64_t before = machine_now_ns();
    pan_display(0, 1);   // retrace wait off: at once
    uint8_t grey[3] = {20, 20, 20};
    set_dac_range(7, 1, grey);
    EXPECT_EQ(machine_now_ns(), before);
    EXPECT_EQ(video.pan_y, 1);
    set_retrace_wait(1);
    pan_display(0, 0);
    EXPECT_EQ(machine_now_ns(), 3 * R);
    EXPECT_EQ(video.pan_y, 0);
    pan_display(0, 0);   // the start it has: nothing moves, nothing to wait for
    EXPECT_EQ(machine_now_ns(), 3 * R);
    machine_wait_ns(1'000'000);
    set_dac_range(7, 1, grey);
    EXPECT_EQ(machine_now_ns(), 4 * R);
    // A frame that waited for the retrace in its palette write flips at once; the next flip
    // without one waits for the retrace.
    set_visual_page(0);
    EXPECT_EQ(machine_now_ns(), 4 * R);
    set_dac_range(7, 1, grey);
    EXPECT_EQ(machine_now_ns(), 5 * R);
    set_visual_page(1);
    EXPECT_EQ(machine_now_ns(), 5 * R);
    set_visual_page(0);
    EXPECT_EQ(machine_now_ns(), 6 * R);
}

void irq0_without_chaining() { outp(0x20, 0x20); }

TEST_F(KitStateTest, WaitClockTicksCountsBiosTicks)
{
    uint32_t start = bios_tick_count();
    wait_clock_ticks(0);
    EXPECT_EQ(machine_now_ns(), 0u);
    wait_clock_ticks(3);
    EXPECT_EQ(bios_tick_count() - start, 3u);
    EXPECT_GE(machine_now_ns(), 3 * 54'900'000u);
    EXPECT_LT(machine_now_ns(), 3 * 54'900'000u + 2'000'000u);
    // A handler that never passes IRQ0 on: the wait still ends.
    dos_set_vector(8, irq0_without_chaining);
    uint64_t before = machine_now_ns();
    wait_clock_ticks(2);
    EXPECT_GE(machine_now_ns() - before, 2 * 54'900'000u);
}

}   // namespace
