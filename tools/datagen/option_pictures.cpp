// The in-flight menu (qzmenu15.pcx), the training, visual and sound option menus
// (qzmenu13.pcx, qzmenu11.pcx, qzmenu12.pcx), the options screen (menu6.pcx) and the ten
// calibration prompts (qzjoy1..5, qzped1..3, qzhat1, qzhat5).
//
// The four menus are shown over the flight under the flight's own palette, so they are drawn
// with the UI block 240..255 alone, which every palette holds alike; each is exactly as large
// as the rectangle the program copies. The options screen and the prompts share the front
// end's palette; a prompt is a panel in the middle of a full page of colour 0, through which
// the options screen stays in sight.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/menu_art.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

// --- the menus over the flight -------------------------------------------------------------

constexpr uint8_t FACE = plan::MENU_TROUGH;
constexpr uint8_t GROUND = plan::MENU_LIST_BOX;
constexpr uint8_t TITLE_BAND = plan::MENU_BACKGROUND;
constexpr uint8_t INK = plan::TEXT_WHITE;
constexpr uint8_t KEY_INK = plan::TEXT_YELLOW;
constexpr uint8_t NOTE_INK = plan::TEXT_SILVER;

int text_width(const std::string& text) { return static_cast<int>(text.size()) * 4 - 1; }

// Raised: lit top and right edges, shadowed left and bottom edges, as the program draws them.
void raised_edges(Picture& p, int x1, int y1, int x2, int y2) { menu_art::set_raised_bevel(p, x1, y1, x2, y2); }

// A menu picture of the rectangle 0..right x 0..bottom: a dark ground in a raised frame and a
// title band across the top.
Picture menu_ground(int right, int bottom, int title_bottom, const std::string& title, int title_scale)
{
    Picture p(right + 1, bottom + 1);
    menu_art::fill_menu_palette(p.palette);
    p.fill_rect(0, 0, right, bottom, GROUND);
    p.fill_rect(1, 1, right - 1, title_bottom, TITLE_BAND);
    p.fill_rect(1, title_bottom + 1, right - 1, title_bottom + 1, plan::MENU_BEVEL_DARK);
    raised_edges(p, 0, 0, right, bottom);
    const int width = text_width(title) * title_scale + (title_scale - 1);
    fonts::draw_text(p, (right + 1 - width) / 2, (title_bottom + 1 + 5 * title_scale) / 2, title, KEY_INK, title_scale);
    return p;
}

// A button: its face, its key on a dark cap at the left and its caption in the rest.
void button(Picture& p, int x1, int y1, int x2, int y2, const std::string& key, const std::string& caption)
{
    p.fill_rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, FACE);
    p.fill_rect(x1 + 2, y1 + 1, x2 - 2, y1 + 1, plan::MENU_BEVEL_LIGHT);
    const int baseline = (y1 + y2) / 2 + 2;
    const int cap_right = x1 + 4 + text_width(key) + 3;
    p.fill_rect(x1 + 3, baseline - 6, cap_right, baseline + 1, GROUND);
    fonts::draw_text(p, x1 + 5, baseline, key, KEY_INK);
    const int free_left = cap_right + 2;
    const int x = free_left + (x2 - 1 - free_left - text_width(caption)) / 2;
    fonts::draw_text(p, x, baseline, caption, INK);
    raised_edges(p, x1, y1, x2, y2);
}

// A check box: its 10 x 10 button with the inner square off, and its label to the right.
void check_box(Picture& p, int x1, int y1, const std::string& key, const std::string& label)
{
    p.fill_rect(x1 + 1, y1 + 1, x1 + 9, y1 + 9, GROUND);
    p.fill_rect(x1 + 3, y1 + 3, x1 + 7, y1 + 7, plan::MENU_BEVEL_DARK);
    raised_edges(p, x1, y1, x1 + 10, y1 + 10);
    fonts::draw_text(p, x1 + 15, y1 + 7, label, INK);
    fonts::draw_text(p, x1 + 15 + text_width(label) + 5, y1 + 7, key, KEY_INK);
}

