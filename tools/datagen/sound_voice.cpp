// The speech clips: the radio calls (game directory), the flight instructor's clips (voice/)
// and takeoff.raw. They are spoken by espeak-ng when it is installed and turned into 8-bit
// unsigned mono at 10,520 samples a second here; radio calls get a radio's narrow band and a
// little hiss from the clip's own seed. Without espeak-ng a synthetic babble of about the same
// length stands in. Radio calls stay under 64,000 bytes and instructor clips under 128,000
// bytes (the slots' sizes): a text that would run longer loses sentences from its end.
//
// What espeak-ng speaks must depend on nothing but its arguments: every run gets a home and a
// runtime directory of its own, new and empty (its audio library sets itself up there, and
// draws from the C library's random generator when it does), and only voice variants that add
// no breath noise (which espeak-ng draws from that same generator) are used. A run that fails
// stops the generator with the clip, the text and the reason. The clips are made side by side,
// one thread each up to the number of processors, and written in their fixed order: each clip
// depends only on its own text, speaker and seed, so the files are the same as when made one
// after another.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/little_endian.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/sound_synth.h"

namespace {

using datagen::Bytes;
using datagen::Random;
using namespace datagen::synth;

// One byte per sample after to_u8, so this caps a radio call at 64,000 samples, about 6.1 seconds
// at 10,520 samples a second; the instructor's limit allows about 12.2 seconds.
constexpr size_t RADIO_LIMIT = 64000;
constexpr size_t INSTRUCTOR_LIMIT = 128000;

// The speaker picks the espeak-ng voice, pitch and speed in run_espeak, and every speaker but the
// instructor also gets radio_band's filtering and hiss.
enum class Speaker { tower, betty, wingman, instructor };

// file is the output path relative to the generator's directory; text is split into sentences by
// make_clip, so its sentence-ending punctuation decides what can be dropped when a clip runs too
// long.
struct Clip {
    const char* file;
    Speaker speaker;
    const char* text;
};

// The order of this table and of the instructor table sets each clip's seed in write_voice_clips;
// reordering entries changes the hiss and the babble of the clips that move.
const Clip RADIO_CLIPS[] = {
    {"VTAKEOFF.RAW", Speaker::tower, "This is the control tower. You're cleared for take-off."},
    {"VLANDING.RAW", Speaker::tower, "This is the control tower. You're cleared for landing."},
    {"PULLUP.RAW", Speaker::betty, "Warning! Warning!"},
    {"WAYPOINT.RAW", Speaker::betty, "Waypoint."},
    {"VCOMPANY.RAW", Speaker::wingman, "We got company!"},
    {"VALRIGHT.RAW", Speaker::wingman, "Alright! You got 'em!"},
    {"VMONEY.RAW", Speaker::wingman, "Good job! That was right on the money!"},
    {"VGOHOME.RAW", Speaker::wingman, "Let's go home."},
    {"VSTOP.RAW", Speaker::wingman, "Stop shooting at me!"},
    {"VWHOSIDE.RAW", Speaker::wingman, "Whose side are you on!"},
    {"VGETYOU.RAW", Speaker::wingman, "I'll get you for this!"},
    {"VBOOMARG.RAW", Speaker::wingman, "Boom! Aaaaarrrrgh!"},
    {"VEJECT.RAW", Speaker::wingman, "Eject! Eject! Eject!"},
    {"VCHECK.RAW", Speaker::wingman, "Check six!"},
    {"VHELP.RAW", Speaker::wingman, "Somebody help me get this bogey off my tail!"},
    {"ALTITUDE.RAW", Speaker::betty, "Altitude! Altitude!"},
};

// The instructor's clips, in clip-id order (FI001 .. FI025, FI026A/B, FI027, FI028,
// FI029A/B, FI030 .. FI074): the spoken form of each lesson's box or hint.
const Clip INSTRUCTOR_CLIPS[] = {
    {"FI001.RAW", Speaker::instructor, "Nice work!"},
    {"FI002.RAW", Speaker::instructor, "Now that wasn't too hard, was it?"},
    {"FI003.RAW", Speaker::instructor,
     "The AGM eighty-eight A locks on to any target that emits radar energy. It is useful against ground radar "
     "and SAM sites."},
    {"FI004.RAW", Speaker::instructor,
     "You have selected the AGM sixty-five F Maverick missile. It has an infrared imaging system in its nose."},
    {"FI005.RAW", Speaker::instructor,
     "You've selected your rocket launcher. Rockets are like unguided missiles. Deliver them slow, low, and in "
     "a shallow dive."},
    {"FI006.RAW", Speaker::instructor,
     "You have selected the MK eighty series general purpose bomb. Put the impact area designator right on top "
     "of the target."},
    {"FI007.RAW", Speaker::instructor,
     "You have selected the AIM nine M Sidewinder missile. It locks onto the heat of the bandit's engines, so you "
     "must be behind the enemy."},
    {"FI008.RAW", Speaker::instructor,
     "You have selected the AIM seven M Sparrow missile. It relies on your radar, so keep facing the target "
     "until the missile hits."},
    {"FI009.RAW", Speaker::instructor,
     "You have selected the M sixty-one gun. Your gun sight is the center of the circle on your HUD. It is "
     "effective up to four thousand feet."},
    {"FI010.RAW", Speaker::instructor,
     "Your automatic targeting system has designated a target. Roll your plane so that the X is near the top "
     "center, then pull back on the stick."},
    {"FI011.RAW", Speaker::instructor,
     "You're flying too fast! An ideal airspeed is six hundred knots. To slow down rapidly, use your air-brake."},
    {"FI012.RAW", Speaker::instructor, "You're gonna hit the ground! Level off and pull back on the stick!"},
    {"FI013.RAW", Speaker::instructor, "Watch your altitude."},
    {"FI014.RAW", Speaker::instructor, "You're stalling! Set maximum throttle, and try to level off!"},
    {"FI015.RAW", Speaker::instructor, "Keep your speed up."},
    {"FI016.RAW", Speaker::instructor, "Press K to release your wheel brake."},
    {"FI017.RAW", Speaker::instructor, "Hold her steady on the runway."},
    {"FI018.RAW", Speaker::instructor, "Increase your throttle to one hundred percent afterburner."},
    {"FI019.RAW", Speaker::instructor, "Keep rolling."},
    {"FI020.RAW", Speaker::instructor,
     "When you are traveling at one hundred and eighty knots, pitch your plane up to about five degrees."},
    {"FI021.RAW", Speaker::instructor, "You are traveling too fast. Pull back on the stick!"},
    {"FI022.RAW", Speaker::instructor, "Retract your landing gear by pressing G."},
    {"FI023.RAW", Speaker::instructor, "Raise your flaps by pressing F."},
    {"FI024.RAW", Speaker::instructor, "So far, so good!"},
    {"FI025.RAW", Speaker::instructor,
     "So far, so good! The last part of the take-off procedure is to climb to a target altitude. Pitch up to "
     "twenty-five degrees to begin your climb."},
    {"FI026A.RAW", Speaker::instructor, "Keep climbing."},
    {"FI026B.RAW", Speaker::instructor, "Level off at your target altitude."},
    {"FI027.RAW", Speaker::instructor, "You've reached your target altitude. Time to level off."},
    {"FI028.RAW", Speaker::instructor,
     "You've successfully completed the standard takeoff procedure! Now you should follow your waypoints."},
    {"FI029A.RAW", Speaker::instructor, "Follow your waypoints."},
    {"FI029B.RAW", Speaker::instructor, "Check your heading."},
    {"FI030.RAW", Speaker::instructor, "Stay with it."},
    {"FI031.RAW", Speaker::instructor, "Keep your eyes open."},
    {"FI032.RAW", Speaker::instructor, "Select an air to air weapon for the bandit by pressing the right bracket key."},
    {"FI033.RAW", Speaker::instructor, "Press the right bracket key until you have selected the AIM seven M."},
    {"FI034.RAW", Speaker::instructor, "Press the right bracket key until you have selected the AIM nine M."},
    {"FI035.RAW", Speaker::instructor, "Press the right bracket key until you have selected the gun."},
    {"FI036.RAW", Speaker::instructor, "Stay on his tail."},
    {"FI037.RAW", Speaker::instructor,
     "Good. The bandit is in sight and you've got an air to air weapon armed and ready! Fire with the spacebar."},
    {"FI038.RAW", Speaker::instructor, "Maneuver your plane using the target directional marker."},
    {"FI039.RAW", Speaker::instructor, "You have a missile lock! Shoot!"},
    {"FI040.RAW", Speaker::instructor, "Try to obtain a lock by flying into weapon parameters."},
    {"FI041.RAW", Speaker::instructor, "You're in range. Take a shot when he's in your gun sight."},
    {"FI042.RAW", Speaker::instructor, "You're not in range. You must get closer to the bandit."},
    {"FI043.RAW", Speaker::instructor,
     "The target has been destroyed and your mission is complete! The remaining waypoints will lead you to your "
     "airfield."},
    {"FI044.RAW", Speaker::instructor,
     "Select an air to ground weapon for the target by pressing the left bracket key."},
    {"FI045.RAW", Speaker::instructor, "Line up on the target."},
    {"FI046.RAW", Speaker::instructor,
     "Good. Your target is in sight and you've got an air to ground weapon armed and ready! Fire with the "
     "spacebar."},
    {"FI047.RAW", Speaker::instructor, "Steady."},
    {"FI048.RAW", Speaker::instructor, "You have a lock! Shoot!"},
    {"FI049.RAW", Speaker::instructor, "Fly into weapon parameters to get a lock."},
    {"FI050.RAW", Speaker::instructor,
     "Remember: slow and shallow. Two hundred and fifty knots and about a fifteen degree dive."},
    {"FI051.RAW", Speaker::instructor, "Pull out of your dive."},
    {"FI052.RAW", Speaker::instructor, "Press the slash key to select your ILS."},
    {"FI053.RAW", Speaker::instructor, "Good."},
    {"FI054.RAW", Speaker::instructor,
     "You've selected your ILS. When the deviation bars form a cross, you are in line with the runway. Keep a "
     "close eye on your airspeed!"},
    {"FI055.RAW", Speaker::instructor, "Make sure that you lower your landing gear with G and your flaps with F!"},
    {"FI056.RAW", Speaker::instructor,
     "Your airspeed should be one hundred and sixty-five knots and your pitch about five degrees."},
    {"FI057.RAW", Speaker::instructor, "Easy now."},
    {"FI058.RAW", Speaker::instructor, "Gently."},
    {"FI059.RAW", Speaker::instructor,
     "You didn't crash because invincibility is on. If you were not invincible, you would have crashed. Here's "
     "why."},
    {"FI060.RAW", Speaker::instructor, "Not bad."},
    {"FI061.RAW", Speaker::instructor, "Try again."},
    {"FI062.RAW", Speaker::instructor, "Perfect! I think you've graduated from beginner mode!"},
    {"FI063.RAW", Speaker::instructor, "Slow down! Watch your airspeed."},
    {"FI064.RAW", Speaker::instructor, "Engage the wheel brake with K and cut the throttle with the number keys."},
    {"FI065.RAW", Speaker::instructor,
     "Your waypoint has just been updated and is a mission waypoint. It's time to complete your mission "
     "objective."},
    {"FI066.RAW", Speaker::instructor,
     "Your waypoint has just been updated and is the home base. Line up with the waypoint and come in for a "
     "landing."},
    {"FI067.RAW", Speaker::instructor,
     "Waypoints are a series of imaginary points that you must fly to in order to follow your flight plan."},
    {"FI068.RAW", Speaker::instructor, "You've reached your current waypoint! Don't drop below your target altitude."},
    {"FI069.RAW", Speaker::instructor, "Keep it up."},
    {"FI070.RAW", Speaker::instructor, "Looks like there are some bandits in the area!"},
    {"FI071.RAW", Speaker::instructor, "Looks like there is a bandit in the area!"},
    {"FI072.RAW", Speaker::instructor, "Heads up."},
    {"FI073.RAW", Speaker::instructor, "Well done."},
    {"FI074.RAW", Speaker::instructor, "That's all for now."},
};

// An instructor clip, so it gets no radio band and the larger limit, but it is written at the top
// of the directory rather than under voice/.
const Clip TAKEOFF_CLIP = {"takeoff.raw", Speaker::instructor, "Ready for take-off."};

// ---- espeak-ng -------------------------------------------------------------------------------

std::string find_espeak()
{
    // Without PATH the search falls back to /usr/bin and /bin.
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    // The loop runs while start is at most the string's length, so the last entry (with no colon
    // after it) is still tried; after it start passes the end and the loop stops.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        std::string candidate = dirs.substr(start, end - start) + "/espeak-ng";
        // Empty entries, as in "a::b" or a trailing colon, have end equal to start and are skipped
        // rather than turned into "/espeak-ng".
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    // An empty result is how write_voice_clips learns that espeak-ng is missing and falls back to
    // babble.
    return "";
}

// A private place for the espeak-ng runs: one directory per run, each with an empty home and
// runtime directory; removed when the clips are made.
struct PrivateDirectories {
    std::string root;
    // make is const and called from several worker threads at once; the atomic counter is what
    // gives each run a distinct directory number.
    mutable std::atomic<size_t> runs{0};
    PrivateDirectories()
    {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset, so the pattern is never a bare "/datagen-espeak-XXXXXX"
        // at the filesystem root.
        std::string pattern = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/datagen-espeak-XXXXXX";
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy rather
        // than the string's own buffer.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) {
            std::fprintf(stderr, "datagen: cannot make a directory for espeak-ng (%s): %s\n", pattern.c_str(),
                         std::strerror(errno));
            std::exit(1);
        }
        root = name.data();
    }
    ~PrivateDirectories()
    {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing; a directory that cannot be
        // removed is left behind silently.
        std::filesystem::remove_all(root, ignored);
    }
    // A new run's home and runtime directory; false with the reason when they cannot be made.
    bool make(std::string* home, std::string* runtime, std::string* why) const
    {
        // The post-increment hands out 0, 1, 2, … once each across all threads, giving directories
        // like root/0 and root/1.
        const std::string dir = root + "/" + std::to_string(runs++);
        *home = dir + "/home";
        *runtime = dir + "/run";
        // dir must be made before home and run inside it; mkdir fails on an existing path, so
        // success means all three are new and empty.
        for (const std::string& d : {dir, *home, *runtime}) {
            if (mkdir(d.c_str(), 0700) != 0) {
                *why = d + ": " + std::strerror(errno);
                return false;
            }
        }
        return true;
    }
};

