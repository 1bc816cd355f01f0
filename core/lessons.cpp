// The flight instructor's lessons: once a frame, while the instructor is on, it keeps the voice
// queue going, explains a weapon when one is selected, warns of overspeed, the ground and the
// stall, and walks the player through the phases of a flight: take-off, climb, waypoints, air
// combat, ground attack and landing. Each step speaks a clip, draws a hint in the hint bar or
// stops the game with a text box.
#include "core/lessons.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_model.h"
#include "core/instructor.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "render/world_cells.h"

namespace {

// An active bandit nearer than this (35 miles) interrupts take-off, waypoint, ground-attack and
// landing lessons with the bandit briefing.
constexpr int32_t BANDIT_REACH_FEET = 184800;
constexpr int32_t TAKEOFF_ROTATE_SPEED = 304;   // ft/s, 180 knots
constexpr int32_t OVER_600_KNOTS = 1054;        // ft/s
constexpr int32_t LEVEL_PITCH = 182;            // 1 degree
constexpr int32_t GUN_RANGE_FEET = 4096;
constexpr int32_t FEET_PER_MILE = 5280;
constexpr int32_t APPROACH_START_FEET = 158400;   // 30 miles

// The hint with its clip.
void hint(const char* text, int32_t clip)
{
    // Called every frame while its condition holds. The text is redrawn each time, but the clip is
    // spoken only once, since a current or spent clip ignores the request.
    request_instructor_clip(clip);
    draw_instructor_hint(text);
}

// The box with its clip: the lines in order, then the modal box.
void box(int32_t clip, std::initializer_list<const char*> lines)
{
    // The clip is requested before the box opens, so it starts at once and plays on while the box
    // waits for a key. Lines past INSTRUCTOR_TEXT_LINES are dropped.
    request_instructor_clip(clip);
    int n = 0;
    for (const char* line : lines) {
        if (n == INSTRUCTOR_TEXT_LINES) {
            break;
        }
        std::snprintf(instructor_text[n], INSTRUCTOR_TEXT_BYTES, "%s", line);
        ++n;
    }
    show_instructor_text_box(n);
}

bool bandit_in_reach()
{
    for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
        if (ai_aircraft[k].active != 0 && ai_aircraft[k].distance < BANDIT_REACH_FEET) {
            return true;
        }
    }
    return false;
}

int32_t selected_weapon()
{
    // A selected_station outside 0..STATION_COUNT - 1 reads station 0.
    const int32_t station = selected_station >= 0 && selected_station < STATION_COUNT ? selected_station : 0;
    return station_weapon_type[station];
}

bool mission_is(const char* name) { return std::strcmp(mission_file_name, name) == 0; }
// Compares only the prefix's length, so "training" matches training.2, training.3 and so on.
bool mission_begins(const char* prefix) { return std::strncmp(mission_file_name, prefix, std::strlen(prefix)) == 0; }

// The first letter of the current waypoint's name (0 when there is no such waypoint).
char current_waypoint_letter()
{
    // An index outside 0..MAX_WAYPOINTS - 1 gives 0, which matches neither 'M' nor 'H'.
    if (current_waypoint < 0 || current_waypoint >= MAX_WAYPOINTS) {
        return '\0';
    }
    return waypoint_name[current_waypoint][0];
}

void heading_hint(int32_t h, int32_t b)
{
    char text[96];
    std::snprintf(text, sizeof text, "Your current heading is: %d degrees. Your waypoint bearing is: %d degrees.",
                  static_cast<int>(h), static_cast<int>(b));
    draw_instructor_hint(text);
}

// Switches to the air-combat lesson from whatever phase was running. That lesson sends the player
// back to waypoints once no bandit is active.
void brief_bandits()
{
    show_bandit_briefing();
    lesson_phase = LESSON_AIR_COMBAT;
}

