// qz from start-up to the menu and back out, run headless in a scratch copy of the game
// directory: the title, the pilot and mission screens, one menu-to-flight cycle, a clean
// exit, and the fatal exits of the start-up with their exact texts.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"
#include "tests/platform/save_faults.h"
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef QZ_EXE

class StartupE2eTest : public GameDirTest {};

TEST_F(StartupE2eTest, TitlePilotMenuOneCycleAndACleanExit)
{
    // Space held while the title shows skips the intro movie.
    int status = run("380 key 0x39 down\n"
                     "450 screenshot title.png\n"
                     "560 key 0x39 up\n"
                     "1600 screenshot pilot.png\n"
                     "1700 tap 0x02\n"   // 1: pilot 1
                     "2600 screenshot menu.png\n"
                     "2700 tap 0x14\n"   // T: the training missions
                     "3600 screenshot list.png\n"
                     "3700 tap 0x50\n"   // down to training.2
                     "4000 screenshot list_down.png\n"
                     "4100 tap 0x1C\n"        // fly it
                     "6500 key 0x1D down\n"   // Ctrl+C ends the flight
                     "6550 key 0x2E down\n"
                     "6700 key 0x2E up\n"
                     "6750 key 0x1D up\n"
                     "10000 screenshot menu_again.png\n"
                     "10100 tap 0x2D\n"   // X: leave
                     "14000 exit\n");
    EXPECT_EQ(status, 0) << read("stdout.txt") << read("stderr.txt");
    for (const char* shot : {"title.png", "pilot.png", "menu.png", "list.png", "list_down.png", "menu_again.png"}) {
        EXPECT_TRUE(exists(shot)) << shot;
    }
    EXPECT_NE(read("title.png"), read("menu.png"));
    EXPECT_NE(read("menu.png"), read("list.png"));
    EXPECT_NE(read("list.png"), read("list_down.png"));
    EXPECT_EQ(read("menu.png"), read("menu_again.png"));
    // Leaving the menu saves the settings.
    EXPECT_EQ(read("config.dat").size(), 248u);
    EXPECT_EQ(read("stdout.txt"), "");
}

// With the pilot on the command line the main menu follows the title at once: the screen
// taken where the pilot screen would stand is menu0.pcx as the picture has it.
TEST_F(StartupE2eTest, PilotFromTheCommandLineSkipsThePilotScreen)
{
    int status = run("380 key 0x39 down\n"
                     "560 key 0x39 up\n"
                     "1600 screenshot menu.png\n"
                     "1700 tap 0x2D\n"
                     "6000 exit\n",
                     "3");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read("config.dat").size(), 248u);
    EXPECT_EQ(pixels_unlike_picture("menu.png", "menu0.pcx"), 0);
}

// An install whose every file is read-only: what the game only reads (DRIVERS.CFG, the
// aircraft model, the pictures, the settings and the roster) is read, the settings and the
// roster are named at start as files no save can replace, the main menu comes, the game ends
// normally, and the exit names what it could not save with the real cause.
TEST_F(StartupE2eTest, AReadOnlyInstallComesToTheMenuAndNamesWhatItCannotWrite)
{
    const std::string skip_intro = "380 key 0x39 down\n560 key 0x39 up\n";
    ASSERT_EQ(run(skip_intro + "1700 tap 0x2D\n6000 exit\n", "1"), 0);   // settings and roster made
    for (const char* made_by_the_test : {"script.txt", "stdout.txt", "stderr.txt"}) {
        std::remove((dir_ + "/" + made_by_the_test).c_str());
    }
    ASSERT_EQ(std::system(("find '" + dir_ + "' -type f -exec chmod a-w {} +").c_str()), 0);
    const std::string scores = read("scores.dat");
    const std::string settings = read("config.dat");

    EXPECT_EQ(run(skip_intro + "1600 screenshot menu.png\n1700 tap 0x2D\n6000 exit\n", "1"), 0);
    EXPECT_EQ(read("stdout.txt"), "");
    EXPECT_EQ(read("stderr.txt"),
              "config.dat: it cannot be replaced (Permission denied), so nothing will be saved over it\n"
              "scores.dat: it cannot be replaced (Permission denied), so nothing will be saved over it\n"
              "config.dat: Permission denied; not saved\n");
    EXPECT_EQ(pixels_unlike_picture("menu.png", "menu0.pcx"), 0);
    EXPECT_EQ(read("scores.dat"), scores);
    EXPECT_EQ(read("config.dat"), settings);
}

