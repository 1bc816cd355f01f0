// The sites of cell codes 'Q', 'W', 'X', '[' and '\': their ground pieces and member tables.
// Positions are (x, z) feet from the cell centre (x east, z north), all at height 0.
#include "world/sites_qwx.h"

#include <iterator>

#include "world/parametric_building.h"
#include "world/road_vehicle.h"
#include "world/site_sort.h"

namespace {

// These are palette values passed as a ground step's colour. TRACK holds the same value as PAD in
// sites_szprv.cpp, and STRIP and ROAD match their namesakes there.
constexpr uint8_t TRACK = 45;
constexpr uint8_t STRIP = 68;
constexpr uint8_t ROAD = 50;

// These headings are given as the arg of a road-vehicle member, which draw_site_member passes
// unchanged to model_draw_calls.vehicle.
constexpr int32_t HEADING_NORTH = 0;
constexpr int32_t HEADING_EAST = 16384;
constexpr int32_t HEADING_SOUTH = -32768;
constexpr int32_t HEADING_WEST = -16384;

// Member look shorthands.
constexpr BuildingLook look(int8_t pitched, int8_t scheme, int8_t shape, int8_t w0, int8_t w1, int8_t w2, int8_t w3,
                            int8_t w4, int8_t w5, int8_t w6, int8_t w7, int8_t w8, int8_t w9, int8_t w10, int8_t w11,
                            int8_t w12, int8_t w13, int8_t w14, int8_t w15)
{
    // Positional aggregate initialization: pitched, scheme and shape fill the first three fields
    // of BuildingLook, and w0 .. w15 fill its fourth field in order. The parameter order must
    // therefore follow the field order of BuildingLook.
    return BuildingLook{pitched, scheme, shape, {w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14, w15}};
}

// --- site Q --------------------------------------------------------------------------------------

constexpr GroundStep SITE_Q_GROUND[] = {
    ground_quad(TRACK, {32, 4128}, {-32, 4064}, {-32, 3584}, {32, 3584}),
    ground_quad(TRACK, {-32, 3584}, {32, 3584}, {-512, 3040}, {-512, 3104}),
    ground_quad(TRACK, {-512, 3040}, {-512, 3104}, {-1024, 3104}, {-1024, 3040}),
    ground_quad(TRACK, {-1024, 3104}, {-1024, 3040}, {-1568, 3584}, {-1504, 3584}),
    ground_quad(TRACK, {-1568, 3584}, {-1504, 3584}, {-1504, 3840}, {-1568, 3840}),
    ground_quad(TRACK, {-1504, 3840}, {-1568, 3840}, {-1280, 4128}, {-1280, 4064}),
    ground_quad(TRACK, {-1280, 4128}, {-1280, 4064}, {-32, 4064}, {32, 4128}),
    ground_quad(STRIP, {-736, 3456}, {-672, 3456}, {-672, 3200}, {-736, 3200}),
    ground_quad(TRACK, {-704, 3072}, {-672, 3072}, {-672, 3168}, {-704, 3168}),
    ground_line_unclipped(TRACK, {-32, 4064}, {-32, 3584}),
    ground_line_unclipped(TRACK, {32, 3584}, {-512, 3040}),
    ground_line_unclipped(TRACK, {-512, 3104}, {-1024, 3104}),
    ground_line_unclipped(TRACK, {-1024, 3040}, {-1568, 3584}),
    ground_line_unclipped(TRACK, {-1504, 3584}, {-1504, 3840}),
    ground_line_unclipped(TRACK, {-1568, 3840}, {-1280, 4128}),
    ground_line_unclipped(TRACK, {-1280, 4064}, {32, 4128}),
};

// Each look is named after the index of the member in SITE_Q_MEMBERS that uses it, so Q0 serves
// member 0 and Q5 serves member 5. Members 3 and 4 are not parametric buildings and need no look.
// The looks sit at namespace scope because members keep pointers to them, and draw_site_member
// writes building_params from a look before each draw.
constexpr BuildingLook Q0 = look(1, 3, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 3);
constexpr BuildingLook Q1 = look(1, 3, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 0, 2, 0);
constexpr BuildingLook Q2 = look(1, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 2, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook Q5 = look(0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 4, 2, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook Q6 = look(0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 0, 4, 0, 0, 0, 1);

// Because the table is constexpr, site_member's check that parametric buildings, and only they,
// carry a look runs at compile time. Its seven members are drawn slot by slot in the order
// sort_site_members gives.
constexpr SiteMember SITE_Q_MEMBERS[] = {
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, 4032, 0, &Q0),
    site_member(MEMBER_PARAMETRIC_BUILDING, 96, 3776, 0, &Q1),
    site_member(MEMBER_PARAMETRIC_BUILDING, -512, 3200, 0, &Q2),
    site_member(MEMBER_ROOFED_BUILDING, -704, 3168, 3),   // target object 1
    site_member(MEMBER_LATTICE_MAST, -704, 3520),         // target object 0
    site_member(MEMBER_PARAMETRIC_BUILDING, -1408, 4096, 0, &Q5),
    site_member(MEMBER_PARAMETRIC_BUILDING, -1536, 3968, 0, &Q6),
};
// The static_assert keeps every table within the 30 entries of the sort block;
// site_members_of_slot returns no members for a larger n.
constexpr int32_t SITE_Q_COUNT = static_cast<int32_t>(std::size(SITE_Q_MEMBERS));
static_assert(SITE_Q_COUNT <= SITE_SORT_ENTRIES);

// --- site W --------------------------------------------------------------------------------------

// Thirteen pieces, then twelve lines along and across them.
constexpr GroundStep SITE_W_GROUND[] = {
    ground_quad(ROAD, {-32, 4096}, {32, 4096}, {32, -4096}, {-32, -4096}),
    ground_quad(ROAD, {32, -4096}, {-32, -4096}, {480, -2048}, {544, -2048}),
    ground_quad(ROAD, {480, -2048}, {544, -2048}, {544, -512}, {480, -512}),
    ground_quad(ROAD, {544, -512}, {480, -512}, {992, 512}, {1056, 512}),
    ground_quad(ROAD, {992, 512}, {1056, 512}, {1152, 608}, {1152, 672}),
    ground_quad(TRACK, {1152, 608}, {1152, 672}, {1920, 672}, {1920, 608}),
    ground_quad(TRACK, {1920, 672}, {1920, 608}, {2080, 768}, {2016, 768}),
    ground_quad(TRACK, {2080, 768}, {2016, 768}, {2016, 896}, {2080, 896}),
    ground_quad(TRACK, {2016, 896}, {2080, 896}, {1920, 1056}, {1920, 992}),
    ground_quad(TRACK, {1920, 1056}, {1920, 992}, {1792, 992}, {1792, 1056}),
    ground_quad(TRACK, {1152, 608}, {1152, 672}, {1792, 1056}, {1792, 992}),
    ground_quad(TRACK, {1840, 1024}, {1872, 1024}, {1872, 1088}, {1840, 1088}),
    ground_quad(ROAD, {544, -512}, {480, -512}, {-32, 512}, {32, 512}),
    ground_line(ROAD, {-32, 4096}, {32, -4096}),
    ground_line(ROAD, {-32, -4096}, {480, -2048}),
    ground_line(ROAD, {544, -2048}, {544, -512}),
    ground_line_unclipped(ROAD, {480, -512}, {992, 512}),
    ground_line_unclipped(ROAD, {1056, 512}, {1152, 608}),
    ground_line_unclipped(TRACK, {1152, 672}, {1920, 672}),
    ground_line_unclipped(TRACK, {1920, 608}, {2080, 768}),
    ground_line_unclipped(TRACK, {2016, 768}, {2016, 896}),
    ground_line_unclipped(TRACK, {2080, 896}, {1920, 1056}),
    ground_line_unclipped(TRACK, {1920, 992}, {1792, 992}),
    ground_line_unclipped(TRACK, {1792, 992}, {1152, 672}),
    ground_line_unclipped(ROAD, {480, -512}, {-32, 512}),
};

// Each look is named by the index of the first member that uses it: W9 serves members 9 and 10,
// and W11 serves member 11.
constexpr BuildingLook W2 = look(0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 2);
constexpr BuildingLook W3 = look(1, 2, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 2, 4);
constexpr BuildingLook W4 = look(1, 2, 0, 0, 0, 0, 1, 0, 0, 2, 3, 0, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook W5 = look(1, 2, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 2, 4);
constexpr BuildingLook W6 = look(1, 1, 2, 0, 0, 2, 4, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook W7 = look(1, 1, 2, 0, 0, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1);
constexpr BuildingLook W9 = look(1, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 4, 1, 0, 0, 1);
constexpr BuildingLook W11 = look(1, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 2, 3, 1, 0, 0, 1);

// The member tables of W and X are built once, at compile time; each draw moves only their
// two road vehicles to the frame's traffic offsets.
constexpr int32_t SITE_W_FORWARD_VEHICLE = 12;
// These are the indices of the two road-vehicle entries, the last two of site_w_members. They must
// stay in step with the table, since the placement writes through them.
constexpr int32_t SITE_W_BACKWARD_VEHICLE = 13;
// The table is constinit rather than constexpr because the vehicle placement writes into it;
// constant initialization still rejects a site_member that throws. Member 2 is drawn at (1992,
// 1120) but keyed at (1984, 1128), so its key and dx/dz come from the second point.
constinit SiteMember site_w_members[] = {
    site_member(MEMBER_SMOKESTACK, 1856, 1200),           // target object 0
    site_member(MEMBER_ROOFED_BUILDING, 1856, 1120, 0),   // target object 1
    site_member(MEMBER_PARAMETRIC_BUILDING, {1992, 1120}, {1984, 1128}, 0, &W2),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2048, 640, 0, &W3),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2048, 1024, 0, &W4),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2144, 832, 0, &W5),
    site_member(MEMBER_PARAMETRIC_BUILDING, 1408, 544, 0, &W6),
    site_member(MEMBER_PARAMETRIC_BUILDING, 1280, 544, 0, &W7),
    site_member(MEMBER_TREE, 1536, 0),
    site_member(MEMBER_PARAMETRIC_BUILDING, -112, -3072, 0, &W9),
    site_member(MEMBER_PARAMETRIC_BUILDING, -112, -3200, 0, &W9),
    site_member(MEMBER_PARAMETRIC_BUILDING, -112, -3328, 0, &W11),
    site_member(MEMBER_ROAD_VEHICLE, 16, 0, HEADING_NORTH),    // at the forward offset
    site_member(MEMBER_ROAD_VEHICLE, -16, 0, HEADING_SOUTH),   // at the backward offset
};
constexpr int32_t SITE_W_COUNT = static_cast<int32_t>(std::size(site_w_members));
static_assert(SITE_W_COUNT <= SITE_SORT_ENTRIES);

// --- site X --------------------------------------------------------------------------------------

constexpr GroundStep SITE_X_GROUND[] = {
    ground_quad(ROAD, {-4096, -32}, {-4096, 32}, {4096, 32}, {4096, -32}),
    ground_quad(ROAD, {4096, 32}, {4096, -32}, {2048, -2080}, {2048, -2016}),
    ground_quad(ROAD, {2048, -2080}, {2048, -2016}, {512, -2016}, {512, -2080}),
    ground_quad(ROAD, {512, -2016}, {512, -2080}, {-32, -1536}, {32, -1536}),
    ground_quad(ROAD, {-32, -1536}, {32, -1536}, {32, -480}, {-32, -544}),
    ground_quad(ROAD, {32, -480}, {-32, -544}, {-2048, -32}, {-2048, 32}),
    ground_quad(ROAD, {32, -480}, {-32, -544}, {992, -1056}, {1056, -992}),
    ground_quad(ROAD, {3104, -992}, {3040, -1056}, {992, -1056}, {1056, -992}),
    ground_quad(ROAD, {992, -1056}, {1056, -992}, {1056, -2048}, {992, -2048}),
    ground_quad(ROAD, {736, -2048}, {704, -2048}, {704, -1952}, {736, -1952}),
    ground_line(ROAD, {-4096, -32}, {4096, 32}),
    ground_line(ROAD, {-32, -544}, {-2048, 32}),
    ground_line(ROAD, {4096, -32}, {2048, -2016}),
    ground_line_unclipped(ROAD, {2048, -2016}, {512, -2016}),
    ground_line_unclipped(ROAD, {512, -2080}, {-32, -1536}),
    ground_line_unclipped(ROAD, {32, -1536}, {32, -480}),
    ground_line_unclipped(ROAD, {3040, -1056}, {992, -1056}),
    ground_line_unclipped(ROAD, {1056, -992}, {1056, -2048}),
    ground_line_unclipped(ROAD, {32, -480}, {992, -1056}),
};

// X4 serves members 4 and 5; each other look serves the member whose index it is named after.
constexpr BuildingLook X2 = look(1, 1, 0, 0, 0, 0, 1, 1, 0, 4, 2, 0, 0, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook X3 = look(1, 1, 0, 0, 0, 0, 1, 1, 0, 3, 2, 0, 0, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook X4 = look(1, 1, 0, 1, 0, 4, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook X6 = look(1, 1, 2, 1, 0, 2, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
constexpr BuildingLook X7 = look(1, 1, 2, 1, 0, 2, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1);
// One look is shared by the thirteen block members 10 .. 22 of site_x_members, laid out in rows at
// z −1152, −1280, −1408 and −1536.
constexpr BuildingLook X_BLOCK = look(0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1);

// The two road vehicles are entries 23 and 24, after two target objects, six buildings, two trees
// and thirteen blocks.
constexpr int32_t SITE_X_FORWARD_VEHICLE = 23;
constexpr int32_t SITE_X_BACKWARD_VEHICLE = 24;
// Its vehicles start at x 0 on lanes z −16 and +16. place_site_x_vehicles moves them along x
// before the sort and before each slot.
constinit SiteMember site_x_members[] = {
    site_member(MEMBER_ROOFED_BUILDING, 736, -1952, 1),   // target object 0
    site_member(MEMBER_SMOKESTACK, 736, -1856),           // target object 1
    site_member(MEMBER_PARAMETRIC_BUILDING, 384, -1792, 0, &X2),
    site_member(MEMBER_PARAMETRIC_BUILDING, 256, -1664, 0, &X3),
    site_member(MEMBER_PARAMETRIC_BUILDING, 256, -1920, 0, &X4),
    site_member(MEMBER_PARAMETRIC_BUILDING, 384, -2048, 0, &X4),
    site_member(MEMBER_PARAMETRIC_BUILDING, 640, -2160, 0, &X6),
    site_member(MEMBER_PARAMETRIC_BUILDING, 768, -2160, 0, &X7),
    site_member(MEMBER_TREE, 2048, -512),
    site_member(MEMBER_TREE, 3072, -2048),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2688, -1152, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2560, -1152, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2432, -1152, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2304, -1152, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2688, -1280, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2560, -1280, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2432, -1280, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2304, -1280, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2560, -1408, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2432, -1408, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2304, -1408, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2432, -1536, 0, &X_BLOCK),
    site_member(MEMBER_PARAMETRIC_BUILDING, 2304, -1536, 0, &X_BLOCK),
    site_member(MEMBER_ROAD_VEHICLE, 0, -16, HEADING_EAST),   // at the forward offset
    site_member(MEMBER_ROAD_VEHICLE, 0, 16, HEADING_WEST),    // at the backward offset
};
constexpr int32_t SITE_X_COUNT = static_cast<int32_t>(std::size(site_x_members));
static_assert(SITE_X_COUNT <= SITE_SORT_ENTRIES);

// --- sites '[' and '\' ---------------------------------------------------------------------------

constexpr SiteMember SITE_LBRACKET_MEMBERS[] = {
    site_member(MEMBER_ARMOURED_VEHICLE, 0, 0),
    site_member(MEMBER_ARMOURED_VEHICLE, -128, 0),
    site_member(MEMBER_ARMOURED_VEHICLE, -256, -128),
    site_member(MEMBER_ARMOURED_VEHICLE, 1024, -384),
    site_member(MEMBER_ARMOURED_VEHICLE, 896, -256),
    site_member(MEMBER_ARMOURED_VEHICLE, 640, -256),
    site_member(MEMBER_TREE, 0, -2048),
    site_member(MEMBER_TREE, -512, -1024),
    site_member(MEMBER_TREE, -1024, -1536),
};
// Nine members and no ground: draw_site_lbracket passes a null ground array with count 0, which
// draw_site_ground never reads.
constexpr int32_t SITE_LBRACKET_COUNT = static_cast<int32_t>(std::size(SITE_LBRACKET_MEMBERS));
static_assert(SITE_LBRACKET_COUNT <= SITE_SORT_ENTRIES);

// W's vehicles drive along z on lanes x +16 and −16, so only at.z changes. Copying at into sort
// keys each vehicle where it is drawn.
void place_site_w_vehicles()
{
    site_w_members[SITE_W_FORWARD_VEHICLE].at.z = traffic_offsets.forward;
    site_w_members[SITE_W_BACKWARD_VEHICLE].at.z = traffic_offsets.backward;
    for (const int32_t j : {SITE_W_FORWARD_VEHICLE, SITE_W_BACKWARD_VEHICLE}) {
        site_w_members[j].sort = site_w_members[j].at;
    }
}

// This works as for W, but X's vehicles drive along x on lanes z −16 and +16; the forward one
// heads east and the backward one west.
void place_site_x_vehicles()
{
    site_x_members[SITE_X_FORWARD_VEHICLE].at.x = traffic_offsets.forward;
    site_x_members[SITE_X_BACKWARD_VEHICLE].at.x = traffic_offsets.backward;
    for (const int32_t j : {SITE_X_FORWARD_VEHICLE, SITE_X_BACKWARD_VEHICLE}) {
        site_x_members[j].sort = site_x_members[j].at;
    }
}

// Ground, keys and the slots in order; `member` draws one slot.
void draw_site(const GroundStep* ground, int32_t ground_count, const SiteMember* members, int32_t n,
               void (*member)(int32_t slot))
{
    // The ground comes first, so every member follows it in drawing order.
    draw_site_ground(ground, ground_count);
    // The keys must be filled before the first slot, because each slot routine reads keys and
    // saved_keys from site_sort_block, and the next site's sort overwrites them.
    sort_site_members(members, n);
    // Every slot is visited from the farthest key to the nearest; a slot that repeats the key
    // before it draws nothing.
    for (int32_t slot = 0; slot < n; ++slot) {
        member(slot);
    }
}

}   // namespace

// Each member routine draws one slot of the keys the latest sort_site_members left, so it must run
// after its own site's sort.
void draw_site_q_member(int32_t slot) { draw_site_slot(slot, SITE_Q_MEMBERS, SITE_Q_COUNT); }
void draw_site_w_member(int32_t slot)
{
    // Re-placing writes the same positions set before the sort, unless traffic_offsets changes in
    // between, so each vehicle is drawn where it was keyed.
    place_site_w_vehicles();
    draw_site_slot(slot, site_w_members, SITE_W_COUNT);
}
void draw_site_x_member(int32_t slot)
{
    place_site_x_vehicles();
    draw_site_slot(slot, site_x_members, SITE_X_COUNT);
}
void draw_site_lbracket_member(int32_t slot) { draw_site_slot(slot, SITE_LBRACKET_MEMBERS, SITE_LBRACKET_COUNT); }

void draw_site_q()
{
    // The ground count comes from std::size, so adding a step to SITE_Q_GROUND needs no other
    // change.
    draw_site(SITE_Q_GROUND, static_cast<int32_t>(std::size(SITE_Q_GROUND)), SITE_Q_MEMBERS, SITE_Q_COUNT,
              draw_site_q_member);
}

void draw_site_w()
{
    // The offsets are updated and the vehicles placed before draw_site sorts, so this frame's
    // vehicle positions are in the keys. Placing them after the sort would key the vehicles at the
    // previous frame's offsets.
    update_traffic_offsets();
    place_site_w_vehicles();
    draw_site(SITE_W_GROUND, static_cast<int32_t>(std::size(SITE_W_GROUND)), site_w_members, SITE_W_COUNT,
              draw_site_w_member);
}

void draw_site_x()
{
    // The order is the same as for W: update, place, then sort and draw.
    update_traffic_offsets();
    place_site_x_vehicles();
    draw_site(SITE_X_GROUND, static_cast<int32_t>(std::size(SITE_X_GROUND)), site_x_members, SITE_X_COUNT,
              draw_site_x_member);
}

void draw_site_lbracket()
{
    // There are no ground steps; only the nine members are sorted and drawn.
    draw_site(nullptr, 0, SITE_LBRACKET_MEMBERS, SITE_LBRACKET_COUNT, draw_site_lbracket_member);
}
