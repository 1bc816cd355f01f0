// The target page and the AGM-65F's seeker page.
#include "cockpit/target_pages.h"

#include <cmath>
#include <cstdio>

#include "cockpit/displays.h"
#include "cockpit/hud.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "world/airbase_buildings.h"
#include "world/armoured_vehicle.h"
#include "world/bridges.h"
#include "world/compound_site.h"
#include "world/parachute_pad.h"
#include "world/radar_site.h"
#include "world/road_vehicle.h"
#include "world/roofed_building.h"
#include "world/sam_site.h"
#include "world/vehicle_trailer.h"

// Filled by draw_seeker_page each frame before it calls set_seeker_camera, which reads it.
SeekerTarget seeker_target;

namespace {

constexpr int32_t FEET_PER_NM = 6080;

void text_number(int32_t x, int32_t y, const char* format, int32_t n, int32_t count)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    draw_small_text(x, y, text, count);
}

// Degrees from the player's heading to the lock target's bearing, the difference not wrapped.
int32_t relative_bearing()
{
    // The int16 cast makes the bearing a signed binary angle. Dividing by 182 (about 65,536 / 360)
    // turns binary-angle units into degrees, so 16,384 shows as 90.
    const int32_t bearing = static_cast<int16_t>(angle_of(target_x - player_x, target_z - player_z));
    return (bearing - static_cast<int32_t>(player_heading)) / 182;
}

// Where a body is one second ahead at its speed along its pitch and heading.
struct Ahead {
    int64_t x, y, z;
};
Ahead one_second_ahead(int64_t x, int64_t y, int64_t z, int64_t speed, int32_t sp, int32_t cp, int32_t sh, int32_t ch)
{
    // a is the horizontal part of the speed and b the vertical part. y subtracts b because y is
    // negative upward, so a positive pitch climbs. At pitch 0 and speed 600 the body moves 600
    // along its heading and keeps its height.
    const int64_t a = (speed * cp) >> 14, b = (speed * sp) >> 14;
    return {x + ((a * sh) >> 14), y - b, z + ((a * ch) >> 14)};
}

// The mission target cell's kind of object: 0 for '?', 1 for '@', else the code - 75.
int32_t mission_target_kind()
{
    // A cell outside the world map reads as code 0, which then falls through to kind -75.
    const int32_t code =
        mission_target_cell >= 0 && mission_target_cell < WORLD_MAP_BYTES ? world_map[mission_target_cell] : 0;
    // Any other code maps linearly, so 'N' (78) gives kind 3.
    return code == '?' ? 0 : code == '@' ? 1 : code - 75;
}

// The newest sample until all ten are there, then their mean.
int32_t shown_closing_speed()
{
    const ClosingSpeedAverage& c = closing_speed_average;
    // Until the ring is full the newest sample is the slot just behind index. For index 3 that is
    // slot 2. index is never 0 here while full is 0, because sample_closing_speed always samples
    // in that state first.
    if (c.full == 0) {
        return c.speed[(c.index + CLOSING_SPEED_SAMPLES - 1) % CLOSING_SPEED_SAMPLES];
    }
    // Summed in 64 bits. The mean truncates.
    int64_t sum = 0;
    for (int32_t s : c.speed) {
        sum += s;
    }
    return static_cast<int32_t>(sum / CLOSING_SPEED_SAMPLES);
}

}   // namespace

