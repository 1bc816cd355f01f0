// Test pilots for the ground-attack training missions (training.5 the AGM-88A on the marked pad, training.6 the
// AGM-65F on the tank farm, training.7 MK82 bombs on the truss bridge, training.8 M151 rockets on the same
// bridge from an airborne start), flown with the instructor on, damage on and the mission's own stores as a
// trainee would: every text box is read (a screenshot) and dismissed with a key, the runway and climb hints are
// followed, the waypoints are flown to the mission waypoint, the lesson's air-to-ground weapon is selected with
// "[", the target is brought into the seeker cone and the weapon is fired or released whenever the HUD's cue
// says SHOOT (the bombs and rockets in the shallow dive the instructor teaches), pass after pass, until every
// object of the target is destroyed and the instructor says so. Only the lesson's weapon counts: a pilot
// passes when that weapon destroyed every object. Then the flight is left with Ctrl+C and the program ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/frame_time.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int KEY_ENTER = 0x1C, KEY_SPACE = 0x39, KEY_K = 0x25, KEY_G = 0x22, KEY_STAR = 0x37;
constexpr int KEY_LEFT_BRACKET = 0x1A, KEY_TIME = 0x14, KEY_CTRL = 0x1D, KEY_C = 0x2E, KEY_X = 0x2D;
constexpr int KEY_THROTTLE_80 = 0x09, KEY_THROTTLE_60 = 0x07, KEY_THROTTLE_30 = 0x04, KEY_IDLE = 0x29;
constexpr int KEY_COMMA = 0x33;

constexpr uint64_t BOX_STALL_MS = 700;   // no frame for this long: a text box waits for a key
// No frame for this long: a text box may have come up, and any key would close it unread.
constexpr uint64_t KEYS_HELD_BACK_MS = 150;
constexpr int32_t CRUISE_FT = 10300;      // a little above the lesson's 10,000 ft, to level there
constexpr int32_t LOW_CRUISE_FT = 3300;   // the airborne rocket lesson's legs are laid out for 3,000 ft
constexpr int32_t MISSILE_RUN_FT = 8800;
// Missiles go from no farther than this: from a long, shallow shot they reach the ground short of the target.
constexpr int32_t MISSILE_SHOT_FT = 30000;
constexpr uint64_t FLIGHT_LIMIT_MS = 600000;
// The passes on the bridge: from a start point this far south of it, level at the run-in height, into the dive
// this far short of it.
constexpr int32_t RUN_IN_FT = 40000;
constexpr int32_t BOMB_RUN_IN_FT = 3000, ROCKET_RUN_IN_FT = 2500;
constexpr int32_t BOMB_DIVE_AT_FT = 8400, ROCKET_DIVE_AT_FT = 9300;
constexpr double BOMB_DIVE_DEG = 15;

enum class Phase { TAKEOFF, CLIMB, CRUISE, ATTACK, AFTER_HIT, LEAVING, DONE };

const char* phase_name(Phase p)
{
    switch (p) {
    case Phase::TAKEOFF: return "take-off";
    case Phase::CLIMB: return "climb";
    case Phase::CRUISE: return "cruise";
    case Phase::ATTACK: return "attack";
    case Phase::AFTER_HIT: return "after the hit";
    case Phase::LEAVING: return "leaving";
    case Phase::DONE: return "done";
    }
    return "?";
}

int32_t selected_weapon()
{
    return selected_station >= 0 && selected_station < STATION_COUNT ? station_weapon_type[selected_station] : 0;
}

uint8_t target_cell_bits()
{
    const int32_t at = destroyed_bits_offset(mission_target_cell);
    return at >= 0 && at < WORLD_MAP_BYTES ? world_map[at] : 0;
}

bool any_missile_in_flight()
{
    for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
        if (player_missile_slots.launch_tick[i] != 0) {
            return true;
        }
    }
    return false;
}

class TrainingGroundPilot : public Pilot {
public:
    explicit TrainingGroundPilot(int mission) : mission_(mission) {}

