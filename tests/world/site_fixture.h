// Shared set-up for the tests of the depth-sorted sites and their models: the recording
// stand-in of scenery_recorder.h, plus the members each site draws (in order, with where
// their primitives start in the log), the smoke image calls, cameras facing any of the four
// compass directions (on which every table entry is still exactly 64 × its offset) and a
// decoder from camera space back to world feet.
#pragma once

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/world_map.h"
#include "platform/input.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "sound/timer_hook.h"
#include "tests/render/render3d_fixture.h"
#include "tests/world/scenery_recorder.h"
#include "world/model_helpers.h"
#include "world/parametric_building.h"
#include "world/road_vehicle.h"
#include "world/roofed_building.h"
#include "world/site_sort.h"

// A member as the site drew it: its index and the first draw_log entry of its primitives.
struct DrawnMember {
    int32_t member;
    size_t first_call;
};
inline std::vector<DrawnMember> drawn_members;
inline void note_drawn_member(int32_t member) { drawn_members.push_back({member, draw_log.size()}); }

struct SmokeScale {
    int frame;   // −1 for an image that is not one of the frames
    int new_width, new_height;
};
inline std::vector<SmokeScale> smoke_scales;
inline std::vector<std::pair<int, int>> smoke_draws;   // width, height
inline void record_smoke_scale(const uint8_t* source, uint8_t*, int, int, int new_width, int new_height)
{
    int frame = -1;
    for (int k = 0; k < SMOKE_PUFF_FRAME_COUNT; ++k) {
        if (source == smoke_puff_frame(k)) frame = k;
    }
    smoke_scales.push_back({frame, new_width, new_height});
}
inline void record_smoke_draw(const uint8_t*, int width, int height) { smoke_draws.push_back({width, height}); }

class SiteTest : public SceneryTest {
protected:
    void SetUp() override
    {
        SceneryTest::SetUp();
        reset_site_sort_block();
        reset_building_params();
        reset_traffic_offsets();
        site_member_observer = note_drawn_member;
        drawn_members.clear();
        smoke_image_calls = SmokeImageCalls{record_smoke_scale, record_smoke_draw};
        smoke_scales.clear();
        smoke_draws.clear();
        game_ticks = 0;
        world_map[destroyed_bits_offset(cell_draw_context.map_offset)] = 0;
    }
    void TearDown() override
    {
        reset_smoke_image_calls();
        reset_site_sort_block();
        reset_building_params();
        reset_traffic_offsets();
        drawn_members.clear();
        smoke_scales.clear();
        smoke_draws.clear();
        SceneryTest::TearDown();
    }

    // A level camera `height` ft up facing `heading` (0, ±16,384 or −32,768), the cell centre
    // (cdx, cdz) ft from it; every table entry is then 64 × its offset along a turned axis.
    static void place_at_cell(int32_t cdx, int32_t cdz, int32_t height, int32_t heading = 0)
    {
        place_camera(100000, -height, 100000, heading, 0, 0);
        CellDrawContext& c = cell_draw_context;
        const CameraVertex o = view_offset(cdx, height, cdz);
        c.origin_x = o.x;
        c.origin_y = o.y;
        c.origin_z = o.z;
        c.offset_x = cdx;
        c.offset_z = cdz;
    }

    // World feet (x east, up, z north) of a camera-space point relative to a camera-space
    // origin, for any of the four level cameras above.
    static Feet world_feet(const CameraVertex& v, const CameraVertex& o, int32_t scale = 64)
    {
        const ViewCamera& c = view_camera;
        const double d[3] = {double(v.x) - o.x, double(v.y) - o.y, double(v.z) - o.z};
        double w[3];
        for (int k = 0; k < 3; ++k) {
            w[k] = (c.right[k] * d[0] + c.down[k] * d[1] + c.forward[k] * d[2]) / (16384.0 * scale);
        }
        return Feet{int32_t(std::lround(w[0])), -int32_t(std::lround(w[1])), int32_t(std::lround(w[2]))};
    }
    static std::vector<Feet> world_feet_of(const DrawCall& c, const CameraVertex& o)
    {
        std::vector<Feet> f;
        for (const CameraVertex& v : c.v) f.push_back(world_feet(v, o));
        return f;
    }

    // The game clock at which the forward traffic offset is f (−4,096 .. 4,095).
    static void set_forward_offset(int32_t f) { game_ticks = static_cast<uint32_t>(f + 4096 + 8192 * 5); }

    // The members in the order drawn.
    static std::vector<int32_t> member_order()
    {
        std::vector<int32_t> order;
        for (const DrawnMember& m : drawn_members) order.push_back(m.member);
        return order;
    }
    // The draw_log entries of the k-th member drawn.
    static std::vector<DrawCall> calls_of_drawn(size_t k)
    {
        const size_t end = k + 1 < drawn_members.size() ? drawn_members[k + 1].first_call : draw_log.size();
        return std::vector<DrawCall>(draw_log.begin() + drawn_members[k].first_call, draw_log.begin() + end);
    }
    // The draw_log entries of member j.
    static std::vector<DrawCall> calls_of_member(int32_t j)
    {
        for (size_t k = 0; k < drawn_members.size(); ++k) {
            if (drawn_members[k].member == j) return calls_of_drawn(k);
        }
        return {};
    }
    static std::set<int32_t> colours_of(const std::vector<DrawCall>& calls, DrawCall::Kind kind)
    {
        std::set<int32_t> s;
        for (const DrawCall& c : calls) {
            if (c.kind == kind) s.insert(c.colour);
        }
        return s;
    }
};

// The expected drawing order of members at sort positions `at` seen from a camera with cell
// offset (cdx, cdz): farthest first by squared distance, ties in member order.
inline std::vector<int32_t> expected_member_order(const std::vector<SitePoint>& at, int32_t cdx, int32_t cdz)
{
    std::vector<std::pair<int64_t, int32_t>> keyed;
    for (size_t j = 0; j < at.size(); ++j) {
        const int64_t x = int64_t(cdx) + at[j].x, z = int64_t(cdz) + at[j].z;
        keyed.push_back({-(x * x + z * z), int32_t(j)});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int32_t> order;
    for (const auto& [key, j] : keyed) order.push_back(j);
    return order;
}
