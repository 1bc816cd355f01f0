#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/config.h"
#include "core/fades.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "tests/core/startup_fixture.h"

using PaletteWorldTest = StartupTest;

namespace {

std::vector<uint8_t> palette_of(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[i * 3] = r;
        p[i * 3 + 1] = g;
        p[i * 3 + 2] = b;
    }
    return p;
}

}   // namespace

TEST(WorldMapTest, CellOffsetsFollowTheMapLayout)
{
    EXPECT_EQ(cell_code_offset(0, 0), 64516);
    EXPECT_EQ(64516, 253 * 255 + 1);
    EXPECT_EQ(cell_code_offset(126, 126), 508);
    EXPECT_EQ(508, 1 * 255 + 253);
    EXPECT_EQ(destroyed_bits_offset(cell_code_offset(126, 126)), 252);
    // The cell under a world point; divisions truncate toward zero.
    EXPECT_EQ(cell_offset_of(8191, 8191), 64516);
    EXPECT_EQ(cell_offset_of(8192, 0), 64518);
    EXPECT_EQ(cell_offset_of(0, 8192), 64516 - 510);
    EXPECT_EQ(cell_offset_of(126 * 8192 + 4096, 126 * 8192 + 4096), 508);
    // Corners of cell (0, 0): row 254 column 0 south-west ... row 252 column 2 north-east.
    EXPECT_EQ(cell_code_offset(0, 0) + CORNER_SW, 254 * 255 + 0);
    EXPECT_EQ(cell_code_offset(0, 0) + CORNER_NE, 252 * 255 + 2);
}

// A map or palette file too short to be one is refused with what is wrong with it, never as a
// disk fault that did not happen; bytes past a map's or palette's size are not read.
TEST_F(PaletteWorldTest, MapLoadsWholeAndAShortMapOrPaletteIsFatal)
{
    std::vector<uint8_t> map(WORLD_MAP_BYTES);
    for (size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<uint8_t>(i * 7);
    }
    write_bytes("ascenery.dat", map);
    load_world_map("ASCENERY.DAT");
    EXPECT_EQ(std::memcmp(world_map, map.data(), map.size()), 0);
    std::vector<uint8_t> longer = map;
    longer.insert(longer.end(), 100, 0xEE);
    write_bytes("pscenery.dat", longer);
    std::memset(world_map, 0, sizeof world_map);
    load_world_map("pscenery.dat");
    EXPECT_EQ(std::memcmp(world_map, map.data(), map.size()), 0);
    std::vector<uint8_t> palette(800, 9);
    write_bytes("longer.pal", palette);
    uint8_t read_palette[768] = {};
    load_palette_file("longer.pal", read_palette);
    EXPECT_EQ(read_palette[767], 9);

    for (size_t size : {size_t{WORLD_MAP_BYTES - 1}, size_t{0}}) {
        map.resize(size);
        write_bytes("pscenery.dat", map);
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                load_world_map("pscenery.dat");
            },
            testing::ExitedWithCode(1), "\nError:\npscenery.dat: not a world map of 65025 bytes\n")
            << size;
    }
    write_bytes("backview.pal", std::vector<uint8_t>(767, 1));
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            merge_palette_file("backview.pal");
        },
        testing::ExitedWithCode(1), "\nError:\nbackview.pal: not a palette of 768 bytes\n");
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            load_palette_file("colors.pal", game_palette);
        },
        testing::ExitedWithCode(1), "\nError:\ncolors.pal: No such file or directory\n");
    // A named pipe in its place is an error at once (a pipe without a writer would hold the
    // open for good); the alarm fails the test instead of hanging it.
    ASSERT_EQ(::mkfifo("colors.pal", 0644), 0);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            ::alarm(10);
            load_palette_file("colors.pal", game_palette);
        },
        testing::ExitedWithCode(1), "\nError:\ncolors.pal: not a regular file\n");
}

TEST_F(PaletteWorldTest, MergeSkipsBlackEntriesExceptColour248)
{
    std::vector<uint8_t> base = palette_of(10, 20, 30);
    std::memcpy(game_palette, base.data(), 768);
    std::vector<uint8_t> source = palette_of(0, 0, 0);
    source[5 * 3 + 2] = 1;   // near-black: taken
    source[7 * 3] = 63;      // bright: taken
    merge_palette(source.data());
    EXPECT_EQ(game_palette[0], 10);   // black: kept
    EXPECT_EQ(game_palette[5 * 3 + 2], 1);
    EXPECT_EQ(game_palette[5 * 3], 0);
    EXPECT_EQ(game_palette[7 * 3], 63);
    EXPECT_EQ(game_palette[248 * 3], 0);   // 248 always copied
    EXPECT_EQ(game_palette[248 * 3 + 1], 0);
    EXPECT_EQ(game_palette[247 * 3 + 1], 20);

    // The same rule from a palette file.
    std::memcpy(game_palette, base.data(), 768);
    source[100 * 3 + 1] = 33;
    write_bytes("backview.pal", source);
    merge_palette_file("backview.pal");
    EXPECT_EQ(game_palette[100 * 3 + 1], 33);
    EXPECT_EQ(game_palette[101 * 3 + 1], 20);
    EXPECT_EQ(game_palette[248 * 3 + 2], 0);
}

