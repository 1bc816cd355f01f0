// The sound-effect slots: slot number = mixer voice number. Each plays its clip once or in a
// loop with a volume, a pan and a pitch; the flight recorder reads what was started.
#pragma once

#include <cstdint>

#include "sound/sound_system.h"   // MAX_SOUND_SLOTS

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
