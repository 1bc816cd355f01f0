// The displays' moving pages: radar scope, threat map, navigation read-outs, target text and
// the AGM-65F's seeker picture.
#include <cmath>

#include "cockpit/displays.h"
#include "cockpit/pages.h"
#include "cockpit/target_pages.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

// CX is the right display's centre column; every pixel and text position below is written relative
// to it.
constexpr int CX = DDI_RIGHT_CENTRE_X;

class PagesTest : public CockpitTest {
protected:
    // Every test starts north-bound and level, 5,000 ft up at cell (60, 40), with no lock and a 20
    // NM scope. The cached sines and cosines are set together with the angles, 16384 being the
    // unit value, so the pages see a consistent attitude.
    void SetUp() override
    {
        CockpitTest::SetUp();
        reset_ai_aircraft();
        player_x = 60 * MAP_CELL_FEET;
        player_z = 40 * MAP_CELL_FEET;
        player_y = -5000;
        player_heading = player_pitch = 0;
        sin_heading = sin_pitch = 0;
        cos_heading = cos_pitch = 16384;
        target_locked = target_in_cone = target_in_range = launch_ready = 0;
        lock_class = 0;
        radar_range_nm = 20;
        set_active_page(back_page);
        clear_display();
    }
    // Opens the clip to the full 320×240 page before filling, so a clip left by an earlier draw
    // cannot leave stale pixels. Only the 51×47 box around the centre (CX±25, rows 154–200) is
    // blanked, which is the same box empty_display checks.
    static void clear_display()
    {
        set_active_page(back_page);
        set_clip_rect(0, 319, 0, 239);
        set_color(COLOUR_DISPLAY_BACKGROUND);
        draw_filled_rect(CX - 25, CX + 25, 154, 200);
    }
    static bool bright(int x, int y) { return px(back_page, x, y) == COLOUR_DISPLAY_BRIGHT; }
    static bool empty_display() { return plain(back_page, CX - 25, CX + 25, 154, 200, COLOUR_DISPLAY_BACKGROUND); }
    // A bandit straight ahead at a distance, level, flying away.
    static void bandit_ahead(int k, int32_t distance)
    {
        // The bandit shares the player's x and height and lies distance feet north. Its distance
        // field is written by hand to match that geometry.
        AiAircraftRecord& a = ai_aircraft[k];
        a.active = 1;
        a.x = player_x;
        a.y = player_y;
        a.z = player_z + distance;
        a.distance = distance;
        a.heading = 0;
    }
};

TEST_F(PagesTest, TheRadarTracksALockedBanditAndSearchesOtherwise)
{
    // At 6,080 ft to the nautical mile, 60,800 ft is 10 NM, half of the 20 NM scope.
    bandit_ahead(2, 60800);   // 10 NM on the 20 NM scope
    target_locked = 1;
    lock_class = LOCK_CLASS_AIR;
    locked_aircraft = 2;
    // An air-class lock on the record named by locked_aircraft gives the TRAK picture with the
    // blip, its tick, the caret and the side marker.
    draw_radar_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 21, 158, "TRAK"));
    EXPECT_TRUE(bright(CX - 1, 178) && bright(CX + 1, 179) && bright(CX, 179));   // the blip on row 179
    EXPECT_TRUE(bright(CX, 174));                                                 // its tick points up
    EXPECT_TRUE(bright(CX, 199) && bright(CX - 1, 200) && bright(CX + 1, 200));   // the azimuth caret
    EXPECT_TRUE(bright(CX - 23, 179) && bright(CX - 22, 178) && bright(CX - 22, 180));
    // A ground lock, or the bandit behind, give the search picture.
    for (int variant = 0; variant < 2; ++variant) {
        clear_display();
        lock_class = variant == 0 ? LOCK_CLASS_GROUND : LOCK_CLASS_AIR;
        ai_aircraft[2].z = variant == 0 ? player_z + 60800 : player_z - 60800;
        draw_radar_page(DDI_RIGHT);
        EXPECT_TRUE(text_at(back_page, CX - 21, 158, "SCAN")) << variant;
        EXPECT_EQ(bright(CX, 179), variant == 0) << variant;
    }
    // The bottom sweep swings from −24 to +24 and back over 128 steps. The side sweep goes from
    // −21 to +21 by step 192.
    EXPECT_EQ(radar_bottom_sweep(0), -24);
    EXPECT_EQ(radar_bottom_sweep(64), 24);
    EXPECT_EQ(radar_bottom_sweep(128), -24);
    EXPECT_EQ(radar_side_sweep(0), -21);
    EXPECT_EQ(radar_side_sweep(192), 21);
}

