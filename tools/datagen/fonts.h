// The data set's own bitmap fonts: a 3 x 5 font for the characters 32..127 and a 5 x 5 font
// made from it by widening the middle column.
#pragma once

#include <string>

#include "tools/datagen/datagen.h"

namespace datagen::fonts {

// Pixel (col, row) of a glyph, row 0 at the top; false outside the glyph.
bool small_glyph_pixel(int character, int col, int row);   // 3 x 5
bool score_glyph_pixel(int character, int col, int row);   // 5 x 5
// The cockpit font shows a degree sign for the grave accent.
bool cockpit_glyph_pixel(int character, int col, int row);

// Draws one glyph with its lower-left corner at (x, y) (so rows y - 4 .. y).
void draw_small_glyph(Picture& picture, int x, int y, int character, uint8_t colour, bool cockpit = false);
void draw_score_glyph(Picture& picture, int x, int y, int character, uint8_t colour);
// A line of 3 x 5 text, 4 pixels a character; scale enlarges every pixel to a square.
void draw_text(Picture& picture, int x, int y, const std::string& text, uint8_t colour, int scale = 1);

}   // namespace datagen::fonts