void explain_weapon()
{
    const int32_t weapon = selected_weapon();
    // No weapon or a fuel tank returns before the reset, so their selection leaves clips 3..9
    // untouched.
    if (weapon == WEAPON_NONE || weapon == WEAPON_EXT_FUEL_TANK) {
        return;
    }
    // Clips 3..9 are made idle first, so each new weapon selection speaks its explanation again
    // even if the clip was spent.
    for (int32_t id = 3; id <= 9; ++id) {
        reset_instructor_clip(id);
    }
    switch (weapon) {
    case WEAPON_AGM88A:
        box(3,
            {"The AGM-88A locks on to any target that emits", "radar energy. Useful against ground radar and",
             "SAM ground-to-air missle sites. Any target", "illuminated on your Threat DDI can be locked by",
             "an AGM-88A A-G missile. You can select different", "DDI displays by pressing the \"<\" or \">\" keys."});
        break;
    case WEAPON_AGM65F:
        box(4, {"You have selected the AGM-65F A-G Maverick", "missile. The AGM-65F has an infrared imaging",
                "system in it's nose. When a target is selected,", "it will lock onto the portion of the image that",
                "represents the target. This infrared image,", "much like a TV picture, can be displayed on one",
                "of the DDI's in your cockpit. You can select", "different DDI displays by pressing the \"<\" or",
                "\">\" keys."});
        break;
    case WEAPON_M151_ROCKETS:
    case WEAPON_MK5_ROCKETS:
        box(5,
            {"You've selected your rocket launcher. Rockets", "are like \"unguided missiles\" in that they have",
             "a boost phase but no guidance system. They are", "usefull againts targets covering a large area.",
             "The best way to deliver these weapons is at a", "slow airspeed, at low altitude in a shallow", "dive."});
        break;
    case WEAPON_MK82:
    case WEAPON_MK83:
    case WEAPON_MK84:
        box(6, {"You have selected the MK-80 series general", "purpose unguided bomb. These are free falling",
                "bombs with no guidance system or boost phase.", "To deliver one of these, you must put the",
                "IMPACT AREA designatior, located on the HUD,", "right on top of the target. The best way to",
                "deliver these weapons is at a slow airspeed, at", "low altitude in a shallow dive."});
        break;
    case WEAPON_AIM9M:
        box(7, {"You have selected the AIM-9M A-A Sidewinder", "missile. The AIM-9M has an infrared imaging",
                "system. When a target is selected, it will", "lock onto the heat produced by the bandits",
                "engines. This means that it can only lock onto", "a target when it can detect the heat of the",
                "engine, so you must be behind the enemy, not", "flying towards each other. The AIM-9M has a max",
                "range of 10 NM. Not for long range engagements."});
        break;
    case WEAPON_AIM7M:
        box(8, {"You have selected the AIM-7M A-A Sparrow missile.", "The AIM-7M relies on your airplanes radar for",
                "it's guidance system. In other words, your radar", "senses the location of the bandit and relay's",
                "that information to the missile as it fly's.", "This means that you must be facing the target at",
                "all times until the missile has either hit or", "missed the target. The AIM-7M will only work at",
                "ranges between 1 and 30 miles. It's not very", "useful in a close range dogfight."});
        break;
    case WEAPON_M61_GUN:
        box(9, {"You have selected the M61-A1 20-MM Automatic Gun.", "The M61-A1 is very useful in air-combat, when",
                "you are in a close range, head-on dogfight, as", "you can't use any missiles in this situation.",
                "Also, when you run out of missiles, you will", "have no choice but to resort to using your gun.",
                "Your gun sight is the center of the circle", "located on your HUD. The M61-A1 is the most",
                "difficult weapon to master. It is effective at", "ranges of between 0 and 4000 feet."});
        break;
    default: break;
    }
}

