// Weapon release: the fire latch becomes a request once a frame, and a request fires the
// selected station's weapon into the first free slot of its table.
#include "core/weapon_release.h"

#include "cockpit/displays.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/flight_loop.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

namespace {

// The key_events index read as the fire latch. Only the value 1 is taken as a new request.
constexpr int FIRE_LATCH = 57;
// A gun round fires only when now - 16 > last_shot_tick, that is, at least 17 ticks after the last
// shot. Gun and rockets share last_shot_tick.
constexpr int32_t GUN_INTERVAL_TICKS = 16;
constexpr int32_t ROCKET_INTERVAL_TICKS = 64;
// The max_speed every launched missile starts with. A missile launched without a ready launch
// keeps it, because the table is not consulted.
constexpr int32_t MISSILE_START_MAX_SPEED = 2657;

// Per-kind values that launch_missile copies into the slot on a ready launch. Air kinds aim at the
// locked aircraft, ground kinds at the stored ground point.
struct MissileLaunchParameters {
    int32_t kind;
    int32_t air_target;   // 1: locked_aircraft + 2, 0: the ground point (1)
    int32_t min_range, max_range, max_speed, hit_chance;
};
constexpr MissileLaunchParameters MISSILE_LAUNCH_TABLE[] = {
    {WEAPON_AGM65F, 0, 5280, 73920, 2657, 95},
    {WEAPON_AGM88A, 0, 5280, 158400, 4252, 90},
    {WEAPON_AIM9M, 1, 1320, 52800, 4252, 75},
    {WEAPON_AIM7M, 1, 5280, 158400, 4252, 65},
};

bool is_missile(int32_t w)
{
    return w == WEAPON_AIM9M || w == WEAPON_AGM65F || w == WEAPON_AGM88A || w == WEAPON_AIM7M;
}

bool is_rocket(int32_t w) { return w == WEAPON_M151_ROCKETS || w == WEAPON_MK5_ROCKETS; }

bool is_bomb(int32_t w) { return w == WEAPON_MK82 || w == WEAPON_MK83 || w == WEAPON_MK84; }

// The side of the selected station; returns the sound's pan.
int32_t take_side()
{
    // Stations 0..4 give -13, station 5 gives 0 and stations 6..9 give +13. The pan is -64 only on
    // the left, so the centre station pans like the right.
    launch_side_offset = selected_station < 5 ? -13 : (selected_station > 5 ? 13 : 0);
    return launch_side_offset < 0 ? -64 : 64;
}

// The player's position moved launch_side_offset feet along the side vector (pitch left out).
void launch_point(int32_t* x, int32_t* y, int32_t* z)
{
    // Builds a Q14 side vector from heading and roll, then scales it by the offset. For example,
    // in level flight (sr 0, cr 16384) at heading 0 (ch 16384, sh 0), vx is 16384 and vz is 0, so
    // an offset of -13 moves x by -13 ft and leaves y and z unchanged.
    const int64_t sh = sin_heading, ch = cos_heading, sr = sin_roll, cr = cos_roll;
    const int64_t vx = ((cr * ch) >> 14) + ((sh * sr) >> 14);
    const int64_t vy = sr;
    const int64_t vz = ((sr * ch) >> 14) - ((sh * cr) >> 14);
    const int64_t o = launch_side_offset;
    *x = player_x + static_cast<int32_t>((o * vx) >> 14);
    *y = player_y + static_cast<int32_t>((o * vy) >> 14);
    *z = player_z + static_cast<int32_t>((o * vz) >> 14);
}

void use_one()
{
    // With unlimited_stores set the count stays, but the stores selection is still refreshed after
    // each shot.
    if (unlimited_stores == 0) {
        --station_count[selected_station];
    }
    update_stores_selection();
}

void fire_gun()
{
    // Starts the gun loop on every call that gets this far, even when the interval or a full table
    // stops the round. release_weapons stops it once the request or the stores end.
    if (get_slot_status(SFX_GUN) == 0) {
        play_sound_slot(SFX_GUN, PLAY_LOOP, 0, 255);
    }
    const uint32_t now = game_ticks;
    // The subtraction is unsigned. While now is below 16 it wraps to a large value, so the first
    // shot after a reset is not held back.
    if (now - GUN_INTERVAL_TICKS <= last_shot_tick) {
        return;
    }
    // Stamped before the slot check, so a full table still restarts the interval.
    last_shot_tick = now;
    const int slot = first_free_slot(gun_round_slots.fire_tick);
    if (slot < 0) {
        return;
    }
    gun_round_slots.fire_tick[slot] = now;
    gun_round_slots.pitch[slot] = player_pitch;
    gun_round_slots.heading[slot] = player_heading;
    gun_round_slots.x[slot] = player_x;
    gun_round_slots.y[slot] = player_y;
    gun_round_slots.z[slot] = player_z;
    // Clears the slot's carried fractions so that a reused slot does not inherit the last round's
    // rounding.
    projectile_carries.gun_round[slot] = FlyingCarries{};
    use_one();
}

void fire_rocket()
{
    const uint32_t now = game_ticks;
    if (now - ROCKET_INTERVAL_TICKS <= last_shot_tick) {
        return;
    }
    last_shot_tick = now;
    const int slot = first_free_slot(rocket_slots.fire_tick);
    if (slot < 0) {
        return;
    }
    // Launch costs accumulate as negative points: 10 for each rocket, 25 for each bomb and 50 for
    // each missile.
    launch_costs -= 10;
    // take_side must run before launch_point, because it sets the launch_side_offset that
    // launch_point reads.
    play_alternating_sound(take_side());
    rocket_slots.fire_tick[slot] = now;
    rocket_slots.pitch[slot] = player_pitch;
    rocket_slots.heading[slot] = player_heading;
    launch_point(&rocket_slots.x[slot], &rocket_slots.y[slot], &rocket_slots.z[slot]);
    rocket_slots.speed[slot] = airspeed;
    projectile_carries.rocket[slot] = FlyingCarries{};
    use_one();
}

void drop_bomb()
{
    const int slot = first_free_slot(bomb_slots.release_tick);
    if (slot < 0) {
        return;
    }
    launch_costs -= 25;
    play_sound_slot(SFX_BOMB_RELEASE, PLAY_ONCE, take_side(), 255);
    bomb_slots.release_tick[slot] = game_ticks;
    // h is the horizontal part of airspeed, and vy is the negated vertical part, since vy counts
    // downward. For example, in level flight at heading 0, vx = 0, vz = airspeed and vy = 0.
    const int64_t v = airspeed;
    const int64_t h = (v * cos_pitch) >> 14;
    bomb_slots.vx[slot] = static_cast<int32_t>((sin_heading * h) >> 14);
    bomb_slots.vy[slot] = static_cast<int32_t>((-(sin_pitch * v)) >> 14);
    bomb_slots.vz[slot] = static_cast<int32_t>((cos_heading * h) >> 14);
    bomb_slots.x[slot] = player_x;
    bomb_slots.y[slot] = player_y + 15;
    bomb_slots.z[slot] = player_z;
    // Only the bomb's own fractions are cleared. The shared gravity carry is kept.
    bomb_carries.x[slot] = bomb_carries.y[slot] = bomb_carries.z[slot] = 0;
    use_one();
}

void launch_missile(int32_t w)
{
    PlayerMissileSlot& m = player_missile_slots;
    const int slot = first_free_slot(m.launch_tick);
    if (slot < 0) {
        return;
    }
    launch_costs -= 50;
    // Points the missile camera at this slot only while the camera option is on.
    missile_camera_slot = missile_camera != 0 ? slot : -1;
    play_alternating_sound(take_side());
    m.kind[slot] = w;
    m.launch_tick[slot] = game_ticks;
    m.pitch[slot] = player_pitch;
    m.heading[slot] = player_heading;
    m.speed[slot] = airspeed;
    projectile_carries.player_missile[slot] = FlyingCarries{};
    launch_point(&m.x[slot], &m.y[slot], &m.z[slot]);
    m.max_speed[slot] = MISSILE_START_MAX_SPEED;
    m.target[slot] = 0;
    // Without a ready launch the missile flies unguided; it also gets no chance of a hit on an
    // aircraft it happens to cross.
    m.hit_chance[slot] = 0;
    // A ready launch copies the current lock into the slot. The table loop finds the entry for
    // kind w: air kinds get target locked_aircraft + 2, ground kinds get 1, and beginner mode
    // raises the hit chance to 100.
    if (launch_ready != 0) {
        m.target_distance[slot] = target_range;
        m.target_x[slot] = target_x;
        m.target_y[slot] = target_y;
        m.target_z[slot] = target_z;
        m.target_type[slot] = target_type;
        m.target_object[slot] = target_object;
        for (const MissileLaunchParameters& p : MISSILE_LAUNCH_TABLE) {
            if (p.kind != w) {
                continue;
            }
            m.target[slot] = p.air_target != 0 ? locked_aircraft + 2 : 1;
            m.min_range[slot] = p.min_range;
            m.max_range[slot] = p.max_range;
            m.max_speed[slot] = p.max_speed;
            m.hit_chance[slot] = beginner_mode != 0 ? 100 : p.hit_chance;
            if (w == WEAPON_AGM65F) {
                // Records the slot of the most recent ready AGM-65F launch.
                seeker_missile_slot = slot;
            }
        }
    }
    use_one();
}

}   // namespace

