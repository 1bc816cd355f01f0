// The camera of the current view: placed once a frame from the player's aircraft, the
// tower, an orbit, a locked aircraft or a followed missile; it fills view_camera, chooses
// the rows of the 3-D view, brings the cockpit panel back after an outside or missile view
// and rebuilds the view vector table.
#pragma once

#include <cstdint>

#include "core/weapon_records.h"
#include "replay/replay_state.h"

// Ticks the missile camera stays on a missile that is gone before the cockpit comes back.
constexpr uint32_t MISSILE_CAMERA_HOLD_TICKS = 640;

// Places the camera of view_mode for this frame (the argument is ignored).
void set_up_view_camera(int32_t unused = 0);

// Reloads the cockpit colours of cockpit.pcx over the rear-view palette, darkened for the
// time of day; only while the rear-view palette is loaded.
void reload_cockpit_palette();

// The placements that the flight's views and the replay's share. Each sets view_camera's eye
// (clamped to 32 bits) and its angles with their six terms.
void set_camera_eye(int64_t x, int64_t y, int64_t z);
void set_camera_angles(int32_t heading, int32_t pitch, int32_t roll);
// The views around the player's aircraft that the flight and the replay share: the tower, the
// orbit, chase, front, both sides and the orbit of the ejected pilot. False (nothing placed)
// for any other view.
bool place_outside_view(int32_t view);
// The eye back ft behind the anchor a on the line of sight from a to the target t, height ft
// higher, aiming from a at t, without roll.
void place_camera_on_line_of_sight(int32_t ax, int32_t ay, int32_t az, int32_t tx, int32_t ty, int32_t tz, int32_t back,
                                   int32_t height);
// The player's attitude turned by view_camera.look_pitch and look_yaw, back to three angles.
void compose_cockpit_look(int16_t look_yaw);

// Builds the Q14 and Q10 rows of view_camera from its six terms (a cos pitch of exactly 0
// becomes 1 afterwards).
void build_camera_rows();

// Heading and pitch from an eye-side point toward a target-side point (positive pitch looks
// up), with the reduced-precision horizontal distance for far-apart points.
void aim_at_point(int32_t eye_x, int32_t eye_y, int32_t eye_z, int32_t target_x, int32_t target_y, int32_t target_z,
                  int16_t* heading, int16_t* pitch);
