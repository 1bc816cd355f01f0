// The sound options menu: the music, effects, engine and voice volumes, the music source,
// stereo and reversed stereo, and the next song. Volumes, the output mode and the XMI music
// change the moment a button is used, MOD music too when the menu was opened in flight; OK
// stores the working copies into the settings and Cancel drops them without undoing what was
// already heard.
#include "frontend/sound_menu.h"

#include "core/config.h"
#include "core/system.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

namespace {
// The menu's buttons, as they stand on its picture.
enum SoundButton { MUSIC, EFFECTS, ENGINE, VOICE, MOD_SOURCE, STEREO, REVERSED, NEXT_SONG, OK, CANCEL };

// Each entry pairs a button id with its rectangle and keys; OK and Cancel answer to a second key
// each (Enter, Esc).
constexpr NamedButton SOUND_MENU[] = {
    {MUSIC, {5, 28, 107, 43, SCAN_M}},           {EFFECTS, {5, 44, 107, 59, SCAN_E}},
    {ENGINE, {5, 60, 107, 75, SCAN_G}},          {VOICE, {5, 76, 107, 91, SCAN_V}},
    {MOD_SOURCE, {8, 95, 18, 105, SCAN_D}},      {STEREO, {8, 109, 18, 119, SCAN_3}},
    {REVERSED, {22, 123, 32, 133, SCAN_R}},      {NEXT_SONG, {5, 152, 144, 171, SCAN_H}},
    {OK, {5, 172, 74, 191, SCAN_O, SCAN_ENTER}}, {CANCEL, {75, 172, 144, 191, SCAN_C, SCAN_ESC}},
};
// The code below indexes SOUND_MENU_BUTTONS and fired[] by SoundButton values (MOD_SOURCE, OK,
// CANCEL), so the table must stand in the enum's order.
static_assert(entries_in_id_order(SOUND_MENU, SOUND_MENU_BUTTON_COUNT));
}   // namespace

constexpr std::array<MenuButton, SOUND_MENU_BUTTON_COUNT> SOUND_MENU_BUTTONS = buttons_of(SOUND_MENU);
static_assert(every_button_has_a_key(SOUND_MENU_BUTTONS));

// Volumes run in a cycle of 11 values: 0 → 30 → 55 → 80 → … → 230 → 255 → 0. Stepping from 255
// turns the channel off rather than wrapping past the top.
int32_t step_sound_volume(int32_t volume)
{
    if (volume == 0) {
        return 30;
    }
    return volume == 255 ? 0 : add_wrapping(volume, 25);
}

// A single strip shows the music volume of whichever source is chosen. The stereo box is checked
// in both stereo modes; the reversed box only in the swapped one.
void draw_sound_options_values(int32_t midi, int32_t mod, int32_t effects, int32_t engine, int32_t voice,
                               int32_t source_is_mod, int32_t output_mode)
{
    draw_value_strip(111, 141, 31, 40, 115, 37, volume_strip(source_is_mod != 0 ? mod : midi));
    draw_value_strip(111, 141, 47, 56, 115, 53, volume_strip(effects));
    draw_value_strip(111, 141, 63, 72, 115, 69, volume_strip(engine));
    draw_value_strip(111, 141, 79, 88, 115, 85, volume_strip(voice));
    draw_check_box(SOUND_MENU_BUTTONS[MOD_SOURCE], source_is_mod);
    draw_check_box(SOUND_MENU_BUTTONS[STEREO], output_mode == OUTPUT_STEREO || output_mode == OUTPUT_STEREO_SWAPPED);
    draw_check_box(SOUND_MENU_BUTTONS[REVERSED], output_mode == OUTPUT_STEREO_SWAPPED);
}

