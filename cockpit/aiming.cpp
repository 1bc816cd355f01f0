/*
 * Draws the HUD's aiming symbols and the landing aid's marker lamps, with the geometry behind
 * them. draw_aiming_symbols chooses by ILS mode and the selected weapon. The gun, bombs and the
 * landing aid share one path: it takes the attitude of half a second ago from delayed_attitude,
 * lowers it near the stall for bombs and landing, and projects a point ahead through view_camera.
 * Missiles and rockets get a fixed reticle instead. The bomb impact, the ILS needles and the
 * off-screen target locator come from the player, target and waypoint globals, with sines and
 * cosines scaled by 16384. draw_marker_lamps is separate and draws only in ILS mode.
 */
#include "cockpit/aiming.h"

#include <cmath>

#include "cockpit/hud.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"

namespace {

constexpr uint32_t HALF_A_SECOND = 64;   // game ticks
constexpr int32_t CLOSE_RANGE = 4096;    // ft: the gun's and the pipper's range
constexpr int32_t DEFAULT_AIM_RANGE = 2048;
constexpr int32_t ILS_REACH = 158399;   // ft on either axis
constexpr int DASHED = 0xAAAA;

// The magnitude as an int32; callers compare it against 16-bit limits.
int32_t sign_free(int64_t v) { return static_cast<int32_t>(v < 0 ? -v : v); }

// Guards divisors: a zero becomes 1, so dividing by it yields the numerator unchanged.
int32_t nonzero(int32_t v) { return v == 0 ? 1 : v; }

bool bomb_selected(int32_t type) { return type == WEAPON_MK82 || type == WEAPON_MK83 || type == WEAPON_MK84; }

int32_t selected_weapon()
{
    // An out-of-range selected_station falls back to station 0 rather than indexing past the
    // table.
    return station_weapon_type[selected_station >= 0 && selected_station < STATION_COUNT ? selected_station : 0];
}

// The final waypoint serves as the runway; a count outside 1..MAX_WAYPOINTS falls back to waypoint
// 0.
int32_t last_waypoint() { return waypoint_count >= 1 && waypoint_count <= MAX_WAYPOINTS ? waypoint_count - 1 : 0; }

// Plots each offset pair shifted by (x, y); tables that hold absolute screen coordinates pass the
// default zero offset.
void points(const int (*p)[2], int n, int x = 0, int y = 0)
{
    for (int i = 0; i < n; ++i) {
        draw_point(x + p[i][0], y + p[i][1]);
    }
}

// The fixed reticle of a missile, a rocket pod or the anti-radiation and TV missiles.
void draw_reticle(int32_t type)
{
    static const int CENTRE_MARK[7][2] = {{157, 63}, {158, 63}, {159, 64}, {160, 63}, {161, 64}, {162, 63}, {163, 63}};
    static const int CROSS[8][2] = {{156, 63}, {157, 63}, {163, 63}, {164, 63},
                                    {160, 59}, {160, 60}, {160, 66}, {160, 67}};
    // Only the listed types draw anything, and any other type leaves the HUD without a reticle; in
    // this file the gun and bombs never reach here.
    switch (type) {
    case WEAPON_AIM7M:
    case WEAPON_AIM9M:
        move_to(160, 63);
        // Both missile circles are centred on the boresight at (160, 63); the AIM7M's circle is
        // the larger.
        draw_circle(type == WEAPON_AIM7M ? 21 : 17);
        points(CENTRE_MARK, 7);
        break;
    case WEAPON_AGM65F:
    case WEAPON_AGM88A:
    case WEAPON_M151_ROCKETS:
    case WEAPON_MK5_ROCKETS: points(CROSS, 8); break;
    default: break;
    }
}

void draw_boresight_mark()
{
    static const int MARK[4][2] = {{157, 63}, {158, 63}, {162, 63}, {163, 63}};
    points(MARK, 4);
}

// The flight path drops below the nose near the stall: 45 degrees at standstill, 15 at the
// stall speed, none from 51 ft/s above it.
int32_t path_depression(int32_t pitch)
{
    // On the ground the path is taken as the nose line, with no depression.
    if (on_ground != 0) {
        return 0;
    }
    // The stall speed comes from the flight table for the current altitude and airspeed; nonzero
    // keeps the divisions below from dividing by zero.
    const int32_t vref = nonzero(table_stall_speed(flight_table_index(player_y, airspeed)));
    const int32_t v = airspeed;
    if (v < vref) {
        // Below the stall speed the depression falls linearly from 8192 units at v = 0 to 2731 at
        // v = vref; at v = vref / 2 it is 8192 - 2730 = 5462.
        return pitch + static_cast<int32_t>(int64_t(v) * 5461 / vref) - 8192;
    }
    if (v < vref + 51) {
        // From vref to vref + 51 the remaining 2731 shrinks to zero; at vref + 17 it is -34 * 2731
        // / 51, which truncates to -1820.
        return pitch + (v - vref - 51) * 2731 / 51;
    }
    return pitch;
}

// The point range ft ahead along (pitch, heading), on the screen.
ScreenPoint aim_point(int32_t range, int32_t pitch, int32_t heading)
{
    // q is the horizontal part of range, split by heading into x and z. y is reduced by the
    // vertical part because y grows downward, so a nose-up point has a smaller y.
    const int32_t q = (range * cosine_of(pitch)) >> 14;
    const int64_t dx = int64_t(player_x) + ((q * sine_of(heading)) >> 14) - view_camera.x;
    const int64_t dz = int64_t(player_z) + ((q * cosine_of(heading)) >> 14) - view_camera.z;
    const int64_t dy = int64_t(player_y) - ((range * sine_of(pitch)) >> 14) - view_camera.y;
    const ViewCamera& c = view_camera;
    // The offset is rotated into the camera's right, down and forward axes (Q10 vectors). It is
    // then projected with a 200-pixel focal length about column 160 and view_centre_row, and a
    // zero depth is forced to 1.
    const int64_t x = dx * c.right_q10[0] + dy * c.right_q10[1] + dz * c.right_q10[2];
    const int64_t y = dx * c.down_q10[0] + dy * c.down_q10[1] + dz * c.down_q10[2];
    int64_t z = dx * c.forward_q10[0] + dy * c.forward_q10[1] + dz * c.forward_q10[2];
    z = z == 0 ? 1 : z;
    return {static_cast<int32_t>(160 + x * 200 / z), static_cast<int32_t>(view_centre_row + y * 200 / z)};
}

void draw_pipper(const ScreenPoint& p)
{
    static const int PIPPER[21][2] = {{0, 0},   {10, 0},   {-10, 0}, {0, 10},  {0, -10}, {10, 3},   {-10, 3},
                                      {10, -3}, {-10, -3}, {3, 10},  {-3, 10}, {3, -10}, {-3, -10}, {8, 6},
                                      {-8, 6},  {8, -6},   {-8, -6}, {6, 8},   {-6, 8},  {6, -8},   {-6, -8}};
    points(PIPPER, 21, p.x, p.y);
    draw_boresight_mark();
}

void draw_flight_path_marker(const ScreenPoint& p)
{
    draw_point(p.x + 3, p.y);
    draw_point(p.x - 3, p.y);
    draw_point(p.x, p.y - 3);
    move_to(p.x, p.y);
    draw_circle(2);
}

void draw_bomb_symbols(const ScreenPoint& aim)
{
    draw_flight_path_marker(aim);
    // The impact point is kept in bomb_impact_position as well as drawn.
    bomb_impact_position = bomb_impact_point();
    const ScreenPoint& b = bomb_impact_position;
    line_to(b.x, b.y);
    move_to(b.x - 2, b.y - 2);
    line_to(b.x + 2, b.y + 2);
    move_to(b.x + 2, b.y - 2);
    line_to(b.x - 2, b.y + 2);
    draw_boresight_mark();
}

void draw_landing_aid(const ScreenPoint& aim)
{
    draw_flight_path_marker(aim);
    move_to(155, 96);
    draw_image_transparent(ils_scale_image, 2, 17);
    move_to(189, 100);
    draw_image_transparent(ils_caption_image, 11, 5);
    int32_t lateral = 0, glide = 0;
    // When the runway is out of reach or the player is in its cell, a fixed cross at the boresight
    // replaces the needles.
    if (!ils_deflections(&lateral, &glide)) {
        move_to(160, 60);
        line_to(160, 66);
        move_to(157, 63);
        line_to(163, 63);
        return;
    }
    // Each needle is a 24-pixel dashed line moved off centre by its deflection, so the clamp of
    // ±12 keeps it next to the scale.
    move_to(160 + lateral, 75);
    draw_dashed_line_to(160 + lateral, 51, DASHED);
    move_to(148, 63 + glide);
    draw_dashed_line_to(172, 63 + glide, DASHED);
}

// The box around a target inside the radar cone, the pointer at it from the top of the HUD,
// the shoot and in-range cues and the launch diamond.
void draw_target_box()
{
    // target_screen_x and target_screen_y are offsets from the HUD centre (160, 63), and the box
    // reaches 4 pixels to each side of it.
    const int32_t tx = target_screen_x, ty = target_screen_y;
    draw_box(tx + 156, tx + 164, ty + 59, ty + 67);
    // The shoot cue flashes: it is shown only while blink_phase() is 0.
    if (weapon_cue_state == WEAPON_CUE_SHOOT && blink_phase() == 0) {
        move_to(151, 100);
        draw_image_transparent(hud_shoot_cue, 19, 5);
    }
    // The pointer starts at (160, 30), 33 rows above the centre, so ty + 33 is the target's row
    // offset from that start. 12 * sine >> 14 makes a 12-pixel stroke.
    const int32_t a = angle_of(tx, ty + 33);
    move_to(160, 30);
    line_relative((12 * sine_of(a)) >> 14, (12 * cosine_of(a)) >> 14);
    // The in-range cue uses the same spot at (189, 100) as the ILS caption, so it is withheld in
    // ILS mode.
    if (target_in_range != 0 && ils_mode == 0) {
        move_to(189, 100);
        draw_image_transparent(hud_in_range_cue, 11, 12);
    }
    if (launch_ready != 0) {
        // A diamond with 5-pixel diagonal sides; its top vertex sits 5 rows above the target's
        // centre.
        move_to(160 + tx, 58 + ty);
        line_relative(5, 5);
        line_relative(-5, 5);
        line_relative(-5, -5);
        line_relative(5, -5);
    }
}

}   // namespace

