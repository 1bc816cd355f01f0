// The game-state layout (the fields' places, from an independent table of the layout's rows)
// and a round trip of every field; the pages and the state kept beside the layout.
#include <cstring>
#include <string>
#include <vector>

#include "core/ai_aircraft.h"
#include "core/config.h"
#include "core/flight_checks.h"
#include "core/instructor_state.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/radio.h"
#include "core/world_map.h"
#include "frontend/main_menu.h"
#include "platform/kit.h"
#include "render/camera_state.h"
#include "render/trail_puffs.h"
#include "replay/flight_recorder.h"
#include "replay/game_state.h"
#include "tests/replay/replay_fixture.h"

namespace {

// Adds nothing to ReplayTest; it only gives the tests below their own fixture name.
class GameStateTest : public ReplayTest {};

// The byte offset of the first field with the name.
int64_t offset_of(const std::string& name, int occurrence = 0)
{
    // A row's offset is the running sum of the bytes of every earlier row, so it depends on the
    // order of GAME_STATE_FIELDS and on the size of each row before it.
    int64_t at = 0;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        // Because of the short-circuit, occurrence counts down only on rows whose name matches, so
        // occurrence k returns the (k+1)-th row of that name. Example: with occurrence 2, the
        // first two matches take it to 1 and then 0, and the third match returns.
        if (name == f.name && occurrence-- == 0) {
            return at;
        }
        at += f.bytes;
    }
    // -1 means the name occurs fewer than occurrence + 1 times; no expected offset is negative, so
    // a missing row fails its check.
    return -1;
}

// A byte of the pattern of field `field`, element `element`, byte `b`: never 0, different for
// neighbouring fields and elements.
uint8_t pattern(size_t field, uint32_t element, uint32_t b)
{
    // The modulo gives 0 to 250 and the +1 gives 1 to 251, so pattern bytes are never zero and
    // can't pass for the zeros written where nothing is kept. Example: field 2, element 1, byte 3
    // gives 1 + (74 + 11 + 9) % 251 = 95.
    return static_cast<uint8_t>(1 + (field * 37 + element * 11 + b * 3) % 251);
}

}   // namespace

