// The polygon model: the loader and its refusals, and the drawer's distance levels, gear,
// shading by detail, nozzles, back faces and lines, and the draw-order rows; all on small
// models written by the test.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/config.h"
#include "platform/little_endian.h"
#include "render/polygon_model.h"
#include "render/projection.h"
#include "tests/render/polygon_model_fixture.h"
#include "tests/render/render3d_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using FaceValues = std::array<int32_t, FACE_FIELD_COUNT>;
using LineValues = std::array<int32_t, LINE_FIELD_COUNT>;

struct TestPart {
    std::vector<std::array<int32_t, 3>> vertices;
    std::vector<FaceValues> faces;
    std::vector<LineValues> lines;
};
struct TestModel {
    std::vector<std::array<int32_t, 9>> planes;
    std::vector<std::array<uint8_t, DRAW_ORDER_ROW_BYTES>> table;   // 256 rows when planes exist
    std::vector<TestPart> parts;
};

void put32(Bytes& b, int32_t v)
{
    b.resize(b.size() + 4);
    store_le32(b.data(), b.size() - 4, static_cast<uint32_t>(v));
}

Bytes encode(const TestModel& m)
{
    Bytes b;
    put32(b, static_cast<int32_t>(m.parts.size()));
    put32(b, static_cast<int32_t>(m.planes.size()));
    for (const auto& p : m.planes) {
        for (int32_t v : p) put32(b, v);
    }
    for (const auto& row : m.table) b.insert(b.end(), row.begin(), row.end());
    for (const TestPart& p : m.parts) {
        put32(b, static_cast<int32_t>(p.vertices.size()));
        put32(b, static_cast<int32_t>(p.faces.size()));
        put32(b, static_cast<int32_t>(p.lines.size()));
        for (const auto& v : p.vertices) {
            for (int32_t c : v) put32(b, c);
        }
        for (const auto& f : p.faces) {
            for (int32_t c : f) put32(b, c);
        }
        for (const auto& l : p.lines) {
            for (int32_t c : l) put32(b, c);
        }
    }
    return b;
}

// A face of vertices a, b, c with one normal for the face and its corners.
FaceValues face(int32_t a, int32_t b, int32_t c, std::array<int32_t, 3> n, int32_t shading, int32_t base, int32_t end)
{
    return {a, b, c, n[0], n[1], n[2], n[0], n[1], n[2], n[0], n[1], n[2], n[0], n[1], n[2], shading, base, end};
}

constexpr std::array<int32_t, 3> UP = {0, -1024, 0};
constexpr std::array<int32_t, 3> BACK = {0, 0, -1024};

// A square of half side s (model units) across the model's z = 0 plane, facing backward (seen
// by a camera behind the model), at (x, y): vertices 0..3 and faces 0, 1.
TestPart square(int32_t s, int32_t shading, int32_t base, int32_t end, std::array<int32_t, 3> normal = BACK,
                int32_t x = 0, int32_t y = 0)
{
    TestPart p;
    p.vertices = {{x - s, y - s, 0}, {x - s, y + s, 0}, {x + s, y - s, 0}, {x + s, y + s, 0}};
    p.faces = {face(0, 1, 2, normal, shading, base, end), face(2, 1, 3, normal, shading, base, end)};
    return p;
}

// 22 parts, each without vertices unless given; one plane and a table in file order.
TestModel model_of(std::vector<std::pair<int, TestPart>> given)
{
    TestModel m;
    m.parts.resize(22);
    for (auto& [i, p] : given) m.parts[i] = p;
    m.planes = {{0, 0, 0, 0, 0, 64, 0, 64, 0}};   // the plane x = 0
    m.table.resize(DRAW_ORDER_ROWS);
    for (auto& row : m.table) {
        for (int j = 0; j < DRAW_ORDER_ROW_BYTES; ++j) row[j] = static_cast<uint8_t>(j < 22 ? j : 0);
    }
    return m;
}

class PolygonModelTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        char pattern[] = "/tmp/qz_model_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        old_dir_ = cwd;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        reset_polygon_model();
        aircraft_detail = 3;
        place_camera(CAMERA_X, CAMERA_Y, CAMERA_Z, 0, 0, 0);   // looking north, level
    }
    void TearDown() override
    {
        Render3dTest::TearDown();
        ASSERT_EQ(chdir(old_dir_.c_str()), 0);
        std::filesystem::remove_all(dir_);
    }
    static void write(const Bytes& bytes, const char* name = "f-18.3dm")
    {
        std::FILE* f = std::fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static void load(const TestModel& m)
    {
        write(encode(m));
        load_aircraft_model("f-18.3dm");
    }
    // Draws the model dx, dy, dz ft from the camera, heading north, with the given roll.
    static std::vector<uint8_t> draw(int32_t dx, int32_t dy, int32_t dz, int32_t gear = 0, int32_t afterburner = 0,
                                     int32_t roll = 0, int32_t chase = 0)
    {
        clear_page0();
        draw_3dm_model(gear, afterburner, chase, CAMERA_X + dx, CAMERA_Y + dy, CAMERA_Z + dz, 16384, 0, 16384, 0,
                       cosine_of(roll), sine_of(roll));
        return page0_pixels();
    }
    static constexpr int32_t CAMERA_X = 300000, CAMERA_Y = -5000, CAMERA_Z = 300000;
    std::string dir_, old_dir_;
};

void stdout_to_stderr() { dup2(2, 1); }

TEST_F(PolygonModelTest, LoadsEveryRecordAndSizesTheScratch)
{
    TestModel m = model_of({{0, square(64, 1, 83, 103)}, {3, square(32, 3, 83, 103)}});
    m.parts[3].vertices.push_back({5, 6, 7});
    m.parts[3].lines = {{0, 4, 90, 95, 1}};
    m.table[200][0] = 3;
    m.table[200][3] = 0;
    load(m);
    const ModelSlot& s = model_slots[0];
    EXPECT_EQ(s.part_count, 22);
    EXPECT_EQ(s.plane_count, 1);
    EXPECT_EQ(s.plane_point[5][0], 64);   // z2 of plane 0
    EXPECT_EQ(s.draw_order[200][0], 3);
    EXPECT_EQ(s.draw_order[200][3], 0);
    const ModelPart& p = s.parts[3];
    ASSERT_EQ(p.vertex_count, 5);
    ASSERT_EQ(p.face_count, 2);
    ASSERT_EQ(p.line_count, 1);
    EXPECT_EQ(p.vertex_z[4], 7);
    EXPECT_EQ(p.face[FACE_VERTEX_C][1], 3);
    EXPECT_EQ(p.face[FACE_SHADING][0], 3);
    EXPECT_EQ(p.face[FACE_RANGE_END][1], 103);
    EXPECT_EQ(p.line[LINE_COLOUR_TO][0], 95);
    EXPECT_EQ(p.line[LINE_OWNING_FACE][0], 1);
    EXPECT_EQ(s.parts[5].line[0], nullptr);   // no line arrays without lines
    EXPECT_EQ(model_scratch.face_capacity, MODEL_SCRATCH_MIN_FACES);
    EXPECT_EQ(model_scratch.vertex_capacity, 5);

    // A file without planes carries no table; its parts are drawn in file order.
    TestModel flat = model_of({{0, square(640, 1, 90, 90)}, {1, square(640, 1, 100, 100)}});
    flat.planes.clear();
    flat.table.clear();
    load(flat);
    EXPECT_EQ(model_slots[0].plane_count, 0);
    const auto page = draw(0, 0, 200);
    EXPECT_EQ(pixel_at(0, 160, 120), 100);
    EXPECT_EQ(count_colours(page, 90, 90), 0);
}

