/*
 * Runs an interactive show of the platform kit. It builds a 256-entry palette, draws three pages
 * (drawing operations, a picture saved to and read back from a PCX file, every palette entry),
 * then loops once per page flip. The loop tours the pages for 60 frames each, fades the palette
 * out and in, and then lets keys 1 to 3 pick a page and F start another fade. Each frame it drains
 * keystrokes, paints with the left mouse button on page 0 and redraws the key, mouse and joystick
 * readout at the bottom of page 0. Monitor carries the state between frames, and demo_palette is
 * the full-strength palette that set_faded_palette scales.
 */
#include "tools/platform_demo/platform_demo.h"

#include <cstdio>
#include <cstring>

#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/kit.h"

namespace {

// The picture is drawn and saved only when this file is missing, so a file left by an earlier run
// is shown as it is.
constexpr const char* DEMO_PICTURE = "demo.pcx";

// Frames of the opening tour (60 a second).
constexpr int TOUR_PAGE_FRAMES = 60;
// Used both as the length of each half of the fade and as the divisor of the palette levels.
constexpr int FADE_FRAMES = 32;

// Colours of the demo palette.
enum DemoColour : int {
    // Values 0 to 15 index the first sixteen palette entries, in the order of build_palette's
    // basic table.
    BLACK,
    DARK_BLUE,
    GREEN,
    CYAN,
    RED,
    MAGENTA,
    BROWN,
    LIGHT_GREY,
    DARK_GREY,
    LIGHT_BLUE,
    LIGHT_GREEN,
    LIGHT_CYAN,
    LIGHT_RED,
    PINK,
    YELLOW,
    WHITE
};
// The ramps start at these indices: grey, fire and sky take 64 entries each (16-79, 80-143,
// 144-207) and grass takes 48 (208-255), so with the basic sixteen they fill all 256 entries.
constexpr int GREY_RAMP = 16, FIRE_RAMP = 80, SKY_RAMP = 144, GRASS_RAMP = 208;

// 256 RGB triples with components 0 to 63; every ramp below stays within that range.
uint8_t demo_palette[768];

void build_palette()
{
    static const uint8_t basic[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (int i = 0; i < 16; ++i) {
        std::memcpy(demo_palette + 3 * i, basic[i], 3);
    }
    // At i = 63 the sky entry is (21, 57, 63): 63/3 = 21, 10 + 189/4 = 57, 24 + 39 = 63; the fire
    // entry is (63, 63, 15).
    for (int i = 0; i < 64; ++i) {
        uint8_t* grey = demo_palette + 3 * (GREY_RAMP + i);
        grey[0] = grey[1] = grey[2] = static_cast<uint8_t>(i);
        uint8_t* fire = demo_palette + 3 * (FIRE_RAMP + i);
        fire[0] = 63;
        fire[1] = static_cast<uint8_t>(i);
        fire[2] = static_cast<uint8_t>(i / 4);
        uint8_t* sky = demo_palette + 3 * (SKY_RAMP + i);
        sky[0] = static_cast<uint8_t>(i / 3);
        sky[1] = static_cast<uint8_t>(10 + i * 3 / 4);
        sky[2] = static_cast<uint8_t>(24 + i * 39 / 63);
    }
    // The last grass entry, i = 47, is (11, 63, 7), so green also tops out at 63.
    for (int i = 0; i < 48; ++i) {
        uint8_t* grass = demo_palette + 3 * (GRASS_RAMP + i);
        grass[0] = static_cast<uint8_t>(i / 4);
        grass[1] = static_cast<uint8_t>(16 + i);
        grass[2] = static_cast<uint8_t>(i / 6);
    }
}

// --- a 3 x 5 pixel font for the labels, drawn twice its size --------------------------------

const char* glyph(char c)
{
    // Each glyph is 15 characters, five rows of three read from the top, with '1' a lit pixel.
    static const char* const digits[10] = {
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001010010010", "111101111101111", "111101111001111",
    };
    static const char* const letters[26] = {
        "010101111101101", "110101110101110", "011100100100011", "110101101101110", "111100110100111",
        "111100110100100", "011100101101011", "101101111101101", "111010010010111", "001001001101010",
        "101101110101101", "100100100100111", "101111111101101", "110101101101101", "010101101101010",
        "110101110100100", "010101101110011", "110101110101101", "011100010001110", "111010010010010",
        "101101101101111", "101101101101010", "101101111111101", "101101010101101", "101101010010010",
        "111001010100111",
    };
    // Lower-case letters and any character not listed fall through to the blank glyph, so labels
    // are written in upper case.
    if (c >= '0' && c <= '9') {
        return digits[c - '0'];
    }
    if (c >= 'A' && c <= 'Z') {
        return letters[c - 'A'];
    }
    if (c == '-') {
        return "000000111000000";
    }
    if (c == ':') {
        return "000010000010000";
    }
    return "000000000000000";
}

// Text with its top-left corner at (x, y); 8 pixels a character.
void draw_text(int x, int y, const char* text, int colour)
{
    set_color(colour);
    for (; *text != '\0'; ++text, x += 8) {
        const char* g = glyph(*text);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (g[r * 3 + c] == '1') {
                    // Each font pixel becomes a 2 by 2 block, so a glyph is 6 by 10 pixels and
                    // leaves a 2-pixel gap in its 8-pixel step; the arguments run left, right,
                    // top, bottom.
                    draw_filled_rect(x + 2 * c, x + 2 * c + 1, y + 2 * r, y + 2 * r + 1);
                }
            }
        }
    }
}