// A value box in the menu background with a sunken frame; the program draws its strip.
void value_box(Picture& p, int minx, int maxx, int miny, int maxy)
{
    p.fill_rect(minx, miny, maxx, maxy, plan::MENU_BACKGROUND);
    menu_art::set_sunken_frame(p, minx, miny, maxx, maxy);
}

void write_in_flight_menu(const std::string& dir)
{
    Picture p = menu_ground(192, 127, 8, "FLIGHT MENU", 1);
    check_box(p, 14, 11, "I", "MISSILE CAMERA");
    button(p, 5, 27, 187, 45, "E", "SAVE FLIGHT AS PREVIOUS.REC");
    button(p, 5, 46, 187, 64, "W", "REPLAY THE FLIGHT");
    button(p, 5, 65, 63, 83, "V", "VISUAL");
    button(p, 64, 65, 128, 83, "T", "TRAINING");
    button(p, 129, 65, 187, 83, "S", "SOUND");
    button(p, 5, 84, 83, 102, "L", "END FLIGHT");
    button(p, 84, 84, 187, 102, "M", "ABORT, NO DEBRIEF");
    button(p, 5, 103, 187, 121, "B", "BACK TO THE FLIGHT");
    write_file(dir, "qzmenu15.pcx", encode_pcx(p));
}

void write_training_menu(const std::string& dir)
{
    Picture p = menu_ground(182, 199, 24, "TRAINING", 2);
    fonts::draw_text(p, 6, 34, "EASY PLAY", NOTE_INK);
    check_box(p, 14, 39, "B", "BEGINNER MODE");
    check_box(p, 29, 56, "N", "NO BLACKOUTS");
    check_box(p, 29, 73, "I", "NO DAMAGE");
    check_box(p, 29, 90, "U", "UNLIMITED STORES");
    check_box(p, 14, 107, "F", "FLIGHT INSTRUCTOR");
    check_box(p, 29, 124, "M", "HINT BAR");
    check_box(p, 29, 141, "D", "TEXT BOXES WAIT");
    button(p, 29, 158, 116, 168, "V", "VOICE VOLUME");
    value_box(p, 138, 167, 159, 167);
    button(p, 5, 176, 91, 194, "O", "OK");
    button(p, 92, 176, 177, 194, "C", "CANCEL");
    write_file(dir, "qzmenu13.pcx", encode_pcx(p));
}

void write_visual_menu(const std::string& dir)
{
    Picture p = menu_ground(178, 133, 24, "VISUAL", 2);
    button(p, 5, 28, 111, 43, "D", "SCENERY DETAIL");
    value_box(p, 113, 172, 29, 42);
    button(p, 5, 45, 111, 60, "S", "VIEW RANGE");
    value_box(p, 113, 172, 46, 59);
    button(p, 5, 62, 111, 77, "I", "AIRCRAFT DETAIL");
    value_box(p, 113, 172, 63, 75);
    check_box(p, 9, 82, "G", "GROUND SHADING");
    check_box(p, 9, 97, "A", "WAIT FOR RETRACE");
    button(p, 5, 113, 89, 128, "O", "OK");
    button(p, 90, 113, 173, 128, "C", "CANCEL");
    write_file(dir, "qzmenu11.pcx", encode_pcx(p));
}