// A game directory as shipped that the player may not write (files and directory the
// installer's, no config.dat or scores.dat yet), played by a user who is not its owner: the
// game starts, shows the menu, flies a lesson and a mission made on the create-mission screen
// (flown from memory, its take-off movie played as it is), and exits normally with one line
// for each cause that kept a file from being saved. Run as root, the game runs in a child that
// has given up root for the unprivileged user 65534 (whom permissions do bind); run as another
// user, the directory is made read-only for that user.
class ReadOnlyInstallTest : public StartupE2eTest {
protected:
    void SetUp() override
    {
        StartupE2eTest::SetUp();
        char pattern[] = "/tmp/qz_e2e_out_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        out_ = pattern;
        replays_.push_back(out_);   // removed at TearDown
        ASSERT_EQ(::chmod(out_.c_str(), 0777), 0);
        ASSERT_EQ(std::system(("chmod -R u+rwX,go+rX,go-w '" + dir_ + "'").c_str()), 0);
        std::remove((dir_ + "/config.dat").c_str());
        std::remove((dir_ + "/scores.dat").c_str());
        if (::geteuid() != 0) {
            ASSERT_EQ(std::system(("chmod -R a-w '" + dir_ + "'").c_str()), 0);
        }
    }
    void TearDown() override
    {
        std::system(("chmod -R u+w '" + dir_ + "'").c_str());
        StartupE2eTest::TearDown();
    }

