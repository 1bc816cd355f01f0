// replay.pcx: the replay panel. Rows 155..239 hold the panel with every button in its normal
// look, the empty boxes the replay fills and the timeline bar; 100 rows above each button lies
// its lit look; the timeline marker sits at (0..2, 1..3) and the keyboard cursor at (0..15,
// 10..25). The replay shows the picture with the game palette, so it draws only with the
// display colours 240..255, which the time of day darkens least.
#include <string>

#include "platform/id_table.h"
#include "replay/replay_panel.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/fonts.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;

constexpr uint8_t PANEL = plan::MENU_BACKGROUND;
constexpr uint8_t FACE = plan::MENU_TROUGH;
constexpr uint8_t LIT_FACE = plan::CHECK_ON;
constexpr uint8_t EXIT_FACE = plan::WARNING_RED;
constexpr uint8_t LIGHT_EDGE = plan::MENU_BEVEL_LIGHT;
constexpr uint8_t DARK_EDGE = plan::MENU_BEVEL_DARK;
constexpr uint8_t CAPTION = plan::TEXT_WHITE;
constexpr uint8_t LIT_CAPTION = plan::DISPLAY_BACKGROUND;
constexpr uint8_t LABEL = plan::TEXT_SILVER;
constexpr uint8_t MARKER = plan::TEXT_YELLOW;
constexpr uint8_t CURSOR_INK = plan::TEXT_WHITE;
constexpr uint8_t CURSOR_EDGE = plan::DISPLAY_BACKGROUND;

enum class Icon {
    NONE,
    TO_START,
    FAST_REVERSE,
    REVERSE,
    STEP_BACK,
    PAUSE,
    STEP_FORWARD,
    PLAY,
    FAST_FORWARD,
    TO_END,
    UP,
    LEFT,
    RIGHT,
    DOWN
};

struct ButtonLook {
    int32_t id;            // the panel button
    const char* caption;   // one line, or two separated by '|'
    Icon icon;
};

// Each button's look, by the button.
constexpr ButtonLook LOOKS[] = {
    {PANEL_BUTTON_EXIT, "EXIT", Icon::NONE},
    {PANEL_BUTTON_SAVE, "SAVE", Icon::NONE},
    {PANEL_BUTTON_LOAD, "LOAD", Icon::NONE},
    {PANEL_BUTTON_TO_START, "", Icon::TO_START},
    {PANEL_BUTTON_FAST_REVERSE, "", Icon::FAST_REVERSE},
    {PANEL_BUTTON_REVERSE, "", Icon::REVERSE},
    {PANEL_BUTTON_STEP_BACK, "", Icon::STEP_BACK},
    {PANEL_BUTTON_PAUSE, "", Icon::PAUSE},
    {PANEL_BUTTON_STEP_FORWARD, "", Icon::STEP_FORWARD},
    {PANEL_BUTTON_PLAY, "", Icon::PLAY},
    {PANEL_BUTTON_FAST_FORWARD, "", Icon::FAST_FORWARD},
    {PANEL_BUTTON_TO_END, "", Icon::TO_END},
    {PANEL_BUTTON_DETAIL, "DETAIL", Icon::NONE},
    {PANEL_BUTTON_RANGE, "RANGE", Icon::NONE},
    {PANEL_BUTTON_SHADING, "SHADING", Icon::NONE},
    {PANEL_BUTTON_CHASE, "CHASE", Icon::NONE},
    {PANEL_BUTTON_FRONT, "FRONT", Icon::NONE},
    {PANEL_BUTTON_SIDE_A, "RIGHT", Icon::NONE},
    {PANEL_BUTTON_SIDE_B, "LEFT", Icon::NONE},
    {PANEL_BUTTON_TOWER, "TOWER", Icon::NONE},
    {PANEL_BUTTON_ORBIT, "ORBIT", Icon::NONE},
    {PANEL_BUTTON_FROM_TARGET, "FROM TGT", Icon::NONE},
    {PANEL_BUTTON_TO_TARGET, "TO TGT", Icon::NONE},
    {PANEL_BUTTON_LOOK_AROUND, "LOOK", Icon::NONE},
    {PANEL_BUTTON_LOOK_UP, "", Icon::UP},
    {PANEL_BUTTON_LOOK_LEFT, "", Icon::LEFT},
    {PANEL_BUTTON_LOOK_RIGHT, "", Icon::RIGHT},
    {PANEL_BUTTON_LOOK_DOWN, "", Icon::DOWN},
    {PANEL_BUTTON_FREE_CAMERA, "FREE CAM", Icon::NONE},
    {PANEL_BUTTON_FAST, "FA|ST", Icon::NONE},
    {PANEL_BUTTON_FORWARD, "FW", Icon::NONE},
    {PANEL_BUTTON_BACKWARD, "BK", Icon::NONE},
    {PANEL_BUTTON_UP, "UP", Icon::NONE},
    {PANEL_BUTTON_DOWN, "DN", Icon::NONE},
    {PANEL_BUTTON_LEFT, "LT", Icon::NONE},
    {PANEL_BUTTON_RIGHT, "RT", Icon::NONE},
    {PANEL_BUTTON_AIM_UP, "", Icon::UP},
    {PANEL_BUTTON_AIM_LEFT, "", Icon::LEFT},
    {PANEL_BUTTON_AIM_RIGHT, "", Icon::RIGHT},
    {PANEL_BUTTON_AIM_DOWN, "", Icon::DOWN},
};
static_assert(entries_in_id_order(LOOKS, PANEL_BUTTON_COUNT));

