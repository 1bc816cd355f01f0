/*
 * Turns the keyboard into flight commands once a frame by writing the shared player, cockpit,
 * weapon, view and map globals. Two kinds of reading are used: held() looks at the live key table,
 * while pressed() and take() work on latched key events, where 1 is a press not yet handled and
 * take() stores 2 so it is handled once. handle_flight_keys() runs the menus and pause first and
 * stops there after an ejection. It then mutes view keys under the missile camera, pans the map,
 * checks eject, runs the throttle layout picked by throttle_mode and finally common_keys(). Layout
 * 1 fakes presses of other keys that common_keys() reads in the same call, so that order must
 * stay.
 */
#include "core/flight_keys.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cockpit/displays.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/damage_flags.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/in_flight_menu.h"
#include "frontend/main_menu.h"
#include "frontend/option_menus.h"
#include "frontend/sound_menu.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/terrain_height.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

uint32_t saved_game_ticks;

namespace {

// Pairs of {current range, next range}, so R steps 10, 20, 40, 60, 80 and back to 10; a range not
// in the table is left unchanged.
constexpr int32_t RANGE_STEPS[][2] = {{80, 10}, {10, 20}, {20, 40}, {40, 60}, {60, 80}};
// Gear on layout 0 moves at exactly 80, but flaps, brakes and layout 1 gear need more than 80.
constexpr int32_t GEAR_PRESSURE = 80;   // gear needs at least this much (layout 0)
// The >> 14 after each product treats sines and cosines as fractions of 16384, and angles wrap at
// 65536.
constexpr int32_t QUARTER_TURN = 16384;
constexpr int32_t TOWER_ANGLE = 910;      // 5° to the right of the heading
constexpr int32_t TOWER_DISTANCE = 750;   // ft ahead
constexpr int32_t SEAT_KICK = 64;         // ft/s along the aircraft's up axis
// Only used when the AGM88A is selected and the air-to-ground key is pressed with a lock farther
// than this range.
constexpr int32_t AGM88A_KEEP_LOCK_RANGE = 79200;
// The cap also keeps the tick sum in pan_moving_map() from overflowing int32.
constexpr int32_t MAX_HELD_TICKS = 1 << 30;   // a pan held for months counts no further

// Throttle keys of layout 0 in table order: backquote, 1 .. 9, 0.
constexpr int LAYOUT0_THROTTLE_KEYS[11] = {SCAN_BACKQUOTE, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
// Throttle percent for each key in LAYOUT0_THROTTLE_KEYS, from backquote at 0 to the 0 key at 100.
constexpr int32_t LAYOUT0_THROTTLES[11] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
// Layout 1: 1 .. 9.
constexpr int LAYOUT1_THROTTLE_KEYS[9] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
// Layout 1 reaches 100 in nine uneven steps, e.g. the 3 key gives 22.
constexpr int32_t LAYOUT1_THROTTLES[9] = {0, 10, 22, 35, 48, 60, 74, 87, 100};
// Layout 1 keys that press another key's latch: S F3, U F1, A F2, M ',', D '.', B R.
constexpr int LAYOUT1_ALIASES[6][2] = {{SCAN_S, SCAN_F1 + 2}, {SCAN_U, SCAN_F1},     {SCAN_A, SCAN_F1 + 1},
                                       {SCAN_M, SCAN_COMMA},  {SCAN_D, SCAN_PERIOD}, {SCAN_B, SCAN_R}};

bool held(int scancode) { return key_down_table[scancode] != 0; }

// Only the value 1 counts as a press. Values stored by take() or cleared to 0 read as not pressed
// until the event is set to 1 again.
bool pressed(int scancode) { return key_events[scancode].load() == 1; }

void take(int scancode) { key_events[scancode].store(2); }

// A latch that is taken whatever the condition: true when it was pressed.
bool take_press(int scancode)
{
    if (!pressed(scancode)) {
        return false;
    }
    take(scancode);
    return true;
}

// A latch that is taken only when the condition holds; otherwise the press waits.
bool take_press_when(int scancode, bool condition)
{
    // When the condition fails the latch is left at 1. For example, a throttle key pressed while
    // the selected tank is dry acts in the first frame the tank holds fuel again.
    if (!condition || !pressed(scancode)) {
        return false;
    }
    take(scancode);
    return true;
}

bool selected_tank_holds_fuel()
{
    // Any tank_select other than 0 or 1 counts as dry.
    return (tank_select == 0 && internal_fuel != 0) || (tank_select == 1 && external_fuel != 0);
}

void set_throttles(int32_t throttle, int32_t afterburner)
{
    // A failed engine keeps its last throttle, but both afterburner values are set whatever the
    // engines' state.
    if (engine1_failed == 0) {
        throttle_left = throttle;
    }
    if (engine2_failed == 0) {
        throttle_right = throttle;
    }
    afterburner_left = afterburner_right = afterburner;
    engine_display_dirty = 1;
}

void full_afterburner()
{
    if (engine1_failed == 0) {
        throttle_left = afterburner_left = 100;
    }
    if (engine2_failed == 0) {
        throttle_right = afterburner_right = 100;
    }
    engine_display_dirty = 1;
}

void throttle_keys(const int* keys, const int32_t* throttles, int count)
{
    const bool fuel = selected_tank_holds_fuel();
    for (int i = 0; i < count; ++i) {
        // Keys are scanned in table order, so when several are pressed in one frame the last one
        // sets the throttle.
        if (take_press_when(keys[i], fuel)) {
            set_throttles(throttles[i], 0);
        }
    }
    if (take_press_when(SCAN_KEYPAD_STAR, fuel)) {
        full_afterburner();
    }
    if (fuel) {
        // Flow is recomputed only while the tank holds fuel; otherwise the last flows remain. For
        // example, throttle 100 with afterburner 0 gives 147, and throttle 100 with afterburner
        // 100 gives 147 + 240 = 387.
        fuel_flow_left = throttle_left * 147 / 100 + afterburner_left * 240 / 100;
        fuel_flow_right = throttle_right * 147 / 100 + afterburner_right * 240 / 100;
    }
}

void toggle_gear()
{
    gear_down = gear_down != 0 ? 0 : 1;
    play_sound_slot(SFX_GEAR, PLAY_ONCE, 0, 255);
}

void toggle_flaps()
{
    flaps_down = flaps_down != 0 ? 0 : 1;
    play_sound_slot(SFX_FLAPS, PLAY_ONCE, 0, 255);
}

void layout0_keys()
{
    // take_press() is evaluated first, so the G press is used up even when the gear cannot move,
    // on the ground or below 80.
    if (take_press(SCAN_G) && on_ground == 0 && hydraulic_pressure >= GEAR_PRESSURE) {
        toggle_gear();
    }
    // F, unlike G, waits latched until the pressure is above 80.
    if (take_press_when(SCAN_F, hydraulic_pressure > GEAR_PRESSURE)) {
        toggle_flaps();
    }
    throttle_keys(LAYOUT0_THROTTLE_KEYS, LAYOUT0_THROTTLES, 11);
}

void layout1_keys()
{
    throttle_keys(LAYOUT1_THROTTLE_KEYS, LAYOUT1_THROTTLES, 9);
    // The target latch is set to 1 and then read later in this same call by common_keys() or
    // view_keys(). This works because handle_flight_keys() runs this layout before common_keys().
    for (const auto& alias : LAYOUT1_ALIASES) {
        if (take_press(alias[0])) {
            key_events[alias[1]].store(1);
        }
    }
    const bool gear_allowed = on_ground == 0 && hydraulic_pressure > GEAR_PRESSURE;
    // F raises whatever is down and L lowers whatever is up. Gear moves only in the air with
    // pressure above 80; the flaps move whatever the pressure.
    if (take_press(SCAN_F)) {
        if (flaps_down != 0) {
            toggle_flaps();
        }
        if (gear_down != 0 && gear_allowed) {
            toggle_gear();
        }
    }
    if (take_press(SCAN_L)) {
        if (flaps_down == 0) {
            toggle_flaps();
        }
        if (gear_down == 0 && gear_allowed) {
            toggle_gear();
        }
    }
}

// Saves the displayed screen as the capture. A capture that cannot be written leaves the
// previous one whole and is said in one line; the pause goes on. One saved while another copy
// of the game runs in the game directory says so.
void capture_screen()
{
    // Checked before the save, so the note about the other copy goes with this save only.
    const bool shared = another_copy_runs_here();
    if (save_pcx_file(0, 319, 0, 239, CAPTURE_FILE_NAME) == 0) {
        if (shared) {
            tell_of_a_save_beside_another_copy(CAPTURE_FILE_NAME);
        }
        return;
    }
    // errno is kept here because the dos_open() probe below may change it.
    const int error = errno;
    // A refusal is the directory's when the capture itself (if there is one) may be written.
    bool directory_refused = false;
    // The probe opens the existing capture for read and write. If that works, or if the capture
    // does not exist (ENOENT), the capture file is not what refuses, so the directory is blamed.
    if (error == EACCES || error == EPERM) {
        std::FILE* previous = dos_open(CAPTURE_FILE_NAME, DOS_READ_WRITE);
        directory_refused = previous != nullptr || errno == ENOENT;
        if (previous != nullptr) {
            std::fclose(previous);
        }
    }
    report_failed_save(CAPTURE_FILE_NAME, error, directory_refused, "the screen is not captured");
}

void pause_flight()
{
    // The tick count is put back on exit, so the paused time never reaches the game clock.
    saved_game_ticks = game_ticks.load();
    stop_looping_slots();
    // The shake is turned off and the display is recentred, so the paused picture stands still.
    // The shake is turned on again on exit.
    const bool shaking = screen_shake != 0;
    if (shaking) {
        screen_shake = 0;
        pan_display(0, 0);
    }
    // Without this wait for the release, the press that started the pause would end it at once.
    while (held(SCAN_P)) {
    }
    while (!held(SCAN_P)) {
        if (held(SCAN_BACKQUOTE)) {
            // 1 - back_page is the visual page that flip_flight_pages() set, so the capture reads
            // the picture on screen. The retrace wait is then put back to its configured value.
            set_retrace_wait(1);
            set_active_page(1 - back_page);
            capture_screen();
            set_active_page(back_page);
            set_retrace_wait(wait_for_retrace);
            // Waiting for backquote to be released makes one hold write one capture.
            while (held(SCAN_BACKQUOTE)) {
            }
        }
    }
    while (held(SCAN_P)) {
    }
    // Keys pressed during the pause are dropped, so none of them acts when flight resumes.
    clear_key_events();
    if (shaking) {
        screen_shake = 1;
    }
    game_ticks.store(saved_game_ticks);
}

void eject()
{
    stop_all_slots();
    play_sound_slot(SFX_MISSILE_1, PLAY_ONCE, 0, 255);
    ejected = 1;
    eject_tick = game_ticks.load();

    const int64_t v = airspeed;
    // Negative y is up, so a nose-up pitch gives a negative descent speed, which is a climb. At
    // pitch 0 the descent speed is 0 and all of the speed goes to h.
    pilot_descent_speed = static_cast<int32_t>((-(int64_t(sin_pitch) * v)) >> 14);
    const int64_t h = (v * cos_pitch) >> 14;
    // h is split along the heading; at heading 0 (sine 0, cosine 16384), vx is 0 and vz is h.
    pilot_vx = static_cast<int32_t>((h * sin_heading) >> 14);
    pilot_vz = static_cast<int32_t>((h * cos_heading) >> 14);
    pilot_x = player_x;
    pilot_y = player_y;
    pilot_z = player_z;

    // The seat fires along the aircraft's up axis; upside down it would fire toward the ground.
    const int64_t pitch_roll = (int64_t(sin_pitch) * cos_roll) >> 14;
    const int64_t down_x = ((-int64_t(sin_roll) * cos_heading) >> 14) + ((int64_t(sin_heading) * pitch_roll) >> 14);
    const int64_t down_y = (int64_t(cos_roll) * cos_pitch) >> 14;
    const int64_t down_z = ((int64_t(sin_roll) * sin_heading) >> 14) + ((pitch_roll * cos_heading) >> 14);
    // Level flight has cos_roll = cos_pitch = 16384, so down_y is 16384 and kick_y is -64, which
    // is applied. Inverted flight has cos_roll = -16384, so kick_y is +64 and no kick is applied.
    // At a 90° roll kick_y is 0 and again no kick is applied.
    const int64_t kick_y = (-(down_y * SEAT_KICK)) >> 14;
    if (kick_y < 0) {
        pilot_vx += static_cast<int32_t>((-(down_x * SEAT_KICK)) >> 14);
        pilot_descent_speed += static_cast<int32_t>(kick_y);
        pilot_vz += static_cast<int32_t>((-(down_z * SEAT_KICK)) >> 14);
    }

    view_mode = VIEW_EJECT;
    view_centre_row = FULL_VIEW_CENTRE_ROW;
    view_bottom_row = FULL_VIEW_BOTTOM_ROW;
    // The 16-bit casts fold the angle into int16 range, so the eject view starts a quarter turn to
    // the left of the heading.
    orbit_angle = static_cast<int16_t>(static_cast<uint16_t>(player_heading - QUARTER_TURN));
}

void rear_palette()
{
    // The DAC is blacked out first. Setting frame_time_reset to 1 makes update_palette() in the
    // flight loop skip one frame and then upload game_palette in full.
    static const uint8_t black[PALETTE_BYTES] = {};
    set_dac_range(0, 256, black);
    merge_palette_file("backview.pal");
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);
    // Entries 120..239 of the rear palette are darkened by the time of day through work_palette
    // before being copied back.
    fade_palette_range(120, 239, 0, 0, 0, time_of_day_darkening);
    std::memcpy(game_palette, work_palette, PALETTE_BYTES);
    cockpit_palette_kind = COCKPIT_PALETTE_REAR;
    frame_time_reset = 1;
}

void place_tower()
{
    const int32_t a = player_heading + TOWER_ANGLE;
    int32_t x = player_x + ((sine_of(a) * TOWER_DISTANCE) >> 14);
    int32_t y = player_y;
    int32_t z = player_z + ((cosine_of(a) * TOWER_DISTANCE) >> 14);
    flyby_previous_distance[5] = 16384;
    const int32_t h = height_above_terrain(x, y, z);
    // Negative y is up, so a point 2 ft above the terrain is raised by 6 - 2 = 4 ft.
    if (h < 7) {
        y -= 6 - h;   // 6 ft above the ground
    }
    tower_camera_position[0] = x;
    tower_camera_position[1] = y;
    tower_camera_position[2] = z;
}

// Steps the page of one display, never onto the other display's page.
void step_display_page(int32_t& page, int32_t other)
{
    // At most one step is skipped, so the two displays never share a page. For example, page 1
    // with the other display on 2 moves to 3.
    page = (page + 1) % DDI_PAGE_COUNT;
    if (page == other) {
        page = (page + 1) % DDI_PAGE_COUNT;
    }
}

void step_radar_range()
{
    for (const auto& step : RANGE_STEPS) {
        if (radar_range_nm == step[0]) {
            radar_range_nm = step[1];
            break;
        }
    }
    // Only one frame is redrawn, and the left display is checked first.
    if (left_ddi_page == DDI_PAGE_RADAR) {
        draw_ddi_page_frame(DDI_LEFT);
    } else if (right_ddi_page == DDI_PAGE_RADAR) {
        draw_ddi_page_frame(DDI_RIGHT);
    }
}

void jettison()
{
    // Station 0 is never emptied. Any station carrying an external tank empties the external fuel
    // as well.
    for (int s = 1; s < STATION_COUNT; ++s) {
        station_count[s] = 0;
        if (station_weapon_type[s] == WEAPON_EXT_FUEL_TANK) {
            external_fuel = 0;
            external_fuel_fine = 0;
        }
    }
    update_stores_selection();
}

// The first station 0..9 that carries a type becomes the selected one.
void select_station_of_type(int32_t type)
{
    // When no station carries the type, the selection stays as it was.
    for (int s = 0; s < STATION_COUNT; ++s) {
        if (station_weapon_type[s] == type) {
            selected_station = s;
            return;
        }
    }
}

bool agm88a_selected() { return station_weapon_type[selected_station] == WEAPON_AGM88A; }

void air_to_air_key()
{
    weapon_key_pressed = 1;
    // Coming from ground mode switches class and drops the lock without advancing the index. Later
    // presses cycle the list, e.g. with 2 weapons index 1 wraps to 0.
    if (lock_class == LOCK_CLASS_GROUND) {
        lock_class = LOCK_CLASS_AIR;
        weapon_category = WEAPON_CATEGORY_AIR;
        target_locked = 0;
    } else if (++aa_weapon_index >= aa_weapon_count) {
        aa_weapon_index = 0;
    }
    // The bound of 3 guards the read of aa_weapon_list.
    if (aa_weapon_index >= 0 && aa_weapon_index < 3) {
        select_station_of_type(aa_weapon_list[aa_weapon_index]);
    }
    update_stores_selection();
}

bool lock_is_on_a_ground_threat()
{
    // A lock matches a ground threat only at y 0 with the same x and z as a threat. The scan stops
    // at whichever of the count and MAX_GROUND_THREATS is smaller.
    if (target_y != 0) {
        return false;
    }
    for (int i = 0; i < ground_threat_count && i < MAX_GROUND_THREATS; ++i) {
        if (ground_threats[i].x == target_x && ground_threats[i].z == target_z) {
            return true;
        }
    }
    return false;
}

void air_to_ground_key()
{
    weapon_key_pressed = 1;
    // With no ground weapons, only weapon_key_pressed is set.
    if (ag_weapon_count <= 0) {
        return;
    }
    // This test runs before the index steps, so it concerns the AGM88A that was selected before
    // the press.
    if (agm88a_selected() && target_locked != 0 && ag_weapon_count > 1 && target_range > AGM88A_KEEP_LOCK_RANGE) {
        target_locked = 0;
    }
    if (lock_class == LOCK_CLASS_AIR) {
        lock_class = LOCK_CLASS_GROUND;
        weapon_category = WEAPON_CATEGORY_GROUND;
        target_locked = 0;
    } else if (++ag_weapon_index >= ag_weapon_count) {
        ag_weapon_index = 0;
    }
    if (ag_weapon_index >= 0 && ag_weapon_index < AG_WEAPON_LIST_SIZE) {
        select_station_of_type(ag_weapon_list[ag_weapon_index]);
    }
    // The anti-radiation missile keeps only a lock on a radar or SAM site.
    if (agm88a_selected() && target_locked != 0 && !lock_is_on_a_ground_threat()) {
        target_locked = 0;
    }
    update_stores_selection();
}

void countermeasure(bool flares)
{
    int32_t& count = flares ? flare_count : chaff_count;
    PointSlot& slots = flares ? flare_slots : chaff_slots;
    if (unlimited_stores == 0) {
        // The caller has already checked that the count is not 0. When no slot is free, the store
        // is still spent, but no decoy is placed and no roll is made.
        --count;
    }
    const int slot = first_free_slot(slots.tick);
    if (slot < 0) {
        return;
    }
    slots.tick[slot] = game_ticks.load();
    slots.x[slot] = player_x;
    slots.y[slot] = player_y;
    slots.z[slot] = player_z;
    (flares ? projectile_carries.flare : projectile_carries.chaff)[slot] = 0;

    // One roll for every missile the decoy can draw off: it works for r in 0..50.
    const int32_t r = game_rand() % 101;
    // 51 of the 101 values of r (0..50) break guidance. Flares act on AIM9M missiles, and chaff
    // acts on AIM7M missiles and the SAM. In each case only active, guided missiles aimed at the
    // player are affected.
    const int32_t still_guided = r > 50 ? 1 : 0;
    const int32_t kind = flares ? WEAPON_AIM9M : WEAPON_AIM7M;
    for (int i = AI_FIRST_BANDIT; i < AI_AIRCRAFT_COUNT; ++i) {
        AiMissileRecord& missile = ai_aircraft[i].missile;
        if (ai_aircraft[i].active != 0 && missile.target == AI_TARGET_PLAYER && missile.guided != 0 &&
            missile.kind == kind) {
            missile.guided = still_guided;
        }
    }
    if (!flares && sam_missile.active != 0) {
        sam_missile.active = still_guided;
    }
    update_stores_selection();
    play_alternating_sound(0);
}

// Designation is refused only in missions whose name begins with "training" while beginner mode is
// on.
bool designation_allowed() { return !(std::strncmp(mission_file_name, "training", 8) == 0 && beginner_mode != 0); }

// A view key: the new view takes the full screen when it changes the view.
void switch_view(int32_t mode)
{
    // Pressing the key of the current view again leaves the view rows as they are.
    if (view_mode != mode) {
        view_centre_row = FULL_VIEW_CENTRE_ROW;
        view_bottom_row = FULL_VIEW_BOTTOM_ROW;
    }
    view_mode = mode;
}

void view_keys()
{
    if (take_press(SCAN_F1)) {
        if (cockpit_palette_kind == COCKPIT_PALETTE_REAR) {
            reload_cockpit_palette();
        }
        // The panel is reset to its first page only when returning from another view while the
        // panel is shown.
        if (view_mode != VIEW_COCKPIT && cockpit_panel_shown != 0) {
            cockpit_panel_switch = PANEL_SWITCH_FIRST_PAGE;
        }
        view_mode = VIEW_COCKPIT;
    }
    if (take_press(SCAN_F1 + 1)) {
        // The rear palette is loaded only when the cockpit palette is in use, so pressing F2 again
        // reloads nothing.
        if (cockpit_palette_kind == COCKPIT_PALETTE_COCKPIT) {
            rear_palette();
        }
        switch_view(VIEW_REAR);
    }
    if (take_press(SCAN_F1 + 2)) {
        switch_view(VIEW_LEFT);
    }
    if (take_press(SCAN_F1 + 3)) {
        switch_view(VIEW_RIGHT);
    }
    if (take_press(SCAN_F1 + 4)) {
        // The tower is placed again on every press, relative to where the aircraft is now.
        place_tower();
        switch_view(VIEW_TOWER);
    }
    if (take_press(SCAN_F1 + 5)) {
        orbit_angle = static_cast<int16_t>(static_cast<uint16_t>(player_heading + QUARTER_TURN));
        switch_view(VIEW_ORBIT);
    }
    // take_press() runs first, so F7 and F8 are used up even without a lock.
    if (take_press(SCAN_F1 + 6) && target_locked != 0) {
        switch_view(VIEW_FROM_TARGET);
    }
    if (take_press(SCAN_F1 + 7) && target_locked != 0) {
        switch_view(VIEW_TO_TARGET);
    }
    if (take_press(SCAN_F1 + 8)) {
        switch_view(VIEW_CHASE);
    }
    if (take_press(SCAN_F10)) {
        switch_view(VIEW_FRONT);
    }
    if (take_press(SCAN_F11)) {
        switch_view(VIEW_SIDE_A);
    }
    if (take_press(SCAN_F12)) {
        switch_view(VIEW_SIDE_B);
    }
}

void common_keys()
{
    if (take_press(SCAN_SLASH)) {
        ils_mode = ils_mode != 0 ? 0 : 1;
    }
    // The tank toggles only when the external tank station carries a fuel tank.
    if (take_press(SCAN_BACKSLASH) && station_weapon_type[EXT_TANK_STATION] == WEAPON_EXT_FUEL_TANK) {
        tank_select = tank_select != 0 ? 0 : 1;
        engine_display_dirty = 1;
    }
    if (take_press(SCAN_PERIOD)) {
        step_display_page(right_ddi_page, left_ddi_page);
        draw_ddi_page_frame(DDI_RIGHT);
    }
    if (take_press(SCAN_COMMA)) {
        step_display_page(left_ddi_page, right_ddi_page);
        draw_ddi_page_frame(DDI_LEFT);
    }
    if (take_press(SCAN_R)) {
        step_radar_range();
    }
    if (take_press(SCAN_J)) {
        jettison();
    }
    if (take_press(SCAN_RIGHT_BRACKET)) {
        air_to_air_key();
    }
    if (take_press(SCAN_LEFT_BRACKET)) {
        air_to_ground_key();
    }
    // Equals is used up even when the map is already centred.
    if (take_press(SCAN_EQUALS) && (moving_map_pan_x != 0 || moving_map_pan_z != 0)) {
        moving_map_pan_x = moving_map_pan_z = 0;
        moving_map_redraw = 1;
    }
    if (take_press(SCAN_INSERT) && flare_count != 0) {
        countermeasure(true);
    }
    if (take_press(SCAN_DELETE) && chaff_count != 0) {
        countermeasure(false);
    }
    if (take_press_when(SCAN_K, hydraulic_pressure > GEAR_PRESSURE)) {
        brakes_on = brakes_on != 0 ? 0 : 1;
        play_sound_slot(SFX_BRAKE, PLAY_ONCE, 0, 255);
    }
    if (take_press(SCAN_BACKSPACE)) {
        if (cockpit_panel_shown == 0) {
            cockpit_panel_shown = 1;
            if (view_mode == VIEW_COCKPIT) {
                cockpit_panel_switch = PANEL_SWITCH_FIRST_PAGE;
            }
        } else {
            cockpit_panel_shown = 0;
        }
    }
    view_keys();
    // The waypoint steps only when its name begins with M or m. It wraps to 0 at waypoint_count.
    if (take_press(SCAN_W) && current_waypoint >= 0 && current_waypoint < MAX_WAYPOINTS) {
        const char first = waypoint_name[current_waypoint][0];
        if (first == 'M' || first == 'm') {
            ++current_waypoint;
        }
        if (current_waypoint >= waypoint_count) {
            current_waypoint = 0;
        }
    }
    const bool cockpit = view_mode == VIEW_COCKPIT;
    const int32_t designations[3][2] = {
        {SCAN_ENTER, DESIGNATE_NEAREST}, {SCAN_SEMICOLON, DESIGNATE_LEFT}, {SCAN_QUOTE, DESIGNATE_RIGHT}};
    for (const auto& designation : designations) {
        // Outside the cockpit view these keys stay latched and act when the cockpit view returns.
        // designation_allowed() is checked after the key is taken, so a refused press is lost.
        if (take_press_when(designation[0], cockpit) && designation_allowed()) {
            designation_request = designation[1];
        }
    }
}

// Ctrl with arrow keys held pans the moving map one cell in each held direction at once and
// one more per 8 ticks of the clock while they stay held.
void pan_moving_map()
{
    const int pan[4][3] = {{SCAN_UP, 0, -1}, {SCAN_DOWN, 0, 1}, {SCAN_LEFT, -1, 0}, {SCAN_RIGHT, 1, 0}};
    bool panning = false;
    if (held(SCAN_CTRL)) {
        for (const auto& p : pan) {
            panning = panning || held(p[0]);
        }
    }
    if (!panning) {
        moving_map_pan_ticks = 0;
        return;
    }
    // The cell count is the difference between held_control_travel() at the new and the old tick
    // totals. This keeps the pan rate independent of frame length. Releasing all arrows resets the
    // total, so the next hold starts again from 0.
    const int32_t from = moving_map_pan_ticks;
    // A negative frame_clock_ticks adds nothing.
    moving_map_pan_ticks = std::min(from + std::max(frame_clock_ticks, 0), MAX_HELD_TICKS);
    const int64_t cells = held_control_travel(1, 0, moving_map_pan_ticks) - held_control_travel(1, 0, from);
    if (cells == 0) {
        return;
    }
    for (const auto& p : pan) {
        if (held(p[0])) {
            // Diagonal holds move along both axes by the same number of cells.
            moving_map_pan_x += static_cast<int32_t>(p[1] * cells);
            moving_map_pan_z += static_cast<int32_t>(p[2] * cells);
            moving_map_redraw = 1;
        }
    }
}

}   // namespace

