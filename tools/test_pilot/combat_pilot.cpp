// A strike pilot for the generated combat.1 ("Close the enemy airfield"): takes off, meets the
// bandit that guards the airfield head-on and shoots it down with radar missiles (the gun
// finishes it when they fail), flies the route to the airfield and makes passes over it. Each
// pass runs in high while an AGM-65F is left and launches it from the cockpit at the smallest
// standing object once that lies steeply below, takes the view back from the missile camera,
// dives to the bombing height and releases MK82 when the foreseen impact lies on a standing
// object (the biggest ones first: the wingmen's missiles work up from object 0), all while the
// objects still stand. The gun strafes the airfield after the first pass, a later pass looks
// at the smoke over the wrecks, and the pilot flies on until the wingmen call the way home.
// Space behind the missile camera only takes the view back, so every launch and release waits
// for the cockpit. Screenshots show a missile with its trail behind the missile camera, the
// fireballs, the tracers, the smoke over the wrecked targets and the go-home caption; the
// flight counts only with the pilot's own hits on the target, one of them by a bomb.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/path_step.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/radio.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "replay/replay_player.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Keys.
constexpr int KEY_K = 0x25, KEY_G = 0x22, KEY_T = 0x14, KEY_SPACE = 0x39, KEY_ENTER = 0x1C;
constexpr int KEY_DESIGNATE_LEFT = 0x27 /* ; */, KEY_DESIGNATE_RIGHT = 0x28 /* ' */;
constexpr int KEY_KEYPAD_STAR = 0x37, KEY_AIR = 0x1B /* ] */, KEY_GROUND = 0x1A /* [ */;
constexpr int KEY_CRUISE = 0x07 /* 6: 60 % */, KEY_ATTACK_THROTTLE = 0x05 /* 4: 40 % */;
constexpr int KEY_FLARE = 0x52, KEY_CHAFF = 0x53;

constexpr int COMBAT_1 = 8;   // the main menu's entry of combat.1
constexpr int32_t BANDIT = 2;
constexpr uint64_t GIVE_UP_MS = 900000;   // machine time of the whole flight
// Game time for the smoke's picture after the go-home call: a pass round to the smoke from the
// last bomb run's end takes about 90 s of it (four times less machine time where T is held).
constexpr int64_t LAST_LOOK_TICKS = 150 * 128;

// The longest frame, in game ticks, that the hands steer well with T held.
constexpr int32_t LONGEST_FAST_FRAME_TICKS = 12;

constexpr int32_t CRUISE_FT = 6000;
constexpr int32_t BOMB_RUN_FT = 1500;
constexpr int32_t AGM_RUN_FT = 4000;
// An AGM-65F goes only at an object that lies steeply enough below: a missile that comes in
// flat can reach the ground's height short of the object, skim over it and burst in the air
// when its seeker loses it.
constexpr double AGM_MIN_DEPRESSION_DEG = 12;
constexpr double AGM_MAX_DEPRESSION_DEG = 14;   // beyond it the pass leaves the AGM-65F for the bombs

enum class Phase { TAKEOFF, INTERCEPT, ROUTE, ATTACK, HOME };

double radians(int32_t binary_angle) { return static_cast<int16_t>(binary_angle) * PI / 32768.0; }

struct Point {
    double x, y, z;
};

class CombatPilot : public Pilot {
public:
    void configure() override
    {
        configure_combat_pilot();
        no_damage = 0;   // a flight that counts: real damage, stores that run out
        unlimited_stores = 0;
        missile_camera = 1;   // the view rides along behind a guided missile
    }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(COMBAT_1);
            return;
        }
        if (!flying()) {
            if (flight_began_ && !exit_sent_) {
                exit_sent_ = true;   // the flight ended (crash or landing): nothing more to do
                exit_run(500);
            }
            return;
        }
        if (!flight_began_) {
            flight_began_ = true;
            t0_ = now_ms();
            press(KEY_K);                  // wheel brake off
            press(KEY_KEYPAD_STAR, 100);   // full afterburner
        }
        if (exit_sent_) {
            return;
        }
        if (now_ms() - t0_ > GIVE_UP_MS) {
            log("giving up");
            exit_sent_ = true;
            exit_run();
            return;
        }
        watch_radio();
        watch_events();
        if (home_after_smoke_ && (smoke_shot_ || flown_ticks() > home_call_ticks_ + LAST_LOOK_TICKS)) {
            home_after_smoke_ = false;
            go_home();
            return;
        }
        if (last_frame_tick != frame_seen_) {   // a new frame: keep its length
            frame_seen_ = last_frame_tick;
            recent_frames_[recent_count_++ % RECENT_FRAMES] = std::max<int32_t>(frame_ticks, 1);
        }
        decoys();
        if (every_flown(STEER_TICKS, &steer_ticks_)) {
            fly();
        }
        if (phase_ == Phase::ATTACK) {
            back_to_cockpit();
            release_when_on_target();
        }
        if (every(2000, &log_ms_)) {
            const AiAircraftRecord& b = ai_aircraft[BANDIT];
            log("phase %d at %d %d %d heading %d speed %d | lock %d cone %d ready %d station %d/%d | bandit %d "
                "damage %d | waypoint %s | kills %d/%d",
                int(phase_), player_x, -player_y, player_z, player_heading, airspeed, target_locked, target_in_cone,
                launch_ready, selected_station, station_count[selected_station], b.active, b.damage_state,
                waypoint_name[current_waypoint < MAX_WAYPOINTS ? current_waypoint : 0], air_kills, ground_kills);
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out,
                     "score: air_kills %d air_points %d ground_kills %d target_points %d ground_points %d "
                     "launch_costs %d target_done %d bandit_shot_down %d wingman_shot_down %d\n",
                     air_kills, air_points, ground_kills, target_points, ground_points, launch_costs, target_done,
                     bandit_shot_down, wingman_shot_down);
        std::fprintf(out, "go-home call %s, aircraft %s\n", go_home_heard_ ? "heard" : "not heard",
                     aircraft_lost_tick != 0 || crashed != 0 ? "lost" : "whole");
        // The target must be the pilot's own work in part, not only the wingmen's.
        const bool own_ground_kill = ground_kills >= 1 || target_points > 0;
        std::fprintf(out, "own hits on the target: %s\n", own_ground_kill ? "yes" : "none");
        // And at least one of them by the pilot's own bombs.
        std::fprintf(out, "objects destroyed by the pilot's MK82: %d\n", bomb_kills_);
        const bool ok = bandit_shot_down != 0 && air_kills >= 1 && target_done != 0 && go_home_heard_ &&
                        own_ground_kill && bomb_kills_ >= 1;
        std::fprintf(out, "%s\n",
                     ok ? "combat-strike: bandit down, target destroyed, going home" : "combat-strike: FAILED");
        return ok ? 0 : 3;
    }