int text_width(const std::string& text) { return static_cast<int>(text.size()) * 4 - 1; }

// A triangle pointing left or right, 4 columns wide and 7 rows high, its tip at column x.
void horizontal_triangle(Picture& p, int x, int cy, bool pointing_left, uint8_t colour)
{
    for (int k = 0; k < 4; ++k) {
        const int half = pointing_left ? k : 3 - k;
        p.fill_rect(x + k, cy - half, x + k, cy + half, colour);
    }
}

// A triangle pointing up or down, 7 columns wide and 4 rows high, centred on cx.
void vertical_triangle(Picture& p, int cx, int y, bool pointing_up, uint8_t colour)
{
    for (int k = 0; k < 4; ++k) {
        const int half = pointing_up ? k : 3 - k;
        p.fill_rect(cx - half, y + k, cx + half, y + k, colour);
    }
}

void draw_icon(Picture& p, Icon icon, int cx, int cy, uint8_t colour)
{
    switch (icon) {
    case Icon::NONE: break;
    case Icon::TO_START:
        p.fill_rect(cx - 3, cy - 3, cx - 3, cy + 3, colour);
        horizontal_triangle(p, cx - 1, cy, true, colour);
        break;
    case Icon::FAST_REVERSE:
        horizontal_triangle(p, cx - 4, cy, true, colour);
        horizontal_triangle(p, cx, cy, true, colour);
        break;
    case Icon::REVERSE: horizontal_triangle(p, cx - 2, cy, true, colour); break;
    case Icon::STEP_BACK:
        horizontal_triangle(p, cx - 3, cy, true, colour);
        p.fill_rect(cx + 2, cy - 3, cx + 3, cy + 3, colour);
        break;
    case Icon::PAUSE:
        p.fill_rect(cx - 3, cy - 3, cx - 2, cy + 3, colour);
        p.fill_rect(cx + 1, cy - 3, cx + 2, cy + 3, colour);
        break;
    case Icon::STEP_FORWARD:
        p.fill_rect(cx - 3, cy - 3, cx - 2, cy + 3, colour);
        horizontal_triangle(p, cx, cy, false, colour);
        break;
    case Icon::PLAY: horizontal_triangle(p, cx - 1, cy, false, colour); break;
    case Icon::FAST_FORWARD:
        horizontal_triangle(p, cx - 3, cy, false, colour);
        horizontal_triangle(p, cx + 1, cy, false, colour);
        break;
    case Icon::TO_END:
        horizontal_triangle(p, cx - 2, cy, false, colour);
        p.fill_rect(cx + 3, cy - 3, cx + 3, cy + 3, colour);
        break;
    case Icon::UP: vertical_triangle(p, cx, cy - 2, true, colour); break;
    case Icon::DOWN: vertical_triangle(p, cx, cy - 1, false, colour); break;
    case Icon::LEFT: horizontal_triangle(p, cx - 1, cy, true, colour); break;
    case Icon::RIGHT: horizontal_triangle(p, cx - 2, cy, false, colour); break;
    }
}

// A bevelled rectangle: raised (light top and left) or pressed in.
void bevel(Picture& p, int x1, int x2, int y1, int y2, uint8_t face, bool pressed)
{
    p.fill_rect(x1, y1, x2, y2, face);
    const uint8_t top_left = pressed ? DARK_EDGE : LIGHT_EDGE;
    const uint8_t bottom_right = pressed ? LIGHT_EDGE : DARK_EDGE;
    p.fill_rect(x1, y1, x2, y1, top_left);
    p.fill_rect(x1, y1, x1, y2, top_left);
    p.fill_rect(x1, y2, x2, y2, bottom_right);
    p.fill_rect(x2, y1, x2, y2, bottom_right);
}

