// The front end's screens that are not built yet: the pilot screen (Enter takes pilot 1), the
// scores file, the debriefing, and the pilot records screen the main menu opens (it returns
// to the menu at once).
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/frontend_services.h"
#include "core/interface_bitmaps.h"
#include "core/system.h"
#include "core/world_map.h"
#include "frontend/screens.h"
#include "platform/kit.h"
#include "sound/sound.h"

int32_t selected_pilot;

namespace {

constexpr int BACKGROUND_COLOUR = 248;
constexpr unsigned char KEY_ENTER = 13;

// Text in menu_font with its first glyph's lower-left corner at (x, y).
void draw_text(int x, int y, const char* text)
{
    for (int i = 0; text[i] != '\0' && x + 4 * i < 320; ++i) {
        move_to(x + 4 * i, y);
        draw_image_transparent(glyph_for(menu_font, static_cast<unsigned char>(text[i])), 3, 5);
    }
}

}  // namespace

void run_pilot_menu()
{
    clear_key_events();
    unsigned char key = 0, aux = 0;
    do {
        poll_key(&key, &aux);
    } while (key != 0 || aux != 0);
    show_mouse_cursor(0);
    set_dac_range(0, 256, black_palette);
    set_active_page(0);
    set_visual_page(0);
    set_clip_rect(0, 319, 0, 239);
    set_color(BACKGROUND_COLOUR);
    draw_filled_rect(0, 319, 0, 239);
    draw_text(8, 12, "SELECT PILOT");
    draw_text(8, 40, "PILOT 1");
    draw_text(8, 228, "ENTER: CONTINUE");
    merge_pcx_palette("qz-title.pcx");
    fade_in_palette(game_palette);
    do {
        wait_for_key(&key, &aux);
    } while (key != KEY_ENTER);
    play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255);
    selected_pilot = 0;
    clear_key_events();
    show_mouse_cursor(0);
}

void load_scores_file() {}

void show_mission_score_screen() {}

void show_pilot_records_screen() {}
