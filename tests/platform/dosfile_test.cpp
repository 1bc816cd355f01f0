// The DOS-like file layer: case-insensitive names, open modes, find-first/next, text lines.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdarg>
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
#include "tests/platform/save_faults.h"

// Link-time stand-ins for calls of the C library, for tests of a save's rarer ways. While the
// faults they answer with are off (SystemFaults all zero) they are the system's calls, and
// while counting is on they count what a save writes to regular files and how often it
// flushes them.
namespace {

struct SystemFaults {
    // An open with O_TMPFILE fails with it (a file system or a kernel without files made
    // without a name).
    int unnamed_file_error = 0;
    // linkat fails as on a system without /proc and without the right to link an open file: a
    // file made without a name cannot be named.
    bool no_linking_of_open_files = false;
    int lock_error = 0;              // every flock fails with it
    int lock_interruptions = 0;      // the next this many flock calls that would wait fail with EINTR
    int directory_fsync_error = 0;   // fsync of a directory fails with it
};
SystemFaults faults;

struct SaveCounts {
    bool counting = false;
    size_t bytes_written = 0;   // to regular files
    int files_flushed = 0;      // fsync of regular files
    int flushed_unlocked = 0;   // of those, files on which no lock was held
};
SaveCounts counts;

bool is_regular_file(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// While it lives, the file layer meets these faults; what saves found out about the file
// system is forgotten when they start and when they end, whatever way the test ends.
class WithFaults {
public:
    explicit WithFaults(const SystemFaults& injected)
    {
        faults = injected;
        reset_dos_file_layer();
    }
    ~WithFaults()
    {
        faults = SystemFaults{};
        reset_dos_file_layer();
    }
    WithFaults(const WithFaults&) = delete;
    WithFaults& operator=(const WithFaults&) = delete;
};

}   // namespace

extern "C" int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (faults.unnamed_file_error != 0 && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = faults.unnamed_file_error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

extern "C" int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags)
{
    if (faults.no_linking_of_open_files) {
        errno = ENOENT;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_linkat, from_dir, from, to_dir, to, flags));
}

