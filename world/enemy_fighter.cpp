/*
 * Draws the bandit fighter from its world position and six attitude terms. draw_enemy_fighter
 * first rejects it in several cases: outside a per-axis box, nearer than 34 ft in depth, or beyond
 * a margin round the screen. A far fighter becomes one point; otherwise the routine builds one
 * body-to-camera matrix, projects the vertices (the gear's only when lowered), sets three facing
 * flags and a shade per normal key, then calls draw_fighter_faces. That routine, the two engine
 * routines and draw_fighter_parts draw fixed face groups in an order picked from facing flags,
 * farther parts first. Every step passes its results through enemy_fighter_state, so the drawing
 * routines read only what the last draw_enemy_fighter call wrote.
 */
#include "world/enemy_fighter.h"

#include <cstring>
#include <initializer_list>

#include "platform/kit.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/gouraud.h"
#include "render/rasteriser.h"

// Written by each draw_enemy_fighter call and read by every helper through the alias st.
// reset_enemy_fighter_state zeroes it.
EnemyFighterState enemy_fighter_state;

// clang-format off
const int8_t ENEMY_FIGHTER_VERTICES[ENEMY_FIGHTER_VERTEX_COUNT][3] = {
    {0, -1, 26}, {0, -1, 23}, {-2, -3, 18}, {2, -3, 18}, {-2, 0, 18},   // V0..V4
    {2, 0, 18}, {0, -4, 14}, {-2, -3, 14}, {2, -3, 14}, {-2, 0, 14},   // V5..V9
    {2, 0, 14}, {0, -5, 11}, {-2, -3, 11}, {2, -3, 11}, {0, -4, 6},   // V10..V14
    {-2, -3, 6}, {2, -3, 6}, {-2, -1, 6}, {2, -1, 6}, {-5, 0, 4},   // V15..V19
    {-4, 0, 4}, {-2, 0, 4}, {0, 0, 4}, {2, 0, 4}, {4, 0, 4},   // V20..V24
    {5, 0, 4}, {0, 4, 4}, {-4, 0, 3}, {-2, 0, 3}, {2, 0, 3},   // V25..V29
    {4, 0, 3}, {-6, 0, 2}, {-4, 0, 2}, {-2, 0, 2}, {2, 0, 2},   // V30..V34
    {4, 0, 2}, {6, 0, 2}, {-4, 0, 1}, {-2, 0, 1}, {2, 0, 1},   // V35..V39
    {4, 0, 1}, {-6, 0, 0}, {-4, 0, 0}, {-2, 0, 0}, {2, 0, 0},   // V40..V44
    {4, 0, 0}, {6, 0, 0}, {-5, 3, 0}, {-2, 3, 0}, {2, 3, 0},   // V45..V49
    {5, 3, 0}, {-6, 0, -3}, {6, 0, -3}, {-6, 0, -10}, {-4, 0, -10},   // V50..V54
    {-3, 0, -10}, {3, 0, -10}, {4, 0, -10}, {6, 0, -10}, {-6, 4, -10},   // V55..V59
    {6, 4, -10}, {-20, 0, -11}, {20, 0, -11}, {-6, 0, -13}, {6, 0, -13},   // V60..V64
    {-6, -3, -14}, {6, -3, -14}, {-20, 0, -15}, {20, 0, -15}, {-6, 0, -16},   // V65..V69
    {6, 0, -16}, {-5, 0, -18}, {-2, 0, -18}, {2, 0, -18}, {5, 0, -18},   // V70..V74
    {-5, 3, -18}, {-2, 3, -18}, {2, 3, -18}, {5, 3, -18}, {0, 0, -19},   // V75..V79
    {-6, -10, -20}, {6, -10, -20}, {-6, -9, -22}, {6, -9, -22}, {-6, 0, -22},   // V80..V84
    {-5, 0, -22}, {-2, 0, -22}, {2, 0, -22}, {5, 0, -22}, {6, 0, -22},   // V85..V89
    {-5, 3, -22}, {-2, 3, -22}, {2, 3, -22}, {5, 3, -22}, {-13, 0, -23},   // V90..V94
    {-6, 0, -23}, {6, 0, -23}, {13, 0, -23}, {-12, 0, -25}, {12, 0, -25},   // V95..V99
};

