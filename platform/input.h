// Keyboard, mouse and joystick state of the virtual PC.
//
// Hosts feed events in; the graphics kit's keyboard, mouse and joystick operations and the
// game's key table reads take them out. key_down_table is written on the main thread and
// read by the timer interrupt as well, so its entries are atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/host.h"

// The kit's key-down table by set-1 scan code: non-zero while the key is held; entry 0
// holds the state of the most recent key event. A read from the main thread is a wait
// point (machine_poll), so a loop that waits for a key release ends.
struct KeyDownTable {
    std::atomic<uint8_t> entry[128];
    uint8_t operator[](int scancode) const;   // pumps; 0 for an index out of 0..127
    uint8_t peek(int scancode) const;         // no pumping (interrupt handlers)
    void set(int scancode, uint8_t value);
};
extern KeyDownTable key_down_table;

// Set-1 scan codes of the keys the game reads.
constexpr int SCAN_ESC = 0x01;
constexpr int SCAN_1 = 0x02;   // 1 .. 9, 0 are 0x02 .. 0x0B
constexpr int SCAN_2 = 0x03;
constexpr int SCAN_3 = 0x04;
constexpr int SCAN_4 = 0x05;
constexpr int SCAN_0 = 0x0B;
constexpr int SCAN_EQUALS = 0x0D;
constexpr int SCAN_BACKSPACE = 0x0E;
constexpr int SCAN_TAB = 0x0F;
constexpr int SCAN_W = 0x11;
constexpr int SCAN_E = 0x12;
constexpr int SCAN_R = 0x13;
constexpr int SCAN_T = 0x14;
constexpr int SCAN_Y = 0x15;
constexpr int SCAN_U = 0x16;
constexpr int SCAN_I = 0x17;
constexpr int SCAN_O = 0x18;
constexpr int SCAN_P = 0x19;
constexpr int SCAN_LEFT_BRACKET = 0x1A;
constexpr int SCAN_RIGHT_BRACKET = 0x1B;
constexpr int SCAN_ENTER = 0x1C;
constexpr int SCAN_CTRL = 0x1D;
constexpr int SCAN_A = 0x1E;
constexpr int SCAN_S = 0x1F;
constexpr int SCAN_D = 0x20;
constexpr int SCAN_F = 0x21;
constexpr int SCAN_G = 0x22;
constexpr int SCAN_H = 0x23;
constexpr int SCAN_J = 0x24;
constexpr int SCAN_K = 0x25;
constexpr int SCAN_L = 0x26;
constexpr int SCAN_SEMICOLON = 0x27;
constexpr int SCAN_QUOTE = 0x28;
constexpr int SCAN_BACKQUOTE = 0x29;
constexpr int SCAN_LEFT_SHIFT = 0x2A;
constexpr int SCAN_BACKSLASH = 0x2B;
constexpr int SCAN_X = 0x2D;
constexpr int SCAN_C = 0x2E;
constexpr int SCAN_V = 0x2F;
constexpr int SCAN_B = 0x30;
constexpr int SCAN_N = 0x31;
constexpr int SCAN_M = 0x32;
constexpr int SCAN_COMMA = 0x33;
constexpr int SCAN_PERIOD = 0x34;
constexpr int SCAN_SLASH = 0x35;
constexpr int SCAN_RIGHT_SHIFT = 0x36;
constexpr int SCAN_KEYPAD_STAR = 0x37;
constexpr int SCAN_ALT = 0x38;
constexpr int SCAN_SPACE = 0x39;
constexpr int SCAN_F1 = 0x3B;   // F1 .. F10 are 0x3B .. 0x44
constexpr int SCAN_F10 = 0x44;
constexpr int SCAN_UP = 0x48;
constexpr int SCAN_PAGE_UP = 0x49;
constexpr int SCAN_LEFT = 0x4B;
constexpr int SCAN_RIGHT = 0x4D;
constexpr int SCAN_DOWN = 0x50;
constexpr int SCAN_PAGE_DOWN = 0x51;
constexpr int SCAN_INSERT = 0x52;
constexpr int SCAN_DELETE = 0x53;
constexpr int SCAN_F11 = 0x57;
constexpr int SCAN_F12 = 0x58;

