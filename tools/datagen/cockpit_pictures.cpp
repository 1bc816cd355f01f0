// The cockpit's pictures: bitmaps.pcx (the displays' font, the HUD digits and pitch-ladder
// labels, the moon), cockpit.pcx (the instrument panel in rows 105..239 and, in the rows the
// 3-D view hides, every sprite the cockpit cuts or copies), and the two overlay images laid
// over the 3-D view: cockfram.pcx (the cockpit frame) and reartail.pcx (the own aircraft's
// tail seen in the rear view). In the overlays colour 0 is transparent.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

// --- drawing helpers ----------------------------------------------------------------------------

// Text whose lower-left corner is (x, y), 4 pixels a character.
void text(Picture& p, int x, int y, const std::string& s, uint8_t ink) { fonts::draw_text(p, x, y, s, ink); }

int text_width(const std::string& s) { return static_cast<int>(s.size()) * 4 - 1; }

// A raised panel piece: light top and left edges, dark bottom and right edges.
void bevel(Picture& p, int x0, int y0, int x1, int y1, uint8_t face, uint8_t light, uint8_t dark)
{
    p.fill_rect(x0, y0, x1, y1, face);
    p.fill_rect(x0, y0, x1, y0, light);
    p.fill_rect(x0, y0, x0, y1, light);
    p.fill_rect(x0, y1, x1, y1, dark);
    p.fill_rect(x1, y0, x1, y1, dark);
}

// A sunken well: the reverse of a bevel.
void well(Picture& p, int x0, int y0, int x1, int y1, uint8_t face)
{
    bevel(p, x0, y0, x1, y1, face, plan::PANEL_BLACK, plan::PANEL_LIGHT);
}

void disc(Picture& p, int cx, int cy, int r, uint8_t colour)
{
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            if (x * x + y * y <= r * r + r) {
                p.set(cx + x, cy + y, colour);
            }
        }
    }
}

void ring(Picture& p, int cx, int cy, int r, uint8_t colour)
{
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            const int d = x * x + y * y;
            if (d <= r * r + r && d > (r - 1) * (r - 1) + (r - 1)) {
                p.set(cx + x, cy + y, colour);
            }
        }
    }
}

void line(Picture& p, int x0, int y0, int x1, int y1, uint8_t colour)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
        const double t = steps == 0 ? 0.0 : double(i) / steps;
        p.set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), colour);
    }
}

// A 3 x 5 glyph image of rows top first, '#' ink, '.' background (opaque when bg != 0).
void pattern(Picture& p, int x, int y_bottom, const char* const rows[5], uint8_t ink, uint8_t bg)
{
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (rows[r][c] == '#') {
                p.set(x + c, y_bottom - 4 + r, ink);
            } else if (bg != 0) {
                p.set(x + c, y_bottom - 4 + r, bg);
            }
        }
    }
}

// An opaque 3 x 5 character: background cell, then the glyph.
void opaque_glyph(Picture& p, int x, int y, int c, uint8_t ink, uint8_t bg, bool cockpit = false)
{
    p.fill_rect(x, y - 4, x + 2, y, bg);
    fonts::draw_small_glyph(p, x, y, c, ink, cockpit);
}

// --- bitmaps.pcx ----------------------------------------------------------------------------------

void write_bitmaps(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill_all(p.palette);
    // The displays' font, drawn opaque: bright ink on the display background.
    for (int k = 0; k < 48; ++k) {
        opaque_glyph(p, 4 * k, 5, 32 + k, plan::DISPLAY_BRIGHT, plan::DISPLAY_BACKGROUND, true);
        opaque_glyph(p, 4 * k, 15, 80 + k, plan::DISPLAY_BRIGHT, plan::DISPLAY_BACKGROUND, true);
    }
    // The moon, 21 x 29 with its lower-left corner at (0, 56): a full disc with darker seas.
    for (int y = 28; y <= 56; ++y) {
        for (int x = 0; x <= 20; ++x) {
            int dx = x - 10, dy = y - 42;
            if (dx * dx + dy * dy <= 100) {
                bool sea =
                    (dx + 3) * (dx + 3) + (dy + 2) * (dy + 2) <= 9 || (dx - 4) * (dx - 4) + (dy - 3) * (dy - 3) <= 4;
                p.set(x, y, sea ? plan::SUN : plan::STAR_WHITE);
            }
        }
    }
    for (int d = 0; d < 10; ++d) {
        int y = 69 + 6 * d;
        // HUD digits at (31, y); pitch-ladder labels "-d" (tens of degrees below) at (24, y).
        fonts::draw_small_glyph(p, 31, y, '0' + d, plan::HUD);
        p.fill_rect(24, y - 2, 25, y - 2, plan::HUD);
        fonts::draw_small_glyph(p, 27, y, '0' + d, plan::HUD);
    }
    write_file(dir, "bitmaps.pcx", encode_pcx(p));
}

