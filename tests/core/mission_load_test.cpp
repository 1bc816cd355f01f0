// Mission loading and flight preparation: the fields of the file, what the load derives from
// them, what any value of a field means, the refusal of files that cannot be flown, and the
// generated data set.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "cockpit/cockpit_view.h"
#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/fades.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/system.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"

namespace {

using MissionLoadTest = FlightTest;

// Offsets of cells of the generated map, found by their codes.
int32_t target_airbase() { return FlightTest::generated_cell('M'); }
int32_t compound() { return FlightTest::generated_cell('T'); }
// The 'N' cell is the home airbase of runway_mission: the runway test expects home_cell_offset to
// equal it, and the target test expects no target objects from it.
int32_t home_base() { return FlightTest::generated_cell('N'); }

// Keeps only the x that map_offset_to_xz reports for a cell offset; the tests use it to put a
// waypoint inside that cell.
int32_t centre_x(int32_t offset)
{
    int32_t x, z;
    map_offset_to_xz(offset, &x, &z);
    return x;
}

// The z counterpart of centre_x, from the same map_offset_to_xz call.
int32_t centre_z(int32_t offset)
{
    int32_t x, z;
    map_offset_to_xz(offset, &x, &z);
    return z;
}

// A grounded start on the home runway: the load derives the fine position, ground state, fuel
// flow, stores and displays from the file's fields, and turns each active aircraft record into a
// flying bandit with its fine terms and distance.
TEST_F(MissionLoadTest, ARunwayStartLoadsItsFieldsAndTheStoresFollow)
{
    MissionBytes m = runway_mission();
    // Offset 47 holds the throttle percent, accepted from 0 to 100; it sets throttle_right and the
    // fuel flow checked below.
    m.put32(47, 50);   // throttle
    // Stations 1 to 9 come from the file, the type at 55 + 8 × (s − 1) and the count four bytes
    // later.
    m.station(1, WEAPON_AIM9M, 1);
    m.station(3, WEAPON_AGM65F, 2);
    m.station(5, WEAPON_EXT_FUEL_TANK, 1);
    // Arguments: record, active, x, y, z, heading, speed; y 0 is on the ground, so the load lifts
    // the bandit as it does the player.
    m.aircraft(2, 1, 200000, 0, 300000, 0, 600);
    use_mission(m);
    load_mission_and_world();

    // The load lowers the file's y by 6, negative being up: 0 here becomes −6, and −3000 in the
    // airborne test becomes −3006.
    EXPECT_EQ(player_y, -6);
    // Fine coordinates are 16 times the coarse ones; the bandit's fine_x below uses the same
    // factor.
    EXPECT_EQ(player_x_fine, 16 * player_x);
    EXPECT_EQ(player_z_fine, 16 * player_z);
    EXPECT_EQ(height_above_ground, 0);
    EXPECT_EQ(on_ground, 1);
    EXPECT_EQ(touchdown_ok, 1);
    EXPECT_EQ(vertical_speed, 0);
    EXPECT_EQ(load_factor, 10);
    EXPECT_EQ(home_cell_offset, home_base());
    EXPECT_EQ(left_home_cell, 0);
    // The last waypoint moves onto the runway's centre line.
    EXPECT_EQ(waypoint_x[1], cell_centre(HOME_CX) - 96);
    // The first waypoint keeps its x; only the last one is shifted 96 ft off its cell's centre.
    EXPECT_EQ(waypoint_x[0], cell_centre(HOME_CX));

    EXPECT_EQ(throttle_right, 50);
    EXPECT_EQ(fuel_flow_left, 101);   // 203 × 50 / 100
    // The right engine gets the same flow; 101.5 is truncated to 101, not rounded.
    EXPECT_EQ(fuel_flow_right, 101);
    // Station 0 is not among the file's nine stations: the load gives it the gun with 540 rounds.
    EXPECT_EQ(station_weapon_type[0], WEAPON_M61_GUN);
    EXPECT_EQ(station_count[0], 540);
    EXPECT_EQ(chaff_count, 30);
    EXPECT_EQ(flare_count, 30);
    // The tank on station 5 gives 1900 of external fuel, also kept as a fine value with 16
    // fraction bits (1900 × 65536).
    EXPECT_EQ(external_fuel, 1900);
    EXPECT_EQ(external_fuel_fine, 1900 * 65536);
    EXPECT_EQ(internal_fuel_fine, 10000 * 65536);
    EXPECT_EQ(stores_weight, 190 + 2 * 675);
    EXPECT_EQ(right_ddi_page, DDI_PAGE_RADAR);
    EXPECT_EQ(left_ddi_page, DDI_PAGE_NAVIGATION);

    // A bandit standing on the ground starts 6 ft up; its fine terms follow its position.
    const AiAircraftRecord& bandit = ai_aircraft[2];
    EXPECT_EQ(bandit.y, -6);
    // Speed is kept in 1/256 units: 600 becomes 153600.
    EXPECT_EQ(bandit.fine_speed, 600 * 256);
    EXPECT_EQ(bandit.fine_x, 200000 * 16);
    // Heading 0 gives a cosine of 16384, the value of 1.0 in this scale.
    EXPECT_EQ(bandit.cos_heading, 16384);
    const double dx = 200000.0 - player_x, dz = 300000.0 - player_z;
    // The horizontal x–z distance to the player, with y ignored, truncated toward zero by the
    // cast.
    EXPECT_EQ(bandit.distance, static_cast<int32_t>(std::sqrt(dx * dx + dz * dz)));
    // Missiles are refilled at load; the last test checks every record against
    // AI_MISSILES_AT_START.
    EXPECT_EQ(ai_missiles_left[2], 6);
    EXPECT_EQ(bandit.carries_ground_missiles, 1);
    // Record 3 is not set active by this test, so it stays inactive.
    EXPECT_EQ(ai_aircraft[3].active, 0);
}

// With only a tank on station 3, the load adds neither external fuel nor stores weight.
TEST_F(MissionLoadTest, TheFuelTankCountsOnlyOnStationFive)
{
    MissionBytes m = runway_mission();
    m.station(3, WEAPON_EXT_FUEL_TANK, 1);
    use_mission(m);
    load_mission_and_world();
    EXPECT_EQ(external_fuel, 0);
    EXPECT_EQ(external_fuel_fine, 0);
    EXPECT_EQ(stores_weight, 0);
}

TEST_F(MissionLoadTest, AnAirborneStartKeepsItsHeightAndClimbRate)
{
    MissionBytes m = runway_mission();
    m.put32(13, -3000);
    // Angles are 16-bit with 16384 a quarter turn: 1820 × 90 / 16384 is about 10.0°.
    m.put16(21, 1820);   // 10° nose up
    // The flag at offset 39 is cleared for the airborne start; with the height of 3000 ft the load
    // leaves touchdown_ok at 0.
    m.put32(39, 0);
    // Offset 43 is the airspeed, which the load stores in 1/256 units.
    m.put32(43, 400);
    use_mission(m);
    load_mission_and_world();
    EXPECT_EQ(player_y, -3006);
    EXPECT_EQ(airspeed_fine, 400 * 256);
    // 400 ft/s × sin 10° is about 4,167 ft a minute: 416 tens.
    EXPECT_EQ(vertical_speed, 416);
    EXPECT_EQ(touchdown_ok, 0);
}

TEST_F(MissionLoadTest, TheMissionTargetCountsTheObjectsOfItsCell)
{
    // Each case: the cell the first waypoint lies in, its name, and the object count and mask the
    // load should derive for the target.
    struct Case {
        int32_t cell;
        const char* name;
        int32_t count;
        uint8_t mask;
    };
    // The mask has one bit per object: 5 objects give binary 11111, 31, and 6 give 63; a cell
    // without targets gives 0 and 0.
    const Case cases[] = {
        {target_airbase(), "MAIRBASE", 5, 31},
        {compound(), "MTANKS", 6, 63},
        {home_base(), "MHOME", 0, 0},                      // 'N': an airbase without targets
        {FlightTest::generated_cell(3), "MFIELD", 0, 0},   // a terrain cell
        {compound(), "WAYPT", 6, 63},                      // no 'M' waypoint: the first waypoint's cell
    };
    for (const Case& c : cases) {
        MissionBytes m = runway_mission();
        // Three waypoints: a candidate target, one beside the target airbase, and home last.
        m.put32(127, 3);
        m.waypoint(0, centre_x(c.cell), centre_z(c.cell), c.name);
        // One cell further in z than the target airbase, so this waypoint is outside its cell, and
        // without an 'M' it is no target.
        m.waypoint(1, centre_x(target_airbase()), centre_z(target_airbase()) + MAP_CELL_FEET, "AFTER");
        m.waypoint(2, cell_centre(HOME_CX), cell_centre(HOME_CZ), "HOME");
        use_mission(m);
        load_mission_and_world();
        EXPECT_EQ(mission_target_cell, c.cell) << c.name;
        EXPECT_EQ(mission_target_object_count, c.count) << c.name;
        EXPECT_EQ(mission_target_mask, c.mask) << c.name;
    }
}

TEST_F(MissionLoadTest, OnlyListedSamCellsAreDisabledAndTheRestBecomeThreats)
{
    const int32_t sam_a = cell_code_offset(10, 100), sam_b = cell_code_offset(11, 50), sam_c = cell_code_offset(90, 5);
    const int32_t radar = cell_code_offset(30, 30);
    // Three SAM sites ('Y') and one radar site ('O') on an otherwise flat map.
    write_flat_map({{sam_a, 'Y'}, {sam_b, 'Y'}, {sam_c, 'Y'}, {radar, 'O'}});
    MissionBytes m = runway_mission();
    // Offset 645 counts the file's inactive SAM entries, read as map offsets from 649 on, four
    // bytes each; of these five only sam_b is a SAM code byte inside the map.
    m.put32(645, 5);
    m.put32(649, sam_b);
    m.put32(653, radar);       // not a SAM cell
    m.put32(657, sam_a + 1);   // not a code byte
    m.put32(661, 70000);       // outside the map
    m.put32(665, -255);
    use_mission(m);
    load_mission_and_world();

    // Rejected entries are dropped without an error: the count is 1, not 5.
    EXPECT_EQ(inactive_sam_count, 1);
    EXPECT_EQ(inactive_sam_sites[0], sam_b);
    // A disabled site is marked destroyed in the map; the radar entry leaves its cell untouched.
    EXPECT_EQ(world_map[destroyed_bits_offset(sam_b)], 1);
    EXPECT_EQ(world_map[destroyed_bits_offset(radar)], 0);
    // Threats in the map's scan order: x outermost, z from north to south.
    ASSERT_EQ(ground_threat_count, 3);
    EXPECT_EQ(ground_threats[0].x, cell_centre(10));
    EXPECT_EQ(ground_threats[0].z, cell_centre(100));
    EXPECT_EQ(ground_threats[0].kind, THREAT_SAM_SITE);
    EXPECT_EQ(ground_threats[1].x, cell_centre(30));
    EXPECT_EQ(ground_threats[1].kind, THREAT_RADAR_SITE);
    EXPECT_EQ(ground_threats[2].x, cell_centre(90));
    EXPECT_EQ(ground_threats[2].kind, THREAT_SAM_SITE);

    // In beginner mode every SAM site is out of action whatever the file lists.
    beginner_mode = 1;
    // The same file reloaded with beginner_mode still 1: all three SAM sites are disabled, listed
    // in scan order starting with x 10.
    load_mission_and_world();
    EXPECT_EQ(inactive_sam_count, 3);
    EXPECT_EQ(inactive_sam_sites[0], sam_a);
    // Only the radar site remains a threat.
    ASSERT_EQ(ground_threat_count, 1);
    EXPECT_EQ(ground_threats[0].kind, THREAT_RADAR_SITE);
}

// A mission flown against a SAM site: beginner mode, the instructor and the file's own list
// put every other site out of action, never the target, which stands and is a threat.
TEST_F(MissionLoadTest, TheMissionsOwnSamSiteTargetIsNeverPutOutOfAction)
{
    // One SAM site is the mission target, since the 'M' waypoint lies in its cell, and the other
    // is an ordinary site; the file lists both as inactive.
    const int32_t sam_a = cell_code_offset(10, 100), target = cell_code_offset(11, 50);
    write_flat_map({{sam_a, 'Y'}, {target, 'Y'}});
    MissionBytes m = runway_mission();
    m.put32(127, 3);
    m.waypoint(0, cell_centre(11), cell_centre(50), "MSAM");
    m.waypoint(1, cell_centre(HOME_CX), cell_centre(HOME_CZ + 4), "NORTH");
    m.waypoint(2, cell_centre(HOME_CX), cell_centre(HOME_CZ), "HOME");
    m.put32(645, 2);
    // The file asks for the target to be disabled too; the load keeps it active.
    m.put32(649, target);
    m.put32(653, sam_a);
    use_mission(m);
    // Normal, beginner and instructor loads; SCOPED_TRACE reports them as 0, 2 and 1.
    for (const auto& [beginner, instructor] : {std::pair{0, 0}, {1, 0}, {0, 1}}) {
        SCOPED_TRACE(beginner * 2 + instructor);
        beginner_mode = beginner;
        instructor_on = instructor;
        load_mission_and_world();
        ASSERT_EQ(mission_target_cell, target);
        // Each mode disables sam_a alone: from the file's list in the first, as the one non-target
        // site in the other two.
        EXPECT_EQ(inactive_sam_count, 1);
        EXPECT_EQ(inactive_sam_sites[0], sam_a);
        EXPECT_EQ(world_map[destroyed_bits_offset(sam_a)], 1);
        EXPECT_EQ(world_map[destroyed_bits_offset(target)], 0);
        ASSERT_EQ(ground_threat_count, 1);
        EXPECT_EQ(ground_threats[0].x, cell_centre(11));
        EXPECT_EQ(ground_threats[0].kind, THREAT_SAM_SITE);
    }
    // Without an 'M' waypoint the first waypoint's SAM site is no target, and goes out of action.
    m.waypoint(0, cell_centre(11), cell_centre(50), "WAYPT1");
    use_mission(m);
    beginner_mode = 1;
    load_mission_and_world();
    EXPECT_EQ(inactive_sam_count, 2);
    EXPECT_EQ(ground_threat_count, 0);
}

TEST_F(MissionLoadTest, ThreatAndInactiveSiteListsStopAtThirty)
{
    std::vector<std::pair<int32_t, uint8_t>> sams;
    // 35 SAM sites in a row at z 10, x 0 to 34: five more than either list holds.
    for (int k = 0; k < 35; ++k) {
        sams.push_back({cell_code_offset(k, 10), 'Y'});
    }
    write_flat_map(sams);
    use_mission(runway_mission());
    load_mission_and_world();
    // The threat list keeps the first 30 in scan order, x 0 to 29, and drops the rest.
    EXPECT_EQ(ground_threat_count, 30);
    EXPECT_EQ(ground_threats[29].x, cell_centre(29));

    // Instructor mode puts SAM sites out of action up to the 30 the inactive list holds: x 0 to 29
    // are marked destroyed, x 30 is not.
    instructor_on = 1;
    load_mission_and_world();
    EXPECT_EQ(inactive_sam_count, 30);
    EXPECT_EQ(world_map[destroyed_bits_offset(cell_code_offset(29, 10))], 1);
    EXPECT_EQ(world_map[destroyed_bits_offset(cell_code_offset(30, 10))], 0);
    // The five sites beyond the list stay active and are threats.
    EXPECT_EQ(ground_threat_count, 5);
}

TEST_F(MissionLoadTest, FlightMusicSkipsTheMenuSongs)
{
    // Eight names fill the playlist; the test only looks at the index the load leaves.
    const char* songs[XMI_PLAYLIST_SIZE] = {"STARMAN.XMI",  "PUMP-UP.XMI",  "FUNKYAIR.XMI", "CONTRAIL.XMI",
                                            "AFTRBRNR.XMI", "RIRAVIVA.XMI", "sailing.xmi",  "ENFORCER.XMI"};
    for (int i = 0; i < XMI_PLAYLIST_SIZE; ++i) {
        std::snprintf(xmi_playlist[i], PLAYLIST_NAME_BYTES, "%s", songs[i]);
    }
    use_mission(runway_mission());
    struct Case {
        int32_t before, after;
    };
    // Index before the load and expected after: 0 moves to 1, while 5, 7 and the out-of-range −3
    // and 40 become 0.
    for (const Case& c : {Case{5, 0}, Case{0, 1}, Case{7, 0}, Case{-3, 0}, Case{40, 0}}) {
        // Each case plays XMI music, not MOD, at a non-zero MIDI volume.
        music_is_mod = 0;
        midi_volume = 100;
        xmi_playlist_index = c.before;
        load_mission_and_world();
        EXPECT_EQ(xmi_playlist_index, c.after) << c.before;
    }
    // No music volume: the index stays.
    midi_volume = 0;
    xmi_playlist_index = 2;
    load_mission_and_world();
    EXPECT_EQ(xmi_playlist_index, 2);
}

// Every number the flight uses, one field at a time just outside the range in which the flight
// code is sound: the file is refused, naming the file and the field, with status 1 (and is
// never flown, so nothing overflows).
TEST_F(MissionLoadTest, EveryFieldOutsideItsRangeRefusesTheFile)
{
    // One past the 1040383 that the messages give as the highest x or z.
    constexpr int32_t EDGE = MAP_CELLS * MAP_CELL_FEET;   // the first x or z off the map
    // Offset of a field in aircraft record k: records start at 769 and are 38 bytes each; per
    // their messages, fields 8, 12 and 16 are x, y and z, 26 the throttle, 30 the afterburner and
    // 34 the speed.
    auto aircraft = [](int k, int field) { return static_cast<size_t>(769 + 38 * k + field); };
    struct Case {
        size_t offset;
        int32_t value;
        const char* message;
    };
    // Each field is tried just past both ends of its range, some also at the int32 extremes.
    const Case cases[] = {
        {0, 0, "the time of day is not 1 to 6"},
        {0, 7, "the time of day is not 1 to 6"},
        {9, -1, "the player's x is not 0 to 1040383"},
        {9, EDGE, "the player's x is not 0 to 1040383"},
        {13, 1, "the player's y is not -89999 to 0"},
        {13, -90000, "the player's y is not -89999 to 0"},
        {13, INT32_MIN, "the player's y is not -89999 to 0"},
        {17, -1, "the player's z is not 0 to 1040383"},
        {17, INT32_MAX, "the player's z is not 0 to 1040383"},
        {43, -1, "the airspeed is not 0 to 2509"},
        {43, 2510, "the airspeed is not 0 to 2509"},
        {47, -1, "the throttle is not 0 to 100"},
        {47, 101, "the throttle is not 0 to 100"},
        {51, -1, "the internal fuel is not 0 to 32767"},
        {51, 32768, "the internal fuel is not 0 to 32767"},
        {55 + 8 * 3, 12, "a station holds an unknown weapon type"},
        {55 + 8 * 8, -1, "a station holds an unknown weapon type"},
        {59 + 8 * 2, 1000, "the count of a station is not 0 to 999"},
        {59 + 8 * 8, -1, "the count of a station is not 0 to 999"},
        {127, 0, "the number of waypoints is not 1 to 30"},
        {127, 31, "the number of waypoints is not 1 to 30"},
        {131, -1, "the current waypoint is not one of the waypoints"},
        {131, 2, "the current waypoint is not one of the waypoints"},
        {135 + 4, -1, "the x of a waypoint is not 0 to 1040383"},
        {255, EDGE, "the z of a waypoint is not 0 to 1040383"},
        {645, -1, "the number of inactive SAM sites is not 0 to 30"},
        {645, 31, "the number of inactive SAM sites is not 0 to 30"},
        {aircraft(2, 8), EDGE, "aircraft 2: the x is not 0 to 1040383"},
        {aircraft(2, 12), 1, "aircraft 2: the y is not -89999 to 0"},
        {aircraft(3, 12), -90000, "aircraft 3: the y is not -89999 to 0"},
        {aircraft(3, 16), -1, "aircraft 3: the z is not 0 to 1040383"},
        {aircraft(4, 26), 101, "aircraft 4: the throttle is not 0 to 100"},
        {aircraft(4, 30), -1, "aircraft 4: the afterburner is not 0 to 100"},
        {aircraft(0, 34), 2510, "aircraft 0: the speed is not 0 to 2509"},
        {aircraft(1, 34), INT32_MIN, "aircraft 1: the speed is not 0 to 2509"},
    };
    // load_mission_and_world opens mission_file_name, and its refusal messages begin with that
    // name.
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "test.mis");
    for (const Case& c : cases) {
        MissionBytes m = runway_mission();
        // Aircraft 1 is made active in every case; the cases still refuse the fields of records 0,
        // 2, 3 and 4.
        m.aircraft(1, 1, cell_centre(HOME_CX), -3000, cell_centre(HOME_CZ + 3), 0, 500);
        // One field is overwritten per case, so the message names exactly that field.
        m.put32(c.offset, c.value);
        write_bytes("test.mis", m.bytes);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_mission_and_world();
            },
            testing::ExitedWithCode(1), std::string("\nError:\ntest.mis: ") + c.message + "\n")
            << c.offset << " " << c.value;
    }
    // The haze is a single byte.
    for (uint8_t haze_byte : {0, 4, 28}) {
        MissionBytes m = runway_mission();
        m.bytes[8] = haze_byte;
        write_bytes("test.mis", m.bytes);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_mission_and_world();
            },
            testing::ExitedWithCode(1), "\nError:\ntest.mis: the haze is not 1 to 3\n")
            << int(haze_byte);
    }
}

