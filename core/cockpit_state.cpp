#include "core/cockpit_state.h"

int32_t left_ddi_page = DDI_PAGE_NAVIGATION;
int32_t right_ddi_page = DDI_PAGE_RADAR;
int32_t radar_range_nm = 80;
int32_t stores_page_dirty;
int32_t ils_mode;
int32_t moving_map_pan_x, moving_map_pan_z;
int32_t seeker_missile_slot = -1;
int16_t waypoint_bearing;
AttitudeHistory attitude_history;
LampCache lamp_cache;
ClosingSpeedAverage closing_speed_average;
