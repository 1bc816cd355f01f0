// What the program entry uses of the front end: the pilot screen, the scores file, the main
// menu and the debriefing.
#pragma once

#include <cstdint>

constexpr int MISSION_FILE_NAME_BYTES = 80;

extern int32_t selected_pilot;                          // 0..3
extern char mission_file_name[MISSION_FILE_NAME_BYTES];

// The pilot screen at start-up; sets selected_pilot.
void run_pilot_menu();
// Reads scores.dat into the pilot roster (defaults written back when it is missing).
void load_scores_file();
// 0: the player leaves the program; 1: mission_file_name names the mission to fly.
int run_main_menu();
// The debriefing after a flight.
void show_mission_score_screen();
