/*
 * Places the camera of the current view once a frame. set_up_view_camera follows a missile, holds
 * the missile picture for a while after the missile is gone, or calls place_view, which seeds
 * view_camera from the player's aircraft and then sets it for the cockpit, rear, side looks, lock
 * views or outside views. It then builds the rotation rows and view tables and runs the two-frame
 * panel switch. Angles are 16-bit binary angles with Q14 sines and cosines, and eye coordinates
 * are clamped to 32 bits.
 */
#include "render/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/guidance.h"
#include "core/mission_file.h"
#include "core/path_step.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/sound_logic.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/ports.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/view_tables.h"
#include "sound/timer_hook.h"

namespace {

// Binary angles run 65,536 units to the turn, so 32,768 is a half turn and 16,384 a quarter.
constexpr int32_t HALF_TURN = 32768;
constexpr int32_t QUARTER_TURN = 16384;
constexpr int32_t OUTSIDE_DISTANCE = 65;   // ft from the aircraft in the outside views
constexpr int32_t OUTSIDE_HEIGHT = 6;
constexpr int32_t EJECT_DISTANCE = 120;
constexpr int32_t EJECT_HEIGHT = 60;
constexpr int32_t COCKPIT_EYE_HEIGHT = 3;
constexpr int32_t MISSILE_CAMERA_BACK = 50;
constexpr int32_t MISSILE_CAMERA_HEIGHT = 12;
constexpr int32_t MISSILE_CAMERA_FREEZE_FEET = 1000;
// At 64 units a tick the orbit takes 1,024 ticks to go once round.
constexpr int32_t ORBIT_STEP_PER_TICK = 64;

// Saturates instead of wrapping, so an eye far out keeps its side of the world.
int32_t clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void set_full_view_rows()
{
    view_centre_row = FULL_VIEW_CENTRE_ROW;
    view_bottom_row = FULL_VIEW_BOTTOM_ROW;
}

// The eye `distance` ft from (x, z) toward the binary angle a (negative: away from it).
int64_t toward_x(int64_t x, int32_t distance, int32_t a) { return x + ((int64_t(distance) * sine_of(a)) >> 14); }
// Sines and cosines are Q14, so the >> 14 brings the product back to feet.
int64_t toward_z(int64_t z, int32_t distance, int32_t a) { return z + ((int64_t(distance) * cosine_of(a)) >> 14); }

// The outside views around the aircraft: the eye 65 ft toward `place` (behind when
// `behind`), 6 ft above, looking along `look` with pitch and roll 0.
void place_outside_camera(int32_t place, bool behind, int32_t look)
{
    // Q14 offsets: with a sine of 0 and a cosine of 16,384, dx is 0 and dz is 65.
    const int64_t dx = (int64_t(OUTSIDE_DISTANCE) * sine_of(place)) >> 14;
    const int64_t dz = (int64_t(OUTSIDE_DISTANCE) * cosine_of(place)) >> 14;
    // Above means a smaller y here, so the height is subtracted.
    set_camera_eye(behind ? player_x - dx : player_x + dx, int64_t(player_y) - OUTSIDE_HEIGHT,
                   behind ? player_z - dz : player_z + dz);
    set_camera_angles(look, 0, 0);
}

// Orbiting eye around (x, y, z): the orbit turns by 64 units a tick.
void place_orbit_camera(int32_t x, int32_t y, int32_t z, int32_t distance, int32_t height)
{
    // The turn scales with the ticks of the frame, so the orbit's speed does not depend on the
    // frame rate.
    orbit_angle = wrap16(int32_t(orbit_angle) - frame_ticks * ORBIT_STEP_PER_TICK);
    const int64_t ex = toward_x(x, distance, orbit_angle);
    const int64_t ez = toward_z(z, distance, orbit_angle);
    set_camera_eye(ex, int64_t(y) - height, ez);
    // The eye aims back at the centre it circles.
    set_camera_angles(angle_of(clamp32(x - ex), clamp32(z - ez)), 0, 0);
}

}   // namespace

