/*
 * Keeps the virtual PC's keyboard, mouse and joystick state: hosts feed events in, and the kit and
 * the game read it out. A key event updates the key-down table while the kit's handler is
 * installed, notes transition bits for the control tick, tracks the BIOS modifiers and queues a
 * keystroke into a 64-slot ring under keystroke_mutex. Mouse state sits in one struct under
 * mouse_mutex; per-button press and release counters pile up until a query takes and clears them.
 * input_reset should run first on the main thread, because it records the only thread on which
 * input_pump calls machine_poll.
 */
#include "platform/input.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <thread>

#include "platform/machine.h"
#include "platform/video.h"

KeyDownTable key_down_table;

namespace {

// Default-constructed until input_reset, so it matches no running thread and input_pump does
// nothing before the first reset.
std::thread::id main_thread_id;
std::atomic<uint32_t> generation{0};
std::atomic<uint32_t> event_count{0};
std::atomic<uint32_t> action_count{0};
// Per thread, so a key-table read made from inside machine_poll does not start machine_poll again
// on that thread.
thread_local bool pumping = false;

// Whether the kit's keyboard handler keeps the table (set_keyboard_handler).
std::atomic<bool> table_handler_installed{true};

// What each entry of the table did since the control tick last took it (KEY_WENT_* bits).
std::atomic<uint8_t> key_transitions[128];

// ORs bits in with a compare-exchange loop, so a concurrent take by exchange never loses a bit.
// Example: down, up, down before one take gives 1, then 3, then 7, because the second down sees
// KEY_WENT_UP and adds KEY_DOWN_AFTER_UP.
void note_transition(int entry, bool down)
{
    uint8_t seen = key_transitions[entry].load();
    uint8_t now;
    do {
        now = static_cast<uint8_t>(seen | (down ? KEY_WENT_DOWN : KEY_WENT_UP));
        if (down && (seen & KEY_WENT_UP) != 0) {
            now |= KEY_DOWN_AFTER_UP;
        }
    } while (!key_transitions[entry].compare_exchange_weak(seen, now));
}

// Writes an entry of the table, noting a change of state.
void set_table_entry(int entry, bool down)
{
    // A transition is noted only when the held state really changes, so a second down event for a
    // held key adds no bits.
    const bool was_down = key_down_table.peek(entry) != 0;
    key_down_table.set(entry, down ? 1 : 0);
    if (was_down != down) {
        note_transition(entry, down);
    }
}

// The keystroke queue (the BIOS keyboard buffer). When it is full, new keystrokes are
// dropped, as the BIOS does.
constexpr int KEYSTROKE_QUEUE_SIZE = 64;
// The queue is a ring buffer: keystroke_head is the oldest keystroke, and the next one goes into
// slot (head + count) % 64.
std::mutex keystroke_mutex;
Keystroke keystrokes[KEYSTROKE_QUEUE_SIZE];
int keystroke_head = 0;
int keystroke_count = 0;

// The mouse. Positions are screen pixels; the kit's limits confine the cursor.
constexpr int MOUSE_BUTTONS = 3;
// count stops at INT_MAX instead of wrapping; x and y hold the position of the latest event.
struct ButtonEvents {
    int count = 0;
    int x = 0, y = 0;
};
struct MouseState {
    bool present = false;
    bool visible = false;
    // Shown at some moment since the host last drew a picture (see input_take_mouse_cursor_for_picture).
    bool shown_since_picture = false;
    int x = SCREEN_WIDTH / 2, y = SCREEN_HEIGHT / 2;
    int buttons = 0;
    int minx = 0, maxx = SCREEN_WIDTH - 1, miny = 0, maxy = SCREEN_HEIGHT - 1;
    ButtonEvents presses[MOUSE_BUTTONS];
    ButtonEvents releases[MOUSE_BUTTONS];
    // Set when the kit moves the cursor or resets the driver, or when new limits push the cursor;
    // input_take_mouse_warp clears it.
    bool warp_pending = false;
};
std::mutex mouse_mutex;
MouseState mouse;

// Two game-port sticks; -1 marks an axis that does not answer.
struct JoystickState {
    std::atomic<bool> present{false};
    std::atomic<int> x{-1}, y{-1}, buttons{0};
};
JoystickState joysticks[2];

// These scan codes never queue a keystroke; only their held state is recorded in
// bios_modifier_down.
bool is_modifier(uint8_t scancode)
{
    switch (scancode) {
    case 0x1D:
    case 0x2A:
    case 0x36:
    case 0x38:   // Ctrl, Shifts, Alt
    case 0x3A:
    case 0x45:
    case 0x46:   // Caps Lock, Num Lock, Scroll Lock
        return true;
    default: return false;
    }
}

// The BIOS's own record of the held Shift, Ctrl and Alt keys (by scan code), kept whether the
// kit's handler is installed or not, so that typed characters take their case either way.
std::atomic<uint8_t> bios_modifier_down[128];

// Example: A (0x1E) with Shift queues 'A' and 0x1E; with Alt it queues 0 and 0x1E. Ctrl wins over
// Shift inside bios_character.
void queue_keystroke(uint8_t scancode)
{
    if (scancode == 0 || scancode >= 128 || is_modifier(scancode)) {
        return;
    }
    bool shift = bios_modifier_down[0x2A].load() != 0 || bios_modifier_down[0x36].load() != 0;
    bool ctrl = bios_modifier_down[0x1D].load() != 0;
    bool alt = bios_modifier_down[0x38].load() != 0;
    // Alt combinations reach the program as extended keys: 0 and the scan code.
    Keystroke k{alt ? uint8_t{0} : bios_character(scancode, shift, ctrl), scancode};
    std::lock_guard<std::mutex> lock(keystroke_mutex);
    if (keystroke_count == KEYSTROKE_QUEUE_SIZE) {
        return;
    }
    keystrokes[(keystroke_head + keystroke_count) % KEYSTROKE_QUEUE_SIZE] = k;
    ++keystroke_count;
}

int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void clamp_mouse_into_limits()
{
    mouse.x = clamp_int(mouse.x, mouse.minx, mouse.maxx);
    mouse.y = clamp_int(mouse.y, mouse.miny, mouse.maxy);
}

// Called with mouse_mutex held, so the position stored is the one at the moment of this press or
// release.
void count_event(ButtonEvents& events)
{
    if (events.count < INT_MAX) {
        ++events.count;
    }
    events.x = mouse.x;
    events.y = mouse.y;
}

}   // namespace