namespace {

OptionMenuFrame sound_frame{"qzmenu12.pcx", 149, 196, 0, 0, {}, {}};

// A working copy of the sound settings. The devices hear each change at once, but the globals take
// the values only through store_sound on OK.
struct SoundSettings {
    int32_t midi, mod, effects, engine, voice, source_is_mod, output_mode, mod_song, xmi_song;
};

void store_sound(const SoundSettings& s)
{
    midi_volume = s.midi;
    mod_volume = s.mod;
    effects_volume = s.effects;
    engine_volume = s.engine;
    voice_volume = s.voice;
    music_is_mod = s.source_is_mod;
    sound_output_mode = s.output_mode;
    mod_playlist_index = s.mod_song;
    xmi_playlist_index = s.xmi_song;
}

void redraw(const SoundSettings& s)
{
    show_mouse_cursor(0);
    draw_sound_options_values(s.midi, s.mod, s.effects, s.engine, s.voice, s.source_is_mod, s.output_mode);
    show_mouse_cursor(1);
}

// The song of a play list at an index, or nothing when the list has no such entry.
void play_mod_song(int32_t index)
{
    if (index >= 0 && index < mod_playlist_count) {
        play_mod_music(mod_playlist[index]);
    }
}

void play_xmi_song(int32_t index)
{
    if (index >= 0 && index < xmi_playlist_count) {
        play_xmi_music(xmi_playlist[index]);
    }
}

// The MOD branch touches the player only when apply_music_now is set, while the XMI branch always
// does. From 0 the song starts at the new volume of 30; from 255 the volume drops to 0 and the
// music stops. Otherwise only the volume changes.
void step_music_volume(SoundSettings& s, int32_t apply_music_now)
{
    if (s.source_is_mod != 0) {
        const int32_t old = s.mod;
        s.mod = step_sound_volume(s.mod);
        if (apply_music_now == 0) {
            return;
        }
        if (old == 0) {
            play_mod_song(s.mod_song);
            set_mod_volume(30);
        } else if (old == 255) {
            set_mod_volume(0);
            stop_mod_music();
        } else {
            set_mod_volume(s.mod);
        }
        return;
    }
    const int32_t old = s.midi;
    s.midi = step_sound_volume(s.midi);
    if (old == 0) {
        play_xmi_song(s.xmi_song);
        set_xmi_volume(30);
    } else if (old == 255) {
        set_xmi_volume(0);
        stop_xmi_music();
    } else {
        set_xmi_volume(s.midi);
    }
}

// Effects go to every slot from SFX_RADIO_CLIP to SFX_SELECT except the afterburner and engine,
// which follow the engine volume instead.
void set_effects_base_volume(int32_t volume)
{
    for (int slot = SFX_RADIO_CLIP; slot <= SFX_SELECT; ++slot) {
        if (slot != SFX_AFTERBURNER && slot != SFX_ENGINE) {
            set_slot_base_volume(slot, static_cast<uint16_t>(volume));
        }
    }
}

// A new output mode. A device that refuses stereo plays in mono; only a device without
// digital output ends with the output off.
int32_t apply_output_mode(int32_t mode)
{
    // The mode returned is the one the device took, so the check boxes and the stored setting show
    // what is really heard. For example, stereo refused but mono accepted gives OUTPUT_MONO.
    if (set_digital_output_mode(mode) != 0) {
        return mode;
    }
    if (mode != OUTPUT_MONO && set_digital_output_mode(OUTPUT_MONO) != 0) {
        return OUTPUT_MONO;
    }
    set_digital_output_mode(OUTPUT_OFF);
    return OUTPUT_OFF;
}

// Stereo switches between mono and stereo (off, too, goes to mono); reversed swaps the two
// channels of stereo and leaves the other modes as they are. MOD music that plays in flight
// is started again afterwards, since a mode change stops it.
void change_output_mode(SoundSettings& s, int32_t apply_music_now, bool reversed)
{
    // MOD music is restarted only if it was stopped here: in flight, with MOD as source and its
    // volume not 0.
    const bool mod_playing = apply_music_now != 0 && s.source_is_mod != 0 && s.mod != 0;
    if (mod_playing) {
        stop_mod_music();
    }
    int32_t mode = s.output_mode;
    if (reversed) {
        // Mono and off pass through unchanged but are still sent to the device by
        // apply_output_mode.
        mode = mode == OUTPUT_STEREO ? OUTPUT_STEREO_SWAPPED : (mode == OUTPUT_STEREO_SWAPPED ? OUTPUT_STEREO : mode);
    } else {
        // Stereo, swapped stereo and off all go to mono; only mono goes to stereo.
        mode = mode == OUTPUT_MONO ? OUTPUT_STEREO : OUTPUT_MONO;
    }
    s.output_mode = apply_output_mode(mode);
    if (mod_playing) {
        play_mod_song(s.mod_song);
    }
}

void next_song(SoundSettings& s, int32_t apply_music_now)
{
    // The reference picks the play-list index of the current source, so the step below lands in
    // the right field.
    int32_t& index = s.source_is_mod != 0 ? s.mod_song : s.xmi_song;
    const int32_t count = s.source_is_mod != 0 ? mod_playlist_count : xmi_playlist_count;
    // Wraps to the first song at the end: with 3 songs, index 2 becomes 0. With an empty list the
    // index becomes 0 and play_*_song plays nothing.
    index = index + 1 >= count ? 0 : index + 1;
    if (apply_music_now != 0) {
        if (s.source_is_mod != 0) {
            play_mod_song(index);
        } else {
            play_xmi_song(index);
        }
    }
}

}   // namespace