// The camera's three angles and their six terms.
void set_camera_angles(int32_t heading, int32_t pitch, int32_t roll)
{
    ViewCamera& c = view_camera;
    // Each angle is wrapped to 16 bits before its sine and cosine are looked up, so any int32 sum
    // passed in is accepted.
    c.heading = wrap16(heading);
    c.pitch = wrap16(pitch);
    c.roll = wrap16(roll);
    c.sin_heading = sine_of(c.heading);
    c.cos_heading = cosine_of(c.heading);
    c.sin_pitch = sine_of(c.pitch);
    c.cos_pitch = cosine_of(c.pitch);
    c.sin_roll = sine_of(c.roll);
    c.cos_roll = cosine_of(c.roll);
}

void set_camera_eye(int64_t x, int64_t y, int64_t z)
{
    view_camera.x = clamp32(x);
    view_camera.y = clamp32(y);
    view_camera.z = clamp32(z);
}

// A lock view: the eye `back` ft behind the anchor on the line of sight from the anchor to
// the target, `height` ft higher; the camera aims from the anchor at the target, roll 0.
void place_camera_on_line_of_sight(int32_t ax, int32_t ay, int32_t az, int32_t tx, int32_t ty, int32_t tz, int32_t back,
                                   int32_t height)
{
    int16_t heading, pitch;
    aim_at_point(ax, ay, az, tx, ty, tz, &heading, &pitch);
    // Negating back puts the eye behind the anchor; at pitch 0 with back 65 the horizontal part is
    // -65 and the vertical part 0.
    const int64_t back_horizontal = (int64_t(-back) * cosine_of(pitch)) >> 14;
    const int64_t back_vertical = (int64_t(-back) * sine_of(pitch)) >> 14;
    // The eye lies behind along the heading and is raised by the vertical part and height, y
    // shrinking upward.
    set_camera_eye(ax + ((back_horizontal * sine_of(heading)) >> 14), int64_t(ay) - back_vertical - height,
                   az + ((back_horizontal * cosine_of(heading)) >> 14));
    set_camera_angles(heading, pitch, 0);
}

// The aircraft's rows turned by the look yaw and look pitch, back to three angles.
void compose_cockpit_look(int16_t look_yaw)
{
    ViewCamera& c = view_camera;
    c.look_yaw = look_yaw;
    // Rows of the aircraft's own attitude, from the attitude's sines and cosines rather than
    // view_camera's.
    const RotationRows aircraft = rotation_rows(sin_heading, cos_heading, sin_pitch, cos_pitch, sin_roll, cos_roll);
    const int32_t sy = sine_of(c.look_yaw), cy = cosine_of(c.look_yaw);
    const int32_t so = sine_of(c.look_pitch), co = cosine_of(c.look_pitch);
    RotationRows look{};
    // Yaw about the vertical axis, then pitch; with both 0 this is the identity, 16,384 on the
    // diagonal.
    look.right[0] = cy;
    look.right[1] = 0;
    look.right[2] = -sy;
    look.down[0] = (so * sy) >> 14;
    look.down[1] = co;
    look.down[2] = (so * cy) >> 14;
    look.forward[0] = (co * sy) >> 14;
    look.forward[1] = -so;
    look.forward[2] = (co * cy) >> 14;
    // combine_rotations keeps the full Q28 sums, which matrix_to_angles divides by 2^28.
    attitude_scratch.matrix = combine_rotations(look, aircraft);
    // matrix_to_angles works in attitude_scratch, so the copy into the camera must follow it.
    matrix_to_angles();
    const AttitudeScratch& s = attitude_scratch;
    c.heading = s.heading;
    c.pitch = s.pitch;
    c.roll = s.roll;
    c.sin_heading = s.sin_heading;
    c.cos_heading = s.cos_heading;
    c.sin_pitch = s.sin_pitch;
    c.cos_pitch = s.cos_pitch;
    c.sin_roll = s.sin_roll;
    c.cos_roll = s.cos_roll;
}

