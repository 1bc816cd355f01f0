// Shared by the tests of the aircraft drawers: the generated model of the game directory, an
// aircraft record placed by angles, and page 0 as a whole.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/angles.h"
#include "render/polygon_model.h"
#include "tests/render/render3d_fixture.h"

// Loads f-18.3dm of the generated game directory into slot 0 (reset_polygon_model frees it).
inline void load_generated_aircraft_model()
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(QZ_GAME_DIR), 0);
    load_aircraft_model("f-18.3dm");
    ASSERT_EQ(chdir(cwd), 0);
}

// An active record at (x, y, z) ft with its attitude terms from the angles.
inline AiAircraftRecord aircraft_at(int32_t x, int32_t y, int32_t z, int32_t heading, int32_t pitch = 0,
                                    int32_t roll = 0)
{
    AiAircraftRecord a{};
    a.active = 1;
    a.x = x;
    a.y = y;
    a.z = z;
    a.heading = static_cast<int16_t>(heading);
    a.pitch = static_cast<int16_t>(pitch);
    a.roll = static_cast<int16_t>(roll);
    a.sin_heading = sine_of(heading);
    a.cos_heading = cosine_of(heading);
    a.sin_pitch = sine_of(pitch);
    a.cos_pitch = cosine_of(pitch);
    a.sin_roll = sine_of(roll);
    a.cos_roll = cosine_of(roll);
    return a;
}

// Page 0, row by row.
inline std::vector<uint8_t> page0_pixels()
{
    std::vector<uint8_t> page(320 * 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) page[y * 320 + x] = pixel_at(0, x, y);
    }
    return page;
}

inline int count_colours(const std::vector<uint8_t>& page, int first, int last)
{
    int n = 0;
    for (uint8_t c : page) n += c >= first && c <= last;
    return n;
}
