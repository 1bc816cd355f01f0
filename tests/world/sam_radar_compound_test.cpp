// The SAM launcher's part order, the radar site's antenna, building order and mast, and the
// compound site's lights, tanks and ground.
#include <cmath>
#include <tuple>

#include "core/mission_file.h"
#include "platform/input.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "sound/timer_hook.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/compound_site.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"
#include "world/radar_site.h"
#include "world/sam_site.h"

namespace {

class SamSiteTest : public SiteTest {
protected:
    // The launcher's parts in drawing order (consecutive primitives folded): body, arm, rail,
    // missile A (north), missile B (south); the cell's tree group is left out.
    static std::vector<std::string> parts()
    {
        std::vector<std::string> out;
        for (const DrawCall& c : draw_log) {
            if (c.colour == 16 || c.colour == 17 || c.kind == DrawCall::SET_COLOR || c.kind == DrawCall::POINT)
                continue;
            const std::vector<Feet> f = feet_of(c, origin());
            int32_t xlo = 99, xhi = -99, zlo = 99, zhi = -99, lo = 99;
            for (const Feet& p : f) {
                xlo = std::min(xlo, p.x);
                xhi = std::max(xhi, p.x);
                zlo = std::min(zlo, p.z);
                zhi = std::max(zhi, p.z);
                lo = std::min(lo, p.up);
            }
            std::string t = "body";
            if (c.colour >= 53 && c.colour <= 55 && zlo >= 2) t = "missileA";
            else if (c.colour >= 53 && c.colour <= 55 && zhi <= -2) t = "missileB";
            else if (lo >= 6 && xlo >= 4) t = "rail";
            else if (lo >= 6 && xlo >= -6 && xhi <= 3 && zlo >= -2 && zhi <= 2) t = "arm";
            if (out.empty() || out.back() != t) out.push_back(t);
        }
        return out;
    }
};

using Words = std::vector<std::string>;

TEST_F(SamSiteTest, PartOrderFollowsTheCameraSideAndHeight)
{
    struct Case {
        int32_t cdx, cdz, height;
        Words expected;
    };
    const Case cases[] = {
        // Above 6 ft the arm comes last; west of x 0 the rail first; the far missile first.
        {100, 100, 500, {"body", "rail", "missileA", "arm", "missileB"}},
        {100, -100, 500, {"body", "rail", "missileB", "arm", "missileA"}},
        {-100, 100, 500, {"body", "missileA", "arm", "missileB", "rail"}},
        {0, 100, 500, {"body", "missileA", "arm", "missileB", "rail"}},   // on the centre x: rail last
        {0, 0, 500, {"body", "missileA", "arm", "missileB", "rail"}},
        // At 6 ft or lower the arm goes first, behind the body.
        {100, 100, 6, {"rail", "missileA", "arm", "missileB", "body"}},
        {100, 100, 7, {"body", "rail", "missileA", "arm", "missileB"}},
    };
    for (const Case& c : cases) {
        place_at_cell(c.cdx, c.cdz, c.height);
        draw_log.clear();
        draw_sam_site();
        EXPECT_EQ(parts(), c.expected) << c.cdx << ", " << c.cdz << " at " << c.height;
    }
    // The roof only above 6 ft.
    auto roof = [] {
        for (const DrawCall& c : draw_log) {
            const std::vector<Feet> f = feet_of(c, origin());
            if (c.colour == 74 && f.size() == 4 && f[0] == Feet{8, 6, 4} && f[1] == Feet{-12, 6, 4}) return true;
        }
        return false;
    };
    place_at_cell(100, 100, 6);
    draw_log.clear();
    draw_sam_site();
    EXPECT_FALSE(roof());
    place_at_cell(100, 100, 7);
    draw_log.clear();
    draw_sam_site();
    EXPECT_TRUE(roof());
}

TEST_F(SamSiteTest, RejectedWindscreenTakesItsEdgeLinesWithIt)
{
    place_at_cell(-100, 0, 500);   // level with the sides: no side window line
    for (const int32_t answer : {1, 0}) {
        polygon_answer = [answer](const DrawCall& c) { return c.colour == 78 ? answer : 1; };
        draw_log.clear();
        draw_sam_site();
        int edges = 0;
        for (const DrawCall& c : of_kind(DrawCall::LINE_UNCLIPPED)) {
            const std::vector<Feet> f = feet_of(c, origin());
            edges += c.colour == 71 && f[0].x == 8 && f[1].x == 10 && std::abs(f[0].z) == 4;
        }
        EXPECT_EQ(edges, answer == 1 ? 2 : 0);
    }
}

class RadarSiteTest : public SiteTest {
protected:
    // The antenna's primitives: polygons and the hub lines drawn at 16 × the camera scale.
    static std::vector<DrawCall> antenna_calls()
    {
        std::vector<DrawCall> out;
        const CameraVertex o = origin();
        for (const DrawCall& c : draw_log) {
            if (c.kind == DrawCall::SET_COLOR || c.kind == DrawCall::POINT) continue;
            if (std::abs(int64_t(c.v[0].z) - int64_t(o.z) * 16) < 64 * 16 * 100) out.push_back(c);
        }
        return out;
    }
    // Antenna points in feet from the building origin.
    static Feet antenna_feet(const CameraVertex& v)
    {
        const CameraVertex o = origin();
        return world_feet(v, CameraVertex{o.x * 16, o.y * 16, o.z * 16}, 1024);
    }
};

TEST_F(RadarSiteTest, AntennaTurnsWithTheClock)
{
    auto draw_at = [](uint32_t ticks) {
        game_ticks = ticks;
        draw_log.clear();
        draw_rotating_antenna(origin().x, origin().y, origin().z);
        std::vector<std::vector<Feet>> faces;
        for (const DrawCall& c : antenna_calls()) {
            std::vector<Feet> f;
            for (const CameraVertex& v : c.v) f.push_back(antenna_feet(v));
            faces.push_back(f);
        }
        return faces;
    };
    const auto at0 = draw_at(0);
    ASSERT_EQ(at0.size(), 16u + 2 + 4);
    EXPECT_EQ(draw_at(512), at0);
    EXPECT_EQ(draw_at(1024 + 128), draw_at(128));
    // Half a turn: every point mirrored through the vertical axis. The faces are the same set
    // of polygons; their order between the passes follows the new sides.
    using Points = std::vector<std::tuple<int32_t, int32_t, int32_t>>;
    std::set<Points> turned, half;
    for (const auto& f : at0) {
        Points p;
        for (const Feet& q : f) p.emplace_back(-q.x, q.up, -q.z);
        turned.insert(p);
    }
    for (const auto& f : draw_at(256)) {
        Points p;
        for (const Feet& q : f) p.emplace_back(q.x, q.up, q.z);
        half.insert(p);
    }
    EXPECT_EQ(half, turned);
    // Point 0 (14, −65, −32) of face 0: at tick 0 the antenna's frame is the world's; a
    // quarter turn later (tick 128) it lies at (−32, 65 up, −14). The hub lines end at the hub.
    auto has_face_from = [&](const std::vector<std::vector<Feet>>& faces, const Feet& p) {
        return std::any_of(faces.begin(), faces.end(), [&](const auto& f) { return f.size() == 4 && f[0] == p; });
    };
    EXPECT_TRUE(has_face_from(draw_at(0), Feet{14, 65, -32}));
    EXPECT_TRUE(has_face_from(draw_at(128), Feet{-32, 65, -14}));
    for (const auto& f : draw_at(0)) {
        if (f.size() == 2) {
            EXPECT_EQ(f[1], (Feet{0, 47, 0}));
        }
    }
}

// Faces whose triple product is above 0 wait for the last pass in its colours; the hub lines
// come between the passes. Ticks 256 .. 511 give angles past 32,767 (safe as 16-bit angles).
TEST_F(RadarSiteTest, FirstAndLastPassesSplitByTheTripleProduct)
{
    const int first_colours[16] = {52, 51, 53, 52, 54, 53, 55, 54, 56, 55, 55, 54, 54, 53, 53, 52};
    const int last_colours[16] = {51, 50, 50, 49, 49, 48, 48, 47, 47, 46, 48, 47, 49, 48, 50, 49};
    for (uint32_t ticks = 0; ticks < 512; ticks += 37) {
        game_ticks = ticks;
        for (const int32_t height : {20, 200, 2000}) {
            place_at_cell(150, 400, height);
            draw_log.clear();
            draw_rotating_antenna(origin().x, origin().y, origin().z);
            ASSERT_EQ(draw_log.size(), 22u);
            int hub = -1;
            for (int i = 0; i < 22; ++i) {
                if (draw_log[i].kind == DrawCall::LINE_UNCLIPPED) {
                    if (hub < 0) hub = i;
                    EXPECT_EQ(draw_log[i].colour, 45);
                }
            }
            ASSERT_GE(hub, 0);
            for (int i = hub; i < hub + 4; ++i) EXPECT_EQ(draw_log[i].kind, DrawCall::LINE_UNCLIPPED);
            for (int i = 0; i < 22; ++i) {
                const DrawCall& c = draw_log[i];
                if (c.kind != DrawCall::POLYGON) continue;
                const CameraVertex &a = c.v[0], &b = c.v[1], &d = c.v[c.v.size() == 5 ? 4 : 2];
                const double triple = double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) +
                                      double(a.y) * (double(b.z) * d.x - double(b.x) * d.z) +
                                      double(a.z) * (double(b.x) * d.y - double(b.y) * d.x);
                if (c.v.size() == 4) {
                    // Which face: by its colour pair.
                    const bool first = i < hub;
                    EXPECT_EQ(triple > 0, !first) << ticks;
                    bool known = false;
                    for (int k = 0; k < 16; ++k) {
                        known = known || c.colour == (first ? first_colours[k] : last_colours[k]);
                    }
                    EXPECT_TRUE(known) << ticks;
                } else {
                    EXPECT_EQ(c.colour, i < hub ? 52 : 47);
                }
            }
        }
    }
}

