// The graphics kit's images and page copies: lower-left anchoring, bottom row first,
// transparent colours, clipping and page bounds, exact copies at unaligned x.
#include <cstring>

#include "platform/kit.h"
#include "platform/memory.h"
#include "platform/ports.h"
#include "platform/video.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/platform/kit_fixture.h"

namespace {

using KitImageTest = KitTest;

// 3 x 2 image: stored bottom row (1 2 3), then the top row (4 0 6).
const uint8_t IMAGE[6] = {1, 2, 3, 4, 0, 6};

TEST_F(KitImageTest, ImagesHangFromTheirLowerLeftCornerBottomRowFirst)
{
    set_color(9);
    draw_filled_rect(0, 319, 0, 239);
    set_transparent_color(0, 1);
    set_transparency_mask(1);
    move_to(10, 20);
    draw_image(IMAGE, 3, 2);
    EXPECT_EQ(video_page_pixel(0, 10, 20), 1);
    EXPECT_EQ(video_page_pixel(0, 12, 20), 3);
    EXPECT_EQ(video_page_pixel(0, 10, 19), 4);
    EXPECT_EQ(video_page_pixel(0, 11, 19), 0);   // opaque: colour 0 drawn
    EXPECT_EQ(video_page_pixel(0, 13, 20), 9);
    EXPECT_EQ(video_page_pixel(0, 10, 18), 9);

    move_to(30, 20);
    draw_image_transparent(IMAGE, 3, 2);
    EXPECT_EQ(video_page_pixel(0, 31, 19), 9);   // colour 0 left unchanged
    EXPECT_EQ(video_page_pixel(0, 32, 19), 6);
    move_to(70, 20);
    draw_clipped_image(IMAGE, 3, 2);
    EXPECT_EQ(video_page_pixel(0, 71, 19), 9);
    EXPECT_EQ(video_page_pixel(0, 70, 19), 4);

    // read_image gives back what draw_image drew, in the same order.
    uint8_t back[6] = {};
    move_to(10, 20);
    read_image(back, 3, 2);
    EXPECT_EQ(0, std::memcmp(back, IMAGE, 6));

    // With colour 0 opaque and 4 transparent instead.
    set_transparency_mask(1 << 4);
    move_to(50, 20);
    draw_image_transparent(IMAGE, 3, 2);
    EXPECT_EQ(video_page_pixel(0, 51, 19), 0);
    EXPECT_EQ(video_page_pixel(0, 50, 19), 9);
    set_transparent_color(4, 0);
    move_to(50, 20);
    draw_image_transparent(IMAGE, 3, 2);
    EXPECT_EQ(video_page_pixel(0, 50, 19), 4);
}

// Clipped images keep to the clip region; the "unclipped" ones keep to the page and never
// wrap into the next row or page.
TEST_F(KitImageTest, ImagesStayInsideTheClipRegionOrThePage)
{
    uint8_t big[40 * 30];
    for (int i = 0; i < 40 * 30; ++i) {
        big[i] = static_cast<uint8_t>(1 + i % 200);
    }
    struct Case {
        int x, y;
    };
    const Case spots[] = {{300, 10}, {-20, 250}, {-9999, 100}, {100, 9999}, {310, 239}, {0, 29}, {5, 15}};
    for (const Case& s : spots) {
        for (int op = 0; op < 3; ++op) {
            clear_page(0);
            clear_page(1);
            set_clip_rect(20, 200, 10, 100);
            move_to(s.x, s.y);
            if (op == 0) {
                draw_image(big, 40, 30);
            } else if (op == 1) {
                draw_image_transparent(big, 40, 30);
            } else {
                draw_clipped_image(big, 40, 30);
            }
            set_clip_rect(0, 319, 0, 239);
            int minx = op == 2 ? 20 : 0, maxx = op == 2 ? 200 : 319;
            int miny = op == 2 ? 10 : 0, maxy = op == 2 ? 100 : 239;
            for (int y = 0; y < SCREEN_HEIGHT; ++y) {
                for (int x = 0; x < SCREEN_WIDTH; ++x) {
                    int i = x - s.x, j = s.y - y;
                    bool covered =
                        i >= 0 && i < 40 && j >= 0 && j < 30 && x >= minx && x <= maxx && y >= miny && y <= maxy;
                    ASSERT_EQ(video_page_pixel(0, x, y), covered ? big[j * 40 + i] : 0)
                        << "op " << op << " at " << s.x << "," << s.y << " pixel " << x << "," << y;
                }
            }
            ASSERT_EQ(page_pixels(1), std::vector<uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT, 0));
        }
    }
    // Off the page read_image answers 0.
    fill_pattern(0);
    uint8_t back[4];
    move_to(319, 0);
    read_image(back, 2, 2);
    EXPECT_EQ(back[0], KitTest::pattern_colour(319, 0));
    EXPECT_EQ(back[1], 0);
    EXPECT_EQ(back[2], 0);
    EXPECT_EQ(back[3], 0);
}

