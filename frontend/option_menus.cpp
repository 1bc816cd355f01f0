// The training options menu (beginner mode and its easy-play settings, the instructor, the
// hint bar, the text-box pause and the voice volume) and the visual options menu (scenery
// detail, view range, aircraft detail, ground shading and the retrace wait). Both edit
// working copies that OK stores and Cancel drops.
#include "frontend/option_menus.h"

#include "core/config.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "platform/id_table.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "sound/slots.h"

namespace {
// Each menu's buttons, as they stand on its picture.
enum TrainingButton {
    // The values run 0..9 and index both TRAINING_MENU_BUTTONS and the fired array;
    // BEGINNER..PAUSE are also the slots of the boxes array in draw_training_options_values, so
    // the order matters.
    BEGINNER,
    NO_BLACKOUTS,
    NO_DAMAGE,
    UNLIMITED,
    INSTRUCTOR,
    HINT_BAR,
    PAUSE,
    // The button loop treats any button up to VOICE that the switch does not name as the voice
    // step.
    VOICE,
    // OK and Cancel come after the loop's range and are handled after it.
    T_OK,
    T_CANCEL
};
// SCENERY..RETRACE are the loop's range in run_visual_options_menu, and RETRACE is its switch
// default.
enum VisualButton { SCENERY, RANGE, AIRCRAFT, SHADING, RETRACE, V_OK, V_CANCEL };

// Each entry holds an id, the button's rectangle on the picture and its key; OK and Cancel also
// answer Enter and Esc.
constexpr NamedButton TRAINING_MENU[] = {
    {BEGINNER, {14, 39, 24, 49, SCAN_B}},          {NO_BLACKOUTS, {29, 56, 39, 66, SCAN_N}},
    {NO_DAMAGE, {29, 73, 39, 83, SCAN_I}},         {UNLIMITED, {29, 90, 39, 100, SCAN_U}},
    {INSTRUCTOR, {14, 107, 24, 117, SCAN_F}},      {HINT_BAR, {29, 124, 39, 134, SCAN_M}},
    {PAUSE, {29, 141, 39, 151, SCAN_D}},           {VOICE, {29, 158, 116, 168, SCAN_V}},
    {T_OK, {5, 176, 91, 194, SCAN_O, SCAN_ENTER}}, {T_CANCEL, {92, 176, 177, 194, SCAN_C, SCAN_ESC}},
};
// Checked at compile time so that buttons_of can place each entry at its enum's index.
static_assert(entries_in_id_order(TRAINING_MENU, TRAINING_MENU_BUTTON_COUNT));

constexpr NamedButton VISUAL_MENU[] = {
    {SCENERY, {5, 28, 111, 43, SCAN_D}},
    {RANGE, {5, 45, 111, 60, SCAN_S}},
    {AIRCRAFT, {5, 62, 111, 77, SCAN_I}},
    {SHADING, {9, 82, 19, 92, SCAN_G}},
    {RETRACE, {9, 97, 19, 107, SCAN_A}},
    {V_OK, {5, 113, 89, 128, SCAN_O, SCAN_ENTER}},
    {V_CANCEL, {90, 113, 173, 128, SCAN_C, SCAN_ESC}},
};
static_assert(entries_in_id_order(VISUAL_MENU, VISUAL_MENU_BUTTON_COUNT));
}   // namespace

// Built at compile time from the tables above, with each button checked for a key.
constexpr std::array<MenuButton, TRAINING_MENU_BUTTON_COUNT> TRAINING_MENU_BUTTONS = buttons_of(TRAINING_MENU);
constexpr std::array<MenuButton, VISUAL_MENU_BUTTON_COUNT> VISUAL_MENU_BUTTONS = buttons_of(VISUAL_MENU);
static_assert(every_button_has_a_key(TRAINING_MENU_BUTTONS) && every_button_has_a_key(VISUAL_MENU_BUTTONS));

namespace {

// Menu text strips of the detail levels 1..3 and the view ranges 5..25 miles.
int detail_strip(int32_t detail) { return detail >= 1 && detail <= 3 ? 21 + detail : -1; }
// detail_strip maps 1..3 to strips 22..24; range_strip maps 5 miles to 36 and 25 miles to 40, and
// a value such as 12 miles to -1.
int range_strip(int32_t miles) { return miles >= 5 && miles <= 25 && miles % 5 == 0 ? 35 + miles / 5 : -1; }

}   // namespace

// Starting from 0, the steps run 30, 55, 80 and so on up to 255, then 255 + 25 = 280 goes back to
// 0. Because the addition wraps, a value near the int32 maximum comes out negative and is returned
// as it is.
int32_t step_training_volume(int32_t volume)
{
    const int32_t v = add_wrapping(volume, 25);
    return v > 255 ? 0 : (v == 25 ? 30 : v);
}

