// A recording stand-in for the drawing calls of the hand-built models, and a level camera
// looking north on which every ViewVectorTable entry is exactly 64 × its offset in feet, so
// that each logged vertex decodes back to the model's feet.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "core/config.h"
#include "core/mission_file.h"
#include "core/world_map.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "tests/render/render3d_fixture.h"
#include "world/model_helpers.h"

struct DrawCall {
    enum Kind { POLYGON, LINE, LINE_UNCLIPPED, SET_COLOR, POINT, MOVE_TO, CIRCLE, VEHICLE };
    Kind kind;
    std::vector<CameraVertex> v;
    int32_t colour = 0, winding = 0, cull = 0, dashed = 0, fill = 0;
    int32_t a = 0, b = 0, c = 0, d = 0;   // point and cursor x, y; circle radius; vehicle heading, dx, dy, dz
};

inline std::vector<DrawCall> draw_log;
// What a polygon call answers (1 drawn, 0 rejected); drawn when empty.
inline std::function<int32_t(const DrawCall&)> polygon_answer;

namespace recorder {
inline int32_t polygon(const CameraVertex* v, int32_t n, int32_t colour, int32_t winding, int32_t cull)
{
    DrawCall c{DrawCall::POLYGON, std::vector<CameraVertex>(v, v + n)};
    c.colour = colour;
    c.winding = winding;
    c.cull = cull;
    c.fill = polygon_fill_style;
    draw_log.push_back(c);
    return polygon_answer ? polygon_answer(c) : 1;
}
inline void line(const CameraVertex* v, int32_t colour, int32_t dashed)
{
    DrawCall c{DrawCall::LINE, std::vector<CameraVertex>(v, v + 2)};
    c.colour = colour;
    c.dashed = dashed;
    draw_log.push_back(c);
}
inline void line_unclipped(const CameraVertex* v, int32_t colour, int32_t dashed)
{
    DrawCall c{DrawCall::LINE_UNCLIPPED, std::vector<CameraVertex>(v, v + 2)};
    c.colour = colour;
    c.dashed = dashed;
    draw_log.push_back(c);
}
inline void set_color(int colour)
{
    DrawCall c{DrawCall::SET_COLOR, {}};
    c.colour = colour;
    draw_log.push_back(c);
}
inline void point(int x, int y)
{
    DrawCall c{DrawCall::POINT, {}};
    c.a = x;
    c.b = y;
    draw_log.push_back(c);
}
inline void move(int x, int y)
{
    DrawCall c{DrawCall::MOVE_TO, {}};
    c.a = x;
    c.b = y;
    draw_log.push_back(c);
}
inline void circle(int r)
{
    DrawCall c{DrawCall::CIRCLE, {}};
    c.a = r;
    draw_log.push_back(c);
}
inline void vehicle(int32_t heading, int32_t dx, int32_t dy, int32_t dz)
{
    DrawCall c{DrawCall::VEHICLE, {}};
    c.a = heading;
    c.b = dx;
    c.c = dy;
    c.d = dz;
    draw_log.push_back(c);
}
}   // namespace recorder

// Feet from a model origin: x east, up, z north.
struct Feet {
    int32_t x, up, z;
    bool operator==(const Feet&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Feet& f)
{
    return os << "(" << f.x << ", " << f.up << ", " << f.z << ")";
}

class SceneryTest : public Render3dTest {
public:
    // The camera level and looking north; the cell origin `ahead` ft north of it and
    // `height` ft below it (the camera `height` ft up).
    static constexpr int32_t AHEAD = 5000;
    static constexpr int32_t HEIGHT = 1000;

    void SetUp() override
    {
        Render3dTest::SetUp();
        reset_model_draw_calls();
        model_draw_calls =
            ModelDrawCalls{recorder::polygon, recorder::line, recorder::line_unclipped, recorder::set_color,
                           recorder::point,   recorder::move, recorder::circle,         recorder::vehicle};
        draw_log.clear();
        polygon_answer = nullptr;
        time_of_day = 3;
        not_midday = 0;
        scenery_detail = 3;
        view_centre_row = FULL_VIEW_CENTRE_ROW;
        look_north_at_cell(AHEAD, HEIGHT);
    }
    void TearDown() override
    {
        reset_model_draw_calls();
        draw_log.clear();
        polygon_answer = nullptr;
        Render3dTest::TearDown();
    }

    // A level north-looking camera `height` ft up, with the cell centre `ahead` ft north of it.
    static void look_north_at_cell(int32_t ahead, int32_t height, int32_t east = 0)
    {
        place_camera(100000, -height, 100000, 0, 0, 0);
        CellDrawContext& c = cell_draw_context;
        c.origin_x = 64 * east;
        c.origin_y = 64 * height;
        c.origin_z = 64 * ahead;
        c.offset_x = east;
        c.offset_z = ahead;
        c.near = 1;
        c.tree_variant = 38;
        c.map_offset = cell_code_offset(12, 12);
    }
    static CameraVertex origin() { return cell_origin_vertex(); }

    // A camera-space vertex in feet from an origin (the canonical camera only).
    static Feet feet(const CameraVertex& v, const CameraVertex& o)
    {
        EXPECT_EQ((v.x - o.x) % 64, 0);
        EXPECT_EQ((v.y - o.y) % 64, 0);
        EXPECT_EQ((v.z - o.z) % 64, 0);
        return Feet{(v.x - o.x) / 64, -(v.y - o.y) / 64, (v.z - o.z) / 64};
    }
    static std::vector<Feet> feet_of(const DrawCall& c, const CameraVertex& o)
    {
        std::vector<Feet> f;
        for (const CameraVertex& v : c.v) f.push_back(feet(v, o));
        return f;
    }
    static std::vector<Feet> flat(std::initializer_list<std::pair<int32_t, int32_t>> xz)
    {
        std::vector<Feet> f;
        for (const auto& [x, z] : xz) f.push_back(Feet{x, 0, z});
        return f;
    }
    static std::vector<DrawCall> of_kind(DrawCall::Kind k)
    {
        std::vector<DrawCall> out;
        for (const DrawCall& c : draw_log) {
            if (c.kind == k) out.push_back(c);
        }
        return out;
    }
};
