// The airbase cell ('M' and 'N'): runway, taxiways, apron and access road, the runway
// markings at the higher details, the runway edge lights outside midday, and the buildings
// and trees in an order chosen from the direction the camera faces. Offsets are feet from
// the cell centre at sea level (x east, z north); the runway lies along z just west of the
// centre line.
#include "world/airbase.h"

#include <cstdint>
#include <initializer_list>

#include "core/config.h"
#include "core/world_map.h"
#include "render/projection.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "world/airbase_buildings.h"
#include "world/model_helpers.h"
#include "world/water_field_tree.h"

namespace {

constexpr int32_t COLOUR_PAVEMENT = 44;
constexpr int32_t COLOUR_GRASS = 15;
constexpr int32_t COLOUR_ROAD = 50;
constexpr int32_t COLOUR_MARKING = 59;
constexpr int32_t COLOUR_ZIGZAG = 60;
constexpr int32_t COLOUR_INSET = 43;
constexpr int32_t COLOUR_LIGHT = 114;

struct PlanePoint {
    int32_t x, z;
};

struct GroundPart {
    int n;
    int32_t colour;
    PlanePoint corners[5];
};

constexpr GroundPart GROUND[17] = {
    {4, COLOUR_PAVEMENT, {{0, -2560}, {-192, -2496}, {-192, 2496}, {0, 2560}}},               // runway
    {4, COLOUR_PAVEMENT, {{0, -2560}, {-192, -2496}, {-1536, -2496}, {-1536, -2560}}},        // south taxiway
    {4, COLOUR_PAVEMENT, {{-1536, -2496}, {-1536, -2560}, {-1792, -2304}, {-1728, -2304}}},   // slant
    {4, COLOUR_PAVEMENT, {{-1792, -2304}, {-1728, -2304}, {-1728, -768}, {-1792, -768}}},     // west taxiway, south
    {4, COLOUR_PAVEMENT, {{-1728, -768}, {-1792, -768}, {-1024, 0}, {-960, 0}}},              // slant
    {4, COLOUR_PAVEMENT, {{-1024, 0}, {-960, 0}, {-960, 2304}, {-1024, 2304}}},               // west taxiway, north
    {4, COLOUR_PAVEMENT, {{-960, 2304}, {-1024, 2304}, {-768, 2560}, {-768, 2496}}},          // slant
    {4, COLOUR_PAVEMENT, {{-768, 2560}, {-768, 2496}, {-192, 2496}, {0, 2560}}},              // north taxiway
    {4, COLOUR_PAVEMENT, {{0, 2560}, {-64, 2560}, {448, 2048}, {512, 2048}}},                 // slant to the east
    {4, COLOUR_PAVEMENT, {{448, 2048}, {512, 2048}, {512, -256}, {448, -192}}},               // east taxiway
    {4, COLOUR_PAVEMENT, {{512, -256}, {448, -192}, {-64, -192}, {-64, -256}}},               // link to the runway
    {4, COLOUR_PAVEMENT, {{-1792, -1536}, {-1792, -1472}, {-128, -1472}, {-128, -1536}}},     // cross taxiway
    {4, COLOUR_PAVEMENT, {{-960, 0}, {-1024, 64}, {0, 64}, {0, 0}}},                          // cross taxiway
    {4, COLOUR_PAVEMENT, {{1280, -1024}, {512, -256}, {512, -192}, {1280, -960}}},            // slant to the apron
    {5, COLOUR_PAVEMENT, {{1280, -960}, {1536, -768}, {1792, -768}, {1792, -1280}, {1280, -1280}}},   // apron
    {3, COLOUR_GRASS, {{1536, -1024}, {1344, -1024}, {1536, -832}}},           // grass on the apron
    {4, COLOUR_ROAD, {{1792, -832}, {4096, -32}, {4096, 32}, {1792, -768}}},   // access road
};

struct EdgeLine {
    int32_t colour;
    PlanePoint from, to;
};
constexpr EdgeLine EDGE_LINES[14] = {
    {COLOUR_ROAD, {1792, -832}, {4096, -32}},         {COLOUR_PAVEMENT, {512, -192}, {1280, -960}},
    {COLOUR_PAVEMENT, {-192, -2496}, {-1536, -2496}}, {COLOUR_PAVEMENT, {-1536, -2560}, {-1792, -2304}},
    {COLOUR_PAVEMENT, {-1728, -2304}, {-1728, -768}}, {COLOUR_PAVEMENT, {-1792, -768}, {-1024, 0}},
    {COLOUR_PAVEMENT, {-960, 0}, {-960, 2304}},       {COLOUR_PAVEMENT, {-1024, 2304}, {-768, 2560}},
    {COLOUR_PAVEMENT, {-768, 2496}, {-192, 2496}},    {COLOUR_PAVEMENT, {-64, 2560}, {448, 2048}},
    {COLOUR_PAVEMENT, {512, 2048}, {512, -256}},      {COLOUR_PAVEMENT, {448, -192}, {-64, -192}},
    {COLOUR_PAVEMENT, {-1792, -1472}, {-128, -1472}}, {COLOUR_PAVEMENT, {-1024, 64}, {0, 64}},
};

constexpr int32_t CENTRE_LINE_X = -96;
constexpr int CENTRE_DASHES = 9;
constexpr int32_t first_dash_south(int k) { return -2176 + 512 * k; }
constexpr int32_t first_dash_north(int k) { return -1920 + 512 * k; }

// The threshold zigzags of both ends, in drawing order (the north end mirrors the south).
struct Zigzag {
    int n;
    PlanePoint corners[4];
};
constexpr Zigzag ZIGZAGS[10] = {
    {3, {{-112, -2528}, {-80, -2528}, {-96, -2512}}},                // south triangle
    {3, {{-112, 2528}, {-80, 2528}, {-96, 2512}}},                   // north triangle
    {4, {{-64, -2528}, {-48, -2528}, {-80, -2496}, {-96, -2496}}},   // south bars
    {4, {{-96, -2496}, {-112, -2496}, {-144, -2528}, {-128, -2528}}},
    {4, {{-128, 2528}, {-96, 2496}, {-112, 2496}, {-144, 2528}}},   // north bars
    {4, {{-96, 2496}, {-64, 2528}, {-48, 2528}, {-80, 2496}}},
    {4, {{-32, -2528}, {-32, -2512}, {-48, -2496}, {-64, -2496}}},       // south edge bar, east
    {4, {{-160, 2528}, {-160, 2512}, {-144, 2496}, {-128, 2496}}},       // north edge bar, west
    {4, {{-160, -2528}, {-160, -2512}, {-144, -2496}, {-128, -2496}}},   // south edge bar, west
    {4, {{-32, 2528}, {-32, 2512}, {-48, 2496}, {-64, 2496}}},           // north edge bar, east
};

constexpr int32_t THRESHOLD_BAR_X[8] = {-160, -144, -128, -112, -88, -72, -56, -40};
constexpr int32_t THRESHOLD_BAR_WIDTH = 8;

// A rectangle by its extents, with its colour.
struct Block {
    int32_t colour;
    int32_t x0, x1, z0, z1;
};
constexpr Block NUMBERS[10] = {
    // south end
    {COLOUR_MARKING, -116, -100, -2400, -2368},
    {COLOUR_INSET, -112, -104, -2392, -2376},
    {COLOUR_MARKING, -92, -76, -2400, -2368},
    {COLOUR_INSET, -88, -80, -2392, -2376},
    // north end
    {COLOUR_MARKING, -86, -82, 2368, 2400},
    {COLOUR_MARKING, -92, -76, 2396, 2400},
    {COLOUR_MARKING, -86, -76, 2368, 2372},
    {COLOUR_MARKING, -116, -100, 2368, 2400},
    {COLOUR_INSET, -112, -104, 2372, 2382},
    {COLOUR_INSET, -112, -104, 2386, 2396},
};

constexpr int RUNWAY_LIGHTS_PER_EDGE = 21;

// The buildings and trees: places (x, z) from the cell centre.
constexpr PlanePoint TOWER{384, 256};
constexpr PlanePoint DIAGONAL_HANGAR_NORTH{-1280, -504};
constexpr PlanePoint DIAGONAL_HANGAR_SOUTH{-1472, -696};
constexpr PlanePoint HANGAR_NORTH{-1600, -896};
constexpr PlanePoint HANGAR_SOUTH{-1600, -1152};
constexpr PlanePoint LONG_BUILDINGS[3] = {{1408, -1152}, {1536, -1152}, {1664, -1152}};
constexpr PlanePoint TREES_DETAIL_2{-1536, -2304};
constexpr PlanePoint TREES_DETAIL_3{-2048, -2048};

CameraVertex ground_point(const PlanePoint& p) { return model_vertex(cell_origin_vertex(), p.x, 0, p.z); }

void draw_ground_polygon(const PlanePoint* corners, int n, int32_t colour)
{
    for (int i = 0; i < n; ++i) {
        camera_vertex_buffer[i] = ground_point(corners[i]);
    }
    model_polygon(camera_vertex_buffer, n, colour, WINDING_MEASURED, 0);
}

void draw_rectangle(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t colour)
{
    const PlanePoint corners[4] = {{x0, z0}, {x0, z1}, {x1, z1}, {x1, z0}};
    draw_ground_polygon(corners, 4, colour);
}

void draw_markings()
{
    for (int k = 0; k < CENTRE_DASHES; ++k) {
        draw_rectangle(CENTRE_LINE_X - 2, CENTRE_LINE_X + 2, first_dash_south(k), first_dash_north(k), COLOUR_MARKING);
    }
    for (const Zigzag& z : ZIGZAGS) {
        draw_ground_polygon(z.corners, z.n, COLOUR_ZIGZAG);
    }
    for (int32_t end_z : {-2464, 2416}) {
        for (int32_t x : THRESHOLD_BAR_X) {
            draw_rectangle(x, x + THRESHOLD_BAR_WIDTH, end_z, end_z + 48, COLOUR_MARKING);
        }
    }
    for (const Block& b : NUMBERS) {
        draw_rectangle(b.x0, b.x1, b.z0, b.z1, b.colour);
    }
}

void draw_runway_lights()
{
    model_draw_calls.set_color(COLOUR_LIGHT);
    for (int i = 0; i < RUNWAY_LIGHTS_PER_EDGE; ++i) {
        const int32_t z = -2560 + 256 * i;
        model_light_point(ground_point(PlanePoint{0, z}));
        model_light_point(ground_point(PlanePoint{-192, z}));
    }
}

enum class Building { hangar, diagonal_hangar, tower, long_building, trees };

void draw_at(Building kind, const PlanePoint& place)
{
    const CellDrawContext& c = cell_draw_context;
    const CameraVertex p = ground_point(place);
    const int32_t dx = c.offset_x + place.x;
    const int32_t dz = c.offset_z + place.z;
    switch (kind) {
    case Building::hangar: draw_hangar(p.x, p.y, p.z, dx, dz); break;
    case Building::diagonal_hangar: draw_diagonal_hangar(p.x, p.y, p.z); break;
    case Building::tower: draw_control_tower(p.x, p.y, p.z, dx, dz); break;
    case Building::long_building: draw_long_building(p.x, p.y, p.z, dx, dz); break;
    case Building::trees: draw_tree(p.x, p.y, p.z); break;
    }
}

void draw_tree_groups()
{
    if (scenery_detail >= 2) {
        draw_at(Building::trees, TREES_DETAIL_2);
    }
    if (scenery_detail == 3) {
        draw_at(Building::trees, TREES_DETAIL_3);
    }
}

}   // namespace

