// The outside sound drivers of the virtual PC: the digital driver (mark "DIGPAK"), the
// vector service (mark "VECTOR") and the MIDI driver (mark "MIDPAK").
//
// The game loads a driver file whole into conventional memory and reaches it through
// real-mode interrupt 0x66 (simulated with DPMI 0x0300) and far calls through the vector
// service. Here the files are small stub images; what answers is native code chosen by the
// mark in the image that the interrupt vector points into. An image loaded at linear L is a
// real-mode program at segment S = L / 16 - 0x10 (S:0x100 is its first byte):
//
//   image offset 0x003  the 6-byte mark
//   image offset 0x100  init entry (S:0x200; the vector service's interrupt handler)
//   image offset 0x103  de-init entry (S:0x203)
//   image offset 0x10A  "KERN" (digital driver) or "MIDI" (MIDI driver): 6 bytes before
//   image offset 0x110  the driver's interrupt 0x66 handler (S:0x210), set by its init entry
//   image offset 0x120  the digital driver's pending-block flag word, 0x122 its busy word
//
// A driver's init entry hooks interrupt 0x66 (keeping the previous vector, to which it
// passes every function it does not serve); its de-init entry unhooks it.
//
// Output. The digital driver plays the 8-bit blocks it is given at their rate (10,520 Hz),
// paced by the machine clock; the MIDI driver plays registered XMI songs through the
// software synthesiser and its patch set (without them its init entry fails). Both are
// summed into the host's audio stream with headroom: the digital driver's full scale becomes
// 3/4 of the host's, the synthesiser is taken at 5/8 of its own. With no audio device the
// frames drain at the same pace into nothing, so a block always ends.
#pragma once

#include <cstdint>

#include "platform/dpmi.h"

struct DpmiRegisters;

constexpr uint32_t DRIVER_IMAGE_MARK_OFFSET = 0x003;
constexpr uint32_t DRIVER_IMAGE_INIT_OFFSET = 0x100;
constexpr uint32_t DRIVER_IMAGE_DEINIT_OFFSET = 0x103;
constexpr uint32_t DRIVER_IMAGE_RESIDENT_TAG_OFFSET = 0x10A;
constexpr uint32_t DRIVER_IMAGE_HANDLER_OFFSET = 0x110;
constexpr uint32_t DRIVER_IMAGE_PENDING_FLAG_OFFSET = 0x120;
constexpr uint32_t DRIVER_IMAGE_BUSY_FLAG_OFFSET = 0x122;
// Smallest image the emulated drivers accept (room for the flag words).
constexpr uint32_t DRIVER_IMAGE_MIN_BYTES = 0x130;

// Interrupt 0x66 as reached through DPMI 0x0300: runs the handler chain from the real-mode
// vector. false when nothing answered.
bool sound_drivers_int66(DpmiRegisters* regs);

// The host's audio source: the digital driver's output (resampled) plus the MIDI synth.
// stereo_frames nullptr: nobody hears them; the drivers move on as far (the MIDI song too)
// without making them.
void sound_drivers_audio_source(int16_t* stereo_frames, int frame_count, int rate);
// Moves the digital driver's playback on to the given machine time (a machine device).
void sound_drivers_device(uint64_t now_ns);

// ---- settings of the emulated digital driver (defaults in brackets) --------------------------
void sound_drivers_set_digital_version(uint16_t version_x100);   // [340]
void sound_drivers_set_digital_capabilities(uint16_t bits);      // [0: pending-block mode]
void sound_drivers_set_digital_accepts_stereo(bool accepts);     // [true]
void sound_drivers_set_dma_buffer_usable(bool usable);           // [true]
// The MIDI synthesiser's patch set configuration [nullptr: the one found at build time]. A
// change shuts the synthesiser down; the MIDI driver's next init entry starts it again.
void sound_drivers_set_midi_patch_config(const char* path);

// ---- what the drivers are doing (tests, tools) ------------------------------------------------
struct DigitalDriverStatus {
    bool hooked;   // init entry ran, interrupt 0x66 hooked
    bool stereo;
    bool flat_addressing;
    bool backfill;
    bool dma_running;   // endless back-fill play
    uint32_t blocks_posted;
    uint32_t blocks_queued;   // playing + pending
    uint64_t frames_played;   // at 10,520 Hz
};
DigitalDriverStatus sound_drivers_digital_status();

struct MidiDriverStatus {
    bool hooked;
    bool song_registered;
    bool playing;
    uint8_t volume;   // 0..127
    uint32_t songs_registered;
    bool synth_available;          // the software synthesiser has started with its patch set
    uint64_t song_frames;          // synthesiser frames of the song played since its play command
    uint64_t frames_synthesised;   // frames the synthesiser has made since the reset
};
MidiDriverStatus sound_drivers_midi_status();

// Forgets every driver (tests, machine restarts). Does not touch conventional memory.
void sound_drivers_reset();