// Missions with every field at an end of its range load, and fly (the sanitizer build checks
// that none of it overflows): high, fast and full at the far corner of the map, and low,
// still and dry at its origin, the computer aircraft likewise, with damage on.
TEST_F(MissionLoadTest, FieldsAtTheEndsOfTheirRangesFly)
{
    // The last x or z on the map, 1040383.
    constexpr int32_t FAR = MAP_CELLS * MAP_CELL_FEET - 1;
    MissionBytes high = runway_mission();
    high.put32(9, FAR);
    high.put32(13, -89999);
    high.put32(17, FAR);
    // Pitch, roll and heading are 16-bit angles at offsets 21, 23 and 25, with 16384 a quarter
    // turn.
    high.put16(21, -16384);   // straight down
    high.put16(23, 32767);
    high.put16(25, -16384);   // west, over the map
    // The flags at 27 to 39: the first three set, the fourth cleared.
    high.put32(27, 1);
    high.put32(31, 1);
    high.put32(35, 1);
    high.put32(39, 0);
    high.put32(43, 2509);
    high.put32(47, 100);
    high.put32(51, 32767);
    // Every station 1 to 9 holds 999 stores: Mk 84s, and the fuel tank on station 5.
    for (int s = 1; s <= 9; ++s) high.station(s, s == 5 ? WEAPON_EXT_FUEL_TANK : WEAPON_MK84, 999);
    high.put32(127, 30);
    // Current waypoint 29, the last of the 30 allowed.
    high.put32(131, 29);
    // Waypoints jump between map corners: odd i takes x at FAR, i not a multiple of 3 takes z at
    // FAR; waypoint 29 is HOME at (FAR, FAR) and the rest are named as targets.
    for (int i = 0; i < 30; ++i) high.waypoint(i, i % 2 ? FAR : 0, i % 3 ? FAR : 0, i == 29 ? "HOME" : "M");
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        // The computer aircraft sit at the far edge, 2000 ft apart in x and 5000 ft apart in
        // height, with headings 9000 apart from −32768, at top speed.
        high.aircraft(k, 1, FAR - 2000 * k, -89999 + 5000 * k, FAR, static_cast<int16_t>(-32768 + 9000 * k), 2509);
        // Each record's low flag, throttle and afterburner at their top values.
        high.put32(769 + 38 * k + 4, 1);
        high.put32(769 + 38 * k + 26, 100);
        high.put32(769 + 38 * k + 30, 100);
    }
    MissionBytes low = runway_mission();
    low.put32(9, 0);
    low.put32(13, 0);
    low.put32(17, 0);
    low.put16(25, 16384);   // east, over the map
    low.put32(43, 0);
    low.put32(51, 0);
    low.waypoint(0, 0, 0, "M");
    low.waypoint(1, FAR, FAR, "HOME");
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        // At the origin corner, on the ground and still, with headings a quarter turn apart, cast
        // to 16 bits.
        low.aircraft(k, 1, 100 * k, 0, 0, static_cast<int16_t>(16384 * k), 0);
        // Offset 20 of each record at its most negative 16-bit value.
        low.put16(769 + 38 * k + 20, -32768);
    }
    for (const MissionBytes* m : {&high, &low}) {
        use_mission(*m);
        // prepare_flight loads the mission and readies the cockpit; fly then calls the lambda with
        // each frame's number.
        prepare_flight();
        int frames = 0;
        fly([&](int frame) {
            frames = frame;
            // Each frame advances the tick counter by 64.
            game_ticks.fetch_add(64);
            // The time factor key is held on odd frames and released on even ones.
            key_down_table.set(SCAN_TIME_FACTOR_KEY, frame % 2);
            if (frame == 120) {
                // Ends the flight at frame 120.
                end_flight = 1;
            }
        });
        EXPECT_GT(frames, 0);
        // Releases the key so the second mission starts with it up.
        key_down_table.set(SCAN_TIME_FACTOR_KEY, 0);
    }
}

