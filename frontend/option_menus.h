// The training and visual option menus.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/menu_screens.h"

// The training and visual option menus, modal like the in-flight menu.
void run_training_options_menu();
void run_visual_options_menu();
constexpr int TRAINING_MENU_BUTTON_COUNT = 10;
constexpr int VISUAL_MENU_BUTTON_COUNT = 7;
extern const std::array<MenuButton, TRAINING_MENU_BUTTON_COUNT> TRAINING_MENU_BUTTONS;
extern const std::array<MenuButton, VISUAL_MENU_BUTTON_COUNT> VISUAL_MENU_BUTTONS;

void draw_training_options_values(int32_t beginner, int32_t blackouts_off, int32_t damage_off, int32_t stores_unlimited,
                                  int32_t instructor, int32_t hint_bar, int32_t text_box_pause, int32_t voice);
void draw_visual_options_values(int32_t scenery, int32_t range, int32_t aircraft, int32_t shading,
                                int32_t retrace_wait);
// The training menu's voice-volume step: +25, above 255 back to 0, and 25 becomes 30.
int32_t step_training_volume(int32_t volume);
// Chaff and flares 30, the gun 540 rounds, and every loaded station its full count by type.
void refill_stores();
