// The sound-effect slots: every effect call of the program comes through here. The calls never
// fail; with timer-only sound or the output off they do nothing.
#include "sound/slots.h"

#include <cstring>

#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

// Holds the mode of each slot's latest play. play_sound_slot writes it before its volume check, so
// a play at volume 0 or less is still logged although nothing sounds.
int32_t slot_play_log[MAX_SOUND_SLOTS];

namespace {

// True when the output mode is off or the sound type is not digital. Plays, volume and pan
// changes, and pitch changes all do nothing in that case.
bool sound_off() { return digital_output_mode == OUTPUT_OFF || sound_type != SOUND_TYPE_DIGITAL; }

// Bounded by MAX_SOUND_SLOTS (30), not by sound_slot_count, so slots 25..29 also pass.
bool valid_slot(int slot) { return slot >= 0 && slot < MAX_SOUND_SLOTS; }

// Examples: -5 gives 0 and 300 gives 255.
int32_t clamp_volume(int32_t volume) { return volume < 0 ? 0 : (volume > 255 ? 255 : volume); }

}   // namespace

void play_sound_slot(int slot, int32_t mode, int32_t pan, int32_t volume)
{
    // A mode of PLAY_ONCE starts a one-shot voice; any other mode value starts a looping voice.
    if (sound_off() || !valid_slot(slot)) {
        return;
    }
    slot_play_log[slot] = mode;
    if (volume > 255) {
        volume = 255;
    }
    if (volume <= 0) {
        return;
    }
    // The level is the slot's base_volume scaled by volume/255 with integer division. For example,
    // base 200 and volume 128 give 200*128/255 = 100.
    int32_t v = static_cast<int32_t>(sound_slots[slot].base_volume) * volume / 255;
    start_voice(sound_slots[slot].buffer, sound_slots[slot].length, mode == PLAY_ONCE ? 1 : 0, v, pan, 0x10000, slot);
}

void set_slot_volume_pan(int slot, int32_t pan, int32_t volume)
{
    if (sound_off() || !valid_slot(slot)) {
        return;
    }
    // Unlike play_sound_slot, this scales by master_sfx_volume, not by the slot's base_volume. For
    // example, volume 300 is clamped to 255, and with master 128 that gives 255*128/255 = 128,
    // which pan_to_volumes then splits into left and right.
    int32_t v = clamp_volume(volume) * master_sfx_volume / 255;
    int16_t left = 0;
    int16_t right = 0;
    pan_to_volumes(v, pan, &left, &right);
    set_voice_left_volume_locked(slot, left);
    set_voice_right_volume_locked(slot, right);
}

int32_t get_slot_status(int slot)
{
    // While the mixer does not run nothing ends a voice: report every slot silent.
    if (sound_type != SOUND_TYPE_DIGITAL || mixer.running.load() == 0 || !valid_slot(slot)) {
        return 0;
    }
    // Unlike sound_off, this does not check the output mode, so voices can still be reported while
    // the output is OUTPUT_OFF.
    if (!is_voice_active(slot)) {
        return 0;
    }
    return is_voice_one_shot(slot) ? PLAY_ONCE : PLAY_LOOP;
}

void stop_sound_slot(int slot)
{
    // Slot 0 is skipped so that stopping effects leaves the MOD stream voice running.
    if (slot != SFX_MOD_STREAM && sound_type == SOUND_TYPE_DIGITAL) {
        stop_voice(slot);
    }
}

void stop_looping_slots()
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    // Starts at 1 so the MOD stream in slot 0 is left alone, and stops at sound_slot_count rather
    // than MAX_SOUND_SLOTS.
    for (int slot = 1; slot < sound_slot_count; ++slot) {
        if (get_slot_status(slot) == PLAY_LOOP) {
            stop_sound_slot(slot);
        }
    }
}

void stop_all_slots()
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    for (int slot = 1; slot < sound_slot_count; ++slot) {
        // Any non-zero status counts, so both one-shot and looping voices are stopped.
        if (get_slot_status(slot) != 0) {
            stop_sound_slot(slot);
        }
    }
}

void set_slot_base_volume(int slot, uint16_t volume)
{
    if (valid_slot(slot)) {
        // volume is unsigned, so only the upper bound of 255 needs clamping.
        sound_slots[slot].base_volume = static_cast<uint16_t>(volume > 255 ? 255 : volume);
    }
}

void set_master_sfx_volume(int32_t volume)
{
    master_sfx_volume = static_cast<uint16_t>(clamp_volume(volume));
    // Every slot, including those past sound_slot_count, takes the master level. This overwrites
    // any per-slot level set earlier through set_slot_base_volume.
    for (SoundSlot& slot : sound_slots) {
        slot.base_volume = master_sfx_volume;
    }
}

void set_slot_pitch(int slot, uint32_t step)
{
    if (sound_off()) {
        return;
    }
    set_voice_pitch_locked(slot, step);
}

uint32_t get_slot_pitch(int slot) { return get_voice_pitch_locked(slot); }

// Returns 1 when the requested mode is in effect. When the driver refuses stereo, the mode falls
// back to OUTPUT_MONO and 0 is returned. An unknown mode is stored as given, leaves the channel
// count unchanged and returns 0.
int set_digital_output_mode(int32_t mode)
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return 0;
    }
    // Slots, MOD music and the mixer are stopped before the channel count changes, and the mixer
    // is restarted afterwards in every case.
    stop_all_slots();
    stop_mod_music();
    stop_mixer();
    digital_output_mode = mode;
    int result = 0;
    // OUTPUT_OFF still configures a mono mixer; sound_off is what then blocks plays.
    if (mode == OUTPUT_OFF || mode == OUTPUT_MONO) {
        driver_set_stereo(0);
        set_mixer_channels(1);
        result = 1;
    } else if (mode == OUTPUT_STEREO || mode == OUTPUT_STEREO_SWAPPED) {
        if (driver_set_stereo(1)) {
            set_mixer_channels(2);
            result = 1;
        } else {
            digital_output_mode = OUTPUT_MONO;
            driver_set_stereo(0);
            set_mixer_channels(1);
        }
    }
    restart_mixer();
    return result;
}
