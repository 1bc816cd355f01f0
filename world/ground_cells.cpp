#include "world/ground_cells.h"

#include <utility>

#include "core/config.h"
#include "core/world_map.h"
#include "render/projection.h"
#include "render/view_tables.h"
#include "render/world_cells.h"

namespace {

// Code bits of the four triangles.
constexpr int HALF_NW = 1;   // diagonal A
constexpr int HALF_SE = 2;
constexpr int HALF_SW = 4;   // diagonal B
constexpr int HALF_NE = 8;

enum Corner { NW, NE, SW, SE };

struct CellCorners {
    CameraVertex flat[4];     // at sea level
    CameraVertex lifted[4];   // at their heights
    uint8_t shade[4];         // Gouraud colours
};

// Offsets of the flat colour bytes of the four halves from the code byte.
constexpr int32_t COLOUR_BYTE_A_NW = -1;
constexpr int32_t COLOUR_BYTE_A_SE = 1;
constexpr int32_t COLOUR_BYTE_B_SW = WORLD_MAP_SIDE;
constexpr int32_t COLOUR_BYTE_B_NE = -WORLD_MAP_SIDE;

// One of the two triangles of a cell on either side of its diagonal: its code bit, its corners
// in drawing order, the offset of its flat colour byte, its winding, and its free corner (the
// one off the diagonal).
struct Half {
    int bit;
    Corner a, b, c;
    int32_t colour_byte;
    int32_t winding;
    Corner free;
};

// Diagonal A runs from NE to SW, diagonal B from NW to SE.
constexpr Half DIAGONAL_A[2] = {
    {HALF_NW, NW, NE, SW, COLOUR_BYTE_A_NW, WINDING_FORCE_POSITIVE, NW},
    {HALF_SE, NE, SW, SE, COLOUR_BYTE_A_SE, WINDING_FORCE_NEGATIVE, SE},
};
constexpr Half DIAGONAL_B[2] = {
    {HALF_SW, SW, NW, SE, COLOUR_BYTE_B_SW, WINDING_FORCE_POSITIVE, SW},
    {HALF_NE, NW, SE, NE, COLOUR_BYTE_B_NE, WINDING_FORCE_NEGATIVE, NE},
};

CameraVertex table_point(int entry)
{
    const CellDrawContext& c = cell_draw_context;
    const ViewVectorTable& t = view_vector_table;
    return CameraVertex{c.origin_x + t.x[entry], c.origin_y + t.y[entry], c.origin_z + t.z[entry]};
}

CellCorners build_corners(int32_t code_offset)
{
    CellCorners k{};
    k.flat[NW] = table_point(VIEW_ENTRY_CORNER_NW);
    k.flat[NE] = table_point(VIEW_ENTRY_CORNER_NE);
    k.flat[SW] = table_point(VIEW_ENTRY_CORNER_SW);
    k.flat[SE] = table_point(VIEW_ENTRY_CORNER_SE);
    const int32_t byte_offset[4] = {CORNER_NW, CORNER_NE, CORNER_SW, CORNER_SE};
    const ViewVectorTable& t = view_vector_table;
    for (int i = 0; i < 4; ++i) {
        const uint8_t corner = world_map[code_offset + byte_offset[i]];
        const int32_t h = corner & 7;
        k.lifted[i] =
            CameraVertex{k.flat[i].x - h * t.x[VIEW_ENTRY_HEIGHT_STEP], k.flat[i].y - h * t.y[VIEW_ENTRY_HEIGHT_STEP],
                         k.flat[i].z - h * t.z[VIEW_ENTRY_HEIGHT_STEP]};
        k.shade[i] = static_cast<uint8_t>((corner >> 3) + 20);
    }
    return k;
}

// Squared camera-space distance of a flat corner, each coordinate reduced by 512 first.
int64_t reduced_distance(const CameraVertex& p)
{
    const int64_t x = p.x >> 9, y = p.y >> 9, z = p.z >> 9;
    return x * x + y * y + z * z;
}

// The checker: the six inverted small triangles of the triangle's quarter grid, in the
// next darker colour. Weights (w0, w1, w2) of V0, V1, V2 in quarters.
struct Weights {
    int w1, w2;   // w0 follows
};
constexpr Weights CHECKER[6][3] = {
    {{3, 1}, {3, 0}, {2, 1}}, {{2, 2}, {2, 1}, {1, 2}}, {{1, 3}, {1, 2}, {0, 3}},
    {{2, 1}, {2, 0}, {1, 1}}, {{1, 2}, {1, 1}, {0, 2}}, {{1, 1}, {1, 0}, {0, 1}},
};
constexpr int POSITIVE_ORDER[6] = {0, 3, 5, 1, 4, 2};

void draw_checker(const CameraVertex* tri, uint8_t colour, int32_t winding)
{
    const CameraVertex s1{(tri[1].x - tri[0].x) >> 2, (tri[1].y - tri[0].y) >> 2, (tri[1].z - tri[0].z) >> 2};
    const CameraVertex s2{(tri[2].x - tri[0].x) >> 2, (tri[2].y - tri[0].y) >> 2, (tri[2].z - tri[0].z) >> 2};
    auto point = [&](const Weights& w) {
        return CameraVertex{tri[0].x + w.w1 * s1.x + w.w2 * s2.x, tri[0].y + w.w1 * s1.y + w.w2 * s2.y,
                            tri[0].z + w.w1 * s1.z + w.w2 * s2.z};
    };
    const uint8_t darker = static_cast<uint8_t>(colour - 1);
    for (int k = 0; k < 6; ++k) {
        const bool positive = winding == WINDING_FORCE_POSITIVE;
        const Weights* w = CHECKER[positive ? POSITIVE_ORDER[k] : k];
        CameraVertex small[3] = {point(w[0]), point(w[1]), point(w[2])};
        if (positive) {
            std::swap(small[0], small[1]);
        }
        draw_polygon_3d(small, 3, darker, WINDING_FORCE_POSITIVE, 0);
    }
}

// One triangle of the cell, flat or shaded, with its checker on the nearest cells.
void draw_half(const CellCorners& k, const Half& h, int32_t near_detail)
{
    const CameraVertex tri[3] = {k.lifted[h.a], k.lifted[h.b], k.lifted[h.c]};
    const uint8_t colour = world_map[cell_draw_context.map_offset + h.colour_byte];
    if (ground_shading) {
        shade_buffer[0] = k.shade[h.a];
        shade_buffer[1] = k.shade[h.b];
        shade_buffer[2] = k.shade[h.c];
        vertex_shade_list = shade_buffer;
        polygon_fill_style = FILL_GOURAUD;
        draw_polygon_3d(tri, 3, colour, h.winding, 1);
        polygon_fill_style = FILL_SOLID;
        return;
    }
    if (draw_polygon_3d(tri, 3, colour, h.winding, 1) == 1 && near_detail) {
        draw_checker(tri, colour, h.winding);
    }
}

void draw_diagonal_cell(const Half (&halves)[2], int32_t near_detail)
{
    const int32_t offset = cell_draw_context.map_offset;
    const uint8_t code = world_map[offset];
    const CellCorners k = build_corners(offset);
    auto draw = [&](const Half& h) {
        if (code & h.bit) draw_half(k, h, near_detail);
    };
    // The half whose free corner is nearer to the camera comes last.
    const bool first_nearer = reduced_distance(k.flat[halves[0].free]) < reduced_distance(k.flat[halves[1].free]);
    draw(halves[first_nearer ? 1 : 0]);
    draw(halves[first_nearer ? 0 : 1]);
}

}   // namespace

void draw_ground_cell_diagonal_a(int32_t near_detail) { draw_diagonal_cell(DIAGONAL_A, near_detail); }

void draw_ground_cell_diagonal_b(int32_t near_detail) { draw_diagonal_cell(DIAGONAL_B, near_detail); }