void handle_flight_keys()
{
    if (held(SCAN_ALT) && held(SCAN_V)) {
        run_visual_options_menu();
    }
    if (held(SCAN_ALT) && held(SCAN_S)) {
        run_sound_options_menu(1);
    }
    if (held(SCAN_ALT) && held(SCAN_T)) {
        run_training_options_menu();
    }
    if (take_press(SCAN_ESC)) {
        run_in_flight_menu();
    }
    if (take_press(SCAN_P)) {
        pause_flight();
    }
    // After ejecting, only the menus and the pause still work.
    if (ejected != 0) {
        return;
    }
    if (view_mode == VIEW_MISSILE_CAMERA) {
        // These events are cleared to 0, which cancels any pending press, so the view cannot
        // change while the missile camera is in use.
        for (int key = SCAN_F1; key <= SCAN_F10; ++key) {
            key_events[key].store(0);
        }
        key_events[SCAN_F11].store(0);
        key_events[SCAN_F12].store(0);
        if (take_press(SCAN_SPACE)) {
            // Space leaves the missile camera and returns to the cockpit panel, reloading the
            // cockpit palette if the rear one is loaded.
            missile_camera_slot = -1;
            cockpit_panel_switch = PANEL_SWITCH_FIRST_PAGE;
            if (cockpit_palette_kind == COCKPIT_PALETTE_REAR) {
                reload_cockpit_palette();
            }
        }
    }
    pan_moving_map();
    if ((held(SCAN_LEFT_SHIFT) || held(SCAN_RIGHT_SHIFT)) && held(SCAN_E)) {
        eject();
    }
    // Any other throttle_mode has no throttle, gear or flap keys.
    if (throttle_mode == 0) {
        layout0_keys();
    } else if (throttle_mode == 1) {
        layout1_keys();
    }
    common_keys();
}
