// The flight-model tables: the anchor values they must pass through, the shape of every row,
// and the clamped index that both flight models read them by.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "core/flight_tables.h"
#include "tools/flight_tables/flight_table_anchors.h"

namespace {

// Reads the lift table through a FlightTableIndex built from the band and column as given, with
// none of the clamping flight_table_index does, so callers keep b below FLIGHT_TABLE_BANDS and s
// below FLIGHT_TABLE_COLUMNS.
int32_t lift_at(int b, int s) { return table_lift({b, s}); }

// One valley: non-increasing up to the first lowest column, non-decreasing after it.
template <typename Get>
::testing::AssertionResult one_valley(Get value, int band)
{
    // The strict comparison keeps the first of several equal minima; for values 5, 3, 3, 4 the
    // valley is at column 1.
    int at = 0;
    for (int s = 1; s < FLIGHT_TABLE_COLUMNS; ++s) {
        if (value(s) < value(at)) {
            at = s;
        }
    }
    // Up to the valley each value may only fall or stay, and after it only rise or stay; for 5, 3,
    // 3, 4 no column turns back, while 5, 3, 4, 3 fails at column 3.
    for (int s = 1; s < FLIGHT_TABLE_COLUMNS; ++s) {
        const bool wrong_way = s <= at ? value(s) > value(s - 1) : value(s) < value(s - 1);
        if (wrong_way) {
            return ::testing::AssertionFailure() << "band " << band << " turns back at column " << s;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(FlightTables, DragAndLiftPassThroughEveryAnchor)
{
    // Each anchor row lists its values in the order of DRAG_COLUMNS, so values[i] belongs to
    // column DRAG_COLUMNS[i] of that band.
    for (const AnchorRow& a : DRAG_ANCHORS) {
        for (size_t i = 0; i < DRAG_COLUMNS.size(); ++i) {
            EXPECT_EQ(DRAG_TABLE[a.band][DRAG_COLUMNS[i]], a.values[i])
                << "band " << a.band << " column " << DRAG_COLUMNS[i];
        }
    }
    for (const AnchorRow& a : LIFT_ANCHORS) {
        for (size_t i = 0; i < LIFT_COLUMNS.size(); ++i) {
            EXPECT_EQ(lift_at(a.band, LIFT_COLUMNS[i]), a.values[i])
                << "band " << a.band << " column " << LIFT_COLUMNS[i];
        }
    }
}

TEST(FlightTables, ThrustFallsAndStallSpeedRisesWithAltitude)
{
    // The ends of every printed line of the two tables.
    const std::vector<std::pair<int, int32_t>> thrust = {
        {0, 25600}, {9, 20727}, {10, 20221}, {19, 15978}, {20, 15544}, {29, 11953}, {30, 11591}, {39, 8294}, {40, 7906},
        {49, 5139}, {50, 4899}, {59, 3185},  {60, 3037},  {69, 1976},  {70, 1883},  {79, 1198},  {80, 1151}, {89, 357}};
    // Band b is the b-th thousand feet of altitude, the same division flight_table_index makes.
    for (const auto& [b, v] : thrust) {
        EXPECT_EQ(THRUST_TABLE[b], v) << "band " << b;
    }
    const std::vector<std::pair<int, int32_t>> stall = {{0, 252},  {9, 289},  {10, 293}, {19, 339}, {20, 345},
                                                        {29, 404}, {30, 412}, {39, 495}, {40, 507}, {49, 629},
                                                        {50, 645}, {60, 819}, {61, 0},   {89, 0}};
    for (const auto& [b, v] : stall) {
        EXPECT_EQ(STALL_SPEED_TABLE[b], v) << "band " << b;
    }
    // Thrust must fall strictly across every band; the stall speed must rise strictly through band
    // 60 and be 0 in every band above it.
    for (int b = 1; b < FLIGHT_TABLE_BANDS; ++b) {
        EXPECT_LT(THRUST_TABLE[b], THRUST_TABLE[b - 1]) << "band " << b;
        if (b <= 60) {
            EXPECT_GT(STALL_SPEED_TABLE[b], STALL_SPEED_TABLE[b - 1]) << "band " << b;
        } else {
            EXPECT_EQ(STALL_SPEED_TABLE[b], 0) << "band " << b;
        }
    }
}

TEST(FlightTables, DragRowsAreFlatThenOneValleyUpTo65535)
{
    int32_t lowest = INT32_MAX;
    int lowest_count = 0, lowest_band = -1, lowest_column = -1;
    for (int b = 0; b < FLIGHT_TABLE_BANDS; ++b) {
        // Columns 0 to 20 of every band hold the same drag, 5,214.
        for (int s = 0; s <= 20; ++s) {
            EXPECT_EQ(DRAG_TABLE[b][s], 5214) << "band " << b << " column " << s;
        }
        EXPECT_EQ(DRAG_TABLE[b][250], 65535) << "band " << b;
        // The lambda captures the band, so one_valley walks only that row's columns.
        EXPECT_TRUE(one_valley([b](int s) { return DRAG_TABLE[b][s]; }, b));
        for (int s = 0; s < FLIGHT_TABLE_COLUMNS; ++s) {
            EXPECT_LE(DRAG_TABLE[b][s], 65535);
            // A new lowest value restarts the count, and the addition below then counts that
            // entry, so lowest_count ends as the number of entries equal to the minimum.
            if (DRAG_TABLE[b][s] < lowest) {
                lowest = DRAG_TABLE[b][s];
                lowest_count = 0;
                lowest_band = b;
                lowest_column = s;
            }
            lowest_count += DRAG_TABLE[b][s] == lowest;
        }
    }
    // The least drag anywhere is 2,932, between the anchor rows and columns.
    EXPECT_EQ(lowest, 2932);
    // Exactly one entry in the whole table may hold the least drag.
    EXPECT_EQ(lowest_count, 1);
    EXPECT_GT(lowest_band, 10);
    EXPECT_LT(lowest_band, 20);
    EXPECT_GE(lowest_column, 50);
    EXPECT_LE(lowest_column, 60);
}

TEST(FlightTables, LiftRowsRiseToTheBandMaximumAndFallBackToEight)
{
    // The largest lift in each listed band must equal its listed maximum.
    for (const auto& [b, top] : LIFT_BAND_MAXIMA) {
        int32_t m = 0;
        for (int s = 0; s < FLIGHT_TABLE_COLUMNS; ++s) {
            m = std::max(m, lift_at(b, s));
        }
        EXPECT_EQ(m, top) << "band " << b;
    }
    for (int b = 0; b < FLIGHT_TABLE_BANDS; ++b) {
        EXPECT_EQ(lift_at(b, 0), 0) << "band " << b;
        if (b <= 60) {
            // Only bands up to 60 must end at 8; above band 69 the whole row is 0.
            EXPECT_EQ(lift_at(b, 250), 8) << "band " << b;
        }
        // Negating the lift turns a single rise and fall into one valley, so this checks a single
        // peak.
        EXPECT_TRUE(one_valley([b](int s) { return -lift_at(b, s); }, b));
        for (int s = 0; s < FLIGHT_TABLE_COLUMNS; ++s) {
            EXPECT_GE(lift_at(b, s), 0);
            EXPECT_LE(lift_at(b, s), 72);
        }
    }
}

TEST(FlightTables, LiftMarksAStallWhenSlowInEveryBandAndAlwaysFromBand70)
{
    for (int b = 0; b < FLIGHT_TABLE_BANDS; ++b) {
        // Columns 0 to 10 are speeds below 110 ft/s, and their lift stays below 8 in every band.
        for (int s = 0; s <= 10; ++s) {
            EXPECT_LT(lift_at(b, s), 8) << "band " << b << " column " << s;
        }
        if (b >= 70) {
            for (int s = 0; s < FLIGHT_TABLE_COLUMNS; ++s) {
                EXPECT_EQ(lift_at(b, s), 0) << "band " << b << " column " << s;
            }
        }
    }
}

TEST(FlightTables, IndexIsHeldToTheTables)
{
    struct Case {
        int32_t y, speed;
        int32_t band, column;
    };
    // The band is -y / 1,000 and the column is speed / 10, each held to the tables; -45,500 ft and
    // 1,234 ft/s give band 45, column 123, and the extreme integers must clamp like any other
    // out-of-range value.
    const Case cases[] = {
        {0, 0, 0, 0},
        {-999, 9, 0, 0},
        {-1000, 10, 1, 1},
        {-89999, 2509, 89, 250},
        {-90000, 2510, 89, 250},   // above the last band, faster than the last column
        {-200000, 100000, 89, 250},
        {INT32_MIN, INT32_MAX, 89, 250},
        {500, -5, 0, 0},     // below sea level during a falling frame
        {1500, -15, 0, 0},   // −y / 1,000 and speed / 10 are negative
        {INT32_MAX, INT32_MIN, 0, 0},
        {-45500, 1234, 45, 123},
    };
    for (const Case& c : cases) {
        const FlightTableIndex i = flight_table_index(c.y, c.speed);
        EXPECT_EQ(i.band, c.band) << "y " << c.y;
        EXPECT_EQ(i.column, c.column) << "speed " << c.speed;
    }
    // The edge entries are what the clamped index reads.
    EXPECT_EQ(table_drag(flight_table_index(-95000, 9999)), 65535);
    EXPECT_EQ(table_thrust(flight_table_index(-95000, 0)), 357);
    EXPECT_EQ(table_lift(flight_table_index(3000, 9999)), 8);
    EXPECT_EQ(table_stall_speed(flight_table_index(3000, 0)), 252);
}

}   // namespace
