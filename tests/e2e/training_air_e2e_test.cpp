// The air-combat lessons of the generated training missions flown by their test pilots with
// the instructor on: take-off, the bandit briefing, the weapon the lesson asks for, the kill
// and its praise, and back out through the menus. qz playing the pilots' inputs back must
// show the same pictures, and the pictures must show the hint bar and the text boxes.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

struct AirLesson {
    const char* pilot;
    const char* mission;
    // The hint bars photographed on the way: the runway's two, then the weapon's two.
    std::vector<std::string> hints;
};

void PrintTo(const AirLesson& lesson, std::ostream* out) { *out << lesson.pilot; }

class TrainingAirE2eTest : public GameDirTest, public ::testing::WithParamInterface<AirLesson> {};

// The colours of the hint bar: row 1 light, rows 2..8 the face, row 9 dark, across the
// whole width, with text on row 5.
struct BarColours {
    uint32_t light, face, dark;
};

void expect_hint_bar(const std::vector<uint32_t>& p, const BarColours& c, const std::string& name)
{
    ASSERT_EQ(p.size(), 320u * 240u) << name;
    int text_pixels = 0;
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(p[320 * 1 + x], c.light) << name << " x " << x;
        EXPECT_EQ(p[320 * 9 + x], c.dark) << name << " x " << x;
        text_pixels += p[320 * 5 + x] != c.face ? 1 : 0;
    }
    EXPECT_EQ(p[320 * 2], c.face) << name;
    EXPECT_GT(text_pixels, 20) << name;
}

// A text box of n lines whose longest has w characters: raised outer edge, the face, the
// sunken inner edge, and the lines of text inside.
void expect_text_box(const std::vector<uint32_t>& p, const BarColours& c, int w, int n, const std::string& name)
{
    ASSERT_EQ(p.size(), 320u * 240u) << name;
    const int a = (4 * w + 16) / 2, d = (10 * n + 36) / 2;
    const int x1 = 160 - a, x2 = 160 + a, y1 = 120 - d, y2 = 120 + d;
    EXPECT_EQ(p[320 * y1 + x1], c.light) << name;
    EXPECT_EQ(p[320 * y1 + x2 - 1], c.light) << name;
    EXPECT_EQ(p[320 * 120 + x1], c.light) << name;
    EXPECT_EQ(p[320 * y2 + x2], c.dark) << name;
    EXPECT_EQ(p[320 * 120 + x2], c.dark) << name;
    EXPECT_EQ(p[320 * (y1 + 2) + x1 + 2], c.face) << name;
    EXPECT_EQ(p[320 * 120 + x1 + 4], c.dark) << name;   // the sunken inner edge
    EXPECT_EQ(p[320 * 120 + x2 - 4], c.light) << name;
    // Outside the box the flight goes on showing.
    EXPECT_NE(p[320 * (y1 - 2) + x1 - 2], c.face) << name;
    int text_pixels = 0;
    for (int y = y1 + 8; y <= y1 + 13; ++y) {
        for (int x = x1 + 6; x < x2 - 6; ++x) {
            text_pixels += p[320 * y + x] != c.face ? 1 : 0;
        }
    }
    EXPECT_GT(text_pixels, 20) << name;
}

