#include "core/control_tick.h"

#include "core/config.h"
#include "core/system.h"
#include "platform/input.h"
#include "platform/machine.h"
#include "replay/replay_player.h"

std::atomic<int8_t> key_events[KEY_EVENT_COUNT];
std::atomic<int32_t> panel_shift_latch{0};

namespace {

// A key latched with an optional joystick button: button_mask selects bits of the buttons
// word below (joystick 1 bits 0/1, joystick 2 bits 2/3).
struct LatchedKey {
    uint8_t scancode;
    uint8_t button_mask;
};

constexpr LatchedKey LATCHED_KEYS[] = {
    {0x39, 1}, {0x00, 0}, {0x35, 0}, {0x13, 0}, {0x24, 0}, {0x33, 0}, {0x34, 0}, {0x37, 0}, {0x2B, 0}, {0x0D, 0},
    {0x52, 4}, {0x53, 8}, {0x27, 0}, {0x28, 0}, {0x1C, 2}, {0x1B, 0}, {0x1A, 0}, {0x19, 0}, {0x11, 0}, {0x22, 0},
    {0x21, 0}, {0x25, 0}, {0x3B, 0}, {0x3C, 0}, {0x3D, 0}, {0x3E, 0}, {0x3F, 0}, {0x40, 0}, {0x41, 0}, {0x42, 0},
    {0x43, 0}, {0x44, 0}, {0x57, 0}, {0x58, 0}, {0x0E, 0}, {0x01, 0}, {0x29, 0}, {0x02, 0}, {0x03, 0}, {0x04, 0},
    {0x05, 0}, {0x06, 0}, {0x07, 0}, {0x08, 0}, {0x09, 0}, {0x0A, 0}, {0x0B, 0},
};
// The second keyboard throttle layout: S, U, A, M, D, B, F, L.
constexpr uint8_t THROTTLE_LAYOUT_KEYS[] = {0x1F, 0x16, 0x1E, 0x32, 0x20, 0x30, 0x21, 0x26};
// During a replay: Up, Down, Left, Right (after Tab and the Shift pair).
constexpr uint8_t REPLAY_ARROW_KEYS[] = {0x48, 0x50, 0x4B, 0x4D};

// The handler only ever moves a latch 0 -> 1 (down) or 2 -> 0 (up); the exchanges leave a
// latch alone that the main program changed meanwhile (a press it has just taken stays taken).
// Besides the state at the tick, what the key did since the previous tick counts, so that no
// press is lost however short: a key that went up releases a taken latch, and a key that went
// down presses it (after such a release, only a press that came after the key went up). A key
// held across the ticks latches exactly as before.
template <typename Latch>
void update_latch(Latch& latch, bool down, uint8_t went)
{
    using Value = typename Latch::value_type;
    bool released = false;
    if (!down || (went & KEY_WENT_UP) != 0) {
        auto taken = static_cast<Value>(2);
        released = latch.compare_exchange_strong(taken, static_cast<Value>(0));
    }
    if (down || (went & (released ? KEY_DOWN_AFTER_UP : KEY_WENT_DOWN)) != 0) {
        auto up = static_cast<Value>(0);
        latch.compare_exchange_strong(up, static_cast<Value>(1));
    }
}

// Handlers read the input state as it stands: no event pumping inside an interrupt.
bool key_held(uint8_t scancode) { return key_down_table.peek(scancode) != 0; }

int joystick_buttons(int stick)
{
    int x, y, buttons = 0;
    if (!input_joystick_state(stick, &x, &y, &buttons)) {
        return 0;
    }
    return buttons;
}

}   // namespace

void control_tick_isr()
{
    disable_interrupts();
    uint8_t went[128];
    input_take_key_transitions(went);
    int buttons = 0;
    if (calibrating == 0) {
        buttons = (joystick_buttons(1) & 3) | ((joystick_buttons(2) & 3) << 2);
    }
    for (const LatchedKey& key : LATCHED_KEYS) {
        bool down = key_held(key.scancode) || (buttons & key.button_mask) != 0;
        update_latch(key_events[key.scancode], down, went[key.scancode]);
    }
    if (throttle_mode == 1) {
        for (uint8_t scancode : THROTTLE_LAYOUT_KEYS) {
            update_latch(key_events[scancode], key_held(scancode), went[scancode]);
        }
    }
    if (replay_active != 0) {
        update_latch(key_events[0x0F], key_held(0x0F), went[0x0F]);
        update_latch(panel_shift_latch, key_held(0x2A) || key_held(0x36), went[0x2A] | went[0x36]);
        for (uint8_t scancode : REPLAY_ARROW_KEYS) {
            update_latch(key_events[scancode], key_held(scancode), went[scancode]);
        }
    }
    enable_interrupts();
}

void clear_key_events()
{
    // A press made before the clear belongs to the screen that ends: it is not latched later.
    input_forget_key_transitions();
    for (auto& latch : key_events) {
        latch.store(0);
    }
}

void reset_key_latches()
{
    clear_key_events();
    panel_shift_latch.store(0);
}
