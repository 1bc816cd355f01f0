// qz headless from the menu through a flight of a generated mission and back: keys in flight,
// T held, a pause with a screen capture, Ctrl+C, the menu again and a clean exit.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef QZ_EXE

using FlightE2eTest = GameDirTest;

TEST_F(FlightE2eTest, AMissionFromTheMenuFliesPausesCapturesAndAbortsBackToTheMenu)
{
    int status = run("380 key 0x39 down\n"
                     "560 key 0x39 up\n"
                     "1700 tap 0x02\n"   // 1: pilot 1
                     "2600 screenshot menu.png\n"
                     "2700 tap 0x14\n"   // T: the training missions
                     "3700 tap 0x1C\n"   // Enter: fly training.1
                     "6000 screenshot cockpit.png\n"
                     "6100 tap 0x25\n"        // K: wheel brake off
                     "6200 tap 0x37\n"        // keypad *: full afterburner
                     "6300 key 0x14 down\n"   // T held: time four times faster
                     "8300 key 0x14 up\n"
                     "8400 tap 0x43\n"   // F9: chase view
                     "9000 screenshot chase.png\n"
                     "9100 tap 0x3B\n"   // F1: back to the cockpit
                     "9500 tap 0x19\n"   // P: pause
                     "10000 screenshot paused1.png\n"
                     "10200 key 0x29 down\n"   // backquote held in the pause: capture
                     "10300 key 0x29 up\n"
                     "10600 screenshot paused2.png\n"
                     "10800 tap 0x19\n"        // P: on again
                     "11500 key 0x1D down\n"   // Ctrl+C: abort
                     "11550 key 0x2E down\n"
                     "11700 key 0x2E up\n"
                     "11750 key 0x1D up\n"
                     "14000 screenshot menu_again.png\n"
                     "14100 tap 0x2D\n"   // X: leave
                     "18000 exit\n");
    EXPECT_EQ(status, 0);
    std::vector<uint8_t> out = read_bytes("stdout.txt");
    EXPECT_TRUE(out.empty()) << std::string(out.begin(), out.end());

    const std::vector<uint32_t> menu = screenshot("menu.png");
    const std::vector<uint32_t> cockpit = screenshot("cockpit.png");
    const std::vector<uint32_t> chase = screenshot("chase.png");
    const std::vector<uint32_t> paused1 = screenshot("paused1.png");
    const std::vector<uint32_t> paused2 = screenshot("paused2.png");
    const std::vector<uint32_t> menu_again = screenshot("menu_again.png");
    for (const auto* shot : {&menu, &cockpit, &chase, &paused1, &paused2, &menu_again}) {
        ASSERT_EQ(shot->size(), 320u * 240u);
    }
    EXPECT_NE(cockpit, menu);
    EXPECT_NE(chase, cockpit);   // the outside view has no cockpit panel
    // The pause holds the picture, and the capture leaves it as it was.
    EXPECT_EQ(paused1, paused2);
    // Back on the menu after the abort.
    EXPECT_EQ(menu_again, menu);

    // The capture is the paused screen: every palette index of it shows one colour of the
    // screenshot, and the picture has sky, ground and panel colours.
    const std::vector<uint8_t> captured = pcx_indices(read_bytes("captured.pcx"));
    ASSERT_EQ(captured.size(), 320u * 240u);
    std::map<uint8_t, uint32_t> colour_of_index;
    for (size_t i = 0; i < captured.size(); ++i) {
        auto [it, inserted] = colour_of_index.emplace(captured[i], paused1[i]);
        ASSERT_EQ(it->second, paused1[i]) << "pixel " << i;
    }
    EXPECT_GE(colour_of_index.size(), 3u);

    // Leaving the menu saves the settings.
    EXPECT_EQ(read_bytes("config.dat").size(), 248u);
}

#endif

}   // namespace
