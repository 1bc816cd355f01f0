// The replay panel: the bottom 85 rows of the screen during a replay of a recording, with 40
// buttons in the manner of a video recorder, a name box (the recording's name, and the line
// editor that names a recording to save), a time box, three setting boxes and a timeline bar. The picture (replay.pcx) lies on video page 2: the panel in rows 155..239,
// each button's lit look 100 rows above the button, the timeline marker and the keyboard
// cursor in the top-left corner.
#pragma once

#include <cstdint>

constexpr int PANEL_BUTTON_COUNT = 40;
constexpr int PANEL_LIT_ROW_OFFSET = 100;
constexpr int PANEL_PAGE = 2;
constexpr int PANEL_FIRST_ROW = 155;
constexpr int PANEL_CURSOR_SIZE = 16;
constexpr int TIMELINE_MARKER_SIZE = 3;

// Four parallel tables of screen coordinates, both bounds inclusive.
struct ReplayPanelButtons {
    int32_t x1[PANEL_BUTTON_COUNT];
    int32_t x2[PANEL_BUTTON_COUNT];
    int32_t y1[PANEL_BUTTON_COUNT];
    int32_t y2[PANEL_BUTTON_COUNT];
};
// The buttons, in the order of the tables below.
enum PanelButton : int32_t {
    PANEL_BUTTON_EXIT,
    PANEL_BUTTON_SAVE,
    PANEL_BUTTON_LOAD,   // the next recording
    // The transport, one button per playback state.
    PANEL_BUTTON_TO_START,
    PANEL_BUTTON_FAST_REVERSE,
    PANEL_BUTTON_REVERSE,
    PANEL_BUTTON_STEP_BACK,
    PANEL_BUTTON_PAUSE,
    PANEL_BUTTON_STEP_FORWARD,
    PANEL_BUTTON_PLAY,
    PANEL_BUTTON_FAST_FORWARD,
    PANEL_BUTTON_TO_END,
    // The three settings.
    PANEL_BUTTON_DETAIL,
    PANEL_BUTTON_RANGE,
    PANEL_BUTTON_SHADING,
    // The views.
    PANEL_BUTTON_CHASE,
    PANEL_BUTTON_FRONT,
    PANEL_BUTTON_SIDE_A,
    PANEL_BUTTON_SIDE_B,
    PANEL_BUTTON_TOWER,
    PANEL_BUTTON_ORBIT,
    PANEL_BUTTON_FROM_TARGET,
    PANEL_BUTTON_TO_TARGET,
    PANEL_BUTTON_LOOK_AROUND,
    // The look-around diamond.
    PANEL_BUTTON_LOOK_UP,
    PANEL_BUTTON_LOOK_LEFT,
    PANEL_BUTTON_LOOK_RIGHT,
    PANEL_BUTTON_LOOK_DOWN,
    // The free camera, its step size and its moves.
    PANEL_BUTTON_FREE_CAMERA,
    PANEL_BUTTON_FAST,
    PANEL_BUTTON_FORWARD,
    PANEL_BUTTON_BACKWARD,
    PANEL_BUTTON_UP,
    PANEL_BUTTON_DOWN,
    PANEL_BUTTON_LEFT,
    PANEL_BUTTON_RIGHT,
    // The free camera's aim diamond.
    PANEL_BUTTON_AIM_UP,
    PANEL_BUTTON_AIM_LEFT,
    PANEL_BUTTON_AIM_RIGHT,
    PANEL_BUTTON_AIM_DOWN,
};
static_assert(PANEL_BUTTON_AIM_DOWN + 1 == PANEL_BUTTON_COUNT);

// The button selected for keyboard use when a replay starts, goes back to its start or loads
// another recording.
constexpr int32_t PANEL_HOME_SELECTION = PANEL_BUTTON_PAUSE;

// clang-format off
inline constexpr ReplayPanelButtons REPLAY_PANEL_BUTTONS = {
    // x1
    {3, 36, 36, 65, 78, 91, 104, 117, 130, 143, 156, 169, 65, 65, 65, 184, 184, 184, 184, 184,
     184, 229, 229, 229, 246, 236, 256, 246, 274, 276, 285, 285, 295, 295, 305, 305, 291, 281, 301, 291},
    // x2
    {34, 58, 58, 76, 89, 102, 115, 128, 141, 154, 167, 180, 149, 149, 149, 225, 225, 225, 225, 225,
     225, 270, 270, 270, 254, 244, 264, 254, 315, 283, 293, 293, 303, 303, 313, 313, 299, 289, 309, 299},
    // y1
    {225, 212, 225, 194, 194, 194, 194, 194, 194, 194, 194, 194, 207, 217, 227, 160, 173, 186, 199, 212,
     225, 160, 173, 186, 211, 216, 216, 221, 160, 183, 183, 193, 183, 193, 183, 193, 214, 219, 219, 224},
    // y2
    {235, 222, 235, 204, 204, 204, 204, 204, 204, 204, 204, 204, 215, 225, 235, 170, 183, 196, 209, 222,
     235, 170, 183, 196, 219, 224, 224, 229, 170, 201, 191, 201, 191, 201, 191, 201, 222, 227, 227, 232},
};
// clang-format on

