// The fade primitive and the sky palette: the levels by weather and altitude, the overcast
// deck, the haze ramp, blackout and red-out, and uploading only on change.
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"

namespace {

// Each game palette entry holds 10..49, and the clear and overcast sky sets hold different values,
// so a test can tell which sky set was copied into game_palette.
class SkyPaletteTest : public Render3dTest {
protected:
    void SetUp() override
    {
        Render3dTest::SetUp();
        for (int i = 0; i < 768; ++i) game_palette[i] = static_cast<uint8_t>(10 + i % 40);
        for (int i = 0; i < 42; ++i) {
            // 42 bytes are the 14 three-byte sky colours at the start of the palette.
            clear_sky_colours[i] = static_cast<uint8_t>(i % 7);
            overcast_sky_colours[i] = static_cast<uint8_t>(50 + i % 5);
        }
        weather = 1;
        haze = 28;
        sky_state = 1;
        time_of_day_darkening = 0;
        blackout_level = 0;
        over_cloud_cell = 0;
        // Starting dirty makes a test's first update upload whatever its levels.
        sky_palette_dirty = 1;
    }
    // Altitude in feet is the camera's y negated, so higher means more negative y.
    static void at_altitude(int32_t feet) { view_camera.y = -feet; }
};

// Colour 7 is faded alone toward a grey target while colour 8 guards the range's end. With the
// step used by the faded helper below, 10 toward 50 at level 63 gives 40·65536/63 = 41610, times
// 63 is 2621430, shifted down 16 is 39, so 49; 40 toward 0 at level 32 gives −41610·32 = −1331520,
// shifted down 16 is −21, so 19.
TEST_F(SkyPaletteTest, FadeRangeLevelsTargetsAndSignedBytes)
{
    struct Case {
        uint8_t from;
        int target, level;
        uint8_t to;
    };
    const Case cases[] = {
        {10, 50, 0, 10},  {10, 50, 63, 49},   // the truncated step falls one short going up
        {50, 10, 63, 10}, {0, 63, 63, 63},
        {40, 0, 32, 19},  {40, 0, -63, 79},   // a negative level moves away from the target
        {40, 0, 200, 75},                     // 200 is the signed byte −56
    };
    for (const Case& c : cases) {
        std::memset(work_palette, 0, 768);
        work_palette[3 * 7] = work_palette[3 * 7 + 1] = work_palette[3 * 7 + 2] = c.from;
        work_palette[3 * 8] = 33;
        fade_palette_range(7, 7, c.target, c.target, c.target, c.level);
        EXPECT_EQ(work_palette[3 * 7], c.to) << int(c.from) << " → " << c.target << " at " << c.level;
        EXPECT_EQ(work_palette[3 * 7 + 2], c.to);
        EXPECT_EQ(work_palette[3 * 8], 33);   // outside the range
    }
}

// The cases pin the breakpoints. In weather 2 the haze level holds at 28 up to 7700 ft and reaches
// 63 by 8192, grey climbs from 38 to 48 between 8192 and 9192, and the sky level falls from 63 to
// 0 by 9822. In weather 1 the sky level drops to 0 above 1000 ft unless over a cloud cell, where
// it falls from 43 at 8000 to 0 at 9000.
TEST_F(SkyPaletteTest, LevelsByWeatherAndAltitude)
{
    struct Case {
        int32_t weather, over_cloud, altitude;
        int a, b, c;
    };
    const Case cases[] = {
        {2, 0, 5000, 28, 28, 38}, {2, 0, 7562, 28, 28, 38}, {2, 0, 7900, 33, 33, 38}, {2, 0, 7700, 28, 28, 38},
        {2, 0, 8192, 63, 63, 38}, {2, 0, 8800, 63, 63, 44}, {2, 0, 9192, 63, 63, 48}, {2, 0, 9500, 63, 32, 48},
        {2, 0, 9822, 63, 0, 48},  {2, 0, 20000, 63, 0, 48}, {1, 0, 0, 28, 28, 48},    {1, 0, 1000, 28, 28, 48},
        {1, 0, 1001, 28, 0, 48},  {1, 0, 8000, 28, 0, 48},  {1, 1, 8000, 43, 43, 48}, {1, 1, 8500, 32, 32, 48},
        {1, 1, 8700, 28, 12, 48}, {1, 1, 9000, 28, 0, 48},  {1, 1, 5000, 28, 0, 48},
    };
    for (const Case& c : cases) {
        weather = c.weather;
        over_cloud_cell = c.over_cloud;
        const SkyPaletteLevels l = sky_palette_levels(c.altitude);
        EXPECT_EQ(l.haze_level, c.a) << c.weather << " " << c.over_cloud << " " << c.altitude;
        EXPECT_EQ(l.sky_level, c.b) << c.weather << " " << c.over_cloud << " " << c.altitude;
        EXPECT_EQ(l.grey, c.c) << c.weather << " " << c.over_cloud << " " << c.altitude;
    }
}

// At 5000 ft in weather 1 the levels are haze 28, sky 0 and grey 48.
TEST_F(SkyPaletteTest, ClearHazeFadesOnlyTheSceneryColoursAndTheRampByDistanceFromItsMiddle)
{
    at_altitude(5000);
    update_sky_palette();
    // The upload copies the working palette to the DAC unchanged.
    EXPECT_EQ(std::memcmp(video.dac, work_palette, 768), 0);
    EXPECT_EQ(std::memcmp(work_palette, game_palette, 14 * 3), 0);   // sky untouched
    EXPECT_EQ(std::memcmp(work_palette + 80 * 3, game_palette + 80 * 3, 176 * 3), 0);
    for (int k : {20, 24, 39}) {
        EXPECT_EQ(std::memcmp(work_palette + 3 * k, game_palette + 3 * k, 3), 0) << k;
    }
    // Colours 14..19 and 40..79 by 28/63 toward grey 48; colour 30 the same; 25 half of it.
    auto faded = [](int c, int target, int level) { return c + ((((target - c) * 65536) / 63 * level) >> 16); };
    for (int k : {14, 19, 30, 40, 79}) EXPECT_EQ(work_palette[3 * k], faded(game_palette[3 * k], 48, 28)) << k;
    EXPECT_EQ(work_palette[3 * 25], faded(game_palette[3 * 25], 48, 14));
    // Colour 34's level is 28 + (−112/9, truncated to −12), so 16.
    EXPECT_EQ(work_palette[3 * 34], faded(game_palette[3 * 34], 48, 28 + (-28 * 4) / 9));
}

// The deck lies between 9322 and 9323 ft: above it the clear sky colours go into game_palette and
// sky_state becomes 1, below it the overcast colours go in and sky_state becomes 2.
TEST_F(SkyPaletteTest, OvercastDeckSwitchesTheSkyColours)
{
    weather = 2;
    sky_state = 2;
    at_altitude(9323);
    update_sky_palette();
    EXPECT_EQ(sky_state, 1);
    EXPECT_EQ(std::memcmp(game_palette, clear_sky_colours, 42), 0);
    at_altitude(9322);
    update_sky_palette();
    EXPECT_EQ(sky_state, 2);
    EXPECT_EQ(std::memcmp(game_palette, overcast_sky_colours, 42), 0);
    // Below the deck everything in 1..79 is faded by the haze toward grey 38.
    EXPECT_NE(work_palette[3 * 30], game_palette[3 * 30]);
    // Clear weather never switches.
    weather = 1;
    at_altitude(20000);
    update_sky_palette();
    EXPECT_EQ(sky_state, 2);
}

// A blackout of 63 turns every DAC byte to 0 whatever the darkening; −63 turns every colour red,
// with green and blue at 0.
TEST_F(SkyPaletteTest, BlackoutAndRedOut)
{
    at_altitude(3000);
    time_of_day_darkening = 23;
    blackout_level = 63;
    update_sky_palette();
    for (int i = 0; i < 768; ++i) ASSERT_EQ(video.dac[i], 0) << i;
    blackout_level = -63;
    update_sky_palette();
    for (int k = 0; k < 256; ++k) {
        EXPECT_NEAR(video.dac[3 * k], 40, 1) << k;   // toward 63 − 23
        EXPECT_EQ(video.dac[3 * k + 1], 0) << k;
        EXPECT_EQ(video.dac[3 * k + 2], 0) << k;
    }
}

// After an update the dirty flag is clear. A small climb that keeps the same levels leaves the
// marked DAC byte alone, while setting the flag, changing the blackout or switching the sky set
// each forces a new upload.
TEST_F(SkyPaletteTest, UploadsOnlyWhenSomethingChanged)
{
    at_altitude(3000);
    update_sky_palette();
    EXPECT_EQ(sky_palette_dirty, 0);
    video.dac[5] = 99;   // a mark that a new upload would overwrite
    at_altitude(3005);   // the same levels
    update_sky_palette();
    EXPECT_EQ(video.dac[5], 99);
    sky_palette_dirty = 1;
    update_sky_palette();
    EXPECT_NE(video.dac[5], 99);
    video.dac[5] = 99;
    blackout_level = 10;
    update_sky_palette();
    EXPECT_NE(video.dac[5], 99);
    video.dac[5] = 99;
    weather = 2;
    sky_state = 1;   // a sky set is copied at the deck even with equal levels... and they differ here
    update_sky_palette();
    EXPECT_NE(video.dac[5], 99);
}

}   // namespace
