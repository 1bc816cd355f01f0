#include "core/flight_loop.h"

#include <cstdio>

#include "cockpit/cockpit_view.h"
#include "cockpit/overlays.h"
#include "core/ai_steering.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/designation.h"
#include "core/flight_checks.h"
#include "core/flight_keys.h"
#include "core/flight_model.h"
#include "core/frame_time.h"
#include "core/instructor.h"
#include "core/instructor_state.h"
#include "core/joystick_axes.h"
#include "core/lessons.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "core/weapon_release.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/rasteriser.h"
#include "render/sky.h"
#include "render/world_cells.h"
#include "replay/flight_recorder.h"
#include "sound/timer_hook.h"

int32_t back_page = 1;
// The player missile slot the missile camera follows; -1 none.
int32_t missile_camera_slot = -1;

void reset_flight_loop_state()
{
    back_page = 1;
    missile_camera_slot = -1;
}

namespace {

constexpr int FADE_IN_LEVEL = 63;

void limit_drawing_to_view() { set_clip_rect(0, 319, 1, view_bottom_row); }

// Sky, stars and the world of the frame on the draw page.
void draw_world()
{
    limit_drawing_to_view();
    draw_horizon();
    if (not_midday != 0) {
        draw_star_field();
    }
    render_world_cells();
}

void black_top_row()
{
    set_color(0);
    move_to(0, 0);
    line_to(319, 0);
}

void copy_shown_page_to_active() { copy_page(get_visual_page(), get_active_page()); }

// The first frame, faded in from the black palette prepare_flight left. The flight checks
// start every run of the flight loop from 0. The keys pressed before the picture begins to fade
// in are forgotten (a key still held is latched again at once, as after every clear); a key
// pressed from then on is the flight's, tapped or held, and acts in its first frames.
void start_flight()
{
    reset_flight_checks();
    end_flight = 0;
    set_active_page(1);
    set_draw_page(1);
    set_visual_page(0);

    draw_world();
    draw_cockpit_view();

    copy_page(1, 0);
    set_clip_rect(0, 319, 0, 239);
    set_active_page(1);
    black_top_row();
    set_active_page(0);
    black_top_row();
    limit_drawing_to_view();

    clear_key_events();
    blackout_level = FADE_IN_LEVEL;
    while (blackout_level > -1) {
        update_sky_palette();
        --blackout_level;
    }

    copy_shown_page_to_active();
    flip_flight_pages();
    copy_shown_page_to_active();

    if (player_y >= -6) {
        request_radio_message(RADIO_TAKEOFF_CLEARANCE);
        lesson_phase = LESSON_TAKEOFF;
    } else {
        lesson_phase = LESSON_WAYPOINTS;
    }
    copy_shown_page_to_active();

    last_frame_tick = game_ticks.load();
    sam_launch_hold_tick = 0;
    start_flight_recorder();
    mission_scored = 1;
}

void show_eject_status()
{
    char text[96];
    const long long altitude = -static_cast<long long>(view_camera.y);
    std::snprintf(text, sizeof text, "VIEW: EJECT   ALTITUDE: %lld FT   STATUS: JUST PLAIN HAPPY TO BE ALIVE!",
                  altitude);
    draw_instructor_hint(text);
}

void abort_on_ctrl_c()
{
    if (key_down_table[SCAN_CTRL] != 0 && key_down_table[SCAN_C] != 0) {
        flight_aborted = 1;
        end_flight = 1;
    }
}

void check_crash()
{
    if (crashed != 0 && ejected == 0) {
        screen_shake = 0;
        play_sound_at_player();
        end_flight = 1;
    }
}

// After a cockpit or rear-view palette switch the sky palette waits one frame,
// and the next frame uploads the whole new palette and rebuilds the sky colours.
void update_palette()
{
    if (frame_time_reset == 1) {
        frame_time_reset = 2;
        return;
    }
    if (frame_time_reset == 2) {
        frame_time_reset = 0;
        set_dac_range(0, 256, game_palette);
        sky_palette_dirty = 1;
    }
    update_sky_palette();
}

void draw_cockpit_panel()
{
    if (cockpit_panel_shown == 0) {
        return;
    }
    if (view_mode == VIEW_COCKPIT) {
        draw_cockpit_view();
    } else if (view_mode == VIEW_REAR) {
        apply_overlay(REAR_VIEW_TAIL_PLANES);
    }
}

}   // namespace

void flip_flight_pages()
{
    back_page = 1 - back_page;
    set_active_page(back_page);
    set_draw_page(back_page);
    set_visual_page(1 - back_page);
}

void fly_mission()
{
    start_flight();
    for (;;) {
        if (no_damage != 0 || unlimited_stores != 0) {
            mission_scored = 0;
        }
        update_radio_messages();
        if (view_mode == VIEW_EJECT) {
            show_eject_status();
        }
        flip_flight_pages();
        call_wingmen_home();
        measure_frame_time();
        update_blackout();
        fire_pressed = 0;
        read_stick_input();
        handle_flight_keys();
        apply_control_response();
        update_damage_timers();
        take_fire_request();
        apply_ejection_controls();
        abort_on_ctrl_c();
        release_weapons();
        update_player_flight_model();
        sound_warning_tone();
        update_ai_aircraft();
        scan_ground_threats();
        check_crash();
        set_up_view_camera();
        update_positional_sounds();
        update_radar_lock();
        designate_target();
        draw_world();
        if (end_flight != 0) {
            return;   // the frame just drawn is never shown
        }
        sequence_waypoints();
        update_screen_shake();
        update_palette();
        record_flight_snapshot();
        draw_cockpit_panel();
        limit_drawing_to_view();
        warn_pull_up();
        update_flight_instructor();
        if (end_flight != 0) {
            return;
        }
    }
}