protected:
    // The wingmen's call to go home ends the run; a pilot that carries on past it says so here.
    virtual void go_home()
    {
        exit_sent_ = true;
        exit_run(1500);
    }

private:
    // --- geometry -----------------------------------------------------------------------------
    static double range_to(const Point& p)
    {
        return std::sqrt((p.x - player_x) * (p.x - player_x) + (p.y - player_y) * (p.y - player_y) +
                         (p.z - player_z) * (p.z - player_z));
    }
    // How far the line of the nose passes from a point, and how far ahead along it the point is.
    static double nose_miss(const Point& p, double* along)
    {
        const double h = radians(player_heading), pt = radians(player_pitch);
        const double nx = std::sin(h) * std::cos(pt), ny = -std::sin(pt), nz = std::cos(h) * std::cos(pt);
        const double dx = p.x - player_x, dy = p.y - player_y, dz = p.z - player_z;
        *along = dx * nx + dy * ny + dz * nz;
        return std::sqrt(std::max(0.0, dx * dx + dy * dy + dz * dz - *along * *along));
    }
    static Point bandit_position()
    {
        const AiAircraftRecord& b = ai_aircraft[BANDIT];
        return {double(b.x), double(b.y), double(b.z)};
    }
    // Where the bandit will be when a gun round fired now reaches it (rounds fly 4,096 ft/s).
    static Point gun_lead()
    {
        const AiAircraftRecord& b = ai_aircraft[BANDIT];
        const Point now = bandit_position();
        const double t = range_to(now) / 4096.0;
        const double h = radians(b.heading), p = radians(b.pitch);
        return {now.x + std::sin(h) * std::cos(p) * b.speed * t, now.y - std::sin(p) * b.speed * t,
                now.z + std::cos(h) * std::cos(p) * b.speed * t};
    }
    static bool bomb_falling()
    {
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (bomb_slots.release_tick[i] != 0) {
                return true;
            }
        }
        return false;
    }
    static bool player_missile_flying()
    {
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (player_missile_slots.launch_tick[i] != 0) {
                return true;
            }
        }
        return false;
    }
    // The mission target cell: its destroyed-object bits and the world position of object k.
    static uint8_t destroyed_bits() { return world_map[mission_target_cell - 256]; }
    static Point target_object_position(int k)
    {
        int32_t cx = 0, cz = 0;
        map_offset_to_xz(mission_target_cell, &cx, &cz);
        const int32_t type = target_type_of_code(world_map[mission_target_cell]);
        const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
        return {double(cx + o.x_offset), 0.0, double(cz + o.z_offset)};
    }

    // --- inputs -------------------------------------------------------------------------------
    // A key pressed long enough that the control tick sees it even across a slow frame.
    void press(int key, uint64_t delay_ms = 0)
    {
        key_down(key, delay_ms);
        key_up(key, delay_ms + 150);
    }
    void hold_time_factor(bool on)
    {
        // T held makes every frame four times as long in game time. The hands steer at most once
        // a frame and the aircraft answers the stick a frame or two later: they keep up with
        // frames of up to about one and a half reference frames, so T is held only where the
        // machine's frames are short (60 a second: 8.5 game ticks with T; 20 a second: 25.6).
        const uint64_t fast_frame_ticks_x1e9 = machine_frame_period_ns() * 128 * TIME_FACTOR;
        on = on && fast_frame_ticks_x1e9 <= uint64_t(LONGEST_FAST_FRAME_TICKS) * 1'000'000'000u;
        if (on != time_factor_) {
            time_factor_ = on;
            on ? key_down(KEY_T) : key_up(KEY_T);
        }
    }
    void hold_fire(bool on)
    {
        if (on != gun_firing_) {
            gun_firing_ = on;
            on ? key_down(KEY_SPACE) : key_up(KEY_SPACE);
        }
    }
    static bool in_cockpit() { return view_mode == VIEW_COCKPIT; }

    // --- the flight ---------------------------------------------------------------------------
    void fly()
    {
        StickCommand c;
        switch (phase_) {
        case Phase::TAKEOFF:
            if (on_ground != 0 && airspeed < 220) {
                c = {0, 0};
            } else {
                c = director_.level(12);
                if (!gear_up_ && height_above_ground > 40) {
                    gear_up_ = true;
                    press(KEY_G);
                }
                if (height_above_ground > 400) {
                    phase_ = Phase::INTERCEPT;
                    press(KEY_AIR);        // the AIM-9M
                    press(KEY_AIR, 400);   // the AIM-7M
                    log("airborne: intercept");
                }
            }
            break;
        case Phase::INTERCEPT: c = intercept(); break;
        case Phase::ROUTE: c = route(); break;
        case Phase::ATTACK: c = attack(); break;
        case Phase::HOME:
            hold_time_factor(false);
            c = director_.hold(bearing_from_player(waypoint_x[waypoint_count - 1], waypoint_z[waypoint_count - 1]),
                               CRUISE_FT);
            break;
        }
        stick(c.roll, c.pitch);
    }

    StickCommand intercept()
    {
        const AiAircraftRecord& b = ai_aircraft[BANDIT];
        if (b.active == 0) {
            hold_fire(false);
            log("bandit down: air_kills %d bandit_shot_down %d", air_kills, bandit_shot_down);
            // The fireball behind the missile camera, once it has grown (its pictures bloom over
            // about a second of game time, from a small first flash).
            screenshot("bandit_down.png", 1000);
            press(KEY_CRUISE);
            phase_ = Phase::ROUTE;
            return director_.hold(player_heading, CRUISE_FT);
        }
        const Point lead = gun_lead();
        const double range = range_to(bandit_position());
        const int32_t type = station_weapon_type[selected_station];
        // Behind a missile Space first takes the view back to the cockpit; the next press fires.
        if (type == WEAPON_AIM7M && station_count[selected_station] > 0 && view_mode == VIEW_MISSILE_CAMERA &&
            now_ms() >= next_missile_ms_ && !player_missile_flying()) {
            press(KEY_SPACE);
            next_missile_ms_ = now_ms() + 2500;
            log("AIM-7M: back to the cockpit from the missile camera");
        }
        // One missile at a time, so that the missile camera rides behind the one that hits.
        if (type == WEAPON_AIM7M && station_count[selected_station] > 0 && launch_ready != 0 && can_fire() &&
            target_in_cone != 0 && range < 40000 && now_ms() >= next_missile_ms_ && !player_missile_flying()) {
            press(KEY_SPACE);
            ++missiles_fired_;
            next_missile_ms_ = now_ms() + 2500;
            log("AIM-7M: fire pressed at %.0f ft", range);
            if (missiles_fired_ == 1) {
                screenshot("missile_trail.png", 1200);   // the missile camera behind it
            }
        }
        // The radar guides its missiles only while one is selected: the gun waits until they are gone.
        if (type == WEAPON_AIM7M && station_count[selected_station] == 0 && !gun_selected_ &&
            !player_missile_flying()) {
            gun_selected_ = true;
            press(KEY_AIR);   // round to the gun
        }
        // The gun: on the lead point when close, and only with the nose on it.
        double along = 0;
        const double miss = nose_miss(lead, &along);
        const bool shoot = type == WEAPON_M61_GUN && along > 0 && range < 6000 && miss < 60;
        hold_fire(shoot);
        if (shoot && !tracer_shot_) {
            tracer_shot_ = true;
            screenshot("tracers.png", 150);
        }
        if (range < 10000) {
            return director_.toward(int32_t(lead.x), int32_t(lead.y), int32_t(lead.z), 70, 30);
        }
        // Until the first missile is away, the approach keeps to one side of the bandit's track:
        // a missile whose path runs along a world axis can be counted a hit when it crosses the
        // bandit's plane on the other axis, far short of it, and its camera then shows no fireball.
        if (missiles_fired_ == 0) {
            const int32_t side = player_z < b.z ? -1 : 1;
            return director_.toward(b.x, b.y, b.z + side * 6000, 70, 20);
        }
        return director_.toward(b.x, b.y, b.z, 70, 20);
    }

    StickCommand route()
    {
        const char first = waypoint_name[current_waypoint][0];
        if (first == 'M') {
            hold_time_factor(false);
            phase_ = Phase::ATTACK;
            press(KEY_ATTACK_THROTTLE);   // slower over the target: more time to line up
            log("at the target leg: attack");
            return director_.hold(player_heading, CRUISE_FT);
        }
        hold_time_factor(in_cockpit());
        return director_.hold(bearing_from_player(waypoint_x[current_waypoint], waypoint_z[current_waypoint]),
                              CRUISE_FT);
    }

    // The standing object of the mission target that the radar has locked, or -1.
    static int locked_mission_object()
    {
        if (target_locked == 0) {
            return -1;
        }
        for (int k = 0; k < mission_target_object_count; ++k) {
            const Point o = target_object_position(k);
            if ((destroyed_bits() & (1 << k)) == 0 && std::abs(target_x - int32_t(o.x)) < 2 &&
                std::abs(target_z - int32_t(o.z)) < 2) {
                return k;
            }
        }
        return -1;
    }
    // Stores of a weapon type left on all stations.
    static int32_t stores_of(int32_t type)
    {
        int32_t n = 0;
        for (int i = 0; i < STATION_COUNT; ++i) {
            n += station_weapon_type[i] == type ? station_count[i] : 0;
        }
        return n;
    }
    // Space fires only from the cockpit: behind a missile it takes the view back instead.
    static bool can_fire() { return view_mode == VIEW_COCKPIT && missile_camera_slot < 0; }

    // Steps through the weapon-category list until a weapon type is selected.
    void select(int key, int32_t type)
    {
        if (station_weapon_type[selected_station] != type && now_ms() >= next_select_ms_) {
            press(key);
            next_select_ms_ = now_ms() + 400;
        }
    }

    // Out on a heading for a while, then back round to the target.
    void go_outbound(uint64_t ms, const char* why)
    {
        outbound_until_ms_ = now_ms() + ms;
        outbound_heading_ = player_heading;
        agm_this_pass_ = false;
        bombed_this_pass_ = 0;
        log("%s: out and round again", why);
    }

    StickCommand attack()
    {
        releasing_ = false;
        // The wingmen may finish the target first: a pass at the smoke over the wrecks comes
        // before the way home while its picture is missing.
        const bool last_look = !smoke_shot_ && tracer_shot_ && smoke_columns() >= 2;
        if (waypoint_name[current_waypoint][0] != 'M' && !last_look) {
            log("target done: %d, waypoint %s", target_done, waypoint_name[current_waypoint]);
            hold_fire(false);
            phase_ = Phase::HOME;
            return director_.hold(player_heading, CRUISE_FT);
        }
        if (attack_step_ == Attack::STRAFE || attack_step_ == Attack::LOOK) {
            const StickCommand c = attack_step_ == Attack::STRAFE ? strafe() : look_at_smoke();
            if (attack_step_ != Attack::PASS) {
                return c;
            }
        }
        return strike_pass();
    }

    // Smoke columns over wrecks in the target cell (not the trails of hit aircraft), and the
    // middle of them.
    static bool wreck_smoke(int i)
    {
        return smoke_slots.tick[i] != 0 && smoke_slots.y[i] == 0 &&
               cell_offset_of(smoke_slots.x[i], smoke_slots.z[i]) == mission_target_cell;
    }
    static int smoke_columns()
    {
        int n = 0;
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            n += wreck_smoke(i) ? 1 : 0;
        }
        return n;
    }
    static Point smoke_centre()
    {
        Point c = {0, 0, 0};
        const int n = std::max(smoke_columns(), 1);
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (wreck_smoke(i)) {
                c.x += double(smoke_slots.x[i]) / n;
                c.z += double(smoke_slots.z[i]) / n;
            }
        }
        return c;
    }

    // A shallow dive at the smoke over the wrecked objects for its picture (watch_events takes
    // it); over once taken, too low, too close or past the smoke.
    StickCommand look_at_smoke()
    {
        const Point aim = smoke_centre();
        double along = 0;
        nose_miss(aim, &along);
        if (smoke_shot_ || height_above_ground < 800 || along < 0 || range_to(aim) < 2000 || now_ms() > pull_out_ms_) {
            attack_step_ = Attack::PASS;
            go_outbound(15000, "look at the smoke over");
            return director_.hold(outbound_heading_, pass_ft_);
        }
        return director_.toward(int32_t(aim.x), 0, int32_t(aim.z), 30, 20);
    }

    // A strafing pass with the gun over the airfield after the first bomb pass.
    StickCommand strafe()
    {
        const int k = bomb_object();
        const Point aim = target_object_position(k < 0 ? 0 : k);
        select(KEY_AIR, WEAPON_M61_GUN);
        double along = 0;
        const double miss = nose_miss(aim, &along);
        const double slant = range_to(aim);
        if ((tracer_shot_ && now_ms() > pull_out_ms_) || height_above_ground < 1000 || along < 0 ||
            (tracer_shot_ && slant < 2500)) {
            hold_fire(false);
            attack_step_ = Attack::PASS;
            go_outbound(15000, "strafing pass over");
            return director_.hold(outbound_heading_, pass_ft_);
        }
        const bool shoot = station_weapon_type[selected_station] == WEAPON_M61_GUN && slant < 7500 && miss < 2000;
        hold_fire(shoot);
        if (shoot && !tracer_shot_) {
            tracer_shot_ = true;
            screenshot("tracers.png", 400);
            pull_out_ms_ = now_ms() + 1500;
        }
        return director_.toward(int32_t(aim.x), 0, int32_t(aim.z), 30, 20);
    }

    // One pass over the airfield: an AGM-65F at a locked object while one is left (launched far
    // out, once the object lies steeply enough below), then the view back from the missile
    // camera to the cockpit and MK82 released on the same pass when the foreseen impact lies on
    // a standing object. The pass runs in high until the AGM-65F has gone (its launch needs the
    // steep angle far out) and dives to the bombing height after, to be level for the release.
    StickCommand strike_pass()
    {
        const bool agm_left = stores_of(WEAPON_AGM65F) > 0;
        const bool bombs_left = stores_of(WEAPON_MK82) > 0;
        const int j = bomb_object();
        // Once a bomb has done its work (or nothing is left standing) and the gun has fired, a
        // pass runs at the smoke over the wrecks until their picture is taken.
        const bool look =
            !smoke_shot_ && tracer_shot_ && (bomb_kills_ > 0 || !bombs_left || j < 0) && smoke_columns() >= 2;
        if (j < 0 && !look) {
            return director_.hold(player_heading, pass_ft_);
        }
        const Point aim = look ? smoke_centre() : target_object_position(j);
        const double distance = distance_from_player(int32_t(aim.x), int32_t(aim.z));
        const double depression = std::atan2(double(-player_y), distance) * 180.0 / PI;
        const double off = angle_degrees(int32_t(bearing_from_player(int32_t(aim.x), int32_t(aim.z))) - player_heading);
        if (look && distance < 9000 && std::fabs(off) < 10 && now_ms() >= outbound_until_ms_) {
            attack_step_ = Attack::LOOK;
            pull_out_ms_ = now_ms() + 10000;
            log("a look at the smoke of %d wrecks", smoke_columns());
            return look_at_smoke();
        }
        // High for the AGM-65F until it has gone on this pass (or its chance has passed), then
        // down for the bombs. A look at the smoke keeps the missile (it could end the mission
        // before the picture).
        const bool agm_now = agm_left && !agm_this_pass_ && depression < AGM_MAX_DEPRESSION_DEG && !look;
        pass_ft_ = agm_now ? AGM_RUN_FT : BOMB_RUN_FT;
        if (agm_now && now_ms() >= outbound_until_ms_) {
            fire_agm_when_ready();
        } else if (bombs_left && now_ms() > agm_fired_ms_ + 1000) {
            // (Not at once after the launch press: a selection press that overtook the launch
            // would let a bomb go instead of the missile.)
            select(KEY_GROUND, WEAPON_MK82);
        }
        return bomb_run(aim, distance);
    }

    // An object of the target for the bombs: standing, and not the one the pilot's AGM-65F in
    // flight is going for.
    bool bombable(int k) const
    {
        return (destroyed_bits() & (1 << k)) == 0 && !(k == agm_object_ && player_missile_flying());
    }
    // The object of the target to bomb: the one with the largest hit box, the highest numbered of
    // equals (the wingmen's missiles work up from object 0).
    int bomb_object() const
    {
        const int32_t type = target_type_of_code(world_map[mission_target_cell]);
        int best = -1;
        double best_area = 0;
        for (int k = 0; type >= 0 && k < mission_target_object_count; ++k) {
            const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
            const double area = double(o.x_max - o.x_min) * double(o.z_max - o.z_min);
            if (bombable(k) && area >= best_area) {
                best = k;
                best_area = area;
            }
        }
        return best;
    }

    // The object of the target for the AGM-65F: the one with the smallest hit box (the hardest
    // for a bomb), among equals the highest numbered that the bombs are not going for.
    int agm_choice() const
    {
        const int32_t type = target_type_of_code(world_map[mission_target_cell]);
        const int bombs = bomb_object();
        int best = -1;
        double best_area = 0;
        for (int k = 0; type >= 0 && k < mission_target_object_count; ++k) {
            const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
            const double area = double(o.x_max - o.x_min) * double(o.z_max - o.z_min);
            const bool better = best < 0 || area < best_area || (area == best_area && k != bombs);
            if ((destroyed_bits() & (1 << k)) == 0 && better) {
                best = k;
                best_area = area;
            }
        }
        return best;
    }

    // Designates the object chosen for the AGM-65F (the nearest to the sight first, then the
    // next one left or right on the screen until it is the chosen one), and launches from the
    // cockpit at the locked object once it lies steeply enough below: at the chosen one, or at
    // whichever is locked when the launch cannot wait any longer.
    void fire_agm_when_ready()
    {
        select(KEY_GROUND, WEAPON_AGM65F);
        if (station_weapon_type[selected_station] != WEAPON_AGM65F || station_count[selected_station] == 0) {
            return;
        }
        const int locked = locked_mission_object();
        const double distance = locked >= 0 ? distance_from_player(int32_t(target_object_position(locked).x),
                                                                   int32_t(target_object_position(locked).z))
                                            : 1e9;
        const double depression = std::atan2(double(-player_y), distance) * 180.0 / PI;
        const int wanted = agm_choice();
        if (locked != wanted && can_fire() && every(700, &designate_ms_)) {
            if (locked < 0) {
                press(KEY_ENTER);
            } else {
                const Point a = target_object_position(locked), b = target_object_position(wanted);
                const double turn = angle_degrees(int32_t(bearing_from_player(int32_t(b.x), int32_t(b.z))) -
                                                  bearing_from_player(int32_t(a.x), int32_t(a.z)));
                press(turn > 0 ? KEY_DESIGNATE_RIGHT : KEY_DESIGNATE_LEFT);
            }
        }
        if (can_fire() && !player_missile_flying() && launch_ready != 0 && target_in_cone != 0 && locked >= 0 &&
            depression >= (locked == wanted ? AGM_MIN_DEPRESSION_DEG : AGM_MAX_DEPRESSION_DEG - 1) &&
            now_ms() >= next_missile_ms_) {
            press(KEY_SPACE);
            agm_this_pass_ = true;
            agm_fired_ms_ = now_ms();
            agm_object_ = locked;
            next_missile_ms_ = now_ms() + 3000;
            log("AGM-65F: fire pressed on object %d, %d ft, %.1f deg below", locked, target_range, depression);
            if (!agm_shot_) {
                agm_shot_ = true;
                screenshot("agm_trail.png", 1500);   // the missile camera behind it
            }
        }
    }

    // After an AGM-65F's launch and its picture, Space takes the view back from the missile
    // camera (the missile flies on by itself) so that the bombs can go on the same pass. Only
    // while the missile still flies: once it is gone the view comes back by itself, and Space
    // in the cockpit would release a store.
    void back_to_cockpit()
    {
        if (view_mode == VIEW_MISSILE_CAMERA && player_missile_flying() && now_ms() > agm_fired_ms_ + 2000 &&
            now_ms() < agm_fired_ms_ + 4000 && every(700, &back_ms_)) {
            press(KEY_SPACE);
            log("back to the cockpit from the missile camera");
        }
    }

    // Where a bomb let go now lands: the game's own steps for it, frame by frame with the
    // lengths of the recent frames in turn (its integer steps depend on the frame length) and
    // the fractions they carry, on level ground at 0.
    Point bomb_impact() const
    {
        const int64_t v = airspeed;
        const int64_t h = (v * cos_pitch) >> 14;
        const int64_t vx = (sin_heading * h) >> 14, vz = (cos_heading * h) >> 14;
        int64_t vy = -((sin_pitch * v) >> 14);
        int64_t x = player_x, y = player_y + 15, z = player_z;
        int32_t gravity = bomb_carries.gravity, carry_x = 0, carry_y = 0, carry_z = 0;
        const int known = std::clamp(recent_count_, 1, RECENT_FRAMES);
        for (int frame = 0; frame < 20000; ++frame) {
            const int32_t t = recent_count_ == 0 ? 2 : recent_frames_[frame % known];
            vy += gravity_step(t, &gravity);
            const int64_t ox = x, oy = y, oz = z;
            y += carried_shift(vy * t, 7, &carry_y);
            x += carried_shift(vx * t, 7, &carry_x);
            z += carried_shift(vz * t, 7, &carry_z);
            if (y >= 0) {
                const double f = oy == y ? 0.0 : double(-y) / double(oy - y);
                return {x + (ox - x) * f, 0.0, z + (oz - z) * f};
            }
        }
        return {double(x), 0.0, double(z)};
    }

    // Level bombing: fly over the object and release when a bomb let go now would land on it;
    // after a pass fly on for a while and come round again.
    StickCommand bomb_run(const Point& aim, double distance)
    {
        // The game time flown since the call before (game_time.h), and the heading's turn rate
        // over a quarter of a second of it: over a frame or two the whole units of the heading
        // make the rate jump by a tenth of a degree a second.
        const int64_t ticks = flown_ticks();
        const double dt = previous_ticks_ >= 0 && ticks > previous_ticks_
                              ? double(ticks - previous_ticks_) / TICKS_PER_SECOND
                              : double(STEER_TICKS) / TICKS_PER_SECOND;
        previous_ticks_ = ticks;
        const double turn_rate = heading_rate_.take(angle_degrees(player_heading));
        // Time runs four times faster on the long way out and round, not on the run in nor while
        // a bomb falls (its fall depends on the frame length).
        const double off =
            std::fabs(angle_degrees(int32_t(bearing_from_player(int32_t(aim.x), int32_t(aim.z))) - player_heading));
        hold_time_factor(in_cockpit() && !bomb_falling() && (now_ms() < outbound_until_ms_ || off > 20));
        if (now_ms() < outbound_until_ms_) {
            return director_.hold(outbound_heading_, pass_ft_);
        }
        if (off > 20 && distance < 16000) {   // too close to come round: out straight first
            if (every(1000, &bomb_log_ms_)) {
                log("bomb run: too close to turn in, off %.1f distance %.0f", off, distance);
            }
            return director_.hold(static_cast<int16_t>(bearing_from_player(int32_t(aim.x), int32_t(aim.z)) + 32768),
                                  pass_ft_);
        }
        if (off > 20 || (off > 5 && distance > 14000)) {   // coming round: line up first
            if (every(1000, &bomb_log_ms_)) {
                log("bomb run: coming round, off %.1f distance %.0f roll %d", off, distance, player_roll);
            }
            // Asked for three times the turn still wanted: a pursuit alone banks too gently to
            // close an angle that far out.
            const double wanted =
                angle_degrees(int32_t(bearing_from_player(int32_t(aim.x), int32_t(aim.z))) - player_heading);
            const double ask = std::clamp(wanted * 3.0, -90.0, 90.0);
            return director_.hold(static_cast<int16_t>(player_heading + int32_t(ask * 65536.0 / 360.0)), pass_ft_, 60,
                                  15);
        }
        const double h = radians(player_heading);
        const Point impact = bomb_impact();
        const double ahead = (aim.x - impact.x) * std::sin(h) + (aim.z - impact.z) * std::cos(h);
        const double across = (aim.x - impact.x) * std::cos(h) - (aim.z - impact.z) * std::sin(h);
        if (every(1000, &bomb_log_ms_)) {
            log("bomb run: off %.1f ahead %.0f across %.0f distance %.0f roll %d", off, ahead, across, distance,
                player_roll);
        }
        if (ahead < -300 && !tracer_shot_ && distance < 12000) {
            attack_step_ = Attack::STRAFE;   // the gun on the way over after the first bomb pass
            log("bomb run over (ahead %.0f across %.0f): strafing pass", ahead, across);
            return director_.hold(player_heading, pass_ft_);
        }
        if (ahead < -300 || (distance < 6000 && std::fabs(across) > 200)) {
            outbound_until_ms_ = now_ms() + 15000;
            outbound_heading_ = player_heading;
            agm_this_pass_ = false;
            bombed_this_pass_ = 0;
            log("bomb run over (ahead %.0f across %.0f): out and round again", ahead, across);
            return director_.hold(outbound_heading_, pass_ft_);
        }
        // The release itself is judged at every event pump (release_when_on_target).
        releasing_ = true;
        bomb_aim_ = aim;
        // Line up: far off, on the bearing to the object; close to it, on the foreseen impact, by
        // the turn that moves that point across onto the object.
        const int16_t bearing = bearing_from_player(int32_t(aim.x), int32_t(aim.z));
        const double to_impact = std::max(std::hypot(impact.x - player_x, impact.z - player_z), 1000.0);
        const double needed =
            off > 5 ? angle_degrees(int32_t(bearing) - player_heading) : std::atan2(across, to_impact) * 180.0 / PI;
        // The foreseen impact moves with the heading in small jumps (the game steps a bomb in
        // whole feet, so a tiny change of heading can shift where it lands by a hundred feet or
        // more): the damping takes the turn rate of the heading itself, not the change of the
        // needed turn, and the gains stay low so that a jump does not throw the wings over. The
        // sum over time takes out an offset that a steady small bank leaves standing; it starts
        // once the aircraft is down at the bombing height, so that the dive from the AGM-65F's
        // height, which throws the impact aside, leaves nothing in it to unwind.
        const bool diving = -player_y > pass_ft_ + 300;
        const double rate = off > 5 ? 0.0 : -turn_rate;
        needed_sum_ = off > 5 || diving ? 0.0 : std::clamp(needed_sum_ + needed * dt, -5.0, 5.0);
        const double error = std::clamp(needed * 2.0 + rate * 6.0 + needed_sum_ * 0.5, -40.0, 40.0);
        // Down steeply from the AGM-65F's height, to be level well before the release.
        const double dive = diving ? 22 : 10;
        return director_.hold(static_cast<int16_t>(player_heading + int32_t(error * 65536.0 / 360.0)), pass_ft_, 30,
                              dive);
    }

    // How far beyond the point foreseen at the press a bomb lands: as far as the last bomb
    // did; before the first one, as far as the aircraft flies while the press reaches the
    // release (the next control tick, up to 7 game ticks, and the frame that takes it).
    double bomb_lead() const
    {
        if (bomb_learned_) {
            return bomb_lead_;
        }
        const int known = std::clamp(recent_count_, 1, RELEASE_FRAMES);
        double ticks = 0;
        for (int k = 1; k <= known; ++k) {
            ticks += recent_count_ == 0 ? 2 : recent_frames_[(recent_count_ - k) % RECENT_FRAMES];
        }
        return airspeed * (CONTROL_TICK_TICKS + ticks / known) / 128.0;
    }

    // Presses the release when a bomb let go now would land on the object, past the middle of
    // it along the run, shifted by the lead (the press reaches the release a control tick and a
    // frame or two later, and the frames of the fall differ from the recent ones the forecast
    // uses).
    void release_when_on_target()
    {
        if (!releasing_ || !can_fire() || station_weapon_type[selected_station] != WEAPON_MK82 ||
            station_count[selected_station] == 0 || now_ms() < next_bomb_ms_) {
            return;
        }
        const double h = radians(player_heading);
        const Point impact = bomb_impact();
        const double lead = bomb_lead();
        const Point landing = {impact.x + lead * std::sin(h), 0.0, impact.z + lead * std::cos(h)};
        const int k = object_under(landing);
        if (k < 0) {
            return;
        }
        const Point o = target_object_position(k);
        if ((landing.x - o.x) * std::sin(h) + (landing.z - o.z) * std::cos(h) < 0) {
            return;   // short of the object's middle along the run
        }
        press(KEY_SPACE);   // one bomb for each object under the run
        next_bomb_ms_ = now_ms() + 400;
        bombed_this_pass_ |= 1 << k;
        if (!bomb_pressed_) {
            bomb_foreseen_ = impact;
            bomb_heading_ = h;
            bomb_pressed_ = true;
        }
        log("MK82: release pressed, bomb foreseen at %.0f %.0f on object %d at %.0f %.0f (lead %.0f ft)", impact.x,
            impact.z, k, o.x, o.z, lead);
    }
    // The standing object of the mission target whose hit box holds a point (16 ft inside its
    // edges), or -1.
    int object_under(const Point& p) const
    {
        int32_t cx = 0, cz = 0;
        map_offset_to_xz(mission_target_cell, &cx, &cz);
        const int32_t type = target_type_of_code(world_map[mission_target_cell]);
        for (int k = 0; type >= 0 && k < mission_target_object_count; ++k) {
            const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
            const double lx = p.x - cx - o.x_offset, lz = p.z - cz - o.z_offset;
            if (bombable(k) && (bombed_this_pass_ & (1 << k)) == 0 && lx > o.x_min + 16 && lx < o.x_max - 16 &&
                lz > o.z_min + 16 && lz < o.z_max - 16) {
                return k;
            }
        }
        return -1;
    }
    // A bomb came down: how far beyond the foreseen point, along the run, is the next lead.
    void learn_from_bomb(const Point& landed)
    {
        if (!bomb_pressed_) {
            return;
        }
        bomb_pressed_ = false;
        const double along = (landed.x - bomb_foreseen_.x) * std::sin(bomb_heading_) +
                             (landed.z - bomb_foreseen_.z) * std::cos(bomb_heading_);
        bomb_lead_ = std::clamp(along, -400.0, 400.0);
        bomb_learned_ = true;
        log("bomb landed %.0f ft beyond the foreseen point", along);
    }

    // --- what happens around --------------------------------------------------------------------
    void decoys()
    {
        if (radar_missile_inbound != 0 && chaff_count > 0 && every(600, &chaff_ms_)) {
            press(KEY_CHAFF);
        }
        if (heat_missile_inbound != 0 && flare_count > 0 && every(600, &flare_ms_)) {
            press(KEY_FLARE);
        }
    }

    void watch_radio()
    {
        const int32_t line = radio_queue.current;
        if (line != radio_line_) {
            radio_line_ = line;
            if (line != 0) {
                log("radio %d: %s", line, radio_caption(line) != nullptr ? radio_caption(line) : "");
            }
            if (line == RADIO_GO_HOME && !go_home_heard_) {
                go_home_heard_ = true;
                screenshot("go_home.png", 300);
                if (!smoke_shot_ && tracer_shot_ && smoke_columns() >= 2) {
                    log("go-home call: a last look at the smoke first");
                    home_after_smoke_ = true;
                    home_call_ticks_ = flown_ticks();
                } else {
                    go_home();
                }
            }
        }
    }

    // Follows the player's bombs and missiles to the ground. The player's weapons alone add to
    // ground_kills (the wingmen's missiles do not), and only at the step where one comes down:
    // a bomb slot emptied at this event pump with no missile of the player's ending at it,
    // while ground_kills rose and an object of the target fell, was a bomb on the target.
    void watch_events()
    {
        bool bomb_down = false, missile_down = false;
        Point landed = {};
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (bomb_slots.release_tick[i] != 0) {
                bomb_seen_[i] = {double(bomb_slots.x[i]), double(bomb_slots.y[i]), double(bomb_slots.z[i])};
                bomb_live_[i] = true;
            } else if (bomb_live_[i]) {
                bomb_live_[i] = false;
                bomb_down = true;
                landed = bomb_seen_[i];
                log("bomb %d down at %.0f %.0f", i, bomb_seen_[i].x, bomb_seen_[i].z);
                learn_from_bomb(bomb_seen_[i]);
            }
            const bool missile = player_missile_slots.launch_tick[i] != 0;
            missile_down = missile_down || (missile_live_[i] && !missile);
            missile_live_[i] = missile;
        }
        const uint8_t fallen = mission_target_cell > 256 ? uint8_t(destroyed_bits() & ~destroyed_seen_) : 0;
        if (ground_kills > ground_kills_seen_ && fallen != 0 && bomb_down && !missile_down) {
            bomb_kills_ += ground_kills - ground_kills_seen_;
            log("MK82 on the target: objects %02x destroyed by the bomb that came down at %.0f %.0f", fallen, landed.x,
                landed.z);
        }
        ground_kills_seen_ = ground_kills;
        // The first fireball of a weapon on the ground target, and the smoke it leaves.
        const uint8_t bits = mission_target_cell > 256 ? destroyed_bits() : 0;
        if (bits != destroyed_seen_) {
            log("target objects destroyed: %02x (ground_kills %d, target_points %d)", bits, ground_kills,
                target_points);
            if (destroyed_seen_ == 0 && !explosion_shot_) {
                explosion_shot_ = true;
                screenshot("fireball.png", 200);
            }
            destroyed_seen_ = bits;
            destroyed_ms_ = now_ms();
        }
        if (view_mode != VIEW_COCKPIT || missile_camera_slot >= 0) {
            cockpit_since_ms_ = now_ms();
        }
        if (destroyed_seen_ != 0 && !smoke_shot_ && now_ms() > cockpit_since_ms_ + 1500 &&
            now_ms() > destroyed_ms_ + 5000 && smoke_ahead()) {
            smoke_shot_ = true;
            screenshot("smoke.png");
        }
    }
    // Two smoke columns or more within 6,000 ft ahead, close to the nose's bearing and their feet
    // seen less than 8 degrees below the nose, the wings level: the panel's top edge lies about
    // 37 rows (200 a radian) under the view's axis, 10.5 degrees below the nose, and hides what
    // lies lower.
    static bool smoke_ahead()
    {
        if (std::abs(player_roll) >= 2000) {
            return false;
        }
        int columns = 0;
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (!wreck_smoke(i)) {
                continue;
            }
            const double d = distance_from_player(smoke_slots.x[i], smoke_slots.z[i]);
            const double off =
                angle_degrees(int32_t(bearing_from_player(smoke_slots.x[i], smoke_slots.z[i])) - player_heading);
            const double below = std::atan2(double(-player_y), d) * 180.0 / PI + angle_degrees(player_pitch);
            columns += d < 6000 && std::fabs(off) < 15 && below > -8 && below < 8 ? 1 : 0;
        }
        return columns >= 2;
    }

    Phase phase_ = Phase::TAKEOFF;
    bool started_ = false, flight_began_ = false, exit_sent_ = false, gear_up_ = false;
    bool time_factor_ = false, gun_firing_ = false, gun_selected_ = false;
    bool tracer_shot_ = false, agm_shot_ = false, explosion_shot_ = false, smoke_shot_ = false;
    bool go_home_heard_ = false, home_after_smoke_ = false;
    int64_t home_call_ticks_ = 0;
    bool releasing_ = false, bomb_pressed_ = false, bomb_learned_ = false;
    Point bomb_aim_ = {}, bomb_foreseen_ = {};
    double bomb_heading_ = 0, bomb_lead_ = 0, needed_sum_ = 0;
    int64_t previous_ticks_ = -1, steer_ticks_ = 0;
    TickRate heading_rate_{32, true};
    Point bomb_seen_[PROJECTILE_SLOTS] = {};
    bool bomb_live_[PROJECTILE_SLOTS] = {}, missile_live_[PROJECTILE_SLOTS] = {};
    int32_t ground_kills_seen_ = 0, bomb_kills_ = 0;
    static constexpr int RECENT_FRAMES = 256;
    static constexpr int RELEASE_FRAMES = 16;         // the recent frames that give the release's lead
    static constexpr double CONTROL_TICK_TICKS = 7;   // game ticks from one control tick to the next
    int32_t recent_frames_[RECENT_FRAMES] = {};
    int recent_count_ = 0;
    uint32_t frame_seen_ = 0;
    int missiles_fired_ = 0;
    enum class Attack { PASS, STRAFE, LOOK } attack_step_ = Attack::PASS;
    int32_t pass_ft_ = AGM_RUN_FT;
    bool agm_this_pass_ = false;
    int agm_object_ = -1;
    uint32_t bombed_this_pass_ = 0;
    uint64_t agm_fired_ms_ = 0, back_ms_ = 0;
    int16_t outbound_heading_ = 0;
    uint64_t bomb_log_ms_ = 0, next_select_ms_ = 0, pull_out_ms_ = 0, outbound_until_ms_ = 0;
    int32_t radio_line_ = 0;
    uint8_t destroyed_seen_ = 0;
    uint64_t t0_ = 0, log_ms_ = 0, chaff_ms_ = 0, flare_ms_ = 0, designate_ms_ = 0;
    uint64_t cockpit_since_ms_ = 0, destroyed_ms_ = 0, next_missile_ms_ = 0, next_bomb_ms_ = 0;
    FlightDirector director_;
};

