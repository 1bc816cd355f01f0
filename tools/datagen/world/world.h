// The world generator: the 127 x 127-cell theatre of ascenery.dat and pscenery.dat, made from
// a fixed seed by rules (height field, coast, lakes, rivers, sites, roads, farmland, forests,
// clouds), and the two map files that hold it (the morning map lit by a sun in the east, the
// afternoon map by a sun in the west).
//
// Map bytes: row r, column c of 255 x 255 stands for x = 4,096c, z = 4,096(254 - r). Cell
// (cx, cz) has its code at row 253 - 2cz, column 2cx + 1; corner (i, j) (i = 0..127 along x,
// j = 0..127 along z) lies at row 254 - 2j, column 2i, and holds a height (bits 0..2, x 1,024
// ft) and a Gouraud shade (bits 3..7); the bytes between two cells hold the flat colours of
// the terrain triangles beside them.
#pragma once

#include <cstdint>
#include <vector>

namespace datagen::world {

constexpr int CELLS = 127;
constexpr int CORNERS = CELLS + 1;
constexpr int SIDE = 255;
constexpr int MAP_BYTES = SIDE * SIDE;
constexpr int32_t CELL_FEET = 8192;
constexpr uint32_t WORLD_SEED = 0x51A7E2B5u;

// Compass directions of a cell's sides and corners, clockwise from north (+z).
enum Direction { NORTH, NORTH_EAST, EAST, SOUTH_EAST, SOUTH, SOUTH_WEST, WEST, NORTH_WEST };
constexpr int DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int DZ[8] = {1, 1, 0, -1, -1, -1, 0, 1};
constexpr int opposite(int d) { return (d + 4) & 7; }

// Which of the two maps: the morning one (time of day 1 to 3) and the afternoon one (4 to 6).
enum Sun { SUN_MORNING = 0, SUN_AFTERNOON = 1 };

// Map layout.
constexpr int code_row(int cz) { return 253 - 2 * cz; }
constexpr int code_column(int cx) { return 2 * cx + 1; }
constexpr int code_offset(int cx, int cz) { return SIDE * code_row(cz) + code_column(cx); }
constexpr int corner_offset(int i, int j) { return SIDE * (254 - 2 * j) + 2 * i; }
constexpr int32_t cell_centre(int cell) { return CELL_FEET * cell + CELL_FEET / 2; }

// Cell code families.
constexpr bool is_terrain(int code) { return code < 32; }
constexpr bool is_water(int code) { return code >= 32 && code <= 36; }
constexpr bool is_tree(int code) { return code >= 38 && code <= 41; }
constexpr bool is_field(int code) { return code >= 42 && code <= 45; }
constexpr bool is_road(int code) { return code >= 46 && code <= 62; }
constexpr bool is_river(int code) { return code >= 'A' && code <= 'L'; }
constexpr bool is_object(int code) { return code == '?' || code == '@' || (code >= 'M' && code <= ']'); }
constexpr bool is_airbase(int code) { return code == 'M' || code == 'N'; }
constexpr uint8_t CLOUD = '%';
constexpr uint8_t OPEN_WATER = '$';

// The arms of a road or river cell and the edges where a site's roads leave it, as a bit per
// direction (1 << Direction). Codes that have none give 0.
uint8_t road_arms(int code);
uint8_t river_arms(int code);
uint8_t site_road_exits(int code);
// The road or river code with the given arms, or 0 when no code has them.
uint8_t road_code(uint8_t arms);
uint8_t river_code(uint8_t arms);

// Which terrain triangles a terrain code draws: bits 0..3 as the code's own bits (1 north-west
// and 2 south-east of the south-west to north-east diagonal, for codes 0..19; 4 south-west and
// 8 north-east of the north-west to south-east diagonal, for codes 20..31).
int terrain_triangles(int code);

struct Cell {
    int cx = 0, cz = 0;
    bool operator==(const Cell&) const = default;
};

// The west of the map is friendly, the east the enemy's; the front runs north to south.
constexpr int FRONT_X = 36;
constexpr bool enemy_side(Cell c) { return c.cx > FRONT_X; }

// The role a site was placed for; missions choose their targets by it and by its code.
enum SiteRole {
    ROLE_HOME_BASE,
    ROLE_RESERVE_BASE,
    ROLE_ENEMY_BASE,
    ROLE_TRAINING,
    ROLE_DEFENCE,
    ROLE_INDUSTRY,
    ROLE_TOWN,
    ROLE_FORCES,
    ROLE_BRIDGE
};

struct Site {
    uint8_t code;
    Cell cell;
    SiteRole role;
};

struct World {
    uint8_t code[CELLS][CELLS] = {};         // [cx][cz]
    uint8_t height[CORNERS][CORNERS] = {};   // corner levels 0..7, [i][j]
    std::vector<Site> sites;
    // Each river from its spring to the water it runs into (that water cell last).
    std::vector<std::vector<Cell>> rivers;
    // Each road laid by the generator: its cells in order, from the site (or junction) where it
    // starts to the one where it ends (both ends included).
    std::vector<std::vector<Cell>> roads;
    Cell home_base;
    std::vector<uint8_t> maps[2];   // [Sun], MAP_BYTES each
};

// Makes the world from a seed; the same seed gives the same world byte for byte.
void generate_world(World& world, uint32_t seed);
// The world of the data set (WORLD_SEED), made on the first call.
const World& generated_world();

// Height in levels of corner (i, j), 0 off the map.
int corner_height(const std::vector<uint8_t>& map, int i, int j);
// The highest corner height, in feet, of the cells within `radius` cells of a cell.
int32_t highest_ground_around(const std::vector<uint8_t>& map, Cell c, int radius);
// The highest corner height, in feet, of every cell that the straight line between two world
// points crosses (and their neighbours, for the turns on the way).
int32_t highest_ground_along(const std::vector<uint8_t>& map, int32_t x0, int32_t z0, int32_t x1, int32_t z1);

}   // namespace datagen::world
