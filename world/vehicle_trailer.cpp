// The vehicle with trailer. Trailer points are (x, up, z) feet from the cell centre along the
// world axes; the trailer's faces hang from the cell origin, while the towing vehicle and the
// wheels stand at world height 0, placed from the camera's height.
#include "world/vehicle_trailer.h"

#include "core/angles.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"
#include "world/site_sort.h"

namespace {

constexpr int32_t HEADING_225 = -24576;
constexpr int32_t WHEEL_BEHIND_LIMIT = -3072;   // 48 ft behind the camera
constexpr int32_t COLOUR_WHEEL = 42;

struct ModelPoint {
    int32_t x, up, z;
};

CameraVertex at(const ModelPoint& p) { return site_point(p.x, -p.up, p.z); }

struct TrailerFace {
    uint8_t colour;
    uint8_t cull;
    uint8_t n;
    ModelPoint p[5];
};

int32_t draw_face(const TrailerFace& f)
{
    CameraVertex v[5];
    for (int i = 0; i < f.n; ++i) {
        v[i] = at(f.p[i]);
    }
    return model_polygon(v, f.n, f.colour, WINDING_MEASURED, f.cull);
}

void draw_line(const ModelPoint& a, const ModelPoint& b, int32_t colour)
{
    const CameraVertex v[2] = {at(a), at(b)};
    model_line_unclipped(v, colour, 0);
}

constexpr ModelPoint HITCH = {0, 2, 0};
constexpr ModelPoint ROD_FOOT = {22, 3, 21};

constexpr TrailerFace BED_TOP = {75, 0, 4, {{6, 4, 0}, {22, 4, 16}, {16, 4, 22}, {0, 4, 6}}};
constexpr TrailerFace BED_SIDE_S1 = {73, 1, 4, {{6, 4, 0}, {6, 2, 0}, {22, 2, 16}, {22, 4, 16}}};
constexpr TrailerFace BED_REAR = {74, 1, 4, {{16, 2, 22}, {16, 4, 22}, {22, 4, 16}, {22, 2, 16}}};
constexpr TrailerFace BED_SIDE_S2 = {73, 1, 4, {{16, 4, 22}, {16, 2, 22}, {0, 2, 6}, {0, 4, 6}}};
constexpr TrailerFace BED_FRONT = {74, 1, 4, {{0, 4, 6}, {0, 2, 6}, {6, 2, 0}, {6, 4, 0}}};
constexpr TrailerFace DECK_TOP = {76, 0, 4, {{6, 5, 3}, {20, 5, 17}, {17, 5, 20}, {3, 5, 6}}};
constexpr TrailerFace DECK_SIDES[4] = {
    {73, 1, 4, {{20, 4, 17}, {20, 5, 17}, {6, 5, 3}, {6, 4, 3}}},
    {74, 1, 4, {{20, 5, 17}, {20, 4, 17}, {17, 4, 20}, {17, 5, 20}}},
    {73, 1, 4, {{3, 4, 6}, {3, 5, 6}, {17, 5, 20}, {17, 4, 20}}},
    {74, 1, 4, {{6, 4, 3}, {6, 5, 3}, {3, 5, 6}, {3, 4, 6}}},
};
constexpr TrailerFace ROD_FACES[6] = {
    {54, 0, 5, {{7, 17, 7}, {9, 16, 8}, {22, 3, 21}, {21, 2, 22}, {8, 15, 9}}},
    {55, 0, 5, {{7, 17, 7}, {9, 15, 8}, {22, 2, 21}, {21, 3, 22}, {8, 16, 9}}},
    {52, 0, 4, {{22, 3, 21}, {23, 4, 20}, {22, 5, 19}, {20, 5, 19}}},
    {52, 0, 4, {{20, 4, 19}, {22, 2, 19}, {23, 1, 20}, {22, 2, 21}}},
    {52, 0, 4, {{21, 2, 22}, {20, 1, 23}, {19, 2, 22}, {19, 4, 20}}},
    {52, 0, 4, {{19, 5, 20}, {19, 5, 22}, {20, 4, 23}, {21, 3, 22}}},
};

// Wheel ground points (x, z): W1, W2 under side S1, W3, W4 under side S2.
constexpr int32_t WHEELS[4][2] = {{16, 10}, {19, 13}, {10, 16}, {13, 19}};

void draw_drawbar()
{
    draw_line(HITCH, {5, 2, 1}, 52);
    draw_line(HITCH, {1, 2, 5}, 52);
}

// The rod group is always drawn whole: two pentagons, four fins, the edge line.
void draw_rod()
{
    for (const TrailerFace& f : ROD_FACES) {
        draw_face(f);
    }
    draw_line({7, 17, 7}, {21, 2, 22}, 55);
}

void draw_wheel(int w)
{
    draw_trailer_wheel(cell_draw_context.offset_x + WHEELS[w][0], cell_draw_context.offset_z + WHEELS[w][1]);
}

void draw_towing_vehicle()
{
    model_draw_calls.vehicle(HEADING_225, cell_draw_context.offset_x - 7, -view_camera.y,
                             cell_draw_context.offset_z - 7);
}

}   // namespace

