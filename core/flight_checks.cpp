/*
 * Runs the per-frame flight checks: blackout and redout from sustained load, the damage timers
 * that end in losing the aircraft, the warning tone, waypoint sequencing, screen shake, the
 * pull-up warning and the wingmen's call home. The file-level globals carry state between frames
 * and are zeroed by reset_flight_checks. The timers compare unsigned tick differences against
 * game_ticks, and a non-zero aircraft_lost_tick marks the aircraft as already lost, so each loss
 * path fires only once.
 */
#include "core/flight_checks.h"

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/joystick_axes.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/sound_logic.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "render/world_cells.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

// The last tick at which the load factor was inside the moderate band; blackout and redout measure
// their hold time from it.
uint32_t moderate_load_tick;
// The carry values are kept between calls for reference_step and rate_step.
int32_t blackout_step_carry;
int32_t hydraulic_leak_carry;
// Set once a waypoint is passed and cleared when the camera is not in the current waypoint's cell.
// This stops two waypoints being passed in one visit to a shared cell.
int32_t waypoint_guard;
// Set when the last waypoint is a mission target that has been done, so it is not announced again.
int32_t last_target_passed;

namespace {

constexpr int32_t BANDIT_HOME_RANGE = 184800;   // ft: a bandit this close keeps the wingmen on
// In tenths of 1 g like load_factor: 40 is 4.0 g and -15 is -1.5 g.
constexpr int32_t BLACKOUT_G = 40;              // tenths of 1 g
constexpr int32_t REDOUT_G = -15;
constexpr uint32_t BLACKOUT_TICKS = 512;
constexpr uint32_t REDOUT_TICKS = 128;
constexpr int32_t MAX_BLACKOUT = 63;
constexpr uint32_t STUCK_LOSS_TICKS = 1920;
constexpr uint32_t FIRE_SPREAD_TICKS = 2560;
constexpr uint32_t FIRE_LOSS_TICKS = 384;
constexpr uint32_t DELAYED_LOSS_TICKS = 7680;
constexpr uint32_t LOST_TICK_BACKDATE = 65;
constexpr int32_t STICK_STUCK_LIMIT = 128;
constexpr int SCAN_RUDDER_LEFT = 0x2C;    // Z
constexpr int SCAN_RUDDER_RIGHT = 0x2D;   // X
constexpr int32_t PAVED_LOW_COLOUR = 40;
constexpr int32_t PAVED_HIGH_COLOUR = 60;
constexpr int32_t PULL_UP_LOOKAHEAD = 8;   // seconds of flight ahead

bool wingman_active() { return ai_aircraft[0].active != 0 || ai_aircraft[1].active != 0; }

bool waypoint_is(int32_t index, char kind)
{
    // An out-of-range index gives false, so callers may pass current_waypoint + 1 without checking
    // it.
    return index >= 0 && index < waypoint_count && index < MAX_WAYPOINTS && waypoint_name[index][0] == kind;
}

int32_t waypoint_cell(int32_t index) { return cell_offset_of(waypoint_x[index], waypoint_z[index]); }

void lose_aircraft()
{
    play_sound_at_player();
    // Back-dated by 65 ticks. A non-zero value also stops update_damage_timers from losing the
    // aircraft again.
    aircraft_lost_tick = game_ticks.load() - LOST_TICK_BACKDATE;
    out_of_control = 1;
    overspeed = 1;
    if (wingman_active()) {
        request_radio_message(RADIO_EJECT);
    }
}

void send_wingmen_home()
{
    ai_aircraft[0].attack_leg = 2;
    ai_aircraft[1].attack_leg = 2;
}

void reset_display_pan()
{
    set_retrace_wait(1);
    pan_display(0, 0);
    set_retrace_wait(wait_for_retrace);
}

// Paved means not both edge pixels below 40 and not both above 60. Colours 30 and 70 therefore
// count as paved, while 30 and 35 do not.
bool off_paved(int colour_left, int colour_right)
{
    return (colour_left < PAVED_LOW_COLOUR && colour_right < PAVED_LOW_COLOUR) ||
           (colour_left > PAVED_HIGH_COLOUR && colour_right > PAVED_HIGH_COLOUR);
}

// The stick counts as forced only beyond ±128.
bool outside(int32_t stick) { return stick < -STICK_STUCK_LIMIT || stick > STICK_STUCK_LIMIT; }

bool shaking()
{
    // On the ground and moving, the aircraft shakes with its gear up or when the runway colour is
    // not under both screen edges.
    if (height_above_ground <= 0 && airspeed != 0) {
        if (gear_down == 0 || off_paved(read_pixel(0, view_bottom_row), read_pixel(319, view_bottom_row))) {
            return true;
        }
    }
    return overspeed != 0 || (roll_control_damaged != 0 && outside(stick_roll)) ||
           (pitch_control_damaged != 0 && outside(stick_pitch)) ||
           (rudder_damaged != 0 && (key_down_table[SCAN_RUDDER_LEFT] != 0 || key_down_table[SCAN_RUDDER_RIGHT] != 0));
}

}   // namespace

