// The per-frame projectile update: the SAM's life and its hit, gun rounds against the
// computer-flown aircraft, a bomb's fall and impact, and the explosion and smoke tables.
// The camera is left zeroed, so nothing reaches the screen and only the simulation is seen.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "sound/sound_system.h"
#include "sound/timer_hook.h"

namespace {

class ProjectileTest : public ::testing::Test {
protected:
    // A fresh machine (the frames read the keys) and silent sound: the radio lines only queue.
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        reset_projectile_state();
        // The player far away from everything fired in these tests.
        player_x = 500000;
        player_y = -20000;
        player_z = 500000;
        game_ticks = 10000;
        frame_ticks = frame_clock_ticks = 8;
        game_srand(1);
    }
    // The state is left as a test finds it, the machine stopped.
    void TearDown() override
    {
        reset_projectile_state();
        machine_stop();
    }
    static void reset_projectile_state()
    {
        reset_sound_system_state();
        reset_weapon_records();
        reset_player_aircraft_state();
        clear_system_damage();
        reset_trail_puff_ring();
        std::memset(world_map, 0, sizeof world_map);
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        std::memset(station_weapon_type, 0, sizeof station_weapon_type);
        radio_queue = RadioMessageQueue{};
        reset_camera_state();   // the cockpit view; the camera zeroed
        no_damage = 0;
        fire_pressed = 0;
        mission_target_cell = 0;
        waypoint_count = 0;
        reset_frame_time();
    }
    // A frame of frame_ticks ending ticks_later than the last.
    static void frame(uint32_t ticks_later = 0)
    {
        game_ticks += ticks_later;
        last_frame_tick = game_ticks;
        update_and_draw_projectiles();
    }
    // A gun round in slot i, fired now at (0, -1000, z) heading north, level.
    static void fire_round(int i, int32_t z)
    {
        GunRoundSlot& g = gun_round_slots;
        g.fire_tick[i] = game_ticks;
        g.x[i] = 0;
        g.y[i] = -1000;
        g.z[i] = z;
        g.heading[i] = 0;
        g.pitch[i] = 0;
    }
    static void place_aircraft(int k, int32_t z)
    {
        ai_aircraft[k].active = 1;
        ai_aircraft[k].x = 0;
        ai_aircraft[k].y = -1000;
        ai_aircraft[k].z = z;
    }
    static void launch_sam(int32_t active, uint32_t launch_tick, int32_t speed)
    {
        sam_missile = SamMissile{};
        sam_missile.y = -1000;
        sam_missile.active = active;
        sam_missile.launch_tick = launch_tick;
        sam_missile.speed = speed;
    }
};

TEST_F(ProjectileTest, SamAcceleratesAndMovesAlongItsHeading)
{
    player_x = 0;
    player_y = -1000;
    player_z = 20000;   // dead ahead: stays in the cone, no turn
    launch_sam(1, game_ticks, 1000);
    frame();
    // 1000 + 8*200/128 = 1012 ft/s; 1012 * 8/128 ft = 63.25 ft, truncated.
    EXPECT_EQ(sam_missile.speed, 1012);
    EXPECT_EQ(sam_missile.z, 63);
    EXPECT_EQ(sam_missile.x, 0);
    EXPECT_EQ(sam_missile.y, -1000);
    EXPECT_EQ(sam_missile.heading, 0);
    // Capped at 2,657 ft/s.
    launch_sam(1, game_ticks, 2650);
    frame();
    EXPECT_EQ(sam_missile.speed, 2657);
    EXPECT_EQ(sam_missile.z, 2657 / 16);
}

TEST_F(ProjectileTest, SamLivesWhileGuidedAndRunsOut1280TicksAfterLosingThePlayer)
{
    player_x = 0;
    player_y = -1000;
    player_z = 200000;
    // Guided, launched long ago: never times out while the player stays in the cone.
    launch_sam(1, 1, 1000);
    frame(100000);
    EXPECT_EQ(sam_missile.active, 1);
    EXPECT_EQ(sam_missile.launch_tick, 1u);
    // The player behind it: guidance is lost and the run-out starts now.
    player_z = -200000;
    launch_sam(1, 1, 1000);
    frame();
    const uint32_t lost = game_ticks;
    EXPECT_EQ(sam_missile.active, 0);
    EXPECT_EQ(sam_missile.launch_tick, lost);
    game_ticks = lost + 1280;
    const int32_t z = sam_missile.z;
    frame();
    EXPECT_EQ(sam_missile.launch_tick, lost);   // still flying at 1,280 ticks
    EXPECT_GT(sam_missile.z, z);
    game_ticks = lost + 1281;
    const int32_t z_end = sam_missile.z;
    frame();
    EXPECT_EQ(sam_missile.launch_tick, 0u);
    EXPECT_EQ(sam_missile.z, z_end);   // ended before moving
}

