// The roofed building and the smokestack. Model points are (x, height, z) in feet from the
// model's ground centre along the world axes (x east, z north); every corner is the origin
// plus the ViewVectorTable image of its offset.
#include "world/roofed_building.h"

#include <array>
#include <initializer_list>

#include "core/config.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/projection.h"
#include "sound/timer_hook.h"
#include "world/model_helpers.h"

namespace {

// Details (windows, door, canopy posts) and smoke stop at this camera depth (4,096 ft).
constexpr int32_t DETAIL_DEPTH_LIMIT = 262144;

struct ModelPoint {
    int32_t x, h, z;   // h: height above the ground
};

CameraVertex model_origin;

CameraVertex at(const ModelPoint& p) { return model_vertex(model_origin, p.x, -p.h, p.z); }

int32_t polygon(std::initializer_list<ModelPoint> points, int32_t colour, int32_t cull)
{
    CameraVertex v[6];
    int n = 0;
    for (const ModelPoint& p : points) {
        v[n++] = at(p);
    }
    return model_polygon(v, n, colour, WINDING_MEASURED, cull);
}

void line_unclipped(const ModelPoint& a, const ModelPoint& b, int32_t colour)
{
    const CameraVertex v[2] = {at(a), at(b)};
    model_line_unclipped(v, colour, 0);
}

// --- roofed building ---------------------------------------------------------------------------

int32_t long_wall_colour(int32_t variant)
{
    switch (variant) {
    case 1: return 51;
    case 2: return 67;
    case 3: return 72;
    default: return 69;
    }
}
int32_t end_wall_colour(int32_t variant)
{
    switch (variant) {
    case 1: return 52;
    case 2: return 68;
    case 3: return 73;
    default: return 70;
    }
}

constexpr int32_t COLOUR_PAD = 45;
constexpr int32_t COLOUR_CANOPY = 43;
constexpr int32_t COLOUR_CANOPY_POST = 52;
constexpr int32_t COLOUR_DOOR_LEFT = 48;
constexpr int32_t COLOUR_DOOR_RIGHT = 49;
constexpr int32_t COLOUR_END_WINDOW = 79;
constexpr int32_t COLOUR_WINDOW = 78;

void window_column(int32_t x, int32_t z)
{
    const CameraVertex p = at({x, 0, z});
    draw_roofed_building_detail(p.x, p.y, p.z);
}

void canopy() { polygon({{-8, 12, -32}, {8, 12, -32}, {8, 12, -40}, {-8, 12, -40}}, COLOUR_CANOPY, 0); }

void canopy_posts()
{
    line_unclipped({-8, 12, -40}, {-8, 0, -40}, COLOUR_CANOPY_POST);
    line_unclipped({8, 12, -40}, {8, 0, -40}, COLOUR_CANOPY_POST);
}

// --- smoke -------------------------------------------------------------------------------------

// The puff frames: for frame k, the coloured pixels are the `count` pixels of lowest score,
// the score being the distance from the centre (stretched to a round cloud) plus a fixed
// roughness that grows as the cloud thins; ties go to the lower pixel index.
constexpr int32_t PUFF_PIXELS[SMOKE_PUFF_FRAME_COUNT] = {691, 606, 419, 270, 262, 128};

constexpr uint32_t puff_hash(uint32_t a)
{
    a ^= a >> 16;
    a *= 0x7feb352dU;
    a ^= a >> 15;
    a *= 0x846ca68bU;
    a ^= a >> 16;
    return a;
}

constexpr std::array<uint8_t, SMOKE_PUFF_FRAME_COUNT * SMOKE_PUFF_FRAME_BYTES> make_puff_frames()
{
    std::array<uint8_t, SMOKE_PUFF_FRAME_COUNT * SMOKE_PUFF_FRAME_BYTES> frames{};
    for (int k = 0; k < SMOKE_PUFF_FRAME_COUNT; ++k) {
        int64_t score[SMOKE_PUFF_FRAME_BYTES] = {};
        const int64_t roughness = 120000 + 90000 * k;
        for (int i = 0; i < SMOKE_PUFF_FRAME_BYTES; ++i) {
            const int64_t x = (2 * (i % SMOKE_PUFF_WIDTH) - (SMOKE_PUFF_WIDTH - 1)) * SMOKE_PUFF_HEIGHT;
            const int64_t y = (2 * (i / SMOKE_PUFF_WIDTH) - (SMOKE_PUFF_HEIGHT - 1)) * SMOKE_PUFF_WIDTH;
            score[i] =
                x * x + y * y + int64_t(puff_hash(uint32_t(i) * 7919U + uint32_t(k) * 104729U) % uint32_t(roughness));
        }
        // The lowest threshold t with at least `count` scores ≤ t.
        const int32_t count = PUFF_PIXELS[k];
        int64_t lo = 0, hi = int64_t(1) << 40;
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            int32_t n = 0;
            for (int i = 0; i < SMOKE_PUFF_FRAME_BYTES; ++i) n += score[i] <= mid;
            if (n >= count) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        int32_t below = 0;
        for (int i = 0; i < SMOKE_PUFF_FRAME_BYTES; ++i) below += score[i] < lo;
        int32_t at_threshold = count - below;
        for (int i = 0; i < SMOKE_PUFF_FRAME_BYTES; ++i) {
            bool set = score[i] < lo;
            if (!set && score[i] == lo && at_threshold > 0) {
                set = true;
                --at_threshold;
            }
            if (set) {
                // Light core, mid-grey body, dark rim.
                const int64_t core = lo / 4, body = (lo * 2) / 3;
                frames[k * SMOKE_PUFF_FRAME_BYTES + i] = score[i] < core ? 59 : (score[i] < body ? 56 : 54);
            }
        }
    }
    return frames;
}

}   // namespace