void write_sound_menu(const std::string& dir)
{
    Picture p = menu_ground(149, 196, 24, "SOUND", 2);
    button(p, 5, 28, 107, 43, "M", "MUSIC VOLUME");
    value_box(p, 111, 141, 31, 40);
    button(p, 5, 44, 107, 59, "E", "EFFECTS VOLUME");
    value_box(p, 111, 141, 47, 56);
    button(p, 5, 60, 107, 75, "G", "ENGINE VOLUME");
    value_box(p, 111, 141, 63, 72);
    button(p, 5, 76, 107, 91, "V", "VOICE VOLUME");
    value_box(p, 111, 141, 79, 88);
    check_box(p, 8, 95, "D", "MOD MUSIC");
    check_box(p, 8, 109, "3", "STEREO");
    check_box(p, 22, 123, "R", "REVERSED");
    fonts::draw_text(p, 8, 145, "CHANGES ARE HEARD AT ONCE", NOTE_INK);
    button(p, 5, 152, 144, 171, "H", "NEXT SONG");
    button(p, 5, 172, 74, 191, "O", "OK");
    button(p, 75, 172, 144, 191, "C", "CANCEL");
    write_file(dir, "qzmenu12.pcx", encode_pcx(p));
}

// --- the options screen ----------------------------------------------------------------------

using menu_art::Canvas;
using menu_art::DIM_SILVER;
using menu_art::GOLD;
using menu_art::Rgb;
using menu_art::SHADOW;
using menu_art::SILVER;

struct Choice {
    int y1;
    const char* key;
    const char* caption;
};
// The nine device choices, one 10 x 10 light box each at x 151..161.
const Choice CHOICES[9] = {
    {37, "K", "KEYBOARD"},
    {52, "2", "2-BUTTON JOYSTICK"},
    {67, "4", "4-BUTTON JOYSTICK"},
    {82, "Y", "FLIGHT YOKE"},
    {97, "J", "JOYPAD"},
    {112, "F", "STICK WITH HAT"},
    {127, "W", "ALTERNATE KEYS"},
    {142, "H", "THROTTLE LEVER"},
    {157, "R", "RUDDER PEDALS"},
};

struct WideButton {
    int x1, y1, x2, y2;
    const char* caption;
    const char* key;
};
const WideButton SCREEN_BUTTONS[6] = {
    {142, 177, 314, 196, "CALIBRATE NOW", "L"},
    {142, 197, 198, 215, "VISUAL", ""},
    {199, 197, 257, 215, "TRAINING", ""},
    {258, 197, 314, 215, "SOUND", ""},
    {142, 216, 228, 234, "OK", "O"},
    {229, 216, 314, 234, "CANCEL", "C"},
};

void write_options_screen(const std::string& dir)
{
    Canvas canvas;
    menu_art::SceneStyle sky = menu_art::day_sky(11);
    sky.horizon_y = 132;
    sky.sun_x = 300;
    sky.sun_strength = 0.6;
    menu_art::paint_scene(canvas, 0, 0, 319, 239, sky);
    menu_art::AircraftView jet;
    jet.yaw = 205;
    jet.pitch = -6;
    jet.roll = -30;
    jet.cx = 250;
    jet.cy = 104;
    jet.scale = 2.2;
    menu_art::render_aircraft(canvas, dir, jet);
    menu_art::draw_panel(canvas, 0, 24, 168, 239, 0.7);
    menu_art::draw_panel(canvas, 138, 173, 319, 239, 0.7);
    menu_art::draw_title_bar(canvas, "OPTIONS");

    menu_art::draw_caption_shadowed(canvas, 8, 27, "CONTROLS", GOLD, SHADOW);
    for (const Choice& c : CHOICES) {
        const int baseline = c.y1 + 7;
        menu_art::draw_small_text(canvas, 8, baseline, c.key, GOLD);
        menu_art::draw_small_text(canvas, 20, baseline, c.caption, SILVER);
    }
    menu_art::draw_small_text(canvas, 8, 180, "A LIT LIGHT MARKS", DIM_SILVER);
    menu_art::draw_small_text(canvas, 8, 187, "EACH CHOICE. A NEW", DIM_SILVER);
    menu_art::draw_small_text(canvas, 8, 194, "STICK OR AXIS IS", DIM_SILVER);
    menu_art::draw_small_text(canvas, 8, 201, "CALIBRATED ON LEAVING.", DIM_SILVER);
    menu_art::draw_small_text(canvas, 8, 215, "OPTION MENUS:", DIM_SILVER);
    menu_art::draw_small_text(canvas, 8, 222, "V", GOLD);
    menu_art::draw_small_text(canvas, 16, 222, "VISUAL", SILVER);
    menu_art::draw_small_text(canvas, 48, 222, "T", GOLD);
    menu_art::draw_small_text(canvas, 56, 222, "TRAINING", SILVER);
    menu_art::draw_small_text(canvas, 96, 222, "S", GOLD);
    menu_art::draw_small_text(canvas, 104, 222, "SOUND", SILVER);
    for (const WideButton& b : SCREEN_BUTTONS) {
        menu_art::draw_button_face(canvas, b.x1, b.y1, b.x2, b.y2, b.caption, b.key);
    }

    Picture picture = menu_art::quantise(canvas, 0.8);
    for (const Choice& c : CHOICES) {
        // The light's recess, and the light itself dark until the program lights it.
        menu_art::set_rect(picture, 152, c.y1 + 1, 160, c.y1 + 9, plan::MENU_LIST_BOX);
        menu_art::set_rect(picture, 154, c.y1 + 3, 158, c.y1 + 7, plan::MENU_BEVEL_DARK);
        menu_art::set_raised_bevel(picture, 151, c.y1, 161, c.y1 + 10);
    }
    for (const WideButton& b : SCREEN_BUTTONS) {
        menu_art::set_raised_bevel(picture, b.x1, b.y1, b.x2, b.y2);
    }
    write_file(dir, "menu6.pcx", encode_pcx(picture));
}

