// The roofed building's walls, details and canopy order, and the smokestack's cap and the
// frames, sizes and places of its two smoke puffs.
#include "core/config.h"
#include "platform/input.h"
#include "render/projection.h"
#include "sound/timer_hook.h"
#include "tests/world/scenery_recorder.h"
#include "tests/world/site_fixture.h"
#include "world/model_helpers.h"
#include "world/roofed_building.h"

namespace {

class RoofedBuildingTest : public SiteTest {
protected:
    void draw(int32_t variant, int32_t dx, int32_t dz, const CameraVertex& at = origin())
    {
        draw_log.clear();
        draw_roofed_building(variant, at.x, at.y, at.z, dx, dz);
    }
    // Polygons whose corners all lie in one plane: z = k (axis 2) or x = k (axis 0).
    static int in_plane(int axis, int32_t k, int32_t colour)
    {
        int n = 0;
        for (const DrawCall& c : of_kind(DrawCall::POLYGON)) {
            bool all = c.colour == colour;
            for (const Feet& f : feet_of(c, origin())) all = all && (axis == 0 ? f.x : f.z) == k;
            n += all;
        }
        return n;
    }
};

TEST_F(RoofedBuildingTest, WallsByTheCameraOffset)
{
    struct Case {
        int32_t dx, dz;
        int south, north, west, east;
    };
    const Case cases[] = {
        {0, 32, 0, 0, 0, 0}, {0, 33, 1, 0, 0, 0}, {0, -32, 0, 0, 0, 0}, {0, -33, 0, 1, 0, 0},
        {80, 0, 0, 0, 0, 0}, {81, 0, 0, 0, 1, 0}, {-81, 0, 0, 0, 0, 1}, {-81, 40, 1, 0, 0, 1},
    };
    place_at_cell(0, 1000, 300);   // within the detail range
    for (const Case& c : cases) {
        draw(3, c.dx, c.dz);
        EXPECT_EQ(in_plane(2, -32, 72), c.south) << c.dx << ", " << c.dz;
        EXPECT_EQ(in_plane(2, 32, 72), c.north) << c.dx << ", " << c.dz;
        EXPECT_EQ(in_plane(0, -80, 73), c.west) << c.dx << ", " << c.dz;
        EXPECT_EQ(in_plane(0, 80, 73), c.east) << c.dx << ", " << c.dz;
        // The door comes with the south wall: two 4 × 8 ft halves in colours 48 and 49.
        EXPECT_EQ(in_plane(2, -32, 48) + in_plane(2, -32, 49), 2 * c.south);
    }
    // Variants choose the wall colours; 0 and any other value give 69 and 70.
    const int32_t variants[][3] = {{1, 51, 52}, {2, 67, 68}, {3, 72, 73}, {0, 69, 70}, {7, 69, 70}};
    for (const auto& v : variants) {
        draw(v[0], 100, 100);
        EXPECT_EQ(in_plane(2, -32, v[1]), 1) << v[0];
        EXPECT_EQ(in_plane(0, -80, v[2]), 1) << v[0];
    }
    // The roof: four culled faces last.
    draw(3, 100, 100);
    for (size_t i = draw_log.size() - 4; i < draw_log.size(); ++i) EXPECT_EQ(draw_log[i].cull, 1);
}

TEST_F(RoofedBuildingTest, DetailsOnlyWithinFourThousandNinetySixFeet)
{
    // Depth 262,143 and 262,144 units: the building 4,096 ft ahead less one unit, and exactly.
    const CameraVertex near{origin().x, origin().y, 262143};
    const CameraVertex far{origin().x, origin().y, 262144};
    for (const auto& [at, details] : {std::pair{near, true}, std::pair{far, false}}) {
        draw(3, 100, 100, at);
        int windows = 0, posts = 0, canopy = 0;
        for (const DrawCall& c : draw_log) {
            windows += c.kind == DrawCall::POLYGON && (c.colour == 78 || c.colour == 79);
            posts += c.kind == DrawCall::LINE_UNCLIPPED && c.colour == 52;
            canopy += c.kind == DrawCall::POLYGON && c.colour == 43;
        }
        EXPECT_EQ(windows, details ? 4 * 3 + 2 : 0);   // four window columns and two end windows
        EXPECT_EQ(posts, details ? 2 : 0);
        EXPECT_EQ(canopy, 1);
    }
}

TEST_F(RoofedBuildingTest, CanopyBeforeItsPostsBelowTwelveFeet)
{
    for (const int32_t height : {11, 12}) {
        place_at_cell(0, 300, height);
        draw(3, 0, 300);
        size_t canopy = 0, post = 0;
        for (size_t i = 0; i < draw_log.size(); ++i) {
            if (draw_log[i].colour == 43) canopy = i;
            if (draw_log[i].kind == DrawCall::LINE_UNCLIPPED && post == 0) post = i;
        }
        EXPECT_EQ(canopy < post, height == 11) << height;
        EXPECT_EQ(feet_of(draw_log[canopy], origin()),
                  (std::vector<Feet>{{-8, 12, -32}, {8, 12, -32}, {8, 12, -40}, {-8, 12, -40}}));
    }
}

class SmokestackTest : public SiteTest {
protected:
    void draw(const CameraVertex& at = origin())
    {
        draw_log.clear();
        smoke_scales.clear();
        smoke_draws.clear();
        draw_smokestack(at.x, at.y, at.z);
    }
};

TEST_F(SmokestackTest, StackFacesAndCapAboveThreeHundredEightyFourFeet)
{
    for (const int32_t height : {384, 385}) {
        place_at_cell(0, 2000, height);
        draw();
        std::vector<DrawCall> faces, caps;
        for (const DrawCall& c : of_kind(DrawCall::POLYGON)) {
            if (c.cull) faces.push_back(c);
            else if (c.colour == 47) caps.push_back(c);
        }
        ASSERT_EQ(faces.size(), 8u);
        const int32_t colours[8] = {53, 54, 53, 52, 53, 54, 53, 52};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(faces[i].colour, colours[i]);
        EXPECT_EQ(feet_of(faces[0], origin()),
                  (std::vector<Feet>{{0, 0, 32}, {0, 384, 16}, {11, 384, 11}, {23, 0, 23}}));
        EXPECT_EQ(caps.size(), height == 385 ? 2u : 0u);
        if (height == 385) {
            EXPECT_EQ(caps[0].v.size(), 5u);
            EXPECT_EQ(feet_of(caps[1], origin())[0], (Feet{0, 384, -16}));
        }
    }
}

// Puff A rises through all six frames in one cycle of 128 ticks, puff B uses frames 0 and 1;
// each is placed centred on its projected centre.
TEST_F(SmokestackTest, PuffFramesAndPlaces)
{
    place_at_cell(0, 1500, 400);
    std::set<int> frames_a, frames_b;
    for (uint32_t t = 1000; t < 1000 + 128; ++t) {
        game_ticks = t;
        draw();
        ASSERT_EQ(smoke_scales.size(), 2u) << t;
        frames_a.insert(smoke_scales[0].frame);
        frames_b.insert(smoke_scales[1].frame);
        // Rise r = phase / 2; growth q = 64r (A) or 16r (B): frame boundaries at 683, 1,365, ...
        const int32_t ra = int32_t(t % 128) / 2, rb = int32_t((t + 64) % 128) / 2;
        auto frame = [](int32_t q) {
            const int32_t limits[5] = {683, 1365, 2048, 2731, 3415};
            int f = 0;
            while (f < 5 && q >= limits[f]) ++f;
            return f;
        };
        EXPECT_EQ(smoke_scales[0].frame, frame(64 * ra)) << t;
        EXPECT_EQ(smoke_scales[1].frame, frame(16 * rb)) << t;
        // Size: the projected width of the growth; the scratch image is drawn at that size.
        const CameraVertex centre = model_vertex(origin(), 0, -(392 + ra), 0);
        const int64_t size = (int64_t(centre.x) + 64 * ra + 1024) * 200 / centre.z - int64_t(centre.x) * 200 / centre.z;
        EXPECT_EQ(smoke_scales[0].new_width, std::min<int64_t>(size, 140)) << t;
        EXPECT_EQ(smoke_draws[0], (std::pair<int, int>{smoke_scales[0].new_width, smoke_scales[0].new_width}));
        const std::vector<DrawCall> moves = of_kind(DrawCall::MOVE_TO);
        ASSERT_EQ(moves.size(), 2u);
        const int s = smoke_scales[0].new_width;
        EXPECT_EQ(moves[0].a, project_x(centre.x, centre.z) - (s >> 1)) << t;
        EXPECT_EQ(moves[0].b, project_y(centre.y, centre.z) + (s >> 1)) << t;
    }
    EXPECT_EQ(frames_a, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(frames_b, (std::set<int>{0, 1}));
}

TEST_F(SmokestackTest, NoSmokeAtDetailOneTooFarOrTooNear)
{
    game_ticks = 64;
    struct Case {
        int32_t detail, depth;
        size_t puffs;
    };
    const Case cases[] = {
        {1, 64000, 0}, {2, 64000, 2}, {3, 64000, 2}, {3, 262145, 0},   // beyond 4,096 ft
        {3, 63, 0},                                                    // nearer than 1 ft
    };
    for (const Case& c : cases) {
        scenery_detail = c.detail;
        place_at_cell(0, 1000, 400);
        draw(CameraVertex{origin().x, origin().y, c.depth});
        EXPECT_EQ(smoke_scales.size(), c.puffs) << c.detail << " at " << c.depth;
        EXPECT_EQ(smoke_draws.size(), c.puffs);
    }
    // At 4,096 ft puff A at rise 0 is less than a pixel and is not drawn; puff B, at rise 32,
    // is one pixel.
    scenery_detail = 3;
    game_ticks = 0;
    place_at_cell(0, 4096, 0);
    draw(CameraVertex{0, origin().y, 262144});
    ASSERT_EQ(smoke_scales.size(), 1u);
    EXPECT_EQ(smoke_scales[0].frame, 0);
    EXPECT_EQ(smoke_scales[0].new_width, 1);
    // Level with puff A at its largest (79 ft across) and 20 ft from it: 140 pixels.
    place_at_cell(0, 20, 392 + 63);
    game_ticks = 127;
    draw();
    ASSERT_FALSE(smoke_scales.empty());
    EXPECT_EQ(smoke_scales[0].frame, 5);
    EXPECT_EQ(smoke_scales[0].new_width, 140);
    EXPECT_EQ(smoke_draws[0], (std::pair<int, int>{140, 140}));
}

TEST(SmokePuffFrames, SixThinningCloudsInThreeColours)
{
    const int expected[6] = {691, 606, 419, 270, 262, 128};
    for (int k = 0; k < SMOKE_PUFF_FRAME_COUNT; ++k) {
        const uint8_t* frame = smoke_puff_frame(k);
        int coloured = 0;
        for (int i = 0; i < SMOKE_PUFF_FRAME_BYTES; ++i) {
            EXPECT_TRUE(frame[i] == 0 || frame[i] == 54 || frame[i] == 56 || frame[i] == 59) << k;
            coloured += frame[i] != 0;
        }
        EXPECT_EQ(coloured, expected[k]) << k;
    }
}

}   // namespace
