// The mission files (959 bytes each) and combat.dat: eight training missions, eight combat
// missions, and the templates of the create-mission and free-flight screens, all placed on the
// generated world by looking it up: the home airbase, the training range beside it, the enemy's
// airfields, bridges, radar and SAM sites.
//
// Ground starts are on the runway of the home base, heading north on the runway's centre line
// with the wheel brake on; airborne starts are over an airbase too. Every mission ends with an
// 'H' waypoint at the centre of the home base, has at most one mission-target cell (an object
// cell with objects) and never puts two ordinary waypoints in a row into one cell. Each leg
// passes well above the ground it crosses at the height the mission is meant to be flown, the
// target lies on open low ground, and the home base's approaches are flat. write_missions
// checks these rules against the map on every file it writes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/world/world.h"

namespace {

using namespace datagen;
using datagen::world::Cell;
using datagen::world::cell_centre;
using datagen::world::World;

enum Weapon : int32_t {
    NONE = 0,
    GUN = 1,
    AIM9M = 2,
    AGM65F = 3,
    AGM88A = 4,
    AIM7M = 5,
    MK82 = 6,
    MK83 = 7,
    MK84 = 8,
    M151 = 9,
    MK5 = 10,
    EXT_TANK = 11,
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
    // The height above sea level the route is meant to be flown at, and the height the last
    // leg comes down to for the landing.
    int32_t route_height = 6000;
    int32_t landing_height = 2000;
};

// Clearance wanted over the ground on every leg, and the ground that a target's surroundings
// and the home base's approaches may reach.
constexpr int32_t LEG_CLEARANCE = 2000;
constexpr int32_t TARGET_GROUND = 1024;
constexpr int TARGET_RADIUS = 3;
constexpr int HOME_RADIUS = 5;
// The training targets lie within this many cells of the home base (all but the AGM-88A's).
constexpr int TRAINING_RANGE = 10;
// How far off its target a strike's initial point lies: room to slow down and line up.
constexpr int IP_CELLS = 7;

// --- the world --------------------------------------------------------------------------------

const World& world() { return datagen::world::generated_world(); }
const std::vector<uint8_t>& map() { return world().maps[datagen::world::SUN_MORNING]; }

int code_at(Cell c)
{
    if (c.cx < 0 || c.cx >= world::CELLS || c.cz < 0 || c.cz >= world::CELLS) {
        return -1;
    }
    return world().code[c.cx][c.cz];
}

int32_t code_offset(Cell c) { return world::code_offset(c.cx, c.cz); }

Cell cell_of(int32_t x, int32_t z) { return {x / world::CELL_FEET, z / world::CELL_FEET}; }

Cell offset_cell(Cell c, int dx, int dz) { return {c.cx + dx, c.cz + dz}; }

double cells_apart(Cell a, Cell b) { return std::hypot(double(a.cx - b.cx), double(a.cz - b.cz)); }

Cell home_base() { return world().home_base; }

// The site of a code nearest to a cell among those that keep a rule (the world places them; the
// missions only look them up), and whether there is one.
template <typename Rule>
bool nearest_site(uint8_t code, Cell from, Rule rule, Cell* found)
{
    bool any = false;
    for (const world::Site& s : world().sites) {
        if (s.code == code && rule(s) && (!any || cells_apart(s.cell, from) < cells_apart(*found, from))) {
            *found = s.cell;
            any = true;
        }
    }
    return any;
}

// The nearest site of a code that keeps a rule and stands on open low ground (room for the
// attack runs); the generator stops when the world has none.
Cell must_find(uint8_t code, Cell from, bool (*rule)(const world::Site&), const char* what)
{
    Cell c{};
    auto open_ground = [rule](const world::Site& s) {
        return rule(s) && world::highest_ground_around(map(), s.cell, TARGET_RADIUS) <= TARGET_GROUND;
    };
    if (!nearest_site(code, from, open_ground, &c)) {
        std::fprintf(stderr, "datagen: no %s on the generated world\n", what);
        std::exit(1);
    }
    return c;
}

bool any_site(const world::Site&) { return true; }
bool enemy_site(const world::Site& s) { return world::enemy_side(s.cell); }
bool training_site(const world::Site& s) { return s.role == world::ROLE_TRAINING || s.role == world::ROLE_BRIDGE; }
bool other_airbase(const world::Site& s) { return world::is_airbase(s.code) && !(s.cell == home_base()); }

bool object_cell_with_objects(int code)
{
    return code == '?' || code == '@' || code == 'M' || code == 'O' || (code >= 'P' && code <= 'Z') || code == '[' ||
           code == ']';
}

// --- building missions -------------------------------------------------------------------------

Waypoint waypoint_at(Cell c, const char* name) { return {cell_centre(c.cx), cell_centre(c.cz), name}; }

// On the home runway: the centre line 96 ft west of the cell centre, near its south end.
Start runway_start()
{
    Start s;
    s.x = cell_centre(home_base().cx) - 96;
    s.z = cell_centre(home_base().cz) - 2300;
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

// The binary heading from one cell toward another.
int16_t heading_toward(Cell from, Cell to)
{
    const double a = std::atan2(double(to.cx - from.cx), double(to.cz - from.cz));
    return static_cast<int16_t>(std::lround(a * 32768.0 / 3.14159265358979323846));
}

[[noreturn]] void reject(const std::string& file, const char* rule)
{
    std::fprintf(stderr, "datagen: %s breaks a mission rule: %s\n", file.c_str(), rule);
    std::exit(1);
}

// The ground under the legs of a route: from the start through every waypoint.
int32_t highest_ground_of_route(const Mission& m, size_t legs)
{
    int32_t top = 0, x = m.start.x, z = m.start.z;
    for (size_t i = 0; i < legs && i < m.waypoints.size(); ++i) {
        top = std::max(top, world::highest_ground_along(map(), x, z, m.waypoints[i].x, m.waypoints[i].z));
        x = m.waypoints[i].x;
        z = m.waypoints[i].z;
    }
    return top;
}

// The rules the game's mission load and lessons rely on, and those of the map that the
// mission's route, target and home depend on.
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
        if (offset < 0 || offset >= world::MAP_BYTES || map()[static_cast<size_t>(offset)] != 'Y' ||
            offset % world::SIDE % 2 != 1 || offset / world::SIDE % 2 != 1) {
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
        if (w.x < 0 || w.z < 0 || code_at(c) < 0) {
            reject(file, "waypoints inside the map");
        }
        if (w.name[0] == 'M') {
            if (!object_cell_with_objects(code_at(c))) {
                reject(file, "a mission target on an object cell with objects");
            }
            if (has_target && !(target == c)) {
                reject(file, "one mission-target cell");
            }
            if (world::highest_ground_around(map(), c, TARGET_RADIUS) > TARGET_GROUND) {
                reject(file, "a mission target on open low ground");
            }
            has_target = true;
            target = c;
        }
        if (i > 0 && w.name[0] != 'M' && m.waypoints[i - 1].name[0] != 'M' &&
            c == cell_of(m.waypoints[i - 1].x, m.waypoints[i - 1].z)) {
            reject(file, "consecutive ordinary waypoints in different cells");
        }
    }
    const Waypoint& last = m.waypoints.back();
    const Cell home = cell_of(last.x, last.z);
    if (last.name[0] != 'H' || !(home == home_base()) || last.x != cell_centre(home.cx) ||
        last.z != cell_centre(home.cz)) {
        reject(file, "the last waypoint 'H' at the centre of the home base");
    }
    if (world::highest_ground_around(map(), home, HOME_RADIUS) != 0) {
        reject(file, "flat ground around the home base");
    }
    if (!world::is_airbase(code_at(cell_of(m.start.x, m.start.z)))) {
        reject(file, "the flight starts over an airbase");
    }
    if (m.start.y == 0 && (m.start.on_ground != 1 || m.start.gear != 1 || m.start.airspeed != 0)) {
        reject(file, "a ground start stands on its wheels");
    }
    if (highest_ground_of_route(m, m.waypoints.size()) + LEG_CLEARANCE > m.route_height) {
        reject(file, "every leg well above the ground at the mission's height");
    }
    for (const Aircraft& a : m.aircraft) {
        if (a.active != 0 && a.y != 0 &&
            -a.y < world::highest_ground_around(map(), cell_of(a.x, a.z), 1) + LEG_CLEARANCE) {
            reject(file, "aircraft in the air start well above the ground");
        }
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

// A strike loadout: AIM-9M on the wingtips, the bombs or rockets outboard, the missiles inboard
// (`missiles_each` on each station), the fuel tank on the centre line.
void strike(Mission& m, Weapon bombs, Weapon missiles, int32_t missiles_each = 1)
{
    m.stations[1] = {AIM9M, 1};
    m.stations[9] = {AIM9M, 1};
    if (bombs != NONE) {
        const int32_t count = bombs == M151 || bombs == MK5 ? 19 : 3;
        m.stations[2] = {bombs, count};
        m.stations[8] = {bombs, count};
    }
    if (missiles != NONE) {
        m.stations[3] = {missiles, missiles_each};
        m.stations[7] = {missiles, missiles_each};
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

void home(Mission& m) { m.waypoints.push_back(waypoint_at(home_base(), "HOME")); }

// An ordinary waypoint on the way out, the target, and the way home. The waypoint lies a little
// off the halfway point; for a target near the home base, five cells to one side of the
// target, so that the leg to it is long enough to be flown.
void with_route(Mission& m, Cell target, const char* target_name)
{
    const Cell base = home_base();
    Cell leg{(base.cx + target.cx) / 2 + 2, (base.cz + target.cz) / 2 + 3};
    if (cells_apart(leg, base) < 5 || cells_apart(leg, target) < 4) {
        const double length = std::max(cells_apart(base, target), 1.0);
        const double ux = (target.cx - base.cx) / length, uz = (target.cz - base.cz) / length;
        for (int side : {1, -1}) {
            leg = {target.cx + static_cast<int>(std::lround(5 * uz * side)),
                   target.cz - static_cast<int>(std::lround(5 * ux * side))};
            if (code_at(offset_cell(leg, -2, -2)) >= 0 && code_at(offset_cell(leg, 2, 2)) >= 0) {
                break;
            }
        }
    }
    m.waypoints.push_back(waypoint_at(leg, "WAYPT1"));
    m.waypoints.push_back(waypoint_at(target, target_name));
    home(m);
}

// Waypoints that lead from one point to another over ground that stays well below a height:
// the shortest way over the cells whose ground allows it, cut into straight legs that keep the
// clearance (each leg as long as it can be). The end point itself is not among them. False when
// the ground leaves no way.
bool waypoints_between(int32_t x0, int32_t z0, Cell to, int32_t height, const char* name, std::vector<Waypoint>* out)
{
    constexpr int N = world::CELLS;
    auto passable = [&](Cell c) {
        return code_at(c) >= 0 && world::highest_ground_around(map(), c, 1) + LEG_CLEARANCE <= height;
    };
    const Cell from = cell_of(x0, z0);
    std::vector<double> cost(static_cast<size_t>(N) * N, 1e30);
    std::vector<int> previous(cost.size(), -1);
    std::vector<std::pair<double, int>> open{{0.0, from.cx * N + from.cz}};
    cost[static_cast<size_t>(from.cx * N + from.cz)] = 0;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), std::greater<>());
        const auto [c_cost, at] = open.back();
        open.pop_back();
        if (c_cost > cost[static_cast<size_t>(at)]) {
            continue;
        }
        const Cell c{at / N, at % N};
        if (c == to) {
            break;
        }
        for (int d = 0; d < 8; ++d) {
            const Cell n{c.cx + world::DX[d], c.cz + world::DZ[d]};
            const double v = c_cost + ((d & 1) != 0 ? 1.41421356 : 1.0);
            if (passable(n) && v < cost[static_cast<size_t>(n.cx * N + n.cz)]) {
                cost[static_cast<size_t>(n.cx * N + n.cz)] = v;
                previous[static_cast<size_t>(n.cx * N + n.cz)] = at;
                open.push_back({v, n.cx * N + n.cz});
                std::push_heap(open.begin(), open.end(), std::greater<>());
            }
        }
    }
    if (!(to == from) && previous[static_cast<size_t>(to.cx * N + to.cz)] < 0) {
        return false;
    }
    std::vector<Cell> path;
    for (int at = to.cx * N + to.cz; at >= 0 && !(Cell{at / N, at % N} == from);
         at = previous[static_cast<size_t>(at)]) {
        path.push_back({at / N, at % N});
    }
    std::reverse(path.begin(), path.end());
    int32_t x = x0, z = z0;
    size_t at = 0;
    int count = 0;
    while (at < path.size()) {
        size_t reach = at;
        for (size_t k = at; k < path.size(); ++k) {
            if (world::highest_ground_along(map(), x, z, cell_centre(path[k].cx), cell_centre(path[k].cz)) +
                    LEG_CLEARANCE <=
                height) {
                reach = k;
            }
        }
        if (reach + 1 == path.size()) {
            break;
        }
        const Waypoint w = waypoint_at(path[reach], (std::string(name) + std::to_string(++count)).c_str());
        out->push_back(w);
        x = w.x;
        z = w.z;
        at = reach + 1;
    }
    return true;
}

// The route of a strike that comes in on the target from one compass direction: over the
// ground to its initial point (IP_CELLS off the target on that side), the target, and back home.
// The direction is the first of the wanted ones (then of the others), not yet taken by another
// mission, for which the ground leaves a way at the mission's height; false when none does.
bool with_approach(Mission& m, Cell target, const char* target_name, const std::vector<int>& wanted,
                   const std::vector<int>& taken, int* approach)
{
    std::vector<int> sides = wanted;
    for (int d = 0; d < 8; ++d) {
        if (std::find(sides.begin(), sides.end(), d) == sides.end()) {
            sides.push_back(d);
        }
    }
    for (int d : sides) {
        if (std::find(taken.begin(), taken.end(), d) != taken.end()) {
            continue;
        }
        Mission trial = m;
        const Cell ip{target.cx + IP_CELLS * world::DX[d], target.cz + IP_CELLS * world::DZ[d]};
        if (code_at(offset_cell(ip, -2, -2)) < 0 || code_at(offset_cell(ip, 2, 2)) < 0 ||
            !waypoints_between(m.start.x, m.start.z, ip, m.route_height, "WAYPT", &trial.waypoints)) {
            continue;
        }
        trial.waypoints.push_back(waypoint_at(ip, "IP"));
        trial.waypoints.push_back(waypoint_at(target, target_name));
        if (!waypoints_between(cell_centre(target.cx), cell_centre(target.cz), home_base(), m.route_height, "RTB",
                               &trial.waypoints)) {
            continue;
        }
        home(trial);
        if (highest_ground_of_route(trial, trial.waypoints.size()) + LEG_CLEARANCE <= trial.route_height) {
            m = trial;
            *approach = d;
            return true;
        }
    }
    return false;
}

// Every SAM site within a distance of a route's legs: the sites that an earlier strike has put
// out of action for a mission.
std::vector<int32_t> sam_sites_along(const Mission& m, double cells)
{
    std::vector<int32_t> offsets;
    for (const world::Site& s : world().sites) {
        if (s.code != 'Y') {
            continue;
        }
        double nearest = 1e9;
        int32_t x = m.start.x, z = m.start.z;
        for (const Waypoint& w : m.waypoints) {
            for (int k = 0; k <= 16; ++k) {
                const double px = (x + (w.x - double(x)) * k / 16) / world::CELL_FEET - 0.5;
                const double pz = (z + (w.z - double(z)) * k / 16) / world::CELL_FEET - 0.5;
                nearest = std::min(nearest, std::hypot(px - s.cell.cx, pz - s.cell.cz));
            }
            x = w.x;
            z = w.z;
        }
        if (nearest <= cells && offsets.size() < 30) {
            offsets.push_back(code_offset(s.cell));
        }
    }
    return offsets;
}

// The eight lessons, each the one its title in the training list names. A ground-attack lesson
// carries its weapon alone, and enough of it that a trainee who attacks as the instructor
// teaches destroys the whole target with at least 99 % certainty by the weapons' hit chances:
// four AGM-88A for the pad that one destroys, twelve AGM-65F for six tanks, six bombs and 38
// rockets for one bridge.
void write_training(const std::string& dir)
{
    const Cell base = home_base();
    const Cell patrol = offset_cell(base, 3, 4);
    for (int k = 1; k <= 8; ++k) {
        Mission m = base_mission(3, 1, 1);
        m.route_height = 10000;   // the lessons climb to 10,000 ft first
        switch (k) {
        case 1:   // take-off, a circuit of waypoints and the landing
            m.waypoints.push_back(waypoint_at(offset_cell(base, 0, 4), "NORTH"));
            m.waypoints.push_back(waypoint_at(offset_cell(base, 4, 4), "EAST"));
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
            bandit_patrolling_ahead(m, offset_cell(base, 0, 2));
            m.waypoints.push_back(waypoint_at(offset_cell(base, 0, 6), "CHASE"));
            home(m);
            break;
        case 4:   // the gun against one bandit
            bandits(m, patrol, 1);
            m.waypoints.push_back(waypoint_at(patrol, "CAP"));
            home(m);
            break;
        case 5:   // the AGM-88A on the marked pad by the nearest enemy airfield: its one object is what
                  // the missile locks (the training range's radar site has a second, out of its reach)
            m.stations[3] = {AGM88A, 1};
            m.stations[4] = {AGM88A, 1};
            m.stations[6] = {AGM88A, 1};
            m.stations[7] = {AGM88A, 1};
            m.stations[5] = {EXT_TANK, 1};
            with_route(m, must_find(']', base, any_site, "marked pad"), "MPAD");
            // Beyond the front: the SAM sites along the way are out of action for the lesson.
            m.inactive_sams = sam_sites_along(m, 9);
            break;
        case 6:   // the AGM-65F on the training range's tank farm
            for (int s : {1, 2, 3, 4, 6, 7, 8, 9}) {
                m.stations[s] = {AGM65F, s == 2 || s == 3 || s == 7 || s == 8 ? 2 : 1};
            }
            with_route(m, must_find('T', base, training_site, "training tank farm"), "MTANKS");
            break;
        case 7:   // MK82 bombs on the training range's bridge
            m.stations[2] = {MK82, 3};
            m.stations[8] = {MK82, 3};
            with_route(m, must_find('?', base, training_site, "training bridge"), "MBRIDGE");
            break;
        default: {   // rockets on the same bridge, from an airborne start low over the reserve airfield
            const Cell other = must_find('M', base, any_site, "airbase");
            Cell start = other;
            nearest_site('N', base, other_airbase, &start);
            m.start = airborne_start(start, heading_toward(start, base));
            m.route_height = 3000;
            m.stations[3] = {M151, 19};
            m.stations[7] = {M151, 19};
            with_route(m, must_find('?', base, training_site, "training bridge"), "MBRIDGE");
            break;
        }
        }
        for (const Waypoint& w : m.waypoints) {
            if (w.name[0] == 'M' && k != 5 && cells_apart(cell_of(w.x, w.z), base) > TRAINING_RANGE) {
                reject("training." + std::to_string(k), "training targets near the home base");
            }
        }
        write_mission(dir, "training." + std::to_string(k), m);
    }
}

void write_combat(const std::string& dir)
{
    const Cell base = home_base();
    enum Target { FRONT_AIRFIELD, ENEMY_BRIDGE, FRONT_RADAR, TANK_FARM, PIER_BRIDGE, DEEP_AIRFIELD, SAM_SITE, PATROL };
    // A strike's loadout: the bombs or rockets, the missiles and how many on each inboard station,
    // and one missile on each fuselage station.
    struct Stores {
        Weapon bombs = NONE, missiles = NONE;
        int32_t missiles_each = 1;
        Weapon fuselage = NONE;
    };
    struct Combat {
        const char* title;
        Target target;
        const char* waypoint;   // the target's waypoint name; nullptr for the air patrol
        Stores stores;
        int bandit_count;
        int time_of_day, weather, haze;
        int32_t height;                // the height the route is flown at
        std::vector<int> approaches;   // compass directions of the initial point, in order of choice
    };
    using namespace datagen::world;
    // The airfield strike comes in from the north along the line of its hangars; the test pilots
    // fly it and the SAM mission (straight out at 3,000 ft) low over the plain.
    // Each strike carries enough that the leader alone destroys the whole target with at least
    // 99 % certainty by the weapons' hit chances, whatever his wingmen do: an airfield's four
    // hangars and its control tower need six AGM-65F beside the bombs, and the radar site's mast,
    // which the AGM-88A cannot lock, an AGM-65F on each fuselage station.
    const Combat COMBAT[] = {
        {"Close the enemy airfield", FRONT_AIRFIELD, "MAIRBASE", {MK82, AGM65F, 3, AIM7M}, 1, 3, 1, 1, 6000, {NORTH}},
        {"Drop the river bridge", ENEMY_BRIDGE, "MBRIDGE", {MK84, NONE}, 0, 2, 1, 2, 7000, {SOUTH_WEST, SOUTH, WEST}},
        {"Blind the radar",
         FRONT_RADAR,
         "MRADAR",
         {MK82, AGM88A, 1, AGM65F},
         1,
         4,
         2,
         1,
         7000,
         {WEST, NORTH_WEST, SOUTH_WEST}},
        {"Tank farm at dusk", TANK_FARM, "MTANKS", {MK83, AGM65F}, 2, 5, 1, 2, 7000, {SOUTH, SOUTH_EAST, EAST}},
        {"Cut the pier bridge", PIER_BRIDGE, "MPIER", {MK82, NONE}, 1, 1, 1, 3, 7000, {SOUTH_EAST, EAST, NORTH_EAST}},
        {"Deep strike on the far base",
         DEEP_AIRFIELD,
         "MFARBASE",
         {MK84, AGM65F, 3},
         3,
         6,
         2,
         1,
         7000,
         {NORTH_EAST, EAST, NORTH}},
        {"Silence the SAM site", SAM_SITE, "MSAMSITE", {M151, AGM88A}, 1, 3, 2, 2, 3000, {}},
        {"Intercept over the coast", PATROL, nullptr, {}, 3, 2, 1, 1, 6000, {}},
    };
    constexpr int COMBAT_COUNT = static_cast<int>(sizeof COMBAT / sizeof COMBAT[0]);
    // The enemy airfields from the nearest outward.
    std::vector<Cell> airfields;
    for (const Site& s : world().sites) {
        if (s.role == ROLE_ENEMY_BASE) {
            airfields.push_back(s.cell);
        }
    }
    std::sort(airfields.begin(), airfields.end(),
              [&](Cell a, Cell b) { return cells_apart(a, base) < cells_apart(b, base); });
    if (airfields.size() < 2) {
        reject("combat.dat", "two enemy airfields");
    }
    // The coast west of the home base, for the air patrol: the first water cell going west.
    Cell coast = base;
    while (coast.cx > 2 && !is_water(code_at(coast))) {
        --coast.cx;
    }

    std::string list;
    auto record = [&](const std::string& text) {
        std::string line = text;
        line.resize(44, ' ');
        list += line + "\n";
    };
    record(std::to_string(COMBAT_COUNT));
    std::vector<Cell> targets;
    std::vector<int> approaches;
    // The missions whose side is set by their route first, then the air patrol (the coast lies
    // west of the home base, so it comes from the east), then those that choose among sides.
    auto pass_of = [](const Combat& c) { return c.target == PATROL ? 1 : (c.approaches.size() <= 1 ? 0 : 2); };
    std::vector<int> order;
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < COMBAT_COUNT; ++k) {
            if (pass_of(COMBAT[k]) == pass) {
                order.push_back(k);
            }
        }
    }
    std::vector<Mission> missions(COMBAT_COUNT);
    for (int k : order) {
        const Combat& c = COMBAT[k];
        const std::string file = "combat." + std::to_string(k + 1);
        Mission m = base_mission(c.time_of_day, c.weather, c.haze);
        m.route_height = c.height;
        Cell target = base;
        switch (c.target) {
        case FRONT_AIRFIELD: target = airfields[0]; break;
        case DEEP_AIRFIELD: target = airfields[1]; break;
        case ENEMY_BRIDGE: target = must_find('?', base, enemy_site, "enemy truss bridge"); break;
        case PIER_BRIDGE: target = must_find('@', base, enemy_site, "enemy pier bridge"); break;
        case FRONT_RADAR: target = must_find('O', base, enemy_site, "enemy radar site"); break;
        case TANK_FARM: target = must_find('T', base, enemy_site, "enemy tank farm"); break;
        case SAM_SITE: target = must_find('Y', base, any_site, "SAM site"); break;
        case PATROL:
            // Out over the coast, from a side that no strike comes in from.
            for (int dz : {2, -2, 0, 4, -4, 8, -8, 12, -12}) {
                target = offset_cell(coast, 0, dz);
                const int octant = (heading_toward(target, base) + 65536 + 4096) % 65536 / 8192;
                if (std::find(approaches.begin(), approaches.end(), octant) == approaches.end()) {
                    break;
                }
            }
            break;
        }
        int approach = -1;
        if (c.target == PATROL) {
            // The leader alone against the three bandits, with missiles for each: every bandit
            // is his to shoot down (wingmen would take two of them).
            m.start = airborne_start(base, heading_toward(base, target));   // toward the coast
            air_to_air(m);
            m.stations[2] = {AIM9M, 1};
            m.stations[8] = {AIM9M, 1};
            m.waypoints.push_back(waypoint_at(target, "PATROL"));
            home(m);
            approach = (heading_toward(target, base) + 65536 + 4096) % 65536 / 8192;   // the side it comes from
        } else {
            strike(m, c.stores.bombs, c.stores.missiles, c.stores.missiles_each);
            if (c.stores.fuselage != NONE) {
                m.stations[4] = {c.stores.fuselage, 1};
                m.stations[6] = {c.stores.fuselage, 1};
            }
            if (c.approaches.empty()) {
                // Straight out from home by a waypoint halfway: the flights the test pilots fly.
                with_route(m, target, c.waypoint);
                approach =
                    (heading_toward(cell_of(m.waypoints[0].x, m.waypoints[0].z), target) + 65536 + 4096) % 65536 / 8192;
                approach = (approach + 4) % 8;   // the side the flight comes from
            } else if (!with_approach(m, target, c.waypoint, c.approaches, approaches, &approach)) {
                reject(file, "an approach to the target clear of the ground");
            }
        }
        if (c.target != PATROL) {
            wingmen(m);
        }
        bandits(m, target, c.bandit_count);
        if (c.target == FRONT_AIRFIELD) {
            // The SAM sites along the way are already out of action.
            m.inactive_sams = sam_sites_along(m, 9);
            // The bandit guarding the airfield meets the flight head-on, low over the plain (the
            // loadout's radar missiles are for it).
            m.aircraft[2].y = -5000;
            // A second patrol far off to the north-west draws the wingmen away (both take the
            // third bandit record before the first), so the airfield's guard is the leader's.
            distant_bandit(m, offset_cell(base, -12, 36));
        }
        for (size_t i = 0; i < targets.size(); ++i) {
            if (targets[i] == target || approaches[i] == approach) {
                reject(file, "a target and an approach of its own");
            }
        }
        targets.push_back(target);
        approaches.push_back(approach);
        check_mission(file, m);
        missions[static_cast<size_t>(k)] = m;
    }
    for (int k = 0; k < COMBAT_COUNT; ++k) {
        write_mission(dir, "combat." + std::to_string(k + 1), missions[static_cast<size_t>(k)]);
        record(std::string("\"") + COMBAT[k].title + "\"");
    }
    write_text(dir, "combat.dat", list);
}

