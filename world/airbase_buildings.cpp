// The airbase buildings. Corners are (x, up, z) in whole feet from the building's ground
// centre, x and z along the world axes; each is the camera-space origin plus the
// ViewVectorTable image of its offset. Walls are chosen by strict tests on the building's
// offset from the camera (a camera in a wall's plane does not see it), roof planes and some
// walls by the back-face cull, flat roofs by the camera's height above world height 0.
#include "world/airbase_buildings.h"

#include "core/config.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "world/model_helpers.h"

namespace {

// Offsets in feet from the building's ground centre, with up positive upward; corner negates it
// before it reaches model_vertex.
struct ModelPoint {
    int32_t x, up, z;
};

// A face: up to six corners, a colour and the cull flag.
struct Face {
    // Only the first n corners are read by draw_face, so n may be 3 to 6 and the remaining slots
    // stay unused.
    int n;
    ModelPoint corners[6];
    int32_t colour;
    // Passed unchanged as model_polygon's last argument: CULLED where back-face culling decides
    // visibility, 0 where a strict offset test or the draw order already does.
    int32_t cull;
};

constexpr int32_t CULLED = 1;

// Negates up because a larger camera-space y is lower here, as camera_above's test y < −h shows.
CameraVertex corner(const CameraVertex& origin, const ModelPoint& p) { return model_vertex(origin, p.x, -p.up, p.z); }

// Fills the shared camera_vertex_buffer from slot 0, overwriting whatever was there. Callers treat
// a nonzero result as the face having been drawn and use it to gate details that lie on the same
// plane.
int32_t draw_face(const CameraVertex& origin, const Face& f)
{
    for (int i = 0; i < f.n; ++i) {
        camera_vertex_buffer[i] = corner(origin, f.corners[i]);
    }
    return model_polygon(camera_vertex_buffer, f.n, f.colour, WINDING_MEASURED, f.cull);
}

// Writes buffer slots 0 and 1 and draws through model_line_unclipped with a last argument of 0.
void draw_segment(const CameraVertex& origin, const ModelPoint& from, const ModelPoint& to, int32_t colour)
{
    camera_vertex_buffer[0] = corner(origin, from);
    camera_vertex_buffer[1] = corner(origin, to);
    model_line_unclipped(camera_vertex_buffer, colour, 0);
}

// Uses the same two buffer slots as draw_segment but goes through model_line with a last argument
// of 1. Only the long building's gable eaves use it.
void draw_dashed_segment(const CameraVertex& origin, const ModelPoint& from, const ModelPoint& to, int32_t colour)
{
    camera_vertex_buffer[0] = corner(origin, from);
    camera_vertex_buffer[1] = corner(origin, to);
    model_line(camera_vertex_buffer, colour, 1);
}

// The camera counts as above h ft when its y lies below −h (world height 0).
bool camera_above(int32_t h) { return view_camera.y < -h; }

// --- hangar ---------------------------------------------------------------------------------

constexpr Face HANGAR_APRON_QUAD{4, {{-144, 0, 64}, {-144, 0, 0}, {-64, 0, -48}, {-64, 0, 48}}, 44, 0};
// The taxi line is drawn at every detail level. At detail 3 the strip, which runs along the same
// points, is drawn after it and over it.
constexpr ModelPoint HANGAR_TAXI_LINE[2] = {{-56, 0, -2}, {-120, 0, 30}};
constexpr Face HANGAR_TAXI_STRIP{4, {{-56, 0, 2}, {-56, 0, -2}, {-120, 0, 30}, {-120, 0, 34}}, 60, 0};
// Shares the edge at x −64, z ±48 with the apron quad, so the two together form one apron.
constexpr Face HANGAR_APRON_PENTAGON{5, {{-64, 0, -48}, {-64, 0, 48}, {56, 0, 48}, {56, 0, -56}, {0, 0, -56}}, 44, 0};
// This wall at z +32 faces +z. draw_hangar shows it only when its offset from the camera, dz + 32,
// is negative.
constexpr Face HANGAR_NORTH_WALL{4, {{48, 0, 32}, {-48, 0, 32}, {-48, 8, 32}, {48, 8, 32}}, 73, 0};
// The sloped roof planes carry CULLED and have no offset test, so only model_polygon's back-face
// check hides the far slopes.
constexpr Face HANGAR_ROOF_NORTH_LOW{4, {{48, 8, 32}, {-48, 8, 32}, {-48, 24, 24}, {48, 24, 24}}, 74, CULLED};
constexpr Face HANGAR_ROOF_NORTH_HIGH{4, {{48, 24, 24}, {-48, 24, 24}, {-48, 32, 8}, {48, 32, 8}}, 75, CULLED};
constexpr Face HANGAR_ROOF_TOP{4, {{48, 32, 8}, {-48, 32, 8}, {-48, 32, -8}, {48, 32, -8}}, 76, 0};
constexpr Face HANGAR_ROOF_SOUTH_HIGH{4, {{48, 32, -8}, {-48, 32, -8}, {-48, 24, -24}, {48, 24, -24}}, 75, CULLED};
constexpr Face HANGAR_ROOF_SOUTH_LOW{4, {{48, 24, -24}, {-48, 24, -24}, {-48, 8, -32}, {48, 8, -32}}, 74, CULLED};
constexpr Face HANGAR_SOUTH_WALL{4, {{48, 8, -32}, {-48, 8, -32}, {-48, 0, -32}, {48, 0, -32}}, 73, 0};
// The +x end is split into a quad that reaches down to the annex at z −48 and a hexagon for the
// gable. Both share the edge from (24, −24) to (0, 32).
constexpr Face HANGAR_EAST_LOWER{4, {{48, 24, -24}, {48, 24, -48}, {48, 0, -48}, {48, 0, 32}}, 72, 0};
constexpr Face HANGAR_EAST_UPPER{
    6, {{48, 24, -24}, {48, 0, 32}, {48, 8, 32}, {48, 24, 24}, {48, 32, 8}, {48, 32, -8}}, 72, 0};
constexpr Face HANGAR_WEST_LOWER{4, {{-48, 0, 32}, {-48, 0, -32}, {-48, 8, -32}, {-48, 24, -24}}, 72, 0};
constexpr Face HANGAR_WEST_UPPER{
    6, {{-48, 0, 32}, {-48, 24, -24}, {-48, 32, -8}, {-48, 32, 8}, {-48, 24, 24}, {-48, 8, 32}}, 72, 0};
// A vertical line at z 0 on the −x end, drawn only together with that end.
constexpr ModelPoint HANGAR_DOOR_LINE[2] = {{-48, 24, 0}, {-48, 0, 0}};

// The annex box spans x 16 to 48, z −24 to −48 and up 0 to 24.
constexpr Face ANNEX_BACK_WALL{4, {{16, 24, -48}, {16, 0, -48}, {48, 0, -48}, {48, 24, -48}}, 73, 0};
constexpr Face ANNEX_INNER_SIDE{4, {{16, 0, -48}, {16, 24, -48}, {16, 24, -24}, {16, 0, -32}}, 72, 0};
constexpr Face ANNEX_DOOR{4, {{16, 0, -40}, {16, 8, -40}, {16, 8, -44}, {16, 0, -44}}, 48, 0};
constexpr Face ANNEX_TOP{4, {{48, 24, -24}, {16, 24, -24}, {16, 24, -48}, {48, 24, -48}}, 76, 0};

// The box against the hangar's −z side at its +x end; its +x side belongs to the hangar's end.
void draw_hangar_annex(const CameraVertex& origin, int32_t dx, int32_t dz)
{
    // The back wall lies at z −48 and faces −z. For example, dz = 60 gives 12 and the wall is
    // drawn; dz = 48 gives 0 and it is skipped.
    if (dz - 48 > 0) {
        draw_face(origin, ANNEX_BACK_WALL);
    }
    // The inner side at x 16 faces −x, so the camera must lie west of it. The door is on the same
    // plane and is drawn after it so it paints over it.
    if (dx + 16 > 0) {
        draw_face(origin, ANNEX_INNER_SIDE);
        draw_face(origin, ANNEX_DOOR);
    }
    if (camera_above(24)) {
        draw_face(origin, ANNEX_TOP);
    }
}

// --- diagonal hangar ------------------------------------------------------------------------

constexpr Face DIAGONAL_APRON_QUAD{4, {{-56, 0, 147}, {-101, 0, 101}, {-79, 0, 11}, {-11, 0, 79}}, 44, 0};
constexpr Face DIAGONAL_APRON_PENTAGON{5, {{-79, 0, 11}, {-11, 0, 79}, {73, 0, -5}, {0, 0, -79}, {-39, 0, -39}}, 44, 0};
constexpr Face DIAGONAL_TAXI_STRIP{4, {{-38, 0, 41}, {-41, 0, 38}, {-63, 0, 106}, {-60, 0, 108}}, 60, 0};
constexpr ModelPoint DIAGONAL_TAXI_LINE[2] = {{-41, 0, 38}, {-63, 0, 106}};
// These walls run at 45° to the world axes (from (56, −11) to (−11, 56)). They are therefore
// culled rather than tested on dx and dz, which draw_diagonal_hangar does not take.
constexpr Face DIAGONAL_WALL_NORTH{4, {{56, 0, -11}, {-11, 0, 56}, {-11, 8, 56}, {56, 8, -11}}, 73, CULLED};
constexpr Face DIAGONAL_ROOF_NORTH_LOW{4, {{-16, 24, 50}, {50, 24, -16}, {56, 8, -11}, {-11, 8, 56}}, 74, CULLED};
constexpr Face DIAGONAL_ROOF_NORTH_HIGH{4, {{50, 24, -16}, {-16, 24, 50}, {-28, 32, 39}, {39, 32, -28}}, 75, CULLED};
constexpr Face DIAGONAL_ROOF_TOP{4, {{-39, 32, 28}, {28, 32, -39}, {39, 32, -28}, {-28, 32, 39}}, 76, 0};
constexpr Face DIAGONAL_ROOF_SOUTH_HIGH{4, {{28, 32, -39}, {-39, 32, 28}, {-50, 24, 16}, {16, 24, -50}}, 75, CULLED};
constexpr Face DIAGONAL_ROOF_SOUTH_LOW{4, {{-56, 8, 11}, {11, 8, -56}, {16, 24, -50}, {-50, 24, 16}}, 74, CULLED};
constexpr Face DIAGONAL_WALL_SOUTH{4, {{11, 8, -56}, {-56, 8, 11}, {-56, 0, 11}, {11, 0, -56}}, 73, CULLED};
// The lower end is culled and gates the upper hexagon. The hexagon has cull 0 and so follows its
// partner's visibility.
constexpr Face DIAGONAL_END_LOWER{4, {{56, 0, -11}, {16, 24, -50}, {0, 24, -67}, {0, 0, -67}}, 72, CULLED};
constexpr Face DIAGONAL_END_UPPER{
    6, {{56, 0, -11}, {56, 8, -11}, {50, 24, -16}, {39, 32, -28}, {28, 32, -39}, {16, 24, -50}}, 72, 0};
constexpr Face DIAGONAL_DOOR_END_LOWER{4, {{-11, 0, 56}, {-56, 0, 11}, {-56, 8, 11}, {-50, 24, 16}}, 72, CULLED};
constexpr Face DIAGONAL_DOOR_END_UPPER{
    6, {{-11, 0, 56}, {-50, 24, 16}, {-39, 32, 28}, {-28, 32, 39}, {-16, 24, 50}, {-11, 8, 56}}, 72, 0};
constexpr ModelPoint DIAGONAL_DOOR_LINE[2] = {{-33, 24, 33}, {-33, 0, 33}};

constexpr Face DIAGONAL_ANNEX_BACK_WALL{4, {{-22, 24, -45}, {-22, 0, -45}, {0, 0, -67}, {0, 24, -67}}, 73, CULLED};
constexpr Face DIAGONAL_ANNEX_TOP{4, {{-5, 24, -28}, {-22, 24, -45}, {0, 24, -67}, {16, 24, -50}}, 76, 0};
constexpr Face DIAGONAL_ANNEX_INNER_SIDE{4, {{-22, 0, -45}, {-22, 24, -45}, {-5, 24, -28}, {-11, 0, -33}}, 72, CULLED};
constexpr Face DIAGONAL_ANNEX_DOOR{4, {{-16, 0, -39}, {-16, 8, -39}, {-19, 8, -42}, {-19, 0, -42}}, 48, 0};

void draw_diagonal_hangar_annex(const CameraVertex& origin)
{
    draw_face(origin, DIAGONAL_ANNEX_BACK_WALL);
    if (camera_above(24)) {
        draw_face(origin, DIAGONAL_ANNEX_TOP);
    }
    // The door has cull 0 and lies in the inner side's plane, so it appears only when
    // model_polygon drew that side.
    if (draw_face(origin, DIAGONAL_ANNEX_INNER_SIDE)) {
        draw_face(origin, DIAGONAL_ANNEX_DOOR);
    }
}

// (P1 × P2) · P3 in floating point: the products exceed 32 bits a few hundred feet away.
double triple_product(const CameraVertex& p, const CameraVertex& q, const CameraVertex& r)
{
    const double cx = double(p.y) * q.z - double(p.z) * q.y;
    const double cy = double(p.z) * q.x - double(p.x) * q.z;
    const double cz = double(p.x) * q.y - double(p.y) * q.x;
    return cx * r.x + cy * r.y + cz * r.z;
}

// --- control tower --------------------------------------------------------------------------

constexpr Face TOWER_APRON{4, {{128, 0, -24}, {128, 0, 56}, {-24, 0, 56}, {-24, 0, -24}}, 44, 0};
// The base box spans x −16 to 32, z −16 to 48 and up 0 to 12. Each side is tested against its own
// plane.
constexpr Face TOWER_BASE_EAST{4, {{32, 12, -16}, {32, 0, -16}, {32, 0, 48}, {32, 12, 48}}, 51, 0};
constexpr Face TOWER_DOOR_EAST{4, {{32, 0, 24}, {32, 8, 24}, {32, 8, 20}, {32, 0, 20}}, 48, 0};
constexpr Face TOWER_BASE_NORTH{4, {{-16, 0, 48}, {-16, 12, 48}, {32, 12, 48}, {32, 0, 48}}, 50, 0};
constexpr Face TOWER_BASE_WEST{4, {{-16, 12, 48}, {-16, 0, 48}, {-16, 0, -16}, {-16, 12, -16}}, 51, 0};
constexpr Face TOWER_DOOR_WEST{4, {{-16, 0, 24}, {-16, 8, 24}, {-16, 8, 20}, {-16, 0, 20}}, 48, 0};
constexpr Face TOWER_BASE_SOUTH{4, {{-16, 12, -16}, {-16, 0, -16}, {32, 0, -16}, {32, 12, -16}}, 50, 0};
constexpr Face TOWER_BASE_ROOF{4, {{32, 12, -16}, {32, 12, 48}, {-16, 12, 48}, {-16, 12, -16}}, 48, 0};
// The shaft is 24 ft square and rises from up 12 to 60; draw_control_tower tests its sides at ±12.
constexpr Face TOWER_SHAFT_EAST{4, {{12, 12, 12}, {12, 60, 12}, {12, 60, -12}, {12, 12, -12}}, 51, 0};
constexpr Face TOWER_SHAFT_NORTH{4, {{12, 60, 12}, {12, 12, 12}, {-12, 12, 12}, {-12, 60, 12}}, 50, 0};
// Each window is coplanar with its shaft side and is drawn right after it so it paints over it.
constexpr Face TOWER_WINDOW_NORTH{4, {{-4, 52, 12}, {-4, 48, 12}, {-8, 48, 12}, {-8, 52, 12}}, 77, 0};
constexpr Face TOWER_SHAFT_WEST{4, {{-12, 12, -12}, {-12, 60, -12}, {-12, 60, 12}, {-12, 12, 12}}, 51, 0};
constexpr Face TOWER_SHAFT_SOUTH{4, {{-12, 12, -12}, {-12, 60, -12}, {12, 60, -12}, {12, 12, -12}}, 50, 0};
constexpr Face TOWER_WINDOW_SOUTH{4, {{8, 48, -12}, {8, 52, -12}, {4, 52, -12}, {4, 48, -12}}, 77, 0};

// The cab's four glazed sides, each followed by its eave line when it was drawn.
struct Glazing {
    Face face;
    ModelPoint eave_from, eave_to;
    int32_t eave_colour;
};
// The cab widens from ±12 at up 60 to ±16 at up 72. Each side is culled, and when it is drawn its
// top edge is outlined in eave_colour.
constexpr Glazing TOWER_GLAZING[4] = {
    {{4, {{16, 72, 16}, {16, 72, -16}, {12, 60, -12}, {12, 60, 12}}, 78, CULLED}, {16, 72, 16}, {16, 72, -16}, 49},
    {{4, {{-16, 72, 16}, {16, 72, 16}, {12, 60, 12}, {-12, 60, 12}}, 77, CULLED}, {-16, 72, 16}, {16, 72, 16}, 48},
    {{4, {{-16, 72, -16}, {-16, 72, 16}, {-12, 60, 12}, {-12, 60, -12}}, 78, CULLED},
     {-16, 72, -16},
     {-16, 72, 16},
     49},
    {{4, {{16, 72, -16}, {-16, 72, -16}, {-12, 60, -12}, {12, 60, -12}}, 77, CULLED},
     {16, 72, -16},
     {-16, 72, -16},
     48},
};
// A pyramid rises from the cab's rim at up 72 to an apex at up 76, built from four culled
// triangles.
constexpr Face TOWER_ROOF[4] = {
    {3, {{0, 76, 0}, {16, 72, -16}, {16, 72, 16}}, 49, CULLED},
    {3, {{0, 76, 0}, {16, 72, 16}, {-16, 72, 16}}, 48, CULLED},
    {3, {{0, 76, 0}, {-16, 72, 16}, {-16, 72, -16}}, 49, CULLED},
    {3, {{-16, 72, -16}, {16, 72, -16}, {0, 76, 0}}, 48, CULLED},
};

// --- long building --------------------------------------------------------------------------

constexpr Face LONG_WALL_EAST{4, {{32, 12, -64}, {32, 0, -64}, {32, 0, 64}, {32, 12, 64}}, 73, 0};
constexpr Face LONG_WINDOWS_EAST{4, {{32, 8, -56}, {32, 4, -56}, {32, 4, 56}, {32, 8, 56}}, 77, 0};
constexpr Face LONG_WALL_WEST{4, {{-32, 0, -64}, {-32, 12, -64}, {-32, 12, 64}, {-32, 0, 64}}, 73, 0};
constexpr Face LONG_WINDOWS_WEST{4, {{-32, 8, 56}, {-32, 4, 56}, {-32, 4, -56}, {-32, 8, -56}}, 77, 0};
// The gables are pentagons peaking at up 16 on x 0, matching the two roof slopes that meet there.
constexpr Face LONG_GABLE_NORTH{5, {{32, 0, 64}, {-32, 0, 64}, {-32, 12, 64}, {0, 16, 64}, {32, 12, 64}}, 72, 0};
constexpr Face LONG_GABLE_SOUTH{5, {{32, 12, -64}, {0, 16, -64}, {-32, 12, -64}, {-32, 0, -64}, {32, 0, -64}}, 72, 0};
constexpr Face LONG_ROOF_EAST{4, {{0, 16, -64}, {32, 12, -64}, {32, 12, 64}, {0, 16, 64}}, 76, CULLED};
constexpr Face LONG_ROOF_WEST{4, {{-32, 12, -64}, {0, 16, -64}, {0, 16, 64}, {-32, 12, 64}}, 75, CULLED};

}   // namespace

