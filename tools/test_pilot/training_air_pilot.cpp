// Pilots for the air-combat lessons of the generated training missions, with the instructor
// on: training.2 (the AIM-7M), training.3 (the AIM-9M from behind) and training.4 (the gun).
// Each takes off as the runway hints ask, selects the weapon the lesson asks for, turns after
// the bandit, locks and shoots it down (with the missiles, pass after head-on pass), and leaves
// the flight once the instructor has praised the kill. Every text box is photographed and
// dismissed with a key; the hint bar is photographed at the steps of the lesson.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/ai_aircraft.h"
#include "core/flight_keys.h"
#include "core/frame_time.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "sound/timer_hook.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int SCAN_X = 0x2D;
constexpr int SCAN_RIGHT_BRACKET = 0x1B;
constexpr int SCAN_ENTER = 0x1C;
constexpr int SCAN_CTRL = 0x1D;
constexpr int SCAN_G = 0x22;
constexpr int SCAN_K = 0x25;
constexpr int SCAN_C = 0x2E;
constexpr int SCAN_KEYPAD_STAR = 0x37;
constexpr int SCAN_SPACE = 0x39;

constexpr int32_t ROTATE_SPEED = 304;   // ft/s, 180 knots
// While a text box is up the game draws no frames but its clock runs on: this many ticks
// past the start of the last frame, with the box's mark of the stopped time in that frame,
// mean the game is waiting in a box.
constexpr uint32_t BOX_TICKS = 40;
// Frames drawn after a text box before the hint bar is photographed: the box stays on the
// screen until the pages have been drawn again.
constexpr int SETTLE_FRAMES = 3;
// The hands steer this often in game ticks (game_time.h): an air fight asks for quicker hands than
// STEER_TICKS.
constexpr int32_t AIR_STEER_TICKS = 4;
// A missile pass that ends without a kill: out to this range before turning back.
constexpr int32_t REATTACK_FT = 20000;
// A lesson that has not ended in a kill after this long of flight will not.
constexpr uint64_t FLIGHT_LIMIT_MS = 240000;

// Where a point lies from the nose: the angle off the nose, the roll that puts it straight
// above the canopy, and its elevation and azimuth in the aircraft's own axes (degrees).
struct NoseAngles {
    double off, roll_to, elevation, azimuth;
};

NoseAngles nose_angles(int32_t x, int32_t y, int32_t z)
{
    const double h = angle_degrees(player_heading) * PI / 180, p = angle_degrees(player_pitch) * PI / 180,
                 r = angle_degrees(player_roll) * PI / 180;
    // x east, y up, z north.
    const double f[3] = {std::sin(h) * std::cos(p), std::sin(p), std::cos(h) * std::cos(p)};
    const double right0[3] = {std::cos(h), 0, -std::sin(h)};
    const double up0[3] = {-std::sin(h) * std::sin(p), std::cos(p), -std::cos(h) * std::sin(p)};
    double right[3], up[3];
    for (int i = 0; i < 3; ++i) {
        right[i] = right0[i] * std::cos(r) - up0[i] * std::sin(r);   // roll right: the right wing down
        up[i] = up0[i] * std::cos(r) + right0[i] * std::sin(r);
    }
    const double d[3] = {double(x) - player_x, double(player_y) - y, double(z) - player_z};
    double df = 0, dr = 0, du = 0;
    for (int i = 0; i < 3; ++i) {
        df += d[i] * f[i];
        dr += d[i] * right[i];
        du += d[i] * up[i];
    }
    const double deg = 180 / PI;
    return {std::atan2(std::hypot(dr, du), df) * deg, std::atan2(dr, du) * deg, std::atan2(du, df) * deg,
            std::atan2(dr, df) * deg};
}