// --- cockpit.pcx: the sprites in the hidden rows ----------------------------------------------------

// The lamp images of the cue boxes: a dark rim around a 5 x 6 face with a dark mark.
void cue_image(Picture& p, int x, int y_top, uint8_t face, char mark)
{
    p.fill_rect(x, y_top, x + 6, y_top + 7, plan::PANEL_BLACK);
    p.fill_rect(x + 1, y_top + 1, x + 5, y_top + 6, face);
    if (mark == '+') {
        p.fill_rect(x + 3, y_top + 2, x + 3, y_top + 5, plan::PANEL_BLACK);
        p.fill_rect(x + 2, y_top + 3, x + 4, y_top + 4, plan::PANEL_BLACK);
    } else if (mark != ' ') {
        fonts::draw_small_glyph(p, x + 2, y_top + 6, mark, plan::PANEL_BLACK);
    }
}

void draw_sprites(Picture& p)
{
    // Panel digits and the percent sign after the throttle digits: lit read-out digits on the
    // read-out window colour.
    for (int d = 0; d < 10; ++d) {
        opaque_glyph(p, 4 * d, 10, '0' + d, plan::READOUT_DIGIT, plan::READOUT_WINDOW);
    }
    static const char* const PERCENT[5] = {"#..", "..#", ".#.", "#..", "..#"};
    pattern(p, 40, 10, PERCENT, plan::READOUT_DIGIT, plan::READOUT_WINDOW);

    // Station images, 3 x 7 on the display background: a store of the selected type bright,
    // a store of another type dim.
    for (int k = 0; k < 2; ++k) {
        const int x = 52 + 4 * k;
        const uint8_t ink = k == 0 ? plan::DISPLAY_BRIGHT : plan::DISPLAY_DIM;
        p.fill_rect(x, 6, x + 2, 12, plan::DISPLAY_BACKGROUND);
        p.set(x + 1, 6, ink);                // nose
        p.fill_rect(x, 7, x + 2, 11, ink);   // body
        p.set(x, 12, ink);                   // fins
        p.set(x + 2, 12, ink);
    }

    // Stores-count digits and the weapon label strips, bright on the strip colour. Each label
    // ends before the first digit column of its row.
    for (int d = 0; d < 10; ++d) {
        opaque_glyph(p, 4 * d, 22, '0' + d, plan::DISPLAY_BRIGHT, plan::WARNING_STRIP);
    }
    static const char* const LABELS[10] = {"GUN",  "AIM9M", "AIM7M", "AGM65F", "AGM88A",
                                           "MK82", "MK83",  "MK84",  "M151",   "MK5"};
    for (int k = 0; k < 10; ++k) {
        const int bottom = 28 + 6 * k;
        p.fill_rect(0, bottom - 4, 50, bottom, plan::WARNING_STRIP);
        text(p, 2, bottom, LABELS[k], plan::DISPLAY_BRIGHT);
    }

    // The lamp colour pairs: unlit and lit of green, amber and red.
    p.set(5, 85, plan::LAMP_GREEN_OFF);
    p.set(10, 85, plan::LAMP_GREEN_ON);
    p.set(5, 90, plan::LAMP_AMBER_OFF);
    p.set(10, 90, plan::LAMP_AMBER_ON);
    p.set(5, 95, plan::LAMP_RED_OFF);
    p.set(10, 95, plan::LAMP_RED_ON);

    // The afterburner label in place of the throttle digits.
    p.fill_rect(108, 0, 123, 4, plan::READOUT_WINDOW);
    text(p, 108, 4, "BURN", plan::CAPTION_AMBER);

    // Caution captions, 20 x 5 each, lit text on the dark window; (186, 19..23) is blank.
    struct Caption {
        int x, y;
        const char* text;
        uint8_t ink;
    };
    static const Caption CAPTIONS[15] = {
        {114, 23, "MSL", plan::CAPTION_RED},     {138, 23, "SAM", plan::CAPTION_RED},
        {162, 23, "TRACK", plan::CAPTION_RED},   {114, 33, "STALL", plan::CAPTION_AMBER},
        {138, 33, "ENG", plan::CAPTION_AMBER},   {162, 33, "THRT", plan::CAPTION_AMBER},
        {114, 42, "SPIN", plan::CAPTION_AMBER},  {138, 42, "FCS", plan::CAPTION_AMBER},
        {162, 42, "HYD", plan::CAPTION_AMBER},   {114, 52, "FIRE", plan::CAPTION_RED},
        {138, 52, "L ENG", plan::CAPTION_AMBER}, {162, 52, "R ENG", plan::CAPTION_AMBER},
        {114, 61, "BRAKE", plan::CAPTION_GREEN}, {138, 61, "GEAR", plan::CAPTION_GREEN},
        {162, 61, "FLAPS", plan::CAPTION_GREEN},
    };
    p.fill_rect(186, 19, 205, 23, plan::CAPTION_WINDOW);
    for (const Caption& c : CAPTIONS) {
        p.fill_rect(c.x, c.y - 4, c.x + 19, c.y, plan::CAPTION_WINDOW);
        text(p, c.x + (20 - text_width(c.text) + 1) / 2, c.y, c.text, c.ink);
    }

    // Cue box images, left box rows 66..73, right box rows 77..84: off, locked, in range,
    // friendly.
    static const uint8_t CUE_FACES[4] = {plan::CAPTION_WINDOW, plan::LAMP_AMBER_ON, plan::LAMP_GREEN_ON,
                                         plan::LAMP_RED_ON};
    static const char LEFT_MARKS[4] = {' ', 'L', 'R', 'F'};
    for (int k = 0; k < 4; ++k) {
        cue_image(p, 130 + 12 * k, 66, CUE_FACES[k], LEFT_MARKS[k]);
        cue_image(p, 130 + 12 * k, 77, CUE_FACES[k], k == 0 ? ' ' : '+');
    }

    // The master-warning caption, dark on the lit strip colour.
    p.fill_rect(144, 89, 170, 93, plan::WARNING_STRIP_LIT);
    text(p, 144, 93, "WARNING", plan::PANEL_BLACK);

    // The moving map's frame, 45 x 35 at (240..284, 0..34): a compass ring of radius 20 around
    // the map's centre (sprite (23, 22)) with ticks every 30 degrees and the north mark; the
    // rest is colour 0, the hole.
    const int mx = 240 + 23, my = 22;
    for (int a = 0; a < 360; a += 4) {
        const double r = a * 3.14159265358979 / 180.0;
        p.set(mx + int(std::lround(20 * std::sin(r))), my - int(std::lround(20 * std::cos(r))), plan::DISPLAY_DIM);
    }
    for (int a = 0; a < 360; a += 30) {
        const double r = a * 3.14159265358979 / 180.0;
        const int len = a % 90 == 0 ? 4 : 2;
        for (int k = 0; k < len; ++k) {
            p.set(mx + int(std::lround((20 - k) * std::sin(r))), my - int(std::lround((20 - k) * std::cos(r))),
                  plan::DISPLAY_BRIGHT);
        }
    }
    p.fill_rect(mx - 3, 0, mx + 3, 4, 0);
    text(p, mx - 1, 4, "N", plan::DISPLAY_BRIGHT);

    // HUD cues, HUD ink on colour 0.
    text(p, 292, 42, "SHOOT", plan::HUD);   // 19 x 5
    text(p, 292, 48, "ILS", plan::HUD);     // 11 x 5
    text(p, 292, 53, "IN", plan::HUD);      // 11 x 12 in-range cue
    text(p, 292, 60, "RNG", plan::HUD);
    for (int y = 27; y <= 43; ++y) {   // 2 x 17 scale
        p.set(316, y, plan::HUD);
        if ((y - 27) % 4 == 0) {
            p.set(317, y, plan::HUD);
        }
    }
    text(p, 292, 66, "M", plan::HUD);   // 3 x 12 read-out labels: Mach and G
    text(p, 292, 73, "G", plan::HUD);
}

