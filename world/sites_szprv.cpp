// The sites of cell codes 'S', 'Z', 'P', 'R', 'U' and 'V': their ground, drawn exactly in the
// listed order with pieces and lines interleaved, and their member tables. Positions are
// (x, z) feet from the cell centre (x east, z north), all at height 0.
#include "world/sites_szprv.h"

#include <iterator>

#include "render/projection.h"
#include "render/world_cells.h"
#include "world/parametric_building.h"
#include "world/site_sort.h"
#include "world/vehicle_trailer.h"
#include "world/water_field_tree.h"

namespace {

// These are ground colours: PAD holds the same value as TRACK in sites_qwx.cpp, and STRIP and ROAD
// match their namesakes there.
constexpr uint8_t PAD = 45;
constexpr uint8_t STRIP = 68;
constexpr uint8_t ROAD = 50;

// The arguments are packed into BuildingLook positionally: the first three fields, then the
// sixteen w values in order into the fourth. The parameter order must match the field order.
constexpr BuildingLook look(int8_t pitched, int8_t scheme, int8_t shape, int8_t w0, int8_t w1, int8_t w2, int8_t w3,
                            int8_t w4, int8_t w5, int8_t w6, int8_t w7, int8_t w8, int8_t w9, int8_t w10, int8_t w11,
                            int8_t w12, int8_t w13, int8_t w14, int8_t w15)
{
    return BuildingLook{pitched, scheme, shape, {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14, w15}};
}

// Ground, keys and the slots in order; `member` draws one slot.
void draw_site(const GroundStep* ground, int32_t ground_count, const SiteMember* members, int32_t n,
               void (*member)(int32_t slot))
{
    // The ground is drawn first, then the keys are filled, then each slot is drawn. The slot
    // routines read keys, saved_keys, dx and dz from the shared site_sort_block, so they must
    // follow this site's sort and come before any other site's.
    draw_site_ground(ground, ground_count);
    sort_site_members(members, n);
    // Slots run in descending key order, so members farther from the camera are drawn first. A
    // slot whose key repeats the one before it draws nothing, because its members were drawn with
    // the first slot of that key.
    for (int32_t slot = 0; slot < n; ++slot) {
        member(slot);
    }
}

// --- site S --------------------------------------------------------------------------------------

constexpr GroundStep SITE_S_GROUND[] = {
    ground_quad(PAD, {928, -1536}, {928, -1792}, {160, -1792}, {160, -1536}),
    ground_quad(ROAD, {16, -1536}, {-16, -1536}, {-16, -1280}, {16, -1280}),
    ground_quad(ROAD, {144, -1408}, {112, -1408}, {112, -1152}, {144, -1152}),
    ground_quad(ROAD, {272, -1280}, {240, -1280}, {240, -1024}, {272, -1024}),
    ground_line(STRIP, {864, -1056}, {-1024, -32}),
    ground_line_unclipped(STRIP, {-1024, 32}, {-1536, 32}),
    ground_quad(STRIP, {928, -992}, {864, -1056}, {-1024, -32}, {-1024, 32}),
    ground_quad(STRIP, {-1024, -32}, {-1024, 32}, {-1536, 32}, {-1536, -32}),
    ground_quad(ROAD, {32, -4096}, {-32, -4096}, {-32, -3040}, {32, -3104}),
    ground_quad(ROAD, {-32, -3040}, {32, -3104}, {1056, -2080}, {992, -2016}),
    ground_quad(ROAD, {1056, -2080}, {992, -2016}, {992, -1184}, {1056, -1120}),
    ground_quad(ROAD, {992, -1184}, {1056, -1120}, {928, -992}, {864, -1056}),
    ground_quad(ROAD, {928, -992}, {864, -1056}, {544, -1056}, {480, -992}),
    ground_quad(ROAD, {544, -1056}, {480, -992}, {-32, -1504}, {32, -1568}),
    ground_quad(ROAD, {-32, -1504}, {32, -1568}, {1056, -1568}, {1056, -1504}),
    ground_quad(ROAD, {-32, -1504}, {32, -1568}, {32, -3104}, {-32, -3040}),
    ground_line(ROAD, {-32, -4096}, {-32, -3040}),
    ground_line(ROAD, {32, -3104}, {1056, -2080}),
    ground_line(ROAD, {32, -3104}, {-32, -1504}),
    ground_line_unclipped(ROAD, {992, -2016}, {992, -1184}),
    ground_line_unclipped(ROAD, {864, -1056}, {480, -992}),
    ground_line_unclipped(ROAD, {480, -992}, {-32, -1504}),
    ground_line_unclipped(ROAD, {32, -1568}, {1056, -1568}),
};

// Each look is named after the index of the first member that uses it, so S8 serves members 8 and
// 9. S10 holds the same arguments as S7 but is a separate object.
constexpr BuildingLook S6 = look(0, 3, 2, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 4, 0, 0, 2);
constexpr BuildingLook S7 = look(0, 3, 2, 0, 1, 1, 0, 0, 1, 1, 0, 2, 0, 0, 4, 0, 1, 1, 0);
constexpr BuildingLook S8 = look(0, 3, 2, 2, 0, 0, 4, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0);
constexpr BuildingLook S10 = look(0, 3, 2, 0, 1, 1, 0, 0, 1, 1, 0, 2, 0, 0, 4, 0, 1, 1, 0);

// There are fifteen members: six target objects first (indices 0 .. 5), then buildings and trees.
// Members 6 and 7 stand at x +112 and −112, either side of the road that runs along x 0 at z
// −4096.
constexpr SiteMember SITE_S_MEMBERS[] = {
    site_member(MEMBER_ROOFED_BUILDING, 0, -1280, 3),     // target object 0
    site_member(MEMBER_ROOFED_BUILDING, 128, -1152, 3),   // target object 1
    site_member(MEMBER_ROOFED_BUILDING, 256, -1024, 3),   // target object 2
    site_member(MEMBER_LONG_BUILDING, 256, -1664),        // target object 3
    site_member(MEMBER_LONG_BUILDING, 512, -1664),        // target object 4
    site_member(MEMBER_LONG_BUILDING, 768, -1664),        // target object 5
    site_member(MEMBER_PARAMETRIC_BUILDING, 112, -4096, 0, &S6),
    site_member(MEMBER_PARAMETRIC_BUILDING, -112, -4096, 0, &S7),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1152, -112, 0, &S8),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1408, -112, 0, &S8),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1600, 0, 0, &S10),
    site_member(MEMBER_TREE, -1536, 1024),
    site_member(MEMBER_TREE, -2048, 0),
    site_member(MEMBER_TREE, -1536, -768),
    site_member(MEMBER_TREE, -1024, -1024),
};
// Each table is checked against the 30 entries of the sort block at compile time; a longer one
// would get no members from site_members_of_slot.
constexpr int32_t SITE_S_COUNT = static_cast<int32_t>(std::size(SITE_S_MEMBERS));
static_assert(SITE_S_COUNT <= SITE_SORT_ENTRIES);

