// Target designation: the nearest target, and the next to the left and right, on the ground
// and in the air.
#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/designation.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "tests/core/targeting_fixture.h"
#include "tests/core/weapons_fixture.h"

namespace {

using DesignationTest = WeaponsTest;

// Designation on the ground: the candidates are the standing objects of the cells around the
// camera that lie in view; the nearest to the view centre, or the next to the left or the
// right of the current target.
TEST_F(DesignationTest, GroundNearestLeftAndRight)
{
    place_player(-2000);
    select_weapon(WEAPON_MK82, 1, WEAPON_CATEGORY_GROUND);
    lock_class = LOCK_CLASS_GROUND;
    // Bridges ('?', one object) ahead: centre, left, right, far left out of view, behind,
    // and a destroyed one nearer the centre than any.
    const int32_t centre = put_cell(60, 62, '?');
    const int32_t left = put_cell(59, 62, '?');
    const int32_t right = put_cell(61, 63, '?');
    put_cell(56, 62, '?');
    put_cell(60, 58, '?');
    const int32_t destroyed = put_cell(60, 63, '?');
    world_map[destroyed_bits_offset(destroyed)] = 1;
    auto locked_cell = [] { return cell_offset_of(target_x, target_z); };
    auto designate = [](int32_t request) {
        designation_request = request;
        designate_target();
        EXPECT_EQ(designation_request, DESIGNATE_NONE);
    };

    // With nothing locked, left and right act as nearest.
    target_locked = 0;
    designate(DESIGNATE_LEFT);
    ASSERT_EQ(target_locked, 1);
    EXPECT_EQ(locked_cell(), centre);
    EXPECT_EQ(target_object, 0);
    EXPECT_EQ(target_type, 0);
    EXPECT_EQ(target_y, 0);
    target_locked = 0;
    designate(DESIGNATE_NEAREST);
    EXPECT_EQ(locked_cell(), centre);
    designate(DESIGNATE_LEFT);
    EXPECT_EQ(locked_cell(), left);
    designate(DESIGNATE_LEFT);   // nothing further left in view: the one in its own column
    EXPECT_EQ(locked_cell(), left);
    designate(DESIGNATE_RIGHT);
    EXPECT_EQ(locked_cell(), centre);
    designate(DESIGNATE_RIGHT);
    EXPECT_EQ(locked_cell(), right);
    EXPECT_EQ(seeker_missile_slot, -1);

    // Looking east, where no target lies in view: the old lock is lost and nothing is locked.
    place_player(-2000, 16384);
    designate(DESIGNATE_NEAREST);
    EXPECT_EQ(target_locked, 0);
}

// With the AGM-88A only the ground threats within 158,400 ft (each way) and in the cone are
// candidates, as object 0 of their cells.
TEST_F(DesignationTest, TheRadiationMissileDesignatesOnlyThreatsInReach)
{
    place_player(-2000);
    select_weapon(WEAPON_AGM88A, 1, WEAPON_CATEGORY_GROUND);
    put_cell(60, 62, '?');   // an object cell right ahead is no candidate
    const int32_t near_site = put_cell(62, 70, 'O');
    const int32_t far_site = put_cell(60, 80, 'Y');   // 163,840 ft ahead: out of reach
    for (int32_t site : {far_site, near_site}) {
        GroundThreat& t = ground_threats[ground_threat_count++];
        map_offset_to_xz(site, &t.x, &t.z);
        t.kind = site == far_site ? THREAT_SAM_SITE : THREAT_RADAR_SITE;
    }
    designation_request = DESIGNATE_NEAREST;
    designate_target();
    ASSERT_EQ(target_locked, 1);
    EXPECT_EQ(cell_offset_of(target_x, target_z), near_site);
    EXPECT_EQ(target_object, 0);
    EXPECT_EQ(target_type, 'O' - 'K');
}

// Designation in the air: every active, unhit aircraft less than 486,400 ft away in the cone,
// wingmen included; the nearest to the centre, or the next to the left or the right of the
// target's screen x, measured across the rolled display.
TEST_F(DesignationTest, AirNearestLeftAndRightAcrossTheRolledDisplay)
{
    place_player(-10000);
    select_weapon(WEAPON_AIM7M, 1, WEAPON_CATEGORY_AIR);
    // Screen x = dx · 200 / 20,000: bandits at 0, −50 and +80; a hit wingman at +20 and a
    // wingman out of reach at +10.
    place_aircraft(2, 0, 20000, 0, 20000);
    place_aircraft(3, -5000, 20000, 0, 20000);
    place_aircraft(4, 8000, 20000, 0, 20000);
    place_aircraft(0, 2000, 20000, 0, 20000);
    ai_aircraft[0].hit_tick = 5;
    place_aircraft(1, 1000, 20000, 0, 486400);

    struct Case {
        const char* what;
        int32_t locked_before, request;
        int32_t screen_x;
        int16_t roll;
        int32_t expected;
    };
    const Case cases[] = {
        {"nearest", 0, DESIGNATE_NEAREST, 0, 0, 2},
        {"left with nothing locked is nearest", 0, DESIGNATE_LEFT, 0, 0, 2},
        {"left of the centre", 1, DESIGNATE_LEFT, 0, 0, 3},
        {"right of the centre", 1, DESIGNATE_RIGHT, 0, 0, 4},
        {"right of +80: nothing, the lock stays", 1, DESIGNATE_RIGHT, 80, 0, -1},
        {"left of +80", 1, DESIGNATE_LEFT, 80, 0, 2},
        {"upside down, left is the other way", 1, DESIGNATE_LEFT, 0, -32768, 4},
    };
    for (const Case& c : cases) {
        place_player(-10000, 0, c.roll);
        target_locked = c.locked_before;
        locked_aircraft = 1;
        target_screen_x = c.screen_x;
        designation_request = c.request;
        designate_target();
        EXPECT_EQ(target_locked, 1) << c.what;
        EXPECT_EQ(locked_aircraft, c.expected < 0 ? 1 : c.expected) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(target_z, ai_aircraft[c.expected].z) << c.what;
            EXPECT_EQ(target_range, 20000) << c.what;
        }
    }
    // A wingman is a target too.
    ai_aircraft[0].hit_tick = 0;
    ai_aircraft[2].active = ai_aircraft[3].active = ai_aircraft[4].active = 0;
    target_locked = 0;
    designation_request = DESIGNATE_NEAREST;
    designate_target();
    EXPECT_EQ(target_locked, 1);
    EXPECT_EQ(locked_aircraft, 0);
}

}   // namespace
