// The camera of each view: its rows, the outside and lock views, the composed looks, the
// missile camera, the cockpit-panel switch and the cockpit palette reload.
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "cockpit/cockpit_view.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/view_tables.h"
#include "sound/timer_hook.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"

namespace {

// Y grows downward here (the tower at PY + 1000 is 1,000 ft lower), so eyes at PY - 3 and PY - 6
// sit above the aircraft.
constexpr int32_t PX = 400000, PY = -2000, PZ = 300000;

class CameraTest : public Render3dTest {
protected:
    // Every test starts level at the fixed position with no missile camera and no lock. A
    // frame_ticks of 4 sets how far the orbit turns per frame, and a game_ticks of 10,000 is the
    // clock the missile tests count from.
    void SetUp() override
    {
        Render3dTest::SetUp();
        set_player_attitude(0, 0, 0);
        player_x = PX;
        player_y = PY;
        player_z = PZ;
        frame_ticks = 4;
        missile_camera = 0;
        missile_camera_slot = -1;
        lock_class = LOCK_CLASS_AIR;
        target_locked = 0;
        locked_aircraft = 0;
        player_missile_slots = PlayerMissileSlot{};
        game_ticks.store(10000);
    }

    // Writes the angles as 16-bit values and their sines and cosines from the same tables, so
    // camera code reading either form sees one attitude.
    static void set_player_attitude(int32_t h, int32_t p, int32_t r)
    {
        player_heading = static_cast<int16_t>(h);
        player_pitch = static_cast<int16_t>(p);
        player_roll = static_cast<int16_t>(r);
        sin_heading = sine_of(h);
        cos_heading = cosine_of(h);
        sin_pitch = sine_of(p);
        cos_pitch = cosine_of(p);
        sin_roll = sine_of(r);
        cos_roll = cosine_of(r);
    }
};

struct Eye {
    int32_t x, y, z, heading, pitch, roll;
};

// Takes a snapshot of the camera's position and angles; expect_eye compares it field by field so a
// failure names the field that is wrong.
Eye eye()
{
    const ViewCamera& c = view_camera;
    return {c.x, c.y, c.z, c.heading, c.pitch, c.roll};
}

void expect_eye(const Eye& want, const char* what)
{
    const Eye got = eye();
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
    EXPECT_EQ(got.heading, want.heading) << what;
    EXPECT_EQ(got.pitch, want.pitch) << what;
    EXPECT_EQ(got.roll, want.roll) << what;
}

TEST_F(CameraTest, RowsInBothScalesAndTheZeroCosine)
{
    // Rows are Q14, where 16,384 stands for 1.0. The q10 copies are the same rows shifted right by
    // 4, so -16,384 becomes -1,024.
    place_camera(0, 0, 0, 16384, 0, 0);   // looking east
    EXPECT_EQ(view_camera.forward[0], 16384);
    EXPECT_EQ(view_camera.right[2], -16384);
    EXPECT_EQ(view_camera.right_q10[2], -1024);
    place_camera(0, 0, 0, 1000, -3000, 5000);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(view_camera.down_q10[k], view_camera.down[k] >> 4);
        EXPECT_EQ(view_camera.forward_q10[k], view_camera.forward[k] >> 4);
    }
    // Pitched straight up, the forward row points to -y, which is up, and cos_pitch is stored as 1
    // where the table gives 0.
    place_camera(0, 0, 0, 0, 16384, 0);   // straight up: the table cosine is 0
    EXPECT_EQ(view_camera.forward[0], 0);
    EXPECT_EQ(view_camera.forward[1], -16384);
    EXPECT_EQ(view_camera.cos_pitch, 1);
}

