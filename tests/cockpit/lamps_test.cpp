// The warning and caution lamps: windows and indicator lamps on change, the blinking launch
// lamps, the weapon cue state and its boxes, and the master-warning strip.
#include "cockpit/cockpit_view.h"
#include "cockpit/lamps.h"
#include "core/ai_aircraft.h"
#include "core/cockpit_state.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radar_lock.h"
#include "core/threat_state.h"
#include "core/threats.h"
#include "core/weapon_records.h"
#include "platform/kit.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

class LampsTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        // An airborne start with everything off.
        on_ground = gear_down = flaps_down = brakes_on = 0;
        stall_warning = out_of_control = overspeed = 0;
        clear_caution_lamp_inputs();
        lamp_cache = LampCache{};
        reset_ai_aircraft();
        target_locked = target_in_cone = target_in_range = launch_ready = 0;
        back_page = 1;
        set_active_page(back_page);
        at_blink_phase(1);
    }
    // The clock 8 ticks into a blink's second look (phase 1) or at the start of its first.
    static void at_blink_phase(int phase) { game_ticks = 8000 + 8 * phase; }
    static bool caption_in_window(int window_y, int caption)
    {
        return image_at(COCKPIT_PAGE, 169, window_y, caution_captions[caption], 20, 5);
    }
    static uint8_t lamp_at(int x, int y) { return px(COCKPIT_PAGE, x, y); }
    // Every window's area smudged, to see which ones a call draws.
    static void smudge_windows()
    {
        set_active_page(COCKPIT_PAGE);
        set_color(7);
        draw_filled_rect(169, 188, 136, 178);
        draw_filled_rect(108, 111, 123, 142);
        set_active_page(back_page);
    }
    static bool cue_box(int column)
    {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 7; ++x) {
                if (px(COCKPIT_PAGE, 78 + x, 123 + y) != px(COCKPIT_PAGE, column + x, 66 + y) ||
                    px(COCKPIT_PAGE, 234 + x, 122 + y) != px(COCKPIT_PAGE, column + x, 77 + y)) {
                    return false;
                }
            }
        }
        return true;
    }
    static void lock(int32_t type)
    {
        station_weapon_type[1] = type;
        station_count[1] = 10;
        selected_station = type == WEAPON_M61_GUN ? 0 : 1;
        target_locked = target_in_cone = 1;
        locked_aircraft = 2;
        target_screen_x = target_screen_y = 0;
        target_range = 10000;
    }
};

TEST_F(LampsTest, WindowsAndIndicatorLampsAreDrawnOnlyWhenAnInputChanges)
{
    smudge_windows();
    draw_warning_lights();
    EXPECT_EQ(px(COCKPIT_PAGE, 170, 137), 7);   // nothing changed: nothing drawn
    EXPECT_EQ(px(COCKPIT_PAGE, 109, 124), 7);
    gear_down = 1;
    draw_warning_lights();
    // All five windows and three lamps: only the gear's caption and lamp lit.
    EXPECT_TRUE(caption_in_window(140, 3) && caption_in_window(150, 3) && caption_in_window(159, 3) &&
                caption_in_window(169, 3));
    EXPECT_TRUE(caption_in_window(178, 14));
    EXPECT_EQ(lamp_at(109, 132), lamp_colours[1]);   // gear: pair 1 lit
    EXPECT_EQ(lamp_at(109, 124), lamp_colours[2]);   // flaps: pair 2 unlit
    EXPECT_EQ(lamp_at(109, 140), lamp_colours[4]);   // brakes: pair 3 unlit
    EXPECT_EQ(get_active_page(), back_page);

    // The first condition of a row wins: a heat missile and a SAM in flight show the first.
    lamp_heat_missile = lamp_sam_in_flight = 1;
    brakes_on = 1;
    draw_warning_lights();
    EXPECT_TRUE(caption_in_window(140, 0));
    EXPECT_TRUE(caption_in_window(178, 13));         // brakes before gear
    EXPECT_EQ(lamp_at(109, 140), lamp_colours[5]);   // brakes: pair 3 lit
    EXPECT_EQ(lamp_at(109, 132), lamp_colours[1]);
    brakes_on = 0;
    draw_warning_lights();
    EXPECT_EQ(lamp_at(109, 140), lamp_colours[4]);   // and out again
    EXPECT_TRUE(caption_in_window(178, 14));
    brakes_on = 1;
    draw_warning_lights();
    // A stall warning on the ground shows another caption of its window, or the blank one.
    stall_warning = 1;
    on_ground = 1;
    draw_warning_lights();
    EXPECT_TRUE(caption_in_window(150, 3));
    lamp_engine_out = 1;
    draw_warning_lights();
    EXPECT_TRUE(caption_in_window(150, 5));
    // The ground flag alone is not an input: leaving the ground redraws nothing...
    smudge_windows();
    on_ground = 0;
    draw_warning_lights();
    EXPECT_EQ(px(COCKPIT_PAGE, 170, 146), 7);
    // ...until another input changes.
    flaps_down = 1;
    draw_warning_lights();
    EXPECT_TRUE(caption_in_window(150, 4));
    EXPECT_EQ(lamp_at(109, 124), lamp_colours[3]);
}

