#include "core/config.h"

#include <cerrno>
#include <cstdio>

#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "core/system.h"
#include "platform/dosfile.h"
#include "platform/little_endian.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

int32_t stick_type, throttle_mode, rudder_on_joystick2;
int32_t stick_x_min, stick_x_centre, stick_x_max;
int32_t stick_x_deadband_low, stick_x_deadband_high, stick_x_scale_low, stick_x_scale_high;
int32_t stick_y_min, stick_y_centre, stick_y_max;
int32_t stick_y_deadband_low, stick_y_deadband_high, stick_y_scale_low, stick_y_scale_high;
int32_t rudder_min, rudder_centre, rudder_max;
int32_t rudder_deadband_low, rudder_deadband_high, rudder_scale_low, rudder_scale_high;
int32_t throttle_axis_min, throttle_axis_max;
int32_t scenery_detail, view_range_miles, ground_shading, no_blackouts, no_damage, unlimited_stores;
int32_t sound_output_mode, midi_volume, mod_volume, engine_volume, voice_volume, wait_for_retrace;
int32_t beginner_mode, engine_sound_on, missile_camera, instructor_on, hint_bar_on, text_box_pause_on;
int32_t effects_volume, music_is_mod, mod_playlist_index, xmi_playlist_index, aircraft_detail;
int32_t config_reserved_26;
int32_t config_reserved_28_36[9];
int32_t config_reserved_44, config_reserved_45, config_reserved_59;

int32_t* const CONFIG_FIELDS[CONFIG_FIELD_COUNT] = {
    &stick_type,
    &throttle_mode,
    &rudder_on_joystick2,
    &stick_x_min,
    &stick_x_centre,
    &stick_x_max,
    &stick_x_deadband_low,
    &stick_x_deadband_high,
    &stick_x_scale_low,
    &stick_x_scale_high,
    &stick_y_min,
    &stick_y_centre,
    &stick_y_max,
    &stick_y_deadband_low,
    &stick_y_deadband_high,
    &stick_y_scale_low,
    &stick_y_scale_high,
    &rudder_min,
    &rudder_centre,
    &rudder_max,
    &rudder_deadband_low,
    &rudder_deadband_high,
    &rudder_scale_low,
    &rudder_scale_high,
    &throttle_axis_min,
    &config_reserved_26,
    &throttle_axis_max,
    &config_reserved_28_36[0],
    &config_reserved_28_36[1],
    &config_reserved_28_36[2],
    &config_reserved_28_36[3],
    &config_reserved_28_36[4],
    &config_reserved_28_36[5],
    &config_reserved_28_36[6],
    &config_reserved_28_36[7],
    &config_reserved_28_36[8],
    &scenery_detail,
    &view_range_miles,
    &ground_shading,
    &no_blackouts,
    &no_damage,
    &unlimited_stores,
    &sound_output_mode,
    &config_reserved_44,
    &config_reserved_45,
    &midi_volume,
    &mod_volume,
    &engine_volume,
    &voice_volume,
    &wait_for_retrace,
    &beginner_mode,
    &engine_sound_on,
    &missile_camera,
    &instructor_on,
    &hint_bar_on,
    &text_box_pause_on,
    &effects_volume,
    &music_is_mod,
    &config_reserved_59,
    &mod_playlist_index,
    &xmi_playlist_index,
    &aircraft_detail,
};

namespace {

const char CONFIG_FILE_NAME[] = "config.dat";

// Writes every field, little-endian, through a temporary file renamed over config.dat, so a
// failed write leaves the old settings whole. Settings that cannot be saved live on in memory
// for this session; the exit says that they were not saved.
void write_config_file()
{
    uint8_t bytes[4 * CONFIG_FIELD_COUNT];
    for (size_t k = 0; k < CONFIG_FIELD_COUNT; ++k) {
        store_le32(bytes, 4 * k, static_cast<uint32_t>(*CONFIG_FIELDS[k]));
    }
    save_player_file(CONFIG_FILE_NAME, bytes, sizeof bytes);
}

// The values a setting may take: low to high in steps of step.
struct SettingRange {
    int32_t* field;
    const char* name;
    int32_t low, high, step;
};

const SettingRange SETTING_RANGES[] = {
    {&stick_type, "stick type", 0, 5, 1},
    {&throttle_mode, "throttle mode", 0, 2, 1},
    {&rudder_on_joystick2, "rudder pedals", 0, 1, 1},
    {&scenery_detail, "scenery detail", 1, 3, 1},
    {&view_range_miles, "view range", 5, 25, 5},
    {&ground_shading, "ground shading", 0, 1, 1},
    {&no_blackouts, "no blackouts", 0, 1, 1},
    {&no_damage, "no damage", 0, 1, 1},
    {&unlimited_stores, "unlimited stores", 0, 1, 1},
    {&sound_output_mode, "sound output", OUTPUT_OFF, OUTPUT_STEREO_SWAPPED, 1},
    {&midi_volume, "XMI music volume", 0, 255, 1},
    {&mod_volume, "MOD music volume", 0, 255, 1},
    {&engine_volume, "engine volume", 0, 255, 1},
    {&voice_volume, "voice volume", 0, 255, 1},
    {&wait_for_retrace, "wait for retrace", 0, 1, 1},
    {&beginner_mode, "beginner mode", 0, 1, 1},
    {&missile_camera, "missile camera", 0, 1, 1},
    {&instructor_on, "instructor", 0, 1, 1},
    {&hint_bar_on, "hint bar", 0, 1, 1},
    {&text_box_pause_on, "text box pause", 0, 1, 1},
    {&effects_volume, "effects volume", 0, 255, 1},
    {&music_is_mod, "MOD music", 0, 1, 1},
    {&mod_playlist_index, "MOD song", 0, MOD_PLAYLIST_SIZE - 1, 1},
    {&xmi_playlist_index, "XMI song", 0, XMI_PLAYLIST_SIZE - 1, 1},
    {&aircraft_detail, "aircraft detail", 1, 3, 1},
};

// Every setting with a range is held to it: one out of range takes its default, and, when
// `tell`, one line on the error output names it. The calibration's raw counts and the
// reserved fields are kept as they are.
void check_settings(bool tell)
{
    int32_t values[CONFIG_FIELD_COUNT];
    for (int k = 0; k < CONFIG_FIELD_COUNT; ++k) {
        values[k] = *CONFIG_FIELDS[k];
    }
    reset_config_defaults();
    for (int k = 0; k < CONFIG_FIELD_COUNT; ++k) {
        const int32_t default_value = *CONFIG_FIELDS[k];
        *CONFIG_FIELDS[k] = values[k];
        for (const SettingRange& range : SETTING_RANGES) {
            const int32_t v = values[k];
            if (range.field == CONFIG_FIELDS[k] &&
                (v < range.low || v > range.high || (v - range.low) % range.step != 0)) {
                if (tell) {
                    std::fprintf(stderr, "%s: %s %ld is out of range; %ld is used\n", CONFIG_FILE_NAME, range.name,
                                 static_cast<long>(v), static_cast<long>(default_value));
                }
                *CONFIG_FIELDS[k] = default_value;
            }
        }
    }
}

}   // namespace