TEST_F(GameStateTest, TheFieldsLieAtTheirPlacesAndFillTheLayout)
{
    int64_t total = 0;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        // A row may be padded beyond its elements, but it may never be shorter than count elements
        // of element_size.
        ASSERT_GE(f.bytes, f.element_size * f.count) << f.name;
        // The round trip below writes and checks elements byte by byte, so only these three widths
        // are allowed.
        ASSERT_TRUE(f.element_size == 1 || f.element_size == 2 || f.element_size == 4) << f.name;
        total += f.bytes;
    }
    // The rows must tile the layout exactly, leaving no gap or overrun at the end.
    EXPECT_EQ(total, GAME_STATE_BYTES);

    // Each entry checks the sum of every earlier row, so one row of the wrong size shifts every
    // later entry and shows up as a run of failures.
    const struct {
        const char* name;
        int occurrence;
        int64_t offset;
    } places[] = {
        {"world_map", 0, 0},
        {"trail puff next index", 0, 65025},
        {"trail puff birth ticks", 0, 65029},
        {"trail puff colours", 0, 67077},
        {"trail puff x", 0, 67589},
        {"game_palette", 0, 73733},
        {"camera right x q10", 0, 74509},
        {"camera right x", 0, 74545},
        {"camera x", 0, 74581},
        {"camera sin pitch", 0, 74593},
        {"stick_type", 0, 74749},
        {"pitch_command", 0, 74893},
        {"scenery_detail", 0, 74901},
        {"wait_for_retrace", 0, 74949},
        {"joystick1_present", 0, 74953},
        {"mission_target_cell", 0, 74969},
        {"mission_target_mask", 0, 74977},
        {"mission_file_name", 0, 74978},
        {"moving_map_pan_x", 0, 75058},
        {"home_cell_offset", 0, 75066},
        {"end_flight", 0, 75082},
        {"menu mouse press count", 0, 75086},
        {"out_of_control", 0, 75098},
        {"screen_shake_phase", 0, 75118},
        {"time_of_day", 0, 75126},
        {"not_midday", 0, 75134},
        {"clear_sky_colours", 0, 75138},
        {"haze", 0, 75222},
        {"time_of_day_darkening", 0, 75223},
        {"sky level A", 0, 75224},
        {"sky_state", 0, 75227},
        {"blackout_level", 0, 75235},
        {"tower camera x", 0, 75243},
        {"orbit_angle", 0, 75255},
        {"cockpit_panel_shown", 0, 75257},
        {"view_centre_row", 0, 75265},
        {"cell map offset", 0, 75281},
        {"cell tree variant", 0, 75285},
        {"over_cloud_cell", 0, 75290},
        {"cell origin x", 0, 75390},
        {"camera_vertex_buffer", 0, 75410},
        {"view vectors x", 0, 76610},
        {"left_ddi_page", 0, 80210},
        {"closing speed full", 0, 80222},
        {"ddi_viewport_active", 0, 80270},
        {"lock_class", 0, 80282},
        {"weapon_category", 0, 80286},
        {"chaff_count", 0, 80298},
        {"station_weapon_type", 0, 80306},
        {"attitude history newest", 0, 80386},
        {"chaff ticks", 0, 80710},
        {"chaff x", 0, 80838},
        {"flare x", 0, 81030},
        {"gun round pitch", 0, 81222},
        {"rocket pitch", 0, 81286},
        {"rocket speed", 0, 81350},
        {"bomb vy", 0, 81414},
        {"bomb ticks", 0, 81606},
        {"bomb x", 0, 81798},
        {"gun round x", 0, 81990},
        {"rocket x", 0, 82182},
        {"aircraft_lost_tick", 0, 82374},
        {"explosion ticks", 0, 82378},
        {"smoke ticks", 0, 82634},
        {"fire_pressed", 0, 82890},
        {"sam_launch_cell", 0, 82898},
        {"sam launch tick", 0, 82902},
        {"sam z", 0, 82910},
        {"ground_threat_count", 0, 82930},
        {"ground threat x", 0, 83062},
        {"inactive_sam_count", 0, 83542},
        {"missile launch ticks", 0, 83666},
        {"missile x", 0, 83794},
        {"missile target distance", 0, 84178},
        {"missile kind", 0, 84754},
        {"launch_side_offset", 0, 84818},
        {"waypoint_x", 0, 84822},
        {"waypoint_name", 0, 85062},
        {"waypoint_count", 0, 85332},
        {"ejected", 0, 85340},
        {"enemy_tracking", 0, 85372},
        {"ground_threat_warning", 0, 85396},
        {"caution lamp word", 0, 85460},
        {"lamp cache 0", 0, 85476},
        {"gear_down", 0, 85528},
        {"throttle_left", 0, 85540},
        {"touchdown_ok", 0, 85564},
        {"player_pitch", 0, 85580},
        {"sin_heading", 0, 85586},
        {"airspeed", 0, 85610},
        {"roll_rate", 0, 85622},
        {"player_x", 0, 85654},
        {"height_above_ground", 0, 85678},
        {"roll_control_damaged", 0, 85690},
        {"damage_tick", 0, 85730},
        {"engine_display_dirty", 0, 85738},
        {"internal_fuel_fine", 0, 85754},
        {"fuel_flow_left", 0, 85774},
        {"target_locked", 0, 85834},
        {"target_x", 0, 85850},
        {"target_screen_x", 0, 85866},
        {"target_type", 0, 85874},
        {"ai_crashed", 0, 87000},
    };
    for (const auto& p : places) {
        // The row name is printed with a failure, so the first wrong entry points at the row whose
        // size or order changed.
        EXPECT_EQ(offset_of(p.name, p.occurrence), p.offset) << p.name;
    }
    // The five computer-flown aircraft, 222 bytes each, and their fields within a block.
    for (int k = 0; k < AI_AIRCRAFT_COUNT; ++k) {
        // Aircraft k's rows are the k-th occurrence of each name. Example: aircraft 2's "ai x" is
        // at 85890 + 444 + 20 = 86354. Five blocks end at 85890 + 5 × 222 = 87000, the offset
        // expected for "ai_crashed".
        const int64_t block = 85890 + 222 * k;
        EXPECT_EQ(offset_of("ai active", k), block) << k;
        EXPECT_EQ(offset_of("ai x", k), block + 20) << k;
        EXPECT_EQ(offset_of("ai pitch", k), block + 36) << k;
        EXPECT_EQ(offset_of("ai speed", k), block + 42) << k;
        EXPECT_EQ(offset_of("ai lateral accel", k), block + 66) << k;
        EXPECT_EQ(offset_of("ai roll rate", k), block + 82) << k;   // the fifth flight-model term
        EXPECT_EQ(offset_of("ai sin pitch", k), block + 118) << k;
        EXPECT_EQ(offset_of("ai missile target", k), block + 146) << k;
        EXPECT_EQ(offset_of("ai missile pitch", k), block + 154) << k;
        EXPECT_EQ(offset_of("ai missile kind", k), block + 218) << k;
    }
}

