// The computer aircraft's missiles: their hits on the player (the aircraft lost, or damaged),
// their steering by the seeker, and the decoys' life.
#include "core/ai_aircraft.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/guidance.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/weapon_records.h"
#include "render/camera_state.h"
#include "sound/timer_hook.h"
#include "tests/core/weapons_fixture.h"

namespace {

// The player level at 1,000 ft, 100 ft north of the origin.
constexpr int32_t PLAYER_Z = 100;

class EnemyMissileTest : public WeaponsTest {
protected:
    void SetUp() override
    {
        WeaponsTest::SetUp();
        view_camera = ViewCamera{};   // nothing reaches the screen
        player_x = 0;
        player_y = -1000;
        player_z = PLAYER_Z;
        out_of_control = overspeed = 0;
        aircraft_lost_tick = 0;
    }

    // Bandit 2's missile of a kind, launched age ticks ago at (0, −1000, z) flying north
    // level at a speed; aimed at the player unless told otherwise.
    static AiMissileRecord& launch(int32_t kind, uint32_t age, int32_t z, int32_t speed,
                                   int32_t target = AI_TARGET_PLAYER)
    {
        ai_aircraft[2].active = 1;
        ai_aircraft[2].z = -50000;
        AiMissileRecord& m = ai_aircraft[2].missile;
        m = AiMissileRecord{};
        m.kind = kind;
        m.target = target;
        m.launch_tick = game_ticks - age;
        m.y = -1000;
        m.z = z;
        m.speed = speed;
        m.max_speed = 2700;
        m.target_y = -1000;   // the aim point of a ground kind: far ahead
        m.target_z = z + 10000;
        m.hit_chance = 60;
        m.guided = 1;
        return m;
    }