// What the mission's fields mean is flown as it is meant: any weather other than 1 is overcast,
// any non-zero flag is set (and reads 1), and bytes past the file's 959 are not read.
TEST_F(MissionLoadTest, AnyWeatherAnyFlagAndALongerFileFly)
{
    MissionBytes m = runway_mission();
    // Weather 3 is read as overcast and stored as 2, with the overcast sky palette.
    m.put32(4, 3);   // weather 3
    // Flag values 5, −1, 2 and 7 each read as 1 after the load.
    m.put32(27, 5);
    m.put32(31, -1);
    m.put32(35, 2);
    m.put32(39, 7);
    m.aircraft(1, 1, cell_centre(HOME_CX), -3000, cell_centre(HOME_CZ + 3), 0, 500);
    // An active value of 9 reads as 1, and a low flag of −2 also reads as 1.
    m.put32(769 + 38 * 1, 9);        // aircraft 1 active
    m.put32(769 + 38 * 1 + 4, -2);   // and low
    // Five bytes past the 959 are ignored, not refused.
    m.bytes.insert(m.bytes.end(), {1, 2, 3, 4, 5});
    use_mission(m);
    prepare_flight();
    EXPECT_EQ(weather, 2);
    EXPECT_EQ(sky_state, 2);
    EXPECT_EQ(std::memcmp(game_palette, overcast_sky_colours, sizeof overcast_sky_colours), 0);
    EXPECT_EQ(flaps_down, 1);
    EXPECT_EQ(brakes_on, 1);
    EXPECT_EQ(gear_down, 1);
    EXPECT_EQ(on_ground, 1);
    EXPECT_EQ(ai_aircraft[1].active, 1);
    EXPECT_EQ(ai_aircraft[1].low, 1);
    int frames = 0;
    fly([&](int frame) {
        frames = frame;
        // 8 ticks a frame; the flight ends on frame 20, the last frame the lambda sees.
        game_ticks.fetch_add(8);
        if (frame == 20) {
            end_flight = 1;
        }
    });
    EXPECT_EQ(frames, 20);
}