// Frames 0 .. 5 back to back (986 bytes each).
constexpr std::array<uint8_t, SMOKE_PUFF_FRAME_COUNT* SMOKE_PUFF_FRAME_BYTES> SMOKE_PUFF_FRAMES = make_puff_frames();

const uint8_t* smoke_puff_frame(int frame)
{
    if (frame < 0) frame = 0;
    if (frame >= SMOKE_PUFF_FRAME_COUNT) frame = SMOKE_PUFF_FRAME_COUNT - 1;
    return SMOKE_PUFF_FRAMES.data() + frame * SMOKE_PUFF_FRAME_BYTES;
}

namespace {

void kit_scale_image(const uint8_t* source, uint8_t* dest, int width, int height, int new_width, int new_height)
{
    scale_image(source, dest, width, height, new_width, new_height);
}
void kit_draw_clipped_image(const uint8_t* image, int width, int height) { draw_clipped_image(image, width, height); }

uint8_t smoke_scratch[SMOKE_PUFF_MAX_SIZE * SMOKE_PUFF_MAX_SIZE];

// Frame of a puff from its growth step q.
int puff_frame(int32_t q)
{
    if (q < 683) return 0;
    if (q < 1365) return 1;
    if (q < 2048) return 2;
    if (q < 2731) return 3;
    if (q < 3415) return 4;
    return 5;
}

// One puff rising from the stack top: phase in 0 .. 127, growth per foot of rise in camera
// units (64 for puff A, 16 for puff B).
void draw_smoke_puff(const CameraVertex& origin, int32_t phase, int32_t growth_per_foot)
{
    const int32_t rise = phase / 2;
    const int32_t up = -(392 + rise);   // world y of the puff's centre above the origin
    const int64_t X = origin.x + ((int64_t(view_camera.right_q10[1]) * up) >> 4);
    const int64_t Y = origin.y + ((int64_t(view_camera.down_q10[1]) * up) >> 4);
    const int64_t Z = origin.z + ((int64_t(view_camera.forward_q10[1]) * up) >> 4);
    if (Z <= 64) {
        return;
    }
    const int64_t sx = X * 200 / Z + 160;
    const int64_t sy = Y * 200 / Z + view_centre_row;
    if (sx <= -400 || sx >= 400 || sy <= -400 || sy >= 400) {
        return;
    }
    const int64_t g = growth_per_foot * rise + 1024;
    int64_t size = (X + g) * 200 / Z - X * 200 / Z;
    if (size > SMOKE_PUFF_MAX_SIZE) {
        size = SMOKE_PUFF_MAX_SIZE;
    }
    if (size <= 0) {
        return;   // too small to show
    }
    const int s = static_cast<int>(size);
    smoke_image_calls.scale_image(smoke_puff_frame(puff_frame(growth_per_foot * rise)), smoke_scratch, SMOKE_PUFF_WIDTH,
                                  SMOKE_PUFF_HEIGHT, s, s);
    model_draw_calls.move_to(static_cast<int>(sx) - (s >> 1), static_cast<int>(sy) + (s >> 1));
    smoke_image_calls.draw_clipped_image(smoke_scratch, s, s);
}

// Stack corners by direction, ground radius 32 and top radius 16.
struct PlanePoint {
    int32_t x, z;
};
constexpr PlanePoint STACK_GROUND[8] = {{0, 32},  {23, 23},   {32, 0},  {23, -23},
                                        {0, -32}, {-23, -23}, {-32, 0}, {-23, 23}};
constexpr PlanePoint STACK_TOP[8] = {{0, 16}, {11, 11}, {16, 0}, {11, -11}, {0, -16}, {-11, -11}, {-16, 0}, {-11, 11}};
constexpr int32_t STACK_HEIGHT = 384;
constexpr int32_t STACK_FACE_COLOURS[8] = {53, 54, 53, 52, 53, 54, 53, 52};
constexpr int32_t COLOUR_STACK_CAP = 47;

}   // namespace

