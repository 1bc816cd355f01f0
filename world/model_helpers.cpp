/*
 * Builds camera-space corner points by summing ViewVectorTable entries. view_offset and
 * view_offset_half_feet split each axis offset into binary digits, find each digit's entry in the
 * precomputed POWER_ENTRIES, and add or subtract the sum. The model_vertex pair then adds that
 * image to an origin. model_draw_calls is a shared, mutable table of draw functions: it starts at
 * the real primitives and reset_model_draw_calls restores them. model_light_point projects a point
 * and sends its pixel through that table.
 */
#include "world/model_helpers.h"

#include <bit>
#include <cstdint>

#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "world/road_vehicle.h"

namespace {

// The entry holding 2^k ft along an axis, k = 0 .. 13 (1 .. 8,192 ft).
constexpr int32_t power_entry(int k, int axis)
{
    // For example, k = 3 gives view_entry_feet(8, axis), and k = 7 (128 ft) gives
    // view_entry_power(2, axis).
    return k < 5 ? view_entry_feet(1 << k, axis)    // 1, 2, 4, 8, 16 ft
                 : view_entry_power(k - 5, axis);   // 32 .. 8,192 ft
}

// Indexed by axis: x, y, z.
constexpr int32_t HALF_FOOT_ENTRY[3] = {110, 111, 112};
constexpr int TOP_POWER = 13;   // 8,192 ft

// power_entry for every digit and axis, looked up rather than worked out for each digit.
struct PowerEntries {
    int32_t entry[3][TOP_POWER + 1];
    // Runs at compile time because POWER_ENTRIES is constexpr, so the digit loop below only does
    // array lookups.
    constexpr PowerEntries() : entry()
    {
        for (int axis = 0; axis < 3; ++axis) {
            for (int k = 0; k <= TOP_POWER; ++k) {
                entry[axis][k] = power_entry(k, axis);
            }
        }
    }
};
constexpr PowerEntries POWER_ENTRIES;

// Works in 32-bit arithmetic directly on v, unlike add_feet_along_axis, which sums in 64 bits
// first.
void add_entry(CameraVertex* v, int32_t entry, bool negative)
{
    if (negative) {
        v->x -= view_vector_table.x[entry];
        v->y -= view_vector_table.y[entry];
        v->z -= view_vector_table.z[entry];
    } else {
        v->x += view_vector_table.x[entry];
        v->y += view_vector_table.y[entry];
        v->z += view_vector_table.z[entry];
    }
}

// Adds the image of a whole-feet offset along one axis: the entries of its binary digits
// (visiting only the digits that are set), then the 8,192-ft entry for each 8,192 ft beyond,
// summed first and added (or taken away) once, which is the same sum.
void add_feet_along_axis(CameraVertex* v, int axis, uint32_t feet, bool negative)
{
    const int32_t* entries = POWER_ENTRIES.entry[axis];
    int64_t x = 0, y = 0, z = 0;
    // The mask keeps bits 0 .. 12. countr_zero picks the lowest set digit, and digits &= digits -
    // 1 clears it. For feet = 10 (binary 1010), this adds entries[1] (2 ft) and entries[3] (8 ft).
    for (uint32_t digits = feet & ((1u << TOP_POWER) - 1); digits != 0; digits &= digits - 1) {
        const int32_t e = entries[std::countr_zero(digits)];
        x += view_vector_table.x[e];
        y += view_vector_table.y[e];
        z += view_vector_table.z[e];
    }
    const int32_t top = entries[TOP_POWER];
    // For feet = 20,000: times = 2 (16,384 ft), and the loop above covers the remaining 3,616 =
    // 2,048 + 1,024 + 512 + 32.
    const int64_t times = feet >> TOP_POWER;
    x += times * view_vector_table.x[top];
    y += times * view_vector_table.y[top];
    z += times * view_vector_table.z[top];
    // The whole sum is negated, so -d gives exactly the negation of d's image.
    if (negative) {
        x = -x;
        y = -y;
        z = -z;
    }
    *v = CameraVertex{static_cast<int32_t>(v->x + x), static_cast<int32_t>(v->y + y), static_cast<int32_t>(v->z + z)};
}

// Negates in unsigned arithmetic, so INT32_MIN gives 2,147,483,648 rather than overflowing.
uint32_t magnitude(int32_t value)
{
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}   // namespace

CameraVertex view_offset_half_feet(int32_t dx2, int32_t dy2, int32_t dz2)
{
    CameraVertex v{0, 0, 0};
    const int32_t half_feet[3] = {dx2, dy2, dz2};
    for (int axis = 0; axis < 3; ++axis) {
        // Bit 0 of the magnitude is the half foot, and the rest are whole feet. For dx2 = -5:
        // subtract the x half-foot entry, then 2 ft, giving -2.5 ft.
        const uint32_t bits = magnitude(half_feet[axis]);
        const bool negative = half_feet[axis] < 0;
        if (bits & 1u) {
            add_entry(&v, HALF_FOOT_ENTRY[axis], negative);
        }
        add_feet_along_axis(&v, axis, bits >> 1, negative);
    }
    return v;
}

CameraVertex view_offset(int32_t dx, int32_t dy, int32_t dz)
{
    CameraVertex v{0, 0, 0};
    const int32_t feet[3] = {dx, dy, dz};
    for (int axis = 0; axis < 3; ++axis) {
        add_feet_along_axis(&v, axis, magnitude(feet[axis]), feet[axis] < 0);
    }
    return v;
}

CameraVertex model_vertex(const CameraVertex& origin, int32_t dx, int32_t dy, int32_t dz)
{
    return vertex_add(origin, view_offset(dx, dy, dz));
}

CameraVertex model_vertex_half_feet(const CameraVertex& origin, int32_t dx2, int32_t dy2, int32_t dz2)
{
    return vertex_add(origin, view_offset_half_feet(dx2, dy2, dz2));
}

// An index outside 0 .. VIEW_VECTOR_USED - 1 gives the zero vector instead of reading the table.
CameraVertex view_entry(int32_t k)
{
    if (k < 0 || k >= VIEW_VECTOR_USED) {
        return CameraVertex{0, 0, 0};
    }
    return CameraVertex{view_vector_table.x[k], view_vector_table.y[k], view_vector_table.z[k]};
}

CameraVertex vertex_add(const CameraVertex& a, const CameraVertex& b)
{
    return CameraVertex{a.x + b.x, a.y + b.y, a.z + b.z};
}

CameraVertex vertex_sub(const CameraVertex& a, const CameraVertex& b)
{
    return CameraVertex{a.x - b.x, a.y - b.y, a.z - b.z};
}

CameraVertex cell_origin_vertex()
{
    return CameraVertex{cell_draw_context.origin_x, cell_draw_context.origin_y, cell_draw_context.origin_z};
}

namespace {

// Thin wrappers whose signatures match the ModelDrawCalls fields exactly.
void kit_set_color(int colour) { set_color(colour); }
void kit_draw_point(int x, int y) { draw_point(x, y); }
void kit_move_to(int x, int y) { move_to(x, y); }
void kit_draw_filled_circle(int radius) { draw_filled_circle(radius); }

// Initialisers follow the field order of ModelDrawCalls, from polygon through vehicle.
constexpr ModelDrawCalls REAL_DRAW_CALLS = {draw_polygon_3d, draw_line_3d, draw_line_3d_unclipped, kit_set_color,
                                            kit_draw_point,  kit_move_to,  kit_draw_filled_circle, draw_vehicle};

}   // namespace

ModelDrawCalls model_draw_calls = REAL_DRAW_CALLS;

void reset_model_draw_calls() { model_draw_calls = REAL_DRAW_CALLS; }

void model_light_point(const CameraVertex& p)
{
    // Rejecting z <= 0 also rules out a division by zero below.
    if (p.z <= 0) {
        return;
    }
    // The products are taken in 64 bits. For p = (640, -320, 6400): sx = 20 + 160 = 180, and sy =
    // view_centre_row - 10.
    const int64_t sx = int64_t(p.x) * 200 / p.z + 160;
    const int64_t sy = int64_t(p.y) * 200 / p.z + view_centre_row;
    // A projection outside int range is dropped rather than narrowed.
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX) {
        return;
    }
    model_draw_calls.draw_point(static_cast<int>(sx), static_cast<int>(sy));
}