// The keys are sparse (1–20, 41, 45, 52–57, 62–75) and index light and shade directly, so a key
// need not match its position here. Key 41 = (−1024, 0, 0) points straight left in body axes.
const FighterNormal ENEMY_FIGHTER_NORMALS[ENEMY_FIGHTER_NORMAL_COUNT] = {
    {1, 118, 383, 290}, {2, -685, -412, 78}, {3, -374, 637, 72}, {4, 685, -412, 78},
    {5, 374, 637, 72}, {6, 143, -919, 15}, {7, -882, -228, 0}, {8, -256, 764, -63},
    {9, 598, -686, 0}, {10, 256, 764, -63}, {11, 179, -713, -49}, {12, -710, -710, 45},
    {13, 710, -710, 45}, {14, 113, -908, -108}, {15, -808, -340, -76}, {16, -1022, 0, -40},
    {17, 879, -227, -58}, {18, 1022, 0, -40}, {19, 61, -837, -67}, {20, -195, -1003, -55},
    {41, -1024, 0, 0}, {45, 1024, 0, 0}, {52, -512, -512, 0}, {53, -512, 512, 0},
    {54, 512, -512, 0}, {55, 512, 512, 0}, {56, -512, -512, 0}, {57, 512, -512, 0},
    {62, 512, -512, 0}, {63, 512, 512, 0}, {64, -512, -512, 0}, {65, -512, 512, 0},
    {66, 512, -512, 0}, {67, -512, -512, 0}, {68, 512, 512, 0}, {69, -512, 512, 0},
    {70, -1024, 0, 0}, {71, 1024, 0, 0}, {72, -512, 512, 0}, {73, 512, 512, 0},
    {74, 1024, 0, 0}, {75, -1024, 0, 0},
};
// clang-format on