// --- the key table ------------------------------------------------------------------------

uint8_t KeyDownTable::operator[](int scancode) const
{
    // Pumps first, so a loop that polls a key until release sees host events arrive.
    input_pump();
    return peek(scancode);
}

uint8_t KeyDownTable::peek(int scancode) const
{
    if (scancode < 0 || scancode >= 128) {
        return 0;
    }
    return entry[scancode].load(std::memory_order_relaxed);
}

void KeyDownTable::set(int scancode, uint8_t value)
{
    if (scancode >= 0 && scancode < 128) {
        entry[scancode].store(value, std::memory_order_relaxed);
    }
}

void input_pump()
{
    if (pumping || !input_on_main_thread()) {
        return;
    }
    pumping = true;
    machine_poll();
    pumping = false;
}

bool input_on_main_thread() { return std::this_thread::get_id() == main_thread_id; }

uint32_t input_generation() { return generation.load(); }

void input_set_keyboard_handler(bool installed)
{
    // Switching the handler in either direction clears the whole table, entry 0 included, and the
    // transition bits.
    table_handler_installed.store(installed);
    for (auto& e : key_down_table.entry) {
        e.store(0);
    }
    input_forget_key_transitions();
}

void input_take_key_transitions(uint8_t* out)
{
    for (int entry = 0; entry < 128; ++entry) {
        // The read and the clear happen in one exchange per entry, so a transition noted during
        // the copy is kept for the next take.
        out[entry] = key_transitions[entry].exchange(0);
    }
}

