// The HUD's aiming and landing symbols: the target locator, the aiming history, the gun
// pipper, the bomb impact point, the landing aid and the marker lamps, the target box.
#include "cockpit/aiming.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

class AimingTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        fly_level(-2000, 0, 600);
        target_locked = target_in_cone = target_in_range = launch_ready = 0;
        ils_mode = 0;
        beginner_mode = 0;
        set_active_page(back_page);
    }
    // Wings level at height -y with the camera 3 ft above, as the cockpit view has it.
    static void fly_level(int32_t y, int16_t heading, int32_t speed)
    {
        player_y = y;
        player_pitch = player_roll = 0;
        player_heading = heading;
        sin_pitch = sin_roll = 0;
        cos_pitch = cos_roll = 16384;
        sin_heading = sine_of(heading);
        cos_heading = cosine_of(heading);
        airspeed = speed;
        on_ground = 0;
        view_mode = VIEW_COCKPIT;
        cockpit_panel_shown = 1;
        set_up_view_camera();
    }
    void draw()
    {
        fill_page(back_page, 0);
        set_active_page(back_page);
        draw_aiming_symbols();
        draw_marker_lamps();
    }
    bool ink(int x, int y) { return px(back_page, x, y) == COLOUR_HUD; }
    static void select(int32_t type)
    {
        station_weapon_type[1] = type;
        station_count[1] = 4;
        selected_station = type == WEAPON_M61_GUN ? 0 : 1;
    }
};

TEST_F(AimingTest, TheLocatorPointsAtATargetOutsideTheConeFromTheViewsEdge)
{
    target_x = player_x + 20000;   // 90 degrees right, at the same height
    target_y = player_y;
    target_z = player_z;
    const ScreenPoint p = target_locator_point();
    EXPECT_EQ(p.x, 315);
    EXPECT_EQ(p.y, 63);
    // Behind and below: pulled into the box toward the view's centre.
    target_x = player_x - 3000;
    target_z = player_z - 20000;
    target_y = 0;
    const ScreenPoint q = target_locator_point();
    EXPECT_TRUE(q.x >= 4 && q.x <= 315 && q.y >= 13 && q.y <= 99) << q.x << "," << q.y;
    EXPECT_TRUE(q.x == 4 || q.x == 315 || q.y == 13 || q.y == 99);
    // Drawn only in beginner mode, with a lock outside the cone: an X of nine points.
    target_x = player_x + 20000;
    target_y = player_y;
    target_z = player_z;
    target_locked = 1;
    beginner_mode = 1;
    draw();
    EXPECT_TRUE(ink(315, 63) && ink(313, 61) && ink(317, 65) && ink(313, 65) && ink(317, 61));
    EXPECT_FALSE(ink(315, 61));
    beginner_mode = 0;
    draw();
    EXPECT_FALSE(ink(315, 63));
}

TEST_F(AimingTest, TheAimingHistoryGivesTheAttitudeOfHalfASecondAgo)
{
    int16_t pitch = 0, heading = 0;
    // Within 64 ticks of the reset: the attitude stored at the reset.
    attitude_history = AttitudeHistory{};
    attitude_history.pitch[0] = 1000;
    attitude_history.heading[0] = 2000;
    attitude_history.tick[0] = 50000;
    attitude_history.newest = 1;
    player_pitch = 3000;
    player_heading = 4000;
    delayed_attitude(50010, &pitch, &heading);
    EXPECT_EQ(attitude_history.newest, 2);
    EXPECT_EQ(pitch, 1000);
    EXPECT_EQ(heading, 2000);
    // Halfway between two entries around the time half a second back.
    player_pitch = 5000;
    player_heading = -4000;
    delayed_attitude(50106, &pitch, &heading);
    delayed_attitude(50138, &pitch, &heading);   // t0 = 50074: between 50010 (3000) and 50106 (5000)
    EXPECT_EQ(pitch, 3000 + ((2000 * ((64 * 1024) / 96)) >> 10));
    EXPECT_EQ(heading, 4000 + ((-8000 * ((64 * 1024) / 96)) >> 10));
    // A frame rate so high that all 40 entries are newer than half a second: the oldest.
    attitude_history = AttitudeHistory{};
    for (int i = 0; i < 45; ++i) {
        player_pitch = static_cast<int16_t>(100 * i);
        delayed_attitude(60000 + i, &pitch, &heading);
    }
    EXPECT_EQ(pitch, 500);   // entry of tick 60005, the oldest left in the ring
}

TEST_F(AimingTest, TheGunPipperLiesAheadAtTheLockRangeWhenCloseElseAt2048Feet)
{
    select(WEAPON_M61_GUN);
    attitude_history = AttitudeHistory{};
    draw();
    // Level flight, 2,048 ft ahead: on the boresight's row with the camera 3 ft above.
    EXPECT_TRUE(ink(160, 63 + 3 * 200 / 2048) && ink(170, 63) && ink(150, 63));
    EXPECT_TRUE(ink(157, 63) && ink(163, 63));   // the boresight mark
    target_locked = target_in_cone = 1;
    target_range = 300;
    target_screen_x = target_screen_y = 0;
    draw();
    EXPECT_EQ(gun_pipper_position.x, 160);
    EXPECT_EQ(gun_pipper_position.y, 63 + 3 * 200 / 300);
    EXPECT_TRUE(image_at(back_page, 189, 100, hud_in_range_cue, 11, 12));
    // The target box around the target's screen offset, the pointer from the tape.
    for (int x = 156; x <= 164; ++x) {
        EXPECT_TRUE(ink(x, 59) && ink(x, 67)) << x;
    }
    EXPECT_TRUE(ink(160, 30) && ink(160, 40));
}

