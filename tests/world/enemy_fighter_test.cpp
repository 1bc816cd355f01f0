// The bandit: its visibility gates, the far point, the shades of a level aircraft, the gear,
// the afterburner, the orientation flags that choose the painter's order, and chase placement.
#include "core/angles.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "tests/render/polygon_model_fixture.h"
#include "tests/render/render3d_fixture.h"
#include "world/enemy_fighter.h"

namespace {

constexpr int32_t CX = 250000, CY = -6000, CZ = 250000;

class EnemyFighterTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        reset_enemy_fighter_state();
        place_camera(CX, CY, CZ, 0, 0, 0);   // looking north, level
        set_clip_rect(0, 319, 1, view_bottom_row);
    }
    // The bandit dx, dy, dz ft from the camera with its heading, pitch and roll.
    static std::vector<uint8_t> draw(int32_t dx, int32_t dy, int32_t dz, int32_t gear = 0, int32_t afterburner = 0,
                                     int32_t chase = 0, int32_t heading = 0, int32_t pitch = 0, int32_t roll = 0)
    {
        clear_page0();
        draw_enemy_fighter(gear, afterburner, chase, CX + dx, CY + dy, CZ + dz, cosine_of(heading), sine_of(heading),
                           cosine_of(pitch), sine_of(pitch), cosine_of(roll), sine_of(roll));
        return page0_pixels();
    }
    static const EnemyFighterState& st() { return enemy_fighter_state; }
};

TEST_F(EnemyFighterTest, VisibilityGatesAndTheFarPoint)
{
    auto page = draw(0, 0, 20000);
    EXPECT_EQ(count_colours(page, 1, 255), 1);
    EXPECT_EQ(pixel_at(0, 160, 120), 55);
    EXPECT_EQ(count_colours(draw(0, 0, 31680), 55, 55), 1);
    struct Case {
        int32_t dx, dy, dz;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, 40, true},         {0, 0, 34, true},          {0, 0, 33, false},        {0, 0, 30, false},
        {0, 0, -200, false},      {0, 0, 31681, false},      {31681, 0, 20000, false}, {0, -31681, 20000, false},
        {20000, 0, 13000, false},                              // beyond its margin off the screen
        {12000, 0, 12500, false}, {-12000, 0, 12500, false},   // X × 200 passes 32 bits
        {1000, 0, 12500, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(count_colours(draw(c.dx, c.dy, c.dz), 1, 255) > 0, c.drawn) << c.dx << " " << c.dy << " " << c.dz;
    }
}

TEST_F(EnemyFighterTest, ChasePlacementAfterTheTestsOfTheRealPosition)
{
    const auto fixed = draw(0, 6, 65, 1, 1, 0, 3000, 500, 2000);
    EXPECT_GT(count_colours(fixed, 83, 112), 2000);
    EXPECT_EQ(draw(-400, 200, 3000, 1, 1, 1, 3000, 500, 2000), fixed);
    EXPECT_EQ(count_colours(draw(0, 0, -300, 1, 1, 1), 1, 255), 0);   // really behind the camera
}

TEST_F(EnemyFighterTest, ShadesOfALevelAircraft)
{
    // Seen from above and ahead: the wings and tailplanes 103, the fins 93, V6 102 and the
    // canopy tint 108 at V6 in the windscreen faces (its ramp toward the other corners shows).
    auto page = draw(0, 25, 60, 0, 0, 0, 32768);
    EXPECT_EQ(st().wings_from_above, 1);
    EXPECT_EQ(st().light[20], 1003);
    EXPECT_EQ(st().shade[20], 103);
    EXPECT_EQ(st().light[41], 0);
    EXPECT_EQ(st().shade[41], 93);
    EXPECT_EQ(st().shade[45], 93);
    EXPECT_EQ(st().shade[6], 102);
    EXPECT_EQ(st().light[6], 919);                         // tint 106 + (3 × 1,943) / 2,048 = 108
    EXPECT_EQ(st().shade[FIGHTER_CANOPY_TINT_KEY], 102);   // the tint only while the canopy is drawn
    EXPECT_GT(count_colours(page, 103, 103), 300);
    EXPECT_GT(count_colours(page, 106, 108), 0);
    EXPECT_EQ(count_colours(page, 109, 109), 0);
    // From below: the wings 83.
    page = draw(0, -25, 60, 0, 0, 0, 32768);
    EXPECT_EQ(st().wings_from_above, 0);
    EXPECT_EQ(st().light[20], -1003);
    EXPECT_EQ(st().shade[20], 83);
    EXPECT_GT(count_colours(page, 83, 83), 300);
    EXPECT_EQ(count_colours(page, 103, 103), 0);
}

TEST_F(EnemyFighterTest, GearAndWheelRadius)
{
    const int gear[] = {22, 26, 53, 58, 59, 60};
    auto& screen = enemy_fighter_state.screen;
    for (int v : gear) screen[v][0] = screen[v][1] = 7777777;
    draw(0, -20, 80, 0);
    for (int v : gear) EXPECT_EQ(screen[v][0], 7777777) << v;   // not projected
    EXPECT_NE(screen[21][0], 7777777);
    EXPECT_EQ(st().near, 1);
    const auto up = page0_pixels();
    const auto down = draw(0, -20, 80, 1);
    EXPECT_NE(screen[59][0], 7777777);
    EXPECT_NE(up, down);
    // From below the gear is drawn last: the left main wheel shows at its place.
    EXPECT_EQ(pixel_at(0, screen[59][0], screen[59][1]), 81);
    // From above and to the left the left wing covers it.
    draw(15, 30, 60, 1);
    EXPECT_NE(pixel_at(0, screen[59][0], screen[59][1]), 81);
    draw(0, -20, 150, 1);
    EXPECT_EQ(st().near, 0);
}

TEST_F(EnemyFighterTest, AfterburnerLightsTheNozzles)
{
    // Seen from behind and a little above.
    auto lit = draw(0, 8, 70, 0, 100);
    EXPECT_GT(count_colours(lit, 110, 112), 20);
    EXPECT_GT(count_colours(lit, 112, 112), 0);
    auto cold = draw(0, 8, 70, 0, 0);
    EXPECT_EQ(count_colours(cold, 110, 112), 0);
    EXPECT_GT(count_colours(cold, 80, 80), count_colours(lit, 80, 80) + 20);
}

TEST_F(EnemyFighterTest, OrientationFlagsFollowTheCamera)
{
    struct Case {
        const char* where;
        int32_t dx, dy, dz, heading;
        int32_t above, side, nose_front;
    };
    // The aircraft's position from the camera: 20 ft below means the camera is above it.
    const Case cases[] = {
        {"above, behind", 0, 20, 120, 0, 1, 0, 0},   {"below, behind", 0, -20, 120, 0, 0, 0, 0},
        {"on its right", 0, 5, 120, 16384, 1, 1, 0},   // flying east, the camera south of it
        {"on its left", 0, 5, 120, -16384, 1, 0, 0}, {"ahead of it", 0, 5, 120, 32768, 1, 0, 1},
    };
    for (const Case& c : cases) {
        draw(c.dx, c.dy, c.dz, 0, 0, 0, c.heading);
        EXPECT_EQ(st().wings_from_above, c.above) << c.where;
        if (c.heading == 16384 || c.heading == -16384) {
            EXPECT_EQ(st().side_flag, c.side) << c.where;
        }
        EXPECT_EQ(st().nose_front_flag, c.nose_front) << c.where;
    }
}

}   // namespace
