// The scrolling training and combat mission lists: one algorithm with two sets of titles.
#include "frontend/mission_lists.h"

#include <cstdio>

#include "core/control_tick.h"
#include "core/fades.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/timer_hook.h"

const char TRAINING_MISSION_TITLES[TRAINING_MISSION_COUNT][MISSION_TITLE_BYTES] = {
    "MISSION 1: Take-Off / Waypoints / Landing  ", "MISSION 2: Air Combat / AIM-7M Training    ",
    "MISSION 3: Air Combat / AIM-9M Training    ", "MISSION 4: Air Combat / M-61A1 Training    ",
    "MISSION 5: Ground Attack / AGM-88A Training", "MISSION 6: Ground Attack / AGM-65F Training",
    "MISSION 7: Ground Attack / MK-80 Training  ", "MISSION 8: Ground Attack / Rocket Training ",
};

namespace {

// Geometry of the list screens.
constexpr int LIST_MIN_X = 6, LIST_MAX_X = 183, LIST_MIN_Y = 29, LIST_MAX_Y = 109;
// The trough rectangle that refresh copies to the shown page; the rail and the thumb are drawn
// inside it.
constexpr int TROUGH_MIN_X = 185, TROUGH_MAX_X = 195, TROUGH_MIN_Y = 39, TROUGH_MAX_Y = 99;
constexpr int THUMB_SIZE = 11;
// With THUMB_TRAVEL the thumb's lower edge runs from y 49 for the first mission to 49 + 50 = 99,
// the trough's bottom row, for the last.
constexpr int THUMB_TOP_Y = 49;   // the thumb's lower edge for the first mission
constexpr int THUMB_TRAVEL = 50;
constexpr int DOUBLE_CLICK_TICKS = 64;
constexpr int REPEAT_DELAY_TICKS = 128;
// A drag below LIST_MIN_Y scrolls up, one from LIST_MIN_Y up to row 110 picks the row under the
// pointer, and one at this row or lower scrolls down, one step per pass.
constexpr int DRAG_BELOW_Y = 111;   // a drag at this row or below scrolls down
constexpr int ROWS = MISSION_LIST_ROWS;

// The thumb as the picture shows it at the top of the trough, read at entry.
uint8_t list_thumb_image[THUMB_SIZE * THUMB_SIZE];

// top is the 1-based number of the mission in row 0 and selected the highlighted mission. The move
// functions keep selected within top .. top + 7. The four scroll flags last from a key or press
// until the release branch of run_mission_list clears them.
struct MissionList {
    const char* picture;
    const char (*titles)[MISSION_TITLE_BYTES];   // mission n is titles[n - 1]
    int32_t count;
    const char* file_prefix;   // the file is prefix.n
    int32_t top = 1;
    int32_t selected = 1;
    bool up = false, down = false, page_up = false, page_down = false;
    bool dragging = false;
    uint32_t last_click_tick = 0;
};

bool held(MissionListButton b) { return button_key_held(MISSION_LIST_BUTTONS[b]); }

// Row 0..7 of a point in or beside the list: row 0 up to y 40, then ten pixels a row.
int row_at(int y)
{
    int row = 0;
    // For example, y 63 passes 41, 51 and 61 but not 71, so it is row 3, whose highlight bar runs
    // from y 61 to 67. Any y from 111 down stays in row 7.
    while (row < ROWS - 1 && y >= 41 + 10 * row) {
        ++row;
    }
    return row;
}

int thumb_y(const MissionList& list)
{
    // Proportional to the selection. For 8 missions with the fifth selected, 4 * 50 / 7 = 28 gives
    // y 77. A list of fewer than two keeps the thumb at the top and never divides by zero.
    const int32_t offset = list.count < 2 ? 0 : (list.selected - 1) * THUMB_TRAVEL / (list.count - 1);
    return THUMB_TOP_Y + offset;
}

void refresh(const MissionList& list)
{
    // Drawn on hidden page 1, then only the list box and the trough are copied to page 0. The
    // cursor is hidden during the copy so the copy does not paint over it.
    set_active_page(1);
    // Row r shows mission top + r; an empty list gets no highlight bar.
    draw_mission_list(list.titles + (list.top - 1), list.count > 0 ? list.selected - list.top : -1, thumb_y(list));
    set_active_page(0);
    show_mouse_cursor(0);
    restore_rect_from_hidden(LIST_MIN_X, LIST_MAX_X, LIST_MIN_Y, LIST_MAX_Y);
    restore_rect_from_hidden(TROUGH_MIN_X, TROUGH_MAX_X, TROUGH_MIN_Y, TROUGH_MAX_Y);
    show_mouse_cursor(1);
    clear_key_events();
}

// A row that holds a mission; the rows below the last title of a short list do not.
bool select_row(MissionList& list, int row)
{
    // Leaves the selection alone and tells the caller, so a press or drag on an empty row neither
    // selects nor starts a drag.
    if (list.top + row > list.count) {
        return false;
    }
    list.selected = list.top + row;
    return true;
}

void move_up(MissionList& list)
{
    if (list.selected > 1) {
        if (list.selected == list.top) {
            --list.top;
        }
        --list.selected;
    }
}

void move_down(MissionList& list)
{
    if (list.selected < list.count) {
        // The window scrolls only when the selection is on row 7 and the last mission is not yet
        // in view. For example, with 10 missions, top 1 and selected 8 become top 2 and selected
        // 9.
        if (list.top < list.count - 7 && list.selected == list.top + 7) {
            ++list.top;
        }
        ++list.selected;
    }
}

void page_up(MissionList& list)
{
    list.top = list.top - 8 < 1 ? 1 : list.top - 8;
    list.selected = list.selected - 8 < 1 ? 1 : list.selected - 8;
}

void page_down(MissionList& list)
{
    // Both are clamped. For example, 20 missions with top 12 and selected 19 end at top 13, the
    // last full window, and selected 20.
    const int32_t last_top = list.count - 7 < 1 ? 1 : list.count - 7;
    const int32_t last = list.count < 1 ? 1 : list.count;
    list.top = list.top + 8 > last_top ? last_top : list.top + 8;
    list.selected = list.selected + 8 > last ? last : list.selected + 8;
}

void enter(MissionList& list)
{
    // A press in the list within 64 ticks of entering the screen counts as the second click and
    // confirms.
    list.last_click_tick = game_ticks;
    show_mouse_cursor(0);
    fade_out_screen();
    set_visual_page(0);
    set_active_page(0);
    set_hidden_page(1);
    show_picture_with_fade(list.picture);
    // The thumb is read from the picture before the list is drawn over it, so its image is the
    // untouched one at the top of the trough.
    copy_page(0, 1);
    move_to(TROUGH_MIN_X, THUMB_TOP_Y);
    read_image(list_thumb_image, THUMB_SIZE, THUMB_SIZE);
    list.top = list.selected = 1;
    draw_mission_list(list.titles, list.count > 0 ? 0 : -1, THUMB_TOP_Y);
    resume_menu_screen();
}

// The press half of a pass, while no press is pending: held scroll keys, the press query,
// a press in the list (a second one within 64 ticks confirms) or on an arrow button.
void take_presses(MissionList& list, bool* ok)
{
    MenuMouseState& m = menu_mouse_state;
    const bool keys[4] = {held(LIST_UP), held(LIST_DOWN), held(LIST_PAGE_UP), held(LIST_PAGE_DOWN)};
    bool* flags[4] = {&list.up, &list.down, &list.page_up, &list.page_down};
    for (int k = 0; k < 4; ++k) {
        if (keys[k]) {
            *flags[k] = true;
            // A held key marks a press as pending, so the release branch clears the flag when the
            // key is let go.
            m.press_pending = 1;
        }
    }
    query_mouse_presses();
    press_button_at_point(MISSION_LIST_BUTTONS.data(), MISSION_LIST_BUTTON_COUNT, m.press_x, m.press_y);
    // The bounds are strict, and an unpressed mouse reads as (0, 0), which lies outside the list.
    // A second press on any row within 64 ticks sets ok, whichever row it lands on.
    if (m.press_x > LIST_MIN_X && m.press_x < LIST_MAX_X && m.press_y > LIST_MIN_Y && m.press_y < LIST_MAX_Y &&
        select_row(list, row_at(m.press_y))) {
        if (game_ticks < list.last_click_tick + DOUBLE_CLICK_TICKS) {
            *ok = true;
        } else {
            list.last_click_tick = game_ticks;
        }
        refresh(list);
        list.dragging = true;
    }
    if (point_in_button(MISSION_LIST_BUTTONS[LIST_UP], m.press_x, m.press_y)) {
        list.up = true;
    }
    if (point_in_button(MISSION_LIST_BUTTONS[LIST_DOWN], m.press_x, m.press_y)) {
        list.down = true;
    }
    // Starts the repeat delay that run_mission_list measures for a held scroll.
    last_frame_tick = game_ticks;
}

void drag(MissionList& list)
{
    int x = 0, y = 0, buttons = 0;
    get_mouse_state(&x, &y, &buttons);
    // Any state other than 1 ends the drag.
    if (buttons != 1) {
        list.dragging = false;
        show_mouse_cursor(1);
        return;
    }
    if (y < LIST_MIN_Y) {
        move_up(list);
    } else if (y < DRAG_BELOW_Y) {
        select_row(list, row_at(y));
    } else {
        move_down(list);
    }
    refresh(list);
}

int run_mission_list(MissionList& list)
{
    enter(list);
    MenuMouseState& m = menu_mouse_state;
    for (;;) {
        bool ok = held(LIST_OK);
        bool cancel = held(LIST_CANCEL);
        list.page_up = list.page_up || held(LIST_PAGE_UP);
        list.page_down = list.page_down || held(LIST_PAGE_DOWN);

        query_mouse_releases();
        const bool scroll_key_let_go = (list.up && !held(LIST_UP)) || (list.down && !held(LIST_DOWN)) ||
                                       (list.page_up && !held(LIST_PAGE_UP)) ||
                                       (list.page_down && !held(LIST_PAGE_DOWN));
        // Up and down act on the press and repeat while held. Page up and page down from the mouse
        // act once, on a release inside the same button. All flags are cleared first, so after a
        // release only a click can set them again.
        if (m.release_count > 0 || (m.press_count == 0 && scroll_key_let_go)) {
            draw_buttons_raised(MISSION_LIST_BUTTONS.data(), MISSION_LIST_BUTTON_COUNT);
            list.up = list.down = list.page_up = list.page_down = false;
            m.press_pending = 0;
            auto clicked = [&](MissionListButton b) {
                return is_click_inside(MISSION_LIST_BUTTONS[b], m.press_x, m.press_y, m.release_x, m.release_y) != 0;
            };
            list.page_up = clicked(LIST_PAGE_UP);
            list.page_down = clicked(LIST_PAGE_DOWN);
            ok = ok || clicked(LIST_OK);
            cancel = cancel || clicked(LIST_CANCEL);
        }
        // During the delay the pass ends early, before OK, cancel and the drag are checked.
        if (m.press_pending == 0) {
            take_presses(list, &ok);
        } else if ((list.up || list.down || list.page_up || list.page_down) &&
                   game_ticks < last_frame_tick + REPEAT_DELAY_TICKS) {
            continue;   // a held scroll waits a second before it repeats
        }
        if (list.dragging) {
            drag(list);
        }

        // OK is ignored for an empty list. Mission 3 of the training list writes "training.3".
        if (ok && list.count > 0) {
            wait_for_key_release(MISSION_LIST_BUTTONS[LIST_OK].hot_key);
            play_select_sound();
            clear_key_events();
            std::snprintf(mission_file_name, sizeof mission_file_name, "%s.%d", list.file_prefix, list.selected);
            return 1;
        }
        if (cancel) {
            wait_for_key_release(MISSION_LIST_BUTTONS[LIST_CANCEL].hot_key);
            play_select_sound();
            clear_key_events();
            return 0;
        }
        // Only one scroll acts per pass, in the order up, down, page up, page down.
        if (list.up || list.down || list.page_up || list.page_down) {
            play_select_sound();
            if (list.up) {
                move_up(list);
            } else if (list.down) {
                move_down(list);
            } else if (list.page_up) {
                page_up(list);
            } else {
                page_down(list);
            }
            refresh(list);
        }
    }
}

}   // namespace