// Runs espeak-ng with fixed arguments and the text as one argument, in an environment of its
// own (the search path, a new empty home and runtime directory, the C locale); its WAV on
// standard output. false with the reason when it cannot be run or fails.
bool run_espeak(const std::string& program, const PrivateDirectories& dirs, Speaker speaker, const std::string& text,
                Bytes* wav, std::string* why)
{
    // These defaults hold where a case does not override them: the tower keeps speed 165, and a
    // speaker outside the four cases would get all three.
    const char* voice = "en-us";
    const char* pitch = "45";
    const char* speed = "165";
    switch (speaker) {
    case Speaker::tower:
        voice = "en-us+m3";
        pitch = "40";
        break;
    case Speaker::betty:
        voice = "en-us+f4";
        pitch = "55";
        speed = "160";
        break;
    case Speaker::wingman:
        voice = "en-us+m1";
        pitch = "50";
        speed = "175";
        break;
    case Speaker::instructor:
        voice = "en-us+m7";
        pitch = "42";
        speed = "170";
        break;
    }
    std::string home, runtime;
    // make has already filled in why when it fails.
    if (!dirs.make(&home, &runtime, why)) {
        return false;
    }
    const char* path = std::getenv("PATH");
    // The child gets only these four variables, not the parent's environment, so nothing else the
    // caller has set can reach espeak-ng.
    const std::string env_path = std::string("PATH=") + (path != nullptr ? path : "/usr/bin:/bin");
    const std::string env_home = "HOME=" + home;
    const std::string env_runtime = "XDG_RUNTIME_DIR=" + runtime;
    const char* envp[] = {env_path.c_str(), env_home.c_str(), env_runtime.c_str(), "LC_ALL=C", nullptr};
    // The pipe is close-on-exec so that a program started by another thread at the same time
    // does not hold its write end open; the child's standard output is a copy without the flag.
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        *why = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    // "--" ends espeak-ng's options, so a text beginning with a dash is still spoken; the text is
    // a single argument with no shell in between, so quotes and apostrophes reach it unchanged.
    const char* argv[] = {program.c_str(), "--stdout", "-v",         voice,  "-p", pitch, "-s",
                          speed,           "--",       text.c_str(), nullptr};
    pid_t child = 0;
    // posix_spawn reports failure through its return value rather than errno, which is why the
    // reason below uses spawned.
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, const_cast<char* const*>(argv),
                              const_cast<char* const*>(envp));
    posix_spawn_file_actions_destroy(&actions);
    // On a failed spawn both pipe ends are closed here, since no child will use them.
    if (spawned != 0) {
        close(pipe_fds[0]);
        close(pipe_fds[1]);
        *why = program + ": " + std::strerror(spawned);
        return false;
    }
    // The parent must drop its write end, or read would never see end-of-file and the loop below
    // would wait for ever after espeak-ng exits.
    close(pipe_fds[1]);
    wav->clear();
    // This 64 KiB buffer is on the stack of whichever worker thread runs the clip.
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero is end-of-file; any other read error also ends reading, and the exit status and
        // size checks below decide the outcome.
        if (n <= 0) {
            break;
        }
        wav->insert(wav->end(), buffer, buffer + n);
    }
    close(pipe_fds[0]);
    int status = 0;
    // The child is always reaped, retrying when a signal interrupts the wait, before its status is
    // examined.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        *why = program + " was ended by signal " + std::to_string(WTERMSIG(status));
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *why = program + " exited with status " + std::to_string(WEXITSTATUS(status));
        return false;
    }
    // 44 bytes is the size of a plain WAV header, so output no longer than that carries no
    // samples.
    if (wav->size() <= 44) {
        *why = program + " wrote no sound";
        return false;
    }
    return true;
}

