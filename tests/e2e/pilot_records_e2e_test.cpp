// A player's first two runs: the first starts without scores.dat and creates a pilot on the
// pilot screen with a typed call sign; in the second that pilot flies the combat strike of
// combat.1 (a test pilot) and ends it from the in-flight menu when the wingmen call the way
// home. The debriefing shows the flight's real score and scores.dat keeps it after the program
// has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

using PilotRecordsE2eTest = GameDirTest;

// The number after "name " in the report the pilot writes after its log; fails the test when
// it is missing.
int32_t reported(const std::string& report, const std::string& name)
{
    const size_t from = report.find("\nscore: ");
    const size_t at = from == std::string::npos ? from : report.find(" " + name + " ", from);
    EXPECT_NE(at, std::string::npos) << name << " not in the report:\n" << report;
    return at == std::string::npos ? 0 : std::atoi(report.c_str() + at + name.size() + 2);
}

TEST_F(PilotRecordsE2eTest, ANewPilotFliesACombatMissionAndKeepsItsScore)
{
    // First run: any key on the title, C, slot 1, Y, the old call sign rubbed out, "ACE 1"
    // typed and Enter; pilot 1 chosen, then X on the main menu.
    std::remove((dir_ + "/scores.dat").c_str());
    std::string script = "380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x2E\n2000 tap 0x02\n2300 tap 0x15\n";
    for (int k = 0; k < 13; ++k) {
        script += std::to_string(2600 + 80 * k) + " tap 0x0E\n";
    }
    script += "3700 type ACE 1\n4400 tap 0x1C\n4800 tap 0x02\n7000 tap 0x2D\n20000 exit\n";
    ASSERT_EQ(run(script), 0) << read("stderr.txt");
    ASSERT_TRUE(exists("config.dat"));   // the program ended by X, saving its settings
    const std::string list = read("combat.dat");
    const int count = std::atoi(list.c_str());
    const size_t block = 40 + 20 * static_cast<size_t>(count + 1);
    std::vector<uint8_t> scores = read_bytes("scores.dat");
    ASSERT_EQ(scores.size(), 4 * block);
    EXPECT_STREQ(reinterpret_cast<const char*>(scores.data()), "ACE 1");
    for (size_t at = 40; at < block; ++at) {
        EXPECT_EQ(scores[at], 0) << at;
    }

    // Second run: the strike as pilot 1, ended in the air from the in-flight menu.
    ASSERT_EQ(run_pilot("combat-debriefed"), 0) << read("pilot_stdout.txt");
    const std::string report = read("pilot_stdout.txt");
    const int32_t target = reported(report, "target_points"), ground = reported(report, "ground_points");
    const int32_t air = reported(report, "air_points"), launch = reported(report, "launch_costs");
    const int32_t ground_kills = reported(report, "ground_kills"), air_kills = reported(report, "air_kills");
    const int32_t landed = reported(report, "landed_at_end");
    int32_t penalties = 0;
    for (const char* w : {"wingman_0", "wingman_1"}) {
        penalties += reported(report, std::string(w) + "_destroyed") != 0
                         ? 1000
                         : (reported(report, std::string(w) + "_hit") != 0 ? 500 : 0);
    }
    // A strike that destroyed mission targets and shot the bandit down is shown on score1.pcx.
    ASSERT_GT(target, 0) << report;
    ASSERT_GT(air, 0) << report;
    EXPECT_EQ(landed, 0) << report;   // it ended in the air
    const int32_t lines[7] = {target, landed * 200, ground, air - penalties, launch, 0, 0};
    const int32_t total = lines[0] + lines[1] + lines[2] + lines[3] + lines[4];
    ASSERT_GT(total, 0) << report;
    const int32_t shown[7] = {lines[0], lines[1], lines[2], lines[3], lines[4], total, total};

    // The debriefing: score1.pcx's art as the picture has it, and the seven score lines in
    // score_font ("%6ld" from x 126, 6 pixels a character, rows 168 to 228).
    const std::vector<uint32_t> shot = screenshot("combat1_debriefing.png");
    const std::vector<uint8_t> picture = pcx_indices(read_bytes("score1.pcx"));
    const std::vector<uint8_t> font = pcx_indices(read_bytes("charscor.pcx"));
    ASSERT_EQ(shot.size(), 320u * 240u);
    ASSERT_EQ(picture.size(), 320u * 240u);
    ASSERT_EQ(font.size(), 320u * 240u);
    uint32_t colour[256];
    for (int i = 0; i < 256; ++i) {
        colour[i] = picture_colour("score1.pcx", i);
    }
    for (int y = 0; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(shot[y * 320 + x], colour[picture[y * 320 + x]]) << x << "," << y;
        }
    }
    for (int line = 0; line < 7; ++line) {
        char text[16];
        std::snprintf(text, sizeof text, "%6ld", static_cast<long>(shown[line]));
        const int y = 168 + 10 * line;
        for (int c = 0; text[c] != '\0'; ++c) {
            const int code = static_cast<unsigned char>(text[c]);
            const int column = code <= 76 ? 0 : (code <= 121 ? 10 : 20);
            const int first_row = 5 * (code - (column == 0 ? 32 : (column == 10 ? 77 : 122)));
            for (int dy = 0; dy < 5; ++dy) {
                for (int dx = 0; dx < 5; ++dx) {
                    const uint8_t ink = font[(first_row + dy) * 320 + column + dx];
                    const int sx = 126 + 6 * c + dx, sy = y - 4 + dy;
                    const uint8_t under = ink != 0 ? ink : picture[sy * 320 + sx];
                    ASSERT_EQ(shot[sy * 320 + sx], colour[under])
                        << "line " << line << " '" << text << "' at " << sx << "," << sy;
                }
            }
        }
    }

    // scores.dat: combat.1's record of pilot 1 holds the flight total and its kills; nothing
    // else changed.
    scores = read_bytes("scores.dat");
    ASSERT_EQ(scores.size(), 4 * block);
    EXPECT_STREQ(reinterpret_cast<const char*>(scores.data()), "ACE 1");
    EXPECT_EQ(load_le_s32(scores.data(), 40 + 20 + 8), ground_kills);
    EXPECT_EQ(load_le_s32(scores.data(), 40 + 20 + 12), air_kills);
    EXPECT_EQ(load_le_s32(scores.data(), 40 + 20 + 16), total);
    for (int k = 0; k <= count; ++k) {
        for (int p = 0; p < 4; ++p) {
            if (p != 0 || k != 1) {
                EXPECT_EQ(load_le_s32(scores.data(), p * block + 40 + 20 * k + 16), 0) << p << " " << k;
            }
        }
    }
}

#endif

}   // namespace
