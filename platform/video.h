// VGA display state of the virtual PC: mode, visual page, pan, the DAC.
#pragma once

#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 240;
constexpr uint32_t MODEX_PAGE_BYTES = 0x5000;
constexpr int VIDEO_PAGE_COUNT = 3;

struct VideoState {
    int mode = 3;   // 3 text, 22 graphics 320 x 240 x 256 planar
    int visual_page = 0;
    int pan_x = 0, pan_y = 0;
    bool retrace_wait = false;
    // The retrace at which the page of the latest flip reaches the screen (machine time).
    uint64_t flip_shown_ns = 0;
    uint8_t dac[768] = {};   // 6-bit r, g, b per entry
};
extern VideoState video;

// Renders the visual page through the DAC into 320 x 240 RGB (8 bits each).
void video_render_rgb(uint8_t* out_rgb);
// The palette index of pixel (x, y) of a page, straight from the planes.
uint8_t video_page_pixel(int page, int x, int y);

// Whether the picture the display shows (the visual page from its display start, the pan,
// the DAC) differs from the one it showed when this was last asked; true at the first call
// after a reset. Cheaper than rendering the picture: a host shows a picture only when it changed.
bool video_take_display_change();

void video_reset();