    // Starts qz in the game directory with the script as the player (with `args` as its one
    // argument, or none when empty), and does not wait for it;
    // <copy>script.txt, <copy>stdout.txt, <copy>stderr.txt and the screenshots go to the output
    // directory. Its process id, -1 when it could not be started.
    pid_t start_as_player(const std::string& script, const std::string& args, const std::string& copy = "")
    {
        std::ofstream(out_ + "/" + copy + "script.txt") << script;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0 || ::setuid(0) == 0)) {
                std::_Exit(97);   // root must be given up for good
            }
            if (::chdir(dir_.c_str()) != 0 || !std::freopen((out_ + "/" + copy + "stdout.txt").c_str(), "w", stdout) ||
                !std::freopen((out_ + "/" + copy + "stderr.txt").c_str(), "w", stderr) ||
                !std::freopen("/dev/null", "r", stdin)) {
                std::_Exit(98);
            }
            ::setenv("QZ_HOST", "headless", 1);
            ::setenv("QZ_SCRIPT", (out_ + "/" + copy + "script.txt").c_str(), 1);
            const std::string program = exe();
            if (args.empty()) {
                ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            } else {
                ::execl(program.c_str(), program.c_str(), args.c_str(), static_cast<char*>(nullptr));
            }
            std::_Exit(99);
        }
        return child;
    }

    // The exit status of a process started here, -1 when it did not exit normally.
    static int exit_status(pid_t child)
    {
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) {
            return -1;
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The line a copy started while another runs here prints at start.
    std::string told() const
    {
        return dir_ +
               ": another copy of the game is running here; whichever copy saves a file last replaces what the "
               "other saved\n";
    }

    // Waits up to ten seconds for a condition; whether it holds.
    static bool soon(const std::function<bool()>& condition)
    {
        for (int wait = 0; wait < 10000 && !condition(); ++wait) {
            ::usleep(1000);
        }
        return condition();
    }

    // With the running copy `first` held still, starts a second copy (files named second_*)
    // that must say at start that another copy runs; then holds the second still and lets the
    // first go on. The second's process id.
    pid_t start_second_beside(pid_t first, const std::string& script)
    {
        EXPECT_EQ(::kill(first, SIGSTOP), 0);
        const pid_t second = start_as_player(script, "1", "second_");
        EXPECT_TRUE(soon([&] { return out("second_stderr.txt") == told(); })) << out("second_stderr.txt");
        EXPECT_EQ(::kill(second, SIGSTOP), 0);
        EXPECT_EQ(::kill(first, SIGCONT), 0);
        return second;
    }

    // Runs qz as start_as_player does and waits for it: its exit status.
    int run_as_player(const std::string& script, const std::string& args)
    {
        return exit_status(start_as_player(script, args));
    }

    // A file of the output directory as the fixture's readers name it (from the game directory).
    std::string in_out(const std::string& name) const
    {
        return "../" + std::filesystem::path(out_).filename().string() + "/" + name;
    }

    // The names in the game directory, one a line.
    std::string listing() const
    {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names += entry.path().filename().string() + "\n";
        }
        return names;
    }

    std::string out(const std::string& name) const
    {
        std::ifstream in(out_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string out_;
};

TEST_F(ReadOnlyInstallTest, ReachesTheMenuFliesAndExitsWithItsLine)
{
    ASSERT_EQ(run_as_player("", "-x"), 0);   // the player's qz runs (an unknown option: exit 0)
    const std::string listing_before = listing();

    // Pilot 1 from the command line, the main menu, the take-off lesson (on the ground, no
    // movie) flown for a while and aborted with Ctrl+C, and X.
    const std::string shot = out_ + "/";
    const int status = run_as_player("380 key 0x39 down\n560 key 0x39 up\n"
                                     "1600 screenshot " +
                                         shot +
                                         "menu.png\n"
                                         "1700 tap 0x14\n"   // T: the training missions
                                         "2700 tap 0x1C\n"   // the first lesson
                                         "9000 screenshot " +
                                         shot +
                                         "flight.png\n"
                                         "9500 key 0x1D down\n9550 key 0x2E down\n9700 key 0x2E up\n9750 key 0x1D up\n"
                                         "13000 screenshot " +
                                         shot +
                                         "menu_again.png\n"
                                         "13100 tap 0x2D\n"   // X: leave
                                         "17000 exit\n",
                                     "1");
    EXPECT_EQ(status, 0) << out("stdout.txt") << out("stderr.txt");
    EXPECT_EQ(out("stdout.txt"), "");
    EXPECT_EQ(out("stderr.txt"), dir_ + ": Permission denied; not saved: config.dat, scores.dat\n");
    EXPECT_EQ(pixels_unlike_picture(in_out("menu.png"), "menu0.pcx"), 0);
    EXPECT_EQ(pixels_unlike_picture(in_out("menu_again.png"), "menu0.pcx"), 0);
    const std::vector<uint32_t> flight = screenshot(in_out("flight.png"));
    ASSERT_EQ(flight.size(), 320u * 240u);
    EXPECT_NE(flight, screenshot(in_out("menu.png")));
    EXPECT_EQ(listing(), listing_before);   // nothing written, nothing left behind

    // A mission made on the create-mission screen (M, then O) is flown from memory: the
    // airborne start plays its take-off movie as it is, and the exit names the template too.
    const int created =
        run_as_player("380 key 0x39 down\n560 key 0x39 up\n"
                      "1700 tap 0x32\n"   // M: create a mission
                      "2700 tap 0x18\n"   // O: fly it
                      "5000 tap 0x39\n"   // a key ends the take-off movie
                      "8000 tap 0x39\n"   // and the instructor's first box
                      "10000 screenshot " +
                          shot +
                          "created.png\n"
                          "10500 key 0x1D down\n10550 key 0x2E down\n10700 key 0x2E up\n10750 key 0x1D up\n"
                          "14000 tap 0x2D\n"
                          "18000 exit\n",
                      "1");
    EXPECT_EQ(created, 0) << out("stdout.txt") << out("stderr.txt");
    const std::string lines = out("stderr.txt");
    const char* movie = ": Permission denied; the movie plays without this flight's time of day and weather\n";
    EXPECT_TRUE(lines == std::string("takeoff1.mov") + movie + dir_ +
                             ": Permission denied; not saved: config.dat, scores.dat, create.mis\n" ||
                lines == std::string("takeoff2.mov") + movie + dir_ +
                             ": Permission denied; not saved: config.dat, scores.dat, create.mis\n")
        << lines;
    const std::vector<uint32_t> in_flight = screenshot(in_out("created.png"));
    ASSERT_EQ(in_flight.size(), 320u * 240u);
    EXPECT_GT(hud_pixels(in_flight, 100, 220, 20, 110), 50);   // the cockpit's head-up display
}

// The same install with a damaged config.dat (too short) and scores.dat (a byte cut off), which
// cannot be kept aside there: the game plays from what they hold, saves nothing over them, and
// says so at once and at exit; a flight saved from the in-flight menu names the directory that
// refuses it, and the game goes on.
TEST_F(ReadOnlyInstallTest, DamagedSettingsAndRosterArePlayedFromAndLeftAlone)
{
    std::vector<uint8_t> settings(100, 0);   // the first 25 settings, all 0
    std::vector<uint8_t> roster(880, 0);
    for (int p = 0; p < 4; ++p) {
        const std::string sign = "PILOT " + std::to_string(p + 1);
        std::copy(sign.begin(), sign.end(), roster.begin() + 220 * p);
        store_le32(roster.data(), 220 * p + 40 + 20 * 3 + 16, 1000 + static_cast<uint32_t>(p));
    }
    roster.pop_back();
    // The test's own user writes them into the directory that refuses the player (himself when
    // he is not root) for a moment.
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    for (const auto& [name, bytes] : {std::pair{"config.dat", &settings}, std::pair{"scores.dat", &roster}}) {
        std::ofstream(dir_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        ASSERT_EQ(::chmod((dir_ + "/" + name).c_str(), 0644), 0);
    }
    ASSERT_EQ(::chmod(dir_.c_str(), ::geteuid() == 0 ? 0755 : 0555), 0);
    const std::string listing_before = listing();
    const int status = run_as_player("380 key 0x39 down\n560 key 0x39 up\n"
                                     "1700 tap 0x14\n"    // T: the training missions
                                     "2700 tap 0x1C\n"    // the first lesson
                                     "6000 tap 0x39\n"    // the instructor's first box read
                                     "12000 tap 0x01\n"   // Esc: the in-flight menu
                                     "13000 tap 0x12\n"   // E: save the flight
                                     "14000 tap 0x30\n"   // B: back to the flight
                                     "15000 key 0x1D down\n15050 key 0x2E down\n15200 key 0x2E up\n"
                                     "15250 key 0x1D up\n"
                                     "19000 tap 0x2D\n"   // X: leave
                                     "23000 exit\n",
                                     "1");
    EXPECT_EQ(status, 0) << out("stdout.txt") << out("stderr.txt");
    EXPECT_EQ(out("stdout.txt"), "");
    const std::string refused = "it cannot be replaced (" + dir_ +
                                ": Permission denied), so it is held: nothing is "
                                "saved over it\n";
    EXPECT_EQ(out("stderr.txt"), "config.dat: not a settings file of 248 bytes; " + refused +
                                     "scores.dat: its 879 bytes are the size of no pilot roster; read as a roster of 8 "
                                     "combat missions; " +
                                     refused + dir_ +
                                     ": Permission denied; the recording is not saved as previous.rec\n" + dir_ +
                                     ": Permission denied; not saved: config.dat, scores.dat\n");
    EXPECT_EQ(read_bytes("config.dat"), settings);
    EXPECT_EQ(read_bytes("scores.dat"), roster);
    EXPECT_EQ(listing(), listing_before);
}

// The same damaged files in a directory the player may write, the files themselves refusing
// him (another user's, or read-only), and a whole roster that this run's ten combat missions
// would grow but that refuses him: they are held as in a read-only directory, at every start.
// Four starts keep no copy aside (a copy whose rewrite cannot follow would only pile up), and
// each says once at start that the file is held and once at exit that it was not saved.
TEST_F(ReadOnlyInstallTest, DamagedFilesThatRefuseThePlayerAreHeldAtEveryStart)
{
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    std::vector<uint8_t> roster(880, 0);
    for (int p = 0; p < 4; ++p) {
        const std::string sign = "PILOT " + std::to_string(p + 1);
        std::copy(sign.begin(), sign.end(), roster.begin() + 220 * p);
    }
    const std::vector<uint8_t> cut_roster(roster.begin(), roster.end() - 1);
    const std::vector<uint8_t> settings(100, 0);
    const std::string list = read("combat.dat");   // eight missions, records of 45 bytes
    ASSERT_EQ(list.compare(0, 2, "8 "), 0);
    const std::string ten = "10" + list.substr(2) + list.substr(list.size() - 90);
    struct Case {
        const char* what;
        bool others;   // the files belong to another user (root) rather than being read-only
        bool grown;    // a whole roster of eight missions, ten in this run
    };
    const Case cases[] = {{"another user's files", true, false},
                          {"read-only files", false, false},
                          {"a read-only roster to grow", false, true}};
    const std::string held_line = "it cannot be replaced (Permission denied), so it is held: nothing is saved over it";
    const std::string held = held_line + "\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.others && ::geteuid() != 0) {
            continue;   // only root can give the player another user's files
        }
        ASSERT_EQ(::chmod((dir_ + "/combat.dat").c_str(), 0644), 0);   // the install's, read-only for its user
        std::ofstream(dir_ + "/combat.dat", std::ios::binary) << (c.grown ? ten : list);
        const std::vector<uint8_t>& scores = c.grown ? roster : cut_roster;
        for (const auto& [name, bytes] : {std::pair{"config.dat", &settings}, std::pair{"scores.dat", &scores}}) {
            const std::string path = dir_ + "/" + name;
            std::remove(path.c_str());
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
            if (!c.others && ::geteuid() == 0) {
                ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(path.c_str(), c.others ? 0644 : 0444), 0);
        }
        const std::string listing_before = listing();
        const std::string expected =
            "config.dat: not a settings file of 248 bytes; " + held +
            (c.grown ? "scores.dat: a roster of 8 combat missions; " + held_line +
                           "; the combat mission list now holds 10, and the scores of the 2 new ones will not be kept\n"
                     : "scores.dat: its 879 bytes are the size of no pilot roster; read as a roster of 8 combat "
                       "missions; " +
                           held) +
            "config.dat: Permission denied; not saved\nscores.dat: Permission denied; not saved\n";
        for (int start = 1; start <= 4; ++start) {
            EXPECT_EQ(run_as_player("380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x2D\n6000 exit\n", "1"), 0)
                << start << out("stderr.txt");
            EXPECT_EQ(out("stderr.txt"), expected) << start;
        }
        EXPECT_EQ(listing(), listing_before);   // no copy kept aside, nothing else left
        EXPECT_EQ(read_bytes("config.dat"), settings);
        EXPECT_EQ(read_bytes("scores.dat"), scores);
    }
}