// Every field with a place in memory goes into the layout at its offset, little-endian, and
// comes back from it; the words that nothing keeps are zeros and are not read back.
TEST_F(GameStateTest, EveryFieldGoesIntoTheLayoutAndComesBack)
{
    std::vector<uint8_t> original(GAME_STATE_BYTES);
    // Keeps the game's real state, so the read at the end can put it back after every field has
    // been overwritten with patterns.
    write_game_state_fields(original.data());

    // The lambda writes the pattern, or its complement, straight into each field's memory and
    // skips rows without an address. The index still advances for those rows, so it matches the
    // index used when the layout is checked.
    auto fill = [](bool scrambled) {
        size_t index = 0;
        for (const GameStateField& f : GAME_STATE_FIELDS) {
            uint8_t* to = static_cast<uint8_t*>(f.address);
            // Elements lie stride bytes apart in memory. That spacing can differ from the packed
            // element_size they take in the layout.
            for (uint32_t i = 0; f.address != nullptr && i < f.count; ++i, to += f.stride) {
                for (uint32_t b = 0; b < f.element_size; ++b) {
                    // The complement differs from the pattern in every bit. A byte the read left
                    // untouched would therefore keep a wrong value and fail.
                    to[b] = scrambled ? static_cast<uint8_t>(~pattern(index, i, b)) : pattern(index, i, b);
                }
            }
            ++index;
        }
    };
    fill(false);
    // The 0xEE fill means padding and rows without memory must be actively written as zeros, not
    // simply left alone.
    std::vector<uint8_t> layout(GAME_STATE_BYTES, 0xEE);
    write_game_state_fields(layout.data());

    size_t index = 0;
    int64_t at = 0;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        for (uint32_t i = 0; i < f.bytes; ++i) {
            const uint32_t element = f.element_size == 0 ? 0 : i / f.element_size;
            // Example: a 2-byte row with count 3 in 8 bytes must hold elements 0 to 2 in bytes 0
            // to 5, with bytes 6 and 7 zero.
            const uint8_t want = f.address != nullptr && element < f.count
                                     ? pattern(index, element, i % f.element_size)   // little-endian: as in memory
                                     : 0;
            ASSERT_EQ(layout[static_cast<size_t>(at + i)], want) << f.name << " byte " << i;
        }
        at += f.bytes;
        ++index;
    }

    // Memory is scrambled while the layout still holds the plain pattern. Each field therefore
    // passes only if the read really overwrites it.
    fill(true);
    read_game_state_fields(layout.data());
    index = 0;
    for (const GameStateField& f : GAME_STATE_FIELDS) {
        const uint8_t* from = static_cast<const uint8_t*>(f.address);
        // Only the count elements in memory are checked; padding in the layout has no place in
        // memory to land.
        for (uint32_t i = 0; f.address != nullptr && i < f.count; ++i, from += f.stride) {
            for (uint32_t b = 0; b < f.element_size; ++b) {
                ASSERT_EQ(from[b], pattern(index, i, b)) << f.name << " element " << i;
            }
        }
        ++index;
    }
    // Writes the saved real state back, so the patterns do not stay in globals that later tests
    // read.
    read_game_state_fields(original.data());
}

