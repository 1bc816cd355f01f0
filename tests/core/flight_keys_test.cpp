// The in-flight keyboard commands, one frame's handling at a time.
#include <unistd.h>

#include <filesystem>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/damage_flags.h"
#include "core/flight_keys.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/game_rand.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "frontend/main_menu.h"
#include "platform/input.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "sound/timer_hook.h"
#include "tests/core/flight_fixture.h"
#include "tests/core/startup_fixture.h"
#include "tests/platform/save_faults.h"

namespace {

// Fixture for the in-flight key handler. Each test sets globals by hand, latches presses and calls
// handle_flight_keys once per frame, then checks the flight state and the latches. In these tests
// a latch of 1 is a press still waiting, 2 is one that has been handled, and 0 is one that was
// cleared.
class FlightKeysTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        // Overwrites the scenery files copied by FlightTest::SetUp with flat plain cells, so every
        // test sees the same ground around the runway start.
        write_flat_map();
        MissionBytes m = runway_mission();
        // The loadout the weapon tests count on: the air-to-air list is the gun, station 1 and
        // station 4; the air-to-ground list is station 3 then station 7; the tank on station 5 is
        // the fuel the throttle test switches to.
        m.station(1, WEAPON_AIM9M, 1);
        m.station(3, WEAPON_AGM65F, 1);
        m.station(4, WEAPON_AIM7M, 1);
        m.station(5, WEAPON_EXT_FUEL_TANK, 1);
        m.station(7, WEAPON_AGM88A, 1);
        use_mission(m);
        // The flight is prepared but not flown, so each handle_flight_keys call below stands for
        // one frame's key handling.
        prepare_flight();
    }

    // press sets the one-shot latch, unlike key_down_table.set, which the ejection, pan and pause
    // tests use for keys that must be held.
    static void press(int scancode) { key_events[scancode].store(1); }
    static int latch(int scancode) { return key_events[scancode].load(); }
};

TEST_F(FlightKeysTest, LayoutZeroThrottleKeysSetBothEnginesAndTheFuelFlows)
{
    const int keys[11] = {SCAN_BACKQUOTE, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B};
    // Key i of the row sets both throttles to 10 * i percent. Afterburner and the display flag are
    // reset first, so every pass shows the key clearing the one and setting the other.
    for (int i = 0; i < 11; ++i) {
        afterburner_left = afterburner_right = 100;
        engine_display_dirty = 0;
        press(keys[i]);
        handle_flight_keys();
        EXPECT_EQ(throttle_left, 10 * i);
        EXPECT_EQ(throttle_right, 10 * i);
        EXPECT_EQ(afterburner_left, 0);
        // Fuel flow is 147 at full throttle, scaled with integer division: for i = 3, 30 * 147 /
        // 100 = 44.
        EXPECT_EQ(fuel_flow_right, 10 * i * 147 / 100);
        EXPECT_EQ(engine_display_dirty, 1);
        EXPECT_EQ(latch(keys[i]), 2);
    }
    // With engine 2 failed, keypad * acts on the left engine alone; the right throttle,
    // afterburner and flow stay 0.
    engine2_failed = 1;
    throttle_right = 0;
    press(SCAN_KEYPAD_STAR);
    handle_flight_keys();
    EXPECT_EQ(throttle_left, 100);
    EXPECT_EQ(afterburner_left, 100);
    // Full throttle's 147 plus 240 for the afterburner, 387 in all.
    EXPECT_EQ(fuel_flow_left, 147 + 240);
    EXPECT_EQ(throttle_right, 0);
    EXPECT_EQ(afterburner_right, 0);
    EXPECT_EQ(fuel_flow_right, 0);
}

TEST_F(FlightKeysTest, ThrottleKeysWaitForATankWithFuelAndThenActInTableOrder)
{
    // With no internal fuel, the throttle keys are held back until a tank with fuel is selected.
    internal_fuel = 0;
    throttle_left = throttle_right = 30;
    press(0x02);               // 10 %
    press(SCAN_KEYPAD_STAR);   // full afterburner
    press(0x06);               // 50 %
    press(SCAN_BACKSLASH);     // to the external tank
    handle_flight_keys();
    // In this first call the backslash switches to the external tank, yet the throttle presses
    // still wait with their latches at 1.
    EXPECT_EQ(throttle_left, 30);
    EXPECT_EQ(latch(0x02), 1);
    EXPECT_EQ(latch(SCAN_KEYPAD_STAR), 1);
    EXPECT_EQ(tank_select, 1);
    // On the next call the waiting keys act in table order: 10 %, then 50 %, then keypad * last,
    // which leaves 100 % and full afterburner.
    handle_flight_keys();
    // Every waiting key acted; keypad * comes last in the table.
    EXPECT_EQ(throttle_left, 100);
    EXPECT_EQ(afterburner_left, 100);
    EXPECT_EQ(latch(0x02), 2);
    EXPECT_EQ(latch(0x06), 2);
}