// --- cockpit.pcx: the instrument panel --------------------------------------------------------------

// A round dial with its bezel; the face is drawn by the caller.
void dial_bezel(Picture& p, int cx, int cy, int r)
{
    disc(p, cx, cy, r + 2, plan::PANEL_BLACK);
    ring(p, cx, cy, r + 1, plan::PANEL_MID);
    disc(p, cx, cy, r, plan::DIAL_FACE);
}

void dial_ticks(Picture& p, int cx, int cy, int r, int count)
{
    for (int k = 0; k < count; ++k) {
        const double a = 2 * 3.14159265358979 * k / count;
        const double s = std::sin(a), c = std::cos(a);
        line(p, cx + int(std::lround((r - 2) * s)), cy - int(std::lround((r - 2) * c)), cx + int(std::lround(r * s)),
             cy - int(std::lround(r * c)), plan::DIAL_MARK);
    }
}

void clock_dial(Picture& p, int cx, int cy, int r, int hour_x, int hour_y, int minute_x, int minute_y)
{
    dial_bezel(p, cx, cy, r);
    dial_ticks(p, cx, cy, r, 12);
    line(p, cx, cy, cx + hour_x, cy + hour_y, plan::LEGEND);
    line(p, cx, cy, cx + minute_x, cy + minute_y, plan::LEGEND);
}

