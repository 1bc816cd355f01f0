/*
 * Defines the weapon records declared in core/weapon_records.h, the fixed hit-box layout of the
 * ground-target cells, and helpers that read or clear them. Each slot table is a set of parallel
 * arrays indexed by slot, and a slot counts as taken only while its time stamp is non-zero, so
 * first_free_slot needs nothing but the stamp array. reset_weapon_records clears every record at
 * once and ends by calling reset_mission_score, which can also be called alone to clear only the
 * score.
 */
#include "core/weapon_records.h"

#include "core/player_state.h"
#include "core/radar_lock.h"

int32_t selected_station;
int32_t weapon_category;
int32_t launch_side_offset;

int32_t aa_weapon_list[3];
int32_t aa_weapon_count, aa_weapon_index;
int32_t ag_weapon_list[AG_WEAPON_LIST_SIZE];
int32_t ag_weapon_count, ag_weapon_index;

PlayerMissileSlot player_missile_slots;
GunRoundSlot gun_round_slots;
RocketSlot rocket_slots;
BombSlot bomb_slots;
BombCarries bomb_carries;
ProjectileCarries projectile_carries;
ChaffSlot chaff_slots;
FlareSlot flare_slots;
SmokeSlot smoke_slots;
ExplosionSlot explosion_slots;

SamMissile sam_missile;

int32_t target_x, target_y, target_z;
int32_t target_type, target_object;
int32_t target_range;
int32_t target_in_cone;
int32_t target_screen_x, target_screen_y;
int32_t target_in_range;
int32_t launch_ready;
int32_t designation_request;

int32_t fire_pressed;
uint32_t last_shot_tick;

int32_t ground_kills, launch_costs, air_points, air_kills, target_points, ground_points;
int32_t target_done, mission_scored;
int32_t wingman_0_hit, wingman_1_hit, wingman_0_destroyed, wingman_1_destroyed;
int32_t bandit_shot_down, wingman_shot_down;

namespace {

// Narrows every argument to int16_t in TargetObject's field order: the centre's offset from the
// cell centre, then the hit-box limits around that centre.
constexpr TargetObject box(int x, int z, int half_x_low, int half_x_high, int half_z_low, int half_z_high)
{
    return TargetObject{static_cast<int16_t>(x),          static_cast<int16_t>(z),
                        static_cast<int16_t>(half_x_low), static_cast<int16_t>(half_x_high),
                        static_cast<int16_t>(half_z_low), static_cast<int16_t>(half_z_high)};
}
// A square hit box of side 2h around the object's centre.
constexpr TargetObject square(int x, int z, int h) { return box(x, z, -h, h, -h, h); }

}   // namespace

// Rows are indexed by TargetType, and the comment label is the cell code that target_type_of_code
// maps to that row. Entries not listed are value-initialised to all zeros, so their x_min equals
// their x_max and they count as empty; rows 19..27 are wholly empty. For example, code 'P' gives
// type 5, whose row holds four objects.
const TargetObject TARGET_OBJECT_LAYOUT[TARGET_TYPE_COUNT][TARGET_OBJECTS_PER_CELL] = {
    /* 0 '?' */ {box(0, 0, -100, 100, -590, 590)},
    /* 1 '@' */ {box(0, 0, -590, 590, -100, 100)},
    /* 2 'M' */
    {square(-1600, -1152, 64), square(-1600, -896, 64), square(-1472, -696, 64), square(-1280, -504, 64),
     box(384, 256, -24, 40, -24, 56)},
    /* 3 'N' */ {},
    /* 4 'O' */ {square(0, 0, 32), square(-2048, 512, 32)},
    /* 5 'P' */
    {box(-768, -384, -80, 80, -32, 32), square(-256, -312, 40), square(-384, -312, 40), square(-512, -312, 40)},
    /* 6 'Q' */ {square(-704, 3520, 32), box(-704, 3168, -80, 80, -32, 32)},
    /* 7 'R' */ {square(-1152, -128, 32), box(-856, -432, -80, 80, -32, 32)},
    /* 8 'S' */
    {box(0, -1280, -80, 80, -32, 32), box(128, -1152, -80, 80, -32, 32), box(256, -1024, -80, 80, -32, 32),
     box(256, -1664, -32, 32, -64, 64), box(512, -1664, -32, 32, -64, 64), box(768, -1664, -32, 32, -64, 64)},
    /* 9 'T' */
    {square(-864, 64, 128), square(-864, 384, 128), square(-864, 704, 128), square(-480, 320, 128),
     square(-480, 640, 128), square(-608, 960, 128)},
    /* 10 'U' */
    {square(-2176, 0, 32), square(-2432, 0, 32), square(-2688, 0, 32), square(-2944, 0, 32), square(-2304, 128, 32),
     square(-2560, 128, 32), square(-2816, 128, 32), square(-2944, 128, 32)},
    /* 11 'V' */ {box(640, 3712, -80, 80, -32, 32), box(896, 3712, -80, 80, -32, 32)},
    /* 12 'W' */ {square(1856, 1200, 48), box(1856, 1120, -80, 80, -32, 32)},
    /* 13 'X' */ {box(736, -1952, -80, 80, -32, 32), square(736, -1856, 48)},
    /* 14 'Y' */ {square(0, 0, 32)},
    /* 15 'Z' */ {square(0, 0, 32)},
    /* 16 '[' */
    {square(0, 0, 32), square(-128, 0, 32), square(-256, -128, 32), square(1024, -384, 32), square(896, -256, 32),
     square(640, -256, 32)},
    /* 17 '\' */ {},
    /* 18 ']' */ {square(0, 0, 128)},
    // 19..27: no objects.
};

