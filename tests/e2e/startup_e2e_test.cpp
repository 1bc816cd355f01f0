// qz from start-up to the menu and back out, run headless in a scratch copy of the game
// directory: the title, the pilot and mission screens, one menu-to-flight cycle, a clean
// exit, and the fatal exits of the start-up with their exact texts.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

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

// An install the player cannot write to, every file in it read-only: what the game only reads
// (DRIVERS.CFG, the aircraft model, the pictures, the settings and the roster) is read, the
// main menu comes, and the first file the game must write is named with the real cause.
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

    EXPECT_EQ(run(skip_intro + "1600 screenshot menu.png\n1700 tap 0x2D\n6000 exit\n", "1"), 1);
    EXPECT_EQ(read("stdout.txt"), "\nError:\nconfig.dat: Permission denied\n");
    EXPECT_EQ(pixels_unlike_picture("menu.png", "menu0.pcx"), 0);
    EXPECT_EQ(read("scores.dat"), scores);
    EXPECT_EQ(read("config.dat"), settings);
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
