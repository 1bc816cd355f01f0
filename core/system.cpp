/*
 * Brings the whole system up once at start and takes it down at exit. initialise_system saves
 * interrupt 0x1C and hooks control_tick_isr. It then detects the joysticks and drops the settings
 * that need a missing stick, loads the aircraft model and mission list, and sets the drawing state
 * and the game clock. It finishes by building the music lists, requiring the two MOD files and
 * preparing the interface bitmaps. shut_down_system reverses the hook, sound and keyboard handler.
 * Because the control tick is already running when the settings are corrected, changes it reads
 * are made with interrupts disabled.
 */
#include "core/system.h"

#include <cstdio>
#include <cstring>

#include "cockpit/overlays.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/polygon_model.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

// Read back by restore_tick_vector, and only while 0x1C still holds control_tick_isr.
InterruptHandler saved_tick_vector;
int32_t calibrating;
int32_t joystick1_present;
int32_t joystick2_present;
uint8_t black_palette[768];
// Each name is at most 12 characters plus its terminator; snprintf cuts longer ones.
char xmi_playlist[XMI_PLAYLIST_SIZE][PLAYLIST_NAME_BYTES];
int32_t xmi_playlist_count;
char mod_playlist[MOD_PLAYLIST_SIZE][PLAYLIST_NAME_BYTES];
int32_t mod_playlist_count;

namespace {

const char* const XMI_SONGS[XMI_PLAYLIST_SIZE] = {
    "STARMAN.XMI",  "AFTRBRNR.XMI", "PUMP-UP.XMI", "RIRAVIVA.XMI",
    "CONTRAIL.XMI", "FUNKYAIR.XMI", "SAILING.XMI", "ENFORCER.XMI",
};

// A nonzero result from dos_find_first means no file was found, which is fatal with the missing
// message. The size must match exactly, or the corrupted message is fatal.
void check_mod_file(const char* name, uint32_t size, const char* missing, const char* corrupted)
{
    DosFindData found{};
    if (dos_find_first(name, &found) != 0) {
        fatal_error(missing);
    }
    if (found.size != size) {
        fatal_error(corrupted);
    }
}

}   // namespace

KeyDownTable* keyboard_state_table() { return &key_down_table; }

void restore_tick_vector()
{
    disable_interrupts();
    // If the vector no longer points at control_tick_isr, it is left as it is, so a handler
    // installed after ours is not overwritten.
    if (dos_get_vector(0x1C) == control_tick_isr) {
        dos_set_vector(0x1C, saved_tick_vector);
    }
    enable_interrupts();
}

void build_music_lists()
{
    // Every "*.MOD" of the directory; the directory search returns only names that fit 8.3,
    // and the list stops at its 50 entries.
    mod_playlist_count = 0;
    DosFindData found{};
    // The search stops at the first nonzero find result or when 50 names are stored, whichever
    // comes first. With no MOD files the count stays 0 and the index is reset to 0 below.
    for (int more = dos_find_first("*.MOD", &found); more == 0 && mod_playlist_count < MOD_PLAYLIST_SIZE;
         more = dos_find_next(&found)) {
        std::snprintf(mod_playlist[mod_playlist_count], PLAYLIST_NAME_BYTES, "%s", found.name);
        ++mod_playlist_count;
    }
    for (int i = 0; i < XMI_PLAYLIST_SIZE; ++i) {
        std::snprintf(xmi_playlist[i], PLAYLIST_NAME_BYTES, "%s", XMI_SONGS[i]);
    }
    xmi_playlist_count = XMI_PLAYLIST_SIZE;
    // The song indexes are settings: a stored index outside its list starts it again.
    if (mod_playlist_index < 0 || mod_playlist_index >= mod_playlist_count) {
        // With an empty list the index becomes 0 even though no entry 0 exists.
        mod_playlist_index = 0;
    }
    if (xmi_playlist_index < 0 || xmi_playlist_index >= xmi_playlist_count) {
        xmi_playlist_index = 0;
    }
}

void check_required_mod_files()
{
    check_mod_file("KICKIN.MOD", KICKIN_MOD_BYTES, "KICKIN.MOD file missing.", "KICKIN.MOD file is corrupted.");
    check_mod_file("COOL2.MOD", COOL2_MOD_BYTES, "COOL2.MOD file missing.", "COOL2.MOD file is corrupted.");
}

void initialise_system()
{
    calibrating = 0;

    disable_interrupts();
    // Must be saved before the hook is installed, or restore_tick_vector would have nothing to put
    // back.
    saved_tick_vector = dos_get_vector(0x1C);
    dos_set_vector(0x1C, control_tick_isr);
    enable_interrupts();

    clear_key_events();
    wait_clock_ticks(3);

    // init_joystick returning 0 means the stick is present.
    joystick1_present = init_joystick(1) == 0 ? 1 : 0;
    joystick2_present = init_joystick(2) == 0 ? 1 : 0;
    if (joystick1_present == 0) {
        stick_type = 0;
    }
    // Throttle layout 2 needs the second stick; without it, the layout falls back to 0.
    if (joystick2_present == 0 && throttle_mode == 2) {
        disable_interrupts();   // the control tick, installed above, reads the layout
        throttle_mode = 0;
        enable_interrupts();
    }
    // Rudder on the second stick also needs an X reading from it; -1 means there is none.
    if (joystick2_present == 0 || read_joystick_x(2) == -1) {
        rudder_on_joystick2 = 0;
    }

    missile_camera_slot = -1;
    load_aircraft_model("f-18.3dm");
    load_combat_mission_list();

    set_transparent_color(0, 1);
    set_transparency_mask(1);
    set_clip_rect(0, 319, 0, 239);

    std::memset(black_palette, 0, sizeof black_palette);
    // 38,400 ticks, 300 s at 128 ticks a second.
    game_ticks.store(START_GAME_TICKS);

    build_music_lists();
    check_required_mod_files();
    set_retrace_wait(wait_for_retrace);
    cut_interface_bitmaps();
    load_cockpit_overlays();
}

void shut_down_system()
{
    restore_tick_vector();
    shutdown_sound_system();
    set_keyboard_handler(0);
}

void reset_system_state()
{
    // The vector becomes null as well, so a later restore_tick_vector would put back nothing
    // useful until initialise_system runs again.
    saved_tick_vector = nullptr;
    calibrating = 0;
    joystick1_present = joystick2_present = 0;
    std::memset(black_palette, 0, sizeof black_palette);
    std::memset(xmi_playlist, 0, sizeof xmi_playlist);
    std::memset(mod_playlist, 0, sizeof mod_playlist);
    xmi_playlist_count = mod_playlist_count = 0;
}