TEST_F(FlightKeysTest, GearFlapsAndBrakesFollowTheirConditions)
{
    // On the ground the gear key is used up without effect.
    press(SCAN_G);
    // The mission starts on the ground with the gear down, so G is used up and the gear stays
    // down.
    handle_flight_keys();
    EXPECT_EQ(gear_down, 1);
    EXPECT_EQ(latch(SCAN_G), 2);
    // Flaps and brakes need more than 80 of pressure; their presses wait for it.
    hydraulic_pressure = 80;
    press(SCAN_F);
    press(SCAN_K);
    handle_flight_keys();
    EXPECT_EQ(flaps_down, 0);
    // Still 1 because the runway mission starts with the brakes on; the K press waits for
    // pressure.
    EXPECT_EQ(brakes_on, 1);
    EXPECT_EQ(latch(SCAN_F), 1);
    EXPECT_EQ(latch(SCAN_K), 1);
    on_ground = 0;
    // Gear needs only 80, unlike flaps and brakes, so this press acts at once now that the
    // aircraft is airborne.
    press(SCAN_G);   // 80 is enough for the gear
    handle_flight_keys();
    EXPECT_EQ(gear_down, 0);
    hydraulic_pressure = 81;
    // No new press is made: the two presses waiting since the pressure was 80 act once it reaches
    // 81, lowering the flaps and releasing the brakes.
    handle_flight_keys();
    EXPECT_EQ(flaps_down, 1);
    EXPECT_EQ(brakes_on, 0);
}

TEST_F(FlightKeysTest, LayoutOneHasItsOwnThrottleStepsAndKeys)
{
    // Throttle layout 1 gives the digit keys other percentages and moves some commands to other
    // keys; the comments name each key's role in this layout.
    throttle_mode = 1;
    on_ground = 0;
    flaps_down = 1;
    press(0x04);     // 3: 22 %
    press(SCAN_S);   // F3
    press(SCAN_D);   // '.'
    press(SCAN_F);   // flaps and gear up
    handle_flight_keys();
    EXPECT_EQ(throttle_left, 22);
    EXPECT_EQ(view_mode, VIEW_LEFT);
    EXPECT_EQ(right_ddi_page, DDI_PAGE_STORES);
    EXPECT_EQ(flaps_down, 0);
    EXPECT_EQ(gear_down, 0);
    // Scancode 0x0B has no throttle step in this layout, so the throttle stays at 22.
    press(0x0B);   // 0 is not a throttle key of this layout
    handle_flight_keys();
    EXPECT_EQ(throttle_left, 22);
    // On the ground L lowers the flaps but never touches the gear.
    on_ground = 1;
    press(SCAN_L);
    handle_flight_keys();
    EXPECT_EQ(flaps_down, 1);
    EXPECT_EQ(gear_down, 0);
}

TEST_F(FlightKeysTest, WithTheThrottleOnTheJoystickNoThrottleGearOrFlapKeyActs)
{
    // Throttle layout 2 leaves throttle, afterburner, gear and flaps to the joystick, so none of
    // these presses changes anything, even in the air.
    throttle_mode = 2;
    on_ground = 0;
    for (int key : {0x02, SCAN_KEYPAD_STAR, SCAN_G, SCAN_F, SCAN_L}) {
        press(key);
    }
    handle_flight_keys();
    EXPECT_EQ(throttle_left, 0);
    EXPECT_EQ(gear_down, 1);
    EXPECT_EQ(flaps_down, 0);
}

