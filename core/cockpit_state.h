// The state of the cockpit's displays and instruments that the flight core sets and the
// cockpit drawers read: the pages of the two displays, the radar range, the display being
// drawn and the seeker page's redirection of the 3-D primitives into it, the landing aid, the
// moving map's pan and redraw flags, the seeker page's missile, the attitude history and the
// lamp cache.
#pragma once

#include <cstdint>

// Fixed palette indices of the cockpit: the displays, the head-up display and the
// master-warning strip (plain and lit).
constexpr int32_t COLOUR_DISPLAY_BACKGROUND = 240;
constexpr int32_t COLOUR_DISPLAY_DIM = 241;
constexpr int32_t COLOUR_DISPLAY_BRIGHT = 242;
constexpr int32_t COLOUR_HUD = 243;
constexpr int32_t COLOUR_WARNING_STRIP = 244;
constexpr int32_t COLOUR_WARNING_STRIP_LIT = 245;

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
extern int32_t radar_range_nm;   // 10, 20, 40, 60 or 80
extern int32_t stores_page_dirty;
extern int32_t ddi_centre_x;                         // centre column of the display being drawn: 83 or 235
extern int32_t ddi_viewport_active;                  // the 3-D primitives draw into that display
extern int32_t ils_mode;                             // the landing aid replaces the weapon symbols
extern int32_t moving_map_pan_x, moving_map_pan_z;   // map cells, east and south
extern int32_t moving_map_pan_ticks;                 // clock ticks the pan keys have been held
extern int32_t moving_map_redraw;                    // redraw the whole moving map
extern int32_t map_markers_redraw;                   // redraw only its markers
extern int32_t seeker_missile_slot;                  // -1 none
extern int16_t waypoint_bearing;                     // binary angle to the current waypoint

constexpr int ATTITUDE_HISTORY_ENTRIES = 40;
struct AttitudeHistory {
    int16_t pitch[ATTITUDE_HISTORY_ENTRIES];
    int16_t heading[ATTITUDE_HISTORY_ENTRIES];
    uint32_t tick[ATTITUDE_HISTORY_ENTRIES];
    int32_t newest;
};
extern AttitudeHistory attitude_history;

// The inputs of the caution windows and indicator lamps as the warning lights last drew
// them, in this order: enemy tracking, radar missile, heat missile, SAM site near, SAM in
// flight, SAM site hit, engine out, threat in range, stall warning, out of control, flight
// controls, hydraulics, engine fire, engine 1 failed, engine 2 failed, brakes, gear, flaps.
constexpr int LAMP_INPUT_COUNT = 18;
struct LampCache {
    int32_t input[LAMP_INPUT_COUNT];
};
extern LampCache lamp_cache;

// What the target box's cues show, decided by the warning lights every frame.
constexpr int32_t WEAPON_CUE_OFF = 0;
constexpr int32_t WEAPON_CUE_LOCKED = 1;
constexpr int32_t WEAPON_CUE_IN_RANGE = 2;
constexpr int32_t WEAPON_CUE_SHOOT = 3;
constexpr int32_t WEAPON_CUE_FRIENDLY = 4;
extern int32_t weapon_cue_state;
// Screen points of the gun's aiming point and of the bombs' impact, as the head-up display
// last placed them; the warning lights test them against the target box on the next frame.
struct ScreenPoint {
    int32_t x, y;
};
extern ScreenPoint gun_pipper_position;
extern ScreenPoint bomb_impact_position;

constexpr int CLOSING_SPEED_SAMPLES = 10;
// The last closing speeds, one sample per reference frame of the clock (8 ticks of game_ticks),
// whatever the frame rate and however many displays show them.
struct ClosingSpeedAverage {
    int32_t speed[CLOSING_SPEED_SAMPLES];
    int32_t index;
    int32_t full;
    uint32_t sampled_period;   // game_ticks / 8 at the newest sample
};
extern ClosingSpeedAverage closing_speed_average;

// Every value above back to its value at program start (tests).
void reset_cockpit_state();