// A radar site 11,000 ft below the camera and well off the view axis: the antenna's points at
// 16 × scale project where the same points at the usual scale go.
TEST_F(RadarSiteTest, AntennaProjectsLikeTheUsualScaleFarBelow)
{
    place_at_cell(14000, 9000, 11000);
    game_ticks = 0;
    draw_log.clear();
    draw_rotating_antenna(origin().x, origin().y, origin().z);
    const std::vector<DrawCall> lines = of_kind(DrawCall::LINE_UNCLIPPED);
    ASSERT_EQ(lines.size(), 4u);
    const CameraVertex hub = lines[0].v[1];
    const CameraVertex usual = model_vertex(origin(), 0, -47, 0);
    EXPECT_NEAR(project_x(hub.x, hub.z), project_x(usual.x, usual.z), 1);
    EXPECT_NEAR(project_y(hub.y, hub.z), project_y(usual.y, usual.z), 1);
    EXPECT_GT(project_y(hub.y, hub.z), 200);   // far below the view centre, not wrapped
}

TEST_F(RadarSiteTest, AntennaBeforeTheBuildingFromTwelveFeetOrLower)
{
    for (const int32_t height : {12, 13}) {
        place_at_cell(300, 300, height);
        draw_log.clear();
        draw_radar_building(origin().x, origin().y, origin().z, 300, 300);
        // The antenna draws 22 primitives, its four hub lines among them; the building starts
        // with its ground pad (it has no apron).
        size_t hub = 0;
        while (hub < draw_log.size() && draw_log[hub].kind != DrawCall::LINE_UNCLIPPED) ++hub;
        const size_t pad = height == 12 ? 22 : 0;
        ASSERT_GT(draw_log.size(), 22u);
        EXPECT_EQ(feet_of(draw_log[pad], origin()), flat({{-48, 48}, {-48, -48}, {48, -48}, {48, 48}})) << height;
        EXPECT_EQ(hub < pad, height == 12) << height;
    }
    // The radar building is flat-roofed, scheme 1, square, with narrow openings in walls 0 and 1.
    EXPECT_EQ(building_params.pitched_roof, 0);
    EXPECT_EQ(building_params.colour_scheme, 1);
    EXPECT_EQ(building_params.shape_variant, 2);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(building_params.panel_state[i], (i == 2 || i == 6) ? 2 : 0) << i;
}