// --- the three pages ------------------------------------------------------------------------

// Page 0: the kit's drawing operations.
void draw_kit_page()
{
    set_active_page(0);
    set_color(DARK_BLUE);
    draw_filled_rect(0, 319, 0, 239);
    draw_text(4, 4, "QZ PLATFORM - PAGE 0: DRAWING", WHITE);

    // A fan of lines, and lines running far off the screen both ways.
    for (int i = 0; i <= 16; ++i) {
        // Seventeen lines shaded through FIRE_RAMP + 0 to FIRE_RAMP + 48 in steps of 3.
        set_color(FIRE_RAMP + i * 3);
        move_to(10, 100);
        line_to(90, 20 + i * 5);
    }
    set_color(YELLOW);
    // End points far outside the 320 by 240 page exercise the kit's handling of off-page lines.
    move_to(-9999, -9999);
    line_to(9999, 9999);
    set_color(LIGHT_CYAN);
    move_to(-9999, 9000);
    line_relative(19998, -18000);

    // Dashed lines.
    set_color(WHITE);
    move_to(100, 24);
    draw_dashed_line_to(200, 24, 0x3333);
    move_to(100, 30);
    draw_dashed_line_relative(100, 20, 0x0F0F);

    // Filled rectangles and an outline.
    set_color(RED);
    draw_filled_rect(210, 250, 20, 45);
    set_color(GREEN);
    // This rectangle runs to x = 400, past the right edge at 319, hence the clipped call.
    draw_filled_rect_clipped(240, 400, 35, 60);
    set_color(YELLOW);
    draw_box(205, 255, 15, 50);

    // Polygons: a filled hexagon with its outline, a triangle running off the left edge.
    static const int hexagon[12] = {130, 70, 160, 60, 190, 70, 190, 100, 160, 110, 130, 100};
    set_color(SKY_RAMP + 40);
    // Vertices are given as x, y pairs, and the last argument is the vertex count.
    draw_filled_polygon(hexagon, nullptr, 6);
    set_color(WHITE);
    draw_polygon_outline(hexagon, 6);
    static const int triangle[6] = {-40, 120, 60, 140, 0, 190};
    set_color(MAGENTA);
    draw_filled_polygon(triangle, nullptr, 3);

    // Circles, one partly off the screen.
    set_color(LIGHT_RED);
    move_to(230, 95);
    // Circles are centred on the current point set by move_to; the outline of radius 26 rings the
    // filled disc of radius 20.
    draw_filled_circle(20);
    set_color(WHITE);
    draw_circle(26);
    set_color(LIGHT_GREEN);
    move_to(315, 150);
    draw_filled_circle(17);

    // Images clipped to a window: colour 0 shows the page through.
    uint8_t image[24 * 32];   // 32 wide, 24 high, bottom row first
    // A 12-pixel-radius disc: corners beyond it (d2 > 144) are colour 0, a yellow ring lies
    // between radii 8 and 12, and the core is shaded by row, e.g. the centre (c = 16, r = 12)
    // gives FIRE_RAMP + 32.
    for (int r = 0; r < 24; ++r) {
        for (int c = 0; c < 32; ++c) {
            int dx = c - 16, dy = r - 12;
            int d2 = dx * dx + dy * dy;
            image[r * 32 + c] = d2 > 144 ? 0 : static_cast<uint8_t>(d2 > 64 ? YELLOW : FIRE_RAMP + 20 + r);
        }
    }
    set_color(DARK_GREY);
    draw_filled_rect(80, 190, 130, 190);
    set_color(LIGHT_GREY);
    draw_box(79, 191, 129, 191);
    set_transparent_color(0, 1);
    set_transparency_mask(1);
    // The clip window matches the grey rectangle, and the places below put images across each of
    // its edges.
    set_clip_rect(80, 190, 130, 190);
    const int places[5][2] = {{64, 150}, {120, 142}, {170, 200}, {100, 205}, {135, 175}};
    for (const auto& p : places) {
        move_to(p[0], p[1]);
        draw_clipped_image(image, 32, 24);
    }
    // The clip goes back to the whole page so that later drawing is not cut to the window.
    set_clip_rect(0, 319, 0, 239);
    move_to(200, 190);
    draw_image(image, 32, 24);
    move_to(240, 190);
    draw_image_transparent(image, 32, 24);
}

