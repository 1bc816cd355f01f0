// The ground-threat scan: square range bounds, the height rules, the SAM launch and its
// hold-off, and the caution lamp inputs.
#include <gtest/gtest.h>

#include "core/ai_aircraft.h"
#include "core/damage_flags.h"
#include "core/player_state.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "sound/timer_hook.h"

namespace {

class ThreatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_player_aircraft_state();
        clear_system_damage();
        rudder_damaged = 0;
        reset_weapon_records();
        enemy_tracking = radar_missile_inbound = heat_missile_inbound = 0;
        clear_caution_lamp_inputs();
        sam_site_hit = 0;
        sam_launch_hold_tick = 0;
        game_ticks.store(5000);
        player_x = 500000;
        player_z = 500000;
        player_y = -5000;
        height_above_ground = 5000;
        internal_fuel = 1000;
        ground_threat_count = 0;
    }

    static void add_threat(int32_t dx, int32_t dz, int32_t kind)
    {
        ground_threats[ground_threat_count++] = GroundThreat{player_x + dx, player_z + dz, kind, 0, 0};
    }
};

}   // namespace

TEST_F(ThreatsTest, RangeIsASquareWithStrictBoundsAboveFourHundredFeet)
{
    struct Case {
        int32_t dx, dz, height, kind;
        int32_t in_range, near, launched;
    };
    const Case cases[] = {
        {158400, 0, 5000, THREAT_RADAR_SITE, 0, 0, 0},
        {158399, 0, 5000, THREAT_RADAR_SITE, 1, 0, 0},
        {150000, 150000, 5000, THREAT_RADAR_SITE, 1, 0, 0},
        {1000, 1000, 5000, THREAT_RADAR_SITE, 1, 0, 0},   // radar sites never launch
        {1000, 1000, 400, THREAT_SAM_SITE, 0, 0, 0},      // too low: nothing at all
        {1000, 1000, 401, THREAT_SAM_SITE, 1, 0, 1},      // launched: no longer "near"
        {60000, 0, 5000, THREAT_SAM_SITE, 1, 1, 0},       // near but beyond launch range
        {-52799, 52799, 19999, THREAT_SAM_SITE, 1, 0, 1},
        {1000, 1000, 20000, THREAT_SAM_SITE, 1, 1, 0},   // too high to launch
    };
    for (const Case& c : cases) {
        SetUp();
        height_above_ground = c.height;
        add_threat(c.dx, c.dz, c.kind);
        scan_ground_threats();
        EXPECT_EQ(ground_threat_in_range, c.in_range) << c.dx << " " << c.height;
        EXPECT_EQ(lamp_threat_in_range, c.in_range) << c.dx << " " << c.height;
        EXPECT_EQ(sam_site_near, c.near) << c.dx << " " << c.height;
        EXPECT_EQ(sam_missile.launch_tick != 0, c.launched != 0) << c.dx << " " << c.height;
        EXPECT_EQ(sam_in_flight, c.launched) << c.dx << " " << c.height;
        EXPECT_EQ(ground_threats[0].dx, c.dx);
    }
}

TEST_F(ThreatsTest, TheSamLaunchesTowardThePlayerAndHoldsOffTheNext)
{
    add_threat(-30000, 0, THREAT_SAM_SITE);   // the player is due east of the site
    add_threat(-20000, 0, THREAT_SAM_SITE);
    scan_ground_threats();
    EXPECT_EQ(sam_missile.launch_tick, 5000u);
    EXPECT_EQ(sam_missile.x, player_x - 30000);   // the first qualifying site in list order
    EXPECT_EQ(sam_missile.y, 0);
    EXPECT_EQ(sam_missile.speed, 1);
    EXPECT_EQ(sam_missile.active, 1);
    EXPECT_EQ(static_cast<uint16_t>(sam_missile.heading), 0x4000);
    EXPECT_GT(sam_missile.pitch, 0);
    EXPECT_EQ(sam_launch_cell, cell_offset_of(player_x - 30000, player_z));
    EXPECT_EQ(sam_launch_hold_tick, 5000u + 768u);   // the second site found it out

    // The SAM ends; a new one waits until 768 ticks after the last frame in range.
    game_ticks.store(5100);
    scan_ground_threats();
    sam_missile.launch_tick = 0;
    sam_missile.active = 0;
    game_ticks.store(5100 + 767);
    scan_ground_threats();
    EXPECT_EQ(sam_missile.launch_tick, 0u);
    game_ticks.store(5100 + 768);
    scan_ground_threats();
    EXPECT_EQ(sam_missile.launch_tick, 5868u);

    // A decoyed SAM (active cleared, still out) is not in flight; a lost aircraft gets no SAM.
    sam_missile.active = 0;
    scan_ground_threats();
    EXPECT_EQ(sam_in_flight, 0);
    EXPECT_EQ(sam_site_near, 1);
    sam_missile.launch_tick = 0;
    aircraft_lost_tick = 1;
    game_ticks.store(20000);
    scan_ground_threats();
    EXPECT_EQ(sam_missile.launch_tick, 0u);
}

