// The sites' ground in drawing order, their members' kinds, the moving and parked road
// vehicles, and site Z's two members.
#include <sstream>

#include "platform/input.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/road_vehicle.h"
#include "world/sites_qwx.h"
#include "world/sites_szprv.h"

namespace {

// After SiteTest's set-up, every test here starts from one placement with offsets (300, 6000) and
// 900 as the third argument; tests that need another camera call place_at_cell again.
class SiteTablesTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        place_at_cell(300, 6000, 900);
    }
    // The ground as words: P<colour> for a polygon, L<colour> for a clipped line and
    // U<colour> for an unclipped one.
    static std::string ground()
    {
        // The ground is every call logged before the first drawn member's first call, or the whole
        // log when no member was drawn; a site whose first member starts at call 0, like '[', has
        // empty ground.
        const size_t end = drawn_members.empty() ? draw_log.size() : drawn_members[0].first_call;
        std::ostringstream s;
        for (size_t i = 0; i < end; ++i) {
            const DrawCall& c = draw_log[i];
            // Any kind other than POLYGON or LINE prints as U, so unclipped lines share the letter
            // with whatever else might be logged.
            s << (c.kind == DrawCall::POLYGON ? "P" : c.kind == DrawCall::LINE ? "L" : "U") << c.colour << " ";
            // Every ground call is checked on the way through: none is dashed, and each polygon is
            // unculled, has measured winding and has all its feet at height 0.
            EXPECT_EQ(c.dashed, 0);
            if (c.kind == DrawCall::POLYGON) {
                EXPECT_EQ(c.cull, 0);
                EXPECT_EQ(c.winding, WINDING_MEASURED);
                for (const Feet& f : feet_of(c, origin())) EXPECT_EQ(f.up, 0);
            }
        }
        return s.str();
    }
    static std::string repeat(const std::string& word, int n)
    {
        // Each word gets a trailing space, matching the format ground() writes.
        std::string s;
        for (int i = 0; i < n; ++i) s += word + " ";
        return s;
    }
    // What each member drawn is, in member order: car, mast, stack, hall (roofed building),
    // tree, tank (armoured vehicle), long (long building) or bldg (parametric building).
    static std::vector<std::string> kinds()
    {
        // Indexed by member number, not by drawing order; a member that was never drawn keeps an
        // empty string.
        std::vector<std::string> k(drawn_members.size());
        for (size_t d = 0; d < drawn_members.size(); ++d) {
            std::set<int32_t> polys, lines;
            bool car = false, point71 = false, stack = false;
            for (const DrawCall& c : calls_of_drawn(d)) {
                if (c.kind == DrawCall::VEHICLE) car = true;
                if (c.kind == DrawCall::POLYGON) polys.insert(c.colour);
                if (c.kind == DrawCall::LINE || c.kind == DrawCall::LINE_UNCLIPPED) lines.insert(c.colour);
                if (c.kind == DrawCall::SET_COLOR && c.colour == 71) point71 = true;
                // A stack is any culled polygon in colour 53 or 54.
                stack = stack || (c.kind == DrawCall::POLYGON && c.cull && (c.colour == 53 || c.colour == 54));
            }
            // The checks below run in priority order: any vehicle call makes a car whatever else
            // the member draws, and a member matching none of them stays bldg.
            std::string kind = "bldg";
            if (car) kind = "car";
            else if (lines.count(57)) kind = "mast";
            else if (stack) kind = "stack";
            else if (polys.count(43)) kind = "hall";
            else if (polys.count(16) || lines.count(16)) kind = "tree";
            else if (point71 || polys.count(71) || polys.count(74)) kind = "tank";
            else if (polys.count(75) || polys.count(76)) kind = "long";
            // drawn_members[d].member maps the d-th drawn member back to its place in member
            // order.
            k[size_t(drawn_members[d].member)] = kind;
        }
        return k;
    }
};

using Kinds = std::vector<std::string>;