void lesson_takeoff()
{
    // While still rolling, the hints go in order: brake, then afterburner, then rotation speed. At
    // exactly 304 ft/s no hint is shown. Rearming an earlier clip lets it speak again if the
    // player goes back a step, such as reapplying the brake.
    if (on_ground != 0 && takeoff_roll != 0) {
        if (brakes_on != 0) {
            hint("Press \"K\" to release your wheel brake", 16);
        } else if (afterburner_left != 100) {
            rearm_instructor_clip(16);
            hint("Increase your throttle to 100% AFB by pressing \"*\"", 18);
        } else if (airspeed < TAKEOFF_ROTATE_SPEED) {
            hint("When you are traveling at 180 Knots, pitch your plane up to about 5 degrees.", 20);
            rearm_instructor_clip(16);
            rearm_instructor_clip(18);
        } else if (airspeed > TAKEOFF_ROTATE_SPEED) {
            hint("You are traveling too fast - pull back on the stick!", 21);
        }
        return;
    }
    // Once airborne, takeoff_roll stays 0, so touching down again does not bring back the ground
    // hints. Gear and flaps come first, then bandits, then the mission decides the climb target.
    takeoff_roll = 0;
    if (gear_down != 0) {
        hint("Retract your landing gear by pressing \"G\"", 22);
    } else if (flaps_down != 0) {
        hint("Raise your flaps by pressing \"F\"", 23);
    } else if (bandit_in_reach()) {
        brief_bandits();
    } else if (mission_is("freeflig.mis")) {
        lesson_phase = LESSON_NONE;
        box(24, {"So far, so good!"});
    } else if (mission_begins("combat")) {
        box(25,
            {"So far, so good!", "", "The last part of the take-off procedure is to",
             "climb to a target altitude. In this case, your", "target altitude is 22,000 ft. Pitch your F/A-18",
             "up to 25 degrees to begin your climb. When", "you've reached an altitude of 22,000 feet,", "level off."});
        lesson_phase = LESSON_CLIMB_22000;
    } else if (mission_begins("training")) {
        box(25,
            {"So far, so good!", "", "The last part of the take-off procedure is to",
             "climb to a target altitude. In this case, your", "target altitude is 10,000 ft. Pitch your F/A-18",
             "up to 25 degrees to begin your climb. When", "you've reached an altitude of 10,000 feet,", "level off."});
        lesson_phase = LESSON_CLIMB_10000;
    }
}

void lesson_climb(int32_t target_altitude)
{
    // player_y is negative upward, so the target altitude is compared as -target_altitude. The
    // climb angle shown is pitch / 182. For example, a pitch of 4550 reads 25 degrees.
    if (player_y > -target_altitude) {
        char text[96];
        std::snprintf(text, sizeof text, "You're currently climbing at: %d degrees. Best climb is at 25 degrees.",
                      player_pitch / LEVEL_PITCH);
        draw_instructor_hint(text);
    } else if (player_pitch < -LEVEL_PITCH || player_pitch > LEVEL_PITCH) {
        hint("You've reached your target altitude. Time to level off.", 28);
    } else {
        box(29, {"You've successfully completed the standard", "takeoff procedure! Now you should follow your",
                 "waypoints. You can toggle the waypoint display", "on your DDI using the \"<\" or \">\" keys."});
        lesson_phase = LESSON_WAYPOINTS;
    }
}

void lesson_waypoints()
{
    // Bandits come first, then the type of the current waypoint ('M' for mission, 'H' for home
    // base), then the one-time intro. Next comes the box shown while the radio is announcing a
    // waypoint; otherwise the heading hint.
    const char letter = current_waypoint_letter();
    if (bandit_in_reach()) {
        brief_bandits();
    } else if (letter == 'M') {
        box(67, {"Your waypoint has just been updated and is a", "mission waypoint. As mentioned before, waypoints",
                 "are a series of imaginary points on the earth", "that you must fly to in order to follow a",
                 "pre-determined flight plan. Your mission", "waypoint contains your mission target(s). Your",
                 "Waypoint DDI shows the Waypoint Type and when it", "reads \"Mission\", you know that it's time to",
                 "complete your mission objective."});
        ground_attack_stage = 1;
        lesson_phase = LESSON_GROUND_ATTACK;
    } else if (letter == 'H') {
        box(68, {"Your waypoint has just been updated and is a", "\"HOMEBASE\" waypoint. When your waypoint DDI",
                 "displays \"HOMEBASE\" as your current", "waypoint, then you know that it's time to come",
                 "in for a landing. The first thing you should do", "is line up with the waypoint as usual..."});
        lesson_phase = LESSON_LANDING;
        landing_stage = 1;
        gear_reminder_pending = 1;
    } else if (waypoint_intro_pending != 0) {
        box(69, {"Waypoints are a series of imaginary points on", "the earth that you must fly to in order to",
                 "follow a pre-determined flight plan. There can", "be any number of waypoints on a mission and the",
                 "main goal is to manuever your F/A-18 so that you", "are in line with the current waypoint. Once you",
                 "have successfully reached a waypoint, your", "waypoint data is updated automatically by your",
                 "on-board computer. Once updated, you'll know the", "new bearing angle (or compass heading) to your",
                 "next waypoint."});
        waypoint_intro_pending = 0;
    } else if (radio_queue.current == RADIO_WAYPOINT) {
        box(70, {"You've reached your current waypoint! Your", "waypoint data has been updated. As you follow",
                 "your waypoints, you should make sure that you", "don't drop below your target altitude - You",
                 "want to avoid all AAA and minimize the SAM", "threat as much as possible."});
        // Clip 70 is rearmed so each later waypoint can speak it again.
        rearm_instructor_clip(70);
    } else {
        heading_hint(binary_angle_degrees(player_heading), binary_angle_degrees(waypoint_bearing));
    }
}