TEST_F(PagesTest, TheThreatMapShowsThreatsWithinItsSquareWhileTheLampIsLit)
{
    ground_threat_count = 3;
    // The square's edge is 20 pixels at 158,400 ft, so 7,920 ft a pixel. At 158,399 ft the threat
    // truncates to pixel 19 and is drawn; at 158,400 ft a threat is left out, north or west alike.
    ground_threats[0].dx = 158399;   // just inside: 19 pixels right of the centre
    ground_threats[0].dz = 0;
    ground_threats[1].dx = 0;
    ground_threats[1].dz = 158400;    // just outside
    ground_threats[2].dx = -158400;   // just outside
    ground_threats[2].dz = 30000;
    // With the lamp out the page draws nothing, even with threats in range.
    lamp_threat_in_range = 0;
    draw_threat_page(DDI_RIGHT);
    EXPECT_TRUE(empty_display());
    lamp_threat_in_range = 1;
    draw_threat_page(DDI_RIGHT);
    EXPECT_TRUE(bright(CX + 19, 178) && bright(CX + 18, 177) && bright(CX + 20, 179));
    EXPECT_FALSE(bright(CX, 178 - 19));
    EXPECT_FALSE(bright(CX - 20, 178 - 3));
    // Heading up: turned to the east, the eastern threat lies straight ahead.
    clear_display();
    // 16384 is a quarter of the 65,536-unit turn, so the threat 19 pixels east moves to 19 pixels
    // above the centre.
    player_heading = 16384;
    sin_heading = 16384;
    cos_heading = 0;
    draw_threat_page(DDI_RIGHT);
    EXPECT_TRUE(bright(CX, 178 - 19));
}

TEST_F(PagesTest, TheNavigationPageReadsHeadingDistanceBearingAndTheWaypoint)
{
    current_waypoint = 0;
    player_x = waypoint_x[0];
    // 6,079 ft reads 0 NM and 12,160 ft reads 2 NM, so the distance is truncated, not rounded. A
    // heading one unit left of north still reads 0°, not 359°. The text writes the degree sign as
    // a backquote.
    player_z = waypoint_z[0] - 6079;
    player_heading = -1;
    waypoint_bearing = 16384;
    draw_navigation_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX + 11, 172, "0`  "));
    EXPECT_TRUE(text_at(back_page, CX - 9, 193, "0 NM  "));
    EXPECT_TRUE(text_at(back_page, CX - 9, 200, "90`  "));
    EXPECT_TRUE(text_at(back_page, CX - 25, 186, " 1:"));
    EXPECT_TRUE(text_at(back_page, CX - 9, 186, "NORTH   "));
    player_z = waypoint_z[0] - 12160;
    draw_navigation_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 9, 193, "2 NM  "));
}

