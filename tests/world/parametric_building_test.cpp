// The parametric building read back from its recorded primitives: which roof halves, walls,
// gables, panels and aprons it draws, in which order, for each roof and shape.
#include "render/camera_state.h"
#include "render/projection.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"

namespace {

// Each test starts from a flat roof, colour scheme 0 and shape variant 2, with one panel on each
// wall; it draws the building and reads draw_log back as one word per primitive.
class ParametricBuildingTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        building_params.pitched_roof = 0;
        building_params.colour_scheme = 0;
        building_params.shape_variant = 2;
        // Wall 0 slot 0 a door, wall 1 slot 1 a narrow window, wall 2 slot 2 a wide window,
        // wall 3 slot 3 a lit window: aprons before wall 2's and wall 3's second halves.
        const int32_t panels[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4};
        // panel_state holds four slots per wall, at index 4 × wall + 2 × half + slot (as the apron
        // test writes it), so the diagonal of this table gives each wall its own panel and state:
        // 1, 2, 3 and 4.
        for (int i = 0; i < 16; ++i) building_params.panel_state[i] = panels[i];
    }
    void draw(int32_t dx, int32_t dz, const CameraVertex& at = origin())
    {
        // Clearing the log first makes each draw's record stand alone, so indices such as
        // tokens()[3] count from this building's first primitive.
        draw_log.clear();
        draw_parametric_building(at.x, at.y, at.z, dx, dz);
    }

    // One word per primitive: pad, apron, roof<colour>:<side>, wall<w>:<colour>,
    // gable<w>:<colour> (with * when culled), panel<w>:<colour>, colour<c>, point.
    static std::string token(const DrawCall& c)
    {
        if (c.kind == DrawCall::SET_COLOR) return "colour" + std::to_string(c.colour);
        if (c.kind == DrawCall::POINT) return "point";
        // Corners are read as feet from origin(); up is height above the ground, which decides
        // pad, roof, panel or wall below.
        const std::vector<Feet> f = feet_of(c, origin());
        int32_t lo = 1000, hi = -1000;
        for (const Feet& p : f) {
            lo = std::min(lo, p.up);
            hi = std::max(hi, p.up);
        }
        // Every corner on the ground: a four-corner polygon whose first corner lies 48 ft off on
        // x, or 67 ft off on x or z, is the pad; any other ground polygon is an apron.
        if (hi == 0) {
            const bool pad =
                f.size() == 4 && (std::abs(f[0].x) == 48 || std::abs(f[0].x) == 67 || std::abs(f[0].z) == 67);
            return pad ? "pad" : "apron";
        }
        // All corners at 12 ft or higher make a roof. If any corner is higher, the eave corners
        // (those at exactly 12 ft) are summed, and their signs name the side the half slopes down
        // to. For example, eaves at x = 40 and x = 40 give sx = 80, which yields E.
        if (lo >= 12) {
            if (hi == 12) return "roof" + std::to_string(c.colour) + ":flat";
            int32_t sx = 0, sz = 0;
            for (const Feet& p : f) {
                if (p.up == 12) {
                    sx += p.x;
                    sz += p.z;
                }
            }
            return "roof" + std::to_string(c.colour) + ":" +
                   (sz > 0   ? "N"
                    : sz < 0 ? "S"
                             : "") +
                   (sx > 0   ? "E"
                    : sx < 0 ? "W"
                             : "");
        }
        // Square walls lie on z = ±40 or x = ±40. Turned walls lie on the diagonals x ± z = ±56,
        // with 1 ft slack for rounding. A polygon on none of these keeps wall −1.
        int wall = -1;
        auto all = [&](auto pred) { return std::all_of(f.begin(), f.end(), pred); };
        if (all([](const Feet& p) { return p.z == 40; })) wall = 0;
        else if (all([](const Feet& p) { return p.z == -40; })) wall = 1;
        else if (all([](const Feet& p) { return p.x == 40; })) wall = 2;
        else if (all([](const Feet& p) { return p.x == -40; })) wall = 3;
        else if (all([](const Feet& p) { return std::abs(p.x + p.z - 56) <= 1; })) wall = 0;
        else if (all([](const Feet& p) { return std::abs(p.x + p.z + 56) <= 1; })) wall = 1;
        else if (all([](const Feet& p) { return std::abs(p.x - p.z - 56) <= 1; })) wall = 2;
        else if (all([](const Feet& p) { return std::abs(p.z - p.x - 56) <= 1; })) wall = 3;
        const std::string w = std::to_string(wall) + ":" + std::to_string(c.colour);
        // A polygon that tops out at 8 ft or lower is a panel. A taller polygon with five corners,
        // a peaked end, is a gable; otherwise it is a wall.
        if (hi <= 8) return "panel" + w;
        return (f.size() == 5 ? "gable" : "wall") + w + (c.cull ? "*" : "");
    }
    static std::vector<std::string> tokens()
    {
        std::vector<std::string> t;
        for (const DrawCall& c : draw_log) t.push_back(token(c));
        return t;
    }
};

