// f-18.3dm: the player's aircraft and the wingmen, an F/A-18-style twin-fin carrier fighter
// of our own design, built from convex parts.
//
// Every part is the convex hull of a few points given in feet (x right, y down, z forward),
// with the faces that lie against a neighbouring part left out, so that the parts of a
// convex whole never paint over each other. The parts are laid out so that eight planes
// separate them: the top deck (y = -2.5) and the belly (y = 2.5), the centre line (x = 0),
// the fuselage sides (x = -3.5 and 3.5) and three fuselage stations (z = 5, -14 and -25).
// The draw-order table is computed from the geometry: for each of the 256 plane-side rows,
// any two parts that one of the planes separates are ordered by the side the eye is on, and
// the few pairs that no plane separates by their own separating plane, as most viewpoints of
// that row see it. Viewpoints are sampled around the model between 40 and 3,000 ft.
//
// Parts: 0..5 fuselage halves (front, centre, aft; left then right), 6, 7 wings, 8, 9
// stabilators, 10, 11 fins, 12 canopy, 13 spine, 14, 15 nozzles, 16, 17 wing-tip missiles,
// 18 centre-line tank, 19 nose gear, 20, 21 main gear.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/palette_plan.h"

namespace datagen {

namespace {

constexpr int64_t UNITS_PER_FOOT = 64;
constexpr int64_t MAX_RADIUS_UNITS = 34 * UNITS_PER_FOOT;
constexpr int ROWS = 256;
constexpr int SHADE_FLAT = 1;
constexpr int SHADE_GOURAUD = 3;
constexpr int ROW_BYTES = 128;

struct Vec {
    int64_t x, y, z;
    bool operator<(const Vec& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
int64_t dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool is_zero(Vec a) { return a.x == 0 && a.y == 0 && a.z == 0; }

struct Dir {
    double x, y, z;
};
Dir unit(Vec v)
{
    const double l = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
int32_t scaled(double c) { return static_cast<int32_t>(std::lround(c * 1024.0)); }

Vec feet(double x, double y, double z)
{
    return {std::llround(x * UNITS_PER_FOOT), std::llround(y * UNITS_PER_FOOT), std::llround(z * UNITS_PER_FOOT)};
}

// An axis-aligned plane on which a part's faces are left out (they lie against a neighbour).
struct OpenPlane {
    int axis;       // 0 x, 1 y, 2 z
    double value;   // feet
};

struct Face {
    int v[3];
    Vec normal;   // outward, exact
    int shading;
    int base, end;
    int32_t vertex_normal[3][3];
};
struct Line {
    int a, b;
    int from, to;
    int owner;
};
struct Part {
    std::vector<Vec> vertices;
    std::vector<Face> faces;
    std::vector<Line> lines;
    int group;               // smoothing group (-1: faces keep their own normal)
    int face_vertex_count;   // vertices 0 .. this - 1 belong to the faces; the rest to lines only
};

// Smoothing groups.
constexpr int NO_SMOOTHING = -1;
constexpr int GROUP_FUSELAGE = 0;
constexpr int GROUP_CANOPY = 1;
constexpr int GROUP_SPINE = 2;
constexpr int GROUP_TANK = 3;
constexpr int GROUP_NOZZLE = 4;

int64_t axis_of(Vec v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

int64_t gcd3(Vec v)
{
    int64_t g = std::gcd(std::gcd(std::llabs(v.x), std::llabs(v.y)), std::llabs(v.z));
    return g == 0 ? 1 : g;
}

// The convex hull of points (feet) as a part: every facet a convex polygon wound so that its
// right-hand normal points outward, fanned into triangles (around a given centre point when
// one lies inside the facet, so that the centre is the first vertex of each triangle).
Part hull_part(const std::vector<Dir>& points_feet, const std::vector<OpenPlane>& open, int shading, int base, int end,
               int group, const std::vector<Dir>& centres = {})
{
    Part part;
    part.group = group;
    std::set<Vec> seen_points;
    for (const Dir& p : points_feet) {
        const Vec v = feet(p.x, p.y, p.z);
        if (seen_points.insert(v).second) part.vertices.push_back(v);
    }
    std::vector<Vec> centre_units;
    for (const Dir& c : centres) centre_units.push_back(feet(c.x, c.y, c.z));

    const std::vector<Vec>& p = part.vertices;
    const int n = static_cast<int>(p.size());
    std::set<std::pair<Vec, int64_t>> planes;
    std::vector<std::pair<Vec, std::vector<int>>> polygons;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                Vec nrm = cross(p[j] - p[i], p[k] - p[i]);
                if (is_zero(nrm)) continue;
                int pos = 0, neg = 0;
                for (int m = 0; m < n; ++m) {
                    const int64_t s = dot(nrm, p[m] - p[i]);
                    pos += s > 0;
                    neg += s < 0;
                }
                if ((pos && neg) || (!pos && !neg)) continue;
                if (pos) nrm = Vec{-nrm.x, -nrm.y, -nrm.z};
                const int64_t g = gcd3(nrm);
                nrm = Vec{nrm.x / g, nrm.y / g, nrm.z / g};
                const int64_t d = dot(nrm, p[i]);
                if (!planes.insert({nrm, d}).second) continue;
                std::vector<int> on;
                for (int m = 0; m < n; ++m) {
                    if (dot(nrm, p[m]) == d) on.push_back(m);
                }
                polygons.push_back({nrm, on});
            }
        }
    }
    std::sort(polygons.begin(), polygons.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    for (const auto& polygon : polygons) {
        const Vec& nrm = polygon.first;   // named, not bound: the face lambda below captures it
        const std::vector<int>& on = polygon.second;
        bool skip = false;
        for (const OpenPlane& o : open) {
            const int64_t value = std::llround(o.value * UNITS_PER_FOOT);
            bool all = true;
            for (int m : on) all = all && axis_of(p[m], o.axis) == value;
            skip = skip || all;
        }
        if (skip) continue;
        // Order the facet's points around their centre, counter-clockwise about the normal.
        double cx = 0, cy = 0, cz = 0;
        for (int m : on) {
            cx += p[m].x;
            cy += p[m].y;
            cz += p[m].z;
        }
        cx /= on.size();
        cy /= on.size();
        cz /= on.size();
        const Dir nu = unit(nrm);
        Dir u{p[on[0]].x - cx, p[on[0]].y - cy, p[on[0]].z - cz};
        const double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        u = {u.x / ul, u.y / ul, u.z / ul};
        const Dir w{nu.y * u.z - nu.z * u.y, nu.z * u.x - nu.x * u.z, nu.x * u.y - nu.y * u.x};
        std::vector<std::pair<double, int>> around;
        for (int m : on) {
            const Dir r{p[m].x - cx, p[m].y - cy, p[m].z - cz};
            around.push_back({std::atan2(r.x * w.x + r.y * w.y + r.z * w.z, r.x * u.x + r.y * u.y + r.z * u.z), m});
        }
        std::sort(around.begin(), around.end());
        std::vector<int> ring;
        for (auto& a : around) ring.push_back(a.second);
        // Drop points that lie on an edge between two corners.
        for (bool changed = true; changed && ring.size() > 3;) {
            changed = false;
            for (size_t i = 0; i < ring.size(); ++i) {
                const Vec a = p[ring[(i + ring.size() - 1) % ring.size()]], b = p[ring[i]],
                          c = p[ring[(i + 1) % ring.size()]];
                if (is_zero(cross(b - a, c - b))) {
                    ring.erase(ring.begin() + static_cast<long>(i));
                    changed = true;
                    break;
                }
            }
        }
        if (dot(cross(p[ring[1]] - p[ring[0]], p[ring[2]] - p[ring[0]]), nrm) < 0) {
            std::reverse(ring.begin(), ring.end());
        }
        int centre = -1;
        for (const Vec& c : centre_units) {
            if (dot(nrm, c) == dot(nrm, p[ring[0]])) {
                part.vertices.push_back(c);
                centre = static_cast<int>(part.vertices.size()) - 1;
            }
        }
        auto add = [&](int a, int b, int c) {
            Face f{};
            f.v[0] = a;
            f.v[1] = b;
            f.v[2] = c;
            f.normal = nrm;
            f.shading = shading;
            f.base = base;
            f.end = end;
            part.faces.push_back(f);
        };
        if (centre >= 0) {
            for (size_t i = 0; i < ring.size(); ++i) add(centre, ring[i], ring[(i + 1) % ring.size()]);
        } else {
            for (size_t i = 1; i + 1 < ring.size(); ++i) add(ring[0], ring[i], ring[i + 1]);
        }
    }
    part.face_vertex_count = static_cast<int>(part.vertices.size());
    return part;
}

std::vector<Dir> mirrored(const std::vector<Dir>& points)
{
    std::vector<Dir> out;
    for (const Dir& p : points) out.push_back({-p.x, p.y, p.z});
    return out;
}

// A cross-section (x, y pairs in feet, left half) at station z.
std::vector<Dir> section(double z, std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<Dir> out;
    for (auto [x, y] : xy) out.push_back({x, y, z});
    return out;
}

std::vector<Dir> join(std::initializer_list<std::vector<Dir>> lists)
{
    std::vector<Dir> out;
    for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
    return out;
}

// A ring of k points of radius r about (cx, cy) at station z, or across the x axis (a wheel:
// the ring in the y-z plane at x).
std::vector<Dir> ring_z(double cx, double cy, double z, double r, int k)
{
    std::vector<Dir> out;
    for (int i = 0; i < k; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / k;
        out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z});
    }
    return out;
}
std::vector<Dir> ring_x(double x, double cy, double cz, double r, int k)
{
    std::vector<Dir> out;
    for (int i = 0; i < k; ++i) {
        const double a = 2 * M_PI * (i + 0.5) / k;
        out.push_back({x, cy + r * std::sin(a), cz + r * std::cos(a)});
    }
    return out;
}

int add_vertex(Part& part, Dir p)
{
    const Vec v = feet(p.x, p.y, p.z);
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        if (part.vertices[i] == v) return static_cast<int>(i);
    }
    part.vertices.push_back(v);
    return static_cast<int>(part.vertices.size()) - 1;
}

// The face whose outward normal points most nearly along d.
int face_facing(const Part& part, Dir d)
{
    int best = 0;
    double best_dot = -2;
    for (size_t i = 0; i < part.faces.size(); ++i) {
        const Dir n = unit(part.faces[i].normal);
        const double c = n.x * d.x + n.y * d.y + n.z * d.z;
        if (c > best_dot + 1e-9) {
            best_dot = c;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void add_line(Part& part, Dir a, Dir b, int from, int to, Dir owner_facing)
{
    part.lines.push_back({add_vertex(part, a), add_vertex(part, b), from, to, face_facing(part, owner_facing)});
}

// --- the aircraft --------------------------------------------------------------------------

namespace plan_colours {
constexpr int BODY_DARK = plan::AIRCRAFT_BODY_DARK;
constexpr int BODY_LIGHT = plan::AIRCRAFT_BODY_LIGHT;
constexpr int CANOPY_DARK = plan::CANOPY_TINT_FIRST;
constexpr int CANOPY_LIGHT = plan::CANOPY_TINT_LAST;
constexpr int MISSILE_DARK = plan::AIRCRAFT_MISSILE_DARK;
constexpr int TYRE_DARK = plan::NOZZLE_DARK;
constexpr int TYRE_LIGHT = plan::ENGINE_INTAKE;
constexpr int STRUT = plan::FIGHTER_LINE;
constexpr int PANEL_LINE_DARK = plan::FIGHTER_DARK;
constexpr int PANEL_LINE_LIGHT = plan::AIRCRAFT_PANEL_LINE;
}   // namespace plan_colours
using namespace plan_colours;

// Left-half stations of the fuselage (x, y in feet).
std::vector<Dir> station_nose_tip() { return {{0, 0.2, 27.0}}; }
std::vector<Dir> station_radome()
{
    return section(21.5, {{0, -1.25}, {-0.9, -0.95}, {-1.3, 0.1}, {-0.95, 1.05}, {0, 1.35}});
}
std::vector<Dir> station_windscreen()
{
    return section(15.0, {{0, -2.5}, {-1.3, -2.5}, {-2.0, -1.6}, {-2.2, 0.0}, {-1.8, 1.6}, {-1.0, 2.3}, {0, 2.4}});
}
std::vector<Dir> station_lex()
{
    return section(5.0, {{0, -2.5}, {-1.6, -2.5}, {-3.5, -1.2}, {-3.5, 0.8}, {-2.5, 2.1}, {-1.2, 2.5}, {0, 2.5}});
}
std::vector<Dir> station_wing_root()
{
    return section(-14.0, {{0, -2.5}, {-2.4, -2.5}, {-3.5, -1.2}, {-3.5, 1.4}, {-2.7, 2.5}, {0, 2.5}});
}
std::vector<Dir> station_fin_root()
{
    return section(-22.0, {{0, -2.5}, {-2.3, -2.5}, {-3.4, -1.2}, {-3.4, 1.2}, {-2.7, 2.3}, {0, 2.4}});
}
std::vector<Dir> station_tail()
{
    return section(-25.0, {{0, -1.2}, {-1.6, -1.5}, {-3.0, -0.6}, {-3.2, 0.6}, {-2.6, 1.7}, {-1.4, 2.0}, {0, 1.5}});
}

constexpr double NOZZLE_X = -1.5, NOZZLE_Y = 0.3;

std::vector<Part> build_parts()
{
    std::vector<Part> parts(22);
    const int G = SHADE_GOURAUD, F = SHADE_FLAT;
    auto both = [&](int left, const std::vector<Dir>& points, const std::vector<OpenPlane>& open_left, int shading,
                    int base, int end, int group) {
        parts[left] = hull_part(points, open_left, shading, base, end, group);
        std::vector<OpenPlane> open_right;
        for (OpenPlane o : open_left) open_right.push_back(o.axis == 0 ? OpenPlane{0, -o.value} : o);
        parts[left + 1] = hull_part(mirrored(points), open_right, shading, base, end, group);
    };

    // Fuselage halves, open on the centre line and against each other.
    both(0, join({station_nose_tip(), station_radome(), station_windscreen(), station_lex()}), {{0, 0}, {2, 5.0}}, G,
         BODY_DARK, BODY_LIGHT, GROUP_FUSELAGE);
    both(2, join({station_lex(), station_wing_root()}), {{0, 0}, {2, 5.0}, {2, -14.0}}, G, BODY_DARK, BODY_LIGHT,
         GROUP_FUSELAGE);
    both(4, join({station_wing_root(), station_fin_root(), station_tail()}), {{0, 0}, {2, -14.0}}, G, BODY_DARK,
         BODY_LIGHT, GROUP_FUSELAGE);

    // Wings: root against the fuselage side, a flap and aileron hinge line on top.
    const std::vector<Dir> wing = {{-3.5, 0.1, 1.5},     {-3.5, -0.25, -3.5}, {-3.5, 0.45, -3.5},
                                   {-3.5, 0.1, -12.5},   {-18.75, 0.1, -5.7}, {-18.75, -0.05, -7.6},
                                   {-18.75, 0.25, -7.6}, {-18.75, 0.1, -11.3}};
    both(6, wing, {{0, -3.5}}, F, BODY_DARK, BODY_LIGHT, NO_SMOOTHING);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        add_line(parts[6 + side], {s * -3.6, -0.03, -9.7}, {s * -18.6, 0.03, -10.1}, PANEL_LINE_DARK, PANEL_LINE_LIGHT,
                 {0, -1, -0.1});
    }

    // Stabilators beside the nozzles.
    const std::vector<Dir> stab = {{-3.5, 0.3, -19.5},   {-3.5, 0.1, -23.5},  {-3.5, 0.5, -23.5},
                                   {-3.5, 0.3, -28.5},   {-10.8, 0.3, -25.5}, {-10.8, 0.22, -27.0},
                                   {-10.8, 0.38, -27.0}, {-10.8, 0.3, -29.5}};
    both(8, stab, {{0, -3.5}}, F, BODY_DARK, BODY_LIGHT, NO_SMOOTHING);

    // Fins, canted 20 degrees outward, on the top deck; a rudder hinge line on each side.
    const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
    const double tip_x = -2.4 - 8.5 * s20, tip_y = -2.5 - 8.5 * c20;
    const double t = 0.07;
    const std::vector<Dir> fin = {{-2.4, -2.5, -14.5},
                                  {-2.57, -2.5, -18.5},
                                  {-2.23, -2.5, -18.5},
                                  {-2.4, -2.5, -22.5},
                                  {tip_x, tip_y, -20.5},
                                  {tip_x - t * c20, tip_y + t * s20, -22.2},
                                  {tip_x + t * c20, tip_y - t * s20, -22.2},
                                  {tip_x, tip_y, -24.0}};
    both(10, fin, {{1, -2.5}}, F, BODY_DARK, BODY_LIGHT, NO_SMOOTHING);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        for (double o : {1.0, -1.0}) {   // the outer side, then the inner side
            const Dir normal{s * -c20 * o, s20 * o, 0};
            const double lift = 0.06;
            add_line(parts[10 + side], {s * -2.4 + normal.x * lift, -2.6 + normal.y * lift, -20.8},
                     {s * (tip_x + 0.5 * s20) + normal.x * lift, tip_y + 0.5 * c20 + normal.y * lift, -23.2},
                     PANEL_LINE_DARK, PANEL_LINE_LIGHT, normal);
        }
    }

    // Canopy on the deck, open at the bottom and against the spine.
    const std::vector<Dir> canopy = {{-1.25, -2.5, 15.0}, {1.25, -2.5, 15.0}, {-1.35, -2.5, 9.0}, {1.35, -2.5, 9.0},
                                     {-1.0, -2.5, 5.0},   {1.0, -2.5, 5.0},   {0, -4.3, 12.5},    {-0.9, -4.0, 12.0},
                                     {0.9, -4.0, 12.0},   {0, -4.8, 10.0},    {-1.0, -4.4, 9.5},  {1.0, -4.4, 9.5},
                                     {0, -3.5, 5.0},      {-0.8, -3.2, 5.0},  {0.8, -3.2, 5.0},   {-0.8, -3.9, 6.5},
                                     {0.8, -3.9, 6.5},    {0, -4.3, 6.5}};
    parts[12] = hull_part(canopy, {{1, -2.5}, {2, 5.0}}, G, CANOPY_DARK, CANOPY_LIGHT, GROUP_CANOPY);
    add_line(parts[12], {-0.9, -4.0, 12.0}, {0, -4.3, 12.5}, PANEL_LINE_DARK, PANEL_LINE_DARK, {-0.3, -1, 0.4});
    add_line(parts[12], {0, -4.3, 12.5}, {0.9, -4.0, 12.0}, PANEL_LINE_DARK, PANEL_LINE_DARK, {0.3, -1, 0.4});

    // Spine behind the canopy.
    const std::vector<Dir> spine = {{-1.0, -2.5, 5.0}, {1.0, -2.5, 5.0},    {-0.8, -3.2, 5.0},  {0.8, -3.2, 5.0},
                                    {0, -3.5, 5.0},    {-0.7, -2.5, -14.0}, {0.7, -2.5, -14.0}, {0, -2.9, -14.0}};
    parts[13] = hull_part(spine, {{1, -2.5}, {2, 5.0}}, G, BODY_DARK, BODY_LIGHT, GROUP_SPINE);

    // Nozzles: an eight-sided can with its exit fanned around the centre (the glow's core).
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        const std::vector<Dir> can =
            join({ring_z(s * NOZZLE_X, NOZZLE_Y, -25.0, 1.1, 8), ring_z(s * NOZZLE_X, NOZZLE_Y, -28.0, 0.95, 8)});
        parts[14 + side] = hull_part(can, {{2, -25.0}}, G, plan::NOZZLE_DARK, plan::NOZZLE_DARK, GROUP_NOZZLE,
                                     {{s * NOZZLE_X, NOZZLE_Y, -28.0}});
    }

    // Wing-tip missiles.
    const std::vector<Dir> missile = {{-19.3, -0.1, -8.5}, {-18.9, -0.1, -8.5}, {-19.3, 0.3, -8.5},
                                      {-18.9, 0.3, -8.5},  {-19.3, -0.1, 1.0},  {-18.9, -0.1, 1.0},
                                      {-19.3, 0.3, 1.0},   {-18.9, 0.3, 1.0},   {-19.1, 0.1, 1.8}};
    both(16, missile, {}, F, MISSILE_DARK, BODY_LIGHT, NO_SMOOTHING);
    for (int side = 0; side < 2; ++side) {
        const double s = side == 0 ? 1 : -1;
        add_line(parts[16 + side], {s * -19.1, -0.1, -7.0}, {s * -19.1, -0.7, -8.3}, STRUT, STRUT, {0, -1, 0});
        add_line(parts[16 + side], {s * -19.1, 0.3, -7.0}, {s * -19.1, 0.9, -8.3}, STRUT, STRUT, {0, 1, 0});
    }

    // Centre-line tank under the belly.
    parts[18] =
        hull_part(join({{{0, 3.7, 4.0}}, ring_z(0, 3.7, 1.5, 1.1, 8), ring_z(0, 3.7, -7.0, 1.1, 8), {{0, 3.7, -10.0}}}),
                  {}, G, BODY_DARK, BODY_LIGHT, GROUP_TANK);

    // Landing gear: wheels with their struts as lines seen from either side of the wheel.
    auto gear = [&](int index, double x, double hub_y, double hub_z, double r, double width,
                    std::initializer_list<Dir> strut_tops) {
        parts[index] =
            hull_part(join({ring_x(x - width / 2, hub_y, hub_z, r, 8), ring_x(x + width / 2, hub_y, hub_z, r, 8)}), {},
                      F, TYRE_DARK, TYRE_LIGHT, NO_SMOOTHING);
        for (const Dir& top : strut_tops) {
            for (double side : {-1.0, 1.0}) {
                add_line(parts[index], {x, hub_y, hub_z}, top, STRUT, STRUT, {side, 0, 0});
            }
        }
    };
    gear(19, 0.0, 4.95, 19.0, 0.85, 0.5, {{0, 1.9, 18.6}});
    gear(20, -5.1, 4.5, -6.5, 1.3, 0.7, {{-3.4, 1.4, -5.5}, {-3.3, 2.0, -8.5}});
    gear(21, 5.1, 4.5, -6.5, 1.3, 0.7, {{3.4, 1.4, -5.5}, {3.3, 2.0, -8.5}});
    return parts;
}

// Face and vertex normals: faces of a smoothing group share a corner's normal with the faces
// of the group at the same point that turn less than 50 degrees from them.
void compute_normals(std::vector<Part>& parts)
{
    std::map<std::pair<int, Vec>, std::vector<Dir>> at_point;
    for (const Part& part : parts) {
        if (part.group == NO_SMOOTHING) continue;
        for (const Face& f : part.faces) {
            for (int k = 0; k < 3; ++k) at_point[{part.group, part.vertices[f.v[k]]}].push_back(unit(f.normal));
        }
    }
    const double limit = std::cos(50 * M_PI / 180);
    for (Part& part : parts) {
        for (Face& f : part.faces) {
            const Dir n = unit(f.normal);
            for (int k = 0; k < 3; ++k) {
                Dir sum = n;
                if (part.group != NO_SMOOTHING) {
                    sum = {0, 0, 0};
                    for (const Dir& o : at_point[{part.group, part.vertices[f.v[k]]}]) {
                        if (o.x * n.x + o.y * n.y + o.z * n.z >= limit) {
                            sum = {sum.x + o.x, sum.y + o.y, sum.z + o.z};
                        }
                    }
                    if (part.vertices[f.v[k]].x == 0) sum.x = 0;   // the two halves meet smoothly
                }
                const double l = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
                f.vertex_normal[k][0] = scaled(sum.x / l);
                f.vertex_normal[k][1] = scaled(sum.y / l);
                f.vertex_normal[k][2] = scaled(sum.z / l);
            }
        }
    }
}

// --- the draw-order table ------------------------------------------------------------------

struct SplitPlane {
    Vec p[3];
    Vec normal;
    int64_t offset;
    int64_t side(Vec v) const { return dot(normal, v) - offset; }
    double side(const Dir& e) const { return normal.x * e.x + normal.y * e.y + normal.z * e.z - double(offset); }
};

SplitPlane make_plane(Vec a, Vec b, Vec c)
{
    SplitPlane s{{a, b, c}, cross(b - a, c - a), 0};
    s.offset = dot(s.normal, a);
    return s;
}

std::vector<SplitPlane> split_planes()
{
    auto axis_plane = [](int axis, double value_feet) {
        const int64_t v = std::llround(value_feet * UNITS_PER_FOOT);
        if (axis == 0) return make_plane({v, 0, 0}, {v, 0, 64}, {v, 64, 0});
        if (axis == 1) return make_plane({0, v, 0}, {64, v, 0}, {0, v, 64});
        return make_plane({0, 0, v}, {0, 64, v}, {64, 0, v});
    };
    return {axis_plane(1, -2.5), axis_plane(1, 2.5), axis_plane(0, 0.0),   axis_plane(0, -3.5),
            axis_plane(0, 3.5),  axis_plane(2, 5.0), axis_plane(2, -14.0), axis_plane(2, -25.0)};
}

// Which side of plane s a part lies wholly on: -1, +1, or 0 when it crosses the plane.
int part_side(const Part& part, const SplitPlane& s)
{
    bool neg = false, pos = false;
    for (int i = 0; i < part.face_vertex_count; ++i) {
        const int64_t v = s.side(part.vertices[i]);
        neg = neg || v < 0;
        pos = pos || v > 0;
    }
    return neg && pos ? 0 : (neg ? -1 : 1);
}

// A plane of either part's faces that has the two parts on its two sides.
bool own_separating_plane(const Part& a, const Part& b, SplitPlane* out)
{
    for (const Part* first : {&a, &b}) {
        const Part* other = first == &a ? &b : &a;
        for (const Face& f : first->faces) {
            const SplitPlane s = make_plane(first->vertices[f.v[0]], first->vertices[f.v[1]], first->vertices[f.v[2]]);
            if (part_side(*first, s) == -1 && part_side(*other, s) == 1) {
                *out = s;
                return true;
            }
        }
    }
    return false;
}

Dir centroid(const Part& part)
{
    Dir c{0, 0, 0};
    for (int i = 0; i < part.face_vertex_count; ++i) {
        c = {c.x + part.vertices[i].x, c.y + part.vertices[i].y, c.z + part.vertices[i].z};
    }
    const double n = part.face_vertex_count;
    return {c.x / n, c.y / n, c.z / n};
}

// Eye positions (model units) around the model: a spread of directions at several distances,
// and a grid through every slab between the planes.
std::vector<Dir> sample_eyes()
{
    std::vector<Dir> eyes;
    const int directions = 3000;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (double r : {40.0, 55.0, 75.0, 110.0, 170.0, 300.0, 700.0, 3000.0}) {
        for (int i = 0; i < directions; ++i) {
            const double y = 1.0 - 2.0 * (i + 0.5) / directions;
            const double rr = std::sqrt(1 - y * y);
            const double a = golden * i;
            eyes.push_back(
                {r * UNITS_PER_FOOT * rr * std::cos(a), r * UNITS_PER_FOOT * y, r * UNITS_PER_FOOT * rr * std::sin(a)});
        }
    }
    const double xs[] = {-400, -120, -40, -10, -1.7, 1.7, 10, 40, 120, 400};
    const double ys[] = {-400, -120, -40, -10, -5, 0, 5, 10, 40, 120, 400};
    const double zs[] = {-400, -120, -40, -26.5, -19.5, -4.5, 10, 40, 120, 400};
    for (double x : xs) {
        for (double y : ys) {
            for (double z : zs) {
                if (x * x + y * y + z * z >= 36 * 36) {
                    eyes.push_back({x * UNITS_PER_FOOT, y * UNITS_PER_FOOT, z * UNITS_PER_FOOT});
                }
            }
        }
    }
    return eyes;
}

int row_of(const std::vector<SplitPlane>& planes, const Dir& eye)
{
    int row = 0;
    for (size_t j = 0; j < 8; ++j) {
        const int bit = j < planes.size() ? (planes[j].side(eye) < 0 ? 1 : 0) : 1;
        row |= bit << (7 - j);
    }
    return row;
}

std::vector<std::array<uint8_t, ROW_BYTES>> draw_order_table(const std::vector<Part>& parts,
                                                             const std::vector<SplitPlane>& planes)
{
    const int n = static_cast<int>(parts.size());
    // Plane sides of every part, and the pairs that no plane separates with their own plane.
    std::vector<std::vector<int>> sides(n, std::vector<int>(planes.size()));
    for (int a = 0; a < n; ++a) {
        for (size_t j = 0; j < planes.size(); ++j) sides[a][j] = part_side(parts[a], planes[j]);
    }
    auto separating = [&](int a, int b) {
        for (size_t j = 0; j < planes.size(); ++j) {
            if (sides[a][j] != 0 && sides[b][j] == -sides[a][j]) return static_cast<int>(j);
        }
        return -1;
    };
    std::map<std::pair<int, int>, SplitPlane> own;
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            SplitPlane s;
            if (separating(a, b) < 0 && own_separating_plane(parts[a], parts[b], &s)) own[{a, b}] = s;
        }
    }

    std::vector<std::vector<Dir>> eyes_of_row(ROWS);
    for (const Dir& e : sample_eyes()) eyes_of_row[row_of(planes, e)].push_back(e);

    std::vector<Dir> centres;
    for (const Part& p : parts) centres.push_back(centroid(p));

    std::vector<std::array<uint8_t, ROW_BYTES>> table(ROWS);
    std::vector<bool> done(ROWS, false);
    for (int row = 0; row < ROWS; ++row) {
        const std::vector<Dir>& eyes = eyes_of_row[row];
        if (eyes.empty()) continue;
        // before[a][b]: a is drawn before b (b is nearer).
        std::vector<std::vector<bool>> before(n, std::vector<bool>(n, false));
        auto nearer_by_votes = [&](int a, int b, auto side_of) {
            int a_nearer = 0;
            for (const Dir& e : eyes) a_nearer += side_of(e) ? 1 : -1;
            if (a_nearer > 0) before[b][a] = true;
            else before[a][b] = true;
        };
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                const int j = separating(a, b);
                if (j >= 0) {
                    const int eye_side = (row >> (7 - j)) & 1 ? -1 : 1;
                    if (sides[a][j] == eye_side) before[b][a] = true;
                    else before[a][b] = true;
                } else if (own.count({a, b})) {
                    const SplitPlane& s = own[{a, b}];
                    const int a_side = part_side(parts[a], s);
                    nearer_by_votes(a, b, [&](const Dir& e) { return (s.side(e) < 0 ? -1 : 1) == a_side; });
                } else {
                    // No plane between them: the farther centre first, as most eyes see it.
                    nearer_by_votes(a, b, [&](const Dir& e) {
                        auto d2 = [&](const Dir& c) {
                            return (c.x - e.x) * (c.x - e.x) + (c.y - e.y) * (c.y - e.y) + (c.z - e.z) * (c.z - e.z);
                        };
                        return d2(centres[a]) < d2(centres[b]);
                    });
                }
            }
        }
        // Farthest first among the parts whose predecessors are drawn.
        std::vector<double> distance(n, 0);
        for (int a = 0; a < n; ++a) {
            for (const Dir& e : eyes) {
                const Dir& c = centres[a];
                distance[a] +=
                    std::sqrt((c.x - e.x) * (c.x - e.x) + (c.y - e.y) * (c.y - e.y) + (c.z - e.z) * (c.z - e.z));
            }
        }
        std::vector<bool> placed(n, false);
        for (int k = 0; k < n; ++k) {
            int pick = -1;
            for (int a = 0; a < n; ++a) {
                if (placed[a]) continue;
                bool ready = true;
                for (int b = 0; b < n; ++b) ready = ready && (placed[b] || !before[b][a]);
                if (ready && (pick < 0 || distance[a] > distance[pick])) pick = a;
            }
            if (pick < 0) {   // a cycle: the farthest of the rest goes first
                for (int a = 0; a < n; ++a) {
                    if (!placed[a] && (pick < 0 || distance[a] > distance[pick])) pick = a;
                }
            }
            placed[pick] = true;
            table[row][k] = static_cast<uint8_t>(pick);
        }
        done[row] = true;
    }
    // Rows no viewpoint reaches take the order of the nearest row that one does.
    for (int row = 0; row < ROWS; ++row) {
        if (done[row]) continue;
        int best = -1;
        for (int other = 0; other < ROWS; ++other) {
            if (!done[other]) continue;
            if (best < 0 || __builtin_popcount(row ^ other) < __builtin_popcount(row ^ best)) best = other;
        }
        table[row] = table[best];
    }
    for (auto& row : table) {
        for (int k = n; k < ROW_BYTES; ++k) row[k] = 0;
    }
    return table;
}

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "datagen: f-18.3dm: %s\n", what);
        std::exit(1);
    }
}