TEST_F(MissionLoadTest, FilesThatCannotBeFlownAreFatal)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* message;
    };
    MissionBytes short_file = runway_mission();
    // One byte short of 959 is refused before any field is checked.
    short_file.bytes.pop_back();
    MissionBytes too_many = runway_mission();
    too_many.put32(127, 31);
    MissionBytes bad_type = runway_mission();
    // Type 40 is outside the known weapon types.
    bad_type.station(2, 40, 1);
    const Case cases[] = {
        {short_file.bytes, "\nError:\ntest.mis: not a mission file of 959 bytes\n"},
        {too_many.bytes, "\nError:\ntest.mis: the number of waypoints is not 1 to 30\n"},
        {bad_type.bytes, "\nError:\ntest.mis: a station holds an unknown weapon type\n"},
    };
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "test.mis");
    for (const Case& c : cases) {
        write_bytes("test.mis", c.bytes);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_mission_and_world();
            },
            testing::ExitedWithCode(1), c.message);
    }
    // With test.mis gone, the error carries the system's message for a missing file.
    std::remove("test.mis");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_mission_and_world();
        },
        testing::ExitedWithCode(1), "\nError:\ntest.mis: No such file or directory\n");
}

TEST_F(MissionLoadTest, PrepareFlightLeavesTheCockpitABlackScreenAndAFreshFlight)
{
    MissionBytes m = runway_mission();
    m.station(2, WEAPON_MK84, 2);
    m.station(3, WEAPON_AGM88A, 1);
    m.station(4, WEAPON_AGM65F, 1);
    m.station(6, WEAPON_M151_ROCKETS, 0);   // carried, though empty
    use_mission(m);
    // What a previous flight left behind.
    rocket_slots.fire_tick[3] = 99;
    player_missile_slots.launch_tick[15] = 5;
    player_missile_slots.target[15] = 4;
    target_locked = 1;
    target_x = 500;
    crashed = ejected = 1;
    engine2_failed = 1;
    ground_kills = 7;
    mission_scored = 1;
    aircraft_lost_tick = 77;
    radar_range_nm = 20;
    lock_class = LOCK_CLASS_GROUND;
    // The tick count that prepare_flight records as the first attitude sample.
    game_ticks.store(41000);
    stores_page_dirty = 0;

    prepare_flight();

    // The expected air-to-ground order: AGM-65F (station 4), Mk 84 (2), rockets (6), AGM-88A (3);
    // the empty rocket station still counts.
    const int32_t ag[] = {WEAPON_AGM65F, WEAPON_MK84, WEAPON_M151_ROCKETS, WEAPON_AGM88A};
    ASSERT_EQ(ag_weapon_count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ag_weapon_list[i], ag[i]);
    }
    EXPECT_EQ(aa_weapon_count, 3);
    EXPECT_EQ(aa_weapon_list[2], WEAPON_AIM7M);
    // The lock class and weapon category are both set to air, whatever ground lock was left
    // before.
    EXPECT_EQ(lock_class, LOCK_CLASS_AIR);
    EXPECT_EQ(rocket_slots.fire_tick[3], 0u);
    EXPECT_EQ(player_missile_slots.launch_tick[15], 0u);
    EXPECT_EQ(player_missile_slots.target[15], 0);
    EXPECT_EQ(target_locked, 0);
    EXPECT_EQ(target_x, 0);
    EXPECT_EQ(crashed, 0);
    EXPECT_EQ(ejected, 0);
    EXPECT_EQ(engine2_failed, 0);
    EXPECT_EQ(aircraft_lost_tick, 0u);
    EXPECT_EQ(ground_kills, 0);
    EXPECT_EQ(mission_scored, 1);   // the flight loop sets it
    EXPECT_EQ(radar_range_nm, 80);
    EXPECT_EQ(weapon_category, WEAPON_CATEGORY_AIR);
    EXPECT_EQ(launch_side_offset, 13);
    EXPECT_EQ(attitude_history.tick[0], 41000u);
    EXPECT_EQ(attitude_history.newest, 1);

    EXPECT_EQ(back_page, 1);
    EXPECT_EQ(frame_ticks, 1);
    EXPECT_EQ(frame_time_reset, 0);
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(cockpit_panel_shown, 1);
    // A black palette to fade in from, the cockpit picture on its page, its panel on pages 0
    // and 1.
    uint8_t dac[768];
    // The full 256-entry DAC is read back, three bytes each, and every byte must be zero.
    get_dac_range(0, 256, dac);
    for (uint8_t v : dac) {
        ASSERT_EQ(v, 0);
    }
    // The panel pixel at (160, 230) on the cockpit page must match pages 0 and 1.
    set_active_page(COCKPIT_PAGE);
    const int panel_pixel = read_pixel(160, 230);
    for (int page : {0, 1}) {
        set_active_page(page);
        EXPECT_EQ(read_pixel(160, 230), panel_pixel) << page;
    }
    // The stores selection ran on the loaded stores: the stores page is to be redrawn.
    EXPECT_EQ(stores_page_dirty, 1);
}

