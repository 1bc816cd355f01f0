// Road and river cells. Roads are 64 ft bands built from twelve pieces, each followed by the
// vehicles that drive along it on the shared traffic cycle; rivers are built from eight arms
// and three kinds of centre link in the water colour. Offsets are feet from the cell centre
// at sea level (x east, z north); both cells end with the cell's tree group.
#include "world/roads_rivers.h"

#include <cstdint>

#include "render/camera_state.h"
#include "render/projection.h"
#include "render/world_cells.h"
#include "world/model_helpers.h"
#include "world/road_vehicle.h"
#include "world/water_field_tree.h"

namespace {

constexpr int32_t COLOUR_ROAD = 50;
constexpr int32_t COLOUR_RIVER = 63;
constexpr int32_t NEG = WINDING_FORCE_NEGATIVE;
constexpr int32_t POS = WINDING_FORCE_POSITIVE;

struct PlanePoint {
    int32_t x, z;
};

// A vehicle's place along its lane as a function of the forward traffic offset F:
// x = fx·F + x0, z = fz·F + z0.
struct Lane {
    int32_t heading;
    int32_t fx, x0, fz, z0;
};

constexpr int32_t FIRST_ROAD_CODE = 46;
constexpr uint32_t code_bit(int code) { return 1u << (code - FIRST_ROAD_CODE); }

// Full-length pieces carry both vehicles, first then second. Arms carry one: inbound while
// F ≤ 0 (first), outbound while F > 0 (second).
struct RoadPiece {
    uint32_t codes;
    bool arm;
    int32_t winding;
    PlanePoint corners[4];
    Lane first, second;
};

// Lanes: 16 ft right of the centre line on straight pieces, 11 ft along each axis on diagonals.
constexpr Lane NORTHBOUND{0, 0, 16, 1, 0};
constexpr Lane SOUTHBOUND{32768, 0, -16, -1, 0};
constexpr Lane EASTBOUND{16384, 1, 0, 0, -16};
constexpr Lane WESTBOUND{49152, -1, 0, 0, 16};
constexpr Lane SOUTH_EAST_BOUND{24576, 1, -11, -1, -11};
constexpr Lane NORTH_WEST_BOUND{57344, -1, 11, 1, 11};
constexpr Lane NORTH_EAST_BOUND{8192, 1, 11, 1, -11};
constexpr Lane SOUTH_WEST_BOUND{40960, -1, -11, -1, 11};

constexpr RoadPiece ROAD_PIECES[12] = {
    // NW–SE diagonal '.'
    {code_bit('.'),
     false,
     NEG,
     {{-4064, 4128}, {-4128, 4064}, {4064, -4128}, {4128, -4064}},
     SOUTH_EAST_BOUND,
     NORTH_WEST_BOUND},
    // SW–NE diagonal '/'
    {code_bit('/'),
     false,
     NEG,
     {{4128, 4064}, {4064, 4128}, {-4128, -4064}, {-4064, -4128}},
     NORTH_EAST_BOUND,
     SOUTH_WEST_BOUND},
    // north–south road
    {code_bit('0') | code_bit('2') | code_bit('6') | code_bit('<'),
     false,
     NEG,
     {{32, 4096}, {-32, 4096}, {-32, -4096}, {32, -4096}},
     NORTHBOUND,
     SOUTHBOUND},
    // east–west road
    {code_bit('1') | code_bit('2') | code_bit('3') | code_bit('9'),
     false,
     NEG,
     {{4096, -32}, {4096, 32}, {-4096, 32}, {-4096, -32}},
     EASTBOUND,
     WESTBOUND},
    // south arm
    {code_bit('3') | code_bit('4') | code_bit('5'),
     true,
     NEG,
     {{-32, -4096}, {32, -4096}, {32, 32}, {-32, 32}},
     NORTHBOUND,
     SOUTHBOUND},
    // east arm
    {code_bit('6') | code_bit('7') | code_bit('8'),
     true,
     NEG,
     {{-32, 32}, {-32, -32}, {4096, -32}, {4096, 32}},
     WESTBOUND,
     EASTBOUND},
    // north arm
    {code_bit('9') | code_bit(':') | code_bit(';'),
     true,
     NEG,
     {{32, 4096}, {-32, 4096}, {-32, -32}, {32, -32}},
     SOUTHBOUND,
     NORTHBOUND},
    // west arm
    {code_bit('<') | code_bit('=') | code_bit('>'),
     true,
     NEG,
     {{-4096, 32}, {-4096, -32}, {32, -32}, {32, 32}},
     EASTBOUND,
     WESTBOUND},
    // NW diagonal arm
    {code_bit('4') | code_bit('7'),
     true,
     NEG,
     {{-4064, 4128}, {-4128, 4064}, {-32, -32}, {32, 32}},
     SOUTH_EAST_BOUND,
     NORTH_WEST_BOUND},
    // NE diagonal arm
    {code_bit('5') | code_bit('='),
     true,
     POS,
     {{4064, 4128}, {4128, 4064}, {32, -32}, {-32, 32}},
     SOUTH_WEST_BOUND,
     NORTH_EAST_BOUND},
    // SE diagonal arm
    {code_bit(':') | code_bit('>'),
     true,
     POS,
     {{4128, -4064}, {4064, -4128}, {-32, -32}, {32, 32}},
     NORTH_WEST_BOUND,
     SOUTH_EAST_BOUND},
    // SW diagonal arm
    {code_bit('8') | code_bit(';'),
     true,
     NEG,
     {{-4128, -4064}, {-4064, -4128}, {32, -32}, {-32, 32}},
     NORTH_EAST_BOUND,
     SOUTH_WEST_BOUND},
};

void draw_flat_quad(const PlanePoint* corners, int32_t colour, int32_t winding)
{
    const CameraVertex origin = cell_origin_vertex();
    for (int i = 0; i < 4; ++i) {
        camera_vertex_buffer[i] = model_vertex(origin, corners[i].x, 0, corners[i].z);
    }
    model_polygon(camera_vertex_buffer, 4, colour, winding, 0);
}

void draw_lane_vehicle(const Lane& lane, int32_t forward)
{
    const CellDrawContext& c = cell_draw_context;
    const int32_t x = lane.fx * forward + lane.x0;
    const int32_t z = lane.fz * forward + lane.z0;
    model_draw_calls.vehicle(lane.heading, c.offset_x + x, -view_camera.y, c.offset_z + z);
}

// River arms and links. Corner arms have a second quad reaching 1,024 ft past the corner.
constexpr int32_t FIRST_RIVER_CODE = 'A';
constexpr uint32_t river_bit(char code) { return 1u << (code - FIRST_RIVER_CODE); }

struct RiverQuad {
    int32_t winding;
    PlanePoint corners[4];
};
struct RiverPiece {
    uint32_t codes;
    int quads;
    RiverQuad quad[2];
};

constexpr RiverPiece RIVER_PIECES[14] = {
    // NE corner arm, from the east mouth
    {river_bit('B') | river_bit('F') | river_bit('K'),
     2,
     {{POS, {{1536, 0}, {1536, 1024}, {3072, 4096}, {4096, 3072}}},
      {NEG, {{3072, 4096}, {4096, 3072}, {5120, 4096}, {4096, 5120}}}}},
    // east arm
    {river_bit('D') | river_bit('G') | river_bit('H'),
     1,
     {{POS, {{1536, 0}, {1536, 1024}, {4096, 1024}, {4096, -1024}}}}},
    // NW corner arm, from the north mouth
    {river_bit('A') | river_bit('E') | river_bit('G'),
     2,
     {{POS, {{0, 1536}, {-1024, 1536}, {-4096, 3072}, {-3072, 4096}}},
      {NEG, {{-4096, 3072}, {-3072, 4096}, {-4096, 5120}, {-5120, 4096}}}}},
    // north arm
    {river_bit('C') | river_bit('I') | river_bit('J'),
     1,
     {{POS, {{0, 1536}, {-1024, 1536}, {-1024, 4096}, {1024, 4096}}}}},
    // SW corner arm, from the west mouth
    {river_bit('B') | river_bit('H') | river_bit('J'),
     2,
     {{POS, {{-1536, 0}, {-1536, -1024}, {-3072, -4096}, {-4096, -3072}}},
      {NEG, {{-3072, -4096}, {-4096, -3072}, {-5120, -4096}, {-4096, -5120}}}}},
    // west arm
    {river_bit('D') | river_bit('K') | river_bit('L'),
     1,
     {{POS, {{-1536, 0}, {-1536, -1024}, {-4096, -1024}, {-4096, 1024}}}}},
    // SE corner arm, from the south mouth
    {river_bit('A') | river_bit('I') | river_bit('L'),
     2,
     {{POS, {{0, -1536}, {1024, -1536}, {4096, -3072}, {3072, -4096}}},
      {NEG, {{4096, -3072}, {3072, -4096}, {4096, -5120}, {5120, -4096}}}}},
    // south arm
    {river_bit('C') | river_bit('E') | river_bit('F'),
     1,
     {{POS, {{0, -1536}, {1024, -1536}, {1024, -4096}, {-1024, -4096}}}}},
    // north–south link
    {river_bit('A') | river_bit('C') | river_bit('E') | river_bit('I'),
     1,
     {{NEG, {{0, 1536}, {-1024, 1536}, {0, -1536}, {1024, -1536}}}}},
    // east–west link
    {river_bit('B') | river_bit('D') | river_bit('H') | river_bit('K'),
     1,
     {{NEG, {{1536, 0}, {1536, 1024}, {-1536, 0}, {-1536, -1024}}}}},
    // bend links
    {river_bit('F'), 1, {{NEG, {{1536, 0}, {1536, 1024}, {0, -1536}, {1024, -1536}}}}},
    {river_bit('G'), 1, {{NEG, {{1536, 0}, {1536, 1024}, {0, 1536}, {-1024, 1536}}}}},
    {river_bit('J'), 1, {{NEG, {{-1536, 0}, {-1536, -1024}, {0, 1536}, {-1024, 1536}}}}},
    {river_bit('L'), 1, {{NEG, {{-1536, 0}, {-1536, -1024}, {0, -1536}, {1024, -1536}}}}},
};

}   // namespace

