/*
 * Turns joystick and keyboard input into the stick, rudder, throttle and rate-command values the
 * flight model reads. read_stick_input either reads calibrated joystick axes through
 * map_joystick_axis (plus the hat and throttle lever) or ramps the stick from the arrow keys.
 * apply_control_response turns the stick into pitch and roll commands, and apply_ejection_controls
 * overrides them once the pilot has ejected. hat_pressed and the stuck ticks persist from frame to
 * frame until reset_controls clears them.
 */
#include "core/joystick_axes.h"

#include "core/config.h"
#include "core/control_tick.h"
#include "core/damage_flags.h"
#include "core/frame_time.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/timer_hook.h"

int32_t stick_pitch, stick_roll;
int32_t pitch_command, roll_command, rudder_pedal;
uint32_t roll_stuck_tick, pitch_stuck_tick;

namespace {

constexpr int HAT_POSITIONS = 4;
// The key each hat position presses: ']' , '.', '[', ','.
constexpr int HAT_KEYS[HAT_POSITIONS] = {0x1B, 0x34, 0x1A, 0x33};
constexpr int32_t HAT_STICK_TYPE = 5;
constexpr int32_t THROTTLE_LEVER_MODE = 2;
constexpr int THROTTLE_BANDS = 12;

bool hat_pressed[HAT_POSITIONS];

int32_t clamp_control(int64_t value)
{
    if (value < -CONTROL_FULL) {
        return -CONTROL_FULL;
    }
    if (value > CONTROL_FULL) {
        return CONTROL_FULL;
    }
    return static_cast<int32_t>(value);
}

bool held(int scancode) { return key_down_table[scancode] != 0; }

void read_hat_switch()
{
    // The second port's y axis is split into bands one fifth of the throttle calibration span
    // wide. Readings below w, 2w, 3w and 4w select hat positions 0..3, and anything from 4w up
    // counts as centred. With a span of 500 (w = 100), a reading of 150 selects position 1.
    const int32_t h = read_joystick_y(2);
    const int32_t w = (throttle_axis_max - throttle_axis_min) / 5;
    int position = -1;   // centred
    for (int p = 0; p < HAT_POSITIONS; ++p) {
        if (int64_t(h) < int64_t(p + 1) * w) {
            position = p;
            break;
        }
    }
    if (position < 0) {
        for (bool& pressed : hat_pressed) {
            pressed = false;
        }
        return;
    }
    // A key event is posted only when the hat moves to a new position, so holding it presses the
    // key once. Centring clears every flag, so the same position can press again.
    if (!hat_pressed[position]) {
        key_events[HAT_KEYS[position]].store(1);
        for (int p = 0; p < HAT_POSITIONS; ++p) {
            hat_pressed[p] = p == position;
        }
    }
}

// Sets one engine's throttle and afterburner unless the engine has failed.
void set_engine(int32_t failed, int32_t& throttle, int32_t& afterburner, int32_t throttle_value,
                int32_t afterburner_value)
{
    if (failed == 0) {
        throttle = throttle_value;
        afterburner = afterburner_value;
    }
}

void read_throttle_lever()
{
    const int32_t t = read_joystick_y(2);
    // Twelve bands: band 0 gives 100% throttle with afterburner, band 1 gives 100% without, and
    // each further band is 10% less, down to 0% at band 11. With w = 50, a reading of 120 falls in
    // band 2, which gives 90%. A reading past every band leaves the throttles as they were.
    const int32_t w = (throttle_axis_max - throttle_axis_min) / 12;
    for (int band = 0; band < THROTTLE_BANDS; ++band) {
        if (int64_t(t) < int64_t(band + 1) * w) {
            // A failed engine keeps its last throttle and afterburner values.
            const int32_t throttle = band <= 1 ? 100 : 100 - 10 * (band - 1);
            const int32_t afterburner = band == 0 ? 100 : 0;
            set_engine(engine1_failed, throttle_left, afterburner_left, throttle, afterburner);
            set_engine(engine2_failed, throttle_right, afterburner_right, throttle, afterburner);
            engine_display_dirty = 1;
            break;
        }
    }
    // Fuel flow is recomputed on every call, even when no band matched. Full throttle with
    // afterburner gives 147 + 240 = 387.
    fuel_flow_left = throttle_left * 147 / 100 + afterburner_left * 240 / 100;
    fuel_flow_right = throttle_right * 147 / 100 + afterburner_right * 240 / 100;
}

// A rate command from a stick value: the square law, or the jam of a damaged control.
void respond(int32_t stick, int32_t damaged, uint32_t& stuck_tick, int32_t& command)
{
    // A damaged control pushed beyond half travel (±128) jams at a command of ±64, and the tick of
    // the first jammed frame is kept. Back within ±128, it answers normally again and the stuck
    // tick returns to 0.
    if (damaged != 0 && (stick < -128 || stick > 128)) {
        if (stuck_tick == 0) {
            stuck_tick = game_ticks.load();
        }
        command = stick > 0 ? 64 : -64;
        return;
    }
    stuck_tick = 0;
    // The square law keeps the sign: 256 gives 256, 128 gives 64, and -100 gives -39 (10000 >> 8).
    const int32_t square = (stick * stick) >> 8;
    command = stick < 0 ? -square : square;
}

}   // namespace