// --- the calibration prompts -----------------------------------------------------------------

// The panel every prompt draws in; the rest of the page is colour 0.
constexpr int PANEL_X0 = 40, PANEL_Y0 = 46, PANEL_X1 = 279, PANEL_Y1 = 193;
const Rgb PANEL_INK{58, 60, 62};
const Rgb FRAME_INK{18, 20, 26};
const Rgb MARK{62, 50, 16};

void disc(Canvas& canvas, double cx, double cy, double r, Rgb c)
{
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double d = std::hypot(x - cx, y - cy);
            if (d <= r + 0.5) {
                canvas.blend(x, y, c, std::min(1.0, r + 0.5 - d));
            }
        }
    }
}

void thick_line(Canvas& canvas, double x0, double y0, double x1, double y1, double width, Rgb c)
{
    const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2) + 1;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        disc(canvas, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c);
    }
}

// An arrow from (x0, y0) to (x1, y1) with its head at the end.
void arrow(Canvas& canvas, double x0, double y0, double x1, double y1, Rgb c)
{
    thick_line(canvas, x0, y0, x1, y1, 2, c);
    const double a = std::atan2(y1 - y0, x1 - x0);
    for (double side : {-1.0, 1.0}) {
        thick_line(canvas, x1, y1, x1 - 7 * std::cos(a + side * 0.5), y1 - 7 * std::sin(a + side * 0.5), 2, c);
    }
}

struct PromptText {
    const char* heading;
    const char* line1;
    const char* line2;
};

// The panel with its heading, the two lines of what to do, how to answer, and the picture
// area at (80..239, 70..150) left to the caller.
Canvas prompt_panel(const PromptText& text)
{
    Canvas canvas;
    canvas.vertical_gradient(PANEL_X0, PANEL_Y0, PANEL_X1, PANEL_Y1, Rgb{8, 10, 18}, Rgb{2, 3, 7});
    menu_art::draw_metal_frame(canvas, PANEL_X0, PANEL_Y0, PANEL_X1, PANEL_Y1, 3);
    menu_art::draw_caption_shadowed(canvas, (320 - menu_art::caption_width(text.heading)) / 2, PANEL_Y0 + 5,
                                    text.heading, MARK, SHADOW);
    canvas.fill_rect(80, 68, 239, 152, Rgb{4, 6, 12});
    auto centred = [&canvas](int y, const std::string& line, Rgb ink) {
        menu_art::draw_small_text(canvas, (320 - (static_cast<int>(line.size()) * 4 - 1)) / 2, y, line, ink);
    };
    centred(162, text.line1, PANEL_INK);
    centred(170, text.line2, PANEL_INK);
    centred(181, "THEN PRESS JOYSTICK BUTTON 1 OR A KEY", MARK);
    centred(189, "ESC: LEAVE THIS CONTROL AS IT WAS", DIM_SILVER);
    return canvas;
}

