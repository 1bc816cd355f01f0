// State and pixel helpers shared by the graphics kit's source files (not for game code).
#pragma once

#include <cstdint>

#include "platform/memory.h"
#include "platform/video.h"

// An inclusive rectangle of pixels; empty when min > max.
struct KitRect {
    int64_t minx, maxx, miny, maxy;
};

struct KitState {
    int active_page = 0;
    int hidden_page = 0;
    int cursor_x = 0, cursor_y = 0;
    int colour = 0;
    int clip_minx = 0, clip_maxx = SCREEN_WIDTH - 1;
    int clip_miny = 0, clip_maxy = SCREEN_HEIGHT - 1;
    // Bit c set: colour c (0..15) is skipped by the transparent image and copy operations.
    uint16_t transparent_colours = 1;
};
extern KitState kit_state;

inline KitRect kit_page_rect() { return KitRect{0, SCREEN_WIDTH - 1, 0, SCREEN_HEIGHT - 1}; }
inline KitRect kit_clip_rect()
{
    return KitRect{kit_state.clip_minx, kit_state.clip_maxx, kit_state.clip_miny, kit_state.clip_maxy};
}
inline KitRect kit_intersect(const KitRect& a, const KitRect& b)
{
    return KitRect{a.minx > b.minx ? a.minx : b.minx, a.maxx < b.maxx ? a.maxx : b.maxx,
                   a.miny > b.miny ? a.miny : b.miny, a.maxy < b.maxy ? a.maxy : b.maxy};
}
inline bool kit_rect_empty(const KitRect& r) { return r.minx > r.maxx || r.miny > r.maxy; }
inline bool kit_rect_contains(const KitRect& r, int64_t x, int64_t y)
{
    return x >= r.minx && x <= r.maxx && y >= r.miny && y <= r.maxy;
}

inline bool kit_valid_page(int page) { return page >= 0 && page < VIDEO_PAGE_COUNT; }

// Pixel (x, y) of a page: plane x mod 4, byte y * 80 + x / 4 from the page start. The
// caller keeps page, x and y inside the page.
inline uint8_t& kit_pixel(int page, int64_t x, int64_t y)
{
    return vga_planes[x & 3][static_cast<uint32_t>(page) * MODEX_PAGE_BYTES + static_cast<uint32_t>(y) * 80 +
                             static_cast<uint32_t>(x >> 2)];
}

inline bool kit_is_transparent(uint8_t colour)
{
    return colour < 16 && (kit_state.transparent_colours & (1u << colour)) != 0;
}

// Fills x0..x1 of row y on a page with the colour, after clipping the span to the rectangle.
void kit_fill_span(int page, int64_t x0, int64_t x1, int64_t y, uint8_t colour, const KitRect& bound);

// Saturates a 64-bit coordinate to the int range (cursor arithmetic).
inline int kit_saturate(int64_t v)
{
    if (v > INT32_MAX) {
        return INT32_MAX;
    }
    if (v < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(v);
}
