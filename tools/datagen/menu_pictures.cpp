// The main menu (menu0.pcx), the information screen (menu8.pcx), the two mission lists
// (menu1.pcx, menu2.pcx) and the create-mission and free-flight screens (menu3.pcx,
// menu4.pcx). Every button sits on the rectangle the program tests, its edges carrying the
// raised bevel the program redraws; the areas the program paints over hold its colours.
#include <string>
#include <utility>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/menu_art.h"
#include "tools/datagen/menu_strips.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;
using namespace datagen::menu_art;

// Builds the main menu. Everything is painted on the full-colour canvas first, because
// picture_with_buttons quantises it. Anything drawn on the canvas after that call would never
// reach menu0.pcx.
void write_main_menu(const std::string& dir)
{
    Canvas canvas;
    paint_scene(canvas, 0, 0, 319, 239, dusk_sky());
    AircraftView jet{.yaw = 110, .pitch = 8, .roll = 45, .cx = 238, .cy = 102, .scale = 3.1, .afterburner = true};
    render_aircraft(canvas, dir, jet);
    // The panel covers columns 0..158, so the 149-pixel-wide buttons at x 5..153 keep a 5-pixel
    // margin on each side. It starts at row 24, just under the title bar's rows 0..23.
    draw_panel(canvas, 0, 24, 158, 239);
    draw_title_bar(canvas, "MAIN MENU");

    // Each button is 16 rows tall (28..43) and the next one starts 17 rows lower, so one row of
    // panel shows between buttons. The nine buttons end at row 179, which leaves room for the hint
    // line at 194.
    const std::vector<MenuPictureButton> buttons = {
        {5, 28, 153, 43, "TRAINING", "T"},        {5, 45, 153, 60, "COMBAT", "C"},
        {5, 62, 153, 77, "CREATE MISSION", "M"},  {5, 79, 153, 94, "FREE FLIGHT", "F"},
        {5, 96, 153, 111, "REPLAY", "R"},         {5, 113, 153, 128, "OPTIONS", "N"},
        {5, 130, 153, 145, "PILOT RECORDS", "H"}, {5, 147, 153, 162, "INFORMATION", "E"},
        {5, 164, 153, 179, "EXIT", "X"},
    };
    draw_small_text(canvas, 8, 194, "CLICK A BUTTON OR PRESS ITS KEY", DIM_SILVER);
    draw_caption_shadowed(canvas, 178, 222, "F/A-18 STRIKE FIGHTER", SILVER, SHADOW);

    Picture picture = picture_with_buttons(canvas, buttons);
    write_file(dir, "menu0.pcx", encode_pcx(picture));
}

// Key and meaning in two aligned small-text columns.
int draw_key_table(Canvas& canvas, int x, int y, int meaning_x,
                   const std::vector<std::pair<std::string, std::string>>& rows)
{
    // The rows step 7 pixels, the same pitch as draw_lines. The returned y is the baseline one row
    // below the last pair, and an empty list returns y unchanged.
    for (const auto& [key, meaning] : rows) {
        draw_small_text(canvas, x, y, key, Rgb{63, 52, 20});
        draw_small_text(canvas, meaning_x, y, meaning, SILVER);
        y += 7;
    }
    return y;
}

