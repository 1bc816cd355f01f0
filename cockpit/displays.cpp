/*
 * Draws the two digital displays' pages and the panel's weapon label, and keeps the stores
 * selection up to date. Static page frames and the label are drawn on COCKPIT_PAGE only when asked
 * for, by draw_ddi_page_frame and update_stores_selection, and are copied to the draw page with
 * the panel. draw_ddi_pages runs each frame and hands each display's page to its draw routine. The
 * stores frame is redrawn only when stores_page_dirty is set. select_display sets ddi_centre_x and
 * the clip that the page routines draw within.
 */
#include "cockpit/displays.h"

#include <cstdio>
#include <initializer_list>

#include "cockpit/cockpit_view.h"
#include "cockpit/pages.h"
#include "cockpit/target_pages.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "platform/id_table.h"
#include "platform/kit.h"

namespace {

// The weapon label on the panel: its strip in the sprite rows (x 0..50), copied to x 132..182,
// rows 111..115, and the count digits over it: each a column and the power of ten it shows.
constexpr int LABEL_STRIP_MAXX = 50;
constexpr int LABEL_X = 132, LABEL_Y = 115;
struct LabelDigit {
    int x;
    int32_t divisor;
};
// Per weapon type: the sprite row where its label strip starts (rows strip_top..strip_top + 4) and
// up to three count digits.
struct StoresLabel {
    int32_t type;
    int strip_top;
    int digit_count;
    LabelDigit digits[3];
};
// Types missing here, such as none and external fuel, match no entry, so no label is drawn for
// them.
constexpr StoresLabel STORES_LABEL_LAYOUT[10] = {
    {WEAPON_M61_GUN, 24, 3, {{152, 100}, {156, 10}, {160, 1}}},
    {WEAPON_AIM9M, 30, 1, {{160, 1}}},
    {WEAPON_AIM7M, 36, 1, {{160, 1}}},
    {WEAPON_AGM65F, 42, 1, {{164, 1}}},
    {WEAPON_AGM88A, 48, 1, {{164, 1}}},
    {WEAPON_MK82, 54, 2, {{156, 10}, {160, 1}}},
    {WEAPON_MK83, 60, 2, {{156, 10}, {160, 1}}},
    {WEAPON_MK84, 66, 2, {{156, 10}, {160, 1}}},
    {WEAPON_M151_ROCKETS, 72, 2, {{156, 10}, {160, 1}}},
    {WEAPON_MK5_ROCKETS, 78, 2, {{152, 10}, {156, 1}}},
};

// The stores page's weapon line by type, and how many of its characters are drawn.
struct WeaponLine {
    int32_t id;   // the weapon type
    const char* format;
    // The number of glyphs drawn; the formats are padded so draw_small_text draws a fixed 10-glyph
    // field.
    int32_t count;
};
// Indexed directly by weapon type; the static_assert checks that the entries follow id order.
constexpr WeaponLine WEAPON_LINES[] = {
    {WEAPON_NONE, "---", 3},
    {WEAPON_M61_GUN, "M61:%-3d   ", 10},
    {WEAPON_AIM9M, "AIM9M:%-3d ", 10},
    {WEAPON_AGM65F, "AGM65F:%-3d", 10},
    {WEAPON_AGM88A, "AGM88A:%-3d", 10},
    {WEAPON_AIM7M, "AIM7M:%-3d ", 10},
    {WEAPON_MK82, "MK82:%-3d  ", 10},
    {WEAPON_MK83, "MK83:%-3d  ", 10},
    {WEAPON_MK84, "MK84:%-3d  ", 10},
    {WEAPON_M151_ROCKETS, "M151:%-3d  ", 10},
    {WEAPON_MK5_ROCKETS, "MK5:%-3d   ", 10},
    {WEAPON_EXT_FUEL_TANK, "EXT FUEL  ", 10},
};
static_assert(entries_in_id_order(WEAPON_LINES, WEAPON_TYPE_COUNT));

// Where the stores page puts the nine station symbols, relative to the centre column.
constexpr int STATION_SYMBOL_PLACES[9][2] = {{-25, 190}, {-19, 184}, {-13, 178}, {-7, 172}, {-1, 167},
                                             {5, 172},   {11, 178},  {17, 184},  {23, 190}};

int32_t selected_type()
{
    // Out-of-range stations and types both read as WEAPON_NONE, so the result can index tables
    // sized by WEAPON_TYPE_COUNT.
    if (selected_station < 0 || selected_station >= STATION_COUNT) {
        return WEAPON_NONE;
    }
    const int32_t type = station_weapon_type[selected_station];
    return type >= 0 && type < WEAPON_TYPE_COUNT ? type : WEAPON_NONE;
}

int32_t unit_weight(int32_t type) { return type >= 0 && type < WEAPON_TYPE_COUNT ? WEAPON_TYPES[type].unit_weight : 0; }

// The sum of the counts of stations first..9 that carry the selected station's type.
int32_t total_of_selected_type(int first)
{
    const int32_t type = selected_type();
    uint32_t total = 0;
    // A first of 1 leaves station 0 out, as the panel label does; a first of 0 counts it, as the
    // stores page does.
    for (int s = first; s < STATION_COUNT; ++s) {
        if (station_weapon_type[s] == type) {
            total += static_cast<uint32_t>(station_count[s]);
        }
    }
    return static_cast<int32_t>(total);
}

int32_t selected_count()
{
    return selected_station >= 0 && selected_station < STATION_COUNT ? station_count[selected_station] : 0;
}

// The selected weapon's label strip and count on COCKPIT_PAGE.
void draw_weapon_label()
{
    const int32_t type = selected_type();
    for (const StoresLabel& label : STORES_LABEL_LAYOUT) {
        if (label.type != type) {
            continue;
        }
        // The strip is copied with explicit page arguments; COCKPIT_PAGE is then made active for
        // the digits, and back_page is restored afterwards.
        copy_rect_between_pages(0, LABEL_STRIP_MAXX, label.strip_top, label.strip_top + 4, LABEL_X, LABEL_Y,
                                COCKPIT_PAGE, COCKPIT_PAGE);
        set_active_page(COCKPIT_PAGE);
        // The gun shows only the selected station's rounds, while other types sum stations 1..9 of
        // that type. Two MK82 stations holding 6 and 4 show the digits 1 and 0.
        const int32_t n = type == WEAPON_M61_GUN ? selected_count() : total_of_selected_type(1);
        for (int i = 0; i < label.digit_count; ++i) {
            move_to(label.digits[i].x, LABEL_Y);
            draw_image(cockpit_glyph_tables.stores_count_digits[decimal_digit(n, label.digits[i].divisor)], 3, 5);
        }
        set_active_page(back_page);
        return;
    }
}

// A number with a format of one %d into text of at least 32 bytes.
void format_number(char (&text)[32], const char* format, int32_t n) { std::snprintf(text, sizeof text, format, n); }

void draw_stores_page(int32_t cx)
{
    set_color(COLOUR_DISPLAY_DIM);
    // The triangle above the row of station symbols, with its peak at (cx, 163).
    move_to(cx - 24, 187);
    line_to(cx, 163);
    line_to(cx + 24, 187);
    for (int s = 1; s <= 9; ++s) {
        draw_station_symbol(s, cx + STATION_SYMBOL_PLACES[s - 1][0], STATION_SYMBOL_PLACES[s - 1][1]);
    }

    // The attack mode: air-to-air for the missiles, air-to-ground for the ground weapons.
    const int32_t type = selected_type();
    // No attack mode is shown for the gun, external fuel or no weapon.
    if (type != WEAPON_NONE && type != WEAPON_M61_GUN && type != WEAPON_EXT_FUEL_TANK) {
        set_color(COLOUR_DISPLAY_BRIGHT);
        draw_small_text(cx + 16, 158, "A", 1);
        draw_point(cx + 20, 156);
        draw_point(cx + 21, 156);
        draw_small_text(cx + 23, 158, type == WEAPON_AIM9M || type == WEAPON_AIM7M ? "A" : "G", 1);
    }

    char text[32];
    draw_small_text(cx - 23, 200, "CHF", 3);
    draw_small_text(cx - 12, 200, ":", 1);
    // "%2d " gives at least three characters, of which only the first two are drawn.
    format_number(text, "%2d ", chaff_count);
    draw_small_text(cx - 9, 200, text, 2);
    draw_small_text(cx + 3, 200, "FLR", 3);
    draw_small_text(cx + 14, 200, ":", 1);
    format_number(text, "%2d ", flare_count);
    draw_small_text(cx + 17, 200, text, 2);

    // Station 0 is counted here, unlike in the panel label.
    const int32_t n = type == WEAPON_M61_GUN ? selected_count() : total_of_selected_type(0);
    // type comes from selected_type, so it always indexes WEAPON_LINES in range.
    format_number(text, WEAPON_LINES[type].format, n);
    draw_small_text(cx - 25, 158, text, WEAPON_LINES[type].count);
}

void draw_radar_frame(int32_t cx)
{
    set_color(COLOUR_DISPLAY_BRIGHT);
    // Tick marks on the right and left edges, four dim vertical lines, and the radar range at the
    // top right.
    for (int r : {156, 167, 178, 188, 198}) {
        draw_point(cx + 24, r);
    }
    for (int r : {164, 178, 191}) {
        draw_point(cx - 25, r);
        draw_point(cx - 24, r);
    }
    set_color(COLOUR_DISPLAY_DIM);
    for (int x : {cx - 14, cx, cx + 14, cx + 25}) {
        move_to(x, 156);
        line_to(x, 198);
    }
    char text[32];
    format_number(text, "%2d", radar_range_nm);
    draw_small_text(cx + 16, 158, text, 2);
}

void draw_navigation_frame(int32_t cx)
{
    // A single waypoint gets the singular caption and a fixed homebase line; any other count is
    // formatted.
    if (waypoint_count == 1) {
        draw_small_text(cx - 25, 158, " 1 WAYPOINT", 11);
        draw_small_text(cx - 25, 172, "HEADING:", 8);
        draw_small_text(cx - 25, 186, "1: HOMEBASE", 11);
    } else {
        char text[32];
        format_number(text, "%2d WAYPOINTS", waypoint_count);
        draw_small_text(cx - 25, 158, text, 12);
        draw_small_text(cx - 25, 172, "HEADING:", 8);
    }
}

void draw_threat_frame(int32_t cx)
{
    set_color(COLOUR_DISPLAY_BRIGHT);
    move_to(cx, DDI_CENTRE_Y);
    draw_circle(20);
    draw_circle(10);
    move_to(cx, 158);
    line_to(cx, 198);
    move_to(cx - 20, DDI_CENTRE_Y);
    line_to(cx + 20, DDI_CENTRE_Y);
}

// The page a display shows.
int32_t& page_of(int32_t display) { return display == DDI_LEFT ? left_ddi_page : right_ddi_page; }

void draw_page(int32_t display)
{
    switch (page_of(display)) {
    case DDI_PAGE_RADAR: draw_radar_page(display); break;
    case DDI_PAGE_STORES:
        // The stores frame is redrawn only after update_stores_selection has marked it, and the
        // flag is cleared once drawn.
        if (stores_page_dirty != 0) {
            draw_ddi_page_frame(display);
            stores_page_dirty = 0;
        }
        break;
    case DDI_PAGE_THREAT: draw_threat_page(display); break;
    case DDI_PAGE_NAVIGATION: draw_navigation_page(display); break;
    case DDI_PAGE_TARGET: draw_target_info_page(display); break;
    default: break;   // the seeker page comes after both displays
    }
}

}   // namespace

