// The instructor's lessons, one frame of update_flight_instructor at a time. Text boxes do not
// wait here (the pause setting is off); what a frame said shows in the clip it started, the
// lines it left in instructor_text and the hint bar it drew.
#include <cstring>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_model.h"
#include "core/instructor.h"
#include "core/instructor_state.h"
#include "core/interface_bitmaps.h"
#include "core/lessons.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/kit.h"
#include "render/world_cells.h"
#include "tests/core/flight_fixture.h"

namespace {

// Each test drives update_flight_instructor one frame at a time after setting the globals it
// reads. The lesson phase and stage variables are set directly rather than reached by flying.
class LessonsTest : public FlightTest {
protected:
    void SetUp() override
    {
        FlightTest::SetUp();
        write_flat_map();
        use_mission(runway_mission(), "training.1");
        prepare_flight();
        instructor_on = 1;
        voice_volume = 255;
        hint_bar_on = 1;
        // With the pause off, show_instructor_text_box returns at once, so a frame that opens a
        // box does not wait for a key.
        text_box_pause_on = 0;
        for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
            ai_aircraft[k].active = 0;
        }
        // These lock, radio and warning flags steer which hint a lesson gives. Each is cleared
        // here so that every test sets only the ones it needs.
        target_locked = target_in_cone = target_in_range = launch_ready = 0;
        lock_class = 0;
        radio_queue.current = 0;
        stall_warning = overspeed = 0;
        for (int i = 0; i < INSTRUCTOR_TEXT_LINES; ++i) {
            instructor_text[i][0] = '\0';
        }
        for (int c = 0; c < SMALL_FONT_GLYPHS; ++c) {
            // Each glyph gets a solid colour from 1 to 7 that differs between neighbouring codes;
            // 'A', at index 33, gets 33 % 7 + 1 = 6. Different texts therefore usually leave
            // different pixels, which is what bar_shows compares.
            std::memset(caption_font[c], c % 7 + 1, SMALL_GLYPH_BYTES);
        }
    }

    // One frame with an empty voice queue; the clip it started first (0 for none).
    int32_t frame()
    {
        // A clip already spent or waiting would block a new request for the same id, so every clip
        // is made idle first. This lets each frame report the clip it asked for.
        for (int id = 0; id < INSTRUCTOR_CLIP_IDS; ++id) {
            clip_state[id] = CLIP_IDLE;
        }
        current_clip = 0;
        return frame_keeping_clips();
    }

    // One frame, the clips' states as they are.
    int32_t frame_keeping_clips()
    {
        set_active_page(0);
        set_clip_rect(0, 319, 0, 239);
        set_color(0);
        // Only rows 0 to 9, the rows the hint bar occupies, are cleared, so bar_shows and
        // bar_empty see nothing from an earlier frame.
        draw_filled_rect(0, 319, 0, 9);
        update_flight_instructor();
        return current_clip;
    }

    // The hint bar as the frame left it matches the bar drawn with this text.
    static bool bar_shows(const char* text)
    {
        // Snapshots the 320 by 10 strip, redraws it with the given text and compares pixel by
        // pixel. On a match, the redraw leaves the strip as it was.
        std::vector<int> drawn;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 320; ++x) {
                drawn.push_back(read_pixel(x, y));
            }
        }
        set_color(0);
        draw_filled_rect(0, 319, 0, 9);
        draw_instructor_hint(text);
        size_t i = 0;
        bool same = true;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 320; ++x) {
                same = same && read_pixel(x, y) == drawn[i++];
            }
        }
        return same;
    }

    // Row 1 of a drawn bar is never 0, so a 0 at x 0 means no bar was drawn this frame.
    static bool bar_empty() { return read_pixel(0, 1) == 0; }

    static void bandit(int k, int32_t distance)
    {
        ai_aircraft[k].active = 1;
        ai_aircraft[k].distance = distance;
    }

    static void select_weapon(int32_t type)
    {
        // Station 2 is selected and given one store, so the lessons see this weapon as loaded.
        selected_station = 2;
        station_weapon_type[2] = type;
        station_count[2] = 1;
    }
};

TEST_F(LessonsTest, DegreesOfABinaryAngle)
{
    const struct {
        int16_t angle;
        int32_t degrees;
    } cases[] = {{0, 0}, {182, 1}, {181, 0}, {-1, 0}, {-182, 359}, {16384, 90}, {32767, 180}, {-32768, 180}};
    // The cases require truncation of the angle divided by 182 toward zero, with 360 added to a
    // negative result. So 181 gives 0 and -1 gives 0, while -182 gives -1 and then 359, and -32768
    // gives -180 and then 180.
    for (const auto& c : cases) {
        EXPECT_EQ(binary_angle_degrees(c.angle), c.degrees) << c.angle;
    }
}

