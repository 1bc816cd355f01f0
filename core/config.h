// The player's settings and the controls calibration, kept in config.dat: 62 little-endian
// int32 values without a header (248 bytes), in the order of CONFIG_FIELDS.
#pragma once

#include <cstdint>

constexpr int CONFIG_FIELD_COUNT = 62;
constexpr int CONFIG_FILE_BYTES = CONFIG_FIELD_COUNT * 4;

// Fields 1 to 3: control devices.
extern int32_t stick_type;            // 0 keyboard; 1..5 joystick kinds
extern int32_t throttle_mode;         // 0, 1 keyboard layouts; 2 throttle axis on joystick 2 y
extern int32_t rudder_on_joystick2;   // rudder pedals on joystick 2 x
// Fields 4 to 27: ControlCalibration (raw joystick counts).
extern int32_t stick_x_min, stick_x_centre, stick_x_max;
extern int32_t stick_x_deadband_low, stick_x_deadband_high, stick_x_scale_low, stick_x_scale_high;
extern int32_t stick_y_min, stick_y_centre, stick_y_max;
extern int32_t stick_y_deadband_low, stick_y_deadband_high, stick_y_scale_low, stick_y_scale_high;
extern int32_t rudder_min, rudder_centre, rudder_max;
extern int32_t rudder_deadband_low, rudder_deadband_high, rudder_scale_low, rudder_scale_high;
extern int32_t throttle_axis_min;
extern int32_t throttle_axis_max;
// Fields 37 to 62.
extern int32_t scenery_detail;     // 1..3
extern int32_t view_range_miles;   // 5, 10, 15, 20, 25
extern int32_t ground_shading;
extern int32_t no_blackouts;
extern int32_t no_damage;
extern int32_t unlimited_stores;
extern int32_t sound_output_mode;   // OUTPUT_OFF .. OUTPUT_STEREO_SWAPPED
extern int32_t midi_volume;         // 0..255
extern int32_t mod_volume;
extern int32_t engine_volume;
extern int32_t voice_volume;
extern int32_t wait_for_retrace;
extern int32_t beginner_mode;
extern int32_t engine_sound_on;
extern int32_t missile_camera;
extern int32_t instructor_on;
extern int32_t hint_bar_on;
extern int32_t text_box_pause_on;
extern int32_t effects_volume;
extern int32_t music_is_mod;
extern int32_t mod_playlist_index;
extern int32_t xmi_playlist_index;
extern int32_t aircraft_detail;   // 1..3
// Fields without a meaning, written and read back as they are: 26, 28 to 36, 44, 45, 59.
extern int32_t config_reserved_26;
extern int32_t config_reserved_28_36[9];
extern int32_t config_reserved_44;
extern int32_t config_reserved_45;
extern int32_t config_reserved_59;

// The 62 settings in file order.
extern int32_t* const CONFIG_FIELDS[CONFIG_FIELD_COUNT];

// Every setting to its default (the calibration and most reserved fields 0).
void reset_config_defaults();
// Defaults, then config.dat over them (created with the defaults when missing); applies the
// sound settings. A setting out of its range takes its default, named in a line on the error
// output. A file of another size than 248 bytes is read as far as it goes (its settings out of
// range take their defaults without a line each), a copy of it kept aside (said in a line) and
// written again; one that cannot be replaced, or of which no copy can be kept, is held as it is
// and never saved over this run (said in a line, and the exit says so). A file of 248 bytes
// that no save could replace is named in a line (tell_if_no_save_can_replace). One that cannot
// be read is fatal "%s: %s".
void load_config();
// Writes the 62 settings to config.dat (replacing it whole). Settings that cannot be saved are
// not fatal: the exit names the file and the cause (report_unsaved_files).
void save_config();
// The sound levels of the settings: XMI and MOD volumes, engine_sound_on and the slot base
// volumes (not the output mode).
void apply_sound_levels();
