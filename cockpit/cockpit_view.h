// The cockpit view's frame order and its panel instruments that are not lamps: the throttle
// and fuel read-outs.
//
// The cockpit keeps its slowly changing panel contents on COCKPIT_PAGE (video page 2, also the
// graphics kit's hidden page in flight): lamps, labels, counts, throttle digits and display
// frames are drawn there when they change, and every frame the panel rectangles are copied
// from it onto the draw page, under the head-up display, the fuel digits, the moving map and
// the displays' moving contents.
#pragma once

#include <cstdint>

constexpr int32_t COCKPIT_PAGE = 2;

// The whole cockpit of VIEW_COCKPIT with the panel shown, on the draw page (back_page), which
// it leaves active; nothing in any other view or with the panel hidden.
void draw_cockpit_view();

// The stepped outline of the instrument panel, copied from COCKPIT_PAGE every frame in this
// order: inclusive x and y ranges.
struct PanelRect {
    int minx, maxx, miny, maxy;
};
constexpr int PANEL_RECTANGLE_COUNT = 5;
inline constexpr PanelRect PANEL_RECTANGLES[PANEL_RECTANGLE_COUNT] = {
    {82, 238, 105, 119}, {49, 271, 120, 154}, {26, 294, 155, 196}, {58, 108, 197, 200}, {210, 260, 197, 200}};

// The decimal digit (n / divisor) mod 10 of the magnitude of n.
inline int decimal_digit(int64_t n, int64_t divisor)
{
    const int64_t d = (n / divisor) % 10;
    return static_cast<int>(d < 0 ? -d : d);
}

// A panel digit (3 x 5, opaque) with its lower-left corner at (x, y) of the active page.
void draw_panel_digit(int digit, int x, int y);
// The left engine's throttle on COCKPIT_PAGE while engine_display_dirty asks for it.
void draw_throttle_display();
// The selected tank's fuel on the draw page.
void draw_fuel_display();
