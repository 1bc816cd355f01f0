// The seeker cone, the one field-of-view test of the weapons, and target designation: the
// designation keys lock the nearest target to the view centre or the next one to the left or
// right of the current target.
#include "core/designation.h"

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/world_cells.h"

// Camera-space coordinates of the last point tested by point_in_seeker_cone. They are written even
// when the test fails.
int32_t cone_x, cone_y, cone_z;
// Projected position of the last tested point. It is updated only when the point lies ahead (Z
// above 1), so after a call with Z at or below 1 it still holds an earlier point's values.
int32_t cone_screen_x, cone_screen_y;

// Rotates the target offset into the frame of heading and pitch (no roll) and projects it with a
// focal length of 200. Returns 1 when the projection lies strictly inside ±160 on both axes, and 0
// otherwise.
int32_t point_in_seeker_cone(int32_t target_x_ft, int32_t target_y_ft, int32_t target_z_ft, int32_t eye_x,
                             int32_t eye_y, int32_t eye_z, int16_t heading, int16_t pitch)
{
    // Offsets are widened to 64 bits so large coordinate differences and the products below stay
    // in range.
    const int64_t dx = static_cast<int64_t>(target_x_ft) - eye_x;
    const int64_t dy = static_cast<int64_t>(target_y_ft) - eye_y;
    const int64_t dz = static_cast<int64_t>(target_z_ft) - eye_z;
    const int64_t sh = sine_of(heading), ch = cosine_of(heading);
    const int64_t sp = sine_of(pitch), cp = cosine_of(pitch);
    // Single sine or cosine terms are shifted by 4 and products of two by 18, so all three axes
    // share one fixed-point scale before the dot products are shifted by 10.
    const int64_t right[3] = {ch >> 4, 0, -sh >> 4};
    const int64_t down[3] = {(sp * sh) >> 18, cp >> 4, (sp * ch) >> 18};
    const int64_t forward[3] = {(cp * sh) >> 18, -sp >> 4, (cp * ch) >> 18};
    const int64_t X = (right[0] * dx + right[1] * dy + right[2] * dz) >> 10;
    const int64_t Y = (down[0] * dx + down[1] * dy + down[2] * dz) >> 10;
    const int64_t Z = (forward[0] * dx + forward[1] * dy + forward[2] * dz) >> 10;
    cone_x = static_cast<int32_t>(X);
    cone_y = static_cast<int32_t>(Y);
    cone_z = static_cast<int32_t>(Z);
    // Points at or behind the eye fail before any division by Z.
    if (Z <= 1) {
        return 0;
    }
    // With X = 50 and Z = 100, sx = 100 passes the test below; with X = 100 and Z = 100, sx = 200
    // fails it.
    const int64_t sx = X * 200 / Z, sy = Y * 200 / Z;
    cone_screen_x = static_cast<int32_t>(sx);
    cone_screen_y = static_cast<int32_t>(sy);
    return sx > -160 && sx < 160 && sy > -160 && sy < 160 ? 1 : 0;
}