namespace {

// Faces of each group; the vertex numbers are those of ENEMY_FIGHTER_VERTICES, the normal
// keys those of ENEMY_FIGHTER_NORMALS (FIGHTER_CANOPY_TINT_KEY for the canopy tint).
// clang-format off
constexpr FighterFace WINGS_FACES[4] = {
    {4, {41, 61, 67, 63}, {0, 0, 0, 0}, -20, {-1, -1, -1}},  // W1
    {4, {46, 62, 68, 64}, {0, 0, 0, 0}, -20, {-1, -1, -1}},  // W2
    {4, {69, 94, 98, 95}, {0, 0, 0, 0}, -20, {-1, -1, -1}},  // W3
    {4, {70, 97, 99, 96}, {0, 0, 0, 0}, -20, {-1, -1, -1}},  // W4
};
// Fin faces are flat in the shade of one normal (45 for the left, 41 for the right) and carry no
// test. draw_fin_group's order alone decides which fin covers the other.
constexpr FighterFace LEFT_FIN_FACES[2] = {
    {3, {84, 51, 65, 0}, {0, 0, 0, 0}, -45, {-1, -1, -1}},  // FL1
    {4, {65, 80, 82, 84}, {0, 0, 0, 0}, -45, {-1, -1, -1}},  // FL2
};
constexpr FighterFace RIGHT_FIN_FACES[2] = {
    {3, {52, 66, 89, 0}, {0, 0, 0, 0}, -41, {-1, -1, -1}},  // FR1
    {4, {66, 89, 83, 81}, {0, 0, 0, 0}, -41, {-1, -1, -1}},  // FR2
};
// Gouraud faces list a normal key per vertex. U3, U6 and U7–U10 have no test and rely on the group
// order. U7 and U8 are flat in palette colour 82.
constexpr FighterFace TOP_FACES[10] = {
    {3, {10, 18, 36, 0}, {10, 18, 20, 0}, 0, {10, 18, 36}},  // U1
    {3, {18, 79, 36, 0}, {18, 19, 20, 0}, 0, {18, 79, 36}},  // U2
    {3, {36, 79, 89, 0}, {20, 19, 20, 0}, 0, {-1, -1, -1}},  // U3
    {3, {17, 9, 31, 0}, {16, 8, 20, 0}, 0, {17, 9, 31}},  // U4
    {3, {17, 31, 79, 0}, {16, 20, 19, 0}, 0, {17, 31, 79}},  // U5
    {3, {79, 31, 84, 0}, {19, 20, 20, 0}, 0, {-1, -1, -1}},  // U6
    {4, {72, 71, 85, 86}, {0, 0, 0, 0}, 82, {-1, -1, -1}},  // U7
    {4, {74, 73, 87, 88}, {0, 0, 0, 0}, 82, {-1, -1, -1}},  // U8
    {4, {54, 55, 72, 71}, {67, 66, 62, 64}, 0, {-1, -1, -1}},  // U9
    {4, {56, 57, 74, 73}, {56, 57, 54, 52}, 0, {-1, -1, -1}},  // U10
};
// These faces carry no test; they are drawn only on the branch where the wings are seen from
// below.
constexpr FighterFace BOTTOM_FACES[3] = {
    {4, {5, 4, 9, 10}, {5, 3, 8, 10}, 0, {-1, -1, -1}},  // B1
    {4, {9, 10, 36, 31}, {8, 10, 20, 20}, 0, {-1, -1, -1}},  // B2
    {4, {36, 31, 79, 89}, {20, 20, 19, 20}, 0, {-1, -1, -1}},  // B3
};
// Every spine face is tested, so the group is drawn in one pass whatever the view.
constexpr FighterFace SPINE_FACES[8] = {
    {3, {18, 16, 79, 0}, {18, 17, 19, 0}, 0, {18, 16, 79}},  // S1
    {3, {16, 79, 14, 0}, {17, 19, 14, 0}, 0, {14, 79, 16}},  // S2
    {3, {79, 14, 15, 0}, {19, 14, 15, 0}, 0, {79, 14, 15}},  // S3
    {3, {15, 79, 17, 0}, {15, 19, 16, 0}, 0, {17, 79, 15}},  // S4
    {4, {17, 9, 7, 15}, {16, 8, 7, 15}, 0, {15, 7, 9}},  // S5
    {4, {7, 15, 14, 6}, {7, 15, 14, 6}, 0, {7, 15, 14}},  // S6
    {4, {14, 6, 8, 16}, {14, 6, 9, 17}, 0, {16, 8, 6}},  // S7
    {4, {8, 16, 18, 10}, {9, 17, 18, 10}, 0, {8, 16, 18}},  // S8
};
// C1 and C4 use the tint slot at vertex 6 in place of normal 6's shade, so the glass blends from
// the tint there to the shades of keys 11–13.
constexpr FighterFace CANOPY_FACES[4] = {
    {3, {6, 11, 13, 0}, {FIGHTER_CANOPY_TINT_KEY, 11, 13, 0}, 0, {6, 11, 13}},  // C1
    {3, {11, 13, 14, 0}, {11, 13, 14, 0}, 0, {14, 13, 11}},  // C2
    {3, {14, 12, 11, 0}, {14, 12, 11, 0}, 0, {11, 12, 14}},  // C3
    {3, {12, 11, 6, 0}, {12, 11, FIGHTER_CANOPY_TINT_KEY, 0}, 0, {12, 11, 6}},  // C4
};
// Tested like the spine; draw_fighter_parts only chooses whether the nose goes before or after the
// canopy.
constexpr FighterFace NOSE_FACES[9] = {
    {4, {10, 5, 3, 8}, {10, 5, 4, 9}, 0, {10, 5, 3}},  // K1
    {3, {3, 8, 6, 0}, {4, 9, 6, 0}, 0, {6, 8, 3}},  // K2
    {3, {3, 2, 6, 0}, {4, 2, 6, 0}, 0, {3, 2, 6}},  // K3
    {3, {6, 2, 7, 0}, {6, 2, 7, 0}, 0, {6, 2, 7}},  // K4
    {4, {2, 7, 9, 4}, {2, 7, 8, 3}, 0, {4, 9, 7}},  // K5
    {3, {3, 1, 5, 0}, {4, 1, 5, 0}, 0, {5, 1, 3}},  // K6
    {3, {1, 3, 2, 0}, {1, 4, 2, 0}, 0, {2, 3, 1}},  // K7
    {3, {4, 2, 1, 0}, {3, 2, 1, 0}, 0, {4, 2, 1}},  // K8
    {3, {1, 5, 4, 0}, {1, 5, 3, 0}, 0, {1, 5, 4}},  // K9
};
// Each nacelle side is a Gouraud face (a) followed by a flat face (b) with the same test, so the
// pair shows or hides together.
constexpr FighterFace LEFT_ENGINE_FACES[7] = {
    {4, {75, 71, 19, 47}, {65, 64, 75, 72}, 0, {47, 90, 85}},  // EL1a
    {4, {90, 75, 71, 85}, {0, 0, 0, 0}, 81, {47, 90, 85}},  // EL1b
    {4, {48, 21, 72, 76}, {73, 74, 62, 63}, 0, {21, 86, 91}},  // EL2a
    {4, {86, 72, 76, 91}, {0, 0, 0, 0}, 81, {21, 86, 91}},  // EL2b
    {4, {76, 75, 47, 48}, {63, 65, 72, 73}, 0, {48, 91, 90}},  // EL3a
    {4, {76, 91, 90, 75}, {0, 0, 0, 0}, 82, {48, 91, 90}},  // EL3b
    {4, {19, 47, 48, 21}, {0, 0, 0, 0}, 80, {47, 19, 21}},  // EL4a
};
constexpr FighterFace RIGHT_ENGINE_FACES[7] = {
    {4, {77, 73, 23, 49}, {53, 52, 70, 69}, 0, {49, 92, 87}},  // ER1a
    {4, {92, 77, 73, 87}, {0, 0, 0, 0}, 81, {49, 92, 87}},  // ER1b
    {4, {50, 25, 74, 78}, {68, 71, 54, 55}, 0, {88, 93, 50}},  // ER2a
    {4, {88, 74, 78, 93}, {0, 0, 0, 0}, 81, {88, 93, 50}},  // ER2b
    {4, {78, 77, 49, 50}, {55, 53, 69, 68}, 0, {93, 92, 49}},  // ER3a
    {4, {78, 93, 92, 77}, {0, 0, 0, 0}, 82, {93, 92, 49}},  // ER3b
    {4, {23, 49, 50, 25}, {0, 0, 0, 0}, 80, {49, 23, 25}},  // ER4a
};
// clang-format on

// Faces of the top group named in the drawing orders (U1 is TOP_FACES[0]).
constexpr int U1 = 0, U2 = 1, U3 = 2, U4 = 3, U5 = 4, U6 = 5, U7 = 6, U8 = 7, U9 = 8, U10 = 9;
constexpr int B1 = 0, B2 = 1, B3 = 2;

// Louvre lines on the fuselage top, right and left.
constexpr int8_t RIGHT_LOUVRES[5][2] = {{23, 24}, {29, 30}, {34, 35}, {39, 40}, {44, 45}};
// Each pair is one line in colour 83, drawn over U5 for the left set (U2 for the right) only when
// that face was drawn.
constexpr int8_t LEFT_LOUVRES[5][2] = {{21, 20}, {28, 27}, {33, 32}, {38, 37}, {43, 42}};

// Landing-gear legs: upper and lower vertex.
constexpr int8_t LEFT_MAIN_LEG[2] = {53, 59};
constexpr int8_t NOSE_LEG[2] = {22, 26};
constexpr int8_t RIGHT_MAIN_LEG[2] = {58, 60};
// Lists exactly the six vertices of LEFT_MAIN_LEG, NOSE_LEG and RIGHT_MAIN_LEG.
constexpr bool is_gear_vertex(int v) { return v == 22 || v == 26 || v == 53 || v == 58 || v == 59 || v == 60; }

// Nozzle rims (in ring order) and centres in half feet.
constexpr int8_t LEFT_NOZZLE_RIM[4] = {85, 86, 91, 90};
constexpr int8_t RIGHT_NOZZLE_RIM[4] = {87, 88, 93, 92};
// A nozzle centre is the middle of its rim, which falls on half feet. The left rim spans x −5..−2
// and y 0..3, so its centre is (−3.5, 1.5, −22) ft, stored as (−7, 3, −44) and projected with
// shift 1.
constexpr int32_t NOZZLE_CENTRE_HALF_FEET[2][3] = {{-7, 3, -44}, {7, 3, -44}};

// A per-axis reject in world feet, applied before any rotation.
constexpr int32_t VIEW_BOX_FEET = 31680;
constexpr int64_t NEAR_LIMIT = 34816;     // 34 ft in 1/1,024 ft
constexpr int64_t FAR_LIMIT = 12976128;   // 12,672 ft
constexpr int64_t WHEEL_DEPTH = 102400;   // 100 ft
constexpr int32_t CHASE_CENTRE[3] = {0, 6144, 66560};

constexpr int32_t COLOUR_FAR = 55;
constexpr int32_t COLOUR_LEG = 105;
constexpr int32_t COLOUR_WHEEL = 81;
constexpr int32_t COLOUR_LOUVRE = 83;
constexpr int32_t COLOUR_PROBE = 105;
constexpr int32_t COLOUR_NOZZLE = 80;
constexpr uint8_t COLOUR_AFTERBURNER_RIM = 110;
constexpr uint8_t COLOUR_AFTERBURNER_CORE = 112;
// The shade is 83 + 21·(s + 1024)/2048 for a light s in −1024..1024. So s = −1024 gives 83, s = 0
// gives 93 (10.5 truncated) and s = 1024 gives 104.
constexpr int32_t SHADE_FIRST = 83;   // shades 83 .. 104
constexpr int32_t SHADE_STEPS = 21;
// The tint is 106 + 3·(s + 1024)/2048, so s = 0 gives 107 and s = 1024 gives 109.
constexpr int32_t TINT_FIRST = 106;   // canopy tint 106 .. 109
constexpr int32_t TINT_STEPS = 3;
// The first three keys have their light negated when the wings or a fin are seen from the other
// side. The canopy key's shade fills the tint slot.
constexpr int NORMAL_WINGS = 20, NORMAL_LEFT_FIN = 45, NORMAL_RIGHT_FIN = 41, NORMAL_CANOPY = 6;

EnemyFighterState& st = enemy_fighter_state;

// Screen cross product of three projected vertices (64-bit: only its sign is used).
int64_t cross(int p, int q, int r)
{
    const int64_t px = st.screen[p][0], py = st.screen[p][1];
    return (st.screen[q][0] - px) * (st.screen[r][1] - py) - (st.screen[r][0] - px) * (st.screen[q][1] - py);
}

// Projects a point given in body units of 1/scale ft (the vertices in feet, the nozzle centres
// in half feet, halved by an arithmetic shift).
void project(int32_t bx, int32_t by, int32_t bz, int shift, int32_t* out)
{
    const auto& k = st.combined;
    // With shift 1, each product is halved before summing, which turns half-foot input into feet.
    auto term = [&](int row) {
        return ((int64_t{bx} * k[row][0]) >> shift) + ((int64_t{by} * k[row][1]) >> shift) +
               ((int64_t{bz} * k[row][2]) >> shift);
    };
    // combined is Q10 and the input is in feet, so each term is in 1/1,024 ft like st.centre.
    // Dividing depth by 200 makes the next two lines compute 200·X/Z. For example, 10 ft right at
    // 100 ft depth gives zd = 102400/200 = 512 and column 10240/512 + 160 = 180.
    int64_t zd = (st.centre[2] + term(2)) / 200;
    if (zd < 1) {
        zd = 1;   // never within the model's reach of the 34-ft near limit; kept safe
    }
    out[0] = static_cast<int32_t>((st.centre[0] + term(0)) / zd + 160);
    out[1] = static_cast<int32_t>((st.centre[1] + term(1)) / zd + view_centre_row);
}

// Draws a face when its test passes; true when drawn.
bool draw_face(const FighterFace& f)
{
    // Zero counts as failing, so an edge-on tested face is dropped.
    if (f.test[0] >= 0 && !(cross(f.test[0], f.test[1], f.test[2]) < 0)) {
        return false;
    }
    int32_t points[8];
    for (int i = 0; i < f.count; ++i) {
        points[2 * i] = st.screen[f.vertex[i]][0];
        points[2 * i + 1] = st.screen[f.vertex[i]][1];
    }
    const int32_t winding = polygon_winding(points);
    if (f.flat == 0) {
        uint8_t colours[4];
        // Per-vertex shades come from the shade table by key, which is why draw_fighter_parts
        // writes the tint into that table.
        for (int i = 0; i < f.count; ++i) colours[i] = st.shade[f.normal[i]];
        fill_shaded_polygon(points, colours, f.count, winding);
    } else {
        // flat > 0 is used as a palette index; otherwise the face takes the shade of key −flat, so
        // −20 takes normal 20's shade.
        fill_colour = static_cast<uint8_t>(f.flat > 0 ? f.flat : st.shade[-f.flat]);
        fill_polygon(points, f.count, winding, 0);
    }
    // Callers use the result to draw detail, such as the louvres, only over faces that were
    // painted.
    return true;
}

void draw_faces(const FighterFace* faces, int count)
{
    for (int i = 0; i < count; ++i) draw_face(faces[i]);
}

void draw_lines(const int8_t (*lines)[2], int count, int32_t colour)
{
    set_color(colour);
    for (int i = 0; i < count; ++i) {
        move_to(st.screen[lines[i][0]][0], st.screen[lines[i][0]][1]);
        line_to(st.screen[lines[i][1]][0], st.screen[lines[i][1]][1]);
    }
}

void draw_leg(const int8_t* leg, int32_t gear_down, int32_t near)
{
    if (gear_down == 0) {
        return;
    }
    set_color(COLOUR_LEG);
    move_to(st.screen[leg[0]][0], st.screen[leg[0]][1]);
    line_to(st.screen[leg[1]][0], st.screen[leg[1]][1]);
    set_color(COLOUR_WHEEL);
    draw_filled_circle(near);   // at the lower vertex, where the line left the cursor
}

void draw_underside_group(int32_t gear_down, int32_t afterburner, int32_t near)
{
    // The side farther from the camera goes first. With the camera on the right, the order is left
    // leg, left engine, nose leg, right engine, right leg, each painting over the ones before.
    if (st.side_flag) {
        draw_leg(LEFT_MAIN_LEG, gear_down, near);
        draw_fighter_engine_a(afterburner);
        draw_leg(NOSE_LEG, gear_down, near);
        draw_fighter_engine_b(afterburner);
        draw_leg(RIGHT_MAIN_LEG, gear_down, near);
    } else {
        draw_leg(RIGHT_MAIN_LEG, gear_down, near);
        draw_fighter_engine_b(afterburner);
        draw_leg(NOSE_LEG, gear_down, near);
        draw_fighter_engine_a(afterburner);
        draw_leg(LEFT_MAIN_LEG, gear_down, near);
    }
}

void draw_fin_group()
{
    // The same far-side-first rule applies to the fins, with the spine, canopy and nose drawn
    // between them.
    if (st.side_flag) {
        draw_faces(LEFT_FIN_FACES, 2);
        draw_fighter_parts();
        draw_faces(RIGHT_FIN_FACES, 2);
    } else {
        draw_faces(RIGHT_FIN_FACES, 2);
        draw_fighter_parts();
        draw_faces(LEFT_FIN_FACES, 2);
    }
}

void draw_engine(const int8_t* rim, const int32_t* centre_half_feet, const FighterFace* faces, int32_t afterburner)
{
    // When lit, the nozzle is four triangles, each rim edge fanned to the projected centre. Each
    // blends from the rim colour at its two rim vertices to the core colour at the centre. When
    // unlit, the rim is one flat quad in colour 80.
    if (afterburner) {
        int32_t centre[2];
        project(centre_half_feet[0], centre_half_feet[1], centre_half_feet[2], 1, centre);
        static const uint8_t colours[3] = {COLOUR_AFTERBURNER_RIM, COLOUR_AFTERBURNER_RIM, COLOUR_AFTERBURNER_CORE};
        for (int i = 0; i < 4; ++i) {
            const int a = rim[i], b = rim[(i + 1) % 4];
            const int32_t points[6] = {st.screen[a][0], st.screen[a][1], st.screen[b][0],
                                       st.screen[b][1], centre[0],       centre[1]};
            fill_shaded_polygon(points, colours, 3, polygon_winding(points));
        }
    } else {
        int32_t points[8];
        for (int i = 0; i < 4; ++i) {
            points[2 * i] = st.screen[rim[i]][0];
            points[2 * i + 1] = st.screen[rim[i]][1];
        }
        fill_colour = COLOUR_NOZZLE;
        fill_polygon(points, 4, polygon_winding(points), 0);
    }
    // The nacelle faces go after the nozzle, so where they are drawn they paint over it.
    draw_faces(faces, 7);
}

}   // namespace

