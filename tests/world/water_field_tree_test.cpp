// Water, field, single-tree and cloud cells and the tree group, read back in feet from the
// recorded draw calls on a level north-looking camera.
#include "core/cockpit_state.h"
#include "core/config.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/world/scenery_recorder.h"
#include "tools/map_picture/map_cells.h"
#include "world/model_helpers.h"
#include "world/water_field_tree.h"

namespace {

// Adds nothing to SceneryTest.
class WaterFieldTreeTest : public SceneryTest {};

TEST_F(WaterFieldTreeTest, WaterCodesDrawTheirHalvesOfTheCell)
{
    // The cell's corners at ±4096 ft; expected[code - 32] gives four half-cell triangles for codes
    // 32 to 35 and the whole square for 36.
    const std::pair<int32_t, int32_t> NW{-4096, 4096}, NE{4096, 4096}, SW{-4096, -4096}, SE{4096, -4096};
    const std::vector<std::vector<Feet>> expected = {flat({NW, SW, NE}), flat({SW, SE, NE}), flat({NW, SW, SE}),
                                                     flat({NW, SE, NE}), flat({NW, SW, SE, NE})};
    for (int code = 32; code <= 36; ++code) {
        draw_log.clear();
        draw_water_cell(code);
        ASSERT_EQ(draw_log.size(), 1u) << code;
        const DrawCall& c = draw_log[0];
        EXPECT_EQ(feet_of(c, origin()), expected[code - 32]) << code;
        EXPECT_EQ(c.colour, 63);
        // Every water code draws one unculled polygon in colour 63 with forced negative winding.
        EXPECT_EQ(c.winding, WINDING_FORCE_NEGATIVE);
        EXPECT_EQ(c.cull, 0);
    }
}

// The map picture paints as water the same half of each water cell that the game draws:
// points across the cell, off the diagonals, inside the drawn polygon or not.
TEST_F(WaterFieldTreeTest, TheMapPictureShowsTheWaterHalfTheGameDraws)
{
    for (int code = 32; code <= 36; ++code) {
        draw_log.clear();
        draw_water_cell(code);
        ASSERT_EQ(draw_log.size(), 1u) << code;
        const std::vector<Feet> corners = feet_of(draw_log[0], origin());
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                // With offsets 0.3 and 0.6, u = v would need i + 0.3 = j + 0.6, and u + v = 1
                // would need i + j = 9.1, so no sample lies on either diagonal.
                const double u = (i + 0.3) / 10, v = (j + 0.6) / 10;   // never on a diagonal
                // Maps the cell fractions in (0, 1) to feet in ±4096, the frame the corners use.
                const double x = (u - 0.5) * 8192, z = (v - 0.5) * 8192;
                // Inside the convex polygon: on the same side of every edge.
                int positive = 0, negative = 0;
                for (size_t k = 0; k < corners.size(); ++k) {
                    const Feet& a = corners[k];
                    const Feet& b = corners[(k + 1) % corners.size()];
                    // The sign of this cross product tells which side of edge a to b the point
                    // lies on; a zero counts as negative, but no sample lies on an edge.
                    const double cross = double(b.x - a.x) * (z - a.z) - double(b.z - a.z) * (x - a.x);
                    (cross > 0 ? positive : negative) += 1;
                }
                const bool drawn = positive == 0 || negative == 0;
                // water_covers takes cell fractions, not feet.
                EXPECT_EQ(water_covers(code, u, v), drawn) << code << " at " << u << ", " << v;
            }
        }
    }
}

// The lines and polygons of a tree group as (kind, colour, first vertex in feet).
struct TreePrimitive {
    DrawCall::Kind kind;
    int32_t colour;
    Feet first;
    bool operator==(const TreePrimitive&) const = default;
};

