/*
 * Loads 3DM polygon models into slots and draws slot 0 as an aircraft. load_3dm_file reads the
 * part and plane counts, then the plane points and draw-order table, then each part's vertices,
 * faces and lines. It checks every count against the bytes left and every index against its array,
 * and stops through fatal_error or fatal_file_error on any failure. load_aircraft_model then sizes
 * the shared scratch arrays to the largest part. draw_3dm_model culls and projects the aircraft's
 * centre and draws a far aircraft as one point. Otherwise it builds one model-to-camera transform,
 * picks a draw-order row from the sides of the model's planes, and draws the parts in that order.
 */
#include "render/polygon_model.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/config.h"
#include "core/fatal_error.h"
#include "platform/dosfile.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "render/camera_math.h"
#include "render/camera_state.h"
#include "render/projection.h"

ModelSlot model_slots[MODEL_SLOT_COUNT];
ModelScratch model_scratch;

namespace {

constexpr const char* READ_FAILURE = "AAAARRRRGGGG! AAAARRRRGGGG!\n";
constexpr const char* TABLE_FAILURE = "10 AAAARRRRGGGG! AAAARRRRGGGG!\n";
// Indexed by the position of the plane value whose read fails, so the message shows which value
// ran out.
constexpr const char* PLANE_VALUE_FAILURE[PLANE_POINT_VALUES] = {
    "1 AAAARRRRGGGG! AAAARRRRGGGG!\n", "2 AAAARRRRGGGG! AAAARRRRGGGG!\n", "3 AAAARRRRGGGG! AAAARRRRGGGG!\n",
    "4 AAAARRRRGGGG! AAAARRRRGGGG!\n", "5 AAAARRRRGGGG! AAAARRRRGGGG!\n", "6 AAAARRRRGGGG! AAAARRRRGGGG!\n",
    "7 AAAARRRRGGGG! AAAARRRRGGGG!\n", "8 AAAARRRRGGGG! AAAARRRRGGGG!\n", "9 AAAARRRRGGGG! AAAARRRRGGGG!\n",
};

constexpr int32_t VIEW_BOX_FEET = 31680;   // 6 miles on every axis
// Detail 3 is kept only while the aircraft is within this many feet of the eye on every axis;
// beyond that it drops to 2.
constexpr int32_t GOURAUD_BOX_FEET = 2048;
constexpr int32_t NEAR_LIMIT = 34815;                   // 34 ft in 1/1,024 ft
constexpr int32_t FAR_LIMIT = 12976128;                 // 12,672 ft in 1/1,024 ft
constexpr int32_t RADIUS = 34816;                       // 34 ft in 1/1,024 ft
constexpr int32_t FAR_RADIUS_TERM = 6800;               // 34 ft × 200
constexpr int32_t CHASE_ORIGIN[3] = {0, 6144, 66560};   // 6 ft below, 65 ft ahead (1/1,024 ft)
constexpr int32_t ALL_SIDE_BITS = 0xFF;

// Saturates instead of wrapping, for transformed points, screen positions and colours.
int32_t clamp32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The open model file with the bytes left in it, so that no count can ask for more than the
// file holds.
struct ModelFile {
    std::FILE* file;
    // Stays 0, or becomes negative, when the file's end cannot be found, so the first read_value
    // then fails.
    int64_t remaining;
};

// Reads one little-endian signed 32-bit value and charges it against remaining. It returns false,
// with remaining untouched, when fewer than four bytes are left or fread comes up short.
bool read_value(ModelFile& f, int32_t* value)
{
    uint8_t b[4];
    if (f.remaining < 4 || std::fread(b, 1, 4, f.file) != 4) {
        return false;
    }
    f.remaining -= 4;
    *value = load_le_s32(b, 0);
    return true;
}

void read_or_fail(ModelFile& f, int32_t* value, const char* message)
{
    if (!read_value(f, value)) {
        fatal_error(message);
    }
}

// A zeroed array. A count of 0 or less still allocates one element, so a part with no faces gets
// non-null face arrays. A failed allocation ends in fail_3dm_allocation.
int32_t* allocate_values(int32_t count)
{
    void* p = std::calloc(static_cast<size_t>(std::max(count, 1)), sizeof(int32_t));
    if (p == nullptr) {
        fail_3dm_allocation();
    }
    return static_cast<int32_t*>(p);
}

// Nulling the pointer lets a slot be released twice, or released when never filled, without a
// double free.
void free_values(int32_t*& p)
{
    std::free(p);
    p = nullptr;
}

// Frees every element of parts, not just the first part_count, so arrays left by a larger earlier
// model are freed too.
void release_slot(ModelSlot& s)
{
    for (ModelPart& part : s.parts) {
        free_values(part.vertex_x);
        free_values(part.vertex_y);
        free_values(part.vertex_z);
        for (int32_t*& a : part.face) free_values(a);
        for (int32_t*& a : part.line) free_values(a);
        part.vertex_count = part.face_count = part.line_count = 0;
    }
    for (int32_t*& a : s.plane_point) free_values(a);
    s.part_count = 0;
    s.plane_count = 0;
    std::memset(s.draw_order, 0, sizeof s.draw_order);
}

void release_scratch()
{
    free_values(model_scratch.face_flags);
    free_values(model_scratch.x);
    free_values(model_scratch.y);
    free_values(model_scratch.z);
    model_scratch.face_capacity = 0;
    model_scratch.vertex_capacity = 0;
}

bool index_within(int32_t index, int32_t count) { return index >= 0 && index < count; }

// Reads the vertex, face and line counts and checks that the whole record fits in the bytes left
// before allocating. It then reads x, y, z per vertex and FACE_FIELD_COUNT or LINE_FIELD_COUNT
// values per face or line.
void read_part(ModelFile& f, ModelPart& part)
{
    int32_t counts[3];
    for (int32_t& c : counts) {
        read_or_fail(f, &c, READ_FAILURE);
        if (c < 0) {
            fatal_error(READ_FAILURE);
        }
    }
    // 12 bytes per vertex. The counts are non-negative and widened to 64 bits, so a huge count is
    // caught here rather than reaching calloc.
    const int64_t bytes =
        int64_t{12} * counts[0] + int64_t{4} * FACE_FIELD_COUNT * counts[1] + int64_t{4} * LINE_FIELD_COUNT * counts[2];
    if (bytes > f.remaining) {
        fatal_error(READ_FAILURE);   // the file ends inside this record
    }
    part.vertex_count = counts[0];
    part.face_count = counts[1];
    part.line_count = counts[2];
    part.vertex_x = allocate_values(part.vertex_count);
    part.vertex_y = allocate_values(part.vertex_count);
    part.vertex_z = allocate_values(part.vertex_count);
    for (int32_t*& a : part.face) a = allocate_values(part.face_count);
    // Line arrays stay null for a part without lines; release_slot and draw_part both handle that.
    if (part.line_count != 0) {
        for (int32_t*& a : part.line) a = allocate_values(part.line_count);
    }
    for (int32_t v = 0; v < part.vertex_count; ++v) {
        read_or_fail(f, &part.vertex_x[v], READ_FAILURE);
        read_or_fail(f, &part.vertex_y[v], READ_FAILURE);
        read_or_fail(f, &part.vertex_z[v], READ_FAILURE);
    }
    for (int32_t i = 0; i < part.face_count; ++i) {
        for (int32_t k = 0; k < FACE_FIELD_COUNT; ++k) read_or_fail(f, &part.face[k][i], READ_FAILURE);
        // Only the vertex fields are range-checked, so draw_part can index the scratch coordinates
        // with them; shading, colours and normals are taken as read.
        for (int32_t k = FACE_VERTEX_A; k <= FACE_VERTEX_C; ++k) {
            if (!index_within(part.face[k][i], part.vertex_count)) fatal_error(READ_FAILURE);
        }
    }
    for (int32_t i = 0; i < part.line_count; ++i) {
        for (int32_t k = 0; k < LINE_FIELD_COUNT; ++k) read_or_fail(f, &part.line[k][i], READ_FAILURE);
        // The owning face is checked because draw_part reads face_flags and that face's normal
        // through it.
        if (!index_within(part.line[LINE_VERTEX_A][i], part.vertex_count) ||
            !index_within(part.line[LINE_VERTEX_B][i], part.vertex_count) ||
            !index_within(part.line[LINE_OWNING_FACE][i], part.face_count)) {
            fatal_error(READ_FAILURE);
        }
    }
}

// --- drawing ---------------------------------------------------------------------------------

// The model-to-camera transform of one draw: camera-space origin (camera units) and the
// combined matrix (Q10) of camera rows and body axes, with the body axes kept for the world
// y of the normals.
struct ModelTransform {
    // In camera units: a 1/1,024 ft offset shifted right by 4.
    int32_t origin[3];
    // Q10: Q14 body axes shifted right by 4, times Q10 camera rows, shifted right by 10.
    int32_t combined[3][3];   // [camera row][body axis]
    int32_t body_y[3];        // world y of the body's right, down and forward axes (Q10)
};

// Rotates a model point through the Q10 matrix and adds the origin, so model units keep the scale
// of camera units. A point 64 units along a body axis that matches the camera's right row lands 64
// units right of the origin.
void transform_point(const ModelTransform& t, int32_t x, int32_t y, int32_t z, int64_t out[3])
{
    for (int i = 0; i < 3; ++i) {
        const int64_t sum =
            int64_t{t.combined[i][0]} * x + int64_t{t.combined[i][1]} * y + int64_t{t.combined[i][2]} * z;
        out[i] = t.origin[i] + (sum >> 10);
    }
}

// World y of a body-axis vector (Q10 normal).
int64_t world_y(const ModelTransform& t, int32_t nx, int32_t ny, int32_t nz)
{
    // Only the world y (down) of a normal is needed for shading; −1,024 means straight up.
    return (int64_t{t.body_y[0]} * nx + int64_t{t.body_y[1]} * ny + int64_t{t.body_y[2]} * nz) >> 10;
}

// base + ((end − base) × (1,024 − n)) >> 11: an upward normal (n = −1,024) gives the end.
int32_t shade_colour(int32_t base, int32_t end, int64_t n)
{
    // With base 32 and end 47: n = −1,024 gives 32 + 15 = 47, n = 0 gives 32 + (15 × 1,024 >> 11)
    // = 39, and n = 1,024 gives 32.
    return clamp32(base + (((int64_t{end} - base) * (1024 - n)) >> 11));
}

// (A × B) · C of three camera-space points: positive when the eye sees their back.
double triple_product(const double a[3], const double b[3], const double c[3])
{
    // Doubles hold the products of three camera coordinates, which for distant points can exceed
    // 64-bit integers.
    const double cx = a[1] * b[2] - a[2] * b[1];
    const double cy = a[2] * b[0] - a[0] * b[2];
    const double cz = a[0] * b[1] - a[1] * b[0];
    return cx * c[0] + cy * c[1] + cz * c[2];
}

// Each of the first MODEL_ORDER_PLANES planes gives one bit: 1 when its three transformed points
// have a positive triple product, and also 1 when the model has no such plane. Plane 0 lands in
// bit 7, plane 1 in bit 6 and so on, and the byte selects the row of draw_order. face_flags is
// borrowed for the bits; draw_part overwrites it afterwards.
int32_t plane_side_row(const ModelSlot& s, const ModelTransform& t)
{
    int32_t* bits = model_scratch.face_flags;
    for (int32_t j = 0; j < MODEL_ORDER_PLANES; ++j) bits[j] = 1;
    for (int32_t j = 0; j < s.plane_count && j < MODEL_ORDER_PLANES; ++j) {
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            int64_t c[3];
            transform_point(t, s.plane_point[3 * k][j], s.plane_point[3 * k + 1][j], s.plane_point[3 * k + 2][j], c);
            for (int i = 0; i < 3; ++i) p[k][i] = static_cast<double>(c[i]);
        }
        bits[j] = triple_product(p[0], p[1], p[2]) > 0 ? 1 : 0;
    }
    int32_t row = 0;
    for (int32_t j = 0; j < MODEL_ORDER_PLANES; ++j) row |= bits[j] << (7 - j);
    return row & ALL_SIDE_BITS;
}

