// The missions placed on the generated world: every combat mission goes for a target of its
// own from a side of its own, its targets stand on open low ground, its legs pass well above
// the ground, and it comes home to the flat country round the home base; every mission target
// falls to the player's own stores by the weapons' rules, and the air patrol's bandits are all
// the player's to shoot down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cockpit/aiming.h"
#include "cockpit/lamps.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/impacts.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/radar_lock.h"
#include "core/weapon_records.h"
#include "core/weapon_release.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "frontend/mission_lists.h"
#include "platform/input.h"
#include "platform/little_endian.h"
#include "render/camera_state.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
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

// How sure a player is to destroy the whole mission target with the stores the mission gives
// him, flying each attack as the instructor teaches and letting each weapon go only while the
// game's own cue says so. A shot at an object destroys it with the share of such shots that come
// down inside its hit box (the game's lock, cue and impact code decide) times the game's own
// chance for the weapon there:
// - AGM-65F and AGM-88A, with the lock ready (the instructor's "Shoot!"): flown through the
//   game's release, guidance and projectile code from the leg that leads to the target; the
//   chance is the one the release gives the missile without beginner mode (95 and 90 %).
// - Bombs and rockets destroy whatever they land on (chance 100 %); what decides is how exactly
//   the game's SHOOT cue makes the player aim on the lesson's pass.
// The certainty is the chance that the player, spending one store a shot on the objects still
// standing in the best order, destroys them all before the stores run out.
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

    static void load(const std::string& name)
    {
        std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name.c_str());
        load_mission_and_world();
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

    static uint8_t& target_bits() { return world_map[destroyed_bits_offset(mission_target_cell)]; }

    static bool is_guided(int32_t type) { return type == WEAPON_AGM65F || type == WEAPON_AGM88A; }

    static void set_attitude(int16_t heading, int16_t pitch)
    {
        player_heading = heading;
        player_pitch = pitch;
        player_roll = 0;
        sin_heading = sine_of(heading);
        cos_heading = cosine_of(heading);
        sin_pitch = sine_of(pitch);
        cos_pitch = cosine_of(pitch);
        sin_roll = 0;
        cos_roll = 16384;
    }

    static int16_t binary_angle(double radians)
    {
        return static_cast<int16_t>(std::lround(radians * 32768 / 3.14159265358979323846));
    }

    // The station's weapon selected and the radar's own lock taken on object k of the mission
    // target (the objects before it destroyed, as they would be by then); false when the weapon
    // cannot lock it.
    static bool lock_object(int station, int k, int target)
    {
        selected_station = station;
        weapon_category = WEAPON_CATEGORY_GROUND;
        lock_class = LOCK_CLASS_GROUND;
        current_waypoint = target;
        target_bits() = static_cast<uint8_t>((1u << k) - 1);
        // High above the target, which lies outside the seeker cone: the lock is taken and kept.
        player_x = waypoint_x[target];
        player_z = waypoint_z[target];
        player_y = -50000;
        set_attitude(0, 0);
        target_locked = 0;
        update_radar_lock();
        return target_locked != 0 && target_object == k;
    }

    // Frames of the reference length, 8 ticks, until the missile's slot is free; false when it
    // never is. (At 60 frames a second a frame is 2 or 3 ticks; the game is to move its weapons
    // over time as at 8-tick frames.)
    static bool fly_until_free(int slot)
    {
        for (int f = 0; f < 16 * 120; ++f) {
            frame_ticks = 8;
            game_ticks.store(game_ticks.load() + 8);
            update_and_draw_projectiles();
            if (player_missile_slots.launch_tick[slot] == 0) {
                return true;
            }
        }
        return false;
    }

    // The fire button for the selected missile: the slot it went into, -1 for none.
    static int fire_missile()
    {
        fire_pressed = 1;
        release_weapons();
        fire_pressed = 0;
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            if (player_missile_slots.launch_tick[i] == game_ticks.load()) {
                return i;
            }
        }
        return -1;
    }

    // A guided missile's chance on object k: the share of launches that destroy it given a
    // sure hit, times the hit chance the release gives the missile. The launches are the
    // instructor's: flying the leg to the target level at 600 knots, at the lesson's altitude or
    // up to 2,000 ft above it (never below, as the instructor says), fired as soon as the lock
    // is ready or up to two miles later.
    static double guided_odds(int station, int k, int target, int32_t altitude)
    {
        const int32_t fx = target > 0 ? waypoint_x[target - 1] : player_x;
        const int32_t fz = target > 0 ? waypoint_z[target - 1] : player_z;
        const double course = std::atan2(double(waypoint_x[target]) - fx, double(waypoint_z[target]) - fz);
        const double longest = station_weapon_type[station] == WEAPON_AGM88A ? 158400 : 73920;
        int launches = 0, strikes = 0, chance = 0;
        for (const int32_t height : {altitude, altitude + 500, altitude + 1000, altitude + 1500, altitude + 2000}) {
            for (const double later : {50, 250, 1000, 2500, 5000, 10000}) {
                if (!lock_object(station, k, target)) {
                    return 0;
                }
                const double range = longest - later;
                const double along = std::sqrt(range * range - double(height) * height);
                player_x = target_x - static_cast<int32_t>(std::lround(along * std::sin(course)));
                player_z = target_z - static_cast<int32_t>(std::lround(along * std::cos(course)));
                player_y = -height;
                airspeed = 1013;
                set_attitude(binary_angle(course), 0);
                update_radar_lock();
                if (launch_ready == 0) {
                    ADD_FAILURE() << "no \"Shoot!\" " << later << " ft inside the range at " << height << " ft";
                    continue;
                }
                beginner_mode = 0;
                const int slot = fire_missile();
                if (slot < 0) {
                    ADD_FAILURE() << "no missile left the rail";
                    return 0;
                }
                chance = player_missile_slots.hit_chance[slot];
                player_missile_slots.hit_chance[slot] = 100;   // where it strikes; the chance apart
                ++launches;
                EXPECT_TRUE(fly_until_free(slot));
                strikes += (target_bits() >> k) & 1;
            }
        }
        return launches == 0 ? 0 : double(strikes) / launches * chance / 100;
    }

    // A bomb's or rocket's chance on object k. The player flies the lesson's pass and lets go
    // anywhere in the stretch of it where the HUD shows SHOOT; his aim corrected for where his
    // weapons fall, one let go from the middle of that stretch comes down on the object's centre,
    // and one from any other point of it as far off as that point lies from the middle. The
    // chance is the share of the stretch (on a 4 ft grid) whose weapons land inside the object's
    // hit box; the worst of the eight compass directions counts.
    static double unguided_odds(int station, int k, int target)
    {
        constexpr double PI = 3.14159265358979323846;
        double worst = 1;
        for (int d = 0; d < 8; ++d) {
            if (!lock_object(station, k, target)) {
                return 0;
            }
            const int32_t ox = target_x, oz = target_z;
            const double sh = std::sin(d * PI / 4), ch = std::cos(d * PI / 4);
            set_attitude(static_cast<int16_t>(d * 8192), binary_angle(-15 * PI / 180));
            airspeed = 422;   // 250 knots
            player_y = -1000;
            // The aircraft `along` ft short of the object on the pass and `across` ft to its right.
            auto place = [&](double along, double across) {
                player_x = ox - static_cast<int32_t>(std::lround(along * sh - across * ch));
                player_z = oz - static_cast<int32_t>(std::lround(along * ch + across * sh));
            };
            auto shoot_cue = [&]() {
                update_radar_lock();
                bomb_impact_position = bomb_impact_point();
                return decide_weapon_cue_state() == WEAPON_CUE_SHOOT;
            };
            // The stretch under the cue: first along the pass's centre line, then a grid.
            int first = -1, last = -1;
            for (int along = 0; along <= 12000; along += 8) {
                place(along, 0);
                if (shoot_cue()) {
                    first = first < 0 ? along : first;
                    last = along;
                }
            }
            if (first < 0) {
                ADD_FAILURE() << "no SHOOT cue on the pass of station " << station << " from direction " << d;
                return 0;
            }
            std::vector<std::pair<int, int>> cue;
            double middle_along = 0, middle_across = 0;
            for (int along = first - 80; along <= last + 80; along += 4) {
                for (int across = -240; across <= 240; across += 4) {
                    place(along, across);
                    if (shoot_cue()) {
                        cue.push_back({along, across});
                        middle_along += along;
                        middle_across += across;
                    }
                }
            }
            middle_along /= double(cue.size());
            middle_across /= double(cue.size());
            int hits = 0;
            for (const auto& [along, across] : cue) {
                // Let go that far from the middle of the stretch: the weapon lands as far from the centre.
                place(along - middle_along, across - middle_across);
                const int32_t ix = player_x, iz = player_z;
                lock_object(station, k, target);
                apply_ground_impact(ix, -50, iz, ix, 50, iz, 100, 1, FIRED_BY_PLAYER);
                hits += (target_bits() >> k) & 1;
            }
            worst = std::min(worst, double(hits) / double(cue.size()));
        }
        return worst;
    }

    // The chance of destroying every object in `standing` with `left` stores of each kind when
    // a shot of kind t at object k destroys it with odds[t][k], shooting in the best order.
    static double certainty(const std::vector<std::vector<double>>& odds, uint32_t standing, std::vector<int> left,
                            std::map<std::pair<uint32_t, std::vector<int>>, double>& memo)
    {
        if (standing == 0) {
            return 1;
        }
        const auto key = std::make_pair(standing, left);
        if (const auto at = memo.find(key); at != memo.end()) {
            return at->second;
        }
        double best = 0;
        for (size_t t = 0; t < odds.size(); ++t) {
            if (left[t] == 0) {
                continue;
            }
            --left[t];
            for (size_t k = 0; k < odds[t].size(); ++k) {
                const double p = odds[t][k];
                if (((standing >> k) & 1) != 0 && p > 0) {
                    best = std::max(best, p * certainty(odds, standing & ~(1u << k), left, memo) +
                                              (1 - p) * certainty(odds, standing, left, memo));
                }
            }
            ++left[t];
        }
        memo[key] = best;
        return best;
    }

    // The mission's win certainty; what it was made of goes to `what`.
    static double win_certainty(std::string* what)
    {
        const int target = target_waypoint();
        // The altitude the instructor has the player climb to and keep on the way.
        const int32_t altitude = std::strncmp(mission_file_name, "combat", 6) == 0 ? 22000 : 10000;
        std::vector<std::vector<double>> odds;
        std::vector<int> left;
        char line[160];
        std::snprintf(line, sizeof line, "target '%c', %d object(s);", world_map[mission_target_cell],
                      mission_target_object_count);
        *what = line;
        unlimited_stores = 1;   // every kind is tried as often as it takes; the count comes below
        for (int32_t type = 0; type < WEAPON_TYPE_COUNT; ++type) {
            int count = 0, station = 0;
            for (int s = 1; s < STATION_COUNT; ++s) {
                if (station_weapon_type[s] == type) {
                    count += station_count[s];
                    station = station == 0 ? s : station;
                }
            }
            if (count == 0 || WEAPON_TYPES[type].category != WEAPON_CATEGORY_GROUND) {
                continue;
            }
            std::vector<double> p;
            for (int k = 0; k < mission_target_object_count; ++k) {
                p.push_back(is_guided(type) ? guided_odds(station, k, target, altitude)
                                            : unguided_odds(station, k, target));
            }
            std::snprintf(line, sizeof line, " %d of weapon %d (object odds", count, type);
            *what += line;
            for (double q : p) {
                std::snprintf(line, sizeof line, " %.3f", q);
                *what += line;
            }
            *what += ")";
            odds.push_back(p);
            left.push_back(count);
        }
        std::map<std::pair<uint32_t, std::vector<int>>, double> memo;
        return certainty(odds, mission_target_mask, left, memo);
    }
};

