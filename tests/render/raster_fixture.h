// Shared set-up for the rasteriser tests: a virtual machine in mode 22 with the polygon
// filler initialised (the machine stopped and the filler and view rows reset at the end), and
// direct reads of the planar pages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "render/camera_state.h"
#include "render/rasteriser.h"

class RasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine_start_virtual_for_tests();
        set_video_mode(22);
        reset_rasteriser_state();
        reset_camera_state();
        init_polygon_filler();
    }
    void TearDown() override
    {
        reset_rasteriser_state();
        reset_camera_state();
        machine_stop();
    }
};

// Pixel (x, y) of a page, straight from the planes.
inline uint8_t page_pixel(int page, int x, int y)
{
    return vga_planes[x & 3][page * MODEX_PAGE_BYTES + y * 80 + x / 4];
}

// The x of every non-zero pixel of one row of a page.
inline std::vector<int> lit_columns(int page, int y)
{
    std::vector<int> xs;
    for (int x = 0; x < 320; ++x) {
        if (page_pixel(page, x, y) != 0) xs.push_back(x);
    }
    return xs;
}

// Number of non-zero pixels of a page.
inline int lit_pixel_count(int page)
{
    int count = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) count += page_pixel(page, x, y) != 0;
    }
    return count;
}
