// The SAM site 'Y': the cell's tree group and a missile launcher vehicle at the cell centre.
// Points are (x, y, z) feet from the cell centre (x east, y down so negative is up, z north).
// Faces are chosen by the camera's side of their planes, taken from the cell offset: the
// camera is east of x = a when offset x + a < 0, north of z = a when offset z + a < 0.
#include "world/sam_site.h"

#include <initializer_list>

#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"
#include "world/site_sort.h"
#include "world/water_field_tree.h"

namespace {

struct Point3 {
    int32_t x, y, z;
};

bool east_of(int32_t a) { return cell_draw_context.offset_x + a < 0; }
bool west_of(int32_t a) { return cell_draw_context.offset_x + a > 0; }
bool north_of(int32_t a) { return cell_draw_context.offset_z + a < 0; }
bool south_of(int32_t a) { return cell_draw_context.offset_z + a > 0; }
bool above(int32_t h) { return view_camera.y < -h; }

// A polygon with its points mirrored to the other side (z → −z) and its vertex order
// reversed when mirror is set.
int32_t polygon(std::initializer_list<Point3> points, int32_t colour, int32_t cull = 0, bool mirror = false)
{
    CameraVertex v[6];
    const int n = static_cast<int>(points.size());
    int i = 0;
    for (const Point3& p : points) {
        const int k = mirror ? n - 1 - i : i;
        v[k] = site_point(p.x, p.y, mirror ? -p.z : p.z);
        ++i;
    }
    return model_polygon(v, n, colour, WINDING_MEASURED, cull);
}

void line(const Point3& a, const Point3& b, int32_t colour, bool mirror = false)
{
    const int32_t m = mirror ? -1 : 1;
    const CameraVertex v[2] = {site_point(a.x, a.y, m * a.z), site_point(b.x, b.y, m * b.z)};
    model_line_unclipped(v, colour, 0);
}

// The body's side at z = 4 (mirror: z = −4): body, cab, stripes, window and three wheels.
void draw_body_side(bool mirror)
{
    polygon({{8, -1, 4}, {-10, -1, 4}, {-12, -2, 4}, {-12, -6, 4}, {8, -6, 4}}, 71, 0, mirror);
    polygon({{8, -1, 4}, {8, -4, 4}, {12, -4, 4}, {13, -3, 4}, {13, -2, 4}, {11, -1, 4}}, 71, 0, mirror);
    line({13, -3, 4}, {-12, -3, 4}, 73, mirror);
    line({-12, -5, 4}, {8, -5, 4}, 73, mirror);
    polygon({{8, -4, 4}, {8, -6, 4}, {10, -4, 4}}, 77, 0, mirror);
    line({8, -6, 4}, {10, -4, 4}, 71, mirror);
    for (const int32_t x0 : {-9, -2, 5}) {
        polygon({{x0, -2, 4}, {x0 + 1, -3, 4}, {x0 + 2, -3, 4}, {x0 + 3, -2, 4}}, 42, 0, mirror);
        polygon({{x0 + 3, -2, 4}, {x0 + 3, -1, 4}, {x0 + 2, 0, 4}, {x0 + 1, 0, 4}, {x0, -1, 4}, {x0, -2, 4}}, 42, 0,
                mirror);
    }
}

}   // namespace

void draw_sam_missile_a()
{
    polygon({{-2, -11, 3}, {-3, -11, 3}, {-2, -11, 2}}, 55);
    polygon({{-2, -11, 3}, {-3, -11, 3}, {-7, -7, 3}, {-6, -7, 3}}, 54);
    polygon({{-2, -11, 3}, {-7, -7, 3}, {-7, -7, 2}, {-2, -11, 2}}, 53);
}

void draw_sam_missile_b()
{
    polygon({{-2, -11, -3}, {-3, -11, -3}, {-2, -11, -2}}, 55);
    polygon({{-2, -11, -3}, {-3, -11, -3}, {-7, -7, -3}, {-6, -7, -3}}, 54);
    polygon({{-2, -11, -3}, {-7, -7, -3}, {-7, -7, -2}, {-2, -11, -2}}, 53);
}

