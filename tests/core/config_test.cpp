#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/config.h"
#include "core/file_faults.h"
#include "platform/dosfile.h"
#include "tests/core/startup_fixture.h"
#include "tests/platform/save_faults.h"

using ConfigTest = StartupTest;

TEST_F(ConfigTest, FirstStartCreatesTheFileWithTheDefaults)
{
    load_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    ASSERT_EQ(file.size(), 248u);
    // (field number, default) of every non-zero default.
    const int32_t expected[][2] = {{37, 3},   {38, 10},  {39, 1},   {40, 1},   {41, 1}, {42, 1}, {43, 2}, {45, 255},
                                   {46, 255}, {47, 130}, {48, 255}, {49, 255}, {50, 1}, {51, 1}, {52, 1}, {53, 1},
                                   {54, 1},   {55, 1},   {56, 1},   {57, 255}, {59, 1}, {62, 3}};
    std::vector<int32_t> want(62, 0);
    for (const auto& e : expected) {
        want[e[0] - 1] = e[1];
    }
    for (int field = 0; field < 62; ++field) {
        EXPECT_EQ(le32_at(file, 4 * field), want[field]) << "field " << field + 1;
        EXPECT_EQ(*CONFIG_FIELDS[field], want[field]) << "field " << field + 1;
    }
}

// A file of another size is read as far as it goes, then kept aside whole under a name of its
// own (said in one line) and written again with the settings taken from it.
TEST_F(ConfigTest, AFileOfAnotherSizeIsReadKeptAsideAndWrittenAgain)
{
    write_bytes("config.bad", {1, 2, 3});   // an earlier one is never overwritten
    const std::vector<uint8_t> short_file = le32_fields({4, 2, 1});
    write_bytes("config.dat", short_file);
    testing::internal::CaptureStderr();
    load_config();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "config.dat: not a settings file of 248 bytes; kept aside as config2.bad\n");
    EXPECT_EQ(stick_type, 4);
    EXPECT_EQ(throttle_mode, 2);
    EXPECT_EQ(rudder_on_joystick2, 1);
    EXPECT_EQ(stick_x_min, 0);
    EXPECT_EQ(scenery_detail, 3);
    EXPECT_EQ(mod_volume, 130);
    EXPECT_EQ(aircraft_detail, 3);
    EXPECT_EQ(read_bytes("config2.bad"), short_file);
    EXPECT_EQ(read_bytes("config.bad"), (std::vector<uint8_t>{1, 2, 3}));
    const std::vector<uint8_t> written = read_bytes("config.dat");
    ASSERT_EQ(written.size(), 248u);
    EXPECT_EQ(le32_at(written, 0), 4);
    EXPECT_EQ(le32_at(written, 144), 3);

    // One byte too many: the 62 settings come from it.
    std::vector<uint8_t> long_file(written);
    long_file.push_back(9);
    write_bytes("config.dat", long_file);
    testing::internal::CaptureStderr();
    load_config();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "config.dat: not a settings file of 248 bytes; kept aside as config3.bad\n");
    EXPECT_EQ(read_bytes("config3.bad"), long_file);
    EXPECT_EQ(read_bytes("config.dat"), written);

    // A file of the right size is read and left as it is, without a word.
    testing::internal::CaptureStderr();
    load_config();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(dos_file_exists("config4.bad"));
}

// A damaged file that cannot be replaced (read-only) or kept aside (every name for a copy
// taken) is held: played from as far as it goes and never saved over, not at start, not at
// exit, and no copy is kept aside for a rewrite that cannot come; one line says so at once and
// the exit names it among the files not saved.
TEST_F(ConfigTest, ADamagedFileThatCannotBeReplacedOrKeptAsideIsHeld)
{
    struct Case {
        bool read_only;
        const char* line;
        const char* at_exit;
    };
    const Case cases[] = {
        {true,
         "config.dat: not a settings file of 248 bytes; it cannot be replaced (Permission denied), so it is held: "
         "nothing is saved over it\n",
         "config.dat: Permission denied; not saved\n"},
        {false,
         "config.dat: not a settings file of 248 bytes; it cannot be kept aside (File exists), so it is held: "
         "nothing is saved over it\n",
         "config.dat: File exists; not saved\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (!c.read_only) {
            take_every_kept_aside_name("config");
        }
        const std::vector<uint8_t> short_file = le32_fields({4, 2, 1});
        std::remove("config.dat");
        write_bytes("config.dat", short_file);
        ASSERT_EQ(::chmod("config.dat", c.read_only ? 0444 : 0644), 0);
        reset_unsaved_files();
        testing::internal::CaptureStderr();
        load_config();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(c.read_only, !dos_file_exists("config.bad"));
        EXPECT_EQ(stick_type, 4);
        EXPECT_EQ(rudder_on_joystick2, 1);
        EXPECT_EQ(scenery_detail, 3);
        view_range_miles = 25;
        save_config();
        EXPECT_EQ(read_bytes("config.dat"), short_file);
        testing::internal::CaptureStderr();
        report_unsaved_files();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.at_exit);
        reset_unsaved_files();
    }
}