// Page 1: a picture drawn, saved as PCX once, and shown from the file.
void draw_picture_page()
{
    set_active_page(1);
    // Both branches end with show_pcx_file, so the page always shows what was read back from the
    // file; the page is cleared to black after saving so that any failed read is plain to see.
    if (!dos_file_exists(DEMO_PICTURE)) {
        for (int y = 0; y < 150; ++y) {
            // Rows 0 to 149 map to sky shades 0 to 63; row 149 gives 149 * 63 / 149 = 63.
            set_color(SKY_RAMP + y * 63 / 149);
            draw_filled_rect(0, 319, y, y);
        }
        set_color(FIRE_RAMP + 50);
        move_to(240, 60);
        draw_filled_circle(22);
        static const int mountains[8] = {0, 150, 70, 80, 130, 150, 0, 150};
        set_color(GREY_RAMP + 30);
        draw_filled_polygon(mountains, nullptr, 3);
        static const int peak[6] = {100, 150, 190, 60, 290, 150};
        set_color(GREY_RAMP + 40);
        draw_filled_polygon(peak, nullptr, 3);
        for (int y = 150; y < 240; ++y) {
            // Rows 150 to 239 map to grass shades 0 to 47; row 239 gives 89 * 47 / 89 = 47.
            set_color(GRASS_RAMP + (y - 150) * 47 / 89);
            draw_filled_rect(0, 319, y, y);
        }
        // A runway in perspective.
        set_color(DARK_GREY);
        static const int runway[8] = {150, 150, 170, 150, 250, 239, 70, 239};
        draw_filled_polygon(runway, nullptr, 4);
        set_color(WHITE);
        for (int k = 0; k < 6; ++k) {
            // Centre-line dashes 7 pixels long, every 15 pixels, from row 155 to row 237.
            int y0 = 155 + k * 15;
            move_to(160, y0);
            line_to(160, y0 + 7);
        }
        draw_text(4, 4, "PAGE 1: DEMO.PCX", WHITE);
        if (save_pcx_file(0, 319, 0, 239, DEMO_PICTURE) != 0) {
            std::fprintf(stderr, "qz: cannot write %s\n", DEMO_PICTURE);
        }
        set_color(BLACK);
        draw_filled_rect(0, 319, 0, 239);
    }
    int shown = show_pcx_file(DEMO_PICTURE, 0);
    if (shown != 0) {
        std::fprintf(stderr, "qz: cannot show %s (%d)\n", DEMO_PICTURE, shown);
    }
}