TEST_F(SiteTablesTest, GroundInDrawingOrder)
{
    struct Case {
        const char* name;
        void (*draw)();
        std::string expected;
    };
    // S and P are too long to write inline, so they are built here.
    const std::string S = "P45 P50 P50 P50 L68 U68 P68 P68 " + repeat("P50", 8) + "L50 L50 L50 U50 U50 U50 U50 ";
    const std::string P = repeat("P50", 9) + "L50 L50 L50 U50 U50 U50 L50 U50 ";
    const Case cases[] = {
        {"Q", draw_site_q, repeat("P45", 7) + "P68 P45 " + repeat("U45", 7)},
        // W lists twelve lines.
        {"W", draw_site_w,
         repeat("P50", 5) + repeat("P45", 7) + "P50 L50 L50 L50 U50 U50 " + repeat("U45", 6) + "U50 "},
        {"X", draw_site_x, repeat("P50", 10) + "L50 L50 L50 " + repeat("U50", 6)},
        {"[", draw_site_lbracket, ""},
        {"S", draw_site_s, S},
        {"P", draw_site_p, P},
        {"R", draw_site_r, "P68 U68 P50 L50 P50 L50 P50 U50 "},
        {"U", draw_site_u, "P50 P50 P45 U50 U50 " + repeat("L50", 7)},
        {"V", draw_site_v, "P50 P50 P50 P50 U50 U50 "},
    };
    // Each site is drawn from the fixture camera with both logs cleared first.
    for (const Case& c : cases) {
        draw_log.clear();
        drawn_members.clear();
        c.draw();
        EXPECT_EQ(ground(), c.expected) << c.name;
    }
    // A few pieces by their corners: W's last line, U's first bay line, S's strip.
    draw_log.clear();
    drawn_members.clear();
    draw_site_w();
    // Index 24 is W's last ground call: 5 + 7 + 1 + 3 + 2 + 6 calls come before it.
    EXPECT_EQ(feet_of(draw_log[24], origin()), flat({{480, -512}, {-32, 512}}));
    draw_log.clear();
    drawn_members.clear();
    draw_site_u();
    // U's ground is five calls and then seven L50 lines at indices 5 to 11, so 6 and 11 are the
    // second and the last of them.
    EXPECT_EQ(feet_of(draw_log[6], origin()), flat({{-2240, 192}, {-2240, -64}}));
    EXPECT_EQ(feet_of(draw_log[11], origin()), flat({{-2880, -64}, {-2880, 192}}));
    draw_log.clear();
    drawn_members.clear();
    draw_site_s();
    // Index 6 is S's first P68, after P45, three P50, L68 and U68.
    EXPECT_EQ(feet_of(draw_log[6], origin()), flat({{928, -992}, {864, -1056}, {-1024, -32}, {-1024, 32}}));
}

TEST_F(SiteTablesTest, MemberKinds)
{
    struct Case {
        const char* name;
        void (*draw)();
        Kinds expected;
    };
    // X has ten members, then thirteen parametric buildings, then its two cars: 25 in all, one for
    // each of X's 25 sort points.
    const Kinds block(13, "bldg");
    Kinds x = {"hall", "stack", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "tree", "tree"};
    x.insert(x.end(), block.begin(), block.end());
    x.insert(x.end(), {"car", "car"});
    const Case cases[] = {
        {"Q", draw_site_q, {"bldg", "bldg", "bldg", "hall", "mast", "bldg", "bldg"}},
        {"W",
         draw_site_w,
         {"stack", "hall", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "tree", "bldg", "bldg", "bldg", "car",
          "car"}},
        {"X", draw_site_x, x},
        {"[", draw_site_lbracket, {"tank", "tank", "tank", "tank", "tank", "tank", "tree", "tree", "tree"}},
        {"S",
         draw_site_s,
         {"hall", "hall", "hall", "long", "long", "long", "bldg", "bldg", "bldg", "bldg", "bldg", "tree", "tree",
          "tree", "tree"}},
        {"P",
         draw_site_p,
         {"hall", "bldg", "bldg", "bldg", "stack", "stack", "stack", "bldg", "bldg", "bldg", "bldg", "bldg", "tree",
          "tree"}},
        {"R",
         draw_site_r,
         {"mast", "hall", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "bldg", "tree",
          "tree"}},
        {"U",
         draw_site_u,
         {"tank", "tank", "tank", "tank", "tank", "car", "car", "car", "car", "tank", "tank", "tank", "tank", "tank",
          "bldg", "bldg", "bldg", "bldg", "tree"}},
        {"V", draw_site_v, {"hall", "hall", "bldg", "bldg", "bldg", "bldg", "bldg", "tree", "tree", "tree"}},
    };
    for (const Case& c : cases) {
        draw_log.clear();
        drawn_members.clear();
        c.draw();
        EXPECT_EQ(kinds(), c.expected) << c.name;
    }
}

// W's building 2 stands at (1,992, 1,120) but is sorted, and chooses its walls, by
// (1,984, 1,128): from (2,029, 1,164) the sort position shows wall 2 (x = 40) alone, where the
// drawn position would show wall 0 alone.
TEST_F(SiteTablesTest, SortPositionDiffersFromPlaceForOneBuilding)
{
    // Offsets (-2029, -1164) put the camera at (2029, 1164) in the site's frame, as the comment
    // above uses.
    place_at_cell(-2029, -1164, 900);
    draw_site_w();
    const std::vector<DrawCall> calls = calls_of_member(2);
    ASSERT_GE(calls.size(), 3u);
    // The pad corner, (1992 - 48, 0, 1120 + 48), shows the building drawn at its place and not at
    // its sort point (1984, 1128).
    EXPECT_EQ(feet_of(calls[0], origin())[0], (Feet{1992 - 48, 0, 1120 + 48}));   // the pad
    EXPECT_EQ(calls[1].colour, 47);                                               // flat roof, scheme 0
    std::vector<int32_t> walls;
    // Only colours 69 and 70 are collected, and the single expected entry is 70.
    for (const DrawCall& c : calls) {
        if (c.colour == 69 || c.colour == 70) walls.push_back(c.colour);
    }
    EXPECT_EQ(walls, (std::vector<int32_t>{70}));
}

