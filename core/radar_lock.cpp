// The radar lock, once a frame: drops a lock on an aircraft that is gone, locks on its own
// when nothing is locked, follows the target through the seeker cone and the weapon's range
// band, decides whether the selected missile may be launched with guidance, and sounds the
// lock and tracking tones.
#include "core/radar_lock.h"

#include <cmath>

#include "core/ai_aircraft.h"
#include "core/designation.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_math.h"
#include "sound/slots.h"

// Nonzero while a target is held; update_radar_lock drops it when the target is gone, out of range
// or, for an air lock, inactive.
int32_t target_locked;
int32_t lock_class = LOCK_CLASS_AIR;
int32_t locked_aircraft;

namespace {

// A bandit's distance must be below this for lock_first_bandit to take it.
constexpr int32_t AUTO_LOCK_RANGE = 184800;
// Once the lock is held, a range above the limit for the weapon's category drops it. The AGM-88A
// uses RADIATION_LOCK_LIMIT, and every other ground weapon uses GROUND_LOCK_LIMIT.
constexpr int32_t AIR_LOCK_LIMIT = 486400;
constexpr int32_t GROUND_LOCK_LIMIT = 112464;
constexpr int32_t RADIATION_LOCK_LIMIT = 224928;

// These are the only map codes the AGM-88A will lock in lock_mission_target.
bool is_radar_site(int32_t code) { return code == 'Y' || code == ']' || code == 'O'; }

// Locks the mission target when the current waypoint names one ('M').
void lock_mission_target(int32_t weapon)
{
    // Only a waypoint inside the array whose name starts with 'M' leads to a lock.
    if (current_waypoint < 0 || current_waypoint >= MAX_WAYPOINTS || waypoint_name[current_waypoint][0] != 'M') {
        return;
    }
    // A cell outside this window is refused before world_map is read at it or at its
    // destroyed-bits offset.
    if (mission_target_cell < 256 || mission_target_cell >= WORLD_MAP_BYTES) {
        return;
    }
    const int32_t code = world_map[mission_target_cell];
    // For the AGM-88A, bit 0 marks the site as destroyed. For other weapons, bit k marks object k
    // as destroyed.
    const uint8_t bits = world_map[destroyed_bits_offset(mission_target_cell)];
    if (weapon == WEAPON_AGM88A) {
        if (is_radar_site(code) && (bits & 1) == 0) {
            target_x = waypoint_x[current_waypoint];
            target_z = waypoint_z[current_waypoint];
            target_y = 0;
            target_object = 0;
            target_type = code - 'K';
            target_locked = 1;
        }
        return;
    }
    target_y = 0;
    target_x = waypoint_x[current_waypoint];
    target_z = waypoint_z[current_waypoint];
    // Clamped so that the shift by k and the TARGET_OBJECT_LAYOUT row stay within
    // TARGET_OBJECTS_PER_CELL.
    const int32_t count =
        mission_target_object_count < TARGET_OBJECTS_PER_CELL ? mission_target_object_count : TARGET_OBJECTS_PER_CELL;
    // The first object not yet destroyed is locked; with bits 0b011 and a count of 4, k is 2. When
    // every object is destroyed, target_x and target_z are still moved to the waypoint, but
    // target_locked stays 0.
    for (int32_t k = 0; k < count; ++k) {
        if ((bits & (1u << k)) != 0) {
            continue;
        }
        target_object = k;
        target_locked = 1;
        target_type = target_type_of_code(code);
        // A negative type leaves the lock on the waypoint itself, with no object offset.
        if (target_type >= 0) {
            target_x += TARGET_OBJECT_LAYOUT[target_type][k].x_offset;
            target_z += TARGET_OBJECT_LAYOUT[target_type][k].z_offset;
        }
        return;
    }
}

// Takes the first active bandit by index that lies inside AUTO_LOCK_RANGE, not the nearest one.
void lock_first_bandit()
{
    for (int k = AI_FIRST_BANDIT; k < AI_AIRCRAFT_COUNT; ++k) {
        const AiAircraftRecord& a = ai_aircraft[k];
        if (a.active != 0 && a.distance < AUTO_LOCK_RANGE) {
            locked_aircraft = k;
            target_x = a.x;
            target_y = a.y;
            target_z = a.z;
            target_range = a.distance;
            target_locked = 1;
            return;
        }
    }
}

struct Axes {
    int64_t r[3], d[3], f[3];
};

// Each rotation row is shifted down 4 bits and held in 64 bits, so the dot products below cannot
// overflow.
Axes q10_axes(int32_t sh, int32_t ch, int32_t sp, int32_t cp, int32_t sr, int32_t cr)
{
    const RotationRows rows = rotation_rows(sh, ch, sp, cp, sr, cr);
    Axes a{};
    for (int i = 0; i < 3; ++i) {
        a.r[i] = rows.right[i] >> 4;
        a.d[i] = rows.down[i] >> 4;
        a.f[i] = rows.forward[i] >> 4;
    }
    return a;
}

int64_t dot(const int64_t* a, const int64_t* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The AIM-9M sees the locked aircraft's tail side: three points 128 ft behind its centre
// (top, bottom left, bottom right) are projected, and their winding tells the side.
int32_t rear_aspect_holds(const AiAircraftRecord& a)
{
    // t holds the target's axes and p holds the player's axes.
    const Axes t = q10_axes(a.sin_heading, a.cos_heading, a.sin_pitch, a.cos_pitch, a.sin_roll, a.cos_roll);
    const Axes p = q10_axes(sin_heading, cos_heading, sin_pitch, cos_pitch, sin_roll, cos_roll);
    const int64_t* player_axes[3] = {p.r, p.d, p.f};
    int64_t R[3], D[3], F[3], c[3];
    const int64_t offset[3] = {static_cast<int64_t>(a.x) - player_x, static_cast<int64_t>(a.y) - player_y,
                               static_cast<int64_t>(a.z) - player_z};
    for (int i = 0; i < 3; ++i) {
        // The target's right, down and forward axes are expressed in the player's camera axes. The
        // shift by 10 drops the product scale, and the shift by 7 multiplies by 128, the arm
        // length.
        R[i] = (dot(player_axes[i], t.r) >> 10) << 7;
        D[i] = (dot(player_axes[i], t.d) >> 10) << 7;
        F[i] = (dot(player_axes[i], t.f) >> 10) << 7;
        // c is the target's centre relative to the player, in camera axes.
        c[i] = dot(player_axes[i], offset);
    }
    int64_t px[3], py[3];
    for (int n = 0; n < 3; ++n) {
        int64_t point[3];
        for (int i = 0; i < 3; ++i) {
            // Every point sits F behind the centre. Point 0 is raised by -D because D points down;
            // points 1 and 2 are lowered and pushed -R and +R sideways.
            point[i] = c[i] - F[i] + (n == 0 ? -D[i] : D[i]) + (n == 1 ? -R[i] : (n == 2 ? R[i] : 0));
        }
        // Integer division makes q zero for any depth from 0 to 199, so such a point also returns
        // 0 and is never used as a divisor.
        const int64_t q = point[2] / 200;
        if (q <= 0) {
            return 0;   // a point at or behind the eye: no aspect to judge
        }
        px[n] = point[0] / q;
        py[n] = point[1] / q;
    }
    // The sign of this cross product gives the winding of the three screen points; a negative
    // value returns 1.
    return (py[2] - py[0]) * (px[1] - px[0]) - (py[1] - py[0]) * (px[2] - px[0]) < 0 ? 1 : 0;
}

}   // namespace

void update_radar_lock()
{
    // All three flags are cleared each frame, so they stay zero unless the checks below set them
    // again.
    target_in_range = launch_ready = target_in_cone = 0;
    // Only an air lock depends on locked_aircraft, so only an air lock is dropped here.
    if (locked_aircraft < 0 || locked_aircraft >= AI_AIRCRAFT_COUNT) {
        // An index restored from outside that names no aircraft: no air lock on it.
        locked_aircraft = 0;
        if (lock_class == LOCK_CLASS_AIR) {
            target_locked = 0;
        }
    }
    if (target_locked != 0 && lock_class == LOCK_CLASS_AIR && ai_aircraft[locked_aircraft].active == 0) {
        target_locked = 0;
    }
    // An invalid station gives WEAPON_NONE and a count of 0, so no launch envelope matches and
    // both tones stop.
    const bool station_ok = selected_station >= 0 && selected_station < STATION_COUNT;
    const int32_t weapon = station_ok ? station_weapon_type[selected_station] : WEAPON_NONE;
    const int32_t count = station_ok ? station_count[selected_station] : 0;
    if (target_locked == 0 && lock_class == LOCK_CLASS_GROUND) {
        lock_mission_target(weapon);
    }
    if (target_locked == 0 && lock_class != LOCK_CLASS_GROUND) {
        lock_first_bandit();
    }
    if (target_locked != 0) {
        // For air weapons the target position follows the locked aircraft every frame.
        if (weapon_category == WEAPON_CATEGORY_AIR) {
            const AiAircraftRecord& a = ai_aircraft[locked_aircraft];
            target_x = a.x;
            target_y = a.y;
            target_z = a.z;
        }
        // This call also leaves cone_screen_x and cone_screen_y, which are read next.
        target_in_cone = point_in_seeker_cone(target_x, target_y, target_z, player_x, player_y, player_z,
                                              player_heading, player_pitch);
        if (target_in_cone != 0) {
            const int64_t sx = cone_screen_x, sy = cone_screen_y;
            // The cone's screen point is rotated by the roll angle and then shifted down 14 bits.
            target_screen_x = static_cast<int32_t>((sx * cos_roll + sy * sin_roll) >> 14);
            target_screen_y = static_cast<int32_t>((sy * cos_roll - sx * sin_roll) >> 14);
            if (weapon_category == WEAPON_CATEGORY_GROUND) {
                const double dx = static_cast<double>(target_x) - player_x;
                const double dy = static_cast<double>(target_y) - player_y;
                const double dz = static_cast<double>(target_z) - player_z;
                // The range is worked out in double so that the squared differences cannot
                // overflow int32; the result is truncated.
                target_range = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
                if (target_range > (weapon == WEAPON_AGM88A ? RADIATION_LOCK_LIMIT : GROUND_LOCK_LIMIT)) {
                    target_locked = 0;
                }
            } else if (weapon_category == WEAPON_CATEGORY_AIR) {
                target_range = ai_aircraft[locked_aircraft].distance;
                if (target_range > AIR_LOCK_LIMIT) {
                    target_locked = 0;
                }
            }
            // Both bounds are strict, so a range of exactly 5280 fails every branch. The AIM-7M is
            // the only weapon checked without a count.
            if (target_locked != 0) {
                const int32_t range = target_range;
                if (weapon == WEAPON_AGM65F && count != 0 && range > 5280 && range < 73920) {
                    target_in_range = launch_ready = 1;
                } else if (weapon == WEAPON_AGM88A && count != 0 && range > 5280 && range < 158400) {
                    target_in_range = launch_ready = 1;
                } else if (weapon == WEAPON_AIM7M && range > 5280 && range < 158400) {
                    target_in_range = launch_ready = 1;
                } else if (weapon == WEAPON_AIM9M && count != 0 && range > 1320 && range < 52800) {
                    target_in_range = 1;
                    // Inside the AIM-9M band the target is in range, but launch is allowed only
                    // when rear_aspect_holds returns 1.
                    launch_ready = rear_aspect_holds(ai_aircraft[locked_aircraft]);
                }
            }
        }
    }
    // Only these four weapons sound either tone.
    const bool missile =
        weapon == WEAPON_AIM9M || weapon == WEAPON_AGM65F || weapon == WEAPON_AGM88A || weapon == WEAPON_AIM7M;
    // A tone starts only when its slot is idle, so a looping tone is not restarted every frame; no
    // tone starts after ejection.
    auto start = [](int slot) {
        if (get_slot_status(slot) == 0 && ejected == 0) {
            play_sound_slot(slot, PLAY_LOOP, 0, 255);
        }
    };
    auto stop = [](int slot) {
        if (get_slot_status(slot) != 0) {
            stop_sound_slot(slot);
        }
    };
    // At most one tone plays: the lock tone when launch_ready is set, otherwise the tracking tone.
    // Both stop when there is no lock, the target is out of the cone or the weapon is not a
    // missile.
    if (target_locked != 0 && target_in_cone != 0 && missile) {
        if (launch_ready != 0) {
            start(SFX_LOCK_TONE);
            stop(SFX_TRACKING_TONE);
        } else {
            start(SFX_TRACKING_TONE);
            stop(SFX_LOCK_TONE);
        }
    } else {
        stop(SFX_TRACKING_TONE);
        stop(SFX_LOCK_TONE);
    }
}
