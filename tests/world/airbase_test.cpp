// The airbase cell and its buildings, from the recorded draw calls: the ground layout and
// markings by detail, the runway lights, the building order by the camera's facing, the
// strict wall tests and the details that follow only a drawn face.
#include <algorithm>
#include <map>

#include "core/config.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"
#include "world/airbase.h"
#include "world/airbase_buildings.h"

namespace {

class AirbaseTest : public SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        look_north_at_cell(AHEAD, HEIGHT);
        cell_draw_context.near = 0;   // trees in their one-line form
    }
    // A level camera at (x, height, z) ft from the cell centre facing a multiple of 90°, the
    // cell's context filled as the cell walk would.
    static void camera_at(int32_t x, int32_t z, int32_t heading, int32_t height = HEIGHT)
    {
        const int32_t cx = 100000, cz = 100000;
        place_camera(cx + x, -height, cz + z, heading, 0, 0);
        CellDrawContext& c = cell_draw_context;
        const ViewCamera& v = view_camera;
        const int32_t d[3] = {-x, height, -z};
        auto along = [&](const int32_t* row) { return (d[0] * row[0] + d[1] * row[1] + d[2] * row[2]) / 256; };
        c.origin_x = along(v.right);
        c.origin_y = along(v.down);
        c.origin_z = along(v.forward);
        c.offset_x = -x;
        c.offset_z = -z;
    }
    // The world offset (ft from the cell centre) of a camera-space vertex, on a level camera
    // facing a multiple of 90° (its rows are exact).
    static Feet world_feet(const CameraVertex& v)
    {
        const ViewCamera& c = view_camera;
        const CameraVertex r{v.x - cell_draw_context.origin_x, v.y - cell_draw_context.origin_y,
                             v.z - cell_draw_context.origin_z};
        auto back = [&](int axis) {
            const int64_t s =
                int64_t(c.right[axis]) * r.x + int64_t(c.down[axis]) * r.y + int64_t(c.forward[axis]) * r.z;
            EXPECT_EQ(s % (16384 * 64), 0);
            return static_cast<int32_t>(s / (16384 * 64));
        };
        return Feet{back(0), -back(1), back(2)};
    }
    // Index in the log of the first polygon or line whose first vertex lies at a world place.
    static int first_call_at(Feet place, int32_t colour)
    {
        for (size_t i = 0; i < draw_log.size(); ++i) {
            const DrawCall& c = draw_log[i];
            if (!c.v.empty() && c.colour == colour && world_feet(c.v[0]) == place) return static_cast<int>(i);
        }
        return -1;
    }
    // The buildings and trees in drawing order, by a face each always draws first.
    static std::vector<std::string> building_order()
    {
        struct Mark {
            const char* name;
            Feet first;
            int32_t colour;
        };
        const Mark marks[] = {
            {"tower", {384 + 128, 0, 256 - 24}, 44},
            {"diag-n", {-1280 - 56, 0, -504 + 147}, 44},
            {"diag-s", {-1472 - 56, 0, -696 + 147}, 44},
            {"hangar-n", {-1600 - 144, 0, -896 + 64}, 44},
            {"hangar-s", {-1600 - 144, 0, -1152 + 64}, 44},
            {"long-1408", {1408, 16, -1152 - 64}, 76},
            {"long-1536", {1536, 16, -1152 - 64}, 76},
            {"long-1664", {1664, 16, -1152 - 64}, 76},
            {"trees-2", {-1536, 0, -2304}, 16},
            {"trees-3", {-2048, 0, -2048}, 16},
        };
        std::vector<std::pair<int, std::string>> found;
        for (const Mark& m : marks) {
            const int i = first_call_at(m.first, m.colour);
            if (i >= 0) found.emplace_back(i, m.name);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (const auto& f : found) names.push_back(f.second);
        return names;
    }
};

