// The camera of the current view: placed once a frame from the player's aircraft, the
// tower, an orbit, a locked aircraft or a followed missile; it fills view_camera, chooses
// the rows of the 3-D view, brings the cockpit panel back after an outside or missile view
// and rebuilds the view vector table.
#pragma once

#include <cstdint>

// Ticks the missile camera stays on a missile that is gone before the cockpit comes back.
constexpr uint32_t MISSILE_CAMERA_HOLD_TICKS = 640;

// Places the camera of view_mode for this frame (the argument is ignored).
void set_up_view_camera(int32_t unused = 0);

// Reloads the cockpit colours of cockpit.pcx over the rear-view palette, darkened for the
// time of day; only while the rear-view palette is loaded.
void reload_cockpit_palette();

// Builds the Q14 and Q10 rows of view_camera from its six terms (a cos pitch of exactly 0
// becomes 1 afterwards).
void build_camera_rows();

// Heading and pitch from an eye-side point toward a target-side point (positive pitch looks
// up), with the reduced-precision horizontal distance for far-apart points.
void aim_at_point(int32_t eye_x, int32_t eye_y, int32_t eye_z, int32_t target_x, int32_t target_y,
                  int32_t target_z, int16_t* heading, int16_t* pitch);
