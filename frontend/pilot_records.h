// The pilot records screen and the figures it shows.
#pragma once

#include <cstdint>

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