TEST_F(AirbaseTest, GroundLayoutAndMarkingsByDetail)
{
    for (int detail = 1; detail <= 3; ++detail) {
        scenery_detail = detail;
        draw_log.clear();
        draw_airbase();
        size_t i = 0;
        for (; i < 17; ++i) {
            ASSERT_EQ(draw_log[i].kind, DrawCall::POLYGON) << i;
            EXPECT_EQ(draw_log[i].winding, WINDING_MEASURED);
            EXPECT_EQ(draw_log[i].cull, 0);
            EXPECT_EQ(draw_log[i].colour, i == 15 ? 15 : i == 16 ? 50 : 44) << i;
        }
        for (; i < 31; ++i) {
            ASSERT_EQ(draw_log[i].kind, DrawCall::LINE_UNCLIPPED) << i;
            EXPECT_EQ(draw_log[i].colour, i == 17 ? 50 : 44);
            EXPECT_EQ(draw_log[i].dashed, 0);
        }
        for (int k = 0; k < 9; ++k, ++i) {
            ASSERT_EQ(draw_log[i].kind, DrawCall::LINE);
            EXPECT_EQ(draw_log[i].colour, 59);
            EXPECT_EQ(feet_of(draw_log[i], origin()), flat({{-96, -2176 + 512 * k}, {-96, -1920 + 512 * k}}));
        }
        size_t markings = 0;
        std::map<int32_t, int> colours;
        for (; i < draw_log.size() && draw_log[i].kind == DrawCall::POLYGON &&
               (draw_log[i].colour == 59 || draw_log[i].colour == 60 || draw_log[i].colour == 43);
             ++i, ++markings) {
            ++colours[draw_log[i].colour];
        }
        EXPECT_EQ(markings, detail == 1 ? 0u : 45u) << detail;
        if (detail > 1) {
            EXPECT_EQ(colours, (std::map<int32_t, int>{{43, 4}, {59, 31}, {60, 10}}));
        }
        const int trees = (first_call_at({-1536, 0, -2304}, 16) >= 0) + (first_call_at({-2048, 0, -2048}, 16) >= 0);
        EXPECT_EQ(trees, detail - 1) << detail;
        EXPECT_EQ(building_order().size(), 8u + trees);
        // Taxi strips (colour 60 polygons after the markings): both diagonal hangars always,
        // the two hangars at detail 3.
        int strips = 0;
        for (; i < draw_log.size(); ++i) strips += draw_log[i].kind == DrawCall::POLYGON && draw_log[i].colour == 60;
        EXPECT_EQ(strips, detail == 3 ? 4 : 2) << detail;
    }
    draw_log.clear();
    draw_airbase();
    EXPECT_EQ(feet_of(draw_log[0], origin()), flat({{0, -2560}, {-192, -2496}, {-192, 2496}, {0, 2560}}));
    EXPECT_EQ(feet_of(draw_log[14], origin()),
              flat({{1280, -960}, {1536, -768}, {1792, -768}, {1792, -1280}, {1280, -1280}}));
    EXPECT_EQ(feet_of(draw_log[16], origin()), flat({{1792, -832}, {4096, -32}, {4096, 32}, {1792, -768}}));
    EXPECT_EQ(feet_of(draw_log[17], origin()), flat({{1792, -832}, {4096, -32}}));
    // First marking: the southernmost centre-line dash, 4 ft wide.
    EXPECT_EQ(feet_of(draw_log[40], origin()), flat({{-98, -2176}, {-98, -1920}, {-94, -1920}, {-94, -2176}}));
}

TEST_F(AirbaseTest, RunwayLightsOutsideMiddayOnly)
{
    draw_airbase();
    EXPECT_TRUE(of_kind(DrawCall::POINT).empty());
    not_midday = 1;
    draw_log.clear();
    draw_airbase();
    const auto points = of_kind(DrawCall::POINT);
    ASSERT_EQ(points.size(), 42u);
    int colour_calls = 0;
    for (const DrawCall& c : draw_log) colour_calls += c.kind == DrawCall::SET_COLOR && c.colour == 114;
    EXPECT_EQ(colour_calls, 1);
    // Light i at (0, −2,560 + 256i), then (−192, …), both on the ground.
    for (int i = 0; i < 21; ++i) {
        const int32_t depth = AHEAD - 2560 + 256 * i;
        EXPECT_EQ(points[2 * i].a, 160);
        EXPECT_EQ(points[2 * i].b, HEIGHT * 200 / depth + FULL_VIEW_CENTRE_ROW) << i;
        EXPECT_EQ(points[2 * i + 1].a, -192 * 200 / depth + 160) << i;
    }
    // Standing on the centre: lights at or behind the camera's depth are skipped.
    look_north_at_cell(0, HEIGHT);
    draw_log.clear();
    draw_airbase();
    EXPECT_EQ(of_kind(DrawCall::POINT).size(), 20u);
}

