// Rivers: from springs in the hills down to the sea or a lake, along the least climb, away from
// the map's edge and bending at least every LONGEST_STRAIGHT cells.
#include <algorithm>
#include <cmath>
#include <queue>

#include "tools/datagen/world/world.h"
#include "tools/datagen/world/world_internal.h"

namespace datagen::world {

namespace {

constexpr int RIVER_COUNT = 10;
constexpr int SHORTEST_RIVER = 10;
// A river turns before it has run straight through more cells than this.
constexpr int LONGEST_STRAIGHT = 10;
// Within this many cells of the map's edge the ground costs more: rivers keep off the edge.
constexpr int EDGE_BAND = 8;
constexpr double INFINITE = 1e30;

int state(Cell c, int d) { return (c.cx * CELLS + c.cz) * 8 + d; }

// The corner a diagonal step from c in direction d goes through.
Cell diagonal_corner(Cell c, int d) { return {c.cx + (DX[d] > 0 ? 1 : 0), c.cz + (DZ[d] > 0 ? 1 : 0)}; }

bool near_river(const Builder& b, Cell c)
{
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dz = -2; dz <= 2; ++dz) {
            const Cell n{c.cx + dx, c.cz + dz};
            if (b.inside(n) && (is_river(b.code(n)))) {
                return true;
            }
        }
    }
    return false;
}

// Cells a river may run through.
bool river_land(const Builder& b, Cell c) { return b.inside_margin(c, 2) && b.open_land(c) && !near_river(b, c); }

bool corner_free(const Builder& b, Cell c, int d)
{
    if ((d & 1) == 0) {
        return true;
    }
    const Cell k = diagonal_corner(c, d);
    return !b.diagonal_corner[k.cx][k.cz];
}

double elevation_of(const Builder& b, Cell c) { return is_water(b.code(c)) ? 0.0 : b.cell_elevation[c.cx][c.cz]; }

// The cost of the step from c, entered going d, onward in direction next: long and high
// ground costs, climbing costs more, and so does each bend; the cost of plain ground varies
// a little from cell to cell, so that rivers wind.
double step_cost(const Builder& b, Cell c, int d, int next)
{
    const Cell n{c.cx + DX[next], c.cz + DZ[next]};
    const double length = (next & 1) != 0 ? 1.41421356 : 1.0;
    const double e0 = elevation_of(b, c), e1 = elevation_of(b, n);
    const double wander = std::max(0.1, 3.0 * (fractal_noise(b.seed + 71, n.cx / 5.0, n.cz / 5.0, 3) - 0.2));
    const int edge = std::min({n.cx, n.cz, CELLS - 1 - n.cx, CELLS - 1 - n.cz});
    const double off_edge = 0.5 * std::max(0, EDGE_BAND - edge);
    return length * (wander + off_edge + 3 * e1) + 8 * std::max(0.0, e1 - e0) + (next != d ? 0.15 : 0.0);
}

struct Entry {
    double cost;
    int state;
    bool operator>(const Entry& o) const { return cost != o.cost ? cost > o.cost : state > o.state; }
};

// Cost from every (cell, direction it was entered in) to open water, over the cells a river
// may take, turning at most 45 degrees a cell.
std::vector<double> cost_to_water(const Builder& b)
{
    std::vector<double> cost(static_cast<size_t>(CELLS) * CELLS * 8, INFINITE);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (int cx = 0; cx < CELLS; ++cx) {
        for (int cz = 0; cz < CELLS; ++cz) {
            const Cell c{cx, cz};
            if (!river_land(b, c)) {
                continue;
            }
            for (int next = 0; next < 8; ++next) {
                const Cell n{cx + DX[next], cz + DZ[next]};
                if (!b.inside(n) || b.code(n) != OPEN_WATER || !corner_free(b, c, next)) {
                    continue;
                }
                for (int turn = -1; turn <= 1; ++turn) {
                    const int d = (next + turn + 8) & 7;
                    const double v = step_cost(b, c, d, next);
                    if (v < cost[static_cast<size_t>(state(c, d))]) {
                        cost[static_cast<size_t>(state(c, d))] = v;
                        open.push({v, state(c, d)});
                    }
                }
            }
        }
    }
    while (!open.empty()) {
        const Entry e = open.top();
        open.pop();
        if (e.cost > cost[static_cast<size_t>(e.state)]) {
            continue;
        }
        const int next = e.state & 7;
        const Cell n{(e.state >> 3) / CELLS, (e.state >> 3) % CELLS};
        const Cell c{n.cx - DX[next], n.cz - DZ[next]};
        if (!b.inside(c) || !river_land(b, c) || !corner_free(b, c, next)) {
            continue;
        }
        for (int turn = -1; turn <= 1; ++turn) {
            const int d = (next + turn + 8) & 7;
            const double v = e.cost + step_cost(b, c, d, next);
            if (v < cost[static_cast<size_t>(state(c, d))]) {
                cost[static_cast<size_t>(state(c, d))] = v;
                open.push({v, state(c, d)});
            }
        }
    }
    return cost;
}

