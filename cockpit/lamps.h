// The warning and caution lamps on COCKPIT_PAGE: five caption windows, the flaps, gear and
// brakes lamps, two launch-warning lamps, the two weapon cue boxes and the master-warning strip,
// and the weapon cue state they show.
#pragma once

#include <cstdint>

// The caution windows and indicator lamps on change, the launch-warning lamps, the weapon
// cue boxes and the master-warning strip, on COCKPIT_PAGE.
void draw_warning_lights();

// The cue state for the selected weapon and the radar lock, from the gun pipper and the bomb
// impact point the head-up display placed on the previous frame.
int32_t decide_weapon_cue_state();