TEST_F(LampsTest, LaunchLampsBlinkWithTheClockWhileAMissileComes)
{
    lamp_heat_missile = 1;
    for (int phase : {0, 1, 0}) {
        at_blink_phase(phase);
        for (int page : {0, 1}) {   // the same look on both pages
            back_page = page;
            draw_warning_lights();
            EXPECT_EQ(lamp_at(209, 136), lamp_colours[phase == 0 ? 5 : 4]) << phase;
            EXPECT_EQ(lamp_at(209, 140), lamp_colours[2]) << phase;   // no radar missile: unlit amber
        }
    }
    // A bandit tracking the player with a radar missile lights the lower lamp steadily.
    lamp_heat_missile = 0;
    lamp_enemy_tracking = 1;
    ai_aircraft[3].target = AI_TARGET_PLAYER;
    ai_aircraft[3].missile.kind = WEAPON_AIM7M;
    draw_warning_lights();
    EXPECT_EQ(lamp_at(209, 140), lamp_colours[3]);
    EXPECT_EQ(lamp_at(209, 136), lamp_colours[2]);
    ai_aircraft[3].missile.kind = WEAPON_AIM9M;
    draw_warning_lights();
    EXPECT_EQ(lamp_at(209, 136), lamp_colours[3]);
    EXPECT_EQ(lamp_at(209, 140), lamp_colours[2]);
    // A SAM in flight blinks the lower lamp red.
    lamp_sam_in_flight = 1;
    at_blink_phase(0);
    draw_warning_lights();
    EXPECT_EQ(lamp_at(209, 140), lamp_colours[5]);
}

TEST_F(LampsTest, TheWeaponCueStateByWeaponAndLock)
{
    struct Case {
        const char* what;
        int32_t type, aircraft, range, in_range, ready, tx, ty;
        ScreenPoint pipper, impact;
        int32_t cue;
    };
    const Case cases[] = {
        {"gun on a wingman", WEAPON_M61_GUN, 1, 2000, 1, 1, 0, 0, {160, 63}, {}, WEAPON_CUE_FRIENDLY},
        {"gun, pipper in the box", WEAPON_M61_GUN, 2, 2000, 0, 0, 10, -5, {174, 54}, {}, WEAPON_CUE_SHOOT},
        {"gun, pipper beside", WEAPON_M61_GUN, 2, 2000, 0, 0, 10, -5, {175, 54}, {}, WEAPON_CUE_IN_RANGE},
        {"gun far", WEAPON_M61_GUN, 2, 4096, 1, 1, 0, 0, {160, 63}, {}, WEAPON_CUE_LOCKED},
        {"AIM-9M on a wingman", WEAPON_AIM9M, 0, 9000, 1, 1, 0, 0, {}, {}, WEAPON_CUE_FRIENDLY},
        {"AIM-7M ready", WEAPON_AIM7M, 3, 9000, 1, 1, 0, 0, {}, {}, WEAPON_CUE_SHOOT},
        {"AIM-7M in range", WEAPON_AIM7M, 3, 9000, 1, 0, 0, 0, {}, {}, WEAPON_CUE_IN_RANGE},
        {"AGM-65F on a wingman's number", WEAPON_AGM65F, 0, 9000, 1, 1, 0, 0, {}, {}, WEAPON_CUE_SHOOT},
        {"AGM-88A far", WEAPON_AGM88A, 4, 90000, 0, 0, 0, 0, {}, {}, WEAPON_CUE_LOCKED},
        {"bombs on the box", WEAPON_MK83, 2, 9000, 0, 0, -20, 30, {}, {136, 89}, WEAPON_CUE_SHOOT},
        {"bombs short", WEAPON_MK84, 2, 9000, 0, 0, -20, 30, {}, {136, 98}, WEAPON_CUE_LOCKED},
        {"rockets on the boresight", WEAPON_M151_ROCKETS, 2, 9000, 0, 0, 0, 0, {}, {}, WEAPON_CUE_SHOOT},
        {"rockets a pixel off", WEAPON_MK5_ROCKETS, 2, 9000, 0, 0, 1, 0, {}, {}, WEAPON_CUE_LOCKED},
        {"the fuel tank", WEAPON_EXT_FUEL_TANK, 2, 2000, 1, 1, 0, 0, {}, {}, WEAPON_CUE_LOCKED},
        {"an empty station", WEAPON_NONE, 2, 2000, 1, 1, 0, 0, {}, {}, WEAPON_CUE_LOCKED},
    };
    for (const Case& c : cases) {
        lock(c.type);
        locked_aircraft = c.aircraft;
        target_range = c.range;
        target_in_range = c.in_range;
        launch_ready = c.ready;
        target_screen_x = c.tx;
        target_screen_y = c.ty;
        gun_pipper_position = c.pipper;
        bomb_impact_position = c.impact;
        weapon_cue_state = WEAPON_CUE_FRIENDLY;   // a stale value from an earlier frame
        EXPECT_EQ(decide_weapon_cue_state(), c.cue) << c.what;
    }
    lock(WEAPON_AIM9M);
    target_in_cone = 0;
    EXPECT_EQ(decide_weapon_cue_state(), WEAPON_CUE_OFF);
    target_in_cone = 1;
    target_locked = 0;
    EXPECT_EQ(decide_weapon_cue_state(), WEAPON_CUE_OFF);
}