void write_missions(const std::string& dir)
{
    write_training(dir);
    write_combat(dir);

    // Templates that the create-mission and free-flight screens patch before a flight. The
    // created mission starts in the air (its place, height and heading are patched in), so
    // its aircraft carry airborne speeds and throttles. Its target is the marked radar pad
    // nearest the home base, one object that every weapon locks and destroys: the screen writes
    // either weapon set over stations 2, 3, 7 and 8 (two AGM-88A, or one each of AGM-88A and
    // AGM-65F with MK83 bombs and rockets), and the two AGM-88A on the fuselage stations make
    // the anti-radar set sure of the pad. As it stands the file carries the first set. The
    // flight starts anywhere, so the pad is the first waypoint, then home.
    const Cell pad = must_find(']', home_base(), any_site, "marked pad");
    Mission create = base_mission(3, 1, 1);
    create.start = airborne_start(home_base(), 0);
    create.stations[1] = {AIM9M, 1};
    create.stations[9] = {AIM9M, 1};
    create.stations[3] = {AGM88A, 1};
    create.stations[7] = {AGM88A, 1};
    create.stations[4] = {AGM88A, 1};
    create.stations[6] = {AGM88A, 1};
    create.stations[5] = {EXT_TANK, 1};
    wingmen(create);
    bandits(create, pad, 2);
    create.waypoints.push_back(waypoint_at(pad, "MRADAR"));
    home(create);
    write_mission(dir, "create.mis", create);

    Mission free_flight = base_mission(3, 1, 1);
    air_to_air(free_flight);
    home(free_flight);
    write_mission(dir, "freeflig.mis", free_flight);
}

}   // namespace

DATAGEN_MODULE("missions", write_missions);
