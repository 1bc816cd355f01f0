// The world at a replay time: the angle interpolation, the snapshot pair, the slot rule, the
// aircraft, a movie's directives, the camera readout, and the scenery and palette of a
// recording's environment.
#include <vector>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/flight_loop.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "replay/replay_panel.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"
#include "replay/world_rebuild.h"
#include "tests/core/startup_fixture.h"
#include "tests/replay/replay_world_fixture.h"

namespace {

class WorldRebuildTest : public ReplayWorldTest {};

}   // namespace

TEST(InterpolateAngle, TakesTheShortWayOrTheRecordedWrap)
{
    struct Case {
        int16_t a0, a1;
        int32_t wrapped, use_flag;
        uint32_t t0, t1, t;
        int16_t expected;
    };
    const Case cases[] = {
        {30000, -30000, 1, 1, 0, 100, 50, -32768},   // the roll crossed ±32,768
        {30000, -30000, 0, 1, 0, 100, 50, 0},        // it went through 0
        {30000, -30000, 1, 1, 0, 100, 25, 31384},
        {-30000, 30000, 1, 1, 0, 100, 50, -32768},
        {20000, -20000, 0, 0, 0, 100, 50, -32768},   // headings: the short way
        {-20000, 20000, 0, 0, 0, 100, 50, -32768},
        {10000, -30000, 0, 0, 0, 100, 50, -10000},   // only both beyond ±16,384 unwrap
        {20000, -20000, 0, 0, 0, 100, 25, 26384},
        {1234, 5678, 0, 0, 500, 600, 500, 1234},   // at t0: a0
        {1234, 5678, 0, 0, 500, 500, 500, 1234},   // t1 = t0: a divisor of 1
        {100, 200, 0, 0, 0, 3, 2, 166},            // truncated toward zero
        {100, 0, 0, 0, 0, 3, 2, 34},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(interpolate_angle(c.a0, c.a1, c.wrapped, c.use_flag, c.t0, c.t1, c.t), c.expected)
            << c.a0 << " " << c.a1 << " " << c.wrapped << c.use_flag << " t " << c.t;
    }
}

TEST_F(WorldRebuildTest, ThePairIsFoundInRingOrderAndABrokenRingHasNone)
{
    for (int32_t s = 0; s < RECORDER_SLOTS; ++s) {
        snapshot_ring[s].tick = 0;
    }
    // A range that wraps past slot 127: 126, 127, 0, 1 with 2 as the last partner.
    const int32_t slots[] = {126, 127, 0, 1, 2};
    for (int k = 0; k < 5; ++k) {
        snapshot_ring[slots[k]].tick = 1000 + 100 * static_cast<uint32_t>(k);
    }
    first_playable = 126;
    last_playable = 1;
    EXPECT_EQ(find_snapshot_pair(1000), 126);
    EXPECT_EQ(find_snapshot_pair(1199), 127);
    EXPECT_EQ(find_snapshot_pair(1200), 0);
    EXPECT_EQ(find_snapshot_pair(1300), 1);
    EXPECT_EQ(find_snapshot_pair(1399), 1);
    EXPECT_EQ(find_snapshot_pair(999), -1);
    EXPECT_EQ(find_snapshot_pair(1400), -1);   // past the last playable interval
    // Ticks that do not increase: no pair, no drawing, nothing restored.
    for (int32_t s : slots) {
        snapshot_ring[s].tick = 1250;
    }
    player_x = 777;
    EXPECT_EQ(find_snapshot_pair(1250), -1);
    clear_draw_page();
    EXPECT_EQ(rebuild(1250), 0);
    EXPECT_EQ(player_x, 777);
    EXPECT_EQ(count_pixels(0, 319, 0, 239), 0);
    // Ranges outside the ring are bounded, not followed.
    first_playable = 1000;
    last_playable = -5;
    EXPECT_EQ(find_snapshot_pair(1250), -1);
}

