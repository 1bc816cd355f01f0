// Minimal cockpit until the cockpit view and its displays are built: the panel is copied from
// the cockpit picture as it stands, with no instruments, displays or head-up display. The
// stores selection keeps its state right (the selected station, the weapon category and the
// stores weight) without drawing.
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/flight_services.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "render/camera_state.h"

void draw_cockpit_view()
{
    // The part of the panel that the 3-D view leaves out, between its two side strips.
    restore_rect_from_hidden(49, 271, 120, PANEL_VIEW_BOTTOM_ROW);
    // The bearing from the player to the current waypoint (the instructor reads it).
    const int32_t wp = current_waypoint >= 0 && current_waypoint < MAX_WAYPOINTS ? current_waypoint : 0;
    waypoint_bearing = static_cast<int16_t>(angle_of(waypoint_x[wp] - player_x, waypoint_z[wp] - player_z));
}

void draw_rear_view_tail_plane0(uint32_t page_address) {}
void draw_rear_view_tail_plane1(uint32_t page_address) {}
void draw_rear_view_tail_plane2(uint32_t page_address) {}
void draw_rear_view_tail_plane3(uint32_t page_address) {}

void draw_warning_lights() {}

void draw_ddi_page_frame(int32_t display) {}

void update_stores_selection()
{
    stores_page_dirty = 1;
    if (selected_station < 0 || selected_station >= STATION_COUNT) {
        selected_station = 0;
    }
    if (station_count[selected_station] == 0) {
        const int32_t type = station_weapon_type[selected_station];
        for (int s = 1; s < STATION_COUNT; ++s) {
            if (station_weapon_type[s] == type && station_count[s] != 0) {
                selected_station = s;
                break;
            }
        }
    }
    const int32_t type = station_weapon_type[selected_station];
    weapon_category = type >= 0 && type < WEAPON_TYPE_COUNT ? WEAPON_CATEGORY_OF_TYPE[type] : WEAPON_CATEGORY_NONE;
    uint32_t weight = 0;
    for (int s = 1; s < STATION_COUNT; ++s) {
        const int32_t t = station_weapon_type[s];
        if (t >= 0 && t < WEAPON_TYPE_COUNT) {
            weight += static_cast<uint32_t>(station_count[s]) * static_cast<uint32_t>(WEAPON_UNIT_WEIGHT[t]);
        }
    }
    stores_weight = static_cast<int32_t>(weight);
}
