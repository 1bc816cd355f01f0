// Once a frame: the ground threats against the player's position, the launch of the enemy SAM
// from a site in reach, the caution lamp inputs and the two looping threat tones.
#include "core/threats.h"

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/damage_flags.h"
#include "core/player_state.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// Defined here rather than with the other lamp inputs; clear_caution_lamp_inputs resets it too.
int32_t lamp_engine_fire;

namespace {

constexpr int32_t THREAT_RANGE = 158400;       // ft on each axis: threat lamps
constexpr int32_t SAM_NEAR_RANGE = 63360;      // ft on each axis: SAM site near
constexpr int32_t SAM_LAUNCH_RANGE = 52800;    // ft on each axis: a site launches
constexpr int32_t MIN_THREAT_HEIGHT = 400;     // ft above the ground
constexpr int32_t MAX_LAUNCH_HEIGHT = 20000;   // ft above the ground
// 768 ticks is 6 s at 128 ticks a second.
constexpr uint32_t SAM_HOLD_OFF_TICKS = 768;
constexpr int32_t HYDRAULICS_LAMP_PRESSURE = 80;

// Open interval: a distance of exactly ±range counts as out of reach.
bool within(int32_t d, int32_t range) { return d > -range && d < range; }

int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

void launch_sam(int32_t tx, int32_t tz)
{
    // A nonzero launch_tick is what the scan treats as a SAM already launched.
    sam_missile.launch_tick = game_ticks.load();
    sam_missile.active = 1;
    sam_missile.x = tx;
    // The SAM starts on the ground at the site's cell centre.
    sam_missile.y = 0;
    sam_missile.z = tz;
    sam_missile.speed = 1;
    projectile_carries.sam = FlyingCarries{};
    sam_launch_cell = cell_offset_of(tx, tz);

    const int32_t ex = player_x - tx;
    const int32_t ez = player_z - tz;
    const int32_t heading = angle_of(ex, ez);
    sam_missile.heading = static_cast<int16_t>(heading);
    int32_t s = sine_of(heading);
    int32_t c = cosine_of(heading);
    int32_t d;
    // Horizontal range to the player along the heading, computed the same way as the sound code's:
    // full Q14 sines within ±32,767 ft, and sines reduced by 4 bits beyond, so the products fit in
    // int32.
    if (ex >= -32767 && ex <= 32767 && ez >= -32767 && ez <= 32767) {
        d = (abs32(ex * s) + abs32(ez * c)) >> 14;
    } else {
        s >>= 4;
        c >>= 4;
        d = (abs32(ex * s) + abs32(ez * c)) >> 10;
    }
    // Climb angle from the ground up to the player's height over that range.
    sam_missile.pitch = static_cast<int16_t>(angle_of(0 - player_y, d));
}

void set_caution_lamp_inputs()
{
    lamp_sam_site_near = sam_site_near;
    lamp_sam_in_flight = sam_in_flight;
    lamp_sam_site_hit = sam_site_hit;
    ground_threat_warning = (sam_site_near | sam_in_flight | sam_site_hit) != 0 ? 1 : 0;
    lamp_enemy_tracking = enemy_tracking;
    lamp_radar_missile = radar_missile_inbound;
    lamp_heat_missile = heat_missile_inbound;
    air_threat_warning = (enemy_tracking | radar_missile_inbound | heat_missile_inbound) != 0 ? 1 : 0;
    lamp_threat_in_range = ground_threat_in_range;
    lamp_out_of_control = out_of_control;
    lamp_flight_controls = (roll_control_damaged | pitch_control_damaged | rudder_damaged) != 0 ? 1 : 0;
    lamp_engine1_failed = engine1_failed;
    lamp_engine2_failed = engine2_failed;
    // Lights only when a leak exists and pressure has fallen to 80 or below.
    lamp_hydraulics = (hydraulic_leak != 0 && hydraulic_pressure <= HYDRAULICS_LAMP_PRESSURE) ? 1 : 0;
    lamp_engine_fire = (engine1_fire | engine2_fire | fire_spread | delayed_loss_damage) != 0 ? 1 : 0;
    // Out when fire has spread, or when the selected tank is empty. tank_select 0 checks internal
    // fuel and 1 checks external fuel; any other value lights only through fire_spread.
    lamp_engine_out =
        (fire_spread != 0 || (tank_select == 0 && internal_fuel == 0) || (tank_select == 1 && external_fuel == 0)) ? 1
                                                                                                                   : 0;
}

void start_tone(int slot)
{
    // A loop already playing is not restarted, and none starts once the pilot has ejected.
    if (get_slot_status(slot) == 0 && ejected == 0) {
        play_sound_slot(slot, PLAY_LOOP, 0, 255);
    }
}

void stop_tone(int slot)
{
    if (get_slot_status(slot) != 0) {
        stop_sound_slot(slot);
    }
}

void update_threat_tones()
{
    // The launch tone outranks the lock tone, and only one of the two ever plays.
    if ((sam_in_flight | sam_site_hit | radar_missile_inbound | heat_missile_inbound) != 0) {
        stop_tone(SFX_ENEMY_LOCK);
        start_tone(SFX_ENEMY_LAUNCH);
    } else if ((sam_site_near | enemy_tracking) != 0) {
        stop_tone(SFX_ENEMY_LAUNCH);
        start_tone(SFX_ENEMY_LOCK);
    } else {
        stop_tone(SFX_ENEMY_LOCK);
        stop_tone(SFX_ENEMY_LAUNCH);
    }
}

}   // namespace

