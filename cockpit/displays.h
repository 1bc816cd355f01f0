// The two cockpit displays: selecting one, the static page frames, the per-frame dispatch,
// the stores page, small text and the station symbols.
#pragma once

#include <cstdint>

// Each display is 51 x 47 pixels, rows 154..200, around its centre column.
constexpr int DDI_LEFT_CENTRE_X = 83, DDI_RIGHT_CENTRE_X = 235;
constexpr int DDI_HALF_WIDTH = 25;
constexpr int DDI_TOP = 154, DDI_BOTTOM = 200, DDI_CENTRE_Y = 178;

// Makes a display's rectangle the clip region and its centre column ddi_centre_x; returns it.
int32_t select_display(int32_t display);
// count characters of text as cockpit_font glyphs from the lower-left corner (x, y), 4 pixels
// apart; a text shorter than count is filled with blanks.
void draw_small_text(int32_t x, int32_t y, const char* text, int32_t count);
// The symbol of station 1..9 with its lower-left corner at (x, y).
void draw_station_symbol(int32_t station, int32_t x, int32_t y);
// The seeker page's crosshair with its open centre around the display's centre.
void draw_seeker_crosshair(int32_t cx);
// The displays' moving contents on the draw page, once a frame.
void draw_ddi_pages();

// Re-selects a station with rounds left when the selected one has run empty, sets
// weapon_category and stores_weight, marks the stores page for redraw and draws the selected
// weapon's label and count on COCKPIT_PAGE.
void update_stores_selection();
// The static part of the page a display shows, on COCKPIT_PAGE (DDI_LEFT or DDI_RIGHT).
void draw_ddi_page_frame(int32_t display);