TEST_F(LampsTest, CueBoxesShowTheStateAndBlinkForShootAndFriendly)
{
    draw_warning_lights();
    EXPECT_TRUE(cue_box(130));
    lock(WEAPON_AIM7M);
    draw_warning_lights();
    EXPECT_TRUE(cue_box(142));
    locked_aircraft = 0;   // a wingman: off and friendly in turn
    for (int phase : {0, 1}) {
        at_blink_phase(phase);
        draw_warning_lights();
        EXPECT_EQ(weapon_cue_state, WEAPON_CUE_FRIENDLY);
        EXPECT_TRUE(cue_box(phase == 0 ? 130 : 166)) << phase;
    }
    locked_aircraft = 2;
    target_in_range = launch_ready = 1;
    for (int phase : {0, 1}) {
        at_blink_phase(phase);
        draw_warning_lights();
        EXPECT_TRUE(cue_box(phase == 0 ? 130 : 154)) << phase;
    }
}

TEST_F(LampsTest, TheMasterWarningStripBlinksInPlaceOfTheWeaponLabel)
{
    auto label_shown = [] { return !plain(COCKPIT_PAGE, 132, 182, 111, 115, COLOUR_WARNING_STRIP); };
    draw_warning_lights();
    EXPECT_TRUE(label_shown());   // the gun and its rounds
    lamp_engine_fire = 1;
    at_blink_phase(0);
    draw_warning_lights();
    EXPECT_TRUE(plain(COCKPIT_PAGE, 131, 183, 110, 116, COLOUR_WARNING_STRIP));
    at_blink_phase(1);
    draw_warning_lights();
    EXPECT_EQ(px(COCKPIT_PAGE, 131, 110), COLOUR_WARNING_STRIP_LIT);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 27; ++x) {
            EXPECT_EQ(px(COCKPIT_PAGE, 144 + x, 111 + y), px(COCKPIT_PAGE, 144 + x, 89 + y));
        }
    }
    lamp_engine_fire = 0;
    draw_warning_lights();
    EXPECT_TRUE(label_shown());
    EXPECT_EQ(px(COCKPIT_PAGE, 131, 110), COLOUR_WARNING_STRIP);
    // The fuel tank selected: a plain strip.
    station_weapon_type[5] = WEAPON_EXT_FUEL_TANK;
    station_count[5] = 1;
    selected_station = 5;
    draw_warning_lights();
    EXPECT_TRUE(plain(COCKPIT_PAGE, 131, 183, 110, 116, COLOUR_WARNING_STRIP));
}

}   // namespace
