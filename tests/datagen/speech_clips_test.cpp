// The speech clips depend on nothing but the data generator: spoken with a brand-new empty home
// and no runtime directory, and spoken again in that home, they are the clips of the data set
// the build made, byte for byte, and espeak-ng never used that home.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

#ifdef DATAGEN_EXE

std::string bytes_of(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SpeechClipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qz_speech_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directory(dir_ / "home");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs the speech module into dir_/NAME with only the search path, dir_/home and dir_ as the
    // temporary folder in its environment; its exit status.
    int speak_into(const std::string& name)
    {
        const char* path = std::getenv("PATH");
        std::string command = "env -i 'PATH=" + std::string(path != nullptr ? path : "/usr/bin:/bin") +
                              "' 'HOME=" + (dir_ / "home").string() + "' 'TMPDIR=" + dir_.string() + "'";
        // The sanitizers' settings of the test run (a sanitized build's datagen reads them).
        for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
            if (const char* value = std::getenv(keep)) {
                command += std::string(" '") + keep + "=" + value + "'";
            }
        }
        command += std::string(" '") + DATAGEN_EXE + "' '" + (dir_ / name).string() + "' sound_voice 2>'" +
                   (dir_ / name).string() + ".stderr'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
};

TEST_F(SpeechClipsTest, ABrandNewHomeGivesTheSameClipsAsTheBuild)
{
    ASSERT_TRUE(std::filesystem::is_empty(dir_ / "home"));
    ASSERT_EQ(speak_into("fresh"), 0) << bytes_of(dir_ / "fresh.stderr");
    ASSERT_EQ(speak_into("warm"), 0) << bytes_of(dir_ / "warm.stderr");
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_ / "fresh")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::filesystem::path name = std::filesystem::relative(entry.path(), dir_ / "fresh");
        const std::string made = bytes_of(entry.path());
        EXPECT_EQ(made, bytes_of(std::filesystem::path(QZ_DATA_SET_DIR) / name)) << name;
        EXPECT_EQ(made, bytes_of(dir_ / "warm" / name)) << name;
        ++clips;
    }
    EXPECT_GT(clips, 90);
    // espeak-ng ran in a home of its own: the caller's is as empty as it was (an audio client
    // set up there would have drawn on the C library's random generator in the run that did it).
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "home"));
    // The espeak-ng runs' private directories are gone from the temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        EXPECT_NE(entry.path().filename().string().rfind("datagen-espeak-", 0), 0u) << entry.path();
    }
}

#endif

}   // namespace
