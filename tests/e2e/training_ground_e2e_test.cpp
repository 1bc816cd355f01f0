// The ground-attack training missions flown end to end by their test pilots with the instructor on and damage
// on: take-off (or the airborne start), climb, waypoints, the A-G weapon the lesson's title names (the
// instructor's weapon box explains that one and no other), the target in the seeker cone and that weapon fired
// whenever the HUD's cue says SHOOT (the bombs and rockets in the instructor's shallow dive) until every object
// of the target is destroyed; then qz plays the recorded inputs back and must draw the same pictures, and the
// hint bar and text boxes are checked in them.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

struct GroundLesson {
    const char* pilot;
    const char* report;       // the pilot's summary line starts with this
    const char* weapon_box;   // the first line of the instructor's box on the lesson's weapon
};

void PrintTo(const GroundLesson& lesson, std::ostream* out) { *out << lesson.pilot; }

class TrainingGroundE2eTest : public GameDirTest, public ::testing::WithParamInterface<GroundLesson> {
protected:
    // The file of the text box whose first line begins with the text, from the pilot's report.
    static std::string box_file(const std::string& report, const std::string& first_line)
    {
        const size_t at = report.rfind(" \"" + first_line);   // the list at the end of the report
        if (at == std::string::npos) {
            return "";
        }
        const size_t start = report.rfind("box: ", at);
        return start == std::string::npos ? "" : report.substr(start + 5, at - start - 5);
    }
};

TEST_P(TrainingGroundE2eTest, FliesTheLessonToItsHitAndReplaysIt)
{
    const GroundLesson& lesson = GetParam();
    ASSERT_EQ(run_pilot(lesson.pilot), 0) << read("pilot_stdout.txt") << read("pilot_stderr.txt");
    const std::string report = read("pilot_stdout.txt");
    EXPECT_NE(report.find(lesson.report), std::string::npos) << report;
    EXPECT_NE(report.find("\nPASS\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Error"), std::string::npos) << report;
    EXPECT_EQ(read("pilot_stderr.txt").find("runtime error"), std::string::npos) << read("pilot_stderr.txt");
    EXPECT_NE(report.find(", hits by another weapon 0,"), std::string::npos) << report;
    // The weapon goes only when the HUD's cue says SHOOT: every press of the fire button.
    const size_t presses_at = report.find("presses of the fire button ");
    ASSERT_NE(presses_at, std::string::npos) << report;
    int presses = -1, on_cue = -1;
    ASSERT_EQ(std::sscanf(report.c_str() + presses_at, "presses of the fire button %d (on the SHOOT cue %d)", &presses,
                          &on_cue),
              2)
        << report;
    EXPECT_GT(presses, 0) << report;
    EXPECT_EQ(on_cue, presses) << report;
    EXPECT_NE(report.find(", of others 0,"), std::string::npos) << report;
    // The instructor explains the lesson's weapon, and only that one.
    EXPECT_NE(report.find("(of other weapons 0)"), std::string::npos) << report;
    const std::string weapon_box = box_file(report, lesson.weapon_box);
    ASSERT_FALSE(weapon_box.empty()) << report;

    // The same inputs through plain qz draw the same pictures.
    int status = -1;
    const std::string other = replay_pilot(&status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> files = pilot_screenshots();
    ASSERT_GE(files.size(), 6u);
    for (const std::string& file : files) {
        std::ifstream in(other + "/" + file, std::ios::binary);
        std::stringstream replayed;
        replayed << in.rdbuf();
        const std::string original = read(file);
        EXPECT_FALSE(original.empty()) << file;
        EXPECT_TRUE(replayed.str() == original) << file << " differs in the replay";
    }

    // The hint bar asking for an A-G weapon: a light row 1, the face in rows 2..8, a dark row 9 across the
    // whole width, and text in it.
    const std::vector<uint32_t> hint = screenshot("hint_select.png");
    ASSERT_EQ(hint.size(), 320u * 240u);
    const uint32_t light = hint[320 * 1], face = hint[320 * 5], dark = hint[320 * 9];
    EXPECT_NE(light, face);
    EXPECT_NE(face, dark);
    int text_pixels = 0;
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(hint[320 * 1 + x], light) << x;
        EXPECT_EQ(hint[320 * 9 + x], dark) << x;
        text_pixels += hint[320 * 5 + x] != face ? 1 : 0;
    }
    EXPECT_GT(text_pixels, 40);

    // The box of the armed A-G weapon: five lines, the longest 47 characters, so x 58..262 and rows 77..163,
    // in the hint bar's colours, with its text and "Press any key...".
    const std::string armed = box_file(report, "Good. Your target is in sight");
    ASSERT_FALSE(armed.empty()) << report;
    const std::vector<uint32_t> box = screenshot(armed);
    ASSERT_EQ(box.size(), 320u * 240u);
    EXPECT_EQ(box[320 * 77 + 58], light);
    EXPECT_EQ(box[320 * 77 + 261], light);
    EXPECT_EQ(box[320 * 163 + 262], dark);
    EXPECT_EQ(box[320 * 120 + 262], dark);
    EXPECT_EQ(box[320 * 79 + 60], face);
    EXPECT_EQ(box[320 * 100 + 62], dark);   // the sunken inner edge
    int box_text = 0;
    for (int y = 85; y < 160; ++y) {
        for (int x = 70; x < 250; ++x) {
            box_text += box[320 * y + x] != face ? 1 : 0;
        }
    }
    EXPECT_GT(box_text, 300);

    // The weapon box in the picture (every weapon box is at least 46 characters wide and six lines high, so
    // it covers x 80..239, y 90..149): mostly the box's face, and its text.
    const std::vector<uint32_t> explained = screenshot(weapon_box);
    ASSERT_EQ(explained.size(), 320u * 240u);
    int explained_face = 0, explained_text = 0;
    for (int y = 90; y < 150; ++y) {
        for (int x = 80; x < 240; ++x) {
            (explained[320 * y + x] == face ? explained_face : explained_text) += 1;
        }
    }
    EXPECT_GT(explained_face, 160 * 60 / 2);
    EXPECT_GT(explained_text, 300);

    // With the AGM-65F ready the left display shows the seeker's picture of the target: the
    // model in the dim display colour under the bright crosshair.
    if (std::string(lesson.pilot) == "training-6") {
        const std::vector<uint32_t> seeker = screenshot("hint_shoot.png");
        ASSERT_EQ(seeker.size(), 320u * 240u);
        const uint32_t dim = picture_colour("cockpit.pcx", 241), bright = picture_colour("cockpit.pcx", 242);
        int model = 0;
        for (int y = 154; y <= 200; ++y) {
            for (int x = 58; x <= 108; ++x) {
                model += seeker[320 * y + x] == dim ? 1 : 0;
            }
        }
        EXPECT_GT(model, 100);
        for (const auto& [x, y] : {std::pair{83, 158}, {83, 170}, {83, 190}, {63, 178}, {103, 178}}) {
            EXPECT_EQ(seeker[320 * y + x], bright) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(GroundAttack, TrainingGroundE2eTest,
                         ::testing::Values(GroundLesson{"training-5", "training.5: ", "The AGM-88A locks on to any"},
                                           GroundLesson{"training-6", "training.6: ", "You have selected the AGM-65F"},
                                           GroundLesson{"training-7", "training.7: ", "You have selected the MK-80"},
                                           GroundLesson{"training-8", "training.8: ", "You've selected your rocket"}),
                         [](const ::testing::TestParamInfo<GroundLesson>& info) {
                             std::string name = info.param.pilot;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

#endif

}   // namespace