TEST_F(AirbaseTest, BuildingsInTheOrderOfTheCameraFacing)
{
    using V = std::vector<std::string>;
    const V towards_north = {"tower", "diag-n", "diag-s", "hangar-n", "hangar-s", "trees-2", "trees-3"};
    const V towards_south = {"trees-2", "trees-3", "hangar-s", "hangar-n", "diag-s", "diag-n", "tower"};
    const V west_to_east = {"long-1408", "long-1536", "long-1664"};
    const V east_to_west = {"long-1664", "long-1536", "long-1408"};
    auto join = [](V a, const V& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        int32_t x, z, heading;
        V order;
    };
    const Case cases[] = {
        {0, -6000, 0, join(towards_north, west_to_east)},          // A = 0, B > 0
        {0, 6000, 32768, join(towards_south, west_to_east)},       // A = 0, B < 0
        {-6000, 0, 16384, join(east_to_west, towards_north)},      // A < 0, B = 0
        {6000, 0, -16384, join(towards_north, west_to_east)},      // A > 0, B = 0
        {-6000, 9000, 16384, join(east_to_west, towards_north)},   // by facing, not position
    };
    for (const Case& k : cases) {
        camera_at(k.x, k.z, k.heading);
        draw_log.clear();
        draw_airbase();
        EXPECT_EQ(building_order(), k.order) << k.heading << " at " << k.x << ", " << k.z;
    }
}

