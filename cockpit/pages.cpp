// The radar, threat and navigation pages.
#include "cockpit/pages.h"

#include <cmath>
#include <cstdio>

#include "cockpit/displays.h"
#include "cockpit/hud.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/designation.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "sound/timer_hook.h"

namespace {

constexpr int32_t FEET_PER_NM = 6080;
constexpr int32_t SCOPE_ZERO_ROW = 203;    // zero range, three rows under the display
constexpr int32_t THREAT_REACH = 158400;   // ft on either axis
constexpr int32_t THREAT_FEET_PER_PIXEL = 7920;

struct ScopePoint {
    bool ahead;
    int32_t x, y;
    int32_t line_of_sight;
};

// Where an offset (in 16 ft units) from the player lands on the scope, at a distance in ft.
ScopePoint scope_point(int64_t dx, int64_t dz, int64_t distance)
{
    const int64_t forward = (dx * sin_heading + dz * cos_heading) >> 14;
    // Rejecting forward below 1 also keeps the division by forward two lines down from ever
    // meeting zero.
    if (forward < 1) {
        return {false, 0, 0, 0};
    }
    const int64_t lateral = (dx * cos_heading - dz * sin_heading) >> 14;
    return {true, static_cast<int32_t>(ddi_centre_x + lateral * 25 / forward),
            static_cast<int32_t>(SCOPE_ZERO_ROW - distance / (122 * int64_t(radar_range_nm))),
            angle_of(static_cast<int32_t>(dx), static_cast<int32_t>(dz))};
}

// A heading tick from the blip: a target flying straight away points up.
void heading_tick(const ScopePoint& p, int32_t heading)
{
    // Cast to int16 so the angle between the target's heading and the line of sight wraps. With r
    // 0 the tick runs 5 pixels straight up. With r 16,384, a quarter turn, it runs 5 pixels to the
    // right.
    const int32_t r = static_cast<int16_t>(heading - p.line_of_sight);
    move_to(p.x, p.y);
    line_relative((5 * sine_of(r)) >> 14, (-5 * cosine_of(r)) >> 14);
}

// Uses the same cone test as the seeker, centred on the player's position, heading and pitch.
bool in_radar_cone(int32_t x, int32_t y, int32_t z)
{
    return point_in_seeker_cone(x, y, z, player_x, player_y, player_z, player_heading, player_pitch) != 0;
}

// A record counts only when active, no farther than radar_range_nm × 6,080 ft by its stored
// distance, and inside the cone.
bool radar_candidate(int32_t record)
{
    const AiAircraftRecord& a = ai_aircraft[record];
    return a.active != 0 && a.distance <= radar_range_nm * FEET_PER_NM && in_radar_cone(a.x, a.y, a.z);
}

// snprintf truncates to the 32-byte buffer. count goes to draw_small_text unchanged.
void text_number(int32_t x, int32_t y, const char* format, int32_t n, int32_t count)
{
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    draw_small_text(x, y, text, count);
}

}   // namespace

// Offsets are shifted to 16 ft units, the scale scope_point expects. The range on the scope uses
// the record's stored distance rather than recomputing it. *x and *y are written only when it
// returns true, so callers start them at 0.
bool draw_radar_aircraft_blip(int32_t record, int32_t* x, int32_t* y)
{
    const AiAircraftRecord& a = ai_aircraft[record];
    const ScopePoint p = scope_point((int64_t(a.x) - player_x) >> 4, (int64_t(a.z) - player_z) >> 4, a.distance);
    if (!p.ahead) {
        return false;
    }
    // A block 3 pixels wide and 2 tall whose lower row is the blip's row.
    for (int dy = -1; dy <= 0; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            draw_point(p.x + dx, p.y + dy);
        }
    }
    heading_tick(p, a.heading);
    *x = p.x;
    *y = p.y;
    return true;
}

void draw_radar_missile_blip(int32_t slot)
{
    const PlayerMissileSlot& m = player_missile_slots;
    const int64_t dx = int64_t(m.x[slot]) - player_x, dy = int64_t(m.y[slot]) - player_y;
    const int64_t dz = int64_t(m.z[slot]) - player_z;
    // The distance includes height, taken in double so the squares cannot overflow. The scope
    // position gets only the horizontal offsets.
    const int64_t distance = static_cast<int64_t>(std::sqrt(double(dx * dx + dy * dy + dz * dz)));
    const ScopePoint p = scope_point(dx >> 4, dz >> 4, distance);
    if (!p.ahead) {
        return;
    }
    // A plus shape with its centre left unlit, so missiles read differently from aircraft blocks.
    draw_point(p.x - 1, p.y);
    draw_point(p.x + 1, p.y);
    draw_point(p.x, p.y - 1);
    draw_point(p.x, p.y + 1);
    heading_tick(p, m.heading[slot]);
}

int32_t radar_bottom_sweep(uint32_t ticks)
{
    // Triangle wave with a 128-tick period; integer division truncates toward zero. r 0 gives -24,
    // r 64 gives 24, and r 127 gives -23, so the caret walks back and forth across -24..24.
    const int32_t r = static_cast<int32_t>(ticks % 128);
    return r < 64 ? (r - 32) * 75 / 100 : (96 - r) * 75 / 100;
}

int32_t radar_side_sweep(uint32_t ticks)
{
    // Period 384 ticks. r 0 gives -96 × 229 / 1000 = -21, and r 192 gives 21.
    const int32_t r = static_cast<int32_t>(ticks % 384);
    return r < 192 ? (r - 96) * 229 / 1000 : (288 - r) * 229 / 1000;
}

