/*
 * Builds the sky palette from the camera's altitude, the weather, haze, time-of-day darkening and
 * blackout level. update_sky_palette first swaps the sky colour set in game_palette at the
 * overcast deck. It then gets three levels from sky_palette_levels and compares them, the blackout
 * level and the swap with what the last call used. Only on a change, or with sky_palette_dirty
 * set, does it copy game_palette to work_palette, fade its ranges through fade_palette_range and
 * upload all 256 colours.
 */
#include "render/palette_effects.h"

#include <algorithm>
#include <cstring>

#include "core/config.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"

int32_t sky_palette_dirty;
SkyPaletteLevels remembered_sky_levels;
int32_t remembered_blackout_level;

void fade_palette_range(int first, int last, int red, int green, int blue, int level)
{
    if (first < 0) {
        first = 0;
    }
    if (last > 255) {
        last = 255;
    }
    // Targets and level are read as signed bytes. Level 63 lands on the target and 0 leaves the
    // colour as it is: from 0 toward 63 the step is 65,536, so 65,536 × 63 >> 16 = 63, while level
    // 32 gives 32. A negative level moves the colour away from the target.
    const int32_t targets[3] = {static_cast<int8_t>(red), static_cast<int8_t>(green), static_cast<int8_t>(blue)};
    const int32_t lvl = static_cast<int8_t>(level);
    for (int i = first; i <= last; ++i) {
        for (int c = 0; c < 3; ++c) {
            int32_t value = work_palette[i * 3 + c];
            int32_t step = ((targets[c] - value) * 65536) / 63;
            value += static_cast<int32_t>((static_cast<int64_t>(step) * lvl) >> 16);
            work_palette[i * 3 + c] = static_cast<uint8_t>(value);
        }
    }
}

namespace {

constexpr int32_t WEATHER_CLEAR = 1;
constexpr int32_t WEATHER_OVERCAST = 2;
constexpr int32_t SKY_CLEAR = 1;
constexpr int32_t SKY_BELOW_DECK = 2;
constexpr int SKY_SET_BYTES = 42;

int8_t signed_max(int32_t a, int32_t b) { return std::max(static_cast<int8_t>(a), static_cast<int8_t>(b)); }

}   // namespace

SkyPaletteLevels sky_palette_levels(int32_t h)
{
    const int32_t hz = haze;
    // The defaults are A = haze, B = 0 (sky colours unfaded) and C = 48. Clear weather above the
    // fog bottom keeps them, unless a cloud cell is below and h ≤ 8,822.
    int32_t a = hz, b = 0, c = 48;
    if (weather == WEATHER_OVERCAST) {
        c = 38;
        if (h <= CLOUD_FOG_BOTTOM_FEET) {
            a = b = hz;
        } else if (h <= CLOUD_LAYER_FEET) {
            a = b = signed_max((h - CLOUD_FOG_BOTTOM_FEET) / 10, hz);
        } else if (h <= 9192) {
            a = b = 63;
            // Between the layer and 9,192 ft the grey rises one step per 100 ft: 9,000 ft gives 38
            // + 8 = 46.
            c = 38 + (h - CLOUD_LAYER_FEET) / 100;
        } else if (h <= 9822) {
            a = 63;
            b = (9822 - h) / 10;
            c = 48;
        } else {
            a = 63;
            b = 0;
            c = 48;
        }
    } else if (h <= HAZE_CLEAR_FEET) {
        a = b = hz;
    } else if (h <= CLOUD_FOG_BOTTOM_FEET) {
        a = hz;
        b = 0;
    } else if (over_cloud_cell && h <= CLOUD_LAYER_FEET) {
        a = b = signed_max((h - CLOUD_FOG_BOTTOM_FEET) / 10, hz);
    } else if (over_cloud_cell && h <= 8822) {
        a = signed_max((8822 - h) / 10, hz);
        // From the layer to 8,822 ft both levels ease off one step per 10 ft. At 8,500 ft B is 32,
        // and A is 32 unless haze is higher.
        b = (8822 - h) / 10;
    }
    return SkyPaletteLevels{static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c)};
}