TEST_F(LessonsTest, TakeOffRollThenClimbByMission)
{
    lesson_phase = LESSON_TAKEOFF;
    on_ground = 1;
    brakes_on = 1;
    // On the ground with the brake set, the take-off lesson asks for clip 16 and shows the brake
    // hint.
    EXPECT_EQ(frame(), 16);
    EXPECT_TRUE(bar_shows("Press \"K\" to release your wheel brake"));
    brakes_on = 0;
    // With the brake off and afterburner_left at 50, clip 18 is asked; at 100 the lesson moves on
    // to the airspeed check.
    afterburner_left = 50;
    EXPECT_EQ(frame(), 18);
    afterburner_left = 100;
    airspeed = 200;
    EXPECT_EQ(frame(), 20);
    airspeed = 304;   // exactly 180 knots: nothing said
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(bar_empty());
    airspeed = 305;
    // One step past the mark gives clip 21 and sets takeoff_roll.
    EXPECT_EQ(frame(), 21);
    EXPECT_EQ(takeoff_roll, 1);

    on_ground = 0;
    gear_down = flaps_down = 1;
    // Once airborne with gear and flaps down, clip 22 is asked and takeoff_roll is cleared.
    EXPECT_EQ(frame(), 22);
    EXPECT_EQ(takeoff_roll, 0);
    on_ground = 1;   // the runway hints never come back
    gear_down = 0;
    // With the gear up but the flaps still down, clip 23 follows.
    EXPECT_EQ(frame(), 23);
    flaps_down = 0;

    const struct {
        const char* mission;
        int32_t clip;
        int32_t phase;
        const char* line4;
    } cases[] = {
        {"training.1", 25, LESSON_CLIMB_10000, "target altitude is 10,000 ft. Pitch your F/A-18"},
        {"combat.3", 25, LESSON_CLIMB_22000, "target altitude is 22,000 ft. Pitch your F/A-18"},
        {"freeflig.mis", 24, LESSON_NONE, ""},
        {"created.mis", 0, LESSON_TAKEOFF, ""},
    };
    for (const auto& c : cases) {
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", c.mission);
        lesson_phase = LESSON_TAKEOFF;
        instructor_text[4][0] = '\0';
        EXPECT_EQ(frame(), c.clip) << c.mission;
        EXPECT_EQ(lesson_phase, c.phase) << c.mission;
        EXPECT_STREQ(instructor_text[4], c.line4) << c.mission;
    }
    EXPECT_STREQ(instructor_text[6], "you've reached an altitude of 22,000 feet,");

    // A bandit in reach turns the take-off lesson into air combat.
    lesson_phase = LESSON_TAKEOFF;
    // The bandit briefing's single-bandit clip, 73, is asked from within the take-off lesson.
    bandit(3, 184799);
    EXPECT_EQ(frame(), 73);
    EXPECT_EQ(lesson_phase, LESSON_AIR_COMBAT);
}

TEST_F(LessonsTest, ClimbToTheTargetAltitudeAndLevelOff)
{
    lesson_phase = LESSON_CLIMB_10000;
    on_ground = 0;
    player_y = -9999;
    // 10 * 182 + 50 = 1870, and 1870 / 182 truncates to 10 degrees, as the bar shows.
    player_pitch = 10 * 182 + 50;
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(bar_shows("You're currently climbing at: 10 degrees. Best climb is at 25 degrees."));
    player_y = -10000;
    player_pitch = 183;
    // Pitch 183 lies one unit outside the ±182 band that counts as level, so clip 28 is asked
    // instead of the level-off clip.
    EXPECT_EQ(frame(), 28);
    for (int16_t pitch : {182, -182}) {
        lesson_phase = LESSON_CLIMB_10000;
        player_pitch = pitch;
        // At 10,000 ft with pitch within ±182 either way, clip 29 ends the climb and moves to the
        // waypoint lesson.
        EXPECT_EQ(frame(), 29);
        EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
    }
    lesson_phase = LESSON_CLIMB_22000;
    EXPECT_EQ(frame(), 0);   // still 12,000 ft to climb
    EXPECT_EQ(lesson_phase, LESSON_CLIMB_22000);
}

