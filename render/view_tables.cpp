/*
 * Fills view_vector_table with the world offsets of entries 0 .. 190 turned into camera
 * components. Each component is the offset dotted with one Q14 row and divided by 256, which gives
 * units of 1/64 ft. Rather than multiplying, power_steps precomputes each row component times
 * every power of two from 0.5 to 8,192 ft, and along_axis adds the steps for the set bits of an
 * offset given in half feet. build_view_tables writes the 48 whole-foot entries, the 27
 * power-of-two entries and the 116 fixed entries in turn, and leaves entries 191 .. 299 untouched.
 */
#include "render/view_tables.h"

#include <bit>

#include "render/camera_state.h"

ViewVectorTable view_vector_table;

// Offsets in half feet, so that the half-foot steps of entries 110 .. 112 are whole numbers.
const int32_t VIEW_VECTOR_FIXED_OFFSETS[VIEW_VECTOR_USED - 75][3] = {
    {0, 2048, 0},     {-8192, 0, 8192},  {-8192, 0, -8192}, {8192, 0, -8192},    // 75-78
    {8192, 0, 8192},  {2048, 0, 4096},   {-4096, 0, 2048},  {-2048, 0, -4096},   // 79-82
    {4096, 0, -2048}, {64, 0, 8192},     {-64, 0, 8192},    {8192, 0, -64},      // 83-86
    {8192, 0, 64},    {-8128, 0, 8256},  {-8256, 0, 8128},  {8256, 0, 8128},     // 87-90
    {8128, 0, 8256},  {-64, 0, 64},      {64, 0, 64},       {3072, 0, 0},        // 91-94
    {3072, 0, 2048},  {6144, 0, 8192},   {8192, 0, 6144},   {10240, 0, 8192},    // 95-98
    {8192, 0, 10240}, {0, 0, 3072},      {-2048, 0, 3072},  {-8192, 0, 6144},    // 99-102
    {-6144, 0, 8192}, {-8192, 0, 10240}, {-10240, 0, 8192}, {8192, 0, 2048},     // 103-106
    {8192, 0, -2048}, {-2048, 0, 8192},  {2048, 0, 8192},   {1, 0, 0},           // 107-110
    {0, 1, 0},        {0, 0, 1},         {0, -32, 0},       {64, -64, 0},        // 111-114
    {32, -128, 0},    {-32, -128, 0},    {-64, -64, 0},     {0, -64, 64},        // 115-118
    {0, -128, 32},    {0, -128, -32},    {0, -64, -64},     {256, 0, 512},       // 119-122
    {-512, 0, 256},   {-512, 0, -512},   {0, 0, -512},      {1024, 0, -256},     // 123-126
    {-96, 0, 96},     {-96, 0, -96},     {96, 0, -96},      {96, 0, 96},         // 127-130
    {80, 0, 80},      {80, -24, 80},     {80, -24, -80},    {80, 0, -80},        // 131-134
    {-80, 0, -80},    {-80, -24, -80},   {-80, -24, 80},    {-80, 0, 80},        // 135-138
    {-64, 0, 80},     {-32, 0, 80},      {48, 0, 80},       {16, 0, 80},         // 139-142
    {80, 0, -64},     {80, 0, -32},      {80, 0, 48},       {80, 0, 16},         // 143-146
    {-64, 0, -80},    {-32, 0, -80},     {48, 0, -80},      {16, 0, -80},        // 147-150
    {-80, 0, -64},    {-80, 0, -32},     {-80, 0, 48},      {-80, 0, 16},        // 151-154
    {0, -32, 80},     {0, -32, -80},     {80, -32, 0},      {-80, -32, 0},       // 155-158
    {0, 0, 134},      {-134, 0, 0},      {0, 0, -134},      {134, 0, 0},         // 159-162
    {112, 0, 0},      {112, -24, 0},     {0, -24, -112},    {0, 0, -112},        // 163-166
    {-112, 0, 0},     {-112, -24, 0},    {0, -24, 112},     {0, 0, 112},         // 167-170
    {10, 0, 100},     {32, 0, 78},       {90, 0, 22},       {66, 0, 44},         // 171-174
    {10, 0, -100},    {32, 0, -78},      {90, 0, -22},      {66, 0, -44},        // 175-178
    {-100, 0, -10},   {-78, 0, -32},     {-22, 0, -90},     {-44, 0, -66},       // 179-182
    {-100, 0, 10},    {-78, 0, 32},      {-22, 0, 90},      {-44, 0, 66},        // 183-186
    {56, -32, 56},    {-56, -32, -56},   {56, -32, -56},    {-56, -32, 56},      // 187-190
};