    static int damaged_systems()
    {
        return roll_control_damaged + pitch_control_damaged + rudder_damaged + engine1_failed + engine2_failed +
               engine1_fire + engine2_fire + fire_spread + delayed_loss_damage + hydraulic_leak;
    }
};

// A guided missile passing the player this frame: a successful roll loses the aircraft, a
// failed one damages one system and explodes; with damage off, or unguided, or aimed at
// someone else, it flies on.
TEST_F(EnemyMissileTest, AHitLosesOrDamagesThePlayersAircraft)
{
    struct Case {
        const char* what;
        int32_t roll;   // the hit roll, 1..100 against a chance of 60
        int32_t no_damage;
        int32_t guided;
        int32_t target;
        bool ends, lost, damaged;
    };
    const Case cases[] = {
        {"the roll succeeds", 60, 0, 1, AI_TARGET_PLAYER, true, true, false},
        {"the roll fails", 61, 0, 1, AI_TARGET_PLAYER, true, false, true},
        {"no damage", 1, 1, 1, AI_TARGET_PLAYER, false, false, false},
        {"unguided", 1, 0, 0, AI_TARGET_PLAYER, false, false, false},
        {"aimed at the waypoint", 1, 0, 1, AI_TARGET_WAYPOINT, false, false, false},
    };
    for (const Case& c : cases) {
        clear_system_damage();
        reset_weapon_records();
        out_of_control = overspeed = 0;
        aircraft_lost_tick = 0;
        no_damage = c.no_damage;
        AiMissileRecord& m = launch(WEAPON_AIM9M, 300, PLAYER_Z - 60, 2000, c.target);
        m.guided = c.guided;
        next_roll_is(c.roll);
        update_and_draw_projectiles();   // 125 ft north: past the player
        EXPECT_EQ(m.launch_tick == 0, c.ends) << c.what;
        EXPECT_EQ(out_of_control, c.lost ? 1 : 0) << c.what;
        EXPECT_EQ(overspeed, c.lost ? 1 : 0) << c.what;
        EXPECT_EQ(aircraft_lost_tick, c.lost ? game_ticks - 65 : 0u) << c.what;
        if (c.lost) {
            EXPECT_EQ(damaged_systems(), 0) << c.what;   // lost outright, no system picked
            EXPECT_EQ(explosion_slots.tick[0], 0u) << c.what;
        } else {
            EXPECT_EQ(damaged_systems() > 0, c.damaged) << c.what;
            EXPECT_EQ(explosion_slots.tick[0] != 0, c.damaged) << c.what;
        }
        if (c.ends) {
            EXPECT_EQ(m.guided, 0) << c.what;
        } else {
            EXPECT_GT(m.z, PLAYER_Z) << c.what;   // flew on past
        }
    }
}

// The seeker turns the missile by the target's screen offset: in full after two seconds, on a
// ramp of age · 16 before (none at launch); a target that leaves the cone loses the missile.
TEST_F(EnemyMissileTest, SteeringRampsUpOverTheFirstTwoSecondsAndLosesTargetsOutOfTheCone)
{
    // The player 50 ft right of the axis at 1,000 ft: screen x 10.
    player_x = 50;
    player_z = 1000;
    struct Case {
        uint32_t age;
        int32_t turn;
    };
    const Case cases[] = {
        {0, 0},
        {128, ((10 * 128 * 16) / 160) * 8 >> 7},
        {256, ((10 * 256 * 16) / 160) * 8 >> 7},
        {257, (10 * 8192) / 160},
        {300, (10 * 8192) / 160},
    };
    for (const Case& c : cases) {
        AiMissileRecord& m = launch(WEAPON_AIM9M, c.age, 0, 1000);
        steer_enemy_missile(2);
        EXPECT_EQ(m.heading, c.turn) << c.age;
        EXPECT_EQ(m.pitch, 0) << c.age;
        EXPECT_EQ(m.target_x, player_x) << c.age;   // an air missile follows its target
        EXPECT_EQ(m.guided, 1) << c.age;
    }
    // Above the axis the pitch rises.
    player_x = 0;
    player_y = -1050;
    AiMissileRecord& up = launch(WEAPON_AIM7M, 300, 0, 1000);
    steer_enemy_missile(2);
    EXPECT_EQ(up.pitch, (10 * 8192) / 160);
    // A ground kind keeps the aim point it was given at launch.
    AiMissileRecord& ground = launch(WEAPON_AGM65F, 300, 0, 1000, AI_TARGET_WAYPOINT);
    ground.target_x = -50;
    ground.target_y = -1000;
    ground.target_z = 1000;
    steer_enemy_missile(2);
    EXPECT_EQ(ground.heading, -(10 * 8192) / 160);
    EXPECT_EQ(ground.target_x, -50);
    // The player behind the missile: it is lost with an explosion.
    player_z = -1000;
    AiMissileRecord& lost = launch(WEAPON_AIM9M, 300, 0, 1000);
    steer_enemy_missile(2);
    EXPECT_EQ(lost.guided, 0);
    EXPECT_EQ(lost.launch_tick, 0u);
    EXPECT_NE(explosion_slots.tick[0], 0u);
}

// Chaff and flares live 1,024 ticks, sinking 25 ft a second, and end at sea level.
TEST_F(EnemyMissileTest, DecoysLive1024TicksAndSinkToTheSea)
{
    for (PointSlot* slots : {static_cast<PointSlot*>(&chaff_slots), static_cast<PointSlot*>(&flare_slots)}) {
        reset_weapon_records();
        slots->tick[4] = game_ticks;
        slots->y[4] = -1000;
        slots->tick[5] = game_ticks;
        slots->y[5] = -1;   // just above the sea
        frame_ticks = 128;
        const uint32_t dropped = game_ticks;
        update_and_draw_projectiles();
        EXPECT_EQ(slots->y[4], -975);
        EXPECT_EQ(slots->tick[5], 0u);   // sank this frame
        frame_ticks = 0;
        game_ticks = dropped + 1024;
        update_and_draw_projectiles();
        EXPECT_EQ(slots->tick[4], dropped);
        game_ticks = dropped + 1025;
        update_and_draw_projectiles();
        EXPECT_EQ(slots->tick[4], 0u);
        game_ticks = dropped;
    }
}

}   // namespace