void draw_radar_page(int32_t display)
{
    const int32_t cx = select_display(display);
    set_color(COLOUR_DISPLAY_BRIGHT);
    // Track mode: the locked aircraft alone, with carets at its azimuth and range.
    if (target_locked != 0 && lock_class == LOCK_CLASS_AIR && locked_aircraft >= 0 &&
        locked_aircraft < AI_AIRCRAFT_COUNT && radar_candidate(locked_aircraft)) {
        int32_t x = 0, y = 0;
        // Track mode holds only when the blip falls inside the scope, cx ± 25 and rows 153..203.
        // Otherwise control falls through to search mode, which draws every candidate including
        // this one.
        if (draw_radar_aircraft_blip(locked_aircraft, &x, &y) && x >= cx - 25 && x <= cx + 25 && y >= 153 && y <= 203) {
            // The carets sit where the sweeping ones run in search mode: a bottom caret under the
            // blip's column and a left caret at its row.
            draw_point(x, 199);
            draw_point(x - 1, 200);
            draw_point(x + 1, 200);
            draw_point(cx - 23, y);
            draw_point(cx - 22, y - 1);
            draw_point(cx - 22, y + 1);
            draw_small_text(cx - 21, 158, "TRAK", 4);
            return;
        }
    }
    // Search mode: every aircraft and missile inside the cone, friend and foe alike.
    draw_small_text(cx - 21, 158, "SCAN", 4);
    for (int32_t k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        // The blip positions are not used in search mode.
        int32_t x = 0, y = 0;
        if (radar_candidate(k)) {
            draw_radar_aircraft_blip(k, &x, &y);
        }
    }
    const PlayerMissileSlot& m = player_missile_slots;
    for (int32_t s = 0; s < PROJECTILE_SLOTS; ++s) {
        // A nonzero launch_tick is what marks a slot as in flight here.
        if (m.launch_tick[s] != 0 && in_radar_cone(m.x[s], m.y[s], m.z[s])) {
            draw_radar_missile_blip(s);
        }
    }
    // Both sweeps come from one reading of the clock. The side caret is centred on row 177.
    const uint32_t t = game_ticks.load();
    const int32_t a = radar_bottom_sweep(t), b = radar_side_sweep(t);
    draw_point(cx + a, 199);
    draw_point(cx + a - 1, 200);
    draw_point(cx + a + 1, 200);
    draw_point(cx - 23, 177 + b);
    draw_point(cx - 22, 176 + b);
    draw_point(cx - 22, 178 + b);
}

void draw_threat_page(int32_t display)
{
    // With the lamp off the page does nothing, not even selecting its display.
    if (lamp_threat_in_range == 0) {
        return;
    }
    const int32_t cx = select_display(display);
    set_color(COLOUR_DISPLAY_BRIGHT);
    // Clamped to 0..MAX_GROUND_THREATS so a stray count cannot index past ground_threats.
    const int count = ground_threat_count < 0                    ? 0
                      : ground_threat_count > MAX_GROUND_THREATS ? MAX_GROUND_THREATS
                                                                 : ground_threat_count;
    for (int i = 0; i < count; ++i) {
        const int32_t dx = ground_threats[i].dx, dz = ground_threats[i].dz;
        // The bounds are strict, so a plotted threat is at most 19 pixels from the centre on each
        // axis before rotation. For example, dx 79,200 ft gives px 10.
        if (dx <= -THREAT_REACH || dx >= THREAT_REACH || dz <= -THREAT_REACH || dz >= THREAT_REACH) {
            continue;
        }
        // Heading up: a threat straight ahead above the centre.
        const int32_t px = dx / THREAT_FEET_PER_PIXEL, py = -dz / THREAT_FEET_PER_PIXEL;
        // Rotates by the player's Q14 heading terms. At heading 0 (sin 0, cos 16,384) this reduces
        // to sx = cx + px and sy = DDI_CENTRE_Y + py.
        const int32_t sx = cx + ((px * cos_heading + py * sin_heading) >> 14);
        const int32_t sy = DDI_CENTRE_Y + ((py * cos_heading - px * sin_heading) >> 14);
        // Each threat is a solid 3 × 3 square.
        for (int y = -1; y <= 1; ++y) {
            for (int x = -1; x <= 1; ++x) {
                draw_point(sx + x, sy + y);
            }
        }
    }
}

void draw_navigation_page(int32_t display)
{
    const int32_t cx = select_display(display);
    // The loader keeps the current waypoint among the waypoints; a stray one reads waypoint 0.
    const int32_t w = current_waypoint >= 0 && current_waypoint < MAX_WAYPOINTS ? current_waypoint : 0;
    // The sign of the offset does not matter, since it is only squared. Double precision keeps the
    // squares from overflowing.
    const double dx = double(player_x) - waypoint_x[w], dz = double(player_z) - waypoint_z[w];
    // Truncates to whole nautical miles, so 12,159 ft shows 1 NM.
    const int32_t nm = static_cast<int32_t>(static_cast<int64_t>(std::sqrt(dx * dx + dz * dz)) / FEET_PER_NM);
    text_number(cx + 11, 172, "%-d`  ", heading_degrees(player_heading), 4);
    text_number(cx - 9, 193, "%d NM  ", nm, 6);
    text_number(cx - 9, 200, "%-d`  ", heading_degrees(waypoint_bearing), 4);
    // The waypoint's number, shown one-based, and its name appear only when the mission has more
    // than one waypoint.
    if (waypoint_count > 1) {
        text_number(cx - 25, 186, "%2d:", w + 1, 3);
        draw_small_text(cx - 9, 186, waypoint_name[w], 8);
    }
}