// The body is drawn in painter's order: ground pieces first, then the annex if it lies behind the
// body, the walls and roof from +z to −z, and both ends. Last comes the annex if it stands between
// the body and the camera. dx and dz are the building centre's offset from the camera.
void draw_hangar(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    draw_face(o, HANGAR_APRON_QUAD);
    draw_segment(o, HANGAR_TAXI_LINE[0], HANGAR_TAXI_LINE[1], 60);
    if (scenery_detail == 3) {
        draw_face(o, HANGAR_TAXI_STRIP);
    }
    draw_face(o, HANGAR_APRON_PENTAGON);
    // The two annex calls split on dz at 24, the line where the annex meets the body. At dz ≤ 24
    // the camera is on the body's side, so the annex is drawn first and the body covers it; at dz
    // > 24 it is drawn last. Exactly one call runs: dz = 24 draws it first, dz = 25 draws it last.
    if (dz <= 24) {
        draw_hangar_annex(o, dx, dz);
    }
    if (dz + 32 < 0) {
        draw_face(o, HANGAR_NORTH_WALL);
    }
    draw_face(o, HANGAR_ROOF_NORTH_LOW);
    draw_face(o, HANGAR_ROOF_NORTH_HIGH);
    if (camera_above(32)) {
        draw_face(o, HANGAR_ROOF_TOP);
    }
    draw_face(o, HANGAR_ROOF_SOUTH_HIGH);
    draw_face(o, HANGAR_ROOF_SOUTH_LOW);
    if (dz - 32 > 0) {
        draw_face(o, HANGAR_SOUTH_WALL);
    }
    // The test is strict: at dx = −48 the camera is in the east end's plane, and at dx = 48 in the
    // west end's plane. In either case that end is skipped.
    if (dx + 48 < 0) {
        draw_face(o, HANGAR_EAST_LOWER);
        draw_face(o, HANGAR_EAST_UPPER);
    }
    if (dx - 48 > 0) {
        draw_face(o, HANGAR_WEST_LOWER);
        draw_face(o, HANGAR_WEST_UPPER);
        draw_segment(o, HANGAR_DOOR_LINE[0], HANGAR_DOOR_LINE[1], 48);
    }
    if (dz - 24 > 0) {
        draw_hangar_annex(o, dx, dz);
    }
}