// --- site P --------------------------------------------------------------------------------------

constexpr GroundStep SITE_P_GROUND[] = {
    ground_quad(ROAD, {32, -4096}, {-32, -4096}, {-32, 0}, {32, 0}),
    ground_quad(ROAD, {32, -4096}, {-32, -4096}, {-1568, -2560}, {-1504, -2560}),
    ground_quad(ROAD, {-1568, -2560}, {-1504, -2560}, {-1504, 0}, {-1568, 0}),
    ground_quad(ROAD, {-1504, 0}, {-1568, 0}, {-1024, 544}, {-1024, 480}),
    ground_quad(ROAD, {-1024, 544}, {-1024, 480}, {-512, 480}, {-512, 544}),
    ground_quad(ROAD, {-512, 480}, {-512, 544}, {32, 0}, {-32, 0}),
    ground_quad(ROAD, {-1504, 0}, {-1568, 0}, {-32, -1536}, {32, -1536}),
    ground_quad(ROAD, {0, -544}, {0, -480}, {-1024, -480}, {-1024, -544}),
    ground_quad(ROAD, {-752, -512}, {-784, -512}, {-784, -384}, {-752, -384}),
    ground_line(ROAD, {32, -4096}, {-32, 0}),
    ground_line(ROAD, {-32, -4096}, {-1568, -2560}),
    ground_line(ROAD, {-1504, -2560}, {-1504, 0}),
    ground_line_unclipped(ROAD, {-1568, 0}, {-1024, 544}),
    ground_line_unclipped(ROAD, {-1024, 480}, {-512, 480}),
    ground_line_unclipped(ROAD, {-512, 544}, {32, 0}),
    ground_line(ROAD, {-1504, 0}, {-32, -1536}),
    ground_line_unclipped(ROAD, {0, -480}, {-1024, -480}),
};