// A script that skips the intro, then from `at` ms on creates pilot 2 on the pilot screen as
// "ACE 2" (slot 2, Y, the old call sign rubbed out, the new one typed) and chooses it; the main
// menu follows by `at` + 4,500 ms. `then` goes on from there (times from `at` + 5,300 ms).
std::string creating_pilot_2(int at, const std::vector<std::pair<int, std::string>>& then = {{0, "tap 0x2D"}})
{
    auto t = [at](int ms) { return std::to_string(at + ms) + " "; };
    std::string script =
        "380 key 0x39 down\n560 key 0x39 up\n" + t(0) + "tap 0x2E\n" + t(300) + "tap 0x03\n" + t(600) + "tap 0x15\n";
    for (int k = 0; k < 13; ++k) {
        script += t(900 + 80 * k) + "tap 0x0E\n";
    }
    script += t(2000) + "type ACE 2\n" + t(2700) + "tap 0x1C\n" + t(3100) + "tap 0x03\n";
    int last = 0;
    for (const auto& [ms, action] : then) {
        script += t(5300 + ms) + action + "\n";
        last = ms;
    }
    return script + t(5300 + last + 13000) + "exit\n";
}

// A whole config.dat and scores.dat, as the game wrote them, that no save could replace in a
// directory the player may write (another user's files, read-only files) and in one he may not:
// each is named at start in one line, before a pilot is created that cannot be kept; the game
// reads them, and the exit names what was not saved, as before. Nothing is written or left.
TEST_F(ReadOnlyInstallTest, WholeFilesThatRefuseThePlayerAreNamedAtStart)
{
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    ASSERT_EQ(run_as_player("380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x2D\n6000 exit\n", "1"), 0);
    ASSERT_EQ(out("stderr.txt"), "");
    const std::vector<uint8_t> settings = read_bytes("config.dat");
    const std::vector<uint8_t> roster = read_bytes("scores.dat");
    ASSERT_EQ(settings.size(), 248u);
    ASSERT_EQ(roster.size(), 4u * (40 + 20 * 9));
    struct Case {
        const char* what;
        bool others;      // the files belong to another user (root)
        bool directory;   // the directory refuses the player; the files are his and writable
    };
    const Case cases[] = {{"another user's files", true, false},
                          {"read-only files", false, false},
                          {"a read-only directory", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.others && ::geteuid() != 0) {
            continue;   // only root can give the player another user's files
        }
        for (const char* name : {"config.dat", "scores.dat"}) {
            const std::string path = dir_ + "/" + name;
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(path.c_str(), c.others ? 0 : 65534, c.others ? 0 : 65534), 0);
            }
            ASSERT_EQ(::chmod(path.c_str(), c.others || c.directory ? 0644 : 0444), 0);
        }
        // The player is user 65534 under root, for whom a directory of root's without write
        // permission for others refuses; otherwise the directory is made read-only.
        ASSERT_EQ(::chmod(dir_.c_str(), !c.directory ? 0777 : ::geteuid() == 0 ? 0755 : 0555), 0);
        const std::string listing_before = listing();
        const std::string reason = c.directory ? dir_ + ": Permission denied" : "Permission denied";
        const std::string at_exit = c.directory ? dir_ + ": Permission denied; not saved: scores.dat, config.dat\n"
                                                : "scores.dat: Permission denied; not saved\n"
                                                  "config.dat: Permission denied; not saved\n";
        EXPECT_EQ(run_as_player(creating_pilot_2(1700), ""), 0) << out("stderr.txt");
        EXPECT_EQ(out("stderr.txt"), "config.dat: it cannot be replaced (" + reason +
                                         "), so nothing will be saved over it\n"
                                         "scores.dat: it cannot be replaced (" +
                                         reason + "), so nothing will be saved over it\n" + at_exit);
        EXPECT_EQ(listing(), listing_before);
        EXPECT_EQ(read_bytes("config.dat"), settings);
        EXPECT_EQ(read_bytes("scores.dat"), roster);
    }
}

