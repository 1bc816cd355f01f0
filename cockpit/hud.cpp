#include "cockpit/hud.h"

#include "cockpit/cockpit_view.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "platform/kit.h"

const int32_t SPEED_OF_SOUND_TABLE[SPEED_OF_SOUND_ENTRIES] = {
    1116, 1113, 1109, 1105, 1101, 1097, 1093, 1089, 1085, 1081, 1077, 1073, 1069, 1065, 1061, 1057, 1053, 1049,
    1045, 1041, 1037, 1033, 1029, 1025, 1020, 1016, 1012, 1008, 1003, 1000, 995,  991,  986,  982,  978,  973,
    969,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,
    968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,
    968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,  968,
};

namespace {

constexpr int HUD_DIGITS = 20;        // CockpitGlyphTables entries of the HUD digits
constexpr int LADDER_LABELS = 10;     // and of the negative pitch-ladder labels
constexpr int32_t LEVEL_ROLL = 363;   // 2 degrees: the ladder stays level within it
constexpr int32_t TEN_DEGREES = 1820;
constexpr int32_t LADDER_HALF_RANGE = 3640;   // bars within 20 degrees of the pitch
constexpr int32_t CARET_LIMIT = 4096;         // 22.5 degrees
constexpr int DASHED = 0x3333;

// The slant of each bar's outer segment, for bars 8 down to -8.
constexpr int32_t LADDER_SLANT[17] = {16, 14, 12, 10, 8, 6, 4, 4, 0, -4, -4, -6, -8, -10, -12, -14, -16};

int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

// Mach in hundredths: a decimal point and two or three digits.
void draw_mach()
{
    int32_t index = -player_y / 1000;
    index = index < 0 ? 0 : (index >= SPEED_OF_SOUND_ENTRIES ? SPEED_OF_SOUND_ENTRIES - 1 : index);
    const int64_t m = int64_t(airspeed) * 100 / SPEED_OF_SOUND_TABLE[index];
    draw_point(129, 86);
    if (m > 99) {
        draw_hud_digit(decimal_digit(m, 100), 125, 86);
    }
    draw_hud_digit(decimal_digit(m, 10), 131, 86);
    draw_hud_digit(decimal_digit(m, 1), 135, 86);
}

// The G load in tenths, at most 9.0, with a minus sign when negative.
void draw_g_load()
{
    int32_t g = load_factor > 90 ? 90 : load_factor;
    if (g < 0) {
        draw_point(126, 91);
        draw_point(127, 91);
    }
    draw_point(133, 93);
    draw_hud_digit(decimal_digit(g, 10), 129, 93);
    draw_hud_digit(decimal_digit(g, 1), 135, 93);
}

// The wheels' height above sea level, right-aligned without leading zeros.
void draw_altitude()
{
    const int64_t a = -int64_t(player_y) - 6;
    static const int32_t DIVISORS[5] = {10000, 1000, 100, 10, 1};
    for (int i = 0; i < 5; ++i) {
        if (i == 4 || a > DIVISORS[i] - 1) {
            draw_hud_digit(decimal_digit(a, DIVISORS[i]), 185 + 4 * i, 58);
        }
    }
}

// The airspeed in knots, left-aligned from x 118.
void draw_airspeed()
{
    int64_t k = (int64_t(airspeed) * 4857) >> 13;
    k = k < 0 ? 0 : k;
    int x = 118;
    static const int32_t DIVISORS[4] = {1000, 100, 10, 1};
    for (int i = 0; i < 4; ++i) {
        if (i == 3 || k > DIVISORS[i] - 1) {
            draw_hud_digit(decimal_digit(k, DIVISORS[i]), x, 58);
            x += 4;
        }
    }
}

// Thousands of feet per minute with two decimals, with a minus sign when descending.
void draw_vertical_speed()
{
    draw_point(129, 100);
    int64_t v = vertical_speed;
    if (v < 0) {
        draw_point(118, 98);
        draw_point(119, 98);
        v = -v;
    }
    if (v > 999) {
        draw_hud_digit(decimal_digit(v, 1000), 121, 100);
    }
    draw_hud_digit(decimal_digit(v, 100), 125, 100);
    draw_hud_digit(decimal_digit(v, 10), 131, 100);
    draw_hud_digit(decimal_digit(v, 1), 135, 100);
}

// 17 bars for -80 to +80 degrees, turned with the roll beyond 2 degrees. n R is n pixels
// along the bar's right direction (cr, -sr), n D along its down direction (sr, cr); sums of
// such terms are shifted once.
void draw_pitch_ladder()
{
    set_clip_rect(129, 191, 30, 100);
    int32_t sr = 0, cr = 16384;
    if (abs32(player_roll) > LEVEL_ROLL) {
        sr = sine_of(player_roll);
        cr = cosine_of(player_roll);
    }
    for (int k = 8; k >= -8; --k) {
        const int32_t d = static_cast<int16_t>(player_pitch - TEN_DEGREES * k - 4);
        if (d <= -LADDER_HALF_RANGE || d >= LADDER_HALF_RANGE) {
            continue;
        }
        const int32_t sd = sine_of(d);
        int32_t cd = cosine_of(d);
        cd = cd == 0 ? 1 : cd;
        const int32_t ox = ((sr * sd) >> 14) * 200 / cd;
        const int32_t oy = ((sd * cr) >> 14) * 200 / cd;
        const int32_t slant = LADDER_SLANT[8 - k];
        for (int side : {-1, 1}) {
            move_to(BORESIGHT_X + ((side * 5 * cr) >> 14) + ox, BORESIGHT_Y + ((-side * 5 * sr) >> 14) + oy);
            const int32_t dx = (side * 9 * cr + slant * sr) >> 14;
            const int32_t dy = (-side * 9 * sr + slant * cr) >> 14;
            if (k >= 0) {
                line_relative(dx, dy);
            } else {
                draw_dashed_line_relative(dx, dy, DASHED);
            }
            line_relative((3 * sr) >> 14, (3 * cr) >> 14);
            const int32_t along = k >= 0 ? 4 : 6;
            const int32_t shift = k >= 0 ? -1 : -2;
            move_relative(((side * along * cr) >> 14) + shift, ((-side * along * sr) >> 14) + 2);
            if (k >= 0) {
                draw_clipped_image(cockpit_glyph_tables.entries[HUD_DIGITS + k], 3, 5);
            } else {
                draw_clipped_image(cockpit_glyph_tables.entries[LADDER_LABELS - k], 6, 5);
            }
        }
    }
    set_clip_rect(HUD_MINX, HUD_MAXX, HUD_MINY, HUD_MAXY);
}

void caret(int x)
{
    draw_point(x - 1, 27);
    draw_point(x, 28);
    draw_point(x + 1, 27);
}

// Four marks 5 degrees apart around the heading, the index under them, and the caret toward
// the current waypoint, pinned to the tape's ends beyond 22.5 degrees.
void draw_heading_tape()
{
    const int32_t deg = heading_degrees(player_heading);
    const int32_t m = deg / 5 * 5;
    const int32_t xm = 160 + hud_tangent(static_cast<int16_t>(m * 182 - player_heading));
    for (int i = -1; i <= 2; ++i) {
        const int32_t value = (m + 5 * i + 360) % 360;
        const int32_t x = xm + 17 * i;
        draw_point(x, 27);
        draw_point(x, 28);
        if (value % 10 == 0) {
            draw_hud_digit(decimal_digit(value, 100), x - 3, 25);
            draw_hud_digit(decimal_digit(value, 10), x + 1, 25);
        }
    }
    draw_point(160, 29);
    draw_point(159, 30);
    draw_point(161, 30);
    draw_point(160, 31);

    const int32_t rel = static_cast<int16_t>(waypoint_bearing - player_heading);
    const int32_t x = 160 + hud_tangent(rel);
    if (rel < 0) {
        caret(rel < -CARET_LIMIT || x < 119 ? 119 : x);
    } else {
        caret(rel > CARET_LIMIT || x > 201 ? 201 : x);
    }
}

}   // namespace

