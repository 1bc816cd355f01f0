// A pilot that flies combat.7 with damage on and beginner mode off, takes off and climbs out
// toward the nearest bandit, and lets the first missile fired at it (a bandit's or the SAM
// site's) strike. It reports what the hit did to the aircraft (lost outright, or the systems
// that failed), photographs the cockpit view just after it and flies on until the flight ends
// or the aircraft has flown on for a while.
#include <cstdint>
#include <string>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/damage_flags.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int COMBAT_7 = 14;   // main-menu index of "Silence the SAM site"
constexpr int SCAN_K = 0x25, SCAN_KEYPAD_STAR = 0x37;
constexpr int32_t ROTATE_SPEED = 230;   // ft/s
constexpr int32_t CRUISE_ALTITUDE = 3000;
constexpr uint64_t GIVE_UP_MS = 300000;    // machine time after the flight starts
constexpr uint64_t AFTER_HIT_MS = 20000;   // flying on after the hit

class MissileHitPilot : public Pilot {
public:
    void configure() override
    {
        configure_combat_pilot();
        no_damage = 0;   // hits count
    }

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
        if (!flying()) {
            if (t0_ != 0) {
                ended_ = true;
                ended_crashed_ = crashed != 0;
                log("the flight has ended%s", ended_crashed_ ? ": crashed" : "");
                finish_run(500);
            }
            return;
        }
        if (t0_ == 0) {
            t0_ = now_ms();
            tap(SCAN_K, 100);             // wheel brake off
            tap(SCAN_KEYPAD_STAR, 200);   // full afterburner
        }
        if (now_ms() - t0_ > GIVE_UP_MS || (hit_ && now_ms() - hit_ms_ > AFTER_HIT_MS)) {
            log(hit_ ? "flew on after the hit" : "giving up");
            finish_run(0);
            return;
        }
        watch_missiles();
        if (!hit_) {
            note_hit();
        }
        if (every_flown(STEER_TICKS, &steer_ticks_)) {
            steer();
        }
        if (every(5000, &log_ms_)) {
            log("x %d y %d z %d heading %d speed %d agl %d", player_x, player_y, player_z, player_heading, airspeed,
                height_above_ground);
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "missiles fired at the player: %d\n", launches_);
        if (hit_) {
            std::fprintf(out, "hit by %s:%s\n", hit_by_.c_str(), hit_result_.c_str());
        } else {
            std::fprintf(out, "no hit\n");
        }
        std::fprintf(out, "flight %s\n", ended_ ? (ended_crashed_ ? "ended: crashed" : "ended") : "still going");
        return hit_ ? 0 : 1;
    }

private:
    // The missiles in flight toward the player, the SAM and each aircraft's own, and those
    // that ended since the last look.
    void watch_missiles()
    {
        just_ended_.clear();
        auto follow = [this](bool out, bool& was_out, const std::string& name) {
            if (out && !was_out) {
                ++launches_;
                log("%s is fired at the player", name.c_str());
            } else if (!out && was_out) {
                just_ended_ += just_ended_.empty() ? name : " or " + name;
            }
            was_out = out;
        };
        for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
            const AiMissileRecord& m = ai_aircraft[k].missile;
            follow(m.launch_tick != 0 && m.target == AI_TARGET_PLAYER, missile_out_[k],
                   "aircraft " + std::to_string(k) + "'s missile");
        }
        follow(sam_missile.launch_tick != 0, sam_out_, "the SAM");
    }

    // What the hit did: the systems it failed, or the aircraft lost.
    void note_hit()
    {
        const struct {
            const char* name;
            int32_t failed;
        } systems[] = {{"aircraft lost", out_of_control}, {"controls", roll_control_damaged},
                       {"engine 1", engine1_failed},      {"engine 2", engine2_failed},
                       {"engine 1 fire", engine1_fire},   {"engine 2 fire", engine2_fire},
                       {"fire spread", fire_spread},      {"delayed loss", delayed_loss_damage},
                       {"hydraulic leak", hydraulic_leak}};
        for (const auto& system : systems) {
            if (system.failed != 0) {
                hit_ = true;
                hit_result_ += std::string(" ") + system.name;
            }
        }
        if (hit_) {
            hit_by_ = just_ended_.empty() ? "no missile that ended" : just_ended_;
            hit_ms_ = now_ms();
            log("hit by %s:%s", hit_by_.c_str(), hit_result_.c_str());
            screenshot("hit.png", 300);
        }
    }

    void steer() { climb_out(director_, bandit_bearing(), CRUISE_ALTITUDE, ROTATE_SPEED); }

    // Toward the nearest active bandit; straight on when none is left.
    int16_t bandit_bearing() const
    {
        int best = -1;
        for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
            if (ai_aircraft[k].active != 0 && (best < 0 || ai_aircraft[k].distance < ai_aircraft[best].distance)) {
                best = k;
            }
        }
        return best < 0 ? player_heading : bearing_from_player(ai_aircraft[best].x, ai_aircraft[best].z);
    }

    void finish_run(uint64_t delay_ms)
    {
        done_ = true;
        exit_run(delay_ms);
    }

    FlightDirector director_;
    bool started_ = false, done_ = false;
    bool hit_ = false, ended_ = false, ended_crashed_ = false, sam_out_ = false;
    bool missile_out_[AI_AIRCRAFT_COUNT] = {};
    int launches_ = 0;
    uint64_t t0_ = 0, log_ms_ = 0, hit_ms_ = 0;
    int64_t steer_ticks_ = 0;
    std::string hit_by_, hit_result_, just_ended_;
};

QZ_PILOT("missile-hit", "combat.7 with damage on: the first missile fired at the player strikes", MissileHitPilot);

}   // namespace
