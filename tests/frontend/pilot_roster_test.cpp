// scores.dat: created with the defaults, read and written in the layout of this run's combat
// mission count, call-sign tails kept, a save that fails keeping the old file, files of another
// count kept whole, files that fit no roster read record by record and kept aside, a damaged
// combat.dat refused before it can cost a record, and files that cannot be read refused.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "frontend/pilot_roster.h"
#include "platform/little_endian.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/platform/save_faults.h"

namespace {

class PilotRosterTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        reset_pilot_roster();
    }
    static void set_count(int n) { combat_mission_titles.count = n; }
};

// A file for `count` combat missions: every call sign "P<n>" with a tail of 'x', and record k
// of pilot p holding the words 1000p + 10k + w (w = 0..4).
std::vector<uint8_t> numbered_file(int count)
{
    const size_t block = 40 + 20 * static_cast<size_t>(count + 1);
    std::vector<uint8_t> bytes(4 * block, 'x');
    for (int p = 0; p < 4; ++p) {
        std::memcpy(bytes.data() + p * block, "P", 1);
        bytes[p * block + 1] = static_cast<uint8_t>('1' + p);
        bytes[p * block + 2] = 0;
        for (int k = 0; k <= count; ++k) {
            for (int w = 0; w < 5; ++w) {
                store_le32(bytes.data(), p * block + 40 + 20 * k + 4 * w, 1000 * p + 10 * k + w);
            }
        }
    }
    return bytes;
}

// Missing: the four default pilots with empty records, written at once in this run's layout.
TEST_F(PilotRosterTest, MissingFileIsCreatedWithTheDefaults)
{
    for (int count : {0, 10}) {
        std::filesystem::remove("scores.dat");
        set_count(count);
        load_scores_file();
        const std::vector<uint8_t> bytes = read_file("scores.dat");
        ASSERT_EQ(bytes.size(), count == 0 ? 240u : 1040u);
        const size_t block = 40 + 20 * static_cast<size_t>(count + 1);
        for (int p = 0; p < 4; ++p) {
            const char* sign = reinterpret_cast<const char*>(bytes.data() + p * block);
            EXPECT_GT(std::strlen(sign), 0u);
            EXPECT_LE(std::strlen(sign), 13u);
            EXPECT_STREQ(sign, pilot_roster[p].call_sign);
            for (size_t at = p * block + 40; at < (p + 1) * block; ++at) {
                ASSERT_EQ(bytes[at], 0) << at;
            }
        }
        EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + (count == 0 ? 60 : 260)), pilot_roster[1].call_sign);
    }
}

// Read and saved again, the file is the same to the byte: tails behind the call signs and the
// reserved words kept. A call sign of 13 characters with no NUL in its field is cut there.
TEST_F(PilotRosterTest, AFileReadsAndSavesBackTheSame)
{
    set_count(10);
    std::vector<uint8_t> bytes = numbered_file(10);
    write_file("scores.dat", bytes);
    load_scores_file();
    EXPECT_STREQ(pilot_roster[2].call_sign, "P3");
    EXPECT_EQ(pilot_roster[2].missions[7].best_score, 2074);
    EXPECT_EQ(pilot_roster[2].missions[7].reserved[1], 2071);
    save_scores_file();
    EXPECT_EQ(read_file("scores.dat"), bytes);

    std::memset(bytes.data(), 'A', 40);   // pilot 1's field without a NUL
    write_file("scores.dat", bytes);
    load_scores_file();
    EXPECT_EQ(std::string(pilot_roster[0].call_sign), std::string(13, 'A'));
}

struct Migration {
    int file_count, run_count;
};
class ScoresMigrationTest : public PilotRosterTest, public ::testing::WithParamInterface<Migration> {};

