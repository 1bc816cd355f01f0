// The pilot of the landing lesson, with the instructor on: "training-1" takes off from the home
// runway, climbs to the lesson's 10,000 ft, flies the waypoints and lands back home. It
// dismisses the instructor's text boxes (photographing them), flies the approach on a glide
// path lined up with the runway, lowers flaps and gear, touches down, brakes to a stop on the
// runway and lets the lesson grade the landing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/cockpit_state.h"
#include "core/flight_keys.h"
#include "core/flight_model.h"
#include "core/flight_tables.h"
#include "core/frame_time.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int SCAN_THROTTLE_0 = 0x29;   // backquote: 0 %; 1 .. 9 and 0 are 10 .. 100 %
constexpr int SCAN_THROTTLE_10 = 0x02;
constexpr int SCAN_AFTERBURNER = 0x37;   // keypad *
constexpr int SCAN_TIME = 0x14;          // T held: time runs four times faster
constexpr int SCAN_ENTER = 0x1C;         // ends a text box
constexpr int SCAN_GEAR = 0x22;
constexpr int SCAN_FLAPS = 0x21;
constexpr int SCAN_BRAKE = 0x25;
constexpr int SCAN_ILS = 0x35;            // '/'
constexpr int SCAN_RUDDER_LEFT = 0x2C;    // Z
constexpr int SCAN_RUDDER_RIGHT = 0x2D;   // X

constexpr double G_FORCE = 36710;   // the flight model's force units per g

// The airbase cell's runway: along z, its centre line 96 ft west of the cell centre, from
// 2,560 ft south to 2,560 ft north of the centre, at sea level. (The game moves the home
// waypoint onto that centre line; the runway is found from the waypoint's cell.)
constexpr int32_t RUNWAY_CENTRE_X = -96;
constexpr int32_t RUNWAY_HALF_WIDTH = 96;
constexpr int32_t RUNWAY_HALF_LENGTH = 2560;

constexpr double GLIDE_SLOPE_DEG = 2.75;
constexpr double AIM_PAST_THRESHOLD = 1000;   // ft: where the glide path meets the runway
constexpr double APPROACH_SPEED = 285;        // ft/s, about 169 knots
constexpr double FLAPS_AT = 30000;            // ft before the aim point
constexpr double FIX_BEFORE_AIM = 30000;      // the approach fix on the extended centre line

constexpr uint64_t BOX_FROZEN_MS = 250;       // frames stand still this long: a text box waits
constexpr uint64_t BOX_TAKES_KEYS_MS = 600;   // a box reads keys after 10 clock ticks (0.55 s)
// Game ticks since the last frame's time below which no box is open (one holds them for 0.55 s).
constexpr uint32_t BOX_CLOSED_TICKS = 32;
constexpr uint64_t RUN_LIMIT_MS = 900000;   // machine time after which the pilot gives up

int16_t binary_heading(double degrees)
{
    return static_cast<int16_t>(std::lround(wrap_degrees(degrees) * 65536.0 / 360.0));
}

double altitude_ft() { return -double(player_y) - 6; }   // above the runway (sea level, on the wheels)

// How far the flight path sags below the nose near the stall (the flight model's rule), in degrees.
double path_sag_deg()
{
    int32_t m = table_stall_speed(flight_table_index(player_y, airspeed));
    if (m == 0) {
        m = 1;
    }
    const int32_t v = airspeed;
    int32_t below = 0;
    if (v < m) {
        below = 8192 - 5461 * v / m;
    } else if (v <= m + 50) {
        below = 2731 * (m + 51 - v) / 51;
    }
    return below * 360.0 / 65536.0;
}

