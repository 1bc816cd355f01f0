// The shared records of the weapons: weapon type codes, the stores loadout, the projectile,
// decoy, smoke and explosion slot tables, the SAM, the ground-target layout of the object
// cells, the radar-lock state and the mission score. The code that fires, moves and scores
// the weapons works on these records.
#pragma once

#include <cstdint>

#include "core/ai_aircraft.h"
#include "core/path_step.h"

#include "platform/id_table.h"

// Weapon type codes.
constexpr int32_t WEAPON_NONE = 0;
constexpr int32_t WEAPON_M61_GUN = 1;
constexpr int32_t WEAPON_AIM9M = 2;
constexpr int32_t WEAPON_AGM65F = 3;
constexpr int32_t WEAPON_AGM88A = 4;
constexpr int32_t WEAPON_AIM7M = 5;
constexpr int32_t WEAPON_MK82 = 6;
constexpr int32_t WEAPON_MK83 = 7;
constexpr int32_t WEAPON_MK84 = 8;
constexpr int32_t WEAPON_M151_ROCKETS = 9;
constexpr int32_t WEAPON_MK5_ROCKETS = 10;
constexpr int32_t WEAPON_EXT_FUEL_TANK = 11;
constexpr int WEAPON_TYPE_COUNT = 12;

constexpr int32_t WEAPON_CATEGORY_NONE = 0;
constexpr int32_t WEAPON_CATEGORY_AIR = 1;
constexpr int32_t WEAPON_CATEGORY_GROUND = 2;

// Category and unit weight (lb, counted in stores_weight) of each weapon type, by type:
// WEAPON_TYPES[type].
struct WeaponTypeData {
    int32_t id;   // the weapon type
    int32_t category;
    int32_t unit_weight;
};
inline constexpr WeaponTypeData WEAPON_TYPES[] = {
    {WEAPON_NONE, WEAPON_CATEGORY_NONE, 0},           {WEAPON_M61_GUN, WEAPON_CATEGORY_AIR, 0},
    {WEAPON_AIM9M, WEAPON_CATEGORY_AIR, 190},         {WEAPON_AGM65F, WEAPON_CATEGORY_GROUND, 675},
    {WEAPON_AGM88A, WEAPON_CATEGORY_GROUND, 800},     {WEAPON_AIM7M, WEAPON_CATEGORY_AIR, 503},
    {WEAPON_MK82, WEAPON_CATEGORY_GROUND, 531},       {WEAPON_MK83, WEAPON_CATEGORY_GROUND, 985},
    {WEAPON_MK84, WEAPON_CATEGORY_GROUND, 1970},      {WEAPON_M151_ROCKETS, WEAPON_CATEGORY_GROUND, 17},
    {WEAPON_MK5_ROCKETS, WEAPON_CATEGORY_GROUND, 17}, {WEAPON_EXT_FUEL_TANK, WEAPON_CATEGORY_NONE, 0},
};
static_assert(entries_in_id_order(WEAPON_TYPES, WEAPON_TYPE_COUNT));

// Stores at the start of every flight.
constexpr int32_t GUN_ROUNDS_AT_START = 540;
constexpr int32_t DECOYS_AT_START = 30;   // chaff and flares each
constexpr int32_t EXT_TANK_FUEL_LB = 1900;
constexpr int EXT_TANK_STATION = 5;

// --- stores loadout ---------------------------------------------------------------------------
extern int32_t selected_station;     // 0..9
extern int32_t weapon_category;      // WEAPON_CATEGORY_
extern int32_t launch_side_offset;   // ft: -13 stations 1..4, 0 station 5, +13 stations 6..9

// The weapon-category keys step through these lists (built for every flight).
constexpr int AG_WEAPON_LIST_SIZE = 7;
extern int32_t aa_weapon_list[3];
extern int32_t aa_weapon_count, aa_weapon_index;
extern int32_t ag_weapon_list[AG_WEAPON_LIST_SIZE];
extern int32_t ag_weapon_count, ag_weapon_index;

// --- slot tables: 16 slots each, a slot is free while its time stamp is 0 -----------------------
constexpr int PROJECTILE_SLOTS = 16;
// The player's missiles: a slot is free while its launch tick is 0.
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
struct GunRoundSlot {
    uint32_t fire_tick[PROJECTILE_SLOTS];
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
    int16_t pitch[PROJECTILE_SLOTS], heading[PROJECTILE_SLOTS];
};
struct RocketSlot {
    uint32_t fire_tick[PROJECTILE_SLOTS];
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
    int32_t speed[PROJECTILE_SLOTS];
    int16_t pitch[PROJECTILE_SLOTS], heading[PROJECTILE_SLOTS];
};
struct BombSlot {
    uint32_t release_tick[PROJECTILE_SLOTS];
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
    int32_t vx[PROJECTILE_SLOTS], vy[PROJECTILE_SLOTS], vz[PROJECTILE_SLOTS];   // ft/s, vy down
};
// Chaff, flares, smoke columns and explosions: a time stamp and a position.
struct PointSlot {
    uint32_t tick[PROJECTILE_SLOTS];
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
};
using ChaffSlot = PointSlot;
using FlareSlot = PointSlot;
using SmokeSlot = PointSlot;
using ExplosionSlot = PointSlot;