ScreenPoint target_locator_point()
{
    // h is the horizontal distance, found as the projection of (dx, dz) onto the bearing b.
    const int32_t dx = target_x - player_x, dz = target_z - player_z;
    const int32_t b = angle_of(dx, dz);
    int64_t h;
    // When either component is beyond 16 bits, the sine and cosine drop 4 bits before the multiply
    // and the sum drops 10 after. The total scale is still 14 bits.
    if (sign_free(dx) > 32767 || sign_free(dz) > 32767) {
        h = (std::abs(int64_t(dx) * (sine_of(b) >> 4)) + std::abs(int64_t(dz) * (cosine_of(b) >> 4))) >> 10;
    } else {
        h = (std::abs(int64_t(dx) * sine_of(b)) + std::abs(int64_t(dz) * cosine_of(b))) >> 14;
    }
    // e is the elevation over the horizontal distance. The int16 casts wrap the bearing and
    // elevation differences into the signed half circle, and a is the target's direction on screen
    // relative to the nose.
    const int32_t e = angle_of(player_y - target_y, static_cast<int32_t>(h));
    const int32_t a = angle_of(static_cast<int16_t>(b - player_heading), static_cast<int16_t>(e - player_pitch));
    // The point lies 256 pixels out along direction a, and it is rotated by the roll about column
    // 160 and view_centre_row.
    const int32_t u = (sine_of(a) * 256) >> 14, v = (-cosine_of(a) * 256) >> 14;
    const int32_t row = view_centre_row;
    int32_t px = ((v * sin_roll + u * cos_roll) >> 14) + 160;
    int32_t py = ((v * cos_roll - u * sin_roll) >> 14) + row;
    // The bottom limit is row 99 when view_centre_row is PANEL_VIEW_CENTRE_ROW, and row 236
    // otherwise.
    const int32_t ylim = row == PANEL_VIEW_CENTRE_ROW ? 99 : 236;
    // Pulled along the line toward the view's centre into the box x 4..315, y 13..ylim.
    if (px < 4) {
        // Example: for px = -40 and py = row + 20, py becomes -20 * 44 / 200 + row + 20 = row + 16
        // and px becomes 4, a point on the line to the centre.
        py = (row - py) * (4 - px) / nonzero(160 - px) + py;
        px = 4;
    }
    if (px > 315) {
        py = (py - row) * 155 / nonzero(px - 160) + row;
        px = 315;
    }
    if (py < 13) {
        px = (160 - px) * (13 - py) / nonzero(row - py) + px;
        py = 13;
    }
    if (py > ylim) {
        px = (px - 160) * (ylim - row) / nonzero(py - row) + 160;
        py = ylim;
    }
    return {px, py};
}

