// The training, visual and sound option menus run from the main menu's side (no flight):
// their steps and couplings, what OK stores and Cancel leaves, the value strips and check
// boxes they draw, the stores refill, and what the sound menu applies at once.
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/config.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/player_state.h"
#include "core/system.h"
#include "core/weapon_records.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/option_menus.h"
#include "frontend/sound_menu.h"
#include "platform/input.h"
#include "platform/sound_drivers.h"
#include "platform/video.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

// Taps of the keys one after another, 200 ms apart from the first. A test that looks at the
// menu before the first key starts them at 400 ms: the menu is drawn by 200 ms at the latest
// (its opening may wait for the palette upload), and the look falls in between.
std::string taps(std::initializer_list<int> keys, int first = 200)
{
    std::string script;
    int t = first;
    for (int key : keys) {
        script += std::to_string(t) + " tap " + std::to_string(key) + "\n";
        t += 200;
    }
    return script;
}

// The 54 x 5 strip drawn transparently with its lower-left corner at (x, y) on page 0.
bool strip_at(int x, int y, int strip)
{
    for (int r = 0; r < MENU_TEXT_STRIP_HEIGHT; ++r) {
        for (int c = 0; c < MENU_TEXT_STRIP_WIDTH; ++c) {
            const uint8_t ink = menu_text_strips[strip][r * MENU_TEXT_STRIP_WIDTH + c];
            if (ink != 0 && video_page_pixel(0, x + c, y - r) != ink) {
                return false;
            }
        }
    }
    return true;
}

