/*
 * Sets up a headless machine holding the cockpit page and aircraft model, then draws single frames
 * of the 3-D view and cockpit from a Scene. start_scene_machine must run first: it enters the game
 * directory, loads the model and overlays, and puts the cockpit picture on the hidden page.
 * draw_scene_view copies the scene's settings and aircraft pose into the flight globals and
 * renders the view. It reloads the map and palette only when time of day, weather or haze change.
 * draw_scene_cockpit draws over the view, using panel_on_page to know whether page 0 still holds
 * the lower panel rows, and scene_picture reads page 0 out as RGB.
 */
#include "tools/render3d/scene.h"

#include <unistd.h>

#include <cstring>

#include "cockpit/cockpit_view.h"
#include "cockpit/displays.h"
#include "cockpit/lamps.h"
#include "cockpit/overlays.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/polygon_model.h"
#include "render/rasteriser.h"
#include "render/sky.h"
#include "render/world_cells.h"
#include "replay/replay_player.h"

namespace {

// Starting at -1 makes the first load_scene_world call always load, since haze is a uint8_t and
// can never equal -1.
int32_t loaded_time = -1, loaded_weather = -1, loaded_haze = -1;
// Cleared by every frame without the full cockpit, so the next cockpit frame copies the panel rows
// back from the hidden page.
bool panel_on_page = false;   // page 0 holds the lower panel rows

// The cockpit page as a flight starts it: the picture, a loadout on the stores page, the
// navigation page on the left display, the lamps and the weapon label.
void put_up_cockpit_page()
{
    set_active_page(COCKPIT_PAGE);
    show_pcx_file("cockpit.pcx", 1);
    // The hidden page is the source that restore_rect_from_hidden later copies the panel rows
    // from.
    set_hidden_page(COCKPIT_PAGE);
    back_page = 0;
    set_active_page(0);
    station_weapon_type[0] = WEAPON_M61_GUN;
    station_count[0] = GUN_ROUNDS_AT_START;
    // One row per station, weapon then count: the gun at station 0, then rows that mirror each
    // other about the fuel tank at station 5.
    static const int32_t LOADOUT[STATION_COUNT][2] = {{WEAPON_M61_GUN, GUN_ROUNDS_AT_START},
                                                      {WEAPON_AIM9M, 1},
                                                      {WEAPON_AIM7M, 1},
                                                      {WEAPON_MK82, 4},
                                                      {WEAPON_AGM65F, 1},
                                                      {WEAPON_EXT_FUEL_TANK, 1},
                                                      {WEAPON_AGM65F, 1},
                                                      {WEAPON_MK82, 4},
                                                      {WEAPON_AIM7M, 1},
                                                      {WEAPON_AIM9M, 1}};
    for (int s = 0; s < STATION_COUNT; ++s) {
        station_weapon_type[s] = LOADOUT[s][0];
        station_count[s] = LOADOUT[s][1];
    }
    // Station 1 holds the first AIM-9M.
    selected_station = 1;
    chaff_count = flare_count = DECOYS_AT_START;
    waypoint_count = 3;
    current_waypoint = 0;
    // At cell 80, 80 of the map, in world feet.
    waypoint_x[0] = 80 * MAP_CELL_FEET;
    waypoint_z[0] = 80 * MAP_CELL_FEET;
    left_ddi_page = DDI_PAGE_NAVIGATION;
    right_ddi_page = DDI_PAGE_STORES;
    internal_fuel = 10860;
    throttle_left = 85;
    engine_display_dirty = 1;
    draw_warning_lights();
    update_stores_selection();
    draw_ddi_page_frame(DDI_RIGHT);
    draw_ddi_page_frame(DDI_LEFT);
}

}   // namespace

bool start_scene_machine(const std::string& game_dir)
{
    if (chdir(game_dir.c_str()) != 0) {
        return false;
    }
    machine_start_virtual_for_tests();
    set_video_mode(22);
    init_polygon_filler();
    set_clip_rect(0, 319, 0, 239);
    cut_interface_bitmaps();   // the moon among them
    load_aircraft_model("f-18.3dm");
    // The cockpit picture on the hidden page, as the flight keeps it.
    set_active_page(COCKPIT_PAGE);
    show_pcx_file("cockpit.pcx", 1);
    set_hidden_page(COCKPIT_PAGE);
    load_cockpit_overlays();
    // Shows the picture again, then draws the loadout, lamps and displays on page 0, which it
    // leaves active.
    put_up_cockpit_page();
    set_active_page(0);
    // Page 0 is where every later frame is drawn and the page that scene_picture reads.
    set_draw_page(0);
    return true;
}

