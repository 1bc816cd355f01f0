// Shared set-up of the graphics kit tests: a virtual-clock machine in mode 22.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"

class KitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        set_video_mode(22);
    }

    // The whole page, row by row.
    static std::vector<uint8_t> page_pixels(int page)
    {
        std::vector<uint8_t> out(SCREEN_WIDTH * SCREEN_HEIGHT);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                out[y * SCREEN_WIDTH + x] = video_page_pixel(page, x, y);
            }
        }
        return out;
    }

    // Clears the page to colour 0 without touching the kit's clip region.
    static void clear_page(int page)
    {
        int old_page = get_active_page(), old_colour = get_color();
        set_active_page(page);
        set_color(0);
        draw_filled_rect(0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1);
        set_active_page(old_page);
        set_color(old_colour);
    }

    // Fills a page with a pattern whose neighbouring pixels all differ.
    static void fill_pattern(int page)
    {
        int old_page = get_active_page(), old_colour = get_color();
        set_active_page(page);
        for (int y = 0; y < SCREEN_HEIGHT; ++y) {
            for (int x = 0; x < SCREEN_WIDTH; ++x) {
                set_color(pattern_colour(x, y));
                draw_filled_rect(x, x, y, y);
            }
        }
        set_active_page(old_page);
        set_color(old_colour);
    }
    static int pattern_colour(int x, int y) { return (x * 7 + y * 13 + 1) & 255; }
};
