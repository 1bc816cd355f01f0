// update_ai_aircraft: target choice, launches, the falling wreck, the pull-up, the warnings
// and the attack legs.
#include "core/ai_aircraft.h"
#include "core/ai_steering.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "replay/flight_recorder.h"
#include "sound/timer_hook.h"
#include "tests/core/ai_fixture.h"

namespace {

using AiSteeringTest = AiTest;

// Altitude is a negative y: -10000 is 10,000 ft up, and the floors tested below sit at -99, -100
// and -101.
constexpr int32_t Y = -10000;

// All five records flying level at 10,000 ft, spread out, the bandits near or far.
void five_flying(bool near)
{
    // Record i is placed 30,000 ft further along x than record i-1, all at the middle in z and at
    // speed 400, so none is near the ground or another record.
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        AiTest::place(i, AiTest::MID + 30000 * i, Y, AiTest::MID, 400);
    }
    // Record 2's stored distance decides near or far. 184,799 is one foot inside the 184,800
    // threshold pinned in CompanyCallWhenBanditsComeNear, and 184,800 is the first value outside
    // it.
    ai_aircraft[2].distance = near ? 184799 : 184800;
}

TEST_F(AiSteeringTest, TargetChoice)
{
    // Each case sets the player's airspeed and all five speeds, then checks the target each record
    // picks after one frame.
    struct Case {
        const char* what;
        bool near;
        int32_t player_speed;
        int32_t speed[5];   // 0: inactive
        // A target is a record index or AI_TARGET_WAYPOINT, AI_TARGET_PLAYER or AI_TARGET_PATROL.
        // -2 leaves that record unchecked; it is used where the record is inactive.
        int32_t expect[5];
    };
    constexpr int32_t W = AI_TARGET_WAYPOINT, P = AI_TARGET_PLAYER, T = AI_TARGET_PATROL;
    // Speeds 169 and 170 bracket the cut-off both ways. The wingmen skip a bandit at 169 and turn
    // to bandit 2, but pick one at 170. A player at 169 sends the bandits to patrol instead. When
    // near, wingmen 0 and 1 pair with bandits 3 and 4, those bandits pair back with them, and
    // bandit 2 takes the player.
    const Case cases[] = {
        {"far", false, 400, {400, 400, 400, 400, 400}, {W, W, T, T, T}},
        {"near", true, 400, {400, 400, 400, 400, 400}, {3, 4, P, 0, 1}},
        {"slow bandit 3, 4 gone", true, 400, {400, 400, 400, 169, 0}, {2, 2, P, 0, -2}},
        {"only 3 flies", true, 400, {400, 400, 0, 170, 0}, {3, 3, -2, 0, -2}},
        {"no bandit flies", true, 400, {400, 400, 0, 100, 0}, {W, W, -2, 0, -2}},
        {"wingmen gone", true, 400, {0, 0, 400, 400, 400}, {-2, -2, P, P, P}},
        {"wingmen gone, player slow", true, 169, {0, 0, 400, 400, 400}, {-2, -2, T, T, T}},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        five_flying(c.near);
        airspeed = c.player_speed;
        for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
            ai_aircraft[i].active = c.speed[i] != 0;
            ai_aircraft[i].speed = c.speed[i];
            // fine_speed holds speed times 256, so both fields are set together to keep them in
            // step.
            ai_aircraft[i].fine_speed = c.speed[i] * 256;
        }
        update_ai_aircraft();
        for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
            if (c.expect[i] != -2) {
                EXPECT_EQ(ai_aircraft[i].target, c.expect[i]) << c.what << ", record " << i;
            }
        }
    }

    // A wingman climbing out keeps that target while the bandits are far.
    reset_ai_aircraft();
    five_flying(false);
    // Waypoint 0 is named F1 for this case. With AI_TARGET_CLIMB set, the far bandits must not
    // pull the wingman off its climb.
    std::strcpy(waypoint_name[0], "F1");
    ai_aircraft[0].target = AI_TARGET_CLIMB;
    update_ai_aircraft();
    EXPECT_EQ(ai_aircraft[0].target, AI_TARGET_CLIMB);
}