// The whole round: a replay's changes to the flight, the settings, the world map and the
// environment, the radio queue and the instructor are all undone; the two pages are kept;
// the page on show is left active.
TEST_F(GameStateTest, SaveAndRestorePutTheGameBackAsItWas)
{
    // Page 2 gets a rectangle in colour 77 and page 1 one in colour 88. Page 1 is then shown and
    // page 0 left active, so the save must take the page on show, not the active one.
    set_video_mode(22);
    set_active_page(2);
    set_color(77);
    draw_filled_rect(10, 20, 30, 40);
    set_active_page(1);
    set_color(88);
    draw_filled_rect(0, 319, 200, 239);
    set_visual_page(1);
    set_active_page(0);

    // Each value stands for one group the save must cover: player, computer-flown aircraft,
    // settings, view, environment, map, mission name, trail puffs, radio, flight checks, clip
    // state and camera.
    player_x = 123456;
    player_heading = -2000;
    ai_aircraft[3].missile.x = -77;
    scenery_detail = 2;
    view_mode = VIEW_COCKPIT;
    time_of_day = 5;
    haze = 40;
    world_map[4000] = 'Q';
    std::snprintf(mission_file_name, sizeof mission_file_name, "%s", "combat.4");
    trail_puff_ring.colour[300] = 56;
    radio_queue.state[RADIO_TAKEOFF_CLEARANCE] = RADIO_SPENT;
    radio_request_id = 6;
    waypoint_guard = 1;
    last_target_passed = 1;
    moderate_load_tick = 4321;
    clip_state[12] = 3;
    view_camera.heading = 1234;

    save_game_state();
    // Page 0 was active before the save; afterwards the shown page 1 is.
    EXPECT_EQ(get_active_page(), 1);

    // Changes each value much as a replay would. The radio and flight checks are cleared by their
    // own resets rather than field by field.
    player_x = 0;
    player_heading = 0;
    ai_aircraft[3].missile.x = 5;
    scenery_detail = 3;
    view_mode = VIEW_REPLAY_FREE_CAMERA;
    time_of_day = 2;
    haze = 1;
    world_map[4000] = 0;
    mission_file_name[0] = 0;
    trail_puff_ring.colour[300] = 0;
    reset_radio_messages();
    radio_request_id = 1;
    // waypoint_guard, last_target_passed and moderate_load_tick are not set by hand here. Whatever
    // this reset leaves in them, the restore must bring back the saved values.
    reset_flight_checks();
    clip_state[12] = 0;
    view_camera.heading = 0;

    // A single restore must undo every change above, including those made by the two resets.
    restore_game_state();
    EXPECT_EQ(player_x, 123456);
    EXPECT_EQ(player_heading, -2000);
    EXPECT_EQ(ai_aircraft[3].missile.x, -77);
    EXPECT_EQ(scenery_detail, 2);
    EXPECT_EQ(view_mode, VIEW_COCKPIT);
    EXPECT_EQ(time_of_day, 5);
    EXPECT_EQ(haze, 40);
    EXPECT_EQ(world_map[4000], 'Q');
    EXPECT_STREQ(mission_file_name, "combat.4");
    EXPECT_EQ(trail_puff_ring.colour[300], 56);
    EXPECT_EQ(radio_queue.state[RADIO_TAKEOFF_CLEARANCE], RADIO_SPENT);
    EXPECT_EQ(radio_request_id, 6);
    // The flight checks' waypoint and load-call words come back: a waypoint already called is
    // not called again after the replay.
    EXPECT_EQ(waypoint_guard, 1);
    EXPECT_EQ(last_target_passed, 1);
    EXPECT_EQ(moderate_load_tick, 4321u);
    EXPECT_EQ(clip_state[12], 3);
    EXPECT_EQ(view_camera.heading, 1234);

    // The pages as images of the whole page, bottom row first.
    EXPECT_EQ(saved_page_2[(239 - 35) * 320 + 15], 77);
    // Rows are stored bottom first, so screen row y starts at (239 - y) × 320. Row 50 lies outside
    // the rectangle drawn on page 2, so it stays 0.
    EXPECT_EQ(saved_page_2[(239 - 50) * 320 + 15], 0);
    // Index 0 is the bottom-left pixel, which page 1's rectangle covers with colour 88.
    EXPECT_EQ(saved_shown_page[0], 88);
    EXPECT_EQ(saved_shown_page[(239 - 199) * 320], 0);
    // show_saved_page draws onto the active page 0. Reading pixels there checks that the
    // bottom-first order is turned back the right way up.
    set_active_page(0);
    show_saved_page(saved_page_2);
    EXPECT_EQ(read_pixel(15, 35), 77);
    EXPECT_EQ(read_pixel(15, 50), 0);
}
