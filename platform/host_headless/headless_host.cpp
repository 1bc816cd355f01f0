// The headless host: no window and a virtual clock. An input script drives the keyboard,
// mouse and joysticks, takes screenshots and ends the run; the audio the program plays can
// be captured into a WAV file.
#include "platform/host_headless/headless_host.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_headless/input_script.h"
#include "platform/input.h"
#include "platform/machine.h"
#include "platform/png_writer.h"
#include "platform/video.h"
#include "platform/wav_writer.h"

namespace {

// The rate for both the WAV file and the audio source; run_audio turns machine nanoseconds into
// frames at this rate, so one second of machine time is 44100 frames.
constexpr int HEADLESS_AUDIO_RATE = 44100;
// The most frames pulled from the source in one call; run_audio's stack buffer holds this many
// stereo frames, which is 2048 int16 values.
constexpr int AUDIO_CHUNK_FRAMES = 1024;

// Turns a name relative to the directory the program started in into a full path.
std::string from_start_dir(const std::string& start_dir, const std::string& name)
{
    // Absolute names, empty names and an empty start directory (getcwd failed) pass through
    // unchanged; for example, start "/run" and name "a.png" give "/run/a.png".
    if (name.empty() || name[0] == '/' || start_dir.empty()) {
        return name;
    }
    return start_dir + "/" + name;
}

class HeadlessHost;
// The machine calls the device and the exit hook as plain functions, and they reach the host only
// through this pointer; the constructor sets it and the same host's destructor clears it.
HeadlessHost* current_host = nullptr;
// Set by set_headless_script_feed; while it is an empty std::function, pump_events skips it.
ScriptFeed script_feed;

void audio_device(uint64_t now_ns);
void audio_exit_hook();

class HeadlessHost : public Host {
public:
    HeadlessHost(std::vector<ScriptEvent> events, std::string start_dir, std::string audio_path, int frames_per_second)
        : events_(std::move(events)), start_dir_(std::move(start_dir)), frames_per_second_(frames_per_second)
    {
        if (!audio_path.empty()) {
            std::string path = from_start_dir(start_dir_, audio_path);
            // A failed open is only reported: wav_ stays closed, so run_audio still advances the
            // source but writes nothing.
            if (!wav_.open(path.c_str(), HEADLESS_AUDIO_RATE)) {
                std::fprintf(stderr, "qz: cannot create the audio file %s: %s\n", path.c_str(), std::strerror(errno));
            }
        }
        current_host = this;
        machine_add_device(audio_device);
        // The exit hook is not removed in the destructor, but it does nothing once current_host is
        // null.
        machine_add_exit_hook(audio_exit_hook);
    }

    ~HeadlessHost() override
    {
        machine_remove_device(audio_device);
        // The device is removed first, so run_audio cannot write after the file is finished.
        wav_.finish();
        if (current_host == this) {
            current_host = nullptr;
        }
    }

    bool is_virtual() const override { return true; }
    int frames_per_second() const override { return frames_per_second_; }

    void pump_events() override
    {
        // attached_generation_ starts at UINT32_MAX, so a pump re-announces the mouse and sticks
        // whenever the machine's input generation differs from the one last seen.
        if (attached_generation_ != input_generation()) {
            attach();
        }
        uint64_t now = machine_now_ns();
        // Fed events are merged before the firing loop, so an event the feed adds for now fires in
        // this same pump.
        if (script_feed) {
            take_fed_events(now);
        }
        // events_ is kept sorted by time, so the loop stops at the first event still in the
        // future; next_ only moves forward.
        while (next_ < events_.size() && events_[next_].time_ns <= now) {
            fire(events_[next_++]);
        }
    }

    // Only queued events count here; a feed adds its events at pumps and is not asked ahead.
    uint64_t next_input_ns() const override { return next_ < events_.size() ? events_[next_].time_ns : UINT64_MAX; }

    void present(const uint8_t*, bool, int, int) override {}
    void set_graphics_mode(bool) override {}
    // There are no outside events to wait for; the machine's virtual clock decides what comes
    // next.
    bool wait_for_events(uint64_t) override { return false; }
    void set_audio_source(AudioSource source) override { source_ = source; }
    int audio_rate() const override { return HEADLESS_AUDIO_RATE; }

