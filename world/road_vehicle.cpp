// The road vehicle: a small lorry 8 ft wide, 20 ft long and 8 ft tall with a cab, a box,
// three wheels a side and two lamps at each end. It turns its own axes by its heading rather
// than taking corners from the view tables; every corner is a whole-feet combination of the
// three turned axes, so shared corners agree exactly.
#include "world/road_vehicle.h"

#include <cstdlib>

#include "core/angles.h"
#include "core/mission_file.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "sound/timer_hook.h"
#include "world/model_helpers.h"

TrafficOffsets traffic_offsets;

void update_traffic_offsets()
{
    const int32_t t = static_cast<int32_t>(game_ticks.load() & (TRAFFIC_CYCLE_TICKS - 1));
    traffic_offsets.forward = t - TRAFFIC_CYCLE_TICKS / 2;
    traffic_offsets.backward = TRAFFIC_CYCLE_TICKS / 2 - t;
}

void reset_traffic_offsets() { traffic_offsets = TrafficOffsets{}; }

namespace {

constexpr int32_t MIDDAY = 3;
constexpr int32_t BEHIND_LIMIT = -10240;      // 160 ft behind the camera
constexpr int32_t CONE_START = 10240;         // the view cone applies beyond 160 ft
constexpr int32_t FULL_MODEL_DEPTH = 65536;   // 1,024 ft
constexpr int32_t FAR_LAMP_DEPTH = 337920;    // 5,280 ft

constexpr int32_t COLOUR_TYRE = 42;
constexpr int32_t COLOUR_POST = 49;

// The vehicle's origin and its three turned axes (camera units per foot).
struct VehicleFrame {
    CameraVertex origin;
    CameraVertex right, down, forward;
};

// Model point (x right, up, z forward) in whole feet.
CameraVertex point(const VehicleFrame& f, int32_t x, int32_t up, int32_t z)
{
    return CameraVertex{f.origin.x + x * f.right.x - up * f.down.x + z * f.forward.x,
                        f.origin.y + x * f.right.y - up * f.down.y + z * f.forward.y,
                        f.origin.z + x * f.right.z - up * f.down.z + z * f.forward.z};
}

struct ModelPoint {
    int32_t x, up, z;
};

void draw_face(const VehicleFrame& f, const ModelPoint* corners, int n, int32_t colour)
{
    for (int i = 0; i < n; ++i) {
        camera_vertex_buffer[i] = point(f, corners[i].x, corners[i].up, corners[i].z);
    }
    model_polygon(camera_vertex_buffer, n, colour, WINDING_MEASURED, 0);
}

// The body faces F1 .. F11 (index 0 .. 10). Colour 0 stands for a lamp.
struct BodyFace {
    ModelPoint corners[4];
    int32_t colour;
};
constexpr int32_t LAMP = 0;
constexpr BodyFace BODY[11] = {
    {{{-4, 5, 10}, {4, 5, 10}, {4, 2, 10}, {-4, 2, 10}}, 74},           // F1 front face
    {{{-2, 3, 10}, {-2, 4, 10}, {-3, 4, 10}, {-3, 3, 10}}, LAMP},       // F2 front left lamp
    {{{3, 3, 10}, {3, 4, 10}, {2, 4, 10}, {2, 3, 10}}, LAMP},           // F3 front right lamp
    {{{-4, 5, 7}, {4, 5, 7}, {4, 5, 10}, {-4, 5, 10}}, 76},             // F4 bonnet top
    {{{-4, 7, 5}, {4, 7, 5}, {4, 5, 7}, {-4, 5, 7}}, 79},               // F5 windscreen
    {{{-4, 7, 3}, {4, 7, 3}, {4, 7, 5}, {-4, 7, 5}}, 76},               // F6 cab roof
    {{{-4, 8, 3}, {4, 8, 3}, {4, 7, 3}, {-4, 7, 3}}, 74},               // F7 box front above the cab
    {{{-4, 8, -10}, {4, 8, -10}, {4, 8, 3}, {-4, 8, 3}}, 75},           // F8 box top
    {{{-4, 2, -10}, {4, 2, -10}, {4, 8, -10}, {-4, 8, -10}}, 74},       // F9 rear face
    {{{-2, 3, -10}, {-2, 4, -10}, {-3, 4, -10}, {-3, 3, -10}}, LAMP},   // F10 rear left lamp
    {{{3, 3, -10}, {3, 4, -10}, {2, 4, -10}, {2, 3, -10}}, LAMP},       // F11 rear right lamp
};
constexpr int REAR_NEARER_ORDER[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int FRONT_NEARER_ORDER[11] = {8, 9, 10, 7, 6, 5, 4, 3, 0, 1, 2};

// The lamp corner that carries a lamp's highlight point.
ModelPoint lamp_corner(int face)
{
    const int32_t x = (face == 1 || face == 9) ? -2 : 3;
    const int32_t z = face <= 2 ? 10 : -10;
    return ModelPoint{x, 4, z};
}

// (P × Q) · R of three camera-space points, in floating point (it exceeds 64-bit integers
// only far off, but exceeds 32 bits almost at once).
double triple_product(const CameraVertex& p, const CameraVertex& q, const CameraVertex& r)
{
    const double cx = double(p.y) * q.z - double(p.z) * q.y;
    const double cy = double(p.z) * q.x - double(p.x) * q.z;
    const double cz = double(p.x) * q.y - double(p.y) * q.x;
    return cx * r.x + cy * r.y + cz * r.z;
}

// A point in the plane of one side: (up, z).
struct SidePoint {
    int32_t up, z;
};

void draw_side_face(const VehicleFrame& f, int32_t side_x, const SidePoint* pairs, int n, int32_t colour)
{
    ModelPoint corners[6];
    for (int i = 0; i < n; ++i) {
        corners[i] = ModelPoint{side_x, pairs[i].up, pairs[i].z};
    }
    draw_face(f, corners, n, colour);
}

void draw_side_details(const VehicleFrame& f, int32_t side_x)
{
    constexpr SidePoint BOX_SIDE[4] = {{8, 3}, {8, -10}, {2, -10}, {2, 3}};
    constexpr SidePoint CAB_SIDE[4] = {{2, 3}, {2, 10}, {5, 10}, {5, 3}};
    constexpr SidePoint WINDOW[4] = {{5, 3}, {7, 3}, {7, 5}, {5, 7}};
    draw_side_face(f, side_x, BOX_SIDE, 4, 73);
    draw_side_face(f, side_x, CAB_SIDE, 4, 73);
    draw_side_face(f, side_x, WINDOW, 4, 78);
    camera_vertex_buffer[0] = point(f, side_x, 7, 5);
    camera_vertex_buffer[1] = point(f, side_x, 5, 5);
    model_line_unclipped(camera_vertex_buffer, COLOUR_POST, 0);
    // Wheels centred at z −6.5, −2.5 and 7.5, each an octagon 3 ft across in two parts;
    // k is the centre less half a foot, so every corner is a whole foot.
    constexpr int32_t WHEEL_K[3] = {-7, -3, 7};
    for (int32_t k : WHEEL_K) {
        const SidePoint upper[4] = {{3, k}, {3, k + 1}, {2, k + 2}, {2, k - 1}};
        const SidePoint lower[6] = {{2, k + 2}, {1, k + 2}, {0, k + 1}, {0, k}, {1, k - 1}, {2, k - 1}};
        draw_side_face(f, side_x, upper, 4, COLOUR_TYRE);
        draw_side_face(f, side_x, lower, 6, COLOUR_TYRE);
    }
}

int32_t clamp_to_int32(int64_t v)
{
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}   // namespace

void draw_vehicle(int32_t heading, int32_t dx, int32_t dy, int32_t dz)
{
    const ViewCamera& cam = view_camera;
    auto along = [&](const int32_t* row) {
        return clamp_to_int32((int64_t(dx) * row[0] + int64_t(dy) * row[1] + int64_t(dz) * row[2]) >> 4);
    };
    VehicleFrame f{};
    f.origin = CameraVertex{along(cam.right_q10), along(cam.down_q10), along(cam.forward_q10)};
    const CameraVertex& o = f.origin;
    if (o.z < BEHIND_LIMIT) {
        return;
    }
    if (o.z > CONE_START && (std::abs(int64_t(o.x)) > o.z || std::abs(int64_t(o.y)) > o.z)) {
        return;
    }

    // The heading as a 16-bit binary angle, so that headings written as 32,768 .. 65,535
    // index the tables as their signed equivalents.
    const int32_t angle = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(heading)));
    const int32_t sn = sine_of(angle) >> 4;
    const int32_t cs = cosine_of(angle) >> 4;
    const int32_t* rows[3] = {cam.right_q10, cam.down_q10, cam.forward_q10};
    int32_t er[3], ed[3], ef[3];
    for (int c = 0; c < 3; ++c) {
        er[c] = (cs * rows[c][0] - sn * rows[c][2]) >> 14;
        ed[c] = rows[c][1] >> 4;
        ef[c] = (sn * rows[c][0] + cs * rows[c][2]) >> 14;
    }
    f.right = CameraVertex{er[0], er[1], er[2]};
    f.down = CameraVertex{ed[0], ed[1], ed[2]};
    f.forward = CameraVertex{ef[0], ef[1], ef[2]};