QZ_PILOT("combat-strike", "combat.1: shoots down the bandit, destroys the airfield's targets, hears the go-home call",
         CombatPilot);

// The same strike (pilot 1, the same machine times, so the same flight) carried on past the
// go-home call: the in-flight menu's end flight (Esc, L) ends it in the air. The landing movie
// ends on a key, the debriefing is photographed and left with Space, and the main menu's X ends
// the program as a player ends it.
class DebriefedStrikePilot : public CombatPilot {
public:
    void step() override
    {
        if (!ending_ || flying()) {
            CombatPilot::step();
            return;
        }
        const uint64_t t = now_ms();
        if (replay_active != 0 && every(1000, &movie_key_ms_)) {
            tap(KEY_SPACE);
        }
        // The debriefing and then the main menu, each once its page has been on show a while.
        const int page = replay_active == 0 ? get_visual_page() : -1;
        if (page != page_) {
            page_ = page;
            page_since_ms_ = t;
        }
        if (!debriefed_ && page_ == 0 && t > page_since_ms_ + 1500) {
            debriefed_ = true;
            screenshot("combat1_debriefing.png");
            tap(KEY_SPACE, 500);
        } else if (debriefed_ && !left_ && page_ == 2 && t > page_since_ms_ + 1000) {
            left_ = true;
            tap(KEY_X);
            exit_run(8000);   // the program ends on X well before this
        }
    }