void attitude_dial(Picture& p, int cx, int cy, int r)
{
    dial_bezel(p, cx, cy, r);
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            if (x * x + y * y <= r * r) {
                p.set(cx + x, cy + y, y < 1 ? plan::DIAL_SKY : plan::DIAL_GROUND);
            }
        }
    }
    p.fill_rect(cx - r + 1, cy + 1, cx + r - 1, cy + 1, plan::LEGEND);
    for (int k = -2; k <= 2; k += 2) {   // pitch lines
        if (k != 0) {
            p.fill_rect(cx - 3, cy + 1 + 3 * k, cx + 3, cy + 1 + 3 * k, plan::DIAL_MARK);
        }
    }
    // The small aircraft.
    p.fill_rect(cx - 7, cy + 1, cx - 3, cy + 1, plan::STRIPE_YELLOW);
    p.fill_rect(cx + 3, cy + 1, cx + 7, cy + 1, plan::STRIPE_YELLOW);
    p.fill_rect(cx - 3, cy + 2, cx - 3, cy + 3, plan::STRIPE_YELLOW);
    p.fill_rect(cx + 3, cy + 2, cx + 3, cy + 3, plan::STRIPE_YELLOW);
    p.set(cx, cy + 1, plan::STRIPE_YELLOW);
}

// A small rotary knob with its pointer.
void knob(Picture& p, int cx, int cy, const char* label)
{
    disc(p, cx, cy, 4, plan::PANEL_BLACK);
    disc(p, cx, cy, 3, plan::PANEL_LIGHT);
    p.set(cx - 1, cy - 1, plan::PANEL_WHITE);
    line(p, cx, cy, cx + 2, cy - 2, plan::PANEL_BLACK);
    text(p, cx - text_width(label) / 2, cy + 10, label, plan::LEGEND);
}

// One cockpit display: bezel, push buttons, glass and the screen 51 x 47 around centre cx.
void display_bezel(Picture& p, int cx)
{
    const int x0 = cx - 34, x1 = cx + 34;
    bevel(p, x0, 144, x1, 211, plan::PANEL_MID - 2, plan::PANEL_LIGHT, plan::PANEL_BLACK);
    p.fill_rect(cx - 27, 152, cx + 27, 202, plan::DISPLAY_GLASS);
    p.fill_rect(cx - 26, 153, cx + 26, 201, plan::DISPLAY_GLASS + 1);
    p.fill_rect(cx - 25, 154, cx + 25, 200, plan::DISPLAY_BACKGROUND);
    for (int k = 0; k < 5; ++k) {
        const int bx = cx - 23 + 10 * k;   // top and bottom rows
        bevel(p, bx, 146, bx + 4, 149, plan::PANEL_LIGHT, plan::PANEL_WHITE, plan::PANEL_DARK);
        bevel(p, bx, 205, bx + 4, 208, plan::PANEL_LIGHT, plan::PANEL_WHITE, plan::PANEL_DARK);
        const int by = 158 + 9 * k;   // left and right columns
        bevel(p, x0 + 2, by, x0 + 5, by + 4, plan::PANEL_LIGHT, plan::PANEL_WHITE, plan::PANEL_DARK);
        bevel(p, x1 - 5, by, x1 - 2, by + 4, plan::PANEL_LIGHT, plan::PANEL_WHITE, plan::PANEL_DARK);
    }
    // Screw heads in the corners.
    for (int sx : {x0 + 2, x1 - 2}) {
        for (int sy : {202 + 8, 146}) {
            p.set(sx, sy, plan::SCREW);
        }
    }
}

