// The mission files (959 bytes each) and combat.dat: eight training missions, eight combat
// missions, and the templates of the create-mission and free-flight screens.
//
// Ground starts are on the runway of the home base (cell 'N' of the showcase), heading north on
// the runway's centre line with the wheel brake on; airborne starts are over an airbase too.
// Every mission ends with an 'H' waypoint at the centre of an airbase cell, has at most one
// mission-target cell (an object cell with objects) and never puts two ordinary waypoints in a
// row into one cell. write_missions checks these rules on every file it writes.
#include <cstdio>
#include <cstdlib>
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

// Where and how the player's aircraft starts.
struct Start {
    int32_t x = 0, y = 0, z = 0;
    int16_t pitch = 0, roll = 0, heading = 0;
    int32_t flaps = 0, brakes = 1, gear = 1, on_ground = 1;
    int32_t airspeed = 0, throttle = 0, fuel = 10860;
};

struct Mission {
    int32_t time_of_day = 3, weather = 1;
    uint8_t haze = 1;
    Start start;
    Station stations[10];
    std::vector<Waypoint> waypoints;
    std::vector<int32_t> inactive_sams;
    Aircraft aircraft[5];
};

// The cells that missions name, with the code the world map gives each.
struct NamedCell {
    Cell cell;
    char code;
};
const NamedCell NAMED_CELLS[] = {
    {world::HOME_BASE, 'N'},   {world::TARGET_AIRBASE, 'M'}, {world::TRUSS_BRIDGE, '?'}, {world::PIER_BRIDGE, '@'},
    {world::RADAR_SITE, 'O'},  {world::COMPOUND, 'T'},       {world::SAM_SITE, 'Y'},     {world::SITE_X, 'X'},
    {world::SITE_U, 'U'},      {world::ENEMY_BASE, 'M'},
};

int32_t code_offset(Cell c) { return 64516 + 2 * c.cx - 510 * c.cz; }

Cell cell_of(int32_t x, int32_t z) { return {x / world::CELL_FEET, z / world::CELL_FEET}; }

bool same_cell(Cell a, Cell b) { return a.cx == b.cx && a.cz == b.cz; }

// The map code of a named cell, 0 for any other cell.
char code_of(Cell c)
{
    for (const NamedCell& named : NAMED_CELLS) {
        if (same_cell(named.cell, c)) {
            return named.code;
        }
    }
    return 0;
}

bool object_cell_with_objects(char code)
{
    return code == '?' || code == '@' || code == 'M' || code == 'O' || (code >= 'P' && code <= 'Z') || code == '[' ||
           code == ']';
}

// The code byte offset of one of the map's 'Y' cells.
bool is_sam_site_offset(int32_t offset)
{
    if (offset == code_offset(world::SAM_SITE)) {
        return true;
    }
    for (const auto& site : world::EXTRA_SAM_SITES) {
        if (offset == code_offset({site[0], site[1]})) {
            return true;
        }
    }
    return false;
}

Waypoint waypoint_at(Cell c, const char* name) { return {cell_centre(c.cx), cell_centre(c.cz), name}; }

Cell offset_cell(Cell c, int dx, int dz) { return {c.cx + dx, c.cz + dz}; }

// On the home runway: the centre line 96 ft west of the cell centre, near its south end.
Start runway_start()
{
    Start s;
    s.x = cell_centre(world::HOME_BASE.cx) - 96;
    s.z = cell_centre(world::HOME_BASE.cz) - 2300;
    return s;
}

// In the air at 3,000 ft over the centre line of an airbase's runway, on a heading.
Start airborne_start(Cell over, int16_t heading)
{
    Start s;
    s.x = cell_centre(over.cx) - 96;
    s.z = cell_centre(over.cz);
    s.y = -3000;
    s.heading = heading;
    s.brakes = 0;
    s.gear = 0;
    s.on_ground = 0;
    s.airspeed = 420;
    s.throttle = 70;
    return s;
}

[[noreturn]] void reject(const std::string& file, const char* rule)
{
    std::fprintf(stderr, "datagen: %s breaks a mission rule: %s\n", file.c_str(), rule);
    std::exit(1);
}