// With low 100, high 140 and range_high 100, a raw 190 gives 50 * 256 / 100 = 128, and a raw 300
// gives 409, clamped to 256. A raw below low gives a negative value the same way. The 64-bit
// product keeps large raw readings from overflowing before the division.
int32_t map_joystick_axis(int32_t raw, int32_t low, int32_t high, int32_t range_low, int32_t range_high)
{
    if (raw > high) {
        return range_high > 0 ? clamp_control((int64_t(raw) - high) * 256 / range_high) : 0;
    }
    if (raw < low) {
        return range_low > 0 ? clamp_control((int64_t(raw) - low) * 256 / range_low) : 0;
    }
    return 0;
}

void read_joystick_axes()
{
    if (stick_type != 0) {
        stick_roll = map_joystick_axis(read_joystick_x(1), stick_x_deadband_low, stick_x_deadband_high,
                                       stick_x_scale_low, stick_x_scale_high);
        stick_pitch = map_joystick_axis(read_joystick_y(1), stick_y_deadband_low, stick_y_deadband_high,
                                        stick_y_scale_low, stick_y_scale_high);
    }
    if (stick_type == HAT_STICK_TYPE && throttle_mode != 1) {
        read_hat_switch();
    }
    if (rudder_on_joystick2 == 1) {
        rudder_pedal = map_joystick_axis(read_joystick_x(2), rudder_deadband_low, rudder_deadband_high,
                                         rudder_scale_low, rudder_scale_high);
    }
    if (throttle_mode == THROTTLE_LEVER_MODE) {
        read_throttle_lever();
    }
}

void read_stick_input()
{
    const bool up = held(SCAN_UP), down = held(SCAN_DOWN), left = held(SCAN_LEFT), right = held(SCAN_RIGHT);
    if (stick_type != 0) {
        // An arrow key alone holds every axis where it is; with Ctrl the arrows pan the map.
        if (!((up || down || left || right) && !held(SCAN_CTRL))) {
            read_joystick_axes();
        }
        return;
    }
    // The step of a reference frame, spread over the frame's ticks (it divides evenly).
    static_assert(KEYBOARD_STICK_STEP % REFERENCE_FRAME_TICKS == 0);
    // The step is KEYBOARD_STICK_STEP / REFERENCE_FRAME_TICKS per clock tick, times the ticks of
    // this frame. A held arrow therefore moves the stick at the same rate whatever the frame rate.
    const int32_t step = KEYBOARD_STICK_STEP / REFERENCE_FRAME_TICKS * frame_clock_ticks;
    // Releasing both keys of an axis centres it at once. Holding both keeps it in place, because
    // the two steps cancel.
    if (!up && !down) {
        stick_pitch = 0;
    }
    if (up) {
        stick_pitch -= step;
    }
    if (down) {
        stick_pitch += step;
    }
    if (!left && !right) {
        stick_roll = 0;
    }
    if (left) {
        stick_roll -= step;
    }
    if (right) {
        stick_roll += step;
    }
    // The ramp can overshoot ±256 within one frame, so it is clamped back into range.
    stick_pitch = clamp_control(stick_pitch);
    stick_roll = clamp_control(stick_roll);
}

void apply_control_response()
{
    respond(stick_roll, roll_control_damaged, roll_stuck_tick, roll_command);
    respond(stick_pitch, pitch_control_damaged, pitch_stuck_tick, pitch_command);
}

void apply_ejection_controls()
{
    // Once ejected, the pitch command is 0, the roll command is fixed at 128 and fire is cleared
    // every frame, whatever the stick says.
    if (ejected != 0) {
        pitch_command = 0;
        roll_command = 128;
        fire_pressed = 0;
    }
}

void reset_controls()
{
    // Only the stick, stuck ticks and hat flags are reset. The commands and rudder_pedal keep
    // their values.
    stick_pitch = stick_roll = 0;
    roll_stuck_tick = pitch_stuck_tick = 0;
    for (bool& pressed : hat_pressed) {
        pressed = false;
    }
}
