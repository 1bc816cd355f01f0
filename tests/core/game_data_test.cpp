// The generated data set in the game directory holds what the start-up and the world rely on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/little_endian.h"

namespace {

// Reads a whole file of the game directory as bytes. A file that cannot be opened yields an empty
// vector, which the combat test relies on to show that no mission file exists past the last one
// listed.
std::vector<uint8_t> game_file(const std::string& name)
{
    std::ifstream in(std::string(QZ_GAME_DIR) + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Divides world x and z by 8192 to get the cell and uses the same offset formula as the map test's
// loop. For example, x 16384 and z 8192 give cell 2, 1, so the offset is 64516 + 4 - 510 = 64010.
int code_at(const std::vector<uint8_t>& map, int x, int z) { return map[64516 + 2 * (x / 8192) - 510 * (z / 8192)]; }

}   // namespace

TEST(GameDataTest, WorldMapsKeepTheRulesOfTheMapFormat)
{
    for (const char* name : {"ascenery.dat", "pscenery.dat"}) {
        std::vector<uint8_t> map = game_file(name);
        ASSERT_EQ(map.size(), 65025u) << name;
        std::vector<bool> seen(256, false);
        int sam = 0, threats = 0;
        // Over 127 by 127 cells the offset runs from 64516 (cell 0, 0) down to 508 (cell 126,
        // 126). The corner reads at ±254 and ±256 therefore stay inside the 65025 bytes: 508 - 256
        // = 252, and 64516 + 256 = 64772.
        for (int cz = 0; cz < 127; ++cz) {
            for (int cx = 0; cx < 127; ++cx) {
                int offset = 64516 + 2 * cx - 510 * cz;
                int code = map[offset];
                seen[code] = true;
                sam += code == 'Y';
                threats += code == 'Y' || code == 'O' || code == ']';
                // The codes treated as objects here are the same set that mission targets must
                // stand on in the combat test.
                bool object = code == '?' || code == '@' || (code >= 'M' && code <= ']');
                if (object) {
                    EXPECT_EQ(map[offset - 256], 0) << "destroyed bits of cell " << cx << ", " << cz;
                }
                // For codes of 32 and above, all four corner bytes must have their low three bits
                // clear.
                if (code >= 32) {
                    for (int corner : {-256, -254, 254, 256}) {
                        EXPECT_EQ(map[offset + corner] & 7, 0) << "corner height beside flat cell " << cx << ", " << cz;
                    }
                }
                // For codes below 32, the top five bits of each corner byte must be at most 19 and
                // never 4.
                if (code < 32) {
                    for (int corner : {-256, -254, 254, 256}) {
                        int shade = map[offset + corner] >> 3;
                        EXPECT_LE(shade, 19);
                        EXPECT_NE(shade, 4);
                    }
                }
            }
        }
        // Codes 32 to 93 must each appear on at least one cell of each map.
        for (int code = 32; code <= 93; ++code) {
            EXPECT_TRUE(seen[code]) << name << ": no cell of code " << code;
        }
        EXPECT_LE(sam, 30);
        EXPECT_LE(threats, 30);
    }
}

TEST(GameDataTest, MissionsStartAndEndAtAnAirbaseAndMatchTheCombatList)
{
    std::vector<uint8_t> map = game_file("ascenery.dat");
    std::vector<uint8_t> list = game_file("combat.dat");
    ASSERT_GE(list.size(), 45u);
    // The first 44 bytes hold the record count as text, and each record takes 45 bytes. A count of
    // 5 therefore needs 45 * 6 = 270 bytes.
    int count = std::atoi(std::string(list.begin(), list.begin() + 44).c_str());
    EXPECT_EQ(list.size(), static_cast<size_t>(45 * (count + 1)));
    std::vector<std::string> names = {"create.mis", "freeflig.mis"};
    for (int k = 1; k <= 8; ++k) {
        names.push_back("training." + std::to_string(k));
    }
    for (int k = 1; k <= count; ++k) {
        names.push_back("combat." + std::to_string(k));
    }
    EXPECT_TRUE(game_file("combat." + std::to_string(count + 1)).empty());
    for (const std::string& name : names) {
        std::vector<uint8_t> m = game_file(name);
        ASSERT_EQ(m.size(), 959u) << name;
        // The start position is read as two little-endian 32-bit values at bytes 9 and 17, then
        // looked up on the map.
        int start = code_at(map, load_le_s32(m.data(), 9), load_le_s32(m.data(), 17));
        EXPECT_TRUE(start == 'M' || start == 'N') << name;
        // Waypoint x values start at byte 135 and z values at byte 255, four bytes each. The x
        // table can hold exactly 30 entries, since 135 + 4 * 30 = 255, which is why the count must
        // lie in 1..30.
        int waypoints = load_le_s32(m.data(), 127);
        ASSERT_GE(waypoints, 1);
        ASSERT_LE(waypoints, 30);
        int last = waypoints - 1;
        // Each waypoint's type is one byte in a 9-byte record starting at 375. The last waypoint
        // must be of type 'H' and sit on an 'N' cell.
        EXPECT_EQ(m[375 + 9 * last], 'H') << name;
        EXPECT_EQ(code_at(map, load_le_s32(m.data(), 135 + 4 * last), load_le_s32(m.data(), 255 + 4 * last)), 'N')
            << name;
        for (int w = 0; w < waypoints; ++w) {
            // A waypoint of type 'M' must lie on one of the object codes the map test counts.
            if (m[375 + 9 * w] == 'M') {
                int target = code_at(map, load_le_s32(m.data(), 135 + 4 * w), load_le_s32(m.data(), 255 + 4 * w));
                EXPECT_TRUE(target == '?' || target == '@' || (target >= 'M' && target <= ']')) << name;
            }
        }
    }
}
