/*
 * Installs one of two IRQ0 handlers that speed up timer channel 0 and still pass enough ticks on
 * to the previous handler to keep its usual rate. Type 1 counts game_ticks and chains on every 7th
 * tick. Type 2 runs a callback, the mixer's here, and chains whenever a 16-bit accumulator of the
 * divisor overflows. Each remove call sets divisor 0 and restores the saved vector, and does
 * nothing unless the matching install ran.
 */
#include "sound/timer_hook.h"

#include "platform/dpmi.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/ports.h"
#include "sound/mixer.h"
#include "sound/music.h"

std::atomic<uint32_t> game_ticks{0};
TimerOnlyState timer_only;
TimerHookState timer_hook;

namespace {

void program_timer(uint16_t divisor)
{
    outp(TIMER_CONTROL_PORT, 0x36);   // channel 0, low byte then high byte, mode 3, binary
    outp(TIMER_CHANNEL0_PORT, static_cast<uint8_t>(divisor));
    // Low byte then high byte; a divisor of 0 counts 65536, the BIOS rate of about 18.2 Hz.
    outp(TIMER_CHANNEL0_PORT, static_cast<uint8_t>(divisor >> 8));
}

}   // namespace

// ---- sound type 1 -----------------------------------------------------------------------------

void install_timer_only_handler()
{
    timer_only.tick_counter = 0;
    disable_interrupts();
    timer_only.saved_handler = dos_get_vector(PIC_MASTER_BASE + 0);
    dos_set_vector(PIC_MASTER_BASE + 0, timer_only_tick_handler);
    timer_only.installed = 1;
    enable_interrupts();
    disable_interrupts();
    program_timer(TIMER_ONLY_DIVISOR);
    enable_interrupts();
}

void remove_timer_only_handler()
{
    if (!timer_only.installed) {
        return;
    }
    disable_interrupts();
    program_timer(0);
    enable_interrupts();
    disable_interrupts();
    dos_set_vector(PIC_MASTER_BASE + 0, timer_only.saved_handler);
    timer_only.installed = 0;
    enable_interrupts();
}

void timer_only_tick_handler()
{
    game_ticks.fetch_add(1);
    ++timer_only.tick_counter;
    // 127.449 Hz / 7 is about 18.2 Hz, the BIOS clock's rate; the ticks not chained must send
    // their own end of interrupt.
    if (timer_only.tick_counter % 7 == 0 && timer_only.saved_handler != nullptr) {
        timer_only.saved_handler();   // the BIOS handler ends the interrupt
        return;
    }
    outp(PIC_COMMAND_PORT, END_OF_INTERRUPT);
}

// ---- sound type 2 -----------------------------------------------------------------------------

InterruptHandler swap_irq_vector(int irq, InterruptHandler handler)
{
    uint8_t major = 0;
    uint8_t minor = 0;
    uint8_t master = 0;
    uint8_t slave = 0;
    dpmi_get_version(&major, &minor, &master, &slave);
    // master and slave are the PIC base vectors DPMI reports, so IRQ 10 becomes slave + 2.
    uint8_t number = irq < 8 ? static_cast<uint8_t>(master + irq) : static_cast<uint8_t>(slave + (irq - 8));
    InterruptHandler old = dos_get_vector(number);
    dos_set_vector(number, handler);
    return old;
}

void hook_timer(void (*callback)(), uint32_t rate)
{
    // For rate 128 this is 1193180 / 128 = 9321; a rate of 18 or less keeps divisor 0, the 65536
    // default.
    timer_hook.divisor = rate > 18 ? static_cast<uint16_t>(TIMER_INPUT_HZ / rate) : 0;
    timer_hook.callback = callback;
    timer_hook.chain_accumulator = 0;
    disable_interrupts();
    timer_hook.previous_handler = swap_irq_vector(0, timer_irq_handler);
    timer_hook.hooked = 1;
    program_timer(timer_hook.divisor);
    enable_interrupts();
}

void unhook_timer()
{
    if (!timer_hook.hooked) {
        return;
    }
    disable_interrupts();
    program_timer(0);
    swap_irq_vector(0, timer_hook.previous_handler);
    timer_hook.hooked = 0;
    enable_interrupts();
}

void timer_irq_handler()
{
    if (timer_hook.callback != nullptr) {
        timer_hook.callback();
    }
    // With divisor 9321 the 16-bit sum wraps about once every 65536 / 9321 = 7.03 ticks, so the
    // previous handler still runs at about 18.2 Hz on average.
    uint32_t sum = static_cast<uint32_t>(timer_hook.chain_accumulator) + timer_hook.divisor;
    timer_hook.chain_accumulator = static_cast<uint16_t>(sum);
    if (sum > 0xFFFF && timer_hook.previous_handler != nullptr) {
        timer_hook.previous_handler();   // it ends the interrupt
        return;
    }
    outp(PIC_COMMAND_PORT, END_OF_INTERRUPT);
}

void mixer_timer_callback()
{
    mixer_tick();
    refill_mod_stream();
}

int start_mixer_with_timer(int hook_flag)
{
    int result = start_mixer(&mixer_lock);
    // The timer is hooked only when the caller asks and start_mixer returned nonzero.
    if (hook_flag != 0 && result != 0) {
        hook_timer(mixer_timer_callback, 128);
    }
    return result;
}

void stop_mixer_with_timer()
{
    // Unhooking first means the callback no longer runs once mixer output is stopped.
    unhook_timer();
    stop_mixer_output();
}

int restart_mixer() { return start_mixer(&mixer_lock); }

void reset_timer_hook_state()
{
    timer_only = TimerOnlyState{};
    timer_hook = TimerHookState{};
    game_ticks.store(0);
}
