// The state of the cockpit's displays and instruments that the flight core sets and the
// cockpit drawers read: the pages of the two displays, the radar range, the landing aid, the
// moving map's pan, the seeker page's missile, the attitude history and the lamp cache.
// (moving_map_redraw, map_markers_redraw, ddi_viewport_active and ddi_centre_x come with
// the renderer's services.)
#pragma once

#include <cstdint>

#include "render/render_services.h"

// The two displays.
constexpr int32_t DDI_RIGHT = 0;
constexpr int32_t DDI_LEFT = 1;
// The pages a display shows; the two displays never show the same one.
constexpr int32_t DDI_PAGE_RADAR = 0;
constexpr int32_t DDI_PAGE_STORES = 1;
constexpr int32_t DDI_PAGE_THREAT = 2;
constexpr int32_t DDI_PAGE_NAVIGATION = 3;
constexpr int32_t DDI_PAGE_SEEKER = 4;
constexpr int32_t DDI_PAGE_TARGET = 5;
constexpr int32_t DDI_PAGE_COUNT = 6;

extern int32_t left_ddi_page, right_ddi_page;
extern int32_t radar_range_nm;           // 10, 20, 40, 60 or 80
extern int32_t stores_page_dirty;
extern int32_t ils_mode;                 // the landing aid replaces the weapon symbols
extern int32_t moving_map_pan_x, moving_map_pan_z;   // map cells
extern int32_t seeker_missile_slot;      // -1 none
extern int16_t waypoint_bearing;         // binary angle to the current waypoint

constexpr int ATTITUDE_HISTORY_ENTRIES = 40;
struct AttitudeHistory {
    int16_t pitch[ATTITUDE_HISTORY_ENTRIES];
    int16_t heading[ATTITUDE_HISTORY_ENTRIES];
    uint32_t tick[ATTITUDE_HISTORY_ENTRIES];
    int32_t newest;
};
extern AttitudeHistory attitude_history;

// The lamp inputs as the warning lights last drew them.
constexpr int LAMP_INPUT_COUNT = 16;
struct LampCache {
    int32_t input[LAMP_INPUT_COUNT];
};
extern LampCache lamp_cache;

constexpr int CLOSING_SPEED_SAMPLES = 10;
struct ClosingSpeedAverage {
    int32_t speed[CLOSING_SPEED_SAMPLES];
    int32_t index;
    int32_t full;
};
extern ClosingSpeedAverage closing_speed_average;
