// The cost of a whole flight frame: bench_flight [GAME_DIR]. Runs the game headless on the
// virtual clock in a scratch copy of the game directory, takes training.1 from the menus as a
// player does and flies its take-off lesson: the take-off roll with the afterburner, the
// rotation, the gear up, and a climbing turn through a full circle, the instructor speaking
// and writing in the hint bar (its text boxes off, so that nothing stops the frames). Ends
// with one line: the frames drawn, the game seconds they took, the frame rate, and the
// processor time a frame cost as a share of a 60 Hz frame. Not a test: the processor time
// depends on the machine; the frame count and the game time do not.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/flight_loop.h"
#include "core/player_state.h"
#include "core/run_game.h"
#include "platform/host.h"
#include "platform/host_headless/input_script.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "sound/sound.h"
#include "tools/test_pilot/flight_director.h"

namespace {

constexpr int SCAN_SPACE = 0x39, SCAN_1 = 0x02, SCAN_T = 0x14, SCAN_ENTER = 0x1C;
constexpr int SCAN_K = 0x25, SCAN_KEYPAD_STAR = 0x37, SCAN_G = 0x22;
constexpr uint64_t MS = 1'000'000;
constexpr uint64_t ENTER_MS = 4200;           // Enter on the training list: training.1
constexpr int32_t STICK_CENTRE = 1000;        // raw counts of the calibrated stick
constexpr int32_t ROTATE_SPEED = 304;         // ft/s, 180 knots
constexpr int32_t GEAR_UP_FT = 150;
constexpr double CLIMB_PITCH_DEG = 10, TURN_BANK_DEG = 60;
constexpr double TURN_DEGREES = 360;          // the climbing turn ends after a full circle
constexpr uint32_t TURN_LIMIT_TICKS = 128 * 120;
constexpr double FRAME_60HZ_MS = 1000.0 / 60.0;

std::string scratch_dir;

double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void remove_scratch()
{
    if (!scratch_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_dir, ignored);
        scratch_dir.clear();
    }
}

// The flight, step by step at every event pump of the headless host.
class Flight {
public:
    void pump(uint64_t now_ns, std::vector<ScriptEvent>* added)
    {
        now_ = now_ns;
        added_ = added;
        if (!started_) {
            started_ = true;
            stick(0, 0);   // the stick is there when the game looks for one
            tap(SCAN_SPACE, 380);
            tap(SCAN_1, 1700);
            tap(SCAN_T, 2700);
            tap(SCAN_ENTER, ENTER_MS);
            return;
        }
        if (!in_flight()) {
            return;
        }
        if (get_visual_page() != page_) {
            page_ = get_visual_page();
            ++frames_;
            step();
        }
    }

private:
    // From the list's Enter on, the first change of the frame clock is the flight's first frame.
    bool in_flight()
    {
        if (flight_seen_) {
            return true;
        }
        if (now_ < (ENTER_MS + 200) * MS) {
            return false;
        }
        if (!tick_taken_) {
            tick_taken_ = true;
            tick_seen_ = last_frame_tick;
        }
        if (last_frame_tick == tick_seen_) {
            return false;
        }
        flight_seen_ = true;
        page_ = get_visual_page();
        frames_ = 0;
        start_ticks_ = game_ticks.load();
        start_cpu_ = cpu_seconds();
        tap(SCAN_K, 0);
        tap(SCAN_KEYPAD_STAR, 100);
        return true;
    }

    void step()
    {
        if (done_) {
            return;
        }
        StickCommand c;
        if (on_ground != 0 || height_above_ground < GEAR_UP_FT) {
            if (airspeed >= ROTATE_SPEED) {
                c = director_.level(CLIMB_PITCH_DEG);
            }
        } else {
            if (!gear_tapped_) {
                gear_tapped_ = true;
                tap(SCAN_G, 0);
                turn_start_ticks_ = game_ticks.load();
                last_heading_ = player_heading;
            }
            turned_ += angle_degrees(int32_t(player_heading) - last_heading_);
            last_heading_ = player_heading;
            // A steady right turn: the heading wanted stays well ahead, so the bank stays at
            // its limit.
            c = director_.heading_and_pitch(static_cast<int16_t>(player_heading + 16384), CLIMB_PITCH_DEG,
                                            TURN_BANK_DEG);
            if (turned_ >= TURN_DEGREES || game_ticks.load() - turn_start_ticks_ > TURN_LIMIT_TICKS) {
                finish();
                return;
            }
        }
        stick(c.roll, c.pitch);
    }

