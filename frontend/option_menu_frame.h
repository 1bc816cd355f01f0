// The frame shared by the in-flight menu and the option menus.
//
// The in-flight menu and the three option menus share one frame: while one is open the game
// clock stands still, the page on show and page 2 (the cockpit picture in flight) are kept
// in memory, the menu's picture is shown on page 2 and its rectangle copied onto page 0; on
// closing the pages come back, the clock is put back and the next frame counts one tick.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/menu_screens.h"

constexpr int CHECK_BOX_ON_COLOUR = 252;
constexpr int CHECK_BOX_OFF_COLOUR = 249;

constexpr int PAGE_PIXELS = 320 * 240;

struct OptionMenuFrame {
    const char* picture;
    int32_t right, bottom;   // the menu rectangle: x 0..right, y 0..bottom
    uint32_t saved_game_ticks;
    int32_t was_shaking;
    uint8_t shown_page[PAGE_PIXELS];   // the page on show when the menu opened
    uint8_t page_2[PAGE_PIXELS];
};

// Opening up to the picture: the clock kept, looping sounds and the shake stopped, the palette
// without blackout, the shown page (copied onto the other flight page first for an option
// menu) and page 2 kept, the picture shown on page 2, which is left active for the menu's
// values.
void begin_option_menu_frame(OptionMenuFrame& frame, bool option_menu);
// The rest of the opening: the menu rectangle copied onto page 0, which is shown and drawn on,
// and the mouse cursor back.
void show_option_menu_frame(const OptionMenuFrame& frame);
// Puts everything back, once no key is down.
void close_option_menu_frame(const OptionMenuFrame& frame);

// The end of an action that keeps the menu open: the wait for the release of the button's key
// and the select sound.
void finish_menu_action(const MenuButton& button);
// The end of an option menu at its OK or Cancel button: the wait for the release of the key
// of the one used and the select sound. True when either was used and the menu closes; a menu
// stores its working copies on OK before this.
bool menu_closed_by_ok_or_cancel(const MenuButton& ok, int32_t ok_fired, const MenuButton& cancel,
                                 int32_t cancel_fired);

// A check box: the inner square of its button in the on or off colour.
void draw_check_box(const MenuButton& button, int32_t on);
// A value box filled with the menu background and the menu text strip (0..40) at the strip's
// lower-left corner; nothing at all for a strip of -1.
void draw_value_strip(int minx, int maxx, int miny, int maxy, int strip_x, int strip_y, int strip);
// The menu text strip (80, 60 + 10k) showing a volume v with k = v / 25, -1 for a value off
// the strips' table.
int volume_strip(int32_t volume);

// a + b as 32-bit arithmetic does it, wrapping round: a setting edited into config.dat may lie
// anywhere in the int32 range, and the menus' steps only add to it.
inline int32_t add_wrapping(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
