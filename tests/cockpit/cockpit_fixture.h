// A flight prepared on the runway of a flat map with the generated cockpit pictures, sheets
// and overlays (at the end the machine stopped, and the cockpit's and the drawing's state reset),
// and helpers that read what the cockpit drew on the video pages.
#pragma once

#include <cstring>
#include <vector>

#include "cockpit/moving_map.h"
#include "cockpit/overlays.h"
#include "core/cockpit_state.h"
#include "core/interface_bitmaps.h"
#include "core/mission_load.h"
#include "platform/kit.h"
#include "platform/video.h"
#include "tests/core/flight_fixture.h"
#include "tests/render/drawing_state.h"

class CockpitTest : public FlightTest {
public:
    void SetUp() override
    {
        FlightTest::SetUp();
        reset_cockpit_state();
        reset_moving_map_state();
        cut_interface_bitmaps();
        load_cockpit_overlays();
        write_flat_map();
        use_mission(runway_mission());
        prepare_flight();
    }
    void TearDown() override
    {
        reset_3d_drawing_state();
        reset_moving_map_state();
        FlightTest::TearDown();
    }

    static uint8_t px(int page, int x, int y) { return video_page_pixel(page, x, y); }

    static void fill_page(int page, int colour)
    {
        const int active = get_active_page();
        set_active_page(page);
        set_clip_rect(0, 319, 0, 239);
        set_color(colour);
        draw_filled_rect(0, 319, 0, 239);
        set_active_page(active);
    }

    static std::vector<uint8_t> page_pixels(int page)
    {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                pixels.push_back(px(page, x, y));
            }
        }
        return pixels;
    }

    // The w x h image (bottom row first) stands with its lower-left corner at (x, y).
    static bool image_at(int page, int x, int y, const uint8_t* image, int w, int h)
    {
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                if (px(page, x + c, y - r) != image[r * w + c]) {
                    return false;
                }
            }
        }
        return true;
    }

    // The text in cockpit_font glyphs, 4 pixels apart, from the lower-left corner (x, y).
    static bool text_at(int page, int x, int y, const char* text)
    {
        for (size_t i = 0; i < std::strlen(text); ++i) {
            if (!image_at(page, x + 4 * static_cast<int>(i), y,
                          glyph_for(cockpit_font, static_cast<unsigned char>(text[i])), 3, 5)) {
                return false;
            }
        }
        return true;
    }

    static bool hud_digit_at(int page, int x, int y, int d)
    {
        return image_at(page, x, y, cockpit_glyph_tables.entries[20 + d], 3, 5);
    }
    static bool panel_digit_at(int page, int x, int y, int d)
    {
        return image_at(page, x, y, cockpit_glyph_tables.entries[d], 3, 5);
    }
    // Nothing but colour c in the inclusive rectangle.
    static bool plain(int page, int minx, int maxx, int miny, int maxy, int c)
    {
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                if (px(page, x, y) != c) {
                    return false;
                }
            }
        }
        return true;
    }
};
