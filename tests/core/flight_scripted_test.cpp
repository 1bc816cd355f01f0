// A whole scripted flight of the flight model from the generated training.1: take-off from the
// home runway, climb to 10,000 ft, a 360° turn, the way back, the landing and the stop on the
// home cell.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "core/flight_model.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "sound/sound_system.h"
#include "tools/scripted_flight/scripted_flight.h"

namespace {

// Runs the test in the game directory, where the generated missions and maps lie, with silent
// sound (the radio lines only queue), and goes back to the test directory afterwards, the
// machine stopped.
class FlightScripted : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_sound_system_state();
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(QZ_GAME_DIR), 0);
    }
    void TearDown() override
    {
        machine_stop();
        ASSERT_EQ(chdir(previous_), 0);
    }

private:
    char previous_[PATH_MAX] = {};
};

TEST_F(FlightScripted, TakesOffClimbsTurnsAndLandsOnTheHomeCell)
{
    machine_start_virtual_for_tests();
    reset_camera_state();
    reset_flight_shared_state();
    scripted_flight::Flight f;
    ASSERT_TRUE(scripted_flight::set_up(f, "training.1"));
    // On the generated home runway (an airbase cell, the mission's last waypoint) with the
    // mission's fuel.
    EXPECT_EQ(cell_offset_of(player_x, player_z), cell_code_offset(f.home_cx, f.home_cz));
    EXPECT_EQ(world_map[cell_code_offset(f.home_cx, f.home_cz)], 'N');
    EXPECT_EQ(on_ground, 1);
    EXPECT_GT(f.start_fuel, 0);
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
    EXPECT_EQ(cell_offset_of(player_x, player_z), cell_code_offset(f.home_cx, f.home_cz));

    // Fuel: some hundreds of pounds for a few minutes, most of it on afterburner.
    const int32_t used = f.start_fuel - internal_fuel;
    EXPECT_GT(used, 500);
    EXPECT_LT(used, 3000);
}

}   // namespace