bool box_plain(int minx, int maxx, int miny, int maxy, int colour)
{
    for (int y = miny; y <= maxy; ++y) {
        for (int x = minx; x <= maxx; ++x) {
            if (video_page_pixel(0, x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

uint8_t check_square(const MenuButton& b) { return video_page_pixel(0, b.x1 + 5, b.y1 + 5); }

// What the music plays: "xmi N" or "mod N" for entry N of the play list, "" for nothing. An
// XMI song is told by its length, a module by its song length (byte 950 of the file).
std::string music_playing()
{
    if (xmi_music.song_playing != 0) {
        for (int i = 0; i < xmi_playlist_count; ++i) {
            if (std::filesystem::file_size(xmi_playlist[i]) == xmi_music.song_length) {
                return "xmi " + std::to_string(i);
            }
        }
        return "xmi ?";
    }
    if (mod_music.playing != 0 && mod_music.module != nullptr) {
        for (int i = 0; i < mod_playlist_count; ++i) {
            std::ifstream file(mod_playlist[i], std::ios::binary);
            file.seekg(950);
            if (file.get() == mod_music.module->song_length) {
                return "mod " + std::to_string(i);
            }
        }
        return "mod ?";
    }
    return "";
}

// Starts "xmi N" or "mod N" as music_playing names it; "" plays nothing.
void start_music(const std::string& what)
{
    if (what.empty()) {
        return;
    }
    const int i = std::stoi(what.substr(4));
    if (what.compare(0, 3, "xmi") == 0) {
        play_xmi_music(xmi_playlist[i]);
    } else {
        play_mod_music(mod_playlist[i]);
    }
}

using OptionMenusTest = FrontEndTest;

// The two volume steps and the strips of the volumes, the details and the ranges: a value off
// the tables draws no strip.
TEST(OptionValuesTest, VolumeStepsAndStripTables)
{
    struct Step {
        int32_t from, training, sound;
    };
    const Step steps[] = {{255, 0, 0},
                          {0, 30, 30},
                          {30, 55, 55},
                          {230, 255, 255},
                          {250, 0, 275},
                          {-25, 0, 0},
                          {INT32_MAX, INT32_MIN + 24, INT32_MIN + 24}};   // edited files
    for (const Step& s : steps) {
        EXPECT_EQ(step_training_volume(s.from), s.training) << s.from;
        EXPECT_EQ(step_sound_volume(s.from), s.sound) << s.from;
    }
    EXPECT_EQ(volume_strip(0), 25);
    EXPECT_EQ(volume_strip(130), 30);   // strip (80, 110)
    EXPECT_EQ(volume_strip(255), 35);
    EXPECT_EQ(volume_strip(274), 35);
    EXPECT_EQ(volume_strip(275), -1);
    EXPECT_EQ(volume_strip(-1), -1);
}

// While an option menu is open no looping sound goes on.
TEST_F(OptionMenusTest, LoopingSoundsStopWhileAMenuIsOpen)
{
    start(taps({SCAN_C}, 400));
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
    ASSERT_EQ(get_slot_status(SFX_ENGINE), PLAY_LOOP);
    int32_t status = -1;
    watch([&](uint64_t now) {
        if (now > 320 && now < 390) {
            status = get_slot_status(SFX_ENGINE);
        }
    });
    run_visual_options_menu();
    EXPECT_EQ(status, 0);
}

// Beginner mode and the three easy-play settings: switching one off takes beginner mode with
// it, switching it on again leaves beginner off; beginner on sets all three.
TEST_F(OptionMenusTest, TrainingCouplingOfBeginnerMode)
{
    struct Case {
        std::initializer_list<int> keys;
        int32_t beginner, blackouts, damage, stores;
    };
    const Case cases[] = {
        {{SCAN_N, SCAN_O}, 0, 0, 1, 1},
        {{SCAN_N, SCAN_N, SCAN_O}, 0, 1, 1, 1},
        {{SCAN_I, SCAN_U, SCAN_B, SCAN_ENTER}, 1, 1, 1, 1},   // off (all three off), then on
        {{SCAN_B, SCAN_O}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        start(taps(c.keys));
        beginner_mode = no_blackouts = no_damage = unlimited_stores = 1;
        run_training_options_menu();
        EXPECT_EQ(beginner_mode, c.beginner);
        EXPECT_EQ(no_blackouts, c.blackouts);
        EXPECT_EQ(no_damage, c.damage);
        EXPECT_EQ(unlimited_stores, c.stores);
        TearDown();
        SetUp();
    }
}

// The mouse: a click on a check box switches it, a press on one box released on another does
// nothing, and a click on OK stores.
TEST_F(OptionMenusTest, TrainingByMouse)
{
    start("300 mouse 19 44 1\n400 mouse 19 44 0\n"        // beginner clicked
          "600 mouse 19 112 1\n700 mouse 34 129 0\n"      // instructor pressed, released on hint bar
          "900 mouse 40 185 1\n1000 mouse 40 185 0\n");   // OK
    beginner_mode = no_blackouts = no_damage = unlimited_stores = 0;
    instructor_on = hint_bar_on = 1;
    run_training_options_menu();
    EXPECT_EQ(beginner_mode, 1);
    EXPECT_EQ(no_damage, 1);
    EXPECT_EQ(instructor_on, 1);
    EXPECT_EQ(hint_bar_on, 1);
}

// The values drawn: the voice strip of 130 is strip (80, 110); V steps it to 155 in place;
// the check boxes show the working copies. Cancel then changes no setting and leaves the
// voice slot's volume.
TEST_F(OptionMenusTest, TrainingDrawsItsValuesAndCancelChangesNothing)
{
    start(taps({SCAN_V, SCAN_F, SCAN_D, SCAN_M, SCAN_C}, 400));
    voice_volume = 130;
    instructor_on = 1;
    hint_bar_on = 0;
    text_box_pause_on = 1;
    set_slot_base_volume(SFX_VOICE_CLIP, 130);
    bool first_seen = false, stepped_seen = false;
    watch([&](uint64_t now) {
        if (now > 320 && now < 390) {
            first_seen = strip_at(141, 165, 30) && check_square(TRAINING_MENU_BUTTONS[4]) == CHECK_BOX_ON_COLOUR &&
                         check_square(TRAINING_MENU_BUTTONS[5]) == CHECK_BOX_OFF_COLOUR;
        }
        if (now > 520 && now < 590) {
            stepped_seen = strip_at(141, 165, 31);
        }
    });
    run_training_options_menu();
    EXPECT_TRUE(first_seen);
    EXPECT_TRUE(stepped_seen);
    EXPECT_EQ(voice_volume, 130);
    EXPECT_EQ(instructor_on, 1);
    EXPECT_EQ(hint_bar_on, 0);
    EXPECT_EQ(text_box_pause_on, 1);
    EXPECT_EQ(sound_slots[SFX_VOICE_CLIP].base_volume, 130);
}

// OK stores the voice volume into the slot at once and, with unlimited stores on, refills the
// stores: chaff and flares, the gun, and every typed station to its full count.
TEST_F(OptionMenusTest, TrainingOkSetsTheVoiceSlotAndRefillsTheStores)
{
    start(taps({SCAN_V, SCAN_O}));
    voice_volume = 255;   // one step: 0
    beginner_mode = 0;
    unlimited_stores = 1;
    chaff_count = 3;
    flare_count = 0;
    const int32_t types[STATION_COUNT] = {WEAPON_M61_GUN,      WEAPON_MK82, WEAPON_AIM9M, WEAPON_AGM65F,
                                          WEAPON_M151_ROCKETS, WEAPON_NONE, WEAPON_MK83,  WEAPON_EXT_FUEL_TANK,
                                          WEAPON_MK5_ROCKETS,  WEAPON_AIM7M};
    const int32_t counts[STATION_COUNT] = {12, 1, 0, 0, 3, 4, 0, 1, 0, 0};
    const int32_t refilled[STATION_COUNT] = {540, 2, 1, 1, 7, 4, 2, 1, 7, 1};
    for (int s = 0; s < STATION_COUNT; ++s) {
        station_weapon_type[s] = types[s];
        station_count[s] = counts[s];
    }
    run_training_options_menu();
    EXPECT_EQ(voice_volume, 0);
    EXPECT_EQ(sound_slots[SFX_VOICE_CLIP].base_volume, 0);
    EXPECT_EQ(chaff_count, 30);
    EXPECT_EQ(flare_count, 30);
    for (int s = 0; s < STATION_COUNT; ++s) {
        EXPECT_EQ(station_count[s], refilled[s]) << s;
    }
}

// With neither beginner mode nor unlimited stores on, OK refills nothing.
TEST_F(OptionMenusTest, TrainingOkWithoutEasyStoresKeepsTheStores)
{
    start(taps({SCAN_O}));
    beginner_mode = unlimited_stores = 0;
    chaff_count = 3;
    station_weapon_type[1] = WEAPON_MK82;
    station_count[1] = 1;
    run_training_options_menu();
    EXPECT_EQ(chaff_count, 3);
    EXPECT_EQ(station_count[1], 1);
}

// Scenery and aircraft detail run 1..3 round, the range 5..25 in fives; a range off the cycle
// keeps its value and shows no strip; the check boxes toggle. OK stores all five.
TEST_F(OptionMenusTest, VisualCyclesAndOk)
{
    start(taps({SCAN_D, SCAN_S, SCAN_I, SCAN_I, SCAN_G, SCAN_A, SCAN_O}, 400));
    scenery_detail = 3;
    view_range_miles = 12;
    aircraft_detail = 1;
    ground_shading = 1;
    wait_for_retrace = 0;
    bool shown = false;
    watch([&](uint64_t now) {
        if (now > 320 && now < 390) {
            shown =
                strip_at(116, 37, 24) && box_plain(113, 172, 46, 59, MENU_BACKGROUND_COLOUR) && strip_at(117, 71, 22);
        }
    });
    run_visual_options_menu();
    EXPECT_TRUE(shown);
    EXPECT_EQ(scenery_detail, 1);
    EXPECT_EQ(view_range_miles, 12);
    EXPECT_EQ(aircraft_detail, 3);
    EXPECT_EQ(ground_shading, 0);
    EXPECT_EQ(wait_for_retrace, 1);
}

TEST_F(OptionMenusTest, VisualRangeCycleAndCancel)
{
    start(taps({SCAN_S, SCAN_S, SCAN_O}));
    view_range_miles = 20;
    run_visual_options_menu();
    EXPECT_EQ(view_range_miles, 5);

    TearDown();
    SetUp();
    start(taps({SCAN_D, SCAN_S, SCAN_ESC}));
    scenery_detail = 2;
    view_range_miles = 10;
    run_visual_options_menu();
    EXPECT_EQ(scenery_detail, 2);
    EXPECT_EQ(view_range_miles, 10);
}

// Details off the cycle (an edited file) only gain one, and 4 becomes 1.
TEST_F(OptionMenusTest, VisualDetailsOfAnEditedFile)
{
    start(taps({SCAN_D, SCAN_I, SCAN_O}));
    scenery_detail = INT32_MAX;
    aircraft_detail = -7;
    run_visual_options_menu();
    EXPECT_EQ(scenery_detail, INT32_MIN);
    EXPECT_EQ(aircraft_detail, -6);
}

// MOD music from 255: one press stops it (volume 0), the next starts the current song again at
// 30; with apply_music_now 0 the module is left alone. OK stores the working copies.
TEST_F(OptionMenusTest, SoundModVolumeStopsAndRestartsOnlyWhenApplied)
{
    for (int32_t apply : {1, 0}) {
        start(taps({SCAN_M}) + "350 key 0x32 down\n700 key 0x32 up\n" + "900 tap 0x18\n");
        music_is_mod = 1;
        mod_volume = 255;
        mod_playlist_index = 0;
        ASSERT_GT(mod_playlist_count, 0);
        play_mod_music(mod_playlist[0]);
        set_mod_volume(255);
        ASSERT_NE(mod_music.playing, 0);
        bool stopped = false;
        watch([&](uint64_t now) {
            if (now > 300 && now < 340) {
                stopped = mod_music.playing == 0;
            }
        });
        run_sound_options_menu(apply);
        EXPECT_EQ(mod_volume, 30);
        if (apply != 0) {
            EXPECT_TRUE(stopped);
            EXPECT_NE(mod_music.playing, 0);
            EXPECT_EQ(mod_music_volume, 30);
        } else {
            EXPECT_FALSE(stopped);
            EXPECT_EQ(mod_music_volume, 255);
        }
        TearDown();
        SetUp();
    }
}

// Stereo: stereo and reversed give mono, mono gives stereo; a device that refuses stereo plays
// mono, and off goes to mono too; a device without digital output stays off. Reversed swaps
// the channels of stereo and leaves mono and off (set again). OK stores the mode.
TEST_F(OptionMenusTest, SoundStereoAndReversed)
{
    enum Device { STEREO_DEVICE, MONO_DEVICE, NO_DIGITAL };
    struct Case {
        Device device;
        int32_t from;
        std::initializer_list<int> keys;
        int32_t mode, stereo_box, reversed_box;
    };
    const Case cases[] = {
        {STEREO_DEVICE, OUTPUT_STEREO, {SCAN_3}, OUTPUT_MONO, 0, 0},
        {STEREO_DEVICE, OUTPUT_STEREO_SWAPPED, {SCAN_3}, OUTPUT_MONO, 0, 0},
        {STEREO_DEVICE, OUTPUT_MONO, {SCAN_3}, OUTPUT_STEREO, 1, 0},
        {STEREO_DEVICE, OUTPUT_OFF, {SCAN_3}, OUTPUT_MONO, 0, 0},
        {STEREO_DEVICE, OUTPUT_MONO, {SCAN_3, SCAN_R}, OUTPUT_STEREO_SWAPPED, 1, 1},
        {STEREO_DEVICE, OUTPUT_STEREO_SWAPPED, {SCAN_R}, OUTPUT_STEREO, 1, 0},
        {STEREO_DEVICE, OUTPUT_MONO, {SCAN_R}, OUTPUT_MONO, 0, 0},
        {STEREO_DEVICE, OUTPUT_OFF, {SCAN_R}, OUTPUT_OFF, 0, 0},
        {MONO_DEVICE, OUTPUT_MONO, {SCAN_3}, OUTPUT_MONO, 0, 0},
        {MONO_DEVICE, OUTPUT_OFF, {SCAN_3}, OUTPUT_MONO, 0, 0},
        {NO_DIGITAL, OUTPUT_OFF, {SCAN_3}, OUTPUT_OFF, 0, 0},
        {NO_DIGITAL, OUTPUT_STEREO, {SCAN_3}, OUTPUT_OFF, 0, 0},
    };
    for (const Case& c : cases) {
        std::string keys = taps(c.keys);
        const int ok_at = 200 + 200 * static_cast<int>(c.keys.size()) + 200;
        keys += std::to_string(ok_at) + " tap 0x18\n";
        start(keys);
        sound_drivers_set_digital_accepts_stereo(c.device == STEREO_DEVICE);
        sound_output_mode = c.from;
        set_digital_output_mode(c.from);
        if (c.device == NO_DIGITAL) {
            sound_type = SOUND_TYPE_TIMER_ONLY;
        }
        int stereo_box = -1, reversed_box = -1;
        watch([&](uint64_t now) {
            if (now > static_cast<uint64_t>(ok_at) - 80 && now < static_cast<uint64_t>(ok_at) - 10) {
                stereo_box = check_square(SOUND_MENU_BUTTONS[5]) == CHECK_BOX_ON_COLOUR;
                reversed_box = check_square(SOUND_MENU_BUTTONS[6]) == CHECK_BOX_ON_COLOUR;
            }
        });
        run_sound_options_menu(0);
        const std::string what = std::to_string(c.device) + " from " + std::to_string(c.from);
        EXPECT_EQ(sound_output_mode, c.mode) << what;
        if (c.device != NO_DIGITAL) {
            EXPECT_EQ(digital_output_mode, c.mode) << what;
        }
        EXPECT_EQ(stereo_box, c.stereo_box) << what;
        EXPECT_EQ(reversed_box, c.reversed_box) << what;
        TearDown();
        SetUp();
    }
}

// What is heard at once: the XMI music follows its volume also from the main menu (255 -> 0
// stops it, 0 -> 30 starts the current play-list song in place of the menu music); with
// apply_music_now the source switch, the stereo switch (the module starts again) and the next
// song (whatever the volume) play at once, without it they leave the music alone. A volume
// off the steps (an edited file) that steps to 0 only sets the volume.
TEST_F(OptionMenusTest, SoundMusicHeardAtOnce)
{
    struct Case {
        int32_t apply, source_is_mod, midi, mod, xmi_song, mod_song;
        const char* before;
        int key;
        const char* after;
        int32_t volume_after;   // the XMI volume, or the MOD volume for a MOD source after the key
    };
    const Case cases[] = {
        {0, 0, 255, 130, 2, 0, "xmi 7", SCAN_M, "", 0},        {0, 0, 0, 130, 2, 0, "xmi 7", SCAN_M, "xmi 2", 30},
        {0, 0, 130, 130, 2, 0, "xmi 7", SCAN_M, "xmi 7", 155}, {1, 1, 255, 130, 3, 1, "mod 1", SCAN_D, "xmi 3", 255},
        {1, 0, 255, 130, 0, 2, "xmi 0", SCAN_D, "mod 2", 130}, {1, 0, 255, 0, 0, 2, "xmi 0", SCAN_D, "", 0},
        {0, 1, 255, 130, 0, 2, "xmi 7", SCAN_D, "xmi 7", 255}, {1, 1, 255, 130, 0, 1, "mod 1", SCAN_3, "mod 1", 130},
        {1, 1, 255, 0, 0, 0, "", SCAN_H, "mod 1", 0},          {0, 0, 255, 130, 2, 0, "xmi 7", SCAN_H, "xmi 7", 255},
        {1, 1, 255, -25, 0, 0, "mod 0", SCAN_M, "mod 0", 0},
    };
    for (const Case& c : cases) {
        start(taps({c.key}) + "600 tap 0x2E\n");
        ASSERT_GE(mod_playlist_count, 3);
        music_is_mod = c.source_is_mod;
        midi_volume = c.midi;
        mod_volume = c.mod;
        xmi_playlist_index = c.xmi_song;
        mod_playlist_index = c.mod_song;
        set_xmi_volume(c.midi);
        set_mod_volume(c.mod);
        start_music(c.before);
        ASSERT_EQ(music_playing(), c.before);
        std::string heard = "?";
        int32_t volume = -1;
        watch([&](uint64_t now) {
            if (now > 450 && heard == "?") {
                heard = music_playing();
                volume = heard.compare(0, 3, "mod") == 0 || (c.source_is_mod != 0) != (c.key == SCAN_D)
                             ? mod_music_volume
                             : xmi_music_volume;
            }
        });
        run_sound_options_menu(c.apply);
        const std::string what =
            std::string(c.before) + " key " + std::to_string(c.key) + " apply " + std::to_string(c.apply);
        EXPECT_EQ(heard, c.after) << what;
        EXPECT_EQ(volume, c.volume_after) << what;
        TearDown();
        SetUp();
    }
}

// Next song after the last of the eight XMI songs gives the first; the engine volume stepped
// to 0 switches the engine sound off at once, and Cancel leaves that while the settings keep
// their old values.
TEST_F(OptionMenusTest, SoundNextSongWrapsAndEngineOffOutlivesCancel)
{
    start(taps({SCAN_H, SCAN_O}));
    music_is_mod = 0;
    xmi_playlist_index = 7;
    run_sound_options_menu(0);
    EXPECT_EQ(xmi_playlist_index, 0);

    TearDown();
    SetUp();
    start(taps({SCAN_G, SCAN_E, SCAN_C}));
    engine_volume = 255;
    effects_volume = 130;
    engine_sound_on = 1;
    run_sound_options_menu(0);
    EXPECT_EQ(engine_volume, 255);
    EXPECT_EQ(effects_volume, 130);
    EXPECT_EQ(engine_sound_on, 0);
    EXPECT_EQ(sound_slots[SFX_ENGINE].base_volume, 0);
    EXPECT_EQ(sound_slots[SFX_AFTERBURNER].base_volume, 0);
    EXPECT_EQ(sound_slots[SFX_GUN].base_volume, 155);
    EXPECT_EQ(sound_slots[SFX_VOICE_CLIP].base_volume, 255);
}

// The sound menu draws the volume of the music source in use and the three check boxes.
TEST_F(OptionMenusTest, SoundDrawsItsValues)
{
    start(taps({SCAN_C}, 400));
    music_is_mod = 1;
    mod_volume = 80;
    midi_volume = 255;
    effects_volume = 0;
    sound_output_mode = OUTPUT_STEREO_SWAPPED;
    bool shown = false;
    watch([&](uint64_t now) {
        if (now > 320 && now < 390) {
            shown = strip_at(115, 37, 28) && strip_at(115, 53, 25) &&
                    check_square(SOUND_MENU_BUTTONS[4]) == CHECK_BOX_ON_COLOUR &&
                    check_square(SOUND_MENU_BUTTONS[5]) == CHECK_BOX_ON_COLOUR &&
                    check_square(SOUND_MENU_BUTTONS[6]) == CHECK_BOX_ON_COLOUR;
        }
    });
    run_sound_options_menu(0);
    EXPECT_TRUE(shown);
}

}   // namespace