// The gun's hands: far off the nose, roll the bandit above the canopy and pull; near the
// nose, pull and bank onto it finely, with damping on how fast it moves.
class GunSight {
public:
    StickCommand steer(int32_t x, int32_t y, int32_t z)
    {
        const NoseAngles a = nose_angles(x, y, z);
        const double roll = angle_degrees(player_roll);
        // Rates over the game time of the shown frames (game_time.h); the aim's over an eighth of
        // a second, as positions in whole feet make them jump from one frame to the next.
        const double roll_rate = roll_rate_.take(roll);
        const double elevation_rate = elevation_rate_.take(a.elevation), azimuth_rate = azimuth_rate_.take(a.azimuth);
        StickCommand c;
        if (a.off > 6) {
            c.roll = stick_for(3.0 * a.roll_to - 1.0 * roll_rate);
            c.pitch = stick_for(std::fabs(a.roll_to) < 40 ? 256 : 40);
            return c;
        }
        // Gains found by flying the gun lesson: stiffer ones overshoot the bandit. The bank leads
        // by half a second of the aim's drift across the nose: banked by the offset alone, the
        // nose swings from side to side of the aim by 2 to 4 degrees, and only a swing that
        // happens to cross it within range lets the gun fire.
        const double bank_target = std::clamp(a.azimuth * 20 + 10.0 * azimuth_rate, -75.0, 75.0);
        const double turn_pull = 40.0 * (1.0 / std::cos(std::min(std::fabs(roll), 75.0) * PI / 180) - 1.0);
        c.roll = stick_for(3.0 * wrap_degrees(bank_target - roll) - 1.2 * roll_rate);
        c.pitch = stick_for(30.0 * a.elevation + 60.0 * elevation_rate + turn_pull);
        return c;
    }

private:
    static constexpr int64_t AIM_RATE_TICKS = 16;
    TickRate roll_rate_{0, true}, elevation_rate_{AIM_RATE_TICKS}, azimuth_rate_{AIM_RATE_TICKS};
};

struct Lesson {
    int menu_index;
    const char* mission;
    int32_t weapon;
};

class TrainingAirPilot : public Pilot {
public:
    explicit TrainingAirPilot(Lesson lesson) : lesson_(lesson) {}

    void configure() override { configure_joystick(); }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(lesson_.menu_index);
            return;
        }
        if (leaving_from_ms_ != 0) {
            leave();
            return;
        }
        if (!flying()) {
            return;
        }
        if (flight_from_ms_ == 0) {
            flight_from_ms_ = now_ms();
        }
        if (now_ms() - flight_from_ms_ > FLIGHT_LIMIT_MS) {
            // No kill in the time a lesson takes: out of the run, and the report says so.
            log("no kill after %d s of flight", static_cast<int>(FLIGHT_LIMIT_MS / 1000));
            exit_run();
            leaving_from_ms_ = UINT64_MAX;
            return;
        }
        if (box_up()) {
            frames_ = 0;
            return;
        }
        if (last_frame_tick != frame_seen_) {
            frame_seen_ = last_frame_tick;
            ++frames_;
        }
        if (kill_seen_ && hint_picture("hint_after_kill.png", &after_kill_hint_)) {
            // The praise has been read: the hint bar once more, and out of the flight.
            leaving_from_ms_ = now_ms() + 1500;
            stick(0, 0);
            return;
        }
        if (every_flown(AIR_STEER_TICKS, &steer_ticks_)) {
            fly();
        }
        if (ai_aircraft[bandit()].damage_state != damage_seen_) {
            damage_seen_ = ai_aircraft[bandit()].damage_state;
            log("bandit hit: damage %d", damage_seen_);
        }
        if (every(1000, &trace_)) {
            const AiAircraftRecord& b = ai_aircraft[bandit()];
            log("phase %d stage %d alt %d speed %d hdg %.0f pitch %.0f roll %.0f | bandit %d dist %d alt %d hdg %.0f "
                "| weapon %d locked %d cone %d range %d ready %d",
                lesson_phase, air_combat_stage, -player_y, airspeed, angle_degrees(player_heading),
                angle_degrees(player_pitch), angle_degrees(player_roll), b.active, b.distance, -b.y,
                angle_degrees(b.heading), selected_weapon(), target_locked, target_in_cone, target_range, launch_ready);
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "%s: %d text boxes, %d hint pictures, %d shots; bandit %s; %s\n", lesson_.mission, boxes_,
                     hints_, shots_, kill_seen_ ? "shot down" : "not shot down",
                     exited_ ? "left the flight and exited" : "did not get to the exit");
        return kill_seen_ && exited_ ? 0 : 1;
    }