// A name for the box on the screen, from its first lines.
std::string box_name()
{
    struct Known {
        const char* start;
        int line;
        const char* name;
    };
    static const Known KNOWN[] = {
        {"So far, so good!", 0, "takeoff"},
        {"You've successfully completed", 0, "climbed"},
        {"Waypoints are a series", 0, "waypoints"},
        {"You've reached your current waypoint", 0, "reached"},
        {"\"HOMEBASE\"", 1, "homebase"},
        {"You've selected your ILS", 0, "ils"},
        {"Make sure that you lower your landing gear", 0, "gear"},
        {"Landing Status:", 0, "graded"},
        {"You're flying", 0, "too_fast"},
    };
    for (const Known& k : KNOWN) {
        if (std::strncmp(instructor_text[k.line], k.start, std::strlen(k.start)) == 0) {
            return k.name;
        }
    }
    return "box";
}

class LandingPilot : public Pilot {
public:
    LandingPilot(int menu_index, const char* tag) : menu_index_(menu_index), tag_(tag) {}

    void configure() override { configure_joystick(); }

    void step() override
    {
        if (!started_) {
            started_ = true;
            saved_ticks_seen_ = saved_game_ticks;
            start_mission(menu_index_);
            return;
        }
        if (!exit_sent_ && now_ms() > RUN_LIMIT_MS) {
            log("out of time");
            exit_run();
            exit_sent_ = true;
        }
        if (!flying()) {
            if (flight_started_ && !ended_) {
                ended_ = true;
                ended_ms_ = now_ms();
                end_landed_ = landed_at_end;
                end_crashed_ = crashed;
                end_x_ = player_x;
                end_z_ = player_z;
                end_speed_ = airspeed;
                end_on_ground_ = on_ground;
                end_stage_ = landing_stage;
                end_waypoint_ = current_waypoint;
                log("flight over: landed %d crashed %d at x %d z %d speed %d stage %d", end_landed_, end_crashed_,
                    end_x_, end_z_, end_speed_, end_stage_);
            }
            if (ended_ && !exit_sent_ && now_ms() > ended_ms_ + 4000) {
                exit_run();   // back on the menu by now
                exit_sent_ = true;
            }
            return;
        }
        if (!flight_started_) {
            flight_started_ = true;
            flight_ms_ = now_ms();
            frame_seen_ = last_frame_tick;
            frame_seen_ms_ = now_ms();
            log("flying %s", tag_);
        }
        if (text_box()) {
            return;
        }
        if (every_flown(STEER_TICKS, &steer_ticks_)) {
            fly();
        }
        if (every(2000, &log_ms_)) {
            log("phase %d lesson %d stage %d wp %d x %d y %d z %d hdg %.1f pitch %.1f roll %.1f v %d gear %d flaps "
                "%d thr %d/%d ground %d",
                int(phase_), lesson_phase, landing_stage, current_waypoint, player_x, player_y, player_z,
                angle_degrees(player_heading), angle_degrees(player_pitch), angle_degrees(player_roll), airspeed,
                gear_down, flaps_down, throttle_left, afterburner_left, on_ground);
        }
    }

    int finish(std::FILE* out) override
    {
        const int32_t along = end_z_ - home_cell_centre_z(), across = end_x_ - home_runway_x();
        const bool on_runway = std::abs(across) <= RUNWAY_HALF_WIDTH && std::abs(along) <= RUNWAY_HALF_LENGTH;
        std::fprintf(out, "%s: boxes %d (%s)\n", tag_, boxes_, box_list_.c_str());
        std::fprintf(out,
                     "%s: touchdown at %d ft past the threshold, %d ft off the centre line, %d ft/s, pitch %.1f, "
                     "faults %d\n",
                     tag_, touchdown_along_, touchdown_across_, touchdown_speed_, touchdown_pitch_, touchdown_faults_);
        std::fprintf(out, "%s: stopped %d ft from the runway's middle, %d ft off the centre line: %s\n", tag_, along,
                     across, on_runway ? "on the runway" : "off the runway");
        std::fprintf(out, "%s: grade: %s\n", tag_, grade_.empty() ? "none" : grade_.c_str());
        const bool ok = exit_sent_ && ended_ && end_landed_ == 1 && end_crashed_ == 0 && end_speed_ == 0 &&
                        end_on_ground_ == 1 && end_stage_ == 5 && on_runway && touchdown_faults_ == 0 &&
                        grade_ == "perfect" && end_waypoint_ == last_waypoint();
        std::fprintf(out, "%s: %s\n", tag_, ok ? "landed and graded perfect" : "FAILED");
        return ok ? 0 : 1;
    }

private:
    enum class Phase { RUNWAY, ROLL, CLIMB, ROUTE, APPROACH, ROLLOUT };

