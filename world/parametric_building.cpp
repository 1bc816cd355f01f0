// The parametric building. Points are feet from the building's ground centre (x east, y down
// so negative is up, z north); every corner is the origin plus its ViewVectorTable image.
// The model orders its own faces: roof halves far first, then the walls on the camera's side
// of their planes, each wall followed at once by its panels.
#include "world/parametric_building.h"

#include <initializer_list>

#include "render/projection.h"
#include "world/model_helpers.h"

BuildingParams building_params;

namespace {

struct Point3 {
    int32_t x, y, z;
};
struct PlanePoint {
    int32_t x, z;
};

constexpr int32_t COLOUR_GROUND = 45;
constexpr int32_t COLOUR_DOOR = 79;
constexpr int32_t COLOUR_WINDOW = 46;
constexpr int32_t COLOUR_LIT_WINDOW = 119;

// The building being drawn.
CameraVertex building_origin;

CameraVertex corner(const Point3& p) { return model_vertex(building_origin, p.x, p.y, p.z); }

int32_t polygon(const Point3* points, int n, int32_t colour, int32_t cull)
{
    CameraVertex v[6];
    for (int i = 0; i < n; ++i) {
        v[i] = corner(points[i]);
    }
    return model_polygon(v, n, colour, WINDING_MEASURED, cull);
}

// Colours by scheme: walls 0 and 1 (facing ±z, or NE/SW turned), walls 2 and 3, the two
// pitched roof halves.
int32_t wall_colour_z(int32_t scheme)
{
    switch (scheme) {
    case 1: return 51;
    case 2: return 67;
    case 3: return 72;
    default: return 69;
    }
}
int32_t wall_colour_x(int32_t scheme)
{
    switch (scheme) {
    case 1: return 52;
    case 2: return 68;
    case 3: return 73;
    default: return 70;
    }
}
int32_t wall_colour(int wall)
{
    return wall < 2 ? wall_colour_z(building_params.colour_scheme) : wall_colour_x(building_params.colour_scheme);
}
int32_t roof_colour_first() { return building_params.colour_scheme == 1 ? 67 : 46; }
int32_t roof_colour_second() { return building_params.colour_scheme == 1 ? 68 : 47; }

// --- panels ----------------------------------------------------------------------------------

// Slot anchors (x, z) at the foot of each wall, slots 0 .. 3.
constexpr PlanePoint SQUARE_ANCHORS[4][4] = {
    {{24, 40}, {8, 40}, {-16, 40}, {-32, 40}},
    {{-32, -40}, {-16, -40}, {8, -40}, {24, -40}},
    {{40, -32}, {40, -16}, {40, 8}, {40, 24}},
    {{-40, 24}, {-40, 8}, {-40, -16}, {-40, -32}},
};
constexpr PlanePoint TURNED_ANCHORS[4][4] = {
    {{45, 11}, {33, 22}, {16, 39}, {5, 50}},
    {{-50, -5}, {-39, -16}, {-22, -33}, {-11, -45}},
    {{5, -50}, {16, -39}, {33, -22}, {45, -11}},
    {{-11, 45}, {-22, 33}, {-39, 16}, {-50, 5}},
};

// Run vectors of the four run sets: the wide run (shapes A and C) and the narrow run (B).
struct RunSet {
    PlanePoint wide, narrow;
};
constexpr RunSet RUN_SETS[4] = {
    {{8, 0}, {4, 0}},     // square walls 0, 1: along +x
    {{0, 8}, {0, 4}},     // square walls 2, 3: along +z
    {{5, -5}, {2, -2}},   // turned walls 0, 1
    {{5, 5}, {2, 2}},     // turned walls 2, 3
};

enum PanelShape { SHAPE_A, SHAPE_B, SHAPE_C };

// The four corners of one panel in drawing order: the anchor plus (run part 0 or u, height).
void set_panel_corners(const PlanePoint& anchor, const RunSet& run, PanelShape shape, CameraVertex* v)
{
    const PlanePoint u = shape == SHAPE_B ? run.narrow : run.wide;
    const int32_t low = shape == SHAPE_C ? -4 : 0;
    v[0] = corner({anchor.x, low, anchor.z});
    v[1] = corner({anchor.x, -8, anchor.z});
    v[2] = corner({anchor.x + u.x, -8, anchor.z + u.z});
    v[3] = corner({anchor.x + u.x, low, anchor.z + u.z});
}

// The four slots of one wall.
void draw_building_wall_panels(int wall, bool turned)
{
    const RunSet& run = RUN_SETS[(turned ? 2 : 0) + (wall < 2 ? 0 : 1)];
    for (int slot = 0; slot < 4; ++slot) {
        const PlanePoint& anchor = turned ? TURNED_ANCHORS[wall][slot] : SQUARE_ANCHORS[wall][slot];
        CameraVertex v[4];
        switch (building_params.panel_state[4 * wall + slot]) {
        case PANEL_DOOR:
            set_panel_corners(anchor, run, SHAPE_C, v);
            model_polygon(v, 4, COLOUR_DOOR, WINDING_MEASURED, 0);
            break;
        case PANEL_WINDOW_B:
            set_panel_corners(anchor, run, SHAPE_B, v);
            model_polygon(v, 4, COLOUR_WINDOW, WINDING_MEASURED, 0);
            break;
        case PANEL_WINDOW_A:
            set_panel_corners(anchor, run, SHAPE_A, v);
            model_polygon(v, 4, COLOUR_WINDOW, WINDING_MEASURED, 0);
            break;
        case PANEL_LIT_WINDOW:
            set_panel_corners(anchor, run, SHAPE_A, v);
            model_polygon(v, 4, COLOUR_LIT_WINDOW, WINDING_MEASURED, 0);
            // The light sits on the anchor; only a corner in front of the camera has one.
            if (v[0].z > 0) {
                model_draw_calls.set_color(COLOUR_LIT_WINDOW);
                model_light_point(v[0]);
            }
            break;
        default: break;
        }
    }
}

// --- ground aprons ---------------------------------------------------------------------------

// Square variant: x range and z range of the apron outside each wall half.
struct Range2 {
    int32_t x0, x1, z0, z1;
};
constexpr Range2 SQUARE_APRONS[4][2] = {
    {{0, 40, 40, 80}, {-40, 0, 40, 80}},
    {{-40, 0, -80, -40}, {0, 40, -80, -40}},
    {{40, 80, -40, 0}, {40, 80, 0, 40}},
    {{-80, -40, 0, 40}, {-80, -40, -40, 0}},
};
// Turned variant: the corners of each apron in drawing order.
constexpr PlanePoint TURNED_APRONS[4][2][4] = {
    {{{56, 0}, {84, 28}, {56, 56}, {28, 28}}, {{0, 56}, {28, 84}, {56, 56}, {28, 28}}},
    {{{-56, 0}, {-28, -28}, {-56, -56}, {-84, -28}}, {{0, -56}, {-28, -28}, {-56, -56}, {-28, -84}}},
    {{{0, -56}, {28, -28}, {56, -56}, {28, -84}}, {{56, 0}, {84, -28}, {56, -56}, {28, -28}}},
    {{{0, 56}, {-28, 84}, {-56, 56}, {-28, 28}}, {{-56, 0}, {-28, 28}, {-56, 56}, {-84, 28}}},
};

// An opening at ground level (a wide window, lit or not) in either slot of a wall half lays
// a ground square in front of that half, whether or not the wall itself is drawn.
void draw_aprons(bool turned)
{
    for (int wall = 0; wall < 4; ++wall) {
        for (int half = 0; half < 2; ++half) {
            const int32_t* state = &building_params.panel_state[4 * wall + 2 * half];
            if (state[0] <= PANEL_WINDOW_B && state[1] <= PANEL_WINDOW_B) {
                continue;
            }
            Point3 p[4];
            if (turned) {
                for (int i = 0; i < 4; ++i) {
                    p[i] = {TURNED_APRONS[wall][half][i].x, 0, TURNED_APRONS[wall][half][i].z};
                }
            } else {
                const Range2& r = SQUARE_APRONS[wall][half];
                p[0] = {r.x0, 0, r.z0};
                p[1] = {r.x1, 0, r.z0};
                p[2] = {r.x1, 0, r.z1};
                p[3] = {r.x0, 0, r.z1};
            }
            polygon(p, 4, COLOUR_GROUND, 0);
        }
    }
}

// --- square variant --------------------------------------------------------------------------

constexpr Point3 SQUARE_PAD[4] = {{-48, 0, 48}, {-48, 0, -48}, {48, 0, -48}, {48, 0, 48}};
constexpr Point3 SQUARE_FLAT_ROOF[4] = {{-40, -12, 40}, {-40, -12, -40}, {40, -12, -40}, {40, -12, 40}};
constexpr Point3 SQUARE_WALLS[4][4] = {
    {{40, 0, 40}, {40, -12, 40}, {-40, -12, 40}, {-40, 0, 40}},
    {{-40, 0, -40}, {-40, -12, -40}, {40, -12, -40}, {40, 0, -40}},
    {{40, 0, -40}, {40, -12, -40}, {40, -12, 40}, {40, 0, 40}},
    {{-40, 0, 40}, {-40, -12, 40}, {-40, -12, -40}, {-40, 0, -40}},
};
// Gables: the wall's two top corners first and last, the ridge end as the fifth vertex.
constexpr Point3 SQUARE_GABLES[4][5] = {
    {{40, -12, 40}, {40, 0, 40}, {-40, 0, 40}, {-40, -12, 40}, {0, -16, 40}},
    {{-40, -12, -40}, {-40, 0, -40}, {40, 0, -40}, {40, -12, -40}, {0, -16, -40}},
    {{40, -12, -40}, {40, 0, -40}, {40, 0, 40}, {40, -12, 40}, {40, -16, 0}},
    {{-40, -12, 40}, {-40, 0, 40}, {-40, 0, -40}, {-40, -12, -40}, {-40, -16, 0}},
};
constexpr Point3 RIDGE_Z_WEST_HALF[4] = {{0, -16, -40}, {0, -16, 40}, {-40, -12, 40}, {-40, -12, -40}};
constexpr Point3 RIDGE_Z_EAST_HALF[4] = {{0, -16, 40}, {0, -16, -40}, {40, -12, -40}, {40, -12, 40}};
constexpr Point3 RIDGE_X_SOUTH_HALF[4] = {{40, -16, 0}, {-40, -16, 0}, {-40, -12, -40}, {40, -12, -40}};
constexpr Point3 RIDGE_X_NORTH_HALF[4] = {{-40, -16, 0}, {40, -16, 0}, {40, -12, 40}, {-40, -12, 40}};

// Camera beyond the plane of a wall: x = a when dx + a < 0 for a > 0, dx + a > 0 for a < 0.
bool beyond(int32_t d, int32_t a) { return a > 0 ? d + a < 0 : d + a > 0; }

// A square wall (or gable) on the camera's side, and its panels whether or not it was drawn.
void square_wall(int wall, bool gable)
{
    if (gable) {
        polygon(SQUARE_GABLES[wall], 5, wall_colour(wall), 0);
    } else {
        polygon(SQUARE_WALLS[wall], 4, wall_colour(wall), 0);
    }
    draw_building_wall_panels(wall, false);
}

void draw_square_building(int32_t dx, int32_t dz)
{
    draw_aprons(false);
    polygon(SQUARE_PAD, 4, COLOUR_GROUND, 0);
    if (building_params.pitched_roof == 0) {
        polygon(SQUARE_FLAT_ROOF, 4, roof_colour_second(), 0);
        if (beyond(dx, 40)) square_wall(2, false);
        if (beyond(dx, -40)) square_wall(3, false);
        if (beyond(dz, -40)) square_wall(1, false);
        if (beyond(dz, 40)) square_wall(0, false);
        return;
    }
    if (building_params.shape_variant == 2) {
        // Ridge along z: the far half first.
        if (dx <= 0) {
            polygon(RIDGE_Z_WEST_HALF, 4, roof_colour_first(), 0);
            polygon(RIDGE_Z_EAST_HALF, 4, roof_colour_second(), 0);
        } else {
            polygon(RIDGE_Z_EAST_HALF, 4, roof_colour_second(), 0);
            polygon(RIDGE_Z_WEST_HALF, 4, roof_colour_first(), 0);
        }
        if (beyond(dz, 40)) square_wall(0, true);
        if (beyond(dz, -40)) square_wall(1, true);
        if (beyond(dx, 40)) square_wall(2, false);
        if (beyond(dx, -40)) square_wall(3, false);
        return;
    }
    // Ridge along x.
    if (dz <= 0) {
        polygon(RIDGE_X_SOUTH_HALF, 4, roof_colour_second(), 0);
        polygon(RIDGE_X_NORTH_HALF, 4, roof_colour_first(), 0);
    } else {
        polygon(RIDGE_X_NORTH_HALF, 4, roof_colour_first(), 0);
        polygon(RIDGE_X_SOUTH_HALF, 4, roof_colour_second(), 0);
    }
    if (beyond(dz, -40)) square_wall(1, false);
    if (beyond(dx, -40)) square_wall(3, true);
    if (beyond(dx, 40)) square_wall(2, true);
    if (beyond(dz, 40)) square_wall(0, false);
}

// --- turned variant --------------------------------------------------------------------------

constexpr Point3 TURNED_PAD[4] = {{0, 0, 67}, {-67, 0, 0}, {0, 0, -67}, {67, 0, 0}};
constexpr Point3 TURNED_FLAT_ROOF[4] = {{0, -12, 56}, {-56, -12, 0}, {0, -12, -56}, {56, -12, 0}};
constexpr Point3 TURNED_WALLS[4][4] = {
    {{0, 0, 56}, {0, -12, 56}, {56, -12, 0}, {56, 0, 0}},
    {{-56, -12, 0}, {-56, 0, 0}, {0, 0, -56}, {0, -12, -56}},
    {{56, 0, 0}, {56, -12, 0}, {0, -12, -56}, {0, 0, -56}},
    {{-56, 0, 0}, {-56, -12, 0}, {0, -12, 56}, {0, 0, 56}},
};
// Ridge north-east to south-west (shape 0): gables on walls 0 and 1.
constexpr Point3 SHAPE0_GABLE_0[5] = {{56, -12, 0}, {56, 0, 0}, {0, 0, 56}, {0, -12, 56}, {28, -16, 28}};
constexpr Point3 SHAPE0_GABLE_1[5] = {{-28, -16, -28}, {-56, -12, 0}, {-56, 0, 0}, {0, 0, -56}, {0, -12, -56}};
constexpr Point3 SHAPE0_NW_HALF[4] = {{-56, -12, 0}, {-28, -16, -28}, {28, -16, 28}, {0, -12, 56}};
constexpr Point3 SHAPE0_SE_HALF[4] = {{56, -12, 0}, {28, -16, 28}, {-28, -16, -28}, {0, -12, -56}};
// Ridge north-west to south-east (shape 1): gables on walls 3 and 2.
constexpr Point3 SHAPE1_GABLE_3[5] = {{-56, 0, 0}, {-56, -12, 0}, {-28, -16, 28}, {0, -12, 56}, {0, 0, 56}};
constexpr Point3 SHAPE1_GABLE_2[5] = {{56, 0, 0}, {56, -12, 0}, {28, -16, -28}, {0, -12, -56}, {0, 0, -56}};
constexpr Point3 SHAPE1_SW_HALF[4] = {{-28, -16, 28}, {-56, -12, 0}, {0, -12, -56}, {28, -16, -28}};
constexpr Point3 SHAPE1_NE_HALF[4] = {{0, -12, 56}, {-28, -16, 28}, {28, -16, -28}, {56, -12, 0}};

int64_t square_distance(int64_t x, int64_t z) { return x * x + z * z; }

// A turned wall is culled by its facing; its panels follow only when it was drawn.
void turned_wall(int wall, const Point3* points, int n)
{
    if (polygon(points, n, wall_colour(wall), 1) == 1) {
        draw_building_wall_panels(wall, true);
    }
}

void draw_turned_building(int32_t dx, int32_t dz)
{
    draw_aprons(true);
    polygon(TURNED_PAD, 4, COLOUR_GROUND, 0);
    const Point3* wall_points[4] = {TURNED_WALLS[0], TURNED_WALLS[1], TURNED_WALLS[2], TURNED_WALLS[3]};
    int wall_n[4] = {4, 4, 4, 4};
    if (building_params.pitched_roof == 0) {
        polygon(TURNED_FLAT_ROOF, 4, roof_colour_first(), 0);
    } else if (building_params.shape_variant <= 0) {
        // Shape 0: the half nearer to (−28, 28) is the north-west one.
        if (square_distance(dx - 28, dz + 28) > square_distance(dx + 28, dz - 28)) {
            polygon(SHAPE0_NW_HALF, 4, roof_colour_first(), 0);
            polygon(SHAPE0_SE_HALF, 4, roof_colour_second(), 0);
        } else {
            polygon(SHAPE0_SE_HALF, 4, roof_colour_second(), 0);
            polygon(SHAPE0_NW_HALF, 4, roof_colour_first(), 0);
        }
        wall_points[0] = SHAPE0_GABLE_0;
        wall_points[1] = SHAPE0_GABLE_1;
        wall_n[0] = wall_n[1] = 5;
    } else {
        // Shape 1: the half nearer to (28, 28) is the north-east one.
        if (square_distance(dx + 28, dz + 28) < square_distance(dx - 28, dz - 28)) {
            polygon(SHAPE1_SW_HALF, 4, roof_colour_second(), 0);
            polygon(SHAPE1_NE_HALF, 4, roof_colour_first(), 0);
        } else {
            polygon(SHAPE1_NE_HALF, 4, roof_colour_first(), 0);
            polygon(SHAPE1_SW_HALF, 4, roof_colour_second(), 0);
        }
        wall_points[3] = SHAPE1_GABLE_3;
        wall_points[2] = SHAPE1_GABLE_2;
        wall_n[3] = wall_n[2] = 5;
    }
    for (int wall : {2, 3, 1, 0}) {
        turned_wall(wall, wall_points[wall], wall_n[wall]);
    }
}

}   // namespace

void set_building_params(const BuildingLook& look)
{
    building_params.pitched_roof = look.pitched_roof;
    building_params.colour_scheme = look.colour_scheme;
    building_params.shape_variant = look.shape_variant;
    for (int i = 0; i < 16; ++i) {
        building_params.panel_state[i] = look.panel_state[i];
    }
}

void draw_parametric_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    building_origin = CameraVertex{x, y, z};
    if (building_params.shape_variant >= 2) {
        draw_square_building(dx, dz);
    } else {
        draw_turned_building(dx, dz);
    }
}

void reset_building_params() { building_params = BuildingParams{}; }