// A file written with another combat mission count is read at its own count and never loses a
// record: with fewer missions in this run it is kept in its own layout (and saved so again);
// with more it grows to this run's layout, the new records empty, after a copy of it as it was
// is kept aside (said in one line).
TEST_P(ScoresMigrationTest, AnotherMissionCountKeepsEveryRecord)
{
    const Migration m = GetParam();
    set_count(m.run_count);
    const std::vector<uint8_t> original = numbered_file(m.file_count);
    write_file("scores.dat", original);
    testing::internal::CaptureStderr();
    load_scores_file();
    const std::string said = testing::internal::GetCapturedStderr();
    if (m.file_count < m.run_count) {
        EXPECT_EQ(said, "scores.dat: a roster of " + std::to_string(m.file_count) + " combat missions, rewritten for " +
                            std::to_string(m.run_count) + "; kept aside as scores.bad\n");
        EXPECT_EQ(read_file("scores.bad"), original);
    } else {
        EXPECT_EQ(said, "");
        EXPECT_FALSE(std::filesystem::exists("scores.bad"));
    }
    save_scores_file();
    const int layout = std::max(m.file_count, m.run_count);
    const std::vector<uint8_t> bytes = read_file("scores.dat");
    const size_t block = 40 + 20 * static_cast<size_t>(layout + 1);
    ASSERT_EQ(bytes.size(), 4 * block);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bytes[p * block], 'P');
        for (int k = 0; k <= layout; ++k) {
            const int32_t expected = k <= m.file_count ? 1000 * p + 10 * k + 4 : 0;
            EXPECT_EQ(load_le_s32(bytes.data(), p * block + 40 + 20 * k + 16), expected) << p << " " << k;
            EXPECT_EQ(pilot_roster[p].missions[k].best_score, expected);
        }
    }
    if (m.file_count >= m.run_count) {
        EXPECT_EQ(bytes, original);
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoresMigrationTest,
                         ::testing::Values(Migration{3, 5}, Migration{5, 3}, Migration{0, 2}, Migration{8, 0}));

// A damaged combat.dat (emptied, cut to half) is refused by name before the roster is read, so
// no run ever takes a wrong mission count to the pilots' file; one whose count line was edited
// down is a list of fewer missions, and the roster keeps the records of the others.
TEST_F(PilotRosterTest, ADamagedCombatListKeepsEveryRecord)
{
    const std::vector<uint8_t> roster = numbered_file(8);
    auto combat_list = [](int count, int titles) {
        std::string text = std::to_string(count);
        text.resize(44, ' ');
        text += "\n";
        for (int k = 1; k <= titles; ++k) {
            std::string line = "\"Mission " + std::to_string(k) + "\"";
            line.resize(44, ' ');
            text += line + "\n";
        }
        return std::vector<uint8_t>(text.begin(), text.end());
    };
    const std::vector<uint8_t> whole = combat_list(8, 8);
    const std::vector<uint8_t> half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    struct Case {
        std::vector<uint8_t> list;
        const char* message;
    };
    const Case damaged[] = {
        {{}, "\nError:\ncombat.dat: not a combat mission list: its first line holds no mission count\n"},
        {half, "\nError:\ncombat.dat: it lists 8 missions but the titles of only 4\n"},
        {combat_list(200, 8), "\nError:\ncombat.dat: its mission count 200 is more than the 129 the game holds\n"},
    };
    for (const Case& c : damaged) {
        write_file("combat.dat", c.list);
        write_file("scores.dat", roster);
        EXPECT_EXIT(
            {
                frontend_stdout_to_stderr();
                load_combat_mission_list();
                load_scores_file();
                save_scores_file();
                std::exit(0);
            },
            testing::ExitedWithCode(1), c.message);
        EXPECT_EQ(read_file("scores.dat"), roster);
    }

    write_file("combat.dat", combat_list(3, 8));
    load_combat_mission_list();
    ASSERT_EQ(combat_mission_titles.count, 3);
    load_scores_file();
    save_scores_file();
    EXPECT_EQ(read_file("scores.dat"), roster);
    EXPECT_EQ(pilot_roster[3].missions[8].best_score, 3084);
}