TEST_F(PagesTest, TheTargetPageNamesTheLockAndAveragesTheClosingSpeed)
{
    // Neither no lock nor a lock outside the cone names a target.
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 17, 158, "NO TARGET"));
    target_locked = 1;   // locked, but outside the cone
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 17, 158, "NO TARGET"));

    // A bandit 12,160 ft away at 170 degrees while the aircraft heads -170: 340, not wrapped.
    target_in_cone = 1;
    locked_aircraft = 3;
    // 182 units a degree approximates 65,536 / 360, giving a heading of −170° and a bearing of
    // 170°.
    player_heading = static_cast<int16_t>(-170 * 182);
    const int32_t bearing = 170 * 182;
    AiAircraftRecord& a = ai_aircraft[3];
    // The sines are scaled by 16384, so >> 14 places the bandit 12,160 ft (2 NM) along the
    // bearing. The y of −8,000 reads 8000 FT and the heading of 16384 reads 90°.
    a.x = player_x + ((sine_of(bearing) * 12160) >> 14);
    a.z = player_z + ((cosine_of(bearing) * 12160) >> 14);
    a.y = -8000;
    a.speed = 0;
    a.heading = 16384;
    target_x = a.x;
    target_z = a.z;
    target_y = a.y;
    target_range = 12160;
    airspeed = 0;
    clear_display();
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 21, 158, "MIG-29:"));
    EXPECT_TRUE(text_at(back_page, CX - 17, 165, "2 NM "));
    EXPECT_TRUE(text_at(back_page, CX - 17, 172, "340` "));
    EXPECT_TRUE(text_at(back_page, CX - 13, 186, "8000 FT "));
    EXPECT_TRUE(text_at(back_page, CX - 13, 200, "90` "));
    // Only the record index changes here, and the name follows it.
    locked_aircraft = 1;
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 21, 158, "F/A-18:"));

    // The closing speed: one sample per 8 ticks of the clock, the newest shown for the first
    // nine, then the mean of ten. A second display in the same 8 ticks shows the same.
    closing_speed_average = ClosingSpeedAverage{};
    // Each pass sets the lock range 100 ft further out than the true distance, so every sample
    // differs and the mean cannot equal the newest.
    game_ticks = 4000;
    for (int i = 1; i <= 12; ++i) {
        // The lock range minus the distance a second on, in knots: vary the lock range.
        target_range = static_cast<int32_t>(std::lround(std::sqrt(double(a.x - player_x) * (a.x - player_x) +
                                                                  double(a.y - player_y) * (a.y - player_y) +
                                                                  double(a.z - player_z) * (a.z - player_z)))) +
                       100 * i;
        const int32_t shown = sample_closing_speed();
        // index names the next slot to fill, so the newest sample sits one slot behind it, modulo
        // 10.
        const int32_t newest = closing_speed_average.speed[(closing_speed_average.index + 9) % 10];
        if (i < 10) {
            EXPECT_EQ(shown, newest) << i;
            EXPECT_EQ(closing_speed_average.full, 0);
        } else {
            int64_t sum = 0;
            for (int32_t s : closing_speed_average.speed) {
                sum += s;
            }
            // From the tenth sample on, the shown value is the truncated mean of all ten slots.
            EXPECT_EQ(shown, sum / 10) << i;
            EXPECT_NE(shown, newest) << i;
        }
        const int32_t index = closing_speed_average.index;
        // One tick short of the 8-tick period, a changed range must neither move the index nor
        // change the shown value. The extra tick afterwards completes the period.
        game_ticks = game_ticks + REFERENCE_FRAME_TICKS - 1;
        target_range += 50;
        EXPECT_EQ(sample_closing_speed(), shown) << i;
        EXPECT_EQ(closing_speed_average.index, index) << i;
        game_ticks = game_ticks + 1;
    }
    // A restart (a new designation, the page drawn anew) takes a sample at once, also within the
    // 8 ticks of the last.
    sample_closing_speed();
    // Zeroing index and full is the restart: the next call samples at once into slot 0, even
    // within the period.
    closing_speed_average.index = closing_speed_average.full = 0;
    target_range -= 1000;
    const int32_t restarted = sample_closing_speed();
    EXPECT_EQ(closing_speed_average.index, 1);
    EXPECT_EQ(restarted, closing_speed_average.speed[0]);

    // A ground target of the mission target's kind, in any cell.
    target_y = 0;
    // The mission target's cell holds 'Q', so type 6 matches it and the page says MISSION TRGT.
    // Type 7 does not match and falls back to GRND TRGT.
    target_type = 6;   // site Q
    world_map[mission_target_cell] = 'Q';
    clear_display();
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 25, 158, "MISSION TRGT:"));
    target_type = 7;
    clear_display();
    draw_target_info_page(DDI_RIGHT);
    EXPECT_TRUE(text_at(back_page, CX - 21, 158, "GRND TRGT:"));
}

