// The sound system: DRIVERS.CFG, start-up and shut-down, the sound-effect clips in their
// slots, the digital output mode and the volumes. The effect slots are played through
// sound/slots.h, the clock is sound/timer_hook.h's, the music sound/music.h's.
#pragma once

#include <cstdint>

constexpr int SOUND_SLOT_COUNT = 25;   // slots the program uses
constexpr int MAX_SOUND_SLOTS = 30;    // slots (and mixer voices) there is room for

// Digital output modes.
constexpr int32_t OUTPUT_OFF = 0;
constexpr int32_t OUTPUT_MONO = 1;
constexpr int32_t OUTPUT_STEREO = 2;
constexpr int32_t OUTPUT_STEREO_SWAPPED = 3;

// Sound types of DRIVERS.CFG.
constexpr int32_t SOUND_TYPE_TIMER_ONLY = 1;
constexpr int32_t SOUND_TYPE_DIGITAL = 2;

// Output sample rate of the effect clips and the mixer.
constexpr uint32_t SOUND_SAMPLE_RATE = 10520;

// The start-up table of slot names ("1024_bytes", "128000_bytes", "64000_bytes", then the
// clip files) that run_game passes to init_sound_system with SOUND_SLOT_COUNT: entry k is
// the name of slot k, each name written beside its slot's id (sound/slots.h) and checked at
// compile time to sit at that slot.
extern const char* const (&sound_slot_file_names)[SOUND_SLOT_COUNT];

// The effect clips, one a slot.
struct SoundSlot {
    uint8_t* buffer;        // 8-bit unsigned samples, 128 = silence
    uint32_t length;        // bytes
    uint32_t capacity;      // bytes the buffer was allocated with
    uint16_t base_volume;   // 0..255
};
extern SoundSlot sound_slots[MAX_SOUND_SLOTS];
extern int32_t sound_slot_count;
extern const char* const* sound_slot_names;   // the table given to init_sound_system

// The configuration and the volumes.
extern int32_t sound_type;   // SOUND_TYPE_TIMER_ONLY or SOUND_TYPE_DIGITAL
extern int32_t sound_initialised;
extern int32_t digital_output_mode;   // OUTPUT_*
extern uint16_t master_sfx_volume;    // 0..255
extern uint16_t xmi_music_volume;     // 0..255
extern uint8_t mod_music_volume;      // 0..255

// 1 when sound is set up (digital or timer-only); 0 when DRIVERS.CFG is missing, cannot be
// read, is not 8 bytes long or holds a zero.
int init_sound_system(const char* const* slot_names, int slot_count);
int load_sound_slots(const char* const* slot_names);
void free_sound_slots();
void reload_sound_slot(const char* file_name, int slot);
void shutdown_sound_system();
[[noreturn]] void abort_sound_out_of_memory(int slots_loaded, const char* message);

// Resets the sound system's globals (tests).
void reset_sound_system_state();