TEST_F(WaterFieldTreeTest, TreeGroupBySceneryDetailAndNearFlag)
{
    // base is the camera vertex the group is drawn at; reading feet against base gives positions
    // relative to the group.
    const CameraVertex base = model_vertex(origin(), 300, 0, -200);
    for (int detail = 1; detail <= 3; ++detail) {
        scenery_detail = detail;
        cell_draw_context.near = 1;
        draw_log.clear();
        draw_tree(base.x, base.y, base.z);
        // Detail d gives 2d trees: near, each draws three calls (trunk and two crowns), and far,
        // one line each, so detail 3 far leaves the six trees checked below.
        ASSERT_EQ(draw_log.size(), 3u * 2 * detail) << detail;
        cell_draw_context.near = 0;
        draw_log.clear();
        draw_tree(base.x, base.y, base.z);
        ASSERT_EQ(draw_log.size(), 2u * detail) << detail;
    }
    // Far form at detail 3: one 64 ft line in colour 16 per tree, at the group's places.
    const Feet places[6] = {{0, 0, 0}, {128, 0, 256}, {-128, 0, 384}, {-384, 0, 128}, {-384, 0, -128}, {128, 0, -256}};
    // After the loop the log holds the far form at detail 3.
    for (int i = 0; i < 6; ++i) {
        const DrawCall& c = draw_log[i];
        EXPECT_EQ(c.kind, DrawCall::LINE_UNCLIPPED);
        EXPECT_EQ(c.colour, 16);
        EXPECT_EQ(feet_of(c, base), (std::vector<Feet>{places[i], Feet{places[i].x, 64, places[i].z}})) << i;
    }
    // Near form: trunk, east–west crown, north–south crown.
    cell_draw_context.near = 1;
    scenery_detail = 1;
    // Detail 1 near gives two trees of three calls each; only the first tree's three calls are
    // read.
    draw_log.clear();
    draw_tree(base.x, base.y, base.z);
    EXPECT_EQ(draw_log[0].kind, DrawCall::LINE_UNCLIPPED);
    EXPECT_EQ(draw_log[0].colour, 17);
    EXPECT_EQ(feet_of(draw_log[0], base), (std::vector<Feet>{{0, 0, 0}, {0, 16, 0}}));
    EXPECT_EQ(feet_of(draw_log[1], base),
              (std::vector<Feet>{{0, 16, 0}, {32, 32, 0}, {16, 64, 0}, {-16, 64, 0}, {-32, 32, 0}}));
    EXPECT_EQ(feet_of(draw_log[2], base),
              (std::vector<Feet>{{0, 16, 0}, {0, 32, 32}, {0, 64, 16}, {0, 64, -16}, {0, 32, -32}}));
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(draw_log[i].colour, 16);
        EXPECT_EQ(draw_log[i].winding, WINDING_MEASURED);
        EXPECT_EQ(draw_log[i].cull, 0);
    }
    // The seeker display shows no trees.
    ddi_viewport_active = 1;
    draw_log.clear();
    draw_tree(base.x, base.y, base.z);
    EXPECT_TRUE(draw_log.empty());
}

TEST_F(WaterFieldTreeTest, CellTreePlacesAndOtherCodes)
{
    scenery_detail = 1;
    cell_draw_context.near = 0;
    // The four places are (1024, 2048) turned by successive quarter turns, one for each variant
    // from 38 to 41.
    const Feet places[4] = {{1024, 0, 2048}, {-2048, 0, 1024}, {-1024, 0, -2048}, {2048, 0, -1024}};
    for (int variant = 38; variant <= 41; ++variant) {
        draw_log.clear();
        draw_cell_tree(variant);
        ASSERT_EQ(draw_log.size(), 2u);
        // At detail 1 far each variant logs two lines; the first vertex of the first line is its
        // place.
        EXPECT_EQ(feet(draw_log[0].v[0], origin()), places[variant - 38]) << variant;
    }
    // Codes outside 38 to 41 draw nothing.
    for (int code : {0, 37, 42, 255}) {
        draw_log.clear();
        draw_cell_tree(code);
        EXPECT_TRUE(draw_log.empty()) << code;
    }
}

TEST_F(WaterFieldTreeTest, FieldPatchesThenTheirTreeGroup)
{
    scenery_detail = 1;
    cell_draw_context.near = 0;
    // Each patch is a 1024 ft square quarter-quadrant.
    const auto nw = flat({{0, 1024}, {0, 2048}, {-1024, 2048}, {-1024, 1024}});
    const auto se = flat({{0, -1024}, {0, -2048}, {1024, -2048}, {1024, -1024}});
    const auto east = flat({{1024, 0}, {2048, 0}, {2048, 1024}, {1024, 1024}});
    struct Case {
        int code;
        std::vector<std::pair<int32_t, std::vector<Feet>>> patches;
        Feet tree;
    };
    // Each field code lists its patches with their colours, then the place of its tree group,
    // which follows the same quarter-turn sequence as codes 38 to 41.
    const Case cases[] = {
        {42, {{18, nw}, {17, se}}, {1024, 0, 2048}},
        {43, {{16, nw}}, {-2048, 0, 1024}},
        {44, {{18, nw}, {16, east}}, {-1024, 0, -2048}},
        {45, {{19, se}}, {2048, 0, -1024}},
    };
    for (const Case& k : cases) {
        draw_log.clear();
        draw_field_cell(k.code);
        // The patches come first, then the two calls of the detail-1 far tree group.
        ASSERT_EQ(draw_log.size(), k.patches.size() + 2) << k.code;
        for (size_t i = 0; i < k.patches.size(); ++i) {
            EXPECT_EQ(draw_log[i].colour, k.patches[i].first) << k.code;
            EXPECT_EQ(feet_of(draw_log[i], origin()), k.patches[i].second) << k.code;
            EXPECT_EQ(draw_log[i].winding, WINDING_FORCE_NEGATIVE);
        }
        EXPECT_EQ(feet(draw_log[k.patches.size()].v[0], origin()), k.tree) << k.code;
    }
    draw_log.clear();
    draw_field_cell(37);   // '%' below the cloud detail: nothing at all
    EXPECT_TRUE(draw_log.empty());
}

