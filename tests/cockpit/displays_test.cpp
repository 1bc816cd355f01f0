// The cockpit displays: the stores bookkeeping and the weapon label, the page frames, the
// stores page, the page keys and the per-frame dispatch.
#include "cockpit/cockpit_view.h"
#include "cockpit/displays.h"
#include "core/cockpit_state.h"
#include "core/control_tick.h"
#include "core/flight_keys.h"
#include "core/flight_loop.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/weapon_records.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "tests/cockpit/cockpit_fixture.h"
#include "tests/world/scenery_recorder.h"

namespace {

constexpr int CX = DDI_RIGHT_CENTRE_X;

class DisplaysTest : public CockpitTest {
protected:
    void SetUp() override
    {
        CockpitTest::SetUp();
        for (int s = 1; s < STATION_COUNT; ++s) {
            station_weapon_type[s] = WEAPON_NONE;
            station_count[s] = 0;
        }
    }
    static void load(int s, int32_t type, int32_t count)
    {
        station_weapon_type[s] = type;
        station_count[s] = count;
    }
    static bool label_digit(int x, int d)
    {
        return image_at(COCKPIT_PAGE, x, 115, cockpit_glyph_tables.stores_count_digits[d], 3, 5);
    }
    static bool label_strip(int strip_top)
    {
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x <= 50; ++x) {
                const bool under_a_digit = x >= 20 && x <= 34;
                if (!under_a_digit && px(COCKPIT_PAGE, 132 + x, 111 + y) != px(COCKPIT_PAGE, x, strip_top + y)) {
                    return false;
                }
            }
        }
        return true;
    }
    static void press(int scan)
    {
        key_events[scan].store(1);
        handle_flight_keys();
        key_events[scan].store(0);
    }
};

TEST_F(DisplaysTest, StoresSelectionWeightCategoryAndTheWeaponLabel)
{
    // An empty selected station gives way to the first station of its type with a count.
    load(2, WEAPON_AIM9M, 0);
    load(3, WEAPON_AIM9M, 0);
    load(4, WEAPON_MK82, 60);
    load(6, WEAPON_MK82, 45);
    load(7, WEAPON_AIM9M, 6);
    load(9, WEAPON_AIM9M, 6);
    load(5, WEAPON_EXT_FUEL_TANK, 1);
    selected_station = 2;
    stores_page_dirty = 0;
    update_stores_selection();
    EXPECT_EQ(selected_station, 7);
    EXPECT_EQ(stores_page_dirty, 1);
    EXPECT_EQ(weapon_category, WEAPON_CATEGORY_AIR);
    EXPECT_EQ(stores_weight, 105 * 531 + 12 * 190);
    // Twelve AIM-9M show only their units digit.
    EXPECT_TRUE(label_strip(30));
    EXPECT_TRUE(label_digit(160, 2));
    // 105 bombs show their last two digits.
    selected_station = 4;
    update_stores_selection();
    EXPECT_EQ(weapon_category, WEAPON_CATEGORY_GROUND);
    EXPECT_TRUE(label_strip(54));
    EXPECT_TRUE(label_digit(156, 0) && label_digit(160, 5));
    // The gun shows its own count in three digits.
    selected_station = 0;
    update_stores_selection();
    EXPECT_TRUE(label_strip(24));
    EXPECT_TRUE(label_digit(152, 5) && label_digit(156, 4) && label_digit(160, 0));
    EXPECT_EQ(get_active_page(), back_page);
    // With no other station of its type the empty selection stays and shows 0.
    station_count[7] = station_count[9] = 0;
    selected_station = 7;
    update_stores_selection();
    EXPECT_EQ(selected_station, 7);
    EXPECT_TRUE(label_digit(160, 0));
    // The tank and an empty pylon leave the strip plain.
    for (int s : {5, 8}) {
        set_active_page(COCKPIT_PAGE);
        set_color(COLOUR_WARNING_STRIP);
        draw_filled_rect(131, 183, 110, 116);
        set_active_page(back_page);
        selected_station = s;
        update_stores_selection();
        EXPECT_EQ(weapon_category, WEAPON_CATEGORY_NONE);
        EXPECT_TRUE(plain(COCKPIT_PAGE, 131, 183, 110, 116, COLOUR_WARNING_STRIP)) << s;
    }
}

