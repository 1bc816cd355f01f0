#include "tests/core/startup_fixture.h"

using ConfigTest = StartupTest;

TEST_F(ConfigTest, FirstStartCreatesTheFileWithTheDefaults)
{
    load_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    ASSERT_EQ(file.size(), 248u);
    // (field number, default) of every non-zero default.
    const int32_t expected[][2] = {{37, 3},  {38, 10}, {39, 1},   {40, 1},  {41, 1},   {42, 1},  {43, 2},
                                   {45, 255}, {46, 255}, {47, 130}, {48, 255}, {49, 255}, {50, 1},  {51, 1},
                                   {52, 1},  {53, 1},  {54, 1},   {55, 1},  {56, 1},   {57, 255}, {59, 1},
                                   {62, 3}};
    std::vector<int32_t> want(62, 0);
    for (const auto& e : expected) {
        want[e[0] - 1] = e[1];
    }
    for (int field = 0; field < 62; ++field) {
        EXPECT_EQ(le32_at(file, 4 * field), want[field]) << "field " << field + 1;
        EXPECT_EQ(*CONFIG_FIELDS[field], want[field]) << "field " << field + 1;
    }
}

TEST_F(ConfigTest, ShortFileKeepsDefaultsBeyondItsEnd)
{
    write_bytes("config.dat", le32_fields({4, 2, 1}));
    load_config();
    EXPECT_EQ(stick_type, 4);
    EXPECT_EQ(throttle_mode, 2);
    EXPECT_EQ(rudder_on_joystick2, 1);
    EXPECT_EQ(stick_x_min, 0);
    EXPECT_EQ(scenery_detail, 3);
    EXPECT_EQ(mod_volume, 130);
    EXPECT_EQ(aircraft_detail, 3);
    // An existing file is not rewritten by loading.
    EXPECT_EQ(read_bytes("config.dat").size(), 12u);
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
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 62; ++i) {
        auto b = le32_fields({1000 + i});
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    write_bytes("config.dat", bytes);
    load_config();
    scenery_detail = 1;
    save_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    ASSERT_EQ(file.size(), 248u);
    for (int field = 0; field < 62; ++field) {
        int32_t want = field == 36 ? 1 : (field == 51 ? 1 : 1000 + field);   // 52: recomputed on load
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
