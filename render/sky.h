// The background of every frame: sky above and ground below the horizon line that the
// camera's pitch and roll give, graded bands above the horizon at the higher details, the
// sun or the moon by time of day, and the fixed stars. Colours are palette indices whose
// values the sky palette sets.
#pragma once

#include <cstdint>

// Sky colours.
constexpr int32_t COLOUR_SKY = 1;
constexpr int32_t COLOUR_SKY_HIGH = 2;       // detail 1 and the highest band
constexpr int32_t COLOUR_SKY_HORIZON = 13;   // the band nearest the horizon at detail 3
constexpr int32_t COLOUR_HORIZON_LINE = 14;
constexpr int32_t COLOUR_GROUND = 15;
constexpr int32_t COLOUR_STAR = 114;

constexpr int STAR_COUNT = 29;
// Star directions (x, y, z), y upward for every star.
extern const int32_t STAR_DIRECTIONS[STAR_COUNT][3];

// Paints the 3-D view with sky and ground and calls draw_sun_or_moon.
void draw_horizon();
// The sun (times of day 1 to 5) or the moon (6), unless under the overcast deck.
void draw_sun_or_moon();
// The fixed stars, unless under the overcast deck.
void draw_star_field();

// Screen position of a fixed direction seen from the camera; false when it lies less than 2
// units ahead (Z < 2).
bool project_direction(const int32_t* direction, int32_t* x, int32_t* y);