TEST_F(KitImageTest, ScaleImageIsNearestNeighbour)
{
    const uint8_t two[4] = {1, 2, 3, 4};
    uint8_t four[16];
    scale_image(two, four, 2, 2, 4, 4);
    const uint8_t want4[16] = {1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4};
    EXPECT_EQ(0, std::memcmp(four, want4, 16));
    uint8_t small[2];
    const uint8_t wide[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    scale_image(wide, small, 4, 2, 2, 1);
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(small[1], 3);
    uint8_t same[8];
    scale_image(wide, same, 4, 2, 4, 2);
    EXPECT_EQ(0, std::memcmp(same, wide, 8));
}

// Rectangle copies move exact pixels, whether or not they move x by a multiple of 4, also
// between overlapping places on one page; the transparent copy skips colour 0.
TEST_F(KitImageTest, PageCopiesAreExact)
{
    struct Case {
        int minx, maxx, miny, maxy, newx, newy, from, to;
        bool transparent;
    };
    const Case cases[] = {
        {3, 17, 5, 9, 42, 100, 1, 0, false},
        {1, 318, 0, 239, 2, 239, 1, 1, false},
        {5, 30, 5, 30, 3, 28, 2, 2, false},
        {0, 319, 0, 239, 0, 239, 1, 0, true},
        {290, 319, 200, 239, 301, 238, 1, 0, false},   // runs off the destination page
        {-50, 10, -40, 5, 100, 60, 1, 2, false},
        // Whole planes apart (x moved by a multiple of 4): between pages, along a row onto
        // itself, up and down over itself, off the page's edges, and from outside it.
        {3, 17, 5, 9, 43, 100, 1, 0, false},
        {82, 238, 105, 119, 82, 119, 2, 0, false},
        {1, 318, 0, 239, 5, 239, 1, 1, false},
        {6, 317, 3, 200, 2, 200, 1, 1, false},
        {5, 30, 5, 30, 1, 28, 2, 2, false},
        {5, 30, 5, 30, 9, 33, 2, 2, false},
        {290, 319, 200, 239, 302, 238, 1, 0, false},
        {-50, 10, -40, 5, 102, 60, 1, 2, false},
        {7, 9, 10, 20, 7, 40, 0, 0, false},
        {2, 2, 50, 50, 10, 50, 1, 1, false},
    };
    for (const Case& c : cases) {
        set_color(250);
        for (int p = 0; p < 3; ++p) {
            set_active_page(p);
            draw_filled_rect(0, 319, 0, 239);
        }
        fill_pattern(c.from);
        std::vector<uint8_t> before = page_pixels(c.to);
        std::vector<uint8_t> source = page_pixels(c.from);
        (c.transparent ? copy_rect_transparent : copy_rect_between_pages)(c.minx, c.maxx, c.miny, c.maxy, c.newx,
                                                                          c.newy, c.from, c.to);
        int dx = c.newx - c.minx, dy = c.newy - c.maxy;
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                int sx = x - dx, sy = y - dy;
                int want = before[y * SCREEN_WIDTH + x];
                if (sx >= c.minx && sx <= c.maxx && sy >= c.miny && sy <= c.maxy && sx >= 0 && sx < SCREEN_WIDTH &&
                    sy >= 0 && sy < SCREEN_HEIGHT) {
                    int s = source[sy * SCREEN_WIDTH + sx];
                    if (!(c.transparent && s == 0)) {
                        want = s;
                    }
                }
                ASSERT_EQ(video_page_pixel(c.to, x, y), want)
                    << "case " << c.minx << "," << c.miny << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(KitImageTest, HiddenPageSaveAndRestoreAndWholePageCopy)
{
    fill_pattern(0);
    set_hidden_page(2);
    save_rect_to_hidden(0, 319, 197, 239);
    EXPECT_EQ(video_page_pixel(2, 5, 197), KitTest::pattern_colour(5, 197));
    EXPECT_EQ(video_page_pixel(2, 5, 196), 0);
    set_color(0);
    draw_filled_rect(0, 319, 0, 239);
    restore_rect_from_hidden(3, 6, 230, 231);
    EXPECT_EQ(video_page_pixel(0, 3, 230), KitTest::pattern_colour(3, 230));
    EXPECT_EQ(video_page_pixel(0, 6, 231), KitTest::pattern_colour(6, 231));
    EXPECT_EQ(video_page_pixel(0, 7, 231), 0);
    EXPECT_EQ(video_page_pixel(0, 3, 232), 0);

    fill_pattern(1);
    copy_page(1, 2);
    EXPECT_EQ(page_pixels(2), page_pixels(1));
    copy_page(1, 3);   // no such page: nothing happens
    copy_page(-1, 0);
    EXPECT_EQ(video_page_pixel(0, 0, 0), 0);
}

// Drawing writes the planes itself: the map mask the rasteriser leaves behind does not matter.
TEST_F(KitImageTest, DrawingIgnoresTheMapMask)
{
    sequencer_map_mask = 0;
    set_active_page(1);
    set_color(77);
    draw_point(5, 7);
    EXPECT_EQ(vga_planes[1][MODEX_PAGE_BYTES + 7 * 80 + 1], 77);
    EXPECT_EQ(read_pixel(5, 7), 77);
}

}   // namespace
