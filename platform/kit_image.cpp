// The graphics kit's images: one byte per pixel, width x height, the first stored row the
// bottom one, drawn with the lower-left corner at the graphics cursor. Stored pixel (i, j)
// (column i, row j counted upward from the bottom) lands on (cursor x + i, cursor y - j).
#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

// Draws the stored pixels that land inside the bound (itself inside the page).
void blit_image(const uint8_t* image, int width, int height, const KitRect& bound, bool skip_transparent)
{
    if (image == nullptr || width <= 0 || height <= 0 || kit_rect_empty(bound)) {
        return;
    }
    int page = kit_state.active_page;
    int64_t cx = kit_state.cursor_x, cy = kit_state.cursor_y;
    // Rows j with cy - j inside the bound, columns i with cx + i inside it.
    int64_t j_first = cy - bound.maxy > 0 ? cy - bound.maxy : 0;
    int64_t j_last = cy - bound.miny < height - 1 ? cy - bound.miny : height - 1;
    int64_t i_first = bound.minx - cx > 0 ? bound.minx - cx : 0;
    int64_t i_last = bound.maxx - cx < width - 1 ? bound.maxx - cx : width - 1;
    for (int64_t j = j_first; j <= j_last; ++j) {
        const uint8_t* row = image + j * width;
        for (int64_t i = i_first; i <= i_last; ++i) {
            uint8_t c = row[i];
            if (skip_transparent && kit_is_transparent(c)) {
                continue;
            }
            kit_pixel(page, cx + i, cy - j) = c;
        }
    }
}

}   // namespace

// Opaque, bounded to the page.
void draw_image(const uint8_t* image, int width, int height)
{
    blit_image(image, width, height, kit_page_rect(), false);
}

// Skips the transparent colours. Bounded to the page like draw_image.
void draw_image_transparent(const uint8_t* image, int width, int height)
{
    blit_image(image, width, height, kit_page_rect(), true);
}

// Clipped to the clip region; skips the transparent colours.
void draw_clipped_image(const uint8_t* image, int width, int height)
{
    blit_image(image, width, height, kit_clip_rect(), true);
}

// The rectangle whose lower-left corner is the cursor, in image order (bottom row first).
// Pixels off the page read as 0.
void read_image(uint8_t* buffer, int width, int height)
{
    if (buffer == nullptr || width <= 0 || height <= 0) {
        return;
    }
    int page = kit_state.active_page;
    KitRect bound = kit_page_rect();
    int64_t cx = kit_state.cursor_x, cy = kit_state.cursor_y;
    for (int64_t j = 0; j < height; ++j) {
        uint8_t* row = buffer + j * width;
        int64_t y = cy - j;
        for (int64_t i = 0; i < width; ++i) {
            row[i] = kit_rect_contains(bound, cx + i, y) ? kit_pixel(page, cx + i, y) : 0;
        }
    }
}

// Nearest-neighbour resize: destination pixel (i, j) takes source pixel
// (i * width / new_width, j * height / new_height).
void scale_image(const uint8_t* source, uint8_t* dest, int width, int height, int new_width, int new_height)
{
    if (source == nullptr || dest == nullptr || width <= 0 || height <= 0 || new_width <= 0 || new_height <= 0) {
        return;
    }
    for (int64_t j = 0; j < new_height; ++j) {
        const uint8_t* row = source + (j * height / new_height) * width;
        uint8_t* out = dest + j * new_width;
        for (int64_t i = 0; i < new_width; ++i) {
            out[i] = row[i * width / new_width];
        }
    }
}