TEST_F(CameraTest, CockpitAndOutsideViewsAroundTheAircraft)
{
    set_player_attitude(16384, 1000, -2000);   // heading east
    struct Case {
        int32_t view;
        Eye eye;
    };
    // Heading east, behind is -x. The chase eye sits 65 ft west and 6 ft up, level. The front eye
    // is 65 ft east looking west, side A is 65 ft south looking north, and side B is 65 ft north
    // looking south. The rear view turns the heading by half a circle (16,384 to -16,384) and
    // negates pitch and roll.
    const Case cases[] = {
        {VIEW_COCKPIT, {PX, PY - 3, PZ, 16384, 1000, -2000}}, {VIEW_CHASE, {PX - 65, PY - 6, PZ, 16384, 0, 0}},
        {VIEW_FRONT, {PX + 65, PY - 6, PZ, -16384, 0, 0}},    {VIEW_SIDE_A, {PX, PY - 6, PZ - 65, 0, 0, 0}},
        {VIEW_SIDE_B, {PX, PY - 6, PZ + 65, -32768, 0, 0}},   {VIEW_REAR, {PX, PY - 3, PZ, -16384, -1000, 2000}},
    };
    for (const Case& c : cases) {
        view_mode = c.view;
        set_up_view_camera();
        expect_eye(c.eye, std::to_string(c.view).c_str());
        // Without the panel, every one of these views uses the full-screen rows.
        EXPECT_EQ(view_centre_row, FULL_VIEW_CENTRE_ROW);
        EXPECT_EQ(view_bottom_row, FULL_VIEW_BOTTOM_ROW);
    }
    // The rear view takes the aircraft's cosines and negated sines.
    EXPECT_EQ(view_camera.sin_pitch, -sin_pitch);
    EXPECT_EQ(view_camera.cos_roll, cos_roll);
    // The cockpit with its panel uses the upper rows; the view table follows the camera.
    view_mode = VIEW_COCKPIT;
    cockpit_panel_shown = 1;
    set_up_view_camera();
    EXPECT_EQ(view_centre_row, PANEL_VIEW_CENTRE_ROW);
    EXPECT_EQ(view_bottom_row, PANEL_VIEW_BOTTOM_ROW);
    // Entry 72 of the view table is the camera's right row x scaled by 32, so it changes with the
    // camera.
    EXPECT_EQ(view_vector_table.x[72], view_camera.right[0] * 32);
    // Every view but the missile camera updates the fly-by distances.
    flyby_previous_distance[5] = -7;
    set_up_view_camera();
    EXPECT_NE(flyby_previous_distance[5], -7);
}

TEST_F(CameraTest, OrbitTurnsBySixtyFourUnitsATickAndLooksAtTheAircraft)
{
    view_mode = VIEW_ORBIT;
    orbit_angle = 100;
    set_up_view_camera();
    // The orbit turns back 64 units per frame tick: 100 - 4 × 64 = -156.
    EXPECT_EQ(orbit_angle, 100 - 4 * 64);
    const int32_t a = orbit_angle;
    // The eye sits 65 ft out along the new angle, using a Q14 sine and cosine shifted down by 14,
    // and angle_of points its heading back at the aircraft.
    EXPECT_EQ(view_camera.x, PX + ((65 * sine_of(a)) >> 14));
    EXPECT_EQ(view_camera.z, PZ + ((65 * cosine_of(a)) >> 14));
    EXPECT_EQ(view_camera.y, PY - 6);
    EXPECT_EQ(view_camera.heading, static_cast<int16_t>(angle_of(PX - view_camera.x, PZ - view_camera.z)));
    EXPECT_EQ(view_camera.pitch, 0);

    // The eject view orbits the pilot 120 ft out, 60 ft above.
    view_mode = VIEW_EJECT;
    pilot_x = 1000;
    pilot_y = -50;
    pilot_z = 2000;
    orbit_angle = 0;
    set_up_view_camera();
    // 0 - 256 = -256 for the angle, and -50 - 60 = -110 for the height.
    EXPECT_EQ(orbit_angle, -256);
    EXPECT_EQ(view_camera.y, -110);
    EXPECT_EQ(view_camera.x, 1000 + ((120 * sine_of(-256)) >> 14));
}

