// A whole scripted flight of the flight model: take-off from the home cell's runway, climb to
// 10,000 ft, a 360° turn, the way back, the landing and the stop on the home cell.
#include <gtest/gtest.h>

#include "core/flight_model_standin.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "tools/flight_telemetry/scripted_flight.h"

namespace {

TEST(FlightScripted, TakesOffClimbsTurnsAndLandsOnTheHomeCell)
{
    machine_start_virtual_for_tests();
    reset_camera_state();
    reset_flight_model_standins();
    scripted_flight::Flight f;
    scripted_flight::set_up(f);
    bool turned_full_circle = false;
    int32_t lowest_airborne_speed = 100000;
    while (!scripted_flight::finished(f) && f.frame < 20000) {
        scripted_flight::fly_frame(f);
        turned_full_circle = turned_full_circle || f.turned >= 65536;
        if (!on_ground && f.phase >= scripted_flight::CLIMB && f.phase <= scripted_flight::RETURN) {
            lowest_airborne_speed = std::min(lowest_airborne_speed, airspeed);
        }
        ASSERT_LE(player_y, -6) << "frame " << f.frame;
    }
    EXPECT_EQ(f.phase, scripted_flight::STOPPED);
    EXPECT_EQ(crashed, 0);

    // Off the runway within half a minute, above the stall speed of sea level (252 ft/s).
    ASSERT_GT(f.lift_off_frame, 0);
    EXPECT_LT(f.lift_off_frame * scripted_flight::FRAME_TICKS, 30 * 128);
    EXPECT_GT(lowest_airborne_speed, 300);

    EXPECT_GE(f.max_altitude, 10000);
    EXPECT_LT(f.max_altitude, 10500);
    EXPECT_TRUE(turned_full_circle);

    // A touchdown inside the limits, and the stop on the last waypoint's cell ends the mission.
    EXPECT_LT(f.touchdown_speed, 422);
    EXPECT_GT(f.touchdown_pitch, -364);
    EXPECT_LT(f.touchdown_pitch, 2185);
    EXPECT_GT(f.touchdown_roll, -1820);
    EXPECT_LT(f.touchdown_roll, 1820);
    EXPECT_EQ(left_home_cell, 1);
    EXPECT_EQ(on_ground, 1);
    EXPECT_EQ(end_flight, 1);
    EXPECT_EQ(landed_at_end, 1);
    EXPECT_EQ(cell_offset_of(player_x, player_z), cell_code_offset(scripted_flight::HOME_CX, scripted_flight::HOME_CZ));

    // Fuel: some hundreds of pounds for a few minutes, most of it on afterburner.
    const int32_t used = f.start_fuel - internal_fuel;
    EXPECT_GT(used, 500);
    EXPECT_LT(used, 3000);
}

}  // namespace