// --- fed by the hosts ---------------------------------------------------------------------
// A key went down or up. Down events also queue a keystroke (character code from the US
// layout with the current Shift/Ctrl state, or 0 and the scan code for extended keys) for
// wait_for_key / poll_key.
void input_key_event(uint8_t scancode, bool down);
// Mouse position in 320 x 240 screen coordinates (before the kit's limits) and buttons
// (bit 0 left, bit 1 right, bit 2 middle).
void input_mouse_event(int x, int y, int buttons);
// A joystick's raw counts (game-port style, 0..~300 with the centre near 150) and buttons;
// present false marks it absent.
void input_joystick_event(int stick, bool present, int x, int y, int buttons);
// Whether a mouse is attached (the SDL host: yes; headless: yes, driven by the script).
void input_set_mouse_present(bool present);

// Set-1 scan code for a USB HID usage id (the host's key codes); 0 when the key has none.
uint8_t scancode_from_hid_usage(int usage);
// The BIOS character code of a scan code, or 0 for keys without one.
uint8_t bios_character(uint8_t scancode, bool shift, bool ctrl);

// --- read by the kit ----------------------------------------------------------------------
struct Keystroke {
    uint8_t character;   // 0 for extended keys
    uint8_t scancode;
};
bool input_pop_keystroke(Keystroke* out);
bool input_mouse_cursor_visible();
// Whether a picture the host shows now carries the cursor: it is visible, or it was shown at
// some moment since the previous picture. A program hides the cursor around a page flip and
// shows it again on the new page (a drawn cursor has to move over); the flip itself must not
// blank it. A cursor hidden for good is gone from the picture after the next one.
bool input_take_mouse_cursor_for_picture();
void input_mouse_position(int* x, int* y);   // after the limits

// The kit's keyboard handler installed (the default) or removed: while removed, key events
// leave the table alone; either way the table starts clear.
void input_set_keyboard_handler(bool installed);
// What the entries of the key table did between two samples of it, for a reader that samples
// the table now and then (the control tick) and must still see a key that went down and up
// again in between. Bits of one entry:
constexpr uint8_t KEY_WENT_DOWN = 1;       // it went down
constexpr uint8_t KEY_WENT_UP = 2;         // it went up
constexpr uint8_t KEY_DOWN_AFTER_UP = 4;   // it went down after it had gone up
// Copies the bits of the 128 entries into out and clears them (any thread).
void input_take_key_transitions(uint8_t* out);
// Clears them (a screen that starts takes no earlier press).
void input_forget_key_transitions();
// A held key's typematic repeat (the SDL host): queues the keystroke again; the key table
// is unchanged.
void input_key_repeat(uint8_t scancode);
// Releases every held key (the window lost the keyboard focus).
void input_release_all_keys();
// The wait point of an input read: machine_poll on the main thread (not re-entered from an
// input read inside it); nothing on other threads (the timer thread's handlers).
void input_pump();
// True on the thread that started the machine: only there may an input read pump events.
bool input_on_main_thread();
// Counts the key, mouse and joystick events the hosts fed in: a wait point learns from it that
// something happened.
uint32_t input_event_count();
// Counts the events of keys and of mouse and joystick buttons (not moves): what a screen at
// rest answers.
uint32_t input_action_count();
// Counts input_reset calls; a host compares it to learn that it must announce its mouse
// and joysticks again.
uint32_t input_generation();

// --- mouse, as the kit's mouse operations see it -----------------------------------------
bool input_mouse_present();
int input_mouse_buttons();
void input_mouse_reset_driver();   // the driver's reset: centre, hidden, full limits
void input_mouse_set_visible(bool visible);
void input_mouse_move(int x, int y);   // clamped into the limits; the host warps
void input_mouse_set_limits(int minx, int maxx, int miny, int maxy);
// Presses (presses true) or releases of button 1..3 since the previous query of the same
// kind, and the position of the last one; the counter starts again at 0.
void input_mouse_take_events(int button, bool presses, int* count, int* x, int* y);
// A position the kit moved the cursor to, for the host to move its own pointer there.
bool input_take_mouse_warp(int* x, int* y);

// --- joysticks ----------------------------------------------------------------------------
// Stick 1 or 2: false when absent; x / y are -1 for an axis that does not answer.
bool input_joystick_state(int stick, int* x, int* y, int* buttons);

void input_reset();