// The data set: every mission the menu offers loads and keeps the rules its lessons need.
TEST_F(MissionLoadTest, EveryGeneratedMissionLoadsAndKeepsTheRules)
{
    // The mission files the menu offers: training.1 to 8, combat.1 up to the list's count, and the
    // create and free-flight files.
    std::vector<std::string> names;
    for (int k = 1; k <= 8; ++k) {
        names.push_back("training." + std::to_string(k));
    }
    load_combat_mission_list();
    ASSERT_GE(combat_mission_titles.count, 8);
    // The combat files follow the count in combat.dat, which must be at least 8.
    for (int k = 1; k <= combat_mission_titles.count; ++k) {
        names.push_back("combat." + std::to_string(k));
    }
    names.push_back("create.mis");
    names.push_back("freeflig.mis");

    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name.c_str());
        load_mission_and_world();
        // The last waypoint is home: on an 'M' or 'N' airbase cell, named with an 'H', and 96 less
        // in x than its cell's centre x.
        const int last = waypoint_count - 1;
        const int32_t home = cell_offset_of(waypoint_x[last], waypoint_z[last]);
        EXPECT_TRUE(world_map[home] == 'M' || world_map[home] == 'N');
        EXPECT_EQ(waypoint_name[last][0], 'H');
        EXPECT_EQ(waypoint_x[last] + 96, centre_x(home));
        bool has_target = false;
        for (int i = 0; i < waypoint_count; ++i) {
            const int32_t cell = cell_offset_of(waypoint_x[i], waypoint_z[i]);
            EXPECT_TRUE(cell >= 0 && cell < WORLD_MAP_BYTES);
            if (waypoint_name[i][0] == 'M') {
                has_target = true;
                EXPECT_EQ(cell, mission_target_cell);
            } else if (i > 0 && waypoint_name[i - 1][0] != 'M') {
                EXPECT_NE(cell, cell_offset_of(waypoint_x[i - 1], waypoint_z[i - 1]));
            }
        }
        // A mission with a target must find objects there and carry at least one store whose
        // weapon category is 2.
        if (has_target) {
            EXPECT_GT(mission_target_object_count, 0);
            bool air_to_ground = false;
            for (int s = 1; s <= 9; ++s) {
                air_to_ground = air_to_ground || WEAPON_TYPES[station_weapon_type[s]].category == 2;
            }
            EXPECT_TRUE(air_to_ground);
        }
        // A y of −6 marks a runway start: grounded, gear down, stationary, on an airbase cell; any
        // other start is higher and moving.
        if (player_y == -6) {
            EXPECT_EQ(on_ground, 1);
            EXPECT_EQ(gear_down, 1);
            EXPECT_EQ(airspeed, 0);
            EXPECT_TRUE(world_map[home_cell_offset] == 'M' || world_map[home_cell_offset] == 'N');
        } else {
            EXPECT_LT(player_y, -6);
            EXPECT_GT(airspeed, 0);
        }
    }

    // The air-combat lessons: the missile of the lesson and a bandit within reach.
    const int32_t lesson_missile[3] = {WEAPON_AIM7M, WEAPON_AIM9M, WEAPON_NONE};
    for (int k = 2; k <= 4; ++k) {
        SCOPED_TRACE(k);
        std::snprintf(mission_file_name, sizeof mission_file_name, "training.%d", k);
        load_mission_and_world();
        bool carried = lesson_missile[k - 2] == WEAPON_NONE;
        for (int s = 1; s <= 9; ++s) {
            carried = carried || station_weapon_type[s] == lesson_missile[k - 2];
        }
        EXPECT_TRUE(carried);
        bool bandit_in_reach = false;
        for (int i = 2; i <= 4; ++i) {
            bandit_in_reach = bandit_in_reach || (ai_aircraft[i].active && ai_aircraft[i].distance < 184800);
        }
        EXPECT_TRUE(bandit_in_reach);
    }
}

