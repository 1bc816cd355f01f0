// The landing lesson of the generated training missions flown by its test pilot with the
// instructor on: training.1 from the runway through the climb and the waypoints to an ILS
// approach, a touchdown on the home runway that the lesson grades as perfect, and a stop on the
// runway that ends the flight. qz playing the pilot's inputs back must show the same pictures,
// and the pictures must show the hint bar and the text boxes.
#include <gtest/gtest.h>

#include "tests/e2e/game_dir_fixture.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

// A text box the pilot photographed: the name its picture ends in, its number of lines and
// the length of its longest line.
struct Box {
    const char* name;
    int lines, longest;
};

struct LandingLesson {
    const char* pilot;
    const char* tag;   // the pictures are "<tag>_<name>.png"
    std::vector<Box> boxes;
    std::vector<const char*> hints;   // pictures with the hint bar
};

std::ostream& operator<<(std::ostream& out, const LandingLesson& lesson) { return out << lesson.pilot; }

const Box TAKEOFF{"takeoff", 8, 47};
const Box CLIMBED{"climbed", 4, 46};
const Box WAYPOINTS{"waypoints", 11, 48};
const Box REACHED{"reached", 6, 45};
const Box HOMEBASE{"homebase", 6, 47};
const Box ILS{"ils", 10, 47};
const Box GEAR{"gear", 3, 45};
const Box GRADED{"graded", 3, 56};   // "Perfect! ...I think you've graduated from Beginner Mode!"

class TrainingLandingE2eTest : public GameDirTest, public ::testing::WithParamInterface<LandingLesson> {};

struct Colours {
    uint32_t light, face, dark;
};

// Rolling off paved ground shakes the screen: every other frame is shown one line higher.
// A picture is read with the pan it was taken with (0 or 1 line).
struct Picture {
    const std::vector<uint32_t>& p;
    int pan;
    uint32_t at(int x, int y) const { return p[320 * (y - pan) + x]; }
};

// The hint bar: row 1 light, rows 2..8 the face, row 9 dark, across the whole width, with
// text on row 5. Returns what is wrong with it, "" when nothing.
std::string hint_bar_faults(const Picture& s, const Colours& c)
{
    int text_pixels = 0;
    for (int x = 0; x < 320; ++x) {
        if (s.at(x, 1) != c.light || s.at(x, 9) != c.dark) {
            return "no bar edge at x " + std::to_string(x);
        }
        text_pixels += s.at(x, 5) != c.face ? 1 : 0;
    }
    if (s.at(0, 2) != c.face || s.at(319, 8) != c.face) {
        return "no bar face";
    }
    return text_pixels > 20 ? "" : "no text in the bar";
}

// A text box of n lines whose longest has w characters, centred on the screen: the raised
// outer edge, the face, the sunken inner edge, and text on its first line.
std::string text_box_faults(const Picture& s, const Colours& c, const Box& box)
{
    const int a = (4 * box.longest + 16) / 2, d = (10 * box.lines + 36) / 2;
    const int x1 = 160 - a, x2 = 160 + a, y1 = 120 - d, y2 = 120 + d;
    if (s.at(x1, y1) != c.light || s.at(x2 - 1, y1) != c.light || s.at(x1, 120) != c.light) {
        return "no light outer edge";
    }
    if (s.at(x2, y2) != c.dark || s.at(x2, 120) != c.dark) {
        return "no dark outer edge";
    }
    if (s.at(x1 + 2, y1 + 2) != c.face || s.at(x2 - 2, y2 - 2) != c.face) {
        return "no face";
    }
    if (s.at(x1 + 4, 120) != c.dark || s.at(x2 - 4, 120) != c.light) {
        return "no sunken inner edge";
    }
    if (s.at(x1 - 2, y1 - 2) == c.face) {
        return "the box is larger";
    }
    int text_pixels = 0;
    for (int y = y1 + 8; y <= y1 + 13; ++y) {
        for (int x = x1 + 6; x < x2 - 6; ++x) {
            text_pixels += s.at(x, y) != c.face ? 1 : 0;
        }
    }
    return text_pixels > 20 ? "" : "no text on the first line";
}

// The check passes with the picture as taken or panned by one line.
template <typename Check>
void expect_either_pan(const std::vector<uint32_t>& p, const std::string& name, Check check)
{
    ASSERT_EQ(p.size(), 320u * 240u) << name;
    const std::string unpanned = check(Picture{p, 0});
    if (unpanned.empty()) {
        return;
    }
    EXPECT_EQ(check(Picture{p, 1}), "") << name << " (unpanned: " << unpanned << ")";
}

