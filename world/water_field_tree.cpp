// Water, field, single-tree and cloud cells, and the tree group that the other scenery
// routines plant. Offsets are feet from the cell centre at sea level (x east, z north,
// heights up); every corner is the cell origin plus its ViewVectorTable image.
#include "world/water_field_tree.h"

#include "core/cockpit_state.h"
#include "core/config.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"

namespace {

constexpr int32_t COLOUR_TREE_CROWN = 16;
constexpr int32_t COLOUR_TREE_TRUNK = 17;
constexpr int32_t COLOUR_WATER = 63;
constexpr int32_t COLOUR_CLOUD = 55;
constexpr int32_t CLOUD_HEIGHT = 8192;

struct PlanePoint {
    int32_t x, z;
};

// The trees of a group, in drawing order; the first 2, 4 or 6 are drawn at detail 1, 2, 3.
constexpr PlanePoint TREE_GROUP[6] = {{0, 0}, {128, 256}, {-128, 384}, {-384, 128}, {-384, -128}, {128, -256}};
constexpr int TREES_AT_DETAIL[4] = {0, 2, 4, 6};

// A crown pentagon: (offset along its plane, height).
constexpr PlanePoint CROWN[5] = {{0, 16}, {32, 32}, {16, 64}, {-16, 64}, {-32, 32}};
constexpr int32_t TRUNK_HEIGHT = 16;
constexpr int32_t FAR_TREE_HEIGHT = 64;

void draw_one_tree(const CameraVertex& base, int32_t near)
{
    CameraVertex* v = camera_vertex_buffer;
    if (!near) {
        v[0] = base;
        v[1] = model_vertex(base, 0, -FAR_TREE_HEIGHT, 0);
        model_line_unclipped(v, COLOUR_TREE_CROWN, 0);
        return;
    }
    v[0] = base;
    v[1] = model_vertex(base, 0, -TRUNK_HEIGHT, 0);
    model_line_unclipped(v, COLOUR_TREE_TRUNK, 0);
    for (int i = 0; i < 5; ++i) {   // east–west plane
        v[i] = model_vertex(base, CROWN[i].x, -CROWN[i].z, 0);
    }
    model_polygon(v, 5, COLOUR_TREE_CROWN, WINDING_MEASURED, 0);
    for (int i = 0; i < 5; ++i) {   // north–south plane
        v[i] = model_vertex(base, 0, -CROWN[i].z, CROWN[i].x);
    }
    model_polygon(v, 5, COLOUR_TREE_CROWN, WINDING_MEASURED, 0);
}

// Places of a cell's tree group by variant 38 .. 41.
constexpr PlanePoint CELL_TREE_PLACE[4] = {{1024, 2048}, {-2048, 1024}, {-1024, -2048}, {2048, -1024}};

// A flat polygon at sea level over the cell, corners given as (x, z).
void draw_flat(const PlanePoint* corners, int n, int32_t colour, int32_t winding)
{
    const CameraVertex origin = cell_origin_vertex();
    for (int i = 0; i < n; ++i) {
        camera_vertex_buffer[i] = model_vertex(origin, corners[i].x, 0, corners[i].z);
    }
    model_polygon(camera_vertex_buffer, n, colour, winding, 0);
}

constexpr PlanePoint NW{-4096, 4096}, NE{4096, 4096}, SW{-4096, -4096}, SE{4096, -4096};

struct WaterShape {
    int n;
    PlanePoint corners[4];
};
constexpr WaterShape WATER[5] = {
    {3, {NW, SW, NE}},       // 32: north-west of the SW–NE diagonal
    {3, {SW, SE, NE}},       // 33: south-east of it
    {3, {NW, SW, SE}},       // 34: south-west of the NW–SE diagonal
    {3, {NW, SE, NE}},       // 35: north-east of it
    {4, {NW, SW, SE, NE}},   // 36 '$': the whole cell
};

struct FieldPatch {
    int32_t colour;
    PlanePoint corners[4];
};
constexpr FieldPatch PATCH_NW_18{18, {{0, 1024}, {0, 2048}, {-1024, 2048}, {-1024, 1024}}};
constexpr FieldPatch PATCH_NW_16{16, {{0, 1024}, {0, 2048}, {-1024, 2048}, {-1024, 1024}}};
constexpr FieldPatch PATCH_SE_17{17, {{0, -1024}, {0, -2048}, {1024, -2048}, {1024, -1024}}};
constexpr FieldPatch PATCH_SE_19{19, {{0, -1024}, {0, -2048}, {1024, -2048}, {1024, -1024}}};
constexpr FieldPatch PATCH_E_16{16, {{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}}};

struct Field {
    int count;
    FieldPatch patches[2];
    uint8_t tree_variant;
};
constexpr Field FIELDS[4] = {
    {2, {PATCH_NW_18, PATCH_SE_17}, 38},   // 42 '*'
    {1, {PATCH_NW_16, {}}, 39},            // 43 '+'
    {2, {PATCH_NW_18, PATCH_E_16}, 40},    // 44 ','
    {1, {PATCH_SE_19, {}}, 41},            // 45 '-'
};

// The cloud layer: a see-through rim of twelve quads round a solid core of three polygons.
// Windings are those of a camera above the layer.
struct CloudPolygon {
    int n;
    int32_t winding;
    PlanePoint corners[6];
};
constexpr int32_t NEG = WINDING_FORCE_NEGATIVE;
constexpr int32_t POS = WINDING_FORCE_POSITIVE;
constexpr CloudPolygon CLOUD_RIM[12] = {
    {4, NEG, {{1024, 4096}, {1024, 3072}, {3072, 3072}, {3072, 4096}}},
    {4, POS, {{3072, 3072}, {3072, 4096}, {5120, 2048}, {4096, 2048}}},
    {4, NEG, {{5120, 2048}, {4096, 2048}, {4096, 0}, {5120, 0}}},
    {4, POS, {{4096, 0}, {5120, 0}, {3072, -2048}, {3072, -1024}}},
    {4, NEG, {{3072, -2048}, {3072, -1024}, {1024, -1024}, {1024, -2048}}},
    {4, POS, {{1024, -1024}, {1024, -2048}, {-1024, -4096}, {-1024, -3072}}},
    {4, NEG, {{-1024, -4096}, {-1024, -3072}, {-3072, -3072}, {-3072, -4096}}},
    {4, POS, {{-3072, -3072}, {-3072, -4096}, {-5120, -2048}, {-4096, -2048}}},
    {4, NEG, {{-5120, -2048}, {-4096, -2048}, {-4096, 0}, {-5120, 0}}},
    {4, POS, {{-4096, 0}, {-5120, 0}, {-3072, 2048}, {-3072, 1024}}},
    {4, NEG, {{-3072, 2048}, {-3072, 1024}, {-1024, 1024}, {-1024, 2048}}},
    {4, POS, {{-1024, 1024}, {-1024, 2048}, {1024, 4096}, {1024, 3072}}},
};
constexpr CloudPolygon CLOUD_CORE[3] = {
    {6, POS, {{1024, 3072}, {3072, 3072}, {4096, 2048}, {4096, 0}, {3072, -1024}, {1024, -1024}}},
    {4, POS, {{1024, 3072}, {1024, -1024}, {-1024, -3072}, {-1024, 1024}}},
    {6, POS, {{-1024, 1024}, {-1024, -3072}, {-3072, -3072}, {-4096, -2048}, {-4096, 0}, {-3072, 1024}}},
};

void draw_cloud_polygon(const CloudPolygon& p, bool camera_above)
{
    const CameraVertex origin = cell_origin_vertex();
    for (int i = 0; i < p.n; ++i) {
        camera_vertex_buffer[i] = model_vertex(origin, p.corners[i].x, -CLOUD_HEIGHT, p.corners[i].z);
    }
    const int32_t winding = camera_above ? p.winding : (p.winding == NEG ? POS : NEG);
    model_polygon(camera_vertex_buffer, p.n, COLOUR_CLOUD, winding, 0);
}

}   // namespace

