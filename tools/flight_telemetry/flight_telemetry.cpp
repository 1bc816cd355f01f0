// Flies the scripted flight of scripted_flight.h and prints one line of telemetry per frame
// (or every Nth frame): time, phase, speed, altitude, climb rate, attitude, fuel.
//
//   flight_telemetry [EVERY_NTH_FRAME]
#include <cstdio>
#include <cstdlib>

#include "core/flight_model_standin.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "tools/flight_telemetry/scripted_flight.h"

int main(int argc, char** argv)
{
    const int every = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    machine_start_virtual_for_tests();
    reset_camera_state();
    reset_flight_model_standins();

    scripted_flight::Flight f;
    scripted_flight::set_up(f);
    std::printf("# frame  time_s  phase     speed_fps  altitude_ft  climb_fpm  pitch_deg  roll_deg  heading_deg"
                "  internal_lb  throttle  ab  gear  on_ground\n");
    auto print = [&f]() {
        const double deg = 360.0 / 65536.0;
        std::printf("%7d %7.2f  %-8s %9d %12d %10d %10.1f %9.1f %12.1f %12d %9d %3d %5d %10d\n", f.frame,
                    f.frame * scripted_flight::FRAME_TICKS / 128.0, scripted_flight::phase_name(f.phase), airspeed,
                    -player_y, vertical_speed * 10, player_pitch * deg, player_roll * deg,
                    static_cast<uint16_t>(player_heading) * deg, internal_fuel, throttle_left, afterburner_left,
                    gear_down, on_ground);
    };
    print();
    while (!scripted_flight::finished(f) && f.frame < 40000) {
        scripted_flight::fly_frame(f);
        if (f.frame % every == 0 || scripted_flight::finished(f)) {
            print();
        }
    }
    std::printf("# %s after %.1f s: max altitude %d ft, max speed %d ft/s, touchdown at %d ft/s "
                "(pitch %.1f°, roll %.1f°), fuel used %d lb, crashed %d, landed at the end %d\n",
                scripted_flight::finished(f) ? "finished" : "gave up", f.frame * scripted_flight::FRAME_TICKS / 128.0,
                f.max_altitude, f.max_speed, f.touchdown_speed, f.touchdown_pitch * 360.0 / 65536,
                f.touchdown_roll * 360.0 / 65536, f.start_fuel - internal_fuel, crashed, landed_at_end);
    return crashed || !landed_at_end ? 1 : 0;
}
