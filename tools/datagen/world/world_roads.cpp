// Roads between the sites: from each site's road exits, the cheapest way over flat ground to
// the road network or to another site, bending at most 45 degrees a cell, joining the network
// at T-junctions and spanning rivers on bridges where a river runs straight across the road.
// Then a few loops join towns that the network links only the long way round; they cross the
// roads on their way. A road never runs beside a road or bridge that it does not join, never
// takes the ground in front of a site's exit that still waits for its road, and bridges a
// river only where no other bridge stands within BRIDGE_GAP cells.
#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

#include "tools/datagen/palette_plan.h"
#include "tools/datagen/world/world.h"
#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

constexpr double INFINITE = 1e30;
constexpr double BRIDGE_COST = 2;
constexpr double CROSSING_COST = 3;
constexpr double BEND_COST = 1.0;
// Diagonal steps cost more than their length: roads keep to the compass directions, and the
// straight stretches that T-junctions need are long.
constexpr double DIAGONAL_COST = 1.8;
constexpr int LOOP_COUNT = 10;
// What found_road gives a bridge cell in place of road arms: taken, but no road to join.
constexpr uint8_t BRIDGE_ARMS = 0xFF;
// Bridges stand at least this many cells apart, wherever the roads cross the rivers.
constexpr int BRIDGE_GAP = 3;
// What road_beside answers besides a side.
constexpr int NONE = -1;
constexpr int SEVERAL = -2;

struct Exit {
    Cell site;
    int direction;
    Cell cell;
    bool connected;
};

int state(Cell c, int d) { return (c.cx * CELLS + c.cz) * 8 + d; }
Cell cell_of_state(int s) { return {(s >> 3) / CELLS, (s >> 3) % CELLS}; }
Cell step(Cell c, int d) { return {c.cx + DX[d], c.cz + DZ[d]}; }
bool axis(int d) { return (d & 1) == 0; }
int turn_between(int a, int b) { return std::min((a - b + 8) & 7, (b - a + 8) & 7); }
int chebyshev(Cell a, Cell b) { return std::max(std::abs(a.cx - b.cx), std::abs(a.cz - b.cz)); }
uint8_t bit(int d) { return static_cast<uint8_t>(1u << d); }

int direction_between(Cell from, Cell to)
{
    for (int d = 0; d < 8; ++d) {
        if (from.cx + DX[d] == to.cx && from.cz + DZ[d] == to.cz) {
            return d;
        }
    }
    return 0;
}

// Whether a road entering a road cell of these arms going in direction d can join it there
// (a T-junction on a straight road, or a crossing on a T-junction).
bool joins(uint8_t arms, int d)
{
    const uint8_t joined = static_cast<uint8_t>(arms | bit(opposite(d)));
    return arms != 0 && joined != arms && (joined & 0xAA) == 0 && road_code(joined) != 0;
}

bool straight_axis(uint8_t arms) { return arms == (bit(NORTH) | bit(SOUTH)) || arms == (bit(EAST) | bit(WEST)); }

// A river cell that a road going in direction d may cross on a bridge.
bool bridgeable(uint8_t code, int d)
{
    return (code == 'D' && (d == NORTH || d == SOUTH)) || (code == 'C' && (d == EAST || d == WEST));
}

// Whether a road may run into a site's exit and so join the network: while there is no
// network yet, any site; afterwards only a site that another of its exits already joins to it
// (a town on a through road or a bridge).
bool on_network(const std::vector<Exit>& exits, Cell site)
{
    bool any = false, joined = false;
    for (const Exit& e : exits) {
        any = any || e.connected;
        joined = joined || (e.connected && e.site == site);
    }
    return !any || joined;
}

class RoadSearch {
public:
    RoadSearch(Builder& b, std::vector<Exit>& exits) : b_(b), exits_(exits) {}

    // The cheapest road from a site's exit to the network or to another site's exit; false
    // when there is none. lay() then builds it.
    bool find_from_exit(size_t from, const Cell* only_to = nullptr)
    {
        start_exit_ = static_cast<int>(from);
        only_to_ = only_to;
        begin();
        push(state(exits_[from].cell, exits_[from].direction), 0, -1, false);
        return search();
    }

