// The road vehicle (levels of detail, lamp colours, facing, face order, side details), the
// road cells with their traffic and the river cells, from the recorded draw calls.
#include <cmath>
#include <map>
#include <string>

#include "core/config.h"
#include "core/mission_file.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/world/scenery_recorder.h"
#include "world/road_vehicle.h"
#include "world/roads_rivers.h"

namespace {

// Fixture for one road vehicle drawn in front of a camera set up by SceneryTest; each helper reads
// the shared draw_log, so every check must clear it before drawing.
class RoadVehicleTest : public SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        look_north_at_cell(AHEAD, 10);   // camera 10 ft up
    }
    // What one vehicle draws: "nothing", "point" or "full".
    static std::string level(int32_t heading, int32_t dx, int32_t dy, int32_t dz)
    {
        // Clearing first matters because the helpers below read the whole log; a stale call would
        // change the level reported.
        draw_log.clear();
        draw_vehicle(heading, dx, dy, dz);
        if (draw_log.empty()) return "nothing";
        // A far vehicle is drawn as a set-colour call followed by a point, so a leading SET_COLOR
        // marks the point level.
        if (draw_log[0].kind == DrawCall::SET_COLOR) return "point";
        // The full model draws at least 17 polygons (six tyres and eleven faces), so any shorter
        // log that does not start with SET_COLOR is reported as "?" and fails the comparison.
        return draw_log.size() >= 17 ? "full" : "?";
    }
    // Collects polygon colours in drawing order, so face order can be checked as one vector.
    static std::vector<int32_t> polygon_colours()
    {
        std::vector<int32_t> c;
        for (const DrawCall& d : draw_log) {
            if (d.kind == DrawCall::POLYGON) c.push_back(d.colour);
        }
        return c;
    }
};

