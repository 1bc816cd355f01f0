/*
 * Keeps the smoke puffs in a ring filled slot by slot and draws each live puff as a point or a
 * filled disc. time_trail_puffs runs once a frame before the sources and sets trail_puffs_due from
 * reference_step. add_puff lays nothing while that flag is 0 or the scenery detail is not 3.
 * draw_trail_puffs frees expired slots by zeroing their birth tick and projects the rest through
 * the camera's Q10 rows.
 */
#include "render/trail_puffs.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/config.h"
#include "core/frame_time.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/rasteriser.h"
#include "sound/timer_hook.h"

TrailPuffRing trail_puff_ring;
int32_t trail_puffs_due = 1;
int32_t trail_puff_carry;

namespace {

constexpr int64_t FAR_AXIS_FEET = 52800;   // 10 miles
constexpr int64_t NEAR_AXIS_FEET = 300;
constexpr int64_t MIN_FORWARD = 15;   // the unshifted forward product must exceed this
constexpr int32_t DISC_POINTS = 12;

int32_t clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t magnitude(int64_t v) { return v < 0 ? -v : v; }

void add_puff(int32_t x, int32_t y, int32_t z, uint8_t colour)
{
    if (scenery_detail != 3 || trail_puffs_due == 0) {
        return;
    }
    TrailPuffRing& r = trail_puff_ring;
    // Clamping keeps any next_index outside 0 .. 511 from indexing past the arrays.
    const int32_t i = std::clamp(r.next_index, 0, TRAIL_PUFF_COUNT - 1);
    r.x[i] = x;
    r.y[i] = y;
    r.z[i] = z;
    r.birth_tick[i] = game_ticks;
    r.colour[i] = colour;
    r.next_index = i == TRAIL_PUFF_COUNT - 1 ? 0 : i + 1;
}

}   // namespace

void time_trail_puffs() { trail_puffs_due = reference_step(1, &trail_puff_carry) > 0 ? 1 : 0; }

void add_missile_trail_puff(int32_t x, int32_t y, int32_t z) { add_puff(x, y, z, TRAIL_PUFF_MISSILE_COLOUR); }

void add_aircraft_trail_puff(int32_t x, int32_t y, int32_t z) { add_puff(x, y, z, TRAIL_PUFF_AIRCRAFT_COLOUR); }

void draw_trail_puffs()
{
    if (scenery_detail != 3) {
        return;
    }
    TrailPuffRing& r = trail_puff_ring;
    const ViewCamera& c = view_camera;
    const uint32_t now = game_ticks;
    for (int32_t i = 0; i < TRAIL_PUFF_COUNT; ++i) {
        if (r.birth_tick[i] == 0) {
            continue;
        }
        // The first test keeps now − 1536 from wrapping below zero. At now = 2000 a puff born at
        // 463 is freed, and one born at 464 (exactly 1536 ticks old) is kept.
        if (now >= TRAIL_PUFF_LIFE_TICKS && r.birth_tick[i] < now - TRAIL_PUFF_LIFE_TICKS) {
            r.birth_tick[i] = 0;
            continue;
        }
        // A puff shows from one reference frame after it was laid, as at 8-tick frames: drawn
        // sooner, the newest puff of a fast source would fill the view of a camera that
        // follows it closely.
        if (now - r.birth_tick[i] < uint32_t(REFERENCE_FRAME_TICKS)) {
            continue;
        }
        const int64_t d[3] = {int64_t{r.x[i]} - c.x, int64_t{r.y[i]} - c.y, int64_t{r.z[i]} - c.z};
        // A puff is culled only when both horizontal distances exceed 10 miles; a puff that is far
        // on one axis alone is still drawn.
        if (magnitude(d[0]) > FAR_AXIS_FEET && magnitude(d[2]) > FAR_AXIS_FEET) {
            continue;
        }
        auto along = [&](const int32_t* row) { return d[0] * row[0] + d[1] * row[1] + d[2] * row[2]; };
        const int64_t forward = along(c.forward_q10);
        // Requiring more than 15 makes Z = forward >> 4 at least 1, so the divisions by Z below
        // never see zero.
        if (forward <= MIN_FORWARD) {
            continue;
        }
        // A Q10 row times feet, shifted right by 4, gives camera units of 1/64 ft. A puff 100 ft
        // straight ahead with a forward row of 1,024 gives 102,400, so Z = 6,400.
        const int64_t Z = forward >> 4;
        const int64_t X = along(c.right_q10) >> 4;
        const int64_t Y = along(c.down_q10) >> 4;
        const int64_t sx = X * 200 / Z + 160;
        const int64_t sy = Y * 200 / Z + view_centre_row;
        if (magnitude(d[0]) <= NEAR_AXIS_FEET || magnitude(d[2]) <= NEAR_AXIS_FEET) {
            // A disc of 8 ft: twelve points at 30° steps (radii 8, 7 and 4 ft at that depth).
            const int64_t r1 = 102400 / Z, r2 = 89600 / Z, r3 = 51200 / Z;
            // The radius constants are 64 × 200 times 8, 7 and 4 ft, so at Z = 6,400 (100 ft) r1
            // is 16 pixels.
            const int64_t offsets[DISC_POINTS][2] = {
                {r1, 0},  {r2, -r3}, {r3, -r2}, {0, -r1}, {-r3, -r2}, {-r2, -r3},
                {-r1, 0}, {-r2, r3}, {-r3, r2}, {0, r1},  {r3, r2},   {r2, r3},
            };
            int32_t points[2 * DISC_POINTS];
            for (int k = 0; k < DISC_POINTS; ++k) {
                points[2 * k] = clamp32(sx + offsets[k][0]);
                points[2 * k + 1] = clamp32(sy + offsets[k][1]);
            }
            fill_colour = r.colour[i];
            fill_polygon(points, DISC_POINTS, -1, 1);
        } else {
            set_color(r.colour[i]);
            draw_point(clamp32(sx), clamp32(sy));
        }
    }
}

void reset_trail_puff_ring()
{
    // Zeroing frees every slot (birth tick 0) and sets next_index to 0.
    std::memset(&trail_puff_ring, 0, sizeof trail_puff_ring);
    trail_puffs_due = 1;
    trail_puff_carry = 0;
}
