// The training and combat mission lists.
#pragma once

#include <cstdint>

#include "core/fades.h"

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
