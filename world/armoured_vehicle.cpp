// The armoured vehicle. Model points are (x, height, z) in feet from the vehicle's ground
// centre along the world axes; the vehicle always faces world +z.
#include "world/armoured_vehicle.h"

#include "render/camera_state.h"
#include "render/projection.h"
#include "world/model_helpers.h"

namespace {

// Compared with the squared camera-to-vehicle distance, camera height included, so no square root
// is taken; beyond it the vehicle shrinks to a single lit point.
constexpr int64_t FULL_MODEL_RANGE_SQUARED = 1048576;   // 1,024 ft
constexpr int32_t COLOUR_FAR_POINT = 71;
constexpr int32_t COLOUR_WHEEL = 73;

// h is height above ground in feet; it is negated before model_vertex because model y grows
// downward.
struct ModelPoint {
    int32_t x, h, z;
};

// When a face is drawn, from the camera offset (dx, dz = origin minus camera) and the camera's
// height above the ground.
enum Condition : uint8_t {
    ALWAYS,
    DX_ABOVE_MINUS_3,   // dx > −3
    DX_BELOW_4,         // dx < 4
    DZ_ABOVE_0,         // rear end plates (else the front ones)
    DZ_NOT_ABOVE_0,
    CAMERA_ABOVE_5,
    CAMERA_ABOVE_7,
    CAMERA_ABOVE_8,
    DZ_BELOW_MINUS_18,
    DX_ABOVE_1,
    DX_BELOW_0,
    DX_BELOW_MINUS_4,
    DX_ABOVE_5,
    DZ_ABOVE_4,
    DX_BELOW_MINUS_6,
    DX_ABOVE_7,
};

// One polygon of the model, drawn only while its condition holds for the current camera offset.
struct Face {
    Condition when;
    uint8_t colour;
    // Passed unchanged as the last argument of model_polygon; set to 1 only on the four sponson
    // end caps and the sloping face in front of the cab top.
    uint8_t cull;
    // Number of entries of p in use, 4 or 6; the six-point faces are the sponsons' outer sides.
    uint8_t n;
    ModelPoint p[6];
    int8_t wheels;   // −1 none, 0 the right sponson's wheels, 1 the left sponson's
};

// The faces in drawing order. The end plates of each sponson are two entries, rear and front,
// of which exactly one is drawn.
constexpr Face FACES[] = {
    {DX_ABOVE_MINUS_3, 71, 0, 4, {{3, 4, 12}, {3, 0, 8}, {3, 0, -8}, {3, 4, -12}}, -1},
    {DX_BELOW_4, 71, 0, 4, {{-4, 4, -12}, {-4, 0, -8}, {-4, 0, 8}, {-4, 4, 12}}, -1},
    {DZ_ABOVE_0, 67, 0, 4, {{6, 0, -8}, {3, 0, -8}, {3, 4, -12}, {6, 4, -12}}, -1},
    {DZ_NOT_ABOVE_0, 67, 0, 4, {{6, 0, 8}, {3, 0, 8}, {3, 4, 12}, {6, 4, 12}}, -1},
    {DZ_ABOVE_0, 67, 0, 4, {{-7, 0, -8}, {-4, 0, -8}, {-4, 4, -12}, {-7, 4, -12}}, -1},
    {DZ_NOT_ABOVE_0, 67, 0, 4, {{-7, 0, 8}, {-4, 0, 8}, {-4, 4, 12}, {-7, 4, 12}}, -1},
    {ALWAYS, 74, 0, 4, {{3, 4, 12}, {-4, 4, 12}, {-4, 4, -12}, {3, 4, -12}}, -1},
    {ALWAYS, 72, 0, 4, {{-3, 4, -10}, {2, 4, -10}, {2, 4, -6}, {-3, 4, -6}}, -1},
    {DX_ABOVE_MINUS_3, 73, 0, 4, {{3, 5, 11}, {3, 4, 12}, {3, 4, -12}, {3, 5, -11}}, -1},
    {DX_BELOW_4, 73, 0, 4, {{-4, 5, -11}, {-4, 4, -12}, {-4, 4, 12}, {-4, 5, 11}}, -1},
    {ALWAYS, 75, 1, 4, {{6, 5, 11}, {6, 3, 13}, {3, 3, 13}, {3, 5, 11}}, -1},
    {ALWAYS, 75, 1, 4, {{-4, 5, 11}, {-4, 3, 13}, {-7, 3, 13}, {-7, 5, 11}}, -1},
    {ALWAYS, 75, 1, 4, {{3, 5, -11}, {3, 3, -13}, {6, 3, -13}, {6, 5, -11}}, -1},
    {ALWAYS, 75, 1, 4, {{-7, 5, -11}, {-7, 3, -13}, {-4, 3, -13}, {-4, 5, -11}}, -1},
    {CAMERA_ABOVE_5, 76, 0, 4, {{3, 5, -11}, {6, 5, -11}, {6, 5, 11}, {3, 5, 11}}, -1},
    {CAMERA_ABOVE_5, 76, 0, 4, {{-4, 5, 11}, {-7, 5, 11}, {-7, 5, -11}, {-4, 5, -11}}, -1},
    {ALWAYS, 75, 1, 4, {{-5, 8, 5}, {4, 8, 5}, {4, 5, 8}, {-5, 5, 8}}, -1},
    {DZ_BELOW_MINUS_18, 71, 0, 4, {{-1, 7, 18}, {0, 7, 18}, {0, 6, 18}, {-1, 6, 18}}, -1},
    {CAMERA_ABOVE_7, 73, 0, 4, {{-1, 7, 18}, {0, 7, 18}, {0, 7, 6}, {-1, 7, 6}}, -1},
    {DX_ABOVE_1, 72, 0, 4, {{-1, 6, 18}, {-1, 6, 7}, {-1, 7, 6}, {-1, 7, 18}}, -1},
    {DX_BELOW_0, 72, 0, 4, {{0, 7, 18}, {0, 7, 6}, {0, 6, 7}, {0, 6, 18}}, -1},
    {DX_BELOW_MINUS_4, 74, 0, 4, {{4, 5, 8}, {4, 8, 5}, {4, 8, -4}, {4, 5, -4}}, -1},
    {DX_ABOVE_5, 74, 0, 4, {{-5, 5, -4}, {-5, 8, -4}, {-5, 8, 5}, {-5, 5, 8}}, -1},
    {DZ_ABOVE_4, 73, 0, 4, {{-5, 5, -4}, {4, 5, -4}, {4, 8, -4}, {-5, 8, -4}}, -1},
    {CAMERA_ABOVE_8, 76, 0, 4, {{4, 8, 5}, {-5, 8, 5}, {-5, 8, -4}, {4, 8, -4}}, -1},
    {DX_BELOW_MINUS_6, 71, 0, 6, {{6, 5, -11}, {6, 2, -11}, {6, 0, -8}, {6, 0, 8}, {6, 2, 11}, {6, 5, 11}}, 0},
    {DX_ABOVE_7, 71, 0, 6, {{-7, 5, 11}, {-7, 2, 11}, {-7, 0, 8}, {-7, 0, -8}, {-7, 2, -11}, {-7, 5, -11}}, 1},
};

// Wheel reference points of each sponson, in drawing order.
constexpr ModelPoint WHEELS[2][8] = {
    {{6, 2, 11}, {6, 0, 8}, {6, 0, 5}, {6, 0, 2}, {6, 0, -1}, {6, 0, -4}, {6, 0, -7}, {6, 2, -10}},
    {{-7, 0, 8}, {-7, 2, 11}, {-7, 2, -10}, {-7, 0, -7}, {-7, 0, -4}, {-7, 0, -1}, {-7, 0, 2}, {-7, 0, 5}},
};

// Maps a face condition to a test on the offsets or the camera height. Example: with dx = 0 both
// hull sides are drawn, since 0 > −3 and 0 < 4; at dx = 5 only the x = 3 side is, and DX_ABOVE_5
// is still false.
bool holds(Condition c, int32_t dx, int32_t dz)
{
    const int32_t cy = view_camera.y;   // the camera is above h ft when cy < −h
    switch (c) {
    case ALWAYS: return true;
    case DX_ABOVE_MINUS_3: return dx > -3;
    case DX_BELOW_4: return dx < 4;
    case DZ_ABOVE_0: return dz > 0;
    case DZ_NOT_ABOVE_0: return dz <= 0;
    case CAMERA_ABOVE_5: return cy < -5;
    case CAMERA_ABOVE_7: return cy < -7;
    case CAMERA_ABOVE_8: return cy < -8;
    case DZ_BELOW_MINUS_18: return dz < -18;
    case DX_ABOVE_1: return dx > 1;
    case DX_BELOW_0: return dx < 0;
    case DX_BELOW_MINUS_4: return dx < -4;
    case DX_ABOVE_5: return dx > 5;
    case DZ_ABOVE_4: return dz > 4;
    case DX_BELOW_MINUS_6: return dx < -6;
    case DX_ABOVE_7: return dx > 7;
    }
    // Reached only for a value outside the enumeration, which then draws nothing.
    return false;
}

}   // namespace