// The panel as a full page of colour 0 around it.
void write_prompt(const std::string& dir, const char* file, const Canvas& canvas)
{
    const Picture art = menu_art::quantise(canvas, 0.6);
    Picture picture(320, 240);
    menu_art::fill_menu_palette(picture.palette);
    for (int y = PANEL_Y0 - 3; y <= PANEL_Y1 + 3; ++y) {
        for (int x = PANEL_X0 - 3; x <= PANEL_X1 + 3; ++x) {
            picture.set(x, y, art.get(x, y));
        }
    }
    write_file(dir, file, encode_pcx(picture));
}

// The stick seen from above in its square gate, the knob at (kx, ky) of -1..1 (x right, y
// away from the player).
void draw_stick_gate(Canvas& canvas, double kx, double ky)
{
    const double cx = 160, cy = 110, half = 34;
    canvas.fill_rect(static_cast<int>(cx - half), static_cast<int>(cy - half), static_cast<int>(cx + half),
                     static_cast<int>(cy + half), Rgb{10, 12, 18});
    for (int i = 0; i <= 2 * half; ++i) {
        for (double side : {-half, half}) {
            canvas.set(static_cast<int>(cx - half + i), static_cast<int>(cy + side), FRAME_INK);
            canvas.set(static_cast<int>(cx + side), static_cast<int>(cy - half + i), FRAME_INK);
        }
    }
    const double x = cx + kx * (half - 8), y = cy - ky * (half - 8);
    thick_line(canvas, cx, cy, x, y, 5, Rgb{20, 22, 26});
    disc(canvas, cx, cy, 5, Rgb{14, 16, 20});
    disc(canvas, x, y, 8, Rgb{30, 32, 36});
    disc(canvas, x - 2, y - 2, 4, Rgb{50, 52, 56});
    if (kx != 0 || ky != 0) {
        arrow(canvas, cx + kx * 10, cy - ky * 10, cx + kx * (half + 12), cy - ky * (half + 12), MARK);
    }
    menu_art::draw_small_text(canvas, 150, 73, "AWAY", DIM_SILVER);
    menu_art::draw_small_text(canvas, 150, 151, "BACK", DIM_SILVER);
}

// Two pedals seen from above, the one pushed drawn forward.
void draw_pedals(Canvas& canvas, int pushed)   // -1 left, 1 right, 0 none
{
    for (int side : {-1, 1}) {
        const int x = 160 + side * 30;
        const int y = 112 - (side == pushed ? 18 : 0);
        canvas.vertical_gradient(x - 12, y - 20, x + 12, y + 20, Rgb{36, 38, 42}, Rgb{16, 18, 22});
        for (int r = y - 16; r <= y + 16; r += 6) {
            canvas.fill_rect(x - 9, r, x + 9, r + 1, Rgb{10, 11, 14});
        }
        if (side == pushed) {
            arrow(canvas, x, y + 34, x, y + 24, MARK);
        }
    }
}

// A throttle lever in its slot, at t of 0 (back) .. 1 (forward).
void draw_throttle(Canvas& canvas, double t)
{
    canvas.fill_rect(156, 74, 164, 146, Rgb{10, 12, 18});
    const int y = static_cast<int>(140 - t * 60);
    canvas.vertical_gradient(140, y - 8, 180, y + 8, Rgb{44, 46, 50}, Rgb{20, 22, 26});
    menu_art::draw_small_text(canvas, 186, 82, "FULL", DIM_SILVER);
    menu_art::draw_small_text(canvas, 186, 144, "IDLE", DIM_SILVER);
    arrow(canvas, 130, y + (t > 0.5 ? 20 : -20), 130, y, MARK);
}

