/*
 * Draws the moving map on the draw page, one 3 x 3 pixel glyph per world cell in a 17 x 17 cell
 * square around the camera's cell, shifted by the pan. draw_moving_map runs each frame and
 * compares the camera's cell and the rounded marker offsets with what it last drew. A change of
 * cell repaints everything and copies it to the other drawing page. A change of markers only
 * restores a markerless copy of the map from the hidden buffer and draws the markers over it. The
 * glyph table is built at compile time from the cell codes.
 */
#include "cockpit/moving_map.h"

#include <array>

#include "cockpit/cockpit_view.h"
#include "core/angles.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/world_map.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/world_cells.h"

// The camera_cell_offset the map was last drawn for; a different value forces a full redraw.
int32_t moving_map_last_cell;
MapMarkerCache map_marker_cache;

namespace {

constexpr int MAP_CELL_PIXELS = 3;
// 17 x 17 cells of 3 pixels each span 51 x 51 pixels. The clip rectangle cuts off the rows that
// fall outside the map's 40-pixel height.
constexpr int MAP_REACH = 8;                                         // cells drawn to each side of the centre
constexpr int32_t MAP_FIRST_OFFSET = 256, MAP_LAST_OFFSET = 64768;   // code bytes of the map
// The frame in the sprite rows of COCKPIT_PAGE, and where it lands.
constexpr int FRAME_MINX = 240, FRAME_MAXX = 284, FRAME_MINY = 0, FRAME_MAXY = 34;
constexpr int FRAME_X = 136, FRAME_Y = 239;
// The part of the map the markers can reach.
constexpr int MARKER_MINX = 142, MARKER_MAXX = 176, MARKER_MINY = 210, MARKER_MAXY = 239;

// A pattern from three rows of 'X' and '.'.
constexpr uint16_t rows(const char* top, const char* middle, const char* bottom)
{
    // Bit 3 * i + c is set for row i (top first) and column c (left first). For example,
    // rows("..X", "...", "...") sets only bit 2, and rows("...", ".X.", "...") sets only bit 4.
    uint16_t mask = 0;
    const char* r[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (r[i][c] == 'X') {
                mask = static_cast<uint16_t>(mask | 1u << (3 * i + c));
            }
        }
    }
    return mask;
}

// The patterns of the ground cells, from bits of the code: bit 0 three corners and the
// centre, bit 1 the lower right corner, bit 2 the left corners, the centre and the lower
// right, bit 3 the upper right corner.
constexpr uint16_t ground_glyph(int code)
{
    uint16_t mask = 0;
    // Only bits 0 to 3 are tested, so codes 16 to 31 get the same patterns as codes 0 to 15, and
    // code 0 gets an empty one.
    if (code & 1) mask |= rows("X.X", ".X.", "X..");
    if (code & 2) mask |= rows("...", "...", "..X");
    if (code & 4) mask |= rows("X..", ".X.", "X.X");
    if (code & 8) mask |= rows("..X", "...", "...");
    return mask;
}

constexpr std::array<uint16_t, 256> make_glyphs()
{
    // Codes with no entry below stay 0 and draw nothing.
    std::array<uint16_t, 256> g{};
    for (int code = 0; code < 32; ++code) {
        g[code] = ground_glyph(code);
    }
    g[' '] = rows("XXX", "XX.", "X..");
    g['!'] = rows("...", "..X", ".XX");
    g['"'] = rows("X..", "XX.", "XXX");
    g['#'] = rows(".XX", "..X", "...");
    // Chained assignments give several codes the same pattern.
    g['$'] = g['M'] = rows("XXX", "XXX", "XXX");
    g['.'] = g['A'] = rows("X..", ".X.", "..X");
    g['/'] = g['B'] = rows("..X", ".X.", "X..");
    g['0'] = g['C'] = g['W'] = rows(".X.", ".X.", ".X.");
    g['1'] = g['D'] = g['X'] = rows("...", "XXX", "...");
    g['2'] = g['?'] = g['@'] = rows(".X.", "XXX", ".X.");
    g['3'] = rows("...", "XXX", ".X.");
    g['4'] = g['E'] = rows("X..", ".X.", ".X.");
    g['5'] = g['F'] = rows("..X", ".X.", ".X.");
    g['6'] = rows(".X.", ".XX", ".X.");
    g['7'] = g['G'] = rows("X..", ".XX", "...");
    g['8'] = g['H'] = rows("...", ".XX", "X..");
    g['9'] = rows(".X.", "XXX", "...");
    g[':'] = g['I'] = rows(".X.", ".X.", "..X");
    g[';'] = g['J'] = rows(".X.", ".X.", "X..");
    g['<'] = rows(".X.", "XX.", ".X.");
    g['='] = g['K'] = rows("..X", "XX.", "...");
    g['>'] = g['L'] = rows("...", "XX.", "..X");
    return g;
}
constexpr std::array<uint16_t, 256> MOVING_MAP_GLYPHS = make_glyphs();

