// Time of day, haze, the cloud layer, the overcast deck and G-load blackout are shown only
// through the palette: the sky palette is rebuilt from game_palette for the camera's
// altitude and uploaded whenever one of its inputs changed. The blending primitive below
// also serves the screen fades and the time-of-day darkening of the cockpit colours.
#pragma once

#include <cstdint>

// In place on work_palette, for colours first..last (bounded to 0 .. 255): each component c
// moves toward its target t by c += (((t - c) * 65,536 / 63) * level) >> 16; r, g, b and
// level are signed 8-bit values.
void fade_palette_range(int first, int last, int red, int green, int blue, int level);

// Altitudes (feet) of the palette's bands.
constexpr int32_t OVERCAST_DECK_FEET = 9322;
constexpr int32_t HAZE_CLEAR_FEET = 1000;
constexpr int32_t CLOUD_FOG_BOTTOM_FEET = 7562;
constexpr int32_t CLOUD_LAYER_FEET = 8192;

// The three levels of one sky-palette computation: A for the haze colours and the ramp, B
// for the sky colours, C for the haze grey.
struct SkyPaletteLevels {
    int8_t haze_level;   // A
    int8_t sky_level;    // B
    int8_t grey;         // C
};
// The levels for an altitude (feet above sea level) in the current weather, haze and
// over_cloud_cell.
SkyPaletteLevels sky_palette_levels(int32_t altitude);

// Set by the flight loop on the first frame to force a computation.
extern int32_t sky_palette_dirty;
// What the last computation used.
extern SkyPaletteLevels remembered_sky_levels;
extern int32_t remembered_blackout_level;

// Switches the sky colours at the overcast deck, computes the levels and, when anything
// changed, rebuilds work_palette from game_palette and uploads it to the DAC.
void update_sky_palette();

void reset_palette_effects_state();
