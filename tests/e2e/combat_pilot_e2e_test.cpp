// The combat strike pilot flies the generated combat.1 from the menus: it shoots the bandit
// down with a radar missile, destroys target objects of the airfield with its own AGM-65F and
// MK82 (the wingmen finish the rest), strafes with the gun and hears the wingmen call the way
// home. Its recorded inputs played back with qz give the same pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

using CombatPilotE2eTest = GameDirTest;

const char* const SHOTS[] = {"missile_trail.png", "bandit_down.png", "agm_trail.png", "fireball.png",
                             "smoke.png",         "tracers.png",     "go_home.png"};

// The bright yellow-to-white ramp of fireballs, flames, tracers and the caption.
bool fiery(uint32_t rgb)
{
    const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return r >= 200 && g >= 150 && b <= 120;
}

// The light greys of the smoke puffs.
bool smoky(uint32_t rgb)
{
    const int r = int(rgb >> 16), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 140 && std::abs(r - g) < 16 && std::abs(g - b) < 16;
}

int count(bool (*is)(uint32_t), const std::vector<uint32_t>& shot, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += is(shot[320 * y + x]) ? 1 : 0;
        }
    }
    return n;
}

int count_fiery(const std::vector<uint32_t>& shot, int x0, int y0, int x1, int y1)
{
    return count(fiery, shot, x0, y0, x1, y1);
}

TEST_F(CombatPilotE2eTest, ShootsDownTheBanditDestroysTheAirfieldAndHearsTheGoHomeCall)
{
    ASSERT_EQ(run_pilot("combat-strike"), 0) << read("pilot_stdout.txt") << read("pilot_stderr.txt");
    const std::string report = read("pilot_stdout.txt");
    EXPECT_NE(report.find("combat-strike: bandit down, target destroyed, going home"), std::string::npos);
    EXPECT_NE(report.find("air_kills 1 air_points 300"), std::string::npos) << report;
    EXPECT_NE(report.find("target_done 1 bandit_shot_down 1 wingman_shot_down 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("target_points 0 "), std::string::npos) << report;   // a target object is the pilot's
    EXPECT_EQ(report.find("ground_kills 0 "), std::string::npos) << report;
    EXPECT_NE(report.find("own hits on the target: yes"), std::string::npos) << report;
    // At least one object of the target fell to a bomb of the pilot's (not only to his missiles).
    const std::string bombs = "objects destroyed by the pilot's MK82: ";
    const size_t at = report.find(bombs);
    ASSERT_NE(at, std::string::npos) << report;
    EXPECT_GE(std::atoi(report.c_str() + at + bombs.size()), 1) << report;
    EXPECT_NE(report.find("go-home call heard, aircraft whole"), std::string::npos) << report;
    EXPECT_NE(report.find("radio 10: Wingman: \"Let's go home\""), std::string::npos);

    int status = -1;
    const std::string other = replay_pilot(&status, "QZ_AUDIO_OUT=out.wav");
    EXPECT_EQ(status, 0);
    for (const char* shot : SHOTS) {
        ASSERT_TRUE(exists(shot)) << shot;
        std::ifstream in(other + "/" + shot, std::ios::binary);
        std::stringstream replayed;
        replayed << in.rdbuf();
        EXPECT_EQ(read(shot), replayed.str()) << shot << " differs in the replay";
    }
    // The flight's sound at default settings (engine, music, explosions, radio calls) has no
    // clipped sample: 16-bit stereo after the 44-byte header.
    std::ifstream wav_in(other + "/out.wav", std::ios::binary);
    std::stringstream wav;
    wav << wav_in.rdbuf();
    const std::string samples = wav.str();
    ASSERT_GT(samples.size(), 44u + 4u * 44100u * 60u);
    size_t clipped = 0;
    for (size_t at = 44; at + 1 < samples.size(); at += 2) {
        const int16_t s = load_le_s16(reinterpret_cast<const uint8_t*>(samples.data()), at);
        clipped += (s == 32767 || s == -32768) ? 1 : 0;
    }
    EXPECT_EQ(clipped, 0u);

    // Fireballs: the bandit's and the one on the airfield; the missile's flame behind it.
    for (const char* shot : {"bandit_down.png", "fireball.png", "missile_trail.png", "agm_trail.png"}) {
        const std::vector<uint32_t> picture = screenshot(shot);
        ASSERT_EQ(picture.size(), 320u * 240u) << shot;
        EXPECT_GE(count_fiery(picture, 0, 10, 320, 240), 3) << shot;
    }
    // Tracers in the view above the panel.
    const std::vector<uint32_t> tracers = screenshot("tracers.png");
    ASSERT_EQ(tracers.size(), 320u * 240u);
    EXPECT_GE(count_fiery(tracers, 0, 10, 320, 118), 3);
    // Smoke columns over the wrecked objects in the view above the panel.
    EXPECT_GE(count(smoky, screenshot("smoke.png"), 0, 10, 320, 118), 200);
    // The caption Wingman: "Let's go home" (24 characters) centred on the top rows, nothing beside it.
    const std::vector<uint32_t> go_home = screenshot("go_home.png");
    ASSERT_EQ(go_home.size(), 320u * 240u);
    EXPECT_GE(count_fiery(go_home, 112, 0, 208, 10), 20);
    EXPECT_EQ(count_fiery(go_home, 0, 0, 108, 10) + count_fiery(go_home, 212, 0, 320, 10), 0);
}

#endif

}   // namespace