TEST_F(DisplaysTest, TheStoresPageShowsTheLoadoutStationsAndDecoys)
{
    load(1, WEAPON_AIM9M, 6);
    load(2, WEAPON_MK82, 4);
    load(9, WEAPON_AIM9M, 6);
    chaff_count = 5;
    flare_count = 30;
    right_ddi_page = DDI_PAGE_STORES;
    struct Case {
        int station;
        const char* line;
        const char* second_mode;   // after "A-"; nullptr for none
    };
    for (const Case c : {Case{0, "M61:540   ", nullptr}, Case{1, "AIM9M:12  ", "A"}, Case{2, "MK82:4    ", "G"},
                         Case{3, "---", nullptr}}) {
        selected_station = c.station;
        draw_ddi_page_frame(DDI_RIGHT);
        EXPECT_TRUE(text_at(COCKPIT_PAGE, CX - 25, 158, c.line)) << c.line;
        if (c.second_mode != nullptr) {
            EXPECT_TRUE(text_at(COCKPIT_PAGE, CX + 16, 158, "A") && text_at(COCKPIT_PAGE, CX + 23, 158, c.second_mode));
            EXPECT_EQ(px(COCKPIT_PAGE, CX + 20, 156), COLOUR_DISPLAY_BRIGHT);
        } else {
            EXPECT_TRUE(plain(COCKPIT_PAGE, CX + 13, CX + 25, 154, 158, COLOUR_DISPLAY_BACKGROUND)) << c.line;
        }
        EXPECT_TRUE(text_at(COCKPIT_PAGE, CX - 23, 200, "CHF") && text_at(COCKPIT_PAGE, CX - 12, 200, ":") &&
                    text_at(COCKPIT_PAGE, CX - 9, 200, " 5"))
            << c.line;
        EXPECT_TRUE(text_at(COCKPIT_PAGE, CX + 3, 200, "FLR") && text_at(COCKPIT_PAGE, CX + 14, 200, ":") &&
                    text_at(COCKPIT_PAGE, CX + 17, 200, "30"))
            << c.line;
    }
    // Stations 1 and 9 carry the selected type, station 2 another; empty stations are lines,
    // bright for the selected one.
    selected_station = 1;
    draw_ddi_page_frame(DDI_RIGHT);
    EXPECT_TRUE(image_at(COCKPIT_PAGE, CX - 25, 190, station_selected_image, 3, 7));
    EXPECT_TRUE(image_at(COCKPIT_PAGE, CX + 23, 190, station_selected_image, 3, 7));
    EXPECT_TRUE(image_at(COCKPIT_PAGE, CX - 19, 184, station_loaded_image, 3, 7));
    EXPECT_EQ(px(COCKPIT_PAGE, CX - 13 + 1, 175), COLOUR_DISPLAY_DIM);
    selected_station = 3;
    draw_ddi_page_frame(DDI_RIGHT);
    EXPECT_EQ(px(COCKPIT_PAGE, CX - 13 + 1, 175), COLOUR_DISPLAY_BRIGHT);
    EXPECT_EQ(px(COCKPIT_PAGE, CX - 12, 172), COLOUR_DISPLAY_BRIGHT);
    // The fuel tank.
    load(5, WEAPON_EXT_FUEL_TANK, 1);
    selected_station = 5;
    draw_ddi_page_frame(DDI_RIGHT);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, CX - 25, 158, "EXT FUEL  "));
}