void delayed_attitude(uint32_t now, int16_t* pitch, int16_t* heading)
{
    AttitudeHistory& h = attitude_history;
    // The slot advances before the write, so newest names the sample just stored; a negative
    // starting value is brought back into range.
    h.newest = (h.newest + 1) % ATTITUDE_HISTORY_ENTRIES;
    if (h.newest < 0) {
        h.newest += ATTITUDE_HISTORY_ENTRIES;
    }
    h.pitch[h.newest] = player_pitch;
    h.heading[h.newest] = player_heading;
    h.tick[h.newest] = now;

    // A tick of 0 marks an empty slot. The search takes the latest sample strictly older than now
    // - 64 ticks.
    const uint32_t t0 = now - HALF_A_SECOND;
    int k = -1;
    for (int i = 0; i < ATTITUDE_HISTORY_ENTRIES; ++i) {
        if (h.tick[i] > 0 && h.tick[i] < t0 && (k < 0 || h.tick[i] > h.tick[k])) {
            k = i;
        }
    }
    // f is the blend toward slot n in steps of 1/1024. The pitch and heading differences are
    // wrapped to int16 so the blend takes the short way round: heading 32000 to -32000 is a step
    // of +1536.
    uint32_t f = 0;
    int n = 0;
    if (k < 0) {
        // Nothing old enough: the oldest entry as it stands.
        for (int i = 0; i < ATTITUDE_HISTORY_ENTRIES; ++i) {
            if (h.tick[i] > 0 && (k < 0 || h.tick[i] < h.tick[k])) {
                k = i;
            }
        }
        // If every tick is 0, including the one just stored when now is 0, slot 0 is used.
        k = k < 0 ? 0 : k;
        n = k;
    } else {
        // In ring order the slot after k holds the next-newer sample, unless k is the newest; then
        // n holds an older or empty entry, f stays 0 and k is used as it stands.
        n = (k + 1) % ATTITUDE_HISTORY_ENTRIES;
        const uint32_t dt = h.tick[n] - h.tick[k];
        // Example: tick[k] = 100, tick[n] = 110 and t0 = 104 give f = 4 * 1024 / 10 = 409, about
        // 40% of the way to n.
        f = h.tick[n] > h.tick[k] ? ((t0 - h.tick[k]) * 1024u) / (dt == 0 ? 1 : dt) : 0;
    }
    *pitch = static_cast<int16_t>(h.pitch[k] + ((int64_t(static_cast<int16_t>(h.pitch[n] - h.pitch[k])) * f) >> 10));
    *heading =
        static_cast<int16_t>(h.heading[k] + ((int64_t(static_cast<int16_t>(h.heading[n] - h.heading[k])) * f) >> 10));
}