SmokeImageCalls smoke_image_calls = {kit_scale_image, kit_draw_clipped_image};

void reset_smoke_image_calls() { smoke_image_calls = SmokeImageCalls{kit_scale_image, kit_draw_clipped_image}; }

void draw_roofed_building_detail(int32_t x, int32_t y, int32_t z)
{
    const CameraVertex base{x, y, z};
    for (const int32_t low : {4, 16, 28}) {
        const int32_t high = low + 8;
        const CameraVertex v[4] = {model_vertex(base, -4, -low, 0), model_vertex(base, 4, -low, 0),
                                   model_vertex(base, 4, -high, 0), model_vertex(base, -4, -high, 0)};
        model_polygon(v, 4, COLOUR_WINDOW, WINDING_MEASURED, 0);
    }
}

void draw_roofed_building(int32_t variant, int32_t x, int32_t y, int32_t z, int32_t dx, int32_t dz)
{
    model_origin = CameraVertex{x, y, z};
    const bool details = z < DETAIL_DEPTH_LIMIT;
    const int32_t long_wall = long_wall_colour(variant);
    const int32_t end_wall = end_wall_colour(variant);

    polygon({{-88, 0, -48}, {88, 0, -48}, {88, 0, 40}, {-88, 0, 40}}, COLOUR_PAD, 0);
    if (dz > 32) {   // the camera south of the south wall
        polygon({{-80, 44, -32}, {80, 44, -32}, {80, 0, -32}, {-80, 0, -32}}, long_wall, 0);
        if (details) {
            for (const int32_t wx : {-60, -20, 20, 60}) window_column(wx, -32);
            polygon({{0, 8, -32}, {0, 0, -32}, {-4, 0, -32}, {-4, 8, -32}}, COLOUR_DOOR_LEFT, 0);
            polygon({{4, 0, -32}, {4, 8, -32}, {0, 8, -32}, {0, 0, -32}}, COLOUR_DOOR_RIGHT, 0);
        }
    }
    // The canopy shows at every distance; seen from under its height it goes behind the posts.
    if (view_camera.y > -12) {
        canopy();
        if (details) canopy_posts();
    } else {
        if (details) canopy_posts();
        canopy();
    }
    if (dz < -32) {   // north of the north wall
        polygon({{80, 0, 32}, {-80, 0, 32}, {-80, 44, 32}, {80, 44, 32}}, long_wall, 0);
        if (details) {
            for (const int32_t wx : {60, 20, -20, -60}) window_column(wx, 32);
        }
    }
    if (dx > 80) {   // west of the west wall
        polygon({{-80, 0, -32}, {-80, 44, -32}, {-80, 44, 32}, {-80, 0, 32}}, end_wall, 0);
        if (details) {
            polygon({{-80, 36, 8}, {-80, 28, 8}, {-80, 28, 16}, {-80, 36, 16}}, COLOUR_END_WINDOW, 0);
            polygon({{-80, 36, -16}, {-80, 28, -16}, {-80, 28, -8}, {-80, 36, -8}}, COLOUR_END_WINDOW, 0);
        }
    }
    if (dx < -80) {   // east of the east wall
        polygon({{80, 44, -32}, {80, 0, -32}, {80, 0, 32}, {80, 44, 32}}, end_wall, 0);
        if (details) {
            polygon({{80, 36, -8}, {80, 28, -8}, {80, 28, -16}, {80, 36, -16}}, COLOUR_END_WINDOW, 0);
            polygon({{80, 36, 16}, {80, 28, 16}, {80, 28, 8}, {80, 36, 8}}, COLOUR_END_WINDOW, 0);
        }
    }
    polygon({{-72, 52, 0}, {72, 52, 0}, {80, 44, 32}, {-80, 44, 32}}, 46, 1);
    polygon({{72, 52, 0}, {-72, 52, 0}, {-80, 44, -32}, {80, 44, -32}}, 47, 1);
    polygon({{-80, 44, -32}, {-72, 52, 0}, {-80, 44, 32}}, 48, 1);
    polygon({{80, 44, 32}, {72, 52, 0}, {80, 44, -32}}, 48, 1);
}

