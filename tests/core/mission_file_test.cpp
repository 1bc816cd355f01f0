// The mission file: the combat mission list (its records, titles and bounds), a mission's head
// and a movie's header.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/fades.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/run_game.h"
#include "platform/little_endian.h"
#include "tests/core/startup_fixture.h"

// No movie named yet as one whose header cannot be patched.
class CombatListTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        reset_movie_header_notes();
    }
    void TearDown() override
    {
        reset_movie_header_notes();
        StartupTest::TearDown();
    }
};

namespace {

// A record of exactly 44 characters and a line feed.
std::string record(const std::string& text, const char* line_end = "\n")
{
    std::string line = text;
    line.resize(44, ' ');
    return line + line_end;
}

}   // namespace

TEST_F(CombatListTest, CountAndQuotedTitlesFromFixedRecords)
{
    write_text("combat.dat",
               record("3") + record("\"First strike\"") + record("\"Bridges\"") + record("\"Night raid\""));
    load_combat_mission_list();
    EXPECT_EQ(combat_mission_titles.count, 3);
    EXPECT_STREQ(combat_mission_titles.titles[0], "First strike");
    EXPECT_STREQ(combat_mission_titles.titles[1], "Bridges");
    EXPECT_STREQ(combat_mission_titles.titles[2], "Night raid");
}

TEST_F(CombatListTest, TextModeDropsCarriageReturnsAndStopsAtCtrlZ)
{
    write_text("COMBAT.DAT", record("  2  ", "\r\n") + record("\"One\"", "\r\n") + record("\"Two\"", "\r\n") + "\x1A" +
                                 record("\"Three\""));
    load_combat_mission_list();
    EXPECT_EQ(combat_mission_titles.count, 2);
    EXPECT_STREQ(combat_mission_titles.titles[0], "One");
    EXPECT_STREQ(combat_mission_titles.titles[1], "Two");

    // The file ends at the Ctrl-Z: a count that reaches past it is a damaged list.
    write_text("COMBAT.DAT", record("  2  ", "\r\n") + record("\"One\"", "\r\n") + "\x1A" + record("\"Two\""));
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_combat_mission_list();
        },
        testing::ExitedWithCode(1), "\nError:\ncombat.dat: it lists 2 missions but the titles of only 1\n");
}

// A list whose count the table cannot hold, or that the file's titles do not reach, or that
// holds no count at all, is damaged and refused by name; a count of 0 or below is an empty
// list.
TEST_F(CombatListTest, ADamagedListIsRefusedByName)
{
    std::string text = record("129");
    for (int k = 0; k < 140; ++k) {
        text += record("\"Mission " + std::to_string(k + 1) + "\"");
    }
    write_text("combat.dat", text);
    load_combat_mission_list();
    EXPECT_EQ(combat_mission_titles.count, 129);
    EXPECT_STREQ(combat_mission_titles.titles[128], "Mission 129");

    write_text("combat.dat", record("-4") + record("\"Never read\""));
    load_combat_mission_list();
    EXPECT_EQ(combat_mission_titles.count, 0);
    EXPECT_STREQ(combat_mission_titles.titles[0], "");

    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {record("130") + text.substr(45), "combat.dat: its mission count 130 is more than the 129 the game holds"},
        {record("5") + record("\"Only one\""), "combat.dat: it lists 5 missions but the titles of only 1"},
        {"", "combat.dat: not a combat mission list: its first line holds no mission count"},
        {record("\"First\""), "combat.dat: not a combat mission list: its first line holds no mission count"},
    };
    for (const Case& c : cases) {
        write_text("combat.dat", c.text);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_combat_mission_list();
            },
            testing::ExitedWithCode(1), "\nError:\n" + std::string(c.message) + "\n");
    }
}

TEST_F(CombatListTest, AnUnclosedTitleIsCutToFitItsSlot)
{
    std::string long_title(44, 'A');
    write_text("combat.dat", record("1") + long_title + "\n");
    load_combat_mission_list();
    ASSERT_EQ(combat_mission_titles.count, 1);
    EXPECT_EQ(std::strlen(combat_mission_titles.titles[0]), 43u);

    write_text("combat.dat", record("1") + record("\"No closing quote"));
    load_combat_mission_list();
    EXPECT_EQ(std::string(combat_mission_titles.titles[0]).substr(0, 16), "No closing quote");
    EXPECT_LE(std::strlen(combat_mission_titles.titles[0]), 43u);
}