// The log entry whose polygon has exactly these corners (feet from `o`), or −1.
int find_face(const CameraVertex& o, const std::vector<Feet>& corners)
{
    for (size_t i = 0; i < draw_log.size(); ++i) {
        if (draw_log[i].v.size() == corners.size() && SceneryTest::feet_of(draw_log[i], o) == corners) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

TEST_F(AirbaseTest, StrictWallTestsAndCameraHeights)
{
    const CameraVertex o = origin();
    auto hangar = [&](int32_t dx, int32_t dz) {
        draw_log.clear();
        draw_hangar(o.x, o.y, o.z, dx, dz);
    };
    const std::vector<Feet> east_lower = {{48, 24, -24}, {48, 24, -48}, {48, 0, -48}, {48, 0, 32}};
    const std::vector<Feet> north_wall = {{48, 0, 32}, {-48, 0, 32}, {-48, 8, 32}, {48, 8, 32}};
    const std::vector<Feet> annex_back = {{16, 24, -48}, {16, 0, -48}, {48, 0, -48}, {48, 24, -48}};
    const std::vector<Feet> roof_top = {{48, 32, 8}, {-48, 32, 8}, {-48, 32, -8}, {48, 32, -8}};
    const std::vector<Feet> annex_top = {{48, 24, -24}, {16, 24, -24}, {16, 24, -48}, {48, 24, -48}};
    hangar(-48, 0);
    EXPECT_EQ(find_face(o, east_lower), -1);
    hangar(-49, 0);
    EXPECT_GE(find_face(o, east_lower), 0);
    hangar(0, -32);
    EXPECT_EQ(find_face(o, north_wall), -1);
    hangar(0, -33);
    EXPECT_GE(find_face(o, north_wall), 0);
    // The annex (its top at camera height 1,000 ft) comes before the hangar for dz ≤ 24.
    const std::vector<Feet> apron_pentagon = {{-64, 0, -48}, {-64, 0, 48}, {56, 0, 48}, {56, 0, -56}, {0, 0, -56}};
    const std::vector<Feet> first_roof_facet = {{48, 8, 32}, {-48, 8, 32}, {-48, 24, 24}, {48, 24, 24}};
    hangar(0, 24);
    EXPECT_GT(find_face(o, annex_top), find_face(o, apron_pentagon));
    EXPECT_LT(find_face(o, annex_top), find_face(o, first_roof_facet));
    hangar(0, 25);
    EXPECT_EQ(find_face(o, annex_top), static_cast<int>(draw_log.size()) - 1);
    hangar(0, 48);
    EXPECT_EQ(find_face(o, annex_back), -1);
    hangar(0, 49);
    EXPECT_GE(find_face(o, annex_back), 0);
    // Flat tops only with the camera above them (height above world height 0).
    for (const auto& [height, top, annex] : {std::tuple{32, false, true}, std::tuple{33, true, true},
                                             std::tuple{24, false, false}, std::tuple{25, false, true}}) {
        look_north_at_cell(AHEAD, height);
        hangar(0, 500);
        EXPECT_EQ(find_face(o, roof_top) >= 0, top) << height;
        EXPECT_EQ(find_face(o, annex_top) >= 0, annex) << height;
    }
    const std::vector<Feet> base_roof = {{32, 12, -16}, {32, 12, 48}, {-16, 12, 48}, {-16, 12, -16}};
    for (const auto& [height, drawn] : {std::pair{12, false}, std::pair{13, true}}) {
        look_north_at_cell(AHEAD, height);
        draw_log.clear();
        draw_control_tower(o.x, o.y, o.z, 0, 500);
        EXPECT_EQ(find_face(o, base_roof) >= 0, drawn) << height;
    }
    // Long building: a camera in the −x wall's plane does not see it.
    const std::vector<Feet> west_wall = {{-32, 0, -64}, {-32, 12, -64}, {-32, 12, 64}, {-32, 0, 64}};
    draw_log.clear();
    draw_long_building(o.x, o.y, o.z, 32, 500);
    EXPECT_EQ(find_face(o, west_wall), -1);
    draw_log.clear();
    draw_long_building(o.x, o.y, o.z, 33, 500);
    EXPECT_GE(find_face(o, west_wall), 0);
    EXPECT_EQ(of_kind(DrawCall::LINE).size(), 1u);   // the south gable's dashed eave
    EXPECT_EQ(of_kind(DrawCall::LINE)[0].dashed, 1);
}

TEST_F(AirbaseTest, DetailsFollowOnlyADrawnFace)
{
    const CameraVertex o = origin();
    const std::vector<Feet> end_lower = {{56, 0, -11}, {16, 24, -50}, {0, 24, -67}, {0, 0, -67}};
    const std::vector<Feet> end_upper = {{56, 0, -11},  {56, 8, -11},  {50, 24, -16},
                                         {39, 32, -28}, {28, 32, -39}, {16, 24, -50}};
    const std::vector<Feet> door_end_lower = {{-11, 0, 56}, {-56, 0, 11}, {-56, 8, 11}, {-50, 24, 16}};
    auto reject = [&](std::vector<Feet> face) {
        polygon_answer = [face, o](const DrawCall& c) { return SceneryTest::feet_of(c, o) == face ? 0 : 1; };
    };
    auto door_lines = [] {
        int n = 0;
        for (const DrawCall& c : draw_log) n += c.kind == DrawCall::LINE_UNCLIPPED && c.colour == 48;
        return n;
    };
    draw_diagonal_hangar(o.x, o.y, o.z);
    EXPECT_GE(find_face(o, end_upper), 0);
    EXPECT_EQ(door_lines(), 1);
    reject(end_lower);
    draw_log.clear();
    draw_diagonal_hangar(o.x, o.y, o.z);
    EXPECT_EQ(find_face(o, end_upper), -1);
    EXPECT_EQ(door_lines(), 1);
    reject(door_end_lower);
    draw_log.clear();
    draw_diagonal_hangar(o.x, o.y, o.z);
    EXPECT_GE(find_face(o, end_upper), 0);
    EXPECT_EQ(door_lines(), 0);
    // A rejected glazing takes its eave line with it; the others keep theirs.
    reject({{16, 72, 16}, {16, 72, -16}, {12, 60, -12}, {12, 60, 12}});
    draw_log.clear();
    draw_control_tower(o.x, o.y, o.z, 0, 500);
    int eaves = 0;
    for (const DrawCall& c : draw_log) {
        if (c.kind == DrawCall::LINE_UNCLIPPED) {
            ++eaves;
            EXPECT_NE(feet_of(c, o), (std::vector<Feet>{{16, 72, 16}, {16, 72, -16}}));
        }
    }
    EXPECT_EQ(eaves, 3);
    polygon_answer = nullptr;
    // The diagonal annex goes first when the camera is north-east of the hangar (the annex on
    // the far side), last from the south-west.
    const std::vector<Feet> annex_back = {{-22, 24, -45}, {-22, 0, -45}, {0, 0, -67}, {0, 24, -67}};
    const std::vector<Feet> long_wall = {{56, 0, -11}, {-11, 0, 56}, {-11, 8, 56}, {56, 8, -11}};
    look_north_at_cell(-400, 100, -400);   // the hangar 400 ft south and west: camera north-east
    draw_log.clear();
    draw_diagonal_hangar(origin().x, origin().y, origin().z);
    EXPECT_LT(find_face(origin(), annex_back), find_face(origin(), long_wall));
    look_north_at_cell(400, 100, 400);   // camera south-west
    draw_log.clear();
    draw_diagonal_hangar(origin().x, origin().y, origin().z);
    EXPECT_GT(find_face(origin(), annex_back), find_face(origin(), long_wall));
}

}   // namespace
