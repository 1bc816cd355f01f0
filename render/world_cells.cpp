/*
 * Walks the cell window in CELL_VISIT_ORDER, from the first index the view range allows to the
 * camera's own cell, so nearer cells paint over farther ones. Each cell's code byte lies at the
 * camera's offset plus two bytes per cell step. Cells off the map are skipped, as are cells culled
 * by detail, ring, depth or a widened frustum. The loop fills cell_draw_context before each
 * scenery call, and the scenery routine reads it. After the walk, draw_after_cells handles the
 * puff timing and draws the projectiles, other aircraft and, depending on the view, the player's
 * model and the parachute.
 */
#include "render/world_cells.h"

#include <algorithm>
#include <limits>

#include "core/config.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/projectiles.h"
#include "core/threats.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/other_aircraft.h"
#include "render/polygon_model.h"
#include "render/trail_puffs.h"
#include "render/view_tables.h"
#include "replay/replay_drawing.h"
#include "replay/replay_player.h"
#include "world/airbase.h"
#include "world/bridges.h"
#include "world/compound_site.h"
#include "world/ground_cells.h"
#include "world/parachute_pad.h"
#include "world/radar_site.h"
#include "world/roads_rivers.h"
#include "world/sam_site.h"
#include "world/sites_qwx.h"
#include "world/sites_szprv.h"
#include "world/water_field_tree.h"

CellDrawContext cell_draw_context;
int32_t over_cloud_cell;
int32_t camera_cell_offset;

namespace {

// Cells from this index on form the 7 × 7 square around the camera; codes above the cloud code are
// drawn only there.
constexpr int32_t NEAREST_49_INDEX = ring_start_index(3);     // 912
constexpr int32_t CLOUD_WINDOW_INDEX = ring_start_index(9);   // 600
constexpr int32_t NEAREST_9_INDEX = ring_start_index(1);      // 952
// Indices 952 .. 955 are the four corners of ring 1, so only the four edge neighbours and the
// camera's own cell escape the depth test.
constexpr int32_t DEPTH_TESTED_LAST_INDEX = 955;              // ring 1's corners and beyond
constexpr int32_t OWN_CELL_INDEX = CELL_WINDOW_CELLS - 1;     // 960
constexpr int32_t MIN_CELL_DEPTH = 4096;                      // 64 ft in camera units
constexpr int64_t FRUSTUM_MARGIN = 524288;                    // one cell, 8,192 ft
constexpr int32_t NEAR_CEILING_Y = -8191;                     // below 8,192 ft
constexpr int32_t FIRST_CODE_ROW_OFFSET = 256;                // row 1, column 1
constexpr int32_t LAST_CODE_ROW_OFFSET = 64768;               // row 253, column 253

constexpr uint8_t CODE_CLOUD = '%';

int32_t clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Calls the scenery routine of a cell code.
void draw_cell_of_code(uint8_t code, int32_t near_detail)
{
    // The tests run in order: 37 and 42 .. 45 reach the field branch before the tree test, leaving
    // 38 .. 41 for trees and 46 .. 62 for roads. '%' is 37, so a cloud cell that is not drawn as a
    // cloud is drawn as a field.
    if (code <= 19) {
        draw_ground_cell_diagonal_a(near_detail);
    } else if (code <= 31) {
        draw_ground_cell_diagonal_b(near_detail);
    } else if (code <= 36) {
        draw_water_cell(code);
    } else if (code == 37 || (code >= 42 && code <= 45)) {
        draw_field_cell(code);
    } else if (code <= 41) {
        draw_cell_tree(code);
    } else if (code <= 62) {
        draw_road_cell(code);
    } else if (code >= 'A' && code <= 'L') {
        draw_river_cell(code);
    } else {
        switch (code) {
        case '?': draw_truss_bridge(); break;
        case '@': draw_pier_bridge(); break;
        case 'M':
        case 'N': draw_airbase(); break;
        case 'O': draw_radar_site(); break;
        case 'P': draw_site_p(); break;
        case 'Q': draw_site_q(); break;
        case 'R': draw_site_r(); break;
        case 'S': draw_site_s(); break;
        case 'T': draw_site_t(); break;
        case 'U': draw_site_u(); break;
        case 'V': draw_site_v(); break;
        case 'W': draw_site_w(); break;
        case 'X': draw_site_x(); break;
        case 'Y': draw_sam_site(); break;
        case 'Z': draw_site_z(); break;
        case '[':
        case '\\': draw_site_lbracket(); break;
        case ']': draw_marked_pad(); break;
        default: break;   // '^' and above: nothing
        }
    }
}

void draw_player_model(int32_t chase_placement)
{
    draw_3dm_model(gear_down, afterburner_left, chase_placement, player_x, player_y, player_z, cos_heading, sin_heading,
                   cos_pitch, sin_pitch, cos_roll, sin_roll);
}

// The projectiles, the trail puffs, the other aircraft, the player's model and the ejected
// pilot, by view.
void draw_after_cells()
{
    // Runs before any source can lay a puff, so this frame's puffs follow the new trail_puffs_due.
    time_trail_puffs();
    if (replay_active) {
        draw_replay_weapons_and_effects();
    } else {
        update_and_draw_projectiles();
        if (lamp_engine_fire) {
            add_aircraft_trail_puff(player_x, player_y, player_z);
        }
    }
    switch (view_mode) {
    case VIEW_TO_TARGET:
        draw_other_aircraft();
        draw_player_model(1);
        break;
    case VIEW_FROM_TARGET:
        draw_player_model(0);
        draw_other_aircraft();
        break;
    case VIEW_EJECT: {
        draw_other_aircraft();
        draw_player_model(0);
        const ViewCamera& c = view_camera;
        // The pilot's offset from the camera is turned by the Q10 rows and shifted by 4 into 1/64
        // ft, as the trail puffs are; the raw vertical offset in feet goes last.
        const int64_t d[3] = {int64_t(pilot_x) - c.x, int64_t(pilot_y) - c.y, int64_t(pilot_z) - c.z};
        auto along = [&](const int32_t* row) { return clamp32((d[0] * row[0] + d[1] * row[1] + d[2] * row[2]) >> 4); };
        draw_parachute(along(c.right_q10), along(c.down_q10), along(c.forward_q10), clamp32(d[1]));
        break;
    }
    default:
        draw_other_aircraft();
        switch (view_mode) {
        case VIEW_ORBIT:
        case VIEW_CHASE:
        case VIEW_FRONT:
        case VIEW_SIDE_A:
        case VIEW_SIDE_B:
        case VIEW_REPLAY_LOOK_AROUND: draw_player_model(1); break;
        case VIEW_TOWER:
        case VIEW_REPLAY_FREE_CAMERA: draw_player_model(0); break;
        default: break;
        }
        break;
    }
}

}   // namespace