// P1 serves members 1, 2 and 3 in a row at z −400, and P9 serves members 9 and 11 with P10 between
// them.
constexpr BuildingLook P1 = look(1, 2, 2, 1, 0, 0, 1, 4, 0, 0, 2, 1, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook P7 = look(1, 1, 2, 1, 0, 0, 1, 4, 0, 0, 2, 1, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook P8 = look(1, 1, 2, 1, 0, 0, 1, 3, 0, 0, 2, 1, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook P9 = look(1, 1, 2, 1, 0, 0, 1, 1, 0, 0, 1, 4, 0, 0, 2, 1, 0, 0, 1);
constexpr BuildingLook P10 = look(1, 1, 2, 1, 0, 0, 1, 1, 0, 0, 1, 3, 0, 0, 2, 1, 0, 0, 1);

// There are fourteen members. The three smokestacks at z −312 each share an x with a P1 building
// at z −400, 88 ft south. With offset_z 356 their dz values are 44 and −44, the keys match, and
// the building, having the earlier index, is drawn before its smokestack.
constexpr SiteMember SITE_P_MEMBERS[] = {
    site_member(MEMBER_ROOFED_BUILDING, -768, -384, 2),   // target object 0
    site_member(MEMBER_PARAMETRIC_BUILDING, -512, -400, 0, &P1),
    site_member(MEMBER_PARAMETRIC_BUILDING, -384, -400, 0, &P1),
    site_member(MEMBER_PARAMETRIC_BUILDING, -256, -400, 0, &P1),
    site_member(MEMBER_SMOKESTACK, -256, -312),   // target object 1
    site_member(MEMBER_SMOKESTACK, -384, -312),   // target object 2
    site_member(MEMBER_SMOKESTACK, -512, -312),   // target object 3
    site_member(MEMBER_PARAMETRIC_BUILDING, -640, 624, 0, &P7),
    site_member(MEMBER_PARAMETRIC_BUILDING, -896, 624, 0, &P8),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1648, -1920, 0, &P9),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1648, -2176, 0, &P10),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1648, -2432, 0, &P9),
    site_member(MEMBER_TREE, -512, -2304),
    site_member(MEMBER_TREE, 512, -2048),
};
constexpr int32_t SITE_P_COUNT = static_cast<int32_t>(std::size(SITE_P_MEMBERS));
static_assert(SITE_P_COUNT <= SITE_SORT_ENTRIES);

// --- site R --------------------------------------------------------------------------------------

constexpr GroundStep SITE_R_GROUND[] = {
    ground_quad(STRIP, {-768, -544}, {-768, -480}, {-1152, -96}, {-1152, -160}),
    ground_line_unclipped(STRIP, {-768, -480}, {-1152, -96}),
    ground_quad(ROAD, {-4096, 32}, {-4096, -32}, {-2048, -32}, {-2048, 32}),
    ground_line(ROAD, {-4096, -32}, {-2048, -32}),
    ground_quad(ROAD, {-2048, -32}, {-2048, 32}, {-1152, -480}, {-1152, -544}),
    ground_line(ROAD, {-2048, 32}, {-1152, -480}),
    ground_quad(ROAD, {-1152, -480}, {-1152, -544}, {-768, -544}, {-768, -480}),
    ground_line_unclipped(ROAD, {-1152, -544}, {-768, -544}),
};

