// A pilot that shows the cockpit at work, on training.7 (the bomb lesson) from the home
// runway: it puts the stores page on the right display, takes off, selects the bombs, climbs
// in a turn to the east and levels off in another cell. It photographs the cockpit on the
// runway, in the climbing turn, in the rear view and level after the turn, and logs for each
// picture what the cockpit should show: the height and speed the head-up display reads, the
// stores page's weapon line and the moving map's pattern of the aircraft's own cell.
#include <cstdio>
#include <string>

#include "cockpit/moving_map.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int KEY_K = 0x25, KEY_G = 0x22, KEY_KEYPAD_STAR = 0x37, KEY_GROUND = 0x1A /* [ */;
constexpr int KEY_PERIOD = 0x34, KEY_F1 = 0x3B, KEY_F2 = 0x3C, KEY_CRUISE = 0x08 /* 7: 70 % */;
constexpr int TRAINING_7 = 6;             // the main menu's entry of training.7
constexpr uint64_t GIVE_UP_MS = 240000;   // machine time of the whole flight
constexpr int32_t CRUISE_FT = 5000;

enum class Phase { RUNWAY, TAKEOFF, CLIMBING_TURN, REAR_VIEW, LEVEL, DONE };

class CockpitPilot : public Pilot {
public:
    void configure() override { configure_combat_pilot(); }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(TRAINING_7);
            return;
        }
        if (!flying()) {
            return;
        }
        if (t0_ == 0) {
            t0_ = now_ms();
            tap(KEY_PERIOD);   // the right display from the radar to the stores page
            start_cell_ = camera_cell_offset;
        }
        const uint64_t t = now_ms() - t0_;
        if (t > GIVE_UP_MS && phase_ != Phase::DONE) {
            log("giving up");
            finish_run();
        }
        switch (phase_) {
        case Phase::RUNWAY:
            if (t > 600) {
                shot("runway.png");
                tap(KEY_K, 100);             // wheel brake off
                tap(KEY_KEYPAD_STAR, 200);   // full afterburner
                phase_ = Phase::TAKEOFF;
            }
            break;
        case Phase::TAKEOFF:
            if (every_flown(STEER_TICKS, &steer_ticks_)) {
                const StickCommand c = on_ground != 0 && airspeed < 220 ? StickCommand{} : director_.level(12);
                stick(c.roll, c.pitch);
            }
            if (!gear_up_ && on_ground == 0 && height_above_ground > 40) {
                gear_up_ = true;
                tap(KEY_G);
            }
            if (height_above_ground > 400) {
                tap(KEY_GROUND);   // the bombs
                phase_ = Phase::CLIMBING_TURN;
            }
            break;
        case Phase::CLIMBING_TURN: {
            if (every_flown(STEER_TICKS, &steer_ticks_)) {
                const StickCommand c = director_.hold(16384, CRUISE_FT, 45, 12);
                stick(c.roll, c.pitch);
            }
            const double heading = angle_degrees(player_heading);
            if (!climb_shot_ && -player_y > 1500 && heading > 25 && heading < 70 && player_roll > 1500) {
                climb_shot_ = true;
                shot("climb.png");
            }
            if (climb_shot_ && heading > 80 && -player_y > 3000) {
                tap(KEY_CRUISE);
                tap(KEY_F2, 100);
                rear_from_ = t;
                phase_ = Phase::REAR_VIEW;
            }
            break;
        }
        case Phase::REAR_VIEW:
            if (every_flown(STEER_TICKS, &steer_ticks_)) {
                const StickCommand c = director_.hold(16384, CRUISE_FT);
                stick(c.roll, c.pitch);
            }
            if (t > rear_from_ + 700 && view_mode == VIEW_REAR) {
                shot("rear.png");
                tap(KEY_F1, 100);
                phase_ = Phase::LEVEL;
            }
            break;
        case Phase::LEVEL:
            if (every_flown(STEER_TICKS, &steer_ticks_)) {
                const StickCommand c = director_.hold(16384, CRUISE_FT);
                stick(c.roll, c.pitch);
            }
            if (view_mode == VIEW_COCKPIT && camera_cell_offset != start_cell_ && t > rear_from_ + 3000 &&
                -player_y > CRUISE_FT - 300) {
                shot("level.png");
                finish_run();
            }
            break;
        case Phase::DONE: break;
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "shots %d\n", shots_);
        return shots_ == 4 ? 0 : 1;
    }

private:
    // A screenshot now, with what the cockpit shows in it.
    void shot(const char* name)
    {
        ++shots_;
        screenshot(name);
        const int32_t knots = static_cast<int32_t>((int64_t(airspeed) * 4857) >> 13);
        const int32_t type = station_weapon_type[selected_station];
        int32_t count = 0;
        for (int s = 0; s < STATION_COUNT; ++s) {
            count += station_weapon_type[s] == type ? station_count[s] : 0;
        }
        log("shot %s altitude %d knots %d heading %d roll %d weapon %d count %d cell %d glyph %d", name, -player_y - 6,
            knots, player_heading, player_roll, type, type == WEAPON_M61_GUN ? station_count[0] : count,
            camera_cell_offset, moving_map_glyph(world_map[camera_cell_offset]));
    }

    void finish_run()
    {
        phase_ = Phase::DONE;
        exit_run(300);
    }

    bool started_ = false, gear_up_ = false, climb_shot_ = false;
    uint64_t t0_ = 0, rear_from_ = 0;
    int64_t steer_ticks_ = 0;
    int32_t start_cell_ = 0;
    int shots_ = 0;
    Phase phase_ = Phase::RUNWAY;
    FlightDirector director_;
};

QZ_PILOT("cockpit", "photographs the cockpit on the runway, climbing, in the rear view and level (training.7)",
         CockpitPilot);

}   // namespace