// Whether the game directory is marked by a running copy of the game: some process holds a
// lock on it that a copy asking for the directory alone would meet.
bool directory_is_marked(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct flock alone {};
    alone.l_type = F_WRLCK;
    alone.l_whence = SEEK_SET;
    const bool marked = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &alone) == 0 && alone.l_type != F_UNLCK;
    ::close(fd);
    return marked;
}

// Copies of the game in the same (read-only) directory: a copy started while another runs says
// so in one line at start, and only then; the first, started alone, is never told. A third
// copy, started after the first has ended while the second still runs, is told too; once the
// second has crashed (killed), it has left nothing behind and the next copy runs alone. Each
// copy is held still (stopped) while the others start, so that it is surely running then.
TEST_F(ReadOnlyInstallTest, ACopyStartedWhileAnotherRunsSaysSoAndACrashedOneLeavesNoTrace)
{
    const std::string menu_and_out = "380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x2D\n6000 exit\n";
    // Half a minute on the menu first: time enough to be held still while it runs.
    const std::string lingering = "380 key 0x39 down\n560 key 0x39 up\n30000 tap 0x2D\n34000 exit\n";
    const std::string at_exit = dir_ + ": Permission denied; not saved: config.dat, scores.dat\n";

    ASSERT_EQ(run_as_player(menu_and_out, "1"), 0);
    EXPECT_EQ(out("stderr.txt"), at_exit);   // alone
    ASSERT_FALSE(directory_is_marked(dir_));

    const pid_t first = start_as_player(lingering, "1", "first_");
    ASSERT_TRUE(soon([&] { return directory_is_marked(dir_); }));
    const pid_t second = start_second_beside(first, lingering);
    EXPECT_EQ(exit_status(first), 0);
    EXPECT_EQ(out("first_stderr.txt"), at_exit);

    EXPECT_EQ(run_as_player(menu_and_out, "1"), 0);
    EXPECT_EQ(out("stderr.txt"), told() + at_exit);   // the third, while the second runs

    ASSERT_EQ(::kill(second, SIGKILL), 0);
    EXPECT_EQ(exit_status(second), -1);
    EXPECT_EQ(run_as_player(menu_and_out, "1"), 0);
    EXPECT_EQ(out("stderr.txt"), at_exit);
}

