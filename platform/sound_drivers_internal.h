// Shared between the emulated sound drivers' files (platform/sound_drivers*.cpp).
#pragma once

#include <cstdint>

#include "platform/dpmi.h"

struct DpmiRegisters;

// A driver's place in the interrupt 0x66 chain.
struct DriverHook {
    bool hooked = false;
    uint32_t image = 0;      // linear address of the image
    uint32_t previous = 0;   // the vector it replaced (segment << 16 | offset)
};

// True when the 6 bytes at image offset 3 are the mark.
bool driver_image_has_mark(uint32_t image, const char* mark);
// Real-mode segment of an image (S = L / 16 - 0x10).
uint16_t driver_image_segment(uint32_t image);
// Points interrupt 0x66 at the image's handler, keeping the previous vector.
void driver_hook_int66(DriverHook& hook, uint32_t image);
// Takes the driver out of the chain: restores the vector when it is on top, otherwise
// splices it out of the driver above it.
void driver_unhook_int66(DriverHook& hook);
// Passes a function on to the previous handler of the chain.
bool driver_chain_int66(uint32_t vector, DpmiRegisters* regs, int depth);

// Host sample levels. The digital driver's 8-bit output (-128..127 around 128) is multiplied
// by DIGITAL_SAMPLE_GAIN, so its full scale is 3/4 of the host's; the synthesiser's 16-bit
// output is taken at 5/8 (our songs peak near 13,000, so about 8,100). The sum stays below
// full scale even while the 8-bit output sits at its limit.
constexpr int32_t DIGITAL_SAMPLE_GAIN = 192;
constexpr int32_t SYNTH_GAIN_NUMERATOR = 5;
constexpr int32_t SYNTH_GAIN_DENOMINATOR = 8;

// The MIDI driver (sound_drivers_midi.cpp).
extern DriverHook midi_hook;
// Init and de-init entries (far calls); 0 = success.
uint16_t midi_driver_init_entry(uint32_t image);
uint16_t midi_driver_deinit_entry(uint32_t image);
// Serves a function of the MIDI driver; false when it is not one of its functions.
bool midi_driver_serve(DpmiRegisters* regs);
void midi_driver_reset();
// Adds the synthesiser's output for frame_count frames at rate into the stereo buffer (host
// sample levels); a rate other than the synthesiser's is resampled.
void midi_driver_render_add(int32_t* stereo_mix, int frame_count, int rate);
// The same frames when nobody hears them: the song moves on as far, nothing is synthesised.
void midi_driver_skip(int frame_count, int rate);

// Audio output (sound_drivers_audio.cpp).
// Makes sure the host pulls from the drivers' source and the pacing device runs.
void audio_out_attach();
// Queues frames the digital driver has just played (8-bit unsigned, mono or L/R pairs).
void audio_out_push(const uint8_t* data, uint32_t frames, bool stereo);
void audio_out_reset();
