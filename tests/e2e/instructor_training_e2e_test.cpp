// qz headless flies the generated "training.1" with the instructor on: the runway hints, the
// take-off box (the game waits for a key), the climb and back to the menu, with digital sound
// so every clip asked for is loaded from voice/.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef QZ_EXE

using InstructorE2eTest = GameDirTest;

TEST_F(InstructorE2eTest, TrainingOneFromTheRunwayIntoTheClimb)
{
    const int status = run("380 key 0x39 down\n"
                           "560 key 0x39 up\n"
                           "1700 tap 0x02\n"   // 1: pilot 1
                           "2700 tap 0x14\n"   // T: the training missions
                           "3700 tap 0x1C\n"   // Enter: fly training.1
                           "6100 tap 0x25\n"   // K: wheel brake off
                           "6600 screenshot hint_throttle.png\n"
                           "6700 tap 0x37\n"         // keypad *: full afterburner
                           "27100 key 0x50 down\n"   // rotate
                           "28300 key 0x50 up\n"
                           "29500 tap 0x22\n"   // G: gear up
                           "30500 screenshot box_so_far.png\n"
                           "31000 tap 0x1C\n"        // any key ends the box
                           "31500 key 0x50 down\n"   // climb
                           "33000 key 0x50 up\n"
                           "37000 screenshot hint_climb.png\n"
                           "41500 key 0x1D down\n"   // Ctrl+C: back to the menu
                           "41550 key 0x2E down\n"
                           "41700 key 0x2E up\n"
                           "41750 key 0x1D up\n"
                           "44100 tap 0x2D\n"   // X: leave
                           "48000 exit\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read("stdout.txt"), "");

    // The hint bar: row 1 light, rows 2..8 the face, row 9 dark, across the whole width.
    const std::vector<uint32_t> hint = screenshot("hint_throttle.png");
    ASSERT_EQ(hint.size(), 320u * 240u);
    const uint32_t light = hint[320 * 1], face = hint[320 * 5], dark = hint[320 * 9];
    EXPECT_NE(light, face);
    EXPECT_NE(face, dark);
    for (int x = 0; x < 320; x += 7) {
        EXPECT_EQ(hint[320 * 1 + x], light) << x;
        EXPECT_EQ(hint[320 * 2 + x], face) << x;
        EXPECT_EQ(hint[320 * 9 + x], dark) << x;
    }
    int text_pixels = 0;
    for (int x = 0; x < 320; ++x) {
        text_pixels += hint[320 * 5 + x] != face ? 1 : 0;
    }
    EXPECT_GT(text_pixels, 20);

    // The take-off box: eight lines, the longest 47 characters: x 58..262, rows 62..178.
    const std::vector<uint32_t> box = screenshot("box_so_far.png");
    ASSERT_EQ(box.size(), 320u * 240u);
    EXPECT_EQ(box[320 * 62 + 58], light);
    EXPECT_EQ(box[320 * 62 + 261], light);
    EXPECT_EQ(box[320 * 178 + 262], dark);
    EXPECT_EQ(box[320 * 120 + 262], dark);
    EXPECT_EQ(box[320 * 64 + 60], face);
    EXPECT_EQ(box[320 * 100 + 62], dark);   // the sunken inner edge

    // The climb hint replaces the runway hint in the bar.
    const std::vector<uint32_t> climb = screenshot("hint_climb.png");
    ASSERT_EQ(climb.size(), 320u * 240u);
    EXPECT_EQ(climb[320 * 1], light);
    EXPECT_EQ(climb[320 * 9 + 319], dark);
    EXPECT_FALSE(std::equal(climb.begin(), climb.begin() + 320 * 10, hint.begin()));
}

#endif

}   // namespace
