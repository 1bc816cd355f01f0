// The create-mission and free-flight screens, and the patches that write their choices into
// the template mission files "create.mis" and "freeflig.mis".
#include "frontend/mission_setup.h"

#include <vector>

#include "core/angles.h"
#include "core/control_tick.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "core/game_rand.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "core/weapon_records.h"
#include "frontend/menu_screens.h"
#include "platform/dosfile.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "sound/timer_hook.h"

CreateMissionChoices create_mission_choices;

namespace {

const char CREATE_MISSION_FILE[] = "create.mis";
const char FREE_FLIGHT_FILE[] = "freeflig.mis";

// Menu text strips by the cell of menutext.pcx they were cut from.
int strip_at(int column_x, int row_y) { return (column_x == 0 ? 0 : 20) + row_y / 10 - 1; }

// The strip showing a value of 0 (the same cell as haze 1).
constexpr int ZERO_CELL_Y = 90;

int time_of_day_strip() { return strip_at(0, 10 * time_of_day); }
int weather_strip() { return strip_at(0, 60 + 10 * weather); }
int haze_strip() { return strip_at(0, 80 + 10 * haze); }
int aspect_strip()
{
    const int32_t a = create_mission_choices.aspect;
    return a == 0 ? strip_at(0, ZERO_CELL_Y) : strip_at(0, 140 + 10 * a);
}
int count_strip(int32_t n) { return n == 0 ? strip_at(0, ZERO_CELL_Y) : strip_at(0, 110 + 10 * n); }
int bandits_strip() { return count_strip(create_mission_choices.bandit_count); }
int wingmen_strip() { return count_strip(create_mission_choices.wingman_count); }
int weapon_set_strip() { return strip_at(80, 10 + 10 * create_mission_choices.weapon_set); }
int altitude_strip() { return strip_at(0, 160 + 10 * create_mission_choices.start_altitude); }

void cycle(int32_t& value, int32_t first, int32_t last) { value = value >= last || value < first ? first : value + 1; }
void cycle_haze() { haze = static_cast<uint8_t>(haze >= 3 || haze < 1 ? 1 : haze + 1); }

// A value the screen cycles: its button on each screen (its key is the create-mission button's,
// the same on both), how it steps, the strip that shows it and where that strip lies.
struct ScreenValue {
    CreateMissionButton create_button;
    void (*step)();
    int (*strip)();
    int create_x, create_y;
    int free_button, free_x, free_y;   // free_button -1: not on the free-flight screen