bool locked_outside_cone() { return target_locked != 0 && target_in_cone == 0; }
bool missile_shot_ready()
{
    return target_locked != 0 && target_in_cone != 0 && launch_ready != 0 && target_in_range != 0;
}

void lesson_air_combat()
{
    // With no active bandit left, the lesson returns to waypoints, which can brief again if
    // another bandit comes within reach.
    bool any_active = false;
    for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
        any_active = any_active || ai_aircraft[k].active != 0;
    }
    if (!any_active) {
        lesson_phase = LESSON_WAYPOINTS;
        return;
    }
    const int32_t weapon = selected_weapon();
    if (air_combat_stage == 1) {
        // Stage 1 checks in order: an A-A weapon class, then the weapon its training mission
        // needs, then the target in the cone. When all pass, it shows the box and sets stage 2,
        // which then runs in this same call.
        if (lock_class != 1) {
            hint("Select an appropriate A-A weapon for the bandit by pressing the \"]\" key.", 34);
        } else if (mission_is("training.2") && weapon != WEAPON_AIM7M) {
            hint("Press the \"]\" key repeatedly until you have selected the AIM-7M.", 35);
        } else if (mission_is("training.3") && weapon != WEAPON_AIM9M) {
            hint("Press the \"]\" key repeatedly until you have selected the AIM-9M.", 36);
        } else if (mission_is("training.4") && weapon != WEAPON_M61_GUN) {
            hint("Press the \"]\" key repeatedly until you have selected the M61-A1.", 37);
        } else if (target_in_cone == 0) {
            hint("Manuever your plane to the bandit using the target directional marker (X).", 40);
        } else {
            box(39, {"Good. The bandit is in sight and you've got an", "A-A weapon armed and ready! You can fire your",
                     "weapon when you are within the proper weapon", "parameters by pressing \"SPACEBAR\" or joystick",
                     "button 1."});
            air_combat_stage = 2;
        }
    }
    if (air_combat_stage == 2) {
        if (locked_outside_cone()) {
            hint("Manuever your plane to the bandit using the target directional marker (X).", 40);
        } else if (weapon == WEAPON_AIM7M || weapon == WEAPON_AIM9M) {
            if (missile_shot_ready()) {
                hint("You have a missile lock! - Shoot!", 41);
            } else {
                hint("Try to obtain a lock by flying into weapon parameters...", 42);
            }
        } else if (weapon == WEAPON_M61_GUN) {
            // The gun counts as in range below 4096 ft with a lock. Otherwise the hint compares
            // the player's airspeed with the locked bandit's speed; an out-of-range
            // locked_aircraft reads entry 0.
            if (target_locked != 0 && target_range < GUN_RANGE_FEET) {
                hint("You're in range - Take a shot when he's in your gun sight.", 43);
            } else {
                request_instructor_clip(44);
                const int32_t k = locked_aircraft >= 0 && locked_aircraft < AI_AIRCRAFT_COUNT ? locked_aircraft : 0;
                if (airspeed < ai_aircraft[k].speed) {
                    draw_instructor_hint("You're not in range. You must get closer to the bandit. Increase airspeed.");
                } else {
                    draw_instructor_hint("You're not in range - You must get closer to the bandit");
                }
            }
        }
    }
}