void write_info_screen(const std::string& dir)
{
    Canvas canvas;
    // Dusk settings turned into night: darker zenith and horizon, no sun glow, and the horizon
    // pushed down to row 200 so that mostly sky shows behind the text.
    SceneStyle night = dusk_sky();
    night.zenith = {1, 2, 8};
    night.horizon = {12, 14, 24};
    night.sun_strength = 0;
    night.horizon_y = 200;
    paint_scene(canvas, 0, 0, 319, 239, night);
    draw_panel(canvas, 3, 26, 316, 236, 0.72);
    draw_title_bar(canvas, "INFORMATION");

    draw_caption_shadowed(canvas, 9, 31, "ABOUT QZ", GOLD, SHADOW);
    // draw_lines answers the next line's y, so five lines from 46 give y = 46 + 5 * 7 = 81. Each
    // later block is placed relative to this.
    int y = draw_lines(canvas, 9, 46,
                       {"QZ IS A COMBAT FLIGHT SIMULATOR. YOU FLY AN F/A-18 WITH TWO WINGMEN",
                        "AGAINST MIG-29 FIGHTERS, SAM SITES AND GROUND TARGETS, OVER A WORLD",
                        "OF MOUNTAINS, RIVERS, TOWNS AND AIRBASES. LEARN TO FLY IN EIGHT",
                        "LESSONS WITH A SPOKEN INSTRUCTOR, FLY THE COMBAT MISSIONS, CREATE A",
                        "MISSION OF YOUR OWN OR TAKE A FREE FLIGHT. EVERY FLIGHT IS RECORDED."},
                       SILVER);

    draw_caption_shadowed(canvas, 9, y + 2, "FLIGHT KEYS", GOLD, SHADOW);
    // With y = 81, the caption sits at 83 and the key rows start at 98.
    const int keys_y = y + 17;
    // Meanings sit 48 pixels right of their keys in both columns (9/57 and 165/213), so the keys
    // must stay narrow enough to end before that.
    draw_key_table(canvas, 9, keys_y, 57,
                   {{"ARROWS", "STICK (OR JOYSTICK)"},
                    {"Z  X", "RUDDER"},
                    {"` 1..9 0", "THROTTLE IDLE..100%"},
                    {"KEYPAD *", "AFTERBURNER"},
                    {"G  F  K", "GEAR, FLAPS, BRAKE"},
                    {"SPACE", "FIRE"},
                    {"]  [", "AIR / GROUND WEAPON"},
                    {"ENTER ; '", "DESIGNATE TARGET"},
                    {"INS  DEL", "FLARE, CHAFF"},
                    {"J", "JETTISON STORES"},
                    {"W", "NEXT WAYPOINT"},
                    {"SHIFT+E", "EJECT"}});
    draw_key_table(canvas, 165, keys_y, 213,
                   {{", .", "DISPLAY PAGES"},
                    {"R  /", "RADAR RANGE, ILS"},
                    {"F1  F2", "COCKPIT, REAR VIEW"},
                    {"F3  F4", "LEFT, RIGHT VIEW"},
                    {"F5  F6", "TOWER, ORBIT"},
                    {"F7  F8", "TARGET VIEWS"},
                    {"F9..F12", "CHASE AND OUTSIDE"},
                    {"BACKSPACE", "PANEL ON / OFF"},
                    {"ESC", "FLIGHT MENU"},
                    {"ALT+V S T", "OPTION MENUS"},
                    {"P  T", "PAUSE, FAST TIME"},
                    {"CTRL+C", "ABORT THE FLIGHT"}});
    // The fixed 12 * 7 matches the twelve rows of each table, so adding a row to either table
    // means changing this count. Here y = 98 + 84 + 4 = 186.
    y = keys_y + 12 * 7 + 4;
    draw_caption_shadowed(canvas, 9, y, "CREDITS", GOLD, SHADOW);
    draw_lines(canvas, 9, y + 15,
               {"WRITTEN BY THE QZ PROJECT. EVERY PICTURE, SOUND, SONG AND MISSION",
                "IS ITS OWN, MADE BY ITS DATA GENERATOR."},
               SILVER);
    draw_small_text(canvas, 222, 231, "PRESS ANY KEY", DIM_SILVER);
    // This screen has no buttons or boxes, so the quantised art is written as it is, with no
    // UI-block indices set.
    write_file(dir, "menu8.pcx", encode_pcx(quantise(canvas, 0.8)));
}