TEST_F(AimingTest, BombsFallToTheImpactPointFromHeightAndSpeed)
{
    // Level at 500 ft and 400 ft/s: S = 179, a fall of about 5.56 s, 2,223 ft ahead.
    fly_level(-500, 0, 400);
    const ScreenPoint b = bomb_impact_point();
    EXPECT_EQ(b.x, 160);
    EXPECT_EQ(b.y, 63 + 500 * 200 / 2223);
    // Rolled 11 degrees the point moves sideways: X = (500 x 194) >> 10 = 94 over Z = 2,223.
    sin_roll = sine_of(2000);
    cos_roll = cosine_of(2000);
    EXPECT_EQ(bomb_impact_point().x, 160 + 94 * 200 / 2223);
    // Drawn with the bombs: a line from the flight-path marker to an X at the point.
    fly_level(-500, 0, 400);
    select(WEAPON_MK82);
    draw();
    EXPECT_EQ(bomb_impact_position.y, 63 + 500 * 200 / 2223);
    EXPECT_TRUE(ink(160, 95) && ink(160, 100));   // the line down to it, clipped at the HUD's edge
}

TEST_F(AimingTest, TheLandingAidsNeedlesCrossAndMarkerLamps)
{
    const int32_t w = waypoint_count - 1;
    struct Case {
        const char* what;
        int32_t dx, dz, y;   // the aircraft from the runway waypoint, and its y
        bool needles;
        int32_t lateral, glide;
    };
    // Approaching from the south (the waypoint lies north): near = wz - 2,560.
    const int64_t path_at_40000 = -30000LL * (37440) / (-158400);   // the glide path's y at 40,000 ft
    const Case cases[] = {
        {"on the glide path", 0, -40000, static_cast<int32_t>(-path_at_40000 + 0), true, 0, 0},
        {"100 ft to the side", 100, -40000, static_cast<int32_t>(-path_at_40000), true, -1, 0},
        {"far to the side", 5000, -40000, static_cast<int32_t>(-path_at_40000), true, -12, 0},
        {"high", 0, -40000, static_cast<int32_t>(-path_at_40000) - 500, true, 0, 5},
        {"beyond the reach", 0, -158400, -20000, false, 0, 0},
        // From the north the sides swap: near = wz + 2,560.
        {"from the north, 100 ft east", 100, 40000, static_cast<int32_t>(-path_at_40000), true, 1, 0},
    };
    for (const Case& c : cases) {
        player_x = waypoint_x[w] + c.dx;
        player_z = waypoint_z[w] + c.dz;
        player_y = c.y;
        camera_cell_offset = cell_offset_of(player_x, player_z);
        int32_t lateral = 99, glide = 99;
        EXPECT_EQ(ils_deflections(&lateral, &glide), c.needles) << c.what;
        if (c.needles) {
            EXPECT_EQ(lateral, c.lateral) << c.what;
            EXPECT_EQ(glide, c.glide) << c.what;
        }
    }
    // In the runway's own cell: the cross.
    player_x = waypoint_x[w];
    player_z = waypoint_z[w] - 2000;
    camera_cell_offset = cell_offset_of(waypoint_x[w], waypoint_z[w]);
    int32_t lateral = 0, glide = 0;
    EXPECT_FALSE(ils_deflections(&lateral, &glide));
    ils_mode = 1;
    draw();
    for (int y = 60; y <= 66; ++y) {
        EXPECT_TRUE(ink(160, y)) << y;
    }
    EXPECT_TRUE(image_at(back_page, 189, 100, ils_caption_image, 11, 5));
    // Marker lamps: 2,000 ft out on the axis the inner one alone; 20 degrees off none.
    EXPECT_EQ(px(back_page, 101, 123), lamp_colours[1]);
    EXPECT_EQ(px(back_page, 101, 128), 0);
    EXPECT_EQ(px(back_page, 101, 133), 0);
    player_x = waypoint_x[w] + 10000;
    player_z = waypoint_z[w] - 27000;   // about 20 degrees off
    draw();
    EXPECT_EQ(px(back_page, 101, 133), 0);
    player_x = waypoint_x[w];
    player_z = waypoint_z[w] - 30000;
    draw();
    EXPECT_EQ(px(back_page, 101, 133), lamp_colours[5]);   // the outer marker
}

TEST_F(AimingTest, MissilesShowTheirReticleAndTheLaunchDiamond)
{
    select(WEAPON_AIM7M);
    target_locked = target_in_cone = target_in_range = launch_ready = 1;
    target_screen_x = 10;
    target_screen_y = -8;
    draw();
    EXPECT_TRUE(ink(160 + 21, 63) && ink(160 - 21, 63) && ink(160, 63 - 21));   // the circle of radius 21
    EXPECT_TRUE(ink(159, 64) && ink(161, 64));
    EXPECT_TRUE(ink(170, 50) && ink(175, 55) && ink(170, 60) && ink(165, 55));   // the diamond
    select(WEAPON_AIM9M);
    draw();
    EXPECT_TRUE(ink(160 + 17, 63) && !ink(160 + 21, 63));
}

}   // namespace