void reset_flight_checks()
{
    moderate_load_tick = 0;
    blackout_step_carry = hydraulic_leak_carry = 0;
    waypoint_guard = 0;
    last_target_passed = 0;
}

void call_wingmen_home()
{
    if (!wingman_active()) {
        return;
    }
    // A mission target still ahead of the current waypoint keeps the wingmen on.
    for (int32_t w = current_waypoint; w < waypoint_count && w < MAX_WAYPOINTS; ++w) {
        if (w >= 0 && waypoint_name[w][0] == 'M') {
            return;
        }
    }
    // Aircraft from index 2 onward are treated as bandits; any active one within 184800 ft cancels
    // the call.
    for (int b = 2; b < AI_AIRCRAFT_COUNT; ++b) {
        if (ai_aircraft[b].active != 0 && ai_aircraft[b].distance < BANDIT_HOME_RANGE) {
            return;
        }
    }
    request_radio_message(RADIO_GO_HOME);
}

void update_blackout()
{
    // Outside the cockpit views, or with blackouts disabled, the level is zeroed at once.
    if (no_blackouts != 0 || view_mode < VIEW_COCKPIT || view_mode > VIEW_RIGHT) {
        blackout_level = 0;
        return;
    }
    // One level per 8 ticks of the clock, as one a frame at 8-tick frames.
    const int32_t step = reference_step(1, &blackout_step_carry);
    const int32_t g = load_factor;
    // The band is strict, so a load of exactly 40 or -15 already counts as held. Staying at 45 for
    // 512 ticks starts the blackout, which grows by one step each call up to 63.
    if (g > REDOUT_G && g < BLACKOUT_G) {
        moderate_load_tick = game_ticks.load();
    }
    const uint32_t held = game_ticks.load() - moderate_load_tick;
    if ((held >= BLACKOUT_TICKS && g >= BLACKOUT_G) || (held >= REDOUT_TICKS && g <= REDOUT_G)) {
        // Positive levels are blackout and negative levels are redout. A load swinging straight
        // from one extreme to the other walks the level through zero.
        blackout_level += g >= BLACKOUT_G ? step : -step;
        if (blackout_level > MAX_BLACKOUT) {
            blackout_level = MAX_BLACKOUT;
        } else if (blackout_level < -MAX_BLACKOUT) {
            blackout_level = -MAX_BLACKOUT;
        }
    } else if (blackout_level > 0) {
        blackout_level = blackout_level > step ? blackout_level - step : 0;
    } else if (blackout_level < 0) {
        blackout_level = blackout_level < -step ? blackout_level + step : 0;
    }
}

void update_damage_timers()
{
    const uint32_t now = game_ticks.load();
    // Holding a damaged control stuck; with both held stuck the earlier jam counts.
    uint32_t stuck = roll_stuck_tick;
    // The jam that has lasted longer wins. With roll jammed 300 ticks ago and pitch 900 ticks ago,
    // pitch is used, so the aircraft is lost 1920 ticks after the pitch jam.
    if (stuck == 0 || (pitch_stuck_tick != 0 && now - pitch_stuck_tick > now - stuck)) {
        stuck = pitch_stuck_tick;
    }
    if (stuck != 0 && aircraft_lost_tick == 0 && now - stuck >= STUCK_LOSS_TICKS) {
        lose_aircraft();
    }
    // A fire spreads 2560 ticks after damage_tick, and damage_tick is restarted at that moment.
    // The aircraft is then lost 384 ticks later.
    if ((engine1_fire != 0 || engine2_fire != 0) && fire_spread == 0 && now - damage_tick >= FIRE_SPREAD_TICKS) {
        fire_spread = 1;
        damage_tick = now;
    }
    if (aircraft_lost_tick == 0 && fire_spread != 0 && now - damage_tick >= FIRE_LOSS_TICKS) {
        rudder_damaged = 1;
        delayed_loss_damage = 1;
        lose_aircraft();
    }
    // Independent of fire: delayed_loss_damage loses the aircraft 7680 ticks after damage_tick.
    if (aircraft_lost_tick == 0 && delayed_loss_damage != 0 && now - damage_tick >= DELAYED_LOSS_TICKS) {
        rudder_damaged = 1;
        lose_aircraft();
    }
    if (hydraulic_leak != 0 && hydraulic_pressure != 0) {
        hydraulic_pressure -= rate_step(5, &hydraulic_leak_carry);   // 5 units a second
        // Pressure is clamped at 0. At zero it stops draining because of the check above.
        if (hydraulic_pressure < 0) {
            hydraulic_pressure = 0;
        }
    }
}

