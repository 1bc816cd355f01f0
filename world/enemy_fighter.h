// The bandit: a hand-built twin-engine, twin-fin fighter of 100 vertices, drawn as one point
// when it is far and otherwise projected with integer arithmetic and filled straight through
// the polygon rasterisers (flat and Gouraud), in a painter's order chosen from the way the
// model faces the camera. Lines, points and the wheels go through the graphics kit.
#pragma once

#include <cstdint>

#include "core/player_state.h"

constexpr int32_t ENEMY_FIGHTER_VERTEX_COUNT = 100;
constexpr int32_t ENEMY_FIGHTER_NORMAL_COUNT = 42;
constexpr int32_t FIGHTER_NORMAL_KEYS = 76;                        // normal keys run from 1 to 75
constexpr int32_t FIGHTER_CANOPY_TINT_KEY = FIGHTER_NORMAL_KEYS;   // the canopy tint's slot

// Vertices in body feet: x right, y down, z forward; the origin on the centre line at the
// wings' root leading edge.
extern const int8_t ENEMY_FIGHTER_VERTICES[ENEMY_FIGHTER_VERTEX_COUNT][3];
// The shading normals (about 1,024 long, body axes) with their keys.
struct FighterNormal {
    int8_t key;
    int16_t x, y, z;
};
extern const FighterNormal ENEMY_FIGHTER_NORMALS[ENEMY_FIGHTER_NORMAL_COUNT];

// One face: 3 or 4 vertices; either a normal key per vertex (Gouraud) or one flat colour
// (flat > 0: a palette index; flat < 0: the shade of normal −flat). A tested face is drawn
// only while the screen cross product of its three test vertices is negative.
struct FighterFace {
    int8_t count;
    int8_t vertex[4];
    int8_t normal[4];
    int16_t flat;
    int8_t test[3];   // test[0] < 0: always drawn
};

// The state of one call, rewritten by every call (kept for the tests).
struct EnemyFighterState {
    int32_t centre[3];                               // camera space, 1/1,024 ft
    int32_t axis[3][3];                              // body right, down, forward in world axes, Q10
    int32_t combined[3][3];                          // [camera row][body axis], Q10
    int32_t screen[ENEMY_FIGHTER_VERTEX_COUNT][2];   // projected vertices
    int32_t light[FIGHTER_NORMAL_KEYS];              // light term s of each normal key
    uint8_t shade[FIGHTER_NORMAL_KEYS + 1];          // shade of each key, and the canopy tint
    int32_t near;                                    // within 100 ft in depth: the wheel radius
    int32_t wings_from_above;
    int32_t left_fin_flag;
    int32_t right_fin_flag;
    int32_t side_flag;         // the camera is on the aircraft's right
    int32_t nose_front_flag;   // the camera is ahead of the nose section
};
extern EnemyFighterState enemy_fighter_state;

// Draws one bandit at world (x, y, z) ft with its six Q14 attitude terms; gear_down shows the
// gear, afterburner lights the nozzles, chase_placement draws it 6 ft below and 65 ft ahead
// of the eye (after the visibility tests of its real position).
void draw_enemy_fighter(int32_t gear_down, int32_t afterburner, int32_t chase_placement, int32_t x, int32_t y,
                        int32_t z, int32_t cos_heading, int32_t sin_heading, int32_t cos_pitch, int32_t sin_pitch,
                        int32_t cos_roll, int32_t sin_roll);
// The painter's order of the projected model.
void draw_fighter_faces(int32_t gear_down, int32_t afterburner, int32_t near);
// The left and the right engine with their nozzles.
void draw_fighter_engine_a(int32_t afterburner);
void draw_fighter_engine_b(int32_t afterburner);
// The spine, the canopy, the nose and the nose probe.
void draw_fighter_parts();

void reset_enemy_fighter_state();