TEST_F(ThreatsTest, LampInputsFollowTheirFlags)
{
    struct Case {
        int32_t* flag;
        int32_t value;
        int32_t* lamp;
        int32_t* warning;
    };
    int32_t none = 0;
    const Case cases[] = {
        {&enemy_tracking, 1, &lamp_enemy_tracking, &air_threat_warning},
        {&radar_missile_inbound, 1, &lamp_radar_missile, &air_threat_warning},
        {&heat_missile_inbound, 1, &lamp_heat_missile, &air_threat_warning},
        {&sam_site_hit, 1, &lamp_sam_site_hit, &ground_threat_warning},
        {&out_of_control, 1, &lamp_out_of_control, &none},
        {&roll_control_damaged, 1, &lamp_flight_controls, &none},
        {&pitch_control_damaged, 1, &lamp_flight_controls, &none},
        {&rudder_damaged, 1, &lamp_flight_controls, &none},
        {&engine1_failed, 1, &lamp_engine1_failed, &none},
        {&engine2_failed, 1, &lamp_engine2_failed, &none},
        {&engine1_fire, 1, &lamp_engine_fire, &none},
        {&engine2_fire, 1, &lamp_engine_fire, &none},
        {&delayed_loss_damage, 1, &lamp_engine_fire, &none},
        {&fire_spread, 1, &lamp_engine_out, &lamp_engine_fire},
        {&internal_fuel, 0, &lamp_engine_out, &none},
    };
    for (const Case& c : cases) {
        SetUp();
        *c.flag = c.value;
        scan_ground_threats();
        EXPECT_EQ(*c.lamp, 1) << (&c - cases);
        if (c.warning != &none) {
            EXPECT_EQ(*c.warning, 1) << (&c - cases);
        }
    }
    SetUp();
    scan_ground_threats();
    for (int32_t* lamp : {&lamp_sam_site_near, &lamp_sam_in_flight, &lamp_sam_site_hit, &ground_threat_warning,
                          &lamp_enemy_tracking, &lamp_radar_missile, &lamp_heat_missile, &air_threat_warning,
                          &lamp_threat_in_range, &lamp_out_of_control, &lamp_flight_controls, &lamp_engine1_failed,
                          &lamp_engine2_failed, &lamp_hydraulics, &lamp_engine_fire, &lamp_engine_out}) {
        EXPECT_EQ(*lamp, 0);
    }
    // The hydraulics lamp: a leak and a pressure of 80 or less.
    hydraulic_leak = 1;
    hydraulic_pressure = 81;
    scan_ground_threats();
    EXPECT_EQ(lamp_hydraulics, 0);
    hydraulic_pressure = 80;
    scan_ground_threats();
    EXPECT_EQ(lamp_hydraulics, 1);
    // The external tank selected and empty.
    tank_select = 1;
    external_fuel = 0;
    scan_ground_threats();
    EXPECT_EQ(lamp_engine_out, 1);
    // A site hit shows at the scan after it was set, then goes out.
    sam_site_hit = 1;
    scan_ground_threats();
    EXPECT_EQ(lamp_sam_site_hit, 1);
    scan_ground_threats();
    EXPECT_EQ(lamp_sam_site_hit, 0);
}