bool place_outside_view(int32_t view)
{
    switch (view) {
    case VIEW_TOWER: {
        const ViewCamera& c = view_camera;
        set_camera_eye(tower_camera_position[0], tower_camera_position[1], tower_camera_position[2]);
        int16_t heading, pitch;
        // The aim reads the eye just set in view_camera, so it must come after set_camera_eye.
        aim_at_point(c.x, c.y, c.z, player_x, player_y, player_z, &heading, &pitch);
        set_camera_angles(heading, pitch, 0);
        return true;
    }
    case VIEW_ORBIT: place_orbit_camera(player_x, player_y, player_z, OUTSIDE_DISTANCE, OUTSIDE_HEIGHT); return true;
    // Chase puts the eye behind along the heading looking along it; front puts it ahead looking
    // back by a half turn.
    case VIEW_CHASE: place_outside_camera(player_heading, true, player_heading); return true;
    case VIEW_FRONT: place_outside_camera(player_heading, false, int32_t(player_heading) + HALF_TURN); return true;
    case VIEW_SIDE_A:
        // Each side view places the eye a quarter turn off the heading and looks the opposite way,
        // back at the aircraft.
        place_outside_camera(int32_t(player_heading) + QUARTER_TURN, false, int32_t(player_heading) - QUARTER_TURN);
        return true;
    case VIEW_SIDE_B:
        place_outside_camera(int32_t(player_heading) - QUARTER_TURN, false, int32_t(player_heading) + QUARTER_TURN);
        return true;
    // The ejected pilot is circled from farther out and higher than the aircraft's orbit.
    case VIEW_EJECT: place_orbit_camera(pilot_x, pilot_y, pilot_z, EJECT_DISTANCE, EJECT_HEIGHT); return true;
    default: return false;
    }
}