void input_forget_key_transitions()
{
    for (auto& t : key_transitions) {
        t.store(0);
    }
}

// --- fed by the hosts ---------------------------------------------------------------------

uint32_t input_event_count() { return event_count.load(); }

uint32_t input_action_count() { return action_count.load(); }

void input_key_event(uint8_t scancode, bool down)
{
    if (scancode == 0 || scancode >= 128) {
        return;
    }
    // Every key event is also an action, including a key-up.
    event_count.fetch_add(1);
    action_count.fetch_add(1);
    if (table_handler_installed.load()) {
        set_table_entry(scancode, down);
        // Entry 0 follows the most recent key event, so releasing any key clears it even while
        // another key is still held.
        set_table_entry(0, down);
    }
    if (is_modifier(scancode)) {
        // Modifiers are recorded whether or not the handler is installed, so queued characters
        // keep their case either way.
        bios_modifier_down[scancode].store(down ? 1 : 0);
    }
    if (down) {
        // Keystrokes are queued whether or not the handler is installed.
        queue_keystroke(scancode);
    }
}

void input_key_repeat(uint8_t scancode)
{
    event_count.fetch_add(1);
    action_count.fetch_add(1);
    queue_keystroke(scancode);
}

void input_release_all_keys()
{
    // Goes through input_key_event so counters, transition bits, entry 0 and the modifiers all see
    // the release. Entry 0 is skipped; it clears as a side effect of the first release.
    for (int sc = 1; sc < 128; ++sc) {
        if (key_down_table.peek(sc) != 0 || bios_modifier_down[sc].load() != 0) {
            input_key_event(static_cast<uint8_t>(sc), false);
        }
    }
}

void input_mouse_event(int x, int y, int buttons)
{
    event_count.fetch_add(1);
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse.x = x;
    mouse.y = y;
    clamp_mouse_into_limits();
    // Only bits 0 to 2 count. Example: buttons 1 becoming 2 gives changed 3, so button 1 counts a
    // release and button 2 a press.
    int changed = (mouse.buttons ^ buttons) & 7;
    if (changed != 0) {
        // A move with no button change raises only event_count.
        action_count.fetch_add(1);
    }
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        if ((changed & (1 << b)) == 0) {
            continue;
        }
        count_event((buttons & (1 << b)) != 0 ? mouse.presses[b] : mouse.releases[b]);
    }
    mouse.buttons = buttons & 7;
}

void input_joystick_event(int stick, bool present, int x, int y, int buttons)
{
    if (stick < 1 || stick > 2) {
        return;
    }
    event_count.fetch_add(1);
    JoystickState& j = joysticks[stick - 1];
    // Presence or button changes count as actions; axis movement does not.
    if (j.present.load() != present || j.buttons.load() != (present ? (buttons & 3) : 0)) {
        action_count.fetch_add(1);
    }
    j.x.store(present ? x : -1);
    j.y.store(present ? y : -1);
    j.buttons.store(present ? (buttons & 3) : 0);
    j.present.store(present);
}

void input_set_mouse_present(bool present)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse.present = present;
    // Position, limits and pending button counters are kept, and only the shown state and the
    // buttons are cleared.
    if (!present) {
        mouse.visible = false;
        mouse.shown_since_picture = false;
        mouse.buttons = 0;
    }
}

// --- scan codes and characters ------------------------------------------------------------

