// The graphics kit's drawing: lines (far end points, clipping, dashes), points and
// read_pixel, rectangles, polygons and circles against the clip region.
#include <cmath>
#include <set>
#include <utility>

#include "platform/kit.h"
#include "platform/video.h"
#include "tests/platform/kit_fixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels lit(int page = 0)
{
    Pixels out;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            if (video_page_pixel(page, x, y) != 0) {
                out.insert({x, y});
            }
        }
    }
    return out;
}

Pixels inside(const Pixels& p, int minx, int maxx, int miny, int maxy)
{
    Pixels out;
    for (auto [x, y] : p) {
        if (x >= minx && x <= maxx && y >= miny && y <= maxy) {
            out.insert({x, y});
        }
    }
    return out;
}

Pixels shifted(const Pixels& p, int dx, int dy)
{
    Pixels out;
    for (auto [x, y] : p) {
        out.insert({x + dx, y + dy});
    }
    return out;
}

void draw_line(int x0, int y0, int x1, int y1)
{
    move_to(x0, y0);
    line_to(x1, y1);
}

using KitDrawTest = KitTest;

// A long line through (a, b) with slope p/q sets, on the page, the same pixels as the short
// line (a - q, b - p) .. (a + q, b + p) does over the short line's extent, however far its
// ends lie; and clipping it to a region keeps exactly the pixels inside the region.
TEST_F(KitDrawTest, FarLinesSetTheSamePixelsAsTheUnclippedLine)
{
    struct Case {
        int a, b, p, q;
    };
    const Case cases[] = {{160, 120, 1, 3}, {100, 90, -2, 7}, {150, 100, 5, 2},  {120, 130, 1, 1},
                          {80, 60, 0, 1},   {200, 77, 1, 0},  {161, 119, -7, 3}, {40, 200, 3, -8}};
    for (const Case& c : cases) {
        set_color(9);
        int m_short = 20;
        clear_page(0);
        draw_line(c.a - m_short * c.q, c.b - m_short * c.p, c.a + m_short * c.q, c.b + m_short * c.p);
        Pixels reference = lit();
        ASSERT_FALSE(reference.empty());
        // Extent of the short line: its bounding box.
        int minx = std::min(c.a - m_short * c.q, c.a + m_short * c.q),
            maxx = std::max(c.a - m_short * c.q, c.a + m_short * c.q);
        int miny = std::min(c.b - m_short * c.p, c.b + m_short * c.p),
            maxy = std::max(c.b - m_short * c.p, c.b + m_short * c.p);
        for (int m : {1250, 5000, 100000}) {   // ends near and beyond +-9,999
            clear_page(0);
            draw_line(c.a - m * c.q, c.b - m * c.p, c.a + m * c.q, c.b + m * c.p);
            EXPECT_EQ(get_cursor_x(), c.a + m * c.q);
            EXPECT_EQ(get_cursor_y(), c.b + m * c.p);
            EXPECT_EQ(inside(lit(), minx, maxx, miny, maxy), reference) << "slope " << c.p << "/" << c.q << " m " << m;
            // The same line clipped to a small region.
            clear_page(0);
            set_clip_rect(c.a - 9, c.a + 13, c.b - 11, c.b + 6);
            draw_line(c.a + m * c.q, c.b + m * c.p, c.a - m * c.q, c.b - m * c.p);
            set_clip_rect(0, 319, 0, 239);
            Pixels clipped = lit();
            EXPECT_EQ(clipped, inside(reference, c.a - 9, c.a + 13, c.b - 11, c.b + 6))
                << "slope " << c.p << "/" << c.q << " m " << m << " (reversed, clipped)";
        }
    }
}

TEST_F(KitDrawTest, LinesOffTheClipRegionDrawNothing)
{
    set_color(5);
    set_clip_rect(50, 150, 40, 140);
    const int lines[][4] = {{-9999, -9999, 9999, -9999},
                            {-9999, 39, 9999, 39},
                            {151, -9999, 151, 9999},
                            {-9999, 9999, -9999, -9999},
                            {0, 300, 400, 141},
                            {-9999, 130, 60, 9999},
                            {30000, -20000, -20000, -30000},
                            {-2000000000, 2000000000, 2000000000, 2000000000}};
    for (const auto& l : lines) {
        draw_line(l[0], l[1], l[2], l[3]);
    }
    EXPECT_TRUE(lit().empty());
    line_relative(-9999, 0);   // from the last end point
    EXPECT_EQ(get_cursor_x(), 2000000000 - 9999);
}

