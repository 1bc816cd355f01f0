/*
 * Draws and drives the replay panel. set_up_replay_pages shows the picture on page 2 and cuts the
 * marker and cursor images from it. Each frame, draw_replay_panel_boxes copies the panel to
 * back_page and fills its boxes, and read_panel_keyboard moves panel_selection through key_fires.
 * key_fires keeps one hold count per key in panel_key_held_ticks and marks the key_events latches
 * it shares with the tick interrupt as handled. Saving goes through save_recording_from_panel,
 * which runs the name editor, calls save_recording and on failure restores the names and sets
 * recording_save_failed, which recording_name_box_text reads.
 */
#include "replay/replay_panel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/file_faults.h"
#include "core/flight_loop.h"
#include "core/frame_time.h"
#include "core/interface_bitmaps.h"
#include "core/run_game.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "render/rasteriser.h"
#include "replay/recording_files.h"
#include "sound/timer_hook.h"

int32_t panel_selection = PANEL_HOME_SELECTION;
int64_t panel_key_held_ticks[PANEL_KEY_COUNT];
uint8_t timeline_marker_image[TIMELINE_MARKER_SIZE * TIMELINE_MARKER_SIZE];
uint8_t panel_cursor_image[PANEL_CURSOR_SIZE * PANEL_CURSOR_SIZE];

namespace {

constexpr int TEXT_COLOUR = 254;
constexpr int GLYPH_WIDTH = 3, GLYPH_HEIGHT = 5, GLYPH_ADVANCE = 4;
constexpr int PAGE_RIGHT = 319;

// An out-of-range selection falls back to button 0 instead of indexing the tables out of bounds.
int32_t bounded_selection()
{
    return panel_selection >= 0 && panel_selection < PANEL_BUTTON_COUNT ? panel_selection : 0;
}

// Integer halves: the exit button, x 3..34 and y 225..235, gives a centre of (18, 230).
void button_centre(int32_t b, int32_t* cx, int32_t* cy)
{
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    *cx = t.x1[b] + (t.x2[b] - t.x1[b]) / 2;
    *cy = t.y1[b] + (t.y2[b] - t.y1[b]) / 2;
}

// A key acts on a press the tick interrupt latched and nobody has handled yet, at once, and
// while it is held: at once in the first frame that sees it, then once per 8 clock ticks of the
// hold (held_control_travel), as it acted once a frame at 8-tick frames. Seeing it marks it
// handled. A press latched anew starts its count again.
bool key_fires(int key, int scan)
{
    // In key_events, 1 is a press latched by the interrupt and 2 is a press already seen; the code
    // sets 2 below.
    const bool latched = key_events[scan].load() == 1;
    const bool down = key_down_table[scan] != 0;
    int64_t& held = panel_key_held_ticks[key];
    if (!latched && !down) {
        held = 0;
        return false;
    }
    key_events[scan] = 2;
    const int64_t from = latched ? 0 : held;
    // A press counts at least one tick; held for years the count stops growing.
    const int64_t ticks = std::max<int32_t>(frame_clock_ticks, from == 0 ? 1 : 0);
    const int64_t to = std::min<int64_t>(from + ticks, int64_t(1) << 40);
    // A press released before this frame still acts once, but its count goes back to 0 so the next
    // press starts fresh.
    held = down ? to : 0;
    // The comparison turns a frame of any length into "did the hold cross a step". A long frame
    // that crosses several steps still fires only once.
    return held_control_travel(1, 0, to) > held_control_travel(1, 0, from);
}

// The text from x, one glyph per character with its lower-left corner on row y; characters
// without a glyph show as blanks. Nothing is drawn past the right edge of the page.
void draw_glyphs(int32_t x, int32_t y, const char* text)
{
    // The character is cast to unsigned char before glyph_for, so bytes above 127 are not passed
    // as negative values.
    for (const char* c = text; *c != '\0' && x <= PAGE_RIGHT; ++c, x += GLYPH_ADVANCE) {
        move_to(x, y);
        draw_image(glyph_for(caption_font, static_cast<unsigned char>(*c)), GLYPH_WIDTH, GLYPH_HEIGHT);
    }
}

void clear_box(int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    set_color(0);
    draw_filled_rect(x1, x2, y1, y2);
}

constexpr unsigned char KEY_BACKSPACE = 8;
constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESC = 27;

bool allowed_name_character(unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '-'; }

void draw_name_box(const char* text)
{
    draw_text_box(PANEL_NAME_BOX.x1, PANEL_NAME_BOX.x2, PANEL_NAME_BOX.y1, PANEL_NAME_BOX.y2, text);
}

// Throws away keystrokes typed before the editor opened (the key that pressed the button).
void drop_waiting_keystrokes()
{
    // Drains poll_key until it reports neither a key nor an extended code.
    unsigned char key = 0, aux = 0;
    do {
        poll_key(&key, &aux);
    } while (key != 0 || aux != 0);
}

}   // namespace