// An arrow head in a small button's face, pointing up or down.
void draw_arrow(Canvas& canvas, int cx, int cy, bool up, Rgb ink)
{
    // The arrow is four rows growing from 1 to 7 pixels wide, and both directions cover rows
    // cy-2..cy+1. For cx 190, cy 33 pointing up, row 31 holds x 190 only and row 34 spans x
    // 187..193. Pointing down, the widest row is at the top.
    for (int row = 0; row < 4; ++row) {
        const int y = up ? cy - 2 + row : cy + 1 - row;
        canvas.fill_rect(cx - row, y, cx + row, y, ink);
    }
}

void write_mission_list(const std::string& dir, const char* file, const char* heading, bool combat)
{
    Canvas canvas;
    // Combat uses the dusk sky. Training uses day sky seed 3 with the horizon lowered to 214, so
    // the grounded jet stands near the bottom.
    SceneStyle sky = combat ? dusk_sky() : day_sky(3);
    if (!combat) {
        sky.horizon_y = 214;
    }
    paint_scene(canvas, 0, 0, 319, 239, sky);
    if (combat) {
        render_aircraft(
            canvas, dir,
            {.yaw = 240, .pitch = 10, .roll = -40, .cx = 150, .cy = 176, .scale = 2.3, .afterburner = true});
        draw_jet_silhouette(canvas, 262, 150, 250, 7, Rgb{6, 6, 10});
        draw_jet_silhouette(canvas, 286, 160, 255, 5, Rgb{8, 8, 12});
    } else {
        render_aircraft(canvas, dir,
                        {.yaw = 75, .pitch = 4, .roll = 12, .cx = 170, .cy = 178, .scale = 2.3, .gear_down = true});
    }
    // The panel spans the full width over rows 24..115, behind the list box, the scroll column and
    // the buttons, which all end by row 110.
    draw_panel(canvas, 0, 24, 319, 115, 0.7);
    draw_title_bar(canvas, heading);

    // The list box's sunken frame, the arrow buttons and the scroll bar.
    std::vector<MenuPictureButton> buttons = {
        {185, 28, 195, 38, "", ""},     {185, 100, 195, 110, "", ""}, {197, 28, 244, 50, "PAGE", ""},
        {197, 52, 244, 74, "PAGE", ""}, {197, 76, 244, 92, "OK", ""}, {197, 94, 244, 110, "CANCEL", ""},
    };
    // All six faces are painted first. The two PAGE faces are then repainted with no caption, so
    // their captions can sit higher with an arrow below.
    draw_buttons(canvas, buttons);
    draw_arrow(canvas, 190, 33, true, Rgb{6, 7, 10});
    draw_arrow(canvas, 190, 105, false, Rgb{6, 7, 10});
    // The page buttons carry an arrow under their caption.
    canvas.fill_rect(198, 29, 243, 49, Rgb{0, 0, 0});
    draw_button_face(canvas, 197, 28, 244, 50, "", "");
    // "PAGE" is 4 * 6 = 24 pixels wide, spanning x 209..232. The arrow at x 220 sits under its
    // middle, near the centre of the 197..244 button.
    draw_caption(canvas, 209, 32, "PAGE", Rgb{6, 7, 10});
    draw_arrow(canvas, 220, 44, true, Rgb{6, 7, 10});
    draw_button_face(canvas, 197, 52, 244, 74, "", "");
    draw_caption(canvas, 209, 56, "PAGE", Rgb{6, 7, 10});
    draw_arrow(canvas, 220, 68, false, Rgb{6, 7, 10});
    // The thumb, a ribbed metal knob.
    canvas.vertical_gradient(186, 40, 194, 48, Rgb{54, 56, 60}, Rgb{30, 32, 36});
    // Three dark ribs across the knob at rows 42, 44 and 46.
    for (int y = 42; y <= 46; y += 2) {
        canvas.fill_rect(188, y, 192, y, Rgb{16, 17, 20});
    }

    // Key help beside the buttons.
    draw_lines(canvas, 250, 36,
               {"UP, DOWN:", " ONE ROW", "PGUP, PGDN:", " EIGHT ROWS", "CLICK:", " SELECT", "ENTER OR", " DOUBLE",
                " CLICK: FLY", "ESC: BACK"},
               SILVER);

    // The list box fills 6..183 x 29..109, and its sunken frame lies one pixel outside it, at
    // 5..184 x 28..110. The trough fills rows 39..99, exactly the gap between the arrow buttons,
    // which end at 38 and start at 100. The light and dark columns at x 189 and 190 cut a groove
    // down it.
    Picture picture = quantise(canvas, 0.8);
    set_rect(picture, 6, 29, 183, 109, plan::MENU_LIST_BOX);
    set_sunken_frame(picture, 6, 29, 183, 109);
    set_rect(picture, 185, 39, 195, 99, plan::MENU_TROUGH);
    set_rect(picture, 189, 42, 189, 96, plan::MENU_BEVEL_LIGHT);
    set_rect(picture, 190, 42, 190, 96, plan::MENU_BEVEL_DARK);
    // The thumb over the trough's top: its face from the art, its edges a raised bevel.
    Picture thumb = quantise(canvas, 0.8);
    for (int y = 40; y <= 48; ++y) {
        for (int x = 186; x <= 194; ++x) {
            picture.set(x, y, thumb.get(x, y));
        }
    }
    set_raised_bevel(picture, 185, 39, 195, 49);
    // After the raised bevel, the top-left and bottom-right corners of the thumb are set
    // explicitly to the light and dark bevel indices.
    picture.set(185, 39, plan::MENU_BEVEL_LIGHT);
    picture.set(195, 49, plan::MENU_BEVEL_DARK);
    // The button bevels are set last, so their edges win over any index set earlier.
    set_bevels(picture, buttons);
    write_file(dir, file, encode_pcx(picture));
}