TEST_F(KitDrawTest, LineEndsAreIncludedAndRelativeLinesMoveTheCursor)
{
    set_color(3);
    move_to(10, 10);
    line_relative(4, 2);
    EXPECT_EQ(get_cursor_x(), 14);
    EXPECT_EQ(get_cursor_y(), 12);
    EXPECT_EQ(lit(), (Pixels{{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}));   // ties go down
    clear_page(0);
    move_to(14, 12);
    line_to(10, 10);   // the same pixels backwards
    EXPECT_EQ(lit(), (Pixels{{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}));
    clear_page(0);
    move_to(30, 30);
    line_to(30, 30);
    EXPECT_EQ(lit(), (Pixels{{30, 30}}));
}

// Pattern bits run from the top bit down, restarting every 16 pixels from the line's start,
// also when the start lies far off the clip region.
TEST_F(KitDrawTest, DashedLinesKeepTheirPhaseFromTheStart)
{
    set_color(7);
    move_to(10, 10);
    draw_dashed_line_to(41, 10, 0xF00F);
    for (int x = 10; x <= 41; ++x) {
        int i = (x - 10) % 16;
        EXPECT_EQ(video_page_pixel(0, x, 10) != 0, i < 4 || i >= 12) << x;
    }
    clear_page(0);
    move_to(-9990, 20);
    draw_dashed_line_to(300, 20, 0x3333);   // 0011 0011 ...: pixels 2 and 3 of every 4
    for (int x = 0; x <= 300; ++x) {
        EXPECT_EQ(video_page_pixel(0, x, 20) != 0, (x + 9990) % 4 >= 2) << x;
    }
    clear_page(0);
    move_to(100, 50);
    draw_dashed_line_relative(0, 31, 0x8000);
    EXPECT_EQ(lit(), (Pixels{{100, 50}, {100, 66}}));
    EXPECT_EQ(get_cursor_y(), 81);
}

TEST_F(KitDrawTest, PointsAndReadPixelRespectTheClipRegion)
{
    set_clip_rect(10, 20, 30, 40);
    set_color(44);
    struct Case {
        int x, y;
        bool in;
    };
    const Case cases[] = {{10, 30, true},    {20, 40, true},    {15, 35, true},  {9, 35, false},
                          {21, 35, false},   {15, 29, false},   {15, 41, false}, {-9999, 35, false},
                          {15, 9999, false}, {320, 240, false}, {-1, -1, false}};
    for (const Case& c : cases) {
        draw_point(c.x, c.y);
        EXPECT_EQ(read_pixel(c.x, c.y), c.in ? 44 : -1) << c.x << "," << c.y;
    }
    EXPECT_EQ(lit().size(), 3u);
    set_clip_rect(-50, 9999, -3, 500);   // kept inside the page
    EXPECT_EQ(read_pixel(319, 239), 0);
    EXPECT_EQ(read_pixel(320, 0), -1);
    EXPECT_EQ(read_pixel(0, -1), -1);
}

TEST_F(KitDrawTest, RectanglesAndBoxes)
{
    set_color(12);
    draw_filled_rect(-9999, 9999, -9999, 9999);   // "unclipped": the whole page, no further
    EXPECT_EQ(lit().size(), static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT));
    EXPECT_EQ(video_page_pixel(1, 0, 0), 0);
    clear_page(0);
    set_clip_rect(100, 200, 50, 60);
    draw_filled_rect(90, 95, 10, 12);   // ignores the clip region
    EXPECT_EQ(lit().size(), 18u);
    clear_page(0);
    draw_filled_rect_clipped(-9999, 9999, 55, 9999);
    EXPECT_EQ(lit(), inside(lit(), 100, 200, 55, 60));
    EXPECT_EQ(lit().size(), 101u * 6u);
    clear_page(0);
    draw_box(150, 250, 40, 58);   // left, top and bottom edges cut off by the clip region
    Pixels expected;
    for (int y = 50; y <= 58; ++y) {
        expected.insert({150, y});
    }
    for (int x = 150; x <= 200; ++x) {
        expected.insert({x, 58});
    }
    EXPECT_EQ(lit(), expected);
    clear_page(0);
    draw_box(5, 4, 50, 60);   // min > max: nothing
    draw_filled_rect(5, 4, 50, 60);
    EXPECT_TRUE(lit().empty());
}

// Convex fills: pixels well inside the polygon are set, pixels well outside are not, and
// nothing lands outside the clip region, with vertices far off it.
TEST_F(KitDrawTest, FilledPolygonsFillTheirInsideWithinTheClipRegion)
{
    struct Case {
        std::vector<int> pairs;
        int clip[4];
    };
    const Case cases[] = {
        {{50, 20, 200, 60, 120, 180}, {0, 319, 0, 239}},
        {{10, 10, 300, 10, 300, 200, 10, 200}, {40, 100, 30, 90}},
        {{-9999, -9999, 9999, -9999, 0, 9999}, {0, 319, 0, 239}},
        {{-9999, 100, 9999, 110, 9999, 140, -9999, 130}, {20, 300, 0, 239}},
        {{160, -5000, 5000, 120, 160, 5000, -5000, 120}, {10, 309, 10, 229}},
        {{-2000000000, 100, 2000000000, 110, 2000000000, 140, -2000000000, 130}, {20, 300, 0, 239}},
        {{150, -2000000000, 170, 2000000000, 100, 2000000000}, {0, 319, 0, 239}},
    };
    for (const Case& c : cases) {
        clear_page(0);
        set_clip_rect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        set_color(21);
        int n = static_cast<int>(c.pairs.size() / 2);
        draw_filled_polygon(c.pairs.data(), nullptr, n);
        set_clip_rect(0, 319, 0, 239);
        // Signed distance of a pixel centre to the polygon (positive inside), via its edges.
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                double inside_margin = 1e30;
                double area = 0;
                for (int k = 0; k < n; ++k) {
                    int j = (k + 1) % n;
                    area += double(c.pairs[2 * k]) * c.pairs[2 * j + 1] - double(c.pairs[2 * j]) * c.pairs[2 * k + 1];
                }
                for (int k = 0; k < n; ++k) {
                    int j = (k + 1) % n;
                    double ex = double(c.pairs[2 * j]) - c.pairs[2 * k];
                    double ey = double(c.pairs[2 * j + 1]) - c.pairs[2 * k + 1];
                    double cross = ex * (y - double(c.pairs[2 * k + 1])) - ey * (x - double(c.pairs[2 * k]));
                    double d = (area > 0 ? cross : -cross) / std::sqrt(ex * ex + ey * ey);
                    inside_margin = std::min(inside_margin, d);
                }
                bool in_clip = x >= c.clip[0] && x <= c.clip[1] && y >= c.clip[2] && y <= c.clip[3];
                bool set = video_page_pixel(0, x, y) != 0;
                if (!in_clip) {
                    ASSERT_FALSE(set) << x << "," << y;
                } else if (inside_margin > 1.0) {
                    ASSERT_TRUE(set) << x << "," << y;
                } else if (inside_margin < -1.0) {
                    ASSERT_FALSE(set) << x << "," << y;
                }
            }
        }
    }
    clear_page(0);
    const int one[] = {30, 40};
    draw_filled_polygon(one, nullptr, 1);
    draw_filled_polygon(one, nullptr, 0);
    EXPECT_EQ(lit(), (Pixels{{30, 40}}));
}