// The rules the game's mission load and lessons rely on.
void check_mission(const std::string& file, const Mission& m)
{
    const int count = static_cast<int>(m.waypoints.size());
    if (count < 1 || count > 30) {
        reject(file, "1 to 30 waypoints");
    }
    if (m.time_of_day < 1 || m.time_of_day > 6 || m.haze < 1 || m.haze > 3) {
        reject(file, "time of day 1 to 6, haze 1 to 3");
    }
    if (m.inactive_sams.size() > 30) {
        reject(file, "at most 30 inactive SAM sites");
    }
    for (int32_t offset : m.inactive_sams) {
        if (!is_sam_site_offset(offset)) {
            reject(file, "inactive SAM sites are 'Y' cells");
        }
    }
    for (int s = 1; s <= 9; ++s) {
        if (m.stations[s].type < 0 || m.stations[s].type > EXT_TANK) {
            reject(file, "weapon types 0 to 11");
        }
        if (m.stations[s].type == EXT_TANK && s != 5) {
            reject(file, "the fuel tank only on station 5");
        }
    }
    bool has_target = false;
    Cell target{};
    for (int i = 0; i < count; ++i) {
        const Waypoint& w = m.waypoints[i];
        if (w.name.empty() || w.name.size() > 8) {
            reject(file, "waypoint names of 1 to 8 characters");
        }
        const Cell c = cell_of(w.x, w.z);
        if (c.cx < 0 || c.cx >= world::CELLS || c.cz < 0 || c.cz >= world::CELLS) {
            reject(file, "waypoints inside the map");
        }
        if (w.name[0] == 'M') {
            if (!object_cell_with_objects(code_of(c))) {
                reject(file, "a mission target on an object cell with objects");
            }
            if (has_target && !same_cell(target, c)) {
                reject(file, "one mission-target cell");
            }
            has_target = true;
            target = c;
        }
        if (i > 0 && w.name[0] != 'M' && m.waypoints[i - 1].name[0] != 'M' &&
            same_cell(c, cell_of(m.waypoints[i - 1].x, m.waypoints[i - 1].z))) {
            reject(file, "consecutive ordinary waypoints in different cells");
        }
    }
    const Waypoint& last = m.waypoints.back();
    const Cell home = cell_of(last.x, last.z);
    const char home_code = code_of(home);
    if (last.name[0] != 'H' || (home_code != 'M' && home_code != 'N') || last.x != cell_centre(home.cx) ||
        last.z != cell_centre(home.cz)) {
        reject(file, "the last waypoint 'H' at the centre of an airbase cell");
    }
    const char start_code = code_of(cell_of(m.start.x, m.start.z));
    if (start_code != 'M' && start_code != 'N') {
        reject(file, "the flight starts over an airbase");
    }
    if (m.start.y == 0 && (m.start.on_ground != 1 || m.start.gear != 1 || m.start.airspeed != 0)) {
        reject(file, "a ground start stands on its wheels");
    }
}