extern GunRoundSlot gun_round_slots;
extern RocketSlot rocket_slots;
extern BombSlot bomb_slots;
// What the shifts of the bombs' steps drop, kept for the next frame (carried_shift): the
// gravity step that all bombs take, and each bomb's fractions of a foot (0 while its slot is
// free). In frames of 2 or 3 ticks a bomb let go in level flight would otherwise hang in the
// air for seconds.
struct BombCarries {
    int32_t gravity;
    int32_t x[PROJECTILE_SLOTS], y[PROJECTILE_SLOTS], z[PROJECTILE_SLOTS];
};
extern BombCarries bomb_carries;
// Where a guided missile's seeker judges its target from (judged_target_lost): the missile's
// position, heading and pitch at the end of the last frame that ended a reference frame of the
// clock, or at launch until then (set: 1 once taken).
struct SeekerEye {
    int32_t x, y, z;
    int16_t heading, pitch;
    int32_t set;
};
// What the shifts of a flying weapon's acceleration, move and guided turn drop, kept for the
// next frame, and a guided missile's seeker eye.
struct FlyingCarries {
    int32_t speed;
    PathCarries path;
    int32_t turn_heading, turn_pitch;
    SeekerEye eye;
};
// The carries of the SAM, the computer-flown aircraft's missiles (one per record), the
// player's missiles, rockets and gun rounds, and the sinking of chaff and flares; a slot's
// carries start at 0 when it is filled.
struct ProjectileCarries {
    FlyingCarries sam;
    FlyingCarries ai_missile[AI_AIRCRAFT_COUNT];
    FlyingCarries player_missile[PROJECTILE_SLOTS], rocket[PROJECTILE_SLOTS], gun_round[PROJECTILE_SLOTS];
    int32_t chaff[PROJECTILE_SLOTS], flare[PROJECTILE_SLOTS];
};
extern ProjectileCarries projectile_carries;
extern ChaffSlot chaff_slots;
extern FlareSlot flare_slots;
extern SmokeSlot smoke_slots;
extern ExplosionSlot explosion_slots;

// The first free slot of a table (time stamp 0), or -1 when all are in use.
int first_free_slot(const uint32_t* ticks);

// --- the surface-to-air missile ------------------------------------------------------------------
struct SamMissile {
    int32_t x, y, z;
    int16_t heading, pitch;
    int32_t active;         // guided
    uint32_t launch_tick;   // 0: none
    int32_t speed;          // ft/s
};
extern SamMissile sam_missile;

// --- ground targets ------------------------------------------------------------------------------
constexpr int TARGET_TYPE_COUNT = 28;
constexpr int TARGET_OBJECTS_PER_CELL = 8;
// One object of an object cell: its centre's offset from the cell centre and its hit box
// around that centre (ft). An entry whose x_min equals its x_max is an empty slot.
struct TargetObject {
    int16_t x_offset, z_offset;
    int16_t x_min, x_max, z_min, z_max;
};
extern const TargetObject TARGET_OBJECT_LAYOUT[TARGET_TYPE_COUNT][TARGET_OBJECTS_PER_CELL];

// TargetType of a cell code: 0 for '?', 1 for '@', code - 'K' for 'M'..']'; -1 for a cell that
// is not an object cell.
int32_t target_type_of_code(int32_t code);
// Number of objects (non-empty entries) of a TargetType; 0 outside 0..27.
int32_t target_object_count(int32_t type);

// --- radar lock ----------------------------------------------------------------------------------
// (target_locked, lock_class and locked_aircraft: core/radar_lock.h.)
extern int32_t target_x, target_y, target_z;   // ft; target_y 0 for a ground target
extern int32_t target_type, target_object;
extern int32_t target_range;   // ft
extern int32_t target_in_cone;
extern int32_t target_screen_x, target_screen_y;
extern int32_t target_in_range;
extern int32_t launch_ready;

constexpr int32_t DESIGNATE_NONE = 0;
constexpr int32_t DESIGNATE_LEFT = 1;
constexpr int32_t DESIGNATE_RIGHT = 2;
constexpr int32_t DESIGNATE_NEAREST = 3;
extern int32_t designation_request;

// --- weapon release ------------------------------------------------------------------------------
extern int32_t fire_pressed;      // the fire latch was taken this frame
extern uint32_t last_shot_tick;   // gun and rockets

// --- mission score -------------------------------------------------------------------------------
// (landed_at_end, the landed flag, lives with the aircraft state.)
extern int32_t ground_kills;
extern int32_t launch_costs;
extern int32_t air_points;
extern int32_t air_kills;
extern int32_t target_points;
extern int32_t ground_points;
extern int32_t target_done;
extern int32_t mission_scored;   // the score counts for the pilot's record
extern int32_t wingman_0_hit, wingman_1_hit, wingman_0_destroyed, wingman_1_destroyed;
extern int32_t bandit_shot_down;
extern int32_t wingman_shot_down;

// Every counter and flag of the score except mission_scored to 0.
void reset_mission_score();

// Every slot table, the SAM, the lock state, the release state and the score to 0 (tests and
// a clean start; prepare_flight clears the slot time stamps itself).
void reset_weapon_records();
