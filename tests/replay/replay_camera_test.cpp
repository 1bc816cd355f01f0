// The replay cameras: where each view puts the eye and where it looks, the to-target fallback,
// the tower's placement, and the view rows of a movie and of a replay with its panel.
#include <cmath>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "render/camera_state.h"
#include "replay/replay_camera.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "tests/replay/replay_world_fixture.h"

namespace {

class ReplayCameraTest : public ReplayWorldTest {
protected:
    void SetUp() override
    {
        ReplayWorldTest::SetUp();
        player_x = 100000;
        player_y = -5000;
        player_z = 200000;
        set_player_heading(0);
    }
    static void set_player_heading(int16_t h)
    {
        player_heading = h;
        player_pitch = player_roll = 0;
        sin_heading = sine_of(h);
        cos_heading = cosine_of(h);
        sin_pitch = sin_roll = 0;
        cos_pitch = cos_roll = 16384;
    }
    static void expect_eye(int32_t x, int32_t y, int32_t z, int16_t heading, int16_t pitch, const char* what)
    {
        const ViewCamera& c = view_camera;
        EXPECT_EQ(c.x, x) << what;
        EXPECT_EQ(c.y, y) << what;
        EXPECT_EQ(c.z, z) << what;
        EXPECT_EQ(c.heading, heading) << what;
        EXPECT_EQ(c.pitch, pitch) << what;
        EXPECT_EQ(c.roll, 0) << what;
        EXPECT_EQ(c.forward[0], (c.cos_pitch * c.sin_heading) >> 14) << what;   // rows built
    }
};

}   // namespace

TEST_F(ReplayCameraTest, TheOutsideViewsStand65FeetFromTheAircraftAndLookAlongItsHeading)
{
    struct Case {
        int32_t view;
        int16_t heading;
        int32_t dx, dz;
        int16_t look;
    };
    const Case cases[] = {
        {VIEW_CHASE, 0, 0, -65, 0},      {VIEW_CHASE, 16384, -65, 0, 16384}, {VIEW_FRONT, 0, 0, 65, -32768},
        {VIEW_SIDE_A, 0, 65, 0, -16384}, {VIEW_SIDE_B, 0, -65, 0, 16384},    {VIEW_SIDE_A, 16384, 0, -65, 0},
    };
    for (const Case& c : cases) {
        set_player_heading(c.heading);
        view_mode = c.view;
        set_replay_camera();
        expect_eye(100000 + c.dx, -5006, 200000 + c.dz, c.look, 0, "outside view");
        EXPECT_EQ(view_mode, c.view);
    }
    // The orbit turns 64 units a tick and looks horizontally at the aircraft.
    view_mode = VIEW_ORBIT;
    orbit_angle = 16384;
    frame_ticks = 3;
    set_replay_camera();
    EXPECT_EQ(orbit_angle, 16384 - 192);
    const ViewCamera& c = view_camera;
    EXPECT_EQ(c.x, 100000 + ((65 * sine_of(16384 - 192)) >> 14));
    EXPECT_EQ(c.y, -5006);
    EXPECT_EQ(c.pitch, 0);
    EXPECT_EQ(c.heading, static_cast<int16_t>(angle_of(100000 - c.x, 200000 - c.z)));
}

TEST_F(ReplayCameraTest, TheTargetViewsLookAlongTheLineOfSightAndTheToTargetViewGivesUpLow)
{
    AiAircraftRecord& t = ai_aircraft[1];
    t.active = 1;
    t.x = 100000;
    t.y = -5000;
    t.z = 201000;   // 1,000 ft north at the same height
    locked_aircraft = 1;
    view_mode = VIEW_TO_TARGET;
    set_replay_camera();
    expect_eye(100000, -5006, 200000 - 65, 0, 0, "to target");
    view_mode = VIEW_FROM_TARGET;
    set_replay_camera();
    expect_eye(100000, -5006, 201000 + 65, -32768, 0, "from target");

    // The to-target view turns into the chase view for good when the target is low; the
    // from-target view keeps it.
    t.y = -6;
    view_mode = VIEW_FROM_TARGET;
    set_replay_camera();
    EXPECT_EQ(view_mode, VIEW_FROM_TARGET);
    view_mode = VIEW_TO_TARGET;
    set_replay_camera();
    EXPECT_EQ(view_mode, VIEW_CHASE);
    t.y = -5000;
    set_replay_camera();
    EXPECT_EQ(view_mode, VIEW_CHASE);
    // With no aircraft of the five locked there is nothing to look at: the chase view.
    locked_aircraft = -1;
    view_mode = VIEW_FROM_TARGET;
    set_replay_camera();
    EXPECT_EQ(view_mode, VIEW_CHASE);
}