void draw_enemy_fighter(int32_t gear_down, int32_t afterburner, int32_t chase_placement, int32_t x, int32_t y,
                        int32_t z, int32_t cos_heading, int32_t sin_heading, int32_t cos_pitch, int32_t sin_pitch,
                        int32_t cos_roll, int32_t sin_roll)
{
    const ViewCamera& c = view_camera;
    // Offsets in world feet, widened to 64 bits before subtracting.
    const int64_t d[3] = {int64_t{x} - c.x, int64_t{y} - c.y, int64_t{z} - c.z};
    for (int64_t v : d) {
        if (v < -VIEW_BOX_FEET || v > VIEW_BOX_FEET) return;
    }
    auto along = [&](const int32_t* row) { return d[0] * row[0] + d[1] * row[1] + d[2] * row[2]; };
    // Q10 camera rows times feet give X right, Y down and Z forward in 1/1,024 ft, the units of
    // NEAR_LIMIT and FAR_LIMIT.
    int64_t X = along(c.right_q10), Y = along(c.down_q10), Z = along(c.forward_q10);
    if (Z < NEAR_LIMIT) {
        return;
    }
    // Far case: scale down to whole feet and plot one point. Z is at least 34 after the shift, so
    // the division has a nonzero divisor. m is about 34·200/Z pixels; at Z = 20,000 ft that is 0,
    // so the point must lie on screen.
    if (X > FAR_LIMIT || X < -FAR_LIMIT || Y > FAR_LIMIT || Y < -FAR_LIMIT || Z > FAR_LIMIT) {
        X >>= 10;
        Y >>= 10;
        Z >>= 10;
        const int64_t sx = X * 200 / Z + 160, sy = Y * 200 / Z + view_centre_row;
        const int64_t m = (X + 34) * 200 / Z + 160 - sx;
        if (sx >= -m && sx <= 319 + m && sy >= 1 - m && sy <= view_bottom_row + m) {
            set_color(COLOUR_FAR);
            draw_point(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
        }
        return;
    }
    const int64_t sx = X * 200 / Z + 160, sy = Y * 200 / Z + view_centre_row;
    // m is the screen size of 34 ft at depth Z, and a centre up to m pixels outside the view still
    // draws. At Z = 100 ft (102400), m = 34816·200/102400 = 68.
    const int64_t m = (X + NEAR_LIMIT) * 200 / Z + 160 - sx;
    if (sx < -m || sx > 319 + m || sy < 1 - m || sy > view_bottom_row + m) {
        return;
    }
    if (chase_placement) {
        X = CHASE_CENTRE[0];
        Y = CHASE_CENTRE[1];
        Z = CHASE_CENTRE[2];
    }
    // X, Y and Z lie within ±FAR_LIMIT here, because the far branch took the rest, so they fit in
    // int32.
    st.centre[0] = static_cast<int32_t>(X);
    st.centre[1] = static_cast<int32_t>(Y);
    st.centre[2] = static_cast<int32_t>(Z);
    // Z is at least NEAR_LIMIT, so only the upper bound matters. The chase placement's Z of 66560
    // is below 102400, so chase always gets wheel radius 1.
    st.near = Z > -WHEEL_DEPTH && Z < WHEEL_DEPTH ? 1 : 0;

    // The attitude rows come in Q14; shifting each by 4 stores the body axes in Q10.
    const RotationRows body = rotation_rows(sin_heading, cos_heading, sin_pitch, cos_pitch, sin_roll, cos_roll);
    const int32_t* axes[3] = {body.right, body.down, body.forward};
    const int32_t* rows[3] = {c.right_q10, c.down_q10, c.forward_q10};
    for (int j = 0; j < 3; ++j) {
        for (int n = 0; n < 3; ++n) st.axis[j][n] = axes[j][n] >> 4;
    }
    // combined[i][j] is camera row i dotted with body axis j, shifted from Q20 back to Q10.
    // project uses it to map a body vector straight into camera units.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int64_t sum = 0;
            for (int n = 0; n < 3; ++n) sum += int64_t{st.axis[j][n]} * rows[i][n];
            st.combined[i][j] = static_cast<int32_t>(sum >> 10);
        }
    }

    // With the gear up, gear vertices are skipped and keep old screen values. draw_leg returns
    // before reading them in that case.
    for (int v = 0; v < ENEMY_FIGHTER_VERTEX_COUNT; ++v) {
        if (gear_down == 0 && is_gear_vertex(v)) {
            continue;
        }
        const int8_t* b = ENEMY_FIGHTER_VERTICES[v];
        project(b[0], b[1], b[2], 0, st.screen[v]);
    }

    // Each flag is the sign of one projected triangle lying on that surface. Vertices 4, 67 and 99
    // all have y = 0 in the wing plane; 80, 84 and 51 share x = −6, and 52, 89 and 81 share x = 6.
    st.wings_from_above = cross(4, 67, 99) < 0 ? 1 : 0;
    st.left_fin_flag = cross(80, 84, 51) < 0 ? 1 : 0;
    st.right_fin_flag = cross(52, 89, 81) < 0 ? 1 : 0;

    for (const FighterNormal& n : ENEMY_FIGHTER_NORMALS) {
        // axis[j][1] is body axis j's world-down part, so wy is the normal's world-down component,
        // about −1024..1024. The sign flip makes s = 1024 for a normal pointing straight up, which
        // gets shade 104.
        const int64_t wy =
            (int64_t{st.axis[0][1]} * n.x + int64_t{st.axis[1][1]} * n.y + int64_t{st.axis[2][1]} * n.z) / 1024;
        int32_t s = static_cast<int32_t>(-wy);
        // Wings and each fin have one normal, and it is negated when that surface is seen from its
        // other side.
        if ((n.key == NORMAL_WINGS && !st.wings_from_above) || (n.key == NORMAL_LEFT_FIN && !st.left_fin_flag) ||
            (n.key == NORMAL_RIGHT_FIN && !st.right_fin_flag)) {
            s = -s;
        }
        st.light[n.key] = s;
        st.shade[n.key] = static_cast<uint8_t>(SHADE_FIRST + (SHADE_STEPS * (s + 1024)) / 2048);
    }
    // The tint slot defaults to normal 6's shade; draw_fighter_parts replaces it only while
    // drawing the canopy.
    st.shade[FIGHTER_CANOPY_TINT_KEY] = st.shade[NORMAL_CANOPY];

    draw_fighter_faces(gear_down, afterburner, st.near);
}