uint8_t scancode_from_hid_usage(int usage)
{
    // Letters a..z (usages 0x04..0x1D) by their place on the PC keyboard.
    static const uint8_t letters[26] = {
        0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
        0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
    };
    // Usages 0x04 to 0x1D index the letter table; usage 0x04 gives 0x1E.
    if (usage >= 0x04 && usage <= 0x1D) {
        return letters[usage - 0x04];
    }
    if (usage >= 0x1E && usage <= 0x27) {   // 1..9, 0
        // Digits run in the same order in both codes: usage 0x1E gives 0x02, and usage 0x27 gives
        // 0x0B.
        return static_cast<uint8_t>(0x02 + (usage - 0x1E));
    }
    if (usage >= 0x3A && usage <= 0x43) {   // F1..F10
        return static_cast<uint8_t>(0x3B + (usage - 0x3A));
    }
    switch (usage) {
    case 0x28: return 0x1C;   // Enter
    case 0x29: return 0x01;   // Esc
    case 0x2A: return 0x0E;   // Backspace
    case 0x2B: return 0x0F;   // Tab
    case 0x2C: return 0x39;   // Space
    case 0x2D: return 0x0C;   // -
    case 0x2E: return 0x0D;   // =
    case 0x2F: return 0x1A;   // [
    case 0x30: return 0x1B;   // ]
    case 0x31: return 0x2B;   // backslash
    case 0x32: return 0x2B;   // the key left of Enter on international keyboards
    case 0x33: return 0x27;   // ;
    case 0x34: return 0x28;   // '
    case 0x35: return 0x29;   // backquote
    case 0x36: return 0x33;   // ,
    case 0x37: return 0x34;   // .
    case 0x38: return 0x35;   // /
    case 0x39: return 0x3A;   // Caps Lock
    case 0x44: return 0x57;   // F11
    case 0x45: return 0x58;   // F12
    case 0x47: return 0x46;   // Scroll Lock
    case 0x49: return 0x52;   // Insert
    case 0x4A: return 0x47;   // Home
    case 0x4B: return 0x49;   // Page Up
    case 0x4C: return 0x53;   // Delete
    case 0x4D: return 0x4F;   // End
    case 0x4E: return 0x51;   // Page Down
    case 0x4F: return 0x4D;   // Right
    case 0x50: return 0x4B;   // Left
    case 0x51: return 0x50;   // Down
    case 0x52: return 0x48;   // Up
    case 0x53: return 0x45;   // Num Lock
    // Keypad keys and right-hand modifiers return the same scan code as their main-block twins,
    // because only one byte is returned and it carries no extended prefix.
    case 0x54: return 0x35;   // keypad /
    case 0x55: return 0x37;   // keypad *
    case 0x56: return 0x4A;   // keypad -
    case 0x57: return 0x4E;   // keypad +
    case 0x58: return 0x1C;   // keypad Enter
    case 0x59: return 0x4F;   // keypad 1
    case 0x5A: return 0x50;   // keypad 2
    case 0x5B: return 0x51;   // keypad 3
    case 0x5C: return 0x4B;   // keypad 4
    case 0x5D: return 0x4C;   // keypad 5
    case 0x5E: return 0x4D;   // keypad 6
    case 0x5F: return 0x47;   // keypad 7
    case 0x60: return 0x48;   // keypad 8
    case 0x61: return 0x49;   // keypad 9
    case 0x62: return 0x52;   // keypad 0
    case 0x63: return 0x53;   // keypad .
    case 0x64: return 0x56;   // the extra key left of Z on international keyboards
    case 0xE0: return 0x1D;   // left Ctrl
    case 0xE1: return 0x2A;   // left Shift
    case 0xE2: return 0x38;   // left Alt
    case 0xE4: return 0x1D;   // right Ctrl
    case 0xE5: return 0x36;   // right Shift
    case 0xE6: return 0x38;   // right Alt
    default: return 0;
    }
}

