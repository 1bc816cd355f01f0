// A whole frame over a rolling synthetic world: the sky and the ground cover the view, the
// terrain shows, and the same inputs give the same picture.
#include <vector>

#include "core/angles.h"
#include "core/config.h"
#include "core/mission_file.h"
#include "core/mission_load.h"
#include "core/player_state.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "platform/memory.h"
#include "render/camera.h"
#include "render/camera_state.h"
#include "render/sky.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"

namespace {

// Rolling terrain: both triangles in every cell, diagonals alternating, heights 0..7 and
// shades 0..19 from the corner's position, flat colours 25..35.
void build_rolling_world()
{
    // Odd-row, odd-column bytes are cell codes, alternating 3 and 28 with the parity of (r + c) /
    // 2: (1, 1) gives 3, (1, 3) gives 28.
    for (int r = 0; r < 255; ++r) {
        for (int c = 0; c < 255; ++c) {
            uint8_t& b = world_map[r * 255 + c];
            if (r % 2 == 1 && c % 2 == 1) {
                b = ((r + c) / 2) % 2 ? 3 : 28;
            } else if (r % 2 == 0 && c % 2 == 0) {
                // Even-row, even-column bytes are corners with the height in the low three bits
                // and the shade above them: (2, 4) gives h 2, shade 5, byte 42.
                const int h = (r * 7 + c * 3) % 8;
                b = static_cast<uint8_t>(((h * 2 + (r + c) % 5) << 3) | h);
            } else {
                b = static_cast<uint8_t>(25 + (r * 3 + c) % 11);
            }
        }
    }
}

std::vector<uint8_t> draw_frame()
{
    // Cleared first so that any pixel no fill reaches reads 0 and is counted as uncovered.
    std::memset(vga_planes, 0, sizeof vga_planes);
    set_up_view_camera();
    // Row 0 lies outside this clip rectangle, which is why it stays black.
    set_clip_rect(0, 319, 1, view_bottom_row);
    // The horizon goes down first, then the stars and terrain are drawn over it.
    draw_horizon();
    draw_star_field();
    render_world_cells();
    // Row-major copy out of the planar page, so two frames compare as plain vectors.
    std::vector<uint8_t> page(320 * 240);
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) page[y * 320 + x] = pixel_at(0, x, y);
    }
    return page;
}

TEST_F(Render3dTest, AFrameOverRollingTerrainIsCompleteAndRepeatable)
{
    build_rolling_world();
    time_of_day = 2;
    sky_state = 1;
    view_range_miles = 25;
    player_x = 60 * 8192 + 1000;
    // Negative y is up: 9,000 ft, above the highest corner height of 7 × 1,024 ft.
    player_y = -9000;
    player_z = 60 * 8192 + 3000;
    player_heading = 5000;
    player_pitch = -2000;
    player_roll = 1500;
    sin_heading = sine_of(5000);
    cos_heading = cosine_of(5000);
    sin_pitch = sine_of(-2000);
    cos_pitch = cosine_of(-2000);
    sin_roll = sine_of(1500);
    cos_roll = cosine_of(1500);
    view_mode = VIEW_COCKPIT;
    // Each shading mode is drawn twice, and the two frames must match byte for byte.
    for (int32_t shading : {1, 0}) {
        ground_shading = shading;
        const std::vector<uint8_t> first = draw_frame();
        EXPECT_EQ(first, draw_frame()) << shading;
        int sky = 0, terrain = 0, uncovered = 0;
        // Starts at 320 to skip row 0, which is checked on its own below.
        for (int i = 320; i < 320 * 240; ++i) {
            sky += first[i] >= 1 && first[i] <= 13;
            terrain += first[i] >= 20 && first[i] <= 39;
            uncovered += first[i] == 0;
        }
        EXPECT_GT(sky, 5000) << shading;
        EXPECT_GT(terrain, 30000) << shading;
        EXPECT_EQ(uncovered, 0) << shading;
        for (int x = 0; x < 320; ++x) EXPECT_EQ(first[x], 0);   // row 0 stays black
    }
}

}   // namespace