extern "C" int flock(int fd, int operation)
{
    if (faults.lock_error != 0) {
        errno = faults.lock_error;
        return -1;
    }
    if ((operation & LOCK_NB) == 0 && faults.lock_interruptions > 0) {
        --faults.lock_interruptions;
        errno = EINTR;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size)
{
    const ssize_t written = ::syscall(SYS_write, fd, bytes, size);
    if (counts.counting && written > 0 && is_regular_file(fd)) {
        counts.bytes_written += static_cast<size_t>(written);
    }
    return written;
}

extern "C" int fsync(int fd)
{
    struct stat st;
    if (faults.directory_fsync_error != 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = faults.directory_fsync_error;
        return -1;
    }
    if (counts.counting && is_regular_file(fd)) {
        ++counts.files_flushed;
        // Whether a lock is held on the file: another open file description cannot take one.
        char own[64];
        std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
        const int other = ::open(own, O_RDONLY | O_CLOEXEC);
        if (other >= 0 && ::syscall(SYS_flock, other, LOCK_EX | LOCK_NB) == 0) {
            ++counts.flushed_unlocked;
        }
        ::close(other);
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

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
// temporary file cannot be written (here the disk is full), or the file is read-only, the old
// contents stay and the error comes back. A directory of a temporary file's name is no file of
// a save: it stays, and is not in the way.
TEST_F(DosFileTest, ReplacingAFileIsWholeOrNothing)
{
    const uint8_t bytes[4] = {1, 2, 0, 4};
    EXPECT_EQ(dos_replace_file("KICKIN.MOD", bytes, 4), 0);
    EXPECT_EQ(dos_file_size("Kickin.mod"), 4);
    EXPECT_FALSE(std::filesystem::exists("KICKIN.MOD") && std::filesystem::exists("Kickin.mod"));
    EXPECT_TRUE(temporary_files_of("Kickin.mod").empty());
    EXPECT_EQ(dos_replace_file("fresh.dat", bytes, 3), 0);
    EXPECT_EQ(dos_file_size("fresh.dat"), 3);

    {
        SavesFail full_disk;
        EXPECT_EQ(dos_replace_file("cool2.mod", bytes, 4), EFBIG);
    }
    EXPECT_EQ(dos_file_size("COOL2.MOD"), 1);
    std::filesystem::create_directory("COOL2.MOD.tmp");
    EXPECT_EQ(dos_replace_file("cool2.mod", bytes, 4), 0);
    EXPECT_EQ(dos_file_size("COOL2.MOD"), 4);
    EXPECT_TRUE(std::filesystem::is_directory("COOL2.MOD.tmp"));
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
    EXPECT_TRUE(temporary_files_of("pipe.dat").empty());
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
            const bool whole = dos_file_size("previous.rec") == 13 && temporary_files_of("previous.rec").empty();
            std::fprintf(stderr, "%s %s", std::strerror(error), whole ? "kept" : "lost");
            std::exit(0);
        },
        testing::ExitedWithCode(0), "File too large kept");
}

// Temporary files that earlier saves left behind are removed by a later save, but only those
// no running save holds: one whose process still runs, or on which a save holds its lock, stays.
// A link of such a name goes as a link.
TEST_F(DosFileTest, ASaveRemovesOnlyTheLeftoversNoRunningSaveHolds)
{
    write("victim.txt", "the player's own file");
    write("scores.dat", "old");
    int ready[2], finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t saver = ::fork();
    if (saver == 0) {
        // A save under way in another process: its own temporary file, locked; another of a
        // gone process's name that it holds locked; and one of its own name that it does not.
        const std::string own = "scores.dat." + std::to_string(::getpid()) + ".00000000000000aa.tmp";
        const int held = ::open(own.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const int other = ::open("scores.dat.999999999.00000000000000bb.tmp", O_WRONLY | O_CREAT | O_EXCL, 0644);
        const std::string unheld = "scores.dat." + std::to_string(::getpid()) + ".00000000000000cc.tmp";
        const int plain = ::open(unheld.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        const bool made = held >= 0 && other >= 0 && plain >= 0 && ::flock(held, LOCK_EX) == 0 &&
                          ::flock(other, LOCK_EX) == 0 && ::close(plain) == 0;
        char c = made ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(finish[0], &c, 1);
        std::_Exit(0);
    }
    ASSERT_GT(saver, 0);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');
    write("scores.dat.999999999.00000000000000dd.tmp", "left by a killed save");
    write("scores.dat.tmp", "left by an earlier version");
    ASSERT_EQ(::symlink("victim.txt", "scores.dat.999999998.00000000000000ee.tmp"), 0);
    write("scores.dat.999999997.notanumber.tmp", "not a save's name");
    const uint8_t bytes[4] = {'n', 'e', 'w', '!'};
    ASSERT_EQ(dos_replace_file("scores.dat", bytes, 4), 0);
    EXPECT_EQ(dos_file_size("scores.dat"), 4);
    std::vector<std::string> left = temporary_files_of("scores.dat");
    std::sort(left.begin(), left.end());
    const std::string running = "scores.dat." + std::to_string(saver);
    EXPECT_EQ(left, (std::vector<std::string>{running + ".00000000000000aa.tmp", running + ".00000000000000cc.tmp",
                                              "scores.dat.999999997.notanumber.tmp",
                                              "scores.dat.999999999.00000000000000bb.tmp"}));
    std::ifstream victim("victim.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "the player's own file");

    // Once that save's process is gone, its files are leftovers too.
    ASSERT_EQ(::write(finish[1], "x", 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_EQ(dos_replace_file("scores.dat", bytes, 3), 0);
    EXPECT_EQ(temporary_files_of("scores.dat"), (std::vector<std::string>{"scores.dat.999999997.notanumber.tmp"}));
    for (int fd : {ready[0], ready[1], finish[0], finish[1]}) {
        ::close(fd);
    }
}

// Two processes save one file many times at once while a third reads it all along: the file
// is at every moment one whole version of one of them, every save succeeds, every version
// read is one that its writer reported saved, the file in the end is the last save of one of
// them, and no temporary file is left. So with temporary files made without a name, and with
// named ones where a file without a name cannot be linked in. Writers that have not finished
// after a generous bound are ended, and the test fails.
class ConcurrentSaveTest : public DosFileTest, public ::testing::WithParamInterface<bool> {};

// Processes of the test, ended and waited for however the test ends.
class Children {
public:
    ~Children()
    {
        for (pid_t& pid : pids) {
            end(pid);
        }
    }
    // Whether the child still runs (one that ended is waited for).
    static bool running(pid_t& pid)
    {
        if (pid > 0 && ::waitpid(pid, nullptr, WNOHANG) != 0) {
            pid = -1;
        }
        return pid > 0;
    }
    static void end(pid_t& pid)
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    pid_t pids[2] = {-1, -1};
};

TEST_P(ConcurrentSaveTest, TwoProcessesSavingOneFileNeverUndoEachOther)
{
    SystemFaults system;
    system.no_linking_of_open_files = GetParam();
    WithFaults faulty(system);
    constexpr int SAVES = 150;
    constexpr auto BOUND = std::chrono::minutes(4);
    // Version `n` of writer `w`: a head (w, n, size) and bytes made of all three, of a size
    // that changes from version to version.
    auto version = [](int w, int n) {
        const size_t size = 20000 + static_cast<size_t>((n * 7919 + w * 104729) % 30000);
        std::vector<uint8_t> bytes(size);
        bytes[0] = static_cast<uint8_t>(w);
        std::memcpy(bytes.data() + 1, &n, sizeof n);
        std::memcpy(bytes.data() + 5, &size, sizeof size);
        for (size_t i = 13; i < size; ++i) {
            bytes[i] = static_cast<uint8_t>(i * 31 + static_cast<size_t>(n) * 7 + static_cast<size_t>(w) * 101);
        }
        return bytes;
    };
    auto whole_version = [&version](const std::vector<uint8_t>& bytes, int* w, int* n) {
        size_t size = 0;
        if (bytes.size() < 13) {
            return false;
        }
        *w = bytes[0];
        std::memcpy(n, bytes.data() + 1, sizeof *n);
        std::memcpy(&size, bytes.data() + 5, sizeof size);
        return (*w == 1 || *w == 2) && *n >= 0 && *n <= SAVES && size == bytes.size() && bytes == version(*w, *n);
    };
    const std::vector<uint8_t> first = version(1, 0);
    ASSERT_EQ(dos_replace_file("shared.dat", first.data(), first.size()), 0);

    int reports[2][2];
    Children children;
    pid_t* writers = children.pids;
    for (int w = 0; w < 2; ++w) {
        ASSERT_EQ(::pipe(reports[w]), 0);
        writers[w] = ::fork();
        if (writers[w] == 0) {
            // Reports each save's answer: one byte a save, 0 for saved.
            for (int n = 1; n <= SAVES; ++n) {
                const std::vector<uint8_t> bytes = version(w + 1, n);
                const uint8_t error = static_cast<uint8_t>(dos_replace_file("shared.dat", bytes.data(), bytes.size()));
                (void)!::write(reports[w][1], &error, 1);
            }
            std::_Exit(0);
        }
        ASSERT_GT(writers[w], 0);
        ::close(reports[w][1]);
    }
    std::vector<std::pair<int, int>> seen;
    int torn = 0, missing = 0, reads = 0;
    const auto deadline = std::chrono::steady_clock::now() + BOUND;
    while (Children::running(writers[0]) || Children::running(writers[1])) {
        if (std::chrono::steady_clock::now() > deadline) {
            Children::end(writers[0]);
            Children::end(writers[1]);
            FAIL() << "the two saving processes had not done their " << SAVES << " saves each after "
                   << std::chrono::duration_cast<std::chrono::seconds>(BOUND).count() << " s; they were ended";
        }
        const int fd = ::open("shared.dat", O_RDONLY);
        if (fd < 0) {
            ++missing;
        } else {
            std::vector<uint8_t> bytes;
            uint8_t buffer[65536];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
                bytes.insert(bytes.end(), buffer, buffer + n);
            }
            ::close(fd);
            int w = 0, n = 0;
            if (whole_version(bytes, &w, &n)) {
                seen.emplace_back(w, n);
            } else {
                ++torn;
            }
        }
        ++reads;
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_GT(reads, 10);
    std::vector<uint8_t> answers[2];
    for (int w = 0; w < 2; ++w) {
        uint8_t error = 0;
        while (::read(reports[w][0], &error, 1) == 1) {
            answers[w].push_back(error);
        }
        ::close(reports[w][0]);
        ASSERT_EQ(answers[w].size(), static_cast<size_t>(SAVES));
        EXPECT_EQ(std::count(answers[w].begin(), answers[w].end(), 0), SAVES) << "writer " << w + 1;
    }
    for (const auto& [w, n] : seen) {
        EXPECT_TRUE(n == 0 || answers[w - 1][static_cast<size_t>(n - 1)] == 0) << w << " " << n;
    }
    std::ifstream in("shared.dat", std::ios::binary);
    const std::vector<uint8_t> last((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, n = 0;
    ASSERT_TRUE(whole_version(last, &w, &n));
    EXPECT_EQ(n, SAVES);   // the last save of one of them
    EXPECT_TRUE(temporary_files_of("shared.dat").empty());
}

INSTANTIATE_TEST_SUITE_P(DosFile, ConcurrentSaveTest, ::testing::Values(false, true));

// A save writes and flushes the file once, whatever temporary files the system allows: one
// made without a name and named once whole; or, where the file system or the kernel has no
// files without a name, or a file without a name cannot be named, a named one from the start.
// So for the first save on the file system and for a later one.
TEST_F(DosFileTest, ASaveWritesTheFileOnceWhateverTemporaryFilesTheSystemAllows)
{
    struct Case {
        const char* what;
        int unnamed_file_error;
        bool no_linking_of_open_files;
    };
    const Case cases[] = {{"files without a name", 0, false},
                          {"no way to name a file without a name", 0, true},
                          {"a file system without files without a name", EOPNOTSUPP, false},
                          {"a kernel without files without a name", EISDIR, false}};
    for (const Case& c : cases) {
        SystemFaults system;
        system.unnamed_file_error = c.unnamed_file_error;
        system.no_linking_of_open_files = c.no_linking_of_open_files;
        WithFaults faulty(system);
        for (const char* save : {"first", "later"}) {
            const std::string bytes = std::string("contents of the ") + save + " save, " + c.what;
            counts = SaveCounts{};
            counts.counting = true;
            const int error =
                dos_replace_file("scores.dat", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            counts.counting = false;
            EXPECT_EQ(error, 0) << c.what << ", " << save;
            EXPECT_EQ(counts.bytes_written, bytes.size()) << c.what << ", " << save;
            EXPECT_EQ(counts.files_flushed, 1) << c.what << ", " << save;
            std::ifstream in("scores.dat", std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << c.what << ", " << save;
            EXPECT_TRUE(temporary_files_of("scores.dat").empty()) << c.what << ", " << save;
        }
    }
}

// A save holds its lock on its temporary file while it writes it, so that no cleanup takes
// the file for a leftover, also when the wait for the lock is broken off by a signal. Where
// the file system refuses locks the save goes ahead without one, and the cleanup, which
// cannot lock a leftover either, leaves every leftover alone until locks work again.
TEST_F(DosFileTest, ASaveLocksItsTemporaryFileAndGoesAheadWhereLocksAreRefused)
{
    struct Case {
        const char* what;
        int lock_error;
        int lock_interruptions;
    };
    const Case cases[] = {{"locks", 0, 0}, {"a wait broken off twice", 0, 2}, {"no locks", ENOLCK, 0}};
    const std::string leftover = "scores.dat.999999999.00000000000000dd.tmp";
    for (const Case& c : cases) {
        write(leftover.c_str(), "left by a killed save");
        const std::string bytes = std::string("saved with ") + c.what;
        {
            SystemFaults system;
            system.lock_error = c.lock_error;
            system.lock_interruptions = c.lock_interruptions;
            WithFaults faulty(system);
            counts = SaveCounts{};
            counts.counting = true;
            const int error =
                dos_replace_file("scores.dat", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            counts.counting = false;
            EXPECT_EQ(error, 0) << c.what;
            EXPECT_EQ(counts.files_flushed, 1) << c.what;
            EXPECT_EQ(counts.flushed_unlocked, c.lock_error != 0 ? 1 : 0) << c.what;
            EXPECT_EQ(faults.lock_interruptions, 0) << c.what;
        }
        std::ifstream in("scores.dat", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << c.what;
        EXPECT_EQ(std::filesystem::exists(leftover), c.lock_error != 0) << c.what;
    }
    const uint8_t again[2] = {'o', 'k'};
    ASSERT_EQ(dos_replace_file("scores.dat", again, 2), 0);
    EXPECT_TRUE(temporary_files_of("scores.dat").empty());
}

// A new file takes the player's umask, as any program's files do; an existing file keeps its
// permissions whatever the umask.
TEST_F(DosFileTest, NewFilesTakeTheUmaskAndOldOnesKeepTheirPermissions)
{
    auto mode_of = [](const char* name) {
        struct stat st;
        return ::stat(name, &st) == 0 ? (st.st_mode & 0777) : 01000u;
    };
    const uint8_t bytes[3] = {1, 2, 3};
    write("kept.dat", "x");
    ASSERT_EQ(::chmod("kept.dat", 0664), 0);
    const mode_t before = ::umask(077);
    EXPECT_EQ(dos_replace_file("private.dat", bytes, 3), 0);
    EXPECT_EQ(dos_replace_file("kept.dat", bytes, 3), 0);
    ::umask(022);
    EXPECT_EQ(dos_replace_file("shared.dat", bytes, 3), 0);
    ::umask(before);
    EXPECT_EQ(mode_of("private.dat"), 0600u);
    EXPECT_EQ(mode_of("shared.dat"), 0644u);
    EXPECT_EQ(mode_of("kept.dat"), 0664u);
    EXPECT_EQ(dos_file_size("kept.dat"), 3);
}

// A save whose new contents are in place but whose directory cannot then be flushed is saved:
// its answer is 0, the new contents stand, and one line says that the directory was not
// flushed.
TEST_F(DosFileTest, ASaveWhoseDirectoryCannotBeFlushedIsSavedWithAWarning)
{
    write("config.dat", "old");
    const uint8_t bytes[4] = {'n', 'e', 'w', '!'};
    testing::internal::CaptureStderr();
    int error = 0;
    {
        SystemFaults unflushable;
        unflushable.directory_fsync_error = EIO;
        WithFaults faulty(unflushable);
        error = dos_replace_file("CONFIG.DAT", bytes, 4);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              dir_.string() +
                  ": Input/output error; config.dat is saved, but the directory could not be flushed to the disk\n");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(dos_file_size("config.dat"), 4);
    EXPECT_TRUE(temporary_files_of("config.dat").empty());
}

// What a save refuses before it writes anything is what dos_replace_refusal answers, for the
// file and for its neighbours: a read-only file, a directory, a named pipe, a name outside the
// game directory; a writable file, a new file and one in a subdirectory go ahead.
TEST_F(DosFileTest, TheRefusalOfAReplacementIsTheSavesOwn)
{
    write("readonly.dat", "kept");
    std::filesystem::permissions("readonly.dat", std::filesystem::perms::owner_read);
    ASSERT_EQ(::mkfifo("pipe.dat", 0644), 0);
    struct Case {
        const char* name;
        int refusal;
    };
    const Case cases[] = {{"READONLY.DAT", EACCES}, {"voices", EISDIR}, {"pipe.dat", DOS_NOT_A_FILE},
                          {"../outside", ENOENT},   {"cool2.mod", 0},   {"new.dat", 0},
                          {"voices/new.raw", 0}};
    const uint8_t bytes[2] = {'o', 'k'};
    for (const Case& c : cases) {
        bool directory_refused = true;
        EXPECT_EQ(dos_replace_refusal(c.name, &directory_refused), c.refusal) << c.name;
        EXPECT_FALSE(directory_refused) << c.name;
        EXPECT_EQ(dos_replace_file(c.name, bytes, 2), c.refusal) << c.name;
    }
    EXPECT_EQ(dos_file_size("readonly.dat"), 4);
}

// A process that marks the game directory (dos_mark_game_directory), run in a child of its own
// that reports the answer and then waits for a byte before it ends, or until it is killed.
class Marker {
public:
    // `then_exec`: the child then starts a program that outlives it (`sleep`), and ends.
    explicit Marker(bool then_exec = false)
    {
        int answer[2];
        if (::pipe(answer) != 0 || ::pipe(finish_) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            const char mark = static_cast<char>('0' + dos_mark_game_directory());
            if (then_exec) {
                // The pipe closes when the program has started (or failed to).
                int started[2];
                if (::pipe2(started, O_CLOEXEC) != 0) {
                    std::_Exit(98);
                }
                const pid_t program = ::fork();
                if (program == 0) {
                    ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
                    std::_Exit(99);
                }
                ::close(started[1]);
                char c = 0;
                (void)!::read(started[0], &c, 1);
                const std::string id = std::to_string(program);
                (void)!::write(answer[1], id.c_str(), id.size());
                std::_Exit(0);
            }
            (void)!::write(answer[1], &mark, 1);
            char c = 0;
            (void)!::read(finish_[0], &c, 1);
            std::_Exit(0);
        }
        ::close(answer[1]);
        char text[32] = {};
        answer_ = ::read(answer[0], text, sizeof text - 1) > 0 ? text : "";
        ::close(answer[0]);
    }
    ~Marker()
    {
        finish();
        ::close(finish_[0]);
        ::close(finish_[1]);
    }
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    const std::string& answer() const { return answer_; }
    // Ends the process normally.
    void finish()
    {
        if (pid_ > 0) {
            (void)!::write(finish_[1], "x", 1);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Ends it as a crash does.
    void kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int finish_[2] = {-1, -1};
    std::string answer_;
};

// A process that marks the game directory is told whether another running one has marked it:
// the first is alone; a second is told; a third, started after the first ended, is told of the
// second; once those have crashed, no mark of theirs is left; and a program started by a
// marking process that outlives it holds no mark.
TEST_F(DosFileTest, TheMarkOfARunningCopyIsSeenAndGoesWithItsProcess)
{
    Marker first;
    EXPECT_EQ(first.answer(), "0");
    Marker second;
    EXPECT_EQ(second.answer(), "1");
    first.finish();
    Marker third;
    EXPECT_EQ(third.answer(), "1");
    second.kill();
    third.kill();
    Marker alone;
    EXPECT_EQ(alone.answer(), "0");
    alone.kill();

    Marker starter(true);
    const pid_t program = static_cast<pid_t>(std::atol(starter.answer().c_str()));
    ASSERT_GT(program, 0);
    starter.finish();
    Marker after;
    EXPECT_EQ(after.answer(), "0");
    EXPECT_EQ(::kill(program, 0), 0);   // the program still runs
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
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