// Follows the cheapest way from a spring to the water, turning where it has run straight for
// LONGEST_STRAIGHT cells; empty when there is none or when the river would come back beside
// itself.
std::vector<int> follow(const Builder& b, const std::vector<double>& cost, Cell spring, std::vector<Cell>* cells)
{
    int best = -1;
    for (int d = 0; d < 8; ++d) {
        if (best < 0 || cost[static_cast<size_t>(state(spring, d))] < cost[static_cast<size_t>(state(spring, best))]) {
            best = d;
        }
    }
    if (best < 0 || cost[static_cast<size_t>(state(spring, best))] >= INFINITE) {
        return {};
    }
    std::vector<int> moves{best};   // the direction each cell is entered in; the spring's is notional
    cells->assign(1, spring);
    Cell c = spring;
    int d = best;
    int straight = 0;   // cells before c that the river ran straight through in direction d
    for (int guard = 0; guard < CELLS * CELLS; ++guard) {
        int pick = -1;
        double pick_cost = INFINITE;
        for (int turn = -1; turn <= 1; ++turn) {
            const int next = (d + turn + 8) & 7;
            if (turn == 0 && straight + 1 > LONGEST_STRAIGHT) {
                continue;
            }
            const Cell n{c.cx + DX[next], c.cz + DZ[next]};
            if (!b.inside(n) || !corner_free(b, c, next)) {
                continue;
            }
            const double rest = b.code(n) == OPEN_WATER ? 0.0 : cost[static_cast<size_t>(state(n, next))];
            const double v = step_cost(b, c, d, next) + rest;
            if (v < pick_cost) {
                pick_cost = v;
                pick = next;
            }
        }
        if (pick < 0 || pick_cost >= INFINITE) {
            return {};
        }
        straight = pick == d ? straight + 1 : 0;
        c = {c.cx + DX[pick], c.cz + DZ[pick]};
        cells->push_back(c);
        moves.push_back(pick);
        d = pick;
        if (b.code(c) == OPEN_WATER) {
            break;
        }
    }
    // Cells two or more apart along the river never touch.
    for (size_t i = 0; i + 1 < cells->size(); ++i) {
        for (size_t j = i + 2; j + 1 < cells->size(); ++j) {
            const Cell p = (*cells)[i], q = (*cells)[j];
            if (std::abs(p.cx - q.cx) <= 1 && std::abs(p.cz - q.cz) <= 1) {
                return {};
            }
        }
    }
    return moves;
}

}   // namespace

void trace_rivers(Builder& b)
{
    // Springs: high cells in the hills, taken in a fixed shuffled order, apart from each
    // other and from the rivers already laid.
    struct Spring {
        uint32_t order;
        Cell cell;
    };
    std::vector<Spring> springs;
    for (int cx = 4; cx < CELLS - 4; ++cx) {
        for (int cz = 4; cz < CELLS - 4; ++cz) {
            const double e = b.cell_elevation[cx][cz];
            if (b.open_land({cx, cz}) && e >= 2.5 && e <= 6.0 && cx > FRONT_X - 8) {
                springs.push_back({hash_cell(b.seed + 51, cx, cz), {cx, cz}});
            }
        }
    }
    std::sort(springs.begin(), springs.end(), [](const Spring& p, const Spring& q) { return p.order < q.order; });
    std::vector<Cell> sources;
    for (const Spring& spring : springs) {
        if (static_cast<int>(b.world.rivers.size()) >= RIVER_COUNT) {
            break;
        }
        bool apart = river_land(b, spring.cell);
        for (const Cell& s : sources) {
            apart = apart && std::max(std::abs(s.cx - spring.cell.cx), std::abs(s.cz - spring.cell.cz)) >= 12;
        }
        if (!apart) {
            continue;
        }
        const std::vector<double> cost = cost_to_water(b);
        std::vector<Cell> cells;
        const std::vector<int> moves = follow(b, cost, spring.cell, &cells);
        if (moves.empty() || static_cast<int>(cells.size()) < SHORTEST_RIVER + 1) {
            continue;
        }
        sources.push_back(spring.cell);
        // Each river cell joins the side it was entered from to the side it leaves by.
        for (size_t k = 0; k + 1 < cells.size(); ++k) {
            const uint8_t arms = static_cast<uint8_t>((1u << opposite(moves[k])) | (1u << moves[k + 1]));
            b.code(cells[k]) = river_code(arms);
            if ((moves[k + 1] & 1) != 0) {
                const Cell corner = diagonal_corner(cells[k], moves[k + 1]);
                b.diagonal_corner[corner.cx][corner.cz] = true;
            }
        }
        b.world.rivers.push_back(cells);
    }
}

}   // namespace datagen::world