// Each range starts at a ring and skips every ring beyond it. For example, 10 miles starts at ring
// 6, index 961 − 13² = 792, so only the 13 × 13 square around the camera is walked.
int32_t first_cell_index(int32_t view_range_miles)
{
    switch (view_range_miles) {
    case 5: return ring_start_index(3);
    case 10: return ring_start_index(6);
    case 15: return ring_start_index(9);
    case 20: return ring_start_index(13);
    default: return 0;
    }
}

uint8_t cell_tree_variant(int32_t cx, int32_t cz)
{
    // For cx = 2 and cz = 4, s = 2 and (2 + 2 + 15) & 3 = 3, which gives 41. A negative odd cz
    // leaves a remainder of −1, so it takes s = 0 like any other odd row.
    const int32_t s = (cz % 2 == 0) ? 2 : 0;
    return static_cast<uint8_t>(38 + ((s + cx + 15) & 3));
}

// Each byte step is 4,096 ft, half a cell, so a code byte gives its cell's centre. z counts rows
// back from offset 65,024, so it falls as offsets grow.
void map_offset_to_xz(int32_t offset, int32_t* x, int32_t* z)
{
    *x = (offset % WORLD_MAP_SIDE) * 4096;
    *z = ((65024 - offset) / WORLD_MAP_SIDE) * 4096;
}