TEST_P(TrainingLandingE2eTest, LandsOnTheHomeRunwayWithAPerfectGradeAndTheReplayShowsTheSamePictures)
{
    const LandingLesson& lesson = GetParam();
    const std::string tag = lesson.tag;
    const int status = run_pilot(lesson.pilot);
    const std::string report = read("pilot_stdout.txt");
    ASSERT_EQ(status, 0) << report << read("pilot_stderr.txt");
    EXPECT_NE(report.find(tag + ": grade: perfect"), std::string::npos) << report;
    EXPECT_NE(report.find(": on the runway"), std::string::npos) << report;
    EXPECT_NE(report.find(tag + ": landed and graded perfect"), std::string::npos) << report;
    EXPECT_NE(report.find("flight over: landed 1 crashed 0"), std::string::npos) << report;
    EXPECT_EQ(report.find("Error:"), std::string::npos) << report;

    std::vector<std::string> expected;
    for (const Box& box : lesson.boxes) {
        expected.push_back(tag + "_" + box.name + ".png");
    }
    for (const char* hint : lesson.hints) {
        expected.push_back(tag + "_" + hint + ".png");
    }
    const std::vector<std::string> names = pilot_screenshots();
    for (const std::string& name : expected) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }

    int replay_status = -1;
    const std::string other = replay_pilot(&replay_status);
    EXPECT_EQ(replay_status, 0);
    for (const std::string& name : names) {
        std::ifstream in(other + "/" + name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_FALSE(bytes.str().empty()) << name;
        EXPECT_TRUE(bytes.str() == read(name)) << name << " differs in the replay";
    }
    std::ifstream replay_out(other + "/stdout.txt");
    std::stringstream replay_text;
    replay_text << replay_out.rdbuf();
    EXPECT_EQ(replay_text.str(), "") << "qz said something while playing the flight back";

    // The bar's colours from the first hint picture; every box and hint uses the same three.
    const std::vector<uint32_t> first = screenshot(tag + "_" + lesson.hints.front() + ".png");
    ASSERT_EQ(first.size(), 320u * 240u);
    const Colours colours{first[320 * 1], first[320 * 5], first[320 * 9]};
    EXPECT_NE(colours.light, colours.face);
    EXPECT_NE(colours.face, colours.dark);
    for (const char* hint : lesson.hints) {
        expect_either_pan(screenshot(tag + "_" + hint + ".png"), hint,
                          [&](const Picture& s) { return hint_bar_faults(s, colours); });
    }
    for (const Box& box : lesson.boxes) {
        expect_either_pan(screenshot(tag + "_" + box.name + ".png"), box.name,
                          [&](const Picture& s) { return text_box_faults(s, colours, box); });
    }

    // The landing aid on the approach: its caption and scale, two dashed needles (a line that
    // changes between ink and gap at nearly every pixel) and the outer marker lamp lit; in the
    // runway's own cell the cross in place of the needles.
    const std::vector<uint32_t> approach = screenshot(tag + "_approach.png");
    ASSERT_EQ(approach.size(), 320u * 240u);
    EXPECT_TRUE(hud_image_at(approach, 189, 96, 292, 44, 11, 5));
    EXPECT_TRUE(hud_image_at(approach, 155, 80, 316, 27, 2, 17));
    const uint32_t hud = hud_colour(approach);
    int dashed_columns = 0, dashed_rows = 0;
    for (int k = 148; k <= 172; ++k) {
        int down = 0, across = 0;
        for (int j = 51; j < 75; ++j) {
            down += (approach[320 * j + k] == hud) != (approach[320 * (j + 1) + k] == hud) ? 1 : 0;
            across += (approach[320 * (k - 97) + j + 97] == hud) != (approach[320 * (k - 97) + j + 98] == hud) ? 1 : 0;
        }
        dashed_columns += down >= 16 ? 1 : 0;
        dashed_rows += across >= 16 ? 1 : 0;
    }
    EXPECT_GE(dashed_columns, 1);
    EXPECT_GE(dashed_rows, 1);
    const std::vector<uint8_t> sheet = pcx_indices(read_bytes("cockpit.pcx"));
    ASSERT_EQ(sheet.size(), 320u * 240u);
    EXPECT_EQ(approach[320 * 133 + 101], picture_colour("cockpit.pcx", sheet[320 * 95 + 10]));
    const std::vector<uint32_t> final_approach = screenshot(tag + "_final.png");
    ASSERT_EQ(final_approach.size(), 320u * 240u);
    EXPECT_EQ(hud_pixels(final_approach, 160, 160, 60, 66), 7);
    EXPECT_EQ(hud_pixels(final_approach, 157, 163, 63, 63), 7);
}

INSTANTIATE_TEST_SUITE_P(
    LandingLessons, TrainingLandingE2eTest,
    ::testing::Values(LandingLesson{"training-1",
                                    "training1",
                                    {TAKEOFF, CLIMBED, WAYPOINTS, REACHED, HOMEBASE, ILS, GEAR, GRADED},
                                    {"hint_brake", "approach", "final", "hint_brakes"}}),
    [](const ::testing::TestParamInfo<LandingLesson>& info) { return std::string(info.param.tag); });

#endif

}   // namespace
