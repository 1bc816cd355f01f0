// XMI songs through the MIDI driver and MOD modules through the MOD player kit on voice 0.
#pragma once

#include <cstdint>

#include "platform/mod_kit.h"

struct XmiMusicState {
    int32_t midpak_loaded;
    int32_t song_registered;
    int32_t song_playing;
    uint32_t song_copy;   // linear address of the song in conventional memory
    uint32_t song_length;
};
extern XmiMusicState xmi_music;

struct ModMusicState {
    ModModule* module;
    int32_t playing;
    void* work_area;
    uint32_t ring_size;
    uint8_t* ring;
};
extern ModMusicState mod_music;

// Longest wait for the MIDI driver's sequence status to change.
constexpr uint64_t MIDPAK_STATUS_WAIT_NS = 1'000'000'000;

ModModule* load_mod_file(const char* file_name);
void free_mod_module(ModModule* module);
int start_mod_stream(ModModule* module, int bits, uint32_t rate);
void refill_mod_stream();

// Note index of a MOD period: 1 + the first table position whose period is less than or equal
// to it, 0 when it is below every entry.
uint8_t mod_period_to_note(uint32_t period);

// Resets the state above (tests).
void reset_music_state();

// XMI songs on the MIDI driver, MOD modules on voice 0.
void play_xmi_music(const char* file_name);
void set_xmi_volume(int32_t volume);
void stop_xmi_music();
void play_mod_music(const char* file_name);
void set_mod_volume(int32_t volume);
void stop_mod_music();
