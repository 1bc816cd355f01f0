#include "core/config.h"

#include <cerrno>
#include <cstdio>

#include "core/fatal_error.h"
#include "platform/dosfile.h"
#include "sound/sound.h"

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
    &stick_type, &throttle_mode, &rudder_on_joystick2,
    &stick_x_min, &stick_x_centre, &stick_x_max,
    &stick_x_deadband_low, &stick_x_deadband_high, &stick_x_scale_low, &stick_x_scale_high,
    &stick_y_min, &stick_y_centre, &stick_y_max,
    &stick_y_deadband_low, &stick_y_deadband_high, &stick_y_scale_low, &stick_y_scale_high,
    &rudder_min, &rudder_centre, &rudder_max,
    &rudder_deadband_low, &rudder_deadband_high, &rudder_scale_low, &rudder_scale_high,
    &throttle_axis_min, &config_reserved_26, &throttle_axis_max,
    &config_reserved_28_36[0], &config_reserved_28_36[1], &config_reserved_28_36[2],
    &config_reserved_28_36[3], &config_reserved_28_36[4], &config_reserved_28_36[5],
    &config_reserved_28_36[6], &config_reserved_28_36[7], &config_reserved_28_36[8],
    &scenery_detail, &view_range_miles, &ground_shading, &no_blackouts, &no_damage,
    &unlimited_stores, &sound_output_mode, &config_reserved_44, &config_reserved_45,
    &midi_volume, &mod_volume, &engine_volume, &voice_volume, &wait_for_retrace,
    &beginner_mode, &engine_sound_on, &missile_camera, &instructor_on, &hint_bar_on,
    &text_box_pause_on, &effects_volume, &music_is_mod, &config_reserved_59,
    &mod_playlist_index, &xmi_playlist_index, &aircraft_detail,
};

namespace {

const char CONFIG_FILE_NAME[] = "config.dat";

// Writes every field, little-endian, through a temporary file renamed over config.dat, so a
// failed write leaves the old settings whole; a failure is fatal with the file's name.
void write_config_file()
{
    uint8_t bytes[4 * CONFIG_FIELD_COUNT];
    size_t n = 0;
    for (int32_t* field : CONFIG_FIELDS) {
        uint32_t v = static_cast<uint32_t>(*field);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes[n++] = static_cast<uint8_t>(v >> shift);
        }
    }
    int error = dos_replace_file(CONFIG_FILE_NAME, bytes, n);
    if (error != 0) {
        fatal_file_error(CONFIG_FILE_NAME, error);
    }
}

}  // namespace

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
        write_config_file();
    } else {
        // A short file leaves the fields beyond its end at their defaults.
        for (int32_t* field : CONFIG_FIELDS) {
            uint8_t bytes[4];
            if (std::fread(bytes, 1, 4, file) != 4) {
                break;
            }
            *field = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                                          (static_cast<uint32_t>(bytes[2]) << 16) |
                                          (static_cast<uint32_t>(bytes[3]) << 24));
        }
        std::fclose(file);
    }
    set_digital_output_mode(sound_output_mode);
    apply_sound_levels();
}

void save_config()
{
    write_config_file();
}
