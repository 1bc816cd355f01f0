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

// The time from one frame the machine gives the program to the next: a flip is shown at the
// next multiple of it. One retrace, unless a virtual-clock host sets a frame rate of its own.
uint64_t frame_period_ns = RETRACE_PERIOD_NS;

// Real time: the devices run at every IRQ0, and at least this often (the BIOS rate, before a
// program sets its own, is slower).
constexpr uint64_t DEVICE_PERIOD_NS = 8'000'000;

// Real time: polls in a row that saw nothing happen (no IRQ0, no input, no wait, no page flip).
// A program that polls this often in a row is waiting for something: the machine then sleeps
// until something can happen. A flight frame polls a few dozen times between its flips.
constexpr int IDLE_POLLS = 1000;
// Once it slept, a program that still only polls after each IRQ0 (no input, no wait, no page
// flip) is still waiting: a few rounds of its loop see what the IRQ0 changed, then it sleeps
// again.
constexpr int IDLE_POLLS_AGAIN = 64;
// An IRQ0 overdue while the timer thread is about to run it: looked for again this soon.
constexpr uint64_t OVERDUE_IRQ_WAIT_NS = 100'000;
// How much later than an IRQ0 a sleeping program may wake to see it.
constexpr uint64_t IRQ_SLACK_NS = 999'999;
// The longest sleep of a program that waits while it holds the interrupt gate, when no IRQ0
// can come: only time and input can end such a wait.
constexpr uint64_t GATED_WAIT_NS = 1'000'000;
int idle_polls = 0;
bool slept_idle = false;   // the program slept and has since only polled
uint64_t idle_irq_count = 0;
uint32_t idle_input_count = 0;
// The program read the retrace bit since the machine last slept: the bit's edges end a sleep.
std::atomic<bool> retrace_watched{false};

// The mouse cursor as the host last showed it.
struct ShownCursor {
    bool drawn = false;
    int x = 0, y = 0;
};
ShownCursor shown_cursor;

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