TEST_F(ReplayCameraTest, TheTowerStandsAheadAtTheAircraftsHeightButAboveTheGroundAndLooksAtIt)
{
    flyby_previous_distance[FLYBY_PLAYER] = 0;
    place_tower_camera();
    EXPECT_EQ(tower_camera_position[0], 100000 + ((750 * sine_of(910)) >> 14));
    EXPECT_EQ(tower_camera_position[1], -5000);
    EXPECT_EQ(tower_camera_position[2], 200000 + ((750 * cosine_of(910)) >> 14));
    EXPECT_EQ(flyby_previous_distance[FLYBY_PLAYER], 16384);
    // Low over the (flat, sea-level) ground: 6 ft above it.
    for (int32_t y : {-2, 10}) {
        player_y = y;
        place_tower_camera();
        EXPECT_EQ(tower_camera_position[1], -6) << y;
    }
    // Looking straight down at an aircraft right below: a pitch of -16,384.
    tower_camera_position[0] = player_x;
    tower_camera_position[1] = -9000;
    tower_camera_position[2] = player_z;
    player_y = -5000;
    view_mode = VIEW_TOWER;
    set_replay_camera();
    EXPECT_EQ(view_camera.pitch, -16384);
    EXPECT_EQ(view_camera.x, player_x);
}

TEST_F(ReplayCameraTest, LookAroundCirclesTheAircraftAndTheFreeCameraStandsWhereItIsPut)
{
    view_mode = VIEW_REPLAY_LOOK_AROUND;
    look_pitch = 0;
    look_yaw = 16384;   // looking east: the camera west of the aircraft
    set_replay_camera();
    expect_eye(100000 - 65, -5000, 200000, 16384, 0, "look east");
    EXPECT_EQ(tower_camera_position[0], 100000 - 65);
    look_yaw = 0;
    look_pitch = 8192;   // looking up: from below and behind
    set_replay_camera();
    const ViewCamera& c = view_camera;
    EXPECT_GT(c.y, -5000);
    EXPECT_LT(c.z, 200000);
    EXPECT_GT(c.pitch, 0);
    EXPECT_NEAR(std::hypot(double(c.x - 100000), double(c.y + 5000), double(c.z - 200000)), 65.0, 1.5);

    view_mode = VIEW_REPLAY_FREE_CAMERA;
    free_camera_x = 1;
    free_camera_y = -2;
    free_camera_z = 3;
    look_yaw = 1000;
    look_pitch = -2000;
    set_replay_camera();
    expect_eye(1, -2, 3, 1000, -2000, "free camera");
}

TEST_F(ReplayCameraTest, OtherViewsAreThePilotsEyeAndTheRowsFollowTheMode)
{
    set_player_heading(3000);
    player_roll = 5000;
    sin_roll = sine_of(5000);
    cos_roll = cosine_of(5000);
    view_mode = VIEW_COCKPIT;
    replay_mode = REPLAY_MOVIE;
    set_replay_camera();
    EXPECT_EQ(view_camera.x, 100000);
    EXPECT_EQ(view_camera.y, -5003);
    EXPECT_NEAR(view_camera.roll, 5000, 2);
    EXPECT_NEAR(view_camera.heading, 3000, 2);
    EXPECT_EQ(view_centre_row, 120);
    EXPECT_EQ(view_bottom_row, 209);
    replay_mode = REPLAY_LIVE;
    set_replay_camera();
    EXPECT_EQ(view_centre_row, 77);
    EXPECT_EQ(view_bottom_row, 154);
}