using Tokens = std::vector<std::string>;

// Camera north-east of the building (dx −200, dz −300); walls 1 and 3 rejected by the
// primitive where it can reject them.
TEST_F(ParametricBuildingTest, RoofAndShapeChooseHalvesWallsAndGables)
{
    struct Case {
        int32_t pitched, shape;
        Tokens expected;
    };
    // Flat roofs give shapes 2 and 3 the same list. A pitched roof turns the ridge, so the gable
    // moves from wall 0 (shape 2) to wall 2 (shape 3). The turned shapes 0 and 1 send all four
    // walls with cull set, and the flat roof of shape 0 is colour 46 rather than 47.
    const Case cases[] = {
        {0, 2, {"apron", "apron", "pad", "roof47:flat", "wall2:70", "panel2:46", "wall0:69", "panel0:79"}},
        {0, 3, {"apron", "apron", "pad", "roof47:flat", "wall2:70", "panel2:46", "wall0:69", "panel0:79"}},
        {1, 2, {"apron", "apron", "pad", "roof46:W", "roof47:E", "gable0:69", "panel0:79", "wall2:70", "panel2:46"}},
        {1, 3, {"apron", "apron", "pad", "roof47:S", "roof46:N", "gable2:70", "panel2:46", "wall0:69", "panel0:79"}},
        {0,
         0,
         {"apron", "apron", "pad", "roof46:flat", "wall2:70*", "panel2:46", "wall3:70*", "wall1:69*", "wall0:69*",
          "panel0:79"}},
        {1,
         0,
         {"apron", "apron", "pad", "roof47:SE", "roof46:NW", "wall2:70*", "panel2:46", "wall3:70*", "gable1:69*",
          "gable0:69*", "panel0:79"}},
        {1,
         1,
         {"apron", "apron", "pad", "roof47:SW", "roof46:NE", "gable2:70*", "panel2:46", "gable3:70*", "wall1:69*",
          "wall0:69*", "panel0:79"}},
    };
    // The recorder reports walls and gables 1 and 3 as not drawn. In the turned cases their panels
    // then never appear, so a panel there follows only a wall the primitive drew.
    polygon_answer = [](const DrawCall& c) {
        const std::string t = token(c);
        return (t.rfind("wall1", 0) == 0 || t.rfind("gable1", 0) == 0 || t.rfind("wall3", 0) == 0 ||
                t.rfind("gable3", 0) == 0)
                   ? 0
                   : 1;
    };
    for (const Case& c : cases) {
        building_params.pitched_roof = c.pitched;
        building_params.shape_variant = c.shape;
        draw(-200, -300);
        EXPECT_EQ(tokens(), c.expected) << "pitched " << c.pitched << " shape " << c.shape;
    }
    // The far roof half comes first from the other side too.
    building_params.pitched_roof = 1;
    building_params.shape_variant = 2;
    // From the south-west the eastern half of shape 2 still comes first. For shape 0 the first
    // half becomes NW, where the camera on the north-east got SE first.
    draw(200, 300);
    EXPECT_EQ(tokens()[3], "roof47:E");
    building_params.shape_variant = 0;
    draw(200, 300);
    EXPECT_EQ(tokens()[3], "roof46:NW");
}

