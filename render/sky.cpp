/*
 * Draws the sky behind the 3-D view: the horizon as filled quads, the sun or moon, and the star
 * field. Fixed world directions are put on screen by project_direction through the camera's Q10
 * rows, with a scale of 200 pixels and centre column 160. draw_horizon builds its quads around a
 * horizon centre from the camera's roll and pitch. It fills them through fill_polygon, after
 * setting fill_colour, or through the kit for the gradient bands. It calls draw_sun_or_moon after
 * the sky and before the ground, so the ground covers any part of the disc below the horizon.
 */
#include "render/sky.h"

#include <algorithm>
#include <limits>

#include "core/config.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/rasteriser.h"

// Every star has a y component of −300. project_direction drops the stars that are not in front of
// the camera.
const int32_t STAR_DIRECTIONS[STAR_COUNT][3] = {
    {100, -300, 50},    {100, -300, -200},   {-100, -300, -100},   {-200, -300, -300},  {-100, -300, 150},
    {800, -300, 100},   {1400, -300, 600},   {300, -300, 700},     {900, -300, 900},    {300, -300, 1300},
    {900, -300, 1300},  {1300, -300, -200},  {600, -300, -300},    {100, -300, -500},   {500, -300, -800},
    {1100, -300, -900}, {300, -300, -1200},  {-1200, -300, -200},  {-700, -300, -400},  {-400, -300, -600},
    {-100, -300, -900}, {-800, -300, -1000}, {-1300, -300, -1000}, {-200, -300, 200},   {-1300, -300, 200},
    {-900, -300, 500},  {-300, -300, 900},   {-600, -300, 1000},   {-1100, -300, 1300},
};

