// The in-flight menu (Esc).
#include "frontend/in_flight_menu.h"

#include "core/config.h"
#include "core/flight_loop.h"
#include "core/player_state.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/option_menus.h"
#include "frontend/pilot_screens.h"
#include "frontend/sound_menu.h"
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "replay/recording_files.h"
#include "replay/replay_player.h"
#include "sound/slots.h"

namespace {
// The menu's buttons, as they stand on its picture.
enum InFlightButton { MISSILE_CAMERA, SAVE, REPLAY, VISUAL, TRAINING, SOUND, END, ABORT, BACK };

constexpr NamedButton IN_FLIGHT_MENU[] = {
    {MISSILE_CAMERA, {14, 11, 24, 21, SCAN_I}},
    {SAVE, {5, 27, 187, 45, SCAN_E}},
    {REPLAY, {5, 46, 187, 64, SCAN_W}},
    {VISUAL, {5, 65, 63, 83, SCAN_V}},
    {TRAINING, {64, 65, 128, 83, SCAN_T}},
    {SOUND, {129, 65, 187, 83, SCAN_S}},
    {END, {5, 84, 83, 102, SCAN_L}},
    {ABORT, {84, 84, 187, 102, SCAN_M}},
    {BACK, {5, 103, 187, 121, SCAN_B}},
};
static_assert(entries_in_id_order(IN_FLIGHT_MENU, IN_FLIGHT_MENU_BUTTON_COUNT));
}   // namespace

constexpr std::array<MenuButton, IN_FLIGHT_MENU_BUTTON_COUNT> IN_FLIGHT_MENU_BUTTONS = buttons_of(IN_FLIGHT_MENU);
static_assert(every_button_has_a_key(IN_FLIGHT_MENU_BUTTONS));

namespace {

OptionMenuFrame in_flight_frame{"qzmenu15.pcx", 192, 127, 0, 0, {}, {}};

// Beside the missile camera: where the menu says that saving the flight failed.
constexpr int SAVE_FAILED_MIN_X = 106, SAVE_FAILED_MAX_X = 186, SAVE_FAILED_MIN_Y = 12, SAVE_FAILED_MAX_Y = 20;
constexpr int SAVE_FAILED_TEXT_X = 109, SAVE_FAILED_TEXT_Y = 18;

// Shows a failed save on the menu, or after a save that worked takes a failure shown before
// away (the menu picture on page 2 comes back there).
void show_save_result(bool saved, bool& failure_shown)
{
    if (saved && !failure_shown) {
        return;
    }
    show_mouse_cursor(0);
    if (saved) {
        copy_rect_between_pages(SAVE_FAILED_MIN_X, SAVE_FAILED_MAX_X, SAVE_FAILED_MIN_Y, SAVE_FAILED_MAX_Y,
                                SAVE_FAILED_MIN_X, SAVE_FAILED_MAX_Y, 2, 0);
    } else {
        draw_text_in_box(SAVE_FAILED_MIN_X, SAVE_FAILED_MAX_X, SAVE_FAILED_MIN_Y, SAVE_FAILED_MAX_Y, SAVE_FAILED_TEXT_X,
                         SAVE_FAILED_TEXT_Y, SAVE_FAILED_TEXT);
    }
    show_mouse_cursor(1);
    failure_shown = !saved;
}

// The in-flight menu is shown again after a replay or an option menu opened from it.
void back_to_in_flight_menu()
{
    back_page = 0;
    set_active_page(0);
    set_visual_page(0);
    show_mouse_cursor(1);
}

}   // namespace

void run_in_flight_menu()
{
    begin_option_menu_frame(in_flight_frame, false);
    draw_check_box(IN_FLIGHT_MENU_BUTTONS[MISSILE_CAMERA], missile_camera);
    show_option_menu_frame(in_flight_frame);

    bool save_failure_shown = false;
    for (bool open = true; open;) {
        int32_t fired[IN_FLIGHT_MENU_BUTTON_COUNT];
        read_menu_buttons(IN_FLIGHT_MENU_BUTTONS, fired);
        if (fired[MISSILE_CAMERA] != 0) {
            missile_camera = 1 - missile_camera;
            show_mouse_cursor(0);
            draw_check_box(IN_FLIGHT_MENU_BUTTONS[MISSILE_CAMERA], missile_camera);
            show_mouse_cursor(1);
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[MISSILE_CAMERA]);
        }
        // A flight's first seconds hold no recording yet: saving and replaying then only click.
        if (fired[SAVE] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[SAVE]);
            if (live_recording_ready() != 0) {
                show_save_result(save_live_recording("previous.rec") != 0, save_failure_shown);
            }
        }
        if (fired[REPLAY] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[REPLAY]);
            show_mouse_cursor(0);
            const bool ready = live_recording_ready() != 0;
            play_recording(REPLAY_LIVE, "previous");
            stop_looping_slots();
            back_to_in_flight_menu();
            // The replay plays the flight saved first: a save that fails leaves nothing to play.
            if (ready) {
                show_save_result(live_save_failed == 0, save_failure_shown);
            }
        }
        if (fired[VISUAL] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[VISUAL]);
            run_visual_options_menu();
            back_to_in_flight_menu();
        }
        if (fired[TRAINING] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[TRAINING]);
            run_training_options_menu();
            back_to_in_flight_menu();
        }
        if (fired[SOUND] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[SOUND]);
            run_sound_options_menu(1);
            back_to_in_flight_menu();
        }
        if (fired[END] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[END]);
            end_flight = 1;
            open = false;
        } else if (fired[ABORT] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[ABORT]);
            flight_aborted = 1;
            end_flight = 1;
            open = false;
        } else if (fired[BACK] != 0) {
            finish_menu_action(IN_FLIGHT_MENU_BUTTONS[BACK]);
            open = false;
        }
    }
    close_option_menu_frame(in_flight_frame);
}