// Each training and combat mission's stores give the player alone at least 99 % certainty of
// destroying its target (the combat missions' wingmen strike it as well, but no help of theirs
// is counted). The created mission's weapons are the player's choice on the create-mission
// screen, which writes them over the template's before every flight: it is not held to it.
TEST_F(MissionStoresTest, EveryMissionTargetFallsToThePlayersStoresWithCertainty)
{
    int targets = 0;
    for (const std::string& name : mission_names()) {
        SCOPED_TRACE(name);
        load(name);
        if (target_waypoint() < 0 || name == "create.mis") {
            continue;
        }
        ++targets;
        ASSERT_GT(mission_target_object_count, 0);
        view_centre_row = 63;   // the cockpit view, where the HUD's cues are
        std::string what;
        const double p = win_certainty(&what);
        std::printf("%s: %s: win certainty %.4f\n", name.c_str(), what.c_str(), p);
        EXPECT_GE(p, 0.99) << what;
    }
    EXPECT_GE(targets, 11);
}

// Each training mission teaches what its title in the list names: the lesson's weapon is on
// board and no other air-to-ground weapon is (the first "[" selects it, and the instructor
// explains it), and the ground-attack lessons each have a target.
TEST_F(MissionStoresTest, EveryTrainingMissionCarriesTheWeaponItsTitleNames)
{
    struct Lesson {
        const char* title_words;
        std::vector<int32_t> weapons;
        bool target;
    };
    const Lesson LESSONS[] = {
        {"Landing", {}, false},
        {"AIM-7M", {WEAPON_AIM7M}, false},
        {"AIM-9M", {WEAPON_AIM9M}, false},
        {"M-61A1", {WEAPON_M61_GUN}, false},
        {"AGM-88A", {WEAPON_AGM88A}, true},
        {"AGM-65F", {WEAPON_AGM65F}, true},
        {"MK-80", {WEAPON_MK82, WEAPON_MK83, WEAPON_MK84}, true},
        {"Rocket", {WEAPON_M151_ROCKETS, WEAPON_MK5_ROCKETS}, true},
    };
    for (int n = 1; n <= TRAINING_MISSION_COUNT; ++n) {
        const std::string title = TRAINING_MISSION_TITLES[n - 1];
        SCOPED_TRACE(title);
        const auto lesson = std::find_if(std::begin(LESSONS), std::end(LESSONS), [&title](const Lesson& l) {
            return title.find(l.title_words) != std::string::npos;
        });
        ASSERT_NE(lesson, std::end(LESSONS));
        load("training." + std::to_string(n));
        auto taught = [&lesson](int32_t type) {
            return std::find(lesson->weapons.begin(), lesson->weapons.end(), type) != lesson->weapons.end();
        };
        bool carried = lesson->weapons.empty() || taught(WEAPON_M61_GUN);
        for (int s = 1; s < STATION_COUNT; ++s) {
            const int32_t type = station_weapon_type[s];
            if (station_count[s] == 0) {
                continue;
            }
            carried = carried || taught(type);
            if (WEAPON_TYPES[type].category == WEAPON_CATEGORY_GROUND) {
                EXPECT_TRUE(taught(type)) << "station " << s << " carries weapon " << type;
            }
        }
        EXPECT_TRUE(carried);
        EXPECT_EQ(target_waypoint() >= 0, lesson->target);
    }
}

// No mission is won before the player does anything: whatever the settings, no object of the
// mission target is down when the flight starts (beginner mode and the instructor put SAM sites
// out of action, and one is a combat mission's target).
TEST_F(MissionStoresTest, NoMissionTargetIsDownAtTheStartInAnySettings)
{
    for (const std::string& name : mission_names()) {
        for (int settings = 0; settings < 8; ++settings) {
            SCOPED_TRACE(name + ", settings " + std::to_string(settings));
            beginner_mode = settings & 1;
            instructor_on = (settings >> 1) & 1;
            no_damage = (settings >> 2) & 1;
            load(name);
            if (target_waypoint() >= 0) {
                EXPECT_EQ(target_bits() & mission_target_mask, 0);
            }
        }
    }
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
