// The ejected pilot under his canopy and the marked pad, from the recorded draw calls.
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/player_state.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/world/scenery_recorder.h"
#include "world/parachute_pad.h"

namespace {

class ParachutePadTest : public SceneryTest {
protected:
    // The pilot point 200 ft ahead and `below` ft below the camera.
    static CameraVertex pilot(int32_t below) { return CameraVertex{0, 64 * below, 64 * 200}; }
    static void draw(int32_t speed, int32_t below)
    {
        pilot_descent_speed = speed;
        const CameraVertex p = pilot(below);
        draw_log.clear();
        draw_parachute(p.x, p.y, p.z, below);
    }
    // The log as runs of kinds with their lengths, e.g. "P16 L15 H1 P16" (H: the head).
    static std::string shape()
    {
        std::string s;
        char last = 0;
        int run = 0;
        auto flush = [&] {
            if (run > 0) s += std::string(s.empty() ? "" : " ") + last + std::to_string(run);
        };
        for (const DrawCall& c : draw_log) {
            char k = c.kind == DrawCall::POLYGON ? 'P' : c.kind == DrawCall::LINE_UNCLIPPED ? 'L' : 'H';
            if (c.kind == DrawCall::MOVE_TO || c.kind == DrawCall::CIRCLE) continue;   // head = set_color, move, circle
            if (k == last && k != 'H') {
                ++run;
            } else {
                flush();
                last = k;
                run = 1;
            }
        }
        flush();
        return s;
    }
};

TEST_F(ParachutePadTest, CanopyOnlyOnceOpenAndItsInsideOnlyFromBelowTheRim)
{
    draw(31, 0);
    EXPECT_EQ(shape(), "L7 H1");
    draw(32, 64);   // the camera exactly 64 ft above the pilot: outside only
    EXPECT_EQ(shape(), "L15 H1 P16");
    draw(32, 63);
    EXPECT_EQ(shape(), "P16 L15 H1 P16");
    const CameraVertex o = pilot(63);
    for (const DrawCall& c : draw_log) {
        if (c.kind == DrawCall::POLYGON) {
            EXPECT_EQ(c.winding, WINDING_MEASURED);
            EXPECT_EQ(c.cull, 1);
        }
    }
    // Inner crown 0: U0, U7, apex; inner skirt 0: U7, U0, R0, R7; outer crown 1 and skirt 1.
    EXPECT_EQ(feet_of(draw_log[0], o), (std::vector<Feet>{{0, 84, -24}, {-16, 84, -16}, {0, 92, 0}}));
    EXPECT_EQ(draw_log[0].colour, 52);
    EXPECT_EQ(draw_log[1].colour, 51);
    EXPECT_EQ(feet_of(draw_log[8], o), (std::vector<Feet>{{-16, 84, -16}, {0, 84, -24}, {0, 64, -32}, {-24, 64, -24}}));
    EXPECT_EQ(draw_log[8].colour, 51);
    EXPECT_EQ(draw_log[9].colour, 50);
    const size_t outer = draw_log.size() - 16;
    EXPECT_EQ(feet_of(draw_log[outer + 1], o), (std::vector<Feet>{{0, 92, 0}, {0, 84, -24}, {16, 84, -16}}));
    EXPECT_EQ(draw_log[outer].colour, 54);
    EXPECT_EQ(draw_log[outer + 1].colour, 53);
    EXPECT_EQ(feet_of(draw_log[outer + 9], o),
              (std::vector<Feet>{{0, 64, -32}, {24, 64, -24}, {16, 84, -16}, {0, 84, -24}}));
    EXPECT_EQ(draw_log[outer + 8].colour, 53);
    EXPECT_EQ(draw_log[outer + 9].colour, 52);
    // Shroud lines from 4 ft above the pilot point to R7, R0 .. R6; then the figure.
    EXPECT_EQ(feet_of(draw_log[16], o), (std::vector<Feet>{{0, 4, 0}, {-24, 64, -24}}));
    EXPECT_EQ(feet_of(draw_log[17], o), (std::vector<Feet>{{0, 4, 0}, {0, 64, -32}}));
    EXPECT_EQ(draw_log[16].colour, 54);
    EXPECT_EQ(feet_of(draw_log[24], o), (std::vector<Feet>{{0, 3, 0}, {-1, 0, 0}}));
    EXPECT_EQ(feet_of(draw_log[30], o), (std::vector<Feet>{{2, 6, 0}, {0, 5, 0}}));
    EXPECT_EQ(draw_log[24].colour, 16);
}

TEST_F(ParachutePadTest, HeadIsADiscOneFootAcross)
{
    draw(31, 0);
    const auto colour = of_kind(DrawCall::SET_COLOR), move = of_kind(DrawCall::MOVE_TO),
               circle = of_kind(DrawCall::CIRCLE);
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(colour.back().colour, 52);
    EXPECT_EQ(move[0].a, 160);
    EXPECT_EQ(move[0].b, -7 * 64 * 200 / (200 * 64) + FULL_VIEW_CENTRE_ROW);
    EXPECT_EQ(circle[0].a, 1);   // 1 ft at 200 ft
    const CameraVertex p{0, 0, 64 * 20};
    draw_log.clear();
    draw_parachute(p.x, p.y, p.z, 0);
    EXPECT_EQ(of_kind(DrawCall::CIRCLE)[0].a, 10);
    // A head at or behind the camera's plane is not drawn.
    for (int32_t z : {0, -64, -6400}) {
        draw_log.clear();
        draw_parachute(0, 0, z, 0);
        EXPECT_TRUE(of_kind(DrawCall::CIRCLE).empty()) << z;
        EXPECT_EQ(of_kind(DrawCall::LINE_UNCLIPPED).size(), 7u);
    }
}

TEST_F(ParachutePadTest, MarkedPadSquareCrossThenTree)
{
    scenery_detail = 1;
    cell_draw_context.near = 0;
    draw_marked_pad();
    ASSERT_EQ(draw_log.size(), 5u);
    EXPECT_EQ(feet_of(draw_log[0], origin()), flat({{-128, -128}, {-128, 128}, {128, 128}, {128, -128}}));
    EXPECT_EQ(draw_log[0].colour, 54);
    EXPECT_EQ(draw_log[0].winding, WINDING_MEASURED);
    EXPECT_EQ(draw_log[0].cull, 0);
    EXPECT_EQ(draw_log[1].kind, DrawCall::LINE);
    EXPECT_EQ(feet_of(draw_log[1], origin()), flat({{-128, -128}, {128, 128}}));
    EXPECT_EQ(feet_of(draw_log[2], origin()), flat({{-128, 128}, {128, -128}}));
    EXPECT_EQ(draw_log[2].colour, 61);
    EXPECT_EQ(draw_log[2].dashed, 0);
    EXPECT_EQ(feet(draw_log[3].v[0], origin()), (Feet{1024, 0, 2048}));   // variant 38
    // In the seeker display: the pad and its X, no tree.
    ddi_viewport_active = 1;
    draw_log.clear();
    draw_marked_pad();
    EXPECT_EQ(draw_log.size(), 3u);
}

}   // namespace
