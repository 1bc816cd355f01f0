// The pre-rotated offsets of the view vector table.
#include <cmath>

#include "render/camera_state.h"
#include "render/view_tables.h"
#include "tests/render/render3d_fixture.h"

namespace {

// Offset of entry k in half feet (x, y, z).
void entry_offset(int k, int32_t* half_feet)
{
    // Every entry starts at zero on all three axes, so the first two ranges each move along a
    // single axis only.
    half_feet[0] = half_feet[1] = half_feet[2] = 0;
    if (k < 48) {
        // The first 48 entries step 1 to 16 ft along x, y and z in turn: k = 21 gives axis 21 % 3
        // = 0 and 2 × (7 + 1) = 16 half feet, 8 ft.
        half_feet[k % 3] = 2 * (k / 3 + 1);
    } else if (k < 75) {
        // Entries 48 to 74 double from 64 half feet (32 ft): k = 74 gives axis 26 % 3 = 2 and 64
        // << 8 = 16,384 half feet, 8,192 ft.
        half_feet[(k - 48) % 3] = 64 << ((k - 48) / 3);
    } else {
        for (int c = 0; c < 3; ++c) half_feet[c] = VIEW_VECTOR_FIXED_OFFSETS[k - 75][c];
    }
}

TEST_F(Render3dTest, NorthLevelCameraHoldsSixtyFourTimesEveryOffset)
{
    place_camera(0, 0, 0, 0, 0, 0);
    // Level and facing north, each row holds 16,384 on its own axis, so an entry is 16,384 × h /
    // 512 = 32 × h, that is 64 per foot.
    EXPECT_EQ(view_camera.right[0], 16384);
    EXPECT_EQ(view_camera.down[1], 16384);
    EXPECT_EQ(view_camera.forward[2], 16384);
    for (int k = 0; k < VIEW_VECTOR_USED; ++k) {
        int32_t h[3];
        entry_offset(k, h);
        EXPECT_EQ(view_vector_table.x[k], 32 * h[0]) << k;
        EXPECT_EQ(view_vector_table.y[k], 32 * h[1]) << k;
        EXPECT_EQ(view_vector_table.z[k], 32 * h[2]) << k;
    }
    // Entry 76 is fixed offset 1: -262,144 / 32 = -8,192 half feet along x and +8,192 along z.
    EXPECT_EQ(view_vector_table.x[76], -262144);
    EXPECT_EQ(view_vector_table.z[76], 262144);
    EXPECT_EQ(view_vector_table.x[110], 32);
    EXPECT_EQ(view_vector_table.x[21], 8 * 64);   // 8 ft along x
    EXPECT_EQ(view_vector_table.z[74], 8192 * 64);
}

TEST_F(Render3dTest, TurnedCameraStaysWithinAFewUnitsOfTheRotatedOffsets)
{
    struct Attitude {
        int32_t heading, pitch, roll;
    };
    for (const Attitude a : {Attitude{5000, 1200, -700}, Attitude{-20000, -9000, 30000}, Attitude{32767, 16000, 8}}) {
        place_camera(0, 0, 0, a.heading, a.pitch, a.roll);
        const ViewCamera& c = view_camera;
        for (int k = 0; k < VIEW_VECTOR_USED; ++k) {
            int32_t h[3];
            entry_offset(k, h);
            auto exact = [&](const int32_t* row) {
                // The exact value is the row dotted with the half-foot offset, divided by 512 in
                // floating point; the table may differ from it by rounding, by up to 6 units.
                return (row[0] * double(h[0]) + row[1] * double(h[1]) + row[2] * double(h[2])) / 512.0;
            };
            EXPECT_NEAR(view_vector_table.x[k], exact(c.right), 6.0) << k;
            EXPECT_NEAR(view_vector_table.y[k], exact(c.down), 6.0) << k;
            EXPECT_NEAR(view_vector_table.z[k], exact(c.forward), 6.0) << k;
        }
        // The same offset reached two ways holds the same values.
        EXPECT_EQ(view_vector_table.x[64], view_vector_table.x[75]);
        // Entry 64 lies 64 << 5 = 2,048 half feet along y; it and fixed entry 75 must agree
        // exactly, not just within 6 units.
        EXPECT_EQ(view_vector_table.y[64], view_vector_table.y[75]);
        EXPECT_EQ(view_vector_table.z[64], view_vector_table.z[75]);
        // A power-of-two entry is the row value times the length / 256, toward zero.
        EXPECT_EQ(view_vector_table.x[21], c.right[0] * 8 / 256);
        EXPECT_EQ(view_vector_table.y[110], c.down[0] / 512);
    }
}

}   // namespace
