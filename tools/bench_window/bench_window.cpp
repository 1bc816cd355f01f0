// The game's processor cost in a window, screen by screen: bench_window [GAME_DIR [PICTURE_DIR]].
// Starts a virtual X display (Xvfb) of a common desktop's size, runs the game directory's qz in
// it from a scratch copy of that directory, and works it with xdotool as a player does, walking
// every screen that waits for the player: the pilot screens, the main menu and each screen it
// opens, a flight (the aircraft rolling down the runway, so that every frame differs), an
// instructor's "Press any key..." box, a paused flight, the in-flight menu and its option menus,
// the replay panel paused at the start and at the end of the flight, and the debriefing. It
// leaves each screen alone for a while and prints the processor time all of the game's threads
// used meanwhile as a share of one core, one line a screen:
//   main menu: cpu P % of one core
// The walk is made twice: without a joystick, then with one attached (QZ_VIRTUAL_JOYSTICK=1 makes
// qz attach SDL's virtual joystick), its lines marked "with a joystick"; the second walk also
// visits the joystick calibration. With a PICTURE_DIR, the display at the end of each stretch
// goes there as NAME.png, to see that the stretch measured what it names. Not a test: the
// figures depend on the machine and on what else it runs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/big_endian.h"
#include "platform/little_endian.h"
#include "platform/png_writer.h"

namespace {

constexpr double MEASURE_SECONDS = 10.0;
const char* const SCREEN_SIZE = "1920x1080x24";
constexpr int PICTURE_WIDTH = 320, PICTURE_HEIGHT = 240;

std::string scratch_dir;
pid_t xvfb_pid = -1;
pid_t game_pid = -1;

void sleep_seconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

void stop(pid_t& pid)
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
    }
}

void clean_up()
{
    stop(game_pid);
    stop(xvfb_pid);
    if (!scratch_dir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch_dir, ignored);
        scratch_dir.clear();
    }
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_window: %s\n", what.c_str());
    if (!scratch_dir.empty()) {
        std::ifstream log(scratch_dir + "/qz.log");
        const std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        if (!said.empty()) {
            std::fprintf(stderr, "bench_window: qz said:\n%s", said.c_str());
        }
    }
    clean_up();
    std::exit(1);
}

// Starts a program found on the PATH with its arguments as given (no shell), in a directory,
// with variables added to the environment; its standard output goes to out_fd and its errors to
// err_fd (-1: kept); keep_fd stays open in it.
pid_t start(const std::vector<std::string>& args, const std::string& dir, const std::vector<std::string>& env,
            int out_fd, int keep_fd = -1, int err_fd = -1)
{
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null_in = open("/dev/null", O_RDONLY);
        if (null_in >= 0) {
            dup2(null_in, 0);
        }
        if (out_fd >= 0) {
            dup2(out_fd, 1);
        }
        if (err_fd >= 0) {
            dup2(err_fd, 2);
        }
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keep_fd) {
                close(fd);
            }
        }
        if (!dir.empty() && chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        for (const std::string& e : env) {
            const size_t eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        fail("cannot start " + args[0] + ": " + std::strerror(errno));
    }
    return pid;
}

// Runs a program to its end within a time limit; its standard output, or nothing after a
// failure.
bool run(const std::vector<std::string>& args, const std::vector<std::string>& env, double limit_seconds,
         std::string* output = nullptr)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    pid_t pid = start(args, "", env, fds[1]);
    close(fds[1]);
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_seconds);
    int status = 0;
    bool exited = false;
    while (!exited) {
        char buffer[256];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
            text.append(buffer, static_cast<size_t>(n));
        }
        exited = waitpid(pid, &status, WNOHANG) == pid;
        if (!exited) {
            if (std::chrono::steady_clock::now() > end) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                close(fds[0]);
                return false;
            }
            sleep_seconds(0.02);
        }
    }
    close(fds[0]);
    if (output != nullptr) {
        *output = text;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<std::string> display_env;

void xdotool(const std::vector<std::string>& args, std::string* output = nullptr)
{
    std::vector<std::string> all = {"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    if (!run(all, display_env, 10, output)) {
        fail("xdotool " + args[0] + " failed");
    }
}

// A key held as long as a person holds it, so that every screen sees it, then time for the
// screen it opens to come up.
void press(const std::string& key, double then_seconds = 2.0)
{
    xdotool({"keydown", key});
    sleep_seconds(0.15);
    xdotool({"keyup", key});
    sleep_seconds(then_seconds);
}

// The game's window and where its 320 × 240 picture lies in it: scaled by a whole factor and
// centred.
struct Window {
    std::string id;
    int scale = 1, left = 0, top = 0;
};
Window window;

// A click of the left button on the picture's pixel (x, y).
void click(int x, int y, double then_seconds = 2.0)
{
    const int wx = window.left + x * window.scale + window.scale / 2;
    const int wy = window.top + y * window.scale + window.scale / 2;
    xdotool({"mousemove", "--window", window.id, std::to_string(wx), std::to_string(wy)});
    sleep_seconds(0.15);
    xdotool({"mousedown", "1"});
    sleep_seconds(0.15);
    xdotool({"mouseup", "1"});
    sleep_seconds(then_seconds);
}

// Processor time of every thread of a process so far, in seconds.
double process_cpu_seconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        fail("the game is gone");
    }
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size()) {
        size_t space = stat.find(' ', at);
        if (space == std::string::npos) {
            space = stat.size();
        }
        fields.push_back(stat.substr(at, space - at));
        at = space + 1;
    }
    // utime and stime, fields 14 and 15 of the whole line (11 and 12 after the name).
    if (fields.size() < 13) {
        fail("cannot read the game's processor time");
    }
    const double ticks = std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The game's share of one core over the next stretch of wall time.