ScreenPoint bomb_impact_point()
{
    const int32_t sp = sin_pitch, cp = cos_pitch, sr = sin_roll, cr = cos_roll;
    const int64_t h = -int64_t(player_y);
    const int64_t v = airspeed;
    const int64_t vd = (v * -sp) >> 14;
    // The height above sea level: the impact lies off over high ground, as the pilots know.
    const double under_root = double(vd * vd) + 64.4 * double(h);
    const double s = std::trunc(std::sqrt(under_root > 0 ? under_root : 0));
    const double t = (s + double((v * sp) >> 14)) * (1 / 32.2);
    const int64_t vh = (v * cp) >> 14;
    // d is the horizontal distance covered during the fall at the current forward speed; no
    // slowing term is applied.
    const int64_t d = static_cast<int64_t>(double(vh) * t);
    // The roll and pitch products drop from Q28 to Q10. The impact, d ahead and h below, is
    // rotated into screen right (x), down (y) and depth (z), then projected at 200 pixels about
    // (160, 63).
    const int64_t ka = (int64_t(sr) * cp) >> 18, kb = (int64_t(sr) * sp) >> 18;
    const int64_t kc = (int64_t(cr) * cp) >> 18, kd = (int64_t(cr) * sp) >> 18;
    const int64_t x = (d * kb + h * ka) >> 10;
    const int64_t y = (d * kd + h * kc) >> 10;
    int64_t z = (d * (cp >> 4) + h * ((-sp) >> 4)) >> 10;
    // Depth is taken as a magnitude and a 0 becomes 1, so the divisions below never divide by
    // zero.
    z = z == 0 ? 1 : (z < 0 ? -z : z);
    return {static_cast<int32_t>(x * 200 / z + 160), static_cast<int32_t>(y * 200 / z + 63)};
}