TEST_F(SiteTablesTest, MovingAndParkedRoadVehicles)
{
    struct Case {
        uint32_t ticks;
        int32_t f;
    };
    // Each case pairs a tick count with f = ticks mod 8192 - 4096; 8192 * 3 + 100, for example,
    // wraps to 100 - 4096.
    for (const Case& c : {Case{0, -4096}, Case{4096, 0}, Case{8191, 4095}, Case{8192 * 3 + 100, 100 - 4096}}) {
        game_ticks = c.ticks;
        draw_log.clear();
        draw_site_w();
        std::vector<DrawCall> cars = of_kind(DrawCall::VEHICLE);
        ASSERT_EQ(cars.size(), 2u);
        // Sorting by a, largest first, fixes which of the two vehicle calls is checked as cars[0].
        std::sort(cars.begin(), cars.end(), [](const DrawCall& a, const DrawCall& b) { return a.a > b.a; });
        const int32_t cdx = cell_draw_context.offset_x, cdz = cell_draw_context.offset_z;
        // In W the forward vehicle sits at x + 16 and moves by f along z, and the other sits at x
        // - 16 and moves by -f.
        EXPECT_EQ(cars[0].a, 0);
        EXPECT_EQ(cars[0].b, cdx + 16);
        EXPECT_EQ(cars[0].d, cdz + c.f) << c.ticks;
        // Compared through int16_t, so a -32768 heading held in a wider field still matches.
        EXPECT_EQ(int16_t(cars[1].a), -32768);
        EXPECT_EQ(cars[1].b, cdx - 16);
        EXPECT_EQ(cars[1].d, cdz - c.f) << c.ticks;
        EXPECT_EQ(cars[0].c, 900);   // at world height 0
        // traffic_offsets.forward must hold the same f.
        EXPECT_EQ(traffic_offsets.forward, c.f);
        draw_log.clear();
        // X is drawn with the same tick and camera: its vehicles move by ±f along x at z = ∓16.
        draw_site_x();
        cars = of_kind(DrawCall::VEHICLE);
        ASSERT_EQ(cars.size(), 2u);
        std::sort(cars.begin(), cars.end(), [](const DrawCall& a, const DrawCall& b) { return a.a > b.a; });
        EXPECT_EQ(cars[0].a, 16384);
        EXPECT_EQ(cars[0].b, cdx + c.f);
        EXPECT_EQ(cars[0].d, cdz - 16);
        EXPECT_EQ(cars[1].a, -16384);
        EXPECT_EQ(cars[1].b, cdx - c.f);
        EXPECT_EQ(cars[1].d, cdz + 16);
    }
    // Site U's parked vehicles stand at world height 0, heading north.
    draw_log.clear();
    drawn_members.clear();
    // U's four cars are its members 5 to 8; subtracting the offsets gives their table places.
    draw_site_u();
    const std::vector<DrawCall> cars = of_kind(DrawCall::VEHICLE);
    ASSERT_EQ(cars.size(), 4u);
    std::set<std::pair<int32_t, int32_t>> places;
    for (const DrawCall& c : cars) {
        EXPECT_EQ(c.a, 0);
        EXPECT_EQ(c.c, 900);
        places.insert({c.b - cell_draw_context.offset_x, c.d - cell_draw_context.offset_z});
    }
    EXPECT_EQ(places, (std::set<std::pair<int32_t, int32_t>>{{-2816, 0}, {-2944, 0}, {-2176, 128}, {-2304, 128}}));
}

// Site Z: the vehicle with trailer first only when it is the farther; a tie draws the tree
// first.
TEST_F(SiteTablesTest, SiteZOrdersItsTwoMembersByOneComparison)
{
    // Only the -2000 offset makes the trailer the farther member; 300 is passed as the third
    // argument here.
    for (const int32_t cdz : {500, -384, -2000}) {
        place_at_cell(200, cdz, 300);
        draw_log.clear();
        draw_site_z();
        // Holding the log size means not found yet; tree and trailer keep the first matching call,
        // while car ends at the last vehicle call.
        size_t tree = draw_log.size(), trailer = draw_log.size(), car = 0;
        for (size_t i = 0; i < draw_log.size(); ++i) {
            const DrawCall& c = draw_log[i];
            // A call in colour 16 or 17 of any kind marks the tree.
            if ((c.colour == 16 || c.colour == 17) && tree == draw_log.size()) tree = i;
            if (c.kind == DrawCall::POLYGON && c.colour == 75 && trailer == draw_log.size()) trailer = i;
            if (c.kind == DrawCall::VEHICLE) car = i;
        }
        ASSERT_LT(tree, draw_log.size());
        ASSERT_LT(trailer, draw_log.size());
        EXPECT_EQ(trailer < tree, cdz == -2000) << cdz;   // camera north: the trailer is farther
        // car stays 0 when no vehicle is logged, so this checks that one was drawn, and not as the
        // very first call.
        EXPECT_GT(car, 0u);
    }
}

}   // namespace
