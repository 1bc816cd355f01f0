// The six sheets the interface bitmaps are cut from: menutext, charmenu, voicetxt, charscor,
// bitmaps and cockpit. Every glyph, strip and image sits at the rectangle the program cuts
// (a rectangle is given by its lower-left corner); the background is colour 0.
//
// cockpit.pcx is also the cockpit picture: rows 125..239 hold the instrument panel, rows
// 0..124 (hidden behind the 3-D view in flight) the sprites cut from it.
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

// A 3 x 5 font in two rows: characters 32..79 along the row whose lower edge is y1, 80..127
// along y2, 4 pixels apart.
void draw_font_rows(Picture& p, int y1, int y2, uint8_t colour, bool cockpit = false)
{
    for (int k = 0; k < 48; ++k) {
        fonts::draw_small_glyph(p, 4 * k, y1, 32 + k, colour, cockpit);
        fonts::draw_small_glyph(p, 4 * k, y2, 80 + k, colour, cockpit);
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
    auto value_strip = [&p](int x, int y, const char* text) {
        p.fill_rect(x, y - 4, x + 53, y, plan::MENU_BACKGROUND);
        const int width = static_cast<int>(std::string(text).size()) * 4 - 1;
        fonts::draw_text(p, x + (54 - width) / 2, y, text, plan::TEXT_WHITE);
    };
    static const char* const COLUMN_0[20] = {
        "DAWN", "MORNING", "MIDDAY", "AFTERNOON", "DUSK", "NIGHT",     // time of day 1..6
        "CLEAR", "OVERCAST",                                          // weather
        "0", "LIGHT", "HEAVY",                                        // haze 1..3; "0" also the
                                                                      // aspect and counts 0
        "1", "2", "3",                                                // counts
        "AHEAD", "BEHIND",                                            // aspect 1 and 2
        "10,000 FT", "20,000 FT", "30,000 FT", "40,000 FT",           // start altitude
    };
    for (int k = 1; k <= 20; ++k) {
        value_strip(0, 10 * k, COLUMN_0[k - 1]);
    }
    value_strip(80, 10, "ANTI-RADAR");    // weapon sets 0 and 1
    value_strip(80, 20, "STRIKE");
    static const char* const DETAIL_AND_RANGE[8] = {"LOW", "MEDIUM", "HIGH", "5 MILES", "10 MILES", "15 MILES",
                                                    "20 MILES", "25 MILES"};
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
            p.fill_rect(80, y - 4, 80 + 27 * level / 10 - 1, y, plan::DISPLAY_GREEN);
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

void write_bitmaps(const std::string& dir)
{
    Picture p = sheet();
    draw_font_rows(p, 5, 15, plan::DISPLAY_GREEN, true);
    // The moon, 21 x 29 with its lower-left corner at (0, 56): a full disc with darker seas.
    for (int y = 28; y <= 56; ++y) {
        for (int x = 0; x <= 20; ++x) {
            int dx = x - 10, dy = y - 42;
            if (dx * dx + dy * dy <= 100) {
                bool sea = (dx + 3) * (dx + 3) + (dy + 2) * (dy + 2) <= 9 || (dx - 4) * (dx - 4) + (dy - 3) * (dy - 3) <= 4;
                p.set(x, y, sea ? plan::SUN : plan::STAR_WHITE);
            }
        }
    }
    for (int d = 0; d < 10; ++d) {
        int y = 69 + 6 * d;
        // HUD digits at (31, y); pitch-ladder labels "-d" (tens of degrees below) at (24, y).
        fonts::draw_small_glyph(p, 31, y, '0' + d, plan::DISPLAY_GREEN);
        p.fill_rect(24, y - 2, 25, y - 2, plan::DISPLAY_GREEN);
        fonts::draw_small_glyph(p, 27, y, '0' + d, plan::DISPLAY_GREEN);
    }
    write_file(dir, "bitmaps.pcx", encode_pcx(p));
}

void draw_panel(Picture& p)
{
    p.fill_rect(0, 125, 319, 239, plan::PANEL_MID);
    p.fill_rect(0, 125, 319, 126, plan::PANEL_LIGHT);
    // The two cockpit displays (centres x 83 and 235), the moving map between them.
    for (int centre : {83, 235}) {
        p.fill_rect(centre - 42, 136, centre + 42, 222, plan::PANEL_DARK);
        p.fill_rect(centre - 38, 140, centre + 38, 218, plan::DISPLAY_DARK);
    }
    p.fill_rect(131, 196, 187, 234, plan::PANEL_DARK);
    p.fill_rect(133, 198, 185, 232, plan::DISPLAY_DARK);
}

void write_cockpit(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill(p.palette, 120, 255);   // black elsewhere: merging it keeps the scenery colours
    draw_panel(p);

    for (int d = 0; d < 10; ++d) {
        fonts::draw_small_glyph(p, 4 * d, 10, '0' + d, plan::WARNING_AMBER);    // panel digits
        fonts::draw_small_glyph(p, 4 * d, 22, '0' + d, plan::DISPLAY_GREEN);    // stores counts
    }
    // Station images, 3 x 7: the selected type filled, another type outlined.
    p.fill_rect(52, 6, 54, 12, plan::TEXT_YELLOW);
    p.fill_rect(56, 6, 58, 12, plan::TEXT_SILVER);
    p.fill_rect(57, 7, 57, 11, 0);
    // Lamp colours: unlit and lit of the green, amber and red pairs.
    p.set(5, 85, plan::LAMP_GREEN_OFF);
    p.set(10, 85, plan::LAMP_GREEN_ON);
    p.set(5, 90, plan::LAMP_AMBER_OFF);
    p.set(10, 90, plan::LAMP_AMBER_ON);
    p.set(5, 95, plan::LAMP_RED_OFF);
    p.set(10, 95, plan::LAMP_RED_ON);
    // Caution captions, 20 x 5, drawn opaque in the windows; (186, 23) is the blank one.
    struct Caption {
        int x, y;
        const char* text;
    };
    static const Caption CAPTIONS[16] = {
        {114, 23, "MSL"},  {138, 23, "SAM"},  {162, 23, "TRACK"}, {186, 23, ""},
        {114, 33, "STALL"}, {138, 33, "ENGIN"}, {162, 33, "THRT"},
        {114, 42, "CTRL"}, {138, 42, "FCS"},  {162, 42, "HYD"},
        {114, 52, "FIRE"}, {138, 52, "ENG1"}, {162, 52, "ENG2"},
        {114, 61, "BRAKE"}, {138, 61, "GEAR"}, {162, 61, "FLAPS"},
    };
    for (const Caption& c : CAPTIONS) {
        p.fill_rect(c.x, c.y - 4, c.x + 19, c.y, plan::DISPLAY_DARK);
        std::string text = c.text;
        int width = static_cast<int>(text.size()) * 4 - 1;
        fonts::draw_text(p, c.x + (20 - width) / 2, c.y, text, plan::WARNING_AMBER);
    }
    // HUD cues.
    fonts::draw_text(p, 292, 42, "SHOOT", plan::DISPLAY_GREEN);   // 19 x 5
    fonts::draw_text(p, 292, 48, "ILS", plan::DISPLAY_GREEN);     // 11 x 5
    for (int y = 27; y <= 43; ++y) {                              // 2 x 17 scale
        p.set(316, y, plan::DISPLAY_GREEN);
        if ((y - 27) % 4 == 0) {
            p.set(317, y, plan::DISPLAY_GREEN);
        }
    }
    fonts::draw_small_glyph(p, 292, 66, 'M', plan::DISPLAY_GREEN);   // 3 x 12 readout labels
    fonts::draw_small_glyph(p, 292, 73, 'G', plan::DISPLAY_GREEN);
    fonts::draw_text(p, 292, 53, "IN", plan::DISPLAY_GREEN);        // 11 x 12 in-range cue
    fonts::draw_text(p, 292, 60, "RNG", plan::DISPLAY_GREEN);
    write_file(dir, "cockpit.pcx", encode_pcx(p));
}

void write_sheets(const std::string& dir)
{
    write_menutext(dir);
    write_charmenu(dir);
    write_voicetxt(dir);
    write_charscor(dir);
    write_bitmaps(dir);
    write_cockpit(dir);
}

}  // namespace

DATAGEN_MODULE("interface_sheets", write_sheets);
