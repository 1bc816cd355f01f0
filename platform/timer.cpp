#include "platform/timer.h"

#include <atomic>

#include "platform/interrupts.h"
#include "platform/machine.h"

namespace {
std::atomic<uint32_t> divisor{65536};
uint8_t control = 0x36;
bool expect_high_byte = false;
uint8_t low_byte = 0;

// IRQ0 k after the anchor falls due at anchor_ns + k * divisor * 1e9 / 1,193,180: computed
// from the anchor each time, so the rate never drifts.
std::atomic<uint64_t> anchor_ns{0};
std::atomic<uint64_t> ticks_since_anchor{0};
std::atomic<uint64_t> irq_count{0};
// When the next IRQ0 falls due, kept from the last change of the count: the clock asks at every
// wait point.
std::atomic<uint64_t> next_due_ns{0};

uint64_t due_after(uint64_t k)
{
    unsigned __int128 product = static_cast<unsigned __int128>(k) * divisor.load() * 1'000'000'000u;
    return anchor_ns.load() + static_cast<uint64_t>(product / PIT_INPUT_HZ);
}

void update_next_due() { next_due_ns.store(due_after(ticks_since_anchor.load() + 1)); }

void load_count(uint32_t count)
{
    // The new count takes effect at once: the next IRQ0 comes one period after now.
    divisor.store(count == 0 ? 65536 : count);
    anchor_ns.store(machine_now_ns());
    ticks_since_anchor.store(0);
    update_next_due();
}
}   // namespace

uint32_t pit_divisor() { return divisor.load(); }

uint64_t pit_period_ns() { return static_cast<uint64_t>(divisor.load()) * 1'000'000'000ull / PIT_INPUT_HZ; }

uint64_t pit_irq_count() { return irq_count.load(); }

void pit_write_control(uint8_t value)
{
    // Only channel 0 is wired; access mode 3 (low byte, then high byte) is what programs use.
    if ((value >> 6) == 0) {
        control = value;
        expect_high_byte = false;
    }
}

void pit_write_data(uint8_t value)
{
    uint8_t access = (control >> 4) & 3;
    if (access == 1) {   // low byte only
        load_count(value);
    } else if (access == 2) {   // high byte only
        load_count(static_cast<uint32_t>(value) << 8);
    } else if (!expect_high_byte) {
        low_byte = value;
        expect_high_byte = true;
    } else {
        expect_high_byte = false;
        load_count(low_byte | (static_cast<uint32_t>(value) << 8));
    }
}

uint64_t pit_next_due_ns() { return next_due_ns.load(); }

void pit_run_due(uint64_t now_ns)
{
    while (pit_next_due_ns() <= now_ns) {
        ticks_since_anchor.fetch_add(1);
        update_next_due();
        irq_count.fetch_add(1);
        InterruptHandler handler = dos_get_vector(PIC_MASTER_BASE + 0);
        if (handler != nullptr) {
            handler();
        }
    }
}

void pit_skip_to(uint64_t now_ns)
{
    anchor_ns.store(now_ns);
    ticks_since_anchor.store(0);
    update_next_due();
}

void pit_reset(uint64_t now_ns)
{
    divisor.store(65536);
    control = 0x36;
    expect_high_byte = false;
    anchor_ns.store(now_ns);
    ticks_since_anchor.store(0);
    irq_count.store(0);
    update_next_due();
}