TEST_P(TrainingAirE2eTest, TheLessonEndsInAKillAndTheReplayShowsTheSamePictures)
{
    const AirLesson lesson = GetParam();
    const int status = run_pilot(lesson.pilot);
    const std::string report = read("pilot_stdout.txt");
    ASSERT_EQ(status, 0) << report << read("pilot_stderr.txt");
    EXPECT_NE(report.find(std::string(lesson.mission) + ": "), std::string::npos) << report;
    EXPECT_NE(report.find("bandit shot down; left the flight and exited"), std::string::npos) << report;
    EXPECT_EQ(report.find("Error:"), std::string::npos) << report;

    const std::vector<std::string> names = pilot_screenshots();
    std::vector<std::string> expected = lesson.hints;
    expected.insert(expected.end(), {"box_bandit.png", "box_kill.png", "hint_after_kill.png"});
    for (const std::string& name : expected) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }

    int replay_status = -1;
    const std::string other = replay_pilot(&replay_status);
    EXPECT_EQ(replay_status, 0);
    auto read_other = [&other](const std::string& name) {
        std::ifstream in(other + "/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    EXPECT_EQ(read_other("stdout.txt"), "");   // no fatal error in the replay either
    for (const std::string& name : names) {
        const std::string bytes = read_other(name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(bytes == read(name)) << name << " differs in the replay";
    }

    // The colours of the hint bar are taken from the first hint; every other picture uses them.
    const std::vector<uint32_t> brake = screenshot("hint_brake.png");
    ASSERT_EQ(brake.size(), 320u * 240u);
    const BarColours colours{brake[320 * 1], brake[320 * 5], brake[320 * 9]};
    EXPECT_NE(colours.light, colours.face);
    EXPECT_NE(colours.face, colours.dark);
    std::vector<uint32_t> previous;
    for (const std::string& hint : lesson.hints) {
        const std::vector<uint32_t> bar = screenshot(hint);
        expect_hint_bar(bar, colours, hint);
        // Each hint says something else than the one before.
        if (!previous.empty() && bar.size() == previous.size()) {
            EXPECT_FALSE(std::equal(bar.begin(), bar.begin() + 320 * 10, previous.begin())) << hint;
        }
        previous = bar;
    }

    // "Looks like there is a bandit in the area!" (41 characters) with the weapon to select:
    // four lines. "Nice work!", "", "Now that wasn't too hard, was it?": three lines of at
    // most 33 characters.
    expect_text_box(screenshot("box_bandit.png"), colours, 41, 4, "box_bandit.png");
    expect_text_box(screenshot("box_kill.png"), colours, 33, 3, "box_kill.png");

    // On the locked bandit: the missile's reticle, the pointer toward the target box (the box
    // itself with its launch diamond where the bandit lies inside the HUD), or the gun's
    // boresight mark; the in-range cue in both.
    const bool gun = lesson.hints.back() == "hint_gun_range.png";
    const std::vector<uint32_t> locked = screenshot(gun ? "hint_gun_range.png" : "hint_shoot.png");
    ASSERT_EQ(locked.size(), 320u * 240u);
    const uint32_t hud = hud_colour(locked);
    auto ink = [&locked, hud](int x, int y) { return locked[320 * y + x] == hud; };
    EXPECT_TRUE(hud_image_at(locked, 189, 89, 292, 49, 11, 12));
    if (gun) {
        EXPECT_TRUE(ink(157, 63) && ink(158, 63) && ink(162, 63) && ink(163, 63));
        return;
    }
    const int r = std::string(lesson.mission) == "training.2" ? 21 : 17;   // AIM-7M, AIM-9M
    EXPECT_TRUE(ink(160 - r, 63) && ink(160 + r, 63) && ink(160, 63 - r) && ink(160, 63 + r)) << r;
    EXPECT_TRUE(ink(160, 30));   // the pointer starts inside the heading index
    int boxes = 0;
    for (int y = 19; y + 8 <= 100; ++y) {
        for (int x = 118; x + 8 <= 202; ++x) {
            bool box = true;
            for (int k = 0; k <= 8 && box; ++k) {
                box = ink(x + k, y) && ink(x + k, y + 8) && ink(x, y + k) && ink(x + 8, y + k);
            }
            // The diamond around it reaches a pixel above the box's centre.
            boxes += box && ink(x + 4, y - 1) ? 1 : 0;
        }
    }
    if (std::string(lesson.mission) == "training.3") {
        EXPECT_EQ(boxes, 1);   // from behind, the bandit lies inside the HUD
    } else {
        EXPECT_LE(boxes, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AirCombatLessons, TrainingAirE2eTest,
    ::testing::Values(AirLesson{"training-2",
                                "training.2",
                                {"hint_brake.png", "hint_throttle.png", "hint_select.png", "hint_shoot.png"}},
                      AirLesson{"training-3",
                                "training.3",
                                {"hint_brake.png", "hint_throttle.png", "hint_select.png", "hint_shoot.png"}},
                      AirLesson{"training-4",
                                "training.4",
                                {"hint_brake.png", "hint_throttle.png", "hint_gun_closer.png", "hint_gun_range.png"}}),
    [](const ::testing::TestParamInfo<AirLesson>& info) {
        return std::string("Training") + std::to_string(info.index + 2);
    });

#endif

}   // namespace