TEST_F(PolygonModelTest, RefusesABadFileWithTheLoaderMessages)
{
    const TestModel good = model_of({{0, square(64, 1, 83, 103)}});
    const Bytes base = encode(good);
    const size_t parts_start = 8 + 36 + 32768;
    auto at = [](Bytes b, size_t offset, int32_t v) {
        store_le32(b.data(), offset, static_cast<uint32_t>(v));
        return b;
    };
    auto cut = [](Bytes b, size_t size) {
        b.resize(size);
        return b;
    };
    const size_t face0 = parts_start + 12 + 4 * 12;   // part 0's first face
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    const std::string generic = "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n";
    // A plane count the file cannot hold fails at the value where its planes would run out.
    const std::string planes_run_out =
        "\nError:\n" + std::to_string((base.size() - 8) % 36 / 4 + 1) + " AAAARRRRGGGG! AAAARRRRGGGG!\n";
    const Case cases[] = {
        {"short header", cut(base, 6), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"129 parts", at(base, 0, 129), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"negative part count", at(base, 0, -1), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"1,000 planes", at(base, 4, 1000), planes_run_out.c_str()},
        {"2^31 - 1 planes", at(base, 4, 0x7FFFFFFF), planes_run_out.c_str()},
        {"a plane cut at its fifth value", cut(base, 8 + 16 + 2), "\nError:\n5 AAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"a short table", cut(base, 8 + 36 + 1000), "\nError:\n10 AAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"a table entry not below the part count",
         [&] {
             Bytes b = base;
             b[8 + 36 + 5 * 128 + 21] = 22;
             return b;
         }(),
         "\nError:\n10 AAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"negative vertex count", at(base, parts_start, -4), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"more vertices than the file holds", at(base, parts_start, 100000000),
         "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"face vertex beyond the part", at(base, face0 + 8, 4), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"negative face vertex", at(base, face0, -1), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"file ends inside a face", cut(base, face0 + 40), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
        {"file ends before the last part", cut(base, base.size() - 4), "\nError:\nAAAARRRRGGGG! AAAARRRRGGGG!\n"},
    };
    for (const Case& c : cases) {
        write(c.file);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_aircraft_model("f-18.3dm");
            },
            testing::ExitedWithCode(1), c.message)
            << c.what;
    }
    // Lines: a vertex or an owning face outside the part.
    for (const LineValues& line :
         {LineValues{0, 4, 90, 90, 0}, LineValues{0, 1, 90, 90, 2}, LineValues{-1, 1, 90, 90, 0}}) {
        TestModel m = good;
        m.parts[0].lines = {line};
        write(encode(m));
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_aircraft_model("f-18.3dm");
            },
            testing::ExitedWithCode(1), generic)
            << line[0] << " " << line[1] << " " << line[4];
    }
    // A missing file: its name and the system's text.
    std::remove("f-18.3dm");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_aircraft_model("f-18.3dm");
        },
        testing::ExitedWithCode(1), "\nError:\nf-18.3dm: No such file or directory");
}

TEST_F(PolygonModelTest, DistanceLevelsOfDetail)
{
    load(model_of({{0, square(640, 1, 90, 90)}}));
    // 13,000 ft ahead: one point of colour 55 at the projected centre.
    auto page = draw(0, 0, 13000);
    EXPECT_EQ(count_colours(page, 1, 255), 1);
    EXPECT_EQ(pixel_at(0, 160, 120), 55);
    // Beyond 31,680 ft on any axis, or nearer than 34 ft ahead: nothing.
    const int32_t nothing[][3] = {{0, 0, 40000}, {40000, 0, 20000}, {0, -40000, 20000}, {0, 0, 33},
                                  {0, 0, -500},  {31681, 0, 31000}, {0, 0, 30}};
    for (const auto& d : nothing) {
        EXPECT_EQ(count_colours(draw(d[0], d[1], d[2]), 1, 255), 0) << d[0] << " " << d[1] << " " << d[2];
    }
    // 40 ft ahead the faces are drawn.
    EXPECT_GT(count_colours(draw(0, 0, 40), 90, 90), 1000);
    // Off the screen by more than the model's radius: 13,000 ft ahead and 20,000 ft to the
    // side; and 12,000 ft to the side 12,500 ft ahead, where X × 200 passes 32 bits.
    EXPECT_EQ(count_colours(draw(20000, 0, 13000), 1, 255), 0);
    EXPECT_EQ(count_colours(draw(12000, 0, 12500), 1, 255), 0);
    EXPECT_EQ(count_colours(draw(-12000, 0, 12500), 1, 255), 0);
    // A far point still inside its margin at the screen edge is drawn.
    page = draw(12672 * 8 / 10, 0, 12700);
    EXPECT_EQ(count_colours(page, 55, 55), 1);
}