TEST_F(ProjectileTest, SamHitsThePlayerUnlessNoDamage)
{
    for (int32_t nd : {0, 1}) {
        SCOPED_TRACE(nd);
        reset_weapon_records();
        clear_system_damage();
        no_damage = nd;
        player_x = 0;
        player_y = -1000;
        player_z = 100;
        launch_sam(1, game_ticks, 2657);   // 166 ft this frame: passes the player
        frame();
        if (nd == 0) {
            EXPECT_EQ(sam_missile.active, 0);
            EXPECT_EQ(sam_missile.launch_tick, 0u);
            EXPECT_EQ(explosion_slots.tick[0], game_ticks);
            EXPECT_EQ(explosion_slots.z[0], sam_missile.z);
        } else {
            EXPECT_EQ(sam_missile.active, 1);
            EXPECT_EQ(sam_missile.launch_tick, game_ticks);
            EXPECT_EQ(explosion_slots.tick[0], 0u);
        }
    }
}

TEST_F(ProjectileTest, ThreeGunHitsDestroyAnAircraft)
{
    struct Case {
        int k;
        int32_t start_damage;   // 2: a missile already failed its chance
        int hits_to_destroy;
    } cases[] = {{3, 0, 3}, {2, 2, 1}, {0, 0, 3}, {1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        SetUp();
        place_aircraft(c.k, 100);
        ai_aircraft[c.k].damage_state = c.start_damage;
        target_locked = 1;
        locked_aircraft = c.k;
        for (int hit = 1; hit <= c.hits_to_destroy; ++hit) {
            fire_round(0, 0);
            frame();
            EXPECT_EQ(gun_round_slots.z[0], 256);   // 32 ft a tick
            EXPECT_EQ(ai_aircraft[c.k].damage_state, c.start_damage + hit);
            if (hit < c.hits_to_destroy) {
                EXPECT_EQ(ai_aircraft[c.k].active, 1);
                EXPECT_NE(gun_round_slots.fire_tick[0], 0u);   // a damaging round flies on
                EXPECT_EQ(target_locked, 1);
            }
            game_ticks += 8;
        }
        const uint32_t now = game_ticks - 8;
        EXPECT_EQ(ai_aircraft[c.k].active, 0);
        EXPECT_EQ(ai_aircraft[c.k].hit_tick, now - 65);
        EXPECT_EQ(gun_round_slots.fire_tick[0], 0u);   // the destroying round is spent
        EXPECT_EQ(target_locked, 0);
        if (c.k <= 1) {
            EXPECT_EQ(c.k == 0 ? wingman_0_hit : wingman_1_hit, 1);
            EXPECT_EQ(c.k == 0 ? wingman_0_destroyed : wingman_1_destroyed, 1);
            EXPECT_EQ(wingman_shot_down, 1);
            EXPECT_EQ(air_kills, 0);
            EXPECT_EQ(radio_request_id, RADIO_BOOM);
        } else {
            EXPECT_EQ(bandit_shot_down, 1);
            EXPECT_EQ(air_points, 300);
            EXPECT_EQ(air_kills, 1);
            EXPECT_EQ(wingman_shot_down, 0);
        }
        // A further round passes the wreck untouched.
        fire_round(0, 0);
        frame();
        EXPECT_EQ(ai_aircraft[c.k].damage_state, c.start_damage + c.hits_to_destroy);
        EXPECT_EQ(air_kills, c.k <= 1 ? 0 : 1);
    }
}

TEST_F(ProjectileTest, WingmanRadioOnEachGunHit)
{
    place_aircraft(0, 100);
    fire_round(0, 0);
    frame();
    EXPECT_EQ(radio_request_id, RADIO_STOP_SHOOTING);
    EXPECT_EQ(wingman_0_hit, 1);
    fire_round(0, 0);
    frame();
    EXPECT_EQ(radio_request_id, RADIO_GET_YOU);
    // Wingman 1 answers the second hit differently; a destroyed bandit with a wingman
    // alive draws the record's own call.
    SetUp();
    place_aircraft(1, 100);
    ai_aircraft[1].damage_state = 1;
    fire_round(0, 0);
    frame();
    EXPECT_EQ(radio_request_id, RADIO_WHOSE_SIDE);
    ai_aircraft[1].x = 90000;   // out of the line of fire, still alive
    for (int k : {3, 2}) {
        radio_queue = RadioMessageQueue{};
        place_aircraft(k, 100);
        ai_aircraft[k].damage_state = 2;
        fire_round(0, 0);
        frame();
        EXPECT_EQ(radio_request_id, k == 3 ? RADIO_GOT_EM : RADIO_ON_THE_MONEY) << k;
    }
}

TEST_F(ProjectileTest, OneRoundDamagesEveryAircraftOnItsPathButStopsAtAKill)
{
    // Both on the path of this frame's 256 ft: a damaging hit lets the round go on.
    place_aircraft(2, 100);
    place_aircraft(3, 200);
    fire_round(0, 0);
    frame();
    EXPECT_EQ(ai_aircraft[2].damage_state, 1);
    EXPECT_EQ(ai_aircraft[3].damage_state, 1);
    // The first one destroyed: the round is spent and the second is untouched.
    ai_aircraft[2].damage_state = 2;
    ai_aircraft[3].damage_state = 0;
    fire_round(0, 0);
    frame();
    EXPECT_EQ(ai_aircraft[2].active, 0);
    EXPECT_EQ(ai_aircraft[3].damage_state, 0);
    EXPECT_EQ(ai_aircraft[3].active, 1);
}

TEST_F(ProjectileTest, GunRoundLifetimeAndGround)
{
    fire_round(0, 0);
    fire_round(1, 0);
    gun_round_slots.fire_tick[0] = game_ticks - 256;   // still flying
    gun_round_slots.fire_tick[1] = game_ticks - 257;   // ended before moving
    frame();
    EXPECT_NE(gun_round_slots.fire_tick[0], 0u);
    EXPECT_EQ(gun_round_slots.z[0], 256);
    EXPECT_EQ(gun_round_slots.fire_tick[1], 0u);
    EXPECT_EQ(gun_round_slots.z[1], 0);
    // Below the ground: freed.
    fire_round(2, 0);
    gun_round_slots.y[2] = 50;
    frame();
    EXPECT_EQ(gun_round_slots.fire_tick[2], 0u);
}

TEST_F(ProjectileTest, RocketPassesThroughAnAircraftHarmlessly)
{
    place_aircraft(2, 100);
    RocketSlot& r = rocket_slots;
    r.fire_tick[0] = game_ticks;
    r.y[0] = -1000;
    r.speed[0] = 3000;
    frame();
    EXPECT_EQ(r.speed[0], 3000);   // capped
    EXPECT_EQ(r.z[0], 3000 * 8 / 128);
    EXPECT_NE(r.fire_tick[0], 0u);
    EXPECT_EQ(ai_aircraft[2].damage_state, 0);
    EXPECT_EQ(ai_aircraft[2].active, 1);
}

TEST_F(ProjectileTest, BombFallsUnderGravity)
{
    BombSlot& b = bomb_slots;
    b.release_tick[0] = game_ticks;
    b.x[0] = 1000;
    b.y[0] = -1000;
    b.z[0] = 1000;
    b.vx[0] = 100;
    b.vy[0] = 0;
    b.vz[0] = 0;
    frame();
    EXPECT_EQ(b.vy[0], 2);   // 8 * 515 >> 11
    EXPECT_EQ(b.y[0], -1000);
    EXPECT_EQ(b.x[0], 1006);   // 800 >> 7, the 32/128 ft left over kept for the next frame
    // The fractions of a foot that the shifts drop add up over the frames.
    int64_t fallen = 2 * 8;
    for (int f = 2; f <= 16; ++f) {
        fallen += 2 * f * 8;
        frame(8);
        ASSERT_EQ(b.y[0], -1000 + (fallen >> 7)) << "frame " << f;
    }
    EXPECT_EQ(b.vy[0], 32);   // 32 ft/s after 16 frames of 8 ticks
    EXPECT_EQ(b.y[0], -983);
    EXPECT_EQ(b.x[0], 1000 + 16 * 800 / 128);
    EXPECT_EQ(b.z[0], 1000);
    EXPECT_NE(b.release_tick[0], 0u);
}

// At 60 frames a second a frame is 2 or 3 ticks, whose t × 515 >> 11 alone is 0: what the shift
// drops is carried, so the bomb still gains 32 ft/s in a second and falls the 16 ft of it.
TEST_F(ProjectileTest, ABombFallsAtGravityAlsoInShortFrames)
{
    BombSlot& b = bomb_slots;
    b.release_tick[0] = game_ticks;
    b.y[0] = -5000;
    b.vy[0] = 0;
    int32_t ticks = 0;
    for (int f = 0; f < 60; ++f) {
        frame_ticks = ((f + 1) * 128) / 60 - (f * 128) / 60;   // 128 ticks in 60 frames, 2 or 3 each
        ticks += frame_ticks;
        frame(frame_ticks);
    }
    ASSERT_EQ(ticks, 128);
    EXPECT_EQ(b.vy[0], 32);   // 128 × 515 >> 11
    EXPECT_GE(b.y[0], -5000 + 14);
    EXPECT_LE(b.y[0], -5000 + 17);
}

TEST_F(ProjectileTest, BombImpactDestroysAndMarksTheTargetWithSmoke)
{
    const int32_t cell = cell_code_offset(5, 5);
    world_map[cell] = '?';
    const int32_t cx = 5 * MAP_CELL_FEET + 4096, cz = 5 * MAP_CELL_FEET + 4096;
    struct Case {
        int32_t x;
        bool destroyed;
    } cases[] = {{cx, true}, {cx + 2000, false}};   // inside, outside the hit box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        reset_weapon_records();
        world_map[destroyed_bits_offset(cell)] = 0;
        BombSlot& b = bomb_slots;
        b.release_tick[3] = game_ticks;
        b.x[3] = c.x;
        b.y[3] = -1;
        b.z[3] = cz;
        b.vy[3] = 200;   // 202 ft/s after gravity: 12 ft down this frame, 11 ft below
        frame();
        EXPECT_EQ(b.release_tick[3], 0u);
        EXPECT_EQ(explosion_slots.tick[0], game_ticks);
        EXPECT_EQ(explosion_slots.x[0], c.x);
        EXPECT_EQ(explosion_slots.y[0], 0);
        EXPECT_EQ(explosion_slots.z[0], cz);
        EXPECT_EQ(world_map[destroyed_bits_offset(cell)], c.destroyed ? 1 : 0);
        EXPECT_EQ(smoke_slots.tick[0], c.destroyed ? game_ticks.load() : 0u);
        EXPECT_EQ(ground_kills, c.destroyed ? 1 : 0);
        EXPECT_EQ(ground_points, c.destroyed ? 200 : 0);
        if (c.destroyed) {
            EXPECT_EQ(smoke_slots.x[0], cx);
            EXPECT_EQ(smoke_slots.y[0], 0);
            EXPECT_EQ(smoke_slots.z[0], cz);
        }
    }
}