void load_scene_world(const Scene& s)
{
    // Scenes that differ only in pose, view or panel keep the loaded map. Changing any one of the
    // three settings reloads it.
    if (s.time_of_day == loaded_time && s.weather == loaded_weather && s.haze == loaded_haze) {
        return;
    }
    time_of_day = s.time_of_day;
    weather = s.weather;
    haze = s.haze;
    // Times 1 to 3 use ascenery.dat and later times pscenery.dat, so time 3 loads ascenery.dat and
    // time 4 loads pscenery.dat.
    load_world_map(time_of_day <= 3 ? "ascenery.dat" : "pscenery.dat");
    set_up_mission_palette();
    sky_palette_dirty = 1;   // the new palette is uploaded by the next frame
    loaded_time = s.time_of_day;
    loaded_weather = s.weather;
    loaded_haze = s.haze;
}

void draw_scene_frame(const Scene& s)
{
    draw_scene_view(s);
    draw_scene_cockpit(s);
}

void draw_scene_view(const Scene& s)
{
    // The world and palette are brought in line with the scene before any view state is set.
    load_scene_world(s);
    scenery_detail = s.detail;
    view_range_miles = s.range;
    ground_shading = s.shading;
    blackout_level = s.blackout;
    replay_active = 0;
    end_flight = 0;

    player_x = s.x;
    player_y = s.y;
    player_z = s.z;
    player_heading = static_cast<int16_t>(s.heading);
    player_pitch = static_cast<int16_t>(s.pitch);
    player_roll = static_cast<int16_t>(s.roll);
    // The camera reads these sines and cosines, so they are set together with the angles stored
    // above.
    sin_heading = sine_of(s.heading);
    cos_heading = cosine_of(s.heading);
    sin_pitch = sine_of(s.pitch);
    cos_pitch = cosine_of(s.pitch);
    sin_roll = sine_of(s.roll);
    cos_roll = cosine_of(s.roll);
    home_cell_offset = cell_offset_of(s.x, s.z);
    if (s.view == VIEW_EJECT) {
        // The pilot hangs under his open canopy where the aircraft is.
        pilot_x = s.x;
        pilot_y = s.y;
        pilot_z = s.z;
        pilot_descent_speed = 32;
    }
    view_mode = s.view;
    cockpit_panel_shown = s.panel;
    if (s.view == VIEW_TOWER) {
        // 750 ft ahead of the aircraft and a little to its right, on the ground.
        const int32_t a = s.heading + 910;
        tower_camera_position[0] = s.x + ((sine_of(a) * 750) >> 14);
        // Altitude is -y, so +200 puts the camera 200 ft below the aircraft.
        tower_camera_position[1] = s.y + 200;
        tower_camera_position[2] = s.z + ((cosine_of(a) * 750) >> 14);
    }

    set_active_page(0);
    set_draw_page(0);
    set_up_view_camera();
    set_clip_rect(0, 319, 1, view_bottom_row);   // as the flight loop sets it for the 3-D view
    draw_horizon();
    // Every time of day except 3 draws stars.
    if (time_of_day != 3) {
        draw_star_field();
    }
    render_world_cells();
    // Comes last so that the palette flagged by load_scene_world is uploaded after the frame is
    // drawn.
    update_sky_palette();
}

void draw_scene_cockpit(const Scene& s)
{
    // draw_scene_view left the clip ending at view_bottom_row, and the cockpit needs the whole
    // screen.
    set_clip_rect(0, 319, 0, 239);
    // With the panel off or in a full-screen view, nothing is drawn and the panel is marked as
    // gone.
    if (s.panel == 0 || (s.view != VIEW_COCKPIT && s.view != VIEW_REAR)) {
        panel_on_page = false;
        return;
    }
    // The rear view gets only the tail planes, so the panel rows also count as gone.
    if (s.view == VIEW_REAR) {
        apply_overlay(REAR_VIEW_TAIL_PLANES);
        panel_on_page = false;
        return;
    }
    // The panel rows are restored once per return to the cockpit view. The three flags make the
    // moving map, its markers and the engine display redraw onto them.
    if (!panel_on_page) {
        // Back from a full-screen view: the lower panel as the panel switch brings it back.
        restore_rect_from_hidden(0, 319, 197, 239);
        moving_map_redraw = map_markers_redraw = engine_display_dirty = 1;
        panel_on_page = true;
    }
    draw_cockpit_view();
}

void scene_picture(uint8_t* rgb)
{
    // Selects page 0, where the frames are drawn. rgb must hold 320 × 240 × 3 bytes.
    video.visual_page = 0;
    video_render_rgb(rgb);
}
