/*
 * Draws the value boxes of the menu screens: the strings for one text column and for the weapon
 * sets, plus a routine that clears a 54 x 5 box and centres a string in it.
 */
#include "tools/datagen/menu_strips.h"

#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace datagen::menu_strips {

const char* const COLUMN_0[20] = {
    "DAWN", "MORNING", "MIDDAY", "AFTERNOON", "DUSK", "NIGHT",   // time of day 1..6
    "CLEAR", "OVERCAST",                                         // weather
    "0", "LIGHT", "HEAVY",                                       // haze 1..3; "0" also shows the
                                                                 // aspect and counts 0
    "1", "2", "3",                                               // counts
    "AHEAD", "BEHIND",                                           // aspect 1 and 2
    "10,000 FT", "20,000 FT", "30,000 FT", "40,000 FT",          // start altitude
};

const char* const WEAPON_SETS[2] = {"ANTI-RADAR", "STRIKE"};

void draw_value_strip(Picture& picture, int x, int y, const char* text)
{
    // Repaints the whole box first, so a shorter value leaves none of the previous text showing.
    picture.fill_rect(x, y - 4, x + 53, y, plan::MENU_BACKGROUND);
    // Assumes 4 pixels per character, minus the trailing gap. For "DUSK", 4 * 4 - 1 = 15, so the
    // text starts at x + (54 - 15) / 2 = x + 19.
    const int width = static_cast<int>(std::string(text).size()) * 4 - 1;
    fonts::draw_text(picture, x + (54 - width) / 2, y, text, plan::TEXT_WHITE);
}

}   // namespace datagen::menu_strips
