#include "platform/machine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/kit.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using Clock = std::chrono::steady_clock;

Host* host = nullptr;
std::atomic<bool> virtual_mode{true};
std::atomic<uint64_t> virtual_ns{0};
Clock::time_point real_start = Clock::now();

// The interrupt gate. In real time the timer thread holds it while a handler runs and the
// main thread takes it between disable_interrupts and enable_interrupts.
std::recursive_mutex gate;
thread_local int gate_depth = 0;

std::thread timer_thread;
std::atomic<bool> timer_running{false};

constexpr int MAX_DEVICES = 8;
std::atomic<MachineDeviceFn> devices[MAX_DEVICES];

constexpr int MAX_EXIT_HOOKS = 8;
void (*exit_hooks[MAX_EXIT_HOOKS])() = {};
int exit_hook_count = 0;
bool exit_registered = false;

uint64_t last_pump_ns = 0;
uint64_t last_present_ns = 0;
int polls_since_wait = 0;

void run_devices(uint64_t now)
{
    for (auto& slot : devices) {
        MachineDeviceFn fn = slot.load();
        if (fn != nullptr) {
            fn(now);
        }
    }
}

void run_exit_hooks()
{
    // Each hook runs once, newest first.
    while (exit_hook_count > 0) {
        void (*hook)() = exit_hooks[--exit_hook_count];
        hook();
    }
}

void at_program_exit()
{
    run_exit_hooks();
    machine_stop();
}

// Virtual clock: moves time to target, running every IRQ0 that falls due on the way at its
// own time. IRQ0s wait while the main thread has interrupts disabled.
void advance_virtual_to(uint64_t target)
{
    if (gate_depth == 0) {
        for (;;) {
            uint64_t due = pit_next_due_ns();
            uint64_t input = host != nullptr ? host->next_input_ns() : UINT64_MAX;
            uint64_t next = std::min(due, input);
            if (next > target) {
                break;
            }
            if (next > virtual_ns.load()) {
                virtual_ns.store(next);
            }
            if (input < due) {
                // An input event falls due before the next IRQ0 (after one of the same time,
                // as a pump at that time would find it): deliver it at its time.
                uint64_t before = input;
                host->pump_events();
                if (host->next_input_ns() <= before) {
                    break;   // the host kept it back; it goes at the next pump
                }
                continue;
            }
            pit_run_due(due);
            run_devices(due);
        }
    }
    if (target > virtual_ns.load()) {
        virtual_ns.store(target);
    }
    run_devices(target);
}

void pump(bool force)
{
    if (host == nullptr) {
        return;
    }
    uint64_t now = machine_now_ns();
    if (force || host->is_virtual() || now - last_pump_ns >= 1'000'000) {
        last_pump_ns = now;
        host->pump_events();
    }
    // Menus draw on the shown page: refresh the window now and then.
    if (!host->is_virtual() && now - last_present_ns >= RETRACE_PERIOD_NS) {
        machine_present();
    }
}

void timer_thread_main()
{
    uint64_t last_device_ns = 0;
    while (timer_running.load()) {
        uint64_t now = machine_now_ns();
        uint64_t due = pit_next_due_ns();
        uint64_t wake = std::min(due, now + 1'000'000);
        if (wake > now) {
            std::this_thread::sleep_until(real_start + std::chrono::nanoseconds(wake));
            now = machine_now_ns();
        }
        if (pit_next_due_ns() <= now) {
            // Catch up a bounded number of ticks after a stall, then drop the rest.
            uint64_t period = pit_period_ns();
            if (period > 0 && now - pit_next_due_ns() > 8 * period) {
                pit_skip_to(now - period);
            }
            std::lock_guard<std::recursive_mutex> lock(gate);
            ++gate_depth;
            pit_run_due(now);
            --gate_depth;
        }
        if (now - last_device_ns >= 1'000'000) {
            last_device_ns = now;
            run_devices(now);
        }
    }
}

void reset_pc(uint64_t now)
{
    memory_reset();
    ports_reset();
    interrupts_reset();
    pit_reset(now);
    video_reset();
    input_reset();
    kit_reset();
    last_pump_ns = 0;
    last_present_ns = 0;
    polls_since_wait = 0;
}

}   // namespace