void sound_warning_tone()
{
    if (lamp_engine_fire != 0 || out_of_control != 0 || overspeed != 0) {
        // Starts the looping tone only when it is not already playing and the player has not
        // ejected; it stops once all three conditions clear.
        if (get_slot_status(SFX_WARNING) == 0 && ejected == 0) {
            play_sound_slot(SFX_WARNING, PLAY_LOOP, 0, 255);
        }
    } else if (get_slot_status(SFX_WARNING) != 0) {
        stop_sound_slot(SFX_WARNING);
    }
}

void sequence_waypoints()
{
    if (current_waypoint < 0 || current_waypoint >= waypoint_count || current_waypoint >= MAX_WAYPOINTS) {
        return;
    }
    const int32_t cell = waypoint_cell(current_waypoint);
    if (cell != camera_cell_offset) {
        waypoint_guard = 0;
    }
    const bool last = current_waypoint >= waypoint_count - 1;
    if (waypoint_is(current_waypoint, 'M')) {
        if (last && last_target_passed != 0) {
            return;
        }
        const int32_t bits_at = destroyed_bits_offset(cell);
        // The target counts as done only when the cell's destroyed bits equal mission_target_mask
        // exactly. An index outside world_map leaves it pending.
        if (bits_at < 0 || bits_at >= WORLD_MAP_BYTES || world_map[bits_at] != mission_target_mask) {
            return;
        }
        target_done = 1;
        if (ejected == 0) {
            request_radio_message(RADIO_WAYPOINT);
        }
        // A mission target that is the last waypoint stays current: every user of
        // current_waypoint expects it inside the list.
        if (last) {
            last_target_passed = 1;
        } else {
            ++current_waypoint;
            if (waypoint_is(current_waypoint, 'H')) {
                send_wingmen_home();
            }
        }
        waypoint_guard = 1;
        return;
    }
    // An ordinary waypoint is passed by entering its cell. The last waypoint is never passed, so
    // current_waypoint stays inside the list.
    if (!last && waypoint_guard == 0 && cell == camera_cell_offset) {
        if (ejected == 0) {
            request_radio_message(RADIO_WAYPOINT);
            // The landing clearance is announced one waypoint early, when the next waypoint is an
            // 'H'.
            if (waypoint_is(current_waypoint + 1, 'H')) {
                request_radio_message(RADIO_LANDING_CLEARANCE);
            }
        }
        ++current_waypoint;
        if (waypoint_is(current_waypoint, 'H')) {
            send_wingmen_home();
        }
        waypoint_guard = 1;
    }
}

void update_screen_shake()
{
    // Views past VIEW_RIGHT never shake, and the display pan is reset whenever the shake stops.
    if (view_mode > VIEW_RIGHT || !shaking()) {
        screen_shake = 0;
        reset_display_pan();
    } else {
        screen_shake = 1;
    }
    if (screen_shake != 0) {
        // The pan offset follows blink_phase, so the picture shifts with it each frame.
        screen_shake_phase = blink_phase();
        set_retrace_wait(1);
        pan_display(0, screen_shake_phase);
        set_retrace_wait(wait_for_retrace);
    }
}

void warn_pull_up()
{
    if (ils_mode != 0) {
        return;
    }
    // Sines and cosines are in units of 1/16384, as the shifts by 14 show. The forward vector has
    // components cos(pitch)·sin(heading), -sin(pitch) and cos(pitch)·cos(heading).
    const int32_t sp = sine_of(player_pitch);
    const int32_t cp = cosine_of(player_pitch);
    const int32_t sh = sine_of(player_heading);
    const int32_t ch = cosine_of(player_heading);
    const int64_t fx = (static_cast<int64_t>(cp) * sh) >> 14;
    const int64_t fy = -sp;
    const int64_t fz = (static_cast<int64_t>(cp) * ch) >> 14;
    // The checked point is the aircraft's position plus the forward vector times airspeed·8, the
    // position 8 seconds ahead at the current speed and heading.
    const int64_t reach = static_cast<int64_t>(airspeed) * PULL_UP_LOOKAHEAD;
    const int32_t px = player_x + static_cast<int32_t>((fx * reach) >> 14);
    const int32_t py = player_y + static_cast<int32_t>((fy * reach) >> 14);
    const int32_t pz = player_z + static_cast<int32_t>((fz * reach) >> 14);
    // A point below the terrain surface asks for the pull-up call. In ILS mode, checked above,
    // this never happens.
    if (height_above_terrain(px, py, pz) < 0) {
        request_radio_message(RADIO_PULL_UP);
    }
}