void take_fire_request()
{
    // Gun and rockets reset the latch to 0; every other weapon sets it to 2, so holding the button
    // does not release another one. Any latch value other than 1 leaves fire_pressed unchanged.
    if (key_events[FIRE_LATCH] == 1) {
        const int32_t w = station_weapon_type[selected_station];
        // Gun and rockets fire again at every control tick while the button is held.
        key_events[FIRE_LATCH] = (w == WEAPON_M61_GUN || is_rocket(w)) ? 0 : 2;
        fire_pressed = 1;
    }
    // After ejection no request survives, whatever the latch held.
    if (ejected != 0) {
        fire_pressed = 0;
    }
}

void release_weapons()
{
    // An out-of-range station fires nothing and silences the gun loop.
    if (selected_station < 0 || selected_station >= STATION_COUNT) {
        stop_sound_slot(SFX_GUN);
        return;
    }
    const int32_t w = station_weapon_type[selected_station];
    // A missing request, an empty station, the external tank or no weapon all silence the gun
    // loop, so it runs only while the gun keeps being fired.
    if (fire_pressed == 0 || station_count[selected_station] == 0 || w == WEAPON_EXT_FUEL_TANK || w == WEAPON_NONE) {
        stop_sound_slot(SFX_GUN);
        return;
    }
    if (w == WEAPON_M61_GUN) {
        fire_gun();
    } else if (is_rocket(w)) {
        fire_rocket();
    } else if (is_bomb(w)) {
        drop_bomb();
    } else if (is_missile(w)) {
        launch_missile(w);
    }
}
