// The graphics kit's picture files: PCX round trip and broken PCX files, pixel-run files.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/video.h"
#include "tests/platform/kit_fixture.h"
#include "tests/platform/save_faults.h"

namespace {

class KitFilesTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        dir_ =
            std::filesystem::temp_directory_path() / ("qz-kitfiles-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    static std::vector<uint8_t> read_file(const char* name)
    {
        std::ifstream in(name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void write_file(const char* name, const std::vector<uint8_t>& bytes)
    {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir_, old_;
};

// A PCX header for an 8-bit one-plane picture.
std::vector<uint8_t> pcx_header(int xmin, int ymin, int xmax, int ymax, int bytes_per_line)
{
    std::vector<uint8_t> h(128, 0);
    h[0] = 10;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    auto put = [&](int at, int v) { store_le16(h.data(), static_cast<size_t>(at), static_cast<uint32_t>(v)); };
    put(4, xmin);
    put(6, ymin);
    put(8, xmax);
    put(10, ymax);
    h[65] = 1;
    put(66, bytes_per_line);
    return h;
}

std::vector<uint8_t> with_palette(std::vector<uint8_t> bytes)
{
    bytes.push_back(0x0C);
    for (int i = 0; i < 768; ++i) {
        bytes.push_back(static_cast<uint8_t>(i & 0xFC));
    }
    return bytes;
}

std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(KitFilesTest, PcxRoundTripKeepsPixelsAndPalette)
{
    fill_pattern(0);
    set_color(200);   // long runs of a value that needs a run byte
    draw_filled_rect(20, 150, 50, 52);
    uint8_t dac[768];
    for (int i = 0; i < 768; ++i) {
        dac[i] = static_cast<uint8_t>((i * 5 + 3) & 63);
    }
    set_dac_range(0, 256, dac);
    std::vector<uint8_t> original = page_pixels(0);
    ASSERT_EQ(save_pcx_file(5, 259, 7, 200, "ROUND.PCX"), 0);   // 255 wide: a padded line

    std::vector<uint8_t> file = read_file("ROUND.PCX");
    ASSERT_GT(file.size(), 128u + 769u);
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(load_le_u16(file.data(), 4), 5);
    EXPECT_EQ(load_le_u16(file.data(), 10), 200);
    EXPECT_EQ(load_le_u16(file.data(), 66), 256);
    EXPECT_EQ(file[file.size() - 769], 0x0C);
    EXPECT_EQ(file[file.size() - 768 + 7], dac[7] << 2);

    clear_page(0);
    uint8_t black[768] = {};
    set_dac_range(0, 256, black);
    EXPECT_EQ(show_pcx_file("round.pcx", 1), 0);   // names match in any case
    uint8_t now[768];
    get_dac_range(0, 256, now);
    EXPECT_EQ(0, std::memcmp(now, black, 768));
    clear_page(0);
    EXPECT_EQ(show_pcx_file("round.pcx", 0), 0);
    get_dac_range(0, 256, now);
    EXPECT_EQ(0, std::memcmp(now, dac, 768));
    std::vector<uint8_t> shown = page_pixels(0);
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            bool in = x >= 5 && x <= 259 && y >= 7 && y <= 200;
            ASSERT_EQ(shown[y * 320 + x], in ? original[y * 320 + x] : 0) << x << "," << y;
        }
    }
    uint8_t palette[768];
    EXPECT_EQ(read_pcx_palette("ROUND.pcx", palette), 0);
    EXPECT_EQ(0, std::memcmp(palette, dac, 768));

    EXPECT_EQ(save_pcx_file(0, 10, 0, 10, "nodir/x.pcx"), 1);
    EXPECT_EQ(save_pcx_file(400, 500, 0, 10, "OFF.PCX"), 1);   // no pixel of the page
    EXPECT_EQ(show_pcx_file("missing.pcx", 1), 1);
    EXPECT_EQ(read_pcx_palette("missing.pcx", palette), 1);
}

// Broken and hostile files: refused (2, or 4 without the palette flags 0 needs), or drawn as
// far as they are valid and answered 3 when their data ends early, never outside the page;
// the palette read refuses a damaged header (2), answers 4 for a file without the palette
// trailer and reads the trailer of every other. With AddressSanitizer this also shows no read
// or write outside a buffer.
TEST_F(KitFilesTest, BrokenPcxFilesAreRefusedOrDrawnSafely)
{
    struct Pixel {
        int x, y, c;
    };
    auto header = pcx_header(0, 0, 3, 3, 4);
    std::vector<uint8_t> sixteen;
    for (int i = 1; i <= 16; ++i) {
        sixteen.push_back(static_cast<uint8_t>(i));
    }
    auto bad = [&](int offset, uint8_t value) {
        auto h = header;
        h[offset] = value;
        return with_palette(cat(h, sixteen));
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int flags, answer;
        std::vector<Pixel> drawn;
        int palette_answer;   // read_pcx_palette's: 0 with the palette, 2 refused, 4 no palette
    };
    std::vector<Pixel> top_row = {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}};
    const Case cases[] = {
        {"short header", std::vector<uint8_t>(header.begin(), header.begin() + 50), 1, 2, {}, 2},
        {"empty file", {}, 1, 2, {}, 2},
        {"manufacturer", bad(0, 0), 1, 2, {}, 2},
        {"not run-length", bad(2, 0), 1, 2, {}, 2},
        {"4 bits", bad(3, 4), 1, 2, {}, 2},
        {"3 planes", bad(65, 3), 1, 2, {}, 2},
        {"xmax < xmin", with_palette(cat(pcx_header(10, 0, 9, 3, 4), sixteen)), 1, 2, {}, 2},
        {"lines shorter than the width", bad(66, 2), 1, 2, {}, 2},
        {"truncated data",
         cat(header, {1, 2, 3, 4, 5}),
         1,
         3,
         {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {0, 1, 5}},
         4},
        {"run without its value", cat(header, {1, 2, 3, 4, 0xC5}), 1, 3, top_row, 4},
        {"no palette for flags 0", cat(header, sixteen), 0, 4, {}, 4},
        {"run across lines",
         with_palette(cat(pcx_header(0, 0, 3, 2, 4), {0xC8, 7, 0xC4, 9})),
         0,
         0,
         {{0, 0, 7},
          {1, 0, 7},
          {2, 0, 7},
          {3, 0, 7},
          {0, 1, 7},
          {1, 1, 7},
          {2, 1, 7},
          {3, 1, 7},
          {0, 2, 9},
          {1, 2, 9},
          {2, 2, 9},
          {3, 2, 9}},
         0},
        {"huge picture, little data",
         cat(pcx_header(0, 0, 65534, 65535, 65535), {1, 2, 0xC3, 5}),
         1,
         3,
         {{0, 0, 1}, {1, 0, 2}, {2, 0, 5}, {3, 0, 5}, {4, 0, 5}},
         4},
        {"at the page's corner",
         with_palette(cat(pcx_header(318, 238, 321, 241, 4), sixteen)),
         1,
         0,
         {{318, 238, 1}, {319, 238, 2}, {318, 239, 5}, {319, 239, 6}},
         0},
        {"far off the page", with_palette(cat(pcx_header(60000, 500, 60003, 503, 4), sixteen)), 1, 0, {}, 0},
    };
    for (const Case& c : cases) {
        write_file("BROKEN.PCX", c.bytes);
        for (int p = 0; p < 3; ++p) {
            clear_page(p);
        }
        uint8_t before[768], after[768];
        get_dac_range(0, 256, before);
        EXPECT_EQ(show_pcx_file("BROKEN.PCX", c.flags), c.answer) << c.what;
        get_dac_range(0, 256, after);
        if (c.flags == 0 && (c.answer == 2 || c.answer == 4)) {
            EXPECT_EQ(0, std::memcmp(before, after, 768)) << c.what;
        }
        std::vector<uint8_t> want(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
        for (const Pixel& p : c.drawn) {
            want[p.y * SCREEN_WIDTH + p.x] = static_cast<uint8_t>(p.c);
        }
        EXPECT_EQ(page_pixels(0), want) << c.what;
        EXPECT_EQ(page_pixels(1), std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0)) << c.what;
        uint8_t palette[768] = {};
        EXPECT_EQ(read_pcx_palette("BROKEN.PCX", palette), c.palette_answer) << c.what;
        if (c.palette_answer == 0) {   // the trailer's values, 8-bit in the file, 6-bit read
            for (int i = 0; i < 768; ++i) {
                ASSERT_EQ(palette[i], (i & 0xFC) >> 2) << c.what << ", byte " << i;
            }
        }
    }
}

TEST_F(KitFilesTest, PixelRunFileFormat)
{
    // Row 0: 6 5 5, row 1: 6 6 6. Bottom row first, a run running on into the next row.
    const int colours[2][3] = {{6, 5, 5}, {6, 6, 6}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            set_color(colours[y][x]);
            draw_point(x, y);
        }
    }
    ASSERT_EQ(save_pixel_run_file(0, 2, 0, 1, "SMALL.HPR"), 0);
    EXPECT_EQ(read_file("SMALL.HPR"), (std::vector<uint8_t>{6, 4, 5, 2}));

