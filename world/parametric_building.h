// The parametric building: an 80 × 80 ft block with 12 ft walls on a 96 × 96 ft ground pad,
// square to the map axes or turned 45°, with a flat roof or a pitched roof whose ridge is
// 16 ft up, four colour schemes and up to four panels (doors, windows, lit windows) on each
// wall. The caller writes every field of building_params immediately before each call.
#pragma once

#include <cstdint>

constexpr int32_t PANEL_NONE = 0;
constexpr int32_t PANEL_DOOR = 1;         // raised panel 4 .. 8 ft up, colour 79
constexpr int32_t PANEL_WINDOW_B = 2;     // narrow opening from the ground to 8 ft, colour 46
constexpr int32_t PANEL_WINDOW_A = 3;     // wide opening from the ground to 8 ft, colour 46
constexpr int32_t PANEL_LIT_WINDOW = 4;   // wide opening in colour 119 with a light point

struct BuildingParams {
    int32_t pitched_roof;      // 0 flat roof at 12 ft, otherwise a ridge at 16 ft
    int32_t colour_scheme;     // 1, 2, 3 or any other value
    int32_t shape_variant;     // ≤ 1 turned 45° (two ridge diagonals); 2 square, ridge along z;
                               // ≥ 3 square, ridge along x
    int32_t panel_state[16];   // wall w (0 .. 3), slot s (0 .. 3) at 4w + s
};
extern BuildingParams building_params;

// Wall indices: 0 is z = 40 (square) or the north-east wall (turned), 1 z = −40 or
// south-west, 2 x = 40 or south-east, 3 x = −40 or north-west.

// A building as a site table writes it: roof, scheme, shape and the 16 panel states.
struct BuildingLook {
    int8_t pitched_roof;
    int8_t colour_scheme;
    int8_t shape_variant;
    int8_t panel_state[16];
};
// Writes every field of building_params from a look.
void set_building_params(const BuildingLook& look);

// x, y, z: the building's ground centre in camera space (camera units); dx, dz: that centre
// minus the camera position, world feet, from which the walls facing the camera are chosen.
void draw_parametric_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);

// building_params back to zero (tests).
void reset_building_params();
