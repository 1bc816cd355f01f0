// Height above the terrain: corner heights, the triangles a cell's code holds, and points
// off the map.
#include <gtest/gtest.h>

#include <cstring>

#include "core/world_map.h"
#include "render/terrain_height.h"

namespace {

class TerrainHeightTest : public ::testing::Test {
protected:
    static constexpr int32_t CX = 40, CZ = 70;
    static constexpr int32_t X0 = CX * MAP_CELL_FEET, Z0 = CZ * MAP_CELL_FEET;

    void SetUp() override { reset_world_map_state(); }
    void TearDown() override { reset_world_map_state(); }

    // A cell with its code and four corner bytes.
    static void set_cell(uint8_t code, uint8_t sw, uint8_t se, uint8_t nw, uint8_t ne)
    {
        const int32_t at = cell_code_offset(CX, CZ);
        world_map[at] = code;
        world_map[at + CORNER_SW] = sw;
        world_map[at + CORNER_SE] = se;
        world_map[at + CORNER_NW] = nw;
        world_map[at + CORNER_NE] = ne;
    }

    static int32_t ground_at(int32_t fx, int32_t fz) { return -height_above_terrain(X0 + fx, 0, Z0 + fz); }
};

TEST_F(TerrainHeightTest, HeightsOfFlaggedTriangles)
{
    struct Case {
        const char* name;
        uint8_t code, sw, se, nw, ne;
        int32_t fx, fz;
        int32_t ground;
    };
    const Case cases[] = {
        // Diagonal south-west to north-east, north-west triangle.
        {"south-west corner", 3, 1, 2, 3, 4, 0, 0, 1024},
        {"west edge, half way", 1, 1, 2, 3, 4, 0, 4096, 2048},
        {"inside, north-west", 1, 1, 2, 3, 4, 2048, 4096, 2304},
        {"shading bits ignored", 1, 0xF9, 0x12, 0xAB, 0x7C, 2048, 4096, 2304},
        // Diagonal south-east to north-west, north-east triangle.
        {"inside, north-east", 28, 0, 2, 0, 4, 6000, 6000, 2452},
        // Triangles the code does not hold lie at sea level.
        {"code 1, south-east half", 1, 7, 7, 7, 7, 7000, 1000, 0},
        {"code 24, south-west half", 24, 7, 7, 7, 7, 1000, 1000, 0},
        {"code 24, north-east half", 24, 7, 7, 7, 7, 7000, 7000, 7168},
        // Water, roads and objects: sea level whatever the corners hold.
        {"code 32", 32, 7, 7, 7, 7, 4096, 4096, 0},
        {"code 200", 200, 7, 7, 7, 7, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_cell(c.code, c.sw, c.se, c.nw, c.ne);
        EXPECT_EQ(ground_at(c.fx, c.fz), c.ground);
    }
}

TEST_F(TerrainHeightTest, AnswerIsHeightAboveTheGroundAtThatPoint)
{
    set_cell(3, 2, 2, 2, 2);   // a level plateau at 2,048 ft
    EXPECT_EQ(height_above_terrain(X0 + 100, -3000, Z0 + 100), 952);
    EXPECT_EQ(height_above_terrain(X0 + 100, -2000, Z0 + 100), -48);   // below the ground
}

TEST_F(TerrainHeightTest, PointsOffTheMapAreAtSeaLevel)
{
    std::memset(world_map, 3, sizeof world_map);   // every byte sloped terrain, 3,072 ft
    const int32_t edge = MAP_CELLS * MAP_CELL_FEET;
    const int32_t points[][2] = {{edge, 4096},           {4096, edge},           {-MAP_CELL_FEET, 4096},
                                 {4096, -MAP_CELL_FEET}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}};
    for (const auto& p : points) {
        EXPECT_EQ(height_above_terrain(p[0], -500, p[1]), 500) << p[0] << ", " << p[1];
    }
    EXPECT_EQ(height_above_terrain(edge - 1, -5000, 4096), 5000 - 3072);   // the last cell still counts
}

}   // namespace
