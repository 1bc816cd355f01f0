// The shared records of the weapons: weapon type codes, the stores loadout, the projectile,
// decoy, smoke and explosion slot tables, the SAM, the ground-target layout of the object
// cells, the radar-lock state and the mission score. The code that fires, moves and scores
// the weapons works on these records.
#pragma once

#include <cstdint>

#include "core/flight_shared.h"   // WEAPON_EXT_FUEL_TANK
#include "core/mission_file.h"           // station_weapon_type, station_count
#include "render/render_services.h"      // PlayerMissileSlot, PROJECTILE_SLOTS, the lock flags

// Weapon type codes (WEAPON_EXT_FUEL_TANK = 11 comes with the flight model's services).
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
constexpr int WEAPON_TYPE_COUNT = 12;

constexpr int32_t WEAPON_CATEGORY_NONE = 0;
constexpr int32_t WEAPON_CATEGORY_AIR = 1;
constexpr int32_t WEAPON_CATEGORY_GROUND = 2;

// Category and unit weight (lb, counted in stores_weight) of each weapon type.
inline constexpr int32_t WEAPON_CATEGORY_OF_TYPE[WEAPON_TYPE_COUNT] = {0, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 0};
inline constexpr int32_t WEAPON_UNIT_WEIGHT[WEAPON_TYPE_COUNT] = {0, 0, 190, 675, 800, 503, 531, 985, 1970, 17, 17, 0};

// Stores at the start of every flight.
constexpr int32_t GUN_ROUNDS_AT_START = 540;
constexpr int32_t DECOYS_AT_START = 30;          // chaff and flares each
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
    int32_t active;           // guided
    uint32_t launch_tick;     // 0: none
    int32_t speed;            // ft/s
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
// target_locked, lock_class and locked_aircraft come with the renderer's services.
extern int32_t target_x, target_y, target_z;   // ft; target_y 0 for a ground target
extern int32_t target_type, target_object;
extern int32_t target_range;                    // ft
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
extern int32_t fire_pressed;       // the fire latch was taken this frame
extern uint32_t last_shot_tick;    // gun and rockets

// --- mission score -------------------------------------------------------------------------------
// (landed_at_end, the landed flag, lives with the aircraft state.)
extern int32_t ground_kills;
extern int32_t launch_costs;
extern int32_t air_points;
extern int32_t air_kills;
extern int32_t target_points;
extern int32_t ground_points;
extern int32_t target_done;
extern int32_t mission_scored;     // the score counts for the pilot's record
extern int32_t wingman_0_hit, wingman_1_hit, wingman_0_destroyed, wingman_1_destroyed;
extern int32_t bandit_shot_down;
extern int32_t wingman_shot_down;

// Every counter and flag of the score except mission_scored to 0.
void reset_mission_score();

// Every slot table, the SAM, the lock state, the release state and the score to 0 (tests and
// a clean start; prepare_flight clears the slot time stamps itself).
void reset_weapon_records();

// --- explosion and smoke sprites -----------------------------------------------------------------
constexpr int EXPLOSION_FRAME_WIDTH = 34;
constexpr int EXPLOSION_FRAME_HEIGHT = 29;
constexpr int EXPLOSION_FRAME_BYTES = EXPLOSION_FRAME_WIDTH * EXPLOSION_FRAME_HEIGHT;   // 986
constexpr int EXPLOSION_FRAME_COUNT = 12;
// Frame n of EXPLOSION_FRAMES (bottom row first, colour 0 transparent): 1..6 the fireball,
// 7..12 the smoke puffs. n is clamped to 1..12.
const uint8_t* explosion_frame(int32_t n);

// --- seeker cone and designation ------------------------------------------------------------------
// What the last point_in_seeker_cone left: the rotated offset (ft) and, when cone_z > 1, the
// screen offsets.
extern int32_t cone_x, cone_y, cone_z;
extern int32_t cone_screen_x, cone_screen_y;
// 1 when the target lies in the square cone ahead of an eye of the given heading and pitch.
int32_t point_in_seeker_cone(int32_t target_x, int32_t target_y, int32_t target_z, int32_t eye_x, int32_t eye_y,
                             int32_t eye_z, int16_t heading, int16_t pitch);

// --- guidance -------------------------------------------------------------------------------------
// Turns the missile of computer-flown aircraft i toward its aim point (one frame).
void steer_enemy_missile(int32_t i);

// --- hits, impacts, smoke and explosions ----------------------------------------------------------
// 1 when a projectile that moved from old to new during the frame passed within 30 ft of the
// target.
int32_t projectile_hits_point(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y,
                              int32_t new_z, int16_t pitch, int16_t heading, int32_t target_x, int32_t target_y,
                              int32_t target_z);
// Who fired what reaches the ground: the player, or the computer-flown aircraft of that index.
constexpr int32_t FIRED_BY_PLAYER = -1;
// A weapon reached the ground between old and new: explosion, destroyed objects, score, radio.
void apply_ground_impact(int32_t old_x, int32_t old_y, int32_t old_z, int32_t new_x, int32_t new_y, int32_t new_z,
                         int32_t chance, int32_t scoring, int32_t fired_by);
// The threat list again from the map: live 'Y', ']' and 'O' cells, at most MAX_GROUND_THREATS.
void rebuild_ground_threats();

// --- player damage --------------------------------------------------------------------------------
// One more system of the player's aircraft fails; the aircraft is lost when none is left.
void damage_player_aircraft();

// --- projection of small objects ------------------------------------------------------------------
// What project_world_point leaves: the camera-space centre in 1/1,024 ft, its screen point and
// two flags.
extern int32_t projected_x, projected_y, projected_z;
extern int32_t projected_screen_x, projected_screen_y;
extern int32_t projected_inside;       // the sphere lies wholly in front, on screen
extern int32_t projected_needs_clip;   // too near or across the edge of the drawing range
void project_world_point(int32_t x, int32_t y, int32_t z, int32_t radius);

// --- drawing of the flying weapons and the effects (the flight's drawer and the replay's) ---------
// Camera-space point of a world point (feet), 1/1,024 ft along the camera's right, down and
// forward axes, in 64 bits.
struct CameraPoint64 {
    int64_t x, y, z;
};
CameraPoint64 camera_point_of(int32_t x, int32_t y, int32_t z);
// The bomb of slot i tumbling with the clock: heading and pitch climb through 0..191 degrees,
// about different axes in even and odd slots.
void draw_tumbling_bomb(int32_t slot, int32_t x, int32_t y, int32_t z);
// Chaff: a dashed zigzag (colour 55) through six points 8 ft out along the world axes; a flare:
// three lines of 2 ft arms in 115, 117 and 119.
void draw_decoy(int32_t x, int32_t y, int32_t z, bool chaff);
// An explosion started at tick: the fireball frame of its age (22 ticks a frame, 1..12),
// scaled to the width of 100 ft at its depth.
void draw_explosion_sprite(int32_t x, int32_t y, int32_t z, uint32_t tick);
// A smoke column started at tick: up to six puffs, one more every 128 ticks, each 64 ft above
// and wider than the one before, rising and falling back every 128 ticks.
void draw_smoke_column(int32_t x, int32_t y, int32_t z, uint32_t tick);

// --- weapon models --------------------------------------------------------------------------------
// Position in world feet; ch, sh, cp, sp the Q14 cosine and sine of heading and pitch.
void draw_missile_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
void draw_bomb_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
void draw_rocket_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp);
