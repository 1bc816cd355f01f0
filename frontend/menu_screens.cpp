/*
 * Draws and reads the menus' bevelled buttons: the button tables of the mission list, the
 * create-mission screen and the free-flight screen, the bevel drawing, and the mouse and key
 * tests. A click counts only when both its press and its release fall inside one button.
 * menu_mouse_pass keeps the press in menu_mouse_state between passes, draws the button under it
 * pressed while the press is pending, and raises every button when a release arrives.
 * resume_menu_screen belongs after any screen change, since it forgets a pending press and
 * discards the mouse events queued before.
 */
#include "frontend/menu_screens.h"

#include "core/fades.h"
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/slots.h"

// Shared between passes: the last press and release positions and counts, and press_pending, which
// holds one press until its release.
MenuMouseState menu_mouse_state;

void reset_menu_mouse_state() { menu_mouse_state = MenuMouseState{}; }

namespace {

// OK and Cancel also answer Enter and Esc through their second keys.
constexpr NamedButton MISSION_LIST[] = {
    {LIST_UP, {185, 28, 195, 38, SCAN_UP}},
    {LIST_DOWN, {185, 100, 195, 110, SCAN_DOWN}},
    {LIST_PAGE_UP, {197, 28, 244, 50, SCAN_PAGE_UP}},
    {LIST_PAGE_DOWN, {197, 52, 244, 74, SCAN_PAGE_DOWN}},
    {LIST_OK, {197, 76, 244, 92, SCAN_O, SCAN_ENTER}},
    {LIST_CANCEL, {197, 94, 244, 110, SCAN_C, SCAN_ESC}},
};
static_assert(entries_in_id_order(MISSION_LIST, MISSION_LIST_BUTTON_COUNT));

constexpr NamedButton CREATE_MISSION[] = {
    {CREATE_TIME_OF_DAY, {5, 83, 146, 98, SCAN_T}},      {CREATE_WEATHER, {5, 100, 146, 115, SCAN_S}},
    {CREATE_HAZE, {5, 117, 146, 132, SCAN_F}},           {CREATE_ASPECT, {5, 134, 146, 149, SCAN_A}},
    {CREATE_BANDITS, {5, 151, 146, 166, SCAN_B}},        {CREATE_WINGMEN, {5, 168, 146, 183, SCAN_N}},
    {CREATE_WEAPON_SET, {5, 185, 146, 200, SCAN_G}},     {CREATE_ALTITUDE, {5, 202, 146, 217, SCAN_L}},
    {CREATE_OK, {5, 219, 106, 234, SCAN_O, SCAN_ENTER}}, {CREATE_CANCEL, {107, 219, 208, 234, SCAN_C, SCAN_ESC}},
};
static_assert(entries_in_id_order(CREATE_MISSION, CREATE_MISSION_BUTTON_COUNT));

constexpr NamedButton FREE_FLIGHT[] = {
    {FREE_TIME_OF_DAY, {5, 168, 111, 183, SCAN_T}},
    {FREE_WEATHER, {5, 185, 111, 200, SCAN_S}},
    {FREE_HAZE, {5, 202, 111, 217, SCAN_F}},
    {FREE_OK, {5, 219, 89, 234, SCAN_O, SCAN_ENTER}},
    {FREE_CANCEL, {90, 219, 173, 234, SCAN_C, SCAN_ESC}},
};
static_assert(entries_in_id_order(FREE_FLIGHT, FREE_FLIGHT_BUTTON_COUNT));

}   // namespace

constexpr std::array<MenuButton, MISSION_LIST_BUTTON_COUNT> MISSION_LIST_BUTTONS = buttons_of(MISSION_LIST);
static_assert(every_button_has_a_key(MISSION_LIST_BUTTONS));
constexpr std::array<MenuButton, CREATE_MISSION_BUTTON_COUNT> CREATE_MISSION_BUTTONS = buttons_of(CREATE_MISSION);
static_assert(every_button_has_a_key(CREATE_MISSION_BUTTONS));
constexpr std::array<MenuButton, FREE_FLIGHT_BUTTON_COUNT> FREE_FLIGHT_BUTTONS = buttons_of(FREE_FLIGHT);
static_assert(every_button_has_a_key(FREE_FLIGHT_BUTTONS));

// A positive state draws the button pressed by swapping the edge colours: top and right take the
// dark colour, left and bottom the light one; zero or negative draws it raised. The cursor is
// hidden during the drawing.
void draw_button_bevel(int x1, int x2, int y1, int y2, int state)
{
    const int lit = state > 0 ? BEVEL_DARK_COLOUR : BEVEL_LIGHT_COLOUR;
    const int shadowed = state > 0 ? BEVEL_LIGHT_COLOUR : BEVEL_DARK_COLOUR;
    show_mouse_cursor(0);
    set_color(lit);
    // The lit lines start at x1 + 1 and stop at y2 - 1, and the shadowed lines start at y1 + 1 and
    // stop at x2 - 1, so the corners (x1, y1) and (x2, y2) stay undrawn.
    move_to(x1 + 1, y1);
    line_to(x2, y1);
    line_to(x2, y2 - 1);
    set_color(shadowed);
    move_to(x1, y1 + 1);
    line_to(x1, y2);
    line_to(x2 - 1, y2);
    show_mouse_cursor(1);
}