void draw_sam_launcher_rail()
{
    if (above(7)) polygon({{6, -7, 3}, {4, -7, 3}, {4, -7, -3}, {6, -7, -3}}, 74);
    if (east_of(6)) polygon({{6, -7, 3}, {6, -7, -3}, {6, -6, -3}, {6, -6, 3}}, 72);
    if (west_of(4)) polygon({{4, -7, -3}, {4, -7, 3}, {4, -6, 3}, {4, -6, -3}}, 72);
    if (south_of(-3)) polygon({{4, -6, -3}, {6, -6, -3}, {6, -7, -3}, {4, -7, -3}}, 71);
    if (north_of(3)) polygon({{6, -6, 3}, {4, -6, 3}, {4, -7, 3}, {6, -7, 3}}, 71);
}

void draw_sam_launcher_arm()
{
    const bool rail_first = west_of(0);
    if (rail_first) draw_sam_launcher_rail();
    // The far missile, then the beam, then the near missile.
    const bool camera_north = north_of(0);
    if (camera_north) draw_sam_missile_b();
    else draw_sam_missile_a();
    if (east_of(3)) polygon({{3, -8, 2}, {3, -8, -2}, {3, -6, -2}, {3, -6, 2}}, 72);
    if (above(8)) polygon({{3, -8, 2}, {-6, -8, 2}, {-6, -8, -2}, {3, -8, -2}}, 74);
    if (west_of(-6)) polygon({{-6, -9, 2}, {-6, -6, 2}, {-6, -6, -2}, {-6, -9, -2}}, 72);
    if (east_of(-4)) polygon({{-4, -9, -2}, {-4, -8, -2}, {-4, -8, 2}, {-4, -9, 2}}, 72);
    if (above(9)) {
        polygon({{-6, -9, -2}, {-4, -9, -2}, {-4, -9, 2}, {-6, -9, 2}}, 74);
        line({-6, -9, -2}, {-4, -9, -2}, 51);
        line({-4, -9, -2}, {-4, -9, 2}, 51);
        line({-4, -9, 2}, {-6, -9, 2}, 51);
        line({-6, -9, 2}, {-6, -9, -2}, 51);
        line({-6, -9, -2}, {-4, -9, 2}, 51);
        line({-4, -9, -2}, {-6, -9, 2}, 51);
    }
    if (south_of(-2)) {
        polygon({{-6, -6, -2}, {3, -6, -2}, {3, -8, -2}, {-6, -8, -2}}, 71);
        polygon({{-6, -8, -2}, {-4, -8, -2}, {-4, -9, -2}, {-6, -9, -2}}, 71);
    }
    if (north_of(2)) {
        polygon({{-6, -6, -2}, {3, -6, -2}, {3, -8, -2}, {-6, -8, -2}}, 71, 0, true);
        polygon({{-6, -8, -2}, {-4, -8, -2}, {-4, -9, -2}, {-6, -9, -2}}, 71, 0, true);
    }
    if (camera_north) draw_sam_missile_a();
    else draw_sam_missile_b();
    if (!rail_first) draw_sam_launcher_rail();
}

void draw_sam_site()
{
    draw_cell_tree(cell_draw_context.tree_variant);
    const bool arm_first = !above(6);   // seen from below, the arm lies behind the body
    if (arm_first) draw_sam_launcher_arm();
    if (west_of(-12)) {
        polygon({{-12, -6, 4}, {-12, -2, 4}, {-12, -2, -4}, {-12, -6, -4}}, 72);
        line({-12, -3, 4}, {-12, -3, -4}, 73);
        line({-12, -5, 4}, {-12, -5, -4}, 73);
    }
    if (polygon({{8, -6, -4}, {10, -4, -4}, {10, -4, 4}, {8, -6, 4}}, 78, 1) == 1) {
        line({8, -6, 4}, {10, -4, 4}, 71);
        line({8, -6, -4}, {10, -4, -4}, 71);
    }
    if (above(4)) polygon({{10, -4, -4}, {12, -4, -4}, {12, -4, 4}, {10, -4, 4}}, 74);
    polygon({{12, -4, -4}, {13, -3, -4}, {13, -3, 4}, {12, -4, 4}}, 73, 1);
    if (east_of(13)) {
        polygon({{13, -3, -4}, {13, -2, -4}, {13, -2, 4}, {13, -3, 4}}, 72);
        line({13, -3, 4}, {13, -3, -4}, 50);
    }
    if (above(6)) polygon({{8, -6, 4}, {-12, -6, 4}, {-12, -6, -4}, {8, -6, -4}}, 74);
    if (north_of(4)) draw_body_side(false);
    if (south_of(-4)) draw_body_side(true);
    if (!arm_first) draw_sam_launcher_arm();
}
