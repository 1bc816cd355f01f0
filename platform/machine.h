// The virtual PC's clock, interrupt gate and wait points.
//
// Two modes:
//  - real time (the SDL host): a timer thread raises IRQ0 at the programmed rate while
//    holding the interrupt gate; the main thread pumps host events at every wait point.
//  - virtual clock (the headless host): no threads. Time moves only at wait points (polls,
//    retrace waits, page flips, clock waits) and the IRQ0s that fall due run there, on the
//    main thread. The same inputs give the same frames, sounds and files.
#pragma once

#include <cstdint>

#include "platform/host.h"

class Host;

// Nanoseconds since the machine started (virtual or real).
uint64_t machine_now_ns();

// True in virtual-clock mode.
bool machine_is_virtual();

// Starts the machine with a host (not owned). Resets the PC state: memory, ports, vectors,
// timer at the BIOS rate with the BIOS handler on IRQ0, video, input.
void machine_start(Host* host);
// Stops the timer thread (real-time mode) and lets go of the host. Safe to call twice.
void machine_stop();
Host* machine_host();

// Starts a virtual-clock machine with no host at all (unit tests).
void machine_start_virtual_for_tests();

// Interrupt gate: the main thread's "cli"/"sti". Nested calls count. While the main thread
// holds the gate, IRQ0 waits; the timer thread holds it while a handler runs.
void disable_interrupts();
void enable_interrupts();

// A wait point where the program spins on input or a port: pumps host events (rate-limited
// in real time) and, in virtual mode, moves time on by a small quantum. In real time, a program
// that polls on and on while nothing happens sleeps until something can happen (an IRQ0,
// input, an edge of the retrace bit it reads), so that a screen at rest costs nothing.
void machine_poll();
// A wait point of a program that has nothing to do until something happens: sleeps until the
// next IRQ0, host input or an edge of the retrace bit the program reads (real time), or moves
// time on by virtual_ns_step (virtual mode).
void machine_idle(uint64_t virtual_ns_step);
// In place of a frame of a screen at rest, whose pages hold the same picture and which draws
// nothing until the player acts: in real time the machine sleeps until input or the next IRQ0,
// and true; on the virtual clock, where time moves only at wait points, false: the screen flips
// its pages as a frame would (the picture stays), so that resting keeps the frames' time.
bool rest_instead_of_a_frame();
// Moves time forward by ns: sleeps in real time, advances the virtual clock otherwise.
// IRQ0s that fall due run; host events are pumped.
void machine_wait_ns(uint64_t ns);
// Waits until the next vertical retrace begins (60 Hz).
void machine_wait_retrace();
// The machine time at which a page flipped now is shown: the next vertical retrace (after now,
// never at now); on a virtual clock whose host gives the program frames at a rate of its own,
// the next frame of that rate.
uint64_t machine_next_frame_ns();
// The time from one frame the machine gives the program to the next, at the most: a retrace,
// or a frame of the virtual-clock host's own rate.
uint64_t machine_frame_period_ns();
// Asks the host to show the visual page now (page flips; the machine also looks once a retrace
// for menus that draw on the shown page), when it or the mouse cursor changed. A virtual-clock
// host shows nothing but takes its events due by now.
void machine_present();

// Vertical retrace: 60 Hz frames of the 240-line mode; active for the first part of a frame.
constexpr uint64_t RETRACE_PERIOD_NS = 16'666'667;
constexpr uint64_t RETRACE_ACTIVE_NS = 1'400'000;
bool machine_in_retrace();

// Virtual-mode quantum of one poll.
constexpr uint64_t POLL_QUANTUM_NS = 2'000;

// A device that must run as time passes (the sound drivers' output pacing, the MOD kit):
// called from the clock with the current time after every advance (virtual mode, main
// thread) or from the timer thread before every IRQ0 and at least every 8 ms (real time). At
// most 8 devices.
using MachineDeviceFn = void (*)(uint64_t now_ns);
void machine_add_device(MachineDeviceFn fn);
void machine_remove_device(MachineDeviceFn fn);

// Asks the program to end at once with the status given (closing the window, a script's
// exit). Runs the exit hooks, then std::exit.
[[noreturn]] void machine_exit(int status);
// Hooks run by machine_exit and at normal exit (e.g. flush the audio capture file). At most 8.
void machine_add_exit_hook(void (*fn)());
