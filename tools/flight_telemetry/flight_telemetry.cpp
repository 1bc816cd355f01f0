// Flies the scripted flight of scripted_flight.h from a generated ground-start mission and prints
// a line of telemetry every Nth frame (time, phase, speed, altitude, climb rate, attitude,
// heading, fuel), then checks the take-off, the climb to 10,000 ft, the full turn and the
// landing in the home cell. The exit status is 0 only when every check holds.
//
//   flight_telemetry [EVERY_NTH_FRAME [MISSION [GAME_DIR]]]
//
// MISSION defaults to the first generated ground-start mission (training.1), GAME_DIR to the
// build's game directory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/flight_model.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/machine.h"
#include "render/camera_state.h"
#include "tools/scripted_flight/scripted_flight.h"

#ifndef QZ_GAME_DIR
#define QZ_GAME_DIR "."
#endif

int main(int argc, char** argv)
{
    // A zero, negative or non-numeric count (atoi gives 0) is raised to 1, so every frame prints;
    // with no argument every 16th frame prints.
    const int every = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16;
    const char* mission = argc > 2 ? argv[2] : nullptr;
    const char* game_dir = argc > 3 ? argv[3] : QZ_GAME_DIR;
    // The game directory is entered first so that the mission and data files load relative to it;
    // setup failures exit with 2, kept apart from failed checks, which exit with 1.
    if (chdir(game_dir) != 0) {
        std::fprintf(stderr, "flight_telemetry: cannot enter the game directory %s\n", game_dir);
        return 2;
    }
    // Brings up the virtual machine and clears the shared camera and flight state before the
    // mission is set up.
    machine_start_virtual_for_tests();
    reset_camera_state();
    reset_flight_shared_state();

    scripted_flight::Flight f;
    if (!scripted_flight::set_up(f, mission)) {
        std::fprintf(stderr, "flight_telemetry: no ground-start mission %s in %s\n",
                     mission != nullptr ? mission : "training.1 .. training.8", game_dir);
        return 2;
    }
    // The heading is cast to uint16_t so that a negative angle lands in 0..65535, that is 0..360
    // degrees: -16384 becomes 49152 and prints as 270.0.
    std::printf("# mission %s: start (%d, %d) heading %.1f, internal fuel %d lb, external %d lb, stores %d lb,"
                " home cell (%d, %d)\n",
                mission_file_name, player_x, player_z, static_cast<uint16_t>(player_heading) * 360.0 / 65536,
                internal_fuel, external_fuel, stores_weight, f.home_cx, f.home_cz);
    std::printf("# frame  time_s  phase     speed_fps  altitude_ft  climb_fpm  pitch_deg  roll_deg  heading_deg"
                "  internal_lb  throttle  ab  gear  on_ground\n");
    // The lambda reads f and the globals at each call, so it prints the current frame. Time is
    // frame × FRAME_TICKS / 128 seconds, altitude is -player_y, and the climb column is
    // vertical_speed × 10.
    auto print = [&f]() {
        const double deg = 360.0 / 65536.0;
        std::printf("%7d %7.2f  %-8s %9d %12d %10d %10.1f %9.1f %12.1f %12d %9d %3d %5d %10d\n", f.frame,
                    f.frame * scripted_flight::FRAME_TICKS / 128.0, scripted_flight::phase_name(f.phase), airspeed,
                    -player_y, vertical_speed * 10, player_pitch * deg, player_roll * deg,
                    static_cast<uint16_t>(player_heading) * deg, internal_fuel, throttle_left, afterburner_left,
                    gear_down, on_ground);
    };
    print();
    // Latched: once f.turned reaches 65536 (a whole circle in heading units), the full turn counts
    // even if f.turned changes later.
    bool turned_full_circle = false;
    // The 40,000-frame cap stops a flight that never finishes; the summary then says "gave up".
    while (!scripted_flight::finished(f) && f.frame < 40000) {
        scripted_flight::fly_frame(f);
        turned_full_circle = turned_full_circle || f.turned >= 65536;
        // The final frame always prints, even when its number is not a multiple of every.
        if (f.frame % every == 0 || scripted_flight::finished(f)) {
            print();
        }
    }
    const bool took_off = f.lift_off_frame > 0;
    const bool climbed = f.max_altitude >= 10000;
    // In the home cell only when the aircraft is on the ground and the cell offset of its position
    // equals the home cell's offset.
    const bool home = on_ground && cell_offset_of(player_x, player_z) == cell_code_offset(f.home_cx, f.home_cz);
    const bool landed = !crashed && f.phase == scripted_flight::STOPPED && home;
    std::printf("# %s after %.1f s: max altitude %d ft, max speed %d ft/s, touchdown at %d ft/s "
                "(pitch %.1f°, roll %.1f°), fuel used %d lb, crashed %d, landed at the end %d\n",
                scripted_flight::finished(f) ? "finished" : "gave up", f.frame * scripted_flight::FRAME_TICKS / 128.0,
                f.max_altitude, f.max_speed, f.touchdown_speed, f.touchdown_pitch * 360.0 / 65536,
                f.touchdown_roll * 360.0 / 65536, f.start_fuel - internal_fuel, crashed, landed_at_end);
    // Signed differences from the touchdown aim, positive to the east and to the north.
    std::printf("# stopped at (%d, %d): %.0f ft east of the runway's centre line, %.0f ft north of the touchdown aim\n",
                player_x, player_z, player_x - f.touchdown_x, player_z - f.touchdown_z);
    std::printf("# take-off %s, climb to 10,000 ft %s, full turn %s, landing in the home cell %s\n",
                took_off ? "ok" : "FAILED", climbed ? "ok" : "FAILED", turned_full_circle ? "ok" : "FAILED",
                landed ? "ok" : "FAILED");
    // Exits with 0 only when all four checks hold, and with 1 otherwise.
    return took_off && climbed && turned_full_circle && landed ? 0 : 1;
}