void draw_smokestack(int32_t x, int32_t y, int32_t z)
{
    model_origin = CameraVertex{x, y, z};
    polygon({{-48, 0, -48}, {-48, 0, 48}, {48, 0, 48}, {48, 0, -48}}, COLOUR_PAD, 0);
    CameraVertex ground[8], top[8];
    for (int i = 0; i < 8; ++i) {
        ground[i] = at({STACK_GROUND[i].x, 0, STACK_GROUND[i].z});
        top[i] = at({STACK_TOP[i].x, STACK_HEIGHT, STACK_TOP[i].z});
    }
    for (int i = 0; i < 8; ++i) {
        const int next = (i + 1) & 7;
        const CameraVertex face[4] = {ground[i], top[i], top[next], ground[next]};
        model_polygon(face, 4, STACK_FACE_COLOURS[i], WINDING_MEASURED, 1);
    }
    if (view_camera.y < -STACK_HEIGHT) {
        const CameraVertex west[5] = {top[0], top[7], top[6], top[5], top[4]};
        const CameraVertex east[5] = {top[4], top[3], top[2], top[1], top[0]};
        model_polygon(west, 5, COLOUR_STACK_CAP, WINDING_MEASURED, 0);
        model_polygon(east, 5, COLOUR_STACK_CAP, WINDING_MEASURED, 0);
    }
    if (scenery_detail == 1 || z > DETAIL_DEPTH_LIMIT || z < 64) {
        return;
    }
    const uint32_t ticks = game_ticks;
    draw_smoke_puff(model_origin, static_cast<int32_t>(ticks % 128), 64);          // puff A
    draw_smoke_puff(model_origin, static_cast<int32_t>((ticks + 64) % 128), 16);   // puff B
}