// Diagonal warning stripes in a rectangle.
void stripes(Picture& p, int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            p.set(x, y, ((x + y) / 3) % 2 == 0 ? plan::STRIPE_YELLOW : plan::PANEL_BLACK);
        }
    }
}

void draw_panel(Picture& p)
{
    // The panel face and the lit lip along its stepped top edge.
    p.fill_rect(0, 105, 319, 239, plan::PANEL_DARK);
    p.fill_rect(82, 105, 238, 105, plan::PANEL_LIGHT);
    p.fill_rect(49, 120, 81, 120, plan::PANEL_LIGHT);
    p.fill_rect(239, 120, 271, 120, plan::PANEL_LIGHT);
    p.fill_rect(26, 155, 48, 155, plan::PANEL_LIGHT);
    p.fill_rect(272, 155, 294, 155, plan::PANEL_LIGHT);
    // Seams between the panel pieces.
    p.fill_rect(82, 119, 238, 119, plan::PANEL_BLACK);
    p.fill_rect(0, 212, 319, 212, plan::PANEL_BLACK);

    // The upfront strip: master arm, the master-warning strip, the fire handle.
    p.fill_rect(83, 106, 237, 118, plan::PANEL_BLACK + 1);
    text(p, 88, 113, "MASTER ARM", plan::LEGEND);
    bevel(p, 100, 115, 114, 118, plan::PANEL_MID, plan::PANEL_WHITE, plan::PANEL_BLACK);
    well(p, 129, 108, 185, 118, plan::PANEL_BLACK);
    p.fill_rect(131, 110, 183, 116, plan::WARNING_STRIP);
    stripes(p, 189, 107, 235, 117);
    bevel(p, 199, 108, 225, 116, plan::HANDLE_RED, plan::CAPTION_RED, plan::PANEL_BLACK);
    text(p, 205, 114, "FIRE", plan::LEGEND);

    // Left cluster: the left cue box, the marker lamps, the flaps, gear and brakes lamps, and
    // a clock.
    well(p, 76, 121, 86, 132, plan::PANEL_BLACK);
    cue_image(p, 78, 123, plan::CAPTION_WINDOW, ' ');
    text(p, 74, 139, "LOCK", plan::LEGEND);
    well(p, 99, 122, 104, 135, plan::PANEL_BLACK);
    p.fill_rect(100, 123, 103, 124, plan::LAMP_GREEN_OFF);
    p.fill_rect(100, 128, 103, 129, plan::LAMP_AMBER_OFF);
    p.fill_rect(100, 133, 103, 134, plan::LAMP_RED_OFF);
    text(p, 94, 125, "I", plan::LEGEND);
    text(p, 94, 130, "M", plan::LEGEND);
    text(p, 94, 135, "O", plan::LEGEND);
    well(p, 107, 122, 112, 143, plan::PANEL_BLACK);
    p.fill_rect(108, 123, 111, 126, plan::LAMP_AMBER_OFF);
    p.fill_rect(108, 131, 111, 134, plan::LAMP_GREEN_OFF);
    p.fill_rect(108, 139, 111, 142, plan::LAMP_RED_OFF);
    text(p, 114, 126, "FLAP", plan::LEGEND);
    text(p, 114, 134, "GEAR", plan::LEGEND);
    text(p, 114, 142, "BRK", plan::LEGEND);
    clock_dial(p, 62, 134, 8, 0, -4, 5, 2);

    // Centre: standby attitude and altimeter, and the caution panel.
    attitude_dial(p, 145, 137, 12);
    dial_bezel(p, 145, 171, 12);
    dial_ticks(p, 145, 171, 12, 10);
    line(p, 145, 171, 151, 165, plan::LEGEND);
    text(p, 139, 177, "ALT", plan::DIAL_MARK);
    text(p, 166, 189, "CAUTION", plan::LEGEND);
    well(p, 165, 132, 192, 182, plan::PANEL_BLACK);
    for (int y : {140, 150, 159, 169, 178}) {
        p.fill_rect(169, y - 4, 188, y, plan::CAPTION_WINDOW);
    }

    // Right cluster: the throttle and fuel read-outs, the launch-warning lamps, the right cue
    // box and a clock.
    well(p, 206, 119, 229, 133, plan::PANEL_BLACK);
    p.fill_rect(212, 121, 227, 125, plan::READOUT_WINDOW);
    p.fill_rect(208, 127, 226, 131, plan::READOUT_WINDOW);
    text(p, 195, 125, "THR", plan::LEGEND);
    text(p, 191, 131, "FUEL", plan::LEGEND);
    well(p, 207, 134, 212, 142, plan::PANEL_BLACK);
    p.fill_rect(208, 135, 211, 137, plan::LAMP_AMBER_OFF);
    p.fill_rect(208, 139, 211, 141, plan::LAMP_AMBER_OFF);
    text(p, 199, 137, "IR", plan::LEGEND);
    text(p, 195, 143, "RDR", plan::LEGEND);
    well(p, 232, 120, 242, 131, plan::PANEL_BLACK);
    cue_image(p, 234, 122, plan::CAPTION_WINDOW, ' ');
    text(p, 228, 139, "SHOOT", plan::LEGEND);
    clock_dial(p, 258, 137, 8, 3, -3, -1, -6);

    // The two displays, side knobs, the moving map's bezel.
    display_bezel(p, 83);
    display_bezel(p, 235);
    knob(p, 37, 164, "BRT");
    knob(p, 37, 182, "CON");
    knob(p, 283, 164, "BRT");
    knob(p, 283, 182, "CON");
    well(p, 128, 196, 189, 239, plan::PANEL_BLACK);
    p.fill_rect(132, 200, 185, 239, plan::DISPLAY_BACKGROUND);

    // Lower panel: the gear handle on the left, the emergency jettison on the right.
    well(p, 14, 203, 21, 236, plan::PANEL_BLACK);
    disc(p, 17, 212, 6, plan::PANEL_WHITE);
    disc(p, 17, 212, 3, plan::HANDLE_RED);
    p.fill_rect(16, 218, 18, 230, plan::PANEL_WHITE);
    text(p, 26, 226, "GEAR", plan::LEGEND);
    text(p, 26, 232, "DOWN", plan::LEGEND);
    stripes(p, 282, 206, 306, 222);
    bevel(p, 286, 209, 302, 219, plan::HANDLE_RED, plan::CAPTION_RED, plan::PANEL_BLACK);
    text(p, 286, 230, "JETT", plan::LEGEND);
    for (int cx : {83, 235}) {
        knob(p, cx - 14, 220, "");
        knob(p, cx + 14, 220, "");
    }
    text(p, 60, 233, "LEFT DDI", plan::LEGEND);
    text(p, 210, 233, "RIGHT DDI", plan::LEGEND);
}