namespace {

bool valid_missile_slot(int32_t slot) { return slot >= 0 && slot < PROJECTILE_SLOTS; }

bool valid_aircraft(int32_t k) { return k >= 0 && k < AI_AIRCRAFT_COUNT; }

// The camera behind a followed missile: the missile is steered and advanced one frame on a
// copy (the projectile update moves the slot itself, so the slot and the carries of its flight
// are put back as they were), and the camera looks from 50 ft behind it at its target until it
// comes within 1,000 ft.
void follow_missile(int32_t slot)
{
    // Stamped on each followed frame; once the missile is gone, set_up_view_camera holds the
    // picture until MISSILE_CAMERA_HOLD_TICKS have passed since this tick.
    missile_camera_tick = game_ticks;
    view_mode = VIEW_MISSILE_CAMERA;
    set_full_view_rows();
    // return_to_cockpit later starts the panel switch that shows the panel again.
    cockpit_panel_shown = 0;

    PlayerMissileSlot& s = player_missile_slots;
    // steer_player_missile writes these fields; the copies let them be put back below, so the
    // projectile update later runs on an untouched slot.
    const int16_t kept_heading = s.heading[slot], kept_pitch = s.pitch[slot];
    const int32_t kept_target = s.target[slot];
    const uint32_t kept_launch_tick = s.launch_tick[slot];
    const int32_t kept_range = s.target_distance[slot];
    const int32_t kept_x = s.x[slot], kept_y = s.y[slot], kept_z = s.z[slot];
    const int32_t kept_tx = s.target_x[slot], kept_ty = s.target_y[slot], kept_tz = s.target_z[slot];
    const int32_t kept_speed = s.speed[slot];
    const FlyingCarries kept_carries = projectile_carries.player_missile[slot];

    steer_player_missile(slot);

    // Where the projectile update will move the missile, on a copy of its carries.
    const int32_t h = s.heading[slot], p = s.pitch[slot];
    FlyingCarries carries = projectile_carries.player_missile[slot];
    // Speed is stepped on the copy of the carries and capped at the slot's top speed, leaving the
    // slot's own carries for the projectile update.
    int64_t speed = int64_t(s.speed[slot]) + rate_step(150, &carries.speed);
    speed = std::min<int64_t>(speed, s.max_speed[slot]);
    int32_t x = s.x[slot], y = s.y[slot], z = s.z[slot];
    step_along_path(&x, &y, &z, speed, sine_of(h), cosine_of(h), sine_of(p), cosine_of(p), &carries.path);

    const double dx = double(s.target_x[slot]) - double(x);
    const double dy = double(s.target_y[slot]) - double(y);
    const double dz = double(s.target_z[slot]) - double(z);
    // Truncated distance from the predicted position to the target; within 1,000 ft the camera is
    // left as it was, so the picture freezes.
    const double distance = std::trunc(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (distance > MISSILE_CAMERA_FREEZE_FEET) {
        place_camera_on_line_of_sight(x, y, z, s.target_x[slot], s.target_y[slot], s.target_z[slot],
                                      MISSILE_CAMERA_BACK, MISSILE_CAMERA_HEIGHT);
    }

    s.heading[slot] = kept_heading;
    s.pitch[slot] = kept_pitch;
    s.target[slot] = kept_target;
    s.launch_tick[slot] = kept_launch_tick;
    s.target_distance[slot] = kept_range;
    s.x[slot] = kept_x;
    s.y[slot] = kept_y;
    s.z[slot] = kept_z;
    s.target_x[slot] = kept_tx;
    s.target_y[slot] = kept_ty;
    s.target_z[slot] = kept_tz;
    s.speed[slot] = kept_speed;
    projectile_carries.player_missile[slot] = kept_carries;
}

// The cockpit comes back in place of a view that has nothing left to show.
void return_to_cockpit()
{
    // Setting FIRST_PAGE makes run_panel_switch restore the panel over the next two calls; the
    // palette reload does nothing unless the rear-view palette is loaded.
    view_mode = VIEW_COCKPIT;
    cockpit_panel_switch = PANEL_SWITCH_FIRST_PAGE;
    reload_cockpit_palette();
}

// The eye and aim of every view but the missile camera.
void place_view()
{
    ViewCamera& c = view_camera;
    // Every view starts from the eye 3 ft above the aircraft and its attitude with no look
    // offsets; views that cannot place themselves end in compose_cockpit_look(0).
    set_camera_eye(player_x, int64_t(player_y) - COCKPIT_EYE_HEIGHT, player_z);
    c.heading = player_heading;
    c.pitch = player_pitch;
    c.roll = player_roll;
    c.look_yaw = 0;
    c.look_pitch = 0;

    if (view_mode == VIEW_TO_TARGET || view_mode == VIEW_FROM_TARGET) {
        // A ground lock or a lost air lock ends both lock views; view_mode is then the cockpit
        // before the switch below.
        if (lock_class == LOCK_CLASS_GROUND || (lock_class == LOCK_CLASS_AIR && target_locked == 0)) {
            return_to_cockpit();
        }
    }

    set_full_view_rows();
    switch (view_mode) {
    case VIEW_COCKPIT:
        // The cockpit uses the aircraft's own terms directly; while the panel shows, the 3-D view
        // takes the panel rows.
        c.sin_heading = sin_heading;
        c.cos_heading = cos_heading;
        c.sin_pitch = sin_pitch;
        c.cos_pitch = cos_pitch;
        c.sin_roll = sin_roll;
        c.cos_roll = cos_roll;
        if (cockpit_panel_shown) {
            view_centre_row = PANEL_VIEW_CENTRE_ROW;
            view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
        }
        return;
    case VIEW_REAR:
        // The eye looks backward with pitch and roll mirrored; the sine of a negated angle is the
        // negated sine and its cosine is the same, so the aircraft's terms are reused.
        c.heading = wrap16(int32_t(player_heading) + HALF_TURN);
        c.pitch = wrap16(-int32_t(player_pitch));
        c.roll = wrap16(-int32_t(player_roll));
        c.sin_heading = sine_of(c.heading);
        c.cos_heading = cosine_of(c.heading);
        c.sin_pitch = -sin_pitch;
        c.cos_pitch = cos_pitch;
        c.sin_roll = -sin_roll;
        c.cos_roll = cos_roll;
        return;
    // look_pitch was set to 0 above, so the side looks turn by yaw alone.
    case VIEW_LEFT: compose_cockpit_look(-QUARTER_TURN); return;
    case VIEW_RIGHT: compose_cockpit_look(QUARTER_TURN); return;
    case VIEW_TO_TARGET:
        // An index outside the AI table falls through to the forward cockpit look.
        if (valid_aircraft(locked_aircraft)) {
            const AiAircraftRecord& t = ai_aircraft[locked_aircraft];
            place_camera_on_line_of_sight(player_x, player_y, player_z, t.x, t.y, t.z, OUTSIDE_DISTANCE,
                                          OUTSIDE_HEIGHT);
            return;
        }
        break;
    case VIEW_FROM_TARGET:
        // The view from the target also needs a nonzero lock class.
        if (lock_class != 0 && valid_aircraft(locked_aircraft)) {
            const AiAircraftRecord& t = ai_aircraft[locked_aircraft];
            place_camera_on_line_of_sight(t.x, t.y, t.z, player_x, player_y, player_z, OUTSIDE_DISTANCE,
                                          OUTSIDE_HEIGHT);
            return;
        }
        break;
    default:
        if (place_outside_view(view_mode)) {
            return;
        }
        break;
    }
    // Lock views without a valid aircraft and modes that place_outside_view refuses get the plain
    // forward look through the full matrix path.
    compose_cockpit_look(0);
}

void wait_for_retrace_start()
{
    // Waits out a retrace already under way, then for the next to begin, so the copy starts at the
    // beginning of a retrace.
    while (inp(INPUT_STATUS_PORT) & RETRACE_BIT) {
    }
    while (!(inp(INPUT_STATUS_PORT) & RETRACE_BIT)) {
    }
}

// Brings the lower panel back on both drawing pages over two frames.
void run_panel_switch()
{
    // FIRST_PAGE shows the panel and shrinks the view rows, SECOND_PAGE repeats the copy for the
    // other drawing page and goes idle, and any other state returns at once.
    if (cockpit_panel_switch == PANEL_SWITCH_FIRST_PAGE) {
        cockpit_panel_shown = 1;
        cockpit_panel_switch = PANEL_SWITCH_SECOND_PAGE;
        view_centre_row = PANEL_VIEW_CENTRE_ROW;
        view_bottom_row = PANEL_VIEW_BOTTOM_ROW;
    } else if (cockpit_panel_switch == PANEL_SWITCH_SECOND_PAGE) {
        cockpit_panel_switch = PANEL_SWITCH_IDLE;
    } else {
        return;
    }
    // The map markers, moving map and engine display are marked for drawing again on the restored
    // panel.
    map_markers_redraw = 1;
    moving_map_redraw = 1;
    engine_display_dirty = 1;
    wait_for_retrace_start();
    // Copies all 320 columns from the row below the panel view to the full view's bottom row from
    // the hidden page.
    restore_rect_from_hidden(0, 319, PANEL_VIEW_BOTTOM_ROW + 1, FULL_VIEW_BOTTOM_ROW);
}

}   // namespace

void aim_at_point(int32_t eye_x, int32_t eye_y, int32_t eye_z, int32_t target_x, int32_t target_y, int32_t target_z,
                  int16_t* heading, int16_t* pitch)
{
    const int64_t dx = int64_t(target_x) - eye_x;
    const int64_t dz = int64_t(target_z) - eye_z;
    const int16_t h = wrap16(angle_of(clamp32(dx), clamp32(dz)));
    const int64_t sh = sine_of(h), ch = cosine_of(h);
    int64_t distance;
    // The horizontal distance is |dx sin h| + |dz cos h|; with dx 0 and dz 1,000 the heading's
    // cosine is 16,384 and the distance 1,000. Past ±32,767 on either axis the Q14 terms lose four
    // bits first and the shift drops to 10 to match.
    if (dx >= -32767 && dx <= 32767 && dz >= -32767 && dz <= 32767) {
        distance = (std::abs(dx * sh) + std::abs(dz * ch)) >> 14;
    } else {
        distance = (std::abs(dx * (sh >> 4)) + std::abs(dz * (ch >> 4))) >> 10;
    }
    *heading = h;
    *pitch = wrap16(angle_of(clamp32(int64_t(eye_y) - target_y), clamp32(distance)));
}

void build_camera_rows()
{
    ViewCamera& c = view_camera;
    const RotationRows rows =
        rotation_rows(c.sin_heading, c.cos_heading, c.sin_pitch, c.cos_pitch, c.sin_roll, c.cos_roll);
    for (int k = 0; k < 3; ++k) {
        c.right[k] = rows.right[k];
        c.down[k] = rows.down[k];
        c.forward[k] = rows.forward[k];
        // Q10 copies drop four bits, so 16,384 becomes 1,024.
        c.right_q10[k] = rows.right[k] >> 4;
        c.down_q10[k] = rows.down[k] >> 4;
        c.forward_q10[k] = rows.forward[k] >> 4;
    }
    // Done after the rows are built, so the rows use the true 0 and only later readers of
    // cos_pitch see 1.
    if (c.cos_pitch == 0) {
        c.cos_pitch = 1;
    }
}

void reload_cockpit_palette()
{
    // Only over the rear-view palette; otherwise nothing changes.
    if (cockpit_palette_kind != COCKPIT_PALETTE_REAR) {
        return;
    }
    static const uint8_t black[PALETTE_BYTES] = {};
    // The DAC is set black, the palette merged from cockpit.pcx is darkened in work_palette and
    // copied back into game_palette.
    set_dac_range(0, 256, black);
    merge_pcx_palette("cockpit.pcx");
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);
    // For time_of_day 1, 5 and 6, colours 240 to 255 are faded too and 120 to 239 are faded with
    // the arguments 7, 0, 0; otherwise only 120 to 239 fade, with 0, 0, 0.
    if (time_of_day == 1 || time_of_day == 5 || time_of_day == 6) {
        fade_palette_range(240, 255, 0, 0, 0, 16);
        fade_palette_range(120, 239, 7, 0, 0, time_of_day_darkening);
    } else {
        fade_palette_range(120, 239, 0, 0, 0, time_of_day_darkening);
    }
    std::memcpy(game_palette, work_palette, PALETTE_BYTES);
    cockpit_palette_kind = COCKPIT_PALETTE_COCKPIT;
    frame_time_reset = 1;
}