TEST_F(RadarSiteTest, LatticeMastLinesAndBlinkingLight)
{
    for (const uint32_t ticks : {128u, 129u, 255u, 256u + 129u}) {
        game_ticks = ticks;
        draw_log.clear();
        draw_lattice_mast(origin().x, origin().y, origin().z);
        ASSERT_EQ(draw_log[0].kind, DrawCall::POLYGON);
        EXPECT_EQ(draw_log[0].colour, 68);
        EXPECT_EQ(feet_of(draw_log[0], origin()), flat({{-64, -64}, {64, -64}, {64, 64}, {-64, 64}}));
        int mast = 0, aerial = 0;
        int32_t top = 0;
        for (const DrawCall& c : of_kind(DrawCall::LINE)) {
            mast += c.colour == 57;
            aerial += c.colour == 60;
            for (const Feet& f : feet_of(c, origin())) top = std::max(top, f.up);
        }
        EXPECT_EQ(mast, 32);
        EXPECT_EQ(aerial, 7);
        EXPECT_EQ(top, 320);
        const bool lit = (ticks & 255) > 128;
        ASSERT_EQ(of_kind(DrawCall::POINT).size(), lit ? 1u : 0u) << ticks;
        if (lit) {
            EXPECT_EQ(of_kind(DrawCall::SET_COLOR)[0].colour, 113);
            const CameraVertex light = model_vertex(origin(), 0, -320, 0);
            EXPECT_EQ(of_kind(DrawCall::POINT)[0].b, int(int64_t(light.y) * 200 / light.z + FULL_VIEW_CENTRE_ROW));
        }
    }
}