    // Pulls the frames the elapsed machine time asks for: into the WAV file when there is
    // one; otherwise nobody hears them and the source moves on at the same pace unmade.
    void run_audio(uint64_t now_ns)
    {
        // Most calls come between two frames of the host's rate: nothing to pull.
        if (now_ns < next_frame_ns_ && now_ns >= last_now_ns_) {
            // A clock that went backwards fails the second test and takes the full path below, so
            // the restart check runs.
            last_now_ns_ = now_ns;
            return;
        }
        last_now_ns_ = now_ns;
        // The 128-bit product avoids overflow, since now_ns * 44100 passes 2^64 after about 4.8
        // days; for example, 0.5 s gives 500,000,000 * 44100 / 1e9 = 22050 frames.
        uint64_t due =
            static_cast<uint64_t>(static_cast<unsigned __int128>(now_ns) * HEADLESS_AUDIO_RATE / 1'000'000'000u);
        if (due < frames_done_) {   // the machine was started again
            frames_done_ = due;
        }
        const bool heard = wav_.is_open();
        int16_t buffer[AUDIO_CHUNK_FRAMES * 2];
        while (frames_done_ < due) {
            uint64_t left = due - frames_done_;
            // Large catch-ups go in chunks: a lag of 2500 frames is pulled as 1024, 1024 and 452.
            int n = left > AUDIO_CHUNK_FRAMES ? AUDIO_CHUNK_FRAMES : static_cast<int>(left);
            if (source_ != nullptr) {
                // Without a file the source gets nullptr and only moves on.
                source_(heard ? buffer : nullptr, n, HEADLESS_AUDIO_RATE);
            } else if (heard) {
                // With no source, silence is written, so the WAV length keeps pace with machine
                // time.
                std::memset(buffer, 0, sizeof(int16_t) * 2 * static_cast<size_t>(n));
            }
            if (heard) {
                wav_.write(buffer, n);
            }
            frames_done_ += static_cast<uint64_t>(n);
        }
        // Works out ceil((frames_done_ + 1) * 1e9 / 44100), the first time at which due passes
        // frames_done_. For frames_done_ = 22050 that is 500,022,676 ns.
        const unsigned __int128 next = static_cast<unsigned __int128>(frames_done_ + 1) * 1'000'000'000u;
        next_frame_ns_ = static_cast<uint64_t>((next + HEADLESS_AUDIO_RATE - 1) / HEADLESS_AUDIO_RATE);
    }

    void finish_audio() { wav_.finish(); }

private:
    // Events a test pilot adds now: each goes after the queued events of its time or earlier.
    void take_fed_events(uint64_t now)
    {
        std::vector<ScriptEvent> added;
        script_feed(now, &added);
        for (ScriptEvent& e : added) {
            // A fed time in the past is raised to now; it could not go before next_ anyway,
            // because the search below starts there.
            if (e.time_ns < now) {
                e.time_ns = now;
            }
            // upper_bound places the event after every queued event with an equal time, so events
            // of one time keep the order they were added in.
            auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e.time_ns,
                                       [](uint64_t t, const ScriptEvent& q) { return t < q.time_ns; });
            events_.insert(at, std::move(e));
        }
    }

    // A new machine start cleared the input state: the mouse is there again, and so is every
    // stick the script has announced.
    void attach()
    {
        // This records the generation first, so the next pump does not attach again.
        attached_generation_ = input_generation();
        input_set_mouse_present(true);
        for (int stick = 1; stick <= 2; ++stick) {
            const Stick& s = sticks_[stick - 1];
            // Only sticks that a JOYSTICK event has set are announced again, with their last
            // values; the others stay absent.
            if (s.present) {
                input_joystick_event(stick, true, s.x, s.y, s.buttons);
            }
        }
    }

    void fire(const ScriptEvent& e)
    {
        switch (e.action) {
        case ScriptAction::KEY_DOWN:
        case ScriptAction::KEY_UP:
            // The parser limits scan codes to 1..127, so the cast loses nothing.
            input_key_event(static_cast<uint8_t>(e.a), e.action == ScriptAction::KEY_DOWN);
            break;
        case ScriptAction::MOUSE: input_mouse_event(e.a, e.b, e.c); break;
        case ScriptAction::JOYSTICK:
            // The parser allows stick 1 or 2 only, so e.a - 1 indexes sticks_. The state is stored
            // so attach can repeat it after a restart.
            sticks_[e.a - 1] = Stick{true, e.b, e.c, e.d};
            input_joystick_event(e.a, true, e.b, e.c, e.d);
            break;
        case ScriptAction::SCREENSHOT: screenshot(e.file); break;
        case ScriptAction::EXIT: machine_exit(0);
        }
    }

    void screenshot(const std::string& name)
    {
        // The buffer is static to keep 3 bytes per pixel off the stack, and every screenshot
        // reuses it.
        static uint8_t rgb[SCREEN_WIDTH * SCREEN_HEIGHT * 3];
        video_render_rgb(rgb);
        std::string path = from_start_dir(start_dir_, name);
        // A failed write only prints a message; the run goes on.
        if (!write_png_rgb(path.c_str(), rgb, SCREEN_WIDTH, SCREEN_HEIGHT)) {
            std::fprintf(stderr, "qz: cannot write the screenshot %s\n", path.c_str());
        }
    }

