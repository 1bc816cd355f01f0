// The three procedural weapon models: a guided missile, a falling bomb and an unguided rocket,
// built from the weapon's forward, down and right axes around its centre; near weapons are
// drawn as flat shapes, distant ones as a line.
#include "core/weapon_models.h"

#include <initializer_list>

#include "core/projectiles.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/trail_puffs.h"

namespace {

constexpr int32_t WEAPON_RADIUS_FT = 9;
constexpr int32_t FAR_FORM_DEPTH = 1048576;   // 1,024 ft in 1/1,024 ft

// Model points are given in half feet: (f, d, r) = (2, -1, 0) is 1 ft forward, 0.5 ft up.
struct HalfPoint {
    int32_t f, d, r;
};

struct ModelFrame {
    int64_t centre[3];          // camera space, 1/1,024 ft
    int64_t F[3], D[3], R[3];   // Q10 axes in camera space
};

ModelFrame build_frame(int32_t ch, int32_t sh, int32_t cp, int32_t sp)
{
    ModelFrame m{};
    m.centre[0] = projected_x;
    m.centre[1] = projected_y;
    m.centre[2] = projected_z;
    const int64_t fw[3] = {(static_cast<int64_t>(sh) * cp) >> 14, -static_cast<int64_t>(sp),
                           (static_cast<int64_t>(ch) * cp) >> 14};
    const int64_t dw[3] = {(static_cast<int64_t>(sh) * sp) >> 14, static_cast<int64_t>(cp),
                           (static_cast<int64_t>(ch) * sp) >> 14};
    const int64_t rw[3] = {ch, 0, -static_cast<int64_t>(sh)};
    const int32_t* rows[3] = {view_camera.right, view_camera.down, view_camera.forward};
    for (int i = 0; i < 3; ++i) {
        m.F[i] = (rows[i][0] * fw[0] + rows[i][1] * fw[1] + rows[i][2] * fw[2]) >> 18;
        m.D[i] = (rows[i][0] * dw[0] + rows[i][1] * dw[1] + rows[i][2] * dw[2]) >> 18;
        m.R[i] = (rows[i][0] * rw[0] + rows[i][1] * rw[1] + rows[i][2] * rw[2]) >> 18;
    }
    return m;
}

// Camera-space point (1/1,024 ft) of a model point.
void model_point(const ModelFrame& m, HalfPoint p, int64_t out[3])
{
    for (int i = 0; i < 3; ++i) {
        out[i] = m.centre[i] + (p.f * m.F[i] + p.d * m.D[i] + p.r * m.R[i]) / 2;
    }
}

// Screen point of a model point: Z / 200 is taken first as an integer.
void screen_point(const ModelFrame& m, HalfPoint p, int* sx, int* sy)
{
    int64_t c[3];
    model_point(m, p, c);
    int64_t q = c[2] / 200;
    if (q <= 0) {
        q = 1;   // a point that came round behind the eye: keep the division defined
    }
    *sx = static_cast<int>(c[0] / q + 160);
    *sy = static_cast<int>(c[1] / q + view_centre_row);
}

void fill(const ModelFrame& m, std::initializer_list<HalfPoint> points)
{
    int pairs[16];
    int n = 0;
    for (const HalfPoint& p : points) {
        screen_point(m, p, &pairs[2 * n], &pairs[2 * n + 1]);
        ++n;
    }
    draw_filled_polygon(pairs, nullptr, n);
}

void line(const ModelFrame& m, HalfPoint from, HalfPoint to)
{
    int x, y;
    screen_point(m, from, &x, &y);
    move_to(x, y);
    screen_point(m, to, &x, &y);
    line_to(x, y);
}

void point(const ModelFrame& m, HalfPoint p)
{
    int x, y;
    screen_point(m, p, &x, &y);
    draw_point(x, y);
}

// A polygon through the 3-D primitive (camera units of 1/64 ft).
void polygon_3d(const ModelFrame& m, std::initializer_list<HalfPoint> points, int32_t colour)
{
    int n = 0;
    for (const HalfPoint& p : points) {
        int64_t c[3];
        model_point(m, p, c);
        camera_vertex_buffer[n++] = CameraVertex{static_cast<int32_t>(c[0] >> 4), static_cast<int32_t>(c[1] >> 4),
                                                 static_cast<int32_t>(c[2] >> 4)};
    }
    draw_polygon_3d(camera_vertex_buffer, n, colour, WINDING_MEASURED, 0);
}

constexpr HalfPoint NOSE{10, 0, 0};
constexpr HalfPoint TAIL{-10, 0, 0};

// The start common to the three models: projects the weapon and builds its frame, drawing a far
// weapon as a line. Returns false when the weapon is not drawn or was drawn far.
bool begin_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp, bool tail_point,
                 ModelFrame* m)
{
    project_world_point(x, y, z, WEAPON_RADIUS_FT);
    if (projected_inside != 1) {
        return false;
    }
    *m = build_frame(ch, sh, cp, sp);
    if (projected_z > FAR_FORM_DEPTH) {
        set_color(59);
        line(*m, TAIL, NOSE);
        if (tail_point) {
            set_color(117);
            point(*m, TAIL);
        }
        return false;
    }
    return true;
}

}   // namespace

