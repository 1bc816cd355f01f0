// The virtual PC in real time with a window host: a program that spins on its input sleeps
// until something can happen instead of using the processor, input ends such a sleep at once,
// and the host is asked to show a picture only when it changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using Clock = std::chrono::steady_clock;

// A real-time host that sleeps when the machine asks it to wait and records what it is asked;
// armed, its next wait ends at once for a key press, which its next pump delivers.
class RecordingHost : public Host {
public:
    int waits = 0, pumps = 0, presents = 0;
    uint64_t longest_wait_ns = 0;
    bool key_armed = false, key_pending = false;
    int waits_since_key = 0;
    bool cursor = false;
    int cursor_x = 0;

    bool is_virtual() const override { return false; }
    void pump_events() override
    {
        ++pumps;
        if (key_pending) {
            key_pending = false;
            input_key_event(SCAN_A, true);
        }
    }
    void present(const uint8_t*, bool with_cursor, int x, int) override
    {
        ++presents;
        cursor = with_cursor;
        cursor_x = x;
    }
    void set_graphics_mode(bool) override {}
    bool wait_for_events(uint64_t ns) override
    {
        ++waits;
        ++waits_since_key;
        longest_wait_ns = std::max(longest_wait_ns, ns);
        if (key_armed) {
            key_armed = false;
            key_pending = true;
            waits_since_key = 0;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
        return false;
    }
    void set_audio_source(AudioSource) override {}
    int audio_rate() const override { return 44100; }
};

class MachineRealTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start(&host_);
        // The game clock's rate: IRQ0 128 times a second.
        outp(0x43, 0x36);
        outp(0x40, 9321 & 0xFF);
        outp(0x40, 9321 >> 8);
    }
    void TearDown() override
    {
        machine_stop();
        machine_start_virtual_for_tests();
    }
    RecordingHost host_;
};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

TEST_F(MachineRealTimeTest, AProgramSpinningOnItsInputSleepsUntilTheNextIrq)
{
    // A menu's loop: nothing but reads of the key table, for a third of a second.
    const uint64_t irqs_before = pit_irq_count();
    const auto start = Clock::now();
    long polls = 0;
    while (seconds_since(start) < 0.3) {
        EXPECT_EQ(key_down_table[SCAN_A], 0);
        ++polls;
    }
    // Spinning, it would read the table millions of times; asleep between the IRQ0s it reads
    // it a thousand times, then a few dozen after each IRQ0.
    EXPECT_LT(polls, 20'000);
    EXPECT_GT(host_.waits, 10);
    // No sleep outlasts the next IRQ0 by more than the millisecond the host's wait rounds to,
    // and the IRQ0s keep coming on time meanwhile.
    EXPECT_LE(host_.longest_wait_ns, pit_period_ns() + 1'000'000);
    EXPECT_GE(pit_irq_count() - irqs_before, 20u);
}

TEST_F(MachineRealTimeTest, InputEndsTheSleepAtOnce)
{
    // The host reports a key while the program sleeps: the program sees it before the machine
    // sleeps again.
    const auto start = Clock::now();
    while (host_.waits < 3 && seconds_since(start) < 5) {
        machine_poll();
    }
    ASSERT_GE(host_.waits, 3);
    host_.key_armed = true;
    while (key_down_table[SCAN_A] == 0 && seconds_since(start) < 5) {
    }
    EXPECT_NE(key_down_table.peek(SCAN_A), 0);
    EXPECT_EQ(host_.waits_since_key, 0);
}

TEST_F(MachineRealTimeTest, AWaitLastsItsTimeThroughInput)
{
    host_.key_armed = true;
    const auto start = Clock::now();
    machine_wait_ns(30'000'000);
    EXPECT_GE(seconds_since(start), 0.030);
    EXPECT_NE(key_down_table.peek(SCAN_A), 0);   // taken during the wait
}

TEST_F(MachineRealTimeTest, APictureIsShownOnlyWhenItOrTheCursorChanged)
{
    video.mode = 22;
    machine_present();
    machine_present();
    EXPECT_EQ(host_.presents, 1);
    struct Change {
        const char* what;
        void (*make)();
        bool shown;
    };
    const Change changes[] = {
        {"a pixel of the visual page", [] { vga_planes[2][80 * 100 + 10] ^= 0xFF; }, true},
        {"a pixel of another page", [] { vga_planes[2][MODEX_PAGE_BYTES + 10] ^= 0xFF; }, false},
        {"a colour", [] { video.dac[7] ^= 0x3F; }, true},
        {"the pan", [] { video.pan_x += 1; }, true},
        {"the visual page", [] { video.visual_page = 1; }, true},
        {"a hidden cursor's position", [] { input_mouse_event(50, 60, 0); }, false},
        {"the cursor shown", [] { input_mouse_set_visible(true); }, true},
        {"the cursor moved", [] { input_mouse_event(70, 60, 0); }, true},
    };
    input_set_mouse_present(true);
    for (const Change& c : changes) {
        const int before = host_.presents;
        c.make();
        machine_present();
        EXPECT_EQ(host_.presents - before, c.shown ? 1 : 0) << c.what;
        machine_present();
        EXPECT_EQ(host_.presents - before, c.shown ? 1 : 0) << c.what << ", shown again";
    }
    EXPECT_TRUE(host_.cursor);
    EXPECT_EQ(host_.cursor_x, 70);
}

// A program that draws and then rests until something happens (a wait for a keystroke, a clock
// wait) shows what it drew within a retrace or two, with no input to wake it.
TEST_F(MachineRealTimeTest, AProgramThatRestsShowsWhatItDrew)
{
    video.mode = 22;
    machine_present();
    const int before = host_.presents;
    vga_planes[2][80 * 100 + 10] ^= 0xFF;
    const auto start = Clock::now();
    while (host_.presents == before && seconds_since(start) < 0.5) {
        machine_idle(0);
    }
    EXPECT_EQ(host_.presents, before + 1);
    EXPECT_LT(seconds_since(start), 0.1);
}

}   // namespace
