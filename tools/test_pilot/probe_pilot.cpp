// A pilot for finding one's way: from an airborne start it holds the stick in a few
// positions and logs the aircraft's state, to show how the controls move it.
#include "core/player_state.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

class ProbePilot : public Pilot {
public:
    void configure() override { configure_combat_pilot(); }
    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(7);
            return;
        }
        if (!flying()) {
            return;
        }
        if (t0_ == 0) {
            t0_ = now_ms();
        }
        const uint64_t t = now_ms() - t0_;
        if (t > 90000) {
            exit_run();
        } else if (every_flown(STEER_TICKS, &steer_ticks_)) {
            // East at 6,000 ft, then back north-west at 2,000 ft.
            const StickCommand c = t < 45000 ? director_.hold(16384, 6000) : director_.hold(-7040, 2000);
            stick(c.roll, c.pitch);
        }
        if (every(1000, &last_)) {
            log("x %d y %d z %d pitch %d heading %d roll %d speed %d vs %d agl %d", player_x, player_y, player_z,
                player_pitch, player_heading, player_roll, airspeed, vertical_speed, height_above_ground);
        }
    }
    int finish(std::FILE*) override { return 0; }

private:
    bool started_ = false;
    uint64_t t0_ = 0, last_ = 0;
    int64_t steer_ticks_ = 0;
    FlightDirector director_;
};

QZ_PILOT("probe", "logs how the stick moves the aircraft (training.8)", ProbePilot);

}   // namespace