void draw_buttons_raised(const MenuButton* table, int count)
{
    for (int k = 0; k < count; ++k) {
        draw_button_bevel(table[k].x1, table[k].x2, table[k].y1, table[k].y2, -1);
    }
}

bool point_in_button(const MenuButton& button, int x, int y)
{
    // The bounds are strict, so the bevel's edge pixels do not count: a button from x 5 to 153
    // takes x 6..152.
    return x > button.x1 && x < button.x2 && y > button.y1 && y < button.y2;
}

void press_button_if_inside(const MenuButton& button, int x, int y)
{
    if (point_in_button(button, x, y)) {
        draw_button_bevel(button.x1, button.x2, button.y1, button.y2, 1);
    }
}

void press_button_at_point(const MenuButton* table, int count, int x, int y)
{
    for (int k = 0; k < count; ++k) {
        press_button_if_inside(table[k], x, y);
    }
}

bool button_key_held(const MenuButton& button)
{
    // An other_key of 0 means the button has no second key.
    return key_down_table[button.hot_key] != 0 || (button.other_key != 0 && key_down_table[button.other_key] != 0);
}

// Both press and release must fall inside, so sliding off a button before letting go cancels the
// click.
int is_click_inside(const MenuButton& button, int press_x, int press_y, int release_x, int release_y)
{
    return point_in_button(button, press_x, press_y) && point_in_button(button, release_x, release_y) ? 1 : 0;
}

void discard_mouse_events()
{
    int count = 0, x = 0, y = 0;
    // Direction -1 reads releases and 1 reads presses, as the two query functions below use them;
    // both results are ignored here.
    get_mouse_button_event(-1, &count, &x, &y);
    get_mouse_button_event(1, &count, &x, &y);
}

void discard_mouse_presses()
{
    int count = 0, x = 0, y = 0;
    get_mouse_button_event(1, &count, &x, &y);
}

void query_mouse_releases()
{
    MenuMouseState& m = menu_mouse_state;
    int count = 0, x = 0, y = 0;
    get_mouse_button_event(-1, &count, &x, &y);
    m.release_count = count;
    m.release_x = x;
    m.release_y = y;
}

void query_mouse_presses()
{
    MenuMouseState& m = menu_mouse_state;
    int count = 0, x = 0, y = 0;
    get_mouse_button_event(1, &count, &x, &y);
    m.press_count = count;
    m.press_x = x;
    m.press_y = y;
    if (count != 0) {
        // press_pending stays set until a release is seen, so later passes keep this press
        // position instead of reading new presses.
        m.press_pending = 1;
    }
}

void menu_mouse_pass(const MenuButton* table, int count, int32_t* clicked)
{
    MenuMouseState& m = menu_mouse_state;
    query_mouse_releases();
    // A release raises every button and then marks each one that both the press and the release
    // hit; only 1s are written, so the caller must clear clicked.
    if (m.release_count > 0) {
        draw_buttons_raised(table, count);
        m.press_pending = 0;
        for (int k = 0; k < count; ++k) {
            if (is_click_inside(table[k], m.press_x, m.press_y, m.release_x, m.release_y) != 0) {
                clicked[k] = 1;
            }
        }
    } else if (m.press_pending == 0) {
        // Without a pending press, the newest press is read and the button under its position is
        // drawn pressed.
        query_mouse_presses();
        press_button_at_point(table, count, m.press_x, m.press_y);
    }
}

void wait_for_key_release(int scancode)
{
    // Spins until the table shows the key up; the loop itself changes nothing, so the table must
    // be updated from elsewhere.
    while (key_down_table[scancode] != 0) {
    }
}

void wait_for_keys_released()
{
    while (key_down_table[0] != 0) {
    }
}

void wait_for_key_or_button()
{
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        get_mouse_state(&x, &y, &buttons);
        if (key_down_table[0] != 0 || buttons != 0) {
            return;
        }
    }
}

void play_select_sound() { play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255); }

// hidden_page_1 makes page 1 the hidden page; otherwise the hidden page is left as it was.
void enter_menu_screen(const char* picture, int page, bool hidden_page_1)
{
    show_mouse_cursor(0);
    fade_out_screen();
    set_visual_page(page);
    set_active_page(page);
    if (hidden_page_1) {
        set_hidden_page(1);
    }
    show_picture_with_fade(picture);
    resume_menu_screen();
}

void resume_menu_screen()
{
    show_mouse_cursor(1);
    // A press from the screen before is forgotten and both mouse queues are read out, so the click
    // that opened this screen cannot fire one of its buttons.
    menu_mouse_state.press_pending = 0;
    discard_mouse_events();
}
