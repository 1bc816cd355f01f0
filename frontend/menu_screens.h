// What every menu screen shares: the button record and its bevel, the hit test, the mouse
// bookkeeping of menu_mouse_state, the steps of a screen's pass, the waits for a key's
// release, the select sound, and the button tables of the screens the main menu opens.
//
// A screen is a modal loop over one picture. Each pass reads the keys from key_down_table
// (held state, not latches) and asks the mouse for releases or presses; a button acts only
// when the press and the release both lie strictly inside it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct MenuButton {
    int32_t x1, y1;          // left and top edge
    int32_t x2, y2;          // right and bottom edge
    int32_t hot_key;         // scan code of its key
    int32_t other_key = 0;   // a second key that works it too, such as Enter for OK; 0 for none
};

// True when every button of a table has its key. A table written with fewer buttons than its
// count leaves the last ones without a key, so a table checked with this at compile time holds
// all its buttons.
template <class Table>
constexpr bool every_button_has_a_key(const Table& table)
{
    for (const MenuButton& button : table) {
        if (button.hot_key == 0) {
            return false;
        }
    }
    return true;
}

// A button of a screen whose buttons an enumeration names, written by name: the id of the
// enumeration first, then the button with its keys. A screen's table of them is checked with
// entries_in_id_order (platform/id_table.h) and gives the screen's buttons through buttons_of,
// so that each button's rectangle and keys are written once, beside its name.
struct NamedButton {
    int32_t id;
    MenuButton button;
};

// The buttons of a table of named buttons, in the table's order.
template <size_t N>
constexpr std::array<MenuButton, N> buttons_of(const NamedButton (&named)[N])
{
    std::array<MenuButton, N> buttons{};
    for (size_t k = 0; k < N; ++k) {
        buttons[k] = named[k].button;
    }
    return buttons;
}

struct MenuMouseState {
    int32_t release_count, release_x, release_y;   // the last release query
    int32_t press_count, press_x, press_y;         // the last press query; (0, 0) for none
    int32_t press_pending;                         // a counted press waits for its release
};
// Shared by every screen and never reset between them.
extern MenuMouseState menu_mouse_state;
void reset_menu_mouse_state();

// Fixed palette indices of the menu pictures.
constexpr int MENU_BACKGROUND_COLOUR = 248;   // value and name boxes, the list's highlight bar
constexpr int BEVEL_DARK_COLOUR = 249;
constexpr int SCROLL_TROUGH_COLOUR = 250;
constexpr int BEVEL_LIGHT_COLOUR = 251;
constexpr int LIST_BOX_COLOUR = 253;

// The buttons of the mission lists (training and combat), of the create-mission screen and of
// the free-flight screen, each in its table's order.
enum MissionListButton { LIST_UP, LIST_DOWN, LIST_PAGE_UP, LIST_PAGE_DOWN, LIST_OK, LIST_CANCEL };
enum CreateMissionButton {
    CREATE_TIME_OF_DAY,
    CREATE_WEATHER,
    CREATE_HAZE,
    CREATE_ASPECT,
    CREATE_BANDITS,
    CREATE_WINGMEN,
    CREATE_WEAPON_SET,
    CREATE_ALTITUDE,
    CREATE_OK,
    CREATE_CANCEL
};
enum FreeFlightButton { FREE_TIME_OF_DAY, FREE_WEATHER, FREE_HAZE, FREE_OK, FREE_CANCEL };
constexpr int MISSION_LIST_BUTTON_COUNT = LIST_CANCEL + 1;
constexpr int CREATE_MISSION_BUTTON_COUNT = CREATE_CANCEL + 1;
constexpr int FREE_FLIGHT_BUTTON_COUNT = FREE_CANCEL + 1;
extern const std::array<MenuButton, MISSION_LIST_BUTTON_COUNT> MISSION_LIST_BUTTONS;
extern const std::array<MenuButton, CREATE_MISSION_BUTTON_COUNT> CREATE_MISSION_BUTTONS;
extern const std::array<MenuButton, FREE_FLIGHT_BUTTON_COUNT> FREE_FLIGHT_BUTTONS;