// Page 2: every palette entry.
void draw_palette_page()
{
    set_active_page(2);
    set_color(BLACK);
    draw_filled_rect(0, 319, 0, 239);
    draw_text(4, 4, "PAGE 2: PALETTE", WHITE);
    for (int i = 0; i < 256; ++i) {
        // A 16 by 16 grid of 16 by 11 swatches; the last one spans x 286-301 and y 219-229, inside
        // the page and below the title.
        int x = 16 + (i % 16) * 18, y = 24 + (i / 16) * 13;
        set_color(i);
        draw_filled_rect(x, x + 15, y, y + 10);
    }
}

// --- the input monitor on page 0 -----------------------------------------------------------

char hex_digit(int v) { return "0123456789ABCDEF"[v & 15]; }

// Writes only the low byte as two upper-case hex digits, e.g. 0x1C5 gives "C5".
void format_hex(char* out, int v)
{
    out[0] = hex_digit(v >> 4);
    out[1] = hex_digit(v);
    out[2] = '\0';
}

void format_decimal(char* out, int size, int v) { std::snprintf(out, static_cast<size_t>(size), "%d", v); }

// Keeps the readout between frames; held is the previous frame's copy of the key table, used to
// spot keys that have just gone down, and paint_colour cycles through the fire ramp.
struct Monitor {
    int last_scancode = 0;
    int last_character = 0;
    uint8_t held[128] = {};
    int paint_colour = FIRE_RAMP;
};

// Clears rows 204 to 239 each frame before redrawing; paint stops at row 200 so strokes never
// reach this strip.
void draw_monitor(Monitor& m)
{
    set_active_page(0);
    set_color(BLACK);
    draw_filled_rect(0, 319, 204, 239);
    char text[48], number[16];

    std::snprintf(text, sizeof text, "KEY ");
    format_hex(number, m.last_scancode);
    // Each strncat is limited to the space left in the 48-byte buffer, terminator included.
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    std::strncat(text, " CHR ", sizeof text - std::strlen(text) - 1);
    format_hex(number, m.last_character);
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    draw_text(4, 208, text, WHITE);
    // Entry 0: the state of the most recent key event.
    set_color(key_down_table.peek(0) != 0 ? LIGHT_GREEN : DARK_GREY);
    draw_filled_rect(120, 131, 208, 217);

    int mx, my, buttons;
    get_mouse_state(&mx, &my, &buttons);
    std::snprintf(text, sizeof text, "MOUSE ");
    format_decimal(number, sizeof number, mx);
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    std::strncat(text, " ", sizeof text - std::strlen(text) - 1);
    format_decimal(number, sizeof number, my);
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    std::strncat(text, " B", sizeof text - std::strlen(text) - 1);
    format_decimal(number, sizeof number, buttons);
    std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    draw_text(140, 208, text, LIGHT_CYAN);

    std::snprintf(text, sizeof text, "JOY1 ");
    int jx = read_joystick_x(1), jy = read_joystick_y(1);
    // Both axes reading negative is taken as no stick on port 1.
    if (jx < 0 && jy < 0) {
        std::strncat(text, "NONE", sizeof text - std::strlen(text) - 1);
    } else {
        format_decimal(number, sizeof number, jx);
        std::strncat(text, number, sizeof text - std::strlen(text) - 1);
        std::strncat(text, " ", sizeof text - std::strlen(text) - 1);
        format_decimal(number, sizeof number, jy);
        std::strncat(text, number, sizeof text - std::strlen(text) - 1);
        std::strncat(text, " B", sizeof text - std::strlen(text) - 1);
        format_decimal(number, sizeof number, read_joystick_buttons(1));
        std::strncat(text, number, sizeof text - std::strlen(text) - 1);
    }
    draw_text(4, 224, text, YELLOW);
    draw_text(168, 224, "1 2 3 F ESC", LIGHT_GREY);
}

