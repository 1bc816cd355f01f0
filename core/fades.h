// Screen fades, pictures shown with a fade, and the combat mission list.
#pragma once

#include <cstdint>

constexpr int COMBAT_TITLE_SLOTS = 129;
constexpr int COMBAT_TITLE_BYTES = 44;

extern uint8_t saved_dac_palette[768];

struct CombatMissionTitles {
    int32_t count;
    char titles[COMBAT_TITLE_SLOTS][COMBAT_TITLE_BYTES];   // NUL-terminated
};
extern CombatMissionTitles combat_mission_titles;

// From black up to the palette in 22 uploads (levels 63, 60, ..., 0).
void fade_in_palette(const uint8_t* palette768);
// The shown colours down to level 61 of 63 in 21 uploads (levels 1, 4, ..., 61).
void fade_out_screen();
// Merges the picture's palette, blanks the DAC, draws the picture on the active page and
// fades it in.
void show_picture_with_fade(const char* pcx_file_name);
// Reads combat.dat into combat_mission_titles; fatal "%s: %s" when it cannot be read, and
// fatal naming the file when it is damaged: no count on its first line, a count above 129, or
// fewer title lines than its count. A count of 0 or below gives an empty list.
void load_combat_mission_list();