// A file that is no settings file as a whole (of another size) is said to be that in its one
// line, kept aside or held; its fields out of range take their defaults without a line each.
TEST_F(ConfigTest, AFileRejectedAsAWholeGetsOnlyItsOwnLine)
{
    reset_config_defaults();
    save_config();
    std::vector<uint8_t> whole = read_bytes("config.dat");
    const std::vector<uint8_t> stick = le32_fields({2021004782, 2});   // stick type out of range
    const std::vector<uint8_t> view_range = le32_fields({7});          // out of range too
    std::copy(stick.begin(), stick.end(), whole.begin());
    std::copy(view_range.begin(), view_range.end(), whole.begin() + 4 * 37);
    struct Case {
        const char* what;
        size_t size;
        bool read_only;
        const char* line;
    };
    const Case cases[] = {
        {"short", 152, false, "config.dat: not a settings file of 248 bytes; kept aside as config.bad\n"},
        {"a byte too long", 249, false, "config.dat: not a settings file of 248 bytes; kept aside as config.bad\n"},
        {"short and read-only", 152, true,
         "config.dat: not a settings file of 248 bytes; it cannot be replaced (Permission denied), so it is held: "
         "nothing is saved over it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = whole;
        file.resize(c.size, 9);
        std::remove("config.bad");
        std::remove("config.dat");
        write_bytes("config.dat", file);
        ASSERT_EQ(::chmod("config.dat", c.read_only ? 0444 : 0644), 0);
        reset_unsaved_files();
        testing::internal::CaptureStderr();
        load_config();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(stick_type, 0);
        EXPECT_EQ(throttle_mode, 2);
        EXPECT_EQ(view_range_miles, 10);
        reset_unsaved_files();
    }

    // The same fields in a settings file as written are named one by one.
    std::remove("config.dat");
    write_bytes("config.dat", whole);
    testing::internal::CaptureStderr();
    load_config();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "config.dat: stick type 2021004782 is out of range; 0 is used\n"
                                                      "config.dat: view range 7 is out of range; 10 is used\n");
}

// A settings file as written that no save could replace (read-only) is named at start, so the
// player knows before changing a setting; it is read all the same, every save of it fails and
// leaves it as it was, and the exit names it as before. A writable one is read without a word.
TEST_F(ConfigTest, AWholeFileNoSaveCanReplaceIsNamedAtStart)
{
    reset_config_defaults();
    stick_type = 4;
    save_config();
    const std::vector<uint8_t> written = read_bytes("config.dat");
    for (const bool read_only : {true, false}) {
        SCOPED_TRACE(read_only ? "read-only" : "writable");
        ASSERT_EQ(::chmod("config.dat", read_only ? 0444 : 0644), 0);
        reset_unsaved_files();
        testing::internal::CaptureStderr();
        load_config();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  read_only
                      ? "config.dat: it cannot be replaced (Permission denied), so nothing will be saved over it\n"
                      : "");
        EXPECT_EQ(stick_type, 4);
        view_range_miles = read_only ? 25 : 10;
        save_config();
        EXPECT_EQ(read_bytes("config.dat"), written);
        testing::internal::CaptureStderr();
        report_unsaved_files();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  read_only ? "config.dat: Permission denied; not saved\n" : "");
        reset_unsaved_files();
    }
}

// A config.dat that is there but cannot be read is refused with its real cause and never
// replaced by the defaults.
TEST_F(ConfigTest, AFileThatCannotBeReadIsRefusedAndLeftAlone)
{
    ASSERT_EQ(mkdir("config.dat", 0755), 0);
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            load_config();
        },
        testing::ExitedWithCode(1), "\nError:\nconfig.dat: Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_directory("config.dat"));
}

// Settings that cannot be saved (the disk full) are not fatal: the old file stays,
// the settings live on in memory, and the exit names the file and the reason.
TEST_F(ConfigTest, SettingsThatCannotBeSavedAreNamedAtExit)
{
    reset_config_defaults();
    save_config();
    const std::vector<uint8_t> before = read_bytes("config.dat");
    reset_unsaved_files();
    view_range_miles = 25;
    {
        SavesFail full_disk;
        save_config();
    }
    EXPECT_EQ(read_bytes("config.dat"), before);
    EXPECT_EQ(view_range_miles, 25);
    testing::internal::CaptureStderr();
    report_unsaved_files();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "config.dat: File too large; not saved\n");
    reset_unsaved_files();
}