    struct Stick {
        bool present = false;
        int x = -1, y = -1, buttons = 0;
    };

    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::string start_dir_;
    int frames_per_second_;
    // Chosen so the first pump calls attach.
    uint32_t attached_generation_ = UINT32_MAX;
    Stick sticks_[2];
    AudioSource source_ = nullptr;
    WavWriter wav_;
    // Frames already taken from the source since time 0; this is lowered when the clock goes back.
    uint64_t frames_done_ = 0;
    uint64_t next_frame_ns_ = 0;   // when the frame after frames_done_ falls due
    // The now_ns of the previous call; run_audio uses it to notice a clock that went backwards.
    uint64_t last_now_ns_ = 0;
};

void audio_device(uint64_t now_ns)
{
    if (current_host != nullptr) {
        // run_audio is called here with each machine time the device receives.
        current_host->run_audio(now_ns);
    }
}

void audio_exit_hook()
{
    if (current_host != nullptr) {
        // The capture runs up to the moment the program ends.
        current_host->run_audio(machine_now_ns());
        // Finishing after the last run_audio makes the file end exactly at the program's end.
        current_host->finish_audio();
    }
}

// Appends to out and returns true only when the file opened and no read error happened; out may
// hold part of the file on failure.
bool read_whole_file(const char* path, std::string* out)
{
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        out->append(buffer, n);
    }
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

}   // namespace

void set_headless_script_feed(ScriptFeed feed) { script_feed = std::move(feed); }

// Reads at most three digits: "30" gives 30, while "0030" stops after three digits with text[3]
// not '\0' and is refused. "75" is out of range, and nullptr or "" give 0 and true.
bool parse_frames_per_second(const char* text, int* frames_per_second, std::string* error)
{
    *frames_per_second = 0;
    if (text == nullptr || text[0] == '\0') {
        return true;
    }
    int value = 0;
    size_t length = 0;
    // Stopping at three digits rejects longer numbers and keeps value far from int overflow.
    for (; text[length] != '\0' && length < 3; ++length) {
        if (text[length] < '0' || text[length] > '9') {
            break;
        }
        value = value * 10 + (text[length] - '0');
    }
    if (text[length] == '\0' && value >= MIN_FRAMES_PER_SECOND && value <= MAX_FRAMES_PER_SECOND) {
        *frames_per_second = value;
        return true;
    }
    char message[256];
    // At most 16 characters of the input are quoted, with "..." added when it is longer;
    // strnlen(text, 17) finds that without reading the whole string.
    std::snprintf(message, sizeof message,
                  "'%.16s%s' is not a frame rate: give a whole number of frames a second from %d to %d (at most "
                  "one frame a retrace of the 60 Hz display; at least %d, frames of about 13 of the game's 128 "
                  "ticks a second)",
                  text, strnlen(text, 17) > 16 ? "..." : "", MIN_FRAMES_PER_SECOND, MAX_FRAMES_PER_SECOND,
                  MIN_FRAMES_PER_SECOND);
    *error = message;
    return false;
}

Host* make_headless_host(const char* script_path, const char* audio_path, const char* frames_per_second)
{
    int rate = 0;
    std::string rate_error;
    if (!parse_frames_per_second(frames_per_second, &rate, &rate_error)) {
        std::fprintf(stderr, "qz: QZ_FRAMES_PER_SECOND: %s\n", rate_error.c_str());
        // A bad rate ends the program before any host exists, with status 2.
        std::exit(2);
    }
    char cwd[PATH_MAX];
    // Relative screenshot and audio names are later resolved against this directory, captured once
    // here.
    std::string start_dir = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "";

    std::vector<ScriptEvent> events;
    // Without a script the queue is empty and nothing in it ends the run.
    if (script_path != nullptr && script_path[0] != '\0') {
        std::string text;
        if (!read_whole_file(script_path, &text)) {
            std::fprintf(stderr, "qz: cannot read the input script %s: %s\n", script_path, std::strerror(errno));
            std::exit(2);
        }
        std::string error;
        if (!parse_input_script(text, &events, &error)) {
            std::fprintf(stderr, "qz: input script %s, %s\n", script_path, error.c_str());
            std::exit(2);
        }
    }
    return new HeadlessHost(std::move(events), start_dir,
                            audio_path != nullptr ? std::string(audio_path) : std::string(), rate);
}
