// Pre-rotated world offsets: the hand-built models form a vertex as a camera-space origin
// plus a sum of these entries, without a matrix product per vertex. Rebuilt whole every
// time the camera changes.
#pragma once

#include <cstdint>

constexpr int VIEW_VECTOR_ENTRIES = 300;   // entries 0 .. 190 are used
constexpr int VIEW_VECTOR_USED = 191;

// Entry k: the world offset of row k (feet; x east, y down, z north) in camera units of
// 1/64 ft along the camera's right (x), down (y) and forward (z) axes.
struct ViewVectorTable {
    int32_t x[VIEW_VECTOR_ENTRIES];
    int32_t y[VIEW_VECTOR_ENTRIES];
    int32_t z[VIEW_VECTOR_ENTRIES];
};
extern ViewVectorTable view_vector_table;

// Entries 0 .. 47: n ft along one axis (n = 1 .. 16), entry 3(n − 1) + axis.
constexpr int view_entry_feet(int n, int axis) { return 3 * (n - 1) + axis; }
// Entries 48 .. 74: 32 × 2^m ft along one axis (m = 0 .. 8), entry 48 + 3m + axis.
constexpr int view_entry_power(int m, int axis) { return 48 + 3 * m + axis; }
constexpr int AXIS_X = 0;
constexpr int AXIS_Y = 1;
constexpr int AXIS_Z = 2;

// Named entries used by the terrain and the cell walk.
constexpr int VIEW_ENTRY_CELL_X = 72;        // 8,192 ft along x
constexpr int VIEW_ENTRY_CELL_Z = 74;        // 8,192 ft along z
constexpr int VIEW_ENTRY_HEIGHT_STEP = 75;   // 1,024 ft downward
constexpr int VIEW_ENTRY_CORNER_NW = 76;     // (−4,096, 0, 4,096)
constexpr int VIEW_ENTRY_CORNER_SW = 77;     // (−4,096, 0, −4,096)
constexpr int VIEW_ENTRY_CORNER_SE = 78;     // (4,096, 0, −4,096)
constexpr int VIEW_ENTRY_CORNER_NE = 79;     // (4,096, 0, 4,096)

// The fixed offsets of entries 75 .. 190 in half feet (x, y, z), for the tests and tools.
extern const int32_t VIEW_VECTOR_FIXED_OFFSETS[VIEW_VECTOR_USED - 75][3];

// Rebuilds entries 0 .. 190 from the Q14 rows of view_camera.
void build_view_tables();