void draw_armoured_vehicle_wheel(int32_t x, int32_t y, int32_t z)
{
    const CameraVertex r{x, y, z};
    // Every point keeps the reference point's x, so the wheel is a flat outline 3 ft high and 3 ft
    // long, split into an upper quad and a lower hexagon that share the edge from (2, 1) to (2,
    // −2).
    auto at = [&r](int32_t h, int32_t dz) { return model_vertex(r, 0, -h, dz); };
    const CameraVertex quad[4] = {at(3, -1), at(3, 0), at(2, 1), at(2, -2)};
    model_polygon(quad, 4, COLOUR_WHEEL, WINDING_MEASURED, 0);
    const CameraVertex hexagon[6] = {at(2, 1), at(1, 1), at(0, 0), at(0, -1), at(1, -2), at(2, -2)};
    model_polygon(hexagon, 6, COLOUR_WHEEL, WINDING_MEASURED, 0);
}

void draw_armoured_vehicle(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex origin{x, y, z};
    const int64_t cy = view_camera.y;
    // The squared distance is summed in 64 bits so large offsets cannot overflow. Example: cy =
    // −100, dx = 600, dz = 800 gives 10,000 + 360,000 + 640,000 = 1,010,000, under 1,048,576, so
    // the full model is drawn.
    if (cy * cy + int64_t(dx) * dx + int64_t(dz) * dz > FULL_MODEL_RANGE_SQUARED) {
        // The far point is plotted only when its camera-space z is at least 1; otherwise nothing
        // is drawn.
        if (z >= 1) {
            model_draw_calls.set_color(COLOUR_FAR_POINT);
            model_light_point(origin);
        }
        return;
    }
    // Faces go in array order, so later faces paint over earlier ones; a skipped face just drops
    // out of that order.
    for (const Face& f : FACES) {
        if (!holds(f.when, dx, dz)) {
            continue;
        }
        // Sized for the largest face, six points.
        CameraVertex v[6];
        for (int i = 0; i < f.n; ++i) {
            v[i] = model_vertex(origin, f.p[i].x, -f.p[i].h, f.p[i].z);
        }
        model_polygon(v, f.n, f.colour, WINDING_MEASURED, f.cull);
        // A sponson's wheels follow straight after its outer side so they paint on top of it; the
        // two outer sides need dx < −6 and dx > 7, so at most one set is drawn.
        if (f.wheels >= 0) {
            for (const ModelPoint& w : WHEELS[f.wheels]) {
                // Each wheel reference point is taken into camera space and handed on as bare
                // coordinates; the wheel routine builds its own vertex from them.
                const CameraVertex p = model_vertex(origin, w.x, -w.h, w.z);
                draw_armoured_vehicle_wheel(p.x, p.y, p.z);
            }
        }
    }
}
