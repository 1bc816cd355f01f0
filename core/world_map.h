// The world map (255 x 255 bytes from ascenery.dat or pscenery.dat), the palette files, the
// two palette merges and the palette set-up of a mission.
#pragma once

#include <cstdint>

constexpr int WORLD_MAP_SIDE = 255;
constexpr int WORLD_MAP_BYTES = WORLD_MAP_SIDE * WORLD_MAP_SIDE;   // 65,025
constexpr int32_t MAP_CELL_FEET = 8192;
constexpr int MAP_CELLS = 127;
constexpr int32_t CELL_ZERO_OFFSET = 64516;   // code byte of cell (0, 0)
constexpr int PALETTE_BYTES = 768;

// Offsets of a cell's corner bytes from its code byte.
constexpr int32_t CORNER_SW = 254;
constexpr int32_t CORNER_SE = 256;
constexpr int32_t CORNER_NW = -256;
constexpr int32_t CORNER_NE = -254;

// In memory exactly as in the file: byte (row r, column c) at offset 255r + c stands for
// x = 4,096c, z = 4,096(254 - r) feet.
extern uint8_t world_map[WORLD_MAP_BYTES];

extern uint8_t game_palette[PALETTE_BYTES];
extern uint8_t work_palette[PALETTE_BYTES];
extern uint8_t clear_sky_colours[42];
extern uint8_t overcast_sky_colours[42];
extern const uint8_t OVERCAST_SKY_TABLE[42];
extern const uint8_t HAZY_CLEAR_SKY_TABLE[42];
extern uint8_t time_of_day_darkening;
extern int32_t not_midday;
// The map, the palettes, the sky colour sets and the darkening at their start: all zero.
void reset_world_map_state();

// Code byte offset of cell (cx, cz): 64,516 + 2cx - 510cz.
constexpr int32_t cell_code_offset(int32_t cx, int32_t cz) { return CELL_ZERO_OFFSET + 2 * cx - 510 * cz; }
// Code byte offset of the cell under a world point (divisions truncating toward zero).
constexpr int32_t cell_offset_of(int32_t x, int32_t z)
{
    return CELL_ZERO_OFFSET + 2 * (x / MAP_CELL_FEET) - 510 * (z / MAP_CELL_FEET);
}
// DestroyedObjectBits of an object cell: its north-west corner byte.
constexpr int32_t destroyed_bits_offset(int32_t code_offset) { return code_offset + CORNER_NW; }

// Fatal "%s: %s" when the file cannot be opened or read, or is not of the map's or the
// palette's size.
void load_world_map(const char* file_name);
void load_palette_file(const char* file_name, uint8_t* palette768);
// Entry i of the source replaces game_palette[i] unless it is pure black; entry 248 always.
void merge_palette(const uint8_t* source768);
// A sheet or picture whose palette cannot be read is fatal "%s: %s".
void merge_pcx_palette(const char* pcx_file_name);
void merge_palette_file(const char* palette_file_name);

// The mission palette: colors.pal with the cockpit picture's colours, the two sky colour
// sets, the haze amount and the darkening by time of day. Reads and writes time_of_day,
// weather, haze and sky_state.
void set_up_mission_palette();
// The two working sky sets from game_palette's colours 0..13: the overcast set from its table;
// in clear weather the clear set from game_palette (sky_state 1), otherwise the hazy clear
// table, weather 2, sky_state 2 and game_palette's sky colours from the overcast set.
void choose_sky_colour_sets();
// Both working sky sets faded toward black by level / 63 (colours 1..13; uses work_palette).
void darken_sky_colour_sets(int level);