TEST_F(LessonsTest, WarningsTakePrecedenceAndAreSpokenAgainAfterTheyClear)
{
    lesson_phase = LESSON_WAYPOINTS;
    waypoint_intro_pending = 0;
    on_ground = 0;
    too_fast_box_armed = 1;   // as any frame without overspeed leaves it
    overspeed = stall_warning = 1;
    radio_queue.current = RADIO_PULL_UP;
    // Overspeed wins over both the stall and the pull-up call: clip 11 and its box, which also
    // disarms too_fast_box_armed.
    EXPECT_EQ(frame(), 11);
    EXPECT_STREQ(instructor_text[0], "You're flying too fast! An ideal airspeed is 600");
    EXPECT_EQ(too_fast_box_armed, 0);
    EXPECT_EQ(frame(), 12);   // the box once per overspeed episode; then the ground
    radio_queue.current = 0;
    // With the pull-up call gone, the stall gives clip 14.
    EXPECT_EQ(frame(), 14);
    overspeed = 0;
    // A frame without overspeed re-arms the too-fast box.
    frame();
    EXPECT_EQ(too_fast_box_armed, 1);

    // The stall hint is spoken once while the stall lasts and again at the next stall.
    load_instructor_voice_path();
    // From here clips keep their states. With no digital sound, update_instructor_voice ends clip
    // 14 at once and leaves it spent. The next frame's request therefore starts nothing, though
    // the stall hint still fills the bar.
    EXPECT_EQ(frame_keeping_clips(), 14);
    update_instructor_voice();
    EXPECT_EQ(clip_state[14], CLIP_SPENT);
    EXPECT_EQ(frame_keeping_clips(), 0);
    EXPECT_TRUE(bar_shows("You're stalling! Set maximum throttle, and try to level off!"));
    stall_warning = 0;
    frame_keeping_clips();
    // A frame without a stall makes clip 14 idle again, so the next stall speaks.
    EXPECT_EQ(clip_state[14], CLIP_IDLE);
    stall_warning = 1;
    EXPECT_EQ(frame_keeping_clips(), 14);

    // While landing, neither the ground nor the stall is warned of.
    stall_warning = 0;
    lesson_phase = LESSON_LANDING;
    landing_stage = 5;
    radio_queue.current = RADIO_PULL_UP;
    // In landing stage 5, clip 66 is asked despite the pull-up call being current.
    EXPECT_EQ(frame(), 66);

    // Over 600 knots on the way to a waypoint: one box per flight.
    radio_queue.current = 0;
    lesson_phase = LESSON_WAYPOINTS;
    // This airspeed is over 600 knots, as the expected box text states.
    airspeed = 1055;
    EXPECT_EQ(frame(), 11);
    EXPECT_STREQ(instructor_text[0], "You're flying over 600 knots! When on route to");
    EXPECT_EQ(over_600_box_shown, 1);
    // over_600_box_shown stays set, so the second frame over 600 knots is silent.
    EXPECT_EQ(frame(), 0);
}

TEST_F(LessonsTest, WeaponBoxesAndTheWeaponKeyWhileTheInstructorIsOff)
{
    const struct {
        int32_t type;
        int32_t clip;
        const char* line0;
    } cases[] = {
        {WEAPON_AGM88A, 3, "The AGM-88A locks on to any target that emits"},
        {WEAPON_AGM65F, 4, "You have selected the AGM-65F A-G Maverick"},
        {WEAPON_M151_ROCKETS, 5, "You've selected your rocket launcher. Rockets"},
        {WEAPON_MK5_ROCKETS, 5, "You've selected your rocket launcher. Rockets"},
        {WEAPON_MK83, 6, "You have selected the MK-80 series general"},
        {WEAPON_AIM9M, 7, "You have selected the AIM-9M A-A Sidewinder"},
        {WEAPON_AIM7M, 8, "You have selected the AIM-7M A-A Sparrow missile."},
        {WEAPON_M61_GUN, 9, "You have selected the M61-A1 20-MM Automatic Gun."},
        {WEAPON_EXT_FUEL_TANK, 0, ""},
    };
    lesson_phase = LESSON_NONE;
    for (const auto& c : cases) {
        select_weapon(c.type);
        instructor_text[0][0] = '\0';
        // Reloading the voice path leaves clip 3's state idle and current_clip at 0, as the
        // instructor tests show, so the last case's clip cannot block this one.
        load_instructor_voice_path();
        instructor_on = 0;
        weapon_key_pressed = 1;
        update_flight_instructor();
        // With the instructor off the weapon key flag is left set and no clip is asked; the next
        // frame with the instructor on consumes it. The fuel tank gives neither a clip nor text.
        EXPECT_EQ(weapon_key_pressed, 1);
        EXPECT_EQ(current_clip, 0);
        instructor_on = 1;
        EXPECT_EQ(frame(), c.clip) << c.type;
        EXPECT_EQ(weapon_key_pressed, 0);
        EXPECT_STREQ(instructor_text[0], c.line0) << c.type;
    }
    // The same weapon is explained again: its clip is made playable.
    select_weapon(WEAPON_AIM9M);
    clip_state[7] = CLIP_SPENT;
    weapon_key_pressed = 1;
    // frame_keeping_clips leaves clip 7 spent, so clip 7 playing shows that the lesson re-arms it
    // before asking.
    frame_keeping_clips();
    EXPECT_EQ(current_clip, 7);
}

