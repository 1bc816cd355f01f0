// What the camera and the world renderer use of other parts of the program: the radar lock,
// the player's missile slots and their guidance, the fly-by sound, the projectile drawer, the
// caution lamp of an engine fire, the home cell, the other aircraft, the polygon model, trail
// puffs, the parachute and the replay's drawer.
#pragma once

#include <cstdint>

#include "render/other_aircraft.h"
#include "render/polygon_model.h"
#include "render/trail_puffs.h"

// --- radar lock ---------------------------------------------------------------------------
constexpr int32_t LOCK_CLASS_AIR = 1;
constexpr int32_t LOCK_CLASS_GROUND = 2;
extern int32_t target_locked;     // a target is locked
extern int32_t lock_class;        // 1 air-to-air, 2 air-to-ground
extern int32_t locked_aircraft;   // index 0..4 of the locked computer-flown aircraft

// --- player missile slots -----------------------------------------------------------------
constexpr int PROJECTILE_SLOTS = 16;
// Sixteen slots in parallel arrays; a slot is free while its launch tick is 0.
struct PlayerMissileSlot {
    uint32_t launch_tick[PROJECTILE_SLOTS];
    int32_t kind[PROJECTILE_SLOTS];
    int32_t target[PROJECTILE_SLOTS];   // 0 none, 1 ground point, k + 2 aircraft k
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
    int16_t heading[PROJECTILE_SLOTS], pitch[PROJECTILE_SLOTS];
    int32_t speed[PROJECTILE_SLOTS];
    int32_t max_speed[PROJECTILE_SLOTS];
    int32_t min_range[PROJECTILE_SLOTS], max_range[PROJECTILE_SLOTS];
    int32_t hit_chance[PROJECTILE_SLOTS];
    int32_t target_x[PROJECTILE_SLOTS], target_y[PROJECTILE_SLOTS], target_z[PROJECTILE_SLOTS];
    int32_t target_distance[PROJECTILE_SLOTS];
    int32_t target_type[PROJECTILE_SLOTS], target_object[PROJECTILE_SLOTS];
};
extern PlayerMissileSlot player_missile_slots;
// Turns a player missile toward its target (one frame).
void steer_player_missile(int32_t slot);

// --- flight loop, lamps, mission ------------------------------------------------------------
extern int32_t lamp_engine_fire;      // caution lamp input: an engine burns
extern int32_t home_cell_offset;      // WorldMap offset of the cell where the flight started

// --- sound ----------------------------------------------------------------------------------
// Plays the fly-by sound of an aircraft passing close to the camera.
void update_flyby_sound();

// --- drawn after the scenery -----------------------------------------------------------------
void update_and_draw_projectiles();
void draw_replay_weapons_and_effects();
// draw_other_aircraft, add_aircraft_trail_puff and draw_3dm_model: the headers above.
// The ejected pilot: camera-space point (camera units) and his height offset in feet.
void draw_parachute(int32_t x, int32_t y, int32_t z, int32_t dy);
