// The options screen of the main menu: the control devices, their calibration and the three
// option menus.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/menu_screens.h"

// The screen itself, until OK.
void run_options_screen();

constexpr int OPTIONS_SCREEN_BUTTON_COUNT = 15;
extern const std::array<MenuButton, OPTIONS_SCREEN_BUTTON_COUNT> OPTIONS_SCREEN_BUTTONS;

// The nine lights of the device choices.
void draw_option_lights(int32_t stick, int32_t throttle, int32_t pedals);
