// The value strips of the create-mission and free-flight screens: cut from menutext.pcx and
// shown in menu3.pcx and menu4.pcx with their initial values, so both draw them here.
#pragma once

#include "tools/datagen/datagen.h"

namespace datagen::menu_strips {

// Column 0 of menutext.pcx, cells (0, 10) to (0, 200).
extern const char* const COLUMN_0[20];
// Cells (80, 10) and (80, 20): weapon sets 0 and 1.
extern const char* const WEAPON_SETS[2];

// A 54 x 5 strip with its lower-left corner at (x, y): the text centred in white on the
// value-box colour 248.
void draw_value_strip(Picture& picture, int x, int y, const char* text);

}   // namespace datagen::menu_strips
