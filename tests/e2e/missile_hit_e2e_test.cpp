// The "missile-hit" pilot flies combat.7 with damage on and beginner mode off and lets the
// first missile fired at it, a bandit's, strike: the hit fails the aircraft's systems or loses
// it, and a lost aircraft dives into the ground and the flight ends in a crash. Its recorded
// inputs played back with qz give the same picture of the moments after the hit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

using MissileHitE2eTest = GameDirTest;

TEST_F(MissileHitE2eTest, AnEnemyMissileHitFailsSystemsOrLosesTheAircraft)
{
    ASSERT_EQ(run_pilot("missile-hit"), 0) << read("pilot_stdout.txt") << read("pilot_stderr.txt");
    const std::string report = read("pilot_stdout.txt");
    // The first missile fired at the player is a bandit's; it strikes.
    const size_t hit = report.find("\nhit by aircraft ");
    ASSERT_NE(hit, std::string::npos) << report;
    const std::string result = report.substr(hit, report.find('\n', hit + 1) - hit);
    // A hit either loses the aircraft (which then crashes) or fails at least one system.
    if (result.find("aircraft lost") != std::string::npos) {
        EXPECT_NE(report.find("flight ended: crashed"), std::string::npos) << report;
    } else {
        EXPECT_NE(result.find(':'), std::string::npos) << report;
        EXPECT_GT(result.size(), result.find(':') + 2) << report;
    }

    const std::vector<uint32_t> shot = screenshot("hit.png");
    ASSERT_EQ(shot.size(), 320u * 240u);
    int replay_status = -1;
    const std::string replay = replay_pilot(&replay_status);
    ASSERT_EQ(replay_status, 0);
    std::ifstream in(replay + "/hit.png", std::ios::binary);
    std::stringstream replayed;
    replayed << in.rdbuf();
    EXPECT_TRUE(replayed.str() == read("hit.png")) << "hit.png differs in the replay";
}

#endif

}   // namespace