private:
    static int32_t selected_weapon()
    {
        return selected_station >= 0 && selected_station < STATION_COUNT ? station_weapon_type[selected_station] : 0;
    }

    // A text box stops the frames: centre the stick (and let go of the trigger), photograph
    // the box and press a key.
    bool box_up()
    {
        // The box marks the time it stopped (saved_game_ticks, at or after the frame's start)
        // and gives it back when it closes.
        const bool waiting = saved_game_ticks >= last_frame_tick && game_ticks.load() - last_frame_tick > BOX_TICKS;
        if (!waiting) {
            in_box_ = false;
            return false;
        }
        if (in_box_) {
            return true;
        }
        in_box_ = true;
        ++boxes_;
        std::string name;
        if (std::strcmp(instructor_text[0], "Nice work!") == 0) {
            kill_seen_ = true;
            name = "box_kill.png";
        } else if (std::strncmp(instructor_text[0], "Looks like there", 16) == 0) {
            name = "box_bandit.png";
        } else {
            char numbered[32];
            std::snprintf(numbered, sizeof numbered, "box_%02d.png", boxes_);
            name = numbered;
        }
        log("text box %s: \"%s\"", name.c_str(), instructor_text[0]);
        firing_ = false;
        stick(0, 0);
        screenshot(name, 100);
        tap(SCAN_ENTER, 300);
        return true;
    }

    // The hint bar once a few frames have been drawn since the last text box, in the frame that
    // drew what the pilot sees now; true once the picture is asked for, so the step that changes
    // the hint waits for it.
    bool hint_picture(const char* name, bool* taken)
    {
        if (*taken) {
            return true;
        }
        if (frames_ < SETTLE_FRAMES) {
            return false;
        }
        *taken = true;
        ++hints_;
        screenshot_of_this_frame(name);
        log("hint %s", name);
        return true;
    }

    void fly()
    {
        if (on_ground != 0) {
            take_off_roll();
            return;
        }
        if (gear_down != 0) {
            const StickCommand c = director_.level(10);
            stick(c.roll, c.pitch);
            if (hint_picture("hint_gear.png", &gear_hint_) && every(1000, &gear_key_)) {
                tap(SCAN_G);
            }
            return;
        }
        if (lesson_phase == LESSON_AIR_COMBAT && selected_weapon() != lesson_.weapon) {
            if (hint_picture("hint_select.png", &select_hint_) && every(1200, &weapon_key_)) {
                tap(SCAN_RIGHT_BRACKET, 100);
            }
        }
        fight();
    }

    void take_off_roll()
    {
        if (brakes_on != 0) {
            if (hint_picture("hint_brake.png", &brake_hint_) && every(800, &ground_key_)) {
                tap(SCAN_K, 200);
            }
            return;
        }
        if (afterburner_left != 100) {
            if (hint_picture("hint_throttle.png", &throttle_hint_) && every(800, &ground_key_)) {
                tap(SCAN_KEYPAD_STAR, 200);
            }
            return;
        }
        if (airspeed < ROTATE_SPEED) {
            if (airspeed > 150) {
                hint_picture("hint_rotate.png", &rotate_hint_);
            }
            stick(0, 0);
            return;
        }
        const StickCommand c = director_.level(10);
        stick(c.roll, c.pitch);
    }

    // After the bandit: the nose on it, the weapon fired when the lesson says it may be.
    void fight()
    {
        const AiAircraftRecord& b = ai_aircraft[bandit()];
        if (b.active == 0) {
            const StickCommand c = director_.hold(player_heading, 10000);
            stick(c.roll, c.pitch);
            return;
        }
        // Near the ground after the take-off the wings stay nearly level.
        const StickCommand c = director_.toward(b.x, b.y, b.z, height_above_ground < 800 ? 20 : 80, 40);
        const bool armed =
            lesson_phase == LESSON_AIR_COMBAT && selected_weapon() == lesson_.weapon && air_combat_stage == 2;
        if (!armed) {
            stick(c.roll, c.pitch);
            return;
        }
        if (lesson_.weapon == WEAPON_M61_GUN) {
            const double dx = double(b.x) - player_x, dy = double(player_y) - b.y, dz = double(b.z) - player_z;
            const double range = std::sqrt(dx * dx + dy * dy + dz * dz);
            // The rounds fly 4,096 ft/s from where the aircraft is: aim where the bandit will be.
            const double t = range / 4096;
            const double bh = angle_degrees(b.heading) * PI / 180, bp = angle_degrees(b.pitch) * PI / 180;
            const int32_t ax = b.x + int32_t(std::lround(b.speed * t * std::sin(bh) * std::cos(bp)));
            const int32_t ay = b.y - int32_t(std::lround(b.speed * t * std::sin(bp)));
            const int32_t az = b.z + int32_t(std::lround(b.speed * t * std::cos(bh) * std::cos(bp)));
            const NoseAngles a = nose_angles(ax, ay, az);
            const double heading_error = a.azimuth, pitch_error = a.elevation;
            const StickCommand g = height_above_ground < 1500 ? c : sight_.steer(ax, ay, az);
            if (target_range < 4096) {
                hint_picture("hint_gun_range.png", &shoot_hint_);
            } else {
                hint_picture("hint_gun_closer.png", &closer_hint_);
            }
            const bool on = range < 3500 && a.off < 2.0;
            if (on != firing_) {
                log("gun %s at range %.0f, %.2f degrees right and %.2f up of the aim", on ? "fires" : "stops", range,
                    heading_error, pitch_error);
            }
            if (on && !firing_) {
                ++shots_;
            }
            firing_ = on;
            stick(g.roll, g.pitch, on ? 1 : 0);
            return;
        }
        if (extend_after_a_pass(b)) {
            return;
        }
        // Round again the hands put the nose on the bandit as for the gun: the pursuit alone leaves
        // it well above the nose in the turn, out of the head-up display.
        const StickCommand aim = reattacking_ ? sight_.steer(b.x, b.y, b.z) : c;
        stick(aim.roll, aim.pitch);
        // The shot once the bandit lies well inside the HUD, less than 10 degrees above the nose
        // (just after the take-off it can stand at the HUD's top edge). Two missiles fly at a
        // time, 2 s apart: one that passes close by the bandit can lose it from its seeker
        // before it strikes, and the other one then still can.
        const bool in_hud = nose_angles(b.x, b.y, b.z).elevation < 10;
        if (target_locked != 0 && target_in_cone != 0 && launch_ready != 0 && target_in_range != 0 &&
            missiles_in_flight() < 2 && in_hud && hint_picture("hint_shoot.png", &shoot_hint_) && every(2000, &shot_)) {
            ++shots_;
            log("fire at range %d", target_range);
            tap(SCAN_SPACE, 100);
        }
    }

    // A head-on pass with the missiles that ends without a kill leaves the bandit behind, and a
    // turning fight with it never brings it back into the radar's cone: out level away from it
    // until it is far enough off to turn back for another head-on pass. True while out.
    bool extend_after_a_pass(const AiAircraftRecord& b)
    {
        const double dx = double(b.x) - player_x, dz = double(b.z) - player_z;
        const double range = std::sqrt(dx * dx + dz * dz);
        if (!extending_ && nose_angles(b.x, b.y, b.z).off > 120 && range < 10000) {
            extending_ = true;
            extend_heading_ = player_heading;
            log("the pass is over without a kill: out to %d ft and round again", REATTACK_FT);
        } else if (extending_ && range > REATTACK_FT) {
            extending_ = false;
            reattacking_ = true;
            log("round again at %.0f ft", range);
        }
        if (!extending_) {
            return false;
        }
        const StickCommand out = director_.hold(extend_heading_, std::max(-player_y, 4000), 30, 15);
        stick(out.roll, out.pitch);
        return true;
    }

    // The locked bandit, or else the first one still flying.
    static int bandit()
    {
        if (target_locked != 0 && locked_aircraft >= AI_FIRST_BANDIT && locked_aircraft < AI_AIRCRAFT_COUNT) {
            return locked_aircraft;
        }
        for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
            if (ai_aircraft[k].active != 0) {
                return k;
            }
        }
        return AI_FIRST_BANDIT;
    }

    static int missiles_in_flight()
    {
        int n = 0;
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            n += player_missile_slots.launch_tick[i] != 0 ? 1 : 0;
        }
        return n;
    }

    // Ctrl+C back to the menus and Esc there, which ends the game; a pump at the time of the
    // Esc means the game lived to see it.
    void leave()
    {
        if (stage_ == 0 && now_ms() >= leaving_from_ms_) {
            stage_ = 1;
            key_down(SCAN_CTRL);
            key_down(SCAN_C, 50);
            key_up(SCAN_C, 200);
            key_up(SCAN_CTRL, 250);
            screenshot("menu_after_flight.png", 2400);
            tap(SCAN_X, 2600);   // the main menu's X ends the game
            exit_run(8000);
            esc_at_ms_ = now_ms() + 2600;
        }
        if (stage_ == 1 && now_ms() >= esc_at_ms_) {
            exited_ = true;
        }
    }

    Lesson lesson_;
    FlightDirector director_;
    GunSight sight_;
    bool started_ = false, in_box_ = false, kill_seen_ = false, firing_ = false, exited_ = false;
    bool extending_ = false, reattacking_ = false;
    int16_t extend_heading_ = 0;
    bool brake_hint_ = false, throttle_hint_ = false, rotate_hint_ = false, gear_hint_ = false, select_hint_ = false,
         shoot_hint_ = false, after_kill_hint_ = false, closer_hint_ = false;
    int boxes_ = 0, hints_ = 0, shots_ = 0, stage_ = 0, frames_ = 0, damage_seen_ = 0;
    uint32_t frame_seen_ = 0;
    int64_t steer_ticks_ = 0;
    uint64_t trace_ = 0, ground_key_ = 0, gear_key_ = 0, weapon_key_ = 0, shot_ = 0;
    uint64_t leaving_from_ms_ = 0, esc_at_ms_ = 0, flight_from_ms_ = 0;
};

class Aim7mPilot : public TrainingAirPilot {
public:
    Aim7mPilot() : TrainingAirPilot({1, "training.2", WEAPON_AIM7M}) {}
};
class Aim9mPilot : public TrainingAirPilot {
public:
    Aim9mPilot() : TrainingAirPilot({2, "training.3", WEAPON_AIM9M}) {}
};
class GunPilot : public TrainingAirPilot {
public:
    GunPilot() : TrainingAirPilot({3, "training.4", WEAPON_M61_GUN}) {}
};

QZ_PILOT("training-2", "training.2 with the instructor: take-off, the AIM-7M, one bandit shot down", Aim7mPilot);
QZ_PILOT("training-3", "training.3 with the instructor: take-off, the AIM-9M from behind, one bandit shot down",
         Aim9mPilot);
QZ_PILOT("training-4", "training.4 with the instructor: take-off, the gun, one bandit shot down", GunPilot);

}   // namespace