TEST_F(WaterFieldTreeTest, CloudLayerRimCoreAndWindingsBySide)
{
    // Looks north at AHEAD from the given height, clears near and the log, and returns a copy of
    // the calls.
    auto draw = [](int32_t camera_height, int32_t very_near) {
        look_north_at_cell(AHEAD, camera_height);
        cell_draw_context.near = 0;
        draw_log.clear();
        draw_cloud_cell(very_near);
        return draw_log;
    };
    scenery_detail = 1;
    // 8193 is one foot above the layer, which the checks below place at 8192.
    const std::vector<DrawCall> above = draw(8193, 0);
    ASSERT_EQ(above.size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(above[i].colour, 55);
        EXPECT_EQ(above[i].cull, 0);
        // The first twelve polygons are the rim, in screen-door fill; the last three are the core,
        // in solid fill.
        EXPECT_EQ(above[i].fill, i < 12 ? FILL_SCREEN_DOOR : FILL_SOLID) << i;
        for (const CameraVertex& v : above[i].v) EXPECT_EQ(feet(v, origin()).up, 8192);
    }
    // The global fill style must be back to solid after the rim.
    EXPECT_EQ(polygon_fill_style, FILL_SOLID);
    // R1, R2, C1 and C3 exactly.
    const auto at_layer = [](std::vector<Feet> f) {
        for (Feet& p : f) p.up = 8192;
        return f;
    };
    EXPECT_EQ(feet_of(above[0], origin()), at_layer(flat({{1024, 4096}, {1024, 3072}, {3072, 3072}, {3072, 4096}})));
    EXPECT_EQ(feet_of(above[1], origin()), at_layer(flat({{3072, 3072}, {3072, 4096}, {5120, 2048}, {4096, 2048}})));
    EXPECT_EQ(feet_of(above[12], origin()),
              at_layer(flat({{1024, 3072}, {3072, 3072}, {4096, 2048}, {4096, 0}, {3072, -1024}, {1024, -1024}})));
    EXPECT_EQ(
        feet_of(above[14], origin()),
        at_layer(flat({{-1024, 1024}, {-1024, -3072}, {-3072, -3072}, {-4096, -2048}, {-4096, 0}, {-3072, 1024}})));
    for (size_t i = 0; i < 12; ++i) {
        // Rim windings alternate from negative, while the core is all positive.
        EXPECT_EQ(above[i].winding, i % 2 == 0 ? WINDING_FORCE_NEGATIVE : WINDING_FORCE_POSITIVE) << i;
    }
    for (size_t i = 12; i < 15; ++i) EXPECT_EQ(above[i].winding, WINDING_FORCE_POSITIVE);
    // Exactly at the layer counts as below: every winding flips.
    const std::vector<DrawCall> level = draw(8192, 0);
    ASSERT_EQ(level.size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_NE(level[i].winding, above[i].winding) << i;
        EXPECT_TRUE(level[i].winding == WINDING_FORCE_NEGATIVE || level[i].winding == WINDING_FORCE_POSITIVE);
    }
    // Very near: the cell's tree group first, on the ground.
    const std::vector<DrawCall> near = draw(2000, 1);
    // 17 calls: the 15 cloud polygons plus the two calls of a far tree group, drawn first at
    // (1024, 0, 2048), the same place as code 38.
    ASSERT_EQ(near.size(), 17u);
    EXPECT_EQ(near[0].kind, DrawCall::LINE_UNCLIPPED);
    EXPECT_EQ(feet(near[0].v[0], origin()), (Feet{1024, 0, 2048}));
}

}   // namespace
