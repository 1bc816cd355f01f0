#include "cockpit/lamps.h"

#include "cockpit/cockpit_view.h"
#include "cockpit/displays.h"
#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "render/camera_state.h"

namespace {

// The caption windows: the lower-left corner of each, and the sheet's captions (three per
// window in the order cut, the blank one fourth).
constexpr int CAPTION_X = 169;
constexpr int CAPTION_Y[5] = {140, 150, 159, 169, 178};
constexpr int CAPTION_OF_WINDOW[5] = {0, 4, 7, 10, 13};
constexpr int BLANK_CAPTION = 3;

// The three lamp pairs in lamp_colours: unlit, lit.
constexpr int PAIR_1 = 0, PAIR_2 = 2, PAIR_3 = 4;

// The cue box images: a column per state in the sprite rows, the left box's rows and the
// right box's, and where the boxes stand.
constexpr int CUE_OFF_X = 130, CUE_LOCKED_X = 142, CUE_IN_RANGE_X = 154, CUE_FRIENDLY_X = 166;
constexpr int CUE_LEFT_TOP = 66, CUE_RIGHT_TOP = 77;

int32_t lamp_inputs(int32_t (&in)[LAMP_INPUT_COUNT])
{
    const int32_t values[LAMP_INPUT_COUNT] = {
        lamp_enemy_tracking, lamp_radar_missile,  lamp_heat_missile,    lamp_sam_site_near,
        lamp_sam_in_flight,  lamp_sam_site_hit,   lamp_engine_out,      lamp_threat_in_range,
        stall_warning,       lamp_out_of_control, lamp_flight_controls, lamp_hydraulics,
        lamp_engine_fire,    lamp_engine1_failed, lamp_engine2_failed,  brakes_on,
        gear_down,           flaps_down};
    int32_t changed = 0;
    for (int i = 0; i < LAMP_INPUT_COUNT; ++i) {
        changed |= values[i] != in[i];
        in[i] = values[i];
    }
    return changed;
}

// A caption window shows the first of its three conditions that holds.
void draw_window(int window, bool first, bool second, bool third)
{
    const int caption = first    ? CAPTION_OF_WINDOW[window]
                        : second ? CAPTION_OF_WINDOW[window] + 1
                        : third  ? CAPTION_OF_WINDOW[window] + 2
                                 : BLANK_CAPTION;
    move_to(CAPTION_X, CAPTION_Y[window]);
    draw_image(caution_captions[caption], 20, 5);
}

void lamp(int minx, int maxx, int miny, int maxy, int pair, bool lit)
{
    set_color(lamp_colours[pair + (lit ? 1 : 0)]);
    draw_filled_rect(minx, maxx, miny, maxy);
}

void draw_windows_and_lamps()
{
    draw_window(0, lamp_radar_missile || lamp_heat_missile, lamp_sam_in_flight || lamp_sam_site_hit,
                lamp_enemy_tracking || lamp_sam_site_near);
    draw_window(1, stall_warning && !on_ground, lamp_engine_out, lamp_threat_in_range);
    draw_window(2, lamp_out_of_control, lamp_flight_controls, lamp_hydraulics);
    draw_window(3, lamp_engine_fire, lamp_engine1_failed, lamp_engine2_failed);
    draw_window(4, brakes_on, gear_down, flaps_down);
    lamp(108, 111, 123, 126, PAIR_2, flaps_down);
    lamp(108, 111, 131, 134, PAIR_1, gear_down);
    lamp(108, 111, 139, 142, PAIR_3, brakes_on);
}

// The launch-warning lamps: blinking red while a missile of that kind flies at the aircraft,
// else amber while a bandit that tracks it is armed with one.
void draw_launch_lamps()
{
    bool heat_armed = false, radar_armed = false;
    for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
        if (ai_aircraft[k].target == AI_TARGET_PLAYER) {
            (ai_aircraft[k].missile.kind == WEAPON_AIM9M ? heat_armed : radar_armed) = true;
        }
    }
    const bool blink_lit = blink_phase() == 0;
    if (lamp_heat_missile) {
        lamp(208, 211, 135, 137, PAIR_3, blink_lit);
    } else {
        lamp(208, 211, 135, 137, PAIR_2, lamp_enemy_tracking && heat_armed);
    }
    if (lamp_radar_missile || lamp_sam_in_flight) {
        lamp(208, 211, 139, 141, PAIR_3, blink_lit);
    } else {
        lamp(208, 211, 139, 141, PAIR_2, (lamp_enemy_tracking && radar_armed) || lamp_sam_site_near);
    }
}

