// The options screen of the main menu: the control devices chosen on copies with their nine
// lights, the calibration when asked for or when a device change needs it, and the three
// option menus over the screen.
#include "frontend/options_screen.h"

#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/system.h"
#include "core/world_map.h"
#include "frontend/calibration.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/option_menus.h"
#include "frontend/sound_menu.h"
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"

namespace {
// The screen's buttons, as they stand on its picture: the six sticks, the throttle lever and
// the hat, the pedals, then the actions.
enum OptionsButton {
    // STICK_0..STICK_5 are 0..5, which are the stick_type values themselves; the device loop
    // passes a type straight to fired().
    STICK_0,
    STICK_1,
    STICK_2,
    STICK_3,
    STICK_4,
    STICK_5,
    THROTTLE_1,
    THROTTLE_2,
    PEDALS,
    CALIBRATE,
    // VISUAL, TRAINING and SOUND must stay consecutive and in this order, because the menus array
    // is indexed from VISUAL.
    VISUAL,
    TRAINING,
    SOUND,
    OK,
    CANCEL
};

constexpr NamedButton OPTIONS_SCREEN[] = {
    {STICK_0, {151, 37, 161, 47, SCAN_K}},
    {STICK_1, {151, 52, 161, 62, SCAN_2}},
    {STICK_2, {151, 67, 161, 77, SCAN_4}},
    {STICK_3, {151, 82, 161, 92, SCAN_Y}},
    {STICK_4, {151, 97, 161, 107, SCAN_J}},
    {STICK_5, {151, 112, 161, 122, SCAN_F}},
    {THROTTLE_1, {151, 127, 161, 137, SCAN_W}},
    {THROTTLE_2, {151, 142, 161, 152, SCAN_H}},
    {PEDALS, {151, 157, 161, 167, SCAN_R}},
    {CALIBRATE, {142, 177, 314, 196, SCAN_L}},
    {VISUAL, {142, 197, 198, 215, SCAN_V}},
    {TRAINING, {199, 197, 257, 215, SCAN_T}},
    {SOUND, {258, 197, 314, 215, SCAN_S}},
    {OK, {142, 216, 228, 234, SCAN_O, SCAN_ENTER}},
    {CANCEL, {229, 216, 314, 234, SCAN_C, SCAN_ESC}},
};
// Keeps the table in enum order, so OPTIONS_SCREEN_BUTTONS can be indexed by OptionsButton.
static_assert(entries_in_id_order(OPTIONS_SCREEN, OPTIONS_SCREEN_BUTTON_COUNT));
}   // namespace

constexpr std::array<MenuButton, OPTIONS_SCREEN_BUTTON_COUNT> OPTIONS_SCREEN_BUTTONS = buttons_of(OPTIONS_SCREEN);
static_assert(every_button_has_a_key(OPTIONS_SCREEN_BUTTONS));

// Rows 0..8 are lit by value: stick 3 lights only row 3, throttle 2 lights THROTTLE_2, and
// throttle 0 lights neither throttle row.
void draw_option_lights(int32_t stick, int32_t throttle, int32_t pedals)
{
    show_mouse_cursor(0);
    for (int row = STICK_0; row <= PEDALS; ++row) {
        bool lit = false;
        if (row <= STICK_5) {
            lit = stick == row;
        } else if (row == THROTTLE_1) {
            lit = throttle == 1;
        } else if (row == THROTTLE_2) {
            lit = throttle == 2;
        } else {
            lit = pedals == 1;
        }
        const MenuButton& b = OPTIONS_SCREEN_BUTTONS[row];
        set_color(lit ? CHECK_BOX_ON_COLOUR : CHECK_BOX_OFF_COLOUR);
        // The same inner square as draw_check_box, 5 by 5 pixels inside the light's button.
        draw_filled_rect(b.x1 + 3, b.x1 + 7, b.y1 + 3, b.y1 + 7);
    }
    show_mouse_cursor(1);
}

namespace {

const char OPTIONS_PICTURE[] = "menu6.pcx";

struct DeviceChoices {
    int32_t stick, throttle, pedals;
};

// A reading of -1 counts as no axis; the axis is read only when joystick 2 is present.
bool joystick2_axis_answers(bool horizontal)
{
    return joystick2_present != 0 && (horizontal ? read_joystick_x(2) : read_joystick_y(2)) != -1;
}

// The whole screen is kept on page 2 while the prompts cover it.
void calibrate_over_screen()
{
    // Page 2 holds the whole screen while the calibration prompts draw over it.
    set_hidden_page(2);
    save_rect_to_hidden(0, 319, 0, 239);
    calibrate_controls();
    restore_rect_from_hidden(0, 319, 0, 239);
}

void store(const DeviceChoices& c)
{
    stick_type = c.stick;
    disable_interrupts();   // the control tick reads the throttle layout
    throttle_mode = c.throttle;
    enable_interrupts();
    rudder_on_joystick2 = c.pedals;
}

// Page 0 is set up before the menu and made visible again after it, since closing a menu frame
// leaves page 1 on show. The cursor is turned back on because closing hides it.
void open_option_menu(void (*menu)())
{
    back_page = 0;
    set_active_page(0);
    set_visual_page(0);
    menu();
    back_page = 0;
    set_active_page(0);
    set_visual_page(0);
    show_mouse_cursor(1);
}

// Wraps the sound menu, with argument 0, so it fits the void() slots of the menus array.
void run_sound_menu_here() { run_sound_options_menu(0); }

}   // namespace