// Transforms every vertex of the part once into the scratch arrays, then draws the faces from
// them. It then draws the lines, which depend on the face flags set in the face loop, so the two
// loops must keep this order.
void draw_part(const ModelPart& part, int32_t index, const ModelTransform& t, int32_t detail, int32_t afterburner)
{
    for (int32_t v = 0; v < part.vertex_count; ++v) {
        int64_t c[3];
        transform_point(t, part.vertex_x[v], part.vertex_y[v], part.vertex_z[v], c);
        model_scratch.x[v] = clamp32(c[0]);
        model_scratch.y[v] = clamp32(c[1]);
        model_scratch.z[v] = clamp32(c[2]);
    }
    // Nozzle parts ignore the file's shading: they are flat below detail 2 and Gouraud otherwise,
    // in the fixed nozzle colours, with afterburner variants when it is lit.
    const bool nozzle = index == MODEL_NOZZLE_LEFT || index == MODEL_NOZZLE_RIGHT;
    int32_t* const* face = part.face;
    for (int32_t i = 0; i < part.face_count; ++i) {
        CameraVertex* tri = camera_vertex_buffer;
        double p[3][3];
        for (int k = 0; k < 3; ++k) {
            const int32_t v = face[FACE_VERTEX_A + k][i];
            tri[k] = CameraVertex{model_scratch.x[v], model_scratch.y[v], model_scratch.z[v]};
            p[k][0] = tri[k].x;
            p[k][1] = tri[k].y;
            p[k][2] = tri[k].z;
        }
        // A back face is flagged so that its lines are skipped below.
        if (triple_product(p[0], p[1], p[2]) > 0) {
            model_scratch.face_flags[i] = 1;
            continue;
        }
        model_scratch.face_flags[i] = 0;

        int32_t style = face[FACE_SHADING][i];
        if (nozzle) {
            style = detail < 2 ? SHADING_FLAT : SHADING_GOURAUD;
        } else if (style == SHADING_GOURAUD && detail < 3) {
            style = SHADING_FLAT;
        }
        const int32_t base = face[FACE_BASE_COLOUR][i];
        const int32_t end = face[FACE_RANGE_END][i];
        int32_t colour = 0;
        if (style != SHADING_GOURAUD) {
            if (nozzle) {
                colour = afterburner ? NOZZLE_AFTERBURNER_FLAT : NOZZLE_COLOUR;
            } else {
                // Detail 1 takes the normal's model-space y unrotated; higher detail rotates the
                // normal into world y.
                const int64_t n =
                    detail == 1 ? int64_t{face[FACE_NORMAL_Y][i]}
                                : world_y(t, face[FACE_NORMAL_X][i], face[FACE_NORMAL_Y][i], face[FACE_NORMAL_Z][i]);
                colour = shade_colour(base, end, n);
            }
        } else {
            if (nozzle) {
                shade_buffer[0] = static_cast<uint8_t>(afterburner ? NOZZLE_AFTERBURNER_CORE : NOZZLE_COLOUR);
                shade_buffer[1] = shade_buffer[2] =
                    static_cast<uint8_t>(afterburner ? NOZZLE_AFTERBURNER_RIM : NOZZLE_COLOUR);
            } else {
                for (int k = 0; k < 3; ++k) {
                    // Each vertex normal takes three consecutive fields, starting at
                    // FACE_NORMAL_A_X.
                    const int32_t f = FACE_NORMAL_A_X + 3 * k;
                    const int64_t n = world_y(t, face[f][i], face[f + 1][i], face[f + 2][i]);
                    shade_buffer[k] = static_cast<uint8_t>(shade_colour(base, end, n));
                }
            }
            vertex_shade_list = shade_buffer;
        }
        polygon_fill_style = style;
        draw_polygon_3d(tri, 3, colour, WINDING_FORCE_NEGATIVE, 0);
    }
    int32_t* const* line = part.line;
    for (int32_t i = 0; i < part.line_count; ++i) {
        // A line belongs to a face and is hidden whenever that face was culled as a back face.
        const int32_t owner = line[LINE_OWNING_FACE][i];
        if (model_scratch.face_flags[owner] != 0) {
            continue;
        }
        // The line is shaded between its own two colours by its owning face's flat normal.
        const int64_t n =
            world_y(t, face[FACE_NORMAL_X][owner], face[FACE_NORMAL_Y][owner], face[FACE_NORMAL_Z][owner]);
        const int32_t colour = shade_colour(line[LINE_COLOUR_FROM][i], line[LINE_COLOUR_TO][i], n);
        CameraVertex* seg = camera_vertex_buffer;
        for (int k = 0; k < 2; ++k) {
            const int32_t v = line[LINE_VERTEX_A + k][i];
            seg[k] = CameraVertex{model_scratch.x[v], model_scratch.y[v], model_scratch.z[v]};
        }
        draw_line_3d(seg, colour, 0);
    }
}

}   // namespace