TEST_F(PagesTest, TheSeekerModelTableChoosesByKindAndObject)
{
    struct Case {
        int32_t kind, sub, row;
    };
    // Rows are shared across kinds, and within one kind the sub can change the row: kind 2 gives
    // row 3 for subs 0–1, 4 for 2–3, 5 for 4 and 17 for 5 and 7.
    const Case cases[] = {{0, 3, 1},   {1, 0, 2},   {2, 0, 3},   {2, 1, 3},   {2, 2, 4},   {2, 3, 4},
                          {2, 4, 5},   {2, 5, 17},  {2, 7, 17},  {14, 0, 6},  {18, 0, 7},  {9, 2, 8},
                          {4, 0, 9},   {4, 1, 10},  {7, 0, 10},  {6, 0, 10},  {6, 1, 11},  {11, 5, 11},
                          {8, 2, 11},  {8, 3, 14},  {12, 0, 12}, {5, 1, 12},  {13, 1, 12}, {16, 4, 13},
                          {10, 2, 13}, {10, 3, 16}, {10, 4, 16}, {10, 5, 13}, {15, 0, 15}, {17, 0, 17}};
    for (const Case& c : cases) {
        EXPECT_EQ(seeker_model_row(c.kind, c.sub), c.row) << c.kind << "/" << c.sub;
    }
    // seeker_zoom(5) is the 640 used as the stand-off distance in the next test.
    EXPECT_EQ(seeker_zoom(5), 640);
    EXPECT_EQ(seeker_zoom(6), 80);
    EXPECT_EQ(seeker_zoom(12), 1920);
}

TEST_F(PagesTest, TheSeekerCameraStandsZoomFeetBackAlongTheLineOfSight)
{
    // The target point is (500000, 0, 300000) and the seeker point is 30,000 ft west, 40,000 ft
    // south and 4,000 ft up. That gives a 3 : 4 horizontal line, 50,000 ft long, climbing 4,000
    // ft.
    seeker_target = {2, 4, 500000, 300000, 0, 500000 - 30000, -4000, 300000 - 40000};
    set_seeker_camera(640);
    EXPECT_EQ(view_centre_row, 120);
    const double dx = 500000.0 - view_camera.x, dy = 0.0 - view_camera.y, dz = 300000.0 - view_camera.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 640, 3);
    // Along the line from the seeker: 3 : 4 across, and as steep.
    EXPECT_NEAR(dx / dz, 0.75, 0.01);
    EXPECT_NEAR(dy / std::sqrt(dx * dx + dz * dz), 4000 / 50000.0, 0.01);
    // The target point lies on the camera's axis: the picture's centre, moved into the
    // display, lands on (cx, 178).
    const CellDrawContext& c = cell_draw_context;
    // The projection is x·200 / z + 160 across and y·200 / z + 120 down, shifted to the display
    // centre (CX, 178). Both offsets must project to zero for the target to land on the crosshair.
    EXPECT_NEAR(c.origin_z, 640 * 64, 256);
    EXPECT_EQ(c.origin_x * 200 / c.origin_z + 160 - 160 + DDI_RIGHT_CENTRE_X, DDI_RIGHT_CENTRE_X);
    EXPECT_EQ(c.origin_y * 200 / c.origin_z + 120 - view_centre_row + 178, 178);
    EXPECT_EQ(cell_draw_context.offset_x, 500000 - view_camera.x);
}

class SeekerPageTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // An AGM-65F on the selected station 4, with slot −1 meaning no missile in flight.
        station_weapon_type[4] = WEAPON_AGM65F;
        station_count[4] = 1;
        selected_station = 4;
        seeker_missile_slot = -1;
        // A truss bridge one cell north, locked and ready.
        world_map[cell_offset_of(player_x, player_z + MAP_CELL_FEET)] = '?';
        target_x = player_x + MAP_CELL_FEET / 2;
        // The next cell north of the player's cell, then half a cell in: the bridge cell's centre.
        target_z = (player_z / MAP_CELL_FEET + 1) * MAP_CELL_FEET + MAP_CELL_FEET / 2;
        target_y = 0;
        target_type = 0;
        target_object = 0;
        target_range = 12160;
        target_locked = target_in_cone = 1;
        launch_ready = 1;
        view_mode = VIEW_COCKPIT;
        cockpit_panel_shown = 1;
    }
    // Reads the same box row by row, so two pictures compare pixel for pixel.
    std::vector<uint8_t> display_pixels()
    {
        std::vector<uint8_t> p;
        for (int y = 154; y <= 200; ++y) {
            for (int x = CX - 25; x <= CX + 25; ++x) {
                p.push_back(px(back_page, x, y));
            }
        }
        return p;
    }
    std::vector<uint8_t> seeker_picture()
    {
        // The view camera is set up before every draw, so each picture depends only on the current
        // state.
        set_up_view_camera();
        clear_display();
        draw_seeker_page(DDI_RIGHT);
        return display_pixels();
    }
};

TEST_F(SeekerPageTest, TheSeekerDrawsTheLockedObjectIntoTheDisplay)
{
    const std::vector<uint8_t> whole = seeker_picture();
    // The draw leaves the display viewport switched off.
    EXPECT_EQ(ddi_viewport_active, 0);
    int model = 0;
    for (uint8_t p : whole) {
        model += p == COLOUR_DISPLAY_DIM;
    }
    // More than 20 dim pixels shows the model was drawn.
    EXPECT_GT(model, 20);
    EXPECT_TRUE(text_at(back_page, CX - 25, 200, " 2 NM"));
    EXPECT_TRUE(bright(CX - 20, 178) && bright(CX, 158) && !bright(CX, 178));   // the open crosshair

    // The destroyed bridge is drawn broken.
    world_map[destroyed_bits_offset(cell_offset_of(target_x, target_z))] = 1;
    // Clearing the destroyed bit gives back exactly the first picture, so nothing carries over
    // between draws.
    EXPECT_NE(seeker_picture(), whole);
    world_map[destroyed_bits_offset(cell_offset_of(target_x, target_z))] = 0;
    EXPECT_EQ(seeker_picture(), whole);

    // Not ready, or another weapon: only the frame stays.
    launch_ready = 0;
    seeker_picture();
    EXPECT_TRUE(empty_display());
    launch_ready = 1;
    selected_station = 0;
    seeker_picture();
    EXPECT_TRUE(empty_display());
    // A missile in flight: the page follows it.
    selected_station = 4;
    launch_ready = 0;
    // With a missile in its slot, launch_ready = 0 no longer blanks the page. The range is read
    // from the slot's target_distance (6,080 ft, 1 NM), and the seeker origin follows the missile.
    seeker_missile_slot = 3;
    player_missile_slots.target[3] = 1;
    player_missile_slots.x[3] = player_x;
    player_missile_slots.y[3] = -3000;
    player_missile_slots.z[3] = player_z + 6000;
    player_missile_slots.target_x[3] = target_x;
    player_missile_slots.target_z[3] = target_z;
    player_missile_slots.target_type[3] = 0;
    player_missile_slots.target_object[3] = 0;
    player_missile_slots.target_distance[3] = 6080;
    seeker_picture();
    EXPECT_TRUE(text_at(back_page, CX - 25, 200, " 1 NM"));
    EXPECT_EQ(seeker_target.origin_z, player_z + 6000);
}

}   // namespace
