/*
 * Holds the world map bytes, the mission palette and the two 42-byte sky colour sets, and builds
 * the palette for a mission. set_up_mission_palette loads the base palette, merges the cockpit
 * picture's palette, chooses the sky sets, darkens colour ranges by time of day in work_palette
 * and copies the result back into game_palette. The fades act on work_palette, so both
 * set_up_mission_palette and darken_sky_colour_sets copy data into it first and copy the faded
 * bytes out afterwards.
 */
#include "core/world_map.h"

#include <cstring>
#include <initializer_list>

#include "core/file_faults.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "platform/input.h"
#include "render/palette_effects.h"

uint8_t world_map[WORLD_MAP_BYTES];
uint8_t game_palette[PALETTE_BYTES];
uint8_t work_palette[PALETTE_BYTES];
uint8_t clear_sky_colours[42];
uint8_t overcast_sky_colours[42];
uint8_t time_of_day_darkening;
int32_t not_midday;

// Each 42-byte table holds 14 three-byte colour entries, which choose_sky_colour_sets copies over
// palette colours 0..13.
const uint8_t OVERCAST_SKY_TABLE[42] = {
    0,  0,  0,  38, 38, 38, 38, 38, 39, 39, 39, 39, 39, 40, 40, 40, 40, 40, 41, 41, 41,
    41, 41, 42, 42, 42, 42, 42, 43, 43, 43, 43, 43, 44, 44, 44, 44, 44, 45, 45, 45, 45,
};
const uint8_t HAZY_CLEAR_SKY_TABLE[42] = {
    0,  0,  0,  26, 35, 48, 27, 35, 47, 29, 36, 47, 30, 37, 47, 32, 38, 47, 33, 39, 46,
    35, 40, 46, 37, 40, 46, 38, 41, 46, 40, 42, 45, 41, 43, 45, 43, 44, 45, 45, 45, 45,
};

namespace {

// Darkening level indexed by time_of_day 0..6.
const uint8_t TIME_OF_DAY_DARKENING[7] = {0, 32, 23, 0, 23, 32, 41};

}   // namespace

void reset_world_map_state()
{
    std::memset(world_map, 0, sizeof world_map);
    std::memset(game_palette, 0, sizeof game_palette);
    std::memset(work_palette, 0, sizeof work_palette);
    std::memset(clear_sky_colours, 0, sizeof clear_sky_colours);
    std::memset(overcast_sky_colours, 0, sizeof overcast_sky_colours);
    time_of_day_darkening = 0;
    not_midday = 0;
}

void load_world_map(const char* file_name) { read_file_of_size(file_name, world_map, WORLD_MAP_BYTES, "world map"); }

void load_palette_file(const char* file_name, uint8_t* palette768)
{
    read_file_of_size(file_name, palette768, PALETTE_BYTES, "palette");
}

void merge_palette(const uint8_t* source768)
{
    for (int i = 0; i < 256; ++i) {
        const uint8_t* c = source768 + i * 3;
        // An all-zero source colour is skipped, so black entries keep the current colour, except
        // entry 248, which is always copied.
        if (i == 248 || c[0] != 0 || c[1] != 0 || c[2] != 0) {
            std::memcpy(game_palette + i * 3, c, 3);
        }
    }
}

void merge_pcx_palette(const char* pcx_file_name)
{
    uint8_t palette[PALETTE_BYTES];
    read_picture_palette(pcx_file_name, palette);
    merge_palette(palette);
}

void merge_palette_file(const char* palette_file_name)
{
    uint8_t palette[PALETTE_BYTES];
    load_palette_file(palette_file_name, palette);
    merge_palette(palette);
}

void set_up_mission_palette()
{
    load_palette_file("colors.pal", game_palette);
    merge_pcx_palette("cockpit.pcx");
    choose_sky_colour_sets();
    // Haze 2 becomes 28 and haze 3 becomes 40; every other value stays as loaded.
    if (haze == 2) {
        haze = 28;
    } else if (haze == 3) {
        haze = 40;
    }
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);
    // A time_of_day outside 1..6 uses entry 0, which means no darkening. For example, time_of_day
    // 2 gives 23, and only 3 clears not_midday, which is also a level of 0.
    int t = time_of_day >= 1 && time_of_day <= 6 ? time_of_day : 0;
    time_of_day_darkening = TIME_OF_DAY_DARKENING[t];
    not_midday = time_of_day != 3 ? 1 : 0;
    int darkening = time_of_day_darkening;
    fade_palette_range(1, 109, 0, 0, 0, darkening);
    // Times 1, 5 and 6 also darken colours 240..255 by 16 and pass 7 instead of 0 as the first
    // colour argument for the 120..239 fade.
    if (time_of_day == 1 || time_of_day == 5 || time_of_day == 6) {
        fade_palette_range(240, 255, 0, 0, 0, 16);
        fade_palette_range(120, 239, 7, 0, 0, darkening);
    } else {
        fade_palette_range(120, 239, 0, 0, 0, darkening);
    }
    // Copied back before darken_sky_colour_sets runs, because that function overwrites the first
    // 42 bytes of work_palette.
    std::memcpy(game_palette, work_palette, PALETTE_BYTES);
    darken_sky_colour_sets(darkening);
}

void choose_sky_colour_sets()
{
    std::memcpy(overcast_sky_colours, OVERCAST_SKY_TABLE, sizeof overcast_sky_colours);
    // Weather 1 takes the clear set from palette colours 0..13. Any other weather is forced to 2,
    // uses the hazy table and writes the overcast set over those palette colours before the
    // time-of-day fades run.
    if (weather == 1) {
        std::memcpy(clear_sky_colours, game_palette, sizeof clear_sky_colours);
        sky_state = 1;
    } else {
        std::memcpy(clear_sky_colours, HAZY_CLEAR_SKY_TABLE, sizeof clear_sky_colours);
        weather = 2;
        sky_state = 2;
        std::memcpy(game_palette, overcast_sky_colours, sizeof overcast_sky_colours);
    }
}

void darken_sky_colour_sets(int level)
{
    // Each set is faded as colours 0..13 of work_palette. Colour 0 is left out because the fade
    // covers 1..13.
    for (uint8_t* set : {overcast_sky_colours, clear_sky_colours}) {
        std::memcpy(work_palette, set, 42);
        fade_palette_range(1, 13, 0, 0, 0, level);
        std::memcpy(set, work_palette, 42);
    }
}