namespace {

// The sky_state value at which neither the sun, the moon nor the stars are drawn.
constexpr int32_t SKY_OVERCAST_BELOW_DECK = 2;
constexpr int32_t MIDDAY = 3;
constexpr int32_t NIGHT_MOON = 6;

// Sun directions of times of day 1 .. 5. The morning and afternoon suns (2 and 4) stand
// 400 units up, for both the in-front test and the placement.
constexpr int32_t SUN_DIRECTIONS[6][3] = {
    {0, 0, 0}, {1400, -100, -600}, {1400, -400, -600}, {100, -300, -50}, {-1400, -400, -600}, {-1400, -100, -600},
};
constexpr int32_t MOON_DIRECTION[3] = {-100, -100, -50};
constexpr int MOON_WIDTH = 21;
constexpr int MOON_HEIGHT = 29;

// Saturates rather than wraps, because projected points of a nearly edge-on view can lie far
// outside the int range.
int clamp_int(int64_t v)
{
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The horizon centre and the Q14 terms of the camera's roll, from which every point of the
// horizon is an offset of Q14 sums shifted right by 14.
struct Horizon {
    int64_t hx, hy;
    int64_t a, b;   // cos roll, sin roll

    // The shift floors negative sums. With roll 0 (a = 16384, b = 0), qx = −212·a gives hx − 212.
    void point(int64_t qx, int64_t qy, int32_t* out) const
    {
        out[0] = clamp_int(hx + (qx >> 14));
        out[1] = clamp_int(hy + (qy >> 14));
    }
};

void fill_quad(const int32_t* points, int32_t colour, int32_t winding)
{
    fill_colour = static_cast<uint8_t>(colour);
    fill_polygon(points, 4, winding, 0);
}

// The bands between the lines P + j0·s and P + j1·s, s = 13·up / 6.
void draw_band(const Horizon& h, int64_t j0, int64_t j1, int32_t colour)
{
    // Each step of j moves about 2.17 pixels up. With roll 0, sy = −13·16384/6 = −35498, and
    // −35498 >> 14 is about −2.17. Twelve steps make the 26 pixels of bands.
    const int64_t sx = (-13 * h.b) / 6;
    const int64_t sy = (-13 * h.a) / 6;
    int32_t p[8];
    h.point(-212 * h.a + j0 * sx, 212 * h.b + j0 * sy, p);
    h.point(212 * h.a + j0 * sx, -212 * h.b + j0 * sy, p + 2);
    h.point(212 * h.a + j1 * sx, -212 * h.b + j1 * sy, p + 4);
    h.point(-212 * h.a + j1 * sx, 212 * h.b + j1 * sy, p + 6);
    // The points are copied into int pairs for the kit's filler, which gets a work buffer of 24
    // ints.
    int pairs[8];
    for (int i = 0; i < 8; ++i) {
        pairs[i] = p[i];
    }
    int work[24];
    set_color(colour);
    draw_filled_polygon(pairs, work, 4);
}

}   // namespace

bool project_direction(const int32_t* d, int32_t* x, int32_t* y)
{
    const ViewCamera& c = view_camera;
    auto dot = [&](const int32_t* row) {
        return (int64_t(row[0]) * d[0] + int64_t(row[1]) * d[1] + int64_t(row[2]) * d[2]) >> 10;
    };
    const int64_t Z = dot(c.forward_q10);
    // Directions behind the camera, or nearly square to its view, are dropped, and this also keeps
    // the divisor at least 2.
    if (Z < 2) {
        return false;
    }
    *x = clamp_int(dot(c.right_q10) * 200 / Z + 160);
    *y = clamp_int(dot(c.down_q10) * 200 / Z + view_centre_row);
    return true;
}

void draw_horizon()
{
    const ViewCamera& c = view_camera;
    Horizon h;
    h.a = c.cos_roll;
    h.b = c.sin_roll;
    // A cos_pitch of 0 would divide by zero here.
    const int64_t cos_p = c.cos_pitch != 0 ? c.cos_pitch : 1;
    // This is the tangent of the pitch times 200, turned by the roll. With roll 0, hx = 160 and hy
    // = view_centre_row + 200·sin/cos.
    h.hx = ((h.b * c.sin_pitch) >> 14) * 200 / cos_p + 160;
    h.hy = ((h.a * c.sin_pitch) >> 14) * 200 / cos_p + view_centre_row;

    // With the horizon centre well off the screen, rows 1 .. view_bottom_row get one flat fill.
    // That is sky, with the sun or moon, when sin_pitch > 0, and ground otherwise.
    if (h.hx > 375 || h.hx < -56 || h.hy > view_bottom_row + 56 || h.hy < -55) {
        if (c.sin_pitch > 0) {
            set_color(scenery_detail == 1 ? COLOUR_SKY_HIGH : COLOUR_SKY);
            draw_filled_rect(0, 319, 1, view_bottom_row);
            draw_sun_or_moon();
        } else {
            set_color(COLOUR_GROUND);
            draw_filled_rect(0, 319, 1, view_bottom_row);
        }
        return;
    }

    const int64_t a = h.a, b = h.b;
    int32_t sky[8], ground[8];
    // Ground: P1, P2, P5, P6 (424 pixels below the horizon segment of ±212).
    h.point(-212 * a, 212 * b, ground);
    h.point(212 * a, -212 * b, ground + 2);
    h.point(212 * a + 424 * b, -212 * b + 424 * a, ground + 4);
    h.point(-212 * a + 424 * b, 212 * b + 424 * a, ground + 6);

    if (scenery_detail == 1) {
        h.point(-212 * a, 212 * b, sky);
        h.point(212 * a, -212 * b, sky + 2);
        h.point(212 * a - 424 * b, -212 * b - 424 * a, sky + 4);
        h.point(-212 * a - 424 * b, 212 * b - 424 * a, sky + 6);
        // Winding −1: left, right, then upward runs counter-clockwise on the screen. The ground
        // quad runs downward, so it is clockwise.
        fill_quad(sky, COLOUR_SKY_HIGH, -1);
        draw_sun_or_moon();
        fill_quad(ground, COLOUR_GROUND, 1);
        return;
    }

    // Sky from 12 pixels above the horizon, then 26 pixels of bands down to it.
    h.point(-212 * a - 12 * b, 212 * b - 12 * a, sky);
    h.point(212 * a - 12 * b, -212 * b - 12 * a, sky + 2);
    h.point(212 * a - 424 * b, -212 * b - 424 * a, sky + 4);
    h.point(-212 * a - 424 * b, 212 * b - 424 * a, sky + 6);
    fill_quad(sky, COLOUR_SKY, -1);
    if (scenery_detail == 2) {
        // Detail 2 draws six bands two steps tall in colours 7 down to 2. Other details draw
        // twelve single-step bands, from COLOUR_SKY_HORIZON down to COLOUR_SKY_HORIZON − 11.
        for (int k = 1; k <= 6; ++k) {
            draw_band(h, 2 * (k - 1), 2 * k, 8 - k);
        }
    } else {
        for (int k = 1; k <= 12; ++k) {
            draw_band(h, k - 1, k, COLOUR_SKY_HORIZON + 1 - k);
        }
    }
    draw_sun_or_moon();
    fill_quad(ground, COLOUR_GROUND, 1);

    if (scenery_detail == 3 && c.y < -1000) {
        // One pixel below the horizon: P1, P2, P2 − u, P1 − u with u = 13·up / 13.
        const int64_t ux = (-13 * b) / 13, uy = (-13 * a) / 13;
        int32_t strip[8];
        h.point(-212 * a, 212 * b, strip);
        h.point(212 * a, -212 * b, strip + 2);
        h.point(212 * a - ux, -212 * b - uy, strip + 4);
        h.point(-212 * a - ux, 212 * b - uy, strip + 6);
        fill_quad(strip, COLOUR_HORIZON_LINE, 1);
    }
}

void draw_sun_or_moon()
{
    if (sky_state == SKY_OVERCAST_BELOW_DECK) {
        return;
    }
    int32_t x, y;
    if (time_of_day >= 1 && time_of_day <= 5) {
        if (!project_direction(SUN_DIRECTIONS[time_of_day], &x, &y)) {
            return;
        }
        // The margins of about the disc's radius let a sun partly on the screen still be drawn.
        if (x > 334 || x < -15 || y > view_bottom_row + 13 || y < -12) {
            return;
        }
        const bool low_sun = time_of_day == 1 || time_of_day == 5;
        // Times 1 and 5 use colour 115 and radius 17, midday uses colour 114, and times 2 and 4
        // use colour 119. Both of the latter get radius 15.
        set_color(low_sun ? 115 : (time_of_day == MIDDAY ? 114 : 119));
        move_to(x, y);
        draw_filled_circle(low_sun ? 17 : 15);
    } else if (time_of_day == NIGHT_MOON) {
        if (!project_direction(MOON_DIRECTION, &x, &y)) {
            return;
        }
        // The moon is drawn only when its projected point lies inside the view itself: columns 0
        // .. 319 and rows 1 .. view_bottom_row.
        if (x >= 320 || x < 0 || y > view_bottom_row || y <= 0) {
            return;
        }
        move_to(x - 15, y + 13);
        draw_clipped_image(moon_image, MOON_WIDTH, MOON_HEIGHT);
    }
}

void draw_star_field()
{
    if (sky_state == SKY_OVERCAST_BELOW_DECK) {
        return;
    }
    set_color(COLOUR_STAR);
    // Stars are not range-checked here. Each one in front of the camera is passed to draw_point
    // with its clamped coordinates.
    for (const auto& star : STAR_DIRECTIONS) {
        int32_t x, y;
        if (project_direction(star, &x, &y)) {
            draw_point(x, y);
        }
    }
}
