// The missions placed on the generated world: every combat mission goes for a target of its
// own from a side of its own, its targets stand on open low ground, its legs pass well above
// the ground, and it comes home to the flat country round the home base.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tools/datagen/world/world.h"

namespace {

using namespace datagen::world;

struct MissionFile {
    int32_t start_x, start_z;
    std::vector<int32_t> x, z;
    std::vector<std::string> names;
};

int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}

MissionFile read_mission(const std::string& name)
{
    std::ifstream in(std::string(QZ_GAME_DIR) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    MissionFile m{};
    if (b.size() != 959) {
        return m;
    }
    m.start_x = le32(b, 9);
    m.start_z = le32(b, 17);
    const int32_t count = le32(b, 127);
    for (int32_t i = 0; i < count && i < 30; ++i) {
        m.x.push_back(le32(b, 135 + 4 * static_cast<size_t>(i)));
        m.z.push_back(le32(b, 255 + 4 * static_cast<size_t>(i)));
        m.names.push_back(std::string(reinterpret_cast<const char*>(&b[375 + 9 * static_cast<size_t>(i)])));
    }
    return m;
}

Cell cell_of(int32_t x, int32_t z) { return {x / CELL_FEET, z / CELL_FEET}; }

// The compass side (0 north, clockwise in eighths) from which a point is reached from another.
int side(int32_t from_x, int32_t from_z, int32_t to_x, int32_t to_z)
{
    const double degrees = std::atan2(double(from_x) - to_x, double(from_z) - to_z) * 180 / 3.14159265358979323846;
    return static_cast<int>(std::lround((degrees + 360) / 45)) % 8;
}

TEST(MissionsTest, EachCombatMissionHasATargetAndAnApproachOfItsOwnOverClearGround)
{
    const std::vector<uint8_t>& map = generated_world().maps[SUN_MORNING];
    std::set<std::pair<int, int>> targets;
    std::set<int> sides;
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "combat." + std::to_string(k);
        SCOPED_TRACE(name);
        const MissionFile m = read_mission(name);
        ASSERT_GE(m.names.size(), 2u);
        // Home at the end, to the home base with flat land all round.
        EXPECT_EQ(m.names.back(), "HOME");
        EXPECT_TRUE(cell_of(m.x.back(), m.z.back()) == generated_world().home_base);
        EXPECT_EQ(highest_ground_around(map, generated_world().home_base, 5), 0);
        // The target (or the patrol point) and the side the flight reaches it from.
        size_t target = 0;
        while (target + 1 < m.names.size() && m.names[target][0] != 'M') {
            ++target;
        }
        if (m.names[target][0] != 'M') {
            target = 0;   // the air patrol: its patrol point
        } else {
            EXPECT_LE(highest_ground_around(map, cell_of(m.x[target], m.z[target]), 3), 1024);
        }
        const Cell at = cell_of(m.x[target], m.z[target]);
        EXPECT_TRUE(targets.insert({at.cx, at.cz}).second) << "a target of another mission";
        const int32_t before_x = target > 0 ? m.x[target - 1] : m.start_x;
        const int32_t before_z = target > 0 ? m.z[target - 1] : m.start_z;
        const int from = side(before_x, before_z, m.x[target], m.z[target]);
        EXPECT_TRUE(sides.insert(from).second) << "an approach from the side of another mission";
        // Every leg at least 2,000 ft above the ground at 9,000 ft.
        int32_t x = m.start_x, z = m.start_z;
        for (size_t i = 0; i < m.x.size(); ++i) {
            EXPECT_LE(highest_ground_along(map, x, z, m.x[i], m.z[i]), 7000) << m.names[i];
            x = m.x[i];
            z = m.z[i];
        }
    }
}

}  // namespace
