// A scratch copy of the game directory in which the built qz runs headless with an input
// script; the end-to-end tests derive from it.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#ifdef QZ_EXE

class GameDirTest : public ::testing::Test {
protected:
    // The copy starts without settings or a capture, with digital sound configured.
    void SetUp() override
    {
        char pattern[] = "/tmp/qz_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::string copy = std::string("cp -r '") + QZ_GAME_DIR + "/.' '" + dir_ + "/' && rm -f '" + dir_ +
                           "/config.dat' '" + dir_ + "/captured.pcx'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        write_drivers_cfg(2);
    }

    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    void write_drivers_cfg(int sound_type)
    {
        std::ofstream out(dir_ + "/DRIVERS.CFG", std::ios::binary);
        const char bytes[8] = {static_cast<char>(sound_type), 0, 0, 0, 1, 0, 0, 0};
        out.write(bytes, 8);
    }

    // QZ_TEST_EXE names another program to run instead of the built qz.
    static std::string exe()
    {
        const char* other = std::getenv("QZ_TEST_EXE");
        return other != nullptr ? other : QZ_EXE;
    }

    // Runs the program in the copy with the script; its exit status, or -1 when it did not
    // exit normally. Standard output and error go to stdout.txt and stderr.txt.
    int run(const std::string& script, const std::string& args = "", const std::string& env = "")
    {
        std::ofstream(dir_ + "/script.txt") << script;
        std::string command = "cd '" + dir_ + "' && QZ_HOST=headless QZ_SCRIPT=script.txt " + env + " '" + exe() +
                              "' " + args + " >stdout.txt 2>stderr.txt </dev/null";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    bool exists(const std::string& name) const { return access((dir_ + "/" + name).c_str(), F_OK) == 0; }

    std::string dir_;
};

#endif