void draw_diagonal_hangar(int32_t x, int32_t y, int32_t z)
{
    const CameraVertex o{x, y, z};
    draw_face(o, DIAGONAL_APRON_QUAD);
    draw_face(o, DIAGONAL_APRON_PENTAGON);
    draw_face(o, DIAGONAL_TAXI_STRIP);
    draw_segment(o, DIAGONAL_TAXI_LINE[0], DIAGONAL_TAXI_LINE[1], 60);
    // The three corners are the south wall's first three. The triple product's sign says on which
    // side of that wall's plane the camera, the camera-space origin, lies. That in turn chooses
    // whether the annex, outside the wall, is drawn before or after the body.
    const bool annex_first =
        triple_product(corner(o, {11, 8, -56}), corner(o, {-56, 8, 11}), corner(o, {-56, 0, 11})) > 0.0;
    if (annex_first) {
        draw_diagonal_hangar_annex(o);
    }
    draw_face(o, DIAGONAL_WALL_NORTH);
    draw_face(o, DIAGONAL_ROOF_NORTH_LOW);
    draw_face(o, DIAGONAL_ROOF_NORTH_HIGH);
    if (camera_above(32)) {
        draw_face(o, DIAGONAL_ROOF_TOP);
    }
    draw_face(o, DIAGONAL_ROOF_SOUTH_HIGH);
    draw_face(o, DIAGONAL_ROOF_SOUTH_LOW);
    draw_face(o, DIAGONAL_WALL_SOUTH);
    if (draw_face(o, DIAGONAL_END_LOWER)) {
        draw_face(o, DIAGONAL_END_UPPER);
    }
    if (draw_face(o, DIAGONAL_DOOR_END_LOWER)) {
        draw_face(o, DIAGONAL_DOOR_END_UPPER);
        draw_segment(o, DIAGONAL_DOOR_LINE[0], DIAGONAL_DOOR_LINE[1], 48);
    }
    if (!annex_first) {
        draw_diagonal_hangar_annex(o);
    }
}

