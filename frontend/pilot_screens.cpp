// The pilot screen at start-up: choose one of the four pilots, or create one in a slot (slot
// choice, confirmation, and the call-sign editor on the keyboard's character path).
#include "frontend/pilot_screens.h"

#include <cstdio>
#include <cstring>

#include "core/control_tick.h"
#include "core/fades.h"
#include "core/file_faults.h"
#include "core/interface_bitmaps.h"
#include "core/system.h"
#include "core/world_map.h"
#include "frontend/menu_screens.h"
#include "frontend/pilot_roster.h"
#include "platform/input.h"
#include "platform/kit.h"

constexpr std::array<MenuButton, PILOT_SELECT_BUTTON_COUNT> PILOT_SELECT_BUTTONS = {{
    {5, 151, 62, 166, SCAN_1},
    {5, 168, 62, 183, SCAN_2},
    {5, 185, 62, 200, SCAN_3},
    {5, 202, 62, 217, SCAN_4},
    {5, 219, 168, 234, SCAN_C},
}};
static_assert(every_button_has_a_key(PILOT_SELECT_BUTTONS));
constexpr std::array<MenuButton, PILOT_SLOT_BUTTON_COUNT> PILOT_SLOT_BUTTONS = {{
    {5, 151, 168, 166, SCAN_1},
    {5, 168, 168, 183, SCAN_2},
    {5, 185, 168, 200, SCAN_3},
    {5, 202, 168, 217, SCAN_4},
    {5, 219, 168, 234, SCAN_C},
}};
static_assert(every_button_has_a_key(PILOT_SLOT_BUTTONS));
// The first buttons of both tables are the pilots' or slots' in their order; the last creates
// a pilot or cancels.
static_assert(PILOT_SELECT_BUTTON_COUNT == PILOT_COUNT + 1 && PILOT_SLOT_BUTTON_COUNT == PILOT_COUNT + 1);
constexpr std::array<MenuButton, CONFIRM_BUTTON_COUNT> CONFIRM_BUTTONS = {{
    {5, 219, 65, 234, SCAN_Y},
    {66, 219, 124, 234, SCAN_N},
}};
static_assert(every_button_has_a_key(CONFIRM_BUTTONS));

namespace {

const char PILOT_PICTURE[] = "pilot1.pcx";
const char SLOT_PICTURE[] = "pilot2.pcx";
const char CONFIRM_PICTURE[] = "pilot3.pcx";
const char CALL_SIGN_PICTURE[] = "pilot4.pcx";

// Name boxes of the pilot screen: x 65..167, rows and the text's lower-left corner.
struct NameBox {
    int y1, y2, text_y;
};
const NameBox NAME_BOXES[PILOT_COUNT] = {{153, 164, 160}, {173, 182, 177}, {187, 198, 194}, {204, 215, 211}};

constexpr int EDITOR_MIN_X = 14, EDITOR_MAX_X = 116, EDITOR_MIN_Y = 206, EDITOR_MAX_Y = 217;
constexpr int EDITOR_TEXT_X = 17, EDITOR_TEXT_Y = 213;
constexpr int CURSOR_MIN_Y = 214, CURSOR_MAX_Y = 215;
constexpr int GLYPH_ADVANCE = 7;

constexpr unsigned char CHARACTER_BACKSPACE = 8;
constexpr unsigned char CHARACTER_ENTER = 13;
constexpr unsigned char CHARACTER_ESC = 27;

// A screen of a few buttons tested in their table's order: the first whose key is held or that
// is clicked is chosen, after its key's release and the select sound.
template <size_t N>
int chosen_button(const std::array<MenuButton, N>& buttons)
{
    for (;;) {
        const int choice = menu_pass_first_fired(buttons, table_order<N>());
        if (choice >= 0) {
            return choice;
        }
    }
}

// A sub-screen over the pilot screen: its picture with its own palette.
void show_sub_screen(const char* picture)
{
    show_mouse_cursor(0);
    show_picture_file(picture, 0);
    resume_menu_screen();
}

}   // namespace

void draw_text_in_box(int x1, int x2, int y1, int y2, int x, int y, const char* text)
{
    set_color(MENU_BACKGROUND_COLOUR);
    draw_filled_rect(x1, x2, y1, y2);
    move_to(x, y);
    for (const char* p = text; *p != '\0'; ++p) {
        draw_image_transparent(glyph_for(score_font, static_cast<unsigned char>(*p)), 5, 5);
        move_relative(GLYPH_ADVANCE, 0);
    }
}