    // The touchdown faults the flight model found in the last frame.
    static int32_t landing_faults()
    {
        return landing_fault_gear_up + landing_fault_too_fast + landing_fault_nose_low + landing_fault_pitch_high +
               landing_fault_roll_negative + landing_fault_roll_positive;
    }

    static int32_t last_waypoint() { return std::clamp(waypoint_count - 1, 0, MAX_WAYPOINTS - 1); }

    static int32_t cell_centre(int32_t feet) { return feet / MAP_CELL_FEET * MAP_CELL_FEET + MAP_CELL_FEET / 2; }
    // The centre line of the home runway, and the middle of the runway along it.
    static int32_t home_runway_x() { return cell_centre(waypoint_x[last_waypoint()]) + RUNWAY_CENTRE_X; }
    static int32_t home_cell_centre_z() { return cell_centre(waypoint_z[last_waypoint()]); }

    // A text box keeps the frame from going on until a key goes down and up again. It shows
    // itself by saving the game clock (nothing else does in these flights), or at the latest
    // by frames that stand still. It is photographed at once and ended as soon as it takes
    // keys (about 0.55 s after it came up): the box polls the keyboard all the while, and a
    // long wait would only cost time.
    bool text_box()
    {
        const bool frame_moved = last_frame_tick != frame_seen_;
        if (frame_moved) {
            frame_seen_ = last_frame_tick;
            frame_seen_ms_ = now_ms();
        }
        if (box_open_) {
            // Closed once it has taken its key and given the clock back: the frame after it may
            // take no time at all, so the clock back near the last frame's time tells as well as
            // a frame that moved. Another box right after it shows itself as any box does.
            const bool clock_back = game_ticks.load() - last_frame_tick < BOX_CLOSED_TICKS;
            if ((frame_moved || clock_back) && now_ms() >= box_key_ms_) {
                box_open_ = false;
                frame_seen_ = last_frame_tick;
                frame_seen_ms_ = now_ms();
                after_box();
                return false;
            }
            if (now_ms() > box_key_ms_ + 2000) {
                end_box(0);   // the key went unseen: once more
            }
            return true;
        }
        const bool clock_saved = saved_game_ticks != saved_ticks_seen_;
        if (!clock_saved && (frame_moved || now_ms() < frame_seen_ms_ + BOX_FROZEN_MS)) {
            return false;
        }
        saved_ticks_seen_ = saved_game_ticks;
        box_open_ = true;
        release_held_keys();
        ++boxes_;
        last_box_ = box_name();
        const int seen = ++box_counts_[last_box_];
        const std::string file = std::string(tag_) + "_" + last_box_ + (seen > 1 ? std::to_string(seen) : "") + ".png";
        box_list_ += (box_list_.empty() ? "" : " ") + last_box_;
        log("box %s: \"%s\" -> %s", last_box_.c_str(), instructor_text[0], file.c_str());
        if (last_box_ == "graded") {
            touchdown_faults_ = landing_faults();   // what the lesson graded, in this frame
            grade_ = std::strncmp(instructor_text[2], "Perfect!", 8) == 0 ? "perfect" : "faults";
            for (int i = 7; i < INSTRUCTOR_TEXT_LINES && grade_ != "perfect"; ++i) {
                if (instructor_text[i][0] != '\0') {
                    log("  %s", instructor_text[i]);
                }
            }
        }
        screenshot(file);
        end_box(clock_saved ? BOX_TAKES_KEYS_MS : 0);
        return true;
    }

    void end_box(uint64_t delay_ms)
    {
        key_down(SCAN_ENTER, delay_ms);
        key_up(SCAN_ENTER, delay_ms + 10);
        box_key_ms_ = now_ms() + delay_ms + 10;
    }