void lesson_ground_attack()
{
    if (bandit_in_reach()) {
        brief_bandits();
        return;
    }
    // Leaving the mission waypoint returns to the waypoint lesson. The mission-complete box
    // appears only if the attack reached stage 2 and the radio is announcing the new waypoint.
    if (current_waypoint_letter() != 'M') {
        lesson_phase = LESSON_WAYPOINTS;
        if (radio_queue.current == RADIO_WAYPOINT && ground_attack_stage == 2) {
            box(45,
                {"The target has been destroyed and your mission", "is complete! Your waypoint data has been updated",
                 "and the remaining waypoints will lead you to", "your airfield. As you follow your waypoints, you",
                 "should make sure that you don't drop below your", "target altitude. You want to avoid all AAA and",
                 "minimize the SAM threat as much as possible."});
        }
        return;
    }
    const int32_t weapon = selected_weapon();
    if (ground_attack_stage == 1) {
        if (lock_class != 2) {
            hint("Select an appropriate A-G weapon for the target by pressing the \"[\" key.", 46);
        } else if (target_in_cone == 0) {
            hint("Manuever your plane to the target using the target directional marker (X).", 40);
        } else {
            box(48, {"Good. Your target is in sight and you've got an", "A-G weapon armed and ready! You can fire your",
                     "weapon when you are within the proper weapon", "parameters by pressing \"SPACEBAR\" or joystick",
                     "button 1."});
            ground_attack_stage = 2;
        }
        // Unlike the air-combat lesson, stage 1 returns here, so stage 2 starts on the next frame.
        return;
    }
    if (ground_attack_stage == 2) {
        if (locked_outside_cone()) {
            hint("Manuever your plane to the target using the target directional marker (X).", 40);
        } else if (weapon == WEAPON_AGM65F || weapon == WEAPON_AGM88A) {
            if (missile_shot_ready()) {
                hint("You have a missile lock! - Shoot!", 50);
            } else {
                hint("Try to obtain a lock by flying into weapon parameters...", 51);
            }
        } else {
            hint("Remember: Slow and shallow. 250 knots and about a negative 15 degree dive", 52);
        }
    }
}

void landing_status_box()
{
    static const char* const HEAD[] = {"Landing Status:",
                                       "",
                                       "Since INVINCIBILITY is set to on, as is the case",
                                       "with beginner mode, you didn't crash. However,",
                                       "if you were not INVINCIBILE, you would have",
                                       "crashed. Here's why:",
                                       ""};
    struct Fault {
        int32_t set;
        const char* text;
    };
    // The two roll faults share one line. The 7 head lines and 5 fault lines fill all 12 text
    // lines.
    const Fault faults[] = {
        {landing_fault_gear_up, "- Landing gear UP!"},
        {landing_fault_too_fast, "- Speed above 250 Knots!"},
        {landing_fault_nose_low, "- Failure to land on back wheels first!"},
        {landing_fault_pitch_high, "- Pitch up angle was too high!"},
        {landing_fault_roll_negative != 0 || landing_fault_roll_positive != 0, "- Wingtips touched the runway!"},
    };
    request_instructor_clip(61);
    for (int i = 0; i < 7; ++i) {
        std::snprintf(instructor_text[i], INSTRUCTOR_TEXT_BYTES, "%s", HEAD[i]);
    }
    for (int i = 0; i < 5; ++i) {
        // A fault line is padded to 55 characters, so the box keeps one width; an absent
        // fault leaves its line empty.
        if (faults[i].set != 0) {
            std::snprintf(instructor_text[7 + i], INSTRUCTOR_TEXT_BYTES, "%-55s", faults[i].text);
        } else {
            instructor_text[7 + i][0] = '\0';
        }
    }
    show_instructor_text_box(12);
}