namespace {

// Powers of two from 0.5 ft (index 0) to 8,192 ft (index 14).
constexpr int POWERS = 15;

// One camera component of a power-of-two length along each world axis:
// power[axis][k] = (row[axis] × 2^(k − 1)) / 256, rounded toward zero.
struct PowerSteps {
    int32_t along[3][POWERS];
};

PowerSteps power_steps(const int32_t* row)
{
    PowerSteps p{};
    for (int axis = 0; axis < 3; ++axis) {
        const int64_t r = row[axis];
        // Dividing rather than shifting rounds a negative row toward zero, as the other steps do.
        // A row of 16,384 gives 32 here, half of the 64 for one foot.
        p.along[axis][0] = static_cast<int32_t>(r / 512);   // 0.5 ft
        for (int k = 1; k < POWERS; ++k) {
            p.along[axis][k] = static_cast<int32_t>(r * (int64_t{1} << (k - 1)) / 256);
        }
    }
    return p;
}

// The component of an offset of half_feet half feet along one axis: the sum (or difference)
// of the power-of-two steps of its binary digits, visiting only the digits that are set.
int32_t along_axis(const PowerSteps& p, int axis, int32_t half_feet)
{
    const bool negative = half_feet < 0;
    // The sign is removed first and put back on the sum. The mask keeps bits 0 .. 14, up to 32,767
    // half feet, which holds every offset built here (at most 16,384).
    uint32_t bits = static_cast<uint32_t>(negative ? -half_feet : half_feet) & ((1u << POWERS) - 1);
    int32_t sum = 0;
    // bits &= bits − 1 clears the lowest set bit, and countr_zero names it. For example, 3 ft is 6
    // half feet, which sets bits 1 and 2; with a row of 16,384 the sum is 64 + 128 = 192.
    for (; bits != 0; bits &= bits - 1) {
        sum += p.along[axis][std::countr_zero(bits)];
    }
    return negative ? -sum : sum;
}

// A whole offset (half feet) along the three world axes, as one camera component.
int32_t component(const PowerSteps& p, const int32_t* half_feet)
{
    // Each step is truncated on its own, so a component can differ from the exact product by up to
    // one unit for each set bit across the three axes.
    return along_axis(p, AXIS_X, half_feet[0]) + along_axis(p, AXIS_Y, half_feet[1]) +
           along_axis(p, AXIS_Z, half_feet[2]);
}

}   // namespace

void build_view_tables()
{
    // The rows right, down and forward fill the table's x, y and z arrays, in that order.
    const PowerSteps steps[3] = {power_steps(view_camera.right), power_steps(view_camera.down),
                                 power_steps(view_camera.forward)};
    int32_t* out[3] = {view_vector_table.x, view_vector_table.y, view_vector_table.z};

    auto put = [&](int entry, const int32_t* half_feet) {
        for (int c = 0; c < 3; ++c) {
            out[c][entry] = component(steps[c], half_feet);
        }
    };
    for (int n = 1; n <= 16; ++n) {
        for (int axis = 0; axis < 3; ++axis) {
            int32_t offset[3] = {0, 0, 0};
            // 2n half feet is n ft; for example, n = 16 along z writes entry 47.
            offset[axis] = 2 * n;
            put(view_entry_feet(n, axis), offset);
        }
    }
    for (int m = 0; m <= 8; ++m) {
        for (int axis = 0; axis < 3; ++axis) {
            int32_t offset[3] = {0, 0, 0};
            // 64 << m half feet is 32 × 2^m ft. For m = 8 along x that is 16,384 half feet, or
            // 8,192 ft, written at entry 72, the cell step the cell walk uses.
            offset[axis] = 64 << m;
            put(view_entry_power(m, axis), offset);
        }
    }
    for (int entry = 75; entry < VIEW_VECTOR_USED; ++entry) {
        // Row entry − 75 of the fixed table holds the offset for that entry.
        put(entry, VIEW_VECTOR_FIXED_OFFSETS[entry - 75]);
    }
}