bool ils_deflections(int32_t* lateral, int32_t* glide)
{
    const int32_t w = last_waypoint();
    const int32_t wx = waypoint_x[w], wz = waypoint_z[w];
    const int64_t dx = int64_t(player_x) - wx, dz = int64_t(player_z) - wz;
    // This is the runway's map cell in the numbering of camera_cell_offset; a match means the
    // camera is in the runway's cell.
    const int32_t runway_cell = (wx / MAP_CELL_FEET) * 2 - (wz / MAP_CELL_FEET) * 510 + CELL_ZERO_OFFSET;
    if (dx > ILS_REACH || dx < -ILS_REACH || dz > ILS_REACH || dz < -ILS_REACH || camera_cell_offset == runway_cell) {
        return false;
    }
    // The glide path rises from sea level 2,560 ft out to 30,000 ft at 160,960 ft.
    int64_t side, far_end, near_end;
    // The side of approach sets the glide path's direction, and the sign of the lateral offset
    // flips with it. The lateral scale is 100 ft per pixel, so dx = 650 gives 6.
    if (wz < player_z) {
        side = dx / 100;
        far_end = int64_t(wz) + 160960;
        near_end = int64_t(wz) + 2560;
    } else {
        side = dx / -100;
        far_end = int64_t(wz) - 160960;
        near_end = int64_t(wz) - 2560;
    }
    // y grows downward, so the path height is negative. Halfway between near_end and far_end, yg
    // is -15000; a player at y = -14000, 1,000 ft under the path, gets g = 1000 / -100 = -10.
    const int64_t yg = -30000 * (player_z - near_end) / (far_end - near_end);
    const int64_t g = (player_y - yg) / -100;
    *lateral = static_cast<int32_t>(side < -12 ? -12 : side > 12 ? 12 : side);
    *glide = static_cast<int32_t>(g < -12 ? -12 : g > 12 ? 12 : g);
    return true;
}

