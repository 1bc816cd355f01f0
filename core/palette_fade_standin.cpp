// The palette blending primitive, here until the palette effects of the renderer are built
// (they own it).
#include "core/pending_services.h"
#include "core/world_map.h"

void fade_palette_range(int first, int last, int red, int green, int blue, int level)
{
    if (first < 0) {
        first = 0;
    }
    if (last > 255) {
        last = 255;
    }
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