void draw_missile_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp)
{
    add_missile_trail_puff(x, y, z);
    ModelFrame m;
    if (!begin_model(x, y, z, ch, sh, cp, sp, true, &m)) {
        return;
    }
    set_color(59);
    fill(m, {{6, -1, 0}, {-10, -1, 0}, {-10, 1, 0}, {6, 1, 0}, {10, 0, 0}});
    fill(m, {{10, 0, 0}, {6, 0, -1}, {-10, 0, -1}, {-10, 0, 1}, {6, 0, 1}});
    fill(m, {{0, -3, 0}, {0, 3, 0}, {1, 0, 0}});
    fill(m, {{1, 0, 0}, {0, 0, -3}, {0, 0, 3}});
    fill(m, {{-10, -2, 0}, {-10, 2, 0}, {-4, 0, 0}});
    fill(m, {{-4, 0, 0}, {-10, 0, -2}, {-10, 0, 2}});
    set_color(55);
    line(m, NOSE, TAIL);
    polygon_3d(m, {{-20, -2, 0}, {-10, -1, 0}, {-10, 1, 0}, {-20, 2, 0}, {-24, 0, 0}}, 115);
    polygon_3d(m, {{-24, 0, 0}, {-20, 0, -2}, {-10, 0, -1}, {-10, 0, 1}, {-20, 0, 2}}, 119);
    polygon_3d(m, {{-20, 0, 2}, {-20, -2, 0}, {-20, 0, -2}, {-20, 2, 0}}, 117);
    set_color(116);
    fill(m, {{-10, -1, 0}, {-10, 0, -1}, {-10, 1, 0}, {-10, 0, 1}});
}

void draw_bomb_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp)
{
    ModelFrame m;
    if (!begin_model(x, y, z, ch, sh, cp, sp, false, &m)) {
        return;
    }
    set_color(59);
    fill(m, {{-10, -2, 0}, {-10, 2, 0}, {10, 0, 0}});
    fill(m, {{10, 0, 0}, {-10, 0, -2}, {-10, 0, 2}});
    line(m, NOSE, TAIL);
    fill(m, {{-10, 0, 0}, {-10, 0, -2}, {-10, 2, 0}, {-10, 0, 2}});
}

void draw_rocket_model(int32_t x, int32_t y, int32_t z, int32_t ch, int32_t sh, int32_t cp, int32_t sp)
{
    add_missile_trail_puff(x, y, z);
    ModelFrame m;
    if (!begin_model(x, y, z, ch, sh, cp, sp, true, &m)) {
        return;
    }
    set_color(59);
    fill(m, {{-10, -1, 0}, {-10, 1, 0}, {10, 0, 0}});
    fill(m, {{10, 0, 0}, {-10, 0, -1}, {-10, 0, 1}});
    line(m, NOSE, TAIL);
    set_color(117);
    point(m, TAIL);
    fill(m, {{-10, 0, 0}, {-10, 0, -1}, {-10, 1, 0}, {-10, 0, 1}});
}
