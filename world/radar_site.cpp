// The radar station 'O', its radar building with the rotating antenna, and the lattice mast.
// Site points are (x, z) feet from the cell centre at height 0; a member's own points are feet
// from its ground centre (x east, y down so negative is up, z north).
#include "world/radar_site.h"

#include <iterator>

#include "core/angles.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "sound/timer_hook.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"
#include "world/site_sort.h"

namespace {

// The three ground colours are shared: 50 for the access road, 45 for the looped track, and 68 for
// the track to the mast and the mast's own pad.
constexpr uint8_t COLOUR_ROAD = 50;
constexpr uint8_t COLOUR_TRACK = 45;
constexpr uint8_t COLOUR_MAST_TRACK = 68;

// Steps are drawn in table order, so each edge line lies over the quads before it. The road is 64
// ft wide (x ±32) from z −4096 to −1408; the track runs on to the radar building at the centre. A
// loop out to x 352 .. 416 rejoins it at z −128. The mast track ends on x −2048 between z 480 and
// 544, which centres it on the mast member at (−2048, 512).
constexpr GroundStep SITE_O_GROUND[] = {
    ground_quad(COLOUR_ROAD, {32, -4096}, {-32, -4096}, {-32, -1408}, {32, -1408}),
    ground_line_unclipped(COLOUR_ROAD, {-32, -4096}, {-32, -1408}),
    ground_quad(COLOUR_TRACK, {-32, -1408}, {32, -1408}, {32, 0}, {-32, 0}),
    ground_quad(COLOUR_MAST_TRACK, {-32, 0}, {32, 0}, {-2048, 544}, {-2048, 480}),
    ground_quad(COLOUR_TRACK, {-32, -1408}, {32, -1408}, {416, -1024}, {352, -1024}),
    ground_quad(COLOUR_TRACK, {416, -1024}, {352, -1024}, {352, -512}, {416, -512}),
    ground_quad(COLOUR_TRACK, {352, -512}, {416, -512}, {32, -128}, {-32, -128}),
    ground_line_unclipped(COLOUR_MAST_TRACK, {32, 0}, {-2048, 544}),
    ground_line_unclipped(COLOUR_TRACK, {32, -1408}, {416, -1024}),
    ground_line_unclipped(COLOUR_TRACK, {352, -1024}, {352, -512}),
    ground_line_unclipped(COLOUR_TRACK, {416, -512}, {32, -128}),
};

// Fields are roof, scheme, shape, then the 16 panel states at 4w + s. LOOK_2 and LOOK_3 differ
// only in panel 8 (wall 2, slot 0), a wide window (3) against a lit window (4). LOOK_4 and LOOK_5
// differ likewise in panel 5.
constexpr BuildingLook LOOK_2 = {1, 0, 3, {0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 1, 2, 0, 0, 0, 1}};
constexpr BuildingLook LOOK_3 = {1, 0, 3, {0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 1, 2, 0, 0, 0, 1}};
constexpr BuildingLook LOOK_4 = {1, 2, 0, {0, 0, 0, 1, 4, 3, 1, 2, 0, 0, 0, 1, 0, 0, 0, 1}};
constexpr BuildingLook LOOK_5 = {1, 2, 0, {0, 0, 0, 1, 4, 4, 1, 2, 0, 0, 0, 1, 0, 0, 0, 1}};
// The east barracks carry their windows in wall 3, slots 2 and 3. The west barracks carry theirs
// in wall 2, slots 0 and 1. The _LIT looks swap one wide window (3) for a lit window (4).
constexpr BuildingLook BARRACKS_EAST_DARK = {1, 1, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 3}};
constexpr BuildingLook BARRACKS_EAST_LIT = {1, 1, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 4}};
constexpr BuildingLook BARRACKS_WEST_DARK = {1, 1, 2, {0, 0, 0, 1, 0, 0, 0, 1, 3, 2, 0, 1, 0, 0, 0, 1}};
constexpr BuildingLook BARRACKS_WEST_LIT = {1, 1, 2, {0, 0, 0, 1, 0, 0, 0, 1, 4, 2, 0, 1, 0, 0, 0, 1}};