TEST_F(CameraTest, TowerAndLockViewsAimAtAPoint)
{
    tower_camera_position[0] = PX + 3000;
    tower_camera_position[1] = PY + 1000;   // 1,000 ft lower
    tower_camera_position[2] = PZ;
    view_mode = VIEW_TOWER;
    set_up_view_camera();
    EXPECT_EQ(view_camera.x, PX + 3000);
    // The tower is 3,000 ft east, so it looks west. The aircraft is 1,000 ft higher, so the pitch
    // is positive, upward.
    EXPECT_EQ(view_camera.heading, -16384);                                     // west
    EXPECT_EQ(view_camera.pitch, static_cast<int16_t>(angle_of(1000, 3000)));   // up
    EXPECT_EQ(view_camera.roll, 0);

    // Far apart points use the reduced-precision distance.
    int16_t heading, pitch;
    aim_at_point(0, 0, 0, 100000, -50000, 0, &heading, &pitch);
    EXPECT_EQ(heading, 16384);
    // The horizontal distance goes through a Q10 scale: 100,000 × 1,024 >> 10 gives 100,000 back,
    // so the pitch is the angle of 50,000 over 100,000.
    EXPECT_EQ(pitch, static_cast<int16_t>(angle_of(50000, (100000 * (16384 >> 4)) >> 10)));

    // Locked bandit 1,000 ft north at the same height: 65 ft behind the player, 6 ft up.
    ai_aircraft[3].x = PX;
    ai_aircraft[3].y = PY;
    ai_aircraft[3].z = PZ + 1000;
    locked_aircraft = 3;
    lock_class = LOCK_CLASS_AIR;
    target_locked = 1;
    view_mode = VIEW_TO_TARGET;
    set_up_view_camera();
    // To target: 65 ft behind the player on the line to the bandit, looking north, 6 ft up. From
    // target: 65 ft beyond the bandit at PZ + 1,065, looking back south.
    expect_eye({PX, PY - 6, PZ - 65, 0, 0, 0}, "to target");
    view_mode = VIEW_FROM_TARGET;
    set_up_view_camera();
    expect_eye({PX, PY - 6, PZ + 1065, -32768, 0, 0}, "from target");
    EXPECT_EQ(view_mode, VIEW_FROM_TARGET);
}

TEST_F(CameraTest, LockViewsFallBackToTheCockpitTheSameFrame)
{
    struct Case {
        int32_t view, lock_class, locked;
        int32_t view_after;
    };
    // A ground lock, or an air class with nothing locked, sends both lock views to the cockpit and
    // sets the panel switch. Lock class 0 keeps the view as it was.
    const Case cases[] = {
        {VIEW_TO_TARGET, LOCK_CLASS_GROUND, 1, VIEW_COCKPIT},
        {VIEW_FROM_TARGET, LOCK_CLASS_GROUND, 1, VIEW_COCKPIT},
        {VIEW_TO_TARGET, LOCK_CLASS_AIR, 0, VIEW_COCKPIT},
        {VIEW_TO_TARGET, LOCK_CLASS_AIR, 1, VIEW_TO_TARGET},
        {VIEW_TO_TARGET, 0, 0, VIEW_TO_TARGET},
        {VIEW_FROM_TARGET, 0, 0, VIEW_FROM_TARGET},
    };
    for (const Case& c : cases) {
        view_mode = c.view;
        lock_class = c.lock_class;
        target_locked = c.locked;
        cockpit_panel_switch = PANEL_SWITCH_IDLE;
        cockpit_panel_shown = 0;
        set_up_view_camera();
        EXPECT_EQ(view_mode, c.view_after) << c.view << " " << c.lock_class;
        EXPECT_EQ(cockpit_panel_switch, c.view_after == VIEW_COCKPIT ? PANEL_SWITCH_SECOND_PAGE : PANEL_SWITCH_IDLE);
    }
    // With no lock class the view from the target is the cockpit eye with the full rows.
    expect_eye({PX, PY - 3, PZ, 0, 0, 0}, "from target, class 0");
    EXPECT_EQ(view_bottom_row, FULL_VIEW_BOTTOM_ROW);
}

TEST_F(CameraTest, ComposedLooksTurnTheViewAboutTheAircraft)
{
    set_player_attitude(4000, 2000, 0);
    view_mode = VIEW_RIGHT;
    set_up_view_camera();
    // A right look is a yaw of 16,384, a quarter circle, composed with the aircraft's rows; the
    // rows agree within 8 Q14 units.
    EXPECT_EQ(view_camera.look_yaw, 16384);
    // Looking out of the right wing: the view's forward row is the aircraft's right row.
    const RotationRows aircraft = rotation_rows(sin_heading, cos_heading, sin_pitch, cos_pitch, sin_roll, cos_roll);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(view_camera.forward[k], aircraft.right[k], 8) << k;
    view_mode = VIEW_LEFT;
    set_up_view_camera();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(view_camera.forward[k], -aircraft.right[k], 8) << k;
    // Straight ahead gives the aircraft's own angles back.
    view_mode = VIEW_REPLAY_LOOK_AROUND;
    set_up_view_camera();
    // With no look turned, the replay look-around returns the aircraft's angles within 2 units.
    EXPECT_NEAR(view_camera.heading, 4000, 2);
    EXPECT_NEAR(view_camera.pitch, 2000, 2);
    EXPECT_NEAR(view_camera.roll, 0, 2);
}

