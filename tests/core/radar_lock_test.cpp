// The radar lock: auto-lock, the range bands, the AIM-9M's rear aspect, the ground locks, and
// the lock and tracking tones.
#include <cstdlib>
#include <string>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/world_cells.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "tests/core/startup_fixture.h"
#include "tests/core/targeting_fixture.h"
#include "tests/core/weapons_fixture.h"

namespace {

using RadarLockTest = WeaponsTest;

// A locked target straight ahead at a range, each missile's band with strict bounds; a
// range past the lock limit drops the lock.
TEST_F(RadarLockTest, RangeBandsOfEachMissile)
{
    constexpr int32_t AIR = WEAPON_CATEGORY_AIR, GROUND = WEAPON_CATEGORY_GROUND;
    struct Case {
        int32_t weapon, count, range;
        int32_t in_range, ready, locked;
    };
    const Case cases[] = {
        // AIM-9M from behind: in range inside 1,320 .. 52,800 ft, and ready there while the
        // tail points 128 ft apart still project apart (beyond about 25,600 ft they fall on
        // one screen point and no aspect is seen).
        {WEAPON_AIM9M, 1, 1320, 0, 0, 1},
        {WEAPON_AIM9M, 1, 1321, 1, 1, 1},
        {WEAPON_AIM9M, 1, 25000, 1, 1, 1},
        {WEAPON_AIM9M, 1, 52799, 1, 0, 1},
        {WEAPON_AIM9M, 1, 52800, 0, 0, 1},
        {WEAPON_AIM9M, 0, 20000, 0, 0, 1},
        // AIM-7M: 5,280 .. 158,400 ft, rounds or not.
        {WEAPON_AIM7M, 1, 5280, 0, 0, 1},
        {WEAPON_AIM7M, 0, 5281, 1, 1, 1},
        {WEAPON_AIM7M, 0, 158399, 1, 1, 1},
        {WEAPON_AIM7M, 1, 158400, 0, 0, 1},
        {WEAPON_AIM7M, 1, 486400, 0, 0, 1},
        {WEAPON_AIM7M, 1, 486401, 0, 0, 0},
        // AGM-65F: 5,280 .. 73,920 ft with rounds; the lock drops past 112,464 ft.
        {WEAPON_AGM65F, 1, 5280, 0, 0, 1},
        {WEAPON_AGM65F, 1, 5281, 1, 1, 1},
        {WEAPON_AGM65F, 1, 73919, 1, 1, 1},
        {WEAPON_AGM65F, 1, 73920, 0, 0, 1},
        {WEAPON_AGM65F, 0, 20000, 0, 0, 1},
        {WEAPON_AGM65F, 1, 112464, 0, 0, 1},
        {WEAPON_AGM65F, 1, 112465, 0, 0, 0},
        // AGM-88A: 5,280 .. 158,400 ft with rounds; the lock drops past 224,928 ft.
        {WEAPON_AGM88A, 1, 5280, 0, 0, 1},
        {WEAPON_AGM88A, 1, 158399, 1, 1, 1},
        {WEAPON_AGM88A, 1, 158400, 0, 0, 1},
        {WEAPON_AGM88A, 0, 20000, 0, 0, 1},
        {WEAPON_AGM88A, 1, 224928, 0, 0, 1},
        {WEAPON_AGM88A, 1, 224929, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const bool air = c.weapon == WEAPON_AIM9M || c.weapon == WEAPON_AIM7M;
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        select_weapon(c.weapon, c.count, air ? AIR : GROUND);
        if (air) {
            place_player(-10000);
            place_aircraft(2, 0, c.range, 0, c.range);   // ahead, flying away
            lock_class = LOCK_CLASS_AIR;
            locked_aircraft = 2;
        } else {
            place_player(0);   // on the ground: the straight-line range is the distance ahead
            lock_class = LOCK_CLASS_GROUND;
            target_x = MID;
            target_y = 0;
            target_z = MID + c.range;
        }
        target_locked = 1;
        update_radar_lock();
        EXPECT_EQ(target_in_cone, 1) << c.weapon << " " << c.range;
        EXPECT_EQ(target_range, c.range) << c.weapon << " " << c.range;
        EXPECT_EQ(target_in_range, c.in_range) << c.weapon << " " << c.count << " " << c.range;
        EXPECT_EQ(launch_ready, c.ready) << c.weapon << " " << c.count << " " << c.range;
        EXPECT_EQ(target_locked, c.locked) << c.weapon << " " << c.range;
    }
}

// The AIM-9M is ready only against the locked aircraft's tail side; in range it is in range
// from any side. Out of the cone the lock stays but nothing is in range.
TEST_F(RadarLockTest, TheAim9NeedsTheRearAspect)
{
    struct Case {
        const char* what;
        int32_t dx, dz;
        int16_t player_heading, bandit_heading;
        int32_t in_cone, in_range, ready;
    };
    const Case cases[] = {
        {"from behind", 0, 20000, 0, 0, 1, 1, 1},
        {"head-on", 0, 20000, 0, -32768, 1, 1, 0},
        {"from behind, off the axis", 5000, 20000, 0, 2000, 1, 1, 1},
        {"crossing toward the player's side, nose on", 5000, 20000, 0, -20000, 1, 1, 0},
        {"behind the player", 0, -20000, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        select_weapon(WEAPON_AIM9M, 2, WEAPON_CATEGORY_AIR);
        place_player(-10000, c.player_heading);
        place_aircraft(3, c.dx, c.dz, c.bandit_heading, 20000);
        lock_class = LOCK_CLASS_AIR;
        locked_aircraft = 3;
        target_locked = 1;
        update_radar_lock();
        EXPECT_EQ(target_locked, 1) << c.what;
        EXPECT_EQ(target_in_cone, c.in_cone) << c.what;
        EXPECT_EQ(target_in_range, c.in_range) << c.what;
        EXPECT_EQ(launch_ready, c.ready) << c.what;
    }
}

// Ground mode locks the mission target by itself while the current waypoint names one: the
// first object still standing, at its place in the cell; the AGM-88A only a site with a
// radar whose radar still stands.
TEST_F(RadarLockTest, GroundModeLocksTheMissionTargetsFirstStandingObject)
{
    const int32_t airbase = put_cell(60, 63, 'M');
    int32_t cell_x, cell_z;
    map_offset_to_xz(airbase, &cell_x, &cell_z);
    const int32_t radar = put_cell(61, 63, 'O');
    const int32_t bridge = put_cell(62, 63, '?');
    waypoint_count = 2;
    std::memset(waypoint_name, 0, sizeof waypoint_name);
    place_player(-5000);
    lock_class = LOCK_CLASS_GROUND;

    struct Case {
        const char* what;
        int32_t cell;
        const char* name;
        int32_t weapon;
        uint8_t destroyed;
        int32_t locked, object;
    };
    const Case cases[] = {
        {"airbase, untouched", airbase, "MTARGET", WEAPON_MK82, 0x00, 1, 0},
        {"airbase, first two destroyed", airbase, "MTARGET", WEAPON_AGM65F, 0x03, 1, 2},
        {"airbase, all destroyed", airbase, "MTARGET", WEAPON_MK84, 0xFF, 0, 0},
        {"not a mission target waypoint", airbase, "WAY", WEAPON_MK82, 0x00, 0, 0},
        {"lower-case m is not a mission target", airbase, "mtarget", WEAPON_MK82, 0x00, 0, 0},
        {"AGM-88A: radar site", radar, "MRADAR", WEAPON_AGM88A, 0x00, 1, 0},
        {"AGM-88A: radar destroyed", radar, "MRADAR", WEAPON_AGM88A, 0x01, 0, 0},
        {"AGM-88A: no radar on an airbase", airbase, "MTARGET", WEAPON_AGM88A, 0x00, 0, 0},
        {"bridge", bridge, "MBRIDGE", WEAPON_MK83, 0x00, 1, 0},
    };
    for (const Case& c : cases) {
        target_locked = 0;
        target_object = -1;
        mission_target_cell = c.cell;
        mission_target_object_count = target_object_count(target_type_of_code(world_map[c.cell]));
        world_map[destroyed_bits_offset(c.cell)] = c.destroyed;
        int32_t x, z;
        map_offset_to_xz(c.cell, &x, &z);
        current_waypoint = 1;
        waypoint_x[1] = x;
        waypoint_z[1] = z;
        std::strcpy(waypoint_name[1], c.name);
        select_weapon(c.weapon, 1, WEAPON_CATEGORY_GROUND);
        update_radar_lock();
        EXPECT_EQ(target_locked, c.locked) << c.what;
        if (c.locked == 0) {
            continue;
        }
        const int32_t code = world_map[c.cell];
        EXPECT_EQ(target_object, c.object) << c.what;
        EXPECT_EQ(target_type, code == '?' ? 0 : code - 'K') << c.what;
        EXPECT_EQ(target_y, 0) << c.what;
        const TargetObject& o = TARGET_OBJECT_LAYOUT[target_type][c.object];
        const bool moved = c.weapon != WEAPON_AGM88A;
        EXPECT_EQ(target_x, x + (moved ? o.x_offset : 0)) << c.what;
        EXPECT_EQ(target_z, z + (moved ? o.z_offset : 0)) << c.what;
    }
    // The airbase's objects lie apart: object 2 is not where object 0 is.
    EXPECT_TRUE(TARGET_OBJECT_LAYOUT['M' - 'K'][2].x_offset != TARGET_OBJECT_LAYOUT['M' - 'K'][0].x_offset ||
                TARGET_OBJECT_LAYOUT['M' - 'K'][2].z_offset != TARGET_OBJECT_LAYOUT['M' - 'K'][0].z_offset);
}

// The tones, heard through the sound system started on the generated clips and drivers, in a
// scratch game directory.
class RadarToneTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        const std::string copy =
            std::string("cp '") + QZ_GAME_DIR + "'/*.COM '" + QZ_GAME_DIR + "'/*.raw '" + QZ_GAME_DIR + "'/*.RAW .";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        write_bytes("DRIVERS.CFG", {SOUND_TYPE_DIGITAL, 0, 0, 0, 1, 0, 0, 0});
        ASSERT_EQ(init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT), 1);
        ASSERT_EQ(set_digital_output_mode(OUTPUT_STEREO), 1);
        reset_weapon_records();
        reset_player_aircraft_state();
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        std::memset(station_weapon_type, 0, sizeof station_weapon_type);
        std::memset(station_count, 0, sizeof station_count);
    }
    void TearDown() override
    {
        shutdown_sound_system();
        StartupTest::TearDown();
    }
    static int32_t tones()
    {
        return (get_slot_status(SFX_LOCK_TONE) == PLAY_LOOP ? 1 : 0) +
               (get_slot_status(SFX_TRACKING_TONE) == PLAY_LOOP ? 2 : 0);
    }
};