TEST_F(RadarSiteTest, GroundThenFifteenMembers)
{
    place_at_cell(800, 2500, 600);
    draw_radar_site();
    ASSERT_EQ(drawn_members.size(), 15u);
    // Road, its line, pad, track to the mast, three looped-track pieces, four edge lines.
    const std::vector<DrawCall> ground(draw_log.begin(), draw_log.begin() + drawn_members[0].first_call);
    ASSERT_EQ(ground.size(), 11u);
    const DrawCall::Kind P = DrawCall::POLYGON, U = DrawCall::LINE_UNCLIPPED;
    const DrawCall::Kind kinds[11] = {P, U, P, P, P, P, P, U, U, U, U};
    const int32_t colours[11] = {50, 50, 45, 68, 45, 45, 45, 68, 45, 45, 45};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(ground[i].kind, kinds[i]) << i;
        EXPECT_EQ(ground[i].colour, colours[i]) << i;
    }
    EXPECT_EQ(feet_of(ground[3], origin()), flat({{-32, 0}, {32, 0}, {-2048, 544}, {-2048, 480}}));
}

class CompoundSiteTest : public SiteTest {};

TEST_F(CompoundSiteTest, LightsAtDawnDuskAndNightOnly)
{
    // The light points come after the ground and before the members.
    auto light_points = [] {
        drawn_members.clear();
        draw_log.clear();
        draw_site_t();
        int points = 0;
        for (size_t i = 0; i < drawn_members[0].first_call; ++i) points += draw_log[i].kind == DrawCall::POINT;
        return points;
    };
    place_at_cell(-300, 2500, 400);   // every pad corner in front of the camera
    for (int32_t time = 1; time <= 6; ++time) {
        time_of_day = time;
        EXPECT_EQ(light_points(), (time == 1 || time == 5 || time == 6) ? 17 : 0) << time;
    }
    // Corners behind the camera get no point.
    time_of_day = 6;
    place_at_cell(-300, -300, 400);
    const int points = light_points();
    EXPECT_GT(points, 0);
    EXPECT_LT(points, 17);
}

TEST_F(CompoundSiteTest, GroundPiecesAndMembers)
{
    place_at_cell(-300, 2500, 400);
    draw_site_t();
    ASSERT_EQ(drawn_members.size(), 10u);
    const std::vector<DrawCall> ground(draw_log.begin(), draw_log.begin() + drawn_members[0].first_call);
    ASSERT_EQ(ground.size(), 5u + 1 + 7 + 17 + 1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ground[i].colour, 45);
    EXPECT_EQ(ground[0].v.size(), 5u);
    EXPECT_EQ(ground[1].v.size(), 6u);
    EXPECT_EQ(feet_of(ground[5], origin()), flat({{-512, -32}, {-544, 32}, {4096, 32}, {4096, -32}}));
    for (int i = 6; i < 13; ++i) {
        EXPECT_EQ(ground[i].colour, 15);
        EXPECT_EQ(ground[i].v.size(), 3u);
    }
    for (int i = 13; i < 30; ++i) {
        EXPECT_EQ(ground[i].kind, DrawCall::LINE);
        EXPECT_EQ(ground[i].colour, 62);
    }
    EXPECT_EQ(ground[30].kind, DrawCall::LINE_UNCLIPPED);
    EXPECT_EQ(feet_of(ground[30], origin()), flat({{-544, 32}, {4096, 32}}));
}

TEST_F(CompoundSiteTest, StorageTankRoofRailingAndFacets)
{
    for (const int32_t height : {48, 49}) {
        place_at_cell(0, 3000, height);
        draw_log.clear();
        draw_storage_tank(origin().x, origin().y, origin().z, 0, 3000);
        int roof = 0, railing = 0;
        for (const DrawCall& c : draw_log) {
            roof += c.kind == DrawCall::POLYGON && c.colour == 68;
            railing += c.kind == DrawCall::LINE_UNCLIPPED && c.colour == 53;
        }
        EXPECT_EQ(roof, height == 49 ? 3 : 0);
        EXPECT_EQ(railing, 24);
        // Seen from the south: the south facet and the eight culled ones.
        int facets = 0;
        for (const DrawCall& c : draw_log) facets += c.kind == DrawCall::POLYGON && c.colour != 68;
        EXPECT_EQ(facets, 9);
    }
    // The railing: posts from 48 to 56 ft at each rim corner, then the rail, closing the ring.
    const std::vector<DrawCall> lines = of_kind(DrawCall::LINE_UNCLIPPED);
    EXPECT_EQ(feet_of(lines[0], origin()), (std::vector<Feet>{{-128, 48, -32}, {-128, 56, -32}}));
    EXPECT_EQ(feet_of(lines[23], origin()), (std::vector<Feet>{{-96, 56, -96}, {-128, 56, -32}}));
}

}   // namespace