TEST_F(WorldRebuildTest, TheSlotRuleShowsEachObjectFromItsStartAtItsPlaceAndLeavesTheRingAsItWas)
{
    two_snapshots();
    // Slot 0: in both, same object: interpolated. Slot 1: only in B, started at 1,040. Slot 2:
    // only in A: gone. Slot 3: a different object in B (started at 1,060): the old one goes at
    // once, the new one comes at its start. Slot 4: in neither.
    A().bomb_tick[0] = B().bomb_tick[0] = 990;
    A().bomb_x[0] = 0;
    B().bomb_x[0] = 1000;
    B().bomb_tick[1] = 1040;
    B().bomb_x[1] = 555;
    A().bomb_tick[2] = 950;
    A().bomb_tick[3] = 960;
    A().bomb_x[3] = -1;
    B().bomb_tick[3] = 1060;
    B().bomb_x[3] = 333;
    bomb_slots.release_tick[4] = 12345;   // whatever the flight left
    const std::vector<FlightSnapshot> ring_before(snapshot_ring, snapshot_ring + RECORDER_SLOTS);

    struct Case {
        uint32_t t;
        uint32_t tick[5];
        int32_t x0, x1, x3;
    };
    const Case cases[] = {
        {1000, {990, 0, 0, 0, 0}, 0, 0, 0},
        {1040, {990, 0, 0, 0, 0}, 400, 0, 0},   // B's start tick itself: not yet
        {1041, {990, 1040, 0, 0, 0}, 410, 555, 0},
        {1061, {990, 1040, 0, 1060, 0}, 610, 555, 333},
        {1099, {990, 1040, 0, 1060, 0}, 990, 555, 333},
    };
    for (const Case& c : cases) {
        clear_draw_page();
        ASSERT_EQ(rebuild(c.t), 1);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(bomb_slots.release_tick[i], c.tick[i]) << "t " << c.t << " slot " << i;
        }
        EXPECT_EQ(bomb_slots.x[0], c.x0) << c.t;
        if (c.tick[1] != 0) {
            EXPECT_EQ(bomb_slots.x[1], c.x1) << c.t;
        }
        if (c.tick[3] != 0) {
            EXPECT_EQ(bomb_slots.x[3], c.x3) << c.t;
        }
    }
    // Rewinding shows the first picture again: the ring is as it was recorded.
    for (int32_t s = 0; s < RECORDER_SLOTS; ++s) {
        ASSERT_EQ(std::memcmp(&snapshot_ring[s], &ring_before[static_cast<size_t>(s)], sizeof(FlightSnapshot)), 0) << s;
    }
    ASSERT_EQ(rebuild(1000), 1);
    EXPECT_EQ(bomb_slots.release_tick[3], 0u);
}

TEST_F(WorldRebuildTest, EveryTableTheSamAndTheAiMissilesFollowTheSlotRule)
{
    two_snapshots();
    B().gun_tick[5] = B().rocket_tick[6] = B().missile_tick[7] = B().chaff_tick[8] = 1010;
    B().flare_tick[9] = B().explosion_tick[10] = B().smoke_tick[11] = B().sam_tick = 1010;
    B().gun_z[5] = B().rocket_z[6] = B().missile_z[7] = B().chaff_z[8] = 42;
    B().flare_z[9] = B().explosion_z[10] = B().smoke_z[11] = B().sam_z = 42;
    A().aircraft[2].missile_tick = B().aircraft[2].missile_tick = 980;
    A().aircraft[2].missile_z = 0;
    B().aircraft[2].missile_z = 100;
    A().rocket_heading[6] = 20000;
    B().rocket_heading[6] = -20000;
    ASSERT_EQ(rebuild(1050), 1);
    EXPECT_EQ(gun_round_slots.fire_tick[5], 1010u);
    EXPECT_EQ(gun_round_slots.z[5], 42);
    EXPECT_EQ(rocket_slots.z[6], 42);
    EXPECT_EQ(player_missile_slots.z[7], 42);
    EXPECT_EQ(chaff_slots.z[8], 42);
    EXPECT_EQ(flare_slots.z[9], 42);
    EXPECT_EQ(explosion_slots.z[10], 42);
    EXPECT_EQ(smoke_slots.z[11], 42);
    EXPECT_EQ(sam_missile.launch_tick, 1010u);
    EXPECT_EQ(sam_missile.z, 42);
    EXPECT_EQ(ai_aircraft[2].missile.launch_tick, 980u);
    EXPECT_EQ(ai_aircraft[2].missile.z, 50);
    EXPECT_EQ(rocket_slots.heading[6], -32768);   // the short way, half-way
}

