// The per-frame contents of the radar, threat and navigation pages.
#pragma once

#include <cstdint>

// The pages' per-frame drawers, each with the display it draws.
void draw_radar_page(int32_t display);
void draw_threat_page(int32_t display);
void draw_navigation_page(int32_t display);

// An aircraft's blip on the radar scope of the display drawn (ddi_centre_x) when it lies
// ahead; false when it does not, else its centre.
bool draw_radar_aircraft_blip(int32_t record, int32_t* x, int32_t* y);
// A missile of the player's slot on the scope when it lies ahead.
void draw_radar_missile_blip(int32_t slot);
// The two sweeping carets' offsets at a game tick: along the bottom edge, -24..24, and
// along the left edge, -21..21.
int32_t radar_bottom_sweep(uint32_t ticks);
int32_t radar_side_sweep(uint32_t ticks);
