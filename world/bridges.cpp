// The truss and pier bridges. Points are (x, y, z) feet (x east, y down so negative is up,
// z north): cell points from the cell centre at sea level, part points from the part's
// origin. Each part draws the faces on the camera's side of their planes; the bridge routine
// orders the parts by the camera's side of the bridge and its height.
#include "world/bridges.h"

#include <initializer_list>

#include "core/cockpit_state.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"
#include "world/road_vehicle.h"
#include "world/roads_rivers.h"
#include "world/site_sort.h"

namespace {

// Model point in feet; y is negative upward, so a deck 64 ft up has y −64.
struct Point3 {
    int32_t x, y, z;
};

// Headings use 65,536 units per full turn: a quarter turn is 16,384 and south wraps to −32,768.
constexpr int32_t HEADING_NORTH = 0;
constexpr int32_t HEADING_EAST = 16384;
constexpr int32_t HEADING_SOUTH = -32768;
constexpr int32_t HEADING_WEST = -16384;

// The camera is above h ft when its y is below −h, below h ft when its y is above −h.
bool camera_above(int32_t h) { return view_camera.y < -h; }
// At exactly y = −h neither camera_above nor camera_below holds, so faces guarded by either are
// skipped.
bool camera_below(int32_t h) { return view_camera.y > -h; }

// A polygon or line from points relative to an origin.
int32_t polygon(const CameraVertex& origin, std::initializer_list<Point3> points, int32_t colour, int32_t cull)
{
    // Room for six points; every call in this file passes three or four. The result of
    // model_polygon is handed back, and draw_truss_bridge_ramp tests it.
    CameraVertex v[6];
    int n = 0;
    for (const Point3& p : points) {
        v[n++] = model_vertex(origin, p.x, p.y, p.z);
    }
    return model_polygon(v, n, colour, WINDING_MEASURED, cull);
}
void line(const CameraVertex& origin, const Point3& a, const Point3& b, int32_t colour)
{
    const CameraVertex v[2] = {model_vertex(origin, a.x, a.y, a.z), model_vertex(origin, b.x, b.y, b.z)};
    model_line(v, colour, 0);
}
void line_unclipped(const CameraVertex& origin, const Point3& a, const Point3& b, int32_t colour)
{
    const CameraVertex v[2] = {model_vertex(origin, a.x, a.y, a.z), model_vertex(origin, b.x, b.y, b.z)};
    model_line_unclipped(v, colour, 0);
}

// A vehicle standing h ft up at cell point (x, z).
void vehicle(int32_t heading, int32_t x, int32_t h, int32_t z)
{
    // Positions are shifted by the cell's offset from the camera, and the height becomes the
    // vehicle's y relative to the camera. Example: camera 100 ft up (y −100), vehicle 64 ft up:
    // −64 + 100 = 36.
    model_draw_calls.vehicle(heading, cell_draw_context.offset_x + x, -h - view_camera.y,
                             cell_draw_context.offset_z + z);
}

// The cell's destroyed-object byte (its north-west corner byte), 0 outside the map.
uint8_t destroyed_byte()
{
    // Offsets below zero or past the map's end read as 0, which every caller treats as not
    // destroyed.
    const int32_t offset = destroyed_bits_offset(cell_draw_context.map_offset);
    return offset >= 0 && offset < WORLD_MAP_BYTES ? world_map[offset] : 0;
}

// --- truss bridge ---------------------------------------------------------------------------------

constexpr int32_t TRUSS_DECK_END = 576;
// Where a ramp meets the ground; from here in to the deck end the road climbs to deck height.
constexpr int32_t RAMP_FOOT = 1152;

// The truss's lines as (z, height) polylines in the plane of its origin.
constexpr int32_t TOP_CHORD[10][2] = {{-576, 64}, {-384, 128}, {-256, 192}, {-192, 320}, {-64, 256},
                                      {64, 256},  {192, 320},  {256, 192},  {384, 128},  {576, 64}};
// A zigzag between the 64 ft deck line and the upper heights; consecutive points are joined by
// lines.
constexpr int32_t WEB[15][2] = {{-448, 64},  {-384, 128}, {-320, 64}, {-256, 192}, {-192, 64},
                                {-128, 288}, {-64, 64},   {0, 256},   {64, 64},    {128, 288},
                                {192, 64},   {256, 192},  {320, 64},  {384, 128},  {448, 64}};

// The deck vehicles, while both are on the deck and the seeker page is not drawing.
void truss_deck_traffic()
{
    // Only the forward offset is tested; the backward vehicle is drawn whenever the forward one
    // lies within the deck's z range −576 to 576, both at 64 ft.
    const int32_t f = traffic_offsets.forward, b = traffic_offsets.backward;
    if (f >= -TRUSS_DECK_END && f <= TRUSS_DECK_END && !ddi_viewport_active) {
        vehicle(HEADING_NORTH, 16, 64, f);
        vehicle(HEADING_SOUTH, -16, 64, b);
    }
}

// The two vehicles waiting at the ends of a broken deck.
void truss_waiting_vehicles()
{
    // The waiting vehicles stand at z ±586, 10 ft past each deck end; they share the
    // forward-offset test of the moving traffic but ignore the viewport flag.
    const int32_t f = traffic_offsets.forward;
    if (f >= -TRUSS_DECK_END && f <= TRUSS_DECK_END) {
        vehicle(HEADING_NORTH, 0, 64, -586);
        vehicle(HEADING_SOUTH, 0, 64, 586);
    }
}

void truss_part_deck(int32_t z)
{
    // The part's camera-space origin plus its world offset from the camera; the offset drives the
    // part's side tests.
    const CameraVertex o = site_point(0, 0, z);
    draw_truss_bridge_deck_piece(o.x, o.y, o.z, cell_draw_context.offset_x, cell_draw_context.offset_z + z);
}
void truss_part_post(int32_t x, int32_t z)
{
    const CameraVertex o = site_point(x, 0, z);
    draw_truss_bridge_span_block(o.x, o.y, o.z, cell_draw_context.offset_x + x, cell_draw_context.offset_z + z);
}
void truss_with_posts(int32_t x)
{
    const CameraVertex o = site_point(x, 0, 0);
    draw_truss_bridge_truss(o.x, o.y, o.z);
    truss_part_post(x, -192);
    truss_part_post(x, 192);
}
void truss_deck_pieces()
{
    // Three pieces each 384 ft long, centred at −384, 0 and 384, cover the deck from −576 to 576.
    truss_part_deck(-384);
    truss_part_deck(0);
    truss_part_deck(384);
}

// The vehicle a truss ramp carries: forward heading north at x 16, backward heading south at
// x −16; on a slope it stands (1,152 − |z|) / 9 ft up.
void truss_ramp_vehicle(int32_t end)
{
    if (ddi_viewport_active) {
        return;
    }
    const int32_t f = traffic_offsets.forward, b = traffic_offsets.backward;
    // Example: z = 864 gives (1,152 − 864) / 9 = 32 ft, half the 64 ft deck height; integer
    // division truncates.
    auto on_slope = [](int32_t z) { return (RAMP_FOOT - (z < 0 ? -z : z)) / 9; };
    // End 1 is built on +z and end 2 on −z, so the ramp on the forward vehicle's side draws it and
    // the other ramp draws the backward vehicle, whose own offset sets its height. Within the deck
    // range no branch matches and neither ramp draws a vehicle.
    if (f > -RAMP_FOOT && f < -TRUSS_DECK_END) {
        if (end == 2) vehicle(HEADING_NORTH, 16, on_slope(f), f);
        else vehicle(HEADING_SOUTH, -16, on_slope(b), b);
    } else if (f > TRUSS_DECK_END && f < RAMP_FOOT) {
        if (end == 1) vehicle(HEADING_NORTH, 16, on_slope(f), f);
        else vehicle(HEADING_SOUTH, -16, on_slope(b), b);
    } else if (f <= -RAMP_FOOT) {
        // Past the ramp foot the vehicle stands on the flat road at height 0.
        if (end == 2) vehicle(HEADING_NORTH, 16, 0, f);
        else vehicle(HEADING_SOUTH, -16, 0, b);
    } else if (f >= RAMP_FOOT) {
        if (end == 1) vehicle(HEADING_NORTH, 16, 0, f);
        else vehicle(HEADING_SOUTH, -16, 0, b);
    }
}

// --- pier bridge ----------------------------------------------------------------------------------

constexpr int32_t PIER_DECK_END = 640;
constexpr int32_t PIER_DECK_HEIGHT = 48;

void pier_traffic(bool broken)
{
    const int32_t f = traffic_offsets.forward, b = traffic_offsets.backward;
    // Both the broken and the intact case need the forward offset on the deck, x −640 to 640.
    if (f < -PIER_DECK_END || f > PIER_DECK_END) {
        return;
    }
    if (broken) {
        // Waiting vehicles stand at x ±650, 10 ft past each deck end, whatever the viewport flag.
        vehicle(HEADING_EAST, -650, PIER_DECK_HEIGHT, 0);
        vehicle(HEADING_WEST, 650, PIER_DECK_HEIGHT, 0);
    } else if (!ddi_viewport_active) {
        vehicle(HEADING_EAST, f, PIER_DECK_HEIGHT, -16);
        vehicle(HEADING_WEST, b, PIER_DECK_HEIGHT, 16);
    }
}

// Forward heading east at z −16, backward heading west at z 16; on a slope a vehicle stands
// (1,152 − |x|) × 3 / 32 ft up.
void pier_ramp_vehicle(int32_t end)
{
    if (ddi_viewport_active) {
        return;
    }
    const int32_t f = traffic_offsets.forward, b = traffic_offsets.backward;
    // Example: x = 896 gives (1,152 − 896) × 3 / 32 = 24 ft, half the 48 ft deck height;
    // multiplying before dividing keeps the fraction.
    auto on_slope = [](int32_t x) { return (RAMP_FOOT - (x < 0 ? -x : x)) * 3 / 32; };
    // End 4 is built on −x and end 3 is it turned round, so end 4 draws the forward vehicle on the
    // −x side and end 3 on the +x side, the other end drawing the backward one.
    if (f > -RAMP_FOOT && f < -PIER_DECK_END) {
        if (end == 4) vehicle(HEADING_EAST, f, on_slope(f), -16);
        else vehicle(HEADING_WEST, b, on_slope(b), 16);
    } else if (f > PIER_DECK_END && f < RAMP_FOOT) {
        if (end == 3) vehicle(HEADING_EAST, f, on_slope(f), -16);
        else vehicle(HEADING_WEST, b, on_slope(b), 16);
    } else if (f <= -RAMP_FOOT) {
        if (end == 4) vehicle(HEADING_EAST, f, 0, -16);
        else vehicle(HEADING_WEST, b, 0, 16);
    } else if (f >= RAMP_FOOT) {
        if (end == 3) vehicle(HEADING_EAST, f, 0, -16);
        else vehicle(HEADING_WEST, b, 0, 16);
    }
}

void pier_part_span(int32_t x)
{
    const CameraVertex o = site_point(x, 0, 0);
    // Each arch spans x −160 to 160 about its origin, so arches at ±160 and ±480 cover the deck
    // from −640 to 640.
    draw_pier_bridge_arch(o.x, o.y, o.z, cell_draw_context.offset_x + x, cell_draw_context.offset_z);
}
void pier_part_pier(int32_t x)
{
    const CameraVertex o = site_point(x, 0, 0);
    draw_pier_bridge_pier(o.x, o.y, o.z, cell_draw_context.offset_x + x, cell_draw_context.offset_z);
}

}   // namespace