// A save that cannot be finished (the disk full) leaves the old file whole and is
// not fatal: the roster lives on in memory, and the exit names the file and the reason.
TEST_F(PilotRosterTest, AFailedSaveKeepsTheOldFile)
{
    set_count(2);
    const std::vector<uint8_t> bytes = numbered_file(2);
    write_file("scores.dat", bytes);
    load_scores_file();
    pilot_roster[0].missions[1].best_score = 999;
    reset_unsaved_files();
    {
        SavesFail full_disk;
        save_scores_file();
    }
    EXPECT_EQ(read_file("scores.dat"), bytes);
    EXPECT_EQ(pilot_roster[0].missions[1].best_score, 999);
    testing::internal::CaptureStderr();
    report_unsaved_files();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "scores.dat: File too large; not saved\n");

    // A later save that works clears the note.
    save_scores_file();
    EXPECT_EQ(load_le_s32(read_file("scores.dat").data(), 40 + 20 + 16), 999);
    testing::internal::CaptureStderr();
    report_unsaved_files();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A roster as the game writes it for `count` combat missions: call signs of the editor's
// characters with zeros behind, reserved words 0, and pilot p's record k holding ground kills
// p + k, air kills k % 3 and the best score 2001 + 1000p + 10k.
const char* const PLAYED_CALL_SIGNS[4] = {"Ace 7", "Maverick", "X", "Lone Wolf 13c"};
std::vector<uint8_t> played_roster(int count)
{
    const size_t block = 40 + 20 * static_cast<size_t>(count + 1);
    std::vector<uint8_t> bytes(4 * block, 0);
    for (int p = 0; p < 4; ++p) {
        std::memcpy(bytes.data() + p * block, PLAYED_CALL_SIGNS[p], std::strlen(PLAYED_CALL_SIGNS[p]));
        for (int k = 0; k <= count; ++k) {
            const size_t at = p * block + 40 + 20 * k;
            store_le32(bytes.data(), at + 8, static_cast<uint32_t>(p + k));
            store_le32(bytes.data(), at + 12, static_cast<uint32_t>(k % 3));
            store_le32(bytes.data(), at + 16, static_cast<uint32_t>(2001 + 1000 * p + 10 * k));
        }
    }
    return bytes;
}