TEST_F(RoadVehicleTest, LevelsOfDetailByDepthAndCone)
{
    struct Case {
        int32_t dx, dy, dz;
        const char* level;
    };
    // Offsets are in feet from the camera at 64 units per foot. Past 160 ft ahead a vehicle is
    // drawn only where |dx| and |dy| stay within the depth: {200, 10, 200} is full but {201, 10,
    // 200} is nothing. Beyond 1,024 ft it shrinks to a point, and past 9,000 ft it is not drawn at
    // all.
    const Case cases[] = {
        {0, 10, -161, "nothing"},  {0, 10, -160, "full"},    // 160 ft behind
        {0, 10, 1024, "full"},     {0, 10, 1025, "point"},   // 65,536 camera units
        {500, 10, 160, "full"},                              // no cone within 160 ft
        {201, 10, 200, "nothing"}, {200, 10, 200, "full"},    {0, 201, 200, "nothing"},
        {-200, -200, 200, "full"}, {9000, 10, 9000, "point"}, {9001, 10, 9000, "nothing"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(level(0, k.dx, k.dy, k.dz), k.level) << k.dx << " " << k.dy << " " << k.dz;
    }
}

// At time 3 the nearer end alone picks the colour: 62 for the front and 61 for the rear. At times
// 1 and 5 the lamp colour holds up to 5,280 ft and changes one foot further.
TEST_F(RoadVehicleTest, FarPointColourByTimeDistanceAndNearerEnd)
{
    struct Case {
        int32_t time, dz, heading, colour;
    };
    // Heading 0 drives away from the camera (rear nearer), 32,768 toward it (front nearer).
    const Case cases[] = {
        {3, 2000, 32768, 62},  {3, 6000, 32768, 62}, {3, 2000, 0, 61},  {3, 6000, 0, 61},  {1, 2000, 32768, 119},
        {1, 5280, 32768, 119}, {1, 5281, 32768, 60}, {5, 2000, 0, 113}, {5, 5280, 0, 113}, {5, 5281, 0, 61},
    };
    for (const Case& k : cases) {
        time_of_day = k.time;
        draw_log.clear();
        draw_vehicle(k.heading, 300, 10, k.dz);
        // Only two calls may appear: the colour, then the point.
        ASSERT_EQ(draw_log.size(), 2u);
        EXPECT_EQ(draw_log[0].colour, k.colour) << k.time << " " << k.dz << " " << k.heading;
        EXPECT_EQ(draw_log[1].kind, DrawCall::POINT);
        // The expected column repeats the projection with integer division: 300 ft across times
        // 200 over the depth, plus the centre column 160. At depth 2,000 this gives 30 + 160 =
        // 190.
        EXPECT_EQ(draw_log[1].a, 300 * 200 / k.dz + 160);
        EXPECT_EQ(draw_log[1].b, 10 * 200 / k.dz + FULL_VIEW_CENTRE_ROW);
    }
}

TEST_F(RoadVehicleTest, HeadingsTurnTheFrontLampsWithoutLeavingTheTables)
{
    // The front lamps (colour 62 at midday) lie 10 ft ahead of the origin, 3.5 ft up.
    for (int32_t heading : {0, 8192, 16384, 32768, 40960, 49152, 57344, 65535, -32768, -16384}) {
        draw_log.clear();
        draw_vehicle(heading, 0, 10, 300);
        double x = 0, up = 0, z = 0;
        int n = 0;
        for (const DrawCall& c : draw_log) {
            if (c.kind != DrawCall::POLYGON || c.colour != 62) continue;
            for (const CameraVertex& v : c.v) {
                // Camera units back to feet: x directly, y measured downward from the vehicle's
                // ground level at 640 units (10 ft below the camera), and z from the vehicle's
                // depth of 300 ft.
                x += v.x / 64.0;
                up += -(v.y - 640) / 64.0;
                z += (v.z - 300 * 64) / 64.0;
                ++n;
            }
        }
        // Two lamp quads of four corners each, so the averages below are taken over both lamps.
        ASSERT_EQ(n, 8) << heading;
        // Heading 16,384 gives a = π/2, so the lamps should sit 10 ft east with z near 0. The 0.3
        // ft tolerance allows for rounding in the sine and cosine tables.
        const double a = heading * M_PI / 32768.0;
        EXPECT_NEAR(x / n, 10 * std::sin(a), 0.3) << heading;
        EXPECT_NEAR(z / n, 10 * std::cos(a), 0.3) << heading;
        EXPECT_NEAR(up / n, 3.5, 0.01) << heading;
    }
}

TEST_F(RoadVehicleTest, FaceOrderAndHighlightsFollowTheNearerEnd)
{
    // Rear nearer: tyres, F1 .. F11, points after the two rear lamps.
    draw_vehicle(0, 0, 10, 300);
    // Six tyres in colour 42 come first. The faces follow, with the far front lamps (62) early and
    // the near rear lamps (61) last.
    EXPECT_EQ(polygon_colours(),
              (std::vector<int32_t>{42, 42, 42, 42, 42, 42, 74, 62, 62, 76, 79, 76, 74, 75, 74, 61, 61}));
    // Counts each lamp polygon followed by a set-colour in the same colour and then a point: the
    // highlight the nearer lamps get. The i + 2 bound keeps the look-ahead inside the log.
    auto points_after = [](int32_t lamp_colour) {
        int n = 0;
        for (size_t i = 0; i + 2 < draw_log.size(); ++i) {
            const DrawCall& c = draw_log[i];
            if (c.kind == DrawCall::POLYGON && c.colour == lamp_colour && draw_log[i + 1].kind == DrawCall::SET_COLOR &&
                draw_log[i + 1].colour == lamp_colour && draw_log[i + 2].kind == DrawCall::POINT) {
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(points_after(61), 2);
    EXPECT_EQ(points_after(62), 0);
    EXPECT_EQ(of_kind(DrawCall::POINT).size(), 2u);
    // The rear left lamp's point is its corner (−2, 4, −10): 2 ft west, 4 ft up, 290 ft ahead.
    const DrawCall left_point = of_kind(DrawCall::POINT)[0];
    // With integer division, −2 × 64 × 200 / 18,560 truncates to −1, so the point lands on column
    // 159.
    EXPECT_EQ(left_point.a, -2 * 64 * 200 / (290 * 64) + 160);
    // Here 6 × 64 × 200 / 18,560 truncates to 4, so the point lands 4 rows below the centre row.
    EXPECT_EQ(left_point.b, (10 - 4) * 64 * 200 / (290 * 64) + FULL_VIEW_CENTRE_ROW);

    // Front nearer: F9, F10, F11, F8 .. F4, F1, F2, F3.
    draw_log.clear();
    draw_vehicle(32768, 0, 10, 300);
    EXPECT_EQ(polygon_colours(),
              (std::vector<int32_t>{42, 42, 42, 42, 42, 42, 74, 61, 61, 75, 74, 76, 79, 76, 74, 62, 62}));
    EXPECT_EQ(points_after(62), 2);
    EXPECT_EQ(points_after(61), 0);
    // Exactly side-on the front counts as nearer; at night the lamps are 119 and 113.
    time_of_day = 1;
    draw_log.clear();
    draw_vehicle(16384, 0, 10, 300);
    const std::vector<int32_t> side_on = polygon_colours();
    ASSERT_GE(side_on.size(), 17u);
    // The tyres are skipped; the faces follow the front-nearer order, with the night rear colour
    // 113 early and the front colour 119 last.
    EXPECT_EQ(std::vector<int32_t>(side_on.begin() + 6, side_on.begin() + 17),
              (std::vector<int32_t>{74, 113, 113, 75, 74, 76, 79, 76, 74, 119, 119}));
    EXPECT_EQ(points_after(119), 2);
    // Nearer lamps behind the camera plane get no point.
    draw_log.clear();
    // At 5 ft with the front toward the camera, the front lamps lie 10 ft closer, at −5 ft, so
    // they are behind the camera plane.
    draw_vehicle(32768, 0, 10, 5);
    EXPECT_EQ(of_kind(DrawCall::POINT).size(), 0u);
}

TEST_F(RoadVehicleTest, SideDetailsOnTheVisibleSideOnly)
{
    // The details: box side, cab side, window, post line, then three wheels of two parts.
    // Polygons and lines only (the lamp points left out).
    auto shapes = [] {
        std::vector<DrawCall> s;
        for (const DrawCall& c : draw_log) {
            if (c.kind == DrawCall::POLYGON || c.kind == DrawCall::LINE_UNCLIPPED) s.push_back(c);
        }
        return s;
    };
    // Draws the vehicle dx ft east of the camera's line. A log of 17 shapes or fewer means no side
    // details and returns 0, which cannot be mistaken for ±4. Otherwise it returns the box side's
    // x in feet from the vehicle.
    auto side_x = [&](int32_t dx) -> int {
        draw_log.clear();
        draw_vehicle(0, dx, 10, 300);
        const std::vector<DrawCall> s = shapes();
        if (s.size() <= 17) return 0;
        // Ten extra shapes: box side, cab side, window and post line, then two parts for each of
        // the three wheels. That puts the box side at index 17 and the post line at index 20.
        EXPECT_EQ(s.size(), 17u + 10u);
        EXPECT_EQ(s[17].colour, 73);
        EXPECT_EQ(s[20].kind, DrawCall::LINE_UNCLIPPED);
        EXPECT_EQ(s[20].colour, 49);
        return (s[17].v[0].x - 64 * dx) / 64;
    };
    EXPECT_EQ(side_x(50), -4);   // camera west of the vehicle: its left side
    EXPECT_EQ(side_x(-50), 4);   // camera east: its right side
    EXPECT_EQ(side_x(0), 0);     // straight behind: none
    // Front wheel of the left side: centre z 7.5, an octagon 3 ft across.
    draw_log.clear();
    draw_vehicle(0, 50, 10, 300);
    const std::vector<DrawCall> s = shapes();
    // The vehicle origin in camera units: 50 ft east, 10 ft below the camera (640), 300 ft ahead.
    const CameraVertex o{50 * 64, 640, 300 * 64};
    // The last two shapes, 25 and 26, are the two parts of the front wheel on the left side at x
    // −4.
    EXPECT_EQ(feet_of(s[25], o), (std::vector<Feet>{{-4, 3, 7}, {-4, 3, 8}, {-4, 2, 9}, {-4, 2, 6}}));
    EXPECT_EQ(feet_of(s[26], o),
              (std::vector<Feet>{{-4, 2, 9}, {-4, 1, 9}, {-4, 0, 8}, {-4, 0, 7}, {-4, 1, 6}, {-4, 2, 6}}));
}

// --- road cells -------------------------------------------------------------------------------

class RoadCellTest : public SceneryTest {
protected:
    // Every road-cell test starts from detail level 1 and a zero near value in the cell context,
    // whatever an earlier test left behind.
    void SetUp() override
    {
        SceneryTest::SetUp();
        scenery_detail = 1;
        cell_draw_context.near = 0;
    }
    // Traffic positions are derived from game_ticks, so the tests set it before drawing a cell.
    static void at_tick(uint32_t t) { game_ticks.store(t); }
};

// A ground piece of road: its four corners as (x, z) feet at height 0, plus the winding flag the
// recorded polygon must carry.
struct Piece {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> corners;
    int32_t winding;
};
const std::map<std::string, Piece>& road_pieces()
{
    // Only "ne" and "se" use the positive winding; both corners and winding must match for a piece
    // to be recognised.
    const int32_t N = WINDING_FORCE_NEGATIVE, P = WINDING_FORCE_POSITIVE;
    // A straight piece spans −4,096 to 4,096 ft and is 64 ft wide. The arms stop 32 ft past the
    // centre, so two arms overlap there.
    static const std::map<std::string, Piece> pieces = {
        {"nwse", {"nwse", {{-4064, 4128}, {-4128, 4064}, {4064, -4128}, {4128, -4064}}, N}},
        {"swne", {"swne", {{4128, 4064}, {4064, 4128}, {-4128, -4064}, {-4064, -4128}}, N}},
        {"ns", {"ns", {{32, 4096}, {-32, 4096}, {-32, -4096}, {32, -4096}}, N}},
        {"ew", {"ew", {{4096, -32}, {4096, 32}, {-4096, 32}, {-4096, -32}}, N}},
        {"s", {"s", {{-32, -4096}, {32, -4096}, {32, 32}, {-32, 32}}, N}},
        {"e", {"e", {{-32, 32}, {-32, -32}, {4096, -32}, {4096, 32}}, N}},
        {"n", {"n", {{32, 4096}, {-32, 4096}, {-32, -32}, {32, -32}}, N}},
        {"w", {"w", {{-4096, 32}, {-4096, -32}, {32, -32}, {32, 32}}, N}},
        {"nw", {"nw", {{-4064, 4128}, {-4128, 4064}, {-32, -32}, {32, 32}}, N}},
        {"ne", {"ne", {{4064, 4128}, {4128, 4064}, {32, -32}, {-32, 32}}, P}},
        {"se", {"se", {{4128, -4064}, {4064, -4128}, {-32, -32}, {32, 32}}, P}},
        {"sw", {"sw", {{-4128, -4064}, {-4064, -4128}, {32, -32}, {-32, 32}}, N}},
    };
    return pieces;
}

// The log as "piece vehicles ..." words, with "tree" for the tree group.
std::string road_summary(const CameraVertex& o)
{
    std::string s;
    for (const DrawCall& c : draw_log) {
        if (c.kind == DrawCall::VEHICLE) {
            s += " v";
        } else if (c.kind == DrawCall::POLYGON && c.colour == 50) {
            std::string name = "?";
            // Each piece is tried in turn and the last match wins. A polygon in colour 50 that
            // matches none stays "?".
            for (const auto& [key, p] : road_pieces()) {
                std::vector<Feet> want;
                for (const auto& [x, z] : p.corners) want.push_back(Feet{x, 0, z});
                if (SceneryTest::feet_of(c, o) == want && c.winding == p.winding) name = key;
            }
            s += " " + name;
        } else if (c.kind == DrawCall::LINE_UNCLIPPED && c.colour == 16) {
            s += " tree";
        } else {
            // Any other call shows as "?", so unexpected drawing fails the summary comparison.
            s += " ?";
        }
    }
    return s;
}

TEST_F(RoadCellTest, CodesDrawTheirPiecesEachWithItsVehiclesThenTheTree)
{
    // Codes '.' to '>' are consecutive characters. A through road is followed by its two vehicles
    // and an arm by its one, in drawing order.
    const std::map<char, std::string> expected = {
        {'.', " nwse v v"},   {'/', " swne v v"},   {'0', " ns v v"},   {'1', " ew v v"},     {'2', " ns v v ew v v"},
        {'3', " ew v v s v"}, {'4', " s v nw v"},   {'5', " s v ne v"}, {'6', " ns v v e v"}, {'7', " e v nw v"},
        {'8', " e v sw v"},   {'9', " ew v v n v"}, {':', " n v se v"}, {';', " n v sw v"},   {'<', " ns v v w v"},
        {'=', " w v ne v"},   {'>', " w v se v"},
    };
    for (const auto& [code, pieces] : expected) {
        draw_log.clear();
        draw_road_cell(code);
        // Each cell ends with its tree group, which shows up as two lines in colour 16.
        EXPECT_EQ(road_summary(origin()), pieces + " tree tree") << code;
    }
}

TEST_F(RoadCellTest, TrafficRunsTheCycleOnTheRightHandLanes)
{
    struct Expect {
        int32_t heading, x, z;
    };
    // Returns each vehicle's heading and its x and z relative to the cell's offset, in drawing
    // order.
    auto vehicles = [&](char code, uint32_t t) {
        at_tick(t);
        draw_log.clear();
        draw_road_cell(code);
        std::vector<Expect> v;
        for (const DrawCall& c : of_kind(DrawCall::VEHICLE)) {
            EXPECT_EQ(c.c, HEIGHT);   // at sea level
            v.push_back(Expect{c.a, c.b - cell_draw_context.offset_x, c.d - cell_draw_context.offset_z});
        }
        return v;
    };
    auto same = [](const std::vector<Expect>& a, const std::vector<Expect>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i].heading != b[i].heading || a[i].x != b[i].x || a[i].z != b[i].z) return false;
        }
        return true;
    };
    // '0': northbound (16, F) then southbound (−16, −F).
    EXPECT_TRUE(same(vehicles('0', 0), {{0, 16, -4096}, {32768, -16, 4096}}));
    EXPECT_TRUE(same(vehicles('0', 8191), {{0, 16, 4095}, {32768, -16, -4095}}));
    // traffic_offsets keeps the last F and −F computed by the cell draw.
    EXPECT_EQ(traffic_offsets.forward, 4095);
    EXPECT_EQ(traffic_offsets.backward, -4095);
    // '3': the east–west road, then the south arm's one vehicle, inbound while F ≤ 0.
    EXPECT_TRUE(same(vehicles('3', 4095), {{16384, -1, -16}, {49152, 1, 16}, {0, 16, -1}}));
    EXPECT_TRUE(same(vehicles('3', 4096), {{16384, 0, -16}, {49152, 0, 16}, {0, 16, 0}}));
    // At tick 4,097, F is 1, above 0, so the arm vehicle turns outbound: heading 32,768 at x −16,
    // z −1.
    EXPECT_TRUE(same(vehicles('3', 4097), {{16384, 1, -16}, {49152, -1, 16}, {32768, -16, -1}}));
    // Adding 8,192 ticks gives the same scene, since the cycle repeats every 8,192 ticks.
    EXPECT_TRUE(same(vehicles('3', 8192 + 4097), {{16384, 1, -16}, {49152, -1, 16}, {32768, -16, -1}}));
    // Diagonals keep 11 ft along each axis to the right.
    EXPECT_TRUE(same(vehicles('.', 0), {{24576, -4107, 4085}, {57344, 4107, -4085}}));
    EXPECT_TRUE(same(vehicles('/', 0), {{8192, -4085, -4107}, {40960, 4085, 4107}}));
    // At tick 1,000, F is −3,096. The west arm's vehicle heads east at x −3,096. The north-east
    // arm's vehicle heads in at (−F − 11, −F + 11) = (3,085, 3,107).
    EXPECT_TRUE(same(vehicles('=', 1000), {{16384, -3096, -16}, {40960, 3085, 3107}}));
    // At tick 5,000, F is 904. Both turn outbound: the west vehicle heads west at x −904, z 16,
    // and the north-east one heads 8,192 at (F + 11, F − 11) = (915, 893).
    EXPECT_TRUE(same(vehicles('=', 5000), {{49152, -904, 16}, {8192, 915, 893}}));
}

// --- river cells ------------------------------------------------------------------------------

TEST_F(RoadCellTest, RiverCodesDrawTheirArmsThenLinksThenTheTree)
{
    const int32_t N = WINDING_FORCE_NEGATIVE, P = WINDING_FORCE_POSITIVE;
    using Quad = std::pair<std::vector<std::pair<int32_t, int32_t>>, int32_t>;
    // Each arm is a list of (x, z) quads with their winding. The corner arms ("c") have two quads,
    // the second reaching past the cell corner.
    const std::map<std::string, std::vector<Quad>> arms = {
        {"NEc",
         {{{{1536, 0}, {1536, 1024}, {3072, 4096}, {4096, 3072}}, P},
          {{{3072, 4096}, {4096, 3072}, {5120, 4096}, {4096, 5120}}, N}}},
        {"E", {{{{1536, 0}, {1536, 1024}, {4096, 1024}, {4096, -1024}}, P}}},
        {"NWc",
         {{{{0, 1536}, {-1024, 1536}, {-4096, 3072}, {-3072, 4096}}, P},
          {{{-4096, 3072}, {-3072, 4096}, {-4096, 5120}, {-5120, 4096}}, N}}},
        {"N", {{{{0, 1536}, {-1024, 1536}, {-1024, 4096}, {1024, 4096}}, P}}},
        {"SWc",
         {{{{-1536, 0}, {-1536, -1024}, {-3072, -4096}, {-4096, -3072}}, P},
          {{{-3072, -4096}, {-4096, -3072}, {-5120, -4096}, {-4096, -5120}}, N}}},
        {"W", {{{{-1536, 0}, {-1536, -1024}, {-4096, -1024}, {-4096, 1024}}, P}}},
        {"SEc",
         {{{{0, -1536}, {1024, -1536}, {4096, -3072}, {3072, -4096}}, P},
          {{{4096, -3072}, {3072, -4096}, {4096, -5120}, {5120, -4096}}, N}}},
        {"S", {{{{0, -1536}, {1024, -1536}, {1024, -4096}, {-1024, -4096}}, P}}},
        {"ns", {{{{0, 1536}, {-1024, 1536}, {0, -1536}, {1024, -1536}}, N}}},
        {"ew", {{{{1536, 0}, {1536, 1024}, {-1536, 0}, {-1536, -1024}}, N}}},
        {"bF", {{{{1536, 0}, {1536, 1024}, {0, -1536}, {1024, -1536}}, N}}},
        {"bG", {{{{1536, 0}, {1536, 1024}, {0, 1536}, {-1024, 1536}}, N}}},
        {"bJ", {{{{-1536, 0}, {-1536, -1024}, {0, 1536}, {-1024, 1536}}, N}}},
        {"bL", {{{{-1536, 0}, {-1536, -1024}, {0, -1536}, {1024, -1536}}, N}}},
    };
    // Every code draws two arms and then one link quad joining them, in that order.
    const std::map<char, std::vector<std::string>> codes = {
        {'A', {"NWc", "SEc", "ns"}}, {'B', {"NEc", "SWc", "ew"}}, {'C', {"N", "S", "ns"}},   {'D', {"E", "W", "ew"}},
        {'E', {"NWc", "S", "ns"}},   {'F', {"NEc", "S", "bF"}},   {'G', {"E", "NWc", "bG"}}, {'H', {"E", "SWc", "ew"}},
        {'I', {"N", "SEc", "ns"}},   {'J', {"N", "SWc", "bJ"}},   {'K', {"NEc", "W", "ew"}}, {'L', {"W", "SEc", "bL"}},
    };
    for (const auto& [code, names] : codes) {
        draw_log.clear();
        draw_river_cell(code);
        size_t i = 0;
        for (const std::string& name : names) {
            for (const Quad& q : arms.at(name)) {
                // ASSERT stops before indexing past the log when a cell draws fewer quads than
                // expected.
                ASSERT_LT(i, draw_log.size()) << code;
                const DrawCall& c = draw_log[i++];
                std::vector<Feet> want;
                for (const auto& [x, z] : q.first) want.push_back(Feet{x, 0, z});
                EXPECT_EQ(feet_of(c, origin()), want) << code << " " << name;
                EXPECT_EQ(c.winding, q.second) << code << " " << name;
                EXPECT_EQ(c.colour, 63);
            }
        }
        ASSERT_EQ(draw_log.size(), i + 2) << code;   // and the two far trees
        // The first call after the river quads belongs to the tree group in colour 16.
        EXPECT_EQ(draw_log[i].colour, 16);
    }
}

}   // namespace