// --- truss bridge parts ---------------------------------------------------------------------------

void draw_truss_bridge_deck_piece(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    // dx is the piece minus the camera, so dx + 32 < 0 means the camera lies more than 32 ft east
    // of the centre and sees the east face; for example dx = −40 draws it.
    if (dx + 32 < 0) {
        polygon(o, {{32, -64, -192}, {32, -56, -192}, {32, -56, 192}, {32, -64, 192}}, 50, 0);
    }
    if (dx - 32 > 0) {
        polygon(o, {{-32, -64, -192}, {-32, -56, -192}, {-32, -56, 192}, {-32, -64, 192}}, 50, 0);
    }
    // The slab is 8 ft thick, top at 64 ft and underside at 56 ft; from between those heights
    // neither is drawn.
    if (camera_above(64)) {
        polygon(o, {{32, -64, -192}, {-32, -64, -192}, {-32, -64, 192}, {32, -64, 192}}, 50, 0);
        line(o, {32, -64, -192}, {32, -64, 192}, 52);
        line(o, {-32, -64, -192}, {-32, -64, 192}, 52);
    }
    if (camera_below(56)) {
        polygon(o, {{32, -56, -192}, {-32, -56, -192}, {-32, -56, 192}, {32, -56, 192}}, 45, 0);
    }
}

