// The debriefing after a scored flight: a picture for the outcome, the score lines, the
// friendly-fire penalties, and a better best score stored for the pilot.
#include "frontend/debriefing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/file_faults.h"
#include "core/interface_bitmaps.h"
#include "core/player_state.h"
#include "core/system.h"
#include "core/weapon_records.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "frontend/pilot_roster.h"
#include "platform/kit.h"

namespace {

constexpr int SCORE_X = 126;
constexpr int FIRST_SCORE_Y = 168;
// Five flight lines and their total fall at y 168, 178, …, 218; the career total at 228 is one
// spacing lower.
constexpr int SCORE_LINE_SPACING = 10;
constexpr int CAREER_TOTAL_Y = 228;
constexpr int32_t LANDING_BONUS = 200;
constexpr int32_t WINGMAN_DOWNED_PENALTY = 1000;
constexpr int32_t WINGMAN_HIT_PENALTY = 500;

// The picture numbers that show the flight's score lines.
bool shows_score_lines(int picture)
{
    // These are the outcomes of a scored flight with no ejection and no crash; pictures 4, 5 and 6
    // show only the career total.
    return picture == 1 || picture == 2 || picture == 3 || picture == 7 || picture == 8;
}

void draw_score_line(int y, int32_t value)
{
    char text[16];
    // Right-aligned in six characters so the digits line up under SCORE_X; any int32_t value fits
    // in the 16 bytes.
    std::snprintf(text, sizeof text, "%6ld", static_cast<long>(value));
    draw_score_text(SCORE_X, y, text);
}

// The record of the mission flown: 0 for the created mission, k for combat.k (1..N); -1 for
// a name that names no record.
int32_t mission_record()
{
    if (std::strcmp(mission_file_name, "create.mis") == 0) {
        return 0;
    }
    const char* dot = std::strchr(mission_file_name, '.');
    // Only a digit right after the first dot is taken: "combat.3" goes on, while "combat.x" or a
    // name without a dot gives -1.
    if (dot == nullptr || dot[1] < '0' || dot[1] > '9') {
        return -1;
    }
    char* end = nullptr;
    const long k = std::strtol(dot + 1, &end, 10);
    // strtol must use every remaining character and k must lie in 1..scored_mission_count():
    // "combat.12a" and "combat.0" both give -1.
    return *end == '\0' && k >= 1 && k <= scored_mission_count() ? static_cast<int32_t>(k) : -1;
}

}   // namespace

void draw_score_text(int x, int y, const char* text)
{
    move_to(x, y);
    for (const char* p = text; *p != '\0'; ++p) {
        draw_image_transparent(glyph_for(score_font, static_cast<unsigned char>(*p)), 5, 5);
        move_relative(6, 0);
    }
}

int debriefing_picture()
{
    // The no-damage and unlimited-stores settings, or an unscored flight, give picture 6 before
    // the outcome is looked at, so an ejection with no_damage set still shows 6.
    if (no_damage != 0 || unlimited_stores != 0 || mission_scored == 0) {
        return 6;
    }
    if (ejected != 0) {
        return 4;
    }
    if (crashed != 0) {
        return 5;
    }
    // Target points come first (1 with ground or air points too, else 2), then ground points alone
    // (7), air points alone (8), and none (3).
    if (target_points > 0) {
        return ground_points > 0 || air_points > 0 ? 1 : 2;
    }
    if (ground_points > 0) {
        return 7;
    }
    return air_points > 0 ? 8 : 3;
}

void show_mission_score_screen()
{
    // Training missions and free flight get no debriefing; pages and palette are left untouched.
    if (std::strncmp(mission_file_name, "training", 8) == 0 || std::strcmp(mission_file_name, "freeflig.mis") == 0) {
        return;
    }
    pan_display(0, 0);
    // The screen stays black while the picture is drawn; fade_in_palette at the end brings up
    // game_palette with the picture's colours merged in.
    set_dac_range(0, 256, black_palette);
    set_active_page(0);
    set_visual_page(0);
    const int picture = debriefing_picture();
    char picture_name[16];
    std::snprintf(picture_name, sizeof picture_name, "score%d.pcx", picture);
    merge_pcx_palette(picture_name);
    show_picture_file(picture_name, 1);

    // A selected_pilot outside the roster falls back to entry 0.
    PilotRecord& pilot = pilot_roster[selected_pilot >= 0 && selected_pilot < PILOT_COUNT ? selected_pilot : 0];
    if (shows_score_lines(picture)) {
        int32_t air = air_points;
        const int32_t hit[2] = {wingman_0_hit, wingman_1_hit};
        const int32_t downed[2] = {wingman_0_destroyed, wingman_1_destroyed};
        for (int w = 0; w < 2; ++w) {
            // A downed wingman costs 1,000, which replaces the 500 for a hit. For example, 1,500
            // air points with wingman 0 downed and wingman 1 hit leave 0.
            air -= downed[w] != 0 ? WINGMAN_DOWNED_PENALTY : (hit[w] != 0 ? WINGMAN_HIT_PENALTY : 0);
        }
        const int32_t lines[5] = {target_points, landed_at_end * LANDING_BONUS, ground_points, air, launch_costs};
        // Summed in 64 bits, so adding the five lines cannot overflow.
        int64_t total = 0;
        for (int i = 0; i < 5; ++i) {
            draw_score_line(FIRST_SCORE_Y + SCORE_LINE_SPACING * i, lines[i]);
            total += lines[i];
        }
        const int32_t flight_total = static_cast<int32_t>(total);
        draw_score_line(FIRST_SCORE_Y + SCORE_LINE_SPACING * 5, flight_total);
        const int32_t k = mission_record();
        // Only a known mission with a strictly higher total replaces the record and writes the
        // scores file; a tie keeps the old kills.
        if (k >= 0 && flight_total > pilot.missions[k].best_score) {
            PilotMissionRecord& record = pilot.missions[k];
            record.best_score = flight_total;
            record.ground_kills = ground_kills;
            record.air_kills = air_kills;
            save_scores_file();
        }
    }
    uint32_t career = 0;
    // Records 0 through scored_mission_count() inclusive, the created mission's among them;
    // unsigned addition wraps instead of overflowing.
    for (int32_t k = 0; k <= scored_mission_count(); ++k) {
        career += static_cast<uint32_t>(pilot.missions[k].best_score);
    }
    draw_score_line(CAREER_TOTAL_Y, static_cast<int32_t>(career));
    fade_in_palette(game_palette);
    // The presses and key events left over from the answer are discarded so that they do not act
    // on the next screen.
    wait_for_key_or_button();
    discard_mouse_presses();
    clear_key_events();
}