    // Runs hold at most 255 pixels: a page of one colour is 301 full runs and one of 45.
    set_color(9);
    draw_filled_rect(0, 319, 0, 239);
    ASSERT_EQ(save_pixel_run_file(0, 319, 0, 239, "FULL.VPR"), 0);
    std::vector<uint8_t> file = read_file("FULL.VPR");
    ASSERT_EQ(file.size(), 604u);
    EXPECT_EQ(file[0], 9);
    EXPECT_EQ(file[1], 255);
    EXPECT_EQ(file[602], 9);
    EXPECT_EQ(file[603], 45);
    EXPECT_EQ(save_pixel_run_file(0, 319, 0, 239, "nodir/x.vpr"), 1);
}

// Both savers of a region replace the file safely: a link of the name is replaced, not written
// through (the file it points to keeps its bytes); a save that cannot be written (the disk
// full) or that may not replace the file (read-only) answers 1 with the error and leaves the
// previous file whole, and no temporary file behind.
TEST_F(KitFilesTest, RegionSavesReplaceTheFileWholeOrNotAtAll)
{
    struct Saver {
        const char* name;
        int (*save)(int, int, int, int, const char*);
    };
    const Saver savers[] = {{"SAVED.PCX", save_pcx_file}, {"SAVED.VPR", save_pixel_run_file}};
    const std::vector<uint8_t> victim = {'m', 'i', 'n', 'e'}, previous = {'o', 'l', 'd'};
    fill_pattern(0);
    for (const Saver& s : savers) {
        write_file("victim.txt", victim);
        ASSERT_EQ(::symlink("victim.txt", s.name), 0) << s.name;
        ASSERT_EQ(s.save(0, 319, 0, 239, s.name), 0) << s.name;
        EXPECT_EQ(read_file("victim.txt"), victim) << s.name;
        EXPECT_FALSE(std::filesystem::is_symlink(s.name)) << s.name;
        EXPECT_GT(read_file(s.name).size(), previous.size()) << s.name;

        write_file(s.name, previous);
        {
            SavesFail full_disk;
            errno = 0;
            EXPECT_EQ(s.save(0, 319, 0, 239, s.name), 1) << s.name;
            EXPECT_EQ(errno, EFBIG) << s.name;
        }
        EXPECT_EQ(read_file(s.name), previous) << s.name;
        EXPECT_TRUE(temporary_files_of(s.name).empty()) << s.name;

        std::filesystem::permissions(s.name, std::filesystem::perms::owner_read);
        errno = 0;
        EXPECT_EQ(s.save(0, 319, 0, 239, s.name), 1) << s.name;
        EXPECT_EQ(errno, EACCES) << s.name;
        EXPECT_EQ(read_file(s.name), previous) << s.name;
    }
}