namespace {

// Air targets count when their stored distance is below this.
constexpr int32_t AIR_DESIGNATION_RANGE = 486400;
// Radiation candidates count when both axis offsets from the player lie strictly within ± this
// value: a square, not a circle.
constexpr int32_t RADIATION_DESIGNATION_RANGE = 158400;
constexpr int GROUND_WINDOW_FIRST = 600;   // the 19 × 19 cells around the camera's cell
// Room for every object slot of 361 cells.
constexpr int MAX_GROUND_CANDIDATES = 361 * TARGET_OBJECTS_PER_CELL;

struct GroundCandidate {
    int32_t offset;   // WorldMap offset of the code byte (up to 64,768)
    int32_t object;
    int32_t key;
    int32_t screen_x;
};
// Shared scratch list. The collectors fill it from index 0 and designate_ground compacts it in
// place, so nothing in it lasts between calls.
GroundCandidate candidates[MAX_GROUND_CANDIDATES];

// The world point of object k of the cell at offset.
void object_point(int32_t offset, int32_t object, int32_t* x, int32_t* z)
{
    // Starts from the cell's point and adds the object's layout offset. A code whose type is
    // negative, or an object index outside 0 to TARGET_OBJECTS_PER_CELL - 1, leaves the cell's own
    // point.
    map_offset_to_xz(offset, x, z);
    const int32_t type = target_type_of_code(world_map[offset]);
    if (type >= 0 && object >= 0 && object < TARGET_OBJECTS_PER_CELL) {
        *x += TARGET_OBJECT_LAYOUT[type][object].x_offset;
        *z += TARGET_OBJECT_LAYOUT[type][object].z_offset;
    }
}

// Camera-space point of a world point in feet.
void view_transform(int32_t x, int32_t y, int32_t z, int64_t* X, int64_t* Y, int64_t* Z)
{
    // Same dot products as the seeker cone, but with the view camera's position and axes, so
    // candidates are judged as the current view shows them.
    const int64_t d[3] = {static_cast<int64_t>(x) - view_camera.x, static_cast<int64_t>(y) - view_camera.y,
                          static_cast<int64_t>(z) - view_camera.z};
    *X = (view_camera.right_q10[0] * d[0] + view_camera.right_q10[1] * d[1] + view_camera.right_q10[2] * d[2]) >> 10;
    *Y = (view_camera.down_q10[0] * d[0] + view_camera.down_q10[1] * d[1] + view_camera.down_q10[2] * d[2]) >> 10;
    *Z = (view_camera.forward_q10[0] * d[0] + view_camera.forward_q10[1] * d[1] + view_camera.forward_q10[2] * d[2]) >>
         10;
}

int collect_radiation_candidates()
{
    int n = 0;
    // The count is clamped so the loop stays within ground_threats.
    const int count = ground_threat_count < MAX_GROUND_THREATS ? ground_threat_count : MAX_GROUND_THREATS;
    for (int i = 0; i < count; ++i) {
        const GroundThreat& t = ground_threats[i];
        const int64_t dx = static_cast<int64_t>(t.x) - player_x, dz = static_cast<int64_t>(t.z) - player_z;
        if (dx <= -RADIATION_DESIGNATION_RANGE || dx >= RADIATION_DESIGNATION_RANGE ||
            dz <= -RADIATION_DESIGNATION_RANGE || dz >= RADIATION_DESIGNATION_RANGE) {
            continue;
        }
        // The threat is tested at height 0 against the player's own heading and pitch.
        if (point_in_seeker_cone(t.x, 0, t.z, player_x, player_y, player_z, player_heading, player_pitch) == 0) {
            continue;
        }
        // Only the threat's cell is kept, not its x and z, so the point later locked comes from
        // the cell through object_point.
        candidates[n++] = GroundCandidate{cell_offset_of(t.x, t.z), 0, 0, 0};
    }
    return n;
}

int collect_object_candidates()
{
    int n = 0;
    const int32_t cx = view_camera.x / MAP_CELL_FEET, cz = view_camera.z / MAP_CELL_FEET;
    // Each visit entry v indexes a 31 × 31 square around the camera's cell. For example, v = 480
    // gives v % 31 = 15 and v / 31 = 15, so col = cx and row = cz: the camera's own cell.
    for (int e = GROUND_WINDOW_FIRST; e < CELL_WINDOW_CELLS; ++e) {
        const int32_t v = CELL_VISIT_ORDER[e];
        const int32_t col = cx - 15 + v % 31;
        const int32_t row = cz + 15 - v / 31;
        const int32_t offset = cell_code_offset(col, row);
        // Off-map columns and offsets outside 256 to 64768 are dropped before world_map is read.
        if (col < 0 || col > MAP_CELLS - 1 || offset < 256 || offset > 64768) {
            continue;
        }
        const int32_t code = world_map[offset];
        const uint8_t bits = world_map[destroyed_bits_offset(offset)];
        // Codes '?' and '@' give one candidate, object 0, while bit 0 of the destroyed bits is
        // clear. Codes 'M' to ']' give one candidate per live object, each object with its own
        // bit; a layout slot whose x_min equals x_max is empty.
        if (code == '?' || code == '@') {
            if ((bits & 1) == 0) {
                candidates[n++] = GroundCandidate{offset, 0, 0, 0};
            }
        } else if (code >= 'M' && code <= ']') {
            const int32_t type = target_type_of_code(code);
            for (int k = 0; k < TARGET_OBJECTS_PER_CELL; ++k) {
                const TargetObject& o = TARGET_OBJECT_LAYOUT[type][k];
                if (o.x_min != o.x_max && (bits & (1u << k)) == 0) {
                    candidates[n++] = GroundCandidate{offset, k, 0, 0};
                }
            }
        }
    }
    return n;
}

// Projects the old target first so left and right can step from its column, then drops the lock.
// If no candidate is chosen afterwards, nothing stays locked.
void designate_ground(int32_t request)
{
    if (target_locked != 0) {
        int64_t X, Y, Z;
        const int64_t d[3] = {static_cast<int64_t>(target_x) - player_x, static_cast<int64_t>(target_y) - player_y,
                              static_cast<int64_t>(target_z) - player_z};
        X = (view_camera.right_q10[0] * d[0] + view_camera.right_q10[1] * d[1] + view_camera.right_q10[2] * d[2]) >> 10;
        Y = (view_camera.down_q10[0] * d[0] + view_camera.down_q10[1] * d[1] + view_camera.down_q10[2] * d[2]) >> 10;
        Z = (view_camera.forward_q10[0] * d[0] + view_camera.forward_q10[1] * d[1] +
             view_camera.forward_q10[2] * d[2]) >>
            10;
        // If the old target is behind the view, target_screen_x keeps its previous value.
        if (Z > 1) {
            target_screen_x = static_cast<int32_t>(X * 200 / Z);
            target_screen_y = static_cast<int32_t>(Y * 200 / Z);
        }
        target_locked = 0;
    }
    const int found = station_weapon_type[selected_station] == WEAPON_AGM88A ? collect_radiation_candidates()
                                                                             : collect_object_candidates();
    int kept = 0;
    for (int i = 0; i < found; ++i) {
        int32_t x, z;
        object_point(candidates[i].offset, candidates[i].object, &x, &z);
        int64_t X, Y, Z;
        view_transform(x, 0, z, &X, &Y, &Z);
        // Points behind the camera are skipped before dividing by Z.
        if (Z < 1) {
            continue;
        }
        const int64_t sx = X * 200 / Z, sy = Y * 200 / Z;
        if (sx < -159 || sx > 159 || sy < -159 || sy > 159) {
            continue;
        }
        GroundCandidate c = candidates[i];
        // For example, sx = 30 and sy = -40 give key 2500.
        c.key = static_cast<int32_t>(sx * sx + sy * sy);
        c.screen_x = static_cast<int32_t>(sx);
        candidates[kept++] = c;
    }
    if (kept == 0) {
        return;
    }
    int choice = -1;
    if (request == DESIGNATE_NEAREST) {
        for (int i = 0; i < kept; ++i) {
            // The strict comparison keeps the earliest candidate on equal keys.
            if (choice < 0 || candidates[i].key < candidates[choice].key) {
                choice = i;
            }
        }
    } else {
        // gap is the column distance toward the requested side, and the smallest positive gap
        // wins. A candidate in the target's own column is used only when nothing lies on that
        // side. For example, with the target at column 10 and candidates at 4 and -20, a left
        // request gives gaps 6 and 30 and chooses the one at 4.
        const bool left = request == DESIGNATE_LEFT;
        int32_t best = 0;
        int same_column = -1;
        for (int i = 0; i < kept; ++i) {
            const int32_t gap =
                left ? target_screen_x - candidates[i].screen_x : candidates[i].screen_x - target_screen_x;
            if (gap == 0) {
                same_column = i;
            } else if (gap > 0 && (choice < 0 || gap < best)) {
                choice = i;
                best = gap;
            }
        }
        if (choice < 0) {
            choice = same_column;
        }
    }
    if (choice < 0) {
        return;   // nothing on that side and the old target out of view: nothing stays locked
    }
    const GroundCandidate& c = candidates[choice];
    object_point(c.offset, c.object, &target_x, &target_z);
    // Ground targets are locked at height 0, and the seeker page's missile is cleared.
    target_y = 0;
    const int32_t code = world_map[c.offset];
    target_type = target_type_of_code(code);
    target_object = c.object;
    target_locked = 1;
    seeker_missile_slot = -1;
}

// Considers active, unhit aircraft within range and inside the player's seeker cone. Nearest takes
// the smallest squared screen distance below 2,100,000,000. Left and right rotate the point by the
// roll and take the smallest column distance strictly on the requested side. With no choice the
// previous lock stays as it was.
void designate_air(int32_t request)
{
    int choice = -1;
    int64_t best = request == DESIGNATE_NEAREST ? 2100000000 : INT64_MAX;
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        const AiAircraftRecord& a = ai_aircraft[k];
        if (a.active == 0 || a.hit_tick != 0 || a.distance >= AIR_DESIGNATION_RANGE) {
            continue;
        }
        if (point_in_seeker_cone(a.x, a.y, a.z, player_x, player_y, player_z, player_heading, player_pitch) == 0) {
            continue;
        }
        // These are current because the cone test has just passed for this aircraft.
        const int64_t sx = cone_screen_x, sy = cone_screen_y;
        int64_t measure;
        if (request == DESIGNATE_NEAREST) {
            measure = sx * sx + sy * sy;
        } else {
            // For example, cos_roll = 16384 and sin_roll = 0 leave x equal to sx.
            const int64_t x = (sx * cos_roll + sy * sin_roll) >> 14;
            if (request == DESIGNATE_LEFT ? x >= target_screen_x : x <= target_screen_x) {
                continue;
            }
            measure = x > target_screen_x ? x - target_screen_x : target_screen_x - x;
        }
        if (measure < best) {
            best = measure;
            choice = k;
        }
    }
    if (choice < 0) {
        return;
    }
    const AiAircraftRecord& a = ai_aircraft[choice];
    target_locked = 1;
    locked_aircraft = choice;
    target_x = a.x;
    target_y = a.y;
    target_z = a.z;
    target_range = a.distance;
}

}   // namespace

// Takes the pending request and clears it, so each request designates once. The closing-speed
// average restarts even if nothing new is locked. Left or right with nothing locked becomes
// nearest.
void designate_target()
{
    if (designation_request == DESIGNATE_NONE) {
        return;
    }
    int32_t request = designation_request;
    closing_speed_average.index = 0;
    closing_speed_average.full = 0;
    designation_request = DESIGNATE_NONE;
    if (target_locked == 0 && (request == DESIGNATE_LEFT || request == DESIGNATE_RIGHT)) {
        request = DESIGNATE_NEAREST;
    }
    if (weapon_category == WEAPON_CATEGORY_GROUND) {
        // Ground designation reads the selected station's weapon type, so it needs a station index
        // in range.
        if (selected_station >= 0 && selected_station < STATION_COUNT) {
            designate_ground(request);
        }
    } else if (weapon_category == WEAPON_CATEGORY_AIR) {
        designate_air(request);
    }
}