void landing_approach()
{
    // d is the horizontal distance in feet to the current waypoint, and m is its whole miles.
    const int32_t wp = current_waypoint >= 0 && current_waypoint < MAX_WAYPOINTS ? current_waypoint : 0;
    const double dx = static_cast<double>(waypoint_x[wp]) - player_x;
    const double dz = static_cast<double>(waypoint_z[wp]) - player_z;
    const int32_t d = static_cast<int32_t>(std::sqrt(dx * dx + dz * dz));
    const int32_t m = d / FEET_PER_MILE;

    int32_t last = waypoint_count - 1;
    last = last < 0 ? 0 : (last >= MAX_WAYPOINTS ? MAX_WAYPOINTS - 1 : last);
    // The approach ends when the cell being drawn is the cell of the last waypoint.
    const int32_t last_cell = cell_offset_of(waypoint_x[last], waypoint_z[last]);

    // The gear and flaps reminder is shown at most once per landing lesson, within 2 miles, while
    // either is still up. It takes priority over every other approach step.
    if (gear_reminder_pending != 0 && (gear_down == 0 || flaps_down == 0) && m < 2) {
        gear_reminder_pending = 0;
        box(57, {"Make sure that you lower your landing gear by", "pressing the \"G\" key and your flaps by",
                 "pressing the \"F\" key!"});
    } else if (cell_draw_context.map_offset == last_cell) {
        if (on_ground == 0) {
            hint("Your airspeed should be 165 Knots and your pitch should be about 5 degrees.", 58);
        } else if (landing_fault_gear_up != 0 || landing_fault_too_fast != 0 || landing_fault_nose_low != 0 ||
                   landing_fault_pitch_high != 0 || landing_fault_roll_negative != 0 ||
                   landing_fault_roll_positive != 0) {
            landing_status_box();
            landing_stage = 5;
        } else {
            box(64, {"Landing Status:", "", "Perfect! ...I think you've graduated from Beginner Mode!"});
            landing_stage = 5;
        }
    } else if (m <= 30) {
        // The advised airspeed falls linearly from 1350 knots at 30 miles to 180 knots at 0. At
        // 79200 ft (15 miles) it gives 1350 - 585 = 765. Between 30 and 31 miles, m is still 30
        // and the limit comes out a little above 1350.
        const int64_t v = 1350 + static_cast<int64_t>(180 - 1350) * (static_cast<int64_t>(d) - APPROACH_START_FEET) /
                                     (0 - APPROACH_START_FEET);
        char text[96];
        std::snprintf(text, sizeof text, "Your current airspeed should be %d Knots or less.", static_cast<int>(v));
        draw_instructor_hint(text);
        // airspeed * 593 / 1000 converts ft/s to knots, so 304 ft/s gives 180. Above the advised
        // value, clip 65 is requested.
        if (static_cast<int64_t>(airspeed) * 593 / 1000 > v) {
            request_instructor_clip(65);
        }
    }
}

void lesson_landing()
{
    if (bandit_in_reach()) {
        brief_bandits();
        return;
    }
    if (landing_stage == 1) {
        const int32_t h = binary_angle_degrees(player_heading);
        const int32_t b = binary_angle_degrees(waypoint_bearing);
        // diff is the absolute difference in whole degrees. Values below 2 or above 358 count as
        // aligned, which covers the wrap: a heading of 359 and a bearing of 0 give 359.
        const int32_t diff = b - h < 0 ? h - b : b - h;
        if (diff > 358 || diff < 2) {
            landing_stage = 2;
        }
        heading_hint(h, b);
    }
    // Stage 2 runs in the same call that set it, and stage 2 moves straight to stage 4. Stage 5,
    // set during the approach, shows its hint in the same frame too.
    if (landing_stage == 2) {
        if (ils_mode == 0) {
            hint("Press the \"/\" key to select your ILS.", 54);
        } else {
            // Clip 55 is requested before 56, so 55 starts (if the slot is free) and 56 waits to
            // follow it.
            request_instructor_clip(55);
            box(56, {"You've selected your ILS. It will provide you", "with important information about your landing",
                     "approach. The Vertical and Horizontal Deviation",
                     "bars are displayed on the HUD as dotted lines.", "When they form a cross, you are perfectly in",
                     "line with the runway.", "", "As you try and line up with the runway, you",
                     "must keep a close eye on your airspeed! This is", "very crucial to a successful landing."});
            landing_stage = 4;
        }
    } else if (landing_stage == 4) {
        landing_approach();
    }
    if (landing_stage == 5) {
        hint("Engage wheel-brake with [K] key and cut throttle with number keys.", 66);
    }
}

void lesson_step()
{
    // LESSON_NONE and unknown phases do nothing.
    switch (lesson_phase) {
    case LESSON_TAKEOFF: lesson_takeoff(); break;
    case LESSON_CLIMB_10000: lesson_climb(10000); break;
    case LESSON_CLIMB_22000: lesson_climb(22000); break;
    case LESSON_WAYPOINTS: lesson_waypoints(); break;
    case LESSON_AIR_COMBAT: lesson_air_combat(); break;
    case LESSON_GROUND_ATTACK: lesson_ground_attack(); break;
    case LESSON_LANDING: lesson_landing(); break;
    default: break;
    }
}

}   // namespace