// R2 serves members 2, 9 and 10, R3 serves members 3, 7 and 8, and R4 serves members 4 and 5. R6
// and R11 each serve the member of their own index.
constexpr BuildingLook R2 = look(1, 3, 2, 4, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
constexpr BuildingLook R3 = look(1, 3, 2, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
constexpr BuildingLook R4 = look(1, 3, 2, 1, 1, 1, 1, 4, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1);
constexpr BuildingLook R6 = look(1, 3, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1);
constexpr BuildingLook R11 = look(1, 3, 2, 1, 1, 1, 1, 2, 1, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1);

// There are fourteen members: a mast and a roofed building as target objects, three buildings near
// them at x −896 .. −1088, and seven more at z ±112 along the western road from x −2176 to −4096.
// Two trees follow.
constexpr SiteMember SITE_R_MEMBERS[] = {
    site_member(MEMBER_LATTICE_MAST, -1152, -128),        // target object 0
    site_member(MEMBER_ROOFED_BUILDING, -856, -432, 3),   // target object 1
    site_member(MEMBER_PARAMETRIC_BUILDING, -896, -624, 0, &R2),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1024, -624, 0, &R3),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1088, -400, 0, &R4),
    site_member(MEMBER_PARAMETRIC_BUILDING, -2240, 112, 0, &R4),
    site_member(MEMBER_PARAMETRIC_BUILDING, -2368, 112, 0, &R6),
    site_member(MEMBER_PARAMETRIC_BUILDING, -2176, -112, 0, &R3),
    site_member(MEMBER_PARAMETRIC_BUILDING, -2304, -112, 0, &R3),
    site_member(MEMBER_PARAMETRIC_BUILDING, -2432, -112, 0, &R2),
    site_member(MEMBER_PARAMETRIC_BUILDING, -4096, -112, 0, &R2),
    site_member(MEMBER_PARAMETRIC_BUILDING, -4096, 112, 0, &R11),
    site_member(MEMBER_TREE, -512, 256),
    site_member(MEMBER_TREE, 0, -512),
};
constexpr int32_t SITE_R_COUNT = static_cast<int32_t>(std::size(SITE_R_MEMBERS));
static_assert(SITE_R_COUNT <= SITE_SORT_ENTRIES);

// --- site U --------------------------------------------------------------------------------------

constexpr GroundStep SITE_U_GROUND[] = {
    ground_quad(ROAD, {-4096, -32}, {-4096, 32}, {-3584, 32}, {-3584, -32}),
    ground_quad(ROAD, {-3584, 32}, {-3584, -32}, {-3072, 224}, {-3072, 288}),
    ground_quad(PAD, {-3072, 288}, {-2048, 288}, {-2048, -96}, {-3072, -96}),
    ground_line_unclipped(ROAD, {-4096, 32}, {-3584, 32}),
    ground_line_unclipped(ROAD, {-3584, -32}, {-3072, 224}),
    ground_line(ROAD, {-3008, 64}, {-2112, 64}),
    ground_line(ROAD, {-2240, 192}, {-2240, -64}),
    ground_line(ROAD, {-2368, -64}, {-2368, 192}),
    ground_line(ROAD, {-2496, 192}, {-2496, -64}),
    ground_line(ROAD, {-2624, -64}, {-2624, 192}),
    ground_line(ROAD, {-2752, 192}, {-2752, -64}),
    ground_line(ROAD, {-2880, -64}, {-2880, 192}),
};

