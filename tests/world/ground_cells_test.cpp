// The ground triangles of terrain cells, seen from straight above: which halves each code
// draws, their order, the corner heights and shades, the near checker and the cull.
#include <map>

#include "core/config.h"
#include "core/world_map.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"

namespace {

constexpr int32_t CELL = 60;
constexpr int32_t CENTRE = CELL * 8192 + 4096;
const int32_t OFFSET = cell_code_offset(CELL, CELL);

class GroundCellTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        view_range_miles = 5;
        ground_shading = 0;
        scenery_detail = 1;
        world_map[OFFSET - 1] = 30;     // diagonal A, north-west half
        world_map[OFFSET + 1] = 35;     // diagonal A, south-east half
        world_map[OFFSET + 255] = 31;   // diagonal B, south-west half
        world_map[OFFSET - 255] = 36;   // diagonal B, north-east half
        look_down_from(0, 0, 8000);
    }
    // The camera dx, dz ft from the cell centre, straight down, north at the top.
    static void look_down_from(int32_t dx, int32_t dz, int32_t altitude)
    {
        place_camera(CENTRE + dx, -altitude, CENTRE + dz, 0, -16384, 0);
    }
    static void draw(uint8_t code)
    {
        world_map[OFFSET] = code;
        clear_page0();
        render_world_cells();
    }
    static void set_corners(uint8_t nw, uint8_t ne, uint8_t sw, uint8_t se)
    {
        world_map[OFFSET + CORNER_NW] = nw;
        world_map[OFFSET + CORNER_NE] = ne;
        world_map[OFFSET + CORNER_SW] = sw;
        world_map[OFFSET + CORNER_SE] = se;
    }
};

TEST_F(GroundCellTest, CodesDrawTheirHalvesFromAbove)
{
    for (int code = 0; code < 32; ++code) {
        draw(static_cast<uint8_t>(code));
        const std::map<uint8_t, bool> halves =
            code < 20 ? std::map<uint8_t, bool>{{30, (code & 1) != 0}, {35, (code & 2) != 0}}
                      : std::map<uint8_t, bool>{{31, (code & 4) != 0}, {36, (code & 8) != 0}};
        bool any = false;
        for (const auto& [colour, drawn] : halves) {
            const int n = count_colour(0, colour);
            // Each half covers about half of the 204 × 204 pixel cell.
            if (drawn) {
                EXPECT_GT(n, 15000) << code << " colour " << int(colour);
            } else {
                EXPECT_EQ(n, 0) << code << " colour " << int(colour);
            }
            any = any || drawn;
        }
        if (code >= 20) {
            EXPECT_TRUE(any) << code;
        }
    }
    // The north-west half lies above the south-west to north-east diagonal.
    draw(3);
    EXPECT_EQ(pixel_at(0, 100, 60), 30);
    EXPECT_EQ(pixel_at(0, 220, 180), 35);
    draw(28);
    EXPECT_EQ(pixel_at(0, 100, 180), 31);
    EXPECT_EQ(pixel_at(0, 220, 60), 36);
}

// The colour that wins on the pixels of a screen line y = y0 − (x − x0) (the shared
// diagonal of diagonal A seen from above), or on y = y0 + (x − x0) for diagonal B.
uint8_t diagonal_winner(int x0, int y0, int slope)
{
    std::map<uint8_t, int> count;
    for (int x = 0; x < 320; ++x) {
        const int y = y0 + slope * (x - x0);
        if (y >= 1 && y < 240) ++count[pixel_at(0, x, y)];
    }
    uint8_t best = 0;
    for (const auto& [colour, n] : count) {
        if (colour != 0 && (best == 0 || n > count[best])) best = colour;
    }
    return best;
}