void reset_config_defaults()
{
    for (int32_t* field : CONFIG_FIELDS) {
        *field = 0;
    }
    scenery_detail = 3;
    view_range_miles = 10;
    ground_shading = 1;
    no_blackouts = 1;
    no_damage = 1;
    unlimited_stores = 1;
    sound_output_mode = OUTPUT_STEREO;
    config_reserved_44 = 0;
    config_reserved_45 = 255;
    midi_volume = 255;
    mod_volume = 130;
    engine_volume = 255;
    voice_volume = 255;
    wait_for_retrace = 1;
    beginner_mode = 1;
    engine_sound_on = 1;
    missile_camera = 1;
    instructor_on = 1;
    hint_bar_on = 1;
    text_box_pause_on = 1;
    effects_volume = 255;
    music_is_mod = 0;
    config_reserved_59 = 1;
    mod_playlist_index = 0;
    xmi_playlist_index = 0;
    aircraft_detail = 3;
}

void apply_sound_levels()
{
    set_xmi_volume(midi_volume);
    set_mod_volume(mod_volume);
    engine_sound_on = engine_volume != 0 ? 1 : 0;
    set_slot_base_volume(SFX_VOICE_CLIP, static_cast<uint16_t>(voice_volume));
    set_slot_base_volume(SFX_AFTERBURNER, static_cast<uint16_t>(engine_volume));
    set_slot_base_volume(SFX_ENGINE, static_cast<uint16_t>(engine_volume));
    for (int slot = SFX_RADIO_CLIP; slot <= SFX_SELECT; ++slot) {
        if (slot != SFX_AFTERBURNER && slot != SFX_ENGINE) {
            set_slot_base_volume(slot, static_cast<uint16_t>(effects_volume));
        }
    }
}

void load_config()
{
    reset_config_defaults();
    std::FILE* file = dos_open(CONFIG_FILE_NAME, DOS_READ);
    if (file == nullptr) {
        // Only a missing file is made afresh; one that is there but cannot be read (a
        // directory, no read permission) is never written over unseen.
        if (errno != ENOENT) {
            fatal_file_error(CONFIG_FILE_NAME, errno);
        }
        write_config_file();
    } else {
        uint8_t bytes[CONFIG_FILE_BYTES + 1];
        errno = 0;
        const size_t got = std::fread(bytes, 1, sizeof bytes, file);
        const int error = std::ferror(file) != 0 ? errno : 0;
        std::fclose(file);
        if (error != 0) {
            fatal_file_error(CONFIG_FILE_NAME, error);
        }
        // A short file leaves the fields beyond its end at their defaults.
        for (size_t k = 0; k < CONFIG_FIELD_COUNT && 4 * k + 4 <= got; ++k) {
            *CONFIG_FIELDS[k] = load_le_s32(bytes, 4 * k);
        }
        // A file of another size is not a settings file as written: the one line about it says
        // so, and its fields out of range take their defaults without a line each. It goes aside
        // whole before the settings taken from it are written back. One that cannot be replaced
        // or kept aside is held as it is; the settings live in memory for this run. A settings
        // file as written that no save could replace is named now, not only at exit.
        const bool whole = got == CONFIG_FILE_BYTES;
        check_settings(whole);
        if (whole) {
            tell_if_no_save_can_replace(CONFIG_FILE_NAME);
        } else if (keep_file_aside(CONFIG_FILE_NAME, "not a settings file of 248 bytes")) {
            write_config_file();
        }
    }
    set_digital_output_mode(sound_output_mode);
    apply_sound_levels();
}

void save_config() { write_config_file(); }