// The mono 16-bit samples of a WAV and its rate.
bool decode_wav(const Bytes& wav, Wave* out, double* rate)
{
    // A RIFF file starts with "RIFF", a 4-byte size and "WAVE"; anything shorter than those 12
    // bytes is rejected before any chunk is read.
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 || std::memcmp(wav.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    // Each chunk after the header is a 4-byte id and a little-endian 4-byte length, then its data.
    size_t pos = 12;
    int channels = 0;
    int bits = 0;
    while (pos + 8 <= wav.size()) {
        uint32_t length = load_le_u32(wav.data(), pos + 4);
        // In the fmt chunk, channels sit 10 bytes from the chunk's start, the rate 12 and bits per
        // sample 22; the pos + 24 check keeps those reads inside the buffer.
        if (std::memcmp(wav.data() + pos, "fmt ", 4) == 0 && pos + 24 <= wav.size()) {
            channels = load_le_u16(wav.data(), pos + 10);
            *rate = load_le_u32(wav.data(), pos + 12);
            bits = load_le_u16(wav.data(), pos + 22);
        } else if (std::memcmp(wav.data() + pos, "data", 4) == 0) {
            // fmt must come before data: if data is met first, channels is still 0 and the WAV is
            // refused, as is anything other than 16-bit mono.
            if (channels != 1 || bits != 16 || *rate <= 0) {
                return false;
            }
            size_t start = pos + 8;
            size_t end = wav.size();   // streamed output leaves the size open
            // A declared length larger than what is left, such as a placeholder in streamed
            // output, leaves end at the buffer's end; a smaller one is honoured.
            if (length < end - start) {
                end = start + length;
            }
            out->clear();
            // A trailing odd byte is dropped, since i + 1 must still be inside the data.
            for (size_t i = start; i + 1 < end; i += 2) {
                int16_t s = load_le_s16(wav.data(), i);
                // Dividing by 32768 maps −32768..32767 onto −1 up to just under 1.
                out->push_back(static_cast<float>(s) / 32768.0f);
            }
            return !out->empty();
        }
        // Chunks are padded to an even length: a chunk with length 5 is followed by the next
        // header 14 bytes on.
        pos += 8 + length + (length & 1);
    }
    return false;
}

// Low-pass (windowed sinc) and linear resampling to the clip rate.
Wave resample(const Wave& in, double rate)
{
    // 31 taps put the filter's centre at index 15, so the filter adds no delay once the index is
    // shifted back below.
    const int taps = 31;
    // The cut-off is in cycles per input sample: 4,700 Hz is below half the clip rate (5,260 Hz),
    // so little above the new Nyquist frequency survives; at 22,050 Hz input it is about 0.213.
    const double cutoff = 4700.0 / rate;
    std::vector<double> h(taps);
    double sum = 0.0;
    for (int i = 0; i < taps; ++i) {
        double x = i - (taps - 1) / 2.0;
        // 2 × cutoff is the limit of the sinc expression as x goes to 0, avoiding a division by
        // zero at the centre tap.
        double sinc = x == 0.0 ? 2.0 * cutoff : std::sin(2.0 * PI * cutoff * x) / (PI * x);
        // A Hamming window, tapering the truncated sinc to reduce ripple.
        double window = 0.54 - 0.46 * std::cos(2.0 * PI * i / (taps - 1));
        h[i] = sinc * window;
        sum += h[i];
    }
    Wave filtered(in.size());
    for (size_t n = 0; n < in.size(); ++n) {
        double acc = 0.0;
        for (int i = 0; i < taps; ++i) {
            // Taps that fall before the first or after the last input sample are skipped, which
            // treats the signal as zero outside the buffer.
            long k = static_cast<long>(n) + i - (taps - 1) / 2;
            if (k >= 0 && k < static_cast<long>(in.size())) {
                acc += h[i] * in[static_cast<size_t>(k)];
            }
        }
        // Dividing by the sum of the taps gives the filter a gain of exactly 1 for a constant
        // signal.
        filtered[n] = static_cast<float>(acc / sum);
    }
    // The length is truncated: one second at 22,050 Hz (22,050 samples) becomes exactly 10,520.
    size_t count = static_cast<size_t>(static_cast<double>(in.size()) * CLIP_RATE / rate);
    Wave out(count);
    for (size_t i = 0; i < count; ++i) {
        // x is the output sample's position in input samples; with 22,050 Hz input, i = 1 gives x
        // ≈ 2.096, so a = 2 and f ≈ 0.096.
        double x = static_cast<double>(i) * rate / CLIP_RATE;
        size_t a = static_cast<size_t>(x);
        double f = x - static_cast<double>(a);
        // Both indices are clamped to the last sample; this relies on a non-empty input, which
        // decode_wav guarantees when it succeeds.
        float va = filtered[std::min(a, filtered.size() - 1)];
        float vb = filtered[std::min(a + 1, filtered.size() - 1)];
        out[i] = static_cast<float>(va + (vb - va) * f);
    }
    return out;
}

// Cuts leading and trailing silence, keeping a short margin.
Wave trim(const Wave& w)
{
    size_t first = 0;
    size_t last = w.size();
    // Samples under 1% of full scale count as silence.
    while (first < w.size() && std::fabs(w[first]) < 0.01f) {
        ++first;
    }
    while (last > first && std::fabs(w[last - 1]) < 0.01f) {
        --last;
    }
    // The margin is 526 samples at the clip rate, which is why trim runs after resample.
    size_t margin = static_cast<size_t>(0.05 * CLIP_RATE);
    // An all-silent buffer leaves first at the end and last unmoved, so the result is its final
    // 526 samples (or all of it when shorter).
    first = first > margin ? first - margin : 0;
    last = std::min(w.size(), last + margin);
    return Wave(w.begin() + static_cast<long>(first), w.begin() + static_cast<long>(last));
}

// A radio's narrow band and a little hiss.
void radio_band(Wave& w, uint32_t seed)
{
    // Two one-pole filters make a gentle band of roughly 350 to 2,800 Hz.
    high_pass(w, 350.0);
    low_pass(w, 2800.0);
    // Normalising to full scale first makes the tanh drive below the same for every clip, whatever
    // level espeak-ng or the babble produced.
    normalise(w, 1.0f);
    Random r(seed);
    for (float& s : w) {
        // tanh(1.6) ≈ 0.92 softens the peaks; the hiss is at most 0.02 and comes from the clip's
        // seed, so it is the same on every run; make_clip rescales the result afterwards.
        s = std::tanh(1.6f * s) + 0.02f * noise(r);
    }
}

// ---- the stand-in without espeak-ng --------------------------------------------------------

Wave babble(const std::string& text, uint32_t seed)
{
    Random r(seed);
    // Length grows with the text: "Waypoint." (9 characters) lasts 0.858 s, 9,026 samples.
    double seconds = 0.3 + 0.062 * static_cast<double>(text.size());
    int n = samples_for(seconds);
    Wave w(n);
    double phase = 0.0;
    double syllable = 0.18;
    for (int i = 0; i < n; ++i) {
        // Time is cut into 0.18 s syllables: k counts them and in_syllable runs from 0 to 1 within
        // each.
        double t = i / CLIP_RATE;
        int k = static_cast<int>(t / syllable);
        double in_syllable = std::fmod(t, syllable) / syllable;
        // Pitch stays between 85 and 135 Hz, changing from syllable to syllable; the seed shifts
        // the pattern so clips differ.
        double pitch = 110.0 + 25.0 * std::sin(k * 1.7 + seed % 7);
        // Phase is accumulated in cycles rather than computed from t, so a pitch change at a
        // syllable boundary causes no jump in the waveform.
        phase += pitch / CLIP_RATE;
        // The half-sine envelope falls to zero at each syllable's edges, separating the syllables.
        double env = std::sin(PI * in_syllable);
        double formant = 500.0 + 300.0 * std::sin(k * 2.3);
        float voiced = 0.0f;
        // Twelve harmonics reach at most 12 × 135 = 1,620 Hz, well under the clip rate's Nyquist
        // frequency; each is weighted by a bump around the syllable's formant (200 to 800 Hz) plus
        // a weaker fixed one at 1,500 Hz.
        for (int h = 1; h <= 12; ++h) {
            double f = h * pitch;
            double gain =
                std::exp(-std::pow((f - formant) / 350.0, 2.0)) + 0.4 * std::exp(-std::pow((f - 1500.0) / 500.0, 2.0));
            voiced += static_cast<float>(gain * std::sin(2.0 * PI * h * phase));
        }
        w[i] = static_cast<float>(env) * (voiced + 0.05f * noise(r));
    }
    return w;
}

// ---- clips ----------------------------------------------------------------------------------

std::vector<std::string> sentences(const std::string& text)
{
    std::vector<std::string> out;
    std::string current;
    for (size_t i = 0; i < text.size(); ++i) {
        current += text[i];
        // A sentence ends at ., ! or ? only when a space or the end of the text follows, so
        // "Warning! Warning!" gives "Warning!" and "Warning!".
        bool end = (text[i] == '.' || text[i] == '!' || text[i] == '?') && (i + 1 == text.size() || text[i + 1] == ' ');
        if (end) {
            out.push_back(current);
            current.clear();
            // Skips the space after the mark so the next sentence does not start with it.
            if (i + 1 < text.size()) {
                ++i;
            }
        }
    }
    // Text after the last mark, or a text with no mark at all, becomes the final part.
    if (!current.empty()) {
        out.push_back(current);
    }
    return out;
}

// The clip, spoken by espeak-ng when `espeak` names it (else the babble); empty with the reason
// when espeak-ng fails.
Bytes make_clip(const std::string& espeak, const PrivateDirectories* dirs, const Clip& clip, size_t limit,
                uint32_t seed, std::string* why)
{
    std::vector<std::string> parts = sentences(clip.text);
    // The whole text is tried first; each round drops the last sentence. The round with one
    // sentence always returns, cut to the limit if needed, so the loop does not run down to zero.
    for (size_t keep = parts.size(); keep >= 1; --keep) {
        std::string text;
        for (size_t i = 0; i < keep; ++i) {
            text += (i > 0 ? " " : "") + parts[i];
        }
        Wave w;
        if (!espeak.empty()) {
            Bytes wav;
            double rate = 0.0;
            // why is already set by run_espeak; the caller tells failure by why being non-empty,
            // not by the empty result.
            if (!run_espeak(espeak, *dirs, clip.speaker, text, &wav, why)) {
                return {};
            }
            if (!decode_wav(wav, &w, &rate)) {
                *why = espeak + " wrote no 16-bit mono WAV";
                return {};
            }
            // Resampling comes before trim so that trim's margin and the size check below are in
            // clip-rate samples.
            w = trim(resample(w, rate));
        } else {
            w = babble(text, seed);
        }
        if (clip.speaker != Speaker::instructor) {
            radio_band(w, seed);
        }
        // Below full scale: calls play over the engine, music and explosions in the mixer.
        normalise(w, 0.40f);
        // w.size() is compared with a byte limit because to_u8 writes one byte per sample; e.g. a
        // three-sentence text giving 70,000 samples against 64,000 is retried with two sentences.
        if (w.size() <= limit || keep == 1) {
            if (w.size() > limit) {
                w.resize(limit);
            }
            // With a peak of 0.40 the bytes stay between 77 and 179 around the 128 midpoint.
            return to_u8(w);
        }
    }
    return {};
}

// clip points into the static tables, so it stays valid for the whole run; file already includes
// any voice/ prefix.
struct Job {
    std::string file;
    const Clip* clip;
    size_t limit;
    uint32_t seed;
};

void write_voice_clips(const std::string& dir)
{
    std::string espeak = find_espeak();
    if (espeak.empty()) {
        std::fprintf(stderr, "datagen: espeak-ng not found, speech clips are synthetic stand-ins\n");
    }
    std::vector<Job> jobs;
    // Seeds are handed out in the jobs' fixed order: the 16 radio calls first, then the
    // instructor's clips, and takeoff.raw last.
    uint32_t seed = 0x70CEu;
    for (const Clip& clip : RADIO_CLIPS) {
        jobs.push_back({clip.file, &clip, RADIO_LIMIT, seed++});
    }
    for (const Clip& clip : INSTRUCTOR_CLIPS) {
        jobs.push_back({std::string("voice/") + clip.file, &clip, INSTRUCTOR_LIMIT, seed++});
    }
    jobs.push_back({TAKEOFF_CLIP.file, &TAKEOFF_CLIP, INSTRUCTOR_LIMIT, seed++});

    // Each worker writes only the slots of the indices it takes, so the results need no lock and
    // are read only after every thread is joined.
    std::vector<Bytes> made(jobs.size());
    std::vector<std::string> failures(jobs.size());
    {
        // The block ends after the join, so the temporary directories are removed before any
        // failure exits the program and before any file is written.
        PrivateDirectories dirs;
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic post-increment hands each index to exactly one thread; a thread stops
            // once it draws an index past the last job.
            for (size_t i = next++; i < jobs.size(); i = next++) {
                made[i] = make_clip(espeak, &dirs, *jobs[i].clip, jobs[i].limit, jobs[i].seed, &failures[i]);
            }
        };
        // hardware_concurrency may return 0, hence the floor of 1; there are never more workers
        // than jobs, and the calling thread is one of them, so count − 1 threads are started.
        size_t count = std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), jobs.size()));
        std::vector<std::thread> workers;
        for (size_t i = 1; i < count; ++i) {
            workers.emplace_back(work);
        }
        work();
        for (std::thread& worker : workers) {
            worker.join();
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Failures are checked in job order, so the first failing clip in table order is reported,
        // and the program stops before writing any clip.
        if (!failures[i].empty()) {
            std::fprintf(stderr, "datagen: espeak-ng could not speak %s (\"%s\"): %s\n", jobs[i].file.c_str(),
                         jobs[i].clip->text, failures[i].c_str());
            std::exit(1);
        }
    }

    // The result is not checked, so an existing voice directory is fine; write_file relies on it
    // being there for the instructor's clips.
    mkdir((dir + "/voice").c_str(), 0755);
    for (size_t i = 0; i < jobs.size(); ++i) {
        // Files are written in the jobs' fixed order, whatever order the threads finished in.
        datagen::write_file(dir, jobs[i].file, made[i]);
    }
}

}   // namespace

DATAGEN_MODULE("sound_voice", write_voice_clips);