void refill_stores()
{
    // Station 0 is the gun: its 540 rounds are set directly, and the loop starts at station 1.
    chaff_count = 30;
    flare_count = 30;
    station_count[0] = 540;
    for (int s = 1; s < STATION_COUNT; ++s) {
        // Types not listed keep their current count.
        switch (station_weapon_type[s]) {
        case WEAPON_AIM9M:
        case WEAPON_AGM65F:
        case WEAPON_AGM88A:
        case WEAPON_AIM7M:
        case WEAPON_MK84: station_count[s] = 1; break;
        case WEAPON_MK82:
        case WEAPON_MK83: station_count[s] = 2; break;
        case WEAPON_M151_ROCKETS:
        case WEAPON_MK5_ROCKETS: station_count[s] = 7; break;
        default:   // no store, the gun, the fuel tank
            break;
        }
    }
}

void draw_training_options_values(int32_t beginner, int32_t blackouts_off, int32_t damage_off, int32_t stores_unlimited,
                                  int32_t instructor, int32_t hint_bar, int32_t text_box_pause, int32_t voice)
{
    // The voice box spans x 138..167 and y 159..167, and its strip is drawn at (141, 165).
    draw_value_strip(138, 167, 159, 167, 141, 165, volume_strip(voice));
    const int32_t boxes[7] = {beginner,   blackouts_off, damage_off,    stores_unlimited,
                              instructor, hint_bar,      text_box_pause};
    // This relies on BEGINNER..PAUSE being 0..6, which match the order of boxes.
    for (int k = BEGINNER; k <= PAUSE; ++k) {
        draw_check_box(TRAINING_MENU_BUTTONS[k], boxes[k]);
    }
}

void draw_visual_options_values(int32_t scenery, int32_t range, int32_t aircraft, int32_t shading, int32_t retrace_wait)
{
    draw_value_strip(113, 172, 29, 42, 116, 37, detail_strip(scenery));
    draw_value_strip(113, 172, 46, 59, 117, 54, range_strip(range));
    draw_value_strip(113, 172, 63, 75, 117, 71, detail_strip(aircraft));
    draw_check_box(VISUAL_MENU_BUTTONS[SHADING], shading);
    draw_check_box(VISUAL_MENU_BUTTONS[RETRACE], retrace_wait);
}

namespace {

// Namespace-scope objects, each holding two page images of 76,800 bytes. The numbers give the menu
// rectangle: 182 by 199 for training and 178 by 133 for visual.
OptionMenuFrame training_frame{"qzmenu13.pcx", 182, 199, 0, 0, {}, {}};
OptionMenuFrame visual_frame{"qzmenu11.pcx", 178, 133, 0, 0, {}, {}};

struct TrainingSettings {
    int32_t beginner, blackouts_off, damage_off, stores_unlimited, instructor, hint_bar, pause, voice;
};

void draw_training(const TrainingSettings& t)
{
    draw_training_options_values(t.beginner, t.blackouts_off, t.damage_off, t.stores_unlimited, t.instructor,
                                 t.hint_bar, t.pause, t.voice);
}

// The cursor is hidden while drawing so it is not drawn into the values.
void redraw_training(const TrainingSettings& t)
{
    show_mouse_cursor(0);
    draw_training(t);
    show_mouse_cursor(1);
}

// OK: the working copies become the settings; the voice clip takes its new volume, and the
// stores are refilled while beginner mode or unlimited stores is on.
void store_training(const TrainingSettings& t)
{
    beginner_mode = t.beginner;
    no_blackouts = t.blackouts_off;
    no_damage = t.damage_off;
    unlimited_stores = t.stores_unlimited;
    instructor_on = t.instructor;
    hint_bar_on = t.hint_bar;
    text_box_pause_on = t.pause;
    voice_volume = t.voice;
    // The voice clip slot takes the new volume at once, cast to 16 bits.
    set_slot_base_volume(SFX_VOICE_CLIP, static_cast<uint16_t>(voice_volume));
    // Either flag refills the stores when OK is pressed.
    if (beginner_mode != 0) {
        refill_stores();
    }
    if (unlimited_stores != 0) {
        refill_stores();
    }
}

// An easy-play setting switched off takes beginner mode with it.
void toggle_easy_play(int32_t& setting, int32_t& beginner)
{
    // The value flips between 0 and 1; switching a setting on leaves beginner mode as it was.
    setting = 1 - setting;
    if (setting == 0) {
        beginner = 0;
    }
}

struct VisualSettings {
    int32_t scenery, range, aircraft, shading, retrace_wait;
};

void store_visual(const VisualSettings& v)
{
    scenery_detail = v.scenery;
    view_range_miles = v.range;
    aircraft_detail = v.aircraft;
    ground_shading = v.shading;
    wait_for_retrace = v.retrace_wait;
}

void redraw_visual(const VisualSettings& v)
{
    show_mouse_cursor(0);
    draw_visual_options_values(v.scenery, v.range, v.aircraft, v.shading, v.retrace_wait);
    show_mouse_cursor(1);
}

// The detail cycles 1, 2, 3, 1. Values outside that range just go up by one, so 0 becomes 1 and 5
// becomes 6.
int32_t step_detail(int32_t detail)
{
    const int32_t d = add_wrapping(detail, 1);
    return d == 4 ? 1 : d;
}

// A range that is not one of the five steps is left as it is, so the button does nothing for it;
// for example, 12 stays 12 and its box stays blank.
int32_t step_range(int32_t miles)
{
    switch (miles) {
    case 5: return 10;
    case 10: return 15;
    case 15: return 20;
    case 20: return 25;
    case 25: return 5;
    default: return miles;
    }
}

}   // namespace

