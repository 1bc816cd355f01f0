// Four of the six sheets the interface bitmaps are cut from: menutext, charmenu, voicetxt and
// charscor (bitmaps and cockpit come with the cockpit's pictures). Every glyph and strip sits
// at the rectangle the program cuts (a rectangle is given by its lower-left corner); the
// background is colour 0.
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/menu_strips.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

// A 3 x 5 font in two rows: characters 32..79 along the row whose lower edge is y1, 80..127
// along y2, 4 pixels apart.
void draw_font_rows(Picture& p, int y1, int y2, uint8_t colour)
{
    for (int k = 0; k < 48; ++k) {
        fonts::draw_small_glyph(p, 4 * k, y1, 32 + k, colour);
        fonts::draw_small_glyph(p, 4 * k, y2, 80 + k, colour);
    }
}

Picture sheet()
{
    Picture p(320, 240);
    plan::fill_all(p.palette);
    return p;
}

// The menu text strips, 54 x 5 each. The value strips of the create-mission and free-flight
// screens (column 0, and (80, 10) and (80, 20)) are drawn opaque in the screens' value boxes:
// their background is the box colour 248 and the text is centred. The option menus draw the
// others transparently: background 0, and a volume strip inks only its first 27 columns,
// which is all its box has room for.
void write_menutext(const std::string& dir)
{
    Picture p = sheet();
    for (int k = 1; k <= 20; ++k) {
        menu_strips::draw_value_strip(p, 0, 10 * k, menu_strips::COLUMN_0[k - 1]);
    }
    menu_strips::draw_value_strip(p, 80, 10, menu_strips::WEAPON_SETS[0]);
    menu_strips::draw_value_strip(p, 80, 20, menu_strips::WEAPON_SETS[1]);
    static const char* const DETAIL_AND_RANGE[8] = {"LOW",      "MEDIUM",   "HIGH",     "5 MILES",
                                                    "10 MILES", "15 MILES", "20 MILES", "25 MILES"};
    for (int i = 0; i < 8; ++i) {
        const int k = i < 3 ? 3 + i : 17 + (i - 3);
        fonts::draw_text(p, 80, 10 * k, DETAIL_AND_RANGE[i], plan::TEXT_WHITE);
    }
    // Volume levels 0..10 (cells 6..16): "OFF", then a bar that grows to 27 columns.
    for (int level = 0; level <= 10; ++level) {
        const int y = 10 * (6 + level);
        if (level == 0) {
            fonts::draw_text(p, 80, y, "OFF", plan::TEXT_WHITE);
        } else {
            p.fill_rect(80, y - 4, 80 + 27 * level / 10 - 1, y, plan::DISPLAY_BRIGHT);
        }
    }
    write_file(dir, "menutext.pcx", encode_pcx(p));
}

void write_charmenu(const std::string& dir)
{
    Picture p = sheet();
    draw_font_rows(p, 5, 15, plan::TEXT_WHITE);
    write_file(dir, "charmenu.pcx", encode_pcx(p));
}

void write_voicetxt(const std::string& dir)
{
    Picture p = sheet();
    draw_font_rows(p, 5, 15, plan::TEXT_YELLOW);    // captions, hint bar, text boxes
    draw_font_rows(p, 25, 35, plan::TEXT_SILVER);   // records labels
    draw_font_rows(p, 45, 55, plan::TEXT_YELLOW);   // records values
    write_file(dir, "voicetxt.pcx", encode_pcx(p));
}

void write_charscor(const std::string& dir)
{
    Picture p = sheet();
    for (int c = 32; c <= 126; ++c) {
        int column = c <= 76 ? 0 : (c <= 121 ? 1 : 2);
        int first = column == 0 ? 32 : (column == 1 ? 77 : 122);
        fonts::draw_score_glyph(p, 10 * column, 4 + 5 * (c - first), c, plan::TEXT_WHITE);
    }
    write_file(dir, "charscor.pcx", encode_pcx(p));
}

void write_sheets(const std::string& dir)
{
    write_menutext(dir);
    write_charmenu(dir);
    write_voicetxt(dir);
    write_charscor(dir);
}

}   // namespace

DATAGEN_MODULE("interface_sheets", write_sheets);