void draw_aiming_symbols()
{
    set_color(COLOUR_HUD);
    // The locator marks a locked target outside the radar cone only with the beginner aids on. It
    // is drawn as a 5 x 5 X, with the clip opened to the whole screen below row 0.
    if (beginner_mode != 0 && target_locked != 0 && target_in_cone == 0) {
        set_clip_rect(0, 319, 1, 239);
        const ScreenPoint p = target_locator_point();
        for (int k = -2; k <= 2; ++k) {
            draw_point(p.x + k, p.y + k);
            if (k != 0) {
                draw_point(p.x + k, p.y - k);
            }
        }
    }
    set_clip_rect(HUD_MINX, HUD_MAXX, HUD_MINY, HUD_MAXY);
    const uint32_t now = game_ticks.load();
    const int32_t type = selected_weapon();
    // The gun, bombs and the landing aid share the delayed-attitude path, and here the history is
    // fed only on frames that take it.
    if (ils_mode != 0 || type == WEAPON_M61_GUN || bomb_selected(type)) {
        int16_t pitch = 0, heading = 0;
        delayed_attitude(now, &pitch, &heading);
        int32_t range = DEFAULT_AIM_RANGE;
        // A locked target in the cone and closer than 4096 ft sets the aim range to its distance
        // and shows the in-range cue; otherwise the point is 2048 ft out.
        if (target_locked != 0 && target_in_cone != 0 && target_range < CLOSE_RANGE && ils_mode == 0) {
            range = target_range;
            move_to(189, 100);
            draw_image_transparent(hud_in_range_cue, 11, 12);
        }
        int32_t path_pitch = pitch;
        // Only bombs and the landing aid use the flight-path depression; the gun pipper follows
        // the delayed nose line.
        if (ils_mode != 0 || bomb_selected(type)) {
            path_pitch = path_depression(pitch);
        }
        const ScreenPoint aim = aim_point(range, path_pitch, heading);
        if (ils_mode != 0) {
            draw_landing_aid(aim);
        } else if (type == WEAPON_M61_GUN) {
            draw_pipper(aim);
        } else {
            draw_bomb_symbols(aim);
        }
        // gun_pipper_position changes only while a target is locked in the cone; otherwise it
        // keeps its last value.
        if (target_locked != 0 && target_in_cone != 0) {
            gun_pipper_position = aim;
        }
    } else {
        draw_reticle(type);
    }
    if (target_locked != 0 && target_in_cone != 0) {
        draw_target_box();
    }
}

void draw_marker_lamps()
{
    if (ils_mode == 0) {
        return;
    }
    set_clip_rect(0, 319, 0, 239);
    const int32_t w = last_waypoint();
    const int64_t dx = int64_t(waypoint_x[w]) - player_x, dz = int64_t(waypoint_z[w]) - player_z;
    const int32_t b = static_cast<int16_t>(angle_of(static_cast<int32_t>(dx), static_cast<int32_t>(dz)));
    // Passes when the bearing to the runway waypoint is within 1820 units of 0, or its magnitude
    // is at least 30940, near the half circle.
    if (!(sign_free(b) <= 1820 || sign_free(b) >= 30940)) {
        return;   // more than 10 degrees off the runway's axis
    }
    // Inner under 2860 ft, middle under 6560 ft, outer under 65920 ft, and no lamp farther out.
    // Each lamp is a 4 x 2 block on its own row.
    const int64_t distance = static_cast<int64_t>(std::sqrt(double(dx * dx + dz * dz)));
    if (distance < 2860) {
        set_color(lamp_colours[1]);
        draw_filled_rect(100, 103, 123, 124);
    } else if (distance < 6560) {
        set_color(lamp_colours[3]);
        draw_filled_rect(100, 103, 128, 129);
    } else if (distance < 65920) {
        set_color(lamp_colours[5]);
        draw_filled_rect(100, 103, 133, 134);
    }
}
