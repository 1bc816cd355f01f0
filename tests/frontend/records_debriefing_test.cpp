// The pilot records' figures and screen, and the debriefing: its picture rule, its lines, the
// friendly-fire penalties, the best score it stores and the career total it shows.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/config.h"
#include "core/fades.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "frontend/debriefing.h"
#include "frontend/main_menu.h"
#include "frontend/pilot_records.h"
#include "frontend/pilot_roster.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// Which file a name is (a save puts a new file in place): device and inode.
using FileIdentity = std::pair<dev_t, ino_t>;
FileIdentity identity_of(const char* name)
{
    struct stat st;
    return ::stat(name, &st) == 0 ? FileIdentity{st.st_dev, st.st_ino} : FileIdentity{0, 0};
}

class RecordsTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        reset_pilot_roster();
        combat_mission_titles.count = 8;
    }
    static void score(int pilot, int k, int32_t best, int32_t ground = 0, int32_t air = 0)
    {
        pilot_roster[pilot].missions[k].best_score = best;
        pilot_roster[pilot].missions[k].ground_kills = ground;
        pilot_roster[pilot].missions[k].air_kills = air;
    }
};

TEST_F(RecordsTest, FiguresOfAPilotsRecords)
{
    struct Case {
        const char* what;
        std::vector<std::vector<int32_t>> scores;   // {record, best, ground, air}
        PilotFigures f;
    };
    const Case cases[] = {
        {"no scores", {}, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"1,600 in combat 3", {{3, 1600, 2, 1}}, {1, 3, 3, 1, 2, 1, 1600, 200}},
        {"every combat mission",
         {{1, 100}, {2, 100}, {3, 100}, {4, 100}, {5, 100}, {6, 100}, {7, 100}, {8, 100}},
         {1, 1, 1, 0, 0, 8, 800, 12}},
        {"ties: the lowest index", {{2, 500}, {5, 500}, {4, 300}, {6, 300}}, {1, 4, 2, 0, 0, 4, 1600, 50}},
        {"the created mission", {{0, 400, 3, 2}, {1, 300}}, {2, 1, 0, 2, 3, 2, 700, 43}},
        {"a negative best counts in the total only", {{1, -50}, {2, 250}}, {3, 2, 2, 0, 0, 1, 200, 25}},
    };
    for (const Case& c : cases) {
        reset_pilot_roster();
        for (const auto& s : c.scores) {
            score(1, s[0], s[1], s.size() > 2 ? s[2] : 0, s.size() > 3 ? s[3] : 0);
        }
        const PilotFigures f = pilot_figures(1);
        EXPECT_EQ(f.next_mission, c.f.next_mission) << c.what;
        EXPECT_EQ(f.worst_mission, c.f.worst_mission) << c.what;
        EXPECT_EQ(f.best_mission, c.f.best_mission) << c.what;
        EXPECT_EQ(f.air_kills, c.f.air_kills) << c.what;
        EXPECT_EQ(f.ground_kills, c.f.ground_kills) << c.what;
        EXPECT_EQ(f.missions_completed, c.f.missions_completed) << c.what;
        EXPECT_EQ(f.total_score, c.f.total_score) << c.what;
        EXPECT_EQ(f.effectiveness_rating, c.f.effectiveness_rating) << c.what;
    }
}

// Where text was drawn in a 3 x 5 font at 4 pixels a character from x 4, every ink pixel of
// its glyphs is on the page.
void expect_text(const uint8_t (&font)[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES], int y, const std::string& text)
{
    for (size_t c = 0; c < text.size(); ++c) {
        const uint8_t* glyph = glyph_for(font, static_cast<unsigned char>(text[c]));
        for (int row = 0; row < 5; ++row) {   // bottom row first
            for (int col = 0; col < 3; ++col) {
                const uint8_t ink = glyph[row * 3 + col];
                if (ink != 0) {
                    ASSERT_EQ(video_page_pixel(0, 4 + 4 * static_cast<int>(c) + col, y - row), ink)
                        << "'" << text << "' character " << c;
                }
            }
        }
    }
}