// Positions are site (x, z) feet. The radar building sits where the track ends at the cell centre,
// and the mast sits at the end of the mast track.
constexpr SiteMember SITE_O_MEMBERS[] = {
    site_member(MEMBER_RADAR_BUILDING, 0, 0),
    site_member(MEMBER_LATTICE_MAST, -2048, 512),
    site_member(MEMBER_PARAMETRIC_BUILDING, -96, -192, 0, &LOOK_2),
    site_member(MEMBER_PARAMETRIC_BUILDING, -96, -320, 0, &LOOK_3),
    site_member(MEMBER_PARAMETRIC_BUILDING, 256, -256, 0, &LOOK_4),
    site_member(MEMBER_PARAMETRIC_BUILDING, 384, -384, 0, &LOOK_5),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, -448, 0, &BARRACKS_EAST_DARK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, -576, 0, &BARRACKS_EAST_DARK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, -704, 0, &BARRACKS_EAST_DARK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, -832, 0, &BARRACKS_EAST_LIT),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, -960, 0, &BARRACKS_EAST_LIT),
    site_member(MEMBER_PARAMETRIC_BUILDING, 288, -576, 0, &BARRACKS_WEST_DARK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 288, -704, 0, &BARRACKS_WEST_LIT),
    site_member(MEMBER_PARAMETRIC_BUILDING, 288, -832, 0, &BARRACKS_WEST_DARK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 288, -960, 0, &BARRACKS_WEST_LIT),
};
constexpr int32_t SITE_O_MEMBER_COUNT = static_cast<int32_t>(std::size(SITE_O_MEMBERS));
// The sort table holds at most SITE_SORT_ENTRIES entries, so the member table may not outgrow it.
static_assert(SITE_O_MEMBER_COUNT <= SITE_SORT_ENTRIES);

// The radar building: a flat-roofed square building with a narrow opening in walls 0 and 1.
constexpr BuildingLook RADAR_BUILDING_LOOK = {0, 1, 2, {0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}};

// --- antenna -------------------------------------------------------------------------------------

// The antenna's points (p, q, r) in its own turning frame, feet; 24 is the hub.
constexpr int32_t ANTENNA_POINTS[25][3] = {
    {14, -65, -32}, {10, -47, -38},  {3, -28, -34},   {-3, -14, -20},  {-10, -10, -1}, {-14, -16, 17}, {35, -51, -17},
    {26, -36, -27}, {9, -24, -30},   {-9, -18, -24},  {-26, -21, -12}, {-35, -31, 3},  {35, -31, 3},   {26, -21, -12},
    {9, -18, -24},  {-9, -24, -30},  {-26, -36, -27}, {-35, -51, -17}, {14, -16, 17},  {10, -10, -1},  {3, -14, -20},
    {-3, -28, -34}, {-10, -47, -38}, {-14, -65, -32}, {0, -47, 0},
};
// The hub has p = r = 0, so it lies on the turning axis 47 ft up and stays put as the dish turns.
constexpr int ANTENNA_HUB = 24;