// A bandit (record 2) straight behind the player at the given distance, both level at
// 10,000 ft heading north.
AiAircraftRecord& bandit_behind_player(int32_t distance, int32_t heading_offset = 0)
{
    // Starts from the near layout, then leaves only bandit 2 active, so no other record picks a
    // target or fires.
    five_flying(true);
    for (int i : {0, 1, 3, 4}) {
        ai_aircraft[i].active = 0;
    }
    AiAircraftRecord& a = AiTest::place(2, AiTest::MID, Y, AiTest::MID, 400, 0, 0, heading_offset);
    a.distance = 1000;
    player_x = AiTest::MID;
    player_y = Y;
    // The player sits distance feet further along z. With heading_offset 0, bandit 2's nose points
    // straight at it and both share heading 0.
    player_z = AiTest::MID + distance;
    airspeed = 400;
    return a;
}

TEST_F(AiSteeringTest, BanditLaunchRangesBoxAndMissiles)
{
    struct Case {
        int32_t distance, heading_offset, missiles_left;
        uint32_t missile_out;
        bool fires;
    };
    // The cases bracket each limit by one: range above 1,320 and below 132,000 ft, heading off the
    // player within ±5460 units, at least one missile left, and no missile out. A nonzero
    // launch_tick of 7 blocks the launch.
    const Case cases[] = {
        {1320, 0, 6, 0, false},     {1321, 0, 6, 0, true},       {131999, 0, 6, 0, true},    {132000, 0, 6, 0, false},
        {50000, -5460, 6, 0, true}, {50000, -5461, 6, 0, false}, {50000, 5461, 6, 0, false}, {50000, 0, 1, 0, true},
        {50000, 0, 0, 0, false},    {50000, 0, 6, 7, false},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        AiAircraftRecord& a = bandit_behind_player(c.distance, c.heading_offset);
        ai_missiles_left[2] = c.missiles_left;
        a.missile.launch_tick = c.missile_out;
        update_ai_aircraft();
        // A launch stamps launch_tick with the current tick, so equality tells a launch in this
        // frame apart from the preset value.
        const bool fired = a.missile.launch_tick == game_ticks.load();
        EXPECT_EQ(fired, c.fires) << c.distance << " " << c.heading_offset << " " << c.missiles_left;
        if (fired) {
            EXPECT_EQ(ai_missiles_left[2], c.missiles_left - 1);
            EXPECT_EQ(a.missile.target, AI_TARGET_PLAYER);
            // Launch distance and target_z record the player's distance and z at launch, as set up
            // by bandit_behind_player.
            EXPECT_EQ(a.missile.launch_distance, c.distance);
            EXPECT_EQ(a.missile.target_z, AiTest::MID + c.distance);
            EXPECT_EQ(a.missile.guided, 1);
            EXPECT_EQ(a.missile.z, AiTest::MID);   // launched from where the aircraft was
        }
    }

    // Below 100 ft nothing is fired.
    reset_ai_aircraft();
    AiAircraftRecord& low = bandit_behind_player(50000);
    // y and fine_y are set together, fine_y counting 16 per foot. Both aircraft sit at 99 ft, just
    // under the 100 ft floor.
    low.y = -99;
    low.fine_y = -99 * 16;
    player_y = -99;
    update_ai_aircraft();
    EXPECT_EQ(low.missile.launch_tick, 0u);
}

