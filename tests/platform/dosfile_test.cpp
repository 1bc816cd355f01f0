// The DOS-like file layer: case-insensitive names, open modes, find-first/next, text lines.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dosfile.h"
#include "tests/e2e/game_dir_fixture.h"

namespace {

class DosFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ =
            std::filesystem::temp_directory_path() / ("qz-dosfile-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "Voices");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        write("Kickin.mod", "12345");
        write("COOL2.MOD", "1");
        write("longername.mod", "1");
        write("combat.dat", "2\r\nFirst\r\nSecond\x1Atrailing");
        write("Voices/FI001.RAW", "ab");
        write("README", "x");
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static void write(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

    std::filesystem::path dir_, old_;
};

TEST_F(DosFileTest, NamesMatchWithoutRegardToCase)
{
    EXPECT_EQ(dos_file_size("KICKIN.MOD"), 5);
    EXPECT_EQ(dos_file_size("voices\\fi001.raw"), 2);
    EXPECT_EQ(dos_file_size("missing.dat"), -1);
    char path[64];
    ASSERT_TRUE(dos_resolve("kickin.MOD", path, sizeof path));
    EXPECT_STREQ(path, "Kickin.mod");
}

TEST_F(DosFileTest, NamesStayInsideTheGameDirectory)
{
    const char* refused[] = {"/etc/passwd", "\\x", "C:CONFIG.SYS", "../outside", "voices/../../x", ""};
    for (const char* name : refused) {
        char path[64];
        EXPECT_FALSE(dos_resolve(name, path, sizeof path)) << name;
        errno = 0;
        EXPECT_EQ(dos_open(name, DOS_READ), nullptr) << name;
    }
}

TEST_F(DosFileTest, OpenModes)
{
    EXPECT_EQ(dos_open("new.dat", DOS_READ_WRITE), nullptr);   // read+write does not create
    EXPECT_EQ(errno, ENOENT);
    std::FILE* f = dos_open("new.dat", DOS_CREATE);
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    std::fclose(f);
    f = dos_open("NEW.DAT", DOS_READ_WRITE);
    ASSERT_NE(f, nullptr);
    std::fputc('X', f);
    std::fclose(f);
    std::ifstream in("new.dat");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "Xbc");
    // Creating under another case writes the existing file.
    f = dos_open("COMBAT.DAT", DOS_CREATE);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(dos_file_size("combat.dat"), 0);
    EXPECT_FALSE(std::filesystem::exists("COMBAT.DAT") && std::filesystem::exists("combat.dat"));
    // A read-only file opens for reading only.
    std::filesystem::permissions("new.dat", std::filesystem::perms::owner_read);
    EXPECT_EQ(dos_open("new.dat", DOS_READ_WRITE), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(dos_open("new.dat", DOS_CREATE), nullptr);
    f = dos_open("new.dat", DOS_READ);
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(DosFileTest, OnlyRegularFilesOpen)
{
    // A named pipe without a writer (whose open would wait for one) and a directory, each in
    // place of a game file: every mode refuses them at once and leaves them as they are. The
    // alarm fails the test instead of hanging it.
    ASSERT_EQ(::mkfifo("colors.pal", 0644), 0);
    std::filesystem::create_directory("ascenery.dat");
    struct Case {
        const char* name;
        int error;
    };
    ::alarm(10);
    for (const Case& c : {Case{"COLORS.PAL", DOS_NOT_A_FILE}, Case{"ascenery.dat", EISDIR}, Case{"voices", EISDIR}}) {
        for (DosOpenMode mode : {DOS_READ, DOS_READ_WRITE, DOS_CREATE, DOS_APPEND}) {
            errno = 0;
            EXPECT_EQ(dos_open(c.name, mode), nullptr) << c.name << " " << mode;
            EXPECT_EQ(errno, c.error) << c.name << " " << mode;
        }
        EXPECT_EQ(dos_file_size(c.name), -1) << c.name;
    }
    ::alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo("colors.pal"));
    EXPECT_TRUE(std::filesystem::is_directory("ascenery.dat"));
}

// A replacement lands whole under the existing name (any case) or not at all: when its
// temporary file cannot be written (here a directory stands in its way), or the file is
// read-only, the old contents stay and the error comes back.
TEST_F(DosFileTest, ReplacingAFileIsWholeOrNothing)
{
    const uint8_t bytes[4] = {1, 2, 0, 4};
    EXPECT_EQ(dos_replace_file("KICKIN.MOD", bytes, 4), 0);
    EXPECT_EQ(dos_file_size("Kickin.mod"), 4);
    EXPECT_FALSE(std::filesystem::exists("KICKIN.MOD") && std::filesystem::exists("Kickin.mod"));
    EXPECT_FALSE(std::filesystem::exists("Kickin.mod.tmp"));
    EXPECT_EQ(dos_replace_file("fresh.dat", bytes, 3), 0);
    EXPECT_EQ(dos_file_size("fresh.dat"), 3);

    std::filesystem::create_directory("COOL2.MOD.tmp");
    EXPECT_EQ(dos_replace_file("cool2.mod", bytes, 4), EISDIR);
    EXPECT_EQ(dos_file_size("COOL2.MOD"), 1);
    std::filesystem::permissions("longername.mod", std::filesystem::perms::owner_read);
    EXPECT_EQ(dos_replace_file("longername.mod", bytes, 4), EACCES);
    EXPECT_EQ(dos_file_size("longername.mod"), 1);
    EXPECT_EQ(dos_replace_file("../outside", bytes, 4), ENOENT);
    // Only regular files are replaced: a directory or a named pipe of the name stays.
    EXPECT_EQ(dos_replace_file("voices", bytes, 4), EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory("Voices"));
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    EXPECT_EQ(dos_replace_file("PIPE.DAT", bytes, 4), DOS_NOT_A_FILE);
    EXPECT_TRUE(std::filesystem::is_fifo("pipe.dat"));
    EXPECT_FALSE(std::filesystem::exists("pipe.dat.tmp"));
}

// A copy kept aside goes whole to the stem with ".bad", or with the first number from 2 on
// that no file has in any case; nothing is ever overwritten, the file itself stays under its
// own name (its replacement comes after), and a file that is not there cannot be kept aside.
TEST_F(DosFileTest, KeepingAFileAsideNeverOverwritesOne)
{
    auto text = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const uint8_t replacement[3] = {'n', 'e', 'w'};
    write("scores.dat", "first");
    char kept[64] = {};
    ASSERT_EQ(dos_keep_aside("SCORES.DAT", kept, sizeof kept), 0);
    EXPECT_STREQ(kept, "scores.bad");
    EXPECT_EQ(text("scores.dat"), "first");
    ASSERT_EQ(dos_replace_file("scores.dat", replacement, 3), 0);
    EXPECT_EQ(text("scores.bad"), "first");   // the replacement leaves the kept copy alone
    // Each later file of the name is a new one, as a save makes it (a write into the old file
    // would change its kept copy too: they are one file).
    const uint8_t second[6] = {'s', 'e', 'c', 'o', 'n', 'd'};
    ASSERT_EQ(dos_replace_file("scores.dat", second, 6), 0);
    write("SCORES3.BAD", "taken");
    ASSERT_EQ(dos_keep_aside("scores.dat", kept, sizeof kept), 0);
    EXPECT_STREQ(kept, "scores2.bad");
    const uint8_t third[5] = {'t', 'h', 'i', 'r', 'd'};
    ASSERT_EQ(dos_replace_file("scores.dat", third, 5), 0);
    ASSERT_EQ(dos_keep_aside("scores.dat", kept, sizeof kept), 0);
    EXPECT_STREQ(kept, "scores4.bad");
    EXPECT_EQ(text("scores.bad"), "first");
    EXPECT_EQ(text("scores2.bad"), "second");
    EXPECT_EQ(text("SCORES3.BAD"), "taken");
    EXPECT_EQ(text("scores4.bad"), "third");
    // A long stem is cut to leave room for the number within eight characters.
    write("longerna.bad", "x");
    ASSERT_EQ(dos_keep_aside("longername.mod", kept, sizeof kept), 0);
    EXPECT_STREQ(kept, "longern2.bad");
    EXPECT_EQ(dos_keep_aside("missing.dat", kept, sizeof kept), ENOENT);
}

// The temporary file of a save is made new: a link in its place is removed as a link (the
// file it points to keeps its bytes, and the saved name becomes a file of its own, not the
// link), and one that a killed save left behind is cleared away.
TEST_F(DosFileTest, ASaveNeverWritesThroughALinkAndClearsALeftoverTemporaryFile)
{
    write("victim.txt", "the player's own file");
    write("config.dat", "old");
    ASSERT_EQ(::symlink("victim.txt", "config.dat.tmp"), 0);
    const uint8_t bytes[4] = {'n', 'e', 'w', '!'};
    bool directory_refused = true;
    ASSERT_EQ(dos_replace_file("config.dat", bytes, 4, &directory_refused), 0);
    EXPECT_FALSE(directory_refused);
    std::ifstream victim("victim.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "the player's own file");
    EXPECT_FALSE(std::filesystem::is_symlink("config.dat"));
    EXPECT_EQ(dos_file_size("config.dat"), 4);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status("config.dat.tmp")));

    write("scores.dat.tmp", "left by a killed save");
    ASSERT_EQ(dos_replace_file("scores.dat", bytes, 4), 0);
    EXPECT_EQ(dos_file_size("scores.dat"), 4);
    EXPECT_FALSE(std::filesystem::exists("scores.dat.tmp"));
}

// Under a file-size limit smaller than the save, the write fails with EFBIG (the process is not
// ended by the limit's signal), the old file stays whole and no temporary file is left.
TEST_F(DosFileTest, ASaveOverTheFileSizeLimitFailsAndKeepsTheOldFile)
{
    write("previous.rec", "old recording");
    EXPECT_EXIT(
        {
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 4096;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::vector<uint8_t> big(100000, 7);
            const int error = dos_replace_file("PREVIOUS.REC", big.data(), big.size());
            const bool whole = dos_file_size("previous.rec") == 13 && !std::filesystem::exists("previous.rec.tmp");
            std::fprintf(stderr, "%s %s", std::strerror(error), whole ? "kept" : "lost");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "File too large kept");
}

TEST_F(DosFileTest, FindFirstAndNextGiveUpperCase83NamesInOrder)
{
    DosFindData data;
    std::vector<std::string> names;
    std::vector<uint32_t> sizes;
    for (int r = dos_find_first("*.MOD", &data); r == 0; r = dos_find_next(&data)) {
        names.emplace_back(data.name);
        sizes.push_back(data.size);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"COOL2.MOD", "KICKIN.MOD"}));   // the long name is skipped
    EXPECT_EQ(sizes, (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(dos_find_first("*.XMI", &data), -1);
    ASSERT_EQ(dos_find_first("README.*", &data), 0);
    EXPECT_STREQ(data.name, "README");
}

TEST_F(DosFileTest, TextLinesDropCarriageReturnsAndStopAtControlZ)
{
    std::FILE* f = dos_open("combat.dat", DOS_READ);
    ASSERT_NE(f, nullptr);
    char line[16];
    std::vector<std::string> lines;
    while (dos_read_text_line(line, sizeof line, f)) {
        lines.emplace_back(line);
    }
    std::fclose(f);
    EXPECT_EQ(lines, (std::vector<std::string>{"2\n", "First\n", "Second"}));
}

}   // namespace
