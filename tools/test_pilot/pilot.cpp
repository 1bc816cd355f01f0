// The test pilots' framework: the inputs a pilot gives, written as an input script as they go,
// its view of the flight, and the run of the game headless with the pilot at the controls.
#include "tools/test_pilot/pilot.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/config.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/run_game.h"
#include "platform/host.h"
#include "platform/host_headless/headless_host.h"
#include "platform/host_headless/input_script.h"
#include "platform/input.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "replay/recording_files.h"
#include "sound/timer_hook.h"
#include "tools/test_pilot/flight_director.h"

namespace {

constexpr int32_t STICK_CENTRE = 1000;   // raw counts; 0 .. 2000 is full left/push .. right/pull
constexpr uint64_t TAP_MS = 60;

Pilot* the_pilot = nullptr;
std::FILE* script_out = nullptr;

// The pilots' game time (shown_frame, flown_ticks).
bool at_shown_frame = false;
int64_t ticks_flown = 0;
uint64_t shown_frame_ns = UINT64_MAX;
uint32_t shown_frame_tick = 0;

// The pumps at a frame of the machine's rate come while the flip that shows the page drawn last
// waits for it, and at the flip, before the next frame is measured. When the game has measured a
// frame since the last one shown, that frame has been flown and goes on the screen: its game
// ticks (frame_ticks, not yet measured again) are added at the first of these pumps.
void take_game_time(uint64_t now_ns)
{
    if (now_ns % machine_frame_period_ns() != 0) {
        at_shown_frame = false;
        return;
    }
    if (now_ns == shown_frame_ns) {
        return;   // another pump at the same frame
    }
    shown_frame_ns = now_ns;
    at_shown_frame = false;
    if (last_frame_tick != shown_frame_tick) {
        shown_frame_tick = last_frame_tick;
        ticks_flown += std::max<int32_t>(frame_ticks, 0);
        at_shown_frame = true;
    }
}

// With QZ_PILOT_RECORDINGS set, every screenshot the pilot takes in flight gets a recording of
// the flight around it (NAME.REC for NAME.png), saved four seconds of game time after the
// picture so that the replay reaches the picture's moment; the picture's game tick is printed.
struct ShotRecording {
    std::string file;
    uint64_t time_ns;
    uint32_t tick = 0;
    bool seen = false;
};
std::vector<ShotRecording> shot_recordings;
constexpr uint32_t RECORDING_AFTER_SHOT_TICKS = 512;

std::string recording_name_for(const std::string& picture)
{
    std::string base;
    for (char c : picture.substr(0, picture.rfind('.'))) {
        if (base.size() < 8 && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) {
            base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return base + ".REC";
}

void save_shot_recordings(uint64_t now_ns)
{
    for (ShotRecording& r : shot_recordings) {
        if (!r.seen && now_ns >= r.time_ns) {
            r.seen = true;
            r.tick = game_ticks.load();
        }
        if (r.seen && !r.file.empty() && game_ticks.load() - r.tick >= RECORDING_AFTER_SHOT_TICKS) {
            const std::string name = recording_name_for(r.file);
            const int32_t saved = save_live_recording(name.c_str());
            std::printf("recording %s: %s at tick %u%s\n", name.c_str(), r.file.c_str(), r.tick,
                        saved != 0 ? "" : " (not saved)");
            r.file.clear();
        }
    }
}

void report_at_exit()
{
    if (the_pilot == nullptr) {
        return;
    }
    if (script_out != nullptr) {
        std::fclose(script_out);
        script_out = nullptr;
    }
    std::printf("frames a second: %d\n",
                static_cast<int>((1'000'000'000u + machine_frame_period_ns() / 2) / machine_frame_period_ns()));
    const int verdict = the_pilot->finish(stdout);
    std::fflush(nullptr);
    if (verdict != 0) {
        std::_Exit(3);
    }
}

// config.dat as the game writes it: the settings in file order, little-endian int32.
bool write_config(const char* path)
{
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        return false;
    }
    for (int32_t* field : CONFIG_FIELDS) {
        uint8_t bytes[4];
        store_le32(bytes, 0, static_cast<uint32_t>(*field));
        std::fwrite(bytes, 1, 4, f);
    }
    return std::fclose(f) == 0;
}

}   // namespace

bool shown_frame() { return at_shown_frame; }

int64_t flown_ticks() { return ticks_flown; }

void Pilot::pump(uint64_t now_ns, std::vector<ScriptEvent>* added)
{
    take_game_time(now_ns);
    again_at_now_ = pumped_ && now_ns == now_ns_;
    pumped_ = true;
    now_ns_ = now_ns;
    added_ = added;
    if (!announced_) {
        // A stick must be there when the game looks for one at start-up.
        announced_ = true;
        if (stick_type != 0) {
            stick(0, 0);
        }
    }
    for (size_t i = 0; i < pending_shots_.size();) {
        if (pending_shots_[i].frame_tick != last_frame_tick) {
            screenshot(pending_shots_[i].file);
            pending_shots_.erase(pending_shots_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    step();
    added_ = nullptr;
    if (!shot_recordings.empty()) {
        save_shot_recordings(now_ns);
    }
}

void Pilot::add(ScriptEvent e, uint64_t delay_ms)
{
    e.time_ns = (input_ms() + delay_ms) * 1'000'000;
    if (script_out != nullptr) {
        std::fprintf(script_out, "%s\n", format_script_event(e).c_str());
        std::fflush(script_out);
    }
    if (e.action == ScriptAction::SCREENSHOT && std::getenv("QZ_PILOT_RECORDINGS") != nullptr && flying()) {
        shot_recordings.push_back(ShotRecording{e.file, e.time_ns});
    }
    recorded_.push_back(e);
    added_->push_back(std::move(e));
}

void Pilot::key_down(int scancode, uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::KEY_DOWN;
    e.a = scancode;
    add(e, delay_ms);
}

void Pilot::key_up(int scancode, uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::KEY_UP;
    e.a = scancode;
    add(e, delay_ms);
}

void Pilot::tap(int scancode, uint64_t delay_ms)
{
    key_down(scancode, delay_ms);
    key_up(scancode, delay_ms + TAP_MS);
}

void Pilot::screenshot(const std::string& file, uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::SCREENSHOT;
    e.file = file;
    add(e, delay_ms);
}

void Pilot::screenshot_of_this_frame(const std::string& file)
{
    pending_shots_.push_back(PendingShot{file, last_frame_tick});
}

void Pilot::mouse(int x, int y, int buttons, uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::MOUSE;
    e.a = x;
    e.b = y;
    e.c = buttons;
    add(e, delay_ms);
}

void Pilot::exit_run(uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::EXIT;
    add(e, delay_ms);
}

void Pilot::stick(int32_t roll, int32_t pitch, int buttons)
{
    auto raw = [](int32_t v) { return STICK_CENTRE + (v < -256 ? -256 : v > 256 ? 256 : v) * STICK_CENTRE / 256; };
    const int32_t x = raw(roll), y = raw(pitch);
    if (x == stick_x_ && y == stick_y_ && buttons == stick_buttons_) {
        return;
    }
    stick_x_ = x;
    stick_y_ = y;
    stick_buttons_ = buttons;
    joystick_raw(x, y, buttons, 0);
}

void Pilot::joystick_raw(int32_t x, int32_t y, int buttons, uint64_t delay_ms)
{
    ScriptEvent e;
    e.action = ScriptAction::JOYSTICK;
    e.a = 1;
    e.b = x;
    e.c = y;
    e.d = buttons;
    add(e, delay_ms);
}

void Pilot::climb_out(FlightDirector& director, int16_t heading, int32_t altitude_ft, int32_t rotate_speed)
{
    constexpr int SCAN_G = 0x22;
    StickCommand c;
    if (on_ground != 0 || height_above_ground < 150) {
        c = airspeed >= rotate_speed ? director.level(10) : StickCommand{};
    } else {
        if (gear_down != 0 && !gear_raised_) {
            gear_raised_ = true;
            tap(SCAN_G);
        }
        c = director.hold(heading, altitude_ft);
    }
    stick(c.roll, c.pitch);
}

void Pilot::configure_joystick()
{
    stick_type = 1;
    stick_x_min = stick_y_min = 0;
    stick_x_centre = stick_y_centre = STICK_CENTRE;
    stick_x_max = stick_y_max = 2 * STICK_CENTRE;
    stick_x_deadband_low = stick_x_deadband_high = STICK_CENTRE;
    stick_y_deadband_low = stick_y_deadband_high = STICK_CENTRE;
    stick_x_scale_low = stick_x_scale_high = STICK_CENTRE;
    stick_y_scale_low = stick_y_scale_high = STICK_CENTRE;
}

void Pilot::configure_combat_pilot()
{
    configure_joystick();
    instructor_on = 0;
    beginner_mode = 0;
}

void Pilot::type_text(const std::string& text, uint64_t delay_ms)
{
    constexpr int SCAN_SHIFT = 0x2A;
    for (char c : text) {
        for (int scancode = 1; scancode < 0x59; ++scancode) {
            const bool shift = bios_character(static_cast<uint8_t>(scancode), false, false) != static_cast<uint8_t>(c);
            if (bios_character(static_cast<uint8_t>(scancode), shift, false) != static_cast<uint8_t>(c)) {
                continue;
            }
            if (shift) {
                key_down(SCAN_SHIFT, delay_ms);
            }
            tap(scancode, delay_ms + 5);
            if (shift) {
                key_up(SCAN_SHIFT, delay_ms + 70);
            }
            break;
        }
        delay_ms += 100;
    }
}

void Pilot::start_mission(int index)
{
    // The same steps a person takes: any key on the title, 1 for pilot 1, T or C on the main
    // menu for the training or the combat list, Down to the mission and Enter.
    constexpr int SCAN_1 = 0x02;
    constexpr int SCAN_T = 0x14, SCAN_C = 0x2E, SCAN_DOWN = 0x50, SCAN_ENTER = 0x1C;
    constexpr int TRAINING_MISSIONS = 8;
    key_down(0x39, 380);
    key_up(0x39, 560);
    tap(SCAN_1, 1700);
    tap(index < TRAINING_MISSIONS ? SCAN_T : SCAN_C, 2700);
    const int row = index < TRAINING_MISSIONS ? index : index - TRAINING_MISSIONS;
    uint64_t t = 3700;   // the list is up
    for (int k = 0; k < row; ++k, t += 150) {
        tap(SCAN_DOWN, t);
    }
    // Enter 500 ms after the last Down on the training list and 200 ms on the combat list:
    // the pilots' flights are tuned to the machine times these give.
    const uint64_t enter = t + (index < TRAINING_MISSIONS ? 500 : 200);
    tap(SCAN_ENTER, enter);
    // The lists keep last_frame_tick as their key-repeat timer: the flight's first frame is the
    // next change after the list has gone (the screen then fades out before the flight).
    flight_from_ms_ = now_ms() + enter + 100;
}

bool Pilot::flying()
{
    if (now_ms() < flight_from_ms_) {
        return false;
    }
    if (!flight_seen_) {
        if (!frame_tick_taken_) {
            frame_tick_taken_ = true;
            frame_tick_seen_ = last_frame_tick;
        }
        if (last_frame_tick == frame_tick_seen_) {
            return false;
        }
        flight_seen_ = true;
    }
    return end_flight == 0;
}

bool Pilot::every(uint64_t period_ms, uint64_t* last_ms)
{
    if (*last_ms != 0 && now_ms() < *last_ms + period_ms) {
        return false;
    }
    *last_ms = now_ms() == 0 ? 1 : now_ms();
    return true;
}

double TickRate::take(double value)
{
    const int64_t ticks = flown_ticks();
    if (!shown_frame() || (count_ > 0 && ticks == ticks_[(count_ - 1) % SAMPLES])) {
        return rate_;
    }
    // A new flight, or a value after a long pause (the rate over it would mean nothing): start
    // again.
    if (count_ > 0 && (ticks < ticks_[(count_ - 1) % SAMPLES] ||
                       ticks - ticks_[(count_ - 1) % SAMPLES] > std::max<int64_t>(4 * span_, 32))) {
        count_ = 0;
        rate_ = 0;
    }
    ticks_[count_ % SAMPLES] = ticks;
    values_[count_ % SAMPLES] = value;
    ++count_;
    const int newest = count_ - 1;
    int from = newest - 1;
    while (from > 0 && from > count_ - SAMPLES && ticks_[newest % SAMPLES] - ticks_[from % SAMPLES] < span_) {
        --from;
    }
    if (from < 0) {
        return rate_;
    }
    const double change = values_[newest % SAMPLES] - values_[from % SAMPLES];
    rate_ = (angle_ ? wrap_degrees(change) : change) * TICKS_PER_SECOND /
            double(ticks_[newest % SAMPLES] - ticks_[from % SAMPLES]);
    return rate_;
}

bool Pilot::every_flown(int32_t period_ticks, int64_t* last_ticks)
{
    if (!at_shown_frame || (*last_ticks != 0 && ticks_flown < *last_ticks + period_ticks)) {
        return false;
    }
    *last_ticks = ticks_flown == 0 ? 1 : ticks_flown;
    return true;
}

void Pilot::log(const char* format, ...)
{
    std::fprintf(stdout, "%8.3f  ", static_cast<double>(now_ns_) / 1e9);
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
}

int run_pilot(std::unique_ptr<Pilot> pilot, const char* program, const char* script_path)
{
    // Static: the report at exit asks the pilot after this has returned, too.
    static std::unique_ptr<Pilot> running;
    running = std::move(pilot);
    // A frame rate that cannot be read ends the run before anything is written, with a line that
    // names this program.
    const char* rate = std::getenv("QZ_FRAMES_PER_SECOND");
    int frames_per_second = 0;
    std::string rate_error;
    if (!parse_frames_per_second(rate, &frames_per_second, &rate_error)) {
        std::fprintf(stderr, "%s: QZ_FRAMES_PER_SECOND: %s\n", program, rate_error.c_str());
        return 2;
    }
    reset_config_defaults();
    running->configure();
    if (!write_config("config.dat")) {
        std::fprintf(stderr, "%s: cannot write config.dat here\n", program);
        return 2;
    }
    if (script_path != nullptr) {
        script_out = std::fopen(script_path, "w");
        if (script_out == nullptr) {
            std::fprintf(stderr, "%s: cannot create %s\n", program, script_path);
            return 2;
        }
    }
    Host* host = make_headless_host(nullptr, std::getenv("QZ_AUDIO_OUT"), rate);
    the_pilot = running.get();
    std::atexit(report_at_exit);

    set_headless_script_feed([](uint64_t now, std::vector<ScriptEvent>* added) { the_pilot->pump(now, added); });
    machine_start(host);
    char program_name[64];
    std::snprintf(program_name, sizeof program_name, "%s", program);
    char* game_argv[] = {program_name, nullptr};
    const int status = run_game(1, game_argv);
    machine_stop();
    std::fflush(nullptr);
    return status;
}