Bytes encode_model(const std::vector<Part>& parts, const std::vector<SplitPlane>& planes,
                   const std::vector<std::array<uint8_t, ROW_BYTES>>& table)
{
    Bytes out;
    auto put = [&](int64_t v) { put_le32(out, static_cast<uint32_t>(static_cast<int32_t>(v))); };
    put(static_cast<int64_t>(parts.size()));
    put(static_cast<int64_t>(planes.size()));
    for (const SplitPlane& s : planes) {
        for (const Vec& p : s.p) {
            put(p.x);
            put(p.y);
            put(p.z);
        }
    }
    for (const auto& row : table) out.insert(out.end(), row.begin(), row.end());
    for (const Part& part : parts) {
        put(static_cast<int64_t>(part.vertices.size()));
        put(static_cast<int64_t>(part.faces.size()));
        put(static_cast<int64_t>(part.lines.size()));
        for (const Vec& v : part.vertices) {
            put(v.x);
            put(v.y);
            put(v.z);
        }
        for (const Face& f : part.faces) {
            for (int k = 0; k < 3; ++k) put(f.v[k]);
            const Dir n = unit(f.normal);
            put(scaled(n.x));
            put(scaled(n.y));
            put(scaled(n.z));
            for (int k = 0; k < 3; ++k) {
                for (int c = 0; c < 3; ++c) put(f.vertex_normal[k][c]);
            }
            put(f.shading);
            put(f.base);
            put(f.end);
        }
        for (const Line& l : part.lines) {
            put(l.a);
            put(l.b);
            put(l.from);
            put(l.to);
            put(l.owner);
        }
    }
    return out;
}

void write_aircraft_model(const std::string& game_dir)
{
    std::vector<Part> parts = build_parts();
    compute_normals(parts);
    for (const Part& part : parts) {
        check(!part.faces.empty(), "a part without faces");
        for (const Vec& v : part.vertices) {
            check(v.x * v.x + v.y * v.y + v.z * v.z <= MAX_RADIUS_UNITS * MAX_RADIUS_UNITS, "outside the 34-ft radius");
        }
    }
    const std::vector<SplitPlane> planes = split_planes();
    write_file(game_dir, "f-18.3dm", encode_model(parts, planes, draw_order_table(parts, planes)));
}

}   // namespace

}   // namespace datagen

DATAGEN_MODULE("aircraft_model", datagen::write_aircraft_model);