void draw_truss_bridge_span_block(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    // The post is 8 ft square and 328 ft tall; its top shows only from above that height.
    if (camera_above(328)) {
        polygon(o, {{4, -328, -4}, {-4, -328, -4}, {-4, -328, 4}, {4, -328, 4}}, 52, 0);
    }
    // A wall is drawn only when the camera is past its plane, so at most two of the four walls
    // appear.
    if (dx + 4 < 0) polygon(o, {{4, 0, -4}, {4, -328, -4}, {4, -328, 4}, {4, 0, 4}}, 51, 0);
    if (dx - 4 > 0) polygon(o, {{-4, 0, 4}, {-4, -328, 4}, {-4, -328, -4}, {-4, 0, -4}}, 51, 0);
    if (dz - 4 > 0) polygon(o, {{-4, 0, -4}, {-4, -328, -4}, {4, -328, -4}, {4, 0, -4}}, 49, 0);
    if (dz + 4 < 0) polygon(o, {{4, 0, 4}, {4, -328, 4}, {-4, -328, 4}, {-4, 0, 4}}, 49, 0);
}

void draw_truss_bridge_truss(int32_t x, int32_t y, int32_t z)
{
    const CameraVertex o{x, y, z};
    // Ten chord points give nine segments and fifteen web points fourteen, all in the origin's x
    // plane, so no side test is made.
    for (int i = 0; i + 1 < 10; ++i) {
        line_unclipped(o, {0, -TOP_CHORD[i][1], TOP_CHORD[i][0]}, {0, -TOP_CHORD[i + 1][1], TOP_CHORD[i + 1][0]}, 54);
    }
    for (int i = 0; i + 1 < 15; ++i) {
        line_unclipped(o, {0, -WEB[i][1], WEB[i][0]}, {0, -WEB[i + 1][1], WEB[i + 1][0]}, 54);
    }
}