TEST_F(FlightKeysTest, TheTwoDisplaysNeverShowTheSamePage)
{
    struct Case {
        int key;
        int32_t left, right, new_left, new_right;
    };
    // Period steps the right display and comma the left one. A page past 5 wraps to 0, and a page
    // held by the other display is skipped, as in the second case: 5 wraps to 0, which the left
    // shows, so the right goes to 1.
    const Case cases[] = {
        {SCAN_PERIOD, 3, 2, 3, 4},   // the right display skips the left one's page
        {SCAN_PERIOD, 0, 5, 0, 1},   // 5 wraps to 0, taken: 1
        {SCAN_COMMA, 5, 0, 1, 0},
        {SCAN_COMMA, 1, 3, 2, 3},
    };
    for (const Case& c : cases) {
        left_ddi_page = c.left;
        right_ddi_page = c.right;
        press(c.key);
        handle_flight_keys();
        EXPECT_EQ(left_ddi_page, c.new_left);
        EXPECT_EQ(right_ddi_page, c.new_right);
    }
}

TEST_F(FlightKeysTest, RadarRangeSteps)
{
    // Pairs of range before and after R: the cycle is 10, 20, 40, 60, 80, then back to 10. A range
    // outside this cycle, such as 30, is left as it is.
    const int32_t steps[][2] = {{80, 10}, {10, 20}, {20, 40}, {40, 60}, {60, 80}, {30, 30}};
    left_ddi_page = DDI_PAGE_NAVIGATION;
    right_ddi_page = DDI_PAGE_RADAR;
    for (const auto& step : steps) {
        radar_range_nm = step[0];
        press(SCAN_R);
        handle_flight_keys();
        EXPECT_EQ(radar_range_nm, step[1]);
    }
}

