// The roofed building (a long hall with a hipped roof, window columns and a door under a
// canopy) and the smokestack (a tall octagonal stack with two animated smoke puffs).
#pragma once

#include <cstdint>

// variant: wall colours (1, 2, 3 or any other value). x, y, z: the hall's ground centre in
// camera space (camera units); dx, dz: that centre minus the camera, world feet.
void draw_roofed_building(int32_t variant, int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz);
// One column of three windows in the wall plane through a camera-space point.
void draw_roofed_building_detail(int32_t x, int32_t y, int32_t z);
// The smokestack standing at a camera-space ground point.
void draw_smokestack(int32_t x, int32_t y, int32_t z);

// The six smoke-puff frames, 34 × 29 one-byte pixels each (986 bytes, rows bottom-up),
// colour 0 transparent, a cloud in colours 54, 56 and 59 thinning from frame 0 to frame 5.
constexpr int SMOKE_PUFF_WIDTH = 34;
constexpr int SMOKE_PUFF_HEIGHT = 29;
constexpr int SMOKE_PUFF_FRAME_BYTES = SMOKE_PUFF_WIDTH * SMOKE_PUFF_HEIGHT;
constexpr int SMOKE_PUFF_FRAME_COUNT = 6;
const uint8_t* smoke_puff_frame(int frame);
// The largest side of a scaled puff, and so of the scratch image.
constexpr int SMOKE_PUFF_MAX_SIZE = 140;

// The kit calls through which the puffs are scaled and drawn; a test points them at a
// recorder.
struct SmokeImageCalls {
    void (*scale_image)(const uint8_t* source, uint8_t* dest, int width, int height, int new_width, int new_height);
    void (*draw_clipped_image)(const uint8_t* image, int width, int height);
};
extern SmokeImageCalls smoke_image_calls;
// Points both calls back at the graphics kit.
void reset_smoke_image_calls();