    void after_box()
    {
        if (last_box_ == "gear" && gear_down == 0) {
            tap(SCAN_GEAR);
        }
    }

    void hold_key(int scancode, bool down, bool* held)
    {
        if (down != *held) {
            *held = down;
            if (down) {
                key_down(scancode);
            } else {
                key_up(scancode);
            }
        }
    }

    void release_held_keys()
    {
        hold_key(SCAN_TIME, false, &time_held_);
        hold_key(SCAN_RUDDER_LEFT, false, &left_held_);
        hold_key(SCAN_RUDDER_RIGHT, false, &right_held_);
    }

    // Throttle in steps of 10 % (above 100 %: the afterburner) for a wanted speed, from the
    // drag and gravity of the flight model's tables and a correction for the speed error.
    void hold_speed(double wanted)
    {
        if (now_ms() < throttle_ms_ + 300) {
            return;
        }
        // Far too fast in the air (diving down from the climb): the air brake until near the speed.
        if (on_ground == 0 && (brakes_on == 0 ? airspeed > wanted + 80 : airspeed < wanted + 20)) {
            tap(SCAN_BRAKE);
            throttle_ms_ = now_ms();
            return;
        }
        const FlightTableIndex at = flight_table_index(player_y, airspeed);
        double drag = table_drag(at) * (flaps_down != 0 && on_ground == 0 ? 1.6 : 1.0);
        const double gravity = std::sin(angle_degrees(player_pitch) * PI / 180) * G_FORCE;
        const double force = drag + gravity + 150.0 * (wanted - airspeed);
        const double percent = 200.0 * force / table_thrust(at);
        int32_t step = static_cast<int32_t>(std::lround(percent / 10.0));
        if (step > 10) {
            if (afterburner_left != 100) {
                tap(SCAN_AFTERBURNER);
                throttle_ms_ = now_ms();
            }
            return;
        }
        step = std::clamp(step, 0, 10);
        if (afterburner_left != 0 || throttle_left != step * 10) {
            tap(step == 0 ? SCAN_THROTTLE_0 : SCAN_THROTTLE_10 + step - 1);
            throttle_ms_ = now_ms();
        }
    }

    void fly()
    {
        const uint64_t t = now_ms() - flight_ms_;
        switch (phase_) {
        case Phase::RUNWAY:
            if (t >= 300 && !shot_runway_) {
                shot_runway_ = true;
                screenshot(std::string(tag_) + "_hint_brake.png");
            }
            if (t >= 500 && brakes_on != 0 && now_ms() > brake_ms_ + 500) {
                tap(SCAN_BRAKE);
                brake_ms_ = now_ms();
            }
            if (t >= 1000 && brakes_on == 0) {
                tap(SCAN_AFTERBURNER);
                phase_ = Phase::ROLL;
            }
            break;
        case Phase::ROLL:
            if (airspeed < 300) {
                const StickCommand c = director_.heading_and_pitch(0, 0, 0);
                stick(0, c.pitch);
            } else {
                const StickCommand c = director_.heading_and_pitch(0, 10, 0);
                stick(c.roll, c.pitch);
            }
            hold_key(SCAN_TIME, on_ground != 0 && airspeed < 250, &time_held_);
            if (on_ground == 0 && height_above_ground > 80 && gear_down != 0 && now_ms() > gear_ms_ + 500) {
                tap(SCAN_GEAR);
                gear_ms_ = now_ms();
            }
            if (on_ground == 0 && gear_down == 0) {
                phase_ = Phase::CLIMB;
            }
            break;
        case Phase::CLIMB: {
            // The lesson's climb at 25 degrees to 10,000 ft, then level within a degree.
            const double pitch = std::clamp((10300 - altitude_ft()) * 0.02, -5.0, 25.0);
            const int32_t wp = std::clamp(current_waypoint, 0, MAX_WAYPOINTS - 1);
            const StickCommand c =
                director_.heading_and_pitch(bearing_from_player(waypoint_x[wp], waypoint_z[wp]), pitch, 45);
            stick(c.roll, c.pitch);
            const double height = altitude_ft();
            hold_key(SCAN_TIME, height > 1000 && height < 8500 && std::fabs(angle_degrees(player_roll)) < 10,
                     &time_held_);
            if (lesson_phase == LESSON_WAYPOINTS) {
                phase_ = Phase::ROUTE;
            }
            break;
        }
        case Phase::ROUTE: route(); break;
        case Phase::APPROACH: approach(); break;
        case Phase::ROLLOUT: rollout(); break;
        }
    }