int32_t find_panel_button(int32_t x, int32_t y)
{
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    // Buttons are tested in table order, so where rectangles overlap the lower index wins.
    for (int32_t b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        if (x >= t.x1[b] && x <= t.x2[b] && y >= t.y1[b] && y <= t.y2[b]) {
            return b;
        }
    }
    return -1;
}

void show_panel_button_pressed(int32_t button)
{
    if (button < 0 || button >= PANEL_BUTTON_COUNT) {
        return;
    }
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    // Source rows are the button's rows less 100, where the lit look lies. The destination is
    // given by its left column and bottom row, as in copy_replay_panel.
    copy_rect_between_pages(t.x1[button], t.x2[button], t.y1[button] - PANEL_LIT_ROW_OFFSET,
                            t.y2[button] - PANEL_LIT_ROW_OFFSET, t.x1[button], t.y2[button], PANEL_PAGE, back_page);
}

void show_panel_cursor()
{
    int32_t cx = 0, cy = 0;
    button_centre(bounded_selection(), &cx, &cy);
    // With a mouse only the pointer moves and the cursor image is not drawn.
    if (mouse_present != 0) {
        move_mouse_cursor(cx, cy);
        return;
    }
    move_to(cx, cy);
    // draw_image places an image by its lower-left corner, so moving down 16 rows puts the
    // cursor's top row just below the centre.
    move_relative(0, PANEL_CURSOR_SIZE);
    draw_image_transparent(panel_cursor_image, PANEL_CURSOR_SIZE, PANEL_CURSOR_SIZE);
}

void read_panel_keyboard(int32_t* pressed, int32_t* x, int32_t* y)
{
    bool shift = false;
    // A latched Shift counts even if it was released before this frame; setting the latch to 2
    // marks it seen.
    if (panel_shift_latch.load() == 1 || key_down_table[SCAN_LEFT_SHIFT] != 0 ||
        key_down_table[SCAN_RIGHT_SHIFT] != 0) {
        panel_shift_latch = 2;
        shift = true;
    }
    // Every direction key that fires counts; the last of them in this order decides.
    bool move = false;
    int32_t direction = 0;
    const struct {
        int key, scan;
        int32_t direction;
    } keys[] = {{PANEL_KEY_TAB, SCAN_TAB, shift ? -1 : 1},
                {PANEL_KEY_UP, SCAN_UP, -1},
                {PANEL_KEY_DOWN, SCAN_DOWN, 1},
                {PANEL_KEY_LEFT, SCAN_LEFT, -1},
                {PANEL_KEY_RIGHT, SCAN_RIGHT, 1}};
    // Every key is tested each frame, even after one fires, so each key's hold count stays
    // current.
    for (const auto& k : keys) {
        if (key_fires(k.key, k.scan)) {
            move = true;
            direction = k.direction;
        }
    }
    if (key_fires(PANEL_KEY_ENTER, SCAN_ENTER)) {
        *pressed = 1;
        // With a mouse the press lands where the pointer is and the selection follows the button
        // under it; otherwise it lands at the selected button's centre.
        if (mouse_present != 0) {
            int buttons = 0, mx = 0, my = 0;
            get_mouse_state(&mx, &my, &buttons);
            *x = mx;
            *y = my;
            const int32_t b = find_panel_button(mx, my);
            if (b >= 0) {
                panel_selection = b;
            }
        } else {
            button_centre(bounded_selection(), x, y);
        }
    }
    if (move) {
        // Adding PANEL_BUTTON_COUNT before the modulo wraps backwards: from 0 with direction -1
        // the selection becomes 39.
        panel_selection = (bounded_selection() + direction + PANEL_BUTTON_COUNT) % PANEL_BUTTON_COUNT;
        show_panel_cursor();
    }
}