// The boxes the replay fills every frame (the picture leaves them empty) and the timeline bar,
// whose marker's lower-left corner runs along its bottom row from x 73 to x 169.
struct PanelBox {
    int32_t x1, x2, y1, y2;
};
inline constexpr PanelBox PANEL_NAME_BOX = {74, 126, 165, 169};
inline constexpr PanelBox PANEL_TIME_BOX = {145, 170, 165, 169};
inline constexpr PanelBox PANEL_DETAIL_BOX = {156, 172, 209, 213};
inline constexpr PanelBox PANEL_RANGE_BOX = {156, 172, 219, 223};
inline constexpr PanelBox PANEL_SHADING_BOX = {156, 172, 229, 233};
inline constexpr PanelBox PANEL_TIMELINE_BAR = {73, 171, 184, 186};

// The button selected for keyboard use, 0..39 (PANEL_HOME_SELECTION at start).
extern int32_t panel_selection;
// The keys that act again while held, and the clock ticks each has been held, counted from the
// start of the frame that first saw it (0 while up; read_panel_keyboard).
enum PanelKey : int { PANEL_KEY_TAB, PANEL_KEY_UP, PANEL_KEY_DOWN, PANEL_KEY_LEFT, PANEL_KEY_RIGHT, PANEL_KEY_ENTER };
constexpr int PANEL_KEY_COUNT = PANEL_KEY_ENTER + 1;
extern int64_t panel_key_held_ticks[PANEL_KEY_COUNT];
// (panel_shift_latch lives with the key latches of the tick interrupt.)
extern uint8_t timeline_marker_image[TIMELINE_MARKER_SIZE * TIMELINE_MARKER_SIZE];
extern uint8_t panel_cursor_image[PANEL_CURSOR_SIZE * PANEL_CURSOR_SIZE];   // colour 0 transparent

// Index of the first button that holds the point, -1 when none does.
int32_t find_panel_button(int32_t x, int32_t y);
// Copies the button's lit look from page 2 onto the page being drawn, over the button.
void show_panel_button_pressed(int32_t button);
// Moves the mouse pointer to the centre of the selected button, or without a mouse draws the
// cursor image there (its top-left pixel just below the centre).
void show_panel_cursor();
// The panel's keyboard: Shift (and its latch), Tab, the arrows and Enter, each acting at once
// when pressed and once per 8 clock ticks while held. Sets *pressed = 1 and the point of the
// press only when Enter acts; the caller clears *pressed first.
void read_panel_keyboard(int32_t* pressed, int32_t* x, int32_t* y);
// Every panel key counted as up (the start of a replay).
void release_panel_keys();
// Clears the box to colour 0 and writes the text from its left edge in caption_font, each glyph
// in its own colours, 4 pixels a character.
void draw_text_box(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const char* text);
// The same with the text's last glyph ending at column x2, drawn in colour 254.
void draw_text_box_right(int32_t x1, int32_t x2, int32_t y1, int32_t y2, const char* text);
// The panel as the picture has it: rows 155..239 copied from page 2 to back_page.
void copy_replay_panel();
// The panel of one frame on back_page (the active page): copy_replay_panel, then the timeline bar with its marker at time t between the first and last playable ticks,
// the name box (recording_name_box_text), the time box (seconds since the first playable tick)
// and the detail, range and shading boxes. The lit looks are the caller's.
void draw_replay_panel_boxes(uint32_t t, uint32_t first_tick, uint32_t last_tick);
// What the name box shows: the error text after a failed save (recording_save_failed), else
// the name of the recording being replayed (recording_file_name).
const char* recording_name_box_text();
// Lets the player type a new name of up to 8 characters (letters, digits, '_' and '-') in the
// name box on the page on show. A non-empty entry sets recording_base_name and
// recording_file_name (+ ".REC") and answers 1; Esc or an empty line keeps both: 0.
int32_t enter_recording_name(const char* base_name);
// The save button after the pause: the name editor, then the save of slots first..last under
// the (new) name. On success the name box shows the name in capitals; on failure the old
// names come back and recording_save_failed is set. 1 saved.
int32_t save_recording_from_panel(int32_t first, int32_t last);
// Cuts the timeline marker and the keyboard cursor out of replay.pcx shown on page 2 (leaves
// page 2 active).
void cut_replay_panel_images();
// Shows replay.pcx on page 2 (the DAC untouched), cuts its images, and makes page 1 the page
// drawn (back_page, the active page and the rasteriser's page) for a replay's first picture.
void set_up_replay_pages();

// The selection, the keys' hold counts and the two images back to their values at start (tests).
void reset_replay_panel();