void set_up_view_camera(int32_t)
{
    const int32_t slot = missile_camera_slot;
    const PlayerMissileSlot& s = player_missile_slots;
    // A slot is followed only while its launch tick and target are both nonzero; if following
    // stopped at tick 990, the picture holds while game_ticks is below 1,630.
    if (missile_camera && valid_missile_slot(slot) && s.launch_tick[slot] != 0 && s.target[slot] != 0) {
        follow_missile(slot);
    } else if (view_mode == VIEW_MISSILE_CAMERA && valid_missile_slot(slot) &&
               game_ticks - missile_camera_tick < MISSILE_CAMERA_HOLD_TICKS) {
        // The missile is gone: the picture holds where it was.
    } else {
        // When the hold runs out or the slot is out of range, the missile view ends: the slot is
        // cleared and the cockpit returns before the view is placed.
        if (view_mode == VIEW_MISSILE_CAMERA) {
            missile_camera_slot = -1;
            return_to_cockpit();
        }
        place_view();
    }
    build_camera_rows();
    build_view_tables();
    // No flyby sound while the missile camera shows.
    if (view_mode != VIEW_MISSILE_CAMERA) {
        update_flyby_sound();
    }
    // Runs every frame; it returns at once unless a panel switch is pending.
    run_panel_switch();
}