TEST_F(RadarToneTest, LockToneWhenReadyTrackingToneWhenNot)
{
    constexpr int32_t LOCK = 1, TRACKING = 2, NONE = 0;
    place_player(-10000);
    lock_class = LOCK_CLASS_AIR;
    struct Step {
        const char* what;
        int32_t weapon, count, category;
        int16_t bandit_heading;
        int32_t dz;
        int32_t ejected;
        int32_t heard;
    };
    const Step steps[] = {
        {"AIM-9M from behind", WEAPON_AIM9M, 1, WEAPON_CATEGORY_AIR, 0, 20000, 0, LOCK},
        {"AIM-9M head-on", WEAPON_AIM9M, 1, WEAPON_CATEGORY_AIR, -32768, 20000, 0, TRACKING},
        {"AIM-7M in its band", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, 20000, 0, LOCK},
        {"out of the cone", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, -20000, 0, NONE},
        {"AIM-7M too near", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, 5000, 0, TRACKING},
        {"the gun", WEAPON_M61_GUN, 540, WEAPON_CATEGORY_AIR, -32768, 20000, 0, NONE},
        {"ejected: no tone starts", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, 20000, 1, NONE},
        {"in the band again", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, 20000, 0, LOCK},
        {"ejected: a sounding tone still stops", WEAPON_AIM7M, 0, WEAPON_CATEGORY_AIR, -32768, -20000, 1, NONE},
    };
    for (const Step& s : steps) {
        std::memset(ai_aircraft, 0, sizeof ai_aircraft);
        place_aircraft(2, 0, s.dz, s.bandit_heading, s.dz < 0 ? -s.dz : s.dz);
        select_weapon(s.weapon, s.count, s.category);
        ejected = s.ejected;
        update_radar_lock();
        EXPECT_EQ(tones(), s.heard) << s.what;
    }
}

}   // namespace