TEST_F(PaletteWorldTest, MissingPictureForAPaletteMergeIsFatal)
{
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            merge_pcx_palette("cockpit.pcx");
        },
        testing::ExitedWithCode(1), "\nError:\ncockpit.pcx: No such file or directory\n");
}

TEST_F(PaletteWorldTest, MissionPaletteSkyHazeAndDarkening)
{
    std::vector<uint8_t> colours = palette_of(60, 60, 60);
    write_bytes("colors.pal", colours);
    // A cockpit picture whose palette is black: the merge keeps colors.pal except 248.
    {
        std::vector<uint8_t> pcx(128, 0);
        pcx[0] = 10;
        pcx[1] = 5;
        pcx[2] = 1;
        pcx[3] = 8;
        pcx[65] = 1;
        pcx[66] = 2;   // 2 bytes a line, 1 x 1 picture
        pcx.push_back(0xC2);
        pcx.push_back(0);
        pcx.push_back(12);
        pcx.resize(pcx.size() + 768, 0);
        write_bytes("cockpit.pcx", pcx);
    }

    // Midday, clear, haze 1: nothing darkened, the sky from the file.
    time_of_day = 3;
    weather = 1;
    haze = 1;
    set_up_mission_palette();
    EXPECT_EQ(not_midday, 0);
    EXPECT_EQ(time_of_day_darkening, 0);
    EXPECT_EQ(game_palette[50 * 3], 60);
    EXPECT_EQ(game_palette[200 * 3], 60);
    EXPECT_EQ(game_palette[248 * 3], 0);
    EXPECT_EQ(clear_sky_colours[3], 60);
    EXPECT_EQ(sky_state, 1);
    EXPECT_EQ(haze, 1);

    // Weather 3 is flown as overcast; haze 3 becomes 40; night darkens by 41.
    time_of_day = 6;
    weather = 3;
    haze = 3;
    set_up_mission_palette();
    EXPECT_EQ(weather, 2);
    EXPECT_EQ(sky_state, 2);
    EXPECT_EQ(haze, 40);
    EXPECT_EQ(not_midday, 1);
    EXPECT_EQ(time_of_day_darkening, 41);
    // A component c darkened by 41: c + ((-c * 65536 / 63) * 41 >> 16).
    auto darken = [](int32_t c) {
        int32_t step = (-c * 65536) / 63;
        return c + static_cast<int32_t>((static_cast<int64_t>(step) * 41) >> 16);
    };
    // Both sky sets are darkened: the hazy clear sky (colour 1 red 26), the overcast (38).
    EXPECT_EQ(clear_sky_colours[3], darken(HAZY_CLEAR_SKY_TABLE[3]));
    EXPECT_EQ(clear_sky_colours[0], 0);
    int32_t expected = darken(38);
    EXPECT_EQ(game_palette[3], expected);
    EXPECT_EQ(overcast_sky_colours[3], expected);
    EXPECT_EQ(game_palette[0], 0);                                 // colour 0 keeps its value
    EXPECT_EQ(game_palette[115 * 3], 60);                          // lights never darken
    EXPECT_LT(game_palette[50 * 3], 60);                           // scenery darkened
    EXPECT_GT(game_palette[200 * 3], game_palette[200 * 3 + 1]);   // cockpit toward red at night
    EXPECT_LT(game_palette[250 * 3], 60);                          // display dimmed at night
}

TEST_F(PaletteWorldTest, FadesTakeTheirStepCountsAndLevels)
{
    init_graphics_kit();
    set_video_mode(22);
    wait_for_retrace = 0;
    std::vector<uint8_t> bright = palette_of(63, 32, 1);

    // Each upload waits for one retrace: 22 uploads fading in, 21 fading out.
    machine_wait_retrace();
    uint64_t start = machine_now_ns();
    fade_in_palette(bright.data());
    EXPECT_EQ(machine_now_ns() - start, 22 * RETRACE_PERIOD_NS);
    EXPECT_EQ(std::memcmp(video.dac, bright.data(), 768), 0);
    EXPECT_FALSE(video.retrace_wait);   // back to the setting

    start = machine_now_ns();
    fade_out_screen();
    EXPECT_EQ(machine_now_ns() - start, 21 * RETRACE_PERIOD_NS);
    // Level 61 of 63: nearly but not wholly black.
    EXPECT_EQ(video.dac[0], 2);
    EXPECT_EQ(video.dac[1], 1);
    EXPECT_EQ(video.dac[2], 0);
    EXPECT_EQ(std::memcmp(saved_dac_palette, bright.data(), 768), 0);

    std::vector<uint8_t> black(768, 0);
    start = machine_now_ns();
    fade_in_palette(black.data());
    EXPECT_EQ(machine_now_ns() - start, 22 * RETRACE_PERIOD_NS);
    EXPECT_EQ(std::memcmp(video.dac, black.data(), 768), 0);
}
