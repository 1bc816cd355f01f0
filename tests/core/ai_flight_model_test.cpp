// The computer-flown aircraft's flight model, one frame at a time.
#include "core/ai_aircraft.h"
#include "core/ai_flight_model.h"
#include "core/angles.h"
#include "core/flight_tables.h"
#include "tests/core/ai_fixture.h"

namespace {

constexpr int32_t G = 36710;

using AiFlightModelTest = AiTest;

int32_t speed_change(int64_t force, int32_t t) { return static_cast<int32_t>((((force << 8) / 1140) * t) >> 7); }

TEST_F(AiFlightModelTest, ParkedAircraftOpensTheThrottleThenTheAfterburnerWithoutMoving)
{
    AiAircraftRecord& a = place(0, MID, -6, MID, 0, 0, 0, 1234);
    a.throttle = 0;
    // Thrust stays below the standing drag for the first frames: nothing moves.
    for (int frame = 1; frame <= 6; ++frame) {
        fly_ai_aircraft(a, 0, 0, 1);
        EXPECT_EQ(a.throttle, 5 * frame);
        EXPECT_EQ(a.speed, 0);
        EXPECT_EQ(a.x, MID);
        EXPECT_EQ(a.y, -6);
        EXPECT_EQ(a.z, MID);
        EXPECT_EQ(a.heading, 1234);
        EXPECT_EQ(a.pitch, 0);
    }

    a.throttle = 95;
    a.afterburner = 0;
    a.fine_speed = a.speed = 0;
    fly_ai_aircraft(a, 0, 0, 1);
    EXPECT_EQ(a.throttle, 100);
    EXPECT_EQ(a.afterburner, 5);
    a.fine_speed = a.speed = 0;
    a.afterburner = 100;
    fly_ai_aircraft(a, 0, 0, 1);
    EXPECT_EQ(a.afterburner, 100);
    EXPECT_GT(a.speed, 0);   // full thrust exceeds the drag: it starts to roll
}

TEST_F(AiFlightModelTest, OverspeedTakesBackAfterburnerThenThrottleAndAddsDrag)
{
    struct Case {
        int32_t speed, throttle, afterburner, throttle_after, afterburner_after, extra_drag;
    };
    const Case cases[] = {
        {800, 100, 10, 100, 5, 20000}, {800, 100, 5, 95, 0, 20000},
        {800, 3, 0, 0, 0, 20000},      {759, 60, 0, 60, 0, 0},   // exactly at the cruise speed nothing changes
        {700, 100, 100, 100, 100, 0},
    };
    for (const Case& c : cases) {
        AiAircraftRecord& a = place(2, MID, -10000, MID, c.speed);
        a.throttle = c.throttle;
        a.afterburner = c.afterburner;
        const FlightTableIndex at = flight_table_index(a.y, a.speed);
        const int64_t q = ((2 * c.afterburner + 2 * c.throttle) * 1024) / 4096;
        const int64_t force = int64_t(table_thrust(at)) * q / 100 - table_drag(at) - c.extra_drag;
        const int32_t expected_fine = c.speed * 256 + speed_change(force, 8);
        fly_ai_aircraft(a, 0, 0, 0);
        EXPECT_EQ(a.throttle, c.throttle_after) << c.speed << " " << c.afterburner;
        EXPECT_EQ(a.afterburner, c.afterburner_after) << c.speed << " " << c.afterburner;
        EXPECT_EQ(a.fine_speed, expected_fine) << c.speed << " " << c.afterburner;
    }
}

TEST_F(AiFlightModelTest, PitchFoldsBackOverTheVerticalTurningRollAndHeading)
{
    struct Case {
        int32_t pitch, folded_pitch;
    };
    for (const Case& c : {Case{16500, 16268}, Case{-16500, -16268}}) {
        AiAircraftRecord& a = place(1, MID, -20000, MID, 400, c.pitch, 0, 1000);
        a.vertical_accel_smoothed = 5000;
        a.lateral_accel_smoothed = 0;
        a.vertical_path_term = 0;   // no pitch change this frame
        fly_ai_aircraft(a, 0, 0, 0);
        EXPECT_EQ(a.pitch, c.folded_pitch);
        EXPECT_EQ(a.roll, -32768);
        EXPECT_EQ(a.heading, static_cast<int16_t>(1000 + 32768));
        // The smoothed vertical moved toward the level-flight value before it changed sign.
        const int32_t vertical = ((((G >> 2) * 16384) >> 14) << 2) - G;
        EXPECT_EQ(a.vertical_accel_smoothed, -(5000 + (((vertical - 5000) * 8) >> 7)));
        EXPECT_EQ(a.sin_pitch, sine_of(c.folded_pitch));
    }

    // Near the vertical a small path term counts as a whole g.
    AiAircraftRecord& a = place(1, MID, -20000, MID, 400, 16100, 0, 0);
    a.vertical_path_term = 100;
    fly_ai_aircraft(a, 0, 0, 0);
    EXPECT_EQ(a.vertical_path_term, G);
    EXPECT_GT(a.pitch, 16100);
    EXPECT_LT(a.pitch, 16384);
}

TEST_F(AiFlightModelTest, NeverBelowSixFeetAndNoNoseDownNearTheGround)
{
    struct Case {
        int32_t y, pitch, on_ground, expect_y, expect_pitch_zero;
    };
    const Case cases[] = {
        {-8, -3000, 0, -6, 1},    // diving into the sea: held at 6 ft, nose up to level
        {-12, -10, 0, 0, 1},      // 12 ft up: the nose cannot point down
        {-400, -1000, 0, 0, 0},   // high enough: keeps diving
        {-6, -500, 1, -6, 1},     // on the ground
    };
    for (const Case& c : cases) {
        AiAircraftRecord& a = place(0, MID, c.y, MID, 300, c.pitch, c.on_ground ? 2000 : 0);
        fly_ai_aircraft(a, 0, 0, c.on_ground);
        EXPECT_LE(a.y, -6) << c.y;
        if (c.expect_y != 0) {
            EXPECT_EQ(a.y, c.expect_y) << c.y;
            EXPECT_EQ(a.fine_y, c.expect_y * 16) << c.y;
        }
        EXPECT_EQ(a.pitch >= 0, c.expect_pitch_zero == 1) << c.y << " pitch " << a.pitch;
        if (c.on_ground) {
            EXPECT_EQ(a.roll, 0);
        }
    }
}

TEST_F(AiFlightModelTest, StalledPathSagsBelowTheNoseAndRollsSlowly)
{
    // 100 ft/s at sea level: no lift to speak of. The path drops 3,641·(1 − 100/252) below
    // the level nose.
    AiAircraftRecord& a = place(3, MID, -3000, MID, 100);
    const FlightTableIndex at = flight_table_index(a.y, a.speed);
    const int32_t lift = table_lift(at);
    ASSERT_LT(lift, 8);
    fly_ai_aircraft(a, 256, 0, 0);
    const int32_t sag = 3641 - (3641 * a.speed) / table_stall_speed(flight_table_index(-3000, 100));
    const int64_t d = ((a.fine_speed >> 4) * 8) >> 7;
    EXPECT_EQ(a.fine_y, -3000 * 16 - static_cast<int32_t>((d * sine_of(a.pitch - sag)) >> 14));
    EXPECT_GT(a.fine_y, -3000 * 16);   // it sank
    const int32_t k = ((lift * 49152) >> 3) + 4096;
    EXPECT_EQ(a.roll_rate_command, k);
    EXPECT_EQ(a.roll_rate, (k * 8) >> 7);

    // Above 60,000 ft the table has no stall speed (read as 1): no division by 0, and flying
    // faster than that the path does not turn away from the nose.
    AiAircraftRecord& b = place(4, MID, -65000, MID, 500);
    ASSERT_LT(table_lift(flight_table_index(b.y, b.speed)), 8);
    fly_ai_aircraft(b, 0, 0, 0);
    const int64_t db = ((b.fine_speed >> 4) * 8) >> 7;
    EXPECT_EQ(b.fine_y, -65000 * 16 - static_cast<int32_t>((db * sine_of(b.pitch)) >> 14));
    EXPECT_GT(b.z, MID);
}

TEST_F(AiFlightModelTest, ExtremeHeightsAndSpeedsReadTheNearestBandAndColumn)
{
    // Level flight with no commands: the speed changes by thrust less drag, read from the
    // tables at band −y / 1,000 and column speed / 10, each held to the tables (above 89,999 ft
    // the top band, below sea level the first; from 2,510 ft/s the last column). Thrust uses
    // the engine settings before this frame's change; above 759 ft/s 20,000 drag units more.
    struct Case {
        int32_t y, speed, band, column;
    };
    const Case cases[] = {
        {-2000000, 100000, 89, 250}, {-89999, 2509, 89, 250}, {-90000, 2510, 89, 250}, {500, 0, 0, 0},
        {0, 3000, 0, 250},           {-1, 60000, 0, 250},     {-45500, 1239, 45, 123}, {-12999, 759, 12, 75},
        {-13000, 760, 13, 76}};
    for (const Case& c : cases) {
        AiAircraftRecord& a = place(2, MID, c.y, MID, c.speed);
        a.throttle = 60;
        a.afterburner = 20;
        const int64_t fine = a.fine_speed;
        const int64_t thrust = int64_t(THRUST_TABLE[c.band]) * (((2 * 20 + 2 * 60) * 1024) / 4096) / 100;
        const int64_t drag = DRAG_TABLE[c.band][c.column] + (c.speed > 759 ? 20000 : 0);
        int64_t expected = fine + speed_change(thrust - drag, 8);
        if (expected < 0) expected = 0;
        fly_ai_aircraft(a, 0, 0, c.y > -6 ? 1 : 0);
        EXPECT_EQ(a.fine_speed, expected) << c.y << " " << c.speed;
        EXPECT_EQ(a.speed, expected >> 8) << c.y << " " << c.speed;
        // The engine: below 759 ft/s the throttle opens, above it the afterburner closes.
        EXPECT_EQ(a.throttle, c.speed < 759 ? 65 : 60) << c.y << " " << c.speed;
        EXPECT_EQ(a.afterburner, c.speed > 759 ? 15 : 20) << c.y << " " << c.speed;
    }
}

}   // namespace
