/*
 * Places the replay and movie camera once a frame. set_replay_camera picks the view rows for a
 * movie or a replay, turns target views it cannot show into the chase view, then has place_view
 * fill view_camera for view_mode before the row and view tables are built from it. The look-around
 * view circles the player's aircraft and moves the tower camera position along with its eye.
 * place_tower_camera puts the tower beside the aircraft's path and resets the player's fly-by
 * distance. Products with sine_of and cosine_of are shifted down by 14 bits back to feet.
 */
#include "replay/replay_camera.h"

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/terrain_height.h"
#include "render/view_tables.h"
#include "replay/replay_player.h"
#include "replay/replay_state.h"

namespace {

constexpr int32_t OUTSIDE_DISTANCE = 65;   // ft from the aircraft in the outside views
constexpr int32_t OUTSIDE_HEIGHT = 6;
constexpr int32_t EYE_HEIGHT = 3;
constexpr int32_t LOW_TARGET_FEET = 7;
constexpr int32_t TOWER_DISTANCE = 750;
constexpr int32_t TOWER_OFFSET_ANGLE = 910;   // about 5 degrees
constexpr int32_t TOWER_MIN_HEIGHT = 6;
constexpr int32_t FLYBY_FAR_AWAY = 16384;

// Any index outside 0..AI_AIRCRAFT_COUNT-1, such as a negative one, gives nullptr, so callers must
// check before dereferencing.
const AiAircraftRecord* locked_target()
{
    return locked_aircraft >= 0 && locked_aircraft < AI_AIRCRAFT_COUNT ? &ai_aircraft[locked_aircraft] : nullptr;
}

// 65 ft from the aircraft, opposite to the look direction, looking at it.
void place_look_around()
{
    // fx and fz are the horizontal parts of the look direction, shortened by the cosine of the
    // pitch. With look_yaw and look_pitch both 0, fx is 0 and fz is full scale, so the eye sits at
    // player_z - 65 at the aircraft's own height.
    const int64_t sp = sine_of(look_pitch), cp = cosine_of(look_pitch);
    const int64_t fx = (cp * sine_of(look_yaw)) >> 14, fz = (cp * cosine_of(look_yaw)) >> 14;
    set_camera_eye(player_x + ((-(OUTSIDE_DISTANCE * fx)) >> 14), player_y + ((OUTSIDE_DISTANCE * sp) >> 14),
                   player_z + ((-(OUTSIDE_DISTANCE * fz)) >> 14));
    ViewCamera& c = view_camera;
    // While this view is used, the tower camera position follows this eye rather than staying
    // where place_tower_camera put it.
    tower_camera_position[0] = c.x;
    tower_camera_position[1] = c.y;
    tower_camera_position[2] = c.z;
    int16_t heading, pitch;
    aim_at_point(c.x, c.y, c.z, player_x, player_y, player_z, &heading, &pitch);
    set_camera_angles(heading, pitch, 0);
}

void place_view()
{
    // Every view starts from the pilot's eye and the aircraft's attitude with no look offsets; the
    // cases below override only what they need.
    set_camera_eye(player_x, int64_t(player_y) - EYE_HEIGHT, player_z);
    set_camera_angles(player_heading, player_pitch, player_roll);
    view_camera.look_yaw = view_camera.look_pitch = 0;
    const AiAircraftRecord* t = locked_target();
    switch (view_mode) {
    // Dereferences t without a check: set_replay_camera has already turned both target views into
    // chase when no aircraft is locked.
    case VIEW_FROM_TARGET:
        place_camera_on_line_of_sight(t->x, t->y, t->z, player_x, player_y, player_z, OUTSIDE_DISTANCE, OUTSIDE_HEIGHT);
        return;
    case VIEW_TO_TARGET:
        place_camera_on_line_of_sight(player_x, player_y, player_z, t->x, t->y, t->z, OUTSIDE_DISTANCE, OUTSIDE_HEIGHT);
        return;
    case VIEW_REPLAY_LOOK_AROUND: place_look_around(); return;
    case VIEW_REPLAY_FREE_CAMERA:
        set_camera_eye(free_camera_x, free_camera_y, free_camera_z);
        set_camera_angles(look_yaw, look_pitch, 0);
        return;
    default:
        // place_outside_view answers false for any view it does not place.
        if (!place_outside_view(view_mode)) {
            // Any other view a movie names: the pilot's eye with the aircraft's whole attitude.
            compose_cockpit_look(0);
        }
        return;
    }
}

}   // namespace

void set_replay_camera()
{
    const bool movie = replay_mode == REPLAY_MOVIE;
    view_centre_row = movie ? MOVIE_VIEW_CENTRE_ROW : REPLAY_VIEW_CENTRE_ROW;
    view_bottom_row = movie ? MOVIE_VIEW_BOTTOM_ROW : REPLAY_VIEW_BOTTOM_ROW;
    const AiAircraftRecord* t = locked_target();
    // The change is written to view_mode, so it lasts. For example, a locked aircraft 5 ft above
    // the ground turns the to-target view into chase, and it stays chase after the aircraft
    // climbs.
    if ((view_mode == VIEW_TO_TARGET && (t == nullptr || height_above_terrain(t->x, t->y, t->z) < LOW_TARGET_FEET)) ||
        (view_mode == VIEW_FROM_TARGET && t == nullptr)) {
        view_mode = VIEW_CHASE;
    }
    place_view();
    build_camera_rows();
    build_view_tables();
    // The fly-by sound runs only in the play state, not while paused, stepping or winding.
    if (playback_state == PLAYBACK_PLAY) {
        update_flyby_sound();
    }
}

void place_tower_camera()
{
    const int32_t a = int32_t(player_heading) + TOWER_OFFSET_ANGLE;
    tower_camera_position[0] = static_cast<int32_t>(player_x + ((int64_t(TOWER_DISTANCE) * sine_of(a)) >> 14));
    tower_camera_position[1] = player_y;
    tower_camera_position[2] = static_cast<int32_t>(player_z + ((int64_t(TOWER_DISTANCE) * cosine_of(a)) >> 14));
    // The player's previous fly-by distance is reset to far away so that distances are measured
    // afresh from the new tower point.
    flyby_previous_distance[FLYBY_PLAYER] = FLYBY_FAR_AWAY;
    const int32_t height =
        height_above_terrain(tower_camera_position[0], tower_camera_position[1], tower_camera_position[2]);
    // For example, a point 2 ft above the ground moves by 2 - 6 = -4 in y, which the header
    // describes as 6 ft above the ground.
    if (height < LOW_TARGET_FEET) {
        tower_camera_position[1] += height - TOWER_MIN_HEIGHT;
    }
}
