// scores.dat: created with the defaults, read and written in the layout of this run's combat
// mission count, call-sign tails kept, a save that fails keeping the old file, files of another
// count migrated, files that cannot be the roster kept aside and files that cannot be read
// refused.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fades.h"
#include "frontend/pilot_roster.h"
#include "platform/little_endian.h"
#include "tests/frontend/frontend_fixture.h"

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

// A file written with another combat mission count keeps its records 0..min(M, N), and is
// saved again in this run's layout; records it never had start empty.
TEST_P(ScoresMigrationTest, AnotherMissionCountKeepsTheCommonRecords)
{
    const Migration m = GetParam();
    set_count(m.run_count);
    write_file("scores.dat", numbered_file(m.file_count));
    load_scores_file();
    const std::vector<uint8_t> bytes = read_file("scores.dat");
    const size_t block = 40 + 20 * static_cast<size_t>(m.run_count + 1);
    ASSERT_EQ(bytes.size(), 4 * block);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(bytes[p * block], 'P');
        for (int k = 0; k <= m.run_count; ++k) {
            const int32_t expected = k <= m.file_count ? 1000 * p + 10 * k + 4 : 0;
            EXPECT_EQ(load_le_s32(bytes.data(), p * block + 40 + 20 * k + 16), expected) << p << " " << k;
            EXPECT_EQ(pilot_roster[p].missions[k].best_score, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scores, ScoresMigrationTest,
                         ::testing::Values(Migration{3, 5}, Migration{5, 3}, Migration{0, 2}));

// A save that cannot be finished (its temporary file blocked) ends the program with the file's
// name and the reason, and the old file stays whole.
TEST_F(PilotRosterTest, AFailedSaveKeepsTheOldFile)
{
    set_count(2);
    const std::vector<uint8_t> bytes = numbered_file(2);
    write_file("scores.dat", bytes);
    load_scores_file();
    std::filesystem::create_directory("scores.dat.tmp");
    pilot_roster[0].missions[1].best_score = 999;
    EXPECT_EXIT(
        {
            frontend_stdout_to_stderr();
            save_scores_file();
        },
        testing::ExitedWithCode(1), "\nError:\nSCORES.DAT: Is a directory\n");
    EXPECT_EQ(read_file("scores.dat"), bytes);
}

// A file of a size no mission count gives is kept aside whole under a name that overwrites
// nothing, one line says where it went, and the default pilots are written: the player can
// play and nothing is lost.
TEST_F(PilotRosterTest, AFileThatFitsNoRosterIsKeptAsideAndTheDefaultsWritten)
{
    set_count(2);
    const std::vector<uint8_t> good = numbered_file(2);
    const std::vector<uint8_t> one_short(good.begin(), good.end() - 1);
    std::vector<uint8_t> one_long = good;
    one_long.push_back(0);
    const std::vector<uint8_t> empty;
    const std::vector<uint8_t> half(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    struct Case {
        const std::vector<uint8_t>& bytes;
        const char* kept_as;
    };
    const Case cases[] = {
        {one_short, "scores.bad"}, {one_long, "scores2.bad"}, {empty, "scores3.bad"}, {half, "scores4.bad"}};
    for (const Case& c : cases) {
        write_file("scores.dat", c.bytes);
        reset_pilot_roster();
        testing::internal::CaptureStderr();
        load_scores_file();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("SCORES.DAT: its size fits no pilot roster; kept aside as ") + c.kept_as + "\n");
        EXPECT_EQ(read_file(c.kept_as), c.bytes) << c.kept_as;
        EXPECT_STREQ(pilot_roster[0].call_sign, "VIPER") << c.kept_as;
        EXPECT_EQ(read_file("scores.dat").size(), good.size()) << c.kept_as;
    }
    EXPECT_EQ(read_file("scores.bad"), one_short);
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