    // Which end is nearer, from two probes reduced to feet (x and z only).
    const CameraVertex front_probe = point(f, 0, 2, 10);
    const CameraVertex rear_probe = point(f, 0, 2, -10);
    const int64_t fx = front_probe.x >> 6, fz = front_probe.z >> 6;
    const int64_t rx = rear_probe.x >> 6, rz = rear_probe.z >> 6;
    const bool rear_nearer = fx * fx + fz * fz > rx * rx + rz * rz;

    const bool midday = time_of_day == MIDDAY;
    if (o.z > FULL_MODEL_DEPTH) {
        int32_t colour;
        if (midday) {
            colour = rear_nearer ? 61 : 62;
        } else if (o.z <= FAR_LAMP_DEPTH) {
            colour = rear_nearer ? 113 : 119;
        } else {
            colour = rear_nearer ? 61 : 60;
        }
        model_draw_calls.set_color(colour);
        model_light_point(o);
        return;
    }

    // Which side faces the camera.
    const bool left_hidden = triple_product(point(f, -4, 8, 3), point(f, -4, 2, 10), point(f, -4, 2, -10)) > 0.0;
    const bool right_hidden = triple_product(point(f, 4, 8, 3), point(f, 4, 2, -10), point(f, 4, 2, 10)) > 0.0;