TEST_F(MissionLoadTest, TheFourMoviesAreWritableRecordings)
{
    // Each movie has a 13-byte header (snapshot count, time of day and weather as int32, haze as
    // one byte, as patch_movie_header writes it) and 11436 bytes per snapshot: 3 snapshots make
    // 34321 bytes.
    for (const char* name : {"intro.mov", "takeoff1.mov", "takeoff2.mov", "landing.mov"}) {
        const std::vector<uint8_t> movie = read_bytes(std::string(QZ_GAME_DIR) + "/" + name);
        ASSERT_GE(movie.size(), 13u) << name;
        const int32_t snapshots = le32_at(movie, 0);
        EXPECT_GE(snapshots, 3) << name;
        EXPECT_LE(snapshots, 128) << name;
        EXPECT_EQ(movie.size(), 13u + 11436u * static_cast<uint32_t>(snapshots)) << name;
        // It must be writable so that patch_movie_header can write this flight's environment into
        // it.
        EXPECT_EQ(access((std::string(QZ_GAME_DIR) + "/" + name).c_str(), W_OK), 0) << name;
    }
}

using AiMissionLoadTest = FlightTest;

// An inactive record 2 must not keep a distance from an earlier flight: the bandits would
// engage, or not, by accident.
TEST_F(AiMissionLoadTest, InactiveRecordsAreFarAwayAtLoad)
{
    // Only record 3 is set active; record 2 stays inactive.
    MissionBytes m = runway_mission();
    m.aircraft(3, 1, 200000, -9000, 300000, 0, 600);
    use_mission(m);
    // Zero distances, as a previous flight could leave them.
    for (AiAircraftRecord& a : ai_aircraft) {
        a.distance = 0;   // as an earlier flight may leave it
    }
    load_mission_and_world();
    ASSERT_EQ(ai_aircraft[2].active, 0);
    // The load gives the inactive record 2 a distance of at least 184800.
    EXPECT_GE(ai_aircraft[2].distance, 184800);
    EXPECT_EQ(ai_aircraft[3].active, 1);
    // The active record gets its computed distance, well under a million here.
    EXPECT_LT(ai_aircraft[3].distance, 1000000);
    for (int i = 0; i < AI_AIRCRAFT_COUNT; ++i) {
        // Every record, active or not, is restocked.
        EXPECT_EQ(ai_missiles_left[i], AI_MISSILES_AT_START);
        EXPECT_EQ(ai_aircraft[i].carries_ground_missiles, 1);
    }
}

}   // namespace
