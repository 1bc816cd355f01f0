// The view state that the camera sets and the renderer reads: the current view, the rows
// that bound the 3-D view, and whether the cockpit panel covers the lower screen.
#pragma once

#include <cstdint>

// View modes.
constexpr int32_t VIEW_MISSILE_CAMERA = -1;
constexpr int32_t VIEW_COCKPIT = 1;
constexpr int32_t VIEW_REAR = 2;
constexpr int32_t VIEW_LEFT = 3;
constexpr int32_t VIEW_RIGHT = 4;
constexpr int32_t VIEW_TOWER = 6;
constexpr int32_t VIEW_ORBIT = 7;
constexpr int32_t VIEW_CHASE = 8;
constexpr int32_t VIEW_FRONT = 9;
constexpr int32_t VIEW_SIDE_A = 10;
constexpr int32_t VIEW_SIDE_B = 11;
constexpr int32_t VIEW_TO_TARGET = 12;
constexpr int32_t VIEW_FROM_TARGET = 13;
constexpr int32_t VIEW_EJECT = 14;
constexpr int32_t VIEW_REPLAY_LOOK_AROUND = 100;
constexpr int32_t VIEW_REPLAY_FREE_CAMERA = 200;

// Rows of the view axis and of the last row of the 3-D view: the full screen, and the
// cockpit view with the instrument panel shown.
constexpr int32_t FULL_VIEW_CENTRE_ROW = 120;
constexpr int32_t FULL_VIEW_BOTTOM_ROW = 239;
constexpr int32_t PANEL_VIEW_CENTRE_ROW = 63;
constexpr int32_t PANEL_VIEW_BOTTOM_ROW = 196;

extern int32_t view_mode;            // one of the VIEW_ values
extern int32_t view_centre_row;      // screen row of the view axis
extern int32_t view_bottom_row;      // last screen row of the 3-D view
extern int32_t cockpit_panel_shown;  // 1 while the instrument panel is shown

// Back to the values at load: cockpit view, panel hidden, the full-screen rows.
void reset_camera_state();
