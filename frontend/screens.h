// The front end's screens as the main menu and the program entry call them.
#pragma once

#include <cstdint>

#include "core/fades.h"
#include "frontend/menu_screens.h"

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
// keep the template's values); a template that cannot be read or replaced, or that is not a
// mission file of 959 bytes, is fatal and left as it was.
void write_create_mission_patch();
void write_free_flight_patch();

// --- options screen ----------------------------------------------------------------------------
// The control devices, their calibration and the three option menus.
void run_options_screen();

// --- pilot screens -------------------------------------------------------------------------
constexpr int PILOT_SELECT_BUTTON_COUNT = 5;   // pilots 1..4, create pilot
constexpr int PILOT_SLOT_BUTTON_COUNT = 5;     // slots 1..4, cancel
constexpr int CONFIRM_BUTTON_COUNT = 2;        // yes, no
extern const MenuButton PILOT_SELECT_BUTTONS[PILOT_SELECT_BUTTON_COUNT];
extern const MenuButton PILOT_SLOT_BUTTONS[PILOT_SLOT_BUTTON_COUNT];
extern const MenuButton CONFIRM_BUTTONS[CONFIRM_BUTTON_COUNT];
// The pilot screen, until a pilot is chosen (selected_pilot); creating one saves the roster.
void select_pilot_screen();
// The four call signs in their name boxes.
void draw_pilot_names();
// 1..4 for a slot, 0 for cancel.
int choose_pilot_slot_screen();
// 1 for yes, 0 for no.
int confirm_pilot_replace_screen();
// The call-sign editor, starting from at most 13 characters of start; false when the text is
// empty at the end (Esc, or Enter on nothing). text holds CALL_SIGN_BYTES.
bool enter_call_sign_screen(const char* start, char* text);
// The rectangle filled with 248 and the text in score_font from (x, y), 7 pixels a character.
void draw_text_in_box(int x1, int x2, int y1, int y2, int x, int y, const char* text);

// --- pilot records and debriefing ------------------------------------------------------------
// The figures of one pilot's records.
struct PilotFigures {
    int32_t next_mission, worst_mission, best_mission;
    int32_t air_kills, ground_kills, missions_completed;
    int32_t total_score, effectiveness_rating;
};
PilotFigures pilot_figures(int pilot);
void show_pilot_records_screen();
// Texts at (x, y) in the records fonts, 4 pixels a character.
void draw_label_text(int x, int y, const char* text);
void draw_value_text(int x, int y, const char* text);
// Text at (x, y) in score_font, 6 pixels a character.
void draw_score_text(int x, int y, const char* text);

// The debriefing's picture for the flight that ended: 1..8 for score1.pcx .. score8.pcx.
int debriefing_picture();
