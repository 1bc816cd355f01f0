// The debriefing after a flight: its picture, its lines and the pilot's best score.
#pragma once

#include <cstdint>

// The debriefing after a flight.
void show_mission_score_screen();
// Text at (x, y) in score_font, 6 pixels a character.
void draw_score_text(int x, int y, const char* text);

// The debriefing's picture for the flight that ended: 1..8 for score1.pcx .. score8.pcx.
int debriefing_picture();
