/*
 * Defines the cockpit's display and instrument state with its start values, and
 * reset_cockpit_state, which writes those same values back. The initialisers here and the
 * assignments in the reset must agree. A start value changed in only one place would leave state
 * after a reset unlike state at program start.
 */
#include "core/cockpit_state.h"

int32_t left_ddi_page = DDI_PAGE_NAVIGATION;
int32_t right_ddi_page = DDI_PAGE_RADAR;
int32_t radar_range_nm = 80;
int32_t stores_page_dirty;
int32_t ddi_centre_x = 235;
int32_t ddi_viewport_active;
int32_t ils_mode;
int32_t moving_map_pan_x, moving_map_pan_z;
int32_t moving_map_pan_ticks;
int32_t moving_map_redraw;
int32_t map_markers_redraw;
int32_t seeker_missile_slot = -1;
int16_t waypoint_bearing;
AttitudeHistory attitude_history;
LampCache lamp_cache;
int32_t weapon_cue_state;
ScreenPoint gun_pipper_position;
ScreenPoint bomb_impact_position;
ClosingSpeedAverage closing_speed_average;

void reset_cockpit_state()
{
    left_ddi_page = DDI_PAGE_NAVIGATION;
    right_ddi_page = DDI_PAGE_RADAR;
    radar_range_nm = 80;
    stores_page_dirty = 0;
    ddi_centre_x = 235;
    ddi_viewport_active = 0;
    ils_mode = 0;
    moving_map_pan_x = moving_map_pan_z = moving_map_pan_ticks = 0;
    moving_map_redraw = map_markers_redraw = 0;
    seeker_missile_slot = -1;
    waypoint_bearing = 0;
    // Value-initialising these aggregates zeroes every array entry and index.
    attitude_history = AttitudeHistory{};
    lamp_cache = LampCache{};
    weapon_cue_state = WEAPON_CUE_OFF;
    gun_pipper_position = bomb_impact_position = ScreenPoint{};
    closing_speed_average = ClosingSpeedAverage{};
}