class MissileCameraTest : public CameraTest {
protected:
    static constexpr int SLOT = 3;
    // Slot 3 was launched 1,000 ticks before game_ticks and flies north at 1,000 ft/s toward a
    // target 10,000 ft north. The panel is up, so entering the missile camera must take it down.
    void SetUp() override
    {
        CameraTest::SetUp();
        missile_camera = 1;
        missile_camera_slot = SLOT;
        PlayerMissileSlot& s = player_missile_slots;
        s.launch_tick[SLOT] = 9000;
        s.target[SLOT] = 1;
        s.x[SLOT] = 50000;
        s.y[SLOT] = -1000;
        s.z[SLOT] = 60000;
        s.heading[SLOT] = 0;
        s.pitch[SLOT] = 0;
        s.speed[SLOT] = 1000;
        s.max_speed[SLOT] = 2657;
        s.target_x[SLOT] = 50000;
        s.target_y[SLOT] = -1000;
        s.target_z[SLOT] = 70000;
        s.target_distance[SLOT] = 10000;
        view_mode = VIEW_COCKPIT;
        cockpit_panel_shown = 1;
    }
};

TEST_F(MissileCameraTest, FollowsTheMissileFromBehindWithoutMovingIt)
{
    // A byte copy of the slots shows that the camera works out its own advance and writes nothing
    // back into them.
    const PlayerMissileSlot before = player_missile_slots;
    flyby_previous_distance[5] = -7;
    set_up_view_camera();
    EXPECT_EQ(view_mode, VIEW_MISSILE_CAMERA);
    EXPECT_EQ(cockpit_panel_shown, 0);
    EXPECT_EQ(view_bottom_row, FULL_VIEW_BOTTOM_ROW);
    // The frame on which the camera took over is recorded from game_ticks.
    EXPECT_EQ(missile_camera_tick, 10000u);
    EXPECT_EQ(flyby_previous_distance[5], -7);   // no fly-by in the missile camera
    EXPECT_EQ(std::memcmp(&before, &player_missile_slots, sizeof before), 0);
    // Speed 1,000 + 150 × 4 / 128 = 1,004 ft/s; 4 ticks: s = 1,004 × 16 × 4 >> 7 = 502 sixteenths,
    // 31 ft north; the eye 50 ft behind that and 12 ft higher, looking north at the target.
    expect_eye({50000, -1012, 60000 + 31 - 50, 0, 0, 0}, "missile");

    // Within 1,000 ft of the target the picture holds.
    player_missile_slots.z[SLOT] = 69100;
    set_up_view_camera();
    expect_eye({50000, -1012, 60000 + 31 - 50, 0, 0, 0}, "frozen");
}

TEST_F(MissileCameraTest, ReturnsToTheCockpit640TicksAfterTheMissileIsGone)
{
    // Paints the lower panel in colour 130 on the cockpit page so that its copy back onto the view
    // pages can be seen.
    set_hidden_page(COCKPIT_PAGE);
    set_active_page(COCKPIT_PAGE);
    set_color(130);
    draw_filled_rect(0, 319, 197, 239);   // the lower panel
    set_active_page(0);

    set_up_view_camera();
    // The return comes 640 ticks after tick 10,000: tick 10,639 still shows the missile camera,
    // and tick 10,640 returns to the cockpit.
    player_missile_slots.launch_tick[SLOT] = 0;   // hit
    game_ticks.store(10000 + 639);
    set_up_view_camera();
    EXPECT_EQ(view_mode, VIEW_MISSILE_CAMERA);
    game_ticks.store(10000 + 640);
    set_up_view_camera();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(missile_camera_slot, -1);
    EXPECT_EQ(cockpit_panel_shown, 1);
    EXPECT_EQ(cockpit_panel_switch, PANEL_SWITCH_SECOND_PAGE);
    EXPECT_EQ(view_centre_row, PANEL_VIEW_CENTRE_ROW);
    // pixel_at takes the page first. The panel lands on page 0, the active one, while page 1 stays
    // blank until the switch's second step.
    EXPECT_EQ(pixel_at(0, 10, 200), 130);   // the panel copied to this page
    EXPECT_EQ(pixel_at(1, 10, 200), 0);
    EXPECT_EQ(moving_map_redraw, 1);

    set_active_page(1);   // the next frame draws on the other page
    // Drawing on page 1 copies the panel to the second page and idles the switch; row 196 lies
    // above the painted panel and stays 0.
    set_up_view_camera();
    EXPECT_EQ(cockpit_panel_switch, PANEL_SWITCH_IDLE);
    EXPECT_EQ(pixel_at(1, 10, 200), 130);
    EXPECT_EQ(pixel_at(1, 10, 196), 0);
}

