// The storage compound 'T'. Site points are (x, z) feet from the cell centre at height 0; a
// member's own points are feet from its ground centre (x east, y down, z north).
#include "world/compound_site.h"

#include <iterator>

#include "core/mission_file.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"
#include "world/site_sort.h"

namespace {

// Palette indices for the site's ground steps. COLOUR_LIGHT is an int32_t because it goes to
// model_draw_calls.set_color rather than into a GroundStep.
constexpr uint8_t COLOUR_PAD = 45;
constexpr uint8_t COLOUR_ROAD = 50;
constexpr uint8_t COLOUR_MARK = 15;
constexpr uint8_t COLOUR_PIPE = 62;
constexpr int32_t COLOUR_LIGHT = 114;

// One pipeline leg is one ground line in the pipe colour from a to b. Each bend in SITE_T_GROUND
// is two legs that share an end point, such as (−656, 80).
constexpr GroundStep pipe(SitePoint a, SitePoint b) { return ground_line(COLOUR_PIPE, a, b); }
// A three-corner marking polygon. The count of 3 means only a, b and c are used, and the three
// empty slots are left out.
constexpr GroundStep triangle(SitePoint a, SitePoint b, SitePoint c)
{
    return GroundStep{GROUND_POLYGON, COLOUR_MARK, 3, {a, b, c, {}, {}, {}}};
}

// Pads, access road, marks, pipelines (each leg a line) and the road's north edge.
constexpr GroundStep SITE_T_GROUND[] = {
    {GROUND_POLYGON, COLOUR_PAD, 5, {{-1024, 0}, {-928, -96}, {-800, -96}, {-688, 16}, {-1024, 768}, {}}},
    {GROUND_POLYGON, COLOUR_PAD, 6, {{-688, 16}, {-1024, 768}, {-928, 864}, {-768, 864}, {-608, 160}, {-608, 96}}},
    {GROUND_POLYGON, COLOUR_PAD, 6, {{-768, 864}, {-608, 160}, {-416, 160}, {-320, 256}, {-320, 736}, {-448, 800}}},
    {GROUND_POLYGON, COLOUR_PAD, 6, {{-768, 864}, {-448, 800}, {-448, 1024}, {-544, 1120}, {-672, 1120}, {-768, 1024}}},
    {GROUND_POLYGON, COLOUR_PAD, 5, {{-688, 16}, {-608, 96}, {-544, 32}, {-512, -32}, {-576, -96}, {}}},
    ground_quad(COLOUR_ROAD, {-512, -32}, {-544, 32}, {4096, 32}, {4096, -32}),
    triangle({-352, 448}, {-352, 512}, {-416, 480}),
    triangle({-736, 192}, {-736, 256}, {-800, 224}),
    triangle({-736, 512}, {-736, 576}, {-800, 544}),
    triangle({-544, 480}, {-608, 448}, {-608, 512}),
    triangle({-928, 224}, {-992, 192}, {-992, 256}),
    triangle({-928, 544}, {-992, 512}, {-992, 576}),
    triangle({-656, 800}, {-704, 752}, {-736, 832}),
    pipe({-560, -16}, {-656, 80}),
    pipe({-656, 80}, {-656, 288}),
    pipe({-656, 288}, {-608, 320}),
    pipe({-568, -24}, {-664, 72}),
    pipe({-664, 72}, {-664, 608}),
    pipe({-664, 608}, {-608, 640}),
    pipe({-576, -32}, {-672, 64}),
    pipe({-672, 64}, {-672, 704}),
    pipe({-672, 704}, {-608, 832}),
    pipe({-584, -40}, {-680, 56}),
    pipe({-680, 56}, {-680, 672}),
    pipe({-680, 672}, {-736, 704}),
    pipe({-592, -48}, {-688, 48}),
    pipe({-688, 48}, {-688, 352}),
    pipe({-688, 352}, {-736, 384}),
    pipe({-600, -56}, {-696, 40}),
    pipe({-696, 40}, {-744, 64}),
    ground_line_unclipped(COLOUR_ROAD, {-544, 32}, {4096, 32}),
};

// The pad corners that carry lights.
constexpr SitePoint LIGHTS[17] = {
    {-1024, 0},  {-928, -96},  {-800, -96},  {-688, 16},   {-1024, 768}, {-928, 864},
    {-768, 864}, {-608, 160},  {-608, 96},   {-416, 160},  {-320, 256},  {-320, 736},
    {-448, 800}, {-448, 1024}, {-544, 1120}, {-672, 1120}, {-768, 1024},
};

// The two buildings' looks differ only in the eighth entry of their table (4 against 3); every
// other value is shared.
constexpr BuildingLook BUILDING_7 = {1, 0, 2, {0, 0, 2, 1, 1, 2, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1}};
constexpr BuildingLook BUILDING_8 = {1, 0, 2, {0, 0, 2, 1, 1, 2, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1}};

// Ten members: six tanks, the shed at the road's west end, the two buildings just north of the
// road (z = 112 against the road's −32..32) and a tree at (0, 1024). draw_site_t sorts them into
// slots before drawing.
constexpr SiteMember SITE_T_MEMBERS[] = {
    site_member(MEMBER_STORAGE_TANK, -864, 64),
    site_member(MEMBER_STORAGE_TANK, -864, 384),
    site_member(MEMBER_STORAGE_TANK, -864, 704),
    site_member(MEMBER_STORAGE_TANK, -608, 960),
    site_member(MEMBER_STORAGE_TANK, -480, 640),
    site_member(MEMBER_STORAGE_TANK, -480, 320),
    site_member(MEMBER_LOW_STRUCTURE, -560, -48),
    site_member(MEMBER_PARAMETRIC_BUILDING, -208, 112, 0, &BUILDING_7),
    site_member(MEMBER_PARAMETRIC_BUILDING, -80, 112, 0, &BUILDING_8),
    site_member(MEMBER_TREE, 0, 1024),
};
constexpr int32_t SITE_T_MEMBER_COUNT = static_cast<int32_t>(std::size(SITE_T_MEMBERS));
// The sort table holds SITE_SORT_ENTRIES entries, so adding members past that count stops the
// build here.
static_assert(SITE_T_MEMBER_COUNT <= SITE_SORT_ENTRIES);

// --- storage tank --------------------------------------------------------------------------------

constexpr int32_t TANK_HEIGHT = 48;
// y points down, so the rail at −56 sits 8 ft above the tank top at −48.
constexpr int32_t RAILING_HEIGHT = 56;
// Twelve corners in order round the rim, spanning −128..128 on both axes. Consecutive entries make
// the rail's segments, and entry 11 joins back to entry 0.
constexpr SitePoint RIM[12] = {{-128, -32}, {-128, 32}, {-96, 96}, {-32, 128}, {32, 128},   {96, 96},
                               {128, 32},   {128, -32}, {96, -96}, {32, -128}, {-32, -128}, {-96, -96}};

// Camera-space ground centre of the tank being drawn. draw_storage_tank sets it first, and
// tank_point, the frame and the roof pieces all read it.
CameraVertex tank_origin;

CameraVertex tank_point(int32_t x, int32_t y, int32_t z) { return model_vertex(tank_origin, x, y, z); }

// The railing: a post at each rim corner, then the rail joining the post tops.
void draw_storage_tank_frame()
{
    CameraVertex v[2];
    // Each post runs up from the rim at the tank top (−48) to the rail height (−56).
    for (const SitePoint& c : RIM) {
        v[0] = tank_point(c.x, -TANK_HEIGHT, c.z);
        v[1] = tank_point(c.x, -RAILING_HEIGHT, c.z);
        model_line_unclipped(v, 53, 0);
    }
    // The modulo wraps i = 11 round to RIM[0], which closes the twelfth rail segment.
    for (int i = 0; i < 12; ++i) {
        const SitePoint& a = RIM[i];
        const SitePoint& b = RIM[(i + 1) % 12];
        v[0] = tank_point(a.x, -RAILING_HEIGHT, a.z);
        v[1] = tank_point(b.x, -RAILING_HEIGHT, b.z);
        model_line_unclipped(v, 53, 0);
    }
}

// Walls facing a compass axis are tested against the camera offset in draw_storage_tank. The eight
// diagonal walls carry FACET_CULLED and go to model_polygon with last argument 1 instead.
enum FacetTest : uint8_t { FACET_CULLED, FACET_WEST, FACET_NORTH, FACET_EAST, FACET_SOUTH };
struct Facet {
    FacetTest test;
    uint8_t colour;
    int32_t p[4][3];
};
// Twelve walls from y = 0 up to −48, one per rim edge in RIM's order. Opposite walls share a
// colour: 49 west and east, 52 north and south, 50 and 51 alternating on the diagonals.
constexpr Facet FACETS[12] = {
    {FACET_WEST, 49, {{-128, 0, -32}, {-128, -48, -32}, {-128, -48, 32}, {-128, 0, 32}}},
    {FACET_CULLED, 50, {{-96, -48, 96}, {-96, 0, 96}, {-128, 0, 32}, {-128, -48, 32}}},
    {FACET_CULLED, 51, {{-96, 0, 96}, {-96, -48, 96}, {-32, -48, 128}, {-32, 0, 128}}},
    {FACET_NORTH, 52, {{32, -48, 128}, {32, 0, 128}, {-32, 0, 128}, {-32, -48, 128}}},
    {FACET_CULLED, 51, {{32, 0, 128}, {32, -48, 128}, {96, -48, 96}, {96, 0, 96}}},
    {FACET_CULLED, 50, {{128, -48, 32}, {128, 0, 32}, {96, 0, 96}, {96, -48, 96}}},
    {FACET_EAST, 49, {{128, 0, 32}, {128, -48, 32}, {128, -48, -32}, {128, 0, -32}}},
    {FACET_CULLED, 50, {{96, -48, -96}, {96, 0, -96}, {128, 0, -32}, {128, -48, -32}}},
    {FACET_CULLED, 51, {{96, 0, -96}, {96, -48, -96}, {32, -48, -128}, {32, 0, -128}}},
    {FACET_SOUTH, 52, {{-32, -48, -128}, {-32, 0, -128}, {32, 0, -128}, {32, -48, -128}}},
    {FACET_CULLED, 51, {{-32, 0, -128}, {-32, -48, -128}, {-96, -48, -96}, {-96, 0, -96}}},
    {FACET_CULLED, 50, {{-128, -48, -32}, {-128, 0, -32}, {-96, 0, -96}, {-96, -48, -96}}},
};

// The roof in three pieces, (x, z) at the rim height.
constexpr SitePoint ROOF_WEST[6] = {{-128, -32}, {-128, 32}, {-96, 96}, {-32, 128}, {-32, -128}, {-96, -96}};
// The rim's twelve corners are split into three pieces of at most six corners, because
// tank_roof_piece fills a six-vertex buffer. The middle strip spans x −32..32 and the full depth.
constexpr SitePoint ROOF_MIDDLE[4] = {{-32, 128}, {32, 128}, {32, -128}, {-32, -128}};
constexpr SitePoint ROOF_EAST[6] = {{32, 128}, {96, 96}, {128, 32}, {128, -32}, {96, -96}, {32, -128}};

// Projects n corners at roof height and fills them in colour 68. n must not exceed 6, the size of
// v.
void tank_roof_piece(const SitePoint* corners, int n)
{
    CameraVertex v[6];
    for (int i = 0; i < n; ++i) {
        v[i] = tank_point(corners[i].x, -TANK_HEIGHT, corners[i].z);
    }
    model_polygon(v, n, 68, WINDING_MEASURED, 0);
}

}   // namespace