void draw_seeker_crosshair(int32_t cx)
{
    set_color(COLOUR_DISPLAY_BRIGHT);
    // Each arm stops one pixel short, so the centre pixel is left open.
    move_to(cx - 20, DDI_CENTRE_Y);
    line_to(cx - 1, DDI_CENTRE_Y);
    move_to(cx + 1, DDI_CENTRE_Y);
    line_to(cx + 20, DDI_CENTRE_Y);
    move_to(cx, 158);
    line_to(cx, DDI_CENTRE_Y - 1);
    move_to(cx, DDI_CENTRE_Y + 1);
    line_to(cx, 198);
}

int32_t select_display(int32_t display)
{
    // ddi_centre_x stays set for the page routines that follow, and the clip keeps their drawing
    // inside this display.
    ddi_centre_x = display == DDI_LEFT ? DDI_LEFT_CENTRE_X : DDI_RIGHT_CENTRE_X;
    set_clip_rect(ddi_centre_x - DDI_HALF_WIDTH, ddi_centre_x + DDI_HALF_WIDTH, DDI_TOP, DDI_BOTTOM);
    return ddi_centre_x;
}

void draw_small_text(int32_t x, int32_t y, const char* text, int32_t count)
{
    move_to(x, y);
    bool ended = false;
    // Always draws count glyphs at 4-pixel steps. After a '\0' the rest are spaces and text is no
    // longer read, so a short string blanks the tail of the field.
    for (int32_t i = 0; i < count; ++i) {
        ended = ended || text[i] == '\0';
        draw_image(glyph_for(cockpit_font, ended ? ' ' : static_cast<unsigned char>(text[i])), 3, 5);
        move_relative(4, 0);
    }
}