// Order: apron, base sides chosen by strict offset tests, base roof, shaft sides, culled cab
// glazing with eaves, and the pyramid roof last.
void draw_control_tower(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    draw_face(o, TOWER_APRON);
    // For example, dx = −40 gives −8, so the camera is east of the face at x 32 and the east side
    // and its door are drawn.
    if (dx + 32 < 0) {
        draw_face(o, TOWER_BASE_EAST);
        draw_face(o, TOWER_DOOR_EAST);
    }
    if (dz + 48 < 0) {
        draw_face(o, TOWER_BASE_NORTH);
    }
    if (dx - 16 > 0) {
        draw_face(o, TOWER_BASE_WEST);
        draw_face(o, TOWER_DOOR_WEST);
    }
    if (dz - 16 > 0) {
        draw_face(o, TOWER_BASE_SOUTH);
    }
    if (camera_above(12)) {
        draw_face(o, TOWER_BASE_ROOF);
    }
    if (dx + 12 < 0) {
        draw_face(o, TOWER_SHAFT_EAST);
    }
    if (dz + 12 < 0) {
        draw_face(o, TOWER_SHAFT_NORTH);
        draw_face(o, TOWER_WINDOW_NORTH);
    }
    if (dx - 12 > 0) {
        draw_face(o, TOWER_SHAFT_WEST);
    }
    if (dz - 12 > 0) {
        draw_face(o, TOWER_SHAFT_SOUTH);
        draw_face(o, TOWER_WINDOW_SOUTH);
    }
    for (const Glazing& g : TOWER_GLAZING) {
        if (draw_face(o, g.face)) {
            draw_segment(o, g.eave_from, g.eave_to, g.eave_colour);
        }
    }
    for (const Face& f : TOWER_ROOF) {
        draw_face(o, f);
    }
}

// There is no apron here. Walls and gables are chosen by strict offset tests, and the two culled
// roof slopes are drawn last.
void draw_long_building(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    if (dx + 32 < 0) {
        draw_face(o, LONG_WALL_EAST);
        draw_face(o, LONG_WINDOWS_EAST);
    }
    if (dx - 32 > 0) {
        draw_face(o, LONG_WALL_WEST);
        draw_face(o, LONG_WINDOWS_WEST);
    }
    // The gable at z 64 needs dz + 64 < 0. Its dashed line follows the eave at up 12 across the
    // full width.
    if (dz + 64 < 0) {
        draw_face(o, LONG_GABLE_NORTH);
        draw_dashed_segment(o, {-32, 12, 64}, {32, 12, 64}, 48);
    }
    if (dz - 64 > 0) {
        draw_face(o, LONG_GABLE_SOUTH);
        draw_dashed_segment(o, {32, 12, -64}, {-32, 12, -64}, 48);
    }
    draw_face(o, LONG_ROOF_EAST);
    draw_face(o, LONG_ROOF_WEST);
}
