// The sound options menu.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/menu_screens.h"

// The sound option menu, modal; with apply_music not 0 the music follows each change at once.
void run_sound_options_menu(int32_t apply_music);

constexpr int SOUND_MENU_BUTTON_COUNT = 10;
extern const std::array<MenuButton, SOUND_MENU_BUTTON_COUNT> SOUND_MENU_BUTTONS;

void draw_sound_options_values(int32_t midi, int32_t mod, int32_t effects, int32_t engine, int32_t voice,
                               int32_t source_is_mod, int32_t output_mode);
// The sound menu's volume step: 0 becomes 30, 255 becomes 0, any other value gains 25.
int32_t step_sound_volume(int32_t volume);