void draw_text_box(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const char* text)
{
    clear_box(x1, x2, y1, y2);
    draw_glyphs(x1, y2, text != nullptr ? text : "");
}

void draw_text_box_right(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const char* text)
{
    clear_box(x1, x2, y1, y2);
    const int64_t n = text != nullptr ? static_cast<int64_t>(std::strlen(text)) : 0;
    if (n == 0) {
        return;
    }
    // The last glyph starts at x2 - 2 and covers x2 - 2..x2. For example, "1.50" in the time box,
    // whose x2 is 170, starts at 156.
    const int64_t s = int64_t(x2) + 2 - GLYPH_ADVANCE * n;
    // A start past the page edge would draw nothing, so the recolouring is skipped too.
    if (s > PAGE_RIGHT) {
        return;
    }
    draw_glyphs(static_cast<int32_t>(s), y2, text);
    set_color(TEXT_COLOUR);
    const int32_t right = x2 < PAGE_RIGHT ? x2 : PAGE_RIGHT;
    // Over the 5 glyph rows, every lit pixel from the text's start up to min(x2, 319) is repainted
    // in TEXT_COLOUR.
    for (int32_t yy = y2 - (GLYPH_HEIGHT - 1); yy <= y2; ++yy) {
        for (int32_t xx = s > 0 ? static_cast<int32_t>(s) : 0; xx <= right; ++xx) {
            if (read_pixel(xx, yy) > 0) {
                draw_point(xx, yy);
            }
        }
    }
}

void copy_replay_panel() { copy_rect_between_pages(0, 319, PANEL_FIRST_ROW, 239, 0, 239, PANEL_PAGE, back_page); }

void draw_replay_panel_boxes(uint32_t t, uint32_t first_tick, uint32_t last_tick)
{
    copy_replay_panel();
    const PanelBox& bar = PANEL_TIMELINE_BAR;
    clear_box(bar.x1, bar.x2, bar.y1, bar.y2);
    // span is at least 1, so a range whose last tick is not after its first cannot divide by zero.
    // along is clamped into 0..span, so the marker stays on the bar: x runs from 73 to 169, and
    // halfway is 121.
    const int64_t span = last_tick > first_tick ? int64_t(last_tick) - first_tick : 1;
    const int64_t along = std::clamp<int64_t>(int64_t(t) - int64_t(first_tick), 0, span);
    move_to(static_cast<int>(bar.x1 + 96 * along / span), bar.y2);
    draw_image(timeline_marker_image, TIMELINE_MARKER_SIZE, TIMELINE_MARKER_SIZE);

    auto box = [](const PanelBox& b, const char* text, bool right) {
        (right ? draw_text_box_right : draw_text_box)(b.x1, b.x2, b.y1, b.y2, text);
    };
    box(PANEL_NAME_BOX, recording_name_box_text(), false);
    char seconds[32];
    // Ticks times 1/128 give seconds: 320 ticks show "2.50".
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(int64_t(t) - int64_t(first_tick)) * 0.0078125);
    box(PANEL_TIME_BOX, seconds, true);
    static const char* const DETAIL[] = {"", "LOW", "MED", "HIGH"};
    // A detail level outside 1..3 shows an empty box.
    box(PANEL_DETAIL_BOX, scenery_detail >= 1 && scenery_detail <= 3 ? DETAIL[scenery_detail] : "", true);
    char range[16];
    std::snprintf(range, sizeof range, "%d", static_cast<int>(view_range_miles));
    box(PANEL_RANGE_BOX, range, true);
    box(PANEL_SHADING_BOX, ground_shading != 0 ? "ON" : "OFF", true);
}

