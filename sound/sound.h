// The sound system: configuration and start-up, the game clock, the 25 sound-effect slots,
// the software mixer, XMI and MOD music.
//
// This is what the rest of the program uses. Internals live in sound/mixer.h,
// sound/timer_hook.h, sound/music.h and sound/drivers.h.
#pragma once

#include <atomic>
#include <cstdint>

// ---- slots (slot number = mixer voice number) ------------------------------------------------
constexpr int SFX_MOD_STREAM = 0;
constexpr int SFX_VOICE_CLIP = 1;
constexpr int SFX_RADIO_CLIP = 2;
constexpr int SFX_EXPLOSION_1 = 3;
constexpr int SFX_EXPLOSION_2 = 4;
constexpr int SFX_MISSILE_1 = 5;
constexpr int SFX_MISSILE_2 = 6;
constexpr int SFX_AFTERBURNER = 7;
constexpr int SFX_BOMB_RELEASE = 8;
constexpr int SFX_CRASH = 9;
constexpr int SFX_ENGINE = 10;
constexpr int SFX_ENEMY_LAUNCH = 11;
constexpr int SFX_ENEMY_LOCK = 12;
constexpr int SFX_FLAPS = 13;
constexpr int SFX_FLYBY = 14;
constexpr int SFX_GEAR = 15;
constexpr int SFX_LOCK_TONE = 16;
constexpr int SFX_GUN = 17;
constexpr int SFX_HIT = 18;
constexpr int SFX_STALL = 19;
constexpr int SFX_TOUCHDOWN = 20;
constexpr int SFX_TRACKING_TONE = 21;
constexpr int SFX_WARNING = 22;
constexpr int SFX_SELECT = 23;
constexpr int SFX_BRAKE = 24;

constexpr int SOUND_SLOT_COUNT = 25;    // slots the program uses
constexpr int MAX_SOUND_SLOTS = 30;     // slots (and mixer voices) there is room for

// Play modes; get_slot_status answers 0 (silent), PLAY_ONCE or PLAY_LOOP.
constexpr int32_t PLAY_ONCE = 1;
constexpr int32_t PLAY_LOOP = 2;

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
// clip files) that run_game passes to init_sound_system with SOUND_SLOT_COUNT.
extern const char* const sound_slot_file_names[SOUND_SLOT_COUNT];

// ---- game clock ------------------------------------------------------------------------------
// About 128 ticks a second; advanced only by the timer handlers.
extern std::atomic<uint32_t> game_ticks;

// ---- sound-system state ----------------------------------------------------------------------
struct SoundSlot {
    uint8_t* buffer;        // 8-bit unsigned samples, 128 = silence
    uint32_t length;        // bytes
    uint32_t capacity;      // bytes the buffer was allocated with
    uint16_t base_volume;   // 0..255
};
extern SoundSlot sound_slots[MAX_SOUND_SLOTS];
extern int32_t sound_slot_count;
extern const char* const* sound_slot_names;   // the table given to init_sound_system

extern int32_t sound_type;              // SOUND_TYPE_TIMER_ONLY or SOUND_TYPE_DIGITAL
extern int32_t sound_initialised;
extern int32_t digital_output_mode;     // OUTPUT_*
extern uint16_t master_sfx_volume;      // 0..255
extern uint16_t xmi_music_volume;       // 0..255
extern uint8_t mod_music_volume;        // 0..255

// The mode of each slot's latest play (read and cleared by the flight recorder).
extern int32_t slot_play_log[MAX_SOUND_SLOTS];

// ---- configuration, start-up and shut-down ----------------------------------------------------
// 1 when sound is set up (digital or timer-only); 0 when DRIVERS.CFG is missing, cannot be
// read, is not 8 bytes long or holds a zero.
int init_sound_system(const char* const* slot_names, int slot_count);
int load_sound_slots(const char* const* slot_names);
void free_sound_slots();
void reload_sound_slot(const char* file_name, int slot);
void shutdown_sound_system();
[[noreturn]] void abort_sound_out_of_memory(int slots_loaded, const char* message);

// ---- effect slots ----------------------------------------------------------------------------
void play_sound_slot(int slot, int32_t mode, int32_t pan, int32_t volume);
void set_slot_volume_pan(int slot, int32_t pan, int32_t volume);
int32_t get_slot_status(int slot);
void stop_sound_slot(int slot);
void stop_looping_slots();
void stop_all_slots();
void set_slot_base_volume(int slot, uint16_t volume);
void set_master_sfx_volume(int32_t volume);
void set_slot_pitch(int slot, uint32_t step);
uint32_t get_slot_pitch(int slot);
int set_digital_output_mode(int32_t mode);

// ---- music -----------------------------------------------------------------------------------
void play_xmi_music(const char* file_name);
void set_xmi_volume(int32_t volume);
void stop_xmi_music();
void play_mod_music(const char* file_name);
void set_mod_volume(int32_t volume);
void stop_mod_music();

// Resets the sound system's globals (tests).
void reset_sound_system_state();
