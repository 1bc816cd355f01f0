#include "platform/video.h"

#include "platform/memory.h"

VideoState video;

uint8_t video_page_pixel(int page, int x, int y)
{
    if (page < 0 || page >= VIDEO_PAGE_COUNT || x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) {
        return 0;
    }
    uint32_t offset = static_cast<uint32_t>(page) * MODEX_PAGE_BYTES + static_cast<uint32_t>(y) * 80 + x / 4;
    return vga_planes[x & 3][offset];
}

void video_render_rgb(uint8_t* out_rgb)
{
    // The display starts at the page's offset moved by the pan: pan_y whole rows of 80
    // bytes and pan_x pixels (columns of four, then the pixel within the column). Memory
    // past the end of the planes wraps, as the display address counter does.
    uint32_t start = static_cast<uint32_t>(video.visual_page) * MODEX_PAGE_BYTES +
                     static_cast<uint32_t>(video.pan_y) * 80 + static_cast<uint32_t>(video.pan_x) / 4;
    int pel = video.pan_x & 3;
    uint8_t* out = out_rgb;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            int px = x + pel;
            uint32_t offset = (start + static_cast<uint32_t>(y) * 80 + px / 4) & (VGA_PLANE_BYTES - 1);
            uint8_t index = vga_planes[px & 3][offset];
            for (int c = 0; c < 3; ++c) {
                uint8_t v = video.dac[index * 3 + c] & 63;
                *out++ = static_cast<uint8_t>((v << 2) | (v >> 4));
            }
        }
    }
}

void video_reset() { video = VideoState{}; }
