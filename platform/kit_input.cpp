// The graphics kit's keyboard, mouse and joystick operations over the input state. Every
// read is a wait point (on the main thread), so a loop that polls the input sees it change.
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"

namespace {
// On the virtual clock, a waiting keystroke is looked for this often while wait_for_key waits.
constexpr uint64_t KEY_WAIT_STEP_NS = 1'000'000;

void take_keystroke(const Keystroke& k, unsigned char* key, unsigned char* aux)
{
    // A character comes alone; a key without one gives 0 and its scan code.
    *key = k.character;
    *aux = k.character != 0 ? 0 : k.scancode;
}
}   // namespace

// --- keyboard -----------------------------------------------------------------------------

void set_keyboard_handler(int install) { input_set_keyboard_handler(install != 0); }

void wait_for_key(unsigned char* key, unsigned char* aux)
{
    Keystroke k{};
    input_pump();
    while (!input_pop_keystroke(&k)) {
        machine_idle(KEY_WAIT_STEP_NS);
    }
    take_keystroke(k, key, aux);
}

void poll_key(unsigned char* key, unsigned char* aux)
{
    Keystroke k{};
    input_pump();
    if (input_pop_keystroke(&k)) {
        take_keystroke(k, key, aux);
    } else {
        *key = 0;
        *aux = 0;
    }
}

// --- mouse --------------------------------------------------------------------------------

int init_mouse()
{
    input_pump();
    if (!input_mouse_present()) {
        return -1;
    }
    // The driver's reset: cursor hidden at the centre, whole screen, no pending events.
    input_mouse_reset_driver();
    return 3;   // the number of buttons
}

void show_mouse_cursor(int visible) { input_mouse_set_visible(visible != 0); }

void move_mouse_cursor(int x, int y) { input_mouse_move(x, y); }

void remove_mouse_handler() { input_mouse_set_visible(false); }

void get_mouse_state(int* x, int* y, int* buttons)
{
    input_pump();
    if (!input_mouse_present()) {
        *x = 0;
        *y = 0;
        *buttons = 0;
        return;
    }
    input_mouse_position(x, y);
    *buttons = input_mouse_buttons();
}

void get_mouse_button_event(int n, int* count, int* x, int* y)
{
    input_pump();
    // n > 0: presses of button n; n < 0: releases of button -n.
    int button = n > 0 ? n : (n < -3 ? 0 : -n);
    input_mouse_take_events(button, n > 0, count, x, y);
}

void set_mouse_limits(int minx, int maxx, int miny, int maxy) { input_mouse_set_limits(minx, maxx, miny, maxy); }

// --- joysticks ----------------------------------------------------------------------------

int init_joystick(int stick)
{
    input_pump();
    int x, y, buttons;
    return input_joystick_state(stick, &x, &y, &buttons) ? 0 : -1;
}

int read_joystick_x(int stick)
{
    input_pump();
    int x, y, buttons;
    input_joystick_state(stick, &x, &y, &buttons);
    return x;
}

int read_joystick_y(int stick)
{
    input_pump();
    int x, y, buttons;
    input_joystick_state(stick, &x, &y, &buttons);
    return y;
}

int read_joystick_buttons(int stick)
{
    input_pump();
    int x, y, buttons;
    input_joystick_state(stick, &x, &y, &buttons);
    return buttons;
}
