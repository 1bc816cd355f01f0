// The cost of a whole flight frame: bench_flight [GAME_DIR]. Runs the game headless on the
// virtual clock in a scratch copy of the game directory, takes training.1 from the menus as a
// player does and flies its take-off lesson: the take-off roll with the afterburner, the
// rotation, the gear up, and a climbing turn through a full circle, the instructor speaking
// and writing in the hint bar (its text boxes off, so that nothing stops the frames). Ends
// with one line: the frames drawn, the game seconds they took, the frame rate, and the
// processor time a frame cost as a share of a 60 Hz frame. Not a test: the processor time
// depends on the machine; the frame count and the game time do not.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "sound/timer_hook.h"
#include "tools/test_pilot/flight_director.h"
#include "tools/test_pilot/pilot.h"

namespace {

constexpr int TRAINING_1 = 0;   // main-menu index of training.1
constexpr int SCAN_K = 0x25, SCAN_KEYPAD_STAR = 0x37, SCAN_G = 0x22;
constexpr int32_t ROTATE_SPEED = 304;   // ft/s, 180 knots
constexpr int32_t GEAR_UP_FT = 150;
constexpr double CLIMB_PITCH_DEG = 10, TURN_BANK_DEG = 60;
constexpr double TURN_DEGREES = 360;   // the climbing turn ends after a full circle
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

// The lesson flown at every event pump; the frames are counted by the page flips.
class BenchPilot : public Pilot {
public:
    // A calibrated stick, the instructor on without his text boxes.
    void configure() override
    {
        configure_joystick();
        text_box_pause_on = 0;
    }

    void step() override
    {
        if (!started_) {
            started_ = true;
            start_mission(TRAINING_1);
            return;
        }
        if (done_ || !flying()) {
            return;
        }
        if (page_ < 0) {
            page_ = get_visual_page();
            start_ticks_ = game_ticks.load();
            start_cpu_ = cpu_seconds();
            tap(SCAN_K);
            tap(SCAN_KEYPAD_STAR, 100);
            return;
        }
        if (get_visual_page() != page_) {
            page_ = get_visual_page();
            ++frames_;
        }
        if (every_flown(1, &steer_ticks_)) {
            fly();
        }
    }

    int finish(std::FILE* out) override
    {
        std::fprintf(out, "flight: %d frames in %.1f game seconds = %.1f frames/s; cpu per frame %.2f %% of 16.67 ms\n",
                     frames_, seconds_, seconds_ > 0 ? frames_ / seconds_ : 0.0,
                     frames_ > 0 ? 100.0 * (cpu_ * 1000.0 / frames_) / FRAME_60HZ_MS : 0.0);
        if (turned_ < TURN_DEGREES) {
            std::fprintf(stderr, "bench_flight: the turn came round %.0f degrees only\n", turned_);
        }
        remove_scratch();
        return done_ ? 0 : 1;
    }

private:
    void fly()
    {
        StickCommand c;
        if (on_ground != 0 || height_above_ground < GEAR_UP_FT) {
            if (airspeed >= ROTATE_SPEED) {
                c = director_.level(CLIMB_PITCH_DEG);
            }
        } else {
            if (!gear_tapped_) {
                gear_tapped_ = true;
                tap(SCAN_G);
                turn_start_ticks_ = game_ticks.load();
                last_heading_ = player_heading;
            }
            turned_ += angle_degrees(int32_t(player_heading) - last_heading_);
            last_heading_ = player_heading;
            if (turned_ >= TURN_DEGREES || game_ticks.load() - turn_start_ticks_ > TURN_LIMIT_TICKS) {
                done_ = true;
                cpu_ = cpu_seconds() - start_cpu_;
                seconds_ = static_cast<double>(game_ticks.load() - start_ticks_) / 128.0;
                exit_run();
                return;
            }
            // A steady right turn: the heading wanted stays well ahead, so the bank stays at
            // its limit.
            c = director_.heading_and_pitch(static_cast<int16_t>(player_heading + 16384), CLIMB_PITCH_DEG,
                                            TURN_BANK_DEG);
        }
        stick(c.roll, c.pitch);
    }

    FlightDirector director_;
    bool started_ = false, gear_tapped_ = false, done_ = false;
    int page_ = -1, frames_ = 0;
    uint32_t start_ticks_ = 0, turn_start_ticks_ = 0;
    int64_t steer_ticks_ = 0;
    int16_t last_heading_ = 0;
    double turned_ = 0, start_cpu_ = 0, cpu_ = 0, seconds_ = 0;
};

}   // namespace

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
    run_pilot(std::make_unique<BenchPilot>(), "bench_flight", nullptr);
    std::fprintf(stderr, "bench_flight: the game ended before the turn was flown\n");
    return 1;
}