void draw_truss_bridge_ramp(int32_t end)
{
    // End 2 is end 1 turned half round about the cell centre.
    const int32_t s = end == 2 ? -1 : 1;
    // Built at the cell centre: flat road from z 4,096 to 1,152, a slope rising to 64 ft at 576,
    // then the abutment faces.
    const CameraVertex o = cell_origin_vertex();
    auto p = [s](int32_t x, int32_t y, int32_t z) { return Point3{s * x, y, s * z}; };
    polygon(o, {p(32, 0, 4096), p(-32, 0, 4096), p(-32, 0, 1152), p(32, 0, 1152)}, 50, 0);
    line(o, p(-32, 0, 4096), p(32, 0, 1152), 50);
    // The slope's edge lines are drawn only when model_polygon returns 1 for the slope.
    if (polygon(o, {p(32, 0, 1152), p(-32, 0, 1152), p(-32, -64, 576), p(32, -64, 576)}, 50, 0) == 1) {
        line(o, p(32, 0, 1152), p(32, -64, 576), 52);
        line(o, p(-32, 0, 1152), p(-32, -64, 576), 52);
    }
    // The vehicle goes after the road surfaces and before the abutment faces, so those faces paint
    // over it.
    truss_ramp_vehicle(end);
    // The 16 ft wall from the deck end down to ground at z 560, then four triangles flaring out to
    // x ±96, all passing cull 1.
    polygon(o, {p(32, -64, 576), p(-32, -64, 576), p(-32, 0, 560), p(32, 0, 560)}, 49, 1);
    polygon(o, {p(-32, -64, 576), p(-96, 0, 608), p(-32, 0, 560)}, 29, 1);
    polygon(o, {p(-96, 0, 608), p(-32, -64, 576), p(-32, 0, 1152)}, 29, 1);
    polygon(o, {p(32, -64, 576), p(32, 0, 560), p(96, 0, 608)}, 29, 1);
    polygon(o, {p(32, 0, 1152), p(32, -64, 576), p(96, 0, 608)}, 29, 1);
}