int32_t binary_angle_degrees(int16_t angle)
{
    // A turn is 65536 units, and 182 units make roughly one degree. Angles of 0 or below are
    // lifted by 65536. So 0 becomes 65536, which gives 360 and is folded to 0 by % 360. -16384
    // gives 49152 / 182 = 270, and 16384 gives 90.
    const int32_t a = angle > 0 ? angle : angle + 65536;
    return (a / 182) % 360;
}

void update_flight_instructor()
{
    if (instructor_on == 0) {
        return;
    }
    // The voice queue advances first each frame, so a clip that finished since the last frame
    // frees the slot for this frame's requests.
    update_instructor_voice();

    if (bandit_shot_down != 0) {
        bandit_shot_down = 0;
        std::snprintf(instructor_text[0], INSTRUCTOR_TEXT_BYTES, "%s", "Nice work!");
        instructor_text[1][0] = '\0';
        std::snprintf(instructor_text[2], INSTRUCTOR_TEXT_BYTES, "%s", "Now that wasn't too hard, was it?");
        // The box comes up before clips 1 and 2 are requested. They are heard after it is
        // dismissed, 1 first and 2 queued behind it.
        show_instructor_text_box(3);
        request_instructor_clip(1);
        request_instructor_clip(2);
    }
    if (weapon_key_pressed != 0) {
        weapon_key_pressed = 0;
        explain_weapon();
    }
    // Shown once per flight, the first time a locked target lies outside the cone in beginner
    // mode.
    if (target_locked != 0 && target_in_cone == 0 && beginner_mode != 0 && targeting_box_shown == 0) {
        box(10, {"Your automatic targeting system has designated", "a target. In beginner mode, when the target is",
                 "not visible there will be a target directional", "marker (an X) near the edge of the screen. The",
                 "fastest way to point your airplane towards the", "target is to roll your plane so that the \"X\"",
                 "is near the top center. Once it is, pull back on", "the stick to begin your turn.When you are in A-A",
                 "mode, you can also use the Air-Combat view."});
        targeting_box_shown = 1;
    }

    // Only one warning or the current lesson step runs each frame, in this priority order. A
    // warning therefore pauses the lesson until it clears.
    if (overspeed != 0 && too_fast_box_armed != 0) {
        box(11, {"You're flying too fast! An ideal airspeed is 600", "Knots. In steady and level flight, your best",
                 "range is achievable at 60% ENG RPM at 600 knots", "or faster as this will save fuel and give you",
                 "the best range. Your throttle controls are the", "number keys. To slow down rapidly, you can",
                 "can toggle your air-brake by pressing the \"K\"", "key but be sure to release it again."});
        // Rearming lets the overspeed clip speak again the next time either too-fast box appears.
        rearm_instructor_clip(11);
        too_fast_box_armed = 0;
    } else if (radio_queue.current == RADIO_PULL_UP && lesson_phase != LESSON_LANDING) {
        hint("You're gonna hit the ground! Level off and pull back on the stick!", 12);
    } else if (stall_warning != 0 && on_ground == 0 && lesson_phase != LESSON_LANDING) {
        hint("You're stalling! Set maximum throttle, and try to level off!", 14);
    } else if (airspeed > OVER_600_KNOTS && over_600_box_shown == 0 && lesson_phase == LESSON_WAYPOINTS &&
               waypoint_intro_pending == 0) {
        box(11,
            {"You're flying over 600 knots! When on route to", "a waypoint, an ideal airspeed is 600 Knots. In",
             "steady and level flight, your best range is", "achievable at 60% ENG RPM at 600 knots or faster",
             "as this will save fuel and give you the best", "range. Your throttle controls are the number", "keys."});
        over_600_box_shown = 1;
        rearm_instructor_clip(11);
    } else {
        lesson_step();
    }

    // The pull-up and stall clips are rearmed once their condition clears. Each new episode speaks
    // again, and too_fast_box_armed lets the overspeed box return after a spell below overspeed.
    if (radio_queue.current != RADIO_PULL_UP && lesson_phase != LESSON_LANDING) {
        rearm_instructor_clip(12);
    }
    if (stall_warning == 0) {
        rearm_instructor_clip(14);
    }
    if (overspeed == 0) {
        too_fast_box_armed = 1;
    }
}
