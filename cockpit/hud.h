// The head-up display's flight data: Mach, G, altitude, airspeed, vertical speed, the pitch
// ladder, the heading tape with the waypoint caret, and the bearing to the current waypoint.
#pragma once

#include <cstdint>

// The speed of sound in ft/s for 0, 1,000, ..., 89,000 ft.
constexpr int SPEED_OF_SOUND_ENTRIES = 90;
extern const int32_t SPEED_OF_SOUND_TABLE[SPEED_OF_SOUND_ENTRIES];

// The HUD's area and its boresight.
constexpr int HUD_MINX = 118, HUD_MAXX = 202, HUD_MINY = 19, HUD_MAXY = 100;
constexpr int BORESIGHT_X = 160, BORESIGHT_Y = 63;

// A HUD digit (3 x 5, colour 0 transparent) with its lower-left corner at (x, y).
void draw_hud_digit(int digit, int x, int y);
// 200 tan(angle) in pixels, with a cosine of 0 taken as 1.
int32_t hud_tangent(int32_t angle);
// Degrees 0..359 of a binary angle as the instruments read it (0 and -1 both read 0).
int32_t heading_degrees(int32_t angle);

// Draws the flight data on the draw page in COLOUR_HUD and updates waypoint_bearing.
void draw_hud_flight_data();