// Button b, its top row moved up by lift rows (100 for its lit look).
void draw_button(Picture& p, int b, bool lit, int lift)
{
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    const int x1 = t.x1[b], x2 = t.x2[b], y1 = t.y1[b] - lift, y2 = t.y2[b] - lift;
    // The exit button shows lit for the whole replay: red; its normal look only as it is left.
    const uint8_t face = lit ? (b == PANEL_BUTTON_EXIT ? EXIT_FACE : LIT_FACE) : FACE;
    const uint8_t ink = lit && b != PANEL_BUTTON_EXIT ? LIT_CAPTION : CAPTION;
    bevel(p, x1, x2, y1, y2, face, lit);
    const int cx = x1 + (x2 - x1) / 2, cy = y1 + (y2 - y1) / 2;
    draw_icon(p, LOOKS[b].icon, cx, cy, ink);
    const std::string caption = LOOKS[b].caption;
    if (caption.empty()) {
        return;
    }
    const size_t bar = caption.find('|');
    if (bar != std::string::npos) {   // two short lines, one above the other
        const std::string top = caption.substr(0, bar), bottom = caption.substr(bar + 1);
        fonts::draw_text(p, x1 + (x2 - x1 + 2 - text_width(top)) / 2, cy - 2, top, ink);
        fonts::draw_text(p, x1 + (x2 - x1 + 2 - text_width(bottom)) / 2, cy + 6, bottom, ink);
        return;
    }
    // The settings buttons carry their caption at the left, the value box stands beside them.
    const bool setting = b >= PANEL_BUTTON_DETAIL && b <= PANEL_BUTTON_SHADING;
    const int x = setting ? x1 + 4 : x1 + (x2 - x1 + 2 - text_width(caption)) / 2;
    fonts::draw_text(p, x, cy + 2, caption, ink);
}

// A box the replay fills, set into the panel with a sunken edge one pixel outside it.
void sunken_box(Picture& p, const PanelBox& box) { bevel(p, box.x1 - 1, box.x2 + 1, box.y1 - 1, box.y2 + 1, 0, true); }

void draw_panel(Picture& p)
{
    p.fill_rect(0, PANEL_FIRST_ROW, 319, 239, PANEL);
    p.fill_rect(0, PANEL_FIRST_ROW, 319, PANEL_FIRST_ROW, LIGHT_EDGE);
    // Groups: the recording and the transport, the views, the look-around, the free camera.
    fonts::draw_text(p, 6, 172, "REPLAY", LABEL, 2);
    fonts::draw_text(p, PANEL_NAME_BOX.x1, 162, "RECORDING", LABEL);
    fonts::draw_text(p, PANEL_TIME_BOX.x1, 162, "SECONDS", LABEL);
    for (const PanelBox* box : {&PANEL_NAME_BOX, &PANEL_TIME_BOX, &PANEL_DETAIL_BOX, &PANEL_RANGE_BOX,
                                &PANEL_SHADING_BOX, &PANEL_TIMELINE_BAR}) {
        sunken_box(p, *box);
    }
    fonts::draw_text(p, PANEL_TIMELINE_BAR.x1, 181, "TIME LINE", LABEL);
    fonts::draw_text(p, 240, 207, "TURN", LABEL);
    fonts::draw_text(p, 286, 179, "MOVE", LABEL);
    fonts::draw_text(p, 290, 211, "AIM", LABEL);
    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        draw_button(p, b, false, 0);
        draw_button(p, b, true, PANEL_LIT_ROW_OFFSET);
    }
}

// The keyboard cursor: an arrow whose tip is the image's top-left pixel; everything it shows
// lies in the top 8 rows and left 11 columns, so that near the page's edges it stays on it.
void draw_cursor(Picture& p)
{
    static const char* const ARROW[8] = {
        "E", "EE", "EWE", "EWWE", "EWWWE", "EWWWWE", "EWWEEEE", "EEE",
    };
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; ARROW[row][col] != '\0'; ++col) {
            p.set(col, 10 + row, ARROW[row][col] == 'W' ? CURSOR_INK : CURSOR_EDGE);
        }
    }
}

void write_replay_panel(const std::string& dir)
{
    Picture p(320, 240);
    plan::fill_all(p.palette);
    draw_panel(p);
    p.fill_rect(0, 1, TIMELINE_MARKER_SIZE - 1, TIMELINE_MARKER_SIZE, MARKER);
    draw_cursor(p);
    write_file(dir, "replay.pcx", encode_pcx(p));
}

}   // namespace

DATAGEN_MODULE("replay_panel", write_replay_panel);