// Each face is drawn in first_colour when its triple product is not above 0, and in last_colour
// otherwise. Its first three points feed that test.
struct AntennaFace {
    uint8_t points[4];
    uint8_t first_colour, last_colour;
};
constexpr AntennaFace ANTENNA_FACES[16] = {
    {{0, 1, 22, 23}, 52, 51},   {{1, 2, 21, 22}, 51, 50},  {{6, 7, 1, 0}, 53, 50},     {{7, 8, 2, 1}, 52, 49},
    {{12, 13, 7, 6}, 54, 49},   {{13, 14, 8, 7}, 53, 48},  {{18, 19, 13, 12}, 55, 48}, {{19, 20, 14, 13}, 54, 47},
    {{5, 4, 19, 18}, 56, 47},   {{4, 3, 20, 19}, 55, 46},  {{11, 10, 4, 5}, 55, 48},   {{10, 9, 3, 4}, 54, 47},
    {{17, 16, 10, 11}, 54, 49}, {{16, 15, 9, 10}, 53, 48}, {{23, 22, 16, 17}, 53, 50}, {{22, 21, 15, 16}, 52, 49},
};
// Two five-sided caps that share points 15 and 14. One test on CAPS_TEST_POINTS decides the pass
// and colour for both.
constexpr uint8_t ANTENNA_CAPS[2][5] = {{15, 21, 2, 8, 14}, {15, 14, 20, 3, 9}};
constexpr uint8_t CAPS_TEST_POINTS[3] = {2, 14, 3};
constexpr int32_t CAPS_FIRST_COLOUR = 52;
constexpr int32_t CAPS_LAST_COLOUR = 47;
// Each of these points gets a line to the hub; the lines are drawn between the two face passes.
constexpr uint8_t HUB_LINE_POINTS[4] = {2, 3, 14, 15};
constexpr int32_t COLOUR_HUB_LINE = 45;

// The antenna of the frame being drawn, at 16 times the camera-unit scale (1,024 per foot).
CameraVertex antenna[25];

// True when the triple product A · (B × C) of three antenna points is above 0: the face is
// turned away and waits for the last pass.
bool turned_away(int a, int b, int c)
{
    // The antenna is at 1,024 per foot, so a product of three coordinates overflows 64-bit
    // integers; doubles keep the sign. The points are camera-relative, so the sign gives the
    // winding of a, b, c as the camera sees it.
    const double ax = antenna[a].x, ay = antenna[a].y, az = antenna[a].z;
    const double bx = antenna[b].x, by = antenna[b].y, bz = antenna[b].z;
    const double cx = antenna[c].x, cy = antenna[c].y, cz = antenna[c].z;
    const double triple = ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx);
    return triple > 0.0;
}

void draw_antenna_face(int face, int32_t colour)
{
    const AntennaFace& f = ANTENNA_FACES[face];
    // model_polygon takes an array, so the four indexed points are copied into one.
    const CameraVertex v[4] = {antenna[f.points[0]], antenna[f.points[1]], antenna[f.points[2]], antenna[f.points[3]]};
    model_polygon(v, 4, colour, WINDING_MEASURED, 0);
}

void draw_antenna_caps(int32_t colour)
{
    for (const auto& cap : ANTENNA_CAPS) {
        CameraVertex v[5];
        for (int i = 0; i < 5; ++i) {
            v[i] = antenna[cap[i]];
        }
        model_polygon(v, 5, colour, WINDING_MEASURED, 0);
    }
}

// --- lattice mast ----------------------------------------------------------------------------