// Both tables are indexed directly by scan code 0x00 to 0x39, and a 0 entry means the key has no
// character.
uint8_t bios_character(uint8_t scancode, bool shift, bool ctrl)
{
    // US layout: the character of each scan code without and with Shift.
    static const char plain[] = "\0\x1b"
                                "1234567890-=\b\t"
                                "qwertyuiop[]\r\0"
                                "asdfghjkl;'`\0\\"
                                "zxcvbnm,./\0*\0 ";
    static const char shifted[] = "\0\x1b"
                                  "!@#$%^&*()_+\b\0"
                                  "QWERTYUIOP{}\r\0"
                                  "ASDFGHJKL:\"~\0|"
                                  "ZXCVBNM<>?\0*\0 ";
    constexpr int TABLE_SIZE = 0x3A;   // scan codes 0x00 .. 0x39
    // Catches a table that gains or loses a character, which would move every later scan code.
    static_assert(sizeof(plain) == TABLE_SIZE + 1 && sizeof(shifted) == TABLE_SIZE + 1);
    // With Ctrl, Shift is ignored: letters give 1 to 26 (C, scan code 0x2E, gives 3), and the
    // switch lists the other control codes.
    if (ctrl) {
        if (scancode < TABLE_SIZE) {
            char c = plain[scancode];
            if (c >= 'a' && c <= 'z') {
                return static_cast<uint8_t>(c - 'a' + 1);
            }
            switch (scancode) {
            case 0x01: return 27;    // Esc
            case 0x0C: return 31;    // Ctrl+-
            case 0x0E: return 127;   // Ctrl+Backspace
            case 0x07: return 30;    // Ctrl+6
            case 0x1A: return 27;    // Ctrl+[
            case 0x1B: return 29;    // Ctrl+]
            case 0x1C: return 10;    // Ctrl+Enter
            case 0x2B: return 28;    // Ctrl+backslash
            case 0x39: return 32;    // Ctrl+Space
            default: return 0;
            }
        }
        return 0;
    }
    if (scancode < TABLE_SIZE) {
        return static_cast<uint8_t>(shift ? shifted[scancode] : plain[scancode]);
    }
    // Past the tables, only keypad minus and plus give characters, so arrows and function keys
    // queue 0 and count as extended keys.
    switch (scancode) {
    case 0x4A: return '-';   // keypad -
    case 0x4E: return '+';   // keypad +
    default: return 0;
    }
}

// --- read by the kit ----------------------------------------------------------------------

bool input_pop_keystroke(Keystroke* out)
{
    std::lock_guard<std::mutex> lock(keystroke_mutex);
    if (keystroke_count == 0) {
        return false;
    }
    *out = keystrokes[keystroke_head];
    // Keystrokes come out oldest first.
    keystroke_head = (keystroke_head + 1) % KEYSTROKE_QUEUE_SIZE;
    --keystroke_count;
    return true;
}

bool input_mouse_cursor_visible()
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    return mouse.present && mouse.visible;
}

bool input_take_mouse_cursor_for_picture()
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    // Example: the program hides the cursor, flips and shows it again before the picture, so the
    // picture draws it. After a hide that lasts, one more picture still draws it, because
    // shown_since_picture was set at the previous picture.
    bool drawn = mouse.present && (mouse.visible || mouse.shown_since_picture);
    mouse.shown_since_picture = mouse.visible;
    return drawn;
}

void input_mouse_position(int* x, int* y)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    *x = mouse.x;
    *y = mouse.y;
}

bool input_mouse_present()
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    return mouse.present;
}

int input_mouse_buttons()
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    // An absent mouse reports no buttons, even if bits are left over.
    return mouse.present ? mouse.buttons : 0;
}

// present and buttons are kept. The warp makes the host move its pointer to the centre.
void input_mouse_reset_driver()
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse.visible = false;
    mouse.shown_since_picture = false;
    mouse.minx = 0;
    mouse.maxx = SCREEN_WIDTH - 1;
    mouse.miny = 0;
    mouse.maxy = SCREEN_HEIGHT - 1;
    mouse.x = SCREEN_WIDTH / 2;
    mouse.y = SCREEN_HEIGHT / 2;
    mouse.warp_pending = true;
    for (int b = 0; b < MOUSE_BUTTONS; ++b) {
        mouse.presses[b] = ButtonEvents{};
        mouse.releases[b] = ButtonEvents{};
    }
}