void fail_3dm_allocation() { fatal_error("Insufficient Memory!  Can't Allocate 3DM\n"); }

// An out-of-range slot is ignored. Otherwise the slot's old arrays are freed before reading, and
// an unopenable file ends in fatal_file_error.
void load_3dm_file(int32_t slot, const char* file_name)
{
    if (slot < 0 || slot >= MODEL_SLOT_COUNT) {
        return;
    }
    ModelSlot& s = model_slots[slot];
    release_slot(s);
    ModelFile f{dos_open(file_name, DOS_READ), 0};
    if (f.file == nullptr) {
        fatal_file_error(file_name, errno);
    }
    if (std::fseek(f.file, 0, SEEK_END) == 0) {
        f.remaining = std::ftell(f.file);
    }
    std::rewind(f.file);

    int32_t part_count = 0, plane_count = 0;
    read_or_fail(f, &part_count, READ_FAILURE);
    read_or_fail(f, &plane_count, READ_FAILURE);
    // part_count is bounded by the parts array; plane_count only needs to be non-negative here,
    // because its upper bound comes from the file size below.
    if (part_count < 0 || part_count > MODEL_MAX_PARTS || plane_count < 0) {
        fatal_error(READ_FAILURE);
    }
    s.part_count = part_count;
    s.plane_count = plane_count;

    if (plane_count != 0) {
        // A plane count beyond what the file holds fails where the reading would run out,
        // before anything is allocated for it.
        const int64_t plane_bytes = int64_t{4} * PLANE_POINT_VALUES;
        // Planes are read value by value, so this finds the first missing value. If two planes are
        // claimed but one plane and 8 more bytes remain, the index is 8 / 4 = 2, the third value's
        // message.
        if (plane_count > f.remaining / plane_bytes) {
            fatal_error(PLANE_VALUE_FAILURE[(f.remaining % plane_bytes) / 4]);
        }
        for (int32_t*& a : s.plane_point) a = allocate_values(plane_count);
        for (int32_t j = 0; j < plane_count; ++j) {
            for (int32_t k = 0; k < PLANE_POINT_VALUES; ++k) {
                read_or_fail(f, &s.plane_point[k][j], PLANE_VALUE_FAILURE[k]);
            }
        }
        // The first part_count entries of every row must name an existing part; the bytes are
        // unsigned, so no lower check is needed.
        for (auto& row : s.draw_order) {
            if (f.remaining < DRAW_ORDER_ROW_BYTES ||
                std::fread(row, 1, DRAW_ORDER_ROW_BYTES, f.file) != static_cast<size_t>(DRAW_ORDER_ROW_BYTES)) {
                fatal_error(TABLE_FAILURE);
            }
            f.remaining -= DRAW_ORDER_ROW_BYTES;
            for (int32_t j = 0; j < part_count; ++j) {
                if (row[j] >= part_count) fatal_error(TABLE_FAILURE);
            }
        }
    } else {
        // Without planes there is no table: the parts are drawn in file order.
        for (auto& row : s.draw_order) {
            // Every row lists the parts in file order, so the row that plane_side_row picks (all
            // its bits 1 here) still works.
            for (int32_t j = 0; j < DRAW_ORDER_ROW_BYTES; ++j) row[j] = static_cast<uint8_t>(j);
        }
    }

    for (int32_t p = 0; p < part_count; ++p) {
        read_part(f, s.parts[p]);
    }
    std::fclose(f.file);
}

