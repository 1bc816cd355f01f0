// The frame shared by the in-flight menu and the option menus, and the buttons, check boxes and
// value strips drawn in them.
#include "frontend/option_menu_frame.h"

#include "cockpit/displays.h"
#include "core/config.h"
#include "core/control_tick.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "frontend/menu_screens.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/palette_effects.h"
#include "render/rasteriser.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

namespace {

// The whole active page as an image (bottom row first), and back.
void keep_page(uint8_t* image)
{
    // Anchored at row 239, the bottom-left corner, so the 320 by 240 read covers the whole active
    // page; put_page_back uses the same corner, so the image lands exactly where it was read.
    move_to(0, 239);
    read_image(image, 320, 240);
}

void put_page_back(const uint8_t* image)
{
    move_to(0, 239);
    draw_image(image, 320, 240);
}

}   // namespace

void begin_option_menu_frame(OptionMenuFrame& frame, bool option_menu)
{
    // The menu always waits for the retrace; close_option_menu_frame puts back the player's
    // wait_for_retrace setting.
    set_retrace_wait(1);
    stop_looping_slots();
    // close_option_menu_frame writes this back into game_ticks and last_frame_tick, so the clock
    // stands still while the menu is open.
    frame.saved_game_ticks = game_ticks.load();
    // Remembered so that closing turns the shake back on; pan_display(0, 0) recentres the display
    // while the shake is off.
    frame.was_shaking = screen_shake != 0 ? 1 : 0;
    if (frame.was_shaking != 0) {
        screen_shake = 0;
        pan_display(0, 0);
    }
    // No blackout or red-out while the menu shows.
    blackout_level = 0;
    view_camera.y = player_y;
    // The sky palette is rebuilt after blackout_level is cleared, so the menu is drawn in undimmed
    // colours.
    update_sky_palette();

    set_clip_rect(0, 319, 0, 239);
    const int shown = get_visual_page();
    set_active_page(shown);
    // Only pages 0 and 1 are flight pages; copying the shown one onto the other gives both the
    // same picture. A shown page of 2 or more is kept without a copy.
    if (option_menu && shown <= 1) {
        copy_page(shown, 1 - shown);
    }
    // The shown page is kept while it is active, before page 2 is made active and kept in turn.
    keep_page(frame.shown_page);
    set_active_page(2);
    keep_page(frame.page_2);
    show_menu_picture_file(frame.picture, 1);
}

void show_option_menu_frame(const OptionMenuFrame& frame)
{
    // Copies the page opposite back_page onto it (for example, with back_page 1, page 0 onto page
    // 1), then counts page 0 as the back page.
    copy_page(1 - back_page, back_page);
    back_page = 0;
    // The menu rectangle drawn on page 2, from x 0 to right and y 0 to bottom (0..182 by 0..199
    // for the training menu), is copied onto page 0.
    copy_rect_between_pages(0, frame.right, 0, frame.bottom, 0, frame.bottom, 2, 0);
    set_draw_page(0);
    set_active_page(0);
    set_visual_page(0);
    resume_menu_screen();
}

void close_option_menu_frame(const OptionMenuFrame& frame)
{
    // Waits for the key that closed the menu to be released first, so the flight loop does not see
    // it.
    wait_for_keys_released();
    show_mouse_cursor(0);
    // Page 2 is restored, then the saved shown page goes onto page 1, which is made visible
    // whichever page was on show at opening.
    set_active_page(2);
    put_page_back(frame.page_2);
    set_active_page(1);
    put_page_back(frame.shown_page);
    set_visual_page(1);
    back_page = 0;
    set_active_page(0);
    set_draw_page(0);
    // Page 0 gets the same image, so both flight pages match again.
    copy_page(1, 0);
    update_stores_selection();
    if (frame.was_shaking != 0) {
        screen_shake = 1;
    }
    set_retrace_wait(wait_for_retrace);
    game_ticks.store(frame.saved_game_ticks);
    last_frame_tick = frame.saved_game_ticks;
    // With one tick counted, the first frame after the menu does not include the time the menu was
    // open.
    frame_ticks = frame_clock_ticks = 1;
    clear_key_events();
}

void finish_menu_action(const MenuButton& button)
{
    wait_for_key_release(button.hot_key);
    play_select_sound();
}

bool menu_closed_by_ok_or_cancel(const MenuButton& ok, int32_t ok_fired, const MenuButton& cancel, int32_t cancel_fired)
{
    // OK is checked first: if both fired in the same read, only OK's key is waited for.
    if (ok_fired != 0) {
        finish_menu_action(ok);
        return true;
    }
    if (cancel_fired != 0) {
        finish_menu_action(cancel);
        return true;
    }
    return false;
}

void draw_check_box(const MenuButton& button, int32_t on)
{
    // The square covers x1+3..x1+7 by y1+3..y1+7, 5 by 5 pixels; for a button at (14, 39) it is
    // 17..21 by 42..46.
    set_color(on != 0 ? CHECK_BOX_ON_COLOUR : CHECK_BOX_OFF_COLOUR);
    draw_filled_rect(button.x1 + 3, button.x1 + 7, button.y1 + 3, button.y1 + 7);
}

void draw_value_strip(int minx, int maxx, int miny, int maxy, int strip_x, int strip_y, int strip)
{
    // Any strip off the table, including the -1 from the strip helpers, leaves the box untouched,
    // without even the background fill.
    if (strip < 0 || strip >= MENU_TEXT_STRIP_COUNT) {
        return;
    }
    set_color(MENU_BACKGROUND_COLOUR);
    draw_filled_rect(minx, maxx, miny, maxy);
    move_to(strip_x, strip_y);
    draw_image_transparent(menu_text_strips[strip], MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
}

// For example, volume 200 gives 200/25 = 8, strip 33; 255 gives 10, strip 35; 30 gives 1, strip
// 26, the same as 25; 275 gives 11 and any negative volume gives -1.
int volume_strip(int32_t volume)
{
    // Strip (80, 60 + 10k) is strip 25 + k.
    return volume >= 0 && volume / 25 <= 10 ? 25 + volume / 25 : -1;
}