void draw_hud_digit(int digit, int x, int y)
{
    move_to(x, y);
    draw_image_transparent(cockpit_glyph_tables.entries[HUD_DIGITS + digit], 3, 5);
}

int32_t hud_tangent(int32_t angle)
{
    int32_t c = cosine_of(angle);
    c = c == 0 ? 1 : c;
    return sine_of(angle) * 200 / c;
}

int32_t heading_degrees(int32_t angle)
{
    const int32_t a = static_cast<int16_t>(angle);
    return ((a <= 0 ? a + 65536 : a) / 182) % 360;
}

void draw_hud_flight_data()
{
    set_color(COLOUR_HUD);
    set_clip_rect(HUD_MINX, HUD_MAXX, HUD_MINY, HUD_MAXY);
    draw_mach();
    move_to(120, 93);
    draw_image_transparent(hud_mark_image, 3, 12);
    draw_g_load();
    draw_altitude();
    draw_airspeed();
    draw_vertical_speed();
    draw_pitch_ladder();
    draw_heading_tape();
    // The waypoint index is bounded by the mission loader; a stray one reads waypoint 0.
    const int32_t w = current_waypoint >= 0 && current_waypoint < MAX_WAYPOINTS ? current_waypoint : 0;
    waypoint_bearing = static_cast<int16_t>(angle_of(waypoint_x[w] - player_x, waypoint_z[w] - player_z));
}