TEST_F(MissileCameraTest, AnUnfollowedOrTargetlessMissileLeavesTheViewAlone)
{
    // Neither a targetless missile nor, below, a targeted one with the camera off takes over the
    // view.
    player_missile_slots.target[SLOT] = 0;   // flies straight, no target
    set_up_view_camera();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    player_missile_slots.target[SLOT] = 1;
    missile_camera = 0;
    set_up_view_camera();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
}

class CockpitPaletteTest : public CameraTest {
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Makes a per-process directory current, so the cockpit.pcx written and read by name
        // belongs to this test alone; TearDown restores the old directory before removing this
        // one.
        dir_ = std::filesystem::temp_directory_path() / ("qz_cockpit_palette_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        // cockpit.pcx: grey 120 .. 239, white display colours, black elsewhere.
        uint8_t palette[768] = {};
        for (int i = 120; i < 256; ++i) {
            // Colours 120 to 239 are grey 40, 240 to 255 are white 63 and the rest are black; the
            // 16 × 16 file is saved with this palette.
            palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = i < 240 ? 40 : 63;
        }
        set_dac_range(0, 256, palette);
        ASSERT_EQ(save_pcx_file(0, 15, 0, 15, "cockpit.pcx"), 0);
        for (int i = 0; i < 768; ++i) game_palette[i] = 20;   // the rear-view palette's colours
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        CameraTest::TearDown();
    }
    std::filesystem::path dir_, old_;
};

TEST_F(CockpitPaletteTest, ReloadsAndDarkensOnlyOverTheRearViewPalette)
{
    struct Case {
        int32_t time_of_day;
        uint8_t darkening;
    };
    for (const Case c : {Case{6, 41}, Case{2, 23}}) {
        for (int i = 0; i < 768; ++i) game_palette[i] = 20;
        time_of_day = c.time_of_day;
        time_of_day_darkening = c.darkening;
        frame_time_reset = 0;

        cockpit_palette_kind = COCKPIT_PALETTE_COCKPIT;
        reload_cockpit_palette();
        // With the cockpit palette marked as already loaded, nothing is read, so the rear-view
        // colours stay 20.
        EXPECT_EQ(game_palette[3 * 130], 20);   // the cockpit palette is loaded already

        cockpit_palette_kind = COCKPIT_PALETTE_REAR;
        reload_cockpit_palette();
        EXPECT_EQ(cockpit_palette_kind, COCKPIT_PALETTE_COCKPIT);
        EXPECT_EQ(frame_time_reset, 1);
        // Expected: the merged colours faded as the mission palette does it.
        for (int i = 0; i < 768; ++i) work_palette[i] = i >= 360 ? (i < 720 ? 40 : 63) : 20;
        const bool night = c.time_of_day == 6;
        // At night colours 240 to 255 are faded as well; by day only 120 to 239 are.
        if (night) {
            fade_palette_range(240, 255, 0, 0, 0, 16);
            fade_palette_range(120, 239, 7, 0, 0, c.darkening);
        } else {
            fade_palette_range(120, 239, 0, 0, 0, c.darkening);
        }
        EXPECT_EQ(std::memcmp(game_palette, work_palette, 768), 0) << c.time_of_day;
        EXPECT_EQ(game_palette[3 * 100], 20);           // not the cockpit's: kept
        EXPECT_LT(game_palette[3 * 130 + 1], 40);       // darkened
        EXPECT_EQ(game_palette[3 * 250] < 63, night);   // display colours dimmed at night only
    }
}

}   // namespace
