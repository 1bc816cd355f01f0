// Minimal front end until the menu screens are built: a pilot screen that takes pilot 1 on
// Enter and a main menu that lists the mission files present.
#include <cstdio>
#include <cstring>

#include "core/control_tick.h"
#include "core/fades.h"
#include "core/frontend_services.h"
#include "core/interface_bitmaps.h"
#include "core/system.h"
#include "core/world_map.h"
#include "platform/dosfile.h"
#include "platform/kit.h"
#include "render/rasteriser.h"
#include "sound/sound.h"

int32_t selected_pilot;
char mission_file_name[MISSION_FILE_NAME_BYTES];

namespace {

constexpr int BACKGROUND_COLOUR = 248;
constexpr int HIGHLIGHT_COLOUR = 249;
constexpr int LINE_HEIGHT = 8;
constexpr int LIST_TOP = 30;
constexpr int LIST_LINES = 24;
constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESC = 27;
constexpr unsigned char SCAN_UP = 0x48;
constexpr unsigned char SCAN_DOWN = 0x50;

struct MenuEntry {
    char file[MISSION_FILE_NAME_BYTES];
    const char* title;
};
MenuEntry entries[8 + 129 + 2];
int entry_count;

// Text in menu_font with its first glyph's lower-left corner at (x, y).
void draw_text(int x, int y, const char* text)
{
    for (int i = 0; text[i] != '\0' && x + 4 * i < 320; ++i) {
        int c = static_cast<unsigned char>(text[i]);
        if (c >= 'a' && c <= 'z') {
            c -= 'a' - 'A';
        }
        if (c < 32 || c > 127) {
            c = '?';
        }
        move_to(x + 4 * i, y);
        draw_image_transparent(menu_font[c - 32], 3, 5);
    }
}

void drain_keystrokes()
{
    unsigned char key = 0, aux = 0;
    do {
        poll_key(&key, &aux);
    } while (key != 0 || aux != 0);
}

// A blank screen on page 0 in the menu colours.
void begin_screen(const char* heading)
{
    clear_key_events();
    drain_keystrokes();
    show_mouse_cursor(0);
    set_dac_range(0, 256, black_palette);
    set_active_page(0);
    set_draw_page(0);
    set_visual_page(0);
    set_clip_rect(0, 319, 0, 239);
    set_color(BACKGROUND_COLOUR);
    draw_filled_rect(0, 319, 0, 239);
    draw_text(8, 12, heading);
    merge_pcx_palette("qz-title.pcx");
    fade_in_palette(game_palette);
}

void add_entry(const char* file, const char* title)
{
    if (dos_file_exists(file) && entry_count < static_cast<int>(sizeof entries / sizeof entries[0])) {
        std::snprintf(entries[entry_count].file, sizeof entries[entry_count].file, "%s", file);
        entries[entry_count].title = title;
        ++entry_count;
    }
}

void draw_list(int highlight, int first)
{
    set_color(BACKGROUND_COLOUR);
    draw_filled_rect(0, 319, LIST_TOP - 6, LIST_TOP + LIST_LINES * LINE_HEIGHT);
    for (int line = 0; line < LIST_LINES && first + line < entry_count; ++line) {
        int i = first + line;
        int y = LIST_TOP + line * LINE_HEIGHT;
        if (i == highlight) {
            set_color(HIGHLIGHT_COLOUR);
            draw_filled_rect(6, 313, y - 6, y + 1);
        }
        draw_text(10, y, entries[i].file);
        if (entries[i].title != nullptr) {
            draw_text(70, y, entries[i].title);
        }
    }
}

}  // namespace

void run_pilot_menu()
{
    begin_screen("SELECT PILOT");
    draw_text(8, 40, "PILOT 1");
    draw_text(8, 228, "ENTER: CONTINUE");
    unsigned char key = 0, aux = 0;
    do {
        wait_for_key(&key, &aux);
    } while (key != KEY_ENTER);
    play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255);
    selected_pilot = 0;
    clear_key_events();
    show_mouse_cursor(0);
}

void load_scores_file() {}

int run_main_menu()
{
    entry_count = 0;
    char name[MISSION_FILE_NAME_BYTES];
    for (int k = 1; k <= 8; ++k) {
        std::snprintf(name, sizeof name, "training.%-d", k);
        add_entry(name, nullptr);
    }
    int combat_count = combat_mission_titles.count;
    if (combat_count > COMBAT_TITLE_SLOTS) {
        combat_count = COMBAT_TITLE_SLOTS;
    }
    for (int k = 1; k <= combat_count; ++k) {
        std::snprintf(name, sizeof name, "combat.%-d", k);
        add_entry(name, combat_mission_titles.titles[k - 1]);
    }
    add_entry("create.mis", nullptr);
    add_entry("freeflig.mis", nullptr);

    begin_screen("SELECT A MISSION");
    draw_text(8, 228, "UP/DOWN: CHOOSE   ENTER: FLY   ESC: LEAVE");
    int highlight = 0, first = 0;
    int result = -1;
    while (result < 0) {
        if (highlight < first) {
            first = highlight;
        } else if (highlight >= first + LIST_LINES) {
            first = highlight - LIST_LINES + 1;
        }
        draw_list(highlight, first);
        unsigned char key = 0, aux = 0;
        wait_for_key(&key, &aux);
        if (key == KEY_ESC) {
            result = 0;
        } else if (key == KEY_ENTER && entry_count > 0) {
            std::snprintf(mission_file_name, sizeof mission_file_name, "%s", entries[highlight].file);
            result = 1;
        } else if (key == 0 && aux == SCAN_UP && highlight > 0) {
            --highlight;
        } else if (key == 0 && aux == SCAN_DOWN && highlight + 1 < entry_count) {
            ++highlight;
        } else {
            continue;
        }
        // Every menu action clicks.
        play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255);
    }
    clear_key_events();
    show_mouse_cursor(0);
    return result;
}

void show_mission_score_screen() {}