TEST_F(ParametricBuildingTest, SquareWallsOnTheCameraSideKeepTheirPanelsEvenWhenRejected)
{
    // Every wall is reported as not drawn, yet the square building still sends walls 3 and 1 with
    // their panels. Wall 3's lit window (state 4, colour 119) adds a colour change and a point
    // after its panel.
    polygon_answer = [](const DrawCall& c) { return token(c).rfind("wall", 0) == 0 ? 0 : 1; };
    draw(200, 300);   // camera south-west: walls 3 and 1
    EXPECT_EQ(tokens(), (Tokens{"apron", "apron", "pad", "roof47:flat", "wall3:70", "panel3:119", "colour119", "point",
                                "wall1:69", "panel1:46"}));
    // From inside the footprint: aprons, pad and roof, no wall.
    draw(10, -10);
    EXPECT_EQ(tokens(), (Tokens{"apron", "apron", "pad", "roof47:flat"}));
    building_params.pitched_roof = 1;
    // At (−39, 39), 1 ft inside two walls, both pitched halves are still drawn, W first.
    draw(-39, 39);
    EXPECT_EQ(tokens(), (Tokens{"apron", "apron", "pad", "roof46:W", "roof47:E"}));
}

TEST_F(ParametricBuildingTest, PanelShapesAndColours)
{
    struct Case {
        int32_t shape, wall, state, colour;
        std::vector<Feet> corners;
    };
    // The states differ in size. State 1 spans 4 to 8 ft; states 2 to 4 start at the ground; state
    // 2 is 4 ft wide and states 3 and 4 are 8 ft wide. On turned walls the same slot runs along
    // the diagonal, e.g. wall 0 state 2 runs from (45, 11) to (47, 9).
    const Case cases[] = {
        {2, 0, 1, 79, {{24, 4, 40}, {24, 8, 40}, {32, 8, 40}, {32, 4, 40}}},
        {2, 0, 2, 46, {{24, 0, 40}, {24, 8, 40}, {28, 8, 40}, {28, 0, 40}}},
        {2, 0, 3, 46, {{24, 0, 40}, {24, 8, 40}, {32, 8, 40}, {32, 0, 40}}},
        {2, 0, 4, 119, {{24, 0, 40}, {24, 8, 40}, {32, 8, 40}, {32, 0, 40}}},
        {2, 2, 1, 79, {{40, 4, -32}, {40, 8, -32}, {40, 8, -24}, {40, 4, -24}}},
        {0, 0, 2, 46, {{45, 0, 11}, {45, 8, 11}, {47, 8, 9}, {47, 0, 9}}},
        {0, 2, 3, 46, {{5, 0, -50}, {5, 8, -50}, {10, 8, -45}, {10, 0, -45}}},
        {0, 3, 1, 79, {{-11, 4, 45}, {-11, 8, 45}, {-6, 8, 50}, {-6, 4, 50}}},
    };
    for (const Case& c : cases) {
        building_params.shape_variant = c.shape;
        for (int32_t& s : building_params.panel_state) s = 0;
        // Only slot 0 of the chosen wall is set, so exactly one panel polygon is expected.
        building_params.panel_state[4 * c.wall] = c.state;
        // A camera on the wall's side of the building: beyond it for the square walls.
        const int32_t dx = c.wall == 2 ? -200 : (c.wall == 3 ? 200 : 0);
        const int32_t dz = c.wall == 0 ? -300 : (c.wall == 1 ? 300 : 0);
        draw(dx, dz);
        std::vector<DrawCall> panels;
        for (const DrawCall& d : draw_log) {
            if (d.kind == DrawCall::POLYGON && token(d).rfind("panel", 0) == 0) panels.push_back(d);
        }
        ASSERT_EQ(panels.size(), 1u) << c.shape << " wall " << c.wall << " state " << c.state;
        EXPECT_EQ(feet_of(panels[0], origin()), c.corners) << c.shape << " wall " << c.wall << " state " << c.state;
        EXPECT_EQ(panels[0].colour, c.colour);
        // Panels are sent with cull 0 and measured winding, so the primitive is never asked to
        // reject them.
        EXPECT_EQ(panels[0].cull, 0);
        EXPECT_EQ(panels[0].winding, WINDING_MEASURED);
    }
}