uint64_t machine_now_ns()
{
    if (virtual_mode.load()) {
        return virtual_ns.load();
    }
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - real_start).count());
}

bool machine_is_virtual() { return virtual_mode.load(); }

Host* machine_host() { return host; }

void machine_start(Host* new_host)
{
    machine_stop();
    host = new_host;
    virtual_mode.store(host == nullptr || host->is_virtual());
    virtual_ns.store(0);
    real_start = Clock::now();
    reset_pc(0);
    if (!exit_registered) {
        exit_registered = true;
        std::atexit(at_program_exit);
    }
    if (!virtual_mode.load()) {
        timer_running.store(true);
        timer_thread = std::thread(timer_thread_main);
    }
}

void machine_start_virtual_for_tests() { machine_start(nullptr); }

void machine_stop()
{
    if (timer_running.exchange(false) && timer_thread.joinable()) {
        if (timer_thread.get_id() == std::this_thread::get_id()) {
            timer_thread.detach();
        } else {
            timer_thread.join();
        }
    }
}

void disable_interrupts()
{
    if (!virtual_mode.load()) {
        gate.lock();
    }
    ++gate_depth;
}

void enable_interrupts()
{
    if (gate_depth == 0) {
        return;
    }
    --gate_depth;
    if (!virtual_mode.load()) {
        gate.unlock();
    }
}

void machine_poll()
{
    if (virtual_mode.load()) {
        advance_virtual_to(virtual_ns.load() + POLL_QUANTUM_NS);
        pump(false);
        return;
    }
    pump(false);
    // A busy loop gives the processor away now and then.
    if (++polls_since_wait >= 200) {
        polls_since_wait = 0;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

void machine_wait_ns(uint64_t ns)
{
    polls_since_wait = 0;
    if (virtual_mode.load()) {
        advance_virtual_to(virtual_ns.load() + ns);
        pump(true);
        return;
    }
    uint64_t end = machine_now_ns() + ns;
    for (;;) {
        pump(false);
        uint64_t now = machine_now_ns();
        if (now >= end) {
            break;
        }
        uint64_t step = std::min<uint64_t>(end - now, 2'000'000);
        if (host != nullptr) {
            host->sleep_ns(step);
        } else {
            std::this_thread::sleep_for(std::chrono::nanoseconds(step));
        }
    }
}

namespace {
uint64_t retrace_after(uint64_t ns) { return (ns / RETRACE_PERIOD_NS + 1) * RETRACE_PERIOD_NS; }
}   // namespace

uint64_t machine_next_retrace_ns() { return retrace_after(machine_now_ns()); }

void machine_wait_retrace()
{
    uint64_t now = machine_now_ns();
    machine_wait_ns(retrace_after(now) - now);
}

bool machine_in_retrace() { return machine_now_ns() % RETRACE_PERIOD_NS < RETRACE_ACTIVE_NS; }

void machine_present()
{
    last_present_ns = machine_now_ns();
    if (host != nullptr && host->is_virtual()) {
        // Nothing to show; the events due by now arrive, as at every present.
        host->pump_events();
        return;
    }
    if (host == nullptr || video.mode != 22) {
        return;
    }
    static uint8_t rgb[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
    video_render_rgb(rgb);
    host->present(rgb);
}

void machine_add_device(MachineDeviceFn fn)
{
    for (auto& slot : devices) {
        if (slot.load() == fn) {
            return;
        }
    }
    for (auto& slot : devices) {
        MachineDeviceFn expected = nullptr;
        if (slot.compare_exchange_strong(expected, fn)) {
            return;
        }
    }
}

void machine_remove_device(MachineDeviceFn fn)
{
    for (auto& slot : devices) {
        MachineDeviceFn expected = fn;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

void machine_add_exit_hook(void (*fn)())
{
    for (int i = 0; i < exit_hook_count; ++i) {
        if (exit_hooks[i] == fn) {
            return;
        }
    }
    if (exit_hook_count < MAX_EXIT_HOOKS) {
        exit_hooks[exit_hook_count++] = fn;
    }
}

void machine_exit(int status)
{
    run_exit_hooks();
    machine_stop();
    std::fflush(nullptr);
    std::exit(status);
}
