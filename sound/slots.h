// The sound-effect slots: slot number = mixer voice number. Each plays its clip once or in a
// loop with a volume, a pan and a pitch; the flight recorder reads what was started.
#pragma once

#include <cstdint>

#include "sound/sound_system.h"   // MAX_SOUND_SLOTS, SOUND_SLOT_COUNT

// The slots by id. The end of the list is the number of slots the program uses: an id added
// here must be counted in SOUND_SLOT_COUNT and given its clip in sound_slot_file_names, or
// the program does not compile.
enum SoundSlotId : int {
    SFX_MOD_STREAM = 0,
    SFX_VOICE_CLIP = 1,
    SFX_RADIO_CLIP = 2,
    SFX_EXPLOSION_1 = 3,
    SFX_EXPLOSION_2 = 4,
    SFX_MISSILE_1 = 5,
    SFX_MISSILE_2 = 6,
    SFX_AFTERBURNER = 7,
    SFX_BOMB_RELEASE = 8,
    SFX_CRASH = 9,
    SFX_ENGINE = 10,
    SFX_ENEMY_LAUNCH = 11,
    SFX_ENEMY_LOCK = 12,
    SFX_FLAPS = 13,
    SFX_FLYBY = 14,
    SFX_GEAR = 15,
    SFX_LOCK_TONE = 16,
    SFX_GUN = 17,
    SFX_HIT = 18,
    SFX_STALL = 19,
    SFX_TOUCHDOWN = 20,
    SFX_TRACKING_TONE = 21,
    SFX_WARNING = 22,
    SFX_SELECT = 23,
    SFX_BRAKE = 24,
    SFX_SLOT_IDS_END
};
static_assert(SFX_SLOT_IDS_END == SOUND_SLOT_COUNT);

// Play modes; get_slot_status answers 0 (silent), PLAY_ONCE or PLAY_LOOP.
constexpr int32_t PLAY_ONCE = 1;
constexpr int32_t PLAY_LOOP = 2;

// The mode of each slot's latest play (read and cleared by the flight recorder).
extern int32_t slot_play_log[MAX_SOUND_SLOTS];

// Playing, level, pitch and stopping of a slot, and the output mode the slots are mixed in.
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