int32_t sample_closing_speed()
{
    ClosingSpeedAverage& c = closing_speed_average;
    // A stray index is pulled back to 0 before it can be used to write into speed.
    if (c.index < 0 || c.index >= CLOSING_SPEED_SAMPLES) {
        c.index = 0;
    }
    // One sample per reference frame of the clock; the first one at once after a restart.
    const uint32_t period = game_ticks.load() / REFERENCE_FRAME_TICKS;
    // Within the same period the stored value is shown again without sampling. A restarted average
    // (index 0, full 0) always takes a sample.
    if ((c.index != 0 || c.full != 0) && period == c.sampled_period) {
        return shown_closing_speed();
    }
    c.sampled_period = period;
    // No range check here. draw_target_info_page calls this only after checking that
    // locked_aircraft lies in 0..AI_AIRCRAFT_COUNT - 1.
    const AiAircraftRecord& r = ai_aircraft[locked_aircraft];
    const Ahead t = one_second_ahead(r.x, r.y, r.z, r.speed, r.sin_pitch, r.cos_pitch, r.sin_heading, r.cos_heading);
    const Ahead p =
        one_second_ahead(player_x, player_y, player_z, airspeed, sin_pitch, cos_pitch, sin_heading, cos_heading);
    // The separation one second from now, with both bodies projected along their own paths.
    const double dx = double(t.x - p.x), dy = double(t.y - p.y), dz = double(t.z - p.z);
    const int64_t d = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // The range now minus the range in a second gives closing ft/s. × 19,428 >> 15 (about 0.593)
    // turns that into knots. For example, 10,000 − 9,000 = 1,000 gives 592.
    c.speed[c.index] = static_cast<int32_t>(((int64_t(target_range) - d) * 19428) >> 15);
    // After ten samples the index wraps to 0 and full stays set, so the mean is used from then on.
    if (++c.index == CLOSING_SPEED_SAMPLES) {
        c.index = 0;
        c.full = 1;
    }
    return shown_closing_speed();
}

void draw_target_info_page(int32_t display)
{
    const int32_t cx = select_display(display);
    set_color(COLOUR_DISPLAY_BRIGHT);
    // Without a lock, or with the target outside the cone, only NO TARGET is drawn.
    if (target_locked == 0 || target_in_cone == 0) {
        draw_small_text(cx - 17, 158, "NO TARGET", 9);
        return;
    }
    // A nonzero target_y selects the aircraft layout. Everything else uses the ground layout
    // below.
    if (target_y != 0 && locked_aircraft >= 0 && locked_aircraft < AI_AIRCRAFT_COUNT) {
        const AiAircraftRecord& r = ai_aircraft[locked_aircraft];
        // Records below AI_FIRST_BANDIT are labelled as wingmen's type, the rest as bandits.
        draw_small_text(cx - 21, 158, locked_aircraft < AI_FIRST_BANDIT ? "F/A-18:" : "MIG-29:", 7);
        text_number(cx - 17, 165, "%-d NM ", target_range / FEET_PER_NM, 5);
        text_number(cx - 17, 172, "%-d`   ", relative_bearing(), 5);
        text_number(cx - 17, 179, "%-d KNOTS    ", sample_closing_speed(), 11);
        // y is negative upward, so negating it gives height as a positive number.
        text_number(cx - 13, 186, "%-d FT      ", -target_y, 8);
        // The record's speed in ft/s, converted to knots with the same factor as the closing
        // speed.
        text_number(cx - 13, 193, "%-d KNOTS  ", static_cast<int32_t>((int64_t(r.speed) * 19428) >> 15), 9);
        text_number(cx - 13, 200, "%-d`  ", heading_degrees(r.heading), 4);
        return;
    }
    // Only the kind is compared, not the cell.
    if (mission_target_kind() == target_type) {
        draw_small_text(cx - 25, 158, "MISSION TRGT:", 13);
    } else {
        draw_small_text(cx - 21, 158, "GRND TRGT:", 10);
    }
    // The ground layout shows only range and bearing, with no closing speed.
    text_number(cx - 17, 172, "%-d NM ", target_range / FEET_PER_NM, 5);
    text_number(cx - 17, 179, "%-d`   ", relative_bearing(), 5);
}

