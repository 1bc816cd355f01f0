/*
 * Draws the members of depth-sorted sites. sort_site_members keys each member by the squared
 * horizontal distance from the camera to its sort position and sorts a copy of those keys largest
 * first. Each slot of the sorted keys then uses site_members_of_slot to draw every member whose
 * saved key matches, so far members come before near ones and ties follow member order. Everything
 * passes through the one shared site_sort_block, so a site's sort must run before its slots are
 * drawn. The face-choosing models read each member's dx/dz back from that block.
 */
#include "world/site_sort.h"

#include <cstdlib>

#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/airbase_buildings.h"
#include "world/armoured_vehicle.h"
#include "world/compound_site.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"
#include "world/radar_site.h"
#include "world/roofed_building.h"
#include "world/water_field_tree.h"

SiteSortBlock site_sort_block;
void (*site_member_observer)(int32_t member) = nullptr;

// Example: keys 5, 9, 9, 2 sort to 9, 9, 5, 2. It compares rather than subtracts, because the
// difference of two 64-bit keys could overflow the int result.
int compare_int_descending(const void* a, const void* b)
{
    const int64_t ka = *static_cast<const int64_t*>(a);
    const int64_t kb = *static_cast<const int64_t*>(b);
    return ka < kb ? 1 : (ka > kb ? -1 : 0);
}

CameraVertex site_point(int32_t x, int32_t y, int32_t z) { return model_vertex(cell_origin_vertex(), x, y, z); }

void draw_site_ground(const GroundStep* steps, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        const GroundStep& s = steps[i];
        CameraVertex v[6];
        // A line uses only its first two corners, and a polygon's n is at most 6, the size of v.
        const int count = s.kind == GROUND_POLYGON ? s.n : 2;
        for (int k = 0; k < count; ++k) {
            v[k] = site_point(s.p[k].x, 0, s.p[k].z);
        }
        switch (s.kind) {
        case GROUND_POLYGON: model_polygon(v, count, s.colour, WINDING_MEASURED, 0); break;
        case GROUND_LINE: model_line(v, s.colour, 0); break;
        case GROUND_LINE_UNCLIPPED: model_line_unclipped(v, s.colour, 0); break;
        }
    }
}

void sort_site_members(const SiteMember* members, int32_t n)
{
    SiteSortBlock& b = site_sort_block;
    if (n > SITE_SORT_ENTRIES) {
        n = SITE_SORT_ENTRIES;
    }
    for (int32_t j = 0; j < n; ++j) {
        b.dx[j] = cell_draw_context.offset_x + members[j].sort.x;
        b.dz[j] = cell_draw_context.offset_z + members[j].sort.z;
        // Example: a cell offset of (1000, −200) and a sort position of (96, 4032) give dx 1096,
        // dz 3832 and key 1201216 + 14684224 = 15885440. saved_keys keeps each key by member index
        // because qsort reorders keys.
        const int64_t key = int64_t(b.dx[j]) * b.dx[j] + int64_t(b.dz[j]) * b.dz[j];
        b.keys[j] = key;
        b.saved_keys[j] = key;
    }
    std::qsort(b.keys, static_cast<size_t>(n), sizeof b.keys[0], compare_int_descending);
}

int32_t site_members_of_slot(int32_t slot, int32_t n, int32_t* out)
{
    const SiteSortBlock& b = site_sort_block;
    if (slot < 0 || slot >= n || n > SITE_SORT_ENTRIES) {
        return 0;
    }
    if (slot > 0 && b.keys[slot] == b.keys[slot - 1]) {
        return 0;   // drawn with the first slot of that key
    }
    // Example: saved keys 4, 9, 4 sort to 9, 4, 4. Slot 0 draws member 1, slot 1 draws members 0
    // and 2, and slot 2 draws none, so each member is drawn exactly once.
    int32_t count = 0;
    for (int32_t j = 0; j < n; ++j) {
        if (b.saved_keys[j] == b.keys[slot]) {
            out[count++] = j;
        }
    }
    return count;
}

void draw_site_member(const SiteMember& m, int32_t index)
{
    if (site_member_observer != nullptr) {
        site_member_observer(index);
    }
    const CameraVertex o = site_point(m.at.x, 0, m.at.z);
    // The models get dx/dz of the sort position, which differs from the drawn position only where
    // the table gives a separate sort point.
    const int32_t dx = site_sort_block.dx[index];
    const int32_t dz = site_sort_block.dz[index];
    switch (m.kind) {
    case MEMBER_PARAMETRIC_BUILDING:
        if (m.look == nullptr) {
            break;   // never drawn with the parameters another building left
        }
        set_building_params(*m.look);
        draw_parametric_building(o.x, o.y, o.z, dx, dz);
        break;
    case MEMBER_ROOFED_BUILDING: draw_roofed_building(m.arg, o.x, o.y, o.z, dx, dz); break;
    case MEMBER_SMOKESTACK: draw_smokestack(o.x, o.y, o.z); break;
    case MEMBER_LATTICE_MAST: draw_lattice_mast(o.x, o.y, o.z); break;
    case MEMBER_TREE: draw_tree(o.x, o.y, o.z); break;
    case MEMBER_ARMOURED_VEHICLE: draw_armoured_vehicle(o.x, o.y, o.z, dx, dz); break;
    case MEMBER_ROAD_VEHICLE:
        // Parked and moving road vehicles stand at world height 0.
        model_draw_calls.vehicle(m.arg, cell_draw_context.offset_x + m.at.x, -view_camera.y,
                                 cell_draw_context.offset_z + m.at.z);
        break;
    case MEMBER_LONG_BUILDING: draw_long_building(o.x, o.y, o.z, dx, dz); break;
    case MEMBER_RADAR_BUILDING: draw_radar_building(o.x, o.y, o.z, dx, dz); break;
    case MEMBER_STORAGE_TANK: draw_storage_tank(o.x, o.y, o.z, dx, dz); break;
    case MEMBER_LOW_STRUCTURE: draw_low_structure(o.x, o.y, o.z, dx, dz); break;
    }
}

void draw_site_slot(int32_t slot, const SiteMember* members, int32_t n)
{
    int32_t drawn[SITE_SORT_ENTRIES];
    const int32_t count = site_members_of_slot(slot, n, drawn);
    for (int32_t k = 0; k < count; ++k) {
        draw_site_member(members[drawn[k]], drawn[k]);
    }
}

void draw_sorted_site_members(const SiteMember* members, int32_t n)
{
    sort_site_members(members, n);
    for (int32_t slot = 0; slot < n; ++slot) {
        draw_site_slot(slot, members, n);
    }
}

void reset_site_sort_block()
{
    // Value-initialization zeroes all four arrays.
    site_sort_block = SiteSortBlock{};
    site_member_observer = nullptr;
}
