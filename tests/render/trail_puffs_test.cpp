// Trail puffs: laid and drawn only at scenery detail 3, the ring's overwrite, the 12-second
// life, and the disc, point and skip rules by distance.
#include "core/config.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "sound/timer_hook.h"
#include "tests/render/polygon_model_fixture.h"
#include "tests/render/render3d_fixture.h"

namespace {

constexpr int32_t CX = 400000, CY = -3000, CZ = 400000;

class TrailPuffTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        reset_trail_puff_ring();
        scenery_detail = 3;
        game_ticks = 100000;
        place_camera(CX, CY, CZ, 0, 0, 0);   // looking north
        set_clip_rect(0, 319, 1, view_bottom_row);
    }
    static std::vector<uint8_t> draw()
    {
        clear_page0();
        draw_trail_puffs();
        return page0_pixels();
    }
    // The puffs one reference frame after they were laid, the first frame that shows them.
    static std::vector<uint8_t> draw_a_frame_later()
    {
        game_ticks += 8;
        const std::vector<uint8_t> page = draw();
        game_ticks -= 8;
        return page;
    }
};

TEST_F(TrailPuffTest, LaidAndDrawnOnlyAtDetailThree)
{
    add_missile_trail_puff(CX, CY, CZ + 500);
    add_aircraft_trail_puff(CX + 50, CY, CZ + 500);
    EXPECT_EQ(trail_puff_ring.next_index, 2);
    EXPECT_EQ(trail_puff_ring.colour[0], 56);
    EXPECT_EQ(trail_puff_ring.colour[1], 45);
    EXPECT_EQ(trail_puff_ring.x[1], CX + 50);
    EXPECT_EQ(trail_puff_ring.birth_tick[1], 100000u);
    for (int32_t detail : {1, 2}) {
        scenery_detail = detail;
        add_aircraft_trail_puff(CX, CY, CZ + 900);
        EXPECT_EQ(trail_puff_ring.next_index, 2) << detail;
        game_ticks = 100000 + 2000;   // even past their life: not drawn, not freed
        EXPECT_EQ(count_colours(draw(), 1, 255), 0) << detail;
        EXPECT_EQ(trail_puff_ring.birth_tick[0], 100000u) << detail;
        game_ticks = 100000;
    }
    scenery_detail = 3;
    game_ticks = 100000 + 7;   // younger than 8 ticks: not yet drawn
    EXPECT_EQ(count_colours(draw(), 1, 255), 0);
    game_ticks = 100000;
    const auto page = draw_a_frame_later();
    EXPECT_GT(count_colours(page, 56, 56), 3);
    EXPECT_GT(count_colours(page, 45, 45), 3);
}

TEST_F(TrailPuffTest, TheRingOverwritesTheOldestAndPuffsLiveTwelveSeconds)
{
    for (int i = 0; i < 513; ++i) add_aircraft_trail_puff(CX + i, CY, CZ + 1000);
    EXPECT_EQ(trail_puff_ring.next_index, 1);
    EXPECT_EQ(trail_puff_ring.x[0], CX + 512);   // the 513th over the first
    EXPECT_EQ(trail_puff_ring.x[1], CX + 1);
    // An index restored from outside the ring is brought back into it.
    trail_puff_ring.next_index = 9000;
    add_missile_trail_puff(CX, CY, CZ);
    EXPECT_EQ(trail_puff_ring.next_index, 0);
    EXPECT_EQ(trail_puff_ring.colour[511], 56);

    reset_trail_puff_ring();
    game_ticks = 50000;
    add_missile_trail_puff(CX, CY, CZ + 400);
    game_ticks = 50000 + 1536;   // exactly 12 s: still there
    EXPECT_GT(count_colours(draw(), 56, 56), 0);
    EXPECT_EQ(trail_puff_ring.birth_tick[0], 50000u);
    game_ticks = 50000 + 1537;   // one tick later: freed by the draw
    EXPECT_EQ(count_colours(draw(), 56, 56), 0);
    EXPECT_EQ(trail_puff_ring.birth_tick[0], 0u);
}

TEST_F(TrailPuffTest, DiscsNearAnAxisPointsElsewhereNothingFarOnBoth)
{
    struct Case {
        const char* what;
        int32_t dx, dy, dz;
        int min_pixels, max_pixels;
    };
    const Case cases[] = {
        // Within 300 ft on one horizontal axis: a screen-door disc of 8 ft (at 600 ft, a few
        // pixels of a checkerboard); 400 ft off on both axes: a single point.
        {"disc", 250, 0, 600, 4, 16},
        {"disc at 100 ft", 0, 0, 100, 300, 500},
        {"point", 400, -50, 1000, 1, 1},
        {"far point", 30000, 0, 52000, 1, 1},
        {"60,000 ft on both axes", 60000, 0, 60000, 0, 0},
        {"behind the camera", 0, 0, -100, 0, 0},
        {"level with the eye", 400, 0, 0, 0, 0},
        // 400,000 ft east and 500 north: a point far off the screen (X × 200 passes 32 bits).
        {"off the screen", 400000, 0, 500, 0, 0},
    };
    for (const Case& c : cases) {
        reset_trail_puff_ring();
        add_aircraft_trail_puff(CX + c.dx, CY + c.dy, CZ + c.dz);
        const int n = count_colours(draw_a_frame_later(), 45, 45);
        EXPECT_GE(n, c.min_pixels) << c.what;
        EXPECT_LE(n, c.max_pixels) << c.what;
    }
    // The disc is a checkerboard: no two lit pixels side by side.
    reset_trail_puff_ring();
    add_aircraft_trail_puff(CX, CY, CZ + 100);
    draw_a_frame_later();
    for (int y = 1; y < 239; ++y) {
        for (int x = 0; x < 319; ++x) {
            if (pixel_at(0, x, y) == 45) {
                ASSERT_NE(pixel_at(0, x + 1, y), 45) << x << "," << y;
            }
        }
    }
    // 40,000 ft east but only 200 ft north: a disc, too small to cover a pixel of the
    // checkerboard where its centre falls on an unlit one.
    place_camera(CX, CY, CZ, 16384, 0, 0);   // looking east
    reset_trail_puff_ring();
    add_aircraft_trail_puff(CX + 40000, CY, CZ - 200);   // centre (161, 120): not lit
    EXPECT_EQ(count_colours(draw_a_frame_later(), 45, 45), 0);
    reset_trail_puff_ring();
    add_aircraft_trail_puff(CX + 40000, CY, CZ - 450);   // 450 ft north: a point at (162, 120)
    EXPECT_EQ(count_colours(draw_a_frame_later(), 45, 45), 1);
    EXPECT_EQ(pixel_at(0, 162, 120), 45);
}

}   // namespace