    // The cheapest branch off a straight road near one place that joins the network again near
    // another (within `radius` cells of each).
    bool find_loop(Cell from_near, Cell to_near, int radius)
    {
        start_exit_ = -1;
        only_to_ = nullptr;
        target_ = to_near;
        target_radius_ = radius;
        begin();
        for (int cx = from_near.cx - radius; cx <= from_near.cx + radius; ++cx) {
            for (int cz = from_near.cz - radius; cz <= from_near.cz + radius; ++cz) {
                const Cell r{cx, cz};
                if (!b_.inside(r) || b_.reserved[cx][cz] || !straight_axis(road_arms(b_.code(r)))) {
                    continue;
                }
                for (int d = 0; d < 8; d += 2) {
                    if (joins(road_arms(b_.code(r)), opposite(d)) && free_land(step(r, d))) {
                        push(state(step(r, d), d), 0, -1, false);
                    }
                }
            }
        }
        return search();
    }

    // The cells of the road found, from the cell it leaves (a branch's road cell or the exit
    // cell) to the cell it ends in (a junction; not the site it runs into), with the road arms
    // each would have.
    std::vector<std::pair<Cell, uint8_t>> found_road() const
    {
        std::vector<Step> path = found_path();
        std::vector<Cell> cells;
        std::vector<bool> bridge;
        if (start_exit_ < 0) {
            cells.push_back(step(path.front().cell, opposite(path.front().direction)));
            bridge.push_back(false);
        }
        for (const Step& p : path) {
            cells.push_back(p.cell);
            bridge.push_back(p.over && is_river(b_.code(p.cell)));
        }
        bridge.push_back(false);
        cells.push_back(step(cells.back(), end_.direction));
        std::vector<std::pair<Cell, uint8_t>> road;
        for (size_t k = 0; k < cells.size(); ++k) {
            const bool end = k + 1 == cells.size() || (k == 0 && start_exit_ < 0);
            uint8_t arms = end ? road_arms(b_.code(cells[k])) : 0;
            if (k > 0) {
                arms |= bit(direction_between(cells[k], cells[k - 1]));
            } else if (start_exit_ >= 0) {
                arms |= bit(opposite(exits_[static_cast<size_t>(start_exit_)].direction));
            }
            if (k + 1 < cells.size()) {
                arms |= bit(direction_between(cells[k], cells[k + 1]));
            }
            road.push_back({cells[k], bridge[k] ? BRIDGE_ARMS : arms});
        }
        if (end_.exit >= 0) {
            road.pop_back();
        }
        return road;
    }

    void lay()
    {
        const std::vector<Step> path = found_path();
        std::vector<Cell> record;
        if (start_exit_ >= 0) {
            Exit& from = exits_[static_cast<size_t>(start_exit_)];
            from.connected = true;
            record.push_back(from.site);
        } else {
            const Cell branch = step(path.front().cell, opposite(path.front().direction));
            add_arms(branch, bit(path.front().direction));
            record.push_back(branch);
        }
        for (size_t k = 0; k < path.size(); ++k) {
            const Step& p = path[k];
            const int out = k + 1 < path.size() ? path[k + 1].direction : end_.direction;
            record.push_back(p.cell);
            uint8_t& code = b_.code(p.cell);
            if (p.over) {
                if (code == 'D') {
                    code = '?';
                } else if (code == 'C') {
                    code = '@';
                } else {
                    add_arms(p.cell, static_cast<uint8_t>(bit(out) | bit(opposite(out))));
                }
                continue;
            }
            code = road_code(static_cast<uint8_t>(bit(opposite(p.direction)) | bit(out)));
            if (code == 0) {
                give_up("bend a road");
            }
            if (!axis(out)) {
                b_.diagonal_corner[p.cell.cx + (DX[out] > 0 ? 1 : 0)][p.cell.cz + (DZ[out] > 0 ? 1 : 0)] = true;
            }
        }
        const Cell end_cell = step(path.back().cell, end_.direction);
        record.push_back(end_cell);
        if (end_.exit >= 0) {
            exits_[static_cast<size_t>(end_.exit)].connected = true;
        } else {
            add_arms(end_cell, bit(opposite(end_.direction)));
        }
        b_.world.roads.push_back(record);
    }

private:
    struct Entry {
        double cost;
        int state;
        bool operator>(const Entry& o) const { return cost != o.cost ? cost > o.cost : state > o.state; }
    };
    // How the best road found so far ends.
    struct End {
        int state;       // the last road cell and the direction it was entered in
        int direction;   // the direction of the last step out of it
        int exit;        // the exit of the site it runs into, or -1 for a junction
    };
    struct Step {
        Cell cell;
        int direction;   // entered going this way
        bool over;       // a bridge or a crossing
    };

