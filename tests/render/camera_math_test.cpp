// Rotation rows and matrix_to_angles: the way from three angles to a rotation and back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/angles.h"
#include "render/camera_math.h"

namespace {

// The rows of an attitude in the scratch matrix's Q28 scale.
void load_attitude(int32_t heading, int32_t pitch, int32_t roll)
{
    const RotationRows identity = rotation_rows_of_angles(0, 0, 0);
    attitude_scratch.matrix = combine_rotations(identity, rotation_rows_of_angles(heading, pitch, roll));
}

int angle_distance(int32_t a, int32_t b) { return std::abs(static_cast<int16_t>(static_cast<uint16_t>(a - b))); }

// The scratch matrix and angles start and end at rest.
class CameraMath : public ::testing::Test {
protected:
    void SetUp() override { reset_attitude_scratch(); }
    void TearDown() override { reset_attitude_scratch(); }
};

TEST_F(CameraMath, RowsOfALevelAttitudeAreTheAxes)
{
    const RotationRows m = rotation_rows_of_angles(16384, 0, 0);   // heading east
    EXPECT_EQ(m.forward[0], 16384);
    EXPECT_EQ(m.forward[2], 0);
    EXPECT_EQ(m.right[2], -16384);
    EXPECT_EQ(m.down[1], 16384);
}

TEST_F(CameraMath, AnglesComeBackFromTheirMatrix)
{
    const int32_t cases[][3] = {
        {0, 0, 0},      {1000, 2000, 3000}, {-20000, -9000, 12000}, {30000, 12000, -25000},
        {-32768, 0, 0}, {32700, 100, -100}, {5000, -12000, 30000},  {-12345, 4321, -32000},
    };
    for (const auto& c : cases) {
        reset_attitude_scratch();
        load_attitude(c[0], c[1], c[2]);
        matrix_to_angles();
        const AttitudeScratch& s = attitude_scratch;
        // Within the precision of Q14 terms and truncated products (a few units).
        EXPECT_LE(angle_distance(s.heading, c[0]), 6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_LE(angle_distance(s.pitch, c[1]), 6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_LE(angle_distance(s.roll, c[2]), 6) << c[0] << " " << c[1] << " " << c[2];
        EXPECT_EQ(s.sin_pitch, sine_of(s.pitch));
        EXPECT_EQ(s.cos_heading, cosine_of(s.heading));
        EXPECT_EQ(s.sin_roll, sine_of(s.roll));
    }
    // Exactly level and exactly south come back exactly.
    load_attitude(-32768, 0, 0);
    matrix_to_angles();
    EXPECT_EQ(attitude_scratch.heading, -32768);
    EXPECT_EQ(attitude_scratch.pitch, 0);
    EXPECT_EQ(attitude_scratch.roll, 0);
}

TEST_F(CameraMath, StraightUpOrDownGivesRollZeroAndTheSameRotation)
{
    for (int32_t pitch : {16384, -16384}) {
        const int32_t heading = 9000, roll = 3000;
        load_attitude(heading, pitch, roll);
        const RotationRows before = rotation_rows_of_angles(heading, pitch, roll);
        matrix_to_angles();
        const AttitudeScratch& s = attitude_scratch;
        EXPECT_EQ(s.pitch, static_cast<int16_t>(pitch));
        EXPECT_EQ(s.roll, 0);
        const RotationRows after = rotation_rows_of_angles(s.heading, s.pitch, s.roll);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(after.right[k], before.right[k], 8) << pitch << " right " << k;
            EXPECT_NEAR(after.down[k], before.down[k], 8) << pitch << " down " << k;
            EXPECT_NEAR(after.forward[k], before.forward[k], 8) << pitch << " forward " << k;
        }
    }
}

TEST_F(CameraMath, CombiningAppliesTheFirstRotationInTheSecondsAxes)
{
    // A yaw of 90° applied in the axes of an aircraft banked 90° to the right turns its nose
    // straight down.
    const RotationRows banked = rotation_rows_of_angles(0, 0, 16384);
    const RotationRows yaw = rotation_rows_of_angles(16384, 0, 0);
    attitude_scratch.matrix = combine_rotations(yaw, banked);
    matrix_to_angles();
    EXPECT_LE(angle_distance(attitude_scratch.pitch, -16384), 3);
}

}   // namespace