void draw_truss_bridge()
{
    // Traffic offsets are refreshed before any vehicle is placed, and the river cell goes first so
    // the bridge paints over it.
    update_traffic_offsets();
    draw_river_cell('D');
    const int32_t cx = cell_draw_context.offset_x, cz = cell_draw_context.offset_z;
    // offset_z is the cell minus the camera, so beyond_north_end means the camera is more than 576
    // ft north of the centre; the far ramp 2 is drawn now and the near ramp 1 at the end. Between
    // the deck ends both ramps come first.
    const bool beyond_north_end = cz + TRUSS_DECK_END < 0;
    const bool beyond_south_end = cz - TRUSS_DECK_END > 0;
    if (beyond_north_end) {
        draw_truss_bridge_ramp(2);
    } else if (beyond_south_end) {
        draw_truss_bridge_ramp(1);
    } else {
        draw_truss_bridge_ramp(1);
        draw_truss_bridge_ramp(2);
    }
    const bool below_deck = camera_below(64);
    // Only the value 1 gives the broken layout of one post and the north deck piece; other values
    // draw the intact bridge. Vehicles go before the deck when the camera is below it, so the deck
    // covers them.
    if (destroyed_byte() == 1) {
        truss_part_post(-32, 192);
        if (below_deck) truss_waiting_vehicles();
        truss_part_deck(384);
        if (!below_deck) truss_waiting_vehicles();
    } else {
        auto middle = [&] {
            if (below_deck) truss_deck_traffic();
            truss_deck_pieces();
            if (!below_deck) truss_deck_traffic();
        };
        // The truss farther from the camera is drawn first. Example: cx = −100 puts the camera 100
        // ft east, so the west truss at −32 is drawn, then the deck, then the east truss.
        if (cx + 64 < 0) {   // camera east of the bridge
            truss_with_posts(-32);
            middle();
            truss_with_posts(32);
        } else if (cx - 64 > 0) {   // camera west of it
            truss_with_posts(32);
            middle();
            truss_with_posts(-32);
        } else {
            // Within 64 ft of the centre line both trusses are drawn before the deck and its
            // traffic.
            truss_with_posts(32);
            truss_with_posts(-32);
            middle();
        }
    }
    if (beyond_north_end) {
        draw_truss_bridge_ramp(1);
    } else if (beyond_south_end) {
        draw_truss_bridge_ramp(2);
    }
}

// --- pier bridge parts ----------------------------------------------------------------------------