// The four edges as one-pixel lines: raised (state <= 0) lit on the top and right edges and
// shadowed on the left and bottom ones, sunken (state > 0) the other way round. The mouse
// cursor is hidden while they are drawn.
void draw_button_bevel(int x1, int x2, int y1, int y2, int state);
void draw_buttons_raised(const MenuButton* table, int count);
// Strictly between the edges: a point on an edge is outside.
bool point_in_button(const MenuButton& button, int x, int y);
// Draws the button sunken when (x, y) lies inside it.
void press_button_if_inside(const MenuButton& button, int x, int y);
void press_button_at_point(const MenuButton* table, int count, int x, int y);
// True while the button's key or its second key is held.
bool button_key_held(const MenuButton& button);
// 1 when both the press and the release lie inside the button.
int is_click_inside(const MenuButton& button, int press_x, int press_y, int release_x, int release_y);

// One release query and one press query whose results are dropped: the kit's counters start
// again, so nothing the mouse did before counts.
void discard_mouse_events();
// One press query whose result is dropped.
void discard_mouse_presses();
// The release query of a pass: into release_count, release_x and release_y.
void query_mouse_releases();
// The press query of a pass: into press_count, press_x and press_y; a counted press makes
// press_pending 1.
void query_mouse_presses();
// The mouse half of a plain screen's pass: after a release all buttons are drawn raised and
// clicked[k] is set for the button that both the press and the release lie in; otherwise,
// while no press is pending, the press query, and the pressed button is drawn sunken.
void menu_mouse_pass(const MenuButton* table, int count, int32_t* clicked);

// Spins until the key is up (at once when the action came from the mouse).
void wait_for_key_release(int scancode);
// Spins until the most recent key event is a key going up.
void wait_for_keys_released();
// Spins until the most recent key event is a key going down or a mouse button is held.
void wait_for_key_or_button();
// The select sound: slot 23 once, centred, at full volume.
void play_select_sound();

// A screen's order of tests: the indices of its table's N buttons, each once.
template <size_t N>
using MenuTestOrder = std::array<int, N>;

template <size_t N>
constexpr bool each_button_once(const MenuTestOrder<N>& order)
{
    for (size_t b = 0; b < N; ++b) {
        size_t seen = 0;
        for (const int tested : order) {
            seen += tested == static_cast<int>(b) ? 1 : 0;
        }
        if (seen != 1) {
            return false;
        }
    }
    return true;
}

// The table's own order: 0 .. N - 1.
template <size_t N>
constexpr MenuTestOrder<N> table_order()
{
    MenuTestOrder<N> order{};
    for (size_t b = 0; b < N; ++b) {
        order[b] = static_cast<int>(b);
    }
    return order;
}

// The input of one pass over a screen's buttons: fired[b] is set for every button whose key or
// second key is held, the keys read in the screen's order of tests (each button's own key
// before its second one), then menu_mouse_pass sets it for the button clicked. fired has one
// entry for each button of the table (its type says so), and nothing is written beyond it.
template <size_t N>
void read_menu_buttons(const std::array<MenuButton, N>& table, const MenuTestOrder<N>& order, int32_t (&fired)[N])
{
    for (int32_t& flag : fired) {
        flag = 0;
    }
    for (const int b : order) {
        fired[b] = button_key_held(table[b]) ? 1 : 0;
    }
    menu_mouse_pass(table.data(), static_cast<int>(N), fired);
}

template <size_t N>
void read_menu_buttons(const std::array<MenuButton, N>& table, int32_t (&fired)[N])
{
    read_menu_buttons(table, table_order<N>(), fired);
}

// The first button of the order of tests that fired; -1 for none.
template <size_t N>
int first_fired_button(const MenuTestOrder<N>& order, const int32_t (&fired)[N])
{
    for (const int b : order) {
        if (fired[b] != 0) {
            return b;
        }
    }
    return -1;
}

// One pass of a screen on which the first button that fired in its order of tests acts: that
// button, once its key is released and the select sound is played; -1 when none fired.
template <size_t N>
int menu_pass_first_fired(const std::array<MenuButton, N>& table, const MenuTestOrder<N>& order)
{
    int32_t fired[N];
    read_menu_buttons(table, order, fired);
    const int b = first_fired_button(order, fired);
    if (b >= 0) {
        wait_for_key_release(table[b].hot_key);
        play_select_sound();
    }
    return b;
}

// The standard way into a screen: hides the mouse cursor, fades the shown screen out, draws
// and shows on the given page (hidden page 1 when asked), shows the picture with a fade,
// then shows the cursor with press_pending 0 and the mouse's past discarded.
void enter_menu_screen(const char* picture, int page, bool hidden_page_1);
// The mouse cursor back on a screen that stays: shown, press_pending 0, the past discarded.
void resume_menu_screen();
