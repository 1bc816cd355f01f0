// Weapons: the air hit test, ground impacts on a small map, the explosion table, player
// damage, the seeker cone, steering, weapon release and the radar's auto-lock.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/designation.h"
#include "core/game_rand.h"
#include "core/guidance.h"
#include "core/impacts.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_damage.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/weapon_explosion_frames.h"
#include "core/weapon_records.h"
#include "core/weapon_release.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "sound/timer_hook.h"
#include "tests/core/weapons_fixture.h"

namespace {

TEST_F(WeaponsTest, HitTestNeedsACrossingAndA30FootWindow)
{
    // Flying north past a target at (0, 0, 1000): old z 990, new z 1010.
    struct Case {
        int32_t old_x, old_z, new_x, new_z, target_x;
        int32_t hit;
    } cases[] = {
        {29, 990, 29, 1010, 0, 1},   // 29 ft off: hit
        {30, 990, 30, 1010, 0, 0},   // 30 ft off: miss
        {-29, 990, -29, 1010, 0, 1},
        {0, 980, 0, 999, 0, 0},   // never crossed: miss however close
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectile_hits_point(c.old_x, 0, c.old_z, c.new_x, 0, c.new_z, 0, 0, c.target_x, 0, 1000), c.hit)
            << c.old_x << " " << c.new_z;
    }
    // Far apart on the other axes, crossing one plane: no overflow, a plain miss.
    EXPECT_EQ(projectile_hits_point(2000000, -100, -1, 2000000, -100, 1, 0, 0, -2000000, 0, 0), 0);
}

TEST_F(WeaponsTest, ExplosionTableOverwritesTheOldestAndSmokeNeverExpires)
{
    for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
        game_ticks = 100 + (i == 5 || i == 9 ? 0 : i + 10);
        add_explosion(i, 0, 0);
    }
    game_ticks = 500;
    add_explosion(77, 0, 0);
    EXPECT_EQ(explosion_slots.x[5], 77);   // the smallest tick, lowest index among equals
    EXPECT_EQ(explosion_slots.x[9], 9);
    add_smoke_puff(1, 2, 3);
    EXPECT_EQ(smoke_slots.tick[0], 500u);
    // Frames stay within 1..12 whatever tick a slot holds.
    EXPECT_EQ(explosion_frame(0), explosion_frame(1));
    EXPECT_EQ(explosion_frame(99), explosion_frame(12));
}

TEST_F(WeaponsTest, ExplosionFramesUseTheirColours)
{
    const int32_t smoke_pixels[6] = {691, 606, 419, 270, 262, 128};
    for (int n = 1; n <= EXPLOSION_FRAME_COUNT; ++n) {
        const uint8_t* f = explosion_frame(n);
        int32_t coloured = 0;
        for (int i = 0; i < EXPLOSION_FRAME_BYTES; ++i) {
            const uint8_t c = f[i];
            if (c == 0) {
                continue;
            }
            ++coloured;
            if (n <= 6) {
                EXPECT_TRUE(c >= 114 && c <= 119) << n;
            } else {
                EXPECT_TRUE(c == 54 || c == 56 || c == 59) << n;
            }
        }
        if (n > 6) {
            EXPECT_EQ(coloured, smoke_pixels[n - 7]) << n;
        } else {
            EXPECT_GT(coloured, 50) << n;
        }
    }
}