void draw_pier_bridge_arch(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    // Deck top at 48 ft, with raised kerb strips at 52 ft on each side between z ±32 and ±36.
    if (camera_above(48)) {
        polygon(o, {{-160, -48, 32}, {160, -48, 32}, {160, -48, -32}, {-160, -48, -32}}, 50, 0);
        line(o, {-160, -48, 32}, {160, -48, -32}, 50);
    }
    if (camera_above(52)) {
        polygon(o, {{-160, -52, 36}, {160, -52, 36}, {160, -52, 32}, {-160, -52, 32}}, 52, 0);
        polygon(o, {{-160, -52, -32}, {160, -52, -32}, {160, -52, -36}, {-160, -52, -36}}, 52, 0);
    }
    // Outer kerb faces at z ±36 show when the camera is beyond them; inner faces at z ±32 show
    // when the camera is on the deck's side of them.
    if (dz + 36 < 0) polygon(o, {{-160, -40, 36}, {160, -40, 36}, {160, -52, 36}, {-160, -52, 36}}, 51, 0);
    if (dz + 32 > 0) polygon(o, {{-160, -48, 32}, {160, -48, 32}, {160, -52, 32}, {-160, -52, 32}}, 51, 0);
    if (dz - 32 < 0) polygon(o, {{-160, -48, -32}, {160, -48, -32}, {160, -52, -32}, {-160, -52, -32}}, 51, 0);
    if (dz - 36 > 0) polygon(o, {{-160, -40, -36}, {160, -40, -36}, {160, -52, -36}, {-160, -52, -36}}, 51, 0);
    if (camera_below(40)) {
        polygon(o, {{-160, -40, 36}, {160, -40, 36}, {160, -40, -36}, {-160, -40, -36}}, 45, 0);
    }
}

void draw_pier_bridge_pier(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    // The pier is 8 ft thick in x; its side walls widen from 32 ft across below 16 ft up to 64 ft
    // at the 40 ft top.
    if (dx - 4 > 0) {
        polygon(o, {{-4, -40, -32}, {-4, -40, 32}, {-4, -16, 16}, {-4, -16, -16}}, 48, 0);
        polygon(o, {{-4, -16, -16}, {-4, -16, 16}, {-4, 0, 16}, {-4, 0, -16}}, 48, 0);
    }
    if (dx + 4 < 0) {
        polygon(o, {{4, -40, -32}, {4, -40, 32}, {4, -16, 16}, {4, -16, -16}}, 48, 0);
        polygon(o, {{4, -16, -16}, {4, -16, 16}, {4, 0, 16}, {4, 0, -16}}, 48, 0);
    }
    // The sloping end faces are always submitted with cull 1; the vertical end faces below 16 ft
    // use the camera's z side.
    polygon(o, {{-4, -40, -32}, {-4, -16, -16}, {4, -16, -16}, {4, -40, -32}}, 47, 1);
    if (dz - 16 > 0) polygon(o, {{-4, 0, -16}, {-4, -16, -16}, {4, -16, -16}, {4, 0, -16}}, 49, 0);
    polygon(o, {{4, -40, 32}, {4, -16, 16}, {-4, -16, 16}, {-4, -40, 32}}, 47, 1);
    if (dz + 16 < 0) polygon(o, {{4, 0, 16}, {4, -16, 16}, {-4, -16, 16}, {-4, 0, 16}}, 49, 0);
}

