/*
 * Draws six PCX sheets one after another on page 1 and reads rectangles back from the page into
 * the global image arrays. Each cut reads whatever sheet page 1 holds at that moment, so every
 * block of cuts must follow the show_picture_file call of its own sheet. Fonts are cut on a fixed
 * 4-pixel pitch. The score font runs up three columns, and the lamp colours are single pixels read
 * from the cockpit sheet. Anything drawing these images has to run after this.
 */
#include "core/interface_bitmaps.h"

#include "core/file_faults.h"
#include "platform/kit.h"
#include "render/rasteriser.h"

uint8_t menu_text_strips[MENU_TEXT_STRIP_COUNT][MENU_TEXT_STRIP_WIDTH * MENU_TEXT_STRIP_HEIGHT];
uint8_t menu_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
uint8_t caption_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
uint8_t label_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
uint8_t value_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
uint8_t cockpit_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
uint8_t score_font[SCORE_FONT_GLYPHS][SCORE_GLYPH_BYTES];
uint8_t moon_image[21 * 29];
CockpitGlyphTables cockpit_glyph_tables;
uint8_t lamp_colours[6];
uint8_t caution_captions[CAUTION_CAPTION_COUNT][20 * 5];
uint8_t hud_shoot_cue[19 * 5];
uint8_t ils_caption_image[11 * 5];
uint8_t ils_scale_image[2 * 17];
uint8_t hud_mark_image[3 * 12];
uint8_t hud_in_range_cue[11 * 12];
uint8_t station_loaded_image[3 * 7];
uint8_t station_selected_image[3 * 7];

const char* const INTERFACE_SHEETS[6] = {"menutext.pcx", "charmenu.pcx", "voicetxt.pcx",
                                         "charscor.pcx", "bitmaps.pcx",  "cockpit.pcx"};

namespace {

// Copies the w x h rectangle whose lower-left corner is (x, y).
void cut(uint8_t* destination, int x, int y, int w, int h)
{
    // Puts the cursor on the lower-left corner and reads w x h pixels, bottom row first, into
    // destination.
    move_to(x, y);
    read_image(destination, w, h);
}

// A 3 x 5 font from two rows of a sheet: characters 32..79 along the row whose lower edge is
// first_row_y, 80..127 along the row whose lower edge is second_row_y, 4 pixels apart.
void cut_small_font(uint8_t (*font)[SMALL_GLYPH_BYTES], int first_row_y, int second_row_y)
{
    // Glyph k comes from x 4k on each row. For example, k = 1 takes character 33 from the first
    // row and character 81 from the second, both at x 4.
    for (int k = 0; k < 48; ++k) {
        cut(font[k], 4 * k, first_row_y, 3, 5);
        cut(font[48 + k], 4 * k, second_row_y, 3, 5);
    }
}

}   // namespace

void cut_interface_bitmaps()
{
    set_active_page(1);
    set_draw_page(1);

    show_picture_file("menutext.pcx", 1);
    set_clip_rect(0, 319, 0, 239);
    // Strips 0..19 come from x 0 and strips 20..40 from x 80, one every 10 pixels upward from y
    // 10. That makes 41 strips, which is MENU_TEXT_STRIP_COUNT.
    for (int k = 1; k <= 20; ++k) {
        cut(menu_text_strips[k - 1], 0, 10 * k, MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
    }
    for (int k = 1; k <= 21; ++k) {
        cut(menu_text_strips[19 + k], 80, 10 * k, MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
    }

    show_picture_file("charmenu.pcx", 1);
    cut_small_font(menu_font, 5, 15);

    show_picture_file("voicetxt.pcx", 1);
    cut_small_font(caption_font, 5, 15);
    cut_small_font(label_font, 25, 35);
    cut_small_font(value_font, 45, 55);

    show_picture_file("charscor.pcx", 1);
    // The score sheet holds three columns 10 pixels apart, with characters stacked 5 pixels apart
    // upward from y 4. Column 0 holds 32..76, column 1 holds 77..121 and column 2 holds 122..126.
    // For example, 'A' (65) has j = 33, giving y 169; 'N' (78) is at x 10, y 9.
    for (int c = 32; c <= 126; ++c) {
        int column = c <= 76 ? 0 : (c <= 121 ? 1 : 2);
        int first = column == 0 ? 32 : (column == 1 ? 77 : 122);
        int j = c - first;
        cut(score_font[c - 32], 10 * column, 4 + 5 * j, 5, 5);
    }

    show_picture_file("bitmaps.pcx", 1);
    cut_small_font(cockpit_font, 5, 15);
    cut(moon_image, 0, 56, 21, 29);
    // Pitch-ladder labels (entries 10..19, 6 wide) sit at x 24 and HUD digits (entries 20..29) at
    // x 31. Both go upward in rows 6 pixels apart from y 69.
    for (int d = 0; d < 10; ++d) {
        cut(cockpit_glyph_tables.entries[20 + d], 31, 69 + 6 * d, 3, 5);
        cut(cockpit_glyph_tables.entries[10 + d], 24, 69 + 6 * d, 6, 5);
    }

    show_picture_file("cockpit.pcx", 1);
    // Each lamp colour is the palette index of one pixel on a 2 x 3 grid of the cockpit sheet, not
    // an image.
    static const int LAMP_PIXELS[6][2] = {{5, 85}, {10, 85}, {5, 90}, {10, 90}, {5, 95}, {10, 95}};
    for (int i = 0; i < 6; ++i) {
        lamp_colours[i] = static_cast<uint8_t>(read_pixel(LAMP_PIXELS[i][0], LAMP_PIXELS[i][1]));
    }
    static const int CAPTION_CORNERS[CAUTION_CAPTION_COUNT][2] = {
        {114, 23}, {138, 23}, {162, 23}, {186, 23}, {114, 33}, {138, 33}, {162, 33}, {114, 42},
        {138, 42}, {162, 42}, {114, 52}, {138, 52}, {162, 52}, {114, 61}, {138, 61}, {162, 61},
    };
    for (int i = 0; i < CAUTION_CAPTION_COUNT; ++i) {
        cut(caution_captions[i], CAPTION_CORNERS[i][0], CAPTION_CORNERS[i][1], 20, 5);
    }
    cut(hud_shoot_cue, 292, 42, 19, 5);
    cut(ils_caption_image, 292, 48, 11, 5);
    cut(ils_scale_image, 316, 43, 2, 17);
    cut(hud_mark_image, 292, 73, 3, 12);
    cut(hud_in_range_cue, 292, 60, 11, 12);
    cut(station_loaded_image, 56, 12, 3, 7);
    cut(station_selected_image, 52, 12, 3, 7);
    // Panel digits and stores-count digits lie along two rows, y 10 and y 22, on a 4-pixel pitch.
    for (int d = 0; d < 10; ++d) {
        cut(cockpit_glyph_tables.entries[d], 4 * d, 10, 3, 5);
        cut(cockpit_glyph_tables.stores_count_digits[d], 4 * d, 22, 3, 5);
    }
}