TEST_F(FlightKeysTest, AirToAirKeyStepsTheListOrLeavesGroundMode)
{
    // Stations: 0 gun, 1 AIM-9M, 4 AIM-7M.
    press(SCAN_RIGHT_BRACKET);
    // From the start, ] moves from the gun to index 1 on station 1 and records the press in
    // weapon_key_pressed.
    handle_flight_keys();
    EXPECT_EQ(aa_weapon_index, 1);
    EXPECT_EQ(selected_station, 1);
    EXPECT_EQ(weapon_key_pressed, 1);
    press(SCAN_RIGHT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(selected_station, 4);
    // From ground mode the key only switches the class back; the index stays.
    lock_class = LOCK_CLASS_GROUND;
    weapon_category = WEAPON_CATEGORY_GROUND;
    target_locked = 1;
    press(SCAN_RIGHT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(lock_class, LOCK_CLASS_AIR);
    EXPECT_EQ(target_locked, 0);
    EXPECT_EQ(aa_weapon_index, 2);
    EXPECT_EQ(selected_station, 4);
    EXPECT_EQ(weapon_category, WEAPON_CATEGORY_AIR);
    // Index 2 was the last of three entries, so this press wraps to the gun on station 0.
    press(SCAN_RIGHT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(aa_weapon_index, 0);
    EXPECT_EQ(selected_station, 0);
}

TEST_F(FlightKeysTest, TheAntiRadiationMissileKeepsOnlyALockOnARadarOrSamSite)
{
    ground_threat_count = 1;
    // A radar site at x 40960, z 81920. The cases put the lock on it exactly, one foot off in x,
    // and 10 ft off in y.
    ground_threats[0] = GroundThreat{40960, 81920, THREAT_RADAR_SITE, 0, 0};
    struct Case {
        int32_t x, y, z;
        int32_t kept;
    };
    // Only the exact match keeps the lock when the selection steps to the AGM-88A.
    const Case cases[] = {{40960, 0, 81920, 1}, {40961, 0, 81920, 0}, {40960, -10, 81920, 0}};
    for (const Case& c : cases) {
        lock_class = LOCK_CLASS_GROUND;
        ag_weapon_index = 0;   // the AGM-65F; the next one is the AGM-88A
        target_locked = 1;
        target_x = c.x;
        target_y = c.y;
        target_z = c.z;
        press(SCAN_LEFT_BRACKET);
        handle_flight_keys();
        EXPECT_EQ(station_weapon_type[selected_station], WEAPON_AGM88A);
        EXPECT_EQ(target_locked, c.kept) << c.x << " " << c.y;
    }
    // A far lock of the selected AGM-88A goes before the list moves on.
    target_locked = 1;
    target_y = 0;
    target_x = 40960;
    // With a lock at this range the AGM-88A lock is dropped, and the press then moves the
    // selection on, wrapping to the AGM-65F.
    target_range = 79201;
    press(SCAN_LEFT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(station_weapon_type[selected_station], WEAPON_AGM65F);
    EXPECT_EQ(target_locked, 0);
}

TEST_F(FlightKeysTest, AirToGroundKeyFirstSwitchesTheClass)
{
    // From air mode, [ first switches to ground mode and selects the first air-to-ground entry,
    // the AGM-65F on station 3.
    press(SCAN_LEFT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(lock_class, LOCK_CLASS_GROUND);
    EXPECT_EQ(weapon_category, WEAPON_CATEGORY_GROUND);
    EXPECT_EQ(ag_weapon_index, 0);
    EXPECT_EQ(selected_station, 3);
    // Without air-to-ground weapons the key only marks the press for the instructor.
    ag_weapon_count = 0;
    lock_class = LOCK_CLASS_AIR;
    weapon_key_pressed = 0;
    press(SCAN_LEFT_BRACKET);
    handle_flight_keys();
    EXPECT_EQ(lock_class, LOCK_CLASS_AIR);
    EXPECT_EQ(weapon_key_pressed, 1);
}

TEST_F(FlightKeysTest, OneDecoyRollServesEveryMissileOfItsKind)
{
    // Seeds whose first roll lets the missiles keep their guidance, and lets them lose it.
    uint32_t keeps = 0, loses = 0;
    // Searches seeds from 1 for one whose first roll is above 50, which lets the missiles keep
    // guidance, and one whose first roll is 50 or less, which makes them lose it.
    for (uint32_t seed = 1; keeps == 0 || loses == 0; ++seed) {
        game_srand(seed);
        (game_rand() % 101 > 50 ? keeps : loses) = seed;
    }
    for (bool chaff : {false, true}) {
        for (uint32_t seed : {keeps, loses}) {
            const int32_t guided_after = seed == keeps ? 1 : 0;
            auto aim = [](int k, int32_t kind, int32_t target) {
                ai_aircraft[k].active = 1;
                ai_aircraft[k].missile.kind = kind;
                ai_aircraft[k].missile.target = target;
                ai_aircraft[k].missile.guided = 1;
            };
            aim(0, WEAPON_AIM9M, AI_TARGET_PLAYER);   // a wingman's missile is no threat
            aim(2, WEAPON_AIM9M, AI_TARGET_PLAYER);
            aim(3, WEAPON_AIM7M, AI_TARGET_PLAYER);
            aim(4, WEAPON_AIM9M, 0);   // aimed at a wingman
            sam_missile.active = 1;
            flare_slots = FlareSlot{};
            chaff_slots = ChaffSlot{};
            flare_count = chaff_count = 30;
            // Reseeding just before the key makes the handler's first roll the one chosen above.
            game_srand(seed);
            press(chaff ? SCAN_DELETE : SCAN_INSERT);
            handle_flight_keys();
            // One roll decides every missile of a kind. Flares (Insert) act on the AIM-9M from
            // aircraft 2; chaff (Delete) acts on the AIM-7M from aircraft 3 and on the SAM.
            // Aircraft 4's missile, aimed at a wingman, stays guided either way.
            EXPECT_EQ(ai_aircraft[0].missile.guided, 1);
            EXPECT_EQ(ai_aircraft[2].missile.guided, chaff ? 1 : guided_after);
            EXPECT_EQ(ai_aircraft[3].missile.guided, chaff ? guided_after : 1);
            EXPECT_EQ(ai_aircraft[4].missile.guided, 1);
            EXPECT_EQ(sam_missile.active, chaff ? guided_after : 1);
            // Each decoy takes one from the 30 and stamps slot 0 with the current tick and
            // player_y.
            EXPECT_EQ(chaff ? chaff_count : flare_count, 29);
            const PointSlot& slots = chaff ? chaff_slots : flare_slots;
            EXPECT_EQ(slots.tick[0], game_ticks.load());
            EXPECT_EQ(slots.y[0], player_y);
        }
    }
}

TEST_F(FlightKeysTest, ADecoyWithEverySlotBusyStillUsesUpOne)
{
    // Every flare slot gets a nonzero tick, so no slot is free for the new decoy.
    for (int slot = 0; slot < PROJECTILE_SLOTS; ++slot) {
        flare_slots.tick[slot] = 100 + slot;
    }
    const int32_t toggle = missile_slot_toggle;   // each launch sound flips it
    press(SCAN_INSERT);
    handle_flight_keys();
    EXPECT_EQ(flare_count, 29);
    // The flare is still used up, but with no slot the launch sound does not play, so the toggle
    // is unchanged.
    EXPECT_EQ(missile_slot_toggle, toggle);
    // With unlimited stores and free slots, the count stays at 29 and the toggle flips once.
    unlimited_stores = 1;
    flare_slots = FlareSlot{};
    press(SCAN_INSERT);
    handle_flight_keys();
    EXPECT_EQ(flare_count, 29);
    EXPECT_EQ(missile_slot_toggle, 1 - toggle);
    // With no flares left, the press is used up without a launch.
    flare_count = 0;
    press(SCAN_INSERT);
    handle_flight_keys();
    EXPECT_EQ(latch(SCAN_INSERT), 2);
    EXPECT_EQ(missile_slot_toggle, 1 - toggle);
}

TEST_F(FlightKeysTest, WaypointSkipPassesOnlyMissionTargetsAndWraps)
{
    waypoint_count = 3;
    std::snprintf(waypoint_name[0], WAYPOINT_NAME_BYTES, "WAYPT1");
    std::snprintf(waypoint_name[1], WAYPOINT_NAME_BYTES, "mtarget");
    std::snprintf(waypoint_name[2], WAYPOINT_NAME_BYTES, "MHOME");
    // Pairs of current waypoint before and after W with these names: 0 stays at 0, 1 moves to 2,
    // and 2 wraps to 0.
    const int32_t from_to[][2] = {{0, 0}, {1, 2}, {2, 0}};
    for (const auto& step : from_to) {
        current_waypoint = step[0];
        press(SCAN_W);
        handle_flight_keys();
        EXPECT_EQ(current_waypoint, step[1]) << step[0];
    }
}

TEST_F(FlightKeysTest, EjectionKicksThePilotUpUnlessTheAircraftIsInverted)
{
    struct Case {
        int16_t roll;
        int32_t descent;
    };
    // The aircraft is upright, then inverted at roll -32768. The sines and cosines are set by hand
    // to match, with the roll cosine negated when inverted.
    for (const Case& c : {Case{0, -64}, Case{-32768, 0}}) {
        ejected = 0;
        airspeed = 300;
        player_heading = 0;
        player_roll = c.roll;
        sin_pitch = 0;
        cos_pitch = 16384;
        sin_heading = 0;
        cos_heading = 16384;
        sin_roll = 0;
        cos_roll = c.roll == 0 ? 16384 : -16384;
        player_y = -2000;
        // Ejection reads held keys, right Shift and E together, which are released after the call.
        key_down_table.set(SCAN_RIGHT_SHIFT, 1);
        key_down_table.set(SCAN_E, 1);
        handle_flight_keys();
        key_down_table.set(SCAN_RIGHT_SHIFT, 0);
        key_down_table.set(SCAN_E, 0);
        EXPECT_EQ(ejected, 1);
        // Upright, the pilot starts with a descent speed of -64; inverted, the pilot gets no kick
        // and the speed is 0.
        EXPECT_EQ(pilot_descent_speed, c.descent);
        // Heading 0 puts all 300 of the airspeed into pilot_vz and none into pilot_vx.
        EXPECT_EQ(pilot_vz, 300);
        EXPECT_EQ(pilot_vx, 0);
        EXPECT_EQ(pilot_y, -2000);
        EXPECT_EQ(view_mode, VIEW_EJECT);
        EXPECT_EQ(orbit_angle, -16384);
    }
    // Ejected, the aircraft's keys are gone.
    press(SCAN_G);
    handle_flight_keys();
    // After ejection G is no longer handled, so its latch stays at 1.
    EXPECT_EQ(latch(SCAN_G), 1);
}

TEST_F(FlightKeysTest, ViewKeys)
{
    // F7 and F8 need a lock; without one the press is used up.
    press(SCAN_F1 + 6);
    // F7 without a lock changes no view but still uses up the press.
    handle_flight_keys();
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(latch(SCAN_F1 + 6), 2);
    target_locked = 1;
    press(SCAN_F1 + 7);
    handle_flight_keys();
    EXPECT_EQ(view_mode, VIEW_TO_TARGET);
    EXPECT_EQ(view_bottom_row, 239);

    // The tower stands 750 ft ahead and 6 ft above the ground.
    player_x = 100000;
    player_z = 200000;
    player_y = -6;
    player_heading = 0;
    press(SCAN_F1 + 4);
    handle_flight_keys();
    EXPECT_EQ(view_mode, VIEW_TOWER);
    EXPECT_EQ(tower_camera_position[1], -6);
    // At heading 0 the tower lies 747 ft along z and 65 ft along x. That is about 750 ft away,
    // since 747 squared plus 65 squared is 562234, close to 750 squared, which is 562500.
    EXPECT_NEAR(tower_camera_position[2], 200000 + 747, 1);
    EXPECT_NEAR(tower_camera_position[0], 100000 + 65, 1);

    // In the missile camera the view keys are dropped and Space returns to the cockpit.
    view_mode = VIEW_MISSILE_CAMERA;
    missile_camera_slot = 3;
    press(SCAN_F1 + 8);
    press(SCAN_SPACE);
    handle_flight_keys();
    // In the missile-camera view the F9 press is cleared to 0, not handled. Space sets the camera
    // slot to -1 and the panel switch to its first page, while view_mode still reads missile
    // camera after this call.
    EXPECT_EQ(latch(SCAN_F1 + 8), 0);
    EXPECT_EQ(view_mode, VIEW_MISSILE_CAMERA);
    EXPECT_EQ(missile_camera_slot, -1);
    EXPECT_EQ(cockpit_panel_switch, PANEL_SWITCH_FIRST_PAGE);
    EXPECT_EQ(latch(SCAN_SPACE), 2);
}

TEST_F(FlightKeysTest, CtrlAndAnArrowPanTheMapACellAtOnceThenOnePer8Ticks)
{
    // Each frame adds 2 ticks, so 4 frames make 8 ticks.
    frame_clock_ticks = 2;
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i) {
            // Cleared each frame, so the check shows whether that frame asked for a redraw.
            moving_map_redraw = 0;
            handle_flight_keys();
        }
    };
    key_down_table.set(SCAN_CTRL, 1);
    frames(1);
    EXPECT_EQ(moving_map_pan_x, 0);   // Ctrl alone
    key_down_table.set(SCAN_RIGHT, 1);
    frames(1);
    EXPECT_EQ(moving_map_pan_x, 1);
    EXPECT_EQ(moving_map_redraw, 1);
    // After 3 more frames the key has been held for 8 ticks, with no second step yet and no redraw
    // asked.
    frames(3);   // 8 ticks held
    EXPECT_EQ(moving_map_pan_x, 1);
    EXPECT_EQ(moving_map_redraw, 0);
    key_down_table.set(SCAN_UP, 1);   // both directions from now on
    // Over 4 more frames, each held direction steps once: x goes to 2, and z goes to -1 for Up.
    frames(4);
    EXPECT_EQ(moving_map_pan_x, 2);
    EXPECT_EQ(moving_map_pan_z, -1);
    key_down_table.set(SCAN_RIGHT, 0);
    key_down_table.set(SCAN_UP, 0);
    // Releasing both arrows ends the hold, so Left pans at once, taking x back to 1.
    frames(1);   // released: the next press pans at once again
    key_down_table.set(SCAN_LEFT, 1);
    frames(1);
    EXPECT_EQ(moving_map_pan_x, 1);
    key_down_table.set(SCAN_LEFT, 0);
    key_down_table.set(SCAN_CTRL, 0);
}

TEST_F(FlightKeysTest, DesignationWaitsForTheCockpitView)
{
    view_mode = VIEW_CHASE;
    press(SCAN_ENTER);
    handle_flight_keys();
    // Outside the cockpit view, Enter waits with its latch at 1 and makes no request.
    EXPECT_EQ(latch(SCAN_ENTER), 1);
    EXPECT_EQ(designation_request, DESIGNATE_NONE);
    view_mode = VIEW_COCKPIT;
    // Back in the cockpit, the waiting press asks for the nearest target without a new press.
    handle_flight_keys();
    EXPECT_EQ(designation_request, DESIGNATE_NEAREST);
    // A beginner in a training mission designates nothing.
    designation_request = DESIGNATE_NONE;
    beginner_mode = 1;
    std::snprintf(mission_file_name, sizeof mission_file_name, "training.5");
    press(SCAN_QUOTE);
    handle_flight_keys();
    EXPECT_EQ(latch(SCAN_QUOTE), 2);
    EXPECT_EQ(designation_request, DESIGNATE_NONE);
}

TEST_F(FlightKeysTest, PauseTakesNoGameTimeAndCapturesTheScreen)
{
    screen_shake = 1;
    game_ticks.store(50000);
    key_down_table.set(SCAN_P, 1);
    // P is both latched and held, since the pause starts from the press.
    press(SCAN_P);
    press(SCAN_J);
    const uint64_t start = machine_now_ns();
    // Counted in real milliseconds since the start of the pause: game_ticks follows the clock for
    // 700 ms, P is held again from 600 to 700 ms, and backquote is held from 300 to 400 ms, the
    // same timing the capture test uses.
    host_.on_pump = [&]() {
        const uint64_t ms = (machine_now_ns() - start) / 1000000;
        if (ms < 700) {
            game_ticks.store(50000 + static_cast<uint32_t>(ms));   // the clock runs on meanwhile
        }
        key_down_table.set(SCAN_P, ms < 100 || (ms >= 600 && ms < 700) ? 1 : 0);
        key_down_table.set(SCAN_BACKQUOTE, ms >= 300 && ms < 400 ? 1 : 0);
    };
    handle_flight_keys();
    host_.on_pump = nullptr;
    EXPECT_GE((machine_now_ns() - start) / 1000000, 700u);
    // After the pause, game_ticks is back at its value from the press, though the clock ran on
    // during it.
    EXPECT_EQ(game_ticks.load(), 50000u);
    EXPECT_EQ(screen_shake, 1);
    EXPECT_EQ(latch(SCAN_J), 0);   // every latch cleared
    EXPECT_EQ(station_count[1], 1);
    const std::vector<uint8_t> capture = read_bytes("captured.pcx");
    ASSERT_GT(capture.size(), 128u);
    // The file has a PCX header: byte 0 is 10, and the last column and row are 319 and 239.
    EXPECT_EQ(capture[0], 10);
    EXPECT_EQ(load_le_u16(capture.data(), 8), 319);
    EXPECT_EQ(load_le_u16(capture.data(), 10), 239);
}

// The capture is saved as every file the game writes: a link named captured.pcx is replaced,
// not written through; a capture that cannot be written (the disk full) leaves the previous
// one whole and says so in one line, and the pause ends as usual.
TEST_F(FlightKeysTest, ACaptureNeverWritesThroughALinkNorCutsThePreviousOne)
{
    // Pauses with the same key timing as the test above and returns the pause's length in real
    // milliseconds.
    auto pause_with_capture = [this]() {
        press(SCAN_P);
        const uint64_t start = machine_now_ns();
        host_.on_pump = [&]() {
            const uint64_t ms = (machine_now_ns() - start) / 1000000;
            key_down_table.set(SCAN_P, ms < 100 || (ms >= 600 && ms < 700) ? 1 : 0);
            key_down_table.set(SCAN_BACKQUOTE, ms >= 300 && ms < 400 ? 1 : 0);
        };
        handle_flight_keys();
        host_.on_pump = nullptr;
        return (machine_now_ns() - start) / 1000000;
    };
    write_bytes("victim.txt", {'m', 'i', 'n', 'e'});
    // captured.pcx starts as a symbolic link to victim.txt. After the capture, the linked file is
    // unchanged and captured.pcx is a regular file.
    ASSERT_EQ(::symlink("victim.txt", "captured.pcx"), 0);
    EXPECT_GE(pause_with_capture(), 700u);
    EXPECT_EQ(read_bytes("victim.txt"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(std::filesystem::is_symlink("captured.pcx"));
    const std::vector<uint8_t> capture = read_bytes("captured.pcx");
    // The file holds more than the 128-byte PCX header and the 769-byte 256-colour palette block,
    // so picture data was written too.
    ASSERT_GT(capture.size(), 128u + 769u);
    EXPECT_EQ(capture[0], 10);

    testing::internal::CaptureStderr();
    {
        SavesFail full_disk(4096);   // room for the line, not for the picture
        EXPECT_GE(pause_with_capture(), 700u);
    }
    // The second capture fails. stderr gets exactly this one line, the first capture stays byte
    // for byte, and the pause still ends with P's latch cleared.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "captured.pcx: File too large; the screen is not captured\n");
    EXPECT_EQ(read_bytes("captured.pcx"), capture);
    EXPECT_EQ(latch(SCAN_P), 0);
}

}   // namespace
