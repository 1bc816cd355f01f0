// The mission files (959 bytes each) and combat.dat: eight training missions, the combat
// missions, and the templates of the create-mission and free-flight screens.
//
// Every mission starts on the runway of the home base (cell 'N' of the showcase), heading
// north on the runway's centre line, and ends with an 'H' waypoint at the home base centre.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/world_layout.h"

namespace {

using namespace datagen;
using datagen::world::Cell;
using datagen::world::cell_centre;

enum Weapon : int32_t {
    NONE = 0, GUN = 1, AIM9M = 2, AGM65F = 3, AGM88A = 4, AIM7M = 5, MK82 = 6, MK83 = 7, MK84 = 8,
    M151 = 9, MK5 = 10, EXT_TANK = 11,
};

struct Station {
    int32_t type = NONE;
    int32_t count = 0;
};

struct Waypoint {
    int32_t x, z;
    std::string name;
};

struct Aircraft {
    int32_t active = 0, low = 0, x = 0, y = 0, z = 0;
    int16_t pitch = 0, roll = 0, heading = 0;
    int32_t throttle = 0, afterburner = 0, speed = 0;
};

struct Mission {
    int32_t time_of_day = 3, weather = 1;
    uint8_t haze = 1;
    Station stations[10];
    std::vector<Waypoint> waypoints;
    std::vector<int32_t> inactive_sams;
    Aircraft aircraft[5];
};

int32_t code_offset(Cell c) { return 64516 + 2 * c.cx - 510 * c.cz; }

Waypoint waypoint_at(Cell c, const char* name) { return {cell_centre(c.cx), cell_centre(c.cz), name}; }

// Start on the home runway: centre line 96 ft west of the cell centre, near its south end.
constexpr int32_t START_X = cell_centre(world::HOME_BASE.cx) - 96;
constexpr int32_t START_Z = cell_centre(world::HOME_BASE.cz) - 2300;

Bytes encode(const Mission& m)
{
    Bytes out;
    put_le32(out, static_cast<uint32_t>(m.time_of_day));
    put_le32(out, static_cast<uint32_t>(m.weather));
    put_u8(out, m.haze);
    put_le32(out, static_cast<uint32_t>(START_X));
    put_le32(out, 0);   // y: on the ground
    put_le32(out, static_cast<uint32_t>(START_Z));
    put_le16(out, 0);   // pitch
    put_le16(out, 0);   // roll
    put_le16(out, 0);   // heading: north, along the runway
    put_le32(out, 0);   // flaps down
    put_le32(out, 1);   // brakes on
    put_le32(out, 1);   // gear down
    put_le32(out, 1);   // on the ground
    put_le32(out, 0);   // airspeed
    put_le32(out, 0);   // throttle
    put_le32(out, 10860);   // internal fuel, lb
    for (int s = 1; s <= 9; ++s) {
        put_le32(out, static_cast<uint32_t>(m.stations[s].type));
        put_le32(out, static_cast<uint32_t>(m.stations[s].count));
    }
    put_le32(out, static_cast<uint32_t>(m.waypoints.size()));
    put_le32(out, 0);   // current waypoint
    for (int i = 0; i < 30; ++i) {
        put_le32(out, i < static_cast<int>(m.waypoints.size()) ? static_cast<uint32_t>(m.waypoints[i].x) : 0);
    }
    for (int i = 0; i < 30; ++i) {
        put_le32(out, i < static_cast<int>(m.waypoints.size()) ? static_cast<uint32_t>(m.waypoints[i].z) : 0);
    }
    for (int i = 0; i < 30; ++i) {
        std::string name = i < static_cast<int>(m.waypoints.size()) ? m.waypoints[i].name : "";
        for (int k = 0; k < 9; ++k) {
            put_u8(out, k < 8 && k < static_cast<int>(name.size()) ? static_cast<uint8_t>(name[k]) : 0);
        }
    }
    put_le32(out, static_cast<uint32_t>(m.inactive_sams.size()));
    for (int i = 0; i < 30; ++i) {
        put_le32(out, i < static_cast<int>(m.inactive_sams.size()) ? static_cast<uint32_t>(m.inactive_sams[i]) : 0);
    }
    for (const Aircraft& a : m.aircraft) {
        put_le32(out, static_cast<uint32_t>(a.active));
        put_le32(out, static_cast<uint32_t>(a.low));
        put_le32(out, static_cast<uint32_t>(a.x));
        put_le32(out, static_cast<uint32_t>(a.y));
        put_le32(out, static_cast<uint32_t>(a.z));
        put_le16(out, static_cast<uint16_t>(a.pitch));
        put_le16(out, static_cast<uint16_t>(a.roll));
        put_le16(out, static_cast<uint16_t>(a.heading));
        put_le32(out, static_cast<uint32_t>(a.throttle));
        put_le32(out, static_cast<uint32_t>(a.afterburner));
        put_le32(out, static_cast<uint32_t>(a.speed));
    }
    if (out.size() != 959) {
        std::fprintf(stderr, "datagen: mission file of %zu bytes\n", out.size());
        std::exit(1);
    }
    return out;
}

// Loadouts (stations 1..9: wingtips 1 and 9, outboard 2 and 8, inboard 3 and 7, fuselage 4
// and 6, centre line 5).
void air_to_air(Mission& m)
{
    m.stations[1] = {AIM9M, 1};
    m.stations[9] = {AIM9M, 1};
    m.stations[4] = {AIM7M, 1};
    m.stations[6] = {AIM7M, 1};
    m.stations[5] = {EXT_TANK, 1};
}

void strike(Mission& m, Weapon bombs, Weapon missiles)
{
    m.stations[1] = {AIM9M, 1};
    m.stations[9] = {AIM9M, 1};
    m.stations[2] = {bombs, 3};
    m.stations[8] = {bombs, 3};
    m.stations[3] = {missiles, 1};
    m.stations[7] = {missiles, 1};
    m.stations[5] = {EXT_TANK, 1};
}

// Wingmen lined up behind the player on the runway.
void wingmen(Mission& m)
{
    for (int k = 0; k < 2; ++k) {
        Aircraft& a = m.aircraft[k];
        a.active = 1;
        a.low = 1;
        a.x = START_X + (k == 0 ? -40 : 40);
        a.z = START_Z - 300 * (k + 1);
    }
}

// Bandits on patrol near a cell, at altitude.
void bandits(Mission& m, Cell near, int count)
{
    for (int k = 0; k < count && k < 3; ++k) {
        Aircraft& a = m.aircraft[2 + k];
        a.active = 1;
        a.x = cell_centre(near.cx) + 6000 * (k - 1);
        a.y = -(9000 + 2000 * k);
        a.z = cell_centre(near.cz) + 12000;
        a.heading = static_cast<int16_t>(-32768 + 4096 * k);   // roughly south
        a.throttle = 85;
        a.speed = 650;
    }
}

Mission base_mission(int time_of_day, int weather, int haze)
{
    Mission m;
    m.time_of_day = time_of_day;
    m.weather = weather;
    m.haze = static_cast<uint8_t>(haze);
    return m;
}

void with_route(Mission& m, Cell target, const char* target_name)
{
    Cell leg{(world::HOME_BASE.cx + target.cx) / 2 + 2, (world::HOME_BASE.cz + target.cz) / 2 + 3};
    m.waypoints.push_back(waypoint_at(leg, "WAYPT1"));
    m.waypoints.push_back(waypoint_at(target, target_name));
    m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
}

void write_missions(const std::string& dir)
{
    // Training: take-off and circuit; air combat with the gun and AIM-9s, with the AIM-7s;
    // ground attack with bombs, with missiles; navigation; landing; a free lesson.
    for (int k = 1; k <= 8; ++k) {
        Mission m = base_mission(3, 1, 1);
        switch (k) {
        case 1:
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx, world::HOME_BASE.cz + 4}, "NORTH"));
            m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
            break;
        case 2:
        case 3:
            air_to_air(m);
            if (k == 2) {
                m.stations[4] = {};
                m.stations[6] = {};
            }
            bandits(m, {world::HOME_BASE.cx + 3, world::HOME_BASE.cz + 4}, 1);
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx + 3, world::HOME_BASE.cz + 4}, "CAP"));
            m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
            break;
        case 4:
            strike(m, MK82, NONE);
            with_route(m, world::TARGET_AIRBASE, "MAIRBASE");
            break;
        case 5:
            strike(m, NONE, AGM65F);
            with_route(m, world::SITE_X, "MSITE");
            break;
        case 6:
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx + 6, world::HOME_BASE.cz + 6}, "NAV1"));
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx + 12, world::HOME_BASE.cz}, "NAV2"));
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx + 6, world::HOME_BASE.cz - 6}, "NAV3"));
            m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
            break;
        case 7:
            m.waypoints.push_back(waypoint_at({world::HOME_BASE.cx + 2, world::HOME_BASE.cz - 3}, "FINAL"));
            m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
            break;
        default:
            air_to_air(m);
            m.stations[2] = {MK83, 2};
            m.stations[8] = {MK83, 2};
            with_route(m, world::COMPOUND, "MTANKS");
            break;
        }
        char name[32];
        std::snprintf(name, sizeof name, "training.%d", k);
        write_file(dir, name, encode(m));
    }

    struct Combat {
        const char* title;
        Cell target;
        const char* waypoint;
        Weapon bombs, missiles;
        int bandit_count;
        int time_of_day, weather, haze;
    };
    static const Combat COMBAT[] = {
        {"Close the enemy airfield", world::TARGET_AIRBASE, "MAIRBASE", MK82, AGM65F, 1, 3, 1, 1},
        {"Drop the river bridge", world::TRUSS_BRIDGE, "MBRIDGE", MK84, NONE, 0, 2, 1, 2},
        {"Blind the radar", world::RADAR_SITE, "MRADAR", NONE, AGM88A, 1, 4, 2, 1},
        {"Tank farm at dusk", world::COMPOUND, "MTANKS", MK83, AGM65F, 2, 5, 1, 2},
        {"Cut the pier bridge", world::PIER_BRIDGE, "MPIER", MK82, NONE, 1, 1, 1, 3},
        {"Deep strike on the far base", world::ENEMY_BASE, "MFARBASE", MK84, AGM65F, 3, 6, 2, 1},
    };
    constexpr int COMBAT_COUNT = static_cast<int>(sizeof COMBAT / sizeof COMBAT[0]);
    std::string list;
    auto record = [&](const std::string& text) {
        std::string line = text;
        line.resize(44, ' ');
        list += line + "\n";
    };
    record(std::to_string(COMBAT_COUNT));
    for (int k = 0; k < COMBAT_COUNT; ++k) {
        const Combat& c = COMBAT[k];
        Mission m = base_mission(c.time_of_day, c.weather, c.haze);
        strike(m, c.bombs, c.missiles);
        wingmen(m);
        bandits(m, c.target, c.bandit_count);
        with_route(m, c.target, c.waypoint);
        if (k == 0) {
            // The mission's own list of sites already out of action.
            m.inactive_sams.push_back(code_offset(world::SAM_SITE));
        }
        char name[32];
        std::snprintf(name, sizeof name, "combat.%d", k + 1);
        write_file(dir, name, encode(m));
        record(std::string("\"") + c.title + "\"");
    }
    write_text(dir, "combat.dat", list);

    // Templates that the create-mission and free-flight screens patch before a flight.
    Mission create = base_mission(3, 1, 1);
    strike(create, MK82, AGM65F);
    wingmen(create);
    bandits(create, world::TARGET_AIRBASE, 2);
    with_route(create, world::TARGET_AIRBASE, "MTARGET");
    write_file(dir, "create.mis", encode(create));

    Mission free_flight = base_mission(3, 1, 1);
    air_to_air(free_flight);
    free_flight.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
    write_file(dir, "freeflig.mis", encode(free_flight));
}

}  // namespace

DATAGEN_MODULE("missions", write_missions);