// Sizes the shared scratch to the largest part, with at least MODEL_SCRATCH_MIN_FACES face entries
// and one vertex. It must run before drawing: until it does, draw_3dm_model returns early.
void load_aircraft_model(const char* file_name)
{
    load_3dm_file(0, file_name);
    const ModelSlot& s = model_slots[0];
    int32_t faces = MODEL_SCRATCH_MIN_FACES, vertices = 1;
    for (int32_t p = 0; p < s.part_count; ++p) {
        faces = std::max(faces, s.parts[p].face_count);
        vertices = std::max(vertices, s.parts[p].vertex_count);
    }
    release_scratch();
    model_scratch.face_flags = allocate_values(faces);
    model_scratch.face_capacity = faces;
    model_scratch.x = allocate_values(vertices);
    model_scratch.y = allocate_values(vertices);
    model_scratch.z = allocate_values(vertices);
    model_scratch.vertex_capacity = vertices;
}

void draw_3dm_model(int32_t gear_down, int32_t afterburner, int32_t chase_placement, int32_t x, int32_t y, int32_t z,
                    int32_t cos_heading, int32_t sin_heading, int32_t cos_pitch, int32_t sin_pitch, int32_t cos_roll,
                    int32_t sin_roll)
{
    const ViewCamera& c = view_camera;
    int32_t detail = aircraft_detail;
    // The offset from the eye, in feet and in 64 bits; beyond 6 miles on any axis nothing is
    // drawn.
    const int64_t d[3] = {int64_t{x} - c.x, int64_t{y} - c.y, int64_t{z} - c.z};
    for (int64_t v : d) {
        if (v < -VIEW_BOX_FEET || v > VIEW_BOX_FEET) return;
    }
    if (detail == 3) {
        for (int64_t v : d) {
            if (v < -GOURAUD_BOX_FEET || v > GOURAUD_BOX_FEET) detail = 2;
        }
    }
    auto along = [&](const int32_t* row) { return d[0] * row[0] + d[1] * row[1] + d[2] * row[2]; };
    // Feet times Q10 rows gives camera-space coordinates in 1/1,024 ft.
    const int64_t X = along(c.right_q10), Y = along(c.down_q10), Z = along(c.forward_q10);
    // Nothing at or behind 34 ft ahead of the eye is drawn.
    if (Z <= NEAR_LIMIT) {
        return;
    }
    if (X > FAR_LIMIT || X < -FAR_LIMIT || Y > FAR_LIMIT || Y < -FAR_LIMIT || Z > FAR_LIMIT) {
        const int64_t xf = X >> 10, yf = Y >> 10, zf = Z >> 10;
        // Far aircraft are projected in whole feet with focal length 200 and centre column 160,
        // and r is the screen width of 34 ft at that depth. For xf = 13,000 and zf = 1,000, u =
        // 2,760 and r = 2,606 − 2,760 + 160 = 6, so u lies beyond 319 + 6 and no point is drawn.
        const int64_t u = xf * 200 / zf + 160;
        const int64_t v = yf * 200 / zf + view_centre_row;
        const int64_t r = (xf * 200 + FAR_RADIUS_TERM) / zf - u + 160;
        if (u <= 319 + r && u >= -r && v <= view_bottom_row + r && v >= 1 - r) {
            set_color(FAR_AIRCRAFT_COLOUR);
            draw_point(clamp32(u), clamp32(v));
        }
        return;
    }
    const int64_t u = X * 200 / Z + 160;
    const int64_t v = Y * 200 / Z + view_centre_row;
    // The same test at full precision: at 100 ft straight ahead (Z = 102,400), u = 160 and r =
    // 6,963,200 / 102,400 = 68 pixels.
    const int64_t r = (X + RADIUS) * 200 / Z - u + 160;
    if (u > 319 + r || u < -r || v > view_bottom_row + r || v < 1 - r) {
        return;
    }

    const ModelSlot& s = model_slots[0];
    if (s.part_count == 0 || model_scratch.face_flags == nullptr) {
        return;   // no model loaded
    }
    ModelTransform t;
    // Chase placement keeps the aircraft's own rotation but puts it at a fixed offset from the
    // camera instead of its real position.
    const int64_t origin[3] = {chase_placement ? CHASE_ORIGIN[0] : X, chase_placement ? CHASE_ORIGIN[1] : Y,
                               chase_placement ? CHASE_ORIGIN[2] : Z};
    for (int i = 0; i < 3; ++i) t.origin[i] = static_cast<int32_t>(origin[i] >> 4);
    const RotationRows body = rotation_rows(sin_heading, cos_heading, sin_pitch, cos_pitch, sin_roll, cos_roll);
    const int32_t* body_axes[3] = {body.right, body.down, body.forward};
    const int32_t* camera_rows[3] = {c.right_q10, c.down_q10, c.forward_q10};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int64_t sum = 0;
            // combined[i][j] is camera row i applied to body axis j; the body axes are shifted
            // from Q14 to Q10 before the product.
            for (int k = 0; k < 3; ++k) sum += int64_t{body_axes[j][k] >> 4} * camera_rows[i][k];
            t.combined[i][j] = clamp32(sum >> 10);
        }
    }
    // The world y of each body axis, in Q10, for world_y.
    for (int j = 0; j < 3; ++j) t.body_y[j] = body_axes[j][1] >> 4;

    const int32_t row = plane_side_row(s, t);
    for (int32_t j = 0; j < s.part_count; ++j) {
        const int32_t index = s.draw_order[row][j];
        // Gear parts are skipped while the gear is up.
        if (!gear_down && index >= MODEL_GEAR_FIRST && index <= MODEL_GEAR_LAST) {
            continue;
        }
        draw_part(s.parts[index], index, t, detail, afterburner);
    }
    // draw_part leaves polygon_fill_style at the last face's style; it is set back to FILL_SOLID
    // here.
    polygon_fill_style = FILL_SOLID;
}

// After this, nothing is drawn until load_aircraft_model runs again, because draw_3dm_model
// returns on an empty slot or a null scratch.
void reset_polygon_model()
{
    for (ModelSlot& s : model_slots) release_slot(s);
    release_scratch();
}
