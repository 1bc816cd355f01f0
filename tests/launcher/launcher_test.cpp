// The launcher and the driver set-up tools, run as programs in a scratch game directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace {

// Each test gets its own fresh directory from mkdtemp, and TearDown removes it whole, so the logs,
// captured output and DRIVERS.CFG of one test never reach another.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the XXXXXX in place, so the pattern has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/qz_launch_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }

    void TearDown() override { std::filesystem::remove_all(dir_); }

    void copy_program(const char* name)
    {
        // Copies the built program from QZ_GAME_DIR into the scratch directory, so it runs next to
        // the fake tools that each test writes there.
        std::string command = std::string("cp '") + QZ_GAME_DIR + "/" + name + "' '" + dir_ + "/'";
        ASSERT_EQ(std::system(command.c_str()), 0) << name;
    }

    // A tool that logs its name and argument count and ends with the status given.
    void fake_program(const std::string& name, int status)
    {
        std::string path = dir_ + "/" + name;
        std::ofstream out(path);
        // The script appends its name and argument count to log.txt in the current directory, so
        // the log records the order of the calls; this works because run cds into dir_ first.
        out << "#!/bin/sh\necho \"" << name << " $#\" >> log.txt\nexit " << status << "\n";
        out.close();
        // Without the execute bits the launcher could not start the script.
        chmod(path.c_str(), 0755);
    }

    // Runs a command in the directory; answers the exit status.
    int run(const std::string& command)
    {
        // With stdin from /dev/null the tools see no terminal; stdout and stderr are rewritten on
        // each run and then checked with read.
        std::string line = "cd '" + dir_ + "' && " + command + " >stdout.txt 2>stderr.txt </dev/null";
        int status = std::system(line.c_str());
        // A command ended by a signal answers -1, so a test can never mistake it for a status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read(const std::string& name)
    {
        // A file that is not there reads as an empty string, which the test with an empty log
        // relies on.
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string dir_;
};

// The exact text the launcher prints when setd or setm fails; the tests match it byte for byte.
const char DRIVER_FAILURE[] = "\nFailed to make driver selection! Program aborted!\n\n";

TEST_F(LauncherTest, RunsTheToolsInOrderThenBecomesQz)
{
    copy_program("qzlaunch");
    fake_program("setd", 0);
    fake_program("setm", 0);
    fake_program("deldrv", 0);
    fake_program("qz", 7);
    // The launcher's own arguments are not handed on; qz's status is the launcher's.
    EXPECT_EQ(run("./qzlaunch 3 extra"), 7);
    // Every tool logs 0 arguments, even though the launcher itself was given two.
    EXPECT_EQ(read("log.txt"), "setd 0\nsetm 0\ndeldrv 0\nqz 0\n");
    EXPECT_EQ(read("stdout.txt"), "");
}

TEST_F(LauncherTest, AFailedSelectionStopsEverything)
{
    copy_program("qzlaunch");
    fake_program("setd", 1);
    fake_program("setm", 0);
    fake_program("deldrv", 0);
    fake_program("qz", 0);
    EXPECT_NE(run("./qzlaunch"), 0);
    EXPECT_EQ(read("log.txt"), "setd 0\n");
    EXPECT_EQ(read("stdout.txt"), DRIVER_FAILURE);

    // Removing the log lets the second run's calls be checked alone.
    std::remove((dir_ + "/log.txt").c_str());
    fake_program("setd", 0);
    fake_program("setm", 3);
    EXPECT_NE(run("./qzlaunch"), 0);
    EXPECT_EQ(read("log.txt"), "setd 0\nsetm 0\n");
    EXPECT_EQ(read("stdout.txt"), DRIVER_FAILURE);
}

TEST_F(LauncherTest, ToolsAreLookedForInTheCurrentDirectoryOnly)
{
    copy_program("qzlaunch");
    // setd lies only on the PATH: not found.
    std::string elsewhere = dir_ + "/bin";
    mkdir(elsewhere.c_str(), 0755);
    // setd exists only in bin, which is on PATH; because nothing runs, log.txt is never written.
    fake_program("bin/setd", 0);
    fake_program("setm", 0);
    fake_program("qz", 0);
    EXPECT_NE(run("PATH='" + elsewhere + ":/usr/bin:/bin' ./qzlaunch"), 0);
    EXPECT_EQ(read("stdout.txt"), DRIVER_FAILURE);
    EXPECT_EQ(read("log.txt"), "");
}

TEST_F(LauncherTest, MissingRemovalToolIsIgnoredMissingQzIsReported)
{
    copy_program("qzlaunch");
    fake_program("setd", 0);
    fake_program("setm", 0);
    fake_program("qz", 0);
    EXPECT_EQ(run("./qzlaunch"), 0);
    EXPECT_EQ(read("log.txt"), "setd 0\nsetm 0\nqz 0\n");

    // Without qz the launcher fails and tells the player to type QZ.
    std::remove((dir_ + "/qz").c_str());
    EXPECT_NE(run("./qzlaunch"), 0);
    EXPECT_EQ(read("stdout.txt"), "\nType QZ\n");
}

std::vector<uint8_t> fields(int32_t a, int32_t b)
{
    // Packs two 32-bit little-endian values into the 8 bytes of DRIVERS.CFG. For example,
    // fields(2, 1) gives 02 00 00 00 01 00 00 00.
    std::vector<uint8_t> out(8);
    store_le32(out.data(), 0, static_cast<uint32_t>(a));
    store_le32(out.data(), 4, static_cast<uint32_t>(b));
    return out;
}

TEST_F(LauncherTest, SoundSetUpWithoutATerminalKeepsOrCreatesAValidChoice)
{
    copy_program("setd");
    copy_program("setm");
    copy_program("deldrv");
    auto config = [&] {
        std::string s = read("DRIVERS.CFG");
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    auto write_config = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream out(dir_ + "/DRIVERS.CFG", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };

    // None yet: the digital default.
    EXPECT_EQ(run("./setd"), 0);
    std::vector<uint8_t> created = config();
    ASSERT_EQ(created.size(), 8u);
    EXPECT_EQ(created[0], 2);
    EXPECT_NE(created[4] | created[5] | created[6] | created[7], 0);

    // A valid timer-only choice is kept.
    write_config(fields(1, 5));
    EXPECT_EQ(run("./setd"), 0);
    EXPECT_EQ(config(), fields(1, 5));

    // Broken files are replaced by the default.
    for (auto broken : {fields(2, 0), fields(0, 1), fields(7, 1), std::vector<uint8_t>(9, 1)}) {
        write_config(broken);
        EXPECT_EQ(run("./setd"), 0);
        EXPECT_EQ(config(), fields(2, 1));
    }

    // The other two tools succeed and change nothing.
    EXPECT_EQ(run("./setm"), 0);
    EXPECT_EQ(run("./deldrv"), 0);
    EXPECT_EQ(config(), fields(2, 1));
}

}   // namespace