    // Toward the current waypoint at a cruise height, time running fast on the long legs.
    void route()
    {
        const int32_t wp = std::clamp(current_waypoint, 0, MAX_WAYPOINTS - 1);
        if (waypoint_name[wp][0] == 'H') {
            hold_key(SCAN_TIME, false, &time_held_);
            start_approach();
            return;
        }
        // Down to the pattern height on the leg before the home waypoint.
        const bool last_leg = wp == waypoint_count - 2;
        const int32_t height = last_leg ? 2000 : 10300;
        const int16_t bearing = bearing_from_player(waypoint_x[wp], waypoint_z[wp]);
        const StickCommand c = director_.hold(bearing, height, 60, 10);
        stick(c.roll, c.pitch);
        hold_speed(last_leg ? 420 : 450);
        const bool steady = std::fabs(angle_degrees(int32_t(bearing) - player_heading)) < 15 &&
                            std::fabs(angle_degrees(player_roll)) < 20;
        hold_key(SCAN_TIME, steady && distance_from_player(waypoint_x[wp], waypoint_z[wp]) > 9000, &time_held_);
    }

    // The runway end to land over: the one whose approach fix, on the extended centre line
    // before it, is nearer to the aircraft.
    void start_approach()
    {
        centre_x_ = home_runway_x();
        const double cz = home_cell_centre_z();
        double best = 1e18;
        for (int direction : {1, -1}) {
            const double threshold = cz - direction * RUNWAY_HALF_LENGTH;
            const double fix_z = threshold + direction * (AIM_PAST_THRESHOLD - FIX_BEFORE_AIM);
            const double d = std::hypot(player_x - centre_x_, player_z - fix_z);
            if (d < best) {
                best = d;
                direction_ = direction;
                threshold_z_ = threshold;
            }
        }
        aim_z_ = threshold_z_ + direction_ * AIM_PAST_THRESHOLD;
        log("approach to the runway heading %s, threshold z %.0f, centre line x %d", direction_ > 0 ? "north" : "south",
            threshold_z_, centre_x_);
        phase_ = Phase::APPROACH;
    }

    double course_deg() const { return direction_ > 0 ? 0.0 : 180.0; }
    // Distance still to fly to the aim point along the runway, and the offset east of the centre line.
    double to_aim() const { return direction_ * (aim_z_ - player_z); }
    double cross() const { return double(player_x) - centre_x_; }