TEST_F(ProjectileTest, ExplosionsLast256TicksAndSmokeNeverExpires)
{
    explosion_slots.tick[0] = game_ticks - 256;
    explosion_slots.tick[1] = game_ticks - 257;
    smoke_slots.tick[0] = 1;
    frame();
    EXPECT_EQ(explosion_slots.tick[0], game_ticks - 256);
    EXPECT_EQ(explosion_slots.tick[1], 0u);
    frame(1000000);
    EXPECT_EQ(smoke_slots.tick[0], 1u);
}

TEST_F(ProjectileTest, GunRoundDotsLiveSpentNearAndFar)
{
    // The eye at the origin looking north, level: a point ahead on the axis lands on the
    // view centre (160, 120).
    view_camera.right_q10[0] = view_camera.down_q10[1] = view_camera.forward_q10[2] = 1024;
    const int32_t saved_centre_row = view_centre_row;
    view_centre_row = 120;
    set_active_page(0);
    set_clip_rect(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1);
    auto clear = [] {
        set_color(0);
        for (int x = 158; x <= 162; ++x) {
            for (int y = 118; y <= 122; ++y) {
                draw_point(x, y);
            }
        }
    };
    struct Dot {
        int x, y, colour;
    };
    struct Case {
        int32_t z;       // start; the round moves 256 ft this frame
        bool destroys;   // an aircraft on the path is finished off by this round
        std::vector<Dot> dots;
    } cases[] = {
        {1000, false, {{160, 120, 117}, {161, 121, 115}, {160, 121, 119}, {159, 119, 0}}},
        {5000, false, {{160, 120, 117}, {161, 121, 0}, {160, 121, 0}}},   // beyond 4,096 ft
        {1000, true, {{161, 121, 55}, {159, 119, 55}, {160, 121, 55}, {161, 119, 55}, {160, 120, 55}}},
        {5000, true, {{161, 121, 55}, {159, 119, 0}, {160, 120, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.destroys);
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        clear();
        if (c.destroys) {
            ai_aircraft[2].active = 1;
            ai_aircraft[2].z = c.z + 100;
            ai_aircraft[2].damage_state = 2;
        }
        GunRoundSlot& g = gun_round_slots;
        g.fire_tick[0] = game_ticks;
        g.x[0] = g.y[0] = 0;
        g.z[0] = c.z;
        g.heading[0] = g.pitch[0] = 0;
        frame();
        EXPECT_EQ(g.fire_tick[0] == 0, c.destroys);
        for (const Dot& d : c.dots) {
            EXPECT_EQ(read_pixel(d.x, d.y), d.colour) << d.x << "," << d.y;
        }
    }
    clear();
    view_centre_row = saved_centre_row;
}

}   // namespace
