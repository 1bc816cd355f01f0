// Shared set-up for the tests of the camera, the projection, the cell walk, the sky and the
// palette: a virtual machine in mode 22 with the polygon filler ready, page 0 active, every
// state of these parts at its start (and again at the end, the machine stopped), and a camera
// placed by angles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/config.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "render/camera.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/projection.h"
#include "render/rasteriser.h"
#include "render/view_tables.h"
#include "render/world_cells.h"
#include "tests/render/drawing_state.h"

class Render3dTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        set_video_mode(22);
        reset_3d_drawing_state();
        init_polygon_filler();
        set_active_page(0);
        set_draw_page(0);
    }
    void TearDown() override
    {
        reset_3d_drawing_state();
        machine_stop();
    }
};

// The camera at (x, y, z) ft looking along heading, pitch and roll; rows and tables built.
inline void place_camera(int32_t x, int32_t y, int32_t z, int32_t heading, int32_t pitch, int32_t roll)
{
    ViewCamera& c = view_camera;
    c.x = x;
    c.y = y;
    c.z = z;
    c.heading = static_cast<int16_t>(heading);
    c.pitch = static_cast<int16_t>(pitch);
    c.roll = static_cast<int16_t>(roll);
    c.sin_heading = sine_of(heading);
    c.cos_heading = cosine_of(heading);
    c.sin_pitch = sine_of(pitch);
    c.cos_pitch = cosine_of(pitch);
    c.sin_roll = sine_of(roll);
    c.cos_roll = cosine_of(roll);
    build_camera_rows();
    build_view_tables();
}

// Pixel (x, y) of a page, straight from the planes.
inline uint8_t pixel_at(int page, int x, int y) { return vga_planes[x & 3][page * MODEX_PAGE_BYTES + y * 80 + x / 4]; }

inline int count_colour(int page, uint8_t colour)
{
    int n = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) n += pixel_at(page, x, y) == colour;
    }
    return n;
}

inline void clear_page0() { std::memset(vga_planes, 0, sizeof vga_planes); }