// The hat switch on the top of the stick, pressed up or left at rest.
void draw_hat(Canvas& canvas, bool up)
{
    disc(canvas, 160, 112, 26, Rgb{22, 24, 28});
    disc(canvas, 160, 112 - (up ? 6 : 0), 12, Rgb{40, 42, 46});
    for (int k = 0; k < 4; ++k) {
        const double a = k * 3.14159265 / 2;
        disc(canvas, 160 + 18 * std::sin(a), 112 - 18 * std::cos(a), 2.5, Rgb{14, 15, 18});
    }
    if (up) {
        arrow(canvas, 160, 74, 160, 90, MARK);
    }
}

void write_prompts(const std::string& dir)
{
    struct StickPrompt {
        const char* file;
        double kx, ky;
        PromptText text;
    };
    const StickPrompt sticks[3] = {
        {"qzjoy1.pcx", -1, 1, {"JOYSTICK", "PUSH THE STICK AWAY FROM YOU", "AND FULLY TO THE LEFT"}},
        {"qzjoy2.pcx", 1, -1, {"JOYSTICK", "PULL THE STICK TOWARD YOU", "AND FULLY TO THE RIGHT"}},
        {"qzjoy3.pcx", 0, 0, {"JOYSTICK", "LET THE STICK GO", "TO ITS CENTRE"}},
    };
    for (const StickPrompt& s : sticks) {
        Canvas canvas = prompt_panel(s.text);
        draw_stick_gate(canvas, s.kx, s.ky);
        write_prompt(dir, s.file, canvas);
    }
    struct PedalPrompt {
        const char* file;
        int pushed;
        PromptText text;
    };
    const PedalPrompt pedals[3] = {
        {"qzped1.pcx", -1, {"RUDDER PEDALS", "PUSH THE LEFT PEDAL", "ALL THE WAY FORWARD"}},
        {"qzped2.pcx", 1, {"RUDDER PEDALS", "PUSH THE RIGHT PEDAL", "ALL THE WAY FORWARD"}},
        {"qzped3.pcx", 0, {"RUDDER PEDALS", "LET BOTH PEDALS", "COME TO THE CENTRE"}},
    };
    for (const PedalPrompt& p : pedals) {
        Canvas canvas = prompt_panel(p.text);
        draw_pedals(canvas, p.pushed);
        write_prompt(dir, p.file, canvas);
    }
    {
        Canvas canvas = prompt_panel({"THROTTLE LEVER", "PULL THE THROTTLE", "BACK TO IDLE"});
        draw_throttle(canvas, 0);
        write_prompt(dir, "qzjoy5.pcx", canvas);
    }
    {
        Canvas canvas = prompt_panel({"THROTTLE LEVER", "PUSH THE THROTTLE", "FULLY FORWARD"});
        draw_throttle(canvas, 1);
        write_prompt(dir, "qzjoy4.pcx", canvas);
    }
    {
        Canvas canvas = prompt_panel({"HAT SWITCH", "HOLD THE HAT SWITCH", "UP"});
        draw_hat(canvas, true);
        write_prompt(dir, "qzhat1.pcx", canvas);
    }
    {
        Canvas canvas = prompt_panel({"HAT SWITCH", "LET THE HAT SWITCH", "COME TO THE CENTRE"});
        draw_hat(canvas, false);
        write_prompt(dir, "qzhat5.pcx", canvas);
    }
}

void write_option_pictures(const std::string& dir)
{
    write_in_flight_menu(dir);
    write_training_menu(dir);
    write_visual_menu(dir);
    write_sound_menu(dir);
    write_options_screen(dir);
    write_prompts(dir);
}

}   // namespace

DATAGEN_MODULE("option_pictures", write_option_pictures);