TEST_F(AiSteeringTest, AirMissileKindAndHitChanceByAspectAndTarget)
{
    struct Case {
        bool at_player;
        int32_t target_heading;
        int32_t kind, hit_chance, min_range, max_range;
    };
    // Player heading is measured against the shooter's heading 0. From 0 up to 16383, under a
    // quarter turn, the shooter gets the AIM9M at 1,320 to 52,800 ft. From 16384 round to -32768
    // it gets the AIM7M at 5,280 to 158,400 ft. Hit chances are 60 and 50 against the player, 35
    // and 30 against a bandit.
    const Case cases[] = {
        {true, 0, WEAPON_AIM9M, 60, 1320, 52800},      {true, 16383, WEAPON_AIM9M, 60, 1320, 52800},
        {true, 16384, WEAPON_AIM7M, 50, 5280, 158400}, {true, -32768, WEAPON_AIM7M, 50, 5280, 158400},
        {false, 0, WEAPON_AIM9M, 35, 1320, 52800},     {false, -32768, WEAPON_AIM7M, 30, 5280, 158400},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        AiAircraftRecord* shooter;
        if (c.at_player) {
            shooter = &bandit_behind_player(40000);
            player_heading = static_cast<int16_t>(c.target_heading);
        } else {
            // Wingman 0 behind bandit 3, which flies ahead of it.
            five_flying(true);
            for (int i : {1, 2, 4}) {
                ai_aircraft[i].active = 0;
            }
            shooter = &place(0, MID, Y, MID, 400);
            // Bandit 3 flies 40,000 ft ahead of wingman 0 on the case's heading, the same geometry
            // as the player case.
            place(3, MID, Y, MID + 40000, 400, 0, 0, c.target_heading);
        }
        update_ai_aircraft();
        const AiMissileRecord& m = shooter->missile;
        ASSERT_EQ(m.launch_tick, game_ticks.load()) << c.target_heading;
        EXPECT_EQ(m.kind, c.kind) << c.target_heading;
        EXPECT_EQ(m.hit_chance, c.hit_chance) << c.target_heading;
        EXPECT_EQ(m.min_range, c.min_range);
        EXPECT_EQ(m.max_range, c.max_range);
        // Every air launch here expects max_speed 4252, whatever the kind.
        EXPECT_EQ(m.max_speed, 4252);
        EXPECT_EQ(m.target, c.at_player ? AI_TARGET_PLAYER : 3);
    }

    // Wingmen fire out to 158,400 ft and never run out.
    reset_ai_aircraft();
    five_flying(true);
    for (int i : {1, 2, 4}) {
        ai_aircraft[i].active = 0;
    }
    place(0, MID, Y, MID, 400);
    // Zero missiles left stops a bandit (see the launch test), yet wingman 0 still fires at
    // 158,399 ft, one foot inside the AIM7M's reach.
    ai_missiles_left[0] = 0;
    place(3, MID, Y, MID + 158399, 400);
    update_ai_aircraft();
    EXPECT_EQ(ai_aircraft[0].missile.launch_tick, game_ticks.load());
}

