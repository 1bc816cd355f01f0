// The order in which the weapon models draw their parts, seen on the page: nothing is depth
// sorted, so where parts overlap the one drawn later shows, from whatever side the weapon is
// seen. The camera looks north from 1,000 ft; the weapon lies 25 ft ahead on the view axis
// (screen centre 160, 120; 8 pixels a foot) unless a row says otherwise.
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

#include "core/angles.h"
#include "core/weapon_models.h"
#include "platform/machine.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"

namespace {

// The render fixture's machine, stopped at the end of each test.
class WeaponModelOrderTest : public Render3dTest {
protected:
    void TearDown() override
    {
        Render3dTest::TearDown();
        machine_stop();
    }
};

constexpr uint8_t BODY = 59, LINE = 55, FLAME_V = 115, FLAME_H = 119, FLAME_DISC = 117, NOZZLE = 116;
constexpr uint8_t TAIL_POINT = 117, ROCKET_TAIL = 117;
constexpr int STALE_COLOUR = 200;   // left as the kit's colour before each draw

enum class Model { MISSILE, ROCKET, BOMB };
constexpr int32_t EAST = 16384, NORTH = 0, SOUTH = -32768;

// The weapon flying level on a heading, depth ft ahead of the camera.
void draw(Model model, int32_t heading, int32_t depth)
{
    clear_page0();
    place_camera(0, -1000, 0, 0, 0, 0);
    set_color(STALE_COLOUR);
    const int32_t ch = cosine_of(heading), sh = sine_of(heading), cp = cosine_of(0), sp = sine_of(0);
    switch (model) {
    case Model::MISSILE: draw_missile_model(0, -1000, depth, ch, sh, cp, sp); break;
    case Model::ROCKET: draw_rocket_model(0, -1000, depth, ch, sh, cp, sp); break;
    case Model::BOMB: draw_bomb_model(0, -1000, depth, ch, sh, cp, sp); break;
    }
}

// The colours met along a row (or a column), one entry per run of a colour, the background
// left out.
std::vector<int> runs(bool row, int at)
{
    std::vector<int> out;
    for (int i = 0; i < (row ? 320 : 240); ++i) {
        const int c = row ? pixel_at(0, i, at) : pixel_at(0, at, i);
        if (c != 0 && (out.empty() || out.back() != c)) {
            out.push_back(c);
        }
    }
    return out;
}

TEST_F(WeaponModelOrderTest, MissileNearFormBodyThenLineThenFlamesThenNozzleFromEverySide)
{
    struct Case {
        const char* view;
        int32_t heading;
        bool row;   // a row or a column through the centre
        int at;
        std::vector<int> expected;
    };
    const Case CASES[] = {
        // Side on, nose to the right. On the axis the nose-to-tail line covers the body and
        // fins, the horizontal flame covers the vertical one, the flame's end disc covers both,
        // and the nozzle covers the join of body, line and flames.
        {"side, axis row", EAST, true, 120, {FLAME_H, FLAME_DISC, FLAME_H, NOZZLE, LINE}},
        {"side, row above the axis", EAST, true, 119, {FLAME_V, FLAME_DISC, FLAME_V, NOZZLE, BODY}},
        // From behind the nozzle, which lies beyond the flame's disc, still shows over it.
        {"tail on, row", NORTH, true, 120, {FLAME_DISC, NOZZLE, FLAME_DISC}},
        {"tail on, column", NORTH, false, 160, {FLAME_DISC, NOZZLE, FLAME_DISC}},
        // From ahead the flame and the nozzle, behind the body, are drawn over it; the fins
        // stick out around them.
        {"nose on, row", SOUTH, true, 120, {BODY, FLAME_DISC, NOZZLE, FLAME_DISC, BODY}},
        {"nose on, column", SOUTH, false, 160, {BODY, FLAME_DISC, NOZZLE, FLAME_DISC, BODY}},
    };
    for (const Case& c : CASES) {
        draw(Model::MISSILE, c.heading, 25);
        EXPECT_EQ(runs(c.row, c.at), c.expected) << c.view;
    }
}

TEST_F(WeaponModelOrderTest, RocketTailAfterTheBodyAndTheBombInOneColour)
{
    // The rocket's tail point and tail fill come after its body and line.
    draw(Model::ROCKET, EAST, 25);
    EXPECT_EQ(runs(true, 120), (std::vector<int>{ROCKET_TAIL, BODY}));
    EXPECT_EQ(runs(true, 122), (std::vector<int>{ROCKET_TAIL, BODY}));
    draw(Model::ROCKET, SOUTH, 25);
    EXPECT_EQ(runs(false, 160), (std::vector<int>{BODY, ROCKET_TAIL}));
    EXPECT_EQ(runs(true, 120), (std::vector<int>{ROCKET_TAIL}));

    // The bomb's shapes and line share one colour, whatever colour was set before.
    for (int32_t heading : {EAST, NORTH, SOUTH}) {
        draw(Model::BOMB, heading, 25);
        int body = 0, other = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int p = pixel_at(0, x, y);
                body += p == BODY ? 1 : 0;
                other += p != BODY && p != 0 ? 1 : 0;
            }
        }
        EXPECT_GT(body, 50) << heading;
        EXPECT_EQ(other, 0) << heading;
    }
}

TEST_F(WeaponModelOrderTest, FarFormLineThenTailPointBeyond1024Feet)
{
    struct Case {
        Model model;
        int32_t depth;
        uint8_t centre;
    };
    const Case CASES[] = {
        {Model::MISSILE, 1024, NOZZLE},       // still the near form: its nozzle comes last
        {Model::MISSILE, 1025, TAIL_POINT},   // the line, then the point at the tail
        {Model::ROCKET, 1025, TAIL_POINT},
        {Model::BOMB, 1025, BODY},   // the line alone
    };
    for (const Case& c : CASES) {
        draw(c.model, EAST, c.depth);
        EXPECT_EQ(pixel_at(0, 160, 120), c.centre) << c.depth;
        int lit = 0;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                lit += pixel_at(0, x, y) != 0 ? 1 : 0;
            }
        }
        EXPECT_LE(lit, 4) << c.depth;   // a few pixels at most at this range
    }
}

}   // namespace
