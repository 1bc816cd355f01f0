// A pilot that takes off in combat.7 ("Silence the SAM site") with the tower's take-off call
// and its caption, climbs out toward the SAM site until the site launches its missile at it,
// and photographs the missile: ahead just after the launch, then from the cockpit's left view
// as it comes in with its smoke trail. The launch comes during the climb, about 75 s of game
// time into the run, so no leg is long enough to be flown with time sped up (T).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/player_state.h"
#include "core/radio.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int COMBAT_7 = 14;   // main-menu index of "Silence the SAM site"
constexpr int SCAN_K = 0x25, SCAN_KEYPAD_STAR = 0x37;
constexpr int SCAN_F3 = 0x3D;
constexpr int32_t ROTATE_SPEED = 230;   // ft/s
constexpr int32_t CRUISE_ALTITUDE = 3000;
constexpr int16_t OFF_NOSE = 7282;        // 40 degrees
constexpr uint64_t GIVE_UP_MS = 240000;   // machine time after the flight starts

double sam_distance()
{
    const double dx = double(sam_missile.x) - player_x, dy = double(sam_missile.y) - player_y,
                 dz = double(sam_missile.z) - player_z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class SamPilot : public Pilot {
public:
    void configure() override { configure_combat_pilot(); }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(COMBAT_7);
            return;
        }
        if (done_) {
            return;
        }
        watch_radio();
        if (!flying()) {
            if (t0_ != 0) {
                log("the flight ended early");
                done_ = true;
                exit_run(500);
            }
            return;
        }
        if (t0_ == 0) {
            begin();
        }
        const uint64_t t = now_ms() - t0_;
        if (t > GIVE_UP_MS) {
            log("giving up after %llu ms of flight", static_cast<unsigned long long>(t));
            finish_run(0);
            return;
        }
        if (!launched_ && sam_missile.launch_tick != 0) {
            note_launch();
        }
        if (every_flown(STEER_TICKS, &steer_ticks_)) {
            steer();
        }
        if (launched_) {
            watch_sam();
        }
        if (every(5000, &last_log_)) {
            log("x %d y %d z %d heading %d speed %d agl %d site dx %d dz %d", player_x, player_y, player_z,
                player_heading, airspeed, height_above_ground, site_x_ - player_x, site_z_ - player_z);
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "tower call: %s%s\n", tower_played_ ? "played" : "not heard",
                     tower_played_ && tower_ended_ ? " to its end" : "");
        if (tower_played_ && tower_ended_) {
            // Machine times in nanoseconds: the radio was quiet at the first, done by the second.
            std::fprintf(out, "tower call window: %llu %llu\n", static_cast<unsigned long long>(tower_quiet_ns_),
                         static_cast<unsigned long long>(tower_over_ns_));
        }
        if (launched_) {
            std::fprintf(out,
                         "SAM launch at tick %u from (%d, %d), heading %d %s (bearing %d), "
                         "pitch %d, player %d ft above the ground\n",
                         launch_tick_, launch_x_, launch_z_, launch_heading_,
                         at_player_ ? "toward the player" : "NOT toward the player", launch_bearing_, launch_pitch_,
                         launch_agl_);
            std::fprintf(out, "SAM closest approach: %.0f ft\n", closest_);
        } else {
            std::fprintf(out, "no SAM launch\n");
        }
        std::fprintf(out, "screenshots: %d\n", screenshots_);
        return tower_played_ && at_player_ ? 0 : 1;
    }

