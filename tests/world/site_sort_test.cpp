// The depth-sorted site mechanism: the comparator, the slot rule (every member once, farthest
// first, ties in member order) over random cameras, and the member order and sort positions
// of every site table, cross-checked against the target object layout.
#include <algorithm>
#include <functional>
#include <random>

#include "core/weapon_records.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/compound_site.h"
#include "world/parametric_building.h"
#include "world/radar_site.h"
#include "world/site_sort.h"
#include "world/sites_qwx.h"
#include "world/sites_szprv.h"

namespace {

// Adds nothing to SiteTest; the TEST_F cases below use it only to get that fixture's set-up and
// tear-down around each test.
class SiteSortTest : public SiteTest {};

// Each case is {a, b, expected sign}: the sign is negative when a is larger, positive when b is
// larger and zero on equal keys, so sorting with this comparator puts the larger key first. The
// 1<<40 against 1<<33 case needs the full 64-bit keys, since both values cut to 32 bits would be 0
// and compare equal.
TEST(CompareIntDescending, OrdersTheLargerKeyFirst)
{
    const int64_t cases[][3] = {{5, 3, -1},         {3, 5, 1},  {7, 7, 0},
                                {0, 1980000000, 1}, {-1, 0, 1}, {int64_t(1) << 40, int64_t(1) << 33, -1}};
    for (const auto& c : cases) {
        // The comparator is handed pointers to the two elements, in the way qsort passes them.
        const int r = compare_int_descending(&c[0], &c[1]);
        // Only the sign of r counts, folded to -1, 0 or 1, because the comparator may return any
        // magnitude.
        EXPECT_EQ(r > 0 ? 1 : (r < 0 ? -1 : 0), c[2]) << c[0] << " " << c[1];
    }
}

// Random member sets of 1 .. 30 with forced ties: each member is drawn exactly once, saved
// keys never rise along the drawing order, equal keys go in member order, key 0 comes last.
TEST_F(SiteSortTest, EveryMemberOnceFarthestFirstTiesInMemberOrder)
{
    // A fixed seed makes every run draw the same 400 trials, so the trial number printed on
    // failure can be replayed.
    std::mt19937 rng(1234);
    // The member count runs from 1 to SITE_SORT_ENTRIES, covering a lone member up to a full
    // table.
    std::uniform_int_distribution<int32_t> coord(-4096, 4096), count(1, SITE_SORT_ENTRIES);
    for (int trial = 0; trial < 400; ++trial) {
        const int32_t n = count(rng);
        std::vector<SiteMember> members;
        for (int32_t j = 0; j < n; ++j) {
            // Each member gets a random place in ±4096 unless the mirroring branch below replaces
            // it.
            int32_t x = coord(rng), z = coord(rng);
            if (j > 0 && trial % 3 == 0) {   // mirror an earlier member: equal keys for cdx = 0
                x = -members[rng() % j].sort.x;
                z = members[rng() % j].sort.z;
            }
            members.push_back(site_member(MEMBER_TREE, x, z));
        }
        // Every third trial keeps the camera at cdx = 0 so the mirrored members tie; in the others
        // the ±4096 draw is scaled by 8, giving offsets up to ±32768, and cdz is always scaled the
        // same way.
        const int32_t cdx = trial % 3 == 0 ? 0 : coord(rng) * 8, cdz = coord(rng) * 8;
        // Position plus offset is then (0, 0), the key-0 member that the header rule says must
        // come last.
        if (trial % 5 == 0) members[rng() % n].sort = {-cdx, -cdz};   // right under the camera
        // sort_site_members takes no camera argument, so the offsets the reference order assumes
        // are stored in cell_draw_context before it runs.
        cell_draw_context.offset_x = cdx;
        cell_draw_context.offset_z = cdz;
        sort_site_members(members.data(), n);
        std::vector<int32_t> order;
        // Concatenating each slot's members, slot 0 first, rebuilds the whole drawing order; k
        // says how many entries of out were filled.
        for (int32_t slot = 0; slot < n; ++slot) {
            // Sized for the largest table, so any slot's members fit.
            int32_t out[SITE_SORT_ENTRIES];
            const int32_t k = site_members_of_slot(slot, n, out);
            order.insert(order.end(), out, out + k);
        }
        // The reference order is computed from the members' sort points, not from where they are
        // drawn.
        std::vector<SitePoint> at;
        for (const SiteMember& m : members) at.push_back(m.sort);
        // ASSERT stops at the first trial whose order differs, and that trial is named in the
        // message.
        ASSERT_EQ(order, expected_member_order(at, cdx, cdz)) << "trial " << trial;
        // The keys saved in site_sort_block must not rise from one slot to the next.
        for (int32_t slot = 1; slot < n; ++slot) {
            ASSERT_GE(site_sort_block.keys[slot - 1], site_sort_block.keys[slot]);
        }
    }
}

// The sort positions of each site's members as its table lists them (vehicles at the
// forward and backward offsets F and B), and the site routine.
struct SiteTable {
    // The site letter, used in failure messages and to find a table by name.
    const char* name;
    std::function<void()> draw;
    // Returns each member's sort point in member order; f and b are the positions of the two
    // vehicle members, and only W and X use them.
    std::function<std::vector<SitePoint>(int32_t f, int32_t b)> positions;
};

// Identity helper: a lambda with a deduced return type cannot return a bare braced list, so each
// list is passed through here to make it a std::vector<SitePoint>.
std::vector<SitePoint> fixed(std::vector<SitePoint> p) { return p; }

const std::vector<SiteTable>& site_tables()
{
    // Built once on the first call and shared by all the tests below; each list needs one point
    // per member of its site, since the reference order is built from exactly these points.
    static const std::vector<SiteTable> tables = {
        {"O", draw_radar_site,
         [](int32_t, int32_t) {
             return fixed({{0, 0},
                           {-2048, 512},
                           {-96, -192},
                           {-96, -320},
                           {256, -256},
                           {384, -384},
                           {96, -448},
                           {96, -576},
                           {96, -704},
                           {96, -832},
                           {96, -960},
                           {288, -576},
                           {288, -704},
                           {288, -832},
                           {288, -960}});
         }},
        {"T", draw_site_t,
         [](int32_t, int32_t) {
             return fixed({{-864, 64},
                           {-864, 384},
                           {-864, 704},
                           {-608, 960},
                           {-480, 640},
                           {-480, 320},
                           {-560, -48},
                           {-208, 112},
                           {-80, 112},
                           {0, 1024}});
         }},
        {"Q", draw_site_q,
         [](int32_t, int32_t) {
             return fixed(
                 {{96, 4032}, {96, 3776}, {-512, 3200}, {-704, 3168}, {-704, 3520}, {-1408, 4096}, {-1536, 3968}});
         }},
        {"W", draw_site_w,
         [](int32_t f, int32_t b) {
             // W's last two members are its vehicles, at x = 16 and -16 with z given by f and b.
             return fixed({{1856, 1200},
                           {1856, 1120},
                           {1984, 1128},
                           {2048, 640},
                           {2048, 1024},
                           {2144, 832},
                           {1408, 544},
                           {1280, 544},
                           {1536, 0},
                           {-112, -3072},
                           {-112, -3200},
                           {-112, -3328},
                           {16, f},
                           {-16, b}});
         }},
        {"X", draw_site_x,
         [](int32_t f, int32_t b) {
             // X's last two members are its vehicles, at z = -16 and 16 with x given by f and b,
             // W's layout turned a quarter.
             return fixed({{736, -1952},  {736, -1856},  {384, -1792},  {256, -1664},  {256, -1920},
                           {384, -2048},  {640, -2160},  {768, -2160},  {2048, -512},  {3072, -2048},
                           {2688, -1152}, {2560, -1152}, {2432, -1152}, {2304, -1152}, {2688, -1280},
                           {2560, -1280}, {2432, -1280}, {2304, -1280}, {2560, -1408}, {2432, -1408},
                           {2304, -1408}, {2432, -1536}, {2304, -1536}, {f, -16},      {b, 16}});
         }},
        {"[", draw_site_lbracket,
         [](int32_t, int32_t) {
             return fixed({{0, 0},
                           {-128, 0},
                           {-256, -128},
                           {1024, -384},
                           {896, -256},
                           {640, -256},
                           {0, -2048},
                           {-512, -1024},
                           {-1024, -1536}});
         }},
        {"S", draw_site_s,
         [](int32_t, int32_t) {
             return fixed({{0, -1280},
                           {128, -1152},
                           {256, -1024},
                           {256, -1664},
                           {512, -1664},
                           {768, -1664},
                           {112, -4096},
                           {-112, -4096},
                           {-1152, -112},
                           {-1408, -112},
                           {-1600, 0},
                           {-1536, 1024},
                           {-2048, 0},
                           {-1536, -768},
                           {-1024, -1024}});
         }},
        {"P", draw_site_p,
         [](int32_t, int32_t) {
             return fixed({{-768, -384},
                           {-512, -400},
                           {-384, -400},
                           {-256, -400},
                           {-256, -312},
                           {-384, -312},
                           {-512, -312},
                           {-640, 624},
                           {-896, 624},
                           {-1648, -1920},
                           {-1648, -2176},
                           {-1648, -2432},
                           {-512, -2304},
                           {512, -2048}});
         }},
        {"R", draw_site_r,
         [](int32_t, int32_t) {
             return fixed({{-1152, -128},
                           {-856, -432},
                           {-896, -624},
                           {-1024, -624},
                           {-1088, -400},
                           {-2240, 112},
                           {-2368, 112},
                           {-2176, -112},
                           {-2304, -112},
                           {-2432, -112},
                           {-4096, -112},
                           {-4096, 112},
                           {-512, 256},
                           {0, -512}});
         }},
        {"U", draw_site_u,
         [](int32_t, int32_t) {
             return fixed({{-2176, 0},
                           {-2304, 0},
                           {-2432, 0},
                           {-2560, 0},
                           {-2688, 0},
                           {-2816, 0},
                           {-2944, 0},
                           {-2176, 128},
                           {-2304, 128},
                           {-2432, 128},
                           {-2560, 128},
                           {-2688, 128},
                           {-2816, 128},
                           {-2944, 128},
                           {-2944, 368},
                           {-3072, 368},
                           {-4096, 112},
                           {-4096, -112},
                           {-1024, 512}});
         }},
        {"V", draw_site_v,
         [](int32_t, int32_t) {
             return fixed({{640, 3712},
                           {896, 3712},
                           {1104, 3584},
                           {1024, 3472},
                           {896, 3472},
                           {768, 3472},
                           {640, 3472},
                           {512, 2560},
                           {1536, 2816},
                           {2048, 3584}});
         }},
    };
    return tables;
}

// Every site draws each member once, in exact farthest-first order with ties in member order,
// for random cameras, cameras on the mirror axes and cameras that make two members tie.
TEST_F(SiteSortTest, EverySiteDrawsItsMembersFarthestFirst)
{
    // A fixed seed gives each site the same 60 cameras in ±12000 on every run, each with a random
    // tick count.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int32_t> coord(-12000, 12000), tick(0, 8191);
    for (const SiteTable& site : site_tables()) {
        for (int trial = 0; trial < 60; ++trial) {
            int32_t cdx = coord(rng), cdz = coord(rng);
            if (trial % 4 == 1) cdx = 0;       // S members 6 and 7 tie
            if (trial % 4 == 2) cdz = 0;       // R 10 and 11, U 16 and 17 tie
            if (trial % 4 == 3) cdx = -2496;   // X's blocks tie in pairs
            game_ticks = static_cast<uint32_t>(tick(rng));
            // f is the tick count mod 8192 shifted by 4096, giving -4096 to 4095; tick 5000, for
            // example, gives 904, and the backward vehicle is then at -904.
            const int32_t f = static_cast<int32_t>(game_ticks % 8192) - 4096;
            place_at_cell(cdx, cdz, 900);
            // Both recorders are cleared so member_order reflects this one draw.
            drawn_members.clear();
            draw_log.clear();
            site.draw();
            // The drawn order must equal the reference order built from the table's points under
            // the same camera, with f and -f for the vehicles.
            ASSERT_EQ(member_order(), expected_member_order(site.positions(f, -f), cdx, cdz))
                << site.name << " camera " << cdx << ", " << cdz;
        }
    }
}

// The quoted ties: mirrored members drawn one after the other in member order.
TEST_F(SiteSortTest, MirroredMembersTieInMemberOrder)
{
    // True only when a is drawn and b is the very next member drawn, so b before a, or anything
    // between them, fails.
    auto adjacent = [](int32_t a, int32_t b) {
        const std::vector<int32_t> order = member_order();
        const auto it = std::find(order.begin(), order.end(), a);
        return it != order.end() && it + 1 != order.end() && *(it + 1) == b;
    };
    // With cdx = 0, S's members 6 and 7 at (112, -4096) and (-112, -4096) are mirror images across
    // x and so tie.
    place_at_cell(0, 1500, 900);
    draw_site_s();
    EXPECT_TRUE(adjacent(6, 7));
    // With cdz = 0, R's members 10 and 11 and U's members 16 and 17, all at (-4096, ±112), tie in
    // pairs; one placement serves both sites.
    place_at_cell(1500, 0, 900);
    drawn_members.clear();
    draw_site_r();
    EXPECT_TRUE(adjacent(10, 11));
    drawn_members.clear();
    draw_site_u();
    EXPECT_TRUE(adjacent(16, 17));
}

// The members that are target objects stand where the target object layout puts them.
TEST_F(SiteSortTest, TargetMembersStandAtTheTargetObjectOffsets)
{
    // type indexes TARGET_OBJECT_LAYOUT, and member_of_object[k] is the member that must stand at
    // layout object k; T's list shows that objects need not follow member order (objects 3 and 5
    // are members 5 and 3).
    struct Targets {
        const char* name;
        int32_t type;
        std::vector<int32_t> member_of_object;
    };
    const Targets cases[] = {
        {"O", 4, {0, 1}},
        {"T", 9, {0, 1, 2, 5, 4, 3}},
        {"P", 5, {0, 4, 5, 6}},
        {"Q", 6, {4, 3}},
        {"R", 7, {0, 1}},
        {"S", 8, {0, 1, 2, 3, 4, 5}},
        {"U", 10, {0, 2, 4, 6, 8, 10, 12, 13}},
        {"V", 11, {0, 1}},
        {"W", 12, {0, 1}},
        {"X", 13, {0, 1}},
        {"[", 16, {0, 1, 2, 3, 4, 5}},
    };
    // Any offsets would do here, because the checks below subtract them again.
    place_at_cell(300, 700, 900);
    for (const Targets& t : cases) {
        const SiteTable* site = nullptr;
        for (const SiteTable& s : site_tables()) {
            // A plain scan by letter; site stays null if the letter is missing, and the ASSERT
            // then stops the test.
            if (std::string(s.name) == t.name) site = &s;
        }
        ASSERT_NE(site, nullptr);
        // Drawing fills site_sort_block with each member's dx and dz for this camera.
        site->draw();
        // The counts must match, so every layout object has a member to check.
        EXPECT_EQ(static_cast<int32_t>(t.member_of_object.size()), target_object_count(t.type)) << t.name;
        for (size_t k = 0; k < t.member_of_object.size(); ++k) {
            const int32_t j = t.member_of_object[k];
            const TargetObject& o = TARGET_OBJECT_LAYOUT[t.type][k];
            // dx minus the camera offset gives the member's place within the site; for O, for
            // example, that is object 1 at the table's (-2048, 512).
            EXPECT_EQ(site_sort_block.dx[j] - cell_draw_context.offset_x, o.x_offset) << t.name << " object " << k;
            EXPECT_EQ(site_sort_block.dz[j] - cell_draw_context.offset_z, o.z_offset) << t.name << " object " << k;
        }
    }
}

// Each building member writes all of BuildingParams itself: whatever was left there and
// whichever order the camera gives, radar barracks 9 shows its lit opening in wall 3 slot 3
// and barracks 6 never does.
TEST_F(SiteSortTest, BuildingLooksDoNotDependOnDrawingOrder)
{
    // True when any polygon recorded for the member has colour 119, the lit opening named above.
    auto lit = [](int32_t member) {
        for (const DrawCall& c : calls_of_member(member)) {
            if (c.kind == DrawCall::POLYGON && c.colour == 119) return true;
        }
        return false;
    };
    // Camera west of both barracks (their wall 3 faces it), south and then north of them.
    for (const int32_t camera_z : {-1500, 0}) {
        // Two different leftover values (0 and 4) go into every field first, so a member that
        // relied on what was already there would draw differently in one of the passes.
        for (const int32_t junk : {0, 4}) {
            building_params.pitched_roof = junk;
            building_params.colour_scheme = junk;
            building_params.shape_variant = junk;
            for (int32_t& s : building_params.panel_state) s = junk;
            // Keeping x fixed and taking z from 1500 and then from 0 flips which barracks is the
            // farther one.
            place_at_cell(500, -camera_z, 900);
            drawn_members.clear();
            draw_log.clear();
            draw_radar_site();
            const std::vector<int32_t> order = member_order();
            // Compares iterators; a member that is never drawn gives end and so counts as drawn
            // last.
            const bool nine_first = std::find(order.begin(), order.end(), 9) < std::find(order.begin(), order.end(), 6);
            // Only the camera_z = 0 placement draws 9 before 6, while the lit checks below must
            // hold for both orders.
            EXPECT_EQ(nine_first, camera_z == 0);
            EXPECT_TRUE(lit(9)) << camera_z;
            EXPECT_FALSE(lit(6)) << camera_z;
        }
    }
}

// A parametric building without a look (which no site table can give) draws nothing rather
// than the building that the previous member left in BuildingParams.
TEST_F(SiteSortTest, ABuildingMemberWithoutALookDoesNotInheritTheLastOne)
{
    // A complete look whose sixteen panel states are all 4; member 0 writes it into BuildingParams
    // first, leaving something for member 1 to inherit.
    constexpr BuildingLook LIT = {1, 2, 2, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}};
    // Member 1 is written out field by field with a null look, placed and sorted at (0, -500).
    const SiteMember members[] = {
        site_member(MEMBER_PARAMETRIC_BUILDING, 0, 0, 0, &LIT),
        SiteMember{MEMBER_PARAMETRIC_BUILDING, {0, -500}, {0, -500}, 0, nullptr},
    };
    // The ASSERT below confirms member 0 is drawn first from this camera, so member 1 always runs
    // after a look has been written.
    place_at_cell(0, 1000, 900);
    draw_log.clear();
    draw_sorted_site_members(members, 2);
    ASSERT_EQ(member_order(), (std::vector<int32_t>{0, 1}));
    // Member 0 draws exactly one polygon in colour 119 from LIT, and member 1 must record no calls
    // at all.
    EXPECT_EQ(colours_of(calls_of_member(0), DrawCall::POLYGON).count(119), 1u);
    EXPECT_TRUE(calls_of_member(1).empty());
}

}   // namespace