// Two copies in a directory the player may write. The first, started alone, makes the settings
// and the roster without a word; a second starts while it runs and is told so at start. The
// first then, while the second runs, creates a pilot, creates a mission and flies it, saves the
// flight from the in-flight menu, captures the screen in the pause and leaves: each of those
// saves (the roster, the created mission, the recording, the capture, the settings at exit)
// says in its line that another copy runs here and that the last save wins. The second, saving
// its settings at exit after the first has gone, is alone and says nothing. Each copy is held
// still (stopped) while the other acts, so that it is surely running then.
TEST_F(ReadOnlyInstallTest, EveryCopyThatSavesWhileAnotherRunsSaysSo)
{
    // Every file the player's: the movies' headers are patched for the created mission.
    const std::string own = ::geteuid() == 0 ? "chown -R 65534:65534 '" : "chmod -R u+w '";
    ASSERT_EQ(std::system((own + dir_ + "'").c_str()), 0);
    // Two minutes on the pilot screen or the menu first: time enough to be held still.
    const int linger = 120000;
    const std::string lingering = "380 key 0x39 down\n560 key 0x39 up\n" + std::to_string(linger) + " tap 0x2D\n" +
                                  std::to_string(linger + 4000) + " exit\n";
    auto saved_beside = [](const char* name) {
        return std::string(name) +
               ": saved while another copy of the game is running here; whichever copy saves it last replaces what "
               "the other saved\n";
    };
    const std::vector<std::pair<int, std::string>> mission = {
        {0, "tap 0x32"},            // M: create a mission
        {1000, "tap 0x18"},         // O: fly it
        {3300, "tap 0x39"},         // a key ends the take-off movie
        {6300, "tap 0x39"},         // and the instructor's first box
        {10000, "tap 0x01"},        // Esc: the in-flight menu
        {11000, "tap 0x12"},        // E: save the flight
        {12000, "tap 0x30"},        // B: back to the flight
        {13000, "tap 0x19"},        // P: pause
        {13500, "key 0x29 down"},   // backquote held in the pause: capture
        {13600, "key 0x29 up"},     // and let go
        {14000, "tap 0x19"},        // P: on again
        {15000, "key 0x1D down"},   // Ctrl+C: the flight ends
        {15050, "key 0x2E down"},   // (C)
        {15200, "key 0x2E up"},     // (C let go)
        {15250, "key 0x1D up"},     // (Ctrl let go)
        {19000, "tap 0x2D"},        // X: leave
    };
    const pid_t first = start_as_player(creating_pilot_2(linger, mission), "", "first_");
    ASSERT_TRUE(soon([&] { return exists("config.dat") && exists("scores.dat"); }));
    const pid_t second = start_second_beside(first, lingering);
    EXPECT_EQ(exit_status(first), 0);
    EXPECT_EQ(out("first_stderr.txt"), saved_beside("scores.dat") + saved_beside("create.mis") +
                                           saved_beside("previous.rec") + saved_beside("captured.pcx") +
                                           saved_beside("config.dat"));
    const std::vector<uint8_t> roster = read_bytes("scores.dat");
    ASSERT_EQ(roster.size(), 4u * (40 + 20 * 9));
    EXPECT_STREQ(reinterpret_cast<const char*>(roster.data() + 220), "ACE 2");   // the first's pilot kept

    ASSERT_EQ(::kill(second, SIGCONT), 0);
    EXPECT_EQ(exit_status(second), 0);
    EXPECT_EQ(out("second_stderr.txt"), told());
}