void draw_trailer_wheel(int32_t x, int32_t z)
{
    const ViewCamera& cam = view_camera;
    const int64_t h = -int64_t(cam.y);
    const int32_t* rows[3] = {cam.right_q10, cam.down_q10, cam.forward_q10};
    int32_t p[3];
    for (int c = 0; c < 3; ++c) {
        p[c] = static_cast<int32_t>((int64_t(x) * rows[c][0] + h * rows[c][1] + int64_t(z) * rows[c][2]) >> 4);
    }
    if (p[2] < WHEEL_BEHIND_LIMIT) {
        return;
    }
    // The forward and down axes of the towing vehicle's heading, formed as the road vehicle
    // forms them.
    const int32_t sn = sine_of(HEADING_225) >> 4;
    const int32_t cs = cosine_of(HEADING_225) >> 4;
    int32_t ef[3], ed[3];
    for (int c = 0; c < 3; ++c) {
        ef[c] = (sn * rows[c][0] + cs * rows[c][2]) >> 14;
        ed[c] = rows[c][1] >> 4;
    }
    auto vertex = [&](int32_t f, int32_t up) {
        return CameraVertex{p[0] + f * ef[0] - up * ed[0], p[1] + f * ef[1] - up * ed[1],
                            p[2] + f * ef[2] - up * ed[2]};
    };
    const CameraVertex quad[4] = {vertex(-2, 2), vertex(-1, 3), vertex(0, 3), vertex(1, 2)};
    model_polygon(quad, 4, COLOUR_WHEEL, WINDING_MEASURED, 0);
    const CameraVertex hexagon[6] = {vertex(1, 2),  vertex(1, 1),  vertex(0, 0),
                                     vertex(-1, 0), vertex(-2, 1), vertex(-2, 2)};
    model_polygon(hexagon, 6, COLOUR_WHEEL, WINDING_MEASURED, 0);
}

void draw_vehicle_with_trailer()
{
    // The towing vehicle first when its point lies deeper than the cell origin.
    const int32_t vehicle_depth = site_point(-7, 0, -7).z;
    const bool vehicle_first = vehicle_depth > cell_draw_context.origin_z;
    if (vehicle_first) {
        draw_towing_vehicle();
    }
    // The rod after the deck when the hitch lies deeper than the rod's foot.
    const bool rod_last = at(HITCH).z > at(ROD_FOOT).z;
    if (rod_last) {
        draw_drawbar();
    } else {
        draw_rod();
    }
    for (int w = 0; w < 4; ++w) {
        draw_wheel(w);
    }
    if (view_camera.y < -4) {
        draw_face(BED_TOP);
    }
    if (draw_face(BED_SIDE_S1) == 1) {
        draw_wheel(0);
        draw_wheel(1);
    }
    draw_face(BED_REAR);
    if (draw_face(BED_SIDE_S2) == 1) {
        draw_wheel(2);
        draw_wheel(3);
    }
    draw_face(BED_FRONT);
    if (view_camera.y < -5) {
        draw_face(DECK_TOP);
    }
    for (const TrailerFace& f : DECK_SIDES) {
        draw_face(f);
    }
    draw_line({9, 5, 9}, {13, 10, 13}, 71);
    if (rod_last) {
        draw_rod();
    } else {
        draw_drawbar();
    }
    if (!vehicle_first) {
        draw_towing_vehicle();
    }
}