void draw_mission_list(const char (*rows)[MISSION_TITLE_BYTES], int highlight_row, int thumb_y_position)
{
    // Glyphs are 3 pixels wide on a 4-pixel pitch from x 9, so a row of every byte must end within
    // the list box.
    static_assert(MISSION_TITLE_BYTES * 4 + 9 <= LIST_MAX_X + 4, "a row fits the list box");
    set_color(LIST_BOX_COLOUR);
    draw_filled_rect(LIST_MIN_X, LIST_MAX_X, LIST_MIN_Y, LIST_MAX_Y);
    // The bar covers rows y 31 + 10r to 37 + 10r, with the text's lower edge at 36 + 10r.
    if (highlight_row >= 0 && highlight_row < ROWS) {
        set_color(MENU_BACKGROUND_COLOUR);
        draw_filled_rect(7, 182, 31 + 10 * highlight_row, 37 + 10 * highlight_row);
    }
    set_color(SCROLL_TROUGH_COLOUR);
    draw_filled_rect(TROUGH_MIN_X, TROUGH_MAX_X, TROUGH_MIN_Y, TROUGH_MAX_Y);
    set_color(BEVEL_LIGHT_COLOUR);
    move_to(189, 42);
    line_to(189, 96);
    set_color(BEVEL_DARK_COLOUR);
    move_to(190, 42);
    line_to(190, 96);
    move_to(TROUGH_MIN_X, thumb_y_position);
    draw_image(list_thumb_image, THUMB_SIZE, THUMB_SIZE);
    // All eight rows are drawn whatever the list's count, each byte of a row as one glyph.
    for (int r = 0; r < ROWS; ++r) {
        for (int j = 0; j < MISSION_TITLE_BYTES; ++j) {
            move_to(9 + 4 * j, 36 + 10 * r);
            draw_image_transparent(glyph_for(menu_font, static_cast<unsigned char>(rows[r][j])), 3, 5);
        }
    }
}

int choose_training_mission()
{
    MissionList list{"menu1.pcx", TRAINING_MISSION_TITLES, TRAINING_MISSION_COUNT, "training"};
    return run_mission_list(list);
}

int choose_combat_mission()
{
    // A negative count reads as an empty list, and the count is capped at COMBAT_TITLE_SLOTS so
    // that no mission past the title slots can be selected.
    const int32_t count = combat_mission_titles.count < 0 ? 0 : combat_mission_titles.count;
    MissionList list{"menu2.pcx", combat_mission_titles.titles, count > COMBAT_TITLE_SLOTS ? COMBAT_TITLE_SLOTS : count,
                     "combat"};
    return run_mission_list(list);
}
