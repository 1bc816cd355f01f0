// The main menu: the missions, the pilot records, the options, the information screen and the
// way out.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/menu_screens.h"

constexpr int MISSION_FILE_NAME_BYTES = 80;

// The mission file to fly, chosen on the menu.
extern char mission_file_name[MISSION_FILE_NAME_BYTES];

// 0: the player leaves the program; 1: mission_file_name names the mission to fly.
int run_main_menu();

extern int32_t exit_chosen;      // X was chosen
extern int32_t mission_chosen;   // the last mission screen left a mission file ready
// The menu's loop: until a mission is chosen or X.
void run_main_menu_screen();
// The information screen: any key or mouse button returns; Ctrl+C ends the program.
void show_info_screen();

// The menu's buttons, top to bottom.
constexpr int MAIN_MENU_BUTTON_COUNT = 9;
extern const std::array<MenuButton, MAIN_MENU_BUTTON_COUNT> MAIN_MENU_BUTTONS;