void draw_pier_bridge_deck(int32_t end)
{
    // End 3 is end 4 turned half round about the cell centre, side tests included: the camera
    // position is taken in the ramp's own (possibly turned) frame.
    const int32_t s = end == 3 ? -1 : 1;
    const CameraVertex o = cell_origin_vertex();
    auto p = [s](int32_t x, int32_t y, int32_t z) { return Point3{s * x, y, s * z}; };
    // The offset is the cell minus the camera, so negating it, and flipping for end 3, gives the
    // camera's position in the ramp's frame. Example: end 3 with offset_x = −2,000 gives camera_x
    // = −2,000, past the foot at −1,152, so the foot end caps are drawn.
    const int32_t camera_x = -s * cell_draw_context.offset_x;
    const int32_t camera_z = -s * cell_draw_context.offset_z;
    // Flat road from x −4,096 to −1,152, then a slope rising to the 48 ft deck at −640.
    polygon(o, {p(-4096, 0, 32), p(-4096, 0, -32), p(-1152, 0, -32), p(-1152, 0, 32)}, 50, 0);
    line(o, p(-4096, 0, -32), p(-1152, 0, 32), 50);
    polygon(o, {p(-1152, 0, 32), p(-1152, 0, -32), p(-640, -48, -32), p(-640, -48, 32)}, 50, 1);
    line(o, p(-1152, 0, 32), p(-640, -48, -32), 50);
    // The kerb sides along the slope use the arch's tests: outer faces past z ±36, inner faces
    // from the deck's side of z ±32.
    if (camera_z > 36) {
        polygon(o, {p(-640, -52, 36), p(-640, -40, 36), p(-1152, 0, 36), p(-1152, -4, 36)}, 51, 0);
    }
    polygon(o, {p(-640, -52, 32), p(-640, -52, 36), p(-1152, -4, 36), p(-1152, -4, 32)}, 52, 1);
    if (camera_z < 32) {
        polygon(o, {p(-1152, -4, 32), p(-1152, 0, 32), p(-640, -48, 32), p(-640, -52, 32)}, 51, 0);
    }
    if (camera_z > -32) {
        polygon(o, {p(-640, -52, -32), p(-640, -48, -32), p(-1152, 0, -32), p(-1152, -4, -32)}, 51, 0);
    }
    polygon(o, {p(-640, -52, -36), p(-640, -52, -32), p(-1152, -4, -32), p(-1152, -4, -36)}, 52, 1);
    if (camera_z < -36) {
        polygon(o, {p(-1152, -4, -36), p(-1152, 0, -36), p(-640, -40, -36), p(-640, -52, -36)}, 51, 0);
    }
    // Slope underside, always submitted with cull 1.
    polygon(o, {p(-1152, 0, -36), p(-1152, 0, 36), p(-640, -40, 36), p(-640, -40, -36)}, 45, 1);
    if (camera_x < -1152) {
        polygon(o, {p(-1152, 0, 32), p(-1152, -4, 32), p(-1152, -4, 36), p(-1152, 0, 36)}, 49, 0);
        polygon(o, {p(-1152, 0, -36), p(-1152, -4, -36), p(-1152, -4, -32), p(-1152, 0, -32)}, 49, 0);
    }
    // The vehicle comes after every ramp face, so it paints over them.
    pier_ramp_vehicle(end);
}

void draw_pier_bridge()
{
    update_traffic_offsets();
    draw_river_cell('C');
    // Any nonzero byte breaks this bridge, whereas the truss bridge tests for 1.
    const bool broken = destroyed_byte() != 0;
    // Far to near: from +x to −x when the view looks toward +x.
    const bool looking_east = view_vector_table.z[VIEW_ENTRY_CELL_X] >= 0;
    // The far ramp is drawn first and the near ramp last.
    const int32_t far_ramp = looking_east ? 3 : 4;
    const int32_t near_ramp = looking_east ? 4 : 3;
    const int32_t sign = looking_east ? 1 : -1;
    auto piers = [&] {
        // Piers stand every 320 ft from −640 to 640; sign reverses the list so the far one comes
        // first.
        for (const int32_t x : {640, 320, 0, -320, -640}) pier_part_pier(sign * x);
    };
    auto spans = [&] {
        for (const int32_t x : {480, 160, -160, -480}) {
            // When broken only one span stays: sign * x == 480 picks the span at world x 480
            // whichever way the view looks.
            if (!broken || sign * x == 480) pier_part_span(sign * x);
        }
    };
    draw_pier_bridge_deck(far_ramp);
    // From above the 40 ft underside, piers and spans go before the traffic; from below the order
    // reverses so the piers paint last.
    if (camera_above(40)) {
        piers();
        spans();
        pier_traffic(broken);
    } else {
        pier_traffic(broken);
        spans();
        piers();
    }
    draw_pier_bridge_deck(near_ramp);
}