void write_cockpit(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill(p.palette, 120, 255);   // black elsewhere: merging it keeps the scenery colours
    draw_sprites(p);
    draw_panel(p);
    write_file(dir, "cockpit.pcx", encode_pcx(p));
}

// --- cockfram.pcx: the cockpit frame over the 3-D view ---------------------------------------------

// Frame metal: k from 0 (dark) to 79 (light).
uint8_t metal(int k) { return static_cast<uint8_t>(plan::FRAME_FIRST + std::clamp(k, 0, 79)); }

// The left post of the head-up display's combiner on a row (14 to 103): its outer and inner
// edges. It comes down from the arched top a little outward, about five pixels wide, and
// widens below the middle to thirteen pixels at row 90 and more toward its foot.
void combiner_post(int y, int* outer, int* inner)
{
    if (y <= 58) {
        *outer = 106 - (y - 14) * 2 / 44;
        *inner = *outer + 4 + std::max(0, 17 - y) * 2;   // the bend from the arch into the post
    } else if (y <= 90) {
        *outer = 104 - int(std::lround(6 * std::sqrt((y - 58) / 32.0)));
        *inner = 108 + int(std::lround(2 * std::sqrt((y - 58) / 32.0)));
    } else {
        *outer = 98 - (y - 90) * 4 / 13;
        *inner = 110 + (y - 90) * 2 / 13;
    }
}

