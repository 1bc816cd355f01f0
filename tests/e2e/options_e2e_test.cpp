// The "options" pilot works the menus around a flight of training.8 with a joystick: the
// in-flight menu saves the flight and replays it, the flight comes back from the replay as it
// was, the visual menu lowers the scenery detail and the sky loses its graded bands, the
// flight ends, and the options screen calibrates the stick through its prompts. What the game
// kept is read back from previous.rec and config.dat.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"
#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

class OptionsE2eTest : public GameDirTest {
protected:
    // The words after "KEY" on the pilot's log line that holds "KEY", as name-value pairs.
    std::map<std::string, long> logged(const std::string& key) const
    {
        std::map<std::string, long> values;
        std::istringstream out(read("pilot_stdout.txt"));
        std::string line;
        while (std::getline(out, line)) {
            const size_t at = line.find(key);
            if (at == std::string::npos) {
                continue;
            }
            std::istringstream words(line.substr(at + key.size()));
            std::string name;
            long value = 0;
            while (words >> name >> value) {
                values[name] = value;
            }
            if (words.fail() && !words.eof()) {
                words.clear();
            }
        }
        return values;
    }

    static int32_t le32(const std::string& bytes, size_t at)
    {
        return load_le_s32(reinterpret_cast<const uint8_t*>(bytes.data()), at);
    }
};

TEST_F(OptionsE2eTest, MenusAroundAFlightAndTheCalibration)
{
    ASSERT_EQ(run_pilot("options"), 0) << read("pilot_stdout.txt");

    // The scenery detail lowered in flight: the sky of the next frames has no graded bands.
    const auto high = logged("shot high.png");
    const auto low = logged("shot low.png");
    EXPECT_EQ(high.at("detail"), 3);
    EXPECT_GT(high.at("bands"), 1000);
    EXPECT_EQ(low.at("detail"), 1);
    EXPECT_EQ(low.at("bands"), 0);
    EXPECT_GT(low.at("top"), 1000);

    // The replay gave the flight back: the same stores, gear, view and settings, the aircraft
    // where it was but for the one tick the flight model runs on return.
    const auto before = logged("state before");
    const auto after = logged("state after");
    ASSERT_FALSE(before.empty());
    for (const char* exact : {"stores", "chaff", "flares", "gear", "view", "detail"}) {
        EXPECT_EQ(after.at(exact), before.at(exact)) << exact;
    }
    const long tick_travel = before.at("speed") / 128 + 2;
    for (const char* axis : {"x", "y", "z"}) {
        EXPECT_LE(std::labs(after.at(axis) - before.at(axis)), tick_travel) << axis;
    }
    for (const char* angle : {"heading", "pitch", "roll"}) {
        EXPECT_LE(std::labs(after.at(angle) - before.at(angle)), 64) << angle;
    }
    EXPECT_LE(std::labs(after.at("speed") - before.at("speed")), 1);
    // The replay ran with its panel, and the in-flight menu over the frozen cockpit was the
    // same before and after it.
    EXPECT_EQ(read("pilot_stdout.txt").find("no replay"), std::string::npos);
    EXPECT_EQ(screenshot("replay.png").size(), 320u * 240u);
    const std::vector<uint32_t> menu1 = screenshot("menu1.png");
    ASSERT_EQ(menu1.size(), 320u * 240u);
    EXPECT_EQ(screenshot("menu2.png"), menu1);

    // E saved the flight so far.
    const std::string rec = read("previous.rec");
    ASSERT_GE(rec.size(), 13u);
    const int32_t snapshots = le32(rec, 0);
    EXPECT_GE(snapshots, 3);
    EXPECT_EQ(rec.size(), 13u + static_cast<size_t>(snapshots) * 11436u);

    // The options screen's prompt over the screen, and the calibration kept at exit: corners
    // 0 and 2,000, centre 1,000 on both axes, a dead band of 3/16 on each side.
    const std::vector<uint32_t> options = screenshot("options.png");
    const std::vector<uint32_t> prompt = screenshot("prompt.png");
    ASSERT_EQ(prompt.size(), 320u * 240u);
    EXPECT_EQ(prompt[5 * 320 + 5], options[5 * 320 + 5]);
    EXPECT_NE(prompt[100 * 320 + 160], options[100 * 320 + 160]);
    const std::string config = read("config.dat");
    ASSERT_EQ(config.size(), 248u);
    EXPECT_EQ(le32(config, 0), 1);   // the stick
    const int32_t axis[7] = {0, 1000, 2000, 813, 1187, 813, 813};
    for (int f = 0; f < 14; ++f) {
        EXPECT_EQ(le32(config, 12 + 4 * f), axis[f % 7]) << "field " << 4 + f;
    }
    EXPECT_EQ(le32(config, 144), 1);   // scenery detail
}

#endif

}   // namespace
