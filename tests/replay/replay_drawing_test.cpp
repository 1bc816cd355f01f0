// The replay's weapons and effects, seen from a camera 1,000 ft up looking north: explosion
// frames by age, the sprite size limit, smoke puffs by age, gun rounds by distance, and the
// missiles of inactive aircraft.
#include <map>

#include "core/weapon_records.h"
#include "tests/replay/replay_world_fixture.h"

namespace {

constexpr uint32_t NOW = 100000;

class ReplayDrawingTest : public ReplayWorldTest {
protected:
    void SetUp() override
    {
        ReplayWorldTest::SetUp();
        game_ticks.store(NOW);
        camera_looking_north();
        clear_draw_page();
        set_clip_rect(0, 319, 1, view_bottom_row);
    }

    // Colours of the page, pixel counts by colour (colour 0 left out).
    static std::map<int, int> page_colours()
    {
        std::map<int, int> h;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (const int c = video_page_pixel(back_page, x, y); c != 0) {
                    ++h[c];
                }
            }
        }
        return h;
    }
    // The colours of explosion frame n scaled to size x size by nearest neighbour.
    static std::map<int, int> scaled_frame_colours(int n, int size)
    {
        std::map<int, int> h;
        const uint8_t* frame = explosion_frame(n);
        for (int j = 0; j < size; ++j) {
            for (int i = 0; i < size; ++i) {
                if (const int c = frame[(j * EXPLOSION_FRAME_HEIGHT / size) * EXPLOSION_FRAME_WIDTH +
                                        i * EXPLOSION_FRAME_WIDTH / size];
                    c != 0) {
                    ++h[c];
                }
            }
        }
        return h;
    }
    static int top_row()
    {
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                if (video_page_pixel(back_page, x, y) != 0) {
                    return y;
                }
            }
        }
        return 240;
    }
};

}  // namespace

TEST_F(ReplayDrawingTest, AnExplosionShowsTheFrameOfItsAgeScaledToAHundredFeet)
{
    ASSERT_NE(scaled_frame_colours(1, 100), scaled_frame_colours(2, 100));
    ASSERT_NE(scaled_frame_colours(11, 100), scaled_frame_colours(12, 100));
    struct Case {
        uint32_t tick;
        int frame;
    };
    const Case cases[] = {
        {NOW - 21, 1}, {NOW - 22, 2}, {NOW - 255, 12},
        {NOW - 400, 12},   // older than any the recorder keeps: the last frame
        {NOW + 50, 1},     // a start after the replay time: the first
    };
    for (const Case& c : cases) {
        clear_draw_page();
        set_clip_rect(0, 319, 1, view_bottom_row);
        explosion_slots.tick[4] = c.tick;
        explosion_slots.x[4] = 0;
        explosion_slots.y[4] = -1000;
        explosion_slots.z[4] = 200;   // 100 ft is 100 pixels wide there
        draw_replay_weapons_and_effects();
        EXPECT_EQ(page_colours(), scaled_frame_colours(c.frame, 100)) << NOW - c.tick;
    }
    // Close by it stays 140 pixels wide.
    clear_draw_page();
    set_clip_rect(0, 319, 1, view_bottom_row);
    explosion_slots.tick[4] = NOW - 30;
    explosion_slots.z[4] = 50;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours(), scaled_frame_colours(2, 140));
}

TEST_F(ReplayDrawingTest, ASmokeColumnGrowsAPuffEvery128TicksUpToSix)
{
    // The same rise for the three ages (they agree modulo 128): only the count differs.
    int tops[3];
    const uint32_t ages[3] = {600, 728, 856};
    for (int k = 0; k < 3; ++k) {
        clear_draw_page();
        set_clip_rect(0, 319, 1, view_bottom_row);
        smoke_slots.tick[2] = NOW - ages[k];
        smoke_slots.x[2] = 0;
        smoke_slots.y[2] = -500;
        smoke_slots.z[2] = 3000;
        draw_replay_weapons_and_effects();
        tops[k] = top_row();
    }
    EXPECT_LT(tops[0], 240);
    EXPECT_GT(tops[0], tops[1]);   // five puffs reach less high than six
    EXPECT_EQ(tops[1], tops[2]);   // never more than six
    // Far away on either horizontal axis: nothing.
    clear_draw_page();
    smoke_slots.z[2] = 24576;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours().size(), 0u);
}

TEST_F(ReplayDrawingTest, AGunRoundIsOnePointFarAwayAndThreeNearer)
{
    gun_round_slots.fire_tick[9] = NOW - 5;
    gun_round_slots.x[9] = 0;
    gun_round_slots.y[9] = -1000;
    gun_round_slots.z[9] = 4096;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours(), (std::map<int, int>{{117, 1}}));
    EXPECT_EQ(video_page_pixel(back_page, 160, 77), 117);
    clear_draw_page();
    set_clip_rect(0, 319, 1, view_bottom_row);
    gun_round_slots.z[9] = 4095;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours(), (std::map<int, int>{{115, 1}, {117, 1}, {119, 1}}));
    EXPECT_EQ(video_page_pixel(back_page, 161, 78), 115);
    EXPECT_EQ(video_page_pixel(back_page, 160, 78), 119);
    // Behind the camera: nothing.
    clear_draw_page();
    gun_round_slots.z[9] = -100;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours().size(), 0u);
}

TEST_F(ReplayDrawingTest, TheMissileOfAnInactiveAircraftIsNotDrawn)
{
    AiMissileRecord& m = ai_aircraft[3].missile;
    m.launch_tick = NOW - 100;
    m.x = 0;
    m.y = -1000;
    m.z = 60;
    ai_aircraft[3].active = 0;
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours().size(), 0u);
    ai_aircraft[3].active = 1;
    draw_replay_weapons_and_effects();
    EXPECT_GT(page_colours().size(), 0u);
}