TEST_F(KitFilesTest, PixelRunRoundTripAndBounds)
{
    fill_pattern(0);
    set_color(3);
    draw_filled_rect(0, 319, 100, 120);
    std::vector<uint8_t> original = page_pixels(0);
    move_to(0, 239);
    ASSERT_EQ(save_pixel_run_file(0, 319, 0, 239, "REPLAY.VPR"), 0);
    clear_page(0);
    move_to(0, 239);
    EXPECT_EQ(show_pixel_run_file("replay.vpr", 320), 0);
    EXPECT_EQ(page_pixels(0), original);

    // A 40 x 10 region shown near the page's edges: no wrap into the next row or page.
    ASSERT_EQ(save_pixel_run_file(10, 49, 20, 29, "PART.HPR"), 0);
    struct Spot {
        int x, y;
    };
    for (Spot s : {Spot{300, 5}, Spot{-30, 245}, Spot{100, 9999}, Spot{-9999, 100}}) {
        for (int p = 0; p < 3; ++p) {
            clear_page(p);
        }
        move_to(s.x, s.y);
        EXPECT_EQ(show_pixel_run_file("PART.HPR", 40), 0);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                int i = x - s.x, j = s.y - y;
                int want = i >= 0 && i < 40 && j >= 0 && j < 10 ? original[(29 - j) * 320 + 10 + i] : 0;
                ASSERT_EQ(video_page_pixel(0, x, y), want) << s.x << "," << s.y << " pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(page_pixels(1), std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0));
    }
    EXPECT_EQ(show_pixel_run_file("missing.vpr", 320), 1);
    EXPECT_EQ(show_pixel_run_file("PART.HPR", 0), 2);
}

}   // namespace
