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
#include <tuple>
#include <vector>

#include "cockpit/aiming.h"
#include "cockpit/lamps.h"
#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/frame_time.h"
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
#include "frontend/mission_setup.h"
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

// The lower end of the score interval of a share measured as k of n at z standard deviations:
// the lowest true share under which k of n is still within z standard deviations.
double lowest_likely_share(int k, int n, double z)
{
    const double p = double(k) / n, z2n = z * z / n;
    const double centre = (p + z2n / 2) / (1 + z2n);
    const double half = z / (1 + z2n) * std::sqrt(p * (1 - p) / n + z2n / (4 * n));
    return centre - half;
}

// How sure a player is to destroy the whole mission target with the stores the mission gives
// him. Every weapon is let go through the game's own code as a player lets it go: the weapon is
// selected, the radar takes its lock on its own as the aircraft comes in, the fire button is
// pressed when the game's own cue says so, and the weapon flies through the game's release,
// flight and impact code (in frames of 8 ticks, the reference length) until it comes down:
// - AGM-65F and AGM-88A on the leg that leads to the target, level at 600 knots at the
//   instructor's altitude or up to 2,000 ft above it, fired at the instructor's "Shoot!" (the
//   lock ready) or up to two miles later. A shot's chance is the share that strike the object
//   times the game's own hit chance for the missile without beginner mode (95 and 90 %).
// - Bombs let go whenever the HUD shows SHOOT (its impact cross in the target box), and
//   rockets fired whenever the target sits on the boresight (the rockets' SHOOT), on the pass
//   the instructor teaches (250 knots in a 15 degree dive, the bombs let go about 1,000 ft above
//   the target) from each of the eight compass directions, along lines a little off the object
//   on every side as far as the cue still shows SHOOT. Bombs and rockets destroy whatever they
//   come down on: a shot's chance is the share that destroy the object, from the worst direction.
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

    // The created mission as the create-mission screen writes it with a weapon set and its
    // other values as the screen starts them, loaded.
    static void load_created(int weapon_set)
    {
        time_of_day = 3;
        weather = 1;
        haze = 1;
        create_mission_choices = {ASPECT_HEAD_ON, 0, 0, weapon_set, 1};
        write_create_mission_patch();
        load("create.mis");
    }

    // Every mission with a ground target loaded in turn, the created mission once with each
    // weapon set of the create-mission screen, and `each` (its name) called with it loaded; the
    // number of them.
    template <typename Each>
    static int for_each_mission_with_a_target(Each each)
    {
        int targets = 0;
        for (const std::string& name : mission_names()) {
            const bool created = name == "create.mis";
            for (int set = 0; set < (created ? 2 : 1); ++set) {
                const std::string flown = created ? name + " with weapon set " + std::to_string(set) : name;
                SCOPED_TRACE(flown);
                if (created) {
                    load_created(set);
                } else {
                    load(name);
                }
                if (target_waypoint() >= 0) {
                    ++targets;
                    each(flown);
                }
            }
        }
        return targets;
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

    static bool is_rocket(int32_t type) { return type == WEAPON_M151_ROCKETS || type == WEAPON_MK5_ROCKETS; }

    static constexpr double PI = 3.14159265358979323846;
    static constexpr double FEET_PER_KNOT = 1.68781;   // ft/s

    static int16_t binary_angle(double radians) { return static_cast<int16_t>(std::lround(radians * 32768 / PI)); }

    // At 60 frames a second frame n lasts 2 or 3 of the game's 128 ticks a second.
    static int32_t ticks_of_frame(int n) { return 128 * (n + 1) / 60 - 128 * n / 60; }

    // The aircraft at a place (height above the ground), wings level, on a course (radians from
    // north) and pitch, at a speed.
    static void put_aircraft(double x, double height, double z, double course, double pitch_degrees, int knots)
    {
        const int16_t heading = binary_angle(course), pitch = binary_angle(pitch_degrees * PI / 180);
        player_x = static_cast<int32_t>(std::lround(x));
        player_y = -static_cast<int32_t>(std::lround(height));
        player_z = static_cast<int32_t>(std::lround(z));
        player_heading = heading;
        player_pitch = pitch;
        player_roll = 0;
        sin_heading = sine_of(heading);
        cos_heading = cosine_of(heading);
        sin_pitch = sine_of(pitch);
        cos_pitch = cosine_of(pitch);
        sin_roll = 0;
        cos_roll = 16384;
        airspeed = static_cast<int32_t>(std::lround(knots * FEET_PER_KNOT));
    }

    // The station's weapon selected with "[" for an attack on object k of the mission target
    // (the objects before it destroyed, as they would be by then): the ground lock is dropped,
    // for the radar to take anew.
    static void select_weapon(int station, int k, int target)
    {
        selected_station = station;
        weapon_category = WEAPON_CATEGORY_GROUND;
        lock_class = LOCK_CLASS_GROUND;
        current_waypoint = target;
        target_bits() = static_cast<uint8_t>((1u << k) - 1);
        target_locked = 0;
        beginner_mode = 0;
    }

    // A frame's look into the cockpit where the aircraft now is: the radar's lock (taken on its
    // own when there is none), the HUD's impact cross and the weapon cue the game shows.
    static int32_t cue()
    {
        update_radar_lock();
        bomb_impact_position = bomb_impact_point();
        return decide_weapon_cue_state();
    }

    static uint32_t* slot_ticks(int32_t type)
    {
        if (is_guided(type)) {
            return player_missile_slots.launch_tick;
        }
        return is_rocket(type) ? rocket_slots.fire_tick : bomb_slots.release_tick;
    }

    // Where a weapon came down (ft along the course beyond the object and to its right) and
    // whether it destroyed the object.
    struct Shot {
        double along, across;
        bool destroyed;
    };

    // The fire button pressed once where the aircraft is; the weapon then flies in frames of 8
    // ticks until it is gone. The object (k of the mission target, at ox, oz) stands again
    // afterwards, and the lock is taken anew. A missile's hit chance goes to *chance and the
    // missile flies as a sure hit (where it strikes counts here, the chance apart).
    static Shot shoot(int k, double ox, double oz, double course, int32_t* chance = nullptr)
    {
        const int32_t type = station_weapon_type[selected_station];
        uint32_t* ticks = slot_ticks(type);
        last_shot_tick = game_ticks.load() - 1000;   // the rockets' own pace apart
        bomb_carries = BombCarries{};                // each flies as the first of a flight
        explosion_slots = ExplosionSlot{};
        fire_pressed = 1;
        release_weapons();
        fire_pressed = 0;
        int slot = -1;
        for (int i = 0; i < PROJECTILE_SLOTS; ++i) {
            slot = ticks[i] == game_ticks.load() ? i : slot;
        }
        Shot shot{1e9, 1e9, false};
        if (slot < 0) {
            ADD_FAILURE() << "nothing left station " << selected_station;
            return shot;
        }
        if (chance != nullptr) {
            *chance = player_missile_slots.hit_chance[slot];
            player_missile_slots.hit_chance[slot] = 100;
        }
        bool gone = false;
        for (int f = 0; f < 16 * 120 && !gone; ++f) {
            frame_ticks = frame_clock_ticks = 8;
            game_ticks.store(game_ticks.load() + 8);
            update_and_draw_projectiles();
            gone = ticks[slot] == 0;
        }
        EXPECT_TRUE(gone) << "weapon " << type << " still flying after two minutes";
        // The weapon's explosion stands where it came down (in an object's cell on the ground
        // under the weapon's path, elsewhere at the weapon).
        for (int i = PROJECTILE_SLOTS - 1; i >= 0; --i) {
            if (explosion_slots.tick[i] != 0) {
                const double dx = explosion_slots.x[i] - ox, dz = explosion_slots.z[i] - oz;
                shot.along = dx * std::sin(course) + dz * std::cos(course);
                shot.across = dx * std::cos(course) - dz * std::sin(course);
            }
        }
        shot.destroyed = ((target_bits() >> k) & 1) != 0;
        target_bits() = static_cast<uint8_t>((1u << k) - 1);
        target_locked = 0;
        game_ticks.store(game_ticks.load() + 8);
        return shot;
    }

    static int destroying(const std::vector<Shot>& shots)
    {
        return static_cast<int>(std::count_if(shots.begin(), shots.end(), [](const Shot& s) { return s.destroyed; }));
    }

    static double share_destroyed(const std::vector<Shot>& shots)
    {
        return shots.empty() ? 0 : double(destroying(shots)) / double(shots.size());
    }

    // A straight line of flight toward an object at (ox, oz) on a course, `across` ft to its
    // right: `s` ft (along the ground) short of the object it is at height(s). The aircraft flies
    // it at 60 frames a second from s = from on; at every frame `each` (s) is called with the
    // aircraft in place, until s passes `to`, the aircraft is down to 100 ft or `each` returns
    // false.
    struct Line {
        double ox, oz, course, across;
        double dive;     // degrees
        double s0, h0;   // a point of the line: s0 ft short of the object at h0 ft
        int knots;

        double height(double s) const { return h0 + (s - s0) * std::tan(dive * PI / 180); }
        void place(double s) const
        {
            const double sh = std::sin(course), ch = std::cos(course);
            put_aircraft(ox - s * sh + across * ch, height(s), oz - s * ch - across * sh, course, -dive, knots);
        }
        template <typename Each>
        void fly(double from, double to, Each each) const
        {
            const double step = knots * FEET_PER_KNOT * std::cos(dive * PI / 180) / 128;
            double s = from;
            for (int n = 0; s >= to && height(s) >= 100; ++n) {
                place(s);
                if (!each(s)) {
                    return;
                }
                s -= step * ticks_of_frame(n);
            }
        }
        // The places s between from and to where the cue shows SHOOT.
        std::vector<double> shoot_cues(double from, double to) const
        {
            std::vector<double> shoot;
            fly(from, to, [&shoot](double s) {
                if (cue() == WEAPON_CUE_SHOOT) {
                    shoot.push_back(s);
                }
                return true;
            });
            return shoot;
        }
    };

    // Up to n of a list's entries, evenly spread from its first to its last.
    template <typename T>
    static std::vector<T> spread(const std::vector<T>& all, size_t n)
    {
        if (all.size() <= n) {
            return all;
        }
        std::vector<T> some;
        for (size_t i = 0; i < n; ++i) {
            some.push_back(all[(i * (all.size() - 1) + (n - 1) / 2) / (n - 1)]);
        }
        return some;
    }

    // An attack pass: speed, dive and height.
    struct Pass {
        const char* what;
        int knots;
        double dive;     // degrees below the horizon
        double height;   // bombs: about where the cue calls for the release; rockets: where the dive begins
    };
    // The first of each is the instructor's ("Slow and shallow. 250 knots and about a negative 15
    // degree dive"); the others are slower and faster, lower and higher, level and steeper.
    static constexpr Pass BOMB_PASSES[] = {
        {"the instructor's pass", 250, 15, 1000},   {"a level pass at 800 ft", 300, 0, 800},
        {"a level pass at 1,500 ft", 400, 0, 1500}, {"a 10 degree dive", 350, 10, 1500},
        {"a 20 degree dive", 250, 20, 1200},        {"a 30 degree dive", 450, 30, 2500},
    };
    static constexpr Pass ROCKET_PASSES[] = {
        {"the instructor's pass", 250, 15, 2000},
        {"a 10 degree dive", 350, 10, 1500},
        {"a 30 degree dive", 450, 30, 4000},
    };

    // Lines of a pass at ever greater offsets from the object (`line_at` (n) is the line n steps
    // off) while the cue still shows SHOOT on them, up to 200 steps: every line that shows it,
    // with the places.
    static constexpr int MOST_LINES = 200;
    template <typename LineAt>
    static void lines_with_shoot(LineAt line_at, double from, double to,
                                 std::vector<std::pair<Line, std::vector<double>>>* lines)
    {
        for (int n = 0; n < MOST_LINES; ++n) {
            const Line line = line_at(n);
            std::vector<double> shoot = line.shoot_cues(from, to);
            if (shoot.empty()) {
                return;
            }
            lines->push_back({line, shoot});
        }
        ADD_FAILURE() << "SHOOT still " << MOST_LINES << " lines off the object";
    }

    // The weapons let go on a pass with object k of the mission target ahead on a course. Bombs
    // go whenever the HUD shows SHOOT, along lines to either side of the object as far as it
    // shows; rockets whenever the target sits on the boresight, in dives aimed at points around
    // the object as far as it does, down to a quarter of the height the dive began at.
    static std::vector<Shot> pass_shots(const Pass& p, double course, int k, double ox, double oz)
    {
        const bool rockets = is_rocket(station_weapon_type[selected_station]);
        std::vector<std::pair<Line, std::vector<double>>> lines;
        double from = 0, to = 0;
        if (rockets) {
            // A dive at the point `along` ft beyond the object and `across` to its right.
            const double begin = p.height / std::tan(p.dive * PI / 180);
            auto dive_at = [&](double along, double across) {
                return Line{ox, oz, course, across, p.dive, -along, 0, p.knots};
            };
            from = begin;
            to = begin / 4;
            for (const double along_side : {-16, 16}) {
                for (int row = along_side < 0 ? 0 : 1; row < MOST_LINES; ++row) {
                    const size_t before = lines.size();
                    for (const double side : {-16, 16}) {
                        lines_with_shoot(
                            [&](int n) { return dive_at(along_side * row, side < 0 ? side * n : side * (n + 1)); },
                            from, to, &lines);
                    }
                    if (lines.size() == before) {
                        break;
                    }
                }
            }
        } else {
            // The line across ft to the right of the object, at the release height where the
            // bombs' fall (in a vacuum) reaches the object.
            const double v = p.knots * FEET_PER_KNOT, down = v * std::sin(p.dive * PI / 180);
            const double fall = (std::sqrt(down * down + 64.4 * p.height) - down) / 32.2;
            const double reach = v * std::cos(p.dive * PI / 180) * fall;
            auto line_at = [&](double across) {
                return Line{ox, oz, course, across, p.dive, reach, p.height, p.knots};
            };
            const std::vector<double> middle = line_at(0).shoot_cues(reach + 4000, reach - 4000);
            if (!middle.empty()) {
                from = middle.front() + 1000;
                to = middle.back() - 1000;
                for (const double side : {-8, 8}) {
                    lines_with_shoot([&](int n) { return line_at(side * n); }, from, to, &lines);
                }
            }
        }
        if (lines.empty()) {
            ADD_FAILURE() << "no SHOOT on " << p.what;
            return {};
        }
        std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.first.s0, a.first.across) < std::make_pair(b.first.s0, b.first.across);
        });
        std::vector<Shot> shots;
        for (const auto& [line, cues] : spread(lines, rockets ? 15 : 7)) {
            for (const double s : spread(cues, rockets ? 4 : 7)) {
                line.place(s);
                if (cue() == WEAPON_CUE_SHOOT) {
                    shots.push_back(shoot(k, ox, oz, course));
                }
            }
        }
        return shots;
    }

    // Where object k lies, as the radar finds it for the station's weapon (asked once from
    // anywhere; every attack then drops the lock and earns its own); false when that weapon
    // cannot lock the object at all.
    static bool locked_object(int station, int k, int target, double* ox, double* oz)
    {
        select_weapon(station, k, target);
        put_aircraft(waypoint_x[target], 20000, waypoint_z[target] - 20000, 0, 0, 250);
        update_radar_lock();
        *ox = target_x;
        *oz = target_z;
        return target_locked != 0 && target_object == k;
    }

    // The pass the instructor teaches for a bomb or rocket.
    static const Pass& taught_pass(int32_t type) { return is_rocket(type) ? ROCKET_PASSES[0] : BOMB_PASSES[0]; }

    // The shots of a pass with the station's weapon at object k of the mission target, from each
    // of the eight compass directions in turn (north first, then clockwise); none when that
    // weapon cannot lock the object.
    static std::vector<std::vector<Shot>> shots_from_every_side(const Pass& p, int station, int k, int target)
    {
        double ox = 0, oz = 0;
        if (!locked_object(station, k, target, &ox, &oz)) {
            return {};
        }
        std::vector<std::vector<Shot>> sides;
        for (int d = 0; d < 8; ++d) {
            select_weapon(station, k, target);
            sides.push_back(pass_shots(p, d * PI / 4, k, ox, oz));
        }
        return sides;
    }

    // A bomb's or rocket's chance on object k: the share of the instructor's pass's shots that
    // destroy it, from the worst of the eight directions.
    static double unguided_odds(int station, int k, int target)
    {
        const std::vector<std::vector<Shot>> sides =
            shots_from_every_side(taught_pass(station_weapon_type[station]), station, k, target);
        double worst = sides.empty() ? 0 : 1;
        for (const std::vector<Shot>& shots : sides) {
            worst = std::min(worst, share_destroyed(shots));
        }
        return worst;
    }

    // A guided missile's chance on object k: the share of launches that strike it, times the hit
    // chance the release gives the missile. The player flies the leg to the target level at 600
    // knots, from beyond the radar's reach, at the lesson's altitude or up to 2,000 ft above it
    // (never below, as the instructor says); the radar locks on its own and the lock becomes
    // ready ("Shoot!") on the way in, and he fires at once or up to two miles later. A target that
    // is the first waypoint (the created mission's, whose flight starts anywhere) is come at from
    // each of the eight directions.
    static double guided_odds(int station, int k, int target, int32_t altitude)
    {
        double ox = 0, oz = 0;
        if (!locked_object(station, k, target, &ox, &oz)) {
            return 0;
        }
        std::vector<double> courses;
        for (int d = 0; d < (target > 0 ? 1 : 8); ++d) {
            courses.push_back(target > 0 ? std::atan2(double(waypoint_x[target]) - waypoint_x[target - 1],
                                                      double(waypoint_z[target]) - waypoint_z[target - 1])
                                         : d * PI / 4);
        }
        const double reach = station_weapon_type[station] == WEAPON_AGM88A ? 240000 : 120000;
        int launches = 0, strikes = 0, chance = 0;
        for (const double course : courses) {
            for (const int32_t height : {altitude, altitude + 500, altitude + 1000, altitude + 1500, altitude + 2000}) {
                select_weapon(station, k, target);
                const Line leg{ox, oz, course, 0, 0, 0, double(height), 600};
                double ready = -1;
                std::vector<double> later = {50, 250, 1000, 2500, 5000, 10000};
                leg.fly(reach, 0, [&](double s) {
                    cue();
                    if (launch_ready == 0) {
                        return true;
                    }
                    ready = ready < 0 ? s : ready;
                    if (s <= ready - later.front()) {
                        later.erase(later.begin());
                        ++launches;
                        strikes += shoot(k, ox, oz, course, &chance).destroyed ? 1 : 0;
                    }
                    return !later.empty();
                });
                if (ready < 0) {
                    ADD_FAILURE() << "no \"Shoot!\" on the way in at " << height << " ft";
                } else {
                    EXPECT_TRUE(later.empty()) << "the \"Shoot!\" " << ready << " ft out at " << height
                                               << " ft is gone " << later.front() << " ft on";
                }
            }
        }
        return launches == 0 ? 0 : double(strikes) / launches * chance / 100;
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

    // The first station that carries a weapon type, and how many of it all stations carry.
    static int station_of(int32_t type, int* count)
    {
        int station = 0;
        *count = 0;
        for (int s = 1; s < STATION_COUNT; ++s) {
            if (station_weapon_type[s] == type) {
                *count += station_count[s];
                station = station == 0 ? s : station;
            }
        }
        return station;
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
        view_centre_row = 63;   // the cockpit view, where the HUD's cues are
        for (int32_t type = 0; type < WEAPON_TYPE_COUNT; ++type) {
            int count = 0;
            const int station = station_of(type, &count);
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

// Each mission's stores give the player alone at least 99 % certainty of destroying its target
// (the combat missions' wingmen strike it as well, but no help of theirs is counted), and so do
// those of the created mission with each weapon set of the create-mission screen, which writes
// the set over four of the template's stations.
TEST_F(MissionStoresTest, EveryMissionTargetFallsToThePlayersStoresWithCertainty)
{
    const int targets = for_each_mission_with_a_target([](const std::string& flown) {
        ASSERT_GT(mission_target_object_count, 0);
        std::string what;
        const double p = win_certainty(&what);
        std::printf("%s: %s: win certainty %.4f\n", flown.c_str(), what.c_str(), p);
        EXPECT_GE(p, 0.99) << what;
    });
    EXPECT_GE(targets, 13);
}

// The cues tell the truth on every pass, not only on the one the instructor teaches: bombs let
// go on the HUD's SHOOT and rockets fired with the target on the boresight, on slower and faster
// passes, lower and higher, level and in steeper dives, from each of the eight directions, come
// down around the object (its centre between the nearest and the farthest of them, and between
// the leftmost and the rightmost) and some of them destroy it. The object is the created
// mission's target, attacked with the screen's second weapon set (MK83 bombs and rockets).
TEST_F(MissionStoresTest, WeaponsLetGoOnTheCueComeDownAroundTheTargetOnEveryPass)
{
    load_created(1);
    unlimited_stores = 1;
    view_centre_row = 63;
    const int target = target_waypoint();
    ASSERT_GE(target, 0);
    for (const int32_t type : {WEAPON_MK83, WEAPON_M151_ROCKETS}) {
        int count = 0;
        const int station = station_of(type, &count);
        ASSERT_GT(count, 0) << "weapon " << type;
        const bool rockets = is_rocket(type);
        for (const Pass& p : rockets ? std::vector<Pass>(std::begin(ROCKET_PASSES), std::end(ROCKET_PASSES))
                                     : std::vector<Pass>(std::begin(BOMB_PASSES), std::end(BOMB_PASSES))) {
            SCOPED_TRACE(std::string(rockets ? "rockets, " : "bombs, ") + p.what);
            const std::vector<std::vector<Shot>> sides = shots_from_every_side(p, station, 0, target);
            ASSERT_EQ(sides.size(), 8u);
            int shots = 0, destroyed = 0;
            for (int d = 0; d < 8; ++d) {
                SCOPED_TRACE("direction " + std::to_string(d));
                const std::vector<Shot>& s = sides[d];
                ASSERT_FALSE(s.empty());
                const auto [near, far] = std::minmax_element(
                    s.begin(), s.end(), [](const Shot& a, const Shot& b) { return a.along < b.along; });
                const auto [left, right] = std::minmax_element(
                    s.begin(), s.end(), [](const Shot& a, const Shot& b) { return a.across < b.across; });
                EXPECT_LE(near->along, 0);
                EXPECT_GE(far->along, 0);
                EXPECT_LE(left->across, 0);
                EXPECT_GE(right->across, 0);
                EXPECT_GT(destroying(s), 0);
                shots += static_cast<int>(s.size());
                destroyed += destroying(s);
            }
            std::printf("%s, %s: %d of %d destroy the pad\n", rockets ? "rockets" : "bombs", p.what, destroyed, shots);
        }
    }
}

// A target's size as the player meets it: bombs let go on the HUD's SHOOT and rockets fired with
// the target on the boresight, on the pass the instructor teaches from each of the eight
// directions, destroy each object that a mission asks the player to destroy with them about as
// often as they did when measured. The shots sample the places along the cue's window where a
// player lets go, and the share of them that destroy the object estimates his chance: it must not
// fall below the lower end of the measured share's score interval at three standard deviations,
// the room a small change of the weapons' flight or of the sampling needs. A hit box of half the
// side falls far below it (the marked pad from 392 of 392 bombs to 210, from 426 of 480 rockets
// to 190), and so does a bomb cue that shows the impact a third short. An object that a mission
// asks for and that has no measured share yet fails until it is measured.
TEST_F(MissionStoresTest, BombsAndRocketsOnTheCueDestroyEveryTargetObjectAsOftenAsMeasured)
{
    struct Measured {
        char code;   // the target's code on the map
        int object;
        bool rockets;
        int destroyed, shots;
    };
    static const Measured MEASURED[] = {
        {'?', 0, false, 366, 392},   // the bridges, north-south and east-west
        {'@', 0, false, 366, 392},   //
        {'?', 0, true, 391, 480},    //
        {'M', 0, false, 210, 392},   // the airbase's four large objects
        {'M', 1, false, 210, 392},   //
        {'M', 2, false, 210, 392},   //
        {'M', 3, false, 210, 392},   //
        {'M', 4, false, 61, 392},    // and its small one
        {'O', 0, false, 51, 392},    // the radar site
        {'O', 1, false, 51, 392},    //
        {'T', 0, false, 392, 392},   // the compound
        {'T', 1, false, 392, 392},   //
        {'T', 2, false, 392, 392},   //
        {'T', 3, false, 392, 392},   //
        {'T', 4, false, 392, 392},   //
        {'T', 5, false, 392, 392},   //
        {'Y', 0, true, 54, 480},     // the SAM site
        {']', 0, false, 392, 392},   // the marked pad
        {']', 0, true, 426, 480},    //
    };
    std::set<std::tuple<char, int, bool>> tried;
    for_each_mission_with_a_target([&tried](const std::string&) {
        const int target = target_waypoint();
        const char code = static_cast<char>(world_map[mission_target_cell]);
        unlimited_stores = 1;
        view_centre_row = 63;
        for (int32_t type = 0; type < WEAPON_TYPE_COUNT; ++type) {
            int count = 0;
            const int station = station_of(type, &count);
            if (count == 0 || is_guided(type) || WEAPON_TYPES[type].category != WEAPON_CATEGORY_GROUND) {
                continue;
            }
            const bool rockets = is_rocket(type);
            for (int k = 0; k < mission_target_object_count; ++k) {
                if (!tried.insert({code, k, rockets}).second) {
                    continue;
                }
                const std::string what = std::string(rockets ? "rockets" : "bombs") + " on object " +
                                         std::to_string(k) + " of target '" + code + "'";
                SCOPED_TRACE(what);
                const std::vector<std::vector<Shot>> sides =
                    shots_from_every_side(taught_pass(type), station, k, target);
                ASSERT_EQ(sides.size(), 8u);
                int shots = 0, destroyed = 0;
                for (const std::vector<Shot>& s : sides) {
                    shots += static_cast<int>(s.size());
                    destroyed += destroying(s);
                }
                std::printf("%s: %d of %d destroy it\n", what.c_str(), destroyed, shots);
                const Measured* m = std::find_if(std::begin(MEASURED), std::end(MEASURED), [&](const Measured& e) {
                    return e.code == code && e.object == k && e.rockets == rockets;
                });
                ASSERT_NE(m, std::end(MEASURED)) << "no measured share";
                ASSERT_GT(shots, 0);
                EXPECT_GE(double(destroyed) / shots, lowest_likely_share(m->destroyed, m->shots, 3))
                    << destroyed << " of " << shots << " destroy it, measured " << m->destroyed << " of " << m->shots;
            }
        }
    });
    EXPECT_EQ(tried.size(), std::size(MEASURED)) << "a measured share that no mission asks for";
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