void draw_road_cell(int32_t code)
{
    update_traffic_offsets();
    if (code >= FIRST_ROAD_CODE && code <= '>') {
        const uint32_t bit = code_bit(code);
        const int32_t forward = traffic_offsets.forward;
        for (const RoadPiece& piece : ROAD_PIECES) {
            if ((piece.codes & bit) == 0) {
                continue;
            }
            draw_flat_quad(piece.corners, COLOUR_ROAD, piece.winding);
            if (!piece.arm) {
                draw_lane_vehicle(piece.first, forward);
                draw_lane_vehicle(piece.second, forward);
            } else {
                draw_lane_vehicle(forward <= 0 ? piece.first : piece.second, forward);
            }
        }
    }
    draw_cell_tree(cell_draw_context.tree_variant);
}

void draw_river_cell(int32_t code)
{
    if (code >= FIRST_RIVER_CODE && code <= 'L') {
        const uint32_t bit = river_bit(static_cast<char>(code));
        for (const RiverPiece& piece : RIVER_PIECES) {
            if ((piece.codes & bit) == 0) {
                continue;
            }
            for (int q = 0; q < piece.quads; ++q) {
                draw_flat_quad(piece.quad[q].corners, COLOUR_RIVER, piece.quad[q].winding);
            }
        }
    }
    draw_cell_tree(cell_draw_context.tree_variant);
}
