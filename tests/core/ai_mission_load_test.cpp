// What the mission load leaves in the computer-flown aircraft's records.
#include "core/ai_aircraft.h"
#include "core/mission_load.h"
#include "tests/core/flight_fixture.h"

namespace {

using AiMissionLoadTest = FlightTest;

// An inactive record 2 must not keep a distance from an earlier flight: the bandits would
// engage, or not, by accident.
TEST_F(AiMissionLoadTest, InactiveRecordsAreFarAwayAtLoad)
{
    MissionBytes m = runway_mission();
    m.aircraft(3, 1, 200000, -9000, 300000, 0, 600);
    use_mission(m);
    for (AiAircraftRecord& a : ai_aircraft) {
        a.distance = 0;   // as an earlier flight may leave it
    }
    load_mission_and_world();
    ASSERT_EQ(ai_aircraft[2].active, 0);
    EXPECT_GE(ai_aircraft[2].distance, 184800);
    EXPECT_EQ(ai_aircraft[3].active, 1);
    EXPECT_LT(ai_aircraft[3].distance, 1000000);
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        EXPECT_EQ(ai_missiles_left[i], AI_MISSILES_AT_START);
        EXPECT_EQ(ai_aircraft[i].carries_ground_missiles, 1);
    }
}

}  // namespace
