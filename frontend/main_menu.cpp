// The main menu, the hub between flights, and the information screen.
#include "frontend/main_menu.h"

#include <cstdio>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/system.h"
#include "core/world_map.h"
#include "frontend/menu_screens.h"
#include "frontend/mission_lists.h"
#include "frontend/mission_setup.h"
#include "frontend/options_screen.h"
#include "frontend/pilot_records.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "replay/replay_player.h"
#include "sound/slots.h"

char mission_file_name[MISSION_FILE_NAME_BYTES];
int32_t exit_chosen;
int32_t mission_chosen;

namespace {

const char MAIN_MENU_PICTURE[] = "menu0.pcx";
const char INFO_PICTURE[] = "menu8.pcx";
constexpr int MAIN_MENU_PAGE = 2;

// The menu's actions in the order they are tested, each with its key and its button.
enum MainMenuAction { TRAINING, COMBAT, CREATE, REPLAY, EXIT, OPTIONS, FREE_FLIGHT, RECORDS, INFO };
struct ActionInput {
    MainMenuAction action;
    int scancode;
    int button;   // index in MAIN_MENU_BUTTONS
};
const ActionInput ACTIONS[] = {
    {TRAINING, SCAN_T, 0}, {COMBAT, SCAN_C, 1},      {CREATE, SCAN_M, 2},  {REPLAY, SCAN_R, 4}, {EXIT, SCAN_X, 8},
    {OPTIONS, SCAN_N, 5},  {FREE_FLIGHT, SCAN_F, 3}, {RECORDS, SCAN_H, 6}, {INFO, SCAN_E, 7},
};

void show_main_menu_again()
{
    show_mouse_cursor(0);
    fade_out_screen();
    set_hidden_page(0);
    set_active_page(MAIN_MENU_PAGE);
    set_visual_page(MAIN_MENU_PAGE);
    show_picture_with_fade(MAIN_MENU_PICTURE);
    resume_menu_screen();
}

void set_mission_file_name(const char* name) { std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name); }

// Runs one action; false when the menu loop ends.
bool take_action(MainMenuAction action)
{
    switch (action) {
    case TRAINING:
    case COMBAT:
        mission_chosen = action == TRAINING ? choose_training_mission() : choose_combat_mission();
        clear_key_events();
        break;
    case CREATE:
        mission_chosen = run_create_mission_screen();
        clear_key_events();
        if (mission_chosen != 0) {
            set_mission_file_name("create.mis");
            write_create_mission_patch();
        }
        break;
    case FREE_FLIGHT:
        mission_chosen = run_free_flight_screen();
        clear_key_events();
        if (mission_chosen != 0) {
            set_mission_file_name("freeflig.mis");
            write_free_flight_patch();
        }
        break;
    case REPLAY:
        // The replay puts back the pages and palette it found: the picture is not drawn again.
        show_mouse_cursor(0);
        play_recording(REPLAY_LOAD, "previous");
        stop_looping_slots();
        set_visual_page(MAIN_MENU_PAGE);
        set_active_page(MAIN_MENU_PAGE);
        set_hidden_page(0);
        set_mouse_limits(0, 319, 0, 239);
        clear_key_events();
        resume_menu_screen();
        return true;
    case EXIT: exit_chosen = 1; return false;
    case OPTIONS: run_options_screen(); break;
    case RECORDS: show_pilot_records_screen(); break;
    case INFO: show_info_screen(); break;
    }
    if (mission_chosen != 0) {
        return false;
    }
    show_main_menu_again();
    return true;
}

}   // namespace

int run_main_menu()
{
    exit_chosen = 0;
    pan_display(0, 0);
    merge_pcx_palette(MAIN_MENU_PICTURE);
    set_dac_range(0, 256, black_palette);
    set_retrace_wait(wait_for_retrace);
    run_main_menu_screen();
    discard_mouse_presses();
    show_mouse_cursor(0);
    clear_key_events();
    return exit_chosen == 0 ? 1 : 0;
}

void run_main_menu_screen()
{
    set_active_page(MAIN_MENU_PAGE);
    set_visual_page(MAIN_MENU_PAGE);
    show_picture_with_fade(MAIN_MENU_PICTURE);
    mission_chosen = 0;
    discard_mouse_presses();
    resume_menu_screen();

    for (;;) {
        int32_t held[MAIN_MENU_BUTTON_COUNT] = {};
        int32_t clicked[MAIN_MENU_BUTTON_COUNT] = {};
        for (const ActionInput& input : ACTIONS) {
            held[input.button] = key_down_table[input.scancode] != 0 ? 1 : 0;
        }
        menu_mouse_pass(MAIN_MENU_BUTTONS, MAIN_MENU_BUTTON_COUNT, clicked);
        for (const ActionInput& input : ACTIONS) {
            if (held[input.button] == 0 && clicked[input.button] == 0) {
                continue;
            }
            wait_for_key_release(input.scancode);
            play_select_sound();
            if (!take_action(input.action)) {
                return;
            }
            break;
        }
    }
}

void show_info_screen()
{
    show_mouse_cursor(0);
    fade_out_screen();
    set_dac_range(0, 256, black_palette);
    set_visual_page(0);
    set_active_page(0);
    show_picture_with_fade(INFO_PICTURE);
    for (;;) {
        int x = 0, y = 0, buttons = 0;
        get_mouse_state(&x, &y, &buttons);
        // Ctrl is read on both sides of the latest key event, so that a Ctrl going down or
        // up between the reads is never taken for "any key".
        const bool ctrl_before = key_down_table[SCAN_CTRL] != 0;
        const bool key_went_down = key_down_table[0] != 0;
        if (ctrl_before || key_down_table[SCAN_CTRL] != 0) {
            if (key_down_table[SCAN_C] != 0) {
                fatal_error("");
            }
            continue;
        }
        if (key_went_down || buttons != 0) {
            break;
        }
    }
    discard_mouse_presses();
}