// A run of shaded metal, lit toward its `lit_end` (0 the left end, 1 the right end): dark at
// the far edge, a highlight a third of the way in from the lit edge.
void metal_run(Picture& p, int x0, int x1, int y, int base, int range, int lit_end)
{
    for (int x = x0; x <= x1; ++x) {
        const double u = x1 > x0 ? double(x - x0) / (x1 - x0) : 0.5;
        const double from_lit = lit_end == 0 ? u : 1 - u;
        const double shade = from_lit < 0.33 ? 0.55 + 0.45 * from_lit / 0.33 : 1 - (from_lit - 0.33) / 0.67;
        p.set(x, y, metal(base + int(std::lround(range * shade))));
    }
}

void write_frame_overlay(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill(p.palette, 120, 255);

    // The head-up display's combiner frame: the arched top edge, the two posts (the right one
    // the mirror of the left about x 159), each split by a gap near its foot, and the base bar.
    p.fill_rect(131, 11, 188, 11, metal(60));
    metal_run(p, 118, 200, 12, 36, 24, 0);
    metal_run(p, 111, 131, 13, 26, 30, 0);
    metal_run(p, 187, 207, 13, 26, 30, 1);
    for (int y = 14; y <= 103; ++y) {
        int outer = 0, inner = 0;
        combiner_post(y, &outer, &inner);
        const int base = 14 + (103 - y) / 12;
        if (y >= 100) {
            // The gap splits the post into an outer and an inner leg.
            metal_run(p, outer, outer + 5, y, base, 38, 1);
            metal_run(p, outer + 9, inner, y, base, 38, 1);
            metal_run(p, 318 - outer - 5, 318 - outer, y, base, 38, 0);
            metal_run(p, 318 - inner, 318 - outer - 9, y, base, 38, 0);
        } else {
            metal_run(p, outer, inner, y, base, 42, 1);
            metal_run(p, 318 - inner, 318 - outer, y, base, 42, 0);
        }
    }
    metal_run(p, 112, 207, 104, 18, 30, 0);

    // The glare shield's edges: the line along the panel's top (row 105), then on each side a
    // band that widens outward and downward, stepping out at row 121 to a curved outer edge;
    // the right side is the mirror of the left about x 160.
    p.fill_rect(82, 105, 238, 105, metal(10));
    auto shield = [&p](int outer, int inner, int y) {
        for (int x = outer; x <= inner; ++x) {
            const int k = x == outer ? 30 : (x - outer < 3 ? 16 : 6 + (y - 106) / 10);
            p.set(x, y, metal(k));
            p.set(320 - x, y, metal(k));
        }
    };
    for (int y = 106; y <= 120; ++y) {
        shield(76 - int(std::lround((y - 106) * 27 / 14.0)), 81, y);
    }
    for (int y = 121; y <= 155; ++y) {
        shield(48 - int(std::lround(22 * std::sqrt((y - 121) / 34.0))), 48, y);
    }

    // Right-angled corner pieces at the bottom left and right, their long edges lit.
    for (int y = 181; y <= 197; ++y) {
        const int left = 25 - (y - 181) * 24 / 16;
        const int right = 295 + ((y - 181) * 22 + 7) / 16;
        p.fill_rect(left, y, 25, y, metal(y == 197 ? 28 : 14));
        p.set(left, y, metal(34));
        p.fill_rect(295, y, right, y, metal(y == 197 ? 28 : 14));
        p.set(right, y, metal(34));
    }
    write_file(dir, "cockfram.pcx", encode_pcx(p));
}

// --- reartail.pcx: the own aircraft seen from the cockpit looking aft --------------------------------

// How far the fins' inner edges bow inward, as a share of the way from tip to root.
constexpr double FIN_BOW = 0.38;

uint8_t airframe(int k)
{
    return static_cast<uint8_t>(plan::TAIL_FIRST + std::clamp(k, 0, plan::TAIL_LAST - plan::TAIL_FIRST));
}
uint8_t dark(int k)
{
    return static_cast<uint8_t>(plan::TAIL_DARK_FIRST + std::clamp(k, 0, plan::TAIL_DARK_LAST - plan::TAIL_DARK_FIRST));
}
uint8_t marking(int k)
{
    return static_cast<uint8_t>(plan::TAIL_MARKING_FIRST +
                                std::clamp(k, 0, plan::TAIL_MARKING_LAST - plan::TAIL_MARKING_FIRST));
}