// A roster of 8 combat missions, whole, cut or lengthened, read in runs of 0, 3, 8 and 10
// combat missions: every call sign and record the file holds whole is read at its place (the
// layout is told by the call signs, whatever the size), and the roster is rewritten in the
// larger of the two layouts. Whenever the file is rewritten at all (another layout, or a
// reading in doubt), a copy of it as it was is kept aside first, and one line names it; a
// whole roster of at least this run's missions is left as it is, without a word.
TEST_F(PilotRosterTest, ARosterIsReadByWhatItHoldsAndNothingIsLostSilently)
{
    const std::vector<uint8_t> whole = played_roster(8);   // 880 bytes, blocks of 220
    struct Variant {
        const char* what;
        long change;   // bytes added (a pattern) or cut off at the end
    };
    const Variant variants[] = {{"exact", 0},   {"+1", 1},      {"-1", -1},         {"+7", 7},
                                {"-7", -7},     {"+80", 80},    {"-80", -80},       {"+100", 100},
                                {"-100", -100}, {"half", -440}, {"one byte", -879}, {"empty", -880}};
    // The whole line for a few cases; the others have the same shape.
    const std::map<std::pair<int, std::string>, std::string> lines = {
        {{3, "-1"},
         "scores.dat: its 879 bytes are the size of no pilot roster; read as a roster of 8 combat missions; kept aside "
         "as scores.bad\n"},
        {{3, "-80"},
         "scores.dat: at its size, a roster of 7 combat missions, its call signs do not read as call signs; read as a "
         "roster of 8 combat missions; kept aside as scores.bad\n"},
        {{10, "+1"},
         "scores.dat: its 881 bytes are the size of no pilot roster; read as a roster of 8 combat missions, rewritten "
         "for 10; kept aside as scores.bad\n"},
        {{10, "exact"}, "scores.dat: a roster of 8 combat missions, rewritten for 10; kept aside as scores.bad\n"},
        {{3, "one byte"},
         "scores.dat: its 1 byte is the size of no pilot roster, and in no layout does it hold call signs; read as a "
         "roster of 3 combat missions; kept aside as scores.bad\n"},
        {{0, "empty"},
         "scores.dat: its 0 bytes are the size of no pilot roster, and in no layout does it hold call signs; read as "
         "a roster of 0 combat missions; kept aside as scores.bad\n"},
    };
    const char* const defaults[4] = {"VIPER", "NOMAD", "RAZOR", "HAWKEYE"};
    for (const int run_count : {0, 3, 8, 10}) {
        for (const Variant& v : variants) {
            std::vector<uint8_t> file(whole.begin(), whole.end() + std::min(v.change, 0L));
            for (long i = 0; i < v.change; ++i) {
                file.push_back(static_cast<uint8_t>('Z' + i % 3));
            }
            const std::string at = std::to_string(run_count) + " " + v.what;
            std::filesystem::remove("scores.bad");
            write_file("scores.dat", file);
            set_count(run_count);
            reset_pilot_roster();
            testing::internal::CaptureStderr();
            load_scores_file();
            const std::string said = testing::internal::GetCapturedStderr();

            // Every field the file holds whole, in memory at its place; the rest default.
            for (int p = 0; p < 4; ++p) {
                const size_t block = 220 * static_cast<size_t>(p);
                const bool named = block + 40 <= file.size();
                EXPECT_STREQ(pilot_roster[p].call_sign, named ? PLAYED_CALL_SIGNS[p] : defaults[p]) << at;
                for (int k = 0; k <= 10; ++k) {
                    const bool held = k <= 8 && block + 40 + 20 * (k + 1) <= file.size();
                    const PilotMissionRecord& r = pilot_roster[p].missions[k];
                    EXPECT_EQ(r.best_score, held ? 2001 + 1000 * p + 10 * k : 0) << at << " " << p << " " << k;
                    EXPECT_EQ(r.ground_kills, held ? p + k : 0) << at << " " << p << " " << k;
                    EXPECT_EQ(r.air_kills, held ? k % 3 : 0) << at << " " << p << " " << k;
                }
            }
            const std::vector<uint8_t> now = read_file("scores.dat");
            if (v.change == 0 && run_count <= 8) {
                EXPECT_EQ(now, file) << at;
                EXPECT_EQ(said, "") << at;
                EXPECT_FALSE(std::filesystem::exists("scores.bad")) << at;
                continue;
            }
            // Rewritten in the larger layout (this run's for a file too short for a call sign),
            // every field at its place, after a copy aside.
            const int layout = file.size() < 40 ? run_count : std::max(8, run_count);
            const size_t block = 40 + 20 * static_cast<size_t>(layout + 1);
            ASSERT_EQ(now.size(), 4 * block) << at;
            for (int p = 0; p < 4; ++p) {
                EXPECT_STREQ(reinterpret_cast<const char*>(now.data() + p * block), pilot_roster[p].call_sign) << at;
                for (int k = 0; k <= layout; ++k) {
                    EXPECT_EQ(load_le_s32(now.data(), p * block + 40 + 20 * k + 16),
                              pilot_roster[p].missions[k].best_score)
                        << at << " " << p << " " << k;
                }
            }
            EXPECT_EQ(read_file("scores.bad"), file) << at;
            EXPECT_EQ(said.rfind("scores.dat: ", 0), 0u) << at << ": " << said;
            const std::string end = "; kept aside as scores.bad\n";
            EXPECT_TRUE(said.size() > end.size() && said.compare(said.size() - end.size(), end.size(), end) == 0 &&
                        said.find('\n') == said.size() - 1)
                << at << ": " << said;
            if (const auto line = lines.find({run_count, v.what}); line != lines.end()) {
                EXPECT_EQ(said, line->second) << at;
            }
        }
    }
}