private:
    void begin()
    {
        t0_ = now_ms();
        // The SAM site nearest the start: the mission's target.
        double best = 1e300;
        for (int i = 0; i < ground_threat_count && i < MAX_GROUND_THREATS; ++i) {
            const GroundThreat& g = ground_threats[i];
            const double d = distance_from_player(g.x, g.z);
            if (g.kind == THREAT_SAM_SITE && d < best) {
                best = d;
                site_x_ = g.x;
                site_z_ = g.z;
            }
        }
        log("flight begins; the SAM site at (%d, %d), %.0f ft away", site_x_, site_z_, best);
        tap(SCAN_K, 100);                // wheel brake off
        tap(SCAN_KEYPAD_STAR, 200);      // full afterburner
        shoot("tower_call.png", 1200);   // the tower's call is on the air
    }

    void shoot(const char* name, uint64_t delay_ms)
    {
        screenshot(name, delay_ms);
        ++screenshots_;
    }
    // The picture of the frame that drew the missile where the pilot sees it now.
    void shoot_this_frame(const char* name)
    {
        screenshot_of_this_frame(name);
        ++screenshots_;
    }

    // The tower's line on the radio queue, with the machine times that bound it: the last
    // event pump before it was seen playing and the first after it was over.
    void watch_radio()
    {
        if (radio_queue.current == RADIO_TAKEOFF_CLEARANCE) {
            if (!tower_played_) {
                log("the tower's take-off call plays");
                tower_quiet_ns_ = last_pump_ns_;
            }
            tower_played_ = true;
        } else if (tower_played_ && !tower_ended_ && radio_queue.state[RADIO_TAKEOFF_CLEARANCE] == RADIO_SPENT) {
            tower_ended_ = true;
            tower_over_ns_ = now_ns();
            log("the tower's call has ended");
        }
        last_pump_ns_ = now_ns();
    }

    void steer()
    {
        // With the missile close the wings are held level, so that the left view looks out
        // along the horizon the missile comes in on.
        if (stage_ >= 1) {
            const StickCommand c = director_.level(0);
            stick(c.roll, c.pitch);
            return;
        }
        // From 3 s after the launch the site is kept 40 degrees to the left, so that the
        // missile and its trail come in from the side.
        const int16_t heading = static_cast<int16_t>(bearing_from_player(site_x_, site_z_) +
                                                     (launched_ && now_ms() >= launch_ms_ + 3000 ? OFF_NOSE : 0));
        climb_out(director_, heading, CRUISE_ALTITUDE, ROTATE_SPEED);
    }

    void note_launch()
    {
        launched_ = true;
        launch_tick_ = sam_missile.launch_tick;
        launch_x_ = sam_missile.x;
        launch_z_ = sam_missile.z;
        launch_heading_ = sam_missile.heading;
        launch_pitch_ = sam_missile.pitch;
        launch_agl_ = height_above_ground;
        // The bearing from the site to the player, the way the missile must point.
        const double a = std::atan2(double(player_x) - launch_x_, double(player_z) - launch_z_);
        launch_bearing_ = static_cast<int16_t>(std::lround(a * 32768.0 / 3.14159265358979323846));
        // Launched from the site (the projectile update has moved it for one frame) and
        // pointing at the player.
        const bool from_site = std::hypot(double(launch_x_) - site_x_, double(launch_z_) - site_z_) < 200;
        at_player_ =
            from_site && sam_missile.active != 0 && std::fabs(angle_degrees(launch_heading_ - launch_bearing_)) < 2.0;
        launch_ms_ = now_ms();
        closest_ = sam_distance();
        log("SAM launched at tick %u from (%d, %d): heading %d (bearing to the player %d), pitch %d, %.0f ft away",
            launch_tick_, launch_x_, launch_z_, launch_heading_, launch_bearing_, launch_pitch_, closest_);
        shoot("sam_launch.png", 2500);   // the missile and its trail rising ahead
    }

    void watch_sam()
    {
        if (sam_missile.launch_tick == 0) {
            log("the SAM is gone (closest %.0f ft)", closest_);
            finish_run(300);
            return;
        }
        const double d = sam_distance();
        closest_ = std::min(closest_, d);
        if (every(1000, &sam_log_)) {
            log("SAM %.0f ft, bearing %.0f deg off the nose, y %d, speed %d, active %d", d,
                angle_degrees(bearing_from_player(sam_missile.x, sam_missile.z) - player_heading), sam_missile.y,
                sam_missile.speed, sam_missile.active);
        }
        // The left view, since the missile comes in from the left of the nose.
        if (stage_ == 0 && d < 3000) {
            stage_ = 1;
            log("SAM %.0f ft away: left view", d);
            tap(SCAN_F3);
        } else if (stage_ == 1 && d < 700) {
            stage_ = 2;
            log("SAM %.0f ft away", d);
            shoot_this_frame("sam_trail.png");
        } else if (stage_ == 2 && d < 150) {
            stage_ = 3;
            log("SAM %.0f ft away", d);
            shoot_this_frame("sam_close.png");
            finish_run(1000);
        }
    }

    void finish_run(uint64_t delay_ms)
    {
        done_ = true;
        exit_run(delay_ms);
    }

    FlightDirector director_;
    bool started_ = false, done_ = false;
    uint64_t t0_ = 0, sam_log_ = 0, last_log_ = 0, launch_ms_ = 0;
    int64_t steer_ticks_ = 0;
    int32_t site_x_ = 0, site_z_ = 0;
    bool tower_played_ = false, tower_ended_ = false;
    bool launched_ = false, at_player_ = false;
    uint64_t last_pump_ns_ = 0, tower_quiet_ns_ = 0, tower_over_ns_ = 0;
    uint32_t launch_tick_ = 0;
    int32_t launch_x_ = 0, launch_z_ = 0, launch_agl_ = 0;
    int16_t launch_heading_ = 0, launch_pitch_ = 0, launch_bearing_ = 0;
    double closest_ = 0;
    int stage_ = 0, screenshots_ = 0;
};

QZ_PILOT("sam-launch", "combat.7: the tower's call, then a SAM launched at the player", SamPilot);

}   // namespace
