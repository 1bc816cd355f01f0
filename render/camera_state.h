// The view state that the camera sets and the renderer reads: the current view, the rows
// that bound the 3-D view, whether the cockpit panel covers the lower screen, and the one
// shared camera record.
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

extern int32_t view_mode;             // one of the VIEW_ values
extern int32_t view_centre_row;       // screen row of the view axis
extern int32_t view_bottom_row;       // last screen row of the 3-D view
extern int32_t cockpit_panel_shown;   // 1 while the instrument panel is shown

// The camera of the frame. The rows turn a world offset (x east, y down, z north) into the
// camera's axes: right, down and forward. A world offset in feet times a Q10 row, shifted
// right by 4, gives camera units of 1/64 ft.
struct ViewCamera {
    int32_t x, y, z;                    // eye, world feet (y negative upward)
    int16_t heading, pitch, roll;       // binary angles of the view
    int16_t look_yaw, look_pitch;       // of the composed looks, relative to the aircraft
    int32_t sin_heading, cos_heading;   // Q14
    int32_t sin_pitch, cos_pitch;
    int32_t sin_roll, cos_roll;
    int32_t right[3], down[3], forward[3];               // Q14 rows
    int32_t right_q10[3], down_q10[3], forward_q10[3];   // the same shifted right by 4
};
extern ViewCamera view_camera;

// Cockpit-panel switch states: idle, bring the panel back, and its second page.
constexpr int32_t PANEL_SWITCH_IDLE = 0;
constexpr int32_t PANEL_SWITCH_FIRST_PAGE = 1;
constexpr int32_t PANEL_SWITCH_SECOND_PAGE = 2;
// Palettes the cockpit colours come from.
constexpr int32_t COCKPIT_PALETTE_COCKPIT = 1;   // cockpit.pcx
constexpr int32_t COCKPIT_PALETTE_REAR = 2;      // backview.pal

extern uint32_t missile_camera_tick;       // game_ticks of the last missile-camera frame
extern int32_t cockpit_panel_switch;       // PANEL_SWITCH_
extern int32_t cockpit_palette_kind;       // COCKPIT_PALETTE_
extern int32_t tower_camera_position[3];   // x, y, z ft of the tower view's eye
extern int16_t orbit_angle;                // binary angle of the orbiting views

// Back to the values at load: cockpit view, panel hidden, the full-screen rows, the camera
// record and the state above cleared.
void reset_camera_state();