void update_sky_palette()
{
    // y grows downward, so the altitude is −y. It is taken in 64 bits and clamped, since
    // −INT32_MIN does not fit in 32 bits.
    const int64_t altitude = -static_cast<int64_t>(view_camera.y);
    const int32_t h = static_cast<int32_t>(std::clamp<int64_t>(altitude, INT32_MIN, INT32_MAX));

    // Overcast deck: the sky colours of below or above it.
    bool set_copied = false;
    if (weather == WEATHER_OVERCAST) {
        if (sky_state != SKY_BELOW_DECK && h <= OVERCAST_DECK_FEET) {
            std::memcpy(game_palette, overcast_sky_colours, SKY_SET_BYTES);
            sky_state = SKY_BELOW_DECK;
            set_copied = true;
        } else if (sky_state != SKY_CLEAR && h > OVERCAST_DECK_FEET) {
            std::memcpy(game_palette, clear_sky_colours, SKY_SET_BYTES);
            sky_state = SKY_CLEAR;
            set_copied = true;
        }
    }

    const SkyPaletteLevels levels = sky_palette_levels(h);
    const SkyPaletteLevels& last = remembered_sky_levels;
    if (sky_palette_dirty == 0 && levels.haze_level == last.haze_level && levels.sky_level == last.sky_level &&
        levels.grey == last.grey && blackout_level == remembered_blackout_level && !set_copied) {
        return;
    }
    remembered_sky_levels = levels;
    sky_palette_dirty = 0;
    // Each rebuild starts again from game_palette, so fades never compound from one frame to the
    // next.
    std::memcpy(work_palette, game_palette, PALETTE_BYTES);

    const int32_t a = levels.haze_level, b = levels.sky_level;
    // The grey darkens with the time of day: grey 48 with darkening 21 gives 42 × 48 / 63 = 32.
    const int32_t g = std::max(0, (63 - time_of_day_darkening) * levels.grey / 63);
    fade_palette_range(1, 13, g, g, g, b);
    if (b == 0 && weather == WEATHER_CLEAR) {
        fade_palette_range(14, 19, g, g, g, a);
        fade_palette_range(40, 79, g, g, g, a);
        // The ramp fades most at its middle colour 30 and not at all at its ends.
        for (int k = 30; k >= 20; --k) {
            if (k != 24) {
                // Colour 30 gets A and colour 20 gets 0. With A = 40, colour 25 gets 40 + 200 /
                // −10 = 20. Colour 24 is left out of the ramp.
                fade_palette_range(k, k, g, g, g, a + (-a * (k - 30)) / (-10));
            }
        }
        for (int k = 31; k <= 39; ++k) {
            // Colour 39 gets 0; with A = 36, colour 31 gets 36 − 36 / 9 = 32.
            fade_palette_range(k, k, g, g, g, a + (-a * (k - 30)) / 9);
        }
    } else {
        fade_palette_range(14, 79, g, g, g, a);
    }
    // Blackout is applied last, over all 256 colours: a negative level fades toward red, a
    // positive one toward black, and 0 changes nothing.
    if (blackout_level < 0) {
        fade_palette_range(0, 255, 63 - time_of_day_darkening, 0, 0, -blackout_level);
    } else {
        fade_palette_range(0, 255, 0, 0, 0, blackout_level);
    }

    remembered_blackout_level = blackout_level;
    // The retrace-wait setting is forced to 1 for this upload and then put back to
    // wait_for_retrace.
    set_retrace_wait(1);
    set_dac_range(0, 256, work_palette);
    set_retrace_wait(wait_for_retrace);
}

void reset_palette_effects_state()
{
    sky_palette_dirty = 0;
    remembered_sky_levels = SkyPaletteLevels{};
    remembered_blackout_level = 0;
}