TEST_F(DisplaysTest, PageKeysStepTheFramesAndRangeRedrawsOnlyAShownRadarPage)
{
    // The left display from the target page wraps past the radar page on the right.
    left_ddi_page = DDI_PAGE_TARGET;
    right_ddi_page = DDI_PAGE_RADAR;
    press(SCAN_COMMA);
    EXPECT_EQ(left_ddi_page, DDI_PAGE_STORES);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, DDI_LEFT_CENTRE_X - 25, 158, "M61:540   "));
    // The right one steps to the threat page, skipping the stores page on the left.
    press(SCAN_PERIOD);
    EXPECT_EQ(right_ddi_page, DDI_PAGE_THREAT);
    EXPECT_EQ(px(COCKPIT_PAGE, CX + 20, DDI_CENTRE_Y), COLOUR_DISPLAY_BRIGHT);   // the outer ring
    EXPECT_EQ(px(COCKPIT_PAGE, CX + 14, DDI_CENTRE_Y - 6), COLOUR_DISPLAY_BACKGROUND);
    // R with no radar page shown changes the range and draws nothing.
    const std::vector<uint8_t> before = page_pixels(COCKPIT_PAGE);
    press(SCAN_R);
    EXPECT_EQ(radar_range_nm, 10);
    EXPECT_EQ(page_pixels(COCKPIT_PAGE), before);
    // The radar page shows the new range when it comes; R then redraws it at once.
    right_ddi_page = DDI_PAGE_TARGET;
    press(SCAN_PERIOD);
    EXPECT_EQ(right_ddi_page, DDI_PAGE_RADAR);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, CX + 16, 158, "10"));
    EXPECT_EQ(px(COCKPIT_PAGE, CX - 14, 170), COLOUR_DISPLAY_DIM);
    press(SCAN_R);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, CX + 16, 158, "20"));
    // The navigation frame names the waypoint count.
    press(SCAN_COMMA);   // stores -> threat
    left_ddi_page = DDI_PAGE_THREAT;
    press(SCAN_COMMA);
    EXPECT_EQ(left_ddi_page, DDI_PAGE_NAVIGATION);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, DDI_LEFT_CENTRE_X - 25, 158, " 2 WAYPOINTS"));
    EXPECT_TRUE(text_at(COCKPIT_PAGE, DDI_LEFT_CENTRE_X - 25, 172, "HEADING:"));
    waypoint_count = 1;
    draw_ddi_page_frame(DDI_LEFT);
    EXPECT_TRUE(text_at(COCKPIT_PAGE, DDI_LEFT_CENTRE_X - 25, 186, "1: HOMEBASE"));
}

TEST_F(DisplaysTest, AStoresPageIsRedrawnOnceAfterEachChange)
{
    right_ddi_page = DDI_PAGE_STORES;
    auto smudge = [] {
        set_active_page(COCKPIT_PAGE);
        set_color(7);
        draw_point(CX, DDI_CENTRE_Y);
        set_active_page(back_page);
    };
    smudge();
    update_stores_selection();
    draw_ddi_pages();
    EXPECT_NE(px(COCKPIT_PAGE, CX, DDI_CENTRE_Y), 7);
    EXPECT_EQ(stores_page_dirty, 0);
    smudge();
    draw_ddi_pages();
    EXPECT_EQ(px(COCKPIT_PAGE, CX, DDI_CENTRE_Y), 7);
    // The target page's frame restarts the closing-speed average.
    closing_speed_average.index = 4;
    closing_speed_average.full = 1;
    right_ddi_page = DDI_PAGE_TARGET;
    draw_ddi_page_frame(DDI_RIGHT);
    EXPECT_EQ(closing_speed_average.index, 0);
    EXPECT_EQ(closing_speed_average.full, 0);
}

TEST_F(DisplaysTest, SmallTextDrawsExactlyItsCountWithBlanksForMissingOrUnknownCharacters)
{
    set_active_page(COCKPIT_PAGE);
    select_display(DDI_RIGHT);
    draw_small_text(CX - 25, 170,
                    "AB\xC8"
                    "C",
                    6);   // a code without a glyph, and a short text
    EXPECT_TRUE(text_at(COCKPIT_PAGE, CX - 25, 170, "AB C  "));
    draw_small_text(CX - 25, 180, "90`", 3);
    EXPECT_TRUE(image_at(COCKPIT_PAGE, CX - 17, 180, cockpit_font['`' - 32], 3, 5));
    set_active_page(back_page);
}

}   // namespace
