// The controls calibration: each configured analogue control is measured at its ends and its
// centre, one prompt picture for each reading, and its dead band and live ranges are derived
// from the readings. A control whose readings come out of order is measured again.
#include "frontend/calibration.h"

#include "core/config.h"
#include "core/control_tick.h"
#include "core/file_faults.h"
#include "core/system.h"
#include "frontend/menu_screens.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/machine.h"

void derive_axis_calibration(int32_t minimum, int32_t centre, int32_t maximum, int32_t* deadband_low,
                             int32_t* deadband_high, int32_t* scale_low, int32_t* scale_high)
{
    // 3/16 of the travel on each side of the centre is dead; the divisions round toward the
    // centre.
    const int64_t high = centre + (int64_t(maximum) - centre) * 3 / 16;
    const int64_t low = centre + (int64_t(minimum) - centre) * 3 / 16;
    *deadband_high = static_cast<int32_t>(high);
    *deadband_low = static_cast<int32_t>(low);
    *scale_high = static_cast<int32_t>(maximum - high);
    *scale_low = static_cast<int32_t>(low - minimum);
}

namespace {

constexpr int PROMPT_BACKGROUND_COLOUR = 2;
constexpr int PAUSE_AFTER_PROMPT_TICKS = 3;

// Where a prompt's readings go: joystick 1's two axes, or one axis of joystick 2.
enum class Axis { STICK, PEDALS, THROTTLE };

// Shows a prompt and samples its axis until joystick 1's button 1 alone or a key answers.
// false when the answer was Esc: the player gave up on this control.
bool prompt(const char* picture, Axis axis, int32_t* first, int32_t* second)
{
    set_active_page(1);
    set_color(PROMPT_BACKGROUND_COLOUR);
    draw_filled_rect(0, 319, 0, 239);
    show_picture_file(picture, 1);
    set_active_page(0);
    copy_rect_transparent(0, 319, 0, 239, 0, 239, 1, 0);

    bool answered = true;
    for (;;) {
        if (axis == Axis::STICK) {
            *first = read_joystick_x(1);
            *second = read_joystick_y(1);
        } else if (axis == Axis::PEDALS) {
            *first = read_joystick_x(2);
        } else {
            *first = read_joystick_y(2);
        }
        if (read_joystick_buttons(1) == 1) {
            while (read_joystick_buttons(1) == 1) {
            }
            break;
        }
        if (key_down_table[0] != 0) {
            answered = key_down_table[SCAN_ESC] == 0;
            wait_for_keys_released();
            break;
        }
    }
    wait_clock_ticks(PAUSE_AFTER_PROMPT_TICKS);
    return answered;
}

// One control's settings, kept to be put back when the player gives up on it.
struct Kept {
    int32_t* fields[7];
    int32_t values[7];
    int count;
    void keep()
    {
        for (int i = 0; i < count; ++i) {
            values[i] = *fields[i];
        }
    }
    void put_back() const
    {
        for (int i = 0; i < count; ++i) {
            *fields[i] = values[i];
        }
    }
};

bool in_order(int32_t minimum, int32_t centre, int32_t maximum) { return minimum < centre && centre < maximum; }

void calibrate_stick()
{
    Kept kept{{&stick_x_min, &stick_x_centre, &stick_x_max, &stick_y_min, &stick_y_centre, &stick_y_max}, {}, 6};
    kept.keep();
    do {
        if (!prompt("qzjoy1.pcx", Axis::STICK, &stick_x_min, &stick_y_min) ||
            !prompt("qzjoy2.pcx", Axis::STICK, &stick_x_max, &stick_y_max) ||
            !prompt("qzjoy3.pcx", Axis::STICK, &stick_x_centre, &stick_y_centre)) {
            kept.put_back();
            return;
        }
    } while (!in_order(stick_x_min, stick_x_centre, stick_x_max) ||
             !in_order(stick_y_min, stick_y_centre, stick_y_max));
    derive_axis_calibration(stick_x_min, stick_x_centre, stick_x_max, &stick_x_deadband_low, &stick_x_deadband_high,
                            &stick_x_scale_low, &stick_x_scale_high);
    derive_axis_calibration(stick_y_min, stick_y_centre, stick_y_max, &stick_y_deadband_low, &stick_y_deadband_high,
                            &stick_y_scale_low, &stick_y_scale_high);
}

void calibrate_pedals()
{
    Kept kept{{&rudder_min, &rudder_centre, &rudder_max}, {}, 3};
    kept.keep();
    int32_t unused = 0;
    do {
        if (!prompt("qzped1.pcx", Axis::PEDALS, &rudder_min, &unused) ||
            !prompt("qzped2.pcx", Axis::PEDALS, &rudder_max, &unused) ||
            !prompt("qzped3.pcx", Axis::PEDALS, &rudder_centre, &unused)) {
            kept.put_back();
            return;
        }
    } while (!in_order(rudder_min, rudder_centre, rudder_max));
    derive_axis_calibration(rudder_min, rudder_centre, rudder_max, &rudder_deadband_low, &rudder_deadband_high,
                            &rudder_scale_low, &rudder_scale_high);
}

// The throttle lever or the hat on joystick 2's vertical axis: two prompts, the first reading
// into first_field, the second into second_field, until the maximum exceeds the minimum.
void calibrate_vertical_axis(const char* first_picture, int32_t* first_field, const char* second_picture,
                             int32_t* second_field)
{
    Kept kept{{&throttle_axis_min, &throttle_axis_max}, {}, 2};
    kept.keep();
    int32_t unused = 0;
    do {
        if (!prompt(first_picture, Axis::THROTTLE, first_field, &unused) ||
            !prompt(second_picture, Axis::THROTTLE, second_field, &unused)) {
            kept.put_back();
            return;
        }
    } while (throttle_axis_max <= throttle_axis_min);
}

}   // namespace

void calibrate_controls()
{
    wait_for_keys_released();
    clear_key_events();
    set_transparent_color(0, 1);
    set_transparency_mask(1);
    // The control tick reads the flag in the timer interrupt.
    disable_interrupts();
    calibrating = 1;
    enable_interrupts();
    if (stick_type != 0 && joystick1_present != 0) {
        calibrate_stick();
    }
    if (rudder_on_joystick2 != 0 && joystick2_present != 0 && read_joystick_x(2) != -1) {
        calibrate_pedals();
    }
    if (throttle_mode == 2 && joystick2_present != 0 && read_joystick_y(2) != -1) {
        calibrate_vertical_axis("qzjoy5.pcx", &throttle_axis_max, "qzjoy4.pcx", &throttle_axis_min);
    }
    if (stick_type == 5 && throttle_mode != 1 && joystick2_present != 0 && read_joystick_y(2) != -1) {
        calibrate_vertical_axis("qzhat1.pcx", &throttle_axis_min, "qzhat5.pcx", &throttle_axis_max);
    }
    disable_interrupts();
    calibrating = 0;
    enable_interrupts();
    clear_key_events();
}