TEST_F(LessonsTest, WaypointLessonByWaypointNameAndRadio)
{
    on_ground = 0;
    current_waypoint = 0;
    const struct {
        const char* name;
        int32_t intro;
        int32_t radio;
        int32_t clip;
        int32_t phase;
    } cases[] = {
        {"MTARGET", 1, 0, 67, LESSON_GROUND_ATTACK},
        {"HOME", 1, 0, 68, LESSON_LANDING},
        {"NORTH", 1, RADIO_WAYPOINT, 69, LESSON_WAYPOINTS},
        {"NORTH", 0, RADIO_WAYPOINT, 70, LESSON_WAYPOINTS},
        {"NORTH", 0, 0, 0, LESSON_WAYPOINTS},
    };
    for (const auto& c : cases) {
        std::snprintf(waypoint_name[0], WAYPOINT_NAME_BYTES, "%s", c.name);
        // MTARGET leads to ground attack and HOME to landing. Any other name speaks only when the
        // waypoint call is on the radio: clip 69 while the intro is pending, 70 after it, and
        // nothing with no call.
        waypoint_intro_pending = c.intro;
        radio_queue.current = c.radio;
        lesson_phase = LESSON_WAYPOINTS;
        ground_attack_stage = 2;
        EXPECT_EQ(frame(), c.clip) << c.name;
        EXPECT_EQ(lesson_phase, c.phase) << c.name;
    }
    EXPECT_EQ(ground_attack_stage, 2);
    // The intro flag is cleared by the frames above.
    EXPECT_EQ(waypoint_intro_pending, 0);

    player_heading = -182;
    waypoint_bearing = 16384;
    frame();
    // Heading -182 reads 359 and bearing 16384 reads 90, by the degree rules checked in
    // DegreesOfABinaryAngle.
    EXPECT_TRUE(bar_shows("Your current heading is: 359 degrees. Your waypoint bearing is: 90 degrees."));

    std::snprintf(waypoint_name[0], WAYPOINT_NAME_BYTES, "%s", "HOME");
    gear_reminder_pending = 0;
    frame();
    // Entering the landing lesson sets stage 1 and arms the gear reminder.
    EXPECT_EQ(landing_stage, 1);
    EXPECT_EQ(gear_reminder_pending, 1);
    lesson_phase = LESSON_WAYPOINTS;
    bandit(2, 1000);
    bandit(4, 1000);
    // With two bandits active, the plural briefing clip 72 is asked and the lesson becomes air
    // combat.
    EXPECT_EQ(frame(), 72);
    EXPECT_EQ(lesson_phase, LESSON_AIR_COMBAT);
}