void draw_storage_tank(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    // This must come first, because every tank_point call below reads this origin.
    tank_origin = CameraVertex{x, y, z};
    // Site points stand at height 0 and y points down, so the roof is drawn only when the camera
    // is higher than the 48-ft roof.
    if (view_camera.y < -TANK_HEIGHT) {
        tank_roof_piece(ROOF_WEST, 6);
        tank_roof_piece(ROOF_MIDDLE, 4);
        tank_roof_piece(ROOF_EAST, 6);
    }
    draw_storage_tank_frame();
    for (const Facet& f : FACETS) {
        bool show = true;
        switch (f.test) {
        case FACET_CULLED: break;
        // A wall shows only when the camera is outside its plane. For the west wall at x = −128, a
        // camera 200 ft west gives dx = 200 and 200 − 128 = 72 > 0, so the wall is drawn. At 100
        // ft west the result is −28 and the wall is skipped.
        case FACET_WEST: show = dx - 128 > 0; break;
        // The north wall is at z = +128, so it needs dz < −128, meaning the camera is more than
        // 128 ft north of the centre.
        case FACET_NORTH: show = dz + 128 < 0; break;
        case FACET_EAST: show = dx + 128 < 0; break;
        case FACET_SOUTH: show = dz - 128 > 0; break;
        }
        if (!show) {
            continue;
        }
        CameraVertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = tank_point(f.p[i][0], f.p[i][1], f.p[i][2]);
        }
        // Tested walls have already passed their test and go with 0. The diagonals leave their
        // visibility to model_polygon with 1.
        model_polygon(v, 4, f.colour, WINDING_MEASURED, f.test == FACET_CULLED ? 1 : 0);
    }
}