    void approach()
    {
        const double d = to_aim();
        const double e = cross();
        if (!capturing_) {
            // Toward a fix on the extended centre line, until the centre line is near enough,
            // far enough ahead of the runway and not behind the aircraft.
            const double fix_z = aim_z_ - direction_ * FIX_BEFORE_AIM;
            const bool ahead = std::fabs(wrap_degrees(course_deg() - angle_degrees(player_heading))) < 100;
            const double to_fix = distance_from_player(centre_x_, static_cast<int32_t>(fix_z));
            if ((d > 18000 && std::fabs(e) < 5000 && ahead) || to_fix < 3000) {
                capturing_ = true;
                hold_key(SCAN_TIME, false, &time_held_);
                log("onto the centre line %.0f ft before the aim point, %.0f ft off it", d, e);
            } else {
                const int16_t bearing = bearing_from_player(centre_x_, static_cast<int32_t>(fix_z));
                const StickCommand c = director_.hold(bearing, 2000, 45, 10);
                stick(c.roll, c.pitch);
                hold_speed(340);
                hold_key(SCAN_TIME,
                         to_fix > 10000 && std::fabs(angle_degrees(int32_t(bearing) - player_heading)) < 10 &&
                             std::fabs(angle_degrees(player_roll)) < 20,
                         &time_held_);
                press_ils();
                return;
            }
        }
        // Onto the extended centre line: up to 90° toward it far out, a firmer correction close
        // in (the flight model does not turn at all for a bank of a few degrees).
        const double intercept = std::clamp(e * 0.015, -90.0, 90.0) + std::clamp(e * 0.03, -10.0, 10.0);
        const double heading = course_deg() - direction_ * intercept;
        const double bank_limit = std::fabs(e) > 500 ? 45 : 20;
        const double bank =
            std::clamp(3 * wrap_degrees(heading - angle_degrees(player_heading)), -bank_limit, bank_limit);

        // Level at the pattern height until the glide path comes down to it, then on it.
        const double glide = std::max(d, 0.0) * std::tan(GLIDE_SLOPE_DEG * PI / 180);
        const double pattern = 1500;
        double path_deg;
        if (glide < pattern && std::fabs(e) < 1500) {
            path_deg = -GLIDE_SLOPE_DEG + std::clamp((glide - altitude_ft()) * 0.03, -3.0, 3.0);
        } else {
            path_deg = std::clamp((std::min(pattern, std::max(glide, 300.0)) - altitude_ft()) * 0.02, -8.0, 8.0);
        }
        // The director banks twice the heading error it is given: ask it for the bank wanted.
        // The pitch it holds falls a little short at approach speed: a slow trim makes up for it.
        const double pitch = std::clamp(path_deg + path_sag_deg(), -1.5, 11.0);
        pitch_trim_ = std::clamp(pitch_trim_ + 0.025 * (pitch - angle_degrees(player_pitch)), -6.0, 6.0);
        const StickCommand c = director_.heading_and_pitch(
            static_cast<int16_t>(player_heading + binary_heading(bank / 2)), pitch + pitch_trim_, bank_limit);
        stick(c.roll, c.pitch);

        if (d < FLAPS_AT && std::fabs(e) < 1500 && flaps_down == 0 && now_ms() > flaps_ms_ + 500) {
            tap(SCAN_FLAPS);
            flaps_ms_ = now_ms();
        }
        if (d < 5000 && gear_down == 0 && now_ms() > gear_ms_ + 500) {
            tap(SCAN_GEAR);   // the reminder did not come: lower it anyway
            gear_ms_ = now_ms();
        }
        hold_speed(flaps_down != 0 ? APPROACH_SPEED : 340);
        press_ils();
        // Time runs fast on the long straight part of the final while all is steady.
        hold_key(SCAN_TIME,
                 d > 10000 && std::fabs(e) < 150 && std::fabs(angle_degrees(player_roll)) < 5 &&
                     std::fabs(wrap_degrees(heading - angle_degrees(player_heading))) < 3 &&
                     (glide > pattern || std::fabs(glide - altitude_ft()) < 60) && flaps_down != 0,
                 &time_held_);

        // The approach two and a half miles out, and inside the home cell with the instructor's hint.
        if (!shot_approach_ && d < 14000) {
            shot_approach_ = true;
            screenshot(std::string(tag_) + "_approach.png");
            log("approach: %.0f ft to the aim point, %.0f ft off the centre line, %.0f ft high, %d ft/s", d, e,
                altitude_ft(), airspeed);
        }
        if (!shot_final_ &&
            cell_draw_context.map_offset == cell_offset_of(waypoint_x[last_waypoint()], waypoint_z[last_waypoint()])) {
            shot_final_ = true;
            screenshot_of_this_frame(std::string(tag_) + "_final.png");
            log("final approach: %.0f ft to the aim point, %.0f ft off the centre line, %.0f ft high, %d ft/s", d, e,
                altitude_ft(), airspeed);
        }
        if (on_ground != 0) {
            touchdown_along_ = static_cast<int32_t>(direction_ * (player_z - threshold_z_));
            touchdown_across_ = static_cast<int32_t>(e);
            touchdown_speed_ = airspeed;
            touchdown_pitch_ = angle_degrees(player_pitch);
            if (touchdown_faults_ < 0) {
                touchdown_faults_ = landing_faults();
            }
            log("touchdown %d ft past the threshold, %d ft off the centre line, %d ft/s, pitch %.1f, faults %d",
                touchdown_along_, touchdown_across_, touchdown_speed_, touchdown_pitch_, touchdown_faults_);
            tap(SCAN_THROTTLE_0);
            phase_ = Phase::ROLLOUT;
        }
    }