// Real time: shows the visual page when it or the mouse cursor changed since the host last
// showed it; otherwise the window keeps its picture (converting and scaling the same picture
// again would cost the processor for nothing).
void present_if_changed()
{
    last_present_ns = machine_now_ns();
    if (host == nullptr || video.mode != 22) {
        return;
    }
    static uint8_t rgb[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
    const bool picture_changed = video_take_display_change();
    ShownCursor cursor;
    cursor.drawn = input_take_mouse_cursor_for_picture();
    input_mouse_position(&cursor.x, &cursor.y);
    const bool cursor_changed = cursor.drawn != shown_cursor.drawn ||
                                (cursor.drawn && (cursor.x != shown_cursor.x || cursor.y != shown_cursor.y));
    if (!picture_changed && !cursor_changed) {
        return;
    }
    if (picture_changed) {
        video_render_rgb(rgb);
    }
    shown_cursor = cursor;
    host->present(rgb, cursor.drawn, cursor.x, cursor.y);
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
    // Menus draw on the shown page: the window looks for a change once a retrace.
    if (!host->is_virtual() && now - last_present_ns >= RETRACE_PERIOD_NS) {
        present_if_changed();
    }
}

// Real time: sleeps until the machine time reaches until (or as much as slack after it), or
// less when host events arrive, which it then takes. A host that waits for events looks for
// them as it waits: after a wait that found none, the next look is a while off.
void sleep_real_time(uint64_t until, uint64_t slack = 0)
{
    for (uint64_t now = machine_now_ns(); now < until; now = machine_now_ns()) {
        if (host->wait_for_events(until - now + slack)) {
            pump(true);
            return;
        }
        slack = 0;
    }
    last_pump_ns = machine_now_ns();
}

// The next moment the retrace bit changes.
uint64_t next_retrace_edge(uint64_t now)
{
    const uint64_t frame_start = now / RETRACE_PERIOD_NS * RETRACE_PERIOD_NS;
    return now - frame_start < RETRACE_ACTIVE_NS ? frame_start + RETRACE_ACTIVE_NS : frame_start + RETRACE_PERIOD_NS;
}

// Real time: the program has polled a while and nothing happened. Nothing that it can see
// changes before the next IRQ0 (which moves the game clock, the key latches and the sound),
// host input, or, for a program that reads the retrace bit, the bit's next edge: the machine
// sleeps until the first of these.
void sleep_until_something_happens()
{
    const uint64_t now = machine_now_ns();
    uint64_t until = now + GATED_WAIT_NS;
    if (gate_depth == 0) {
        const uint64_t due = pit_next_due_ns();
        until = due > now ? due : now + OVERDUE_IRQ_WAIT_NS;
    }
    // The program sees an IRQ0's work a little after it ran: up to a millisecond later spares
    // a second wake-up for the part of a millisecond that the host's wait cannot time.
    uint64_t slack = IRQ_SLACK_NS;
    if (retrace_watched.exchange(false)) {
        const uint64_t edge = next_retrace_edge(now);
        if (edge <= until) {
            until = edge;
            slack = 0;
        }
    }
    sleep_real_time(until, slack);
}

void timer_thread_main()
{
    uint64_t last_device_ns = 0;
    while (timer_running.load()) {
        uint64_t now = machine_now_ns();
        const uint64_t wake = std::min(pit_next_due_ns(), last_device_ns + DEVICE_PERIOD_NS);
        if (wake > now) {
            std::this_thread::sleep_until(real_start + std::chrono::nanoseconds(wake));
            now = machine_now_ns();
        }
        last_device_ns = now;
        run_devices(now);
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
    idle_polls = 0;
    slept_idle = false;
    idle_irq_count = 0;
    idle_input_count = 0;
    retrace_watched.store(false);
    shown_cursor = ShownCursor{};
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
    const int fps = virtual_mode.load() && host != nullptr ? host->frames_per_second() : 0;
    frame_period_ns =
        fps > 0 ? (1'000'000'000u + static_cast<uint64_t>(fps) / 2) / static_cast<uint64_t>(fps) : RETRACE_PERIOD_NS;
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
    host = nullptr;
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
    const uint64_t irqs = pit_irq_count();
    const uint32_t inputs = input_event_count();
    if (irqs != idle_irq_count || inputs != idle_input_count) {
        slept_idle = slept_idle && inputs == idle_input_count;
        idle_irq_count = irqs;
        idle_input_count = inputs;
        idle_polls = 0;
        return;
    }
    if (++idle_polls >= (slept_idle ? IDLE_POLLS_AGAIN : IDLE_POLLS)) {
        idle_polls = 0;
        slept_idle = true;
        sleep_until_something_happens();
    }
}

void machine_idle(uint64_t virtual_ns_step)
{
    if (virtual_mode.load()) {
        machine_wait_ns(virtual_ns_step);
        return;
    }
    // What the program drew before it rests is shown (at most once a retrace).
    pump(false);
    idle_polls = 0;
    slept_idle = true;
    sleep_until_something_happens();
}

bool rest_instead_of_a_frame()
{
    if (machine_is_virtual()) {
        return false;
    }
    machine_idle(0);
    return true;
}

void machine_wait_ns(uint64_t ns)
{
    idle_polls = 0;
    slept_idle = false;
    if (virtual_mode.load()) {
        advance_virtual_to(virtual_ns.load() + ns);
        pump(true);
        return;
    }
    const uint64_t end = machine_now_ns() + ns;
    pump(false);
    if (host != nullptr) {
        // Input that arrives meanwhile is taken at once, and the wait goes on.
        while (machine_now_ns() < end) {
            sleep_real_time(end);
        }
    } else {
        std::this_thread::sleep_until(real_start + std::chrono::nanoseconds(end));
    }
}

namespace {
// The first multiple of period after ns.
uint64_t next_multiple(uint64_t ns, uint64_t period) { return (ns / period + 1) * period; }
uint64_t retrace_after(uint64_t ns) { return next_multiple(ns, RETRACE_PERIOD_NS); }
}   // namespace

uint64_t machine_next_frame_ns() { return next_multiple(machine_now_ns(), frame_period_ns); }

uint64_t machine_frame_period_ns() { return frame_period_ns; }

void machine_wait_retrace()
{
    uint64_t now = machine_now_ns();
    machine_wait_ns(retrace_after(now) - now);
}

bool machine_in_retrace()
{
    retrace_watched.store(true, std::memory_order_relaxed);
    return machine_now_ns() % RETRACE_PERIOD_NS < RETRACE_ACTIVE_NS;
}

void machine_present()
{
    if (host != nullptr && host->is_virtual()) {
        last_present_ns = machine_now_ns();
        // Nothing to show; the events due by now arrive, as at every present.
        host->pump_events();
        return;
    }
    idle_polls = 0;
    slept_idle = false;
    present_if_changed();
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