// Scans exactly PROJECTILE_SLOTS stamps, so ticks must point at a table's full stamp array. The
// lowest free index wins, so shots fill slots from 0 upward.
int first_free_slot(const uint32_t* ticks)
{
    for (int slot = 0; slot < PROJECTILE_SLOTS; ++slot) {
        if (ticks[slot] == 0) {
            return slot;
        }
    }
    return -1;
}

// For example, 'M' (77) - 'K' (75) = 2 and ']' gives 18, so types 19..27 have no cell code here.
int32_t target_type_of_code(int32_t code)
{
    if (code == '?') {
        return 0;
    }
    if (code == '@') {
        return 1;
    }
    if (code >= 'M' && code <= ']') {
        return code - 'K';
    }
    return -1;
}

// Checks all eight entries instead of stopping at the first empty one, so gaps in a row are
// allowed. Row 2 gives 5, and rows 3 and 17 give 0.
int32_t target_object_count(int32_t type)
{
    if (type < 0 || type >= TARGET_TYPE_COUNT) {
        return 0;
    }
    int32_t count = 0;
    for (const TargetObject& object : TARGET_OBJECT_LAYOUT[type]) {
        count += object.x_min != object.x_max ? 1 : 0;
    }
    return count;
}

// mission_scored is left as it is. landed_at_end is declared with the aircraft state but is
// cleared here with the rest of the score.
void reset_mission_score()
{
    ground_kills = launch_costs = air_points = air_kills = target_points = ground_points = 0;
    target_done = 0;
    landed_at_end = 0;
    wingman_0_hit = wingman_1_hit = wingman_0_destroyed = wingman_1_destroyed = 0;
    bandit_shot_down = wingman_shot_down = 0;
}

// Assigning a value-initialised struct zeroes every array, time stamps included, so every slot is
// free afterwards and first_free_slot returns 0 for each table.
void reset_weapon_records()
{
    player_missile_slots = PlayerMissileSlot{};
    gun_round_slots = GunRoundSlot{};
    rocket_slots = RocketSlot{};
    bomb_slots = BombSlot{};
    bomb_carries = BombCarries{};
    projectile_carries = ProjectileCarries{};
    chaff_slots = ChaffSlot{};
    flare_slots = FlareSlot{};
    smoke_slots = SmokeSlot{};
    explosion_slots = ExplosionSlot{};
    sam_missile = SamMissile{};
    // These three lock fields are declared in core/radar_lock.h.
    target_locked = lock_class = locked_aircraft = 0;
    target_x = target_y = target_z = 0;
    target_type = target_object = target_range = 0;
    target_in_cone = target_screen_x = target_screen_y = target_in_range = launch_ready = 0;
    // Clears any pending left, right or nearest designation so that it cannot act after the reset.
    designation_request = DESIGNATE_NONE;
    fire_pressed = 0;
    last_shot_tick = 0;
    selected_station = weapon_category = launch_side_offset = 0;
    reset_mission_score();
}