void render_world_cells()
{
    over_cloud_cell = 0;
    const ViewCamera& cam = view_camera;
    const int32_t cx = cam.x / MAP_CELL_FEET;
    const int32_t cz = cam.z / MAP_CELL_FEET;
    // When the camera is off the map, the flight ends, nothing is drawn, and camera_cell_offset
    // keeps its last value.
    if (cx < 0 || cx >= MAP_CELLS || cz < 0 || cz >= MAP_CELLS) {
        end_flight = 1;
        return;
    }
    const int32_t camera_offset = cell_code_offset(cx, cz);
    camera_cell_offset = camera_offset;
    if (left_home_cell == 0 && camera_offset != home_cell_offset && view_mode != VIEW_TOWER &&
        view_mode != VIEW_TO_TARGET && view_mode != VIEW_FROM_TARGET) {
        left_home_cell = 1;
    }

    // The camera cell's centre relative to the camera (feet), and in camera units.
    const int32_t ox = (-cam.x) % MAP_CELL_FEET + MAP_CELL_FEET / 2;
    const int32_t oz = (-cam.z) % MAP_CELL_FEET + MAP_CELL_FEET / 2;
    // up is the vertical offset down to sea level, since y grows downward; dividing by 256 turns
    // the Q14 rows into units of 1/64 ft.
    const int64_t up = -static_cast<int64_t>(cam.y);
    auto own = [&](const int32_t* row) { return (ox * int64_t(row[0]) + up * row[1] + oz * int64_t(row[2])) / 256; };
    const int64_t own_x = own(cam.right), own_y = own(cam.down), own_z = own(cam.forward);
    const ViewVectorTable& t = view_vector_table;

    const int32_t near_camera = cam.y >= NEAR_CEILING_Y ? 1 : 0;
    for (int32_t index = first_cell_index(view_range_miles); index < CELL_WINDOW_CELLS; ++index) {
        const int32_t v = CELL_VISIT_ORDER[index];
        const int32_t east = v % CELL_WINDOW_SIDE - CELL_WINDOW_CENTRE;    // m − 15
        const int32_t south = v / CELL_WINDOW_SIDE - CELL_WINDOW_CENTRE;   // q − 15
        const int32_t column = cx + east;
        // Testing the column keeps a cell past the east or west edge from landing on the next map
        // row; rows past the top or bottom fail the offset test below.
        if (column < 0 || column >= MAP_CELLS) {
            continue;
        }
        const int32_t offset = camera_offset + 2 * east + 2 * WORLD_MAP_SIDE * south;
        if (offset < FIRST_CODE_ROW_OFFSET || offset > LAST_CODE_ROW_OFFSET) {
            continue;
        }
        CellDrawContext& ctx = cell_draw_context;
        ctx.map_offset = offset;
        // cz − south is the cell's z index, because south counts rows toward smaller z.
        ctx.tree_variant = cell_tree_variant(column, cz - south);
        ctx.near = index >= NEAREST_9_INDEX && near_camera ? 1 : 0;

        const uint8_t code = world_map[offset];
        if (scenery_detail == 1 && code == CODE_CLOUD) {
            continue;
        }
        if (code > CODE_CLOUD && index < NEAREST_49_INDEX) {
            continue;
        }
        const int64_t origin_x =
            own_x + int64_t(east) * t.x[VIEW_ENTRY_CELL_X] - int64_t(south) * t.x[VIEW_ENTRY_CELL_Z];
        const int64_t origin_y =
            own_y + int64_t(east) * t.y[VIEW_ENTRY_CELL_X] - int64_t(south) * t.y[VIEW_ENTRY_CELL_Z];
        const int64_t origin_z =
            own_z + int64_t(east) * t.z[VIEW_ENTRY_CELL_X] - int64_t(south) * t.z[VIEW_ENTRY_CELL_Z];
        // At detail 3, cloud cells from ring 9 inward skip the depth and frustum tests; past index
        // 912, draw_cloud_cell is given 1.
        if (code == CODE_CLOUD && scenery_detail == 3 && index >= CLOUD_WINDOW_INDEX) {
            if (index == OWN_CELL_INDEX) {
                over_cloud_cell = 1;
            }
            ctx.origin_x = clamp32(origin_x);
            ctx.origin_y = clamp32(origin_y);
            ctx.origin_z = clamp32(origin_z);
            draw_cloud_cell(index > NEAREST_49_INDEX ? 1 : 0);
            continue;
        }
        // Only origin_z is compared, so a cell whose centre lies less than 64 ft ahead is skipped.
        if (index <= DEPTH_TESTED_LAST_INDEX && origin_z < MIN_CELL_DEPTH) {
            continue;
        }
        ctx.origin_x = clamp32(origin_x);
        ctx.origin_y = clamp32(origin_y);
        ctx.origin_z = clamp32(origin_z);
        ctx.offset_x = ox + east * MAP_CELL_FEET;
        ctx.offset_z = oz - south * MAP_CELL_FEET;
        // A cell outside the cone |x| ≤ z, |y| ≤ z, widened by one cell, is not drawn; the context
        // has already been written by this point.
        if (std::abs(origin_x) > origin_z + FRUSTUM_MARGIN || std::abs(origin_y) > origin_z + FRUSTUM_MARGIN) {
            continue;
        }
        draw_cell_of_code(code, ctx.near && scenery_detail >= 2 ? 1 : 0);
    }
    draw_after_cells();
}

void reset_world_cells_state()
{
    cell_draw_context = CellDrawContext{};
    over_cloud_cell = 0;
    camera_cell_offset = 0;
}