TEST_F(AiSteeringTest, GroundAttackOnTheMissionTarget)
{
    struct Case {
        uint8_t code;
        int32_t distance;
        int32_t kind;   // 0: no launch
        int32_t hit_chance, max_range;
    };
    // 'Y' launches the AGM88A out to 158,400 ft: 150,000 ft fires and 160,000 ft does not. 'M'
    // launches the AGM65F out to 73,920 ft. 4,000 ft is inside the 5,280 ft minimum that both
    // share.
    const Case cases[] = {
        {'Y', 150000, WEAPON_AGM88A, 90, 158400},
        {'Y', 160000, 0, 0, 0},
        {'M', 70000, WEAPON_AGM65F, 95, 73920},
        {'M', 80000, 0, 0, 0},
        {'M', 4000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        // The whole map is cleared so only this cell holds a target.
        std::memset(world_map, 0, sizeof world_map);
        const int32_t cell = cell_code_offset(80, 80);
        world_map[cell] = c.code;
        world_map[destroyed_bits_offset(cell)] = 0x01;   // the first object is gone
        mission_target_cell = cell;
        mission_target_object_count = target_object_count(target_type_of_code(c.code));
        std::strcpy(waypoint_name[0], "M1");
        // The waypoint sits at the cell's corner, 80 cells in on both axes. It is the aim point
        // when the target has one object.
        const int32_t wx = 80 * MAP_CELL_FEET, wz = 80 * MAP_CELL_FEET;
        waypoint_x[0] = wx;
        waypoint_z[0] = wz;
        int32_t object = 0, ox = 0, oz = 0;
        const int32_t type = target_type_of_code(c.code);
        // With more than one object, object 0 is marked destroyed, so the expected aim moves to
        // object 1 at its layout offset from the waypoint.
        if (mission_target_object_count > 1) {
            object = 1;
            ox = TARGET_OBJECT_LAYOUT[type][1].x_offset;
            oz = TARGET_OBJECT_LAYOUT[type][1].z_offset;
        }
        // Wingman 0 at 2,000 ft south of the (object's) aim point, nose on it.
        AiAircraftRecord& a = place(0, wx + ox, -2000, wz + oz - c.distance, 400);
        // Pitch and heading 0 point the nose along +z at the aim point, so only the distance
        // decides the launch.
        a.pitch = a.heading = 0;
        update_ai_aircraft();
        EXPECT_EQ(a.target_object, object) << c.code;
        if (c.kind == 0) {
            EXPECT_EQ(a.missile.launch_tick, 0u) << c.code << " " << c.distance;
            continue;
        }
        ASSERT_EQ(a.missile.launch_tick, game_ticks.load()) << c.code << " " << c.distance;
        EXPECT_EQ(a.missile.kind, c.kind);
        EXPECT_EQ(a.missile.hit_chance, c.hit_chance);
        EXPECT_EQ(a.missile.max_range, c.max_range);
        EXPECT_EQ(a.missile.min_range, 5280);
        // The missile's target is 5, one past the last record index, with the cell and object
        // naming the ground object.
        EXPECT_EQ(a.missile.target, 5);
        EXPECT_EQ(a.missile.target_cell, cell);
        EXPECT_EQ(a.missile.target_object, object);
        EXPECT_EQ(a.missile.target_x, wx + ox);
        // A ground aim point is at y 0.
        EXPECT_EQ(a.missile.target_y, 0);
    }
}

TEST_F(AiSteeringTest, FallingWreckExplodesAndComesToRest)
{
    // A wreck is an inactive record with a hit_tick. This one was hit 65 ticks ago, at 3,000 ft.
    AiAircraftRecord& a = place(2, MID, -3000, MID, 400);
    a.active = 0;
    a.hit_tick = game_ticks.load() - 65;
    update_ai_aircraft();
    // The first frame drops the nose by (8 * 1820) >> 7 = 113 units and sets roll to 1024. It also
    // adds an explosion and stamps hit_tick with now, which times the next one.
    EXPECT_EQ(a.pitch, -((8 * 1820) >> 7));
    EXPECT_EQ(a.roll, 1024);
    EXPECT_EQ(used_slots(explosion_slots), 1);
    EXPECT_EQ(a.hit_tick, game_ticks.load());

    game_ticks += 3;   // not more than 3 ticks later: no new explosion
    update_ai_aircraft();
    EXPECT_EQ(used_slots(explosion_slots), 1);
    // The fourth tick after the stamp is the first that adds another explosion.
    game_ticks += 1;
    update_ai_aircraft();
    EXPECT_EQ(used_slots(explosion_slots), 2);

    // Near straight down (-16384) the pitch stops at -16364 instead of dropping further.
    a.pitch = -16300;
    update_ai_aircraft();
    EXPECT_EQ(a.pitch, -16364);

    // Frames of 8 ticks run until the wreck reports crashed. The cap of 2,000 frames makes a wreck
    // that never lands fail instead of hanging.
    for (int frame = 0; frame < 2000 && ai_crashed[2] == 0; ++frame) {
        game_ticks += 8;
        update_ai_aircraft();
    }
    ASSERT_EQ(ai_crashed[2], 1);
    // It comes to rest at 6 ft (fine_y -96 is 6 × 16), leaves one smoke slot and stays inactive.
    EXPECT_EQ(a.y, -6);
    EXPECT_EQ(a.fine_y, -96);
    EXPECT_EQ(a.active, 0);
    EXPECT_EQ(used_slots(smoke_slots), 1);

    // At rest it no longer moves, and its missile flies on unguided.
    a.missile.guided = 1;
    const int32_t z = a.z;
    update_ai_aircraft();
    EXPECT_EQ(a.z, z);
    EXPECT_EQ(a.missile.guided, 0);
}

TEST_F(AiSteeringTest, TerrainAheadStartsAPullUpThatEndsAbove1000Feet)
{
    // The -2000 passed to place leaves the point 8 s ahead under the sea, so the record turns to
    // AI_TARGET_PULL_UP at once.
    AiAircraftRecord& a = place(4, MID, -500, MID, 400, -2000);   // 8 s ahead is under the sea
    update_ai_aircraft();
    EXPECT_EQ(ai_pull_up[4], 1);
    EXPECT_EQ(a.target, AI_TARGET_PULL_UP);

    // ai_pull_up[3] is set by hand. At 1,001 ft the flag clears, but the target stays
    // AI_TARGET_PULL_UP until the next frame picks patrol.
    AiAircraftRecord& b = place(3, MID, -1001, MID + 50000, 400);
    ai_pull_up[3] = 1;
    update_ai_aircraft();
    EXPECT_EQ(ai_pull_up[3], 0);
    EXPECT_EQ(b.target, AI_TARGET_PULL_UP);   // for this frame
    update_ai_aircraft();
    EXPECT_EQ(b.target, AI_TARGET_PATROL);

    // At 999 ft both the flag and the target stay, so 1,000 ft is the line between.
    AiAircraftRecord& c = place(3, MID, -999, MID + 50000, 400);
    ai_pull_up[3] = 1;
    update_ai_aircraft();
    EXPECT_EQ(ai_pull_up[3], 1);
    EXPECT_EQ(c.target, AI_TARGET_PULL_UP);
}

TEST_F(AiSteeringTest, EnemyTrackingInsideFortyFiveDegrees)
{
    struct Case {
        int32_t heading_offset, player_y, tracking;
    };
    // ±8192 units is 45°. -8191 is just inside, -8192 and 8192 just outside, and a player at 99 ft
    // is not tracked.
    for (const Case& c : {Case{-8191, Y, 1}, Case{-8192, Y, 0}, Case{8192, Y, 0}, Case{0, -99, 0}}) {
        reset_ai_aircraft();
        AiAircraftRecord& a = bandit_behind_player(300000, c.heading_offset);   // too far to fire
        player_y = c.player_y;
        // The bandit flies at the player's altitude, so only heading or height decides.
        a.y = c.player_y == Y ? Y : -99;
        a.fine_y = a.y * 16;
        a.missile.launch_tick = 1;   // nothing to fire either
        a.missile.guided = 0;
        update_ai_aircraft();
        EXPECT_EQ(enemy_tracking, c.tracking) << c.heading_offset << " " << c.player_y;
    }
}

TEST_F(AiSteeringTest, MissileWarningsAndOneCheckSixPerEpisode)
{
    // Bandit 2 at 300,000 ft is too far to fire, so the only missile in the air is the one set by
    // hand below.
    AiAircraftRecord& a = bandit_behind_player(300000);
    place(0, MID + 90000, -50, MID, 400);   // a wingman in the air below 100 ft: no company call
    // A nonzero launch_tick marks the missile as out. Guided and aimed at the player, its kind
    // picks which warning is raised.
    a.missile.launch_tick = 5;
    a.missile.guided = 1;
    a.missile.target = AI_TARGET_PLAYER;
    a.missile.kind = WEAPON_AIM9M;
    radio_request_id = 0;
    update_ai_aircraft();
    EXPECT_EQ(heat_missile_inbound, 1);
    EXPECT_EQ(radar_missile_inbound, 0);
    EXPECT_EQ(enemy_tracking, 0);   // the missile, not the lock, is what the player hears
    // check_six_called latches the call for the episode, and the radio request is RADIO_CHECK_SIX.
    EXPECT_EQ(check_six_called, 1);
    EXPECT_EQ(radio_request_id, RADIO_CHECK_SIX);

    radio_request_id = 0;
    update_ai_aircraft();
    EXPECT_EQ(radio_request_id, 0);   // once per episode

    // Switching kind swaps the warning flags but leaves the latch set.
    a.missile.kind = WEAPON_AIM7M;   // a radar missile keeps the episode going
    update_ai_aircraft();
    EXPECT_EQ(radar_missile_inbound, 1);
    EXPECT_EQ(heat_missile_inbound, 0);
    EXPECT_EQ(check_six_called, 1);

    a.missile.launch_tick = 0;   // a quiet frame ends it
    // With no missile out and none left to fire, nothing is inbound and the latch clears, so the
    // next launch calls again.
    ai_missiles_left[2] = 0;
    update_ai_aircraft();
    EXPECT_EQ(check_six_called, 0);

    a.missile.launch_tick = 5;
    a.missile.kind = WEAPON_AIM9M;
    update_ai_aircraft();
    EXPECT_EQ(radio_request_id, RADIO_CHECK_SIX);

    // No wingman left: no call.
    reset_ai_aircraft();
    // bandit_behind_player leaves every wingman inactive. The heat warning still comes, but no
    // check-six call is made.
    AiAircraftRecord& b = bandit_behind_player(300000);
    b.missile = AiMissileRecord{};
    b.missile.launch_tick = 5;
    b.missile.guided = 1;
    b.missile.target = AI_TARGET_PLAYER;
    b.missile.kind = WEAPON_AIM9M;
    radio_request_id = 0;
    update_ai_aircraft();
    EXPECT_EQ(heat_missile_inbound, 1);
    EXPECT_EQ(check_six_called, 0);
    EXPECT_EQ(radio_request_id, 0);
}

TEST_F(AiSteeringTest, CompanyCallWhenBanditsComeNear)
{
    // The call needs record 2 nearer than 184,800 ft (from the last frame), wingman 0 active
    // above 100 ft, and any bandit active.
    struct Case {
        const char* what;
        int32_t distance_2;
        bool wingman_active;
        int32_t wingman_y;
        bool bandit_active[3];
        bool called;
    };
    const Case cases[] = {
        {"near", 184799, true, Y, {true, true, true}, true},
        {"184,800 ft is not near", 184800, true, Y, {true, true, true}, false},
        {"wingman 0 gone", 184799, false, Y, {true, true, true}, false},
        {"wingman 0 at 100 ft", 184799, true, -100, {true, true, true}, false},
        {"wingman 0 at 101 ft", 184799, true, -101, {true, true, true}, true},
        {"only bandit 4", 184799, true, Y, {false, false, true}, true},
        {"no bandit", 184799, true, Y, {false, false, false}, false},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        // The queue is emptied so a company call from an earlier case cannot show.
        radio_queue = RadioMessageQueue{};
        five_flying(true);
        ai_aircraft[2].distance = c.distance_2;
        ai_aircraft[0].active = c.wingman_active;
        ai_aircraft[0].y = c.wingman_y;
        ai_aircraft[0].fine_y = c.wingman_y * 16;
        // Indices 0 to 2 of bandit_active map to records 2 to 4.
        for (int b = 0; b < 3; ++b) ai_aircraft[2 + b].active = c.bandit_active[b];
        update_ai_aircraft();
        EXPECT_EQ(radio_queue.state[RADIO_COMPANY] != RADIO_IDLE, c.called) << c.what;
    }
}

TEST_F(AiSteeringTest, AttackLegsFlipNearTheAimPoint)
{
    struct Case {
        int32_t leg, dx, dz, leg_after;
    };
    // Legs 0 and 2 advance to 1 and 3 within 999 ft of the aim point; 1,000 ft in x does not
    // count. Legs 1 and 3 fall back to 0 and 2 out along z: leg 1 at 18,240 - 500, leg 3 at 18,240
    // + 999.
    const Case cases[] = {
        {0, 999, -999, 1}, {0, 1000, 0, 0}, {1, 0, 18240 - 500, 0}, {1, 0, 0, 1}, {2, 0, 0, 3}, {3, 0, 18240 + 999, 2},
    };
    for (const Case& c : cases) {
        reset_ai_aircraft();
        // Offsets dx and dz are taken from wx, wz, the point 400,000 ft along z from the middle
        // that the cases treat as the aim point.
        const int32_t wx = MID, wz = MID + 400000;
        AiAircraftRecord& a = place(1, wx + c.dx, -3000, wz + c.dz, 400);
        a.attack_leg = c.leg;
        update_ai_aircraft();
        EXPECT_EQ(a.attack_leg, c.leg_after) << c.leg << " " << c.dx << " " << c.dz;
    }
    // Bandits have no legs.
    reset_ai_aircraft();
    AiAircraftRecord& bandit = place(2, MID, -3000, MID + 400000, 400);
    // A bandit on AI_TARGET_WAYPOINT at the same spot leaves attack_leg at 0.
    bandit.target = AI_TARGET_WAYPOINT;
    update_ai_aircraft();
    EXPECT_EQ(bandit.attack_leg, 0);
}

TEST_F(AiSteeringTest, BelowHundredFeetOnlyTheTakeOffClimb)
{
    // The player far to the east; the wingman on the runway keeps its heading.
    for (int32_t speed : {200, 305}) {
        reset_ai_aircraft();
        // At 6 ft on heading 0 the record is below 100 ft, so low is set and only the take-off
        // climb applies.
        AiAircraftRecord& a = place(0, MID, -6, MID, speed, 0, 0, 0);
        update_ai_aircraft();
        EXPECT_EQ(a.low, 1);
        EXPECT_EQ(a.heading, 0);
        // The nose comes up only above 304: 305 climbs and 200 stays level, with the heading held
        // either way.
        EXPECT_EQ(a.pitch > 0, speed > 304) << speed;
    }
}

}   // namespace
