// The pilot records screen: every pilot's call sign and the figures worked out from the
// records of the created mission and the combat missions.
#include "frontend/pilot_records.h"

#include <cstdio>

#include "core/control_tick.h"
#include "core/fades.h"
#include "core/file_faults.h"
#include "core/interface_bitmaps.h"
#include "core/system.h"
#include "core/world_map.h"
#include "frontend/menu_screens.h"
#include "frontend/pilot_roster.h"
#include "platform/kit.h"

namespace {

const char RECORDS_PICTURE[] = "menu7.pcx";
constexpr int TEXT_X = 4;
constexpr int FIRST_LINE_Y = 97;
constexpr int LINE_SPACING = 9;
constexpr int PILOT_SPACING = 37;
// The rating is a percentage of 800 points for each completed mission.
constexpr int POINTS_A_COMPLETED_MISSION = 800;   // 100 %

// Each character is a transparent 3 by 5 glyph, and the pen moves 4 pixels right after each one.
void draw_text(const uint8_t (&font)[SMALL_FONT_GLYPHS][SMALL_GLYPH_BYTES], int x, int y, const char* text)
{
    move_to(x, y);
    for (const char* p = text; *p != '\0'; ++p) {
        draw_image_transparent(glyph_for(font, static_cast<unsigned char>(*p)), 3, 5);
        move_relative(4, 0);
    }
}

// A sum of words from a file, kept in 32 bits the way the figures are (wrapping, never
// overflowing).
int32_t add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

}   // namespace

void draw_label_text(int x, int y, const char* text) { draw_text(label_font, x, y, text); }

void draw_value_text(int x, int y, const char* text) { draw_text(value_font, x, y, text); }

// The records are indexed 0..last inclusive. For example, with last 4 and best scores 500, 0, 300,
// 0 for records 1..4, the downward loop sets next_mission to 4, then 2, so it ends at 2; if every
// record from 1 to last has a score, next_mission stays 1. Worst and best take only strictly lower
// or higher scores, so on a tie the earlier mission is kept. Scores of zero or less still add to
// total_score but do not count as completed.
PilotFigures pilot_figures(int pilot)
{
    const int32_t last = scored_mission_count();
    const PilotMissionRecord* records = pilot_roster[pilot].missions;
    PilotFigures f{};
    f.next_mission = 1;
    for (int32_t k = last; k >= 1; --k) {
        if (records[k].best_score == 0) {
            f.next_mission = k;
        }
    }
    int32_t worst = 0, best = 0;
    for (int32_t k = 0; k <= last; ++k) {
        const int32_t score = records[k].best_score;
        f.air_kills = add(f.air_kills, records[k].air_kills);
        f.ground_kills = add(f.ground_kills, records[k].ground_kills);
        f.total_score = add(f.total_score, score);
        if (score <= 0) {
            continue;
        }
        if (f.missions_completed == 0 || score < worst) {
            worst = score;
            f.worst_mission = k;
        }
        if (f.missions_completed == 0 || score > best) {
            best = score;
            f.best_mission = k;
        }
        ++f.missions_completed;
    }
    if (f.missions_completed > 0) {
        // For example, a total of 2,400 over 3 completed missions gives 240,000 / 2,400 = 100. The
        // 64-bit product keeps total_score × 100 from overflowing.
        f.effectiveness_rating = static_cast<int32_t>(int64_t{f.total_score} * 100 /
                                                      (int64_t{f.missions_completed} * POINTS_A_COMPLETED_MISSION));
    }
    return f;
}

void show_pilot_records_screen()
{
    show_mouse_cursor(0);
    fade_out_screen();
    // The DAC is set to black before the picture is drawn, so nothing shows until the fade-in.
    set_dac_range(0, 256, black_palette);
    set_visual_page(0);
    set_active_page(0);
    PilotFigures figures[PILOT_COUNT];
    for (int p = 0; p < PILOT_COUNT; ++p) {
        figures[p] = pilot_figures(p);
    }
    merge_pcx_palette(RECORDS_PICTURE);
    show_picture_file(RECORDS_PICTURE, 1);

    // Each pilot has four lines, each with a label text and a value text; the spaces in the value
    // text shift each value past its label, since both are drawn at the same x.
    char lines[PILOT_COUNT][4][2][96];
    for (int p = 0; p < PILOT_COUNT; ++p) {
        const PilotFigures& f = figures[p];
        auto& l = lines[p];
        std::snprintf(l[0][0], sizeof l[0][0], "PILOT %d - CALLSIGN:", p + 1);
        std::snprintf(l[0][1], sizeof l[0][1], "                    \"%.*s\"", CALL_SIGN_MAX,
                      pilot_roster[p].call_sign);
        std::snprintf(l[1][0], sizeof l[1][0], "NEXT MISSION:           WORST MISSION:          BEST MISSION:");
        std::snprintf(l[1][1], sizeof l[1][1], "              %-3d                      %-3d                    %-3d",
                      f.next_mission, f.worst_mission, f.best_mission);
        std::snprintf(l[2][0], sizeof l[2][0], "AIR KILLS:              GROUND KILLS:           MISSIONS COMPLETED:");
        std::snprintf(l[2][1], sizeof l[2][1],
                      "           %-3d                        %-3d                           %3d/%d", f.air_kills,
                      f.ground_kills, f.missions_completed, scored_mission_count() + 1);
        std::snprintf(l[3][0], sizeof l[3][0], "COMBAT EFFECTIVENESS RATING:                    TOTAL SCORE:");
        // The percent sign is passed as an argument so that it is printed literally.
        std::snprintf(l[3][1], sizeof l[3][1], "                             %3d%s                            %-d",
                      f.effectiveness_rating, "%", f.total_score);
    }
    // All the label lines are drawn first in one font, then all the value lines in the other.
    for (int kind = 0; kind < 2; ++kind) {
        for (int p = 0; p < PILOT_COUNT; ++p) {
            for (int line = 0; line < 4; ++line) {
                const int y = FIRST_LINE_Y + PILOT_SPACING * p + LINE_SPACING * line;
                if (kind == 0) {
                    draw_label_text(TEXT_X, y, lines[p][line][0]);
                } else {
                    draw_value_text(TEXT_X, y, lines[p][line][1]);
                }
            }
        }
    }
    fade_in_palette(game_palette);
    // The presses and key events that ended the wait are discarded, so they do not reach the next
    // screen.
    wait_for_key_or_button();
    discard_mouse_presses();
    clear_key_events();
}
