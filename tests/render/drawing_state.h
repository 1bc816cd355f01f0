// The state the 3-D drawing reads, from the view and the camera to the world map and the
// settings, put back at its start: what the drawing tests set up and leave behind.
#pragma once

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/flight_model.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/polygon_model.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/trail_puffs.h"
#include "render/world_cells.h"
#include "replay/replay_player.h"
#include "sound/timer_hook.h"
#include "world/enemy_fighter.h"
#include "world/model_helpers.h"

// Every state the 3-D drawing reads, at its start: the view, the camera, the cell walk and the
// drawers' scratch, the player's aircraft and its home cell and lamps, the other aircraft, the
// weapons in flight, the missile camera, the puffs, the world map and palettes, the mission's
// sky and the settings.
inline void reset_3d_drawing_state()
{
    reset_rasteriser_state();
    reset_camera_state();
    reset_projection_state();
    reset_world_cells_state();
    reset_palette_effects_state();
    reset_player_aircraft_state();
    reset_attitude_scratch();
    reset_config_defaults();
    reset_cockpit_state();
    reset_flight_shared_state();
    reset_sound_logic();
    reset_ai_aircraft();
    reset_enemy_fighter_state();
    reset_weapon_records();
    reset_trail_puff_ring();
    reset_model_draw_calls();
    reset_polygon_model();
    reset_world_map_state();
    reset_flight_loop_state();
    clear_caution_lamp_inputs();
    home_cell_offset = 0;
    replay_active = 0;
    time_of_day = weather = 0;
    haze = 0;
    sky_state = 0;
    game_ticks.store(0);
}