void draw_tree(int32_t x, int32_t y, int32_t z)
{
    if (ddi_viewport_active) {
        return;
    }
    const int detail = scenery_detail < 1 ? 1 : (scenery_detail > 3 ? 3 : scenery_detail);
    const CameraVertex base{x, y, z};
    const int32_t near = cell_draw_context.near;
    for (int i = 0; i < TREES_AT_DETAIL[detail]; ++i) {
        draw_one_tree(model_vertex(base, TREE_GROUP[i].x, 0, TREE_GROUP[i].z), near);
    }
}

void draw_cell_tree(int32_t code)
{
    if (code < 38 || code > 41) {
        return;
    }
    const PlanePoint place = CELL_TREE_PLACE[code - 38];
    const CameraVertex p = model_vertex(cell_origin_vertex(), place.x, 0, place.z);
    draw_tree(p.x, p.y, p.z);
}

void draw_water_cell(int32_t code)
{
    if (code < 32 || code > 36) {
        return;
    }
    const WaterShape& w = WATER[code - 32];
    draw_flat(w.corners, w.n, COLOUR_WATER, WINDING_FORCE_NEGATIVE);
}

void draw_field_cell(int32_t code)
{
    if (code < 42 || code > 45) {
        return;   // '%' below the cloud detail: nothing at all
    }
    const Field& f = FIELDS[code - 42];
    for (int i = 0; i < f.count; ++i) {
        draw_flat(f.patches[i].corners, 4, f.patches[i].colour, WINDING_FORCE_NEGATIVE);
    }
    draw_cell_tree(f.tree_variant);
}

void draw_cloud_cell(int32_t near)
{
    if (near) {
        draw_cell_tree(cell_draw_context.tree_variant);
    }
    // Exactly 8,192 ft counts as below the layer.
    const bool camera_above = view_camera.y < -CLOUD_HEIGHT;
    polygon_fill_style = FILL_SCREEN_DOOR;
    for (const CloudPolygon& p : CLOUD_RIM) {
        draw_cloud_polygon(p, camera_above);
    }
    polygon_fill_style = FILL_SOLID;
    for (const CloudPolygon& p : CLOUD_CORE) {
        draw_cloud_polygon(p, camera_above);
    }
}