// Under a file-size limit too small for the flight's recording, E in the in-flight menu shows
// "SAVE FAILED" and says why in one line, no part of the file is left, and the game goes on: the
// flight resumes, ends, and the program exits normally.
TEST_F(StartupE2eTest, ASaveOverTheFileSizeLimitShowsSaveFailedAndTheGameGoesOn)
{
    int status = 0;
    {
        SavesFail full_disk(400000);   // a screenshot fits, 25 s of recording does not
        status = run("380 key 0x39 down\n560 key 0x39 up\n"
                     "1700 tap 0x2E\n"    // C: the combat missions
                     "2700 tap 0x1C\n"    // the first
                     "6000 tap 0x39\n"    // Space: the beginner's first box read
                     "30000 tap 0x01\n"   // Esc: the in-flight menu
                     "31000 screenshot menu.png\n"
                     "31100 tap 0x12\n"   // E: save the flight
                     "32000 screenshot failed.png\n"
                     "32100 tap 0x30\n"   // B: back to the flight
                     "33000 screenshot flying.png\n"
                     "35500 key 0x1D down\n35550 key 0x2E down\n35700 key 0x2E up\n35750 key 0x1D up\n"
                     "39000 tap 0x2D\n"   // X: leave
                     "43000 exit\n",
                     "1");
    }
    EXPECT_EQ(status, 0) << read("stdout.txt") << read("stderr.txt");
    EXPECT_EQ(read("stderr.txt"), "previous.rec: File too large; the recording is not saved\n");
    EXPECT_FALSE(exists("previous.rec"));
    EXPECT_TRUE(temporary_files_of("previous.rec", dir_).empty());
    // The box right of the missile camera reads SAVE FAILED afterwards and not before.
    const std::vector<uint32_t> menu = screenshot("menu.png");
    const std::vector<uint32_t> failed = screenshot("failed.png");
    ASSERT_EQ(menu.size(), 320u * 240u);
    ASSERT_EQ(failed.size(), 320u * 240u);
    int changed_in_box = 0, changed_elsewhere = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const bool differs = menu[y * 320 + x] != failed[y * 320 + x];
            (x >= 106 && x <= 186 && y >= 12 && y <= 20 ? changed_in_box : changed_elsewhere) += differs ? 1 : 0;
        }
    }
    EXPECT_GT(changed_in_box, 50);
    EXPECT_EQ(changed_elsewhere, 0);
    const std::vector<uint32_t> flying = screenshot("flying.png");
    ASSERT_EQ(flying.size(), 320u * 240u);
    EXPECT_GT(hud_pixels(flying, 100, 220, 20, 110), 50);   // the flight goes on, in the cockpit
}

// Every file of the game directory, name and bytes, but those the tests write.
std::map<std::string, std::string> files_of(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "script.txt" && name != "stdout.txt" && name != "stderr.txt") {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().string()] = bytes.str();
        }
    }
    return files;
}

