// The armoured vehicle's level of detail and face choice, and the vehicle with trailer's
// order of vehicle, rod, bed, deck and wheels.
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/armoured_vehicle.h"
#include "world/model_helpers.h"
#include "world/vehicle_trailer.h"

namespace {

class ArmouredVehicleTest : public SiteTest {
protected:
    void draw(int32_t dx, int32_t dz)
    {
        draw_log.clear();
        draw_armoured_vehicle(origin().x, origin().y, origin().z, dx, dz);
    }
    // (colour, vertex count, first corner) of each polygon.
    struct Face {
        int32_t colour;
        size_t n;
        Feet first;
        bool operator==(const Face&) const = default;
    };
    static std::vector<Face> faces()
    {
        std::vector<Face> f;
        for (const DrawCall& c : of_kind(DrawCall::POLYGON))
            f.push_back({c.colour, c.v.size(), feet_of(c, origin())[0]});
        return f;
    }
};

TEST_F(ArmouredVehicleTest, FullModelWithinOneThousandTwentyFourFeetElseOnePoint)
{
    // The camera on the ground: only dx and dz count.
    place_at_cell(0, 1024, 0);
    draw(0, 1024);
    EXPECT_FALSE(of_kind(DrawCall::POLYGON).empty());
    EXPECT_TRUE(of_kind(DrawCall::POINT).empty());
    place_at_cell(0, 1025, 0);
    draw(0, 1025);
    EXPECT_TRUE(of_kind(DrawCall::POLYGON).empty());
    ASSERT_EQ(of_kind(DrawCall::POINT).size(), 1u);
    EXPECT_EQ(of_kind(DrawCall::SET_COLOR)[0].colour, 71);
    EXPECT_EQ(of_kind(DrawCall::POINT)[0].a, 160);
    // The camera's height counts too: 600² + 600² + 600² is above 1,024².
    place_at_cell(600, 600, 600);
    draw(600, 600);
    EXPECT_EQ(of_kind(DrawCall::POINT).size(), 1u);
    // Behind the camera: nothing.
    place_at_cell(0, -1100, 0);
    draw(0, -1100);
    EXPECT_TRUE(draw_log.empty());
    // Far above: the squares are summed without overflow.
    place_at_cell(40000, 40000, 60000);
    draw(40000, 40000);
    EXPECT_EQ(of_kind(DrawCall::POINT).size(), 1u);
}

TEST_F(ArmouredVehicleTest, StraightAheadFaceSet)
{
    place_at_cell(0, -100, 1000);
    draw(0, -100);   // camera 100 ft ahead of the vehicle (north of it), well above
    const std::vector<Face> expected = {
        {71, 4, {3, 4, 12}},                          // hull side x = 3
        {71, 4, {-4, 4, -12}},                        // hull side x = −4
        {67, 4, {6, 0, 8}},                           // front end plates
        {67, 4, {-7, 0, 8}},   {74, 4, {3, 4, 12}},   // deck
        {72, 4, {-3, 4, -10}},                        // hatch
        {73, 4, {3, 5, 11}},                          // inner sponson strips
        {73, 4, {-4, 5, -11}}, {75, 4, {6, 5, 11}},   // the four culled slopes
        {75, 4, {-4, 5, 11}},  {75, 4, {3, 5, -11}}, {75, 4, {-7, 5, -11}}, {76, 4, {3, 5, -11}},   // sponson tops
        {76, 4, {-4, 5, 11}},  {75, 4, {-5, 8, 5}},                                                 // cab front slope
        {71, 4, {-1, 7, 18}},                                                                       // muzzle
        {73, 4, {-1, 7, 18}},                                                                       // barrel top
        {76, 4, {4, 8, 5}},                                                                         // cab top
    };
    EXPECT_EQ(faces(), expected);
    int culled = 0;
    for (const DrawCall& c : of_kind(DrawCall::POLYGON)) culled += c.cull;
    EXPECT_EQ(culled, 5);
    // At ground level (below 5 ft): no tops.
    place_at_cell(0, -100, 5);
    draw(0, -100);
    for (const Face& f : faces()) EXPECT_NE(f.colour, 76);
    EXPECT_EQ(colours_of(draw_log, DrawCall::POLYGON).count(73), 1u);   // the strips only
}

TEST_F(ArmouredVehicleTest, EndPlatesAndSponsonSidesBySide)
{
    struct Case {
        int32_t dx;
        int right, left;
    };
    const Case cases[] = {{-8, 1, 0}, {-7, 1, 0}, {-6, 0, 0}, {0, 0, 0}, {7, 0, 0}, {8, 0, 1}};
    place_at_cell(0, 300, 100);   // within 1,024 ft
    for (const Case& c : cases) {
        draw(c.dx, 300);
        int right = 0, left = 0, wheels = 0;
        for (const DrawCall& d : of_kind(DrawCall::POLYGON)) {
            const std::vector<Feet> f = feet_of(d, origin());
            if (d.colour == 71 && f.size() == 6) (f[0].x == 6 ? right : left) += 1;
            wheels += d.colour == 73 && f.size() == 6;
        }
        EXPECT_EQ(right, c.right) << c.dx;
        EXPECT_EQ(left, c.left) << c.dx;
        EXPECT_EQ(wheels, 8 * (c.right + c.left)) << c.dx;
    }
    // The wheels of the right side, drawn after its hexagon: the first one's quad.
    draw(-8, 300);
    const std::vector<DrawCall> polys = of_kind(DrawCall::POLYGON);
    size_t hexagon = 0;
    while (!(polys[hexagon].colour == 71 && polys[hexagon].v.size() == 6)) ++hexagon;
    EXPECT_EQ(feet_of(polys[hexagon + 1], origin()),
              (std::vector<Feet>{{6, 5, 10}, {6, 5, 11}, {6, 4, 12}, {6, 4, 9}}));
    EXPECT_EQ(polys.size(), hexagon + 1 + 16);
    // End plates: front at dz 0, rear at dz 1.
    for (const int32_t dz : {0, 1}) {
        draw(0, dz);
        int rear = 0, front = 0;
        for (const DrawCall& d : of_kind(DrawCall::POLYGON)) {
            if (d.colour != 67) continue;
            (feet_of(d, origin())[0].z < 0 ? rear : front) += 1;
        }
        EXPECT_EQ(front, dz == 0 ? 2 : 0);
        EXPECT_EQ(rear, dz == 1 ? 2 : 0);
    }
}

class TrailerTest : public SiteTest {
protected:
    void draw()
    {
        draw_log.clear();
        draw_vehicle_with_trailer();
    }
    static size_t vehicle_at()
    {
        for (size_t i = 0; i < draw_log.size(); ++i) {
            if (draw_log[i].kind == DrawCall::VEHICLE) return i;
        }
        return draw_log.size();
    }
    // Index of the first rod pentagon (colour 54, five corners) and of the first drawbar line.
    static size_t rod_at()
    {
        for (size_t i = 0; i < draw_log.size(); ++i) {
            if (draw_log[i].colour == 54 && draw_log[i].v.size() == 5) return i;
        }
        return draw_log.size();
    }
    static size_t drawbar_at()
    {
        for (size_t i = 0; i < draw_log.size(); ++i) {
            if (draw_log[i].kind == DrawCall::LINE_UNCLIPPED && draw_log[i].colour == 52) return i;
        }
        return draw_log.size();
    }
    static int wheel_polygons()
    {
        int n = 0;
        for (const DrawCall& c : draw_log) n += c.kind == DrawCall::POLYGON && c.colour == 42;
        return n;
    }
};

// The vehicle first when its point (−7, 0, −7) lies deeper than the cell origin, last when
// nearer or level; the rod before the bed when the hitch lies nearer than the rod's foot or
// level, after the deck when deeper.
TEST_F(TrailerTest, VehicleAndRodOrderByDepth)
{
    struct Case {
        int32_t heading;
        bool vehicle_first, rod_last;
    };
    const Case cases[] = {
        {0, false, false},       // looking north: the vehicle end is nearer
        {-32768, true, true},    // looking south
        {16384, false, false},   // looking east
        {-16384, true, true},    // looking west
        {24576, false, false},   // looking south-east: the vehicle's point level with the origin
    };
    for (const Case& c : cases) {
        place_at_cell(0, 0, 300, c.heading);
        draw();
        const size_t v = vehicle_at();
        ASSERT_LT(v, draw_log.size());
        EXPECT_EQ(v == 0, c.vehicle_first) << c.heading;
        EXPECT_EQ(v == draw_log.size() - 1, !c.vehicle_first) << c.heading;
        EXPECT_EQ(rod_at() > drawbar_at(), c.rod_last) << c.heading;
        const DrawCall& call = draw_log[v];
        EXPECT_EQ(call.a, -24576);
        EXPECT_EQ(call.b, -7);
        EXPECT_EQ(call.c, 300);   // standing at world height 0
        EXPECT_EQ(call.d, -7);
    }
}

TEST_F(TrailerTest, BedAndDeckTopsByCameraHeightAndWheelsOverDrawnSides)
{
    for (const int32_t height : {4, 5, 6}) {
        place_at_cell(0, 200, height);
        draw();
        bool bed_top = false, deck_top = false;
        for (const DrawCall& c : of_kind(DrawCall::POLYGON)) {
            bed_top = bed_top || c.colour == 75;
            deck_top = deck_top || c.colour == 76;
        }
        EXPECT_EQ(bed_top, height > 4) << height;
        EXPECT_EQ(deck_top, height > 5) << height;
    }
    // The wheels: four before the bed, and again over each side that was drawn.
    place_at_cell(0, 200, 300);
    for (const int32_t drawn : {0, 1, 2}) {
        polygon_answer = [drawn](const DrawCall& c) {
            if (c.colour != 73 || c.cull != 1) return 1;
            const Feet first = feet_of(c, origin())[0];
            const bool s1 = first == Feet{6, 4, 0}, s2 = first == Feet{16, 4, 22};
            return (s1 && drawn >= 1) || (s2 && drawn >= 2) || (!s1 && !s2) ? 1 : 0;
        };
        draw();
        EXPECT_EQ(wheel_polygons(), 2 * (4 + 2 * drawn)) << drawn;
    }
}

TEST_F(TrailerTest, WheelsFartherThanFortyEightFeetBehindAreSkippedAlone)
{
    // Wheel W1 at (16, 10) with the camera 50 ft north of it: its ground point is 50 ft behind.
    place_at_cell(-16, -60, 0);
    draw_log.clear();
    draw_trailer_wheel(cell_draw_context.offset_x + 16, cell_draw_context.offset_z + 10);
    EXPECT_TRUE(draw_log.empty());
    draw_trailer_wheel(cell_draw_context.offset_x + 16, cell_draw_context.offset_z + 13);   // 47 ft behind
    ASSERT_EQ(draw_log.size(), 2u);
    // A wheel stands in the vertical plane along 225°: the quad's corners (f, up) = (−2, 2),
    // (−1, 3), (0, 3), (1, 2) lie f × (−0.7, −0.7) ft from its ground point.
    place_at_cell(0, 1000, 200);
    draw_log.clear();
    draw_trailer_wheel(0, 1000);
    const CameraVertex ground = view_offset(0, 200, 1000);
    const std::vector<Feet> quad = world_feet_of(draw_log[0], ground);
    EXPECT_EQ(quad[1].up, 3);
    EXPECT_EQ(quad[0].up, 2);
    EXPECT_NEAR(quad[0].x, 1, 1);   // −2 × −0.707
    EXPECT_NEAR(quad[3].x, -1, 1);
}

}   // namespace