// A filled polygon's edge crosses each row at its exact x rounded to the nearest pixel (a
// half to the right), for a short edge and for one that runs far off the page alike: both
// edges below cross rows 1, 2 and 3 at x 0.75, 1.5 and 2.25.
TEST_F(KitDrawTest, FilledPolygonEdgesRoundToTheNearestPixel)
{
    const std::vector<std::vector<int>> cases = {
        {0, 0, 3, 4, 0, 4},
        {0, 0, 1500000000, 2000000000, 0, 2000000000},
    };
    for (const std::vector<int>& pairs : cases) {
        clear_page(0);
        set_clip_rect(0, 319, 0, 3);
        set_color(9);
        draw_filled_polygon(pairs.data(), nullptr, 3);
        set_clip_rect(0, 319, 0, 239);
        EXPECT_EQ(lit(), (Pixels{{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {2, 3}})) << pairs[2];
    }
}

TEST_F(KitDrawTest, PolygonOutlineIsClosed)
{
    set_color(8);
    const int square[] = {10, 10, 20, 10, 20, 16, 10, 16};
    move_to(1, 2);
    draw_polygon_outline(square, 4);
    EXPECT_EQ(get_cursor_x(), 1);
    Pixels outline = lit();
    clear_page(0);
    draw_box(10, 20, 10, 16);
    EXPECT_EQ(outline, lit());
    clear_page(0);
    set_clip_rect(0, 15, 0, 239);
    const int far[] = {-9999, 5, 9999, 5, 8, 100};
    draw_polygon_outline(far, 3);
    set_clip_rect(0, 319, 0, 239);
    Pixels expected;
    for (int x = 0; x <= 15; ++x) {
        expected.insert({x, 5});
        expected.insert({x, 100});   // the two long edges meet at (8, 100), nearly level
    }
    EXPECT_EQ(lit(), expected);
}

// Discs and circles: radius 0 is the centre, negative radii draw nothing, a circle partly or
// wholly off the page is the same shape cut by the clip region.
TEST_F(KitDrawTest, CirclesClipToTheClipRegion)
{
    set_color(30);
    move_to(50, 60);
    draw_filled_circle(-1);
    draw_circle(-5);
    EXPECT_TRUE(lit().empty());
    draw_filled_circle(0);
    EXPECT_EQ(lit(), (Pixels{{50, 60}}));
    clear_page(0);
    draw_circle(0);
    EXPECT_EQ(lit(), (Pixels{{50, 60}}));

    for (bool filled : {true, false}) {
        for (int r : {1, 2, 15, 17, 40}) {
            clear_page(0);
            move_to(160, 120);
            filled ? draw_filled_circle(r) : draw_circle(r);
            Pixels centred = lit();
            // Symmetric, within r + 1/2 of the centre, reaching r on the axes.
            for (auto [x, y] : centred) {
                EXPECT_TRUE(centred.count({320 - x, y}) && centred.count({x, 240 - y}) &&
                            centred.count({160 + (y - 120), 120 + (x - 160)}));
                int dx = x - 160, dy = y - 120;
                EXPECT_LE(dx * dx + dy * dy, r * r + r);
            }
            EXPECT_TRUE(centred.count({160 + r, 120}) && centred.count({160, 120 - r}));
            EXPECT_FALSE(centred.count({160 + r + 1, 120}));
            if (!filled) {
                EXPECT_FALSE(r >= 2 && centred.count({160, 120}));
            }
            const int spots[][2] = {{-10, 5}, {315, 236}, {160, -r}, {-9999, 9999}, {9999, 120}};
            for (const auto& s : spots) {
                clear_page(0);
                move_to(s[0], s[1]);
                filled ? draw_filled_circle(r) : draw_circle(r);
                EXPECT_EQ(lit(), inside(shifted(centred, s[0] - 160, s[1] - 120), 0, 319, 0, 239))
                    << "r " << r << " at " << s[0] << "," << s[1];
            }
            clear_page(0);
            set_clip_rect(150, 170, 100, 125);
            move_to(160, 120);
            filled ? draw_filled_circle(r) : draw_circle(r);
            set_clip_rect(0, 319, 0, 239);
            EXPECT_EQ(lit(), inside(centred, 150, 170, 100, 125));
        }
    }
    clear_page(0);
    move_to(-9999, -9999);
    draw_filled_circle(20000);   // covers the page
    EXPECT_EQ(lit().size(), static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT));
}

}   // namespace