void run_training_options_menu()
{
    // The cursor stays hidden until show_option_menu_frame turns it back on.
    show_mouse_cursor(0);
    // Working copies of the settings: nothing global changes until OK.
    TrainingSettings t{beginner_mode, no_blackouts, no_damage,         unlimited_stores,
                       instructor_on, hint_bar_on,  text_box_pause_on, voice_volume};
    begin_option_menu_frame(training_frame, true);
    draw_training(t);
    show_option_menu_frame(training_frame);

    for (;;) {
        int32_t fired[TRAINING_MENU_BUTTON_COUNT];
        read_menu_buttons(TRAINING_MENU_BUTTONS, fired);
        // Every toggle that fired in one read is applied in turn, with a redraw and a key wait for
        // each.
        for (int b = BEGINNER; b <= VOICE; ++b) {
            if (fired[b] == 0) {
                continue;
            }
            switch (b) {
            case BEGINNER:
                // Beginner mode sets all three easy-play settings to match itself; the instructor,
                // hint bar, pause and voice settings are left alone.
                t.beginner = 1 - t.beginner;
                t.blackouts_off = t.damage_off = t.stores_unlimited = t.beginner;
                break;
            case NO_BLACKOUTS: toggle_easy_play(t.blackouts_off, t.beginner); break;
            case NO_DAMAGE: toggle_easy_play(t.damage_off, t.beginner); break;
            case UNLIMITED: toggle_easy_play(t.stores_unlimited, t.beginner); break;
            case INSTRUCTOR: t.instructor = 1 - t.instructor; break;
            case HINT_BAR: t.hint_bar = 1 - t.hint_bar; break;
            case PAUSE: t.pause = 1 - t.pause; break;
            default: t.voice = step_training_volume(t.voice); break;
            }
            redraw_training(t);
            finish_menu_action(TRAINING_MENU_BUTTONS[b]);
        }
        // Stored before menu_closed_by_ok_or_cancel, so only OK commits the copies; Cancel drops
        // them.
        if (fired[T_OK] != 0) {
            store_training(t);
        }
        if (menu_closed_by_ok_or_cancel(TRAINING_MENU_BUTTONS[T_OK], fired[T_OK], TRAINING_MENU_BUTTONS[T_CANCEL],
                                        fired[T_CANCEL])) {
            break;
        }
    }
    close_option_menu_frame(training_frame);
}

void run_visual_options_menu()
{
    show_mouse_cursor(0);
    // The visual menu works the same way: working copies, one step per fired button, and a store
    // only on OK.
    VisualSettings v{scenery_detail, view_range_miles, aircraft_detail, ground_shading, wait_for_retrace};
    begin_option_menu_frame(visual_frame, true);
    draw_visual_options_values(v.scenery, v.range, v.aircraft, v.shading, v.retrace_wait);
    show_option_menu_frame(visual_frame);

    for (;;) {
        int32_t fired[VISUAL_MENU_BUTTON_COUNT];
        read_menu_buttons(VISUAL_MENU_BUTTONS, fired);
        for (int b = SCENERY; b <= RETRACE; ++b) {
            if (fired[b] == 0) {
                continue;
            }
            switch (b) {
            case SCENERY: v.scenery = step_detail(v.scenery); break;
            case RANGE: v.range = step_range(v.range); break;
            case AIRCRAFT: v.aircraft = step_detail(v.aircraft); break;
            case SHADING: v.shading = 1 - v.shading; break;
            default: v.retrace_wait = 1 - v.retrace_wait; break;
            }
            redraw_visual(v);
            finish_menu_action(VISUAL_MENU_BUTTONS[b]);
        }
        // The retrace-wait setting stored here is what close_option_menu_frame applies when the
        // menu closes.
        if (fired[V_OK] != 0) {
            store_visual(v);
        }
        if (menu_closed_by_ok_or_cancel(VISUAL_MENU_BUTTONS[V_OK], fired[V_OK], VISUAL_MENU_BUTTONS[V_CANCEL],
                                        fired[V_CANCEL])) {
            break;
        }
    }
    close_option_menu_frame(visual_frame);
}