// The menu works on a copy taken from the globals. Each pass reads every button once; action
// buttons take effect and redraw at once, and the loop ends only when OK or Cancel closes the
// menu.
void run_sound_options_menu(int32_t apply_music_now)
{
    show_mouse_cursor(0);
    SoundSettings s{midi_volume,  mod_volume,        effects_volume,     engine_volume,     voice_volume,
                    music_is_mod, sound_output_mode, mod_playlist_index, xmi_playlist_index};
    begin_option_menu_frame(sound_frame, true);
    draw_sound_options_values(s.midi, s.mod, s.effects, s.engine, s.voice, s.source_is_mod, s.output_mode);
    show_option_menu_frame(sound_frame);

    for (;;) {
        int32_t fired[SOUND_MENU_BUTTON_COUNT];
        read_menu_buttons(SOUND_MENU_BUTTONS, fired);
        // Only the action buttons up to NEXT_SONG are handled here. Several fired in one pass each
        // act in the enum's order, each followed by its own redraw and finish_menu_action.
        for (int b = MUSIC; b <= NEXT_SONG; ++b) {
            if (fired[b] == 0) {
                continue;
            }
            switch (b) {
            case MUSIC: step_music_volume(s, apply_music_now); break;
            case EFFECTS:
                s.effects = step_sound_volume(s.effects);
                set_effects_base_volume(s.effects);
                break;
            case ENGINE: {
                const int32_t old = s.engine;
                s.engine = step_sound_volume(s.engine);
                // Stepping from 0 switches engine sound on; the step from 255 to 0 switches it
                // off.
                if (old == 0) {
                    engine_sound_on = 1;
                } else if (s.engine == 0) {
                    engine_sound_on = 0;
                }
                set_slot_base_volume(SFX_AFTERBURNER, static_cast<uint16_t>(s.engine));
                set_slot_base_volume(SFX_ENGINE, static_cast<uint16_t>(s.engine));
                break;
            }
            case VOICE:
                s.voice = step_sound_volume(s.voice);
                set_slot_base_volume(SFX_VOICE_CLIP, static_cast<uint16_t>(s.voice));
                break;
            case MOD_SOURCE:
                // Flips between 0 and 1. In flight both players stop, and only the newly chosen
                // source resumes, and only if its volume is not 0.
                s.source_is_mod = 1 - s.source_is_mod;
                if (apply_music_now != 0) {
                    stop_mod_music();
                    stop_xmi_music();
                    if (s.source_is_mod != 0 && s.mod != 0) {
                        play_mod_song(s.mod_song);
                    } else if (s.source_is_mod == 0 && s.midi != 0) {
                        play_xmi_song(s.xmi_song);
                    }
                }
                break;
            case STEREO:
            case REVERSED: change_output_mode(s, apply_music_now, b == REVERSED); break;
            default: next_song(s, apply_music_now); break;
            }
            redraw(s);
            finish_menu_action(SOUND_MENU_BUTTONS[b]);
        }
        // The store comes before the close test so that OK commits the copy. Cancel leaves the
        // globals as they were, though the devices keep what was changed.
        if (fired[OK] != 0) {
            store_sound(s);
        }
        if (menu_closed_by_ok_or_cancel(SOUND_MENU_BUTTONS[OK], fired[OK], SOUND_MENU_BUTTONS[CANCEL], fired[CANCEL])) {
            break;
        }
    }
    close_option_menu_frame(sound_frame);
}