// Follows the keys: every keystroke (so a quick tap between two frames is seen too) and
// the keys held now, Shift, Ctrl and Alt included. Answers true for Esc.
bool read_keys(Monitor& m)
{
    bool escape = false;
    Keystroke k;
    // Drains the whole keystroke queue, printing each scan code to stdout; scan code 0x01 is Esc.
    while (input_pop_keystroke(&k)) {
        m.last_scancode = k.scancode;
        m.last_character = k.character;
        std::printf("scan code 0x%02X\n", k.scancode);
        escape = escape || k.scancode == 0x01;
    }
    // A key that is down now but was not down last frame becomes the shown scan code, even when it
    // queued no keystroke.
    for (int sc = 1; sc < 128; ++sc) {
        uint8_t down = key_down_table[sc];
        if (down != 0 && m.held[sc] == 0) {
            m.last_scancode = sc;
        }
        m.held[sc] = down;
    }
    return escape || m.held[0x01] != 0;
}

// Paints on page 0 where the left button is held.
void paint(Monitor& m)
{
    int x, y, buttons;
    get_mouse_state(&x, &y, &buttons);
    // Only the left button (bit 0) paints, and only above row 200.
    if ((buttons & 1) != 0 && y < 200) {
        set_active_page(0);
        set_color(m.paint_colour);
        move_to(x, y);
        draw_filled_circle(2);
        // Wraps from FIRE_RAMP + 63 back to FIRE_RAMP, one step per painted frame.
        m.paint_colour = m.paint_colour >= FIRE_RAMP + 63 ? FIRE_RAMP : m.paint_colour + 1;
    }
}

void set_faded_palette(int level)
{
    uint8_t faded[768];
    for (int i = 0; i < 768; ++i) {
        // Level 32 gives the full palette and level 0 black; at level 16 a component of 63 becomes
        // 31.
        faded[i] = static_cast<uint8_t>(demo_palette[i] * level / FADE_FRAMES);
    }
    set_dac_range(0, 256, faded);
}

}   // namespace

void run_platform_demo()
{
    init_graphics_kit();
    set_keyboard_handler(1);
    set_video_mode(22);
    // A return of -1 keeps the mouse cursor hidden below.
    int mouse = init_mouse();
    move_mouse_cursor(160, 120);
    build_palette();
    set_dac_range(0, 256, demo_palette);

    draw_kit_page();
    draw_picture_page();
    // Loaded again after the picture page, so the colours follow demo_palette whatever reading the
    // PCX file did to the DAC.
    set_dac_range(0, 256, demo_palette);
    draw_palette_page();
    if (mouse != -1) {
        show_mouse_cursor(1);
    }

    Monitor monitor;
    int page = 0;
    int fade_frame = -1;   // counts up through the fade out and back in
    for (int frame = 0;; ++frame) {
        // The opening tour: each page in turn, then the palette fade.
        if (frame < 3 * TOUR_PAGE_FRAMES) {
            page = frame / TOUR_PAGE_FRAMES;
        } else if (frame == 3 * TOUR_PAGE_FRAMES) {
            fade_frame = 0;
        }

        if (read_keys(monitor)) {
            break;
        }
        // Scan codes 0x02 to 0x04 are the keys 1 to 3 and 0x21 is F; F is ignored while a fade is
        // running.
        if (frame >= 3 * TOUR_PAGE_FRAMES) {
            if (key_down_table[0x02] != 0) page = 0;
            if (key_down_table[0x03] != 0) page = 1;
            if (key_down_table[0x04] != 0) page = 2;
            if (key_down_table[0x21] != 0 && fade_frame < 0) fade_frame = 0;
        }
        if (fade_frame >= 0) {
            page = 2;
            // Fade frames 0 to 31 give levels 31 down to 0 and frames 32 to 63 give levels 1 up to
            // 32, so the palette ends at full strength when page 0 returns.
            int level = fade_frame < FADE_FRAMES ? FADE_FRAMES - 1 - fade_frame : fade_frame - FADE_FRAMES + 1;
            set_faded_palette(level);
            if (++fade_frame == 2 * FADE_FRAMES) {
                fade_frame = -1;
                page = 0;
            }
        }
        paint(monitor);
        draw_monitor(monitor);
        set_visual_page(page);   // shows the page and waits for the retrace: 60 frames a second
    }
    // Hides the cursor and releases the mouse and keyboard handlers before returning; the caller
    // then sets mode 3.
    show_mouse_cursor(0);
    remove_mouse_handler();
    set_keyboard_handler(0);
}