void draw_low_structure(int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    const CameraVertex o{x, y, z};
    // One ground line along the shed's north-west edge, from (−48, −16) to (16, 48) in (x, z).
    const CameraVertex base[2] = {model_vertex(o, -48, 0, -16), model_vertex(o, 16, 0, 48)};
    model_line_unclipped(base, 62, 0);
    // The roof is a 45°-turned rectangle at y = −16. Unlike the tank roof, it is drawn at any
    // camera height.
    const CameraVertex top[4] = {model_vertex(o, -48, -16, -16), model_vertex(o, 16, -16, 48),
                                 model_vertex(o, 48, -16, 16), model_vertex(o, -16, -16, -48)};
    model_polygon(top, 4, 75, WINDING_MEASURED, 0);
    const int32_t sides[4][4][3] = {
        {{-48, 0, -16}, {-48, -16, -16}, {16, -16, 48}, {16, 0, 48}},
        {{48, -16, 16}, {48, 0, 16}, {16, 0, 48}, {16, -16, 48}},
        {{48, 0, 16}, {48, -16, 16}, {-16, -16, -48}, {-16, 0, -48}},
        {{-16, 0, -48}, {-16, -16, -48}, {-48, -16, -16}, {-48, 0, -16}},
    };
    // Opposite walls share a colour. All four go to model_polygon with last argument 1 and are not
    // chosen here, so dx and dz play no part.
    const int32_t colours[4] = {71, 72, 71, 72};
    for (int s = 0; s < 4; ++s) {
        CameraVertex v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = model_vertex(o, sides[s][i][0], sides[s][i][1], sides[s][i][2]);
        }
        model_polygon(v, 4, colours[s], WINDING_MEASURED, 1);
    }
}

// Draws whatever sort_site_members placed in `slot`, so it holds only after draw_site_t has sorted
// SITE_T_MEMBERS.
void draw_site_t_member(int32_t slot) { draw_site_slot(slot, SITE_T_MEMBERS, SITE_T_MEMBER_COUNT); }

void draw_site_t()
{
    // The ground goes first (pads, road, marks and pipelines), then the lights, then the sorted
    // members over them.
    draw_site_ground(SITE_T_GROUND, static_cast<int32_t>(std::size(SITE_T_GROUND)));
    // Pad-corner lights at dawn, dusk and night; the kit clips them, not the view rows.
    if (time_of_day == 1 || time_of_day == 5 || time_of_day == 6) {
        model_draw_calls.set_color(COLOUR_LIGHT);
        for (const SitePoint& p : LIGHTS) {
            model_light_point(site_point(p.x, 0, p.z));
        }
    }
    // The sort must run before the slot loop, since draw_site_t_member reads its result. Slots 0
    // to 9 are then drawn in turn.
    sort_site_members(SITE_T_MEMBERS, SITE_T_MEMBER_COUNT);
    for (int32_t slot = 0; slot < SITE_T_MEMBER_COUNT; ++slot) {
        draw_site_t_member(slot);
    }
}