TEST_F(WorldRebuildTest, TheAircraftAreInterpolatedWithTheirTermsAndAForeignLockIsNoLock)
{
    two_snapshots();
    A().player_roll = 30000;
    B().player_roll = -30000;
    B().player_roll_wrapped = 1;
    A().player_pitch = 1000;
    B().player_pitch = -1000;
    A().player_heading = 20000;
    B().player_heading = -20000;
    A().gear = 1;
    A().afterburner = 100;
    SnapshotAircraft& a = A().aircraft[3];
    SnapshotAircraft& b = B().aircraft[3];
    a.active = 1;
    a.low = 1;
    a.afterburner = 60;
    a.x = 1000;
    b.x = 2000;
    a.roll = 30000;
    b.roll = -30000;   // no wrap flag: through 0
    A().puff_tick[3] = 900;
    A().puff_x[3] = 4444;
    B().puff_tick[3] = 0;
    B().locked_aircraft = 7;
    ASSERT_EQ(rebuild(1050), 1);
    EXPECT_EQ(player_z, 100500);
    EXPECT_EQ(player_roll, -32768);
    EXPECT_EQ(player_pitch, 0);
    EXPECT_EQ(player_heading, -32768);
    EXPECT_EQ(gear_down, 1);
    EXPECT_EQ(afterburner_left, 100);
    EXPECT_EQ(sin_heading, sine_of(player_heading));
    EXPECT_EQ(cos_roll, cosine_of(player_roll));
    const AiAircraftRecord& r = ai_aircraft[3];
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.low, 1);
    EXPECT_EQ(r.afterburner, 60);
    EXPECT_EQ(r.x, 1500);
    EXPECT_EQ(r.roll, 0);
    EXPECT_EQ(r.sin_roll, sine_of(0));
    EXPECT_EQ(r.cos_heading, cosine_of(r.heading));
    // The puffs come from A, not interpolated.
    EXPECT_EQ(trail_puff_ring.birth_tick[3], 900u);
    EXPECT_EQ(trail_puff_ring.x[3], 4444);
    EXPECT_EQ(locked_aircraft, -1);
    // At A's own tick every value is A's.
    ASSERT_EQ(rebuild(1000), 1);
    EXPECT_EQ(player_roll, 30000);
    EXPECT_EQ(player_z, 100000);
    // Positions far outside any map are held where the camera transforms stay exact.
    B().player_x = 2000000000;
    ASSERT_EQ(rebuild(1099), 1);
    EXPECT_EQ(player_x, REPLAY_POSITION_LIMIT);
    // Also from one end of the 32 bits to the other over nearly the whole clock: the value
    // lies at B's end, not wrapped round to the other side.
    A().tick = 1;
    B().tick = 0xFFFFFFF0u;
    snapshot_ring[3].tick = 0xFFFFFFF8u;
    A().player_x = INT32_MIN;
    B().player_x = INT32_MAX;
    A().aircraft[3].z = INT32_MAX;
    B().aircraft[3].z = INT32_MIN;
    ASSERT_EQ(rebuild(0xFFFFFFEFu), 1);
    EXPECT_EQ(player_x, REPLAY_POSITION_LIMIT);
    EXPECT_EQ(ai_aircraft[3].z, -REPLAY_POSITION_LIMIT);
}

TEST_F(WorldRebuildTest, AMovieTakesEachDirectiveOnceAndPlacesTheTowerWhereTheTowerShotBegins)
{
    replay_mode = REPLAY_MOVIE;
    two_snapshots();
    snapshot_ring[4] = snapshot_ring[3];
    snapshot_ring[4].tick = 1300;
    last_playable = 3;
    // The tower shot runs from the start: the first playable snapshot (whose own directive is
    // never used) places the tower although its view does not change.
    A().view = VIEW_TOWER;
    B().view = VIEW_TOWER;
    snapshot_ring[3].view = VIEW_TOWER;
    snapshot_ring[4].view = VIEW_REPLAY_FREE_CAMERA;
    snapshot_ring[4].camera_x = 123;
    snapshot_ring[4].camera_y = -456;
    snapshot_ring[4].camera_z = 789;
    snapshot_ring[4].look_pitch = -1500;
    snapshot_ring[4].look_yaw = 4000;

    ASSERT_EQ(rebuild(1000), 1);
    EXPECT_EQ(view_mode, VIEW_TOWER);
    EXPECT_EQ(last_directive_snapshot, 2);
    const int32_t tower_z = tower_camera_position[2];
    EXPECT_EQ(tower_z, 100000 + ((750 * cosine_of(910)) >> 14));
    // The next interval keeps the tower where it was put.
    ASSERT_EQ(rebuild(1150), 1);
    EXPECT_EQ(view_mode, VIEW_TOWER);
    EXPECT_EQ(tower_camera_position[2], tower_z);
    // A view chosen meanwhile holds until the next directive.
    view_mode = VIEW_ORBIT;
    ASSERT_EQ(rebuild(1160), 1);
    EXPECT_EQ(view_mode, VIEW_ORBIT);
    ASSERT_EQ(rebuild(1250), 1);
    EXPECT_EQ(view_mode, VIEW_REPLAY_FREE_CAMERA);
    EXPECT_EQ(free_camera_x, 123);
    EXPECT_EQ(free_camera_y, -456);
    EXPECT_EQ(free_camera_z, 789);
    EXPECT_EQ(look_pitch, -1500);
    EXPECT_EQ(look_yaw, 4000);
    // A replay with the panel takes no directives.
    replay_mode = REPLAY_LOAD;
    last_directive_snapshot = -1;
    view_mode = VIEW_CHASE;
    ASSERT_EQ(rebuild(1000), 1);
    EXPECT_EQ(view_mode, VIEW_CHASE);
}