    // The lesson asks for the ILS once the aircraft has lined up with the home waypoint.
    void press_ils()
    {
        if (lesson_phase == LESSON_LANDING && landing_stage == 2 && ils_mode == 0 && now_ms() > ils_ms_ + 500) {
            tap(SCAN_ILS);
            ils_ms_ = now_ms();
        }
    }

    // Nose down, throttle closed, wheel brake on, and the nose wheel kept on the centre line.
    void rollout()
    {
        stick(0, -60);
        if (brakes_on == 0 && now_ms() > brake_ms_ + 500) {
            tap(SCAN_BRAKE);
            brake_ms_ = now_ms();
        }
        if (throttle_left != 0 || afterburner_left != 0) {
            if (now_ms() > throttle_ms_ + 300) {
                tap(SCAN_THROTTLE_0);
                throttle_ms_ = now_ms();
            }
        }
        const double wanted = course_deg() - direction_ * std::clamp(cross() * 0.02, -2.0, 2.0);
        const double error = wrap_degrees(wanted - angle_degrees(player_heading));
        hold_key(SCAN_RUDDER_LEFT, error < -0.3, &left_held_);
        hold_key(SCAN_RUDDER_RIGHT, error > 0.3, &right_held_);
        if (!shot_rollout_ && landing_stage == 5) {
            shot_rollout_ = true;
            screenshot(std::string(tag_) + "_hint_brakes.png", 300);
        }
    }

    const int menu_index_;
    const char* const tag_;
    Phase phase_ = Phase::RUNWAY;
    FlightDirector director_;

    bool started_ = false, flight_started_ = false, ended_ = false, exit_sent_ = false;
    uint64_t flight_ms_ = 0, ended_ms_ = 0, log_ms_ = 0;
    int64_t steer_ticks_ = 0;
    uint64_t throttle_ms_ = 0, brake_ms_ = 0, gear_ms_ = 0, flaps_ms_ = 0, ils_ms_ = 0;
    bool time_held_ = false, left_held_ = false, right_held_ = false;
    bool shot_runway_ = false, shot_approach_ = false, shot_final_ = false, shot_rollout_ = false;

    // Text boxes.
    uint32_t frame_seen_ = 0, saved_ticks_seen_ = 0;
    uint64_t frame_seen_ms_ = 0, box_key_ms_ = 0;
    bool box_open_ = false;
    int boxes_ = 0;
    std::string last_box_, box_list_, grade_;
    std::map<std::string, int> box_counts_;

    // The runway landed on.
    int direction_ = 1;   // 1: landing north, -1: landing south
    int32_t centre_x_ = 0;
    double threshold_z_ = 0, aim_z_ = 0;
    double pitch_trim_ = 0;
    bool capturing_ = false;

    int32_t touchdown_along_ = 0, touchdown_across_ = 0, touchdown_speed_ = 0, touchdown_faults_ = -1;
    double touchdown_pitch_ = 0;
    int32_t end_landed_ = 0, end_crashed_ = 0, end_x_ = 0, end_z_ = 0, end_speed_ = -1, end_on_ground_ = 0;
    int32_t end_stage_ = 0, end_waypoint_ = -1;
};

class TrainingOnePilot : public LandingPilot {
public:
    TrainingOnePilot() : LandingPilot(0, "training1") {}
};

QZ_PILOT("training-1", "take-off, the waypoint circuit and the landing lesson of training.1", TrainingOnePilot);

}   // namespace