void draw_cell_glyph(uint16_t mask, int cx, int cy)
{
    // Bit b lands at column b % 3 - 1 and row b / 3 - 1 from (cx, cy), so bit 4 is the centre
    // pixel and bit 0 is the upper-left one.
    for (int bit = 0; bit < 9; ++bit) {
        if (mask & (1u << bit)) {
            draw_point(cx + bit % 3 - 1, cy + bit / 3 - 1);
        }
    }
}

void draw_markers()
{
    const MapMarkerCache& m = map_marker_cache;
    // The heading line runs from one offset out to twice that offset. With the heading north (sine
    // 0, cosine 16384), hx = 0 and hy = -7, so the line goes from 7 to 14 pixels above the centre.
    move_to(MAP_CENTRE_X + m.hx, MAP_CENTRE_Y + m.hy);
    line_relative(m.hx, m.hy);
    move_to(MAP_CENTRE_X + m.wx, MAP_CENTRE_Y + m.wy);
    draw_circle(1);
}

void redraw_whole_map()
{
    // Clearing both flags here means a full redraw also covers any pending marker update.
    moving_map_redraw = 0;
    map_markers_redraw = 0;
    set_clip_rect(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY);
    set_color(COLOUR_DISPLAY_BACKGROUND);
    draw_filled_rect(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY);

    set_color(COLOUR_DISPLAY_DIM);
    // Each cell takes 2 bytes of the map and each row takes 510 bytes, so dc adds 2 bytes and dr
    // adds 510 bytes.
    const int32_t base = camera_cell_offset + 2 * moving_map_pan_x + 510 * moving_map_pan_z;
    const int32_t column = view_camera.x / MAP_CELL_FEET + moving_map_pan_x;
    for (int dr = -MAP_REACH; dr <= MAP_REACH; ++dr) {
        for (int dc = -MAP_REACH; dc <= MAP_REACH; ++dc) {
            const int64_t offset = int64_t(base) + 2 * dc + 510 * dr;
            // The column test keeps cells past the left or right edge from reading into the
            // neighbouring row. The offset test does the same for the top and bottom.
            if (column + dc < 0 || column + dc >= MAP_CELLS || offset < MAP_FIRST_OFFSET || offset > MAP_LAST_OFFSET) {
                continue;   // beyond the world's edge the map stays plain background
            }
            draw_cell_glyph(MOVING_MAP_GLYPHS[world_map[offset]], MAP_CENTRE_X + MAP_CELL_PIXELS * dc,
                            MAP_CENTRE_Y + MAP_CELL_PIXELS * dr);
        }
    }

    set_color(COLOUR_HUD);
    copy_rect_transparent(FRAME_MINX, FRAME_MAXX, FRAME_MINY, FRAME_MAXY, FRAME_X, FRAME_Y, COCKPIT_PAGE, back_page);
    move_to(MAP_CENTRE_X, MAP_CENTRE_Y);
    draw_circle(4);
    // The map is saved before the markers are drawn, so redraw_markers can erase old markers by
    // restoring this copy.
    save_rect_to_hidden(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY);
    draw_markers();
    // Both drawing pages now hold the same map, so neither needs repainting until the next change.
    copy_rect_between_pages(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY, MAP_MINX, MAP_MAXY, back_page, 1 - back_page);
}

void redraw_markers()
{
    set_color(COLOUR_HUD);
    set_clip_rect(MAP_MINX, MAP_MAXX, MAP_MINY, MAP_MAXY);
    map_markers_redraw = 0;
    // Restoring only the markers' reach is enough because the heading line (at most 14 pixels
    // long) and the waypoint dot (15 pixels out) stay inside it.
    restore_rect_from_hidden(MARKER_MINX, MARKER_MAXX, MARKER_MINY, MARKER_MAXY);
    draw_markers();
    copy_rect_between_pages(MARKER_MINX, MARKER_MAXX, MARKER_MINY, MARKER_MAXY, MARKER_MINX, MARKER_MAXY, back_page,
                            1 - back_page);
}

}   // namespace

void reset_moving_map_state()
{
    moving_map_last_cell = 0;
    map_marker_cache = MapMarkerCache{};
}

uint16_t moving_map_glyph(uint8_t code) { return MOVING_MAP_GLYPHS[code]; }

void draw_moving_map()
{
    // Offsets are rounded to whole pixels with >> 14, so a heading change too small to move a
    // pixel leaves the cache equal and triggers no redraw.
    const MapMarkerCache now{(7 * view_camera.sin_heading) >> 14, (-7 * view_camera.cos_heading) >> 14,
                             (15 * sine_of(waypoint_bearing)) >> 14, (-15 * cosine_of(waypoint_bearing)) >> 14};
    MapMarkerCache& m = map_marker_cache;
    if (now.hx != m.hx || now.hy != m.hy || now.wx != m.wx || now.wy != m.wy) {
        map_markers_redraw = 1;
        m = now;
    }
    // A full redraw is needed only when the camera enters another cell, because the cells around
    // it are then different.
    if (camera_cell_offset != moving_map_last_cell) {
        moving_map_last_cell = camera_cell_offset;
        moving_map_redraw = 1;
    }
    if (moving_map_redraw != 0) {
        redraw_whole_map();
    } else if (map_markers_redraw != 0) {
        redraw_markers();
    }
}