// Pilot 2 with only 1,600 points in combat 3: its four lines, labels and values, at rows
// 134, 143, 152 and 161, texts at x = 4 + 4c. Any key leaves the screen.
TEST_F(RecordsTest, TheScreenShowsEachPilotsLines)
{
    start("1500 tap 0x39\n");
    combat_mission_titles.count = 8;
    std::strcpy(pilot_roster[1].call_sign, "ACE");
    score(1, 3, 1600, 2, 1);
    show_pilot_records_screen();
    EXPECT_GE(now_ms(), 1500u);
    const auto blanks = [](int n) { return std::string(static_cast<size_t>(n), ' '); };
    expect_text(label_font, 134, "PILOT 2 - CALLSIGN:");
    expect_text(value_font, 134, blanks(20) + "\"ACE\"");
    expect_text(label_font, 143, "NEXT MISSION:" + blanks(11) + "WORST MISSION:" + blanks(10) + "BEST MISSION:");
    expect_text(value_font, 143, blanks(14) + "1" + blanks(24) + "3" + blanks(22) + "3");
    expect_text(label_font, 152, "AIR KILLS:" + blanks(14) + "GROUND KILLS:" + blanks(11) + "MISSIONS COMPLETED:");
    expect_text(value_font, 152, blanks(11) + "1" + blanks(26) + "2" + blanks(29) + "  1/9");
    expect_text(label_font, 161, "COMBAT EFFECTIVENESS RATING:" + blanks(20) + "TOTAL SCORE:");
    expect_text(value_font, 161, blanks(29) + "200%" + blanks(28) + "1600");
    expect_text(value_font, 235, blanks(31) + "0%" + blanks(28) + "0");   // pilot 4: no scores
}

using DebriefingTest = RecordsTest;

// The picture by the first rule that holds; the friendly-fire penalties come after the choice.
TEST_F(DebriefingTest, PictureRule)
{
    struct Case {
        int no_damage, unlimited, scored, ejected, crashed, target, ground, air, wingman_downed, picture;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0, 500, 0, 0, 0, 6},   {0, 1, 1, 1, 0, 500, 0, 0, 0, 6},   {0, 0, 0, 0, 1, 0, 0, 0, 0, 6},
        {0, 0, 1, 1, 1, 500, 0, 0, 0, 4},   {0, 0, 1, 0, 1, 500, 100, 0, 0, 5}, {0, 0, 1, 0, 0, 500, 100, 0, 0, 1},
        {0, 0, 1, 0, 0, 500, 0, 300, 0, 1}, {0, 0, 1, 0, 0, 500, 0, 0, 0, 2},   {0, 0, 1, 0, 0, 0, 100, 300, 0, 7},
        {0, 0, 1, 0, 0, 0, 0, 300, 1, 8},   {0, 0, 1, 0, 0, 0, 0, 0, 0, 3},
    };
    for (const Case& c : cases) {
        no_damage = c.no_damage;
        unlimited_stores = c.unlimited;
        mission_scored = c.scored;
        ejected = c.ejected;
        crashed = c.crashed;
        target_points = c.target;
        ground_points = c.ground;
        air_points = c.air;
        wingman_0_destroyed = c.wingman_downed;
        EXPECT_EQ(debriefing_picture(), c.picture) << &c - cases;
    }
}

// A scored flight as the flight left it.
void flown(const char* mission, int32_t target, int32_t ground, int32_t air, int32_t costs, int32_t landed)
{
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", mission);
    no_damage = unlimited_stores = 0;
    mission_scored = 1;
    ejected = crashed = 0;
    target_points = target;
    ground_points = ground;
    air_points = air;
    launch_costs = costs;
    landed_at_end = landed;
    ground_kills = ground / 100;
    air_kills = air / 300;
    wingman_0_hit = wingman_1_hit = wingman_0_destroyed = wingman_1_destroyed = 0;
}

// The score line at row y, as "%6ld" in score_font from x 126, 6 pixels a character.
void expect_score_line(int y, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%6ld", static_cast<long>(value));
    for (int c = 0; text[c] != '\0'; ++c) {
        const uint8_t* glyph = glyph_for(score_font, static_cast<unsigned char>(text[c]));
        for (int i = 0; i < 25; ++i) {
            if (glyph[i] != 0) {
                ASSERT_EQ(video_page_pixel(0, 126 + 6 * c + i % 5, y - i / 5), glyph[i])
                    << "row " << y << " '" << text << "'";
            }
        }
    }
}

// Wingman 1 shot down and wingman 2 hit: the air line loses 1,500 after the picture was
// chosen from the 300 of one bandit (score8); a total below zero stores nothing.
TEST_F(DebriefingTest, FriendlyFireCostsAfterThePictureIsChosen)
{
    start("1500 tap 0x39\n");
    combat_mission_titles.count = 8;
    flown("combat.2", 0, 0, 300, -50, 0);
    wingman_0_destroyed = 1;
    wingman_1_hit = 1;
    score(0, 2, 100);
    show_mission_score_screen();
    EXPECT_EQ(debriefing_picture(), 8);
    expect_score_line(198, -1200);
    expect_score_line(208, -50);
    expect_score_line(218, -1250);
    expect_score_line(228, 100);
    EXPECT_EQ(pilot_roster[0].missions[2].best_score, 100);
}

struct Stored {
    const char* mission;
    int record;         // the record that changes; -1 none
    int32_t previous;   // its best score before
};
class DebriefingStoreTest : public DebriefingTest, public ::testing::WithParamInterface<Stored> {};