void draw_cue_boxes()
{
    int column = CUE_OFF_X;
    switch (weapon_cue_state) {
    case WEAPON_CUE_LOCKED: column = CUE_LOCKED_X; break;
    case WEAPON_CUE_IN_RANGE: column = CUE_IN_RANGE_X; break;
    case WEAPON_CUE_SHOOT: column = blink_phase() == 0 ? CUE_OFF_X : CUE_IN_RANGE_X; break;
    case WEAPON_CUE_FRIENDLY: column = blink_phase() == 0 ? CUE_OFF_X : CUE_FRIENDLY_X; break;
    default: break;
    }
    copy_rect_between_pages(column, column + 6, CUE_LEFT_TOP, CUE_LEFT_TOP + 7, 78, 130, COCKPIT_PAGE, COCKPIT_PAGE);
    copy_rect_between_pages(column, column + 6, CUE_RIGHT_TOP, CUE_RIGHT_TOP + 7, 234, 129, COCKPIT_PAGE, COCKPIT_PAGE);
}

// The master-warning strip blinks with its caption while an engine burns or the aircraft is
// out of control or too fast; otherwise it is plain under the selected weapon's label.
void draw_master_warning_strip()
{
    if (lamp_engine_fire || out_of_control || overspeed) {
        const bool lit = blink_phase() != 0;
        set_color(lit ? COLOUR_WARNING_STRIP_LIT : COLOUR_WARNING_STRIP);
        draw_filled_rect(131, 183, 110, 116);
        if (lit) {
            copy_rect_between_pages(144, 170, 89, 93, 144, 115, COCKPIT_PAGE, COCKPIT_PAGE);
        }
        return;
    }
    set_color(COLOUR_WARNING_STRIP);
    draw_filled_rect(131, 183, 110, 116);
    update_stores_selection();
}

bool in_target_box(const ScreenPoint& p)
{
    return p.x >= target_screen_x + 156 && p.x <= target_screen_x + 164 && p.y >= target_screen_y + 59 &&
           p.y <= target_screen_y + 67;
}

bool locked_wingman() { return locked_aircraft < AI_FIRST_BANDIT; }

}   // namespace

int32_t decide_weapon_cue_state()
{
    if (target_locked == 0 || target_in_cone == 0) {
        return WEAPON_CUE_OFF;
    }
    const int32_t type =
        station_weapon_type[selected_station >= 0 && selected_station < STATION_COUNT ? selected_station : 0];
    switch (type) {
    case WEAPON_M61_GUN:
        if (locked_wingman()) {
            return WEAPON_CUE_FRIENDLY;
        }
        if (target_range < 4096) {
            return in_target_box(gun_pipper_position) ? WEAPON_CUE_SHOOT : WEAPON_CUE_IN_RANGE;
        }
        return WEAPON_CUE_LOCKED;
    case WEAPON_AIM9M:
    case WEAPON_AIM7M:
        if (locked_wingman()) {
            return WEAPON_CUE_FRIENDLY;
        }
        [[fallthrough]];
    case WEAPON_AGM65F:
    case WEAPON_AGM88A:
        if (target_in_range) {
            return launch_ready ? WEAPON_CUE_SHOOT : WEAPON_CUE_IN_RANGE;
        }
        return WEAPON_CUE_LOCKED;
    case WEAPON_MK82:
    case WEAPON_MK83:
    case WEAPON_MK84: return in_target_box(bomb_impact_position) ? WEAPON_CUE_SHOOT : WEAPON_CUE_LOCKED;
    case WEAPON_M151_ROCKETS:
    case WEAPON_MK5_ROCKETS:
        // Only a target exactly on the boresight, not merely inside the box.
        return target_screen_x == 0 && target_screen_y + 63 == view_centre_row ? WEAPON_CUE_SHOOT : WEAPON_CUE_LOCKED;
    default:
        // No weapon, or the fuel tank: the plain lock, so that no stale cue keeps blinking.
        return WEAPON_CUE_LOCKED;
    }
}

void draw_warning_lights()
{
    set_active_page(COCKPIT_PAGE);
    if (lamp_inputs(lamp_cache.input) != 0) {
        draw_windows_and_lamps();
    }
    draw_launch_lamps();
    weapon_cue_state = decide_weapon_cue_state();
    draw_cue_boxes();
    draw_master_warning_strip();
    set_active_page(back_page);
}