void draw_fighter_faces(int32_t gear_down, int32_t afterburner, int32_t near)
{
    // Nose tip (0), canopy top (11) and tail point (79) all lie on the centre line x = 0, so this
    // sign gives which side the camera is on.
    st.side_flag = cross(0, 11, 79) < 0 ? 1 : 0;
    // From above, the order is underside parts, wings, top faces, then fins with the fuselage
    // last. From below, the fins come first, bottom faces replace most top ones, and gear and
    // engines are painted last.
    if (st.wings_from_above) {
        draw_underside_group(gear_down, afterburner, near);
        draw_faces(WINGS_FACES, 4);
        draw_face(TOP_FACES[U1]);
        // Louvres follow their face only when it was drawn, so they never show over a hidden top
        // face.
        if (draw_face(TOP_FACES[U2])) draw_lines(RIGHT_LOUVRES, 5, COLOUR_LOUVRE);
        draw_face(TOP_FACES[U3]);
        draw_face(TOP_FACES[U4]);
        if (draw_face(TOP_FACES[U5])) draw_lines(LEFT_LOUVRES, 5, COLOUR_LOUVRE);
        for (int f : {U6, U7, U8, U9, U10}) draw_face(TOP_FACES[f]);
        draw_fin_group();
    } else {
        draw_fin_group();
        draw_faces(WINGS_FACES, 4);
        draw_face(BOTTOM_FACES[B1]);
        draw_face(BOTTOM_FACES[B2]);
        // On this branch U6 goes between B2 and B3, and U3 and U7–U10 are not drawn.
        draw_face(TOP_FACES[U6]);
        draw_face(BOTTOM_FACES[B3]);
        for (int f : {U1, U2, U4, U5}) draw_face(TOP_FACES[f]);
        draw_underside_group(gear_down, afterburner, near);
    }
}