TEST_F(LessonsTest, AirCombatStages)
{
    on_ground = 0;
    bandit(2, 300000);   // active, even out of reach
    lock_class = 0;
    const struct {
        const char* mission;
        int32_t lock;
        int32_t weapon;
        int32_t in_cone;
        int32_t clip;
    } stage_one[] = {
        {"training.2", 0, WEAPON_AIM7M, 1, 34},   {"training.2", 1, WEAPON_AIM9M, 1, 35},
        {"training.3", 1, WEAPON_AIM7M, 1, 36},   {"training.4", 1, WEAPON_AIM9M, 1, 37},
        {"training.4", 1, WEAPON_M61_GUN, 0, 40}, {"combat.1", 1, WEAPON_AIM9M, 0, 40},
    };
    // In stage 1, lock class 0 gives 34. A weapon other than the one the bandit briefing asks for
    // in that mission gives 35, 36 or 37: training.2 asks for the Sparrow, training.3 the
    // Sidewinder and training.4 the gun. Out of the cone, clip 40 is asked. Stage 1 never advances
    // in these cases.
    for (const auto& c : stage_one) {
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", c.mission);
        lock_class = c.lock;
        select_weapon(c.weapon);
        target_in_cone = c.in_cone;
        lesson_phase = LESSON_AIR_COMBAT;
        air_combat_stage = 1;
        EXPECT_EQ(frame(), c.clip) << c.mission << " " << c.weapon;
        EXPECT_EQ(air_combat_stage, 1);
    }

    // In the cone with the right weapon: the box, and stage 2 speaks in the same frame.
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "training.2");
    lock_class = 1;
    select_weapon(WEAPON_AIM7M);
    target_in_cone = 1;
    air_combat_stage = 1;
    // The right weapon in the cone gives box clip 39. Stage 2 is reached in the same frame and its
    // clip 42 waits.
    EXPECT_EQ(frame(), 39);
    EXPECT_EQ(air_combat_stage, 2);
    EXPECT_EQ(clip_state[42], CLIP_WAITING);
    target_locked = launch_ready = target_in_range = 1;
    // Locked, launch-ready and in range gives clip 41; out of the cone the frame falls back to
    // clip 40.
    EXPECT_EQ(frame(), 41);
    target_in_cone = 0;
    EXPECT_EQ(frame(), 40);

    // The gun: in range below 4,096 ft with a lock; otherwise the not-in-range hints.
    select_weapon(WEAPON_M61_GUN);
    target_in_cone = 1;
    // 4095 is the largest range below the 4,096 ft gun limit, which with the lock gives clip 43.
    target_range = 4095;
    EXPECT_EQ(frame(), 43);
    target_locked = 0;
    // Without a lock, the hint compares the player's airspeed with the speed of locked_aircraft.
    // Slower than the bandit adds the advice to increase airspeed; at equal speed, the shorter
    // hint is shown.
    locked_aircraft = 2;
    ai_aircraft[2].speed = 600;
    airspeed = 599;
    EXPECT_EQ(frame(), 44);
    EXPECT_TRUE(bar_shows("You're not in range. You must get closer to the bandit. Increase airspeed."));
    airspeed = 600;
    EXPECT_EQ(frame(), 44);
    EXPECT_TRUE(bar_shows("You're not in range - You must get closer to the bandit"));

    ai_aircraft[2].active = 0;
    // Once no bandit is active the lesson returns to waypoints with no clip.
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
}

TEST_F(LessonsTest, GroundAttackStagesAndTheWayBack)
{
    on_ground = 0;
    current_waypoint = 0;
    std::snprintf(waypoint_name[0], WAYPOINT_NAME_BYTES, "%s", "MBRIDGE");
    lesson_phase = LESSON_GROUND_ATTACK;
    ground_attack_stage = 1;
    lock_class = 1;
    // In ground attack stage 1, lock class 1 gives clip 46. Lock class 2 gives 40 out of the cone,
    // and 48 with stage 2 in the cone.
    EXPECT_EQ(frame(), 46);
    lock_class = 2;
    target_in_cone = 0;
    EXPECT_EQ(frame(), 40);
    target_in_cone = 1;
    EXPECT_EQ(frame(), 48);
    EXPECT_EQ(ground_attack_stage, 2);
    select_weapon(WEAPON_MK82);
    // In stage 2, a bomb gives 52 and the Maverick 51; locked, launch-ready and in range gives 50.
    EXPECT_EQ(frame(), 52);
    select_weapon(WEAPON_AGM65F);
    EXPECT_EQ(frame(), 51);
    target_locked = launch_ready = target_in_range = 1;
    EXPECT_EQ(frame(), 50);

    // Passed the target waypoint: the mission-complete box only with the waypoint call.
    std::snprintf(waypoint_name[0], WAYPOINT_NAME_BYTES, "%s", "NORTH");
    radio_queue.current = 0;
    // Once the current waypoint is no longer the target, the lesson returns to waypoints. The
    // mission-complete clip 45 is asked only when the waypoint call is on the radio.
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
    lesson_phase = LESSON_GROUND_ATTACK;
    radio_queue.current = RADIO_WAYPOINT;
    EXPECT_EQ(frame(), 45);
    EXPECT_EQ(lesson_phase, LESSON_WAYPOINTS);
}

