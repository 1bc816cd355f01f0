/*
 * Draws the cockpit view each frame in a fixed layering. Panel contents are refreshed on
 * COCKPIT_PAGE, the frame image goes onto the draw page, and the panel rectangles are copied over
 * the frame. The HUD symbols, read-outs, moving map and display contents are then drawn on top.
 * The file also draws the throttle and fuel read-outs from the engine and fuel globals.
 */
#include "cockpit/cockpit_view.h"

#include "cockpit/aiming.h"
#include "cockpit/displays.h"
#include "cockpit/hud.h"
#include "cockpit/lamps.h"
#include "cockpit/moving_map.h"
#include "cockpit/overlays.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "platform/kit.h"
#include "render/camera_state.h"

namespace {

// Where the throttle read-out sits, and the sprites copied into it.
constexpr int THROTTLE_X = 212, THROTTLE_Y = 125;
// Source rectangles on COCKPIT_PAGE itself: the afterburner label, and the sign copied after the
// throttle digits.
constexpr PanelRect AFTERBURNER_LABEL = {108, 123, 0, 4};
constexpr PanelRect THROTTLE_SIGN = {40, 42, 6, 10};
constexpr int FUEL_X = 208, FUEL_Y = 131;

}   // namespace

void draw_panel_digit(int digit, int x, int y)
{
    // digit indexes cockpit_glyph_tables.entries directly, so callers pass 0..9.
    move_to(x, y);
    draw_image(cockpit_glyph_tables.entries[digit], 3, 5);
}

void draw_throttle_display()
{
    set_active_page(COCKPIT_PAGE);
    if (engine_display_dirty != 0) {
        // A change is drawn on two calls, once on each drawing page's frame.
        engine_display_dirty = engine_display_dirty == 2 ? 0 : 2;
        if (afterburner_left != 0) {
            copy_rect_between_pages(AFTERBURNER_LABEL.minx, AFTERBURNER_LABEL.maxx, AFTERBURNER_LABEL.miny,
                                    AFTERBURNER_LABEL.maxy, THROTTLE_X, THROTTLE_Y, COCKPIT_PAGE, COCKPIT_PAGE);
        } else {
            // Hundreds, tens and units go at 4-pixel steps; decimal_digit reduces each mod 10, so
            // 100 shows as 1 0 0.
            draw_panel_digit(decimal_digit(throttle_left, 100), THROTTLE_X, THROTTLE_Y);
            draw_panel_digit(decimal_digit(throttle_left, 10), THROTTLE_X + 4, THROTTLE_Y);
            draw_panel_digit(decimal_digit(throttle_left, 1), THROTTLE_X + 8, THROTTLE_Y);
            copy_rect_between_pages(THROTTLE_SIGN.minx, THROTTLE_SIGN.maxx, THROTTLE_SIGN.miny, THROTTLE_SIGN.maxy,
                                    THROTTLE_X + 12, THROTTLE_Y, COCKPIT_PAGE, COCKPIT_PAGE);
        }
    }
    set_active_page(back_page);
}

void draw_fuel_display()
{
    // A tank_select of 0 reads the internal tank and any other value the external one. Five digits
    // are drawn, so 12345 shows as 1 2 3 4 5, and a value of 100000 or more loses its top digits.
    const int32_t fuel = tank_select == 0 ? internal_fuel : external_fuel;
    static const int32_t DIVISORS[5] = {10000, 1000, 100, 10, 1};
    for (int i = 0; i < 5; ++i) {
        draw_panel_digit(decimal_digit(fuel, DIVISORS[i]), FUEL_X + 4 * i, FUEL_Y);
    }
}

void draw_cockpit_view()
{
    if (cockpit_panel_shown == 0 || view_mode != VIEW_COCKPIT) {
        return;
    }
    // Lamps and labels go onto COCKPIT_PAGE first, so the rectangle copies below carry this
    // frame's state.
    draw_warning_lights();
    apply_overlay(COCKPIT_FRAME_PLANES);
    // The panel wins over the frame image and the 3-D view where they overlap.
    for (const PanelRect& r : PANEL_RECTANGLES) {
        restore_rect_from_hidden(r.minx, r.maxx, r.miny, r.maxy);
    }
    draw_aiming_symbols();
    draw_marker_lamps();
    draw_throttle_display();
    draw_fuel_display();
    draw_hud_flight_data();
    draw_moving_map();
    draw_ddi_pages();
}