double measure_cpu_percent()
{
    const double cpu_before = process_cpu_seconds(game_pid);
    const auto wall_before = std::chrono::steady_clock::now();
    sleep_seconds(MEASURE_SECONDS);
    const double cpu = process_cpu_seconds(game_pid) - cpu_before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count();
    int status = 0;
    if (waitpid(game_pid, &status, WNOHANG) == game_pid) {
        game_pid = -1;
        fail("the game ended during the measurement");
    }
    return 100.0 * cpu / wall;
}

// The virtual display's frame buffer (an XWD file of 32-bit true colour) as a PNG file.
void save_picture(const std::string& picture_dir, const std::string& name)
{
    if (picture_dir.empty()) {
        return;
    }
    std::ifstream in(scratch_dir + "/display/Xvfb_screen0", std::ios::binary);
    std::vector<uint8_t> xwd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (xwd.size() < 100) {
        fail("no picture of the display");
    }
    // The file's header is big-endian; its pixels are in the order the header names.
    const uint8_t* head = xwd.data();
    const uint32_t header = load_be_u32(head, 0), width = load_be_u32(head, 16), height = load_be_u32(head, 20);
    const uint32_t byte_order = load_be_u32(head, 28), bits = load_be_u32(head, 44), line = load_be_u32(head, 48);
    const uint32_t masks[3] = {load_be_u32(head, 56), load_be_u32(head, 60), load_be_u32(head, 64)};
    const uint32_t colours = load_be_u32(head, 76);
    const size_t pixels = size_t(header) + size_t(colours) * 12;
    if (bits != 32 || width == 0 || height == 0 || width > 8192 || height > 8192 ||
        xwd.size() < pixels + size_t(line) * height || line < width * 4) {
        fail("the display's picture is not 32-bit true colour");
    }
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = pixels + size_t(y) * line + size_t(x) * 4;
            const uint32_t v = byte_order == 0 ? load_le_u32(head, at) : load_be_u32(head, at);
            for (int c = 0; c < 3; ++c) {
                uint32_t m = masks[c], shift = 0;
                while (m != 0 && (m & 1) == 0) {
                    m >>= 1;
                    ++shift;
                }
                rgb[(size_t(y) * width + x) * 3 + size_t(c)] = static_cast<uint8_t>((v & masks[c]) >> shift);
            }
        }
    }
    const std::string path = picture_dir + "/" + name;
    if (!write_png_rgb(path.c_str(), rgb.data(), int(width), int(height))) {
        fail("cannot write " + path);
    }
}

// One walk: its pictures' directory and whether the game has a joystick.
struct Walk {
    std::string picture_dir;
    bool joystick = false;
};

// Leaves the screen shown alone for a stretch and prints its cost.
void screen(const Walk& walk, const std::string& name)
{
    const double cpu = measure_cpu_percent();
    std::string file;
    for (char c : name) {
        file += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    }
    save_picture(walk.picture_dir, file + (walk.joystick ? "_joystick.png" : ".png"));
    std::printf("%s%s: cpu %.1f %% of one core\n", name.c_str(), walk.joystick ? ", with a joystick" : "", cpu);
    std::fflush(stdout);
}