TEST_F(WorldRebuildTest, HoldingBackquoteShowsTheFreeCameraAtTheTop)
{
    const auto top_rows = [] {
        std::vector<int> p;
        for (int y = 1; y <= 5; ++y) {
            for (int x = 0; x < 320; ++x) {
                p.push_back(video_page_pixel(back_page, x, y));
            }
        }
        return p;
    };
    two_snapshots();
    clear_draw_page();
    ASSERT_EQ(rebuild(1000), 1);
    EXPECT_EQ(count_pixels(0, 319, 1, 5, 254), 0);
    key_down_table.set(41, 1);
    free_camera_x = -12;
    free_camera_y = -3400;
    free_camera_z = 560000;
    look_pitch = -91;
    look_yaw = 16384;
    ASSERT_EQ(rebuild(1000), 1);
    key_down_table.set(41, 0);
    const std::vector<int> shown = top_rows();
    EXPECT_GT(count_pixels(200, 319, 1, 5, 254), 20);
    // The numbers a movie's directives take, right-aligned over a black band.
    clear_draw_page();
    set_clip_rect(0, 319, 0, 239);
    draw_text_box_right(0, 319, 1, 5, "-12,-3400,560000 P:-91,Y:16384");
    EXPECT_EQ(shown, top_rows());
}

TEST_F(WorldRebuildTest, TheEnvironmentGivesTheMapThePaletteAndTheReplaysOwnDarkening)
{
    std::vector<uint8_t> a(WORLD_MAP_BYTES, 3), p(WORLD_MAP_BYTES, 4);
    write_bytes("ascenery.dat", a);
    write_bytes("pscenery.dat", p);
    const std::vector<uint8_t> pal = read_bytes("colors.pal");
    ASSERT_EQ(pal.size(), 768u);
    struct Case {
        int32_t time, weather;
        uint8_t darkening, map_byte;
        int32_t not_midday;
    };
    const Case cases[] = {
        {1, 1, 36, 3, 1}, {2, 1, 27, 3, 1}, {3, 1, 0, 3, 0}, {4, 2, 27, 4, 1}, {5, 1, 36, 4, 1}, {6, 2, 45, 4, 1},
    };
    for (const Case& c : cases) {
        time_of_day = c.time;
        weather = c.weather;
        set_scenery_and_palette_for_settings();
        EXPECT_EQ(time_of_day_darkening, c.darkening) << c.time;
        EXPECT_EQ(world_map[1000], c.map_byte) << c.time;
        EXPECT_EQ(not_midday, c.not_midday) << c.time;
        for (int i = 110 * 3; i < 120 * 3; ++i) {
            ASSERT_EQ(game_palette[i], pal[i]) << c.time;   // the lights never darken
        }
        // Scenery and cockpit colours darken by the level, the display colours only by 8.
        int darker_cockpit = 0, darker_display = 0;
        for (int i = 120 * 3; i < 240 * 3; ++i) {
            ASSERT_LE(game_palette[i], pal[i]);
            darker_cockpit += game_palette[i] < pal[i];
        }
        for (int i = 240 * 3; i < 768; ++i) {
            ASSERT_LE(game_palette[i], pal[i]);
            darker_display += game_palette[i] < pal[i];
        }
        EXPECT_EQ(darker_cockpit > 0, c.darkening != 0) << c.time;
        EXPECT_EQ(darker_display > 0, c.time != 3) << c.time;
    }
    // At midday: the clear sky is colors.pal's, the overcast one the built-in grey set.
    time_of_day = 3;
    weather = 1;
    set_scenery_and_palette_for_settings();
    EXPECT_EQ(sky_state, 1);
    EXPECT_EQ(std::memcmp(clear_sky_colours, pal.data(), 42), 0);
    EXPECT_EQ(std::memcmp(overcast_sky_colours, OVERCAST_SKY_TABLE, 42), 0);
    weather = 2;
    set_scenery_and_palette_for_settings();
    EXPECT_EQ(sky_state, 2);
    EXPECT_EQ(std::memcmp(clear_sky_colours, HAZY_CLEAR_SKY_TABLE, 42), 0);
    EXPECT_EQ(std::memcmp(game_palette, OVERCAST_SKY_TABLE, 42), 0);
    // Any weather but clear is overcast.
    weather = 9;
    set_scenery_and_palette_for_settings();
    EXPECT_EQ(weather, 2);
}