void draw_fighter_engine_a(int32_t afterburner)
{
    draw_engine(LEFT_NOZZLE_RIM, NOZZLE_CENTRE_HALF_FEET[0], LEFT_ENGINE_FACES, afterburner);
}

void draw_fighter_engine_b(int32_t afterburner)
{
    draw_engine(RIGHT_NOZZLE_RIM, NOZZLE_CENTRE_HALF_FEET[1], RIGHT_ENGINE_FACES, afterburner);
}

void draw_fighter_parts()
{
    // The probe is one line from vertex 1 to the nose tip, vertex 0.
    static const int8_t PROBE[1][2] = {{1, 0}};
    // When the nose faces away, the probe goes first so the spine and nose paint over it;
    // otherwise it is drawn last, on top.
    st.nose_front_flag = cross(3, 5, 4) < 0 ? 1 : 0;
    if (!st.nose_front_flag) {
        draw_lines(PROBE, 1, COLOUR_PROBE);
    }
    draw_faces(SPINE_FACES, 8);
    // The canopy glass takes a tint of N6's light in place of V6's shade.
    const uint8_t tint = static_cast<uint8_t>(TINT_FIRST + (TINT_STEPS * (st.light[NORMAL_CANOPY] + 1024)) / 2048);
    if (st.nose_front_flag) {
        st.shade[FIGHTER_CANOPY_TINT_KEY] = tint;
        draw_faces(CANOPY_FACES, 4);
        draw_faces(NOSE_FACES, 9);
        draw_lines(PROBE, 1, COLOUR_PROBE);
    } else {
        draw_faces(NOSE_FACES, 9);
        st.shade[FIGHTER_CANOPY_TINT_KEY] = tint;
        draw_faces(CANOPY_FACES, 4);
    }
    // Restores the slot to normal 6's shade, the value draw_enemy_fighter left there.
    st.shade[FIGHTER_CANOPY_TINT_KEY] = st.shade[NORMAL_CANOPY];
}

// Zeroes every field, including the screen points, light terms and shade table.
void reset_enemy_fighter_state() { std::memset(&enemy_fighter_state, 0, sizeof enemy_fighter_state); }