int32_t seeker_model_row(int32_t kind, int32_t sub)
{
    struct Row {
        int32_t row, kind, sub_min, sub_max;
    };
    // Tested from the top; the first matching row wins.
    static const Row TABLE[] = {
        {1, 0, 0, 7},   {2, 1, 0, 7},   {3, 2, 0, 1},   {4, 2, 0, 3},   {5, 2, 4, 4},  {6, 14, 0, 7},  {7, 18, 0, 7},
        {8, 9, 0, 7},   {9, 4, 0, 0},   {10, 4, 1, 1},  {10, 7, 0, 0},  {10, 6, 0, 0}, {11, 6, 1, 1},  {11, 12, 1, 1},
        {11, 5, 0, 0},  {11, 13, 0, 0}, {11, 7, 1, 1},  {11, 11, 0, 7}, {11, 8, 0, 2}, {12, 12, 0, 0}, {12, 5, 1, 7},
        {12, 13, 1, 1}, {13, 16, 0, 7}, {13, 10, 0, 2}, {13, 10, 5, 7}, {14, 8, 3, 7}, {15, 15, 0, 7}, {16, 10, 3, 4},
    };
    for (const Row& r : TABLE) {
        if (kind == r.kind && sub >= r.sub_min && sub <= r.sub_max) {
            return r.row;
        }
    }
    return 17;
}

int32_t seeker_zoom(int32_t row)
{
    static const int32_t ZOOM[18] = {0,   2560, 2560, 640,  640, 640, 80,  640, 800,
                                     640, 1600, 640,  1920, 80,  562, 125, 80,  0};
    // Rows 0, 17 and anything out of range give 0 ft. For example, row 1 gives 2,560 ft and row 6
    // gives 80 ft.
    return row >= 1 && row <= 17 ? ZOOM[row] : 0;
}

void set_seeker_camera(int32_t zoom)
{
    const SeekerTarget& s = seeker_target;
    view_centre_row = FULL_VIEW_CENTRE_ROW;
    // The horizontal distance from the seeker to the target, paired with the seeker's height to
    // get the pitch of the line of sight.
    const double ox = double(s.origin_x) - s.target_x, oz = double(s.origin_z) - s.target_z;
    const int32_t hd = static_cast<int32_t>(std::sqrt(ox * ox + oz * oz));
    const int32_t pitch = angle_of(s.origin_y, hd);
    const int32_t heading = angle_of(s.target_x - s.origin_x, s.target_z - s.origin_z);
    const int32_t sp = sine_of(pitch), cp = cosine_of(pitch), sh = sine_of(heading), ch = cosine_of(heading);

    ViewCamera& c = view_camera;
    c.heading = static_cast<int16_t>(heading);
    c.pitch = static_cast<int16_t>(pitch);
    c.roll = 0;
    c.sin_heading = sh;
    c.cos_heading = ch;
    c.sin_pitch = sp;
    c.cos_pitch = cp;
    c.sin_roll = 0;
    c.cos_roll = 16384;
    // A Q14 camera basis with roll 0, so right has no vertical part. down and forward tilt with
    // the pitch.
    const int32_t right[3] = {ch, 0, -sh};
    const int32_t down[3] = {(sp * sh) >> 14, cp, (sp * ch) >> 14};
    const int32_t forward[3] = {(cp * sh) >> 14, -sp, (cp * ch) >> 14};
    for (int i = 0; i < 3; ++i) {
        c.right[i] = right[i];
        c.down[i] = down[i];
        c.forward[i] = forward[i];
        // The >> 4 copies are the ones the origin projection below multiplies by.
        c.right_q10[i] = right[i] >> 4;
        c.down_q10[i] = down[i] >> 4;
        c.forward_q10[i] = forward[i] >> 4;
    }
    // Only the stored cos_pitch is kept off zero, and this happens before build_view_tables runs.
    // The basis vectors above keep the true cp.
    c.cos_pitch = cp == 0 ? 1 : cp;
    build_view_tables();

    // Back along the line of sight, zoom ft from the target point at height 0.
    const int32_t h = (-zoom * cp) >> 14, v = (-zoom * sp) >> 14;
    c.x = s.target_x + ((h * sh) >> 14);
    c.z = s.target_z + ((h * ch) >> 14);
    c.y = -v;
    const int32_t dx = s.target_x - c.x, dz = s.target_z - c.z, dy = -c.y;
    cell_draw_context.offset_x = dx;
    cell_draw_context.offset_z = dz;
    // The camera-to-target offset projected onto the camera's axes gives the cell's origin in view
    // space. Most model drawers below take this origin.
    cell_draw_context.origin_x = (dx * c.right_q10[0] + dy * c.right_q10[1] + dz * c.right_q10[2]) >> 4;
    cell_draw_context.origin_y = (dx * c.down_q10[0] + dy * c.down_q10[1] + dz * c.down_q10[2]) >> 4;
    cell_draw_context.origin_z = (dx * c.forward_q10[0] + dy * c.forward_q10[1] + dz * c.forward_q10[2]) >> 4;
}