// Every setting with a range is held to it: out of range, it takes its default and one line
// names it; the calibration's raw counts and the reserved fields are kept as they are.
TEST_F(ConfigTest, SettingsOutOfRangeTakeTheirDefaults)
{
    struct Case {
        int field;   // 1-based, as in the file
        int32_t value;
        int32_t loaded;
        const char* line;   // nullptr: kept without a word
    };
    const Case cases[] = {
        {1, 6, 0, "stick type 6 is out of range; 0 is used"},
        {1, 5, 5, nullptr},
        {2, -1, 0, "throttle mode -1 is out of range; 0 is used"},
        {3, 2, 0, "rudder pedals 2 is out of range; 0 is used"},
        {4, -77777, -77777, nullptr},   // a raw calibration count
        {26, 12345, 12345, nullptr},    // reserved
        {37, 2147483647, 3, "scenery detail 2147483647 is out of range; 3 is used"},
        {37, 0, 3, "scenery detail 0 is out of range; 3 is used"},
        {37, 1, 1, nullptr},
        {38, 7, 10, "view range 7 is out of range; 10 is used"},
        {38, 30, 10, "view range 30 is out of range; 10 is used"},
        {38, 25, 25, nullptr},
        {38, 5, 5, nullptr},
        {39, 2, 1, "ground shading 2 is out of range; 1 is used"},
        {43, 4, 2, "sound output 4 is out of range; 2 is used"},
        {43, 0, 0, nullptr},
        {46, 256, 255, "XMI music volume 256 is out of range; 255 is used"},
        {47, -1, 130, "MOD music volume -1 is out of range; 130 is used"},
        {48, 0, 0, nullptr},
        {49, 300, 255, "voice volume 300 is out of range; 255 is used"},
        {50, -2147483647 - 1, 1, "wait for retrace -2147483648 is out of range; 1 is used"},
        {57, 1000, 255, "effects volume 1000 is out of range; 255 is used"},
        {58, 3, 0, "MOD music 3 is out of range; 0 is used"},
        {60, 50, 0, "MOD song 50 is out of range; 0 is used"},
        {61, 8, 0, "XMI song 8 is out of range; 0 is used"},
        {61, 7, 7, nullptr},
        {62, 2147483647, 3, "aircraft detail 2147483647 is out of range; 3 is used"},
        {62, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        reset_config_defaults();
        save_config();
        std::vector<uint8_t> bytes = read_bytes("config.dat");
        const std::vector<uint8_t> value = le32_fields({c.value});
        std::copy(value.begin(), value.end(), bytes.begin() + 4 * (c.field - 1));
        write_bytes("config.dat", bytes);
        reset_config_defaults();
        testing::internal::CaptureStderr();
        load_config();
        const std::string line = c.line != nullptr ? std::string("config.dat: ") + c.line + "\n" : "";
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line) << c.field << " " << c.value;
        EXPECT_EQ(*CONFIG_FIELDS[c.field - 1], c.loaded) << c.field << " " << c.value;
        // What is saved is what was loaded.
        save_config();
        EXPECT_EQ(le32_at(read_bytes("config.dat"), 4 * (c.field - 1)), c.loaded) << c.field << " " << c.value;
    }
}

TEST_F(ConfigTest, EngineSoundFollowsTheEngineVolume)
{
    std::vector<int32_t> fields(62, 0);
    fields[47] = 0;   // engine_volume
    fields[51] = 1;   // engine_sound_on as stored
    std::vector<uint8_t> bytes;
    for (int32_t v : fields) {
        auto b = le32_fields({v});
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    write_bytes("config.dat", bytes);
    load_config();
    EXPECT_EQ(engine_volume, 0);
    EXPECT_EQ(engine_sound_on, 0);
}

TEST_F(ConfigTest, SaveWritesTheValuesInMemoryReservedOnesIncluded)
{
    // Every field off its default but in its range (the calibration and reserved fields any
    // value at all).
    std::vector<int32_t> fields(62);
    for (int i = 0; i < 62; ++i) {
        fields[i] = 1000 + i;
    }
    const std::pair<int, int32_t> ranged[] = {{1, 5},   {2, 2},  {3, 1},   {37, 2}, {38, 20}, {39, 0}, {40, 0},
                                              {41, 0},  {42, 0}, {43, 3},  {46, 7}, {47, 8},  {48, 9}, {49, 10},
                                              {50, 0},  {51, 0}, {52, 1},  {53, 0}, {54, 0},  {55, 0}, {56, 0},
                                              {57, 11}, {58, 1}, {60, 12}, {61, 6}, {62, 1}};
    for (const auto& [field, value] : ranged) {
        fields[field - 1] = value;
    }
    std::vector<uint8_t> bytes;
    for (int32_t v : fields) {
        auto b = le32_fields({v});
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    write_bytes("config.dat", bytes);
    load_config();
    scenery_detail = 1;
    save_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    ASSERT_EQ(file.size(), 248u);
    for (int field = 0; field < 62; ++field) {
        int32_t want = field == 36 ? 1 : fields[field];
        EXPECT_EQ(le32_at(file, 4 * field), want) << "field " << field + 1;
    }
}

TEST_F(ConfigTest, SaveCreatesAMissingFile)
{
    reset_config_defaults();
    view_range_miles = 25;
    save_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    ASSERT_EQ(file.size(), 248u);
    EXPECT_EQ(le32_at(file, 148), 25);
}
