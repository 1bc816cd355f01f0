// The front end's screens as the main menu and the program entry call them.
#pragma once

#include <cstdint>

#include "core/fades.h"

// --- main menu -----------------------------------------------------------------------------
extern int32_t exit_chosen;      // X was chosen
extern int32_t mission_chosen;   // the last mission screen left a mission file ready
// The menu's loop: until a mission is chosen or X.
void run_main_menu_screen();
// The information screen: any key or mouse button returns; Ctrl+C ends the program.
void show_info_screen();

// --- mission lists -------------------------------------------------------------------------
constexpr int MISSION_LIST_ROWS = 8;
constexpr int MISSION_TITLE_BYTES = COMBAT_TITLE_BYTES;   // one glyph per byte, all shown
constexpr int TRAINING_MISSION_COUNT = 8;
extern const char TRAINING_MISSION_TITLES[TRAINING_MISSION_COUNT][MISSION_TITLE_BYTES];
// 1 with mission_file_name set ("training.%-d" or "combat.%-d"), 0 for cancel.
int choose_training_mission();
int choose_combat_mission();
// The list box with rows[0..7] (their titles' bytes), the highlight bar in highlight_row
// (none when it is outside 0..7), the trough, its rail and the thumb at lower-left y thumb_y.
void draw_mission_list(const char (*rows)[MISSION_TITLE_BYTES], int highlight_row, int thumb_y);

// --- create-mission and free-flight screens -------------------------------------------------
constexpr int32_t ASPECT_HEAD_ON = 0;
constexpr int32_t ASPECT_BANDITS_AHEAD = 1;
constexpr int32_t ASPECT_BANDITS_BEHIND = 2;
struct CreateMissionChoices {
    int32_t aspect;           // ASPECT_*
    int32_t bandit_count;     // 0..3
    int32_t wingman_count;    // 0..2
    int32_t weapon_set;       // 0 or 1
    int32_t start_altitude;   // 1..4: 10,000 ft each
};
extern CreateMissionChoices create_mission_choices;
// 1 for OK, 0 for cancel; the values stay in time_of_day, weather, haze and the choices.
int run_create_mission_screen();
int run_free_flight_screen();
// The choices written into "create.mis" or "freeflig.mis" (bytes the patch does not name
// keep the template's values); a template that cannot be read or replaced is fatal.
void write_create_mission_patch();
void write_free_flight_patch();

// --- options screen ----------------------------------------------------------------------------
// The control devices, their calibration and the three option menus.
void run_options_screen();

// --- screens the main menu opens that are not built yet -------------------------------------
void show_pilot_records_screen();