void draw_seeker_page(int32_t display)
{
    // An out-of-range station falls back to station 0 for this test.
    if (station_weapon_type[selected_station >= 0 && selected_station < STATION_COUNT ? selected_station : 0] !=
        WEAPON_AGM65F) {
        return;
    }
    SeekerTarget& s = seeker_target;
    int32_t range = 0;
    // Slot -1 means no missile in flight: the page previews the current lock, and only once
    // launch_ready is set.
    if (seeker_missile_slot == -1) {
        if (launch_ready == 0) {
            return;
        }
        // The field order follows SeekerTarget. range_nm starts at 0 and is set below.
        s = {target_type, target_object, target_x, target_z, 0, player_x, player_y, player_z};
        range = target_range;
    } else {
        // The missile in flight, seen along its own line of sight.
        const int32_t k = seeker_missile_slot;
        const PlayerMissileSlot& m = player_missile_slots;
        // A slot out of range, or one with no target, draws nothing.
        if (k < 0 || k >= PROJECTILE_SLOTS || m.target[k] == 0) {
            return;
        }
        s = {m.target_type[k], m.target_object[k], m.target_x[k], m.target_z[k], 0, m.x[k], m.y[k], m.z[k]};
        range = m.target_distance[k];
    }
    s.range_nm = range / FEET_PER_NM;

    const int32_t cx = select_display(display);
    // Raised before drawing and cleared at the end. No return lies between the two, so it is
    // always cleared.
    ddi_viewport_active = 1;
    // Cell-dependent models (a destroyed bridge) show the target's own cell.
    cell_draw_context.map_offset = cell_offset_of(s.target_x, s.target_z);
    const int32_t row = seeker_model_row(s.object_kind, s.object_sub_kind);
    // Row 17 draws no model, but the range and crosshair are still drawn.
    if (row != 17) {
        set_seeker_camera(seeker_zoom(row));
        const CellDrawContext& c = cell_draw_context;
        switch (row) {
        case 1: draw_truss_bridge(); break;
        case 2: draw_pier_bridge(); break;
        case 3: draw_hangar(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 4: draw_diagonal_hangar(c.origin_x, c.origin_y, c.origin_z); break;
        case 5: draw_control_tower(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 6: draw_sam_site(); break;
        case 7: draw_marked_pad(); break;
        case 8: draw_storage_tank(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 9: draw_radar_building(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 10: draw_lattice_mast(c.origin_x, c.origin_y, c.origin_z); break;
        case 11: draw_roofed_building(3, c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 12: draw_smokestack(c.origin_x, c.origin_y, c.origin_z); break;
        case 13: draw_armoured_vehicle(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 14: draw_long_building(c.origin_x, c.origin_y, c.origin_z, c.offset_x, c.offset_z); break;
        case 15: draw_vehicle_with_trailer(); break;
        // The vehicle drawer takes the raw offsets and the camera height instead of the projected
        // origin.
        case 16: draw_vehicle(0, c.offset_x, -view_camera.y, c.offset_z); break;
        default: break;
        }
    }
    text_number(cx - 25, 200, "%2d NM ", s.range_nm, 5);
    draw_seeker_crosshair(cx);
    ddi_viewport_active = 0;
}