// A landing with nothing else: lines 0, 200, 0, 0, 0 and 200, stored in the mission's record
// when it beats it (the created mission in record 0, combat.k in record k, a number past the
// combat missions nowhere) and saved; the career total includes it. An equal total is not
// stored and scores.dat is not written.
TEST_P(DebriefingStoreTest, ABetterTotalIsStoredAndSaved)
{
    const Stored s = GetParam();
    start("1500 tap 0x39\n");
    combat_mission_titles.count = 8;
    selected_pilot = 2;
    if (s.record >= 0) {
        score(2, s.record, s.previous);
    }
    score(2, 5, 1000);
    save_scores_file();
    const std::vector<uint8_t> before = read_file("scores.dat");
    const FileIdentity saved = identity_of("scores.dat");
    const bool stores = s.record >= 0 && s.previous < 200;
    flown(s.mission, 0, 0, 0, 0, 1);
    show_mission_score_screen();
    for (int y = 168; y <= 208; y += 10) {
        expect_score_line(y, y == 178 ? 200 : 0);
    }
    expect_score_line(218, 200);
    expect_score_line(228, 1000 + (stores ? 200 : (s.record >= 0 ? s.previous : 0)));
    if (stores) {
        EXPECT_EQ(pilot_roster[2].missions[s.record].best_score, 200);
        EXPECT_NE(read_file("scores.dat"), before);
        reset_pilot_roster();
        load_scores_file();
        EXPECT_EQ(pilot_roster[2].missions[s.record].best_score, 200);
    } else {
        EXPECT_EQ(read_file("scores.dat"), before);
        EXPECT_EQ(identity_of("scores.dat"), saved);   // not saved again
    }
}

INSTANTIATE_TEST_SUITE_P(Debriefing, DebriefingStoreTest,
                         ::testing::Values(Stored{"create.mis", 0, 0}, Stored{"combat.8", 8, 150},
                                           Stored{"combat.3", 3, 200}, Stored{"combat.9", -1, 0},
                                           Stored{"combat.200", -1, 0}, Stored{"combat.x", -1, 0}));

struct Unscored {
    const char* what;
    int no_damage, unlimited, scored, ejected, crashed, picture;
};
class DebriefingWithoutLinesTest : public DebriefingTest, public ::testing::WithParamInterface<Unscored> {};

// A flight that does not count, an ejection and a crash: whatever the flight earned, the
// picture shows only the career total and nothing is stored.
TEST_P(DebriefingWithoutLinesTest, OnlyTheCareerTotalAndNothingStored)
{
    const Unscored c = GetParam();
    start("1500 tap 0x39\n");
    combat_mission_titles.count = 8;
    selected_pilot = 1;
    score(1, 4, 300);
    score(1, 0, 250);
    save_scores_file();
    const FileIdentity saved = identity_of("scores.dat");
    flown("combat.4", 500, 100, 300, -50, 1);   // 1,050 points if it counted
    no_damage = c.no_damage;
    unlimited_stores = c.unlimited;
    mission_scored = c.scored;
    ejected = c.ejected;
    crashed = c.crashed;
    show_mission_score_screen();
    EXPECT_EQ(debriefing_picture(), c.picture) << c.what;
    EXPECT_EQ(pilot_roster[1].missions[4].best_score, 300) << c.what;
    EXPECT_EQ(identity_of("scores.dat"), saved) << c.what;   // not saved
    expect_score_line(228, 550);
    // Where the six lines would stand, the picture as it is.
    char name[16];
    std::snprintf(name, sizeof name, "score%d.pcx", c.picture);
    set_active_page(1);
    ASSERT_EQ(show_pcx_file(name, 1), 0);
    for (int y = 164; y <= 218; ++y) {
        for (int x = 126; x <= 161; ++x) {
            ASSERT_EQ(video_page_pixel(0, x, y), video_page_pixel(1, x, y)) << c.what << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Debriefing, DebriefingWithoutLinesTest,
                         ::testing::Values(Unscored{"no damage", 1, 0, 1, 0, 0, 6},
                                           Unscored{"unlimited stores", 0, 1, 1, 0, 0, 6},
                                           Unscored{"not scored from the start", 0, 0, 0, 0, 0, 6},
                                           Unscored{"ejected", 0, 0, 1, 1, 0, 4},
                                           Unscored{"crashed", 0, 0, 1, 0, 1, 5}));

// After a training mission or the free flight there is no debriefing: nothing is shown and
// nothing waits for a key.
TEST_F(DebriefingTest, NoneAfterTrainingOrTheFreeFlight)
{
    start("");
    for (const char* mission : {"training.3", "freeflig.mis"}) {
        flown(mission, 500, 0, 0, 0, 1);
        set_visual_page(2);
        const uint64_t before = now_ms();
        show_mission_score_screen();
        EXPECT_EQ(get_visual_page(), 2);
        EXPECT_LT(now_ms(), before + 5);
    }
}

}   // namespace