// A value box: the strip's colour 248 in a sunken frame, with its first strip.
void set_value_box(Picture& picture, int strip_x, int strip_y, int button_y1, int button_y2, const char* text)
{
    // The box runs from strip_x-2 to strip_x+55 and sits 2 rows inside the button's height. For
    // strip_x 152 and a button on rows 83..98, the box is 150..207 x 85..96 and its frame is
    // 149..208 x 84..97.
    set_rect(picture, strip_x - 2, button_y1 + 2, strip_x + 55, button_y2 - 2, plan::MENU_BACKGROUND);
    set_sunken_frame(picture, strip_x - 2, button_y1 + 2, strip_x + 55, button_y2 - 2);
    menu_strips::draw_value_strip(picture, strip_x, strip_y, text);
}

void write_create_mission(const std::string& dir)
{
    Canvas canvas;
    paint_scene(canvas, 0, 0, 319, 239, dusk_sky());
    AircraftView jet{.yaw = 250, .pitch = 6, .roll = -20, .cx = 262, .cy = 50, .scale = 1.5, .afterburner = true};
    render_aircraft(canvas, dir, jet);
    draw_panel(canvas, 3, 27, 206, 77, 0.7);
    draw_panel(canvas, 0, 80, 211, 239, 0.72);
    draw_title_bar(canvas, "CREATE MISSION");
    draw_caption_shadowed(canvas, 9, 31, "A MISSION OF YOUR OWN", GOLD, SHADOW);
    draw_lines(canvas, 9, 46,
               {"SET THE TIME, THE SKY, THE BANDITS,", "YOUR WINGMEN AND WEAPONS. YOU START",
                "IN THE AIR OVER A RANDOM PLACE.", "ASPECT: 0 HEAD-ON, AHEAD OR BEHIND YOU."},
               SILVER);

    // Eight value buttons at the same 17-row pitch as the main menu, then OK and CANCEL splitting
    // the last row at 106/107. The 0..211 panel behind them also holds the value boxes, which
    // reach x 208.
    const std::vector<MenuPictureButton> buttons = {
        {5, 83, 146, 98, "TIME OF DAY", "T"}, {5, 100, 146, 115, "WEATHER", "S"},  {5, 117, 146, 132, "HAZE", "F"},
        {5, 134, 146, 149, "ASPECT", "A"},    {5, 151, 146, 166, "BANDITS", "B"},  {5, 168, 146, 183, "WINGMEN", "N"},
        {5, 185, 146, 200, "WEAPONS", "G"},   {5, 202, 146, 217, "ALTITUDE", "L"}, {5, 219, 106, 234, "OK", "O"},
        {107, 219, 208, 234, "CANCEL", "C"},
    };

    Picture picture = picture_with_buttons(canvas, buttons);
    // The values every visit starts from.
    const char* const initial[8] = {menu_strips::COLUMN_0[2],    menu_strips::COLUMN_0[6], menu_strips::COLUMN_0[8],
                                    menu_strips::COLUMN_0[8],    menu_strips::COLUMN_0[8], menu_strips::COLUMN_0[8],
                                    menu_strips::WEAPON_SETS[0], menu_strips::COLUMN_0[16]};
    for (int k = 0; k < 8; ++k) {
        // The strip row 92 + 17k stays 9 rows below each button's top, matching the buttons'
        // 17-row pitch. Only the first eight buttons get a box, so OK and CANCEL have none.
        set_value_box(picture, 152, 92 + 17 * k, buttons[k].y1, buttons[k].y2, initial[k]);
    }
    write_file(dir, "menu3.pcx", encode_pcx(picture));
}