void draw_airbase()
{
    for (const GroundPart& g : GROUND) {
        draw_ground_polygon(g.corners, g.n, g.colour);
    }
    for (const EdgeLine& e : EDGE_LINES) {
        camera_vertex_buffer[0] = ground_point(e.from);
        camera_vertex_buffer[1] = ground_point(e.to);
        model_line_unclipped(camera_vertex_buffer, e.colour, 0);
    }
    for (int k = 0; k < CENTRE_DASHES; ++k) {
        camera_vertex_buffer[0] = ground_point(PlanePoint{CENTRE_LINE_X, first_dash_south(k)});
        camera_vertex_buffer[1] = ground_point(PlanePoint{CENTRE_LINE_X, first_dash_north(k)});
        model_line(camera_vertex_buffer, COLOUR_MARKING, 0);
    }
    if (scenery_detail >= 2) {
        draw_markings();
    }
    if (not_midday) {
        draw_runway_lights();
    }

    // The world vector 8,192 ft north seen from the camera: A < 0 when north lies to the
    // left, B ≥ 0 when it lies ahead. Objects further along the view come first.
    const int32_t a = view_vector_table.x[view_entry_power(8, AXIS_Z)];
    const int32_t b = view_vector_table.z[view_entry_power(8, AXIS_Z)];
    if (a < 0) {
        for (int i = 2; i >= 0; --i) {
            draw_at(Building::long_building, LONG_BUILDINGS[i]);
        }
    }
    if (b >= 0) {
        draw_at(Building::tower, TOWER);
        draw_at(Building::diagonal_hangar, DIAGONAL_HANGAR_NORTH);
        draw_at(Building::diagonal_hangar, DIAGONAL_HANGAR_SOUTH);
        draw_at(Building::hangar, HANGAR_NORTH);
        draw_at(Building::hangar, HANGAR_SOUTH);
        draw_tree_groups();
    } else {
        draw_tree_groups();
        draw_at(Building::hangar, HANGAR_SOUTH);
        draw_at(Building::hangar, HANGAR_NORTH);
        draw_at(Building::diagonal_hangar, DIAGONAL_HANGAR_SOUTH);
        draw_at(Building::diagonal_hangar, DIAGONAL_HANGAR_NORTH);
        draw_at(Building::tower, TOWER);
    }
    if (a >= 0) {
        for (int i = 0; i < 3; ++i) {
            draw_at(Building::long_building, LONG_BUILDINGS[i]);
        }
    }
}
