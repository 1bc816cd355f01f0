// The pilot screens (pilot1.pcx to pilot4.pcx, one palette), the pilot records (menu7.pcx)
// and the eight debriefing pictures (score1.pcx to score8.pcx). The buttons sit on the
// rectangles the program tests; the name and call-sign boxes, which the program fills with
// 248, are 248 in a sunken frame; the records' text area and the score column are plain.
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/menu_art.h"
#include "tools/datagen/palette_plan.h"

namespace {

using namespace datagen;
using namespace datagen::menu_art;

// The backdrop of every pilot screen: the flight line at dusk with the jet parked on it.
Canvas pilot_backdrop(const std::string& dir, const std::string& heading)
{
    Canvas canvas;
    SceneStyle sky = dusk_sky();
    // Row 128 is the horizon, so the runway loop below starts on row 129, the first row under it.
    sky.horizon_y = 128;
    sky.sun_x = 40;
    sky.sun_y = 120;
    paint_scene(canvas, 0, 0, 319, 239, sky);
    // The runway and its centre line in perspective.
    for (int y = 129; y < 240; ++y) {
        // t grows from 1/111 on row 129 to 1 on row 239, and the half-width grows from 20 to 220
        // around x 230 with it; on row 184, for example, t is about 0.505 and half is 121.
        const double t = (y - 128) / 111.0;
        const int half = static_cast<int>(20 + 200 * t);
        for (int x = 230 - half; x <= 230 + half; ++x) {
            // Blends the asphalt grey over the dusk scene painted just before, so the runway takes
            // on some of the colour under it.
            canvas.blend(x, y, Rgb{16, 16, 18}, 0.85);
        }
        // The centre-line dashes come in runs of six rows: rows 132..137 (y/6 = 22) are drawn and
        // rows 138..143 are skipped. The dash widens from two columns near the horizon toward four
        // at the bottom.
        if ((y / 6) % 2 == 0) {
            canvas.fill_rect(229, y, 230 + static_cast<int>(2 * t), y, Rgb{44, 44, 40});
        }
    }
    // The jet stands near the runway's centre line at x 230 with its gear down, parked.
    AircraftView jet{.yaw = 215, .pitch = 0, .roll = 0, .cx = 232, .cy = 112, .scale = 2.2, .gear_down = true};
    render_aircraft(canvas, dir, jet);
    // The title bar is drawn last, so it lies over the sky and the jet.
    draw_title_bar(canvas, heading);
    return canvas;
}

// The pilot screen's lower half: a dark panel behind the buttons and boxes.
void draw_lower_panel(Canvas& canvas) { draw_panel(canvas, 0, 146, 319, 239, 0.72); }

// The name boxes the program fills with 248: x 65..167 and these rows.
const int NAME_BOX_ROWS[4][2] = {{153, 164}, {173, 182}, {187, 198}, {204, 215}};

void set_name_boxes(Picture& picture)
{
    for (const auto& rows : NAME_BOX_ROWS) {
        // The box is set to index 248 first and its frame is drawn after, so the frame encloses
        // the area the program later fills.
        set_rect(picture, 65, rows[0], 167, rows[1], plan::MENU_BACKGROUND);
        set_sunken_frame(picture, 65, rows[0], 167, rows[1]);
    }
}

void write_pilot_select(const std::string& dir)
{
    // The backdrop comes first; the lower panel and the text are then drawn over it.
    Canvas canvas = pilot_backdrop(dir, "SELECT PILOT");
    draw_lower_panel(canvas);
    draw_panel(canvas, 3, 26, 132, 76, 0.65);
    draw_lines(canvas, 8, 34,
               {"CHOOSE YOUR PILOT WITH 1 TO 4.", "EACH PILOT KEEPS HIS OWN BEST", "SCORES.", "",
                "C CREATES A NEW PILOT IN ONE", "OF THE FOUR SLOTS."},
               SILVER);
    // These rectangles must match the ones the program tests. The four pilot buttons carry an
    // empty last string, while CREATE PILOT carries "C".
    const std::vector<MenuPictureButton> buttons = {
        {5, 151, 62, 166, "PILOT 1", ""}, {5, 168, 62, 183, "PILOT 2", ""},        {5, 185, 62, 200, "PILOT 3", ""},
        {5, 202, 62, 217, "PILOT 4", ""}, {5, 219, 168, 234, "CREATE PILOT", "C"},
    };
    // The roster note sits at x 180, right of the buttons, which end at x 168.
    draw_caption_shadowed(canvas, 180, 156, "PILOT ROSTER", GOLD, SHADOW);
    draw_lines(canvas, 180, 176,
               {"A NEW PILOT STARTS", "WITH NO SCORES: HIS", "RECORDS FILL AS HE", "FLIES THE COMBAT", "MISSIONS."},
               SILVER);
    // The name boxes are set on the quantised picture, so they hold the exact index 248 and not a
    // quantised shade.
    Picture picture = picture_with_buttons(canvas, buttons);
    set_name_boxes(picture);
    write_file(dir, "pilot1.pcx", encode_pcx(picture));
}

void write_pilot_slot(const std::string& dir)
{
    Canvas canvas = pilot_backdrop(dir, "CREATE PILOT");
    draw_lower_panel(canvas);
    draw_panel(canvas, 3, 26, 132, 76, 0.65);
    draw_lines(canvas, 8, 34,
               {"CHOOSE THE SLOT FOR THE NEW", "PILOT WITH 1 TO 4, OR C TO", "CANCEL.", "",
                "THE NEW PILOT TAKES THE PLACE", "OF THE ONE IN THAT SLOT."},
               SILVER);
    const std::vector<MenuPictureButton> buttons = {
        {5, 151, 168, 166, "SLOT 1", "1"}, {5, 168, 168, 183, "SLOT 2", "2"}, {5, 185, 168, 200, "SLOT 3", "3"},
        {5, 202, 168, 217, "SLOT 4", "4"}, {5, 219, 168, 234, "CANCEL", "C"},
    };
    // Unlike pilot1.pcx, this picture gets no name boxes; the slot buttons span the full width up
    // to x 168.
    Picture picture = picture_with_buttons(canvas, buttons);
    write_file(dir, "pilot2.pcx", encode_pcx(picture));
}

void write_pilot_confirm(const std::string& dir)
{
    Canvas canvas = pilot_backdrop(dir, "CREATE PILOT");
    draw_lower_panel(canvas);
    draw_caption_shadowed(canvas, 8, 160, "REPLACE THIS PILOT?", GOLD, SHADOW);
    draw_lines(canvas, 8, 182, {"THE PILOT IN THIS SLOT AND ALL HIS", "SCORES WILL BE LOST."}, SILVER);
    // YES and NO touch: one ends at x 65 and the next starts at x 66.
    const std::vector<MenuPictureButton> buttons = {
        {5, 219, 65, 234, "YES", "Y"},
        {66, 219, 124, 234, "NO", "N"},
    };
    Picture picture = picture_with_buttons(canvas, buttons);
    write_file(dir, "pilot3.pcx", encode_pcx(picture));
}

void write_pilot_call_sign(const std::string& dir)
{
    Canvas canvas = pilot_backdrop(dir, "CREATE PILOT");
    draw_lower_panel(canvas);
    draw_caption_shadowed(canvas, 8, 160, "NEW PILOT'S CALL SIGN", GOLD, SHADOW);
    draw_lines(canvas, 8, 182, {"TYPE UP TO 13 CHARACTERS.", "ENTER: DONE   ESC: CANCEL   BACKSPACE: DELETE"}, SILVER);
    // The call-sign box is set only after quantising, so it keeps the exact index 248.
    Picture picture = quantise(canvas, 0.8);
    // The entry box is 103 columns (x 14..116) by 12 rows (206..217).
    set_rect(picture, 14, 206, 116, 217, plan::MENU_BACKGROUND);
    set_sunken_frame(picture, 14, 206, 116, 217);
    write_file(dir, "pilot4.pcx", encode_pcx(picture));
}

void write_pilot_records(const std::string& dir)
{
    Canvas canvas;
    SceneStyle sky = day_sky(21);
    sky.horizon_y = 84;
    // The scene covers only rows 0..92; the rows below get the dark gradient.
    paint_scene(canvas, 0, 0, 319, 92, sky);
    // Three jets, each 48 columns right and 12 rows lower than the one before: centres (150,44),
    // (198,56) and (246,68).
    for (int k = 0; k < 3; ++k) {
        AircraftView jet{.yaw = 70, .pitch = 3, .roll = 20, .cx = 150.0 + 48 * k, .cy = 44.0 + 12 * k, .scale = 0.9};
        render_aircraft(canvas, dir, jet);
    }
    draw_title_bar(canvas, "PILOT RECORDS");
    canvas.vertical_gradient(0, 93, 319, 239, Rgb{3, 5, 12}, Rgb{1, 2, 5});
    // A one-row rule on row 92 separates the scene from the text area. The subtitle on row 88 lies
    // just above it, over the scene.
    canvas.fill_rect(0, 92, 319, 92, Rgb{36, 30, 12});
    draw_small_text(canvas, 8, 88, "BEST SCORES OF THE CREATED MISSION AND THE COMBAT MISSIONS", SILVER);
    write_file(dir, "menu7.pcx", encode_pcx(quantise(canvas, 0.5)));
}

// A debriefing: its heading and art above, the captions of the score lines left of x 126
// (only the career total for the pictures without the flight's lines).
struct Debriefing {
    int number;
    const char* heading;
    const char* verdict;
    // When false, only the career total's caption and no flight lines are drawn.
    bool lines;
};

void draw_debriefing_art(Canvas& canvas, const std::string& dir, int number)
{
    // The ejected and crashed pictures (numbers 4 and 5) use the dusk sky. The others use
    // day_sky(30 + number), for example day_sky(37) for number 7.
    SceneStyle sky = number == 5 || number == 4 ? dusk_sky() : day_sky(30 + number);
    sky.horizon_y = 128;
    // Only the practice-flight picture changes the cloud count.
    if (number == 6) {
        sky.cloud_count = 9;
    }
    paint_scene(canvas, 0, 0, 319, 160, sky);
    // Cases 1, 2, 7 and 8 draw this default view, cases 3 and 6 change some of its fields, and
    // cases 4 and 5 draw no jet at all.
    AircraftView jet{.yaw = 60, .pitch = 10, .roll = 25, .cx = 110, .cy = 70, .scale = 2.0};
    switch (number) {
    case 1:   // the target and more: burning targets and a bandit going down
        draw_fire(canvas, 230, 138, 6.5, 1);
        draw_fire(canvas, 266, 142, 5.0, 2);
        draw_jet_silhouette(canvas, 280, 60, 140, 7, Rgb{8, 8, 10});
        draw_fire(canvas, 282, 66, 1.6, 3);
        jet.afterburner = true;
        render_aircraft(canvas, dir, jet);
        break;
    case 2:   // the target
        draw_fire(canvas, 240, 140, 8.0, 4);
        render_aircraft(canvas, dir, jet);
        break;
    case 3:   // no points: a quiet flight home
        jet.yaw = 200;
        jet.pitch = 4;
        jet.roll = -10;
        jet.cx = 180;
        jet.cy = 90;
        jet.gear_down = true;
        render_aircraft(canvas, dir, jet);
        break;
    case 4:   // ejected: a parachute over the burning wreck
        draw_fire(canvas, 250, 140, 6.0, 5);
        draw_parachute(canvas, 120, 96, 34, Rgb{56, 30, 6});
        break;
    case 5:   // crashed
        draw_fire(canvas, 170, 142, 12.0, 6);
        break;
    case 6:   // practice: not scored
        jet.yaw = 110;
        jet.roll = 35;
        jet.pitch = 6;
        jet.cx = 170;
        render_aircraft(canvas, dir, jet);
        break;
    case 7:   // ground targets
        draw_fire(canvas, 200, 140, 5.0, 7);
        draw_fire(canvas, 240, 136, 4.5, 8);
        draw_fire(canvas, 278, 142, 6.0, 9);
        render_aircraft(canvas, dir, jet);
        break;
    // Besides 8, any number outside 1..7 ends up here.
    default:   // 8: an air victory
        draw_jet_silhouette(canvas, 250, 70, 150, 9, Rgb{8, 8, 10});
        draw_fire(canvas, 252, 76, 2.0, 10);
        jet.afterburner = true;
        render_aircraft(canvas, dir, jet);
        break;
    }
}

void write_debriefing(const std::string& dir, const Debriefing& d)
{
    Canvas canvas;
    draw_debriefing_art(canvas, dir, d.number);
    draw_title_bar(canvas, d.heading);
    canvas.vertical_gradient(0, 160, 319, 239, Rgb{3, 5, 12}, Rgb{1, 2, 5});
    canvas.fill_rect(0, 160, 319, 160, Rgb{36, 30, 12});
    static const char* const CAPTIONS[7] = {"MISSION TARGET", "LANDING BONUS", "GROUND TARGETS", "AIR TARGETS",
                                            "WEAPONS USED",   "FLIGHT TOTAL",  "CAREER TOTAL"};
    // Caption i is drawn at row 162 + 10i: MISSION TARGET on 162, FLIGHT TOTAL (i = 5) on 212 and
    // CAREER TOTAL on 222.
    for (int i = 0; i < 7; ++i) {
        // For the pictures without lines, every index below 6 is skipped, leaving only CAREER
        // TOTAL.
        if (!d.lines && i < 6) {
            continue;
        }
        // The two totals (i = 5 and 6) are gold; the five score lines are silver.
        const Rgb ink = i >= 5 ? GOLD : SILVER;
        draw_caption_shadowed(canvas, 24, 168 + 10 * i - 6, CAPTIONS[i], ink, SHADOW);
    }
    if (d.lines) {
        // The rule lies on row 212, the flight total's caption row, at x 120..166 to the right of
        // the captions.
        canvas.fill_rect(120, 212, 166, 212, Rgb{30, 32, 36});   // the rule above the flight total
    }
    draw_caption_shadowed(canvas, 184, 172, d.verdict, GOLD, SHADOW);
    draw_small_text(canvas, 184, 231, "PRESS ANY KEY", DIM_SILVER);
    // The file name comes from the number; number 3, for example, gives score3.pcx.
    write_file(dir, "score" + std::to_string(d.number) + ".pcx", encode_pcx(quantise(canvas, 0.8)));
}

void write_pilot_pictures(const std::string& dir)
{
    write_pilot_select(dir);
    write_pilot_slot(dir);
    write_pilot_confirm(dir);
    write_pilot_call_sign(dir);
    write_pilot_records(dir);
    // Each number from 1 to 8 selects both the art case and the file name. Lines is false only for
    // 4, 5 and 6, which show just the career total.
    const Debriefing debriefings[8] = {
        {1, "MISSION ACCOMPLISHED", "OUTSTANDING!", true},
        {2, "TARGET DESTROYED", "WELL DONE", true},
        {3, "MISSION FLOWN", "NO HITS SCORED", true},
        {4, "EJECTED", "NOTHING SCORED", false},
        {5, "CRASHED", "AIRCRAFT LOST", false},
        {6, "PRACTICE FLIGHT", "NOT SCORED", false},
        {7, "GROUND ATTACK", "TARGET MISSED", true},
        {8, "AIR VICTORY", "TARGET MISSED", true},
    };
    for (const Debriefing& d : debriefings) {
        write_debriefing(dir, d);
    }
}

}   // namespace

DATAGEN_MODULE("pilot_pictures", write_pilot_pictures);