TEST_F(GroundCellTest, TheHalfWithTheNearerFreeCornerComesLast)
{
    // Diagonal A: NW nearer → south-east first, north-west last.
    look_down_from(-2000, 2000, 8000);   // the cell centre 50 px right of and below the view centre
    draw(3);
    EXPECT_EQ(diagonal_winner(210, 170, -1), 30);
    look_down_from(2000, -2000, 8000);
    draw(3);
    EXPECT_EQ(diagonal_winner(110, 70, -1), 35);
    look_down_from(0, 0, 8000);   // equal: north-west first
    draw(3);
    EXPECT_EQ(diagonal_winner(160, 120, -1), 35);
    // Diagonal B: SW nearer → north-east first, south-west last.
    look_down_from(-2000, -2000, 8000);
    draw(28);
    EXPECT_EQ(diagonal_winner(210, 70, 1), 31);
    look_down_from(2000, 2000, 8000);
    draw(28);
    EXPECT_EQ(diagonal_winner(110, 170, 1), 36);
    look_down_from(0, 0, 8000);
    draw(28);
    EXPECT_EQ(diagonal_winner(160, 120, 1), 36);
    // Over an end of the diagonal the two free corners are equally near: the first half first
    // (north-west of diagonal A seen from above its north-east end, south-west of diagonal B
    // from above its north-west end), whatever the other corners' distances.
    look_down_from(2000, 2000, 8000);
    draw(3);
    EXPECT_EQ(diagonal_winner(110, 170, -1), 35);
    look_down_from(-2000, 2000, 8000);
    draw(28);
    EXPECT_EQ(diagonal_winner(210, 170, 1), 36);
}

TEST_F(GroundCellTest, CornerHeightsAndShades)
{
    ground_shading = 1;
    draw(3);
    EXPECT_EQ(count_colour(0, 20), 205 * 205);   // corner bytes 0: shade 0, colour 20, at sea level
    EXPECT_EQ(pixel_at(0, 57, 120), 0);
    // 0x3D: height 5 (5,120 ft) and colour 27; lifted to 2,880 ft below the eye it fills the view.
    set_corners(0x3D, 0x3D, 0x3D, 0x3D);
    draw(3);
    EXPECT_EQ(count_colour(0, 27), 320 * 239);
    // The shade grades from corner to corner; the flat colour bytes are not used.
    set_corners(0x00, 0x50, 0x50, 0x50);   // NW colour 20, the others 30
    draw(3);
    EXPECT_EQ(pixel_at(0, 60, 20), 20);
    EXPECT_EQ(pixel_at(0, 258, 218), 30);
    EXPECT_EQ(count_colour(0, 35), 0);
}

TEST_F(GroundCellTest, NearCheckerOnlyOnDrawnFlatTrianglesOfTheNearestCells)
{
    struct Case {
        int32_t detail, shading, altitude;
        bool checker;
    };
    const Case cases[] = {
        {3, 0, 8000, true}, {2, 0, 8000, true}, {1, 0, 8000, false}, {3, 1, 8000, false}, {3, 0, 8192, false},
    };
    for (const Case& c : cases) {
        scenery_detail = c.detail;
        ground_shading = c.shading;
        look_down_from(0, 0, c.altitude);
        draw(3);
        const int darker = count_colour(0, 29) + count_colour(0, 34);
        if (c.checker) {
            // Six of the sixteen small triangles of each half.
            EXPECT_GT(count_colour(0, 29), 5000) << c.detail;
            EXPECT_GT(count_colour(0, 34), 5000) << c.detail;
            EXPECT_GT(count_colour(0, 30), count_colour(0, 29));
        } else {
            EXPECT_EQ(darker, 0) << c.detail << " " << c.shading << " " << c.altitude;
        }
    }
    // The checker of the north-west half: its centre small triangle is inverted.
    scenery_detail = 3;
    ground_shading = 0;
    look_down_from(0, 0, 8000);
    draw(1);
    EXPECT_EQ(pixel_at(0, 95, 55), 29);   // the first inverted small triangle
    EXPECT_EQ(pixel_at(0, 75, 35), 30);   // near the NW corner: an upright one
    EXPECT_EQ(pixel_at(0, 115, 75), 30);
}

TEST_F(GroundCellTest, SeenFromBelowNothingIsDrawn)
{
    scenery_detail = 3;
    place_camera(CENTRE, 2000, CENTRE, 0, 16384, 0);   // under the sea, looking up
    draw(3);
    EXPECT_EQ(count_colour(0, 0), 320 * 240);
    draw(28);
    EXPECT_EQ(count_colour(0, 0), 320 * 240);
}

}   // namespace
