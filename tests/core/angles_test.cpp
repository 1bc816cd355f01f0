// Binary angles: the trigonometric tables and the sine, cosine and angle lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "core/angles.h"

namespace {

TEST(AnglesTest, TableEntries)
{
    struct Case {
        // The table is held by pointer so one case list covers both tables and the message can
        // tell which one failed.
        const std::array<int16_t, TRIG_TABLE_SIZE>* table;
        int index, value;
    };
    // Index i stands for (i - 512) / 1024 of a turn: 512 is 0°, 768 is 90°, and 0 and 1024 are
    // ±180°. 16384 stands for 1.0, so the cosine table starts at -16384. Entries 216, 296, 728,
    // 808, 40, 984, 472 and 552 sit one unit off truncation.
    const Case trig[] = {
        {&SINE_TABLE, 0, 0},         {&SINE_TABLE, 1, -100},      {&SINE_TABLE, 2, -201},
        {&SINE_TABLE, 3, -301},      {&SINE_TABLE, 513, 100},     {&SINE_TABLE, 768, 16384},
        {&SINE_TABLE, 1024, 0},      {&SINE_TABLE, 216, -15893},  {&SINE_TABLE, 296, -15893},
        {&SINE_TABLE, 728, 15893},   {&SINE_TABLE, 808, 15893},   {&COSINE_TABLE, 0, -16384},
        {&COSINE_TABLE, 512, 16384}, {&COSINE_TABLE, 40, -15893}, {&COSINE_TABLE, 984, -15893},
        {&COSINE_TABLE, 472, 15893}, {&COSINE_TABLE, 552, 15893}, {&COSINE_TABLE, 256, 0},
    };
    for (const Case& c : trig) {
        EXPECT_EQ((*c.table)[c.index], c.value) << (c.table == &SINE_TABLE ? "sine " : "cosine ") << c.index;
    }
    // Arctangent index i is the ratio i / 8192, and the value uses units where 8192 is 45°, so
    // entry 8192 is 8192.
    const int arctangent[][2] = {{0, 0},       {1, 1},       {2, 2},       {3, 3},      {4, 5},
                                 {5914, 6522}, {6218, 6772}, {7290, 7585}, {8192, 8192}};
    for (const auto& c : arctangent) EXPECT_EQ(ARCTANGENT_TABLE[c[0]], c[1]) << c[0];
}

// Every entry is the truncated value of its rule (computed here by the C library in long
// double), but for the listed entries stored one unit further from zero.
TEST(AnglesTest, TablesFollowTheirRule)
{
    const long double pi = 3.14159265358979323846264338327950288L;
    auto truncate = [](long double v) { return static_cast<int>(std::trunc(v)); };
    auto away = [](int index, const std::initializer_list<int>& list) {
        for (int i : list) {
            if (i == index) return true;
        }
        return false;
    };
    for (int i = 0; i < TRIG_TABLE_SIZE; ++i) {
        // Entry 512 gives angle 0, and entries 0 and 1024 give -π and π.
        const long double angle = (i - 512) * 2.0L * pi / 1024.0L;
        long double s = 16384.0L * std::sin(angle);
        long double c = 16384.0L * std::cos(angle);
        if (std::fabs(s) < 1e-9L) s = 0;   // the exact zeros at ±180° and 0°
        if (std::fabs(c) < 1e-9L) c = 0;
        int expected_sine = truncate(s);
        int expected_cosine = truncate(c);
        if (away(i, {216, 296, 728, 808})) expected_sine += expected_sine < 0 ? -1 : 1;
        if (away(i, {40, 984, 472, 552})) expected_cosine += expected_cosine < 0 ? -1 : 1;
        ASSERT_EQ(SINE_TABLE[i], expected_sine) << i;
        ASSERT_EQ(COSINE_TABLE[i], expected_cosine) << i;
    }
    for (int i = 0; i < ARCTANGENT_TABLE_SIZE; ++i) {
        // Entry 8192 is expected as exactly 8192 rather than through the truncated formula.
        int expected = i == 8192 ? 8192 : truncate(32768.0L / pi * std::atan(i / 8192.0L));
        if (away(i, {5914, 6218, 7290})) ++expected;
        ASSERT_EQ(ARCTANGENT_TABLE[i], expected) << i;
    }
}

TEST(AnglesTest, SineAndCosineLookups)
{
    // 16384 units is a quarter turn, entry 768, so the sine is exactly 1.0.
    EXPECT_EQ(sine_of(16384), 16384);
    EXPECT_EQ(sine_of(-100), -156);   // stepped backward along the slope above entry 511
    EXPECT_EQ(cosine_of(0), 16384);
    EXPECT_EQ(sine_of(0), 0);
    EXPECT_EQ(sine_of(-32768), 0);
    // 32767 is entry 512 + (32767 >> 6) = 1023, plus 63/64 of the step to entry 1024.
    EXPECT_EQ(sine_of(32767), SINE_TABLE[1023] + ((SINE_TABLE[1024] - SINE_TABLE[1023]) * 63) / 64);
    // Each entry spans 64 units. 100 is 64 + 36, so it is entry 513 plus 36/64 of the difference
    // 101, which is 100 + 56 = 156 with integer division.
    EXPECT_EQ(sine_of(100), 100 + ((201 - 100) * 36) / 64);
    EXPECT_EQ(cosine_of(-16384), 0);
    // Angles wrap modulo 65,536.
    EXPECT_EQ(sine_of(16384 + 65536), 16384);
    // 49152 wraps to -16384, three quarters of a turn, where the sine is -1.0.
    EXPECT_EQ(sine_of(49152), -16384);

    // Within a few units of the true value at every angle.
    for (int a = -32768; a <= 32767; ++a) {
        const double radians = a * 3.14159265358979323846 / 32768.0;
        ASSERT_NEAR(sine_of(a), 16384.0 * std::sin(radians), 3.0) << a;
        ASSERT_NEAR(cosine_of(a), 16384.0 * std::cos(radians), 3.0) << a;
    }
}

TEST(AnglesTest, AngleOf)
{
    struct Case {
        int32_t a, b, angle;
    };
    // angle_of(a, b) follows atan2(a, b) with 32768 units per half turn: (1, 1) is 8192, (0, 5) is
    // 0 and (0, -5) is 32768. The origin gives 16384.
    const Case cases[] = {
        {0, 0, 16384},    {0, -5, 32768},     {-1, 0, -16384},      {1, 1, 8192},
        {-1, -1, -24576}, {300000, 0, 16384}, {-300000, 0, -16384}, {0, -300000, 32768},
        {0, 5, 0},        {5, 0, 16384},      {1000, -1000, 24576}, {-262143, 262143, -8192},
    };
    for (const Case& c : cases) EXPECT_EQ(angle_of(c.a, c.b), c.angle) << c.a << "," << c.b;
    // 32768 does not fit int16_t; narrowed, it becomes -32768, the same direction.
    EXPECT_EQ(static_cast<int16_t>(angle_of(0, -5)), -32768);

    // Every octant, both paths: within the table's truncations of atan2.
    for (int a = -2000; a <= 2000; a += 37) {
        for (int b = -2000; b <= 2000; b += 41) {
            for (int scale : {1, 1000}) {
                const int32_t sa = a * scale, sb = b * scale;
                const double expected = std::atan2(sa, sb) * 32768.0 / 3.14159265358979323846;
                const int32_t got = angle_of(sa, sb);
                // The origin is skipped because angle_of gives 16384 there while atan2(0, 0) is 0.
                if (a == 0 && b == 0) continue;
                ASSERT_NEAR(got, expected, 3.0) << sa << "," << sb;
            }
        }
    }
}

}   // namespace
