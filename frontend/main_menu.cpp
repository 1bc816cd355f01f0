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
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "replay/replay_player.h"
#include "sound/slots.h"

// Filled through set_mission_file_name, which keeps the name within the 80 bytes and terminated.
char mission_file_name[MISSION_FILE_NAME_BYTES];
int32_t exit_chosen;
int32_t mission_chosen;

namespace {
// The menu's buttons, top to bottom; each is one of its actions.
enum MainMenuButton { TRAINING, COMBAT, CREATE, FREE_FLIGHT, REPLAY, OPTIONS, RECORDS, INFO, EXIT };

constexpr NamedButton MAIN_MENU[] = {
    {TRAINING, {5, 28, 153, 43, SCAN_T}},    {COMBAT, {5, 45, 153, 60, SCAN_C}},  {CREATE, {5, 62, 153, 77, SCAN_M}},
    {FREE_FLIGHT, {5, 79, 153, 94, SCAN_F}}, {REPLAY, {5, 96, 153, 111, SCAN_R}}, {OPTIONS, {5, 113, 153, 128, SCAN_N}},
    {RECORDS, {5, 130, 153, 145, SCAN_H}},   {INFO, {5, 147, 153, 162, SCAN_E}},  {EXIT, {5, 164, 153, 179, SCAN_X}},
};
// MAIN_MENU_BUTTONS is indexed by MainMenuButton, and run_main_menu_screen casts a fired index
// back to that enum, so the table must follow its order.
static_assert(entries_in_id_order(MAIN_MENU, MAIN_MENU_BUTTON_COUNT));
}   // namespace

constexpr std::array<MenuButton, MAIN_MENU_BUTTON_COUNT> MAIN_MENU_BUTTONS = buttons_of(MAIN_MENU);
static_assert(every_button_has_a_key(MAIN_MENU_BUTTONS));

namespace {

const char MAIN_MENU_PICTURE[] = "menu0.pcx";
const char INFO_PICTURE[] = "menu8.pcx";
constexpr int MAIN_MENU_PAGE = 2;

// The order in which a pass reads the keys and tests the buttons: the first held or clicked
// one acts.
constexpr MenuTestOrder<MAIN_MENU_BUTTON_COUNT> TEST_ORDER = {TRAINING, COMBAT,      CREATE,  REPLAY, EXIT,
                                                              OPTIONS,  FREE_FLIGHT, RECORDS, INFO};
// REPLAY and EXIT come before OPTIONS and FREE_FLIGHT here, so when several keys are held in one
// pass, the earlier entry in this list acts.
static_assert(each_button_once(TEST_ORDER));

// Used after every action that returns without a mission: it fades out, draws menu0.pcx on page 2
// again and re-arms the mouse.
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

// A name longer than 79 characters is cut short, and the buffer always ends with a terminator.
void set_mission_file_name(const char* name) { std::snprintf(mission_file_name, sizeof mission_file_name, "%s", name); }

// Runs one action; false when the menu loop ends.
bool take_action(MainMenuButton action)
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
        // Only an accepted screen names create.mis and writes its patch; a cancelled one leaves
        // mission_chosen 0 and the earlier name in place.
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
        // The mouse is limited to the full 320 × 240 screen again.
        set_mouse_limits(0, 319, 0, 239);
        clear_key_events();
        resume_menu_screen();
        return true;
    // exit_chosen stays 1, so run_main_menu returns 0.
    case EXIT: exit_chosen = 1; return false;
    case OPTIONS: run_options_screen(); break;
    case RECORDS: show_pilot_records_screen(); break;
    case INFO: show_info_screen(); break;
    }
    // A chosen mission ends the loop at once, without drawing the menu again; otherwise the menu
    // picture is shown again.
    if (mission_chosen != 0) {
        return false;
    }
    show_main_menu_again();
    return true;
}

}   // namespace

// exit_chosen is cleared first, so only EXIT makes the result 0; any other way out of the loop is
// a chosen mission.
int run_main_menu()
{
    exit_chosen = 0;
    pan_display(0, 0);
    // The menu picture's colours are merged into game_palette while the hardware palette is set to
    // black.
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
        // A negative result means nothing fired in this pass, and the loop polls again.
        const int b = menu_pass_first_fired(MAIN_MENU_BUTTONS, TEST_ORDER);
        if (b >= 0 && !take_action(static_cast<MainMenuButton>(b))) {
            return;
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
                // Ctrl+C ends the program through fatal_error with an empty message.
                fatal_error("");
            }
            // While Ctrl is held, nothing else leaves the screen, not even a mouse button.
            continue;
        }
        // key_down_table[0] stands for any key down.
        if (key_went_down || buttons != 0) {
            break;
        }
    }
    // The click that left is discarded so that it does not reach the main menu.
    discard_mouse_presses();
}