TEST_F(PolygonModelTest, ChasePlacementDrawsAtTheFixedPlaceAfterTheRealPositionsTests)
{
    load(model_of({{0, square(128, 1, 90, 90)}}));
    const auto fixed = draw(0, 6, 65);
    EXPECT_GT(count_colours(fixed, 90, 90), 100);
    EXPECT_EQ(draw(300, -100, 900, 0, 0, 0, 1), fixed);
    EXPECT_EQ(count_colours(draw(0, 0, -900, 0, 0, 0, 1), 1, 255), 0);    // really behind the camera
    EXPECT_EQ(count_colours(draw(0, 0, 20000, 0, 0, 0, 1), 55, 55), 1);   // really far: a point
}

TEST_F(PolygonModelTest, GearPartsOnlyWithTheGearDown)
{
    TestModel m = model_of({{0, square(64, 1, 85, 85, BACK, -200)},
                            {19, square(64, 1, 101, 101)},
                            {20, square(64, 1, 101, 101, BACK, 200)},
                            {21, square(64, 1, 101, 101, BACK, 0, 200)}});
    for (auto& row : m.table) std::swap(row[0], row[21]);   // the gear listed first
    load(m);
    for (int32_t detail : {1, 2, 3}) {
        aircraft_detail = detail;
        auto up = draw(0, 0, 40, 0);
        EXPECT_EQ(count_colours(up, 101, 101), 0) << detail;
        EXPECT_GT(count_colours(up, 85, 85), 0) << detail;
        EXPECT_GT(count_colours(draw(0, 0, 40, 1), 101, 101), 250) << detail;
    }
}

TEST_F(PolygonModelTest, ShadesByDetailNormalAndRoll)
{
    // Flat faces facing up in the model: the range end. Rolled 90 degrees, their world normal
    // is level: the middle of the range, except at detail 1, which shades by the model's own
    // normal.
    load(model_of({{0, square(256, 1, 83, 103, UP)}}));
    const int32_t cases[][3] = {{1, 0, 103}, {1, 16384, 103}, {2, 0, 103}, {2, 16384, 93}, {3, 16384, 93}};
    for (const auto& [detail, roll, colour] : cases) {
        aircraft_detail = detail;
        const auto page = draw(0, 0, 60, 0, 0, roll);
        EXPECT_GT(count_colours(page, colour, colour), 500) << detail << " " << roll;
        EXPECT_EQ(count_colours(page, 1, 255), count_colours(page, colour, colour)) << detail << " " << roll;
    }
    // Gouraud corners (one facing up, two facing down): a ramp at detail 3 within 2,048 ft on
    // every axis, flat beyond it and at detail 2.
    TestPart shaded = square(64 * 200, 3, 83, 103);
    shaded.faces[0][FACE_NORMAL_A_Y] = -1024;
    shaded.faces[0][FACE_NORMAL_B_Y] = shaded.faces[0][FACE_NORMAL_C_Y] = 1024;
    load(model_of({{0, shaded}}));
    auto distinct = [](const std::vector<uint8_t>& page) {
        std::vector<bool> seen(256, false);
        int n = 0;
        for (uint8_t c : page) {
            if (c != 0 && !seen[c]) ++n;
            seen[c] = true;
        }
        return n;
    };
    aircraft_detail = 3;
    EXPECT_GT(distinct(draw(0, 0, 2000)), 10);
    EXPECT_EQ(distinct(draw(0, 0, 2100)), 1);
    aircraft_detail = 2;
    EXPECT_EQ(distinct(draw(0, 0, 2000)), 1);
}

TEST_F(PolygonModelTest, NozzlesGlowWithTheAfterburner)
{
    load(model_of({{14, square(128, 1, 90, 95, UP, -300)}, {15, square(128, 3, 90, 95, UP, 300)}}));
    struct Case {
        int32_t detail, afterburner, first, last;
    };
    const Case cases[] = {{1, 0, 80, 80},     {1, 100, 115, 115}, {2, 0, 80, 80},
                          {2, 100, 110, 112}, {3, 1, 110, 112},   {3, 0, 80, 80}};
    for (const Case& c : cases) {
        aircraft_detail = c.detail;
        const auto page = draw(0, 0, 50, 0, c.afterburner);
        const int all = count_colours(page, 1, 255);
        EXPECT_GT(all, 200) << c.detail << " " << c.afterburner;
        EXPECT_EQ(count_colours(page, c.first, c.last), all) << c.detail << " " << c.afterburner;
    }
    aircraft_detail = 3;
    EXPECT_GT(count_colours(draw(0, 0, 50, 0, 100), 112, 112), 0);   // the first corner's core
}