TEST_F(ParametricBuildingTest, LitWindowPointOnlyInFrontOfTheCamera)
{
    draw(200, 300);
    const std::vector<DrawCall> points = of_kind(DrawCall::POINT);
    ASSERT_EQ(points.size(), 1u);
    // At the anchor of wall 3 slot 3, projected with the main view.
    const CameraVertex anchor = model_vertex(origin(), -40, 0, -32);
    // The point is where the main view's projection (scale 200, centre column 160, centre row
    // FULL_VIEW_CENTRE_ROW) puts the anchor of wall 3 slot 3 at (−40, 0, −32) ft.
    EXPECT_EQ(points[0].a, int(int64_t(anchor.x) * 200 / anchor.z + 160));
    EXPECT_EQ(points[0].b, int(int64_t(anchor.y) * 200 / anchor.z + FULL_VIEW_CENTRE_ROW));
    // The same building 100 ft behind the camera: its lit panel is drawn, its point is not.
    draw(200, 300, model_vertex(origin(), 0, 0, -5100));
    EXPECT_TRUE(of_kind(DrawCall::POINT).empty());
    // Behind the camera the colour change is skipped along with the point, while the lit panel
    // polygon (colour 119) is still sent.
    EXPECT_TRUE(of_kind(DrawCall::SET_COLOR).empty());
    EXPECT_EQ(colours_of(draw_log, DrawCall::POLYGON).count(119), 1u);
}

// An opening at ground level in either slot of a wall half lays that half's apron, whether or
// not the wall faces the camera.
TEST_F(ParametricBuildingTest, ApronsInFrontOfGroundLevelOpenings)
{
    // Square aprons are 40 ft squares just outside each wall half. Turned aprons are diamonds with
    // 28 ft steps off the diagonal walls.
    const std::vector<Feet> square[4][2] = {
        {flat({{0, 40}, {40, 40}, {40, 80}, {0, 80}}), flat({{-40, 40}, {0, 40}, {0, 80}, {-40, 80}})},
        {flat({{-40, -80}, {0, -80}, {0, -40}, {-40, -40}}), flat({{0, -80}, {40, -80}, {40, -40}, {0, -40}})},
        {flat({{40, -40}, {80, -40}, {80, 0}, {40, 0}}), flat({{40, 0}, {80, 0}, {80, 40}, {40, 40}})},
        {flat({{-80, 0}, {-40, 0}, {-40, 40}, {-80, 40}}), flat({{-80, -40}, {-40, -40}, {-40, 0}, {-80, 0}})},
    };
    const std::vector<Feet> turned[4][2] = {
        {flat({{56, 0}, {84, 28}, {56, 56}, {28, 28}}), flat({{0, 56}, {28, 84}, {56, 56}, {28, 28}})},
        {flat({{-56, 0}, {-28, -28}, {-56, -56}, {-84, -28}}), flat({{0, -56}, {-28, -28}, {-56, -56}, {-28, -84}})},
        {flat({{0, -56}, {28, -28}, {56, -56}, {28, -84}}), flat({{56, 0}, {84, -28}, {56, -56}, {28, -28}})},
        {flat({{0, 56}, {-28, 84}, {-56, 56}, {-28, 28}}), flat({{-56, 0}, {-28, 28}, {-56, 56}, {-84, 28}})},
    };
    for (const int32_t shape : {2, 0}) {
        building_params.shape_variant = shape;
        for (int wall = 0; wall < 4; ++wall) {
            for (int half = 0; half < 2; ++half) {
                for (const int32_t state : {2, 3, 4}) {
                    for (const int slot : {0, 1}) {
                        for (int32_t& s : building_params.panel_state) s = 0;
                        building_params.panel_state[4 * wall + 2 * half + slot] = state;
                        // One camera serves every wall, so the aprons of walls 0 and 2, which face
                        // away, are checked as well.
                        draw(500, 500);   // from the south-west: walls 0 and 2 face away
                        const std::vector<Feet> expected = shape == 2 ? square[wall][half] : turned[wall][half];
                        // State 2 lays no apron, so the pad is the first primitive.
                        if (state == 2) {
                            EXPECT_EQ(token(draw_log[0]), "pad");
                            continue;
                        }
                        // For states 3 and 4 the apron, colour 45, comes first and the pad second.
                        EXPECT_EQ(feet_of(draw_log[0], origin()), expected) << shape << " " << wall << " " << half;
                        EXPECT_EQ(draw_log[0].colour, 45);
                        EXPECT_EQ(token(draw_log[1]), "pad");
                    }
                }
            }
        }
    }
}

}   // namespace