    int finish(std::FILE* out) override
    {
        const int flown = CombatPilot::finish(out);
        std::fprintf(out,
                     "flight end: landed_at_end %d wingman_0_hit %d wingman_1_hit %d wingman_0_destroyed %d "
                     "wingman_1_destroyed %d\n",
                     landed_at_end, wingman_0_hit, wingman_1_hit, wingman_0_destroyed, wingman_1_destroyed);
        std::fprintf(out, "%s\n", debriefed_ && left_ ? "combat-debriefed: debriefed" : "combat-debriefed: FAILED");
        return flown == 0 && debriefed_ && left_ ? 0 : 3;
    }

protected:
    void go_home() override
    {
        ending_ = true;
        // Held long enough for the control tick to latch Esc across a slow frame.
        key_down(KEY_ESC, 1500);
        key_up(KEY_ESC, 1650);
        tap(KEY_L, 2300);
    }

private:
    static constexpr int KEY_ESC = 0x01, KEY_L = 0x26, KEY_X = 0x2D;
    bool ending_ = false, debriefed_ = false, left_ = false;
    int page_ = -1;
    uint64_t page_since_ms_ = 0, movie_key_ms_ = 0;
};

QZ_PILOT("combat-debriefed", "combat-strike ended from the in-flight menu at the go-home call, then debriefed",
         DebriefedStrikePilot);

}   // namespace