void draw_station_symbol(int32_t station, int32_t x, int32_t y)
{
    // Station 0 has no symbol.
    if (station < 1 || station >= STATION_COUNT) {
        return;
    }
    const int32_t type = station_weapon_type[station];
    // A loaded station shows the selected image whenever its type matches the selected station's,
    // so every station of that type lights together. An empty station is a 7-pixel line, bright if
    // it is the selected station.
    if (type != WEAPON_NONE && station_count[station] != 0) {
        move_to(x, y);
        draw_image(type == selected_type() ? station_selected_image : station_loaded_image, 3, 7);
        return;
    }
    set_color(station == selected_station ? COLOUR_DISPLAY_BRIGHT : COLOUR_DISPLAY_DIM);
    move_to(x + 1, y);
    line_to(x + 1, y - 6);
}

void update_stores_selection()
{
    // Marks the stores page for redraw on every call, whether or not anything changes.
    stores_page_dirty = 1;
    if (selected_station < 0 || selected_station >= STATION_COUNT) {
        selected_station = 0;
    }
    // An empty selection moves to the first station from 1 upward with the same type and rounds
    // left; if no such station exists, the selection stays.
    if (station_count[selected_station] == 0) {
        for (int s = 1; s < STATION_COUNT; ++s) {
            if (station_weapon_type[s] == station_weapon_type[selected_station] && station_count[s] != 0) {
                selected_station = s;
                break;
            }
        }
    }
    weapon_category = WEAPON_TYPES[selected_type()].category;
    uint32_t weight = 0;
    for (int s = 1; s < STATION_COUNT; ++s) {
        // Weight is the sum of count times unit weight over stations 1..9; four rounds of a type
        // with unit weight 500 add 2000.
        weight += static_cast<uint32_t>(station_count[s]) * static_cast<uint32_t>(unit_weight(station_weapon_type[s]));
    }
    stores_weight = static_cast<int32_t>(weight);
    draw_weapon_label();
}