Bytes encode(const Mission& m)
{
    Bytes out;
    put_le32(out, static_cast<uint32_t>(m.time_of_day));
    put_le32(out, static_cast<uint32_t>(m.weather));
    put_u8(out, m.haze);
    const Start& s = m.start;
    put_le32(out, static_cast<uint32_t>(s.x));
    put_le32(out, static_cast<uint32_t>(s.y));
    put_le32(out, static_cast<uint32_t>(s.z));
    put_le16(out, static_cast<uint16_t>(s.pitch));
    put_le16(out, static_cast<uint16_t>(s.roll));
    put_le16(out, static_cast<uint16_t>(s.heading));
    put_le32(out, static_cast<uint32_t>(s.flaps));
    put_le32(out, static_cast<uint32_t>(s.brakes));
    put_le32(out, static_cast<uint32_t>(s.gear));
    put_le32(out, static_cast<uint32_t>(s.on_ground));
    put_le32(out, static_cast<uint32_t>(s.airspeed));
    put_le32(out, static_cast<uint32_t>(s.throttle));
    put_le32(out, static_cast<uint32_t>(s.fuel));
    for (int k = 1; k <= 9; ++k) {
        put_le32(out, static_cast<uint32_t>(m.stations[k].type));
        put_le32(out, static_cast<uint32_t>(m.stations[k].count));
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

void write_mission(const std::string& dir, const std::string& name, const Mission& m)
{
    check_mission(name, m);
    write_file(dir, name, encode(m));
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
    if (bombs != NONE) {
        const int32_t count = bombs == M151 || bombs == MK5 ? 19 : 3;
        m.stations[2] = {bombs, count};
        m.stations[8] = {bombs, count};
    }
    if (missiles != NONE) {
        m.stations[3] = {missiles, 1};
        m.stations[7] = {missiles, 1};
    }
    m.stations[5] = {EXT_TANK, 1};
}

// One bandit in the third bandit record, on patrol northward over a distant cell.
void distant_bandit(Mission& m, Cell over)
{
    Aircraft& a = m.aircraft[4];
    a.active = 1;
    a.x = cell_centre(over.cx);
    a.y = -9000;
    a.z = cell_centre(over.cz);
    a.heading = 0;
    a.throttle = 85;
    a.speed = 650;
}

// Two AIM-7M on the fuselage stations of a strike loadout, for a head-on shot at a bandit.
void sparrows(Mission& m)
{
    m.stations[4] = {AIM7M, 1};
    m.stations[6] = {AIM7M, 1};
}

// Wingmen lined up behind a ground start, or flying beside an airborne one.
void wingmen(Mission& m)
{
    for (int k = 0; k < 2; ++k) {
        Aircraft& a = m.aircraft[k];
        a.active = 1;
        a.x = m.start.x + (k == 0 ? -40 : 40) * (m.start.y == 0 ? 1 : 20);
        a.z = m.start.z - 300 * (k + 1);
        if (m.start.y == 0) {
            a.low = 1;
        } else {
            a.y = m.start.y;
            a.heading = m.start.heading;
            a.throttle = m.start.throttle;
            a.speed = m.start.airspeed;
        }
    }
}

// Bandits on patrol north of a cell, at altitude, heading roughly south.
void bandits(Mission& m, Cell near, int count)
{
    for (int k = 0; k < count && k < 3; ++k) {
        Aircraft& a = m.aircraft[2 + k];
        a.active = 1;
        a.x = cell_centre(near.cx) + 6000 * (k - 1);
        a.y = -(9000 + 2000 * k);
        a.z = cell_centre(near.cz) + 12000;
        a.heading = static_cast<int16_t>(-32768 + 4096 * k);
        a.throttle = 85;
        a.speed = 650;
    }
}

// One bandit ahead of the player on a patrol northward that he does not break off: the
// bandits turn to engage only when the first bandit record is near, and this one is the
// second with the first left empty. The AIM-9M lesson's shot from behind stays open.
void bandit_patrolling_ahead(Mission& m, Cell near)
{
    Aircraft& a = m.aircraft[3];
    a.active = 1;
    a.x = cell_centre(near.cx);
    a.y = -6000;
    a.z = cell_centre(near.cz);
    a.heading = 0;   // north, the way the player takes off
    a.throttle = 70;
    a.speed = 520;
}

Mission base_mission(int time_of_day, int weather, int haze)
{
    Mission m;
    m.time_of_day = time_of_day;
    m.weather = weather;
    m.haze = static_cast<uint8_t>(haze);
    m.start = runway_start();
    return m;
}

// An ordinary waypoint on the way, the target and the way home.
void with_route(Mission& m, Cell target, const char* target_name)
{
    Cell leg{(world::HOME_BASE.cx + target.cx) / 2 + 2, (world::HOME_BASE.cz + target.cz) / 2 + 3};
    m.waypoints.push_back(waypoint_at(leg, "WAYPT1"));
    m.waypoints.push_back(waypoint_at(target, target_name));
    m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME"));
}

void home(Mission& m) { m.waypoints.push_back(waypoint_at(world::HOME_BASE, "HOME")); }

void write_training(const std::string& dir)
{
    const Cell patrol = offset_cell(world::HOME_BASE, 3, 4);
    for (int k = 1; k <= 8; ++k) {
        Mission m = base_mission(3, 1, 1);
        switch (k) {
        case 1:   // take-off, a circuit of waypoints and the landing
            m.waypoints.push_back(waypoint_at(offset_cell(world::HOME_BASE, 0, 4), "NORTH"));
            m.waypoints.push_back(waypoint_at(offset_cell(world::HOME_BASE, 4, 4), "EAST"));
            home(m);
            break;
        case 2:   // the AIM-7M against one bandit
            m.stations[4] = {AIM7M, 1};
            m.stations[6] = {AIM7M, 1};
            m.stations[5] = {EXT_TANK, 1};
            bandits(m, patrol, 1);
            m.waypoints.push_back(waypoint_at(patrol, "CAP"));
            home(m);
            break;
        case 3:   // the AIM-9M against one bandit, from behind
            m.stations[1] = {AIM9M, 1};
            m.stations[9] = {AIM9M, 1};
            m.stations[5] = {EXT_TANK, 1};
            bandit_patrolling_ahead(m, offset_cell(world::HOME_BASE, 0, 2));
            m.waypoints.push_back(waypoint_at(offset_cell(world::HOME_BASE, 0, 6), "CHASE"));
            home(m);
            break;
        case 4:   // the gun against one bandit
            bandits(m, patrol, 1);
            m.waypoints.push_back(waypoint_at(patrol, "CAP"));
            home(m);
            break;
        case 5:   // the AGM-65F on the compound
            strike(m, NONE, AGM65F);
            with_route(m, world::COMPOUND, "MTANKS");
            break;
        case 6:   // the AGM-88A on the radar site
            strike(m, NONE, AGM88A);
            with_route(m, world::RADAR_SITE, "MRADAR");
            break;
        case 7:   // bombs and rockets on the bridge
            strike(m, MK82, NONE);
            m.stations[3] = {M151, 19};
            m.stations[7] = {M151, 19};
            with_route(m, world::TRUSS_BRIDGE, "MBRIDGE");
            break;
        default:   // an airborne start over the other airbase and the landing with the ILS
            m.start = airborne_start(world::TARGET_AIRBASE, -7040);   // north-west, toward home
            m.waypoints.push_back(waypoint_at(offset_cell(world::HOME_BASE, 0, -4), "FINAL"));
            home(m);
            break;
        }
        write_mission(dir, "training." + std::to_string(k), m);
    }
}

void write_combat(const std::string& dir)
{
    struct Combat {
        const char* title;
        Cell target;
        const char* waypoint;   // nullptr: no ground target (an air patrol)
        Weapon bombs, missiles;
        int bandit_count;
        int time_of_day, weather, haze;
        bool airborne;
    };
    static const Combat COMBAT[] = {
        {"Close the enemy airfield", world::TARGET_AIRBASE, "MAIRBASE", MK82, AGM65F, 1, 3, 1, 1, false},
        {"Drop the river bridge", world::TRUSS_BRIDGE, "MBRIDGE", MK84, NONE, 0, 2, 1, 2, false},
        {"Blind the radar", world::RADAR_SITE, "MRADAR", NONE, AGM88A, 1, 4, 2, 1, false},
        {"Tank farm at dusk", world::COMPOUND, "MTANKS", MK83, AGM65F, 2, 5, 1, 2, false},
        {"Cut the pier bridge", world::PIER_BRIDGE, "MPIER", MK82, NONE, 1, 1, 1, 3, false},
        {"Deep strike on the far base", world::ENEMY_BASE, "MFARBASE", MK84, AGM65F, 3, 6, 2, 1, false},
        {"Silence the SAM site", world::SAM_SITE, "MSAMSITE", M151, AGM88A, 1, 3, 2, 2, false},
        {"Intercept over the coast", offset_cell(world::HOME_BASE, -14, 4), nullptr, NONE, NONE, 3, 2, 1, 1, true},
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
        if (c.airborne) {
            m.start = airborne_start(world::HOME_BASE, -16384);   // west, toward the coast
        }
        if (c.waypoint != nullptr) {
            strike(m, c.bombs, c.missiles);
            with_route(m, c.target, c.waypoint);
        } else {
            air_to_air(m);
            m.waypoints.push_back(waypoint_at(c.target, "PATROL"));
            home(m);
        }
        wingmen(m);
        bandits(m, c.target, c.bandit_count);
        if (k == 0) {
            // The mission's own list of sites already out of action.
            m.inactive_sams.push_back(code_offset(world::SAM_SITE));
            // The bandit guarding the airfield meets the flight head-on: radar missiles for it.
            sparrows(m);
            // A second patrol far to the north-west draws the wingmen off (both take the third
            // bandit record before the first), so the airfield's guard is the leader's.
            distant_bandit(m, offset_cell(world::HOME_BASE, -12, 25));
        }
        write_mission(dir, "combat." + std::to_string(k + 1), m);
        record(std::string("\"") + c.title + "\"");
    }
    write_text(dir, "combat.dat", list);
}

void write_missions(const std::string& dir)
{
    write_training(dir);
    write_combat(dir);

    // Templates that the create-mission and free-flight screens patch before a flight.
    Mission create = base_mission(3, 1, 1);
    strike(create, MK82, AGM65F);
    wingmen(create);
    bandits(create, world::TARGET_AIRBASE, 2);
    with_route(create, world::TARGET_AIRBASE, "MTARGET");
    write_mission(dir, "create.mis", create);

    Mission free_flight = base_mission(3, 1, 1);
    air_to_air(free_flight);
    home(free_flight);
    write_mission(dir, "freeflig.mis", free_flight);
}

}  // namespace

DATAGEN_MODULE("missions", write_missions);