void run_options_screen()
{
    // Choices for hardware that is missing are cleared before the working copies are taken;
    // throttle_mode is changed with interrupts off, as in store().
    if (joystick1_present == 0) {
        stick_type = 0;
    }
    if (joystick2_present == 0 && throttle_mode == 2) {
        disable_interrupts();
        throttle_mode = 0;
        enable_interrupts();
    }
    if (!joystick2_axis_answers(true)) {
        rudder_on_joystick2 = 0;
    }
    DeviceChoices c{stick_type, throttle_mode, rudder_on_joystick2};
    // Set when a device change needs calibration. It is acted on when the screen is left by either
    // OK or Cancel.
    bool calibration_due = false;

    show_mouse_cursor(0);
    fade_out_screen();
    set_visual_page(0);
    set_active_page(0);
    merge_pcx_palette(OPTIONS_PICTURE);
    show_picture_file(OPTIONS_PICTURE, 1);
    draw_option_lights(c.stick, c.throttle, c.pedals);
    fade_in_palette(game_palette);
    resume_menu_screen();

    for (;;) {
        int32_t fired_now[OPTIONS_SCREEN_BUTTON_COUNT];
        read_menu_buttons(OPTIONS_SCREEN_BUTTONS, fired_now);
        auto fired = [&fired_now](int b) { return fired_now[b] != 0; };

        // Cancel is checked before OK and waits for both its keys. The choices are not stored, but
        // a calibration that became due still runs.
        if (fired(CANCEL)) {
            wait_for_key_release(OPTIONS_SCREEN_BUTTONS[CANCEL].hot_key);
            wait_for_key_release(OPTIONS_SCREEN_BUTTONS[CANCEL].other_key);
            play_select_sound();
            if (calibration_due) {
                calibrate_over_screen();
            }
            clear_key_events();
            return;
        }
        if (fired(OK)) {
            wait_for_key_release(OPTIONS_SCREEN_BUTTONS[OK].hot_key);
            play_select_sound();
            store(c);
            if (calibration_due) {
                calibrate_over_screen();
            }
            clear_key_events();
            return;
        }
        // The device keys: after the lights, the select sound and the wait for the keys.
        bool changed = false;
        // Choosing no stick is always allowed and never makes a calibration due.
        if (fired(STICK_0)) {
            c.stick = 0;
            changed = true;
        } else {
            // Types 1..5 need joystick 1, and the first fired one wins. Calibration becomes due
            // only on a real change: with stick 2, choosing 4 makes it due, while choosing 2 again
            // does not.
            for (int type = 1; type <= STICK_5 && !changed; ++type) {
                if (fired(type) && joystick1_present != 0) {
                    calibration_due = calibration_due || c.stick != type;
                    c.stick = type;
                    changed = true;
                }
            }
        }
        // THROTTLE_1 toggles between 1 and 0; turning it off leaves an earlier calibration_due as
        // it was.
        if (!changed && fired(THROTTLE_1)) {
            if (c.throttle != 1) {
                c.throttle = 1;
                calibration_due = true;
            } else {
                c.throttle = 0;
            }
            changed = true;
        } else if (!changed && fired(THROTTLE_2)) {
            // Throttle 2 needs joystick 2's vertical axis; pressing it while already on, or with
            // no answering axis, sets the throttle to 0.
            if (c.throttle != 2 && joystick2_axis_answers(false)) {
                c.throttle = 2;
                calibration_due = true;
            } else {
                c.throttle = 0;
            }
            changed = true;
        } else if (!changed && fired(PEDALS)) {
            if (c.pedals != 1 && joystick2_axis_answers(true)) {
                c.pedals = 1;
                calibration_due = true;
            } else {
                c.pedals = 0;
            }
            changed = true;
        }
        // At most one device change is taken per read, and `continue` skips the option menus and
        // the calibration for that read.
        if (changed) {
            draw_option_lights(c.stick, c.throttle, c.pedals);
            play_select_sound();
            wait_for_keys_released();
            continue;
        }
        void (*const menus[3])() = {run_visual_options_menu, run_training_options_menu, run_sound_menu_here};
        bool opened = false;
        for (int m = 0; m < 3 && !opened; ++m) {
            if (fired(VISUAL + m)) {
                wait_for_key_release(OPTIONS_SCREEN_BUTTONS[VISUAL + m].hot_key);
                play_select_sound();
                open_option_menu(menus[m]);
                opened = true;
            }
        }
        // The choices are stored before calibrating so that the calibration works with them;
        // afterwards nothing is due any more.
        if (!opened && fired(CALIBRATE)) {
            play_select_sound();
            wait_for_keys_released();
            store(c);
            calibrate_over_screen();
            calibration_due = false;
        }
    }
}