    void begin()
    {
        cost_.assign(static_cast<size_t>(CELLS) * CELLS * 8, INFINITE);
        previous_.assign(cost_.size(), -1);
        jumped_.assign(cost_.size(), false);
        best_ = INFINITE;
        open_ = {};
    }

    bool search()
    {
        while (!open_.empty()) {
            const Entry top = open_.top();
            open_.pop();
            if (top.cost > cost_[static_cast<size_t>(top.state)]) {
                continue;
            }
            if (top.cost >= best_) {
                break;
            }
            expand(top.state, top.cost);
        }
        open_ = {};
        return best_ < INFINITE;
    }

    std::vector<Step> found_path() const
    {
        std::vector<Step> path;
        for (int s = end_.state; s >= 0; s = previous_[static_cast<size_t>(s)]) {
            const Cell c = cell_of_state(s);
            path.push_back({c, s & 7, false});
            if (jumped_[static_cast<size_t>(s)]) {
                path.push_back({step(c, opposite(s & 7)), s & 7, true});
            }
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    void push(int s, double cost, int from, bool jumped)
    {
        if (cost < cost_[static_cast<size_t>(s)]) {
            cost_[static_cast<size_t>(s)] = cost;
            previous_[static_cast<size_t>(s)] = from;
            jumped_[static_cast<size_t>(s)] = jumped;
            open_.push({cost, s});
        }
    }

    void finish(double cost, End end)
    {
        if (cost < best_) {
            best_ = cost;
            end_ = end;
        }
    }

    int exit_at(Cell c) const
    {
        for (size_t k = 0; k < exits_.size(); ++k) {
            if (exits_[k].cell == c) {
                return static_cast<int>(k);
            }
        }
        return -1;
    }

    bool free_land(Cell c) const { return b_.inside_margin(c, 1) && b_.open_land(c) && !b_.reserved[c.cx][c.cz]; }

    // A cell that carries a road or a bridge, or is kept for a site's own road.
    bool road_ground(Cell c) const
    {
        return b_.inside(c) &&
               (is_road(b_.code(c)) || b_.code(c) == '?' || b_.code(c) == '@' || b_.reserved[c.cx][c.cz]);
    }

    // Where a road through a cell must go next: NONE when it is free to turn, SEVERAL when it
    // cannot go on at all, else the direction. A road never runs beside another that it does
    // not join, so a road or bridge at one of the cell's four sides (leaving out the side it
    // is entered from) is where it must go; and a cell in front of a site's exit that has no
    // road yet is left for that exit's road, unless this road goes into the exit.
    int road_beside(Cell c, int entered_from) const
    {
        int found = NONE;
        for (int d = 0; d < 8; ++d) {
            const Cell n = step(c, d);
            bool forced = (d & 1) == 0 && d != entered_from && road_ground(n);
            const int e = exit_at(n);
            if (e >= 0 && e != start_exit_ && !exits_[static_cast<size_t>(e)].connected &&
                turn_between(opposite(d), exits_[static_cast<size_t>(e)].direction) <= 1) {
                forced = true;
            }
            if (forced) {
                if (found != NONE) {
                    return SEVERAL;
                }
                found = d;
            }
        }
        return found;
    }

    // Whether a bridge stands within BRIDGE_GAP cells: no two bridges near each other.
    bool bridge_near(Cell c) const
    {
        for (int dx = -BRIDGE_GAP; dx <= BRIDGE_GAP; ++dx) {
            for (int dz = -BRIDGE_GAP; dz <= BRIDGE_GAP; ++dz) {
                const Cell n{c.cx + dx, c.cz + dz};
                if (b_.inside(n) && (b_.code(n) == '?' || b_.code(n) == '@')) {
                    return true;
                }
            }
        }
        return false;
    }

    bool corner_free(Cell c, int d) const
    {
        if (axis(d)) {
            return true;
        }
        const Cell side_a{c.cx + DX[d], c.cz}, side_b{c.cx, c.cz + DZ[d]};
        if (is_water(b_.code(side_a)) || is_water(b_.code(side_b))) {
            return false;
        }
        return !b_.diagonal_corner[c.cx + (DX[d] > 0 ? 1 : 0)][c.cz + (DZ[d] > 0 ? 1 : 0)];
    }

    // Long ways, high ground and bends cost.
    double step_cost(Cell n, int d, int next) const
    {
        const double length = axis(next) ? 1.0 : DIAGONAL_COST;
        const int level = b_.cell_level(n);
        return length * (1 + 2 * b_.cell_elevation[n.cx][n.cz] + 4 * level + 30 * std::max(0, level - 2)) +
               (next != d ? BEND_COST : 0);
    }

    void expand(int s, double cost)
    {
        const Cell c = cell_of_state(s);
        const int d = s & 7;
        const int here = exit_at(c);
        if (here >= 0 && here != start_exit_) {
            // Another site's exit: the road goes on into that site.
            finish(cost + 1, {s, opposite(exits_[static_cast<size_t>(here)].direction), here});
            return;
        }
        // A road beside this cell must be the one the road goes into next.
        const int beside = road_beside(c, opposite(d));
        if (beside == SEVERAL) {
            return;
        }
        for (int turn = -1; turn <= 1; ++turn) {
            const int next = (d + turn + 8) & 7;
            const Cell n = step(c, next);
            if (!b_.inside_margin(n, 1) || !corner_free(c, next) || (beside >= 0 && next != beside)) {
                continue;
            }
            const double v = cost + step_cost(n, d, next);
            const int there = exit_at(n);
            if (there >= 0) {
                const Exit& e = exits_[static_cast<size_t>(there)];
                const bool own = start_exit_ >= 0 && e.site == exits_[static_cast<size_t>(start_exit_)].site;
                const bool wanted = only_to_ != nullptr ? e.site == *only_to_ : on_network(exits_, e.site);
                if (start_exit_ >= 0 && !e.connected && !own && wanted &&
                    turn_between(next, opposite(e.direction)) <= 1) {
                    push(state(n, next), v, s, false);
                }
                continue;
            }
            if (free_land(n)) {
                if (road_beside(n, opposite(next)) != SEVERAL) {
                    push(state(n, next), v, s, false);
                }
                continue;
            }
            if (!axis(next)) {
                continue;
            }
            const uint8_t code = b_.code(n);
            const Cell beyond = step(n, next);
            if (bridgeable(code, next)) {
                if (free_land(beyond) && !bridge_near(n) && road_beside(beyond, opposite(next)) != SEVERAL) {
                    push(state(beyond, next), v + step_cost(beyond, next, next) + BRIDGE_COST, s, true);
                }
                continue;
            }
            const uint8_t arms = road_arms(code);
            if (arms == 0 || b_.reserved[n.cx][n.cz]) {
                continue;
            }
            if (joins(arms, next) && (start_exit_ >= 0 || chebyshev(n, target_) <= target_radius_)) {
                finish(v, {s, next, -1});
            }
            if (straight_axis(arms) && joins(arms, next) && free_land(beyond) &&
                road_beside(beyond, opposite(next)) != SEVERAL) {
                push(state(beyond, next), v + step_cost(beyond, next, next) + CROSSING_COST, s, true);
            }
        }
    }

    void add_arms(Cell c, uint8_t arms)
    {
        uint8_t& code = b_.code(c);
        code = road_code(static_cast<uint8_t>(road_arms(code) | arms));
        if (code == 0) {
            give_up("join two roads");
        }
    }

    Builder& b_;
    std::vector<Exit>& exits_;
    int start_exit_ = -1;
    const Cell* only_to_ = nullptr;
    Cell target_{};
    int target_radius_ = 0;
    std::vector<double> cost_;
    std::vector<int> previous_;
    std::vector<bool> jumped_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open_;
    double best_ = INFINITE;
    End end_{};
};

// Whether a site's exit could still reach the network or a site on it once a planned road
// (cells with their arms) is built, by the steps a road takes (the rules that keep roads apart
// left aside).
bool reachable(const Builder& b, const std::vector<Exit>& exits, size_t from,
               const std::vector<std::pair<Cell, uint8_t>>& road)
{
    static uint8_t planned[CELLS][CELLS];
    static bool planned_corner[CORNERS][CORNERS];
    std::fill(&planned[0][0], &planned[0][0] + CELLS * CELLS, uint8_t{0});
    std::fill(&planned_corner[0][0], &planned_corner[0][0] + CORNERS * CORNERS, false);
    for (size_t k = 0; k < road.size(); ++k) {
        const Cell c = road[k].first;
        planned[c.cx][c.cz] = road[k].second;
        if (k + 1 < road.size() && std::abs(road[k + 1].first.cx - c.cx) == 1 &&
            std::abs(road[k + 1].first.cz - c.cz) == 1) {
            planned_corner[std::max(c.cx, road[k + 1].first.cx)][std::max(c.cz, road[k + 1].first.cz)] = true;
        }
    }
    auto free = [&](Cell n) {
        return b.inside_margin(n, 1) && b.open_land(n) && !b.reserved[n.cx][n.cz] && planned[n.cx][n.cz] == 0;
    };
    auto corner_free = [&](Cell c, int d) {
        if (axis(d)) {
            return true;
        }
        const Cell side_a{c.cx + DX[d], c.cz}, side_b{c.cx, c.cz + DZ[d]};
        const int i = c.cx + (DX[d] > 0 ? 1 : 0), j = c.cz + (DZ[d] > 0 ? 1 : 0);
        return !is_water(b.code(side_a)) && !is_water(b.code(side_b)) && !b.diagonal_corner[i][j] &&
               !planned_corner[i][j];
    };
    std::vector<bool> seen(static_cast<size_t>(CELLS) * CELLS * 8, false);
    std::vector<int> stack{state(exits[from].cell, exits[from].direction)};
    seen[static_cast<size_t>(stack.back())] = true;
    while (!stack.empty()) {
        const int s = stack.back();
        stack.pop_back();
        const Cell c = cell_of_state(s);
        for (int turn = -1; turn <= 1; ++turn) {
            const int next = (s + turn + 8) & 7;
            const Cell n = step(c, next);
            if (!b.inside_margin(n, 1) || !corner_free(c, next)) {
                continue;
            }
            for (size_t k = 0; k < exits.size(); ++k) {
                const Exit& e = exits[k];
                if (e.cell == n && k != from && !e.connected && !(e.site == exits[from].site) &&
                    on_network(exits, e.site) && turn_between(next, opposite(e.direction)) <= 1) {
                    return true;
                }
            }
            Cell to = n;
            if (!free(n)) {
                if (!axis(next) || b.reserved[n.cx][n.cz]) {
                    continue;
                }
                const uint8_t arms = planned[n.cx][n.cz] != 0 ? planned[n.cx][n.cz] : road_arms(b.code(n));
                if (arms != BRIDGE_ARMS && joins(arms, next)) {
                    return true;
                }
                if (!bridgeable(b.code(n), next) &&
                    !(planned[n.cx][n.cz] == 0 && straight_axis(arms) && joins(arms, next))) {
                    continue;
                }
                to = step(n, next);
                if (!free(to)) {
                    continue;
                }
            }
            const int t = state(to, next);
            if (!seen[static_cast<size_t>(t)]) {
                seen[static_cast<size_t>(t)] = true;
                stack.push_back(t);
            }
        }
    }
    return false;
}

// The road arms of a cell as far as the network goes: a road's arms, a site's exits, a
// bridge's road.
uint8_t network_arms(const Builder& b, Cell c)
{
    const uint8_t code = b.code(c);
    return is_road(code) ? road_arms(code) : site_road_exits(code);
}

// Cells along the roads from a site to every cell of the network (-1 where it does not reach).
std::vector<int> network_distances(const Builder& b, Cell from)
{
    std::vector<int> distance(static_cast<size_t>(CELLS) * CELLS, -1);
    std::deque<Cell> open{from};
    distance[static_cast<size_t>(from.cx * CELLS + from.cz)] = 0;
    while (!open.empty()) {
        const Cell c = open.front();
        open.pop_front();
        const uint8_t arms = network_arms(b, c);
        for (int d = 0; d < 8; ++d) {
            const Cell n = step(c, d);
            if (((arms >> d) & 1) == 0 || !b.inside(n) || ((network_arms(b, n) >> opposite(d)) & 1) == 0 ||
                distance[static_cast<size_t>(n.cx * CELLS + n.cz)] >= 0) {
                continue;
            }
            distance[static_cast<size_t>(n.cx * CELLS + n.cz)] = distance[static_cast<size_t>(c.cx * CELLS + c.cz)] + 1;
            open.push_back(n);
        }
    }
    return distance;
}

// Loops between towns and airbases that lie close together but far apart along the roads.
void lay_loops(Builder& b, RoadSearch& search)
{
    std::vector<Cell> hubs;
    for (const Site& s : b.world.sites) {
        if (s.code == 'W' || s.code == 'X' || s.code == 'V' || is_airbase(s.code)) {
            hubs.push_back(s.cell);
        }
    }
    std::vector<std::pair<size_t, size_t>> tried;
    for (int loop = 0; loop < LOOP_COUNT; ++loop) {
        double best_ratio = 2.0;
        size_t best_a = 0, best_b = 0;
        for (size_t i = 0; i < hubs.size(); ++i) {
            const std::vector<int> along = network_distances(b, hubs[i]);
            for (size_t j = 0; j < hubs.size(); ++j) {
                const double apart = std::hypot(double(hubs[i].cx - hubs[j].cx), double(hubs[i].cz - hubs[j].cz));
                const int by_road = along[static_cast<size_t>(hubs[j].cx * CELLS + hubs[j].cz)];
                if (i == j || apart < 8 || apart > 26 || by_road < 0 ||
                    std::find(tried.begin(), tried.end(), std::make_pair(i, j)) != tried.end()) {
                    continue;
                }
                if (by_road / apart > best_ratio) {
                    best_ratio = by_road / apart;
                    best_a = i;
                    best_b = j;
                }
            }
        }
        if (best_ratio <= 2.0) {
            break;
        }
        tried.push_back({best_a, best_b});
        tried.push_back({best_b, best_a});
        if (search.find_loop(hubs[best_a], hubs[best_b], 4)) {
            search.lay();
        }
    }
}

}   // namespace

void lay_roads(Builder& b)
{
    std::vector<Exit> exits;
    for (const Site& s : b.world.sites) {
        const uint8_t arms = site_road_exits(s.code);
        for (int d = 0; d < 8; ++d) {
            if ((arms >> d) & 1) {
                exits.push_back({s.cell, d, step(s.cell, d), false});
            }
        }
    }
    // From the home base outward: each exit joins what is already there.
    const Cell home = b.world.home_base;
    std::stable_sort(exits.begin(), exits.end(), [&](const Exit& p, const Exit& q) {
        auto far = [&](const Exit& e) { return std::hypot(double(e.site.cx - home.cx), double(e.site.cz - home.cz)); };
        return far(p) < far(q);
    });
    RoadSearch search(b, exits);
    // The trunk: from the home base to the nearest enemy airfield.
    Cell front = home;
    for (const Site& s : b.world.sites) {
        if (s.role == ROLE_ENEMY_BASE && front == home) {
            front = s.cell;
        }
    }
    if (!search.find_from_exit(0, &front)) {
        give_up("lay the trunk road");
    }
    search.lay();
    // Then the towns on through roads and the bridges, then every other site, nearest first.
    // A road that would shut another site's exit off from everything it could join waits:
    // that exit goes first.
    std::vector<size_t> order(exits.size());
    for (size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    std::stable_partition(order.begin(), order.end(), [&](size_t k) {
        const uint8_t code = b.code(exits[k].site);
        return code == 'W' || code == 'X' || code == '?' || code == '@';
    });
    for (int delays = 0;;) {
        const auto next = std::find_if(order.begin(), order.end(), [&](size_t k) { return !exits[k].connected; });
        if (next == order.end()) {
            break;
        }
        if (!search.find_from_exit(*next)) {
            give_up("lay a road to every site");
        }
        const std::vector<std::pair<Cell, uint8_t>> road = search.found_road();
        auto shut = order.end();
        for (auto other = order.begin(); other != order.end() && delays < 400; ++other) {
            if (other != next && !exits[*other].connected && !reachable(b, exits, *other, road)) {
                shut = other;
                break;
            }
        }
        if (shut != order.end()) {
            const size_t first = *shut;
            order.erase(shut);
            order.insert(order.begin(), first);
            ++delays;
            continue;
        }
        search.lay();
    }
    lay_loops(b, search);
}

}   // namespace datagen::world