    // Tyre ends: right then left, at z 8, −2 and −7.
    constexpr int32_t TYRE_Z[3] = {8, -2, -7};
    for (int32_t z : TYRE_Z) {
        const ModelPoint right[4] = {{4, 0, z}, {4, 2, z}, {3, 2, z}, {3, 0, z}};
        const ModelPoint left[4] = {{-3, 0, z}, {-3, 2, z}, {-4, 2, z}, {-4, 0, z}};
        draw_face(f, right, 4, COLOUR_TYRE);
        draw_face(f, left, 4, COLOUR_TYRE);
    }

    const int32_t front_lamp = midday ? 62 : 119;
    const int32_t rear_lamp = midday ? 61 : 113;
    const int* order = rear_nearer ? REAR_NEARER_ORDER : FRONT_NEARER_ORDER;
    for (int i = 0; i < 11; ++i) {
        const int face = order[i];
        const bool front_face = face <= 2;
        const int32_t colour = BODY[face].colour != LAMP ? BODY[face].colour : (front_face ? front_lamp : rear_lamp);
        draw_face(f, BODY[face].corners, 4, colour);
        const bool nearer_lamp = BODY[face].colour == LAMP && front_face != rear_nearer;
        if (nearer_lamp) {
            const ModelPoint c = lamp_corner(face);
            const CameraVertex p = point(f, c.x, c.up, c.z);
            if (p.z >= 1) {
                model_draw_calls.set_color(colour);
                model_light_point(p);
            }
        }
    }

    if (left_hidden && right_hidden) {
        return;
    }
    draw_side_details(f, left_hidden ? 4 : -4);
}