// Left and right edges of the fuselage by row, from the fins' roots down to the screen edge.
void body_edges(int y, int* left, int* right)
{
    if (y < 186) {
        *left = 96 - (y - 177) * 4 / 9;
        *right = 238 + (y - 177) * 4 / 9;
    } else if (y <= 205) {
        *left = 92;
        *right = 242;
    } else if (y <= 218) {
        *left = 92 - (y - 205) * 16 / 13;
        *right = 242 + (y - 205) * 5 / 13;
    } else {
        *left = std::max(0, 76 - (y - 218) * 76 / 6);
        *right = std::min(319, 247 + (y - 218) * 72 / 8);
    }
}

void write_rear_overlay(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill_rear_view(p.palette);

    // The fuselage: lighter toward the spine, darker toward the sides and farther up.
    for (int y = 177; y <= 239; ++y) {
        int left = 0, right = 0;
        body_edges(y, &left, &right);
        for (int x = left; x <= right; ++x) {
            const int from_spine = std::abs(x - 160) * 20 / std::max(1, (right - left) / 2);
            p.set(x, y, airframe(34 - from_spine + (y - 177) / 8));
        }
        p.set(left, y, dark(6));
        p.set(right, y, dark(6));
    }
    // The canopy sill nearest the eye, and panel lines across the fuselage.
    for (int y = 232; y <= 239; ++y) {
        p.fill_rect(0, y, 319, y, dark(4 + (239 - y)));
    }
    p.fill_rect(0, 231, 319, 231, airframe(39));
    for (int y : {190, 214}) {
        int left = 0, right = 0;
        body_edges(y, &left, &right);
        p.fill_rect(left + 6, y, right - 6, y, airframe(14));
    }
    p.fill_rect(159, 186, 161, 230, airframe(39));   // the spine's ridge

    // The horizontal stabilators, swept back from the fuselage's sides.
    const int left_stab[5][2] = {{93, 195}, {40, 198}, {32, 199}, {38, 201}, {93, 205}};
    fill_polygon(p, left_stab, 5, airframe(18));
    line(p, 93, 195, 32, 199, airframe(36));
    const int right_stab[5][2] = {{241, 196}, {292, 201}, {300, 203}, {292, 205}, {241, 205}};
    fill_polygon(p, right_stab, 5, airframe(16));
    line(p, 241, 196, 300, 203, airframe(34));

    // The two canted fins, leaning outward at the top, shaded across their width, with a dark
    // leading edge, a marking band near the tip and the anti-collision light. The outer edge
    // runs straight from tip to root; the inner one bows gently inward.
    struct Fin {
        int tip_left, tip_right, root_left, root_right;
        bool left_fin;
    };
    static const Fin FINS[2] = {{73, 75, 90, 131, true}, {270, 270, 210, 245, false}};
    for (const Fin& f : FINS) {
        for (int y = 61; y <= 177; ++y) {
            const double t = (y - 61) / 116.0;
            const double bowed = t + FIN_BOW * t * (1 - t);
            const double left_t = f.left_fin ? t : bowed, right_t = f.left_fin ? bowed : t;
            const int left = int(std::lround(f.tip_left + (f.root_left - f.tip_left) * left_t));
            const int right = int(std::lround(f.tip_right + (f.root_right - f.tip_right) * right_t));
            for (int x = left; x <= right; ++x) {
                const int across = right > left ? (x - left) * 16 / (right - left) : 8;
                uint8_t colour = airframe(14 + across + (y - 61) / 12);
                if (y >= 80 && y <= 92) {
                    colour = marking(4 + across / 2);
                }
                p.set(x, y, colour);
            }
            p.set(f.root_left > f.tip_left ? left : right, y, dark(8));
        }
        p.set(f.left_fin ? f.tip_left + 1 : f.tip_left, 63, plan::TAIL_LIGHT_RED);
    }

    // The antenna on the spine.
    p.set(160, 166, dark(10));
    p.fill_rect(159, 167, 160, 178, dark(10));
    // Three chips in the canopy sill where the view shows through.
    for (const auto& [x, y] : {std::pair{114, 236}, {119, 237}, {131, 239}}) {
        p.set(x, y, 0);
    }
    write_file(dir, "reartail.pcx", encode_pcx(p));
}

void write_cockpit_pictures(const std::string& dir)
{
    write_bitmaps(dir);
    write_cockpit(dir);
    write_frame_overlay(dir);
    write_rear_overlay(dir);
}

}   // namespace

DATAGEN_MODULE("cockpit_pictures", write_cockpit_pictures);
