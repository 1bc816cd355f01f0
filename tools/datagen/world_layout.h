// Where the world map puts its blocks, shared by the map writer and the missions.
#pragma once

#include <cstdint>

namespace datagen::world {

constexpr int CELLS = 127;
constexpr int32_t CELL_FEET = 8192;

// Showcase block: 10 columns from SHOWCASE_CX, 12 rows from SHOWCASE_CZ_TOP southward.
constexpr int SHOWCASE_CX = 20;
constexpr int SHOWCASE_CZ_TOP = 51;
// Road network: 9 columns, 8 rows.
constexpr int ROADS_CX = 40;
constexpr int ROADS_CZ_TOP = 50;
// River: 11 columns, 5 rows.
constexpr int RIVER_CX = 40;
constexpr int RIVER_CZ_TOP = 30;
// The enemy airbase.
constexpr int ENEMY_BASE_CX = 90;
constexpr int ENEMY_BASE_CZ = 30;
constexpr int EXTRA_SAM_SITES[5][2] = {{88, 33}, {93, 27}, {51, 44}, {33, 56}, {60, 24}};

// Cells of the showcase by row and column of its block.
constexpr int showcase_cx(int column) { return SHOWCASE_CX + column; }
constexpr int showcase_cz(int row) { return SHOWCASE_CZ_TOP - row; }

constexpr int32_t cell_centre(int cell) { return CELL_FEET * cell + CELL_FEET / 2; }

// Named cells the missions use.
struct Cell {
    int cx, cz;
};
constexpr Cell HOME_BASE{showcase_cx(0), showcase_cz(6)};        // 'N'
constexpr Cell TARGET_AIRBASE{showcase_cx(4), showcase_cz(11)};  // 'M'
constexpr Cell TRUSS_BRIDGE{showcase_cx(3), showcase_cz(4)};     // '?'
constexpr Cell PIER_BRIDGE{showcase_cx(6), showcase_cz(6)};      // '@'
constexpr Cell RADAR_SITE{showcase_cx(6), showcase_cz(9)};       // 'O'
constexpr Cell COMPOUND{showcase_cx(0), showcase_cz(9)};         // 'T'
constexpr Cell SAM_SITE{showcase_cx(8), showcase_cz(3)};         // 'Y'
constexpr Cell SITE_X{showcase_cx(2), showcase_cz(6)};           // 'X'
constexpr Cell SITE_U{showcase_cx(8), showcase_cz(6)};           // 'U'
constexpr Cell ENEMY_BASE{ENEMY_BASE_CX, ENEMY_BASE_CZ};         // 'M'

}  // namespace datagen::world