constexpr int32_t COLOUR_MAST = 57;
constexpr int32_t COLOUR_AERIAL = 60;
constexpr int32_t COLOUR_MAST_LIGHT = 113;
constexpr int32_t MAST_LINES[39][7] = {
    // Legs (x, y, z)–(x, y, z), colour.
    {32, 0, 32, 8, -288, 8, COLOUR_MAST},
    {32, 0, -32, 8, -288, -8, COLOUR_MAST},
    {-32, 0, -32, -8, -288, -8, COLOUR_MAST},
    {-32, 0, 32, -8, -288, 8, COLOUR_MAST},
    // Squares at the foot, 96, 192 and 288 ft.
    {32, 0, 32, 32, 0, -32, COLOUR_MAST},
    {32, 0, -32, -32, 0, -32, COLOUR_MAST},
    {-32, 0, -32, -32, 0, 32, COLOUR_MAST},
    {-32, 0, 32, 32, 0, 32, COLOUR_MAST},
    {24, -96, 24, 24, -96, -24, COLOUR_MAST},
    {24, -96, -24, -24, -96, -24, COLOUR_MAST},
    {-24, -96, -24, -24, -96, 24, COLOUR_MAST},
    {-24, -96, 24, 24, -96, 24, COLOUR_MAST},
    {16, -192, 16, 16, -192, -16, COLOUR_MAST},
    {16, -192, -16, -16, -192, -16, COLOUR_MAST},
    {-16, -192, -16, -16, -192, 16, COLOUR_MAST},
    {-16, -192, 16, 16, -192, 16, COLOUR_MAST},
    {8, -288, 8, 8, -288, -8, COLOUR_MAST},
    {8, -288, -8, -8, -288, -8, COLOUR_MAST},
    {-8, -288, -8, -8, -288, 8, COLOUR_MAST},
    {-8, -288, 8, 8, -288, 8, COLOUR_MAST},
    // One brace per face in each bay.
    {-24, -96, 24, 32, 0, -32, COLOUR_MAST},
    {-24, -96, -24, 32, 0, 32, COLOUR_MAST},
    {24, -96, -24, -32, 0, 32, COLOUR_MAST},
    {24, -96, 24, -32, 0, -32, COLOUR_MAST},
    {16, -192, -16, -24, -96, 24, COLOUR_MAST},
    {16, -192, 16, -24, -96, -24, COLOUR_MAST},
    {-16, -192, 16, 24, -96, -24, COLOUR_MAST},
    {-16, -192, -16, 24, -96, 24, COLOUR_MAST},
    {-8, -288, 8, 16, -192, -16, COLOUR_MAST},
    {-8, -288, -8, 16, -192, 16, COLOUR_MAST},
    {8, -288, -8, -16, -192, 16, COLOUR_MAST},
    {8, -288, 8, -16, -192, -16, COLOUR_MAST},
    // The aerial: its mast and two crossbars.
    {0, -288, 0, 0, -320, 0, COLOUR_AERIAL},
    {-16, -304, 0, -16, -288, 0, COLOUR_AERIAL},
    {-16, -288, 0, 16, -288, 0, COLOUR_AERIAL},
    {16, -288, 0, 16, -304, 0, COLOUR_AERIAL},
    {0, -304, 16, 0, -288, 16, COLOUR_AERIAL},
    {0, -288, 16, 0, -288, -16, COLOUR_AERIAL},
    {0, -288, -16, 0, -304, -16, COLOUR_AERIAL},
};

}   // namespace

// The points are rotated about the vertical axis through (x, y, z) and kept in `antenna`. The
// faces are then drawn in two passes split by the facing test.
void draw_rotating_antenna(int32_t x, int32_t y, int32_t z)
{
    // One turn per 512 ticks; the angle is taken as a 16-bit binary angle.
    const int32_t theta = static_cast<int16_t>(static_cast<uint16_t>((game_ticks % 512) * 128));
    const int64_t s = sine_of(theta) >> 4;   // 1,024 = 1.0
    const int64_t c = cosine_of(theta) >> 4;
    const ViewCamera& cam = view_camera;
    // Camera images of one foot along u = (cos, 0, −sin), w = (sin, 0, cos) and down, at
    // 1,024 per foot.
    const int32_t* rows[3] = {cam.right_q10, cam.down_q10, cam.forward_q10};
    // Row k holds the camera images of the world x, y and z axes. u and w mix the x and z images
    // by the angle, keeping the 1,024 scale through the >> 10. d is the down image, unchanged
    // because the turn is about the vertical.
    int64_t u[3], w[3], d[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = (rows[k][0] * c - rows[k][2] * s) >> 10;
        w[k] = (rows[k][0] * s + rows[k][2] * c) >> 10;
        d[k] = rows[k][1];
    }
    // Camera units are 64 per foot, so times 16 brings the origin to the antenna's 1,024 per foot.
    const int64_t origin[3] = {int64_t(x) * 16, int64_t(y) * 16, int64_t(z) * 16};
    for (int i = 0; i < 25; ++i) {
        const int64_t p = ANTENNA_POINTS[i][0], q = ANTENNA_POINTS[i][1], r = ANTENNA_POINTS[i][2];
        int64_t v[3];
        for (int k = 0; k < 3; ++k) {
            // p runs along u, q along down (negative q is up), and r along w.
            v[k] = origin[k] + p * u[k] + q * d[k] + r * w[k];
        }
        antenna[i] = CameraVertex{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2])};
    }
    // All facing tests are made before anything is drawn, so each face lands in exactly one of the
    // two passes.
    bool away[16];
    for (int f = 0; f < 16; ++f) {
        const uint8_t* p = ANTENNA_FACES[f].points;
        away[f] = turned_away(p[0], p[1], p[2]);
    }
    const bool caps_away = turned_away(CAPS_TEST_POINTS[0], CAPS_TEST_POINTS[1], CAPS_TEST_POINTS[2]);

    // Order: faces not above 0 with their first colours, then the caps if they test the same, the
    // hub lines, the remaining faces in last colours, and finally the caps if they tested above 0.
    for (int f = 0; f < 16; ++f) {
        if (!away[f]) draw_antenna_face(f, ANTENNA_FACES[f].first_colour);
    }
    if (!caps_away) draw_antenna_caps(CAPS_FIRST_COLOUR);
    for (const uint8_t p : HUB_LINE_POINTS) {
        const CameraVertex v[2] = {antenna[p], antenna[ANTENNA_HUB]};
        model_line_unclipped(v, COLOUR_HUB_LINE, 0);
    }
    for (int f = 0; f < 16; ++f) {
        if (away[f]) draw_antenna_face(f, ANTENNA_FACES[f].last_colour);
    }
    if (caps_away) draw_antenna_caps(CAPS_LAST_COLOUR);
}

