// The player, a computer aircraft and the selected weapon placed for the radar lock and
// designation tests: the player level at a mid-map cell centre with the view camera on him.
#pragma once

#include <cstdint>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_state.h"

inline constexpr int32_t MID = 60 * MAP_CELL_FEET + MAP_CELL_FEET / 2;   // a cell centre mid-map

// The player at (MID, y, MID), level, heading north; the view camera with him.
inline void place_player(int32_t y, int16_t heading = 0, int16_t roll = 0)
{
    player_x = MID;
    player_y = y;
    player_z = MID;
    player_heading = heading;
    player_pitch = 0;
    player_roll = roll;
    sin_heading = sine_of(heading);
    cos_heading = cosine_of(heading);
    sin_pitch = 0;
    cos_pitch = 16384;
    sin_roll = sine_of(roll);
    cos_roll = cosine_of(roll);
    view_camera = ViewCamera{};
    view_camera.x = MID;
    view_camera.y = y;
    view_camera.z = MID;
    view_camera.right_q10[0] = cos_heading >> 4;
    view_camera.right_q10[2] = -sin_heading >> 4;
    view_camera.down_q10[1] = 1024;
    view_camera.forward_q10[0] = sin_heading >> 4;
    view_camera.forward_q10[2] = cos_heading >> 4;
}

// Record k flying at (MID + dx, player's height, MID + dz) with a heading, dist ft away.
inline void place_aircraft(int k, int32_t dx, int32_t dz, int16_t heading, int32_t distance)
{
    AiAircraftRecord& a = ai_aircraft[k];
    a.active = 1;
    a.x = MID + dx;
    a.y = player_y;
    a.z = MID + dz;
    a.distance = distance;
    a.heading = heading;
    a.sin_heading = sine_of(heading);
    a.cos_heading = cosine_of(heading);
    a.cos_pitch = a.cos_roll = 16384;
}

inline void select_weapon(int32_t type, int32_t count, int32_t category)
{
    selected_station = 1;
    station_weapon_type[1] = type;
    station_count[1] = count;
    weapon_category = category;
}