void input_mouse_set_visible(bool visible)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse.visible = visible;
    // Stays set until the next input_take_mouse_cursor_for_picture, so a brief show between two
    // pictures is not lost.
    mouse.shown_since_picture = mouse.shown_since_picture || visible;
}

void input_mouse_move(int x, int y)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    mouse.x = x;
    mouse.y = y;
    clamp_mouse_into_limits();
    mouse.warp_pending = true;
}

// Reversed bounds are swapped and then clamped to the screen. Example: x limits of 200 and 100
// become 100..200, and a cursor at x 50 moves to 100 and asks for a warp.
void input_mouse_set_limits(int minx, int maxx, int miny, int maxy)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    if (minx > maxx) {
        std::swap(minx, maxx);
    }
    if (miny > maxy) {
        std::swap(miny, maxy);
    }
    mouse.minx = clamp_int(minx, 0, SCREEN_WIDTH - 1);
    mouse.maxx = clamp_int(maxx, 0, SCREEN_WIDTH - 1);
    mouse.miny = clamp_int(miny, 0, SCREEN_HEIGHT - 1);
    mouse.maxy = clamp_int(maxy, 0, SCREEN_HEIGHT - 1);
    int old_x = mouse.x, old_y = mouse.y;
    clamp_mouse_into_limits();
    if (mouse.x != old_x || mouse.y != old_y) {
        mouse.warp_pending = true;
    }
}

void input_mouse_take_events(int button, bool presses, int* count, int* x, int* y)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    *count = 0;
    *x = 0;
    *y = 0;
    // An absent mouse or a bad button returns zeros and leaves the counters as they are.
    if (!mouse.present || button < 1 || button > MOUSE_BUTTONS) {
        return;
    }
    ButtonEvents& events = presses ? mouse.presses[button - 1] : mouse.releases[button - 1];
    if (events.count > 0) {
        *count = events.count;
        *x = events.x;
        *y = events.y;
    }
    // The counter clears even when it was already zero.
    events = ButtonEvents{};
}

bool input_take_mouse_warp(int* x, int* y)
{
    std::lock_guard<std::mutex> lock(mouse_mutex);
    if (!mouse.warp_pending) {
        return false;
    }
    // Each position is handed to the host once.
    mouse.warp_pending = false;
    *x = mouse.x;
    *y = mouse.y;
    return true;
}

bool input_joystick_state(int stick, int* x, int* y, int* buttons)
{
    // An absent stick or a bad stick number answers -1, -1 and no buttons.
    if (stick < 1 || stick > 2 || !joysticks[stick - 1].present.load()) {
        *x = -1;
        *y = -1;
        *buttons = 0;
        return false;
    }
    const JoystickState& j = joysticks[stick - 1];
    *x = j.x.load();
    *y = j.y.load();
    *buttons = j.buttons.load();
    return true;
}

void input_reset()
{
    main_thread_id = std::this_thread::get_id();
    // The new generation tells hosts to announce their devices again. The mouse also becomes
    // absent here, because a default MouseState has present false.
    generation.fetch_add(1);
    table_handler_installed.store(true);
    for (auto& e : key_down_table.entry) {
        e.store(0);
    }
    input_forget_key_transitions();
    for (auto& m : bios_modifier_down) {
        m.store(0);
    }
    {
        std::lock_guard<std::mutex> lock(keystroke_mutex);
        keystroke_head = 0;
        keystroke_count = 0;
    }
    {
        std::lock_guard<std::mutex> lock(mouse_mutex);
        mouse = MouseState{};
    }
    for (auto& j : joysticks) {
        j.present.store(false);
        j.x.store(-1);
        j.y.store(-1);
        j.buttons.store(0);
    }
}
