#include "platform/video.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"

VideoState video;

namespace {

// The bytes of each plane that the display reads for one picture: 80 a row, and one more
// column for a pan of up to three pixels.
constexpr uint32_t SHOWN_BYTES = 80 * SCREEN_HEIGHT + 1;

struct ShownPicture {
    bool valid = false;
    uint32_t start = 0;
    int pel = 0;
    uint8_t planes[4][SHOWN_BYTES] = {};
    uint8_t dac[768] = {};
};
ShownPicture shown;

uint32_t display_start()
{
    return static_cast<uint32_t>(video.visual_page) * MODEX_PAGE_BYTES + static_cast<uint32_t>(video.pan_y) * 80 +
           static_cast<uint32_t>(video.pan_x) / 4;
}

// The shown bytes of a plane run from the display start and wrap at the end of the plane, as
// the display address does: the part up to the end, then the rest from the plane's start.
uint32_t first_part(uint32_t start) { return std::min(SHOWN_BYTES, VGA_PLANE_BYTES - start); }

bool plane_differs(int plane, uint32_t start)
{
    const uint32_t first = first_part(start);
    return std::memcmp(shown.planes[plane], vga_planes[plane] + start, first) != 0 ||
           std::memcmp(shown.planes[plane] + first, vga_planes[plane], SHOWN_BYTES - first) != 0;
}

void keep_plane(int plane, uint32_t start)
{
    const uint32_t first = first_part(start);
    std::memcpy(shown.planes[plane], vga_planes[plane] + start, first);
    std::memcpy(shown.planes[plane] + first, vga_planes[plane], SHOWN_BYTES - first);
}

}   // namespace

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
    uint32_t start = display_start();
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

bool video_take_display_change()
{
    const uint32_t start = display_start() & (VGA_PLANE_BYTES - 1);
    const int pel = video.pan_x & 3;
    bool changed = !shown.valid || start != shown.start || pel != shown.pel ||
                   std::memcmp(shown.dac, video.dac, sizeof shown.dac) != 0;
    for (int plane = 0; plane < 4 && !changed; ++plane) {
        changed = plane_differs(plane, start);
    }
    if (changed) {
        shown.valid = true;
        shown.start = start;
        shown.pel = pel;
        std::memcpy(shown.dac, video.dac, sizeof shown.dac);
        for (int plane = 0; plane < 4; ++plane) {
            keep_plane(plane, start);
        }
    }
    return changed;
}

void video_reset()
{
    video = VideoState{};
    shown.valid = false;
}