void draw_ddi_page_frame(int32_t display)
{
    set_active_page(COCKPIT_PAGE);
    const int32_t cx = select_display(display);
    // The display is filled with the background first, so each frame routine draws onto a blank
    // page.
    set_color(COLOUR_DISPLAY_BACKGROUND);
    draw_filled_rect(cx - DDI_HALF_WIDTH, cx + DDI_HALF_WIDTH, DDI_TOP, DDI_BOTTOM);
    switch (page_of(display)) {
    case DDI_PAGE_RADAR: draw_radar_frame(cx); break;
    case DDI_PAGE_STORES: draw_stores_page(cx); break;
    case DDI_PAGE_THREAT: draw_threat_frame(cx); break;
    case DDI_PAGE_NAVIGATION: draw_navigation_frame(cx); break;
    case DDI_PAGE_SEEKER: draw_seeker_crosshair(cx); break;
    case DDI_PAGE_TARGET:
        // Switching to the target page draws no frame here; it only restarts the closing-speed
        // average.
        closing_speed_average.index = 0;
        closing_speed_average.full = 0;
        break;
    default: break;
    }
    set_active_page(back_page);
}

void draw_ddi_pages()
{
    draw_page(DDI_LEFT);
    draw_page(DDI_RIGHT);
    if (left_ddi_page == DDI_PAGE_SEEKER) {
        draw_seeker_page(DDI_LEFT);
    }
    if (right_ddi_page == DDI_PAGE_SEEKER) {
        draw_seeker_page(DDI_RIGHT);
    }
}