TEST_F(WeaponsTest, GroundImpactDestroysScoresAndKeepsTheThreatListInStep)
{
    // A SAM site at cell (10, 20) whose SAM is in flight, and a radar site elsewhere.
    const int32_t sam = put_cell(10, 20, 'Y');
    put_cell(30, 40, 'O');
    mission_target_cell = sam;
    sam_missile.launch_tick = 9000;
    sam_missile.active = 1;
    sam_launch_cell = sam;
    rebuild_ground_threats();
    ASSERT_EQ(ground_threat_count, 2);
    // Straight down onto the cell centre.
    const int32_t x = 10 * MAP_CELL_FEET + 4096, z = 20 * MAP_CELL_FEET + 4096;
    apply_ground_impact(x, -100, z, x, 10, z, 100, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(world_map[destroyed_bits_offset(sam)], 1);
    EXPECT_EQ(ground_kills, 1);
    EXPECT_EQ(target_points, 500);
    EXPECT_EQ(sam_missile.launch_tick, 0u);
    EXPECT_EQ(sam_site_hit, 1);
    EXPECT_EQ(ground_threat_count, 1);
    EXPECT_EQ(smoke_slots.tick[0], 10000u);
    EXPECT_EQ(explosion_slots.y[0], 0);
    // Again: already destroyed, nothing more to score.
    apply_ground_impact(x, -100, z, x, 10, z, 100, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(ground_kills, 1);
}

TEST_F(WeaponsTest, GroundImpactCasesWithoutADestroyedObject)
{
    const int32_t bridge = put_cell(5, 5, '?');
    const int32_t bx = 5 * MAP_CELL_FEET + 4096, bz = 5 * MAP_CELL_FEET + 4096;
    // A roll above the chance: explosion only.
    next_roll_is(91);
    apply_ground_impact(bx, -10, bz, bx, 10, bz, 90, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(world_map[destroyed_bits_offset(bridge)], 0);
    EXPECT_NE(explosion_slots.tick[0], 0u);
    // On the edge of the box (x max 100): a miss.
    apply_ground_impact(bx + 100, -10, bz, bx + 100, 10, bz, 100, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(world_map[destroyed_bits_offset(bridge)], 0);
    // Just inside: a bridge elsewhere than the target scores 200, an AI impact nothing.
    apply_ground_impact(bx + 99, -10, bz, bx + 99, 10, bz, 100, 0, 2);
    EXPECT_EQ(world_map[destroyed_bits_offset(bridge)], 1);
    EXPECT_EQ(ground_kills, 0);
    const int32_t other = put_cell(7, 5, '@');
    apply_ground_impact(bx + 2 * MAP_CELL_FEET, -10, bz, bx + 2 * MAP_CELL_FEET, 10, bz, 100, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(world_map[destroyed_bits_offset(other)], 1);
    EXPECT_EQ(ground_points, 200);
    // An impact point far off the map (a nearly level path) explodes at the projectile.
    reset_weapon_records();
    apply_ground_impact(0, 1, 0, 5000000, 2, 5000000, 100, 1, FIRED_BY_PLAYER);
    EXPECT_EQ(explosion_slots.x[0], 5000000);
    EXPECT_EQ(ground_kills, 0);
}

TEST_F(WeaponsTest, PlayerDamageSlidesToTheNextWorkingSystem)
{
    // n = 9 from clean: only the hydraulic leak.
    for (uint32_t seed = 0;; ++seed) {
        game_srand(seed);
        if (game_rand() % 11 == 9) {
            game_srand(seed);
            break;
        }
    }
    damage_player_aircraft();
    EXPECT_EQ(hydraulic_leak, 1);
    EXPECT_EQ(roll_control_damaged + engine1_failed + fire_spread, 0);
    // Controls, engines and fires failed, n = 0: slides to the spreading fire.
    clear_system_damage();
    roll_control_damaged = pitch_control_damaged = rudder_damaged = 1;
    engine1_failed = engine2_failed = engine1_fire = engine2_fire = 1;
    throttle_left = 80;
    for (uint32_t seed = 0;; ++seed) {
        game_srand(seed);
        if (game_rand() % 11 == 0) {
            game_srand(seed);
            break;
        }
    }
    damage_player_aircraft();
    EXPECT_EQ(fire_spread, 1);
    EXPECT_EQ(throttle_left, 0);
    // Everything failed: lost.
    fire_spread = delayed_loss_damage = hydraulic_leak = 1;
    damage_player_aircraft();
    EXPECT_EQ(out_of_control, 1);
    EXPECT_EQ(aircraft_lost_tick, 10000u - 65);
    // No damage: nothing changes.
    clear_system_damage();
    out_of_control = 0;
    no_damage = 1;
    damage_player_aircraft();
    EXPECT_EQ(out_of_control + roll_control_damaged + hydraulic_leak, 0);
}

TEST_F(WeaponsTest, SeekerConeBoundaryAndSteering)
{
    // Heading north, level: X = dx, Z = dz.
    EXPECT_EQ(point_in_seeker_cone(795, 0, 1000, 0, 0, 0, 0, 0), 1);   // sx 159
    EXPECT_EQ(point_in_seeker_cone(800, 0, 1000, 0, 0, 0, 0, 0), 0);   // sx 160
    EXPECT_EQ(point_in_seeker_cone(-795, 0, 1000, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(point_in_seeker_cone(0, 0, 1, 0, 0, 0, 0, 0), 0);      // depth 1
    EXPECT_EQ(point_in_seeker_cone(0, 0, -500, 0, 0, 0, 0, 0), 0);   // behind
    // Two seconds after launch, sx = 10 turns the heading by 512 in one frame.
    PlayerMissileSlot& m = player_missile_slots;
    m.launch_tick[3] = game_ticks - 300;
    m.target[3] = 1;
    m.kind[3] = WEAPON_AGM65F;
    m.target_x[3] = 50;
    m.target_z[3] = 1000;
    steer_player_missile(3);
    EXPECT_EQ(m.heading[3], 512);
    EXPECT_EQ(m.target_distance[3], 1001);
    // At age 128 with t = 8, the ramp.
    m.heading[3] = 0;
    m.launch_tick[3] = game_ticks - 128;
    steer_player_missile(3);
    EXPECT_EQ(m.heading[3], ((10 * 32768) / 160) * 8 >> 7);
    // The target leaves the cone: the slot is freed with an explosion.
    seeker_missile_slot = 3;
    m.target_x[3] = 5000;
    steer_player_missile(3);
    EXPECT_EQ(m.launch_tick[3], 0u);
    EXPECT_EQ(m.target[3], 0);
    EXPECT_EQ(seeker_missile_slot, -1);
    EXPECT_NE(explosion_slots.tick[0], 0u);
    // The radar missile waits for launch_ready.
    m.launch_tick[4] = game_ticks - 300;
    m.target[4] = 2 + 2;
    m.kind[4] = WEAPON_AIM7M;
    ai_aircraft[2].x = 50;
    ai_aircraft[2].z = 1000;
    launch_ready = 0;
    steer_player_missile(4);
    EXPECT_EQ(m.heading[4], 0);
    launch_ready = 1;
    steer_player_missile(4);
    EXPECT_EQ(m.heading[4], 512);
}

TEST_F(WeaponsTest, GunFiresAtMostOncePer16TicksAndNeedsAFreeSlot)
{
    station_weapon_type[0] = WEAPON_M61_GUN;
    station_count[0] = 540;
    selected_station = 0;
    fire_pressed = 1;
    last_shot_tick = 0;
    release_weapons();
    EXPECT_EQ(gun_round_slots.fire_tick[0], 10000u);
    EXPECT_EQ(station_count[0], 539);
    game_ticks = 10016;   // not more than 16 ticks later
    release_weapons();
    EXPECT_EQ(gun_round_slots.fire_tick[1], 0u);
    game_ticks = 10017;
    release_weapons();
    EXPECT_EQ(gun_round_slots.fire_tick[1], 10017u);
    // Every slot busy: the shot time moves on, nothing is fired or counted.
    for (uint32_t& tick : gun_round_slots.fire_tick) {
        tick = 1;
    }
    game_ticks = 10100;
    release_weapons();
    EXPECT_EQ(last_shot_tick, 10100u);
    EXPECT_EQ(station_count[0], 538);
}

TEST_F(WeaponsTest, MissileTakesItsLaunchParametersOnlyWhenReady)
{
    station_weapon_type[5] = WEAPON_AIM9M;
    station_count[5] = 2;
    selected_station = 5;
    fire_pressed = 1;
    airspeed = 600;
    locked_aircraft = 3;
    launch_ready = 1;
    target_range = 20000;
    release_weapons();
    const PlayerMissileSlot& m = player_missile_slots;
    EXPECT_EQ(m.target[0], 3 + 2);
    EXPECT_EQ(m.max_speed[0], 4252);
    EXPECT_EQ(m.hit_chance[0], 75);
    EXPECT_EQ(m.target_distance[0], 20000);
    EXPECT_EQ(launch_side_offset, 0);   // station 5: on the centre line
    EXPECT_EQ(launch_costs, -50);
    launch_ready = 0;
    release_weapons();
    EXPECT_EQ(m.target[1], 0);
    EXPECT_EQ(m.max_speed[1], 2657);
    EXPECT_EQ(m.hit_chance[1], 0);
    EXPECT_EQ(station_count[5], 0);
}

TEST_F(WeaponsTest, ABombLeavesWithTheAircraftsVelocityItsFallRoundedDown)
{
    // 500 ft/s heading north at 10 degrees up and down: the downward speed is
    // −(sin pitch × v) >> 14, negated before the shift.
    struct Case {
        int32_t sin_pitch, vy, vz;
    } cases[] = {{2845, -87, 492}, {-2845, 86, 492}, {0, 0, 500}};
    station_weapon_type[2] = WEAPON_MK82;
    station_count[2] = 3;
    selected_station = 2;
    airspeed = 500;
    sin_heading = 0;
    cos_heading = 16384;
    for (const Case& c : cases) {
        sin_pitch = c.sin_pitch;
        cos_pitch = c.sin_pitch == 0 ? 16384 : 16135;
        fire_pressed = 1;
        const int slot = first_free_slot(bomb_slots.release_tick);
        release_weapons();
        EXPECT_EQ(bomb_slots.vy[slot], c.vy) << c.sin_pitch;
        EXPECT_EQ(bomb_slots.vz[slot], c.vz) << c.sin_pitch;
        EXPECT_EQ(bomb_slots.vx[slot], 0) << c.sin_pitch;
    }
}

TEST_F(WeaponsTest, RadarAutoLocksTheFirstBanditInReach)
{
    lock_class = LOCK_CLASS_AIR;
    ai_aircraft[3].active = 1;
    ai_aircraft[3].distance = 184800;
    ai_aircraft[4].active = 1;
    ai_aircraft[4].distance = 184799;
    ai_aircraft[4].z = 184799;
    update_radar_lock();
    EXPECT_EQ(target_locked, 1);
    EXPECT_EQ(locked_aircraft, 4);
    // The locked aircraft is gone: the lock drops and nothing else is in reach.
    ai_aircraft[4].active = 0;
    update_radar_lock();
    EXPECT_EQ(target_locked, 0);
}

TEST_F(WeaponsTest, ProjectWorldPointFlags)
{
    view_camera = ViewCamera{};
    view_camera.right_q10[0] = view_camera.down_q10[1] = view_camera.forward_q10[2] = 1024;
    view_centre_row = 120;
    view_bottom_row = 239;
    struct Case {
        int32_t x, z, inside, needs_clip;
    } cases[] = {
        {0, -20, 0, 0},       // behind the eye
        {0, 5, 0, 1},         // nearer than the radius
        {0, 1000, 1, 0},      // ahead, on screen
        {2000, 1000, 0, 0},   // off the right edge
    };
    for (const Case& c : cases) {
        project_world_point(c.x, 0, c.z, 9);
        EXPECT_EQ(projected_inside, c.inside) << c.x << " " << c.z;
        EXPECT_EQ(projected_needs_clip, c.needs_clip) << c.x << " " << c.z;
    }
    project_world_point(100, 0, 1000, 9);
    EXPECT_EQ(projected_screen_x, 160 + 20);
    EXPECT_EQ(projected_z, 1000 * 1024);
}

}   // namespace
