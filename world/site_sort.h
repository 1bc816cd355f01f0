// The depth-sorted sites: a map cell holding a fixed list of separate members (buildings,
// tanks, masts, vehicles, trees) on flat ground pieces. A site draws its ground first, then
// its members from the farthest to the nearest by the squared horizontal distance from the
// camera to each member's sort position; members at equal distances are drawn one after the
// other in member order. One shared sort block serves whichever site is being drawn.
#pragma once

#include <cstdint>

#include "render/projection.h"
#include "world/parametric_building.h"

constexpr int SITE_SORT_ENTRIES = 30;

// Scratch of the site being drawn; entries beyond the site's member count keep whatever the
// previous site left. Keys are 64-bit so that no camera offset can overflow them.
struct SiteSortBlock {
    int64_t keys[SITE_SORT_ENTRIES];         // sorted in place, largest first
    int32_t dx[SITE_SORT_ENTRIES];           // member j's sort position minus the camera, x ft
    int32_t dz[SITE_SORT_ENTRIES];           // the same along z
    int64_t saved_keys[SITE_SORT_ENTRIES];   // member j's key, in member order
};
extern SiteSortBlock site_sort_block;

// Comparator for a sort that puts the larger key first: positive when *a < *b, negative when
// *a > *b, 0 when equal (a and b point to int64_t keys).
int compare_int_descending(const void* a, const void* b);

// A point of the site's ground plane, feet from the cell centre (x east, z north).
struct SitePoint {
    int32_t x, z;
};

// What a member is, and so which model draws it.
enum SiteMemberKind : uint8_t {
    MEMBER_PARAMETRIC_BUILDING,   // draw_parametric_building with the member's look
    MEMBER_ROOFED_BUILDING,       // draw_roofed_building with variant = arg
    MEMBER_SMOKESTACK,
    MEMBER_LATTICE_MAST,
    MEMBER_TREE,
    MEMBER_ARMOURED_VEHICLE,
    MEMBER_ROAD_VEHICLE,   // draw_vehicle with heading = arg, standing at world height 0
    MEMBER_LONG_BUILDING,
    MEMBER_RADAR_BUILDING,
    MEMBER_STORAGE_TANK,
    MEMBER_LOW_STRUCTURE,
};

struct BuildingLook;

// One member of a site's table: where it is drawn and where it is sorted (the same unless
// the table says otherwise).
struct SiteMember {
    SiteMemberKind kind;
    SitePoint at;
    SitePoint sort;
    int32_t arg;                // roofed-building variant or road-vehicle heading
    const BuildingLook* look;   // parametric buildings only, and every one of them
};
// A member sorted at another point than it is drawn at. A parametric building must be given
// its look and no other kind a look: a table that breaks this does not compile (the throw is
// no constant expression).
constexpr SiteMember site_member(SiteMemberKind kind, SitePoint at, SitePoint sort, int32_t arg = 0,
                                 const BuildingLook* look = nullptr)
{
    if ((kind == MEMBER_PARAMETRIC_BUILDING) != (look != nullptr)) {
        throw "a parametric building member needs its look, and only it";
    }
    return SiteMember{kind, at, sort, arg, look};
}
constexpr SiteMember site_member(SiteMemberKind kind, int32_t x, int32_t z, int32_t arg = 0,
                                 const BuildingLook* look = nullptr)
{
    return site_member(kind, SitePoint{x, z}, SitePoint{x, z}, arg, look);
}

// One step of a site's flat ground, in drawing order: a polygon of 3 .. 6 corners at height 0
// (no culling) or a line between its first two corners, never dashed.
enum GroundStepKind : uint8_t { GROUND_POLYGON, GROUND_LINE, GROUND_LINE_UNCLIPPED };
struct GroundStep {
    GroundStepKind kind;
    uint8_t colour;
    uint8_t n;
    SitePoint p[6];
};
constexpr GroundStep ground_quad(uint8_t colour, SitePoint a, SitePoint b, SitePoint c, SitePoint d)
{
    return GroundStep{GROUND_POLYGON, colour, 4, {a, b, c, d, {}, {}}};
}
constexpr GroundStep ground_line(uint8_t colour, SitePoint a, SitePoint b)
{
    return GroundStep{GROUND_LINE, colour, 2, {a, b, {}, {}, {}, {}}};
}
constexpr GroundStep ground_line_unclipped(uint8_t colour, SitePoint a, SitePoint b)
{
    return GroundStep{GROUND_LINE_UNCLIPPED, colour, 2, {a, b, {}, {}, {}, {}}};
}

// The camera-space point of an offset (x, y, z) ft from the centre of the cell being drawn
// (y down, negative upward).
CameraVertex site_point(int32_t x, int32_t y, int32_t z);

// Draws ground steps 0 .. n − 1 in order.
void draw_site_ground(const GroundStep* steps, int32_t n);

// Fills dx, dz, keys and saved keys of members 0 .. n − 1 from their sort positions and the
// cell offset of CellDrawContext, then sorts the keys largest first (n ≤ 30).
void sort_site_members(const SiteMember* members, int32_t n);

// The members that sorted slot `slot` draws: every member whose saved key equals the slot's
// key, in member order; none when the slot before it has the same key. Writes their indices
// to out (room for n) and returns how many.
int32_t site_members_of_slot(int32_t slot, int32_t n, int32_t* out);

// Draws the members of one sorted slot, each by its kind (draw_site_member).
void draw_site_slot(int32_t slot, const SiteMember* members, int32_t n);

// Draws member `index` of a site table by its kind: at the cell origin plus its offset, the
// face-choosing models given site_sort_block.dx/dz of the member. A parametric building
// writes all of building_params from its own look first; one without a look is not drawn.
void draw_site_member(const SiteMember& member, int32_t index);

// Sorts the members and draws every slot in order: the whole member part of a site.
void draw_sorted_site_members(const SiteMember* members, int32_t n);

// Called with the member index just before each member is drawn, when set (tests).
extern void (*site_member_observer)(int32_t member);

// The sort block cleared and the observer removed (tests).
void reset_site_sort_block();
