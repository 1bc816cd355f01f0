// The F/A-18 polygon model: loaded once at start-up from f-18.3dm and drawn for the player's
// aircraft and the two wingmen.
//
// File layout (every value a little-endian int32, no header):
//   part count P (0 .. 128), plane count N (0 or more);
//   N planes of three points x1, y1, z1, x2, y2, z2, x3, y3, z3;
//   when N is not 0, the draw-order table: 256 rows of 128 bytes, row r listing the parts to
//   draw, back to front, for a viewpoint whose side bits of planes 0 .. 7 form r (plane 0 =
//   bit 7); planes beyond the eighth are kept but do not choose the row;
//   P part records: vertex count V, face count F, line count L, V vertices (x, y, z), F faces
//   of 18 values (vertex A, B, C; face normal x, y, z; vertex normals of A, B, C; shading
//   mode 1 flat, 2 flat screen door, 3 Gouraud; base colour; colour range end) and L lines of
//   5 values (vertex A, vertex B, colour from, colour to, owning face).
// Model units are camera units (1/64 ft) along the body axes x right, y down, z forward;
// normals are unit vectors scaled to 1,024. Parts 14 and 15 are the nozzles, 19 to 21 the
// landing gear.
#pragma once

#include <cstdint>

#include "core/player_state.h"

constexpr int32_t MODEL_SLOT_COUNT = 1;
constexpr int32_t MODEL_MAX_PARTS = 128;
constexpr int32_t MODEL_ORDER_PLANES = 8;   // the planes whose sides choose the draw-order row
constexpr int32_t DRAW_ORDER_ROWS = 256;
constexpr int32_t DRAW_ORDER_ROW_BYTES = 128;
constexpr int32_t PLANE_POINT_VALUES = 9;   // x1, y1, z1, x2, y2, z2, x3, y3, z3
constexpr int32_t MODEL_SCRATCH_MIN_FACES = 8;

// The values of one face, in file order.
enum ModelFaceField : int32_t {
    FACE_VERTEX_A,
    FACE_VERTEX_B,
    FACE_VERTEX_C,
    FACE_NORMAL_X,
    FACE_NORMAL_Y,
    FACE_NORMAL_Z,
    FACE_NORMAL_A_X,
    FACE_NORMAL_A_Y,
    FACE_NORMAL_A_Z,
    FACE_NORMAL_B_X,
    FACE_NORMAL_B_Y,
    FACE_NORMAL_B_Z,
    FACE_NORMAL_C_X,
    FACE_NORMAL_C_Y,
    FACE_NORMAL_C_Z,
    FACE_SHADING,
    FACE_BASE_COLOUR,
    FACE_RANGE_END,
    FACE_FIELD_COUNT
};
// The values of one line, in file order.
enum ModelLineField : int32_t {
    LINE_VERTEX_A,
    LINE_VERTEX_B,
    LINE_COLOUR_FROM,
    LINE_COLOUR_TO,
    LINE_OWNING_FACE,
    LINE_FIELD_COUNT
};

// Shading modes of a face.
constexpr int32_t SHADING_FLAT = 1;
constexpr int32_t SHADING_SCREEN_DOOR = 2;
constexpr int32_t SHADING_GOURAUD = 3;

// Parts with a meaning of their own.
constexpr int32_t MODEL_NOZZLE_LEFT = 14;
constexpr int32_t MODEL_NOZZLE_RIGHT = 15;
constexpr int32_t MODEL_GEAR_FIRST = 19;
constexpr int32_t MODEL_GEAR_LAST = 21;

// Colours of the nozzles: dark, and with the afterburner lit (flat; Gouraud first vertex and
// the other two).
constexpr int32_t NOZZLE_COLOUR = 80;
constexpr int32_t NOZZLE_AFTERBURNER_FLAT = 115;
constexpr int32_t NOZZLE_AFTERBURNER_CORE = 112;
constexpr int32_t NOZZLE_AFTERBURNER_RIM = 110;
// A far aircraft: one point of this colour.
constexpr int32_t FAR_AIRCRAFT_COLOUR = 55;

// One part: its counts and arrays allocated to them (the line arrays only when it has lines).
struct ModelPart {
    int32_t vertex_count;
    int32_t face_count;
    int32_t line_count;
    int32_t* vertex_x;
    int32_t* vertex_y;
    int32_t* vertex_z;
    int32_t* face[FACE_FIELD_COUNT];
    int32_t* line[LINE_FIELD_COUNT];
};

struct ModelSlot {
    int32_t part_count;
    int32_t plane_count;
    ModelPart parts[MODEL_MAX_PARTS];
    int32_t* plane_point[PLANE_POINT_VALUES];   // plane_count entries each
    uint8_t draw_order[DRAW_ORDER_ROWS][DRAW_ORDER_ROW_BYTES];
};
extern ModelSlot model_slots[MODEL_SLOT_COUNT];

// Scratch of the drawer: a flag per face (sized by the largest face count, at least 8; the
// first 8 entries also hold the plane-side bits) and the camera-space vertices (sized by the
// largest vertex count).
struct ModelScratch {
    int32_t* face_flags;
    int32_t face_capacity;
    int32_t* x;
    int32_t* y;
    int32_t* z;
    int32_t vertex_capacity;
};
extern ModelScratch model_scratch;

// Loads the model into slot 0 and sizes the scratch. Every file or memory failure is fatal.
void load_aircraft_model(const char* file_name);
// Reads a whole .3dm file into a slot. A missing or write-protected file, a short read or a
// count or index outside its record is fatal.
void load_3dm_file(int32_t slot, const char* file_name);
[[noreturn]] void fail_3dm_allocation();

// Draws slot 0 at world position (x, y, z) ft with the six Q14 attitude terms. gear_down shows
// the gear parts; afterburner lights the nozzles; chase_placement draws the model at the fixed
// place 6 ft below and 65 ft ahead of the eye.
void draw_3dm_model(int32_t gear_down, int32_t afterburner, int32_t chase_placement, int32_t x, int32_t y, int32_t z,
                    int32_t cos_heading, int32_t sin_heading, int32_t cos_pitch, int32_t sin_pitch, int32_t cos_roll,
                    int32_t sin_roll);

// Frees the slot and the scratch: back to the state at load, nothing loaded (tests).
void reset_polygon_model();