// A roster that would be rewritten (read in doubt, or grown for more combat missions) but that
// cannot be replaced (read-only) or kept aside (every name for a copy taken) is held: played
// from, every whole record of it, in the larger layout, and never saved over, not at start, not
// after a better score; no copy is kept aside for a rewrite that cannot come; one line says so
// at once (for a grown one, that the new missions' scores will not be kept) and the exit names
// it. A whole roster kept as it is that cannot be replaced is named at start in a line of its
// own, and its saves fail and leave it as it was.
TEST_F(PilotRosterTest, ARosterThatCannotBeReplacedIsNamedAtStartAndLeftAsItIs)
{
    const std::vector<uint8_t> whole = played_roster(8);
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 1);
    struct Case {
        bool read_only;
        bool damaged;
        int run_count;
        std::string line;
        const char* at_exit;
    };
    const std::string doubt =
        "scores.dat: its 879 bytes are the size of no pilot roster; read as a roster of 8 combat missions; ";
    const std::string eight = "scores.dat: a roster of 8 combat missions; ";
    const std::string read_only_held =
        "it cannot be replaced (Permission denied), so it is held: nothing is saved over it";
    const std::string no_copy_held = "it cannot be kept aside (File exists), so it is held: nothing is saved over it";
    const std::string two_new =
        "; the combat mission list now holds 10, and the scores of the 2 new ones will not be kept";
    const std::string whole_line =
        "scores.dat: it cannot be replaced (Permission denied), so nothing will be saved over it\n";
    const char* denied = "scores.dat: Permission denied; not saved\n";
    const Case cases[] = {
        {false, true, 3, doubt + no_copy_held + "\n", "scores.dat: File exists; not saved\n"},
        {true, true, 3, doubt + read_only_held + "\n", denied},
        {true, false, 10, eight + read_only_held + two_new + "\n", denied},
        {true, false, 9,
         eight + read_only_held +
             "; the combat mission list now holds 9, and the scores of the new one will not be kept\n",
         denied},
        {false, true, 10, doubt + no_copy_held + two_new + "\n", "scores.dat: File exists; not saved\n"},
        {true, false, 8, whole_line, denied},
        {true, false, 3, whole_line, denied},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t>& file = c.damaged ? cut : whole;
        SCOPED_TRACE(c.line);
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().extension() == ".bad") {
                std::filesystem::remove(entry.path());
            }
        }
        if (!c.read_only) {
            take_every_kept_aside_name("scores");
        }
        std::filesystem::remove("scores.dat");
        write_file("scores.dat", file);
        ASSERT_EQ(::chmod("scores.dat", c.read_only ? 0444 : 0644), 0);
        set_count(c.run_count);
        reset_pilot_roster();
        reset_unsaved_files();
        testing::internal::CaptureStderr();
        load_scores_file();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(c.read_only, !std::filesystem::exists("scores.bad"));
        EXPECT_STREQ(pilot_roster[3].call_sign, "Lone Wolf 13c");
        EXPECT_EQ(pilot_roster[3].missions[7].best_score, 2001 + 3000 + 70);
        pilot_roster[0].missions[1].best_score = 99999;
        pilot_roster[0].missions[c.run_count].best_score = 77777;
        save_scores_file();
        EXPECT_EQ(read_file("scores.dat"), file);
        testing::internal::CaptureStderr();
        report_unsaved_files();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.at_exit);
        reset_unsaved_files();
    }
}

// One that cannot be read stops the game with the real cause and stays as it is.
TEST_F(PilotRosterTest, AFileThatCannotBeReadIsRefused)
{
    ASSERT_EQ(::mkfifo("scores.dat", 0644), 0);   // no regular file: it cannot be read
    EXPECT_EXIT(
        {
            frontend_stdout_to_stderr();
            load_scores_file();
        },
        testing::ExitedWithCode(1), "\nError:\nSCORES.DAT: not a regular file\n");
    EXPECT_TRUE(std::filesystem::is_fifo("scores.dat"));
}

}   // namespace