    void finish()
    {
        done_ = true;
        const double cpu = cpu_seconds() - start_cpu_;
        const double seconds = static_cast<double>(game_ticks.load() - start_ticks_) / 128.0;
        const double rate = seconds > 0 ? frames_ / seconds : 0;
        const double percent = frames_ > 0 ? 100.0 * (cpu * 1000.0 / frames_) / FRAME_60HZ_MS : 0;
        std::printf("flight: %d frames in %.1f game seconds = %.1f frames/s; cpu per frame %.2f %% of 16.67 ms\n",
                    frames_, seconds, rate, percent);
        std::fflush(stdout);
        if (turned_ < TURN_DEGREES) {
            std::fprintf(stderr, "bench_flight: the turn came round %.0f degrees only\n", turned_);
        }
        ScriptEvent e;
        e.action = ScriptAction::EXIT;
        add(e, 0);
    }

    void add(ScriptEvent e, uint64_t delay_ms)
    {
        e.time_ns = now_ + delay_ms * MS;
        added_->push_back(std::move(e));
    }

    void tap(int scancode, uint64_t delay_ms)
    {
        ScriptEvent e;
        e.action = ScriptAction::KEY_DOWN;
        e.a = scancode;
        add(e, delay_ms);
        e.action = ScriptAction::KEY_UP;
        add(e, delay_ms + SCRIPT_TAP_MS);
    }

    // Stick 1 at control values -256..256 (roll right, pull positive).
    void stick(int32_t roll, int32_t pitch)
    {
        auto raw = [](int32_t v) { return STICK_CENTRE + std::clamp(v, -256, 256) * STICK_CENTRE / 256; };
        ScriptEvent e;
        e.action = ScriptAction::JOYSTICK;
        e.a = 1;
        e.b = raw(roll);
        e.c = raw(pitch);
        if (e.b != stick_x_ || e.c != stick_y_) {
            stick_x_ = e.b;
            stick_y_ = e.c;
            add(e, 0);
        }
    }

    uint64_t now_ = 0;
    std::vector<ScriptEvent>* added_ = nullptr;
    bool started_ = false, tick_taken_ = false, flight_seen_ = false, gear_tapped_ = false, done_ = false;
    uint32_t tick_seen_ = 0, start_ticks_ = 0, turn_start_ticks_ = 0;
    int page_ = -1, frames_ = 0;
    int32_t stick_x_ = -1, stick_y_ = -1;
    int16_t last_heading_ = 0;
    double turned_ = 0, start_cpu_ = 0;
    FlightDirector director_;
};

Flight flight;

// The settings of a player of the lesson with a calibrated stick: config.dat in the scratch copy.
void configure()
{
    reset_config_defaults();
    stick_type = 1;
    stick_x_min = stick_y_min = 0;
    stick_x_centre = stick_y_centre = STICK_CENTRE;
    stick_x_max = stick_y_max = 2 * STICK_CENTRE;
    stick_x_deadband_low = stick_x_deadband_high = STICK_CENTRE;
    stick_y_deadband_low = stick_y_deadband_high = STICK_CENTRE;
    stick_x_scale_low = stick_x_scale_high = STICK_CENTRE;
    stick_y_scale_low = stick_y_scale_high = STICK_CENTRE;
    text_box_pause_on = 0;
    save_config();
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string game_dir = argc > 1 ? argv[1] : QZ_GAME_DIR;
    char pattern[] = "/tmp/bench_flight_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "bench_flight: cannot make a scratch directory: %s\n", std::strerror(errno));
        return 1;
    }
    scratch_dir = pattern;
    std::atexit(remove_scratch);
    std::error_code error;
    std::filesystem::copy(game_dir, scratch_dir, std::filesystem::copy_options::recursive, error);
    if (error || chdir(scratch_dir.c_str()) != 0) {
        std::fprintf(stderr, "bench_flight: cannot copy %s: %s\n", game_dir.c_str(), error.message().c_str());
        return 1;
    }
    std::FILE* drivers = std::fopen("DRIVERS.CFG", "wb");
    const unsigned char digital[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    if (drivers == nullptr || std::fwrite(digital, 1, sizeof digital, drivers) != sizeof digital ||
        std::fclose(drivers) != 0) {
        std::fprintf(stderr, "bench_flight: cannot write DRIVERS.CFG in %s\n", scratch_dir.c_str());
        return 1;
    }
    configure();

    set_headless_script_feed([](uint64_t now, std::vector<ScriptEvent>* added) { flight.pump(now, added); });
    machine_start(make_headless_host(nullptr, nullptr));
    char* game_argv[] = {argv[0], nullptr};
    const int status = run_game(1, game_argv);
    machine_stop();
    std::fprintf(stderr, "bench_flight: the game ended before the turn was flown\n");
    return status == 0 ? 1 : status;
}