int32_t enter_recording_name(const char* base_name)
{
    // Room for 8 characters; snprintf cuts a longer base name to 8.
    char buffer[RECORDING_BASE_NAME_CHARS + 1];
    std::snprintf(buffer, sizeof buffer, "%s", base_name != nullptr ? base_name : "");
    size_t length = std::strlen(buffer);

    // The entry is drawn on the page on show. Keys are read with poll_key between
    // set_keyboard_handler(0) and set_keyboard_handler(1).
    set_active_page(1 - back_page);
    draw_name_box(buffer);
    set_keyboard_handler(0);
    drop_waiting_keystrokes();
    for (;;) {
        unsigned char key = 0, aux = 0;
        poll_key(&key, &aux);
        if (key == KEY_ENTER || key == KEY_ESC) {
            if (key == KEY_ESC) {
                // Esc empties the line, so the entry answers 0 and leaves both names unchanged.
                length = 0;
            }
            buffer[length] = '\0';
            draw_name_box(buffer);
            break;
        }
        if (key == KEY_BACKSPACE || allowed_name_character(key)) {
            if (key == KEY_BACKSPACE) {
                // Backspace on an empty line stays at 0. Characters past the 8th are dropped, but
                // the box is still redrawn.
                length -= length > 0 ? 1 : 0;
            } else if (length < RECORDING_BASE_NAME_CHARS) {
                buffer[length++] = static_cast<char>(key);
            }
            buffer[length] = '\0';
            draw_name_box(buffer);
            continue;
        }
        // No key, an extended key or a character a file name may not hold: the cursor blinks.
        const PanelBox& box = PANEL_NAME_BOX;
        // The cursor sits after the last character and shows for 32 of every 64 game ticks.
        draw_text_box(box.x1 + 4 * static_cast<int32_t>(length), box.x2, box.y1, box.y2,
                      (game_ticks.load() & 63) < 32 ? "_" : " ");
    }
    set_keyboard_handler(1);

    const int32_t named = length > 0 ? 1 : 0;
    if (named != 0) {
        std::snprintf(recording_base_name, sizeof recording_base_name, "%s", buffer);
        std::snprintf(recording_file_name, sizeof recording_file_name, "%s.REC", buffer);
    }
    // The name is drawn on both pages so that the box agrees whichever page is shown next.
    draw_name_box(buffer);
    set_active_page(back_page);
    draw_name_box(buffer);
    // The Enter that ended the entry must not press a panel button again.
    key_events[SCAN_ENTER] = 2;
    while (key_down_table[0] != 0) {
    }
    return named;
}

int32_t save_recording_from_panel(int32_t first, int32_t last)
{
    char old_base[RECORDING_NAME_BYTES], old_file[RECORDING_NAME_BYTES];
    // The old names are kept so that a failed save can put them back.
    std::memcpy(old_base, recording_base_name, sizeof old_base);
    std::memcpy(old_file, recording_file_name, sizeof old_file);
    // The answer is not checked: after Esc or an empty line the save goes to the unchanged
    // recording_file_name.
    enter_recording_name(recording_base_name);
    if (save_recording(recording_file_name, first, last) != 0) {
        // After a save the file name is shown in capitals, the case of the names in the recording
        // list.
        for (char* c = recording_file_name; *c != '\0'; ++c) {
            *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
        return 1;
    }
    std::memcpy(recording_base_name, old_base, sizeof old_base);
    std::memcpy(recording_file_name, old_file, sizeof old_file);
    recording_save_failed = 1;
    return 0;
}

const char* recording_name_box_text() { return recording_save_failed != 0 ? SAVE_FAILED_TEXT : recording_file_name; }

void cut_replay_panel_images()
{
    set_active_page(PANEL_PAGE);
    // The marker and the cursor are read from the top-left of the picture; draw_replay_panel_boxes
    // and show_panel_cursor draw these copies later.
    move_to(0, 3);
    read_image(timeline_marker_image, TIMELINE_MARKER_SIZE, TIMELINE_MARKER_SIZE);
    move_to(0, 25);
    read_image(panel_cursor_image, PANEL_CURSOR_SIZE, PANEL_CURSOR_SIZE);
}

void set_up_replay_pages()
{
    set_active_page(PANEL_PAGE);
    show_picture_file("replay.pcx", 1);
    cut_replay_panel_images();
    // Page 1 becomes back_page, the active page and the draw page all at once, so the first replay
    // picture is drawn there.
    back_page = 1;
    set_active_page(1);
    set_draw_page(1);
}

void release_panel_keys() { std::fill(std::begin(panel_key_held_ticks), std::end(panel_key_held_ticks), 0); }

void reset_replay_panel()
{
    panel_selection = PANEL_HOME_SELECTION;
    release_panel_keys();
    std::memset(timeline_marker_image, 0, sizeof timeline_marker_image);
    std::memset(panel_cursor_image, 0, sizeof panel_cursor_image);
}
