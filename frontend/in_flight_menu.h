// The in-flight menu (Esc).
#pragma once

#include <array>

#include "frontend/menu_screens.h"

constexpr int IN_FLIGHT_MENU_BUTTON_COUNT = 9;
extern const std::array<MenuButton, IN_FLIGHT_MENU_BUTTON_COUNT> IN_FLIGHT_MENU_BUTTONS;
// The in-flight menu, modal: the game clock stands still while it is open.
void run_in_flight_menu();