TEST_F(LessonsTest, LandingLineUpIlsApproachAndGrade)
{
    on_ground = 0;
    current_waypoint = 1;
    lesson_phase = LESSON_LANDING;
    landing_stage = 1;
    gear_reminder_pending = 1;
    player_heading = 0;
    // 359 * 182 = 65338, which wraps to -198 as an int16, 359 degrees by the degree rules, so the
    // wrap-around counts as lined up.
    waypoint_bearing = static_cast<int16_t>(359 * 182);
    ils_mode = 0;
    EXPECT_EQ(frame(), 54);   // lined up (359 apart) and asked for the ILS in the same frame
    EXPECT_EQ(landing_stage, 2);
    ils_mode = 1;
    // Turning on the ILS moves through stage 3 to stage 4 in one frame, with clip 55 current and
    // 56 waiting.
    frame();
    EXPECT_EQ(current_clip, 55);
    EXPECT_EQ(clip_state[56], CLIP_WAITING);
    EXPECT_EQ(landing_stage, 4);

    // 10,000 ft out: 254 knots advised; clip 65 only when faster.
    player_x = waypoint_x[1];
    player_z = waypoint_z[1] - 10000;
    gear_down = flaps_down = 1;
    airspeed = 428;   // 253 knots
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(bar_shows("Your current airspeed should be 254 Knots or less."));
    airspeed = 430;   // 254 knots... 254.99
    EXPECT_EQ(frame(), 0);
    airspeed = 431;   // 255 knots
    EXPECT_EQ(frame(), 65);

    // The gear reminder once, inside two miles.
    gear_down = 0;
    // Gear up inside two miles gives the reminder clip 57 once and clears its flag. The next frame
    // returns to the too-fast clip 65.
    EXPECT_EQ(frame(), 57);
    EXPECT_EQ(gear_reminder_pending, 0);
    EXPECT_EQ(frame(), 65);

    // Over the last waypoint's cell: the approach hint in the air, the grade on the ground.
    cell_draw_context.map_offset = cell_offset_of(waypoint_x[1], waypoint_z[1]);
    // Over the last waypoint's cell in the air, the approach hint 58 is asked.
    EXPECT_EQ(frame(), 58);
    on_ground = 1;
    landing_fault_gear_up = landing_fault_too_fast = 1;
    landing_fault_nose_low = landing_fault_pitch_high = landing_fault_roll_negative = landing_fault_roll_positive = 0;
    EXPECT_EQ(frame(), 61);
    EXPECT_EQ(landing_stage, 5);
    EXPECT_STREQ(instructor_text[0], "Landing Status:");
    EXPECT_STREQ(instructor_text[5], "crashed. Here's why:");
    EXPECT_STREQ(instructor_text[7], "- Landing gear UP!                                     ");
    EXPECT_STREQ(instructor_text[8], "- Speed above 250 Knots!                               ");
    for (int i = 9; i < 12; ++i) {
        EXPECT_STREQ(instructor_text[i], "") << i;
    }
    EXPECT_EQ(clip_state[66], CLIP_WAITING);   // stage 5 speaks in the same frame

    landing_stage = 4;
    landing_fault_gear_up = landing_fault_too_fast = 0;
    landing_fault_roll_positive = 1;
    frame();
    EXPECT_STREQ(instructor_text[11], "- Wingtips touched the runway!                         ");
    landing_stage = 4;
    landing_fault_roll_positive = 0;
    // With no faults, clip 64 gives the perfect grade. The next frame is in stage 5 and gives clip
    // 66 with the brake hint.
    EXPECT_EQ(frame(), 64);
    EXPECT_STREQ(instructor_text[2], "Perfect! ...I think you've graduated from Beginner Mode!");
    EXPECT_EQ(frame(), 66);
    EXPECT_TRUE(bar_shows("Engage wheel-brake with [K] key and cut throttle with number keys."));
}

TEST_F(LessonsTest, ShotDownBoxAndTargetingHelpOnce)
{
    lesson_phase = LESSON_NONE;
    bandit_shot_down = 1;
    // A bandit shot down gives clip 1 with clip 2 waiting and clears bandit_shot_down.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(clip_state[2], CLIP_WAITING);
    EXPECT_EQ(bandit_shot_down, 0);
    EXPECT_STREQ(instructor_text[2], "Now that wasn't too hard, was it?");

    beginner_mode = 1;
    target_locked = 1;
    target_in_cone = 0;
    // In beginner mode, a lock with the target out of the cone gives targeting help clip 10.
    // targeting_box_shown keeps the next frame silent.
    EXPECT_EQ(frame(), 10);
    EXPECT_EQ(targeting_box_shown, 1);
    EXPECT_EQ(frame(), 0);
}

}   // namespace