TEST_F(PolygonModelTest, BackFacesAndTheirLinesAreNotDrawn)
{
    // Part 0 faces the camera, part 1 faces away; each owns a line across it.
    TestPart front = square(256, 1, 90, 90, BACK, -600);
    TestPart away = square(256, 1, 95, 95, BACK, 600);
    for (auto& f : away.faces) std::swap(f[FACE_VERTEX_B], f[FACE_VERTEX_C]);
    front.lines = {{0, 3, 100, 100, 0}};
    away.lines = {{0, 3, 101, 101, 1}};
    load(model_of({{0, front}, {1, away}}));
    const auto page = draw(0, 0, 40);
    EXPECT_GT(count_colours(page, 90, 90), 1000);
    EXPECT_EQ(count_colours(page, 95, 95), 0);
    EXPECT_GT(count_colours(page, 100, 100), 20);
    EXPECT_EQ(count_colours(page, 101, 101), 0);
    // A line takes its colour from its owning face's world normal, as the faces do.
    front.faces[0][FACE_NORMAL_Y] = -1024;
    front.lines = {{0, 3, 83, 103, 0}};
    load(model_of({{0, front}}));
    EXPECT_GT(count_colours(draw(0, 0, 40), 103, 103), 20);
}

TEST_F(PolygonModelTest, TheRowOfPlaneSidesChoosesTheOrder)
{
    // Two parts over each other; the plane x = 0 decides. The eye right of the plane (x > 0)
    // makes bit 7 set: row 255 draws part 1 last; left of it, row 127 draws part 0 last.
    TestModel m = model_of({{0, square(64 * 30, 1, 90, 90)}, {1, square(64 * 30, 1, 100, 100)}});
    m.table[127][0] = 1;
    m.table[127][1] = 0;
    load(m);
    draw(-20, 0, 200);   // the model left of the camera: the eye is on its right
    EXPECT_EQ(count_colours(page0_pixels(), 90, 90), 0);
    EXPECT_GT(count_colours(page0_pixels(), 100, 100), 1000);
    draw(20, 0, 200);
    EXPECT_EQ(count_colours(page0_pixels(), 100, 100), 0);
    EXPECT_GT(count_colours(page0_pixels(), 90, 90), 1000);
    EXPECT_EQ(polygon_fill_style, FILL_SOLID);
}

TEST_F(PolygonModelTest, PlanesBeyondTheEighthAreKeptButDoNotChooseTheRow)
{
    // Ten planes: plane 0 is x = 0, planes 1 to 7 are degenerate (their side bit is 0), and
    // planes 8 and 9 are real planes that the row must not depend on. The eye right of plane 0
    // gives row 128, which draws part 1 last; left of it row 0 draws part 0 last.
    TestModel m = model_of({{0, square(64 * 30, 1, 90, 90)}, {1, square(64 * 30, 1, 100, 100)}});
    m.planes.resize(8, std::array<int32_t, 9>{});
    m.planes.push_back({0, 0, 0, 0, 64, 0, 64, 0, 0});   // the plane z = 0
    m.planes.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9});
    m.table[0][0] = 1;
    m.table[0][1] = 0;
    load(m);
    const ModelSlot& s = model_slots[0];
    ASSERT_EQ(s.plane_count, 10);
    EXPECT_EQ(s.plane_point[0][9], 1);                     // x1 of plane 9
    EXPECT_EQ(s.plane_point[8][9], 9);                     // z3 of plane 9
    EXPECT_EQ(s.plane_point[4][8], 64);                    // y2 of plane 8
    EXPECT_EQ(s.parts[0].face[FACE_BASE_COLOUR][0], 90);   // the parts follow the table
    EXPECT_EQ(s.parts[1].face[FACE_BASE_COLOUR][0], 100);
    draw(-20, 0, 200);
    EXPECT_EQ(count_colours(page0_pixels(), 90, 90), 0);
    EXPECT_GT(count_colours(page0_pixels(), 100, 100), 1000);
    draw(20, 0, 200);
    EXPECT_EQ(count_colours(page0_pixels(), 100, 100), 0);
    EXPECT_GT(count_colours(page0_pixels(), 90, 90), 1000);
}

}   // namespace
