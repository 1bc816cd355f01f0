// The controls calibration: the prompts that measure the stick, the pedals, the throttle axis
// or the hat.
#pragma once

#include <cstdint>

// Measures the configured stick, pedals, throttle axis or hat with the prompt pictures into
// the calibration settings. Esc during a prompt leaves that control as it was.
void calibrate_controls();
// A control's dead band and live ranges from its three readings (minimum < centre < maximum).
void derive_axis_calibration(int32_t minimum, int32_t centre, int32_t maximum, int32_t* deadband_low,
                             int32_t* deadband_high, int32_t* scale_low, int32_t* scale_high);