// Starts the display and the game in a fresh scratch copy of the game directory.
void start_game(const std::string& game_dir, bool joystick)
{
    char pattern[] = "/tmp/bench_window_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::fprintf(stderr, "bench_window: cannot make a scratch directory: %s\n", std::strerror(errno));
        std::exit(1);
    }
    scratch_dir = pattern;
    const std::string game = scratch_dir + "/game";
    std::error_code error;
    std::filesystem::copy(game_dir, game, std::filesystem::copy_options::recursive, error);
    std::filesystem::create_directory(scratch_dir + "/display", error);
    if (error) {
        fail("cannot copy " + game_dir + ": " + error.message());
    }
    {
        // Digital sound configured, as the sound set-up writes it.
        std::ofstream drivers(game + "/DRIVERS.CFG", std::ios::binary);
        const char digital[8] = {2, 0, 0, 0, 1, 0, 0, 0};
        drivers.write(digital, sizeof digital);
        if (!drivers) {
            fail("cannot write DRIVERS.CFG");
        }
    }

    // The display: Xvfb picks a free number and writes it down the pipe when it is ready.
    int fds[2];
    if (pipe(fds) != 0) {
        fail("no pipe");
    }
    xvfb_pid = start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", SCREEN_SIZE, "-nolisten", "tcp",
                      "-fbdir", scratch_dir + "/display"},
                     "", {}, -1, fds[1]);
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        fail("Xvfb did not start (scripts/deps.sh installs it)");
    }
    display_env = {"DISPLAY=:" + number};

    std::vector<std::string> game_env = display_env;
    game_env.push_back("QZ_HOST=sdl");
    if (joystick) {
        game_env.push_back("QZ_VIRTUAL_JOYSTICK=1");
    }
    const int log = open((scratch_dir + "/qz.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    game_pid = start({"./qz"}, game, game_env, log, -1, log);
    if (log >= 0) {
        close(log);
    }
    std::string found;
    if (!run({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^QZ$"}, display_env, 30, &found) ||
        found.empty()) {
        fail("the game's window did not appear");
    }
    window.id = found.substr(0, found.find('\n'));
    xdotool({"windowfocus", "--sync", window.id});
    std::string geometry;
    xdotool({"getwindowgeometry", "--shell", window.id}, &geometry);
    int width = 0, height = 0;
    for (size_t at = 0; at < geometry.size();) {
        const size_t end = geometry.find('\n', at);
        const std::string line = geometry.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("WIDTH=", 0) == 0) {
            width = std::atoi(line.c_str() + 6);
        } else if (line.rfind("HEIGHT=", 0) == 0) {
            height = std::atoi(line.c_str() + 7);
        }
        at = end == std::string::npos ? geometry.size() : end + 1;
    }
    window.scale = std::max(1, std::min(width / PICTURE_WIDTH, height / PICTURE_HEIGHT));
    window.left = (width - PICTURE_WIDTH * window.scale) / 2;
    window.top = (height - PICTURE_HEIGHT * window.scale) / 2;
}

void walk_the_screens(const std::string& game_dir, const Walk& walk)
{
    start_game(game_dir, walk.joystick);
    sleep_seconds(1.0);
    press("space");   // past the intro
    screen(walk, "pilot screen");
    press("c");   // a new pilot: which slot
    screen(walk, "pilot screen, new pilot's slot");
    press("4");
    screen(walk, "pilot screen, replace the pilot");
    press("y");
    screen(walk, "pilot screen, call sign");
    press("Escape");   // no call sign: the pilot stays as he was
    press("1", 3.0);
    screen(walk, "main menu");

    const struct {
        const char* key;
        const char* name;
        const char* leave;
    } menu_screens[] = {
        {"t", "training missions", "Escape"}, {"c", "combat missions", "Escape"}, {"m", "create mission", "Escape"},
        {"f", "free flight", "Escape"},       {"n", "options", "Escape"},         {"h", "pilot records", "space"},
        {"e", "information", "space"},
    };
    for (const auto& s : menu_screens) {
        press(s.key);
        screen(walk, s.name);
        press(s.leave, 3.0);
    }
    if (walk.joystick) {
        press("n");
        press("2");   // a two-button joystick
        press("l");   // calibrate now
        screen(walk, "joystick calibration");
        press("Escape");   // no calibration of the stick
        press("Escape", 3.0);
    }

    press("t");        // the training missions
    press("Return");   // the first
    sleep_seconds(4.0);
    press("k", 0.2);   // the wheel brake off
    press("5");        // 50 % throttle
    screen(walk, "flight");
    press("grave", 0.2);     // idle
    press("k", 0.2);         // the brake on
    press("bracketright");   // the gun: the instructor explains it
    screen(walk, "instructor's box");
    press("space");
    press("p", 1.0);
    screen(walk, "paused flight");
    press("p", 1.0);
    press("Escape");
    screen(walk, "in-flight menu");
    const struct {
        const char* key;
        const char* name;
    } option_menus[] = {{"v", "visual options"}, {"t", "training options"}, {"s", "sound options"}};
    for (const auto& m : option_menus) {
        press(m.key);
        screen(walk, m.name);
        press("Escape");
    }
    press("e");        // save the flight
    press("w", 4.0);   // and replay it: paused at its start
    screen(walk, "replay panel, paused");
    click(174, 199);   // to the end
    screen(walk, "replay panel, at the end");
    click(18, 230, 4.0);   // exit
    press("l", 5.0);       // end the flight: a lesson has no debriefing

    press("c");             // the combat missions
    press("Return", 3.0);   // the first, after its take-off movie
    press("space", 6.0);
    press("Escape");
    press("l", 5.0);   // end the flight
    screen(walk, "debriefing");
    clean_up();
}

}   // namespace

int main(int argc, char** argv)
{
    const std::string game_dir = argc > 1 ? argv[1] : QZ_GAME_DIR;
    const std::string picture_dir = argc > 2 ? argv[2] : "";
    signal(SIGINT, [](int) {
        clean_up();
        _exit(1);
    });
    walk_the_screens(game_dir, Walk{picture_dir, false});
    walk_the_screens(game_dir, Walk{picture_dir, true});
    return 0;
}
