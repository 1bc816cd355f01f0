// A player's first run: no scores.dat, a pilot created on the pilot screen with a typed call
// sign, a scored combat mission flown to its end by a test pilot, the debriefing, and the
// better score in scores.dat after the program has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

using PilotRecordsE2eTest = GameDirTest;

int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

TEST_F(PilotRecordsE2eTest, ANewPilotFliesAScoredMissionAndKeepsTheBetterScore)
{
    std::remove((dir_ + "/scores.dat").c_str());
    // combat.1 is the final approach of the ILS lesson here: a flight that ends in a landing.
    ASSERT_EQ(std::system(("cp '" + dir_ + "/training.8' '" + dir_ + "/combat.1'").c_str()), 0);
    ASSERT_EQ(run_pilot("combat-landing"), 0) << read("pilot_stdout.txt");

    // The landing with nothing hit: the debriefing of a flight without points, score3.pcx.
    const std::vector<uint32_t> shot = screenshot("combat1_debriefing.png");
    const std::vector<uint8_t> picture = pcx_indices(read_bytes("score3.pcx"));
    ASSERT_EQ(shot.size(), 320u * 240u);
    ASSERT_EQ(picture.size(), 320u * 240u);
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(shot[y * 320 + x], picture_colour("score3.pcx", picture[y * 320 + x])) << x << "," << y;
        }
    }

    // scores.dat: written at the start with the defaults, again for the new pilot in slot 2,
    // and for the score of combat.1: 200 for the landing, no kills.
    const std::vector<uint8_t> scores = read_bytes("scores.dat");
    const std::string list = read("combat.dat");
    const int count = std::atoi(list.c_str());
    const size_t block = 40 + 20 * static_cast<size_t>(count + 1);
    ASSERT_EQ(scores.size(), 4 * block);
    EXPECT_STREQ(reinterpret_cast<const char*>(scores.data() + block), "ACE 1");
    EXPECT_EQ(le32(scores, block + 40 + 20 + 16), 200);   // record 1, best score
    EXPECT_EQ(le32(scores, block + 40 + 20 + 8), 0);      // its ground kills
    EXPECT_EQ(le32(scores, block + 40 + 20 + 12), 0);     // its air kills
    for (int k = 0; k <= count; ++k) {
        if (k != 1) {
            EXPECT_EQ(le32(scores, block + 40 + 20 * k + 16), 0) << k;
        }
        EXPECT_EQ(le32(scores, 40 + 20 * k + 16), 0) << k;   // pilot 1 untouched
    }
    // The program ended from the main menu, saving its settings.
    EXPECT_EQ(read("config.dat").size(), 248u);
}

#endif

}  // namespace
