// The replay's weapons and effects, seen from a camera 1,000 ft up looking north: explosion
// frames by age, the sprite size limit, smoke puffs by age, gun rounds by distance, the weapon
// models and their attitudes, chaff and flares, and the missiles of inactive aircraft.
#include <functional>
#include <map>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/flight_loop.h"
#include "core/weapon_explosion_frames.h"
#include "core/weapon_models.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/replay_drawing.h"
#include "sound/timer_hook.h"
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
    static std::vector<uint8_t> page_pixels()
    {
        std::vector<uint8_t> p;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                p.push_back(video_page_pixel(back_page, x, y));
            }
        }
        return p;
    }
    static void fresh_page()
    {
        clear_draw_page();
        set_clip_rect(0, 319, 1, view_bottom_row);
        reset_trail_puff_ring();   // the missile models leave puffs behind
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

}   // namespace

TEST_F(ReplayDrawingTest, AnExplosionShowsTheFrameOfItsAgeScaledToAHundredFeet)
{
    ASSERT_NE(scaled_frame_colours(1, 100), scaled_frame_colours(2, 100));
    ASSERT_NE(scaled_frame_colours(11, 100), scaled_frame_colours(12, 100));
    struct Case {
        uint32_t tick;
        int frame;
    };
    const Case cases[] = {
        {NOW - 21, 1},   {NOW - 22, 2},
        {NOW - 255, 12}, {NOW - 400, 12},   // older than any the recorder keeps: the last frame
        {NOW + 50, 1},                      // a start after the replay time: the first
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

// Each weapon is drawn by its model at its place with its own heading and pitch; a bomb tumbles
// with the clock, heading and pitch swapped between odd and even slots.
TEST_F(ReplayDrawingTest, EachWeaponIsDrawnByItsModelWithItsAttitude)
{
    constexpr int32_t X = 3, Y = -1002, Z = 80;   // just ahead of the camera
    // The bomb's two tumbling angles in slot i at this moment.
    const auto u = [](int i) { return int32_t(((((NOW >> 1) + 4u * i) % 192u) * 182u)); };
    const auto v = [](int i) { return int32_t((((NOW + 8u * i) % 192u) * 182u)); };
    using Model = void (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
    struct Case {
        const char* what;
        std::function<void()> put;
        Model model;
        int32_t heading, pitch;
    };
    const Case cases[] = {
        {"SAM",
         [] {
             sam_missile.launch_tick = 5;
             sam_missile.x = X;
             sam_missile.y = Y;
             sam_missile.z = Z;
             sam_missile.heading = 3000;
             sam_missile.pitch = 1500;
         },
         draw_missile_model, 3000, 1500},
        {"rocket",
         [] {
             RocketSlot& r = rocket_slots;
             r.fire_tick[5] = 5;
             r.x[5] = X;
             r.y[5] = Y;
             r.z[5] = Z;
             r.heading[5] = -9000;
             r.pitch[5] = 2500;
         },
         draw_rocket_model, -9000, 2500},
        {"player missile",
         [] {
             PlayerMissileSlot& m = player_missile_slots;
             m.launch_tick[6] = 5;
             m.x[6] = X;
             m.y[6] = Y;
             m.z[6] = Z;
             m.heading[6] = 12000;
             m.pitch[6] = -700;
         },
         draw_missile_model, 12000, -700},
        {"bomb, odd slot",
         [] {
             bomb_slots.release_tick[3] = 5;
             bomb_slots.x[3] = X;
             bomb_slots.y[3] = Y;
             bomb_slots.z[3] = Z;
         },
         draw_bomb_model, u(3), v(3)},
        {"bomb, even slot",
         [] {
             bomb_slots.release_tick[4] = 5;
             bomb_slots.x[4] = X;
             bomb_slots.y[4] = Y;
             bomb_slots.z[4] = Z;
         },
         draw_bomb_model, v(4), u(4)},
        {"computer-flown aircraft's missile",
         [] {
             AiAircraftRecord& a = ai_aircraft[1];
             a.active = 1;
             a.missile.launch_tick = 5;
             a.missile.x = X;
             a.missile.y = Y;
             a.missile.z = Z;
             a.missile.heading = -20000;
             a.missile.pitch = 4000;
         },
         draw_missile_model, -20000, 4000},
    };
    const auto reference = [](Model model, int32_t h, int32_t p) {
        fresh_page();
        model(X, Y, Z, cosine_of(h), sine_of(h), cosine_of(p), sine_of(p));
        return page_pixels();
    };
    for (const Case& c : cases) {
        reset_weapon_records();
        reset_ai_aircraft();
        c.put();
        fresh_page();
        draw_replay_weapons_and_effects();
        const std::vector<uint8_t> drawn = page_pixels();
        EXPECT_GT(page_colours().size(), 0u) << c.what;
        // The attitude shows: heading and pitch exchanged give another picture.
        ASSERT_NE(reference(c.model, c.heading, c.pitch), reference(c.model, c.pitch, c.heading)) << c.what;
        EXPECT_EQ(drawn, reference(c.model, c.heading, c.pitch)) << c.what;
    }
}

// Chaff: a dashed zigzag in colour 55 through the points 8 ft out along world x, then y, then
// z; a flare: three solid 2 ft arms, along x in 115, along y in 117, along z in 119.
TEST_F(ReplayDrawingTest, ChaffIsADashedZigzagAndAFlareThreeColouredArms)
{
    // The camera at (0, -1,000, 0) looks north: world x to the right, y down, z ahead.
    chaff_slots.tick[2] = NOW - 10;
    chaff_slots.x[2] = 0;
    chaff_slots.y[2] = -1000;
    chaff_slots.z[2] = 40;   // 8 ft is 40 pixels
    draw_replay_weapons_and_effects();
    EXPECT_EQ(page_colours().size(), 1u);
    EXPECT_EQ(page_colours().count(55), 1u);
    // From +x (200, 77) to -x (120, 77), dashed; then down-left to +y (160, 117); then the
    // vertical through the centre up to -y (160, 37); the z pair lies on the centre.
    const int across = count_pixels(122, 198, 77, 77, 55);
    EXPECT_GT(across, 10);
    EXPECT_LT(across, 77);
    EXPECT_GT(count_pixels(122, 158, 79, 115, 55), 5);   // the diagonal, lower left
    EXPECT_EQ(count_pixels(162, 198, 79, 115), 0);
    EXPECT_EQ(count_pixels(122, 158, 39, 75), 0);
    EXPECT_EQ(count_pixels(162, 198, 39, 75), 0);
    EXPECT_GT(count_pixels(160, 160, 39, 115, 55), 10);

    fresh_page();
    chaff_slots.tick[2] = 0;
    flare_slots.tick[7] = NOW - 10;
    flare_slots.x[7] = 0;
    flare_slots.y[7] = -1000;
    flare_slots.z[7] = 20;   // 2 ft is 20 pixels
    draw_replay_weapons_and_effects();
    EXPECT_EQ(count_pixels(142, 158, 77, 77, 115) + count_pixels(162, 178, 77, 77, 115), 34);
    EXPECT_EQ(count_pixels(160, 160, 59, 75, 117) + count_pixels(160, 160, 79, 95, 117), 34);
    EXPECT_EQ(video_page_pixel(back_page, 160, 77), 119);
    EXPECT_EQ(page_colours().size(), 3u);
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
