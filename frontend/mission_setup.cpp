// The create-mission and free-flight screens, and the patches that write their choices into
// the template mission files "create.mis" and "freeflig.mis".
#include "frontend/mission_setup.h"

#include <array>
#include <cstddef>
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
#include "platform/id_table.h"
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

// A value the screens cycle: how it steps and the strip that shows it.
struct SetupValue {
    void (*step)();
    int (*strip)();
};
constexpr SetupValue TIME_OF_DAY_VALUE{[] { cycle(time_of_day, 1, 6); }, time_of_day_strip};
constexpr SetupValue WEATHER_VALUE{[] { cycle(weather, 1, 2); }, weather_strip};
constexpr SetupValue HAZE_VALUE{cycle_haze, haze_strip};
constexpr SetupValue ASPECT_VALUE{[] { cycle(create_mission_choices.aspect, 0, 2); }, aspect_strip};
constexpr SetupValue BANDITS_VALUE{[] { cycle(create_mission_choices.bandit_count, 0, 3); }, bandits_strip};
constexpr SetupValue WINGMEN_VALUE{[] { cycle(create_mission_choices.wingman_count, 0, 2); }, wingmen_strip};
constexpr SetupValue WEAPON_SET_VALUE{[] { cycle(create_mission_choices.weapon_set, 0, 1); }, weapon_set_strip};
constexpr SetupValue ALTITUDE_VALUE{[] { cycle(create_mission_choices.start_altitude, 1, 4); }, altitude_strip};

// A value's button on a screen, written by the button's id: the value it steps and the
// lower-left corner of the value's strip on that screen.
struct ValueButton {
    int32_t id;
    const SetupValue* value;
    int strip_x, strip_y;
};

// A screen's buttons are its values' in id order, then OK and cancel; its order of tests is
// cancel, OK, then the values in the screen's own order.
constexpr ValueButton CREATE_MISSION_VALUES[] = {
    {CREATE_TIME_OF_DAY, &TIME_OF_DAY_VALUE, 152, 92},
    {CREATE_WEATHER, &WEATHER_VALUE, 152, 109},
    {CREATE_HAZE, &HAZE_VALUE, 152, 126},
    {CREATE_ASPECT, &ASPECT_VALUE, 152, 143},
    {CREATE_BANDITS, &BANDITS_VALUE, 152, 160},
    {CREATE_WINGMEN, &WINGMEN_VALUE, 152, 177},
    {CREATE_WEAPON_SET, &WEAPON_SET_VALUE, 152, 194},
    {CREATE_ALTITUDE, &ALTITUDE_VALUE, 152, 211},
};
static_assert(entries_in_id_order(CREATE_MISSION_VALUES, CREATE_OK) && CREATE_CANCEL == CREATE_OK + 1);
constexpr MenuTestOrder<CREATE_MISSION_BUTTON_COUNT> CREATE_MISSION_TEST_ORDER = {
    CREATE_CANCEL, CREATE_OK,      CREATE_TIME_OF_DAY, CREATE_WEATHER, CREATE_WEAPON_SET,
    CREATE_HAZE,   CREATE_WINGMEN, CREATE_BANDITS,     CREATE_ASPECT,  CREATE_ALTITUDE};
static_assert(each_button_once(CREATE_MISSION_TEST_ORDER));

constexpr ValueButton FREE_FLIGHT_VALUES[] = {
    {FREE_TIME_OF_DAY, &TIME_OF_DAY_VALUE, 117, 177},
    {FREE_WEATHER, &WEATHER_VALUE, 117, 194},
    {FREE_HAZE, &HAZE_VALUE, 117, 211},
};
static_assert(entries_in_id_order(FREE_FLIGHT_VALUES, FREE_OK) && FREE_CANCEL == FREE_OK + 1);
constexpr MenuTestOrder<FREE_FLIGHT_BUTTON_COUNT> FREE_FLIGHT_TEST_ORDER = {FREE_CANCEL, FREE_OK, FREE_TIME_OF_DAY,
                                                                            FREE_WEATHER, FREE_HAZE};
static_assert(each_button_once(FREE_FLIGHT_TEST_ORDER));

// The screen's loop, entered with its values at their initial values: 1 for OK, 0 for cancel.
template <size_t N, size_t V>
int run_setup_screen(const char* picture, const std::array<MenuButton, N>& buttons, const MenuTestOrder<N>& order,
                     const ValueButton (&values)[V])
{
    static_assert(N == V + 2);
    constexpr int ok = V, cancel = V + 1;
    enter_menu_screen(picture, 0, true);
    for (;;) {
        int32_t fired[N];
        read_menu_buttons(buttons, order, fired);
        const int b = first_fired_button(order, fired);
        if (b < 0) {
            continue;
        }
        if (b == ok || b == cancel) {
            wait_for_key_release(buttons[b].hot_key);
            play_select_sound();
            clear_key_events();
            return b == ok ? 1 : 0;
        }
        const ValueButton& v = values[b];
        play_select_sound();
        v.value->step();
        show_mouse_cursor(0);
        move_to(v.strip_x, v.strip_y);
        draw_image(menu_text_strips[v.value->strip()], MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
        show_mouse_cursor(1);
        wait_for_key_release(buttons[b].hot_key);
    }
}

void start_from_initial_environment()
{
    time_of_day = 3;
    weather = 1;
    haze = 1;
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
    const int error = save_player_file(name, bytes.data(), bytes.size());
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
    start_from_initial_environment();
    create_mission_choices = CreateMissionChoices{ASPECT_HEAD_ON, 0, 0, 0, 1};
    return run_setup_screen("menu3.pcx", CREATE_MISSION_BUTTONS, CREATE_MISSION_TEST_ORDER, CREATE_MISSION_VALUES);
}

int run_free_flight_screen()
{
    start_from_initial_environment();
    return run_setup_screen("menu4.pcx", FREE_FLIGHT_BUTTONS, FREE_FLIGHT_TEST_ORDER, FREE_FLIGHT_VALUES);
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
