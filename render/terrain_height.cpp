#include "render/terrain_height.h"

#include "core/world_map.h"

namespace {

constexpr int32_t CELL = MAP_CELL_FEET;   // 8,192 ft

// Triangle flag bits of a cell code below 32.
constexpr int TRIANGLE_NW = 1;   // diagonal south-west to north-east, north-west side
constexpr int TRIANGLE_SE = 2;   //   ... south-east side
constexpr int TRIANGLE_SW = 4;   // diagonal south-east to north-west, south-west side
constexpr int TRIANGLE_NE = 8;   //   ... north-east side

int32_t corner_height(int32_t offset) { return (world_map[offset] & 7) * 1024; }

// Height at the z offset fz along an edge that runs from its south end to its north end.
int32_t along_edge(int32_t h_from, int32_t h_to, int32_t fz)
{
    const int64_t per_unit = int64_t(h_to - h_from) * 65536 / CELL;
    return h_from + static_cast<int32_t>(per_unit * fz / 65536);
}

// Height between the left point (xa, ha) and the right point (xb, hb) at fx.
int32_t across(int32_t xa, int32_t ha, int32_t xb, int32_t hb, int32_t fx)
{
    if (fx <= xa) {
        return ha;
    }
    if (fx >= xb) {
        return hb;
    }
    int64_t w = xb - xa;
    int64_t d = hb - ha;
    if (w == 0) {
        w = 1;
    }
    if (d == 0) {
        d = 1;
    }
    if (d > w) {
        const int64_t run_per_foot = (w * 1024) / d;
        if (run_per_foot == 0) {
            return hb;   // steeper than the integer step can hold: the high end
        }
        return ha + static_cast<int32_t>((int64_t(fx - xa) * 1024) / run_per_foot);
    }
    return ha + static_cast<int32_t>((int64_t(fx - xa) * ((d * 1024) / w)) / 1024);
}

}   // namespace

int32_t height_above_terrain(int32_t x, int32_t y, int32_t z)
{
    const int64_t above_sea = -static_cast<int64_t>(y);
    auto result = [above_sea](int64_t ground) { return static_cast<int32_t>(above_sea - ground); };

    const int32_t cx = x / CELL;
    const int32_t cz = z / CELL;
    if (cx < 0 || cx >= MAP_CELLS || cz < 0 || cz >= MAP_CELLS) {
        return result(0);   // off the map: no bytes to read; the ground is at sea level
    }
    const int32_t offset = cell_code_offset(cx, cz);
    const uint8_t code = world_map[offset];
    if (code >= 32) {
        return result(0);
    }
    const int32_t fx = x - CELL * cx;
    const int32_t fz = z - CELL * cz;
    const int64_t fx2 = int64_t(fx) * fx, fz2 = int64_t(fz) * fz;
    const int64_t gx2 = int64_t(CELL - fx) * (CELL - fx), gz2 = int64_t(CELL - fz) * (CELL - fz);

    int triangle;
    if (code < 20) {
        const int64_t to_nw = fx2 + gz2;
        const int64_t to_se = gx2 + fz2;
        triangle = to_nw <= to_se ? TRIANGLE_NW : TRIANGLE_SE;
    } else {
        const int64_t to_ne = gx2 + gz2;
        const int64_t to_sw = fx2 + fz2;
        triangle = to_ne >= to_sw ? TRIANGLE_SW : TRIANGLE_NE;
    }
    if ((code & triangle) == 0) {
        return result(0);
    }

    const int32_t sw = corner_height(offset + CORNER_SW);
    const int32_t se = corner_height(offset + CORNER_SE);
    const int32_t nw = corner_height(offset + CORNER_NW);
    const int32_t ne = corner_height(offset + CORNER_NE);

    int32_t xa, ha, xb, hb;
    switch (triangle) {
    case TRIANGLE_NW:
        xa = 0, ha = along_edge(sw, nw, fz);
        xb = fz, hb = along_edge(sw, ne, fz);
        break;
    case TRIANGLE_SE:
        xa = fz, ha = along_edge(sw, ne, fz);
        xb = CELL, hb = along_edge(se, ne, fz);
        break;
    case TRIANGLE_SW:
        xa = 0, ha = along_edge(sw, nw, fz);
        xb = CELL - fz, hb = along_edge(se, nw, fz);
        break;
    default:   // TRIANGLE_NE
        xa = CELL - fz, ha = along_edge(se, nw, fz);
        xb = CELL, hb = along_edge(se, ne, fz);
        break;
    }
    return result(across(xa, ha, xb, hb, fx));
}
