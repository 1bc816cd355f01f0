/*
 * Holds the view state and the shared camera record with their load-time values;
 * reset_camera_state writes the same values back field by field, so an initialiser changed here
 * must be changed there too.
 */
#include "render/camera_state.h"

int32_t view_mode = VIEW_COCKPIT;
int32_t view_centre_row = FULL_VIEW_CENTRE_ROW;
int32_t view_bottom_row = FULL_VIEW_BOTTOM_ROW;
int32_t cockpit_panel_shown = 0;

ViewCamera view_camera;
uint32_t missile_camera_tick;
int32_t cockpit_panel_switch;
int32_t cockpit_palette_kind = COCKPIT_PALETTE_COCKPIT;
int32_t tower_camera_position[3];
int16_t orbit_angle;

void reset_camera_state()
{
    view_mode = VIEW_COCKPIT;
    view_centre_row = FULL_VIEW_CENTRE_ROW;
    view_bottom_row = FULL_VIEW_BOTTOM_ROW;
    cockpit_panel_shown = 0;
    // Value-initialising the record zeroes every field, the rows included.
    view_camera = ViewCamera{};
    missile_camera_tick = 0;
    cockpit_panel_switch = PANEL_SWITCH_IDLE;
    cockpit_palette_kind = COCKPIT_PALETTE_COCKPIT;
    tower_camera_position[0] = tower_camera_position[1] = tower_camera_position[2] = 0;
    orbit_angle = 0;
}