void write_free_flight(const std::string& dir)
{
    Canvas canvas;
    SceneStyle sky = day_sky(11);
    sky.horizon_y = 140;
    paint_scene(canvas, 0, 0, 319, 239, sky);
    AircraftView jet{.yaw = 62, .pitch = 5, .roll = 30, .cx = 176, .cy = 90, .scale = 3.0};
    render_aircraft(canvas, dir, jet);
    draw_panel(canvas, 0, 165, 319, 239, 0.72);
    draw_title_bar(canvas, "FREE FLIGHT");
    draw_caption_shadowed(canvas, 184, 172, "FLY AS YOU LIKE", GOLD, SHADOW);
    draw_lines(
        canvas, 184, 188,
        {"NO TARGETS AND NO SCORE:", "TAKE OFF FROM THE HOME BASE,", "EXPLORE THE WORLD AND LAND", "WHEN YOU WISH."},
        SILVER);

    const std::vector<MenuPictureButton> buttons = {
        {5, 168, 111, 183, "TIME", "T"}, {5, 185, 111, 200, "WEATHER", "S"}, {5, 202, 111, 217, "HAZE", "F"},
        {5, 219, 89, 234, "OK", "O"},    {90, 219, 173, 234, "CANCEL", "C"},
    };
    Picture picture = picture_with_buttons(canvas, buttons);
    const char* const initial[3] = {menu_strips::COLUMN_0[2], menu_strips::COLUMN_0[6], menu_strips::COLUMN_0[8]};
    for (int k = 0; k < 3; ++k) {
        // The same layout as the create-mission boxes, moved left: strip_x 117 gives boxes at
        // 115..172, clear of buttons ending at x 111. Row 177 is again 9 below the first button's
        // top, 168.
        set_value_box(picture, 117, 177 + 17 * k, buttons[k].y1, buttons[k].y2, initial[k]);
    }
    write_file(dir, "menu4.pcx", encode_pcx(picture));
}

}   // namespace

// Writes six independent pictures into dir. render_aircraft is given this same dir as its game
// directory, so the model file must already be there.
void write_menu_pictures(const std::string& dir)
{
    write_main_menu(dir);
    write_info_screen(dir);
    write_mission_list(dir, "menu1.pcx", "TRAINING MISSIONS", false);
    write_mission_list(dir, "menu2.pcx", "COMBAT MISSIONS", true);
    write_create_mission(dir);
    write_free_flight(dir);
}

DATAGEN_MODULE("menu_pictures", write_menu_pictures);
