// The pilot screens: choosing, creating and replacing a pilot and typing a call sign.
#pragma once

#include <array>
#include <cstdint>

#include "frontend/menu_screens.h"

// The pilot screen at start-up; sets selected_pilot.
void run_pilot_menu();

constexpr int PILOT_SELECT_BUTTON_COUNT = 5;   // pilots 1..4, create pilot
constexpr int PILOT_SLOT_BUTTON_COUNT = 5;     // slots 1..4, cancel
constexpr int CONFIRM_BUTTON_COUNT = 2;        // yes, no
extern const std::array<MenuButton, PILOT_SELECT_BUTTON_COUNT> PILOT_SELECT_BUTTONS;
extern const std::array<MenuButton, PILOT_SLOT_BUTTON_COUNT> PILOT_SLOT_BUTTONS;
extern const std::array<MenuButton, CONFIRM_BUTTON_COUNT> CONFIRM_BUTTONS;
// The pilot screen, until a pilot is chosen (selected_pilot); creating one saves the roster.
void select_pilot_screen();
// The four call signs in their name boxes.
void draw_pilot_names();
// 1..4 for a slot, 0 for cancel.
int choose_pilot_slot_screen();
// 1 for yes, 0 for no.
int confirm_pilot_replace_screen();
// The call-sign editor, starting from at most 13 characters of start; false when the text is
// empty at the end (Esc, or Enter on nothing). text holds CALL_SIGN_BYTES.
bool enter_call_sign_screen(const char* start, char* text);
// The rectangle filled with 248 and the text in score_font from (x, y), 7 pixels a character.
void draw_text_in_box(int x1, int x2, int y1, int y2, int x, int y, const char* text);