    void configure() override
    {
        configure_joystick();
        no_damage = 0;   // the lesson as it counts: real damage, and only the mission's own stores
        unlimited_stores = 0;
    }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(mission_ - 1);
            return;
        }
        if (phase_ == Phase::DONE) {
            return;
        }
        if (!flying()) {
            if (flight_seen_ && !left_) {
                // The flight is over: the menu is back; leave it and end the program.
                if (phase_ != Phase::LEAVING) {
                    log("the flight ended before the pilot left it");
                    ended_early_ = true;
                    hold_time_key(false);
                }
                left_ = true;
                tap(KEY_X, 2400);   // the main menu's X ends the game
                exit_run(5000);
                phase_ = Phase::DONE;
            }
            return;
        }
        if (!flight_seen_) {
            flight_seen_ = true;
            t0_ = now_ms();
            // The lesson's own stores: its weapon, and no other air-to-ground weapon to fall back on.
            for (int s = 1; s < STATION_COUNT; ++s) {
                const int32_t w = station_weapon_type[s];
                if (station_count[s] > 0 && WEAPON_TYPES[w].category == WEAPON_CATEGORY_GROUND) {
                    (lesson_weapon(w) ? lesson_stores_ : other_stores_) += station_count[s];
                }
            }
            if (mission_ == 6) {
                tap(KEY_COMMA);   // the left display from navigation to the AGM-65F's seeker
            }
            frame_seen_ = last_frame_tick;
            frame_seen_ms_ = now_ms();
        }
        if (last_frame_tick != frame_seen_) {
            frame_seen_ = last_frame_tick;
            frame_seen_ms_ = now_ms();
            box_answered_ = false;
        } else if (now_ms() - std::max(frame_seen_ms_, box_answered_ms_) >= BOX_STALL_MS) {
            // A box waits (again: one lesson step can show two boxes one after the other).
            answer_box();
            return;
        }
        if (box_answered_ || now_ms() - frame_seen_ms_ > KEYS_HELD_BACK_MS) {
            return;
        }
        watch_hits();
        if (phase_ != Phase::LEAVING && now_ms() - t0_ > FLIGHT_LIMIT_MS) {
            log("giving up: the flight takes too long");
            leave();
        }
        switch (phase_) {
        case Phase::TAKEOFF: takeoff(); break;
        case Phase::CLIMB: climb(); break;
        case Phase::CRUISE: cruise(); break;
        case Phase::ATTACK: attack(); break;
        case Phase::AFTER_HIT: after_hit(); break;
        case Phase::LEAVING:
            // Ctrl+C pressed while a text box came up went to the box: press it again.
            if (now_ms() > leave_ms_ + 2500) {
                leave();
            }
            break;
        default: break;
        }
        if (every(2000, &log_ms_)) {
            log("%s: x %d z %d alt %d pitch %d hdg %d speed %d wp %d lesson %d stage %d lock %d/%d cone %d range %d "
                "ready %d weapon %d bits %02x",
                phase_name(phase_), player_x, player_z, -player_y, player_pitch, player_heading, airspeed,
                current_waypoint, lesson_phase, ground_attack_stage, lock_class, target_locked, target_in_cone,
                target_range, launch_ready, selected_weapon(), target_cell_bits());
        }
    }

    int finish(std::FILE* out) override
    {
        // Left through the menus: a fatal error ends the program before (and with status 1).
        const bool clean_exit = left_;
        std::fprintf(
            out,
            "training.%d: boxes %zu, weapon boxes %d (of other weapons %d), stage-2 box %s, presses of the fire "
            "button %d (on the SHOOT cue %d), shots %d, hits %d (bits %02x of %02x), hits by another weapon %d, "
            "stores of the lesson's weapon %d, of others %d",
            mission_, boxes_.size(), weapon_boxes_, other_weapon_boxes_, stage_two_box_ ? "yes" : "no", presses_,
            presses_on_cue_, shots_, hits_, final_bits_, mission_target_mask, other_hits_, lesson_stores_,
            other_stores_);
        std::fprintf(out, ", target destroyed box %s, exit %s\n", destroyed_box_ ? "yes" : "no",
                     ended_early_ ? "AFTER THE FLIGHT ENDED"
                     : clean_exit ? "clean"
                                  : "NOT REACHED");
        for (const std::string& b : boxes_) {
            std::fprintf(out, "  box: %s\n", b.c_str());
        }
        const bool ok = clean_exit && !ended_early_ && lesson_stores_ > 0 && other_stores_ == 0 && weapon_boxes_ > 0 &&
                        other_weapon_boxes_ == 0 && stage_two_box_ && presses_on_cue_ == presses_ && shots_ > 0 &&
                        hits_ > 0 && other_hits_ == 0 && (final_bits_ & mission_target_mask) == mission_target_mask &&
                        destroyed_box_;
        std::fprintf(out, "%s\n", ok ? "PASS" : "FAIL");
        return ok ? 0 : 1;
    }