// An airborne start (training.8's, flown as the first lesson) that the game refuses, as random
// bytes, cut short, or with one field of its head out of range: the game stops naming the
// mission, and every file of the game directory is as it was, the take-off movies byte for
// byte (the mission's time of day differs from theirs, so a patch would show).
TEST_F(StartupE2eTest, ARefusedMissionLeavesEveryFileAsItWas)
{
    const std::string fly_lesson_1 = "380 key 0x39 down\n560 key 0x39 up\n"
                                     "1700 tap 0x14\n"   // T: the training missions
                                     "2700 tap 0x1C\n"   // the first
                                     "8000 exit\n";
    ASSERT_EQ(run("380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x2D\n6000 exit\n", "1"), 0);   // settings, roster
    const std::vector<uint8_t> airborne = read_bytes("training.8");
    ASSERT_EQ(airborne.size(), 959u);
    ASSERT_NE(load_le_s32(airborne.data(), 13), 0);   // an airborne start
    const std::vector<uint8_t> movie = read_bytes("takeoff1.mov");
    ASSERT_EQ(read_bytes("takeoff2.mov").size() > 13 && movie.size() > 13, true);
    const int32_t other_time = load_le_s32(movie.data(), 4) % 6 + 1;
    auto with = [&](size_t offset, int32_t value) {
        std::vector<uint8_t> m = airborne;
        store_le32(m.data(), 0, static_cast<uint32_t>(other_time));
        store_le32(m.data(), offset, static_cast<uint32_t>(value));
        return m;
    };
    std::vector<uint8_t> random(959);
    uint32_t seed = 12345;
    for (uint8_t& b : random) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    store_le32(random.data(), 0, 0x7A3B1C55);   // no time of day
    std::vector<uint8_t> haze_4 = with(0, other_time);
    haze_4[8] = 4;
    std::vector<uint8_t> haze_0 = haze_4;
    haze_0[8] = 0;
    std::vector<uint8_t> cut = with(0, other_time);
    cut.resize(769);   // the head alone
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"random bytes", random},
        {"cut after its head", cut},
        {"time of day 0", with(0, 0)},
        {"time of day 7", with(0, 7)},
        {"haze 0", haze_0},
        {"haze 4", haze_4},
        {"x", with(9, -1)},
        {"y", with(13, 1)},
        {"z", with(17, -1)},
        {"airspeed", with(43, -1)},
        {"throttle", with(47, 101)},
        {"internal fuel", with(51, -1)},
        {"station type", with(55, 99)},
        {"station count", with(59, 1000)},
        {"waypoint count 0", with(127, 0)},
        {"waypoint count 31", with(127, 31)},
        {"current waypoint", with(131, 30)},
        {"waypoint x", with(135, -1)},
        {"inactive SAM sites", with(645, 31)},
    };
    for (const Case& c : cases) {
        std::ofstream(dir_ + "/training.1", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        const std::map<std::string, std::string> before = files_of(dir_);
        EXPECT_EQ(run(fly_lesson_1, "1"), 1) << c.what;
        EXPECT_EQ(read("stdout.txt").rfind("\nError:\ntraining.1: ", 0), 0u) << c.what << ": " << read("stdout.txt");
        EXPECT_EQ(read("stderr.txt"), "") << c.what;
        EXPECT_TRUE(files_of(dir_) == before) << c.what;
    }
    EXPECT_EQ(read_bytes("takeoff1.mov"), movie);
}

TEST_F(StartupE2eTest, FatalStartUpsPrintTheirTexts)
{
    EXPECT_EQ(run("", "-x second"), 0);
    EXPECT_EQ(read("stdout.txt"), "\nUnknown command line option:\n-X\nSECOND\n\n");

    std::remove((dir_ + "/DRIVERS.CFG").c_str());
    EXPECT_EQ(run("5000 exit\n"), 1);
    EXPECT_EQ(read("stdout.txt"), "\nError:\n\nSound options not configured. Type SETUP\n\n");
    // A set-up that is there but cannot be read is named with the real cause.
    ASSERT_EQ(::mkdir((dir_ + "/DRIVERS.CFG").c_str(), 0755), 0);
    EXPECT_EQ(run("5000 exit\n"), 1);
    EXPECT_EQ(read("stdout.txt"), "\nError:\nDRIVERS.CFG: Is a directory\n");
    ASSERT_EQ(::rmdir((dir_ + "/DRIVERS.CFG").c_str()), 0);
    write_drivers_cfg(2);

    EXPECT_EQ(std::system(("truncate -s 85507 '" + dir_ + "/KICKIN.MOD'").c_str()), 0);
    EXPECT_EQ(run("5000 exit\n"), 1);
    EXPECT_EQ(read("stdout.txt"), "\nError:\nKICKIN.MOD file is corrupted.\n");
    std::remove((dir_ + "/KICKIN.MOD").c_str());
    EXPECT_EQ(run("5000 exit\n"), 1);
    EXPECT_EQ(read("stdout.txt"), "\nError:\nKICKIN.MOD file missing.\n");
}

#endif

}   // namespace
