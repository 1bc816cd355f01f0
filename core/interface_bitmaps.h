// InterfaceBitmaps: the menu text strips, fonts, cockpit glyphs, caution captions, lamp
// colours, cue images and the moon image, cut once at start-up from six PCX sheets.
//
// Every image is stored the way the graphics kit keeps images: one palette index per pixel,
// the bottom row first, drawn with its lower-left corner at the graphics cursor. Colour 0 is
// transparent where an image is drawn transparently.
#pragma once

#include <cstdint>

constexpr int MENU_TEXT_STRIP_COUNT = 41;
constexpr int MENU_TEXT_STRIP_WIDTH = 54;
constexpr int MENU_TEXT_STRIP_HEIGHT = 5;
constexpr int SMALL_FONT_GLYPHS = 96;   // characters 32..127
constexpr int SMALL_GLYPH_BYTES = 3 * 5;
constexpr int SCORE_FONT_GLYPHS = 95;   // characters 32..126
constexpr int SCORE_GLYPH_BYTES = 5 * 5;
constexpr int COCKPIT_GLYPH_ENTRIES = 30;
constexpr int COCKPIT_GLYPH_BYTES = 6 * 5;   // room for the widest entry (pitch-ladder labels)
constexpr int CAUTION_CAPTION_COUNT = 16;

using SmallGlyph = uint8_t[SMALL_GLYPH_BYTES];

// Strip k (0..19) comes from (0, 10(k + 1)), strip 20 + k (0..20) from (80, 10(k + 1)).
extern uint8_t menu_text_strips[MENU_TEXT_STRIP_COUNT][MENU_TEXT_STRIP_WIDTH * MENU_TEXT_STRIP_HEIGHT];
// 3 x 5 fonts, glyph c - 32 for character c.
extern uint8_t menu_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
extern uint8_t caption_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
// The pilot records' labels and their figures, in two inks.
extern uint8_t label_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
extern uint8_t value_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
extern uint8_t cockpit_font[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES];
// 5 x 5 font, glyph c - 32 for character c.
extern uint8_t score_font[SCORE_FONT_GLYPHS][SCORE_GLYPH_BYTES];
extern uint8_t moon_image[21 * 29];

// Entries 0..9 panel digits (3 x 5), 10..19 pitch-ladder labels (6 x 5), 20..29 HUD digits
// (3 x 5); each entry holds w x h bytes from its start.
struct CockpitGlyphTables {
    uint8_t entries[COCKPIT_GLYPH_ENTRIES][COCKPIT_GLYPH_BYTES];
    uint8_t stores_count_digits[10][SMALL_GLYPH_BYTES];
};
extern CockpitGlyphTables cockpit_glyph_tables;

extern uint8_t lamp_colours[6];
extern uint8_t caution_captions[CAUTION_CAPTION_COUNT][20 * 5];
extern uint8_t hud_shoot_cue[19 * 5];
extern uint8_t ils_caption_image[11 * 5];
extern uint8_t ils_scale_image[2 * 17];
extern uint8_t hud_mark_image[3 * 12];
extern uint8_t hud_in_range_cue[11 * 12];
extern uint8_t station_loaded_image[3 * 7];
extern uint8_t station_selected_image[3 * 7];

// The glyph of character c in a font whose first glyph is the space (character 32): any code
// outside the font's range gets the space, so text from a file never reads past the table.
template <int GLYPHS, int BYTES>
inline const uint8_t* glyph_for(const uint8_t (&font)[GLYPHS][BYTES], int c)
{
    return c >= 32 && c < 32 + GLYPHS ? font[c - 32] : font[0];
}

// The PCX sheets, in the order they are cut.
extern const char* const INTERFACE_SHEETS[6];

// Shows each sheet on page 1 and cuts every image out of it; a sheet that cannot be shown is
// fatal "%s: %s". Leaves page 1 active and holding the cockpit sheet.
void cut_interface_bitmaps();