    int key() const { return CREATE_MISSION_BUTTONS[create_button].hot_key; }
};

// In the order the screens test them.
const ScreenValue VALUES[] = {
    {CREATE_TIME_OF_DAY, [] { cycle(time_of_day, 1, 6); }, time_of_day_strip, 152, 92, FREE_TIME_OF_DAY, 117, 177},
    {CREATE_WEATHER, [] { cycle(weather, 1, 2); }, weather_strip, 152, 109, FREE_WEATHER, 117, 194},
    {CREATE_WEAPON_SET, [] { cycle(create_mission_choices.weapon_set, 0, 1); }, weapon_set_strip, 152, 194, -1, 0, 0},
    {CREATE_HAZE, cycle_haze, haze_strip, 152, 126, FREE_HAZE, 117, 211},
    {CREATE_WINGMEN, [] { cycle(create_mission_choices.wingman_count, 0, 2); }, wingmen_strip, 152, 177, -1, 0, 0},
    {CREATE_BANDITS, [] { cycle(create_mission_choices.bandit_count, 0, 3); }, bandits_strip, 152, 160, -1, 0, 0},
    {CREATE_ASPECT, [] { cycle(create_mission_choices.aspect, 0, 2); }, aspect_strip, 152, 143, -1, 0, 0},
    {CREATE_ALTITUDE, [] { cycle(create_mission_choices.start_altitude, 1, 4); }, altitude_strip, 152, 211, -1, 0, 0},
};

struct SetupScreen {
    const char* picture;
    const MenuButton* buttons;
    int button_count;
    int ok_button, cancel_button;
    bool create;
};

int run_setup_screen(const SetupScreen& screen)
{
    time_of_day = 3;
    weather = 1;
    haze = 1;
    if (screen.create) {
        create_mission_choices = CreateMissionChoices{ASPECT_HEAD_ON, 0, 0, 0, 1};
    }
    enter_menu_screen(screen.picture, 0, true);
    for (;;) {
        int32_t clicked[CREATE_MISSION_BUTTON_COUNT] = {};
        const MenuButton& cancel_button = screen.buttons[screen.cancel_button];
        const MenuButton& ok_button = screen.buttons[screen.ok_button];
        const bool cancel_key = button_key_held(cancel_button);
        const bool ok_key = button_key_held(ok_button);
        bool value_key[sizeof VALUES / sizeof VALUES[0]] = {};
        for (size_t v = 0; v < sizeof VALUES / sizeof VALUES[0]; ++v) {
            value_key[v] = key_down_table[VALUES[v].key()] != 0;
        }
        menu_mouse_pass(screen.buttons, screen.button_count, clicked);

        if (cancel_key || clicked[screen.cancel_button] != 0) {
            wait_for_key_release(cancel_button.hot_key);
            play_select_sound();
            clear_key_events();
            return 0;
        }
        if (ok_key || clicked[screen.ok_button] != 0) {
            wait_for_key_release(ok_button.hot_key);
            play_select_sound();
            clear_key_events();
            return 1;
        }
        for (size_t v = 0; v < sizeof VALUES / sizeof VALUES[0]; ++v) {
            const ScreenValue& value = VALUES[v];
            const int button = screen.create ? value.create_button : value.free_button;
            if (button < 0 || (!value_key[v] && clicked[button] == 0)) {
                continue;
            }
            play_select_sound();
            value.step();
            show_mouse_cursor(0);
            move_to(screen.create ? value.create_x : value.free_x, screen.create ? value.create_y : value.free_y);
            draw_image(menu_text_strips[value.strip()], MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
            show_mouse_cursor(1);
            wait_for_key_release(value.key());
            break;
        }
    }
}

// The template whole: its first 959 bytes are the mission, and whatever follows them is kept
// as it is. A template shorter than a mission is refused by name, untouched, and one that
// cannot be read stops the game with the system's text.
constexpr size_t LARGEST_TEMPLATE = 1 << 20;

std::vector<uint8_t> read_template(const char* name)
{
    return read_whole_file_of_size(name, MISSION_FILE_BYTES, LARGEST_TEMPLATE, "mission file");
}

// The patched template replaces the file. When it cannot be saved (a read-only install) the
// mission is flown from memory all the same, and the exit says that it was not saved.
void replace_template(const char* name, const std::vector<uint8_t>& bytes)
{
    bool directory_refused = false;
    const int error = dos_replace_file(name, bytes.data(), bytes.size(), &directory_refused);
    note_save_result(name, error, directory_refused);
    if (error != 0) {
        keep_unsaved_mission(name, bytes.data(), bytes.size());
    } else {
        forget_unsaved_mission(name);
    }
}

void store_environment(std::vector<uint8_t>& bytes)
{
    store_le32(bytes.data(), 0, time_of_day);
    store_le32(bytes.data(), 4, weather);
    bytes[8] = haze;
}

struct StationLoad {
    int32_t type, count;
};
// Stations 2, 3, 7 and 8 of each weapon set.
const StationLoad CREATE_MISSION_LOADOUTS[2][4] = {
    {{WEAPON_NONE, 0}, {WEAPON_AGM88A, 1}, {WEAPON_AGM88A, 1}, {WEAPON_NONE, 0}},
    {{WEAPON_AGM88A, 1}, {WEAPON_AGM65F, 1}, {WEAPON_MK83, 2}, {WEAPON_M151_ROCKETS, 7}},
};
const int LOADOUT_STATIONS[4] = {2, 3, 7, 8};

struct AircraftOffset {
    int32_t x, y, z;   // ft in the player's axes: across (right), down, ahead
};
// Wingmen 1 and 2, then bandits 1 to 3.
const AircraftOffset CREATE_MISSION_AIRCRAFT_OFFSETS[5] = {
    {-128, 12, 256}, {-256, -12, 512}, {128, -56, 32768}, {256, -56, 32512}, {384, -56, 32256},
};

constexpr size_t PLAYER_X_OFFSET = 9, PLAYER_Y_OFFSET = 13, PLAYER_Z_OFFSET = 17, PLAYER_HEADING_OFFSET = 25;
constexpr size_t STATION_TYPE_OFFSET = 55;   // station n at 55 + 8(n - 1), its count 4 bytes on
constexpr size_t AIRCRAFT_OFFSET = MISSION_HEAD_BYTES;
constexpr size_t AIRCRAFT_X = 8, AIRCRAFT_Y = 12, AIRCRAFT_Z = 16, AIRCRAFT_HEADING = 24;

int32_t random_coordinate() { return (game_rand() % 32767 + 1) * 15 + 266240; }

}   // namespace

int run_create_mission_screen()
{
    return run_setup_screen(
        {"menu3.pcx", CREATE_MISSION_BUTTONS.data(), CREATE_MISSION_BUTTON_COUNT, CREATE_OK, CREATE_CANCEL, true});
}

int run_free_flight_screen()
{
    return run_setup_screen(
        {"menu4.pcx", FREE_FLIGHT_BUTTONS.data(), FREE_FLIGHT_BUTTON_COUNT, FREE_OK, FREE_CANCEL, false});
}

void write_create_mission_patch()
{
    std::vector<uint8_t> bytes = read_template(CREATE_MISSION_FILE);
    store_environment(bytes);

    const CreateMissionChoices& choices = create_mission_choices;
    game_srand(game_ticks);
    const int32_t x = random_coordinate();
    const int32_t z = random_coordinate();
    const int32_t y = -10000 * choices.start_altitude;
    int32_t heading = game_rand() % 32768;
    if (game_rand() % 11 < 5) {
        heading = -heading;
    }
    store_le32(bytes.data(), PLAYER_X_OFFSET, x);
    store_le32(bytes.data(), PLAYER_Y_OFFSET, y);
    store_le32(bytes.data(), PLAYER_Z_OFFSET, z);
    store_le16(bytes.data(), PLAYER_HEADING_OFFSET, heading);

    const int set = choices.weapon_set == 1 ? 1 : 0;
    for (int k = 0; k < 4; ++k) {
        const size_t at = STATION_TYPE_OFFSET + 8 * static_cast<size_t>(LOADOUT_STATIONS[k] - 1);
        store_le32(bytes.data(), at, CREATE_MISSION_LOADOUTS[set][k].type);
        store_le32(bytes.data(), at + 4, CREATE_MISSION_LOADOUTS[set][k].count);
    }

    const int32_t s = sine_of(heading);
    const int32_t c = cosine_of(heading);
    for (int k = 0; k < 5; ++k) {
        const bool bandit = k >= 2;
        AircraftOffset o = CREATE_MISSION_AIRCRAFT_OFFSETS[k];
        if (bandit && choices.aspect == ASPECT_BANDITS_BEHIND) {
            o.z = -o.z;
        }
        const bool active = bandit ? choices.bandit_count > k - 2 : choices.wingman_count > k;
        const int32_t entry_heading =
            bandit && choices.aspect == ASPECT_HEAD_ON ? static_cast<int16_t>(heading - 32768) : heading;
        const size_t at = AIRCRAFT_OFFSET + MISSION_AIRCRAFT_ENTRY_BYTES * static_cast<size_t>(k);
        store_le32(bytes.data(), at, active ? 1 : 0);
        store_le32(bytes.data(), at + AIRCRAFT_X, x + ((c * o.x + s * o.z) >> 14));
        store_le32(bytes.data(), at + AIRCRAFT_Y, y + o.y);
        store_le32(bytes.data(), at + AIRCRAFT_Z, z + ((c * o.z - s * o.x) >> 14));
        store_le16(bytes.data(), at + AIRCRAFT_HEADING, entry_heading);
    }
    replace_template(CREATE_MISSION_FILE, bytes);
}

void write_free_flight_patch()
{
    std::vector<uint8_t> bytes = read_template(FREE_FLIGHT_FILE);
    store_environment(bytes);
    replace_template(FREE_FLIGHT_FILE, bytes);
}