TEST_F(CombatListTest, MissingListIsFatal)
{
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_combat_mission_list();
        },
        testing::ExitedWithCode(1), "\nError:\ncombat.dat: No such file or directory\n");
}

TEST_F(CombatListTest, MovieHeaderGetsTheFlightsEnvironment)
{
    std::vector<uint8_t> movie = le32_fields({7, 0, 0});
    movie.push_back(0);
    movie.push_back(0xAB);   // first snapshot byte: untouched
    write_bytes("takeoff2.mov", movie);
    time_of_day = 5;
    weather = 2;
    haze = 3;
    patch_movie_header("takeoff2.mov");
    std::vector<uint8_t> file = read_bytes("takeoff2.mov");
    ASSERT_EQ(file.size(), 14u);
    EXPECT_EQ(le32_at(file, 0), 7);
    EXPECT_EQ(le32_at(file, 4), 5);
    EXPECT_EQ(le32_at(file, 8), 2);
    EXPECT_EQ(file[12], 40);
    EXPECT_EQ(file[13], 0xAB);
    EXPECT_EQ(haze, 40);

    haze = 2;
    patch_movie_header("takeoff2.mov");
    EXPECT_EQ(read_bytes("takeoff2.mov")[12], 28);
    haze = 1;
    patch_movie_header("takeoff2.mov");
    EXPECT_EQ(read_bytes("takeoff2.mov")[12], 1);

    EXPECT_EXIT(
        {
            stdout_to_stderr();
            patch_movie_header("landing.mov");
        },
        testing::ExitedWithCode(1), "\nError:\nlanding.mov: No such file or directory\n");

    // A movie that may not be written plays as it is: one line, once a session, says why.
    std::vector<uint8_t> shipped = read_bytes("takeoff2.mov");
    ASSERT_EQ(::chmod("takeoff2.mov", 0444), 0);
    time_of_day = 1;
    testing::internal::CaptureStderr();
    patch_movie_header("takeoff2.mov");
    patch_movie_header("takeoff2.mov");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "takeoff2.mov: Permission denied; the movie plays without this flight's time of day and weather\n");
    EXPECT_EQ(read_bytes("takeoff2.mov"), shipped);
}

TEST_F(CombatListTest, MissionHeadFillsTheGlobalsAndAShortFileKeepsTheRest)
{
    std::vector<uint8_t> mission(959, 0);
    auto put32 = [&](size_t offset, int32_t v) { store_le32(mission.data(), offset, static_cast<uint32_t>(v)); };
    put32(0, 4);             // time of day
    put32(4, 1);             // weather
    mission[8] = 2;          // haze
    put32(13, -1500);        // player y
    put32(55 + 8 * 4, 11);   // station 5: fuel tank
    put32(127, 3);           // waypoints
    std::memcpy(&mission[375], "MTARGET\0\0", 9);
    std::memcpy(&mission[375 + 9], "ABCDEFGHI", 9);   // no terminator in the file
    put32(769, 1);                                    // aircraft entry 0 active
    put32(769 + 38, 1);                               // entry 1: not part of the head
    write_bytes("combat.1", mission);
    ai_aircraft[1].active = 0;
    std::FILE* file = std::fopen("combat.1", "rb");
    ASSERT_NE(file, nullptr);
    read_mission_fields(file, true);
    std::fclose(file);
    EXPECT_EQ(time_of_day, 4);
    EXPECT_EQ(haze, 2);
    EXPECT_EQ(player_y, -1500);
    EXPECT_EQ(station_weapon_type[5], 11);
    EXPECT_EQ(waypoint_count, 3);
    EXPECT_STREQ(waypoint_name[0], "MTARGET");
    EXPECT_STREQ(waypoint_name[1], "ABCDEFGH");
    EXPECT_EQ(ai_aircraft[0].active, 1);
    EXPECT_EQ(ai_aircraft[1].active, 0);

    // A file that ends inside the waypoint block leaves the later fields as they were.
    mission.resize(200);
    put32(0, 6);
    write_bytes("short.mis", mission);
    inactive_sam_count = 9;
    file = std::fopen("short.mis", "rb");
    read_mission_fields(file, true);
    std::fclose(file);
    EXPECT_EQ(time_of_day, 6);
    EXPECT_EQ(inactive_sam_count, 9);
    EXPECT_EQ(ai_aircraft[0].active, 1);
}