private:
    // The weapon of the lesson: the AGM-88A, the AGM-65F, an MK-80 bomb or a rocket.
    bool lesson_weapon(int32_t w) const
    {
        switch (mission_) {
        case 5: return w == WEAPON_AGM88A;
        case 6: return w == WEAPON_AGM65F;
        case 7: return w == WEAPON_MK82 || w == WEAPON_MK83 || w == WEAPON_MK84;
        default: return w == WEAPON_M151_ROCKETS || w == WEAPON_MK5_ROCKETS;
        }
    }

    bool missile_lesson() const { return mission_ == 5 || mission_ == 6; }
    int32_t cruise_ft() const { return mission_ == 8 ? LOW_CRUISE_FT : CRUISE_FT; }

    void answer_box()
    {
        box_answered_ = true;
        box_answered_ms_ = now_ms();
        const std::string first = instructor_text[0];
        if (first.empty()) {
            return;   // no box has been shown in this flight: the frames wait for something else
        }
        const int n = ++box_count_;
        const std::string file = "box" + std::to_string(n) + ".png";
        boxes_.push_back(file + " \"" + first + "\"");
        log("text box %d: \"%s\"", n, first.c_str());
        if (first.rfind("Good. Your target is in sight", 0) == 0) {
            stage_two_box_ = true;
        } else if (first.rfind("The target has been destroyed", 0) == 0) {
            destroyed_box_ = true;
        } else if (first.rfind("You have selected the", 0) == 0 || first.rfind("You've selected your rocket", 0) == 0 ||
                   first.rfind("The AGM-88A", 0) == 0) {
            // The box explains the weapon that "[" has just selected.
            ++(lesson_weapon(selected_weapon()) ? weapon_boxes_ : other_weapon_boxes_);
        }
        screenshot(file);
        tap(KEY_ENTER, 100);
    }

    // A throttle key until the engines run at the setting (a key can be lost to a text box).
    void set_throttle(int32_t percent, int key)
    {
        if ((throttle_left != percent || afterburner_left != 0) && every(1000, &throttle_ms_)) {
            press(key);
        }
    }

    // Holds a heading and height, turning hard (steep bank, firm pull) while far off the heading.
    StickCommand hard_turn(int16_t heading, int32_t altitude_ft)
    {
        const double error = std::fabs(angle_degrees(int32_t(heading) - player_heading));
        StickCommand c = director_.hold(heading, altitude_ft, error > 20 ? 75 : 45, 12);
        if (error > 20 && std::fabs(angle_degrees(player_roll)) > 50) {
            c.pitch = std::max(c.pitch, 170);
        }
        return c;
    }

    // A key held long enough for the control tick to see it (a short tap can fall between two).
    void press(int scancode, uint64_t delay_ms = 0)
    {
        key_down(scancode, delay_ms);
        key_up(scancode, delay_ms + 200);
    }

    void steer(const StickCommand& c)
    {
        if (every_flown(STEER_TICKS, &steer_ticks_)) {
            stick(c.roll, c.pitch);
        }
    }

    void hold_time_key(bool on)
    {
        if (on != time_key_) {
            time_key_ = on;
            if (on) {
                key_down(KEY_TIME);
            } else {
                key_up(KEY_TIME);
            }
        }
    }

    void takeoff()
    {
        if (!takeoff_keys_ && on_ground != 0) {
            takeoff_keys_ = true;
            screenshot("hint_brake.png", 300);
            press(KEY_K, 600);
            press(KEY_STAR, 1200);
            return;
        }
        if (on_ground != 0) {
            steer(airspeed > 290 ? director_.level(9) : StickCommand{});
            return;
        }
        steer(director_.level(12));
        if (gear_down != 0 && height_above_ground > 80 && every(1500, &gear_ms_)) {
            press(KEY_G);
        }
        if (lesson_phase == LESSON_CLIMB_10000) {
            phase_ = Phase::CLIMB;
        } else if (lesson_phase == LESSON_WAYPOINTS || lesson_phase == LESSON_GROUND_ATTACK) {
            phase_ = Phase::CRUISE;   // an airborne start: the lesson begins with the waypoints
        }
    }

    int16_t waypoint_heading() const
    {
        return bearing_from_player(waypoint_x[current_waypoint], waypoint_z[current_waypoint]);
    }

    void climb()
    {
        if (!climb_shot_ && -player_y > 2500) {
            climb_shot_ = true;
            screenshot("hint_climb.png");
        }
        hold_time_key(-player_y < 9000);
        steer(director_.hold(waypoint_heading(), CRUISE_FT, 45, 20));
        if (lesson_phase == LESSON_WAYPOINTS || lesson_phase == LESSON_GROUND_ATTACK) {
            phase_ = Phase::CRUISE;
        }
    }

    void cruise()
    {
        if (!cruise_shot_ && now_ms() > box_answered_ms_ + 500 && lesson_phase == LESSON_WAYPOINTS &&
            waypoint_intro_pending == 0) {
            cruise_shot_ = true;
            screenshot("hint_waypoint.png", 200);
        }
        hold_time_key(lesson_phase == LESSON_WAYPOINTS);
        set_throttle(80, KEY_THROTTLE_80);
        steer(director_.hold(waypoint_heading(), cruise_ft(), 45, 15));
        if (lesson_phase == LESSON_GROUND_ATTACK) {
            hold_time_key(false);
            phase_ = Phase::ATTACK;
        }
    }

    // The point where the bridge's hit box is: its centre.
    void target_point(int32_t* x, int32_t* z) const
    {
        *x = waypoint_x[current_waypoint];
        *z = waypoint_z[current_waypoint];
        if (target_locked != 0 && lock_class == LOCK_CLASS_GROUND) {
            *x = target_x;
            *z = target_z;
        }
    }

    void attack()
    {
        if (current_waypoint < 0 || current_waypoint >= waypoint_count || waypoint_name[current_waypoint][0] != 'M') {
            phase_ = Phase::AFTER_HIT;
            return;
        }
        aim_x_ = waypoint_x[current_waypoint];
        aim_z_ = waypoint_z[current_waypoint];
        const int32_t weapon = selected_weapon();
        if (missile_lesson()) {
            set_throttle(60, KEY_THROTTLE_60);
        } else {
            hold_attack_speed();
        }
        // The weapon the lesson asks for, with "[" (the mission carries no other air-to-ground weapon).
        if (lock_class != LOCK_CLASS_GROUND || !lesson_weapon(weapon)) {
            if (now_ms() >= next_key_ms_ && now_ms() > box_answered_ms_ + 500) {
                if (weapon_presses_ == 0) {
                    screenshot("hint_select.png");
                }
                press(KEY_LEFT_BRACKET, 200);
                ++weapon_presses_;
                next_key_ms_ = now_ms() + 1500;
            }
            steer(director_.hold(waypoint_heading(), cruise_ft(), 45, 15));
            return;
        }
        if (missile_lesson()) {
            missile_attack();
        } else {
            bridge_attack(weapon);
        }
    }

    void missile_attack()
    {
        int32_t x, z;
        target_point(&x, &z);
        const double distance = distance_from_player(x, z);
        // Keep the target ahead and a few miles off: turn away when close, back when far.
        if (distance < 9000 && !any_missile_in_flight()) {
            extending_ = true;
        } else if (distance > 30000) {
            extending_ = false;
        }
        hold_time_key(any_missile_in_flight() || extending_);
        // Well above 8,000 ft, so that no altitude call takes the radio when the target falls and the
        // waypoint call follows (the instructor speaks of the destroyed target only over that call).
        const int16_t bearing = bearing_from_player(x, z);
        steer(director_.hold(static_cast<int16_t>(extending_ ? bearing + 32768 : bearing), MISSILE_RUN_FT, 60, 15));
        if (ground_attack_stage == 2 && launch_ready != 0 && target_in_range != 0 && target_in_cone != 0 &&
            target_range < MISSILE_SHOT_FT && !any_missile_in_flight() && now_ms() >= next_key_ms_ &&
            now_ms() > box_answered_ms_ + 500) {
            if (!shoot_shot_) {
                shoot_shot_ = true;
                screenshot("hint_shoot.png");
            }
            fire(selected_weapon());
        }
    }

    // The fire button, as the HUD's cue says SHOOT.
    void fire(int32_t weapon)
    {
        ++presses_;
        presses_on_cue_ += weapon_cue_state == WEAPON_CUE_SHOOT ? 1 : 0;
        log("fire weapon %d at range %d", weapon, target_range);
        press(KEY_SPACE, 50);
        next_key_ms_ = now_ms() + 1200;
    }

    // Keeps about the lesson's 250 knots (422 ft/s) with the throttle, and the brakes while much faster.
    void hold_attack_speed()
    {
        if (airspeed > 440) {
            set_throttle(0, KEY_IDLE);
        } else if (airspeed < 400) {
            set_throttle(60, KEY_THROTTLE_60);
        } else {
            set_throttle(30, KEY_THROTTLE_30);
        }
        if ((brakes_on != 0) != (airspeed > 460) && every(1000, &brake_ms_)) {
            press(KEY_K);
        }
    }

    // The bombs and the rockets are let go as the instructor teaches: slow (about 250 knots) in a shallow dive
    // (15 degrees for the bombs), and only when the HUD's cue says SHOOT: for the bombs when the impact point lies
    // in the target box, for the rockets when the target sits on the boresight. Each pass comes from the south,
    // along the bridge's length: round to a start point south of the bridge, north on its centre line, level,
    // then over into the dive at a distance that brings the cue on below 2,000 ft, let go on the cue (a bomb a
    // pass, rockets as long as the cue stays on), pull out, and round again.
    void bridge_attack(int32_t weapon)
    {
        const bool bombs = weapon != WEAPON_M151_ROCKETS && weapon != WEAPON_MK5_ROCKETS;
        const int32_t bx = waypoint_x[current_waypoint], bz = waypoint_z[current_waypoint];
        const double distance = distance_from_player(bx, bz);
        const int32_t altitude = -player_y;
        const int32_t sx = bx, sz = bz - RUN_IN_FT;
        const int32_t run_in_ft = bombs ? BOMB_RUN_IN_FT : ROCKET_RUN_IN_FT;
        const int32_t dive_at_ft = bombs ? BOMB_DIVE_AT_FT : ROCKET_DIVE_AT_FT;
        if (!bridge_started_) {
            bridge_started_ = true;
            extending_ = to_start_ = true;
        }
        if (!extending_ && (player_z > bz - (bombs ? 0 : 1500) || altitude < (bombs ? 700 : 600))) {
            if (!released_) {
                log("the pass is over at %d ft, %.0f ft from the bridge, without %s: another pass", altitude, distance,
                    bombs ? "a release" : "a rocket");
            }
            extending_ = to_start_ = true;
        }
        if (extending_) {
            // Round to the start point, then north onto the line; the pass begins lined up on it.
            if (to_start_ && distance_from_player(sx, sz) < 4000) {
                to_start_ = false;
            } else if (!to_start_ && bz - player_z < dive_at_ft + 4000) {
                to_start_ = true;   // too close to line up: round again
            } else if (!to_start_ && std::fabs(player_x - bx) < 150 && std::fabs(angle_degrees(player_heading)) < 3 &&
                       std::fabs(angle_degrees(player_roll)) < 5 && std::abs(altitude - run_in_ft) < 300) {
                extending_ = diving_ = pushed_over_ = bomb_released_ = released_ = false;
                log("pass %d", ++passes_);
            }
            // The way round goes at four times the pace, once climbed back from the dive wings level.
            const bool climbing_out = to_start_ && altitude < run_in_ft - 500;
            hold_time_key(to_start_ && !climbing_out && distance_from_player(sx, sz) > 9000);
            if (climbing_out) {
                steer(director_.hold(player_heading, run_in_ft, 0, 20));
            } else {
                steer(hard_turn(to_start_ ? bearing_from_player(sx, sz) : run_heading(bx), run_in_ft));
            }
            return;
        }
        hold_time_key(false);
        if (!diving_) {
            steer(hard_turn(run_heading(bx), run_in_ft));
            if (bz - player_z < dive_at_ft) {
                diving_ = true;
                log("dive at %d ft, %d ft short of the bridge, %d ft off its line", altitude, bz - player_z,
                    player_x - bx);
            }
            return;
        }
        if (every(500, &debug_ms_)) {
            log("dive: %d ft, %d ft short, %d ft off the line, pitch %.1f, speed %d, target on the HUD %d, %d",
                altitude, bz - player_z, player_x - bx, angle_degrees(player_pitch), airspeed, target_screen_x,
                target_screen_y);
        }
        if (bombs) {
            if (bomb_released_) {
                steer(director_.hold(run_heading(bx), run_in_ft, 20, 15));
                return;
            }
            StickCommand c = director_.heading_and_pitch(run_heading(bx), -BOMB_DIVE_DEG, 20);
            if (angle_degrees(player_pitch) > 3 - BOMB_DIVE_DEG && !pushed_over_) {
                c.pitch = -256;   // over into the dive briskly
            } else {
                pushed_over_ = true;
            }
            steer(c);
        } else if (every_flown(STEER_TICKS, &steer_ticks_)) {
            const StickCommand c = target_in_cone != 0 && std::abs(target_screen_x) < 8 && std::abs(target_screen_y) < 8
                                       ? onto_the_cross()
                                       : dive_director_.toward(bx, 0, bz, 25, 25);
            stick(c.roll, c.pitch);
        }
        // Only once in the dive, as the instructor teaches: level, the bombs' target box spans a long stretch of
        // ground, and the cue lights well before the impact point reaches the target.
        const bool in_the_dive = angle_degrees(player_pitch) < (bombs ? 3 - BOMB_DIVE_DEG : -8);
        if (ground_attack_stage == 2 && weapon_cue_state == WEAPON_CUE_SHOOT && in_the_dive && !bomb_released_ &&
            now_ms() >= next_key_ms_) {
            if (!release_shot_) {
                release_shot_ = true;
                screenshot("hint_release.png");
            }
            log("SHOOT at %d ft, %d ft short of the bridge, %d ft off its line, pitch %.1f, speed %d", altitude,
                bz - player_z, player_x - bx, angle_degrees(player_pitch), airspeed);
            bomb_released_ = bombs;
            released_ = true;
            fire(weapon);
            next_key_ms_ = now_ms() + (bombs ? 1200 : 700);
        }
    }

    // The last of the aim, as a player puts the boresight cross on the target: by the target's offset from the
    // cross on the HUD (a pixel is 1/200 radian), the wings bank toward it and the nose follows it.
    StickCommand onto_the_cross()
    {
        constexpr double DEGREES_A_PIXEL = 180 / PI / 200;
        const double right = target_screen_x * DEGREES_A_PIXEL, down = target_screen_y * DEGREES_A_PIXEL;
        const int16_t heading = static_cast<int16_t>(player_heading + std::lround(right * 15 * 65536 / 360));
        return dive_director_.heading_and_pitch(heading, angle_degrees(player_pitch) - 2 * down, 15);
    }

    // North along the bridge's centre line: the heading leans toward the line by the distance off it that three
    // seconds more on this heading would bring.
    int16_t run_heading(int32_t bx) const
    {
        const double off = player_x - bx + 3.0 * airspeed * std::sin(angle_degrees(player_heading) * PI / 180);
        const double lean = std::clamp(-off * 0.02, -45.0, 45.0);
        return static_cast<int16_t>(std::lround(lean * 65536 / 360));
    }

    // Where each bomb and rocket came down, from the target, for the log.
    struct Landings {
        const char* what;
        bool flying[PROJECTILE_SLOTS] = {};
        int32_t seen[PROJECTILE_SLOTS][3] = {};
    };
    void watch_landings(Landings& w, const uint32_t* ticks, const int32_t* x, const int32_t* y, const int32_t* z)
    {
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (ticks[i] != 0) {
                w.seen[i][0] = x[i];
                w.seen[i][1] = y[i];
                w.seen[i][2] = z[i];
            } else if (w.flying[i]) {
                log("%s %d came down at %d, %d from the target (last seen %d ft up)", w.what, i, w.seen[i][0] - aim_x_,
                    w.seen[i][2] - aim_z_, -w.seen[i][1]);
            }
            w.flying[i] = ticks[i] != 0;
        }
    }

    void watch_hits()
    {
        watch_landings(bombs_down_, bomb_slots.release_tick, bomb_slots.x, bomb_slots.y, bomb_slots.z);
        watch_landings(rockets_down_, rocket_slots.fire_tick, rocket_slots.x, rocket_slots.y, rocket_slots.z);
        if (launch_costs != launch_costs_seen_) {
            launch_costs_seen_ = launch_costs;
            ++shots_;
            last_fired_ = selected_weapon();
            log("launched weapon %d (%d launches)", last_fired_, shots_);
        }
        const uint8_t bits = target_cell_bits();
        if (bits != final_bits_) {
            log("target cell bits %02x -> %02x (last weapon %d)", final_bits_, bits, last_fired_);
            if (hits_ == 0) {
                screenshot("hit.png", 300);
            }
            hit_ms_ = now_ms();
            hits_ += __builtin_popcount(bits & ~final_bits_);
            if (!lesson_weapon(last_fired_)) {
                other_hits_ += __builtin_popcount(bits & ~final_bits_);
            }
            final_bits_ = bits;
        }
        if (hits_ > 0 && phase_ == Phase::ATTACK && (bits & mission_target_mask) == mission_target_mask) {
            phase_ = Phase::AFTER_HIT;
        }
    }

    void after_hit()
    {
        steer(director_.hold(player_heading, -player_y < 3000 ? 4000 : -player_y, 30, 10));
        const bool complete = (final_bits_ & mission_target_mask) == mission_target_mask;
        if ((complete && destroyed_box_ && now_ms() > hit_ms_ + 1500) || (!complete && now_ms() > hit_ms_ + 3000) ||
            now_ms() > hit_ms_ + 20000) {
            leave();
        }
    }

    void leave()
    {
        hold_time_key(false);
        if (phase_ != Phase::LEAVING) {
            screenshot("leaving.png");
        }
        leave_ms_ = now_ms();
        key_down(KEY_CTRL, 100);
        key_down(KEY_C, 150);
        key_up(KEY_C, 300);
        key_up(KEY_CTRL, 350);
        phase_ = Phase::LEAVING;
    }

    const int mission_;
    Phase phase_ = Phase::TAKEOFF;
    FlightDirector director_, dive_director_;
    bool started_ = false, flight_seen_ = false, left_ = false, ended_early_ = false;
    uint64_t t0_ = 0, debug_ms_ = 0, brake_ms_ = 0, throttle_ms_ = 0, gear_ms_ = 0, log_ms_ = 0, next_key_ms_ = 0,
             hit_ms_ = 0, leave_ms_ = 0;
    uint32_t frame_seen_ = 0;
    uint64_t frame_seen_ms_ = 0, box_answered_ms_ = 0;
    int64_t steer_ticks_ = 0;
    bool box_answered_ = false;
    int box_count_ = 0;
    std::vector<std::string> boxes_;
    int weapon_boxes_ = 0, other_weapon_boxes_ = 0;
    bool stage_two_box_ = false, destroyed_box_ = false;
    bool takeoff_keys_ = false, time_key_ = false;
    bool climb_shot_ = false, cruise_shot_ = false, shoot_shot_ = false;
    int weapon_presses_ = 0;
    bool extending_ = false;
    bool bomb_released_ = false, released_ = false, release_shot_ = false, bridge_started_ = false;
    int shots_ = 0, hits_ = 0;
    int passes_ = 0, other_hits_ = 0, lesson_stores_ = 0, other_stores_ = 0;
    int32_t last_fired_ = 0, launch_costs_seen_ = 0;
    uint8_t final_bits_ = 0;
    bool diving_ = false, pushed_over_ = false, to_start_ = false;
    int presses_ = 0, presses_on_cue_ = 0;
    int32_t aim_x_ = 0, aim_z_ = 0;   // the target's waypoint
    Landings bombs_down_{"bomb"}, rockets_down_{"rocket"};
};

class Training5 : public TrainingGroundPilot {
public:
    Training5() : TrainingGroundPilot(5) {}
};
class Training6 : public TrainingGroundPilot {
public:
    Training6() : TrainingGroundPilot(6) {}
};
class Training7 : public TrainingGroundPilot {
public:
    Training7() : TrainingGroundPilot(7) {}
};
class Training8 : public TrainingGroundPilot {
public:
    Training8() : TrainingGroundPilot(8) {}
};

QZ_PILOT("training-5", "training.5 with the instructor: the AGM-88A on the marked pad", Training5);
QZ_PILOT("training-6", "training.6 with the instructor: the AGM-65F on the tank farm", Training6);
QZ_PILOT("training-7", "training.7 with the instructor: MK82 bombs on the bridge, pass after pass", Training7);
QZ_PILOT("training-8", "training.8 with the instructor: rockets on the bridge from an airborne start", Training8);

}   // namespace
