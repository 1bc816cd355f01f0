// The missions placed on the generated world: every combat mission goes for a target of its
// own from a side of its own, its targets stand on open low ground, its legs pass well above
// the ground, and it comes home to the flat country round the home base; every mission target
// falls to the player's own stores by the weapons' rules, and the air patrol's bandits are all
// the player's to shoot down.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/impacts.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/input.h"
#include "platform/little_endian.h"
#include "render/world_cells.h"
#include "tests/core/flight_fixture.h"
#include "tools/datagen/world/world.h"

namespace {

using namespace datagen::world;

struct MissionFile {
    int32_t start_x, start_z;
    std::vector<int32_t> x, z;
    std::vector<std::string> names;
};

MissionFile read_mission(const std::string& name)
{
    std::ifstream in(std::string(QZ_GAME_DIR) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    MissionFile m{};
    if (b.size() != 959) {
        return m;
    }
    m.start_x = load_le_s32(b.data(), 9);
    m.start_z = load_le_s32(b.data(), 17);
    const int32_t count = load_le_s32(b.data(), 127);
    for (int32_t i = 0; i < count && i < 30; ++i) {
        m.x.push_back(load_le_s32(b.data(), 135 + 4 * static_cast<size_t>(i)));
        m.z.push_back(load_le_s32(b.data(), 255 + 4 * static_cast<size_t>(i)));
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

// Loads each generated mission the way a flight does and attacks its mission target with every
// air-to-ground store the player carries, one store a pass, by the weapons' own rules: an
// AGM-65F or AGM-88A goes where the radar locks it (from a launch point where it is ready) and
// strikes that point; a bomb or rocket strikes the middle of the first object still standing.
// The gun destroys nothing on the ground, and the air-to-air missiles are not counted.
class MissionStoresTest : public FlightTest {
protected:
    // The names of the generated missions.
    static std::vector<std::string> mission_names()
    {
        std::vector<std::string> names;
        for (int k = 1; k <= 8; ++k) {
            names.push_back("training." + std::to_string(k));
        }
        std::ifstream list(std::string(QZ_GAME_DIR) + "/combat.dat");
        int count = 0;
        list >> count;
        for (int k = 1; k <= count; ++k) {
            names.push_back("combat." + std::to_string(k));
        }
        names.push_back("create.mis");
        return names;
    }

    static int target_waypoint()
    {
        for (int i = 0; i < waypoint_count && i < MAX_WAYPOINTS; ++i) {
            if (waypoint_name[i][0] == 'M') {
                return i;
            }
        }
        return -1;
    }

    static uint8_t target_bits() { return world_map[destroyed_bits_offset(mission_target_cell)]; }

    // One guided missile from the station: 20,000 ft short of the target at 6,000 ft, nose on it;
    // false when the radar locks nothing or the missile is not ready to go.
    static bool guided_strike(int station)
    {
        selected_station = station;
        weapon_category = WEAPON_CATEGORY_GROUND;
        lock_class = LOCK_CLASS_GROUND;
        target_locked = 0;
        update_radar_lock();
        if (target_locked == 0) {
            return false;
        }
        player_x = target_x;
        player_z = target_z - 20000;
        player_y = -6000;
        player_heading = 0;
        player_pitch = -static_cast<int16_t>(std::lround(std::atan2(6000.0, 20000.0) * 32768 / 3.14159265358979));
        update_radar_lock();
        if (target_locked == 0 || launch_ready == 0) {
            return false;
        }
        apply_ground_impact(target_x, -50, target_z, target_x, 50, target_z, 100, 1, FIRED_BY_PLAYER);
        return true;
    }

    // One bomb or rocket into the middle of the first object still standing.
    static void unguided_strike()
    {
        const int32_t type = target_type_of_code(world_map[mission_target_cell]);
        for (int k = 0; k < mission_target_object_count; ++k) {
            if ((target_bits() >> k) & 1) {
                continue;
            }
            int32_t x, z;
            map_offset_to_xz(mission_target_cell, &x, &z);
            const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
            x += o.x_offset + (o.x_min + o.x_max) / 2;
            z += o.z_offset + (o.z_min + o.z_max) / 2;
            apply_ground_impact(x, -50, z, x, 50, z, 100, 1, FIRED_BY_PLAYER);
            return;
        }
    }
};

TEST_F(MissionStoresTest, EveryMissionTargetFallsToThePlayersOwnStores)
{
    int targets = 0;
    for (const std::string& name : mission_names()) {
        SCOPED_TRACE(name);
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name.c_str());
        load_mission_and_world();
        unlimited_stores = 0;
        const int target = target_waypoint();
        if (target < 0) {
            continue;
        }
        ++targets;
        current_waypoint = target;
        ASSERT_GT(mission_target_object_count, 0);
        for (int s = 1; s < STATION_COUNT && target_bits() != mission_target_mask; ++s) {
            const int32_t type = station_weapon_type[s];
            for (int32_t n = 0; n < station_count[s] && target_bits() != mission_target_mask; ++n) {
                if (type == WEAPON_AGM65F || type == WEAPON_AGM88A) {
                    if (!guided_strike(s)) {
                        break;   // nothing more for this station's missiles to lock on
                    }
                } else if (WEAPON_TYPES[type].category == WEAPON_CATEGORY_GROUND) {
                    unguided_strike();
                }
            }
        }
        EXPECT_EQ(int{target_bits()}, int{mission_target_mask})
            << "code " << char(world_map[mission_target_cell]) << ", " << mission_target_object_count << " objects";
    }
    EXPECT_GE(targets, 11);
}

// The air patrol has no ground target: its full score is every bandit shot down by the player
// and the landing at home, so the player flies it alone, with an air-to-air missile for each
// bandit.
TEST_F(MissionStoresTest, EveryBanditOfTheAirPatrolIsThePlayers)
{
    int patrols = 0;
    for (const std::string& name : mission_names()) {
        if (name.rfind("combat.", 0) != 0) {
            continue;
        }
        SCOPED_TRACE(name);
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name.c_str());
        load_mission_and_world();
        if (target_waypoint() >= 0) {
            continue;
        }
        ++patrols;
        int bandits = 0, missiles = 0;
        for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
            if (k < AI_FIRST_BANDIT) {
                EXPECT_EQ(ai_aircraft[k].active, 0) << "wingman " << k;
            } else {
                bandits += ai_aircraft[k].active != 0;
            }
        }
        for (int s = 1; s < STATION_COUNT; ++s) {
            if (station_weapon_type[s] == WEAPON_AIM9M || station_weapon_type[s] == WEAPON_AIM7M) {
                missiles += station_count[s];
            }
        }
        EXPECT_GT(bandits, 0);
        EXPECT_GT(missiles, bandits);
    }
    EXPECT_EQ(patrols, 1);
}

}   // namespace