void draw_pilot_names()
{
    for (int p = 0; p < PILOT_COUNT; ++p) {
        const NameBox& box = NAME_BOXES[p];
        draw_text_in_box(65, 167, box.y1, box.y2, 68, box.text_y, pilot_roster[p].call_sign);
    }
}

int choose_pilot_slot_screen()
{
    show_sub_screen(SLOT_PICTURE);
    const int choice = chosen_button(PILOT_SLOT_BUTTONS);
    show_mouse_cursor(0);
    return choice < PILOT_COUNT ? choice + 1 : 0;
}

int confirm_pilot_replace_screen()
{
    show_sub_screen(CONFIRM_PICTURE);
    const int choice = chosen_button(CONFIRM_BUTTONS);
    show_mouse_cursor(0);
    return choice == 0 ? 1 : 0;
}

bool enter_call_sign_screen(const char* start, char* text)
{
    show_picture_file(CALL_SIGN_PICTURE, 0);
    std::snprintf(text, CALL_SIGN_BYTES, "%.*s", CALL_SIGN_MAX, start);
    draw_text_in_box(EDITOR_MIN_X, EDITOR_MAX_X, EDITOR_MIN_Y, EDITOR_MAX_Y, EDITOR_TEXT_X, EDITOR_TEXT_Y, text);
    set_keyboard_handler(0);
    // Keys pressed while the kit's handler had the keyboard never reach the character path.
    unsigned char pending = 0, pending_aux = 0;
    do {
        poll_key(&pending, &pending_aux);
    } while (pending != 0 || pending_aux != 0);
    for (bool editing = true; editing;) {
        int length = static_cast<int>(std::strlen(text));
        draw_text_in_box(EDITOR_MIN_X, EDITOR_MAX_X, CURSOR_MIN_Y, CURSOR_MAX_Y, EDITOR_TEXT_X + GLYPH_ADVANCE * length,
                         EDITOR_TEXT_Y, "_");
        unsigned char key = 0, aux = 0;
        wait_for_key(&key, &aux);
        if (key == CHARACTER_ENTER) {
            editing = false;
        } else if (key == CHARACTER_ESC) {
            text[0] = '\0';
            editing = false;
        } else if (key == CHARACTER_BACKSPACE) {
            if (length > 0) {
                text[length - 1] = '\0';
            }
        } else if (key >= 32 && key <= 126) {
            if (length < CALL_SIGN_MAX) {
                text[length] = static_cast<char>(key);
                text[length + 1] = '\0';
            }
        } else {
            continue;   // extended keys and other codes: the cursor stays
        }
        draw_text_in_box(EDITOR_MIN_X, EDITOR_MAX_X, EDITOR_MIN_Y, EDITOR_MAX_Y, EDITOR_TEXT_X, EDITOR_TEXT_Y, text);
    }
    set_keyboard_handler(1);
    return text[0] != '\0';
}

void select_pilot_screen()
{
    set_clip_rect(0, 319, 0, 239);
    merge_pcx_palette(PILOT_PICTURE);
    set_dac_range(0, 256, black_palette);
    set_active_page(0);
    set_visual_page(0);
    show_picture_file(PILOT_PICTURE, 1);
    draw_pilot_names();
    fade_in_palette(game_palette);
    resume_menu_screen();

    for (;;) {
        const int choice = chosen_button(PILOT_SELECT_BUTTONS);
        if (choice < PILOT_COUNT) {
            selected_pilot = choice;
            show_mouse_cursor(0);
            fade_out_screen();
            return;
        }
        const int slot = choose_pilot_slot_screen();
        char text[CALL_SIGN_BYTES];
        if (slot != 0 && confirm_pilot_replace_screen() != 0 &&
            enter_call_sign_screen(pilot_roster[slot - 1].call_sign, text)) {
            PilotRecord& pilot = pilot_roster[slot - 1];
            std::memcpy(pilot.call_sign, text, std::strlen(text) + 1);
            // The new pilot starts from nothing: every record of the slot, also those of
            // missions this run does not list, which the roster keeps.
            for (PilotMissionRecord& record : pilot.missions) {
                record = PilotMissionRecord{};
            }
            save_scores_file();
        }
        show_picture_file(PILOT_PICTURE, 0);
        draw_pilot_names();
        show_mouse_cursor(1);
    }
}

void run_pilot_menu()
{
    clear_key_events();
    load_scores_file();
    select_pilot_screen();
    discard_mouse_presses();
    show_mouse_cursor(0);
    clear_key_events();
}