void draw_radar_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    // draw_parametric_building reads building_params, and the antenna code leaves it untouched.
    // One write before either branch therefore serves the building in both.
    set_building_params(RADAR_BUILDING_LOOK);
    // The later drawing covers the earlier one. Example: a camera 20 ft up has y = −20 < −12, so
    // the building goes first and the antenna over it.
    if (view_camera.y >= -12) {   // from 12 ft or lower the antenna is behind the building
        draw_rotating_antenna(x, y, z);
        draw_parametric_building(x, y, z, dx, dz);
    } else {
        draw_parametric_building(x, y, z, dx, dz);
        draw_rotating_antenna(x, y, z);
    }
}

void draw_lattice_mast(int32_t x, int32_t y, int32_t z)
{
    const CameraVertex foot{x, y, z};
    // The 128 ft pad is drawn before any line so the lattice stays visible on it.
    const CameraVertex pad[4] = {model_vertex(foot, -64, 0, -64), model_vertex(foot, 64, 0, -64),
                                 model_vertex(foot, 64, 0, 64), model_vertex(foot, -64, 0, 64)};
    model_polygon(pad, 4, COLOUR_MAST_TRACK, WINDING_MEASURED, 0);
    // Each row gives two member points in feet and a colour. The legs taper from ±32 at the foot
    // to ±8 at 288 ft, and the aerial reaches 320 ft.
    for (const auto& l : MAST_LINES) {
        const CameraVertex v[2] = {model_vertex(foot, l[0], l[1], l[2]), model_vertex(foot, l[3], l[4], l[5])};
        model_line(v, l[6], 0);
    }
    // On for (ticks & 255) in 129 .. 255, 127 ticks of every 256. Tick 400 gives 144, so the light
    // is on; tick 300 gives 44, so it is off.
    if ((game_ticks & 255u) > 128u) {
        model_draw_calls.set_color(COLOUR_MAST_LIGHT);
        model_light_point(model_vertex(foot, 0, -320, 0));
    }
}

// slot indexes the member order left by sort_site_members.
void draw_radar_site_member(int32_t slot) { draw_site_slot(slot, SITE_O_MEMBERS, SITE_O_MEMBER_COUNT); }

void draw_radar_site()
{
    // Ground first so every member draws over it. The sort must precede the loop, because each
    // slot is looked up in the sorted order.
    draw_site_ground(SITE_O_GROUND, static_cast<int32_t>(std::size(SITE_O_GROUND)));
    sort_site_members(SITE_O_MEMBERS, SITE_O_MEMBER_COUNT);
    for (int32_t slot = 0; slot < SITE_O_MEMBER_COUNT; ++slot) {
        draw_radar_site_member(slot);
    }
}