// U15 serves members 15 and 16; U14 and U17 each serve the member of their own index.
constexpr BuildingLook U14 = look(1, 3, 2, 1, 0, 0, 1, 2, 0, 0, 3, 1, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook U15 = look(1, 3, 2, 1, 0, 0, 1, 2, 0, 0, 4, 1, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook U17 = look(1, 3, 2, 4, 0, 0, 2, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1);

// There are nineteen members: two rows of seven vehicles at z 0 and z 128, spaced 128 ft apart
// along x from −2176 to −2944, with eight target objects among them. Its road vehicles carry arg 0
// as their heading and are never moved, unlike those of sites W and X.
constexpr SiteMember SITE_U_MEMBERS[] = {
    site_member(MEMBER_ARMOURED_VEHICLE, -2176, 0),   // target object 0
    site_member(MEMBER_ARMOURED_VEHICLE, -2304, 0),
    site_member(MEMBER_ARMOURED_VEHICLE, -2432, 0),   // target object 1
    site_member(MEMBER_ARMOURED_VEHICLE, -2560, 0),
    site_member(MEMBER_ARMOURED_VEHICLE, -2688, 0),   // target object 2
    site_member(MEMBER_ROAD_VEHICLE, -2816, 0, 0),
    site_member(MEMBER_ROAD_VEHICLE, -2944, 0, 0),   // target object 3
    site_member(MEMBER_ROAD_VEHICLE, -2176, 128, 0),
    site_member(MEMBER_ROAD_VEHICLE, -2304, 128, 0),   // target object 4
    site_member(MEMBER_ARMOURED_VEHICLE, -2432, 128),
    site_member(MEMBER_ARMOURED_VEHICLE, -2560, 128),   // target object 5
    site_member(MEMBER_ARMOURED_VEHICLE, -2688, 128),
    site_member(MEMBER_ARMOURED_VEHICLE, -2816, 128),   // target object 6
    site_member(MEMBER_ARMOURED_VEHICLE, -2944, 128),   // target object 7
    site_member(MEMBER_PARAMETRIC_BUILDING, -2944, 368, 0, &U14),
    site_member(MEMBER_PARAMETRIC_BUILDING, -3072, 368, 0, &U15),
    site_member(MEMBER_PARAMETRIC_BUILDING, -4096, 112, 0, &U15),
    site_member(MEMBER_PARAMETRIC_BUILDING, -4096, -112, 0, &U17),
    site_member(MEMBER_TREE, -1024, 512),
};
constexpr int32_t SITE_U_COUNT = static_cast<int32_t>(std::size(SITE_U_MEMBERS));
static_assert(SITE_U_COUNT <= SITE_SORT_ENTRIES);

// --- site V --------------------------------------------------------------------------------------

constexpr GroundStep SITE_V_GROUND[] = {
    ground_quad(ROAD, {32, 4096}, {-32, 4096}, {512, 3552}, {512, 3616}),
    ground_quad(ROAD, {512, 3552}, {512, 3616}, {1024, 3616}, {1024, 3552}),
    ground_quad(ROAD, {880, 3584}, {912, 3584}, {912, 3712}, {880, 3712}),
    ground_quad(ROAD, {624, 3712}, {656, 3712}, {656, 3584}, {624, 3584}),
    ground_line_unclipped(ROAD, {-32, 4096}, {512, 3552}),
    ground_line_unclipped(ROAD, {512, 3616}, {1024, 3616}),
};

// Each look serves the member whose index it is named after. V3 .. V6 differ only in w2 and w3.
constexpr BuildingLook V2 = look(1, 1, 3, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 3, 4, 2, 1);
constexpr BuildingLook V3 = look(1, 1, 2, 1, 2, 4, 4, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0);
constexpr BuildingLook V4 = look(1, 1, 2, 1, 2, 3, 3, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0);
constexpr BuildingLook V5 = look(1, 1, 2, 1, 2, 4, 3, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0);
constexpr BuildingLook V6 = look(1, 1, 2, 1, 2, 3, 4, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0);

// There are ten members. Two roofed target objects stand at x 640 and 896 by the short pieces
// reaching z 3712. Four buildings form a row at z 3472 from x 640 to 1024, with V2 beyond them,
// and three trees follow.
constexpr SiteMember SITE_V_MEMBERS[] = {
    site_member(MEMBER_ROOFED_BUILDING, 640, 3712, 1),   // target object 0
    site_member(MEMBER_ROOFED_BUILDING, 896, 3712, 1),   // target object 1
    site_member(MEMBER_PARAMETRIC_BUILDING, 1104, 3584, 0, &V2),
    site_member(MEMBER_PARAMETRIC_BUILDING, 1024, 3472, 0, &V3),
    site_member(MEMBER_PARAMETRIC_BUILDING, 896, 3472, 0, &V4),
    site_member(MEMBER_PARAMETRIC_BUILDING, 768, 3472, 0, &V5),
    site_member(MEMBER_PARAMETRIC_BUILDING, 640, 3472, 0, &V6),
    site_member(MEMBER_TREE, 512, 2560),
    site_member(MEMBER_TREE, 1536, 2816),
    site_member(MEMBER_TREE, 2048, 3584),
};
constexpr int32_t SITE_V_COUNT = static_cast<int32_t>(std::size(SITE_V_MEMBERS));
static_assert(SITE_V_COUNT <= SITE_SORT_ENTRIES);

// Site Z's tree, north of the vehicle with trailer at the cell centre.
constexpr int32_t SITE_Z_TREE_Z = 768;

}   // namespace

// Each routine draws one slot of its site's table from the keys the latest sort left. They take
// only a slot, so draw_site can call them through one function pointer type.
void draw_site_s_member(int32_t slot) { draw_site_slot(slot, SITE_S_MEMBERS, SITE_S_COUNT); }
void draw_site_p_member(int32_t slot) { draw_site_slot(slot, SITE_P_MEMBERS, SITE_P_COUNT); }
void draw_site_r_member(int32_t slot) { draw_site_slot(slot, SITE_R_MEMBERS, SITE_R_COUNT); }
void draw_site_u_member(int32_t slot) { draw_site_slot(slot, SITE_U_MEMBERS, SITE_U_COUNT); }
void draw_site_v_member(int32_t slot) { draw_site_slot(slot, SITE_V_MEMBERS, SITE_V_COUNT); }

// The ground count comes from std::size, so a ground table can grow without another change; member
// counts come from the checked constants.
void draw_site_s()
{
    draw_site(SITE_S_GROUND, static_cast<int32_t>(std::size(SITE_S_GROUND)), SITE_S_MEMBERS, SITE_S_COUNT,
              draw_site_s_member);
}

void draw_site_p()
{
    draw_site(SITE_P_GROUND, static_cast<int32_t>(std::size(SITE_P_GROUND)), SITE_P_MEMBERS, SITE_P_COUNT,
              draw_site_p_member);
}

// R's ground interleaves each piece with its line, so each line is drawn over the piece just laid
// and under the next.
void draw_site_r()
{
    draw_site(SITE_R_GROUND, static_cast<int32_t>(std::size(SITE_R_GROUND)), SITE_R_MEMBERS, SITE_R_COUNT,
              draw_site_r_member);
}

// U's ground ends with seven clipped lines over its pad: one along z 64 and six across it at x
// −2240 .. −2880, 128 ft apart. Each falls midway between two columns of vehicles.
void draw_site_u()
{
    draw_site(SITE_U_GROUND, static_cast<int32_t>(std::size(SITE_U_GROUND)), SITE_U_MEMBERS, SITE_U_COUNT,
              draw_site_u_member);
}

// V's ground is four pieces, then two lines along edges of the first two.
void draw_site_v()
{
    draw_site(SITE_V_GROUND, static_cast<int32_t>(std::size(SITE_V_GROUND)), SITE_V_MEMBERS, SITE_V_COUNT,
              draw_site_v_member);
}

// Two members ordered by one comparison; on equal keys the tree comes first.
void draw_site_z()
{
    // Site Z keys its two parts by hand rather than through site_sort_block: the vehicle with
    // trailer at the cell centre, and the tree 768 ft north of it. The tree's dz is offset_z +
    // 768, the rule sort_site_members uses. 64-bit arithmetic keeps the squares from overflowing.
    const int64_t cdx = cell_draw_context.offset_x, cdz = cell_draw_context.offset_z;
    const int64_t key_vehicle = cdx * cdx + cdz * cdz;
    const int64_t key_tree = cdx * cdx + (cdz + SITE_Z_TREE_Z) * (cdz + SITE_Z_TREE_Z);
    // Example: offsets (0, −400) give key_vehicle 160000 and key_tree 368² = 135424, so the
    // farther vehicle is drawn first and the tree after it.
    if (key_vehicle > key_tree) {
        draw_vehicle_with_trailer();
    }
    // The tree is placed through site_point at height 0, like a site member, but no sort block
    // entry is written.
    const CameraVertex tree = site_point(0, 0, SITE_Z_TREE_Z);
    draw_tree(tree.x, tree.y, tree.z);
    // Exactly one of the two branches runs, so the vehicle is drawn once, and on equal keys it
    // comes after the tree. Example: offsets (0, −384) make both keys 147456.
    if (key_vehicle <= key_tree) {
        draw_vehicle_with_trailer();
    }
}
