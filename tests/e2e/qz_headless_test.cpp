// Runs the built qz program headless with input scripts, as a person or a tool would.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

#ifdef QZ_EXE

long file_size(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return -1;
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size;
}

class QzHeadless : public GameDirTest {
protected:
    void SetUp() override
    {
        GameDirTest::SetUp();
        ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/sub'").c_str()), 0);
    }
};

// Every run starts from the data set alone: no program, and nothing that a player's runs in
// the game directory write (settings, scores, recordings, captures, files kept aside).
TEST_F(QzHeadless, EveryRunStartsFromTheDataSetAlone)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        ++files;
        std::string name = entry.path().filename().string();
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::string ext = name.find('.') == std::string::npos ? "" : name.substr(name.rfind('.'));
        EXPECT_TRUE(name != "config.dat" && name != "scores.dat" && name != "captured.pcx" && ext != ".rec" &&
                    ext != ".bad" && ext != ".tmp")
            << name;
        EXPECT_EQ(::access(entry.path().c_str(), X_OK), -1) << name << " is a program";
    }
    EXPECT_GT(files, 100);
}

TEST_F(QzHeadless, ScriptTakesScreenshotsAndExitEndsTheRun)
{
    int status = run("500 screenshot first.png\n"
                     "1500 mouse 100 100 1\n"
                     "1600 type Q\n"
                     "2500 screenshot sub/second.png\n"
                     "3000 exit\n",
                     "", "QZ_AUDIO_OUT=out.wav");
    EXPECT_EQ(status, 0);
    // 320 x 240 RGB in stored blocks: always the same size.
    EXPECT_EQ(file_size(dir_ + "/first.png"), 230723);
    EXPECT_EQ(file_size(dir_ + "/sub/second.png"), 230723);
    // The audio capture covers the run: 3 s of 16-bit stereo at 44,100 Hz.
    long wav = file_size(dir_ + "/out.wav");
    EXPECT_GE(wav, 44 + 3 * 44100 * 4);
    EXPECT_LT(wav, 44 + 3 * 44100 * 4 + 4410 * 4);
}

TEST_F(QzHeadless, SameScriptSameScreenshots)
{
    const std::string script = "700 mouse 60 80 1\n800 tap 0x1E\n900 screenshot a.png\n1000 exit\n";
    ASSERT_EQ(run(script), 0);
    ASSERT_EQ(std::rename((dir_ + "/a.png").c_str(), (dir_ + "/first.png").c_str()), 0);
    ASSERT_EQ(run(script), 0);
    std::string command = "cmp -s '" + dir_ + "/first.png' '" + dir_ + "/a.png'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(QzHeadless, ExitEventAndBadScripts)
{
    EXPECT_EQ(run("100 exit\n"), 0);
    EXPECT_EQ(run("100 tap 0x01\n200 fly away\n"), 2);
    std::FILE* f = std::fopen((dir_ + "/stderr.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256] = {};
    std::fgets(line, sizeof line, f);
    std::fclose(f);
    EXPECT_NE(std::string(line).find("line 2: unknown event 'fly'"), std::string::npos) << line;
}

// QZ_FRAMES_PER_SECOND: qz and the test pilots refuse a rate they cannot give before anything
// runs, each with a line that names it (the pilot writes no script), and qz ends a run given a
// good one as its script says.
TEST_F(QzHeadless, AFrameRateOutsideTenToSixtyIsRefused)
{
    EXPECT_EQ(run("100 exit\n", "", "QZ_FRAMES_PER_SECOND=20"), 0) << read("stderr.txt");
    EXPECT_EQ(read("stderr.txt"), "");
    struct Program {
        std::string name, command;
    };
    std::vector<Program> programs = {{"qz", "'" + exe() + "'"}};
#ifdef QZ_PILOT_EXE
    programs.push_back({"qz_pilot", std::string("'") + QZ_PILOT_EXE + "' combat-strike pilot_script.txt"});
#endif
    for (const Program& program : programs) {
        for (const char* rate : {"5", "61", "fast"}) {
            SCOPED_TRACE(program.name + " at " + rate);
            const std::string command = "cd '" + dir_ + "' && QZ_HOST=headless QZ_SCRIPT=script.txt " +
                                        "QZ_FRAMES_PER_SECOND=" + rate + " " + program.command +
                                        " >stdout.txt 2>stderr.txt </dev/null";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 2);
            EXPECT_EQ(read("stderr.txt"), program.name + ": QZ_FRAMES_PER_SECOND: '" + std::string(rate) +
                                              "' is not a frame rate: give a whole number of frames a second from 10 "
                                              "to 60 (at most one frame a retrace of the 60 Hz display; at least 10, "
                                              "frames of about 13 of the game's 128 ticks a second)\n");
            EXPECT_EQ(read("stdout.txt"), "");
            EXPECT_FALSE(exists("pilot_script.txt"));
        }
    }
}

TEST_F(QzHeadless, UnknownHostIsRefused)
{
    std::string command = "cd '" + dir_ + "' && QZ_HOST=teletype '" + std::string(QZ_EXE) + "' 2>/dev/null";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(QzHeadless, WindowHostWithoutADisplayEndsWithStatusOne)
{
    std::string command = "cd '" + dir_ + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u QZ_HOST " +
                          "timeout 20 '" + std::string(QZ_EXE) + "' 2>stderr.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 124) {
        GTEST_SKIP() << "this machine has a console display";
    }
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A key press in flight is never lost, however short: a 10 ms press of the 50 % throttle key,
// which goes down and up between two of the control tick's samples of the keys, moves the
// throttle as a longer press does; also while the flight's picture fades in, where a press is
// the flight's whether it is tapped or held until the flight runs.
TEST_F(QzHeadless, AShortKeyPressInFlightIsAPress)
{
    const struct {
        const char* when;
        int at_ms, held_ms;
    } cases[] = {{"in flight", 7000, 150}, {"as the flight fades in", 4500, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        auto fly = [this, &c](int press_ms) {
            // Past the intro, pilot 1, the first training mission on the runway; its picture
            // fades in from about 4.2 to 5 s.
            std::string script = "380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x02\n2700 tap 0x14\n3700 tap 0x1C\n";
            if (press_ms > 0) {
                script += std::to_string(c.at_ms) + " key 0x06 down\n" + std::to_string(c.at_ms + press_ms) +
                          " key 0x06 up\n";
            }
            script += "9000 screenshot cockpit.png\n9100 exit\n";
            EXPECT_EQ(run(script), 0);
            return read("cockpit.png");
        };
        const std::string untouched = fly(0);
        const std::string held = fly(c.held_ms);
        const std::string tapped = fly(10);
        ASSERT_FALSE(held.empty());
        EXPECT_NE(held, untouched);   // the press shows on the throttle display
        EXPECT_TRUE(tapped == held);
    }
}

#else

TEST(QzHeadless, NeedsTheQzProgram) { GTEST_SKIP() << "qz is not built (no SDL2)"; }

#endif

}   // namespace