void scan_ground_threats()
{
    // These flags are rebuilt from scratch each scan; sam_site_hit is cleared at the end instead.
    ground_threat_in_range = 0;
    sam_in_flight = 0;
    sam_site_near = 0;
    // Clamps the count to 0..30 so a bad count cannot read past the table.
    const int32_t count = ground_threat_count < 0                    ? 0
                          : ground_threat_count > MAX_GROUND_THREATS ? MAX_GROUND_THREATS
                                                                     : ground_threat_count;
    for (int i = 0; i < count; ++i) {
        GroundThreat& t = ground_threats[i];
        t.dx = t.x - player_x;
        t.dz = t.z - player_z;
        // At or below 400 ft above the ground, every threat is ignored: no lamp, no tone and no
        // launch.
        if (height_above_ground <= MIN_THREAT_HEIGHT || !within(t.dx, THREAT_RANGE) || !within(t.dz, THREAT_RANGE)) {
            continue;
        }
        ground_threat_in_range = 1;
        if (t.kind == THREAT_SAM_SITE && within(t.dx, SAM_NEAR_RANGE) && within(t.dz, SAM_NEAR_RANGE)) {
            sam_site_near = 1;
        }
        if (sam_missile.launch_tick != 0) {
            // While a SAM is up, each in-range threat keeps pushing the earliest next launch to
            // 768 ticks from now.
            sam_launch_hold_tick = game_ticks.load() + SAM_HOLD_OFF_TICKS;
            continue;
        }
        // After a launch, launch_tick is set, so the remaining threats in this loop take the
        // branch above and only one SAM is launched per scan.
        if (aircraft_lost_tick == 0 && t.kind == THREAT_SAM_SITE && height_above_ground < MAX_LAUNCH_HEIGHT &&
            game_ticks.load() >= sam_launch_hold_tick && within(t.dx, SAM_LAUNCH_RANGE) &&
            within(t.dz, SAM_LAUNCH_RANGE)) {
            launch_sam(t.x, t.z);
        }
    }
    // A SAM in flight replaces the site-near warning with the in-flight one.
    if (sam_missile.launch_tick != 0 && sam_missile.active != 0) {
        sam_site_near = 0;
        sam_in_flight = 1;
    }
    set_caution_lamp_inputs();
    update_threat_tones();
    // The ground-impact code raises sam_site_hit after a scan; this scan has shown it on the
    // lamps and in the tone, so it goes out at the next one.
    sam_site_hit = 0;
}
