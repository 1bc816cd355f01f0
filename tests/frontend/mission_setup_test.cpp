// The create-mission and free-flight screens and the patches of their template files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/angles.h"
#include "core/file_faults.h"
#include "core/interface_bitmaps.h"
#include "core/mission_file.h"
#include "frontend/mission_setup.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/video.h"
#include "sound/timer_hook.h"
#include "tests/frontend/frontend_fixture.h"
#include "tests/platform/save_faults.h"
#include "tools/test_pilot/pilot.h"

namespace {

// The C library's generator, as the patch must use it.
struct LibraryRand {
    uint32_t state;
    int32_t next()
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 16) & 0x7FFF);
    }
};

// The first seed whose third number makes the given heading (negated when the fourth number
// mod 11 is below 5).
uint32_t seed_for_heading(int32_t heading)
{
    for (uint32_t seed = 1;; ++seed) {
        LibraryRand r{seed};
        r.next();
        r.next();
        int32_t h = r.next() % 32768;
        if (r.next() % 11 < 5) {
            h = -h;
        }
        if (h == heading) {
            return seed;
        }
    }
}

using MissionPatchTest = FrontEndTest;

std::vector<uint8_t> pattern_template()
{
    std::vector<uint8_t> bytes(MISSION_FILE_BYTES);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// Heading 0, bandits behind: every patched field with the placements written out by hand,
// and every other byte as the template had it.
TEST_F(MissionPatchTest, CreatePatchAtHeadingZeroWithBanditsBehind)
{
    const std::vector<uint8_t> before = pattern_template();
    write_file("create.mis", before);
    time_of_day = 5;
    weather = 2;
    haze = 3;
    create_mission_choices = {ASPECT_BANDITS_BEHIND, 3, 2, 1, 4};
    const uint32_t seed = seed_for_heading(0);
    game_ticks.store(seed);
    write_create_mission_patch();

    LibraryRand r{seed};
    const int32_t x = (r.next() % 32767 + 1) * 15 + 266240;
    const int32_t z = (r.next() % 32767 + 1) * 15 + 266240;
    const int32_t y = -40000;
    const std::vector<uint8_t> after = read_file("create.mis");
    ASSERT_EQ(after.size(), before.size());
    std::vector<bool> patched(after.size(), false);
    auto field = [&](size_t at, int width, int32_t expected) {
        for (int k = 0; k < width; ++k) {
            patched[at + k] = true;
        }
        EXPECT_EQ(width == 4 ? load_le_s32(after.data(), at) : (width == 2 ? load_le_s16(after.data(), at) : after[at]),
                  expected)
            << at;
    };
    field(0, 4, 5);
    field(4, 4, 2);
    field(8, 1, 3);
    field(9, 4, x);
    field(13, 4, y);
    field(17, 4, z);
    field(25, 2, 0);
    const int32_t stations[4][3] = {
        {63, 4, 1}, {71, 3, 1}, {103, 7, 2}, {111, 9, 7}};   // AGM-88A, AGM-65F, MK-83, M151
    for (const auto& s : stations) {
        field(s[0], 4, s[1]);
        field(s[0] + 4, 4, s[2]);
    }
    const int32_t placed[5][3] = {{x - 128, y + 12, z + 256},
                                  {x - 256, y - 12, z + 512},
                                  {x + 128, y - 56, z - 32768},
                                  {x + 256, y - 56, z - 32512},
                                  {x + 384, y - 56, z - 32256}};
    for (int k = 0; k < 5; ++k) {
        const size_t at = 769 + 38 * k;
        field(at, 4, 1);
        field(at + 8, 4, placed[k][0]);
        field(at + 12, 4, placed[k][1]);
        field(at + 16, 4, placed[k][2]);
        field(at + 24, 2, 0);
    }
    for (size_t i = 0; i < after.size(); ++i) {
        if (!patched[i]) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
}

// Head-on at heading -1,000: the bandits fly the opposite way, 31,768 in 16 bits; the
// entries the counts leave out are written inactive with their places all the same; the
// anti-radar set leaves stations 2 and 8 empty.
TEST_F(MissionPatchTest, CreatePatchHeadOnTurnsTheBanditsAround)
{
    write_file("create.mis", pattern_template());
    time_of_day = 3;
    weather = 1;
    haze = 1;
    create_mission_choices = {ASPECT_HEAD_ON, 1, 0, 0, 1};
    const uint32_t seed = seed_for_heading(-1000);
    game_ticks.store(seed);
    write_create_mission_patch();

    LibraryRand r{seed};
    const int32_t x = (r.next() % 32767 + 1) * 15 + 266240;
    const int32_t z = (r.next() % 32767 + 1) * 15 + 266240;
    const int32_t s = sine_of(-1000), c = cosine_of(-1000);
    const std::vector<uint8_t> after = read_file("create.mis");
    EXPECT_EQ(load_le_s32(after.data(), 13), -10000);
    EXPECT_EQ(load_le_s16(after.data(), 25), -1000);
    EXPECT_EQ(load_le_s32(after.data(), 63), 0);
    EXPECT_EQ(load_le_s32(after.data(), 67), 0);
    EXPECT_EQ(load_le_s32(after.data(), 71), 4);
    EXPECT_EQ(load_le_s32(after.data(), 103), 4);
    EXPECT_EQ(load_le_s32(after.data(), 111), 0);
    const int32_t offsets[5][3] = {
        {-128, 12, 256}, {-256, -12, 512}, {128, -56, 32768}, {256, -56, 32512}, {384, -56, 32256}};
    const int32_t active[5] = {0, 0, 1, 0, 0};
    const int16_t headings[5] = {-1000, -1000, 31768, 31768, 31768};
    for (int k = 0; k < 5; ++k) {
        const size_t at = 769 + 38 * k;
        const int32_t ox = offsets[k][0], oy = offsets[k][1], oz = offsets[k][2];
        EXPECT_EQ(load_le_s32(after.data(), at), active[k]) << k;
        EXPECT_EQ(load_le_s32(after.data(), at + 8), x + ((c * ox + s * oz) >> 14)) << k;
        EXPECT_EQ(load_le_s32(after.data(), at + 12), -10000 + oy) << k;
        EXPECT_EQ(load_le_s32(after.data(), at + 16), z + ((c * oz - s * ox) >> 14)) << k;
        EXPECT_EQ(load_le_s16(after.data(), at + 24), headings[k]) << k;
    }
}

// The free-flight patch writes bytes 0..8 and nothing else.
TEST_F(MissionPatchTest, FreeFlightPatchTouchesOnlyItsNineBytes)
{
    const std::vector<uint8_t> before = pattern_template();
    write_file("freeflig.mis", before);
    time_of_day = 6;
    weather = 2;
    haze = 2;
    write_free_flight_patch();
    const std::vector<uint8_t> after = read_file("freeflig.mis");
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(load_le_s32(after.data(), 0), 6);
    EXPECT_EQ(load_le_s32(after.data(), 4), 2);
    EXPECT_EQ(after[8], 2);
    EXPECT_TRUE(std::equal(after.begin() + 9, after.end(), before.begin() + 9));
}

// A template that cannot be read, or that is shorter than a mission, is refused by name and
// neither padded nor written.
TEST_F(MissionPatchTest, UnreadableOrShortTemplatesAreFatalAndKeepTheFile)
{
    std::filesystem::remove("create.mis");
    EXPECT_EXIT(
        {
            frontend_stdout_to_stderr();
            write_create_mission_patch();
        },
        testing::ExitedWithCode(1), "\nError:\ncreate.mis: No such file or directory\n");

    const std::vector<uint8_t> before = pattern_template();
    const std::vector<uint8_t> short_one(before.begin(), before.begin() + 500);
    for (const char* file : {"create.mis", "freeflig.mis"}) {
        for (const std::vector<uint8_t>& bytes : {short_one, std::vector<uint8_t>{}}) {
            write_file(file, bytes);
            const bool create = std::string(file) == "create.mis";
            EXPECT_EXIT(
                {
                    frontend_stdout_to_stderr();
                    create ? write_create_mission_patch() : write_free_flight_patch();
                },
                testing::ExitedWithCode(1), std::string("\nError:\n") + file + ": not a mission file of 959 bytes\n")
                << file << " " << bytes.size();
            EXPECT_EQ(read_file(file), bytes) << file << " " << bytes.size();
        }
    }
}

// A longer template keeps the bytes past its mission. One that cannot be replaced (read-only, or
// its temporary file blocked) stays as it was and the mission made on the screen is flown from
// memory all the same: the flight reads the patched mission, and the exit names the file.
TEST_F(MissionPatchTest, ATemplateThatCannotBeSavedIsFlownFromMemory)
{
    const std::vector<uint8_t> before = pattern_template();
    std::vector<uint8_t> long_one = before;
    long_one.insert(long_one.end(), {1, 2, 3});
    write_file("freeflig.mis", long_one);
    time_of_day = 5;
    write_free_flight_patch();
    std::vector<uint8_t> after = read_file("freeflig.mis");
    ASSERT_EQ(after.size(), long_one.size());
    EXPECT_EQ(load_le_s32(after.data(), 0), 5);
    EXPECT_TRUE(std::equal(long_one.begin() + 9, long_one.end(), after.begin() + 9));   // past the environment

    for (const bool read_only : {true, false}) {
        write_file("create.mis", before);
        if (read_only) {
            std::filesystem::permissions("create.mis", std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        }
        reset_unsaved_files();
        time_of_day = 6;
        {
            std::optional<SavesFail> full_disk;
            if (!read_only) {
                full_disk.emplace();
            }
            write_create_mission_patch();
        }
        EXPECT_EQ(read_file("create.mis"), before) << read_only;
        size_t size = 0;
        const uint8_t* flown = unsaved_mission_bytes("CREATE.MIS", &size);
        ASSERT_NE(flown, nullptr);
        ASSERT_EQ(size, 959u);
        EXPECT_EQ(load_le_s32(flown, 0), 6);
        std::FILE* file = open_mission_file("create.mis");
        ASSERT_NE(file, nullptr);
        time_of_day = 1;
        read_mission_fields(file, true);
        std::fclose(file);
        EXPECT_EQ(time_of_day, 6);
        testing::internal::CaptureStderr();
        report_unsaved_files();
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  read_only ? "create.mis: Permission denied; not saved\n" : "create.mis: File too large; not saved\n");
        std::filesystem::permissions("create.mis", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
    // Saved again, the file is flown.
    write_create_mission_patch();
    size_t size = 0;
    EXPECT_EQ(unsaved_mission_bytes("create.mis", &size), nullptr);
    EXPECT_EQ(load_le_s32(read_file("create.mis").data(), 0), 6);
}

using SetupScreenTest = FrontEndTest;

// Region of page 0 against the strip drawn on page 1 at the same place.
void expect_strip(int x, int y, int strip)
{
    set_active_page(1);
    move_to(x, y);
    draw_image(menu_text_strips[strip], MENU_TEXT_STRIP_WIDTH, MENU_TEXT_STRIP_HEIGHT);
    for (int row = y - 4; row <= y; ++row) {
        for (int col = x; col < x + MENU_TEXT_STRIP_WIDTH; ++col) {
            ASSERT_EQ(video_page_pixel(0, col, row), video_page_pixel(1, col, row)) << "strip " << strip;
        }
    }
}

void expect_choices(const CreateMissionChoices& expected)
{
    const CreateMissionChoices& m = create_mission_choices;
    EXPECT_EQ(m.aspect, expected.aspect);
    EXPECT_EQ(m.bandit_count, expected.bandit_count);
    EXPECT_EQ(m.wingman_count, expected.wingman_count);
    EXPECT_EQ(m.weapon_set, expected.weapon_set);
    EXPECT_EQ(m.start_altitude, expected.start_altitude);
}

// Each value key steps its value and shows its strip; a click on a value's button does the
// same; OK returns 1 once O is released. Every visit starts from the initial values.
TEST_F(SetupScreenTest, CreateMissionValuesCycleAndShowTheirStrips)
{
    std::string script;
    int t = 1000;
    for (int key :
         {0x14, 0x14, 0x14, 0x14, 0x1F, 0x21, 0x21, 0x1E, 0x1E, 0x30, 0x30, 0x30, 0x30, 0x31, 0x22, 0x26, 0x26, 0x26}) {
        script += std::to_string(t) + " tap " + std::to_string(key) + "\n";
        t += 150;
    }
    script += std::to_string(t) + " mouse 60 158 1\n" + std::to_string(t + 50) + " mouse 60 158 0\n";   // bandits
    script += std::to_string(t + 200) + " key 0x18 down\n" + std::to_string(t + 800) + " key 0x18 up\n";
    start(script);
    EXPECT_EQ(run_create_mission_screen(), 1);
    EXPECT_GE(now_ms(), static_cast<uint64_t>(t + 800));
    EXPECT_EQ(time_of_day, 1);   // 3 .. 6, then 1
    EXPECT_EQ(weather, 2);
    EXPECT_EQ(haze, 3);
    // Bandits: four presses back to 0, then the button.
    expect_choices({ASPECT_BANDITS_BEHIND, 1, 1, 1, 4});
    expect_strip(152, 92, 0);     // dawn (0, 10)
    expect_strip(152, 109, 7);    // overcast (0, 80)
    expect_strip(152, 126, 10);   // heavy haze (0, 110)
    expect_strip(152, 143, 15);   // behind (0, 160)
    expect_strip(152, 160, 11);   // one bandit (0, 120)
    expect_strip(152, 177, 11);   // one wingman
    expect_strip(152, 194, 21);   // weapon set 1 (80, 20)
    expect_strip(152, 211, 19);   // 40,000 ft (0, 200)
}

// Weather stepped twice on the free-flight screen is 1 again with its first strip; cancel
// (Esc) returns 0 and leaves the values where they were stepped to.
TEST_F(SetupScreenTest, FreeFlightWeatherComesBackAndCancelKeepsTheValues)
{
    start("1000 tap 0x1F\n1200 tap 0x1F\n1400 tap 0x14\n1600 tap 0x01\n");
    EXPECT_EQ(run_free_flight_screen(), 0);
    EXPECT_EQ(weather, 1);
    EXPECT_EQ(time_of_day, 4);
    EXPECT_EQ(haze, 1);
    expect_strip(117, 194, 6);   // clear (0, 70)
    expect_strip(117, 177, 3);   // afternoon (0, 40)
}

// A click on each of the free-flight screen's value buttons steps its own value and shows its
// strip there; the keys of the values it does not show (G, N, B, A, L) do nothing on it, and
// OK (Enter) returns 1.
TEST_F(SetupScreenTest, FreeFlightButtonsStepTheirOwnValues)
{
    std::string script;
    int t = 1000;
    for (const int y : {176, 193, 193, 210, 210}) {   // time, weather twice, haze twice
        script += std::to_string(t) + " mouse 40 " + std::to_string(y) + " 1\n" + std::to_string(t + 50) +
                  " mouse 40 " + std::to_string(y) + " 0\n";
        t += 200;
    }
    for (const int key : {0x22, 0x31, 0x30, 0x1E, 0x26}) {
        script += std::to_string(t) + " tap " + std::to_string(key) + "\n";
        t += 150;
    }
    start(script + std::to_string(t) + " tap 0x1C\n");
    create_mission_choices = {ASPECT_BANDITS_AHEAD, 2, 1, 1, 3};
    EXPECT_EQ(run_free_flight_screen(), 1);
    EXPECT_EQ(time_of_day, 4);
    EXPECT_EQ(weather, 1);
    EXPECT_EQ(haze, 3);
    expect_choices({ASPECT_BANDITS_AHEAD, 2, 1, 1, 3});
    expect_strip(117, 177, 3);    // afternoon (0, 40)
    expect_strip(117, 194, 6);    // clear (0, 70)
    expect_strip(117, 211, 10);   // heavy haze (0, 110)
}

// Two keys held together: the first in the screen's order of tests acts (cancel, OK, then T,
// S, G, F, N, B, A, L on the create-mission screen, T, S, F on the free-flight one), and the
// other key, let go with it, does nothing.
struct HeldPair {
    bool create;
    int first, second;
    int result;   // of the screen, left with Esc when the pair did not end it
    int32_t time, weather, haze, weapon_set, wingmen, bandits, aspect, altitude;
};
class SetupOrderTest : public FrontEndTest, public ::testing::WithParamInterface<HeldPair> {};

TEST_P(SetupOrderTest, TheFirstKeyInTheOrderOfTestsActs)
{
    const HeldPair c = GetParam();
    // Both keys go down while the screen fades in, so its loop finds them held together at its
    // first look, whatever the phase of its key reads.
    start("500 key " + std::to_string(c.second) + " down\n500 key " + std::to_string(c.first) + " down\n" +
          "1600 key " + std::to_string(c.first) + " up\n1600 key " + std::to_string(c.second) + " up\n" +
          "2000 tap 0x01\n");
    EXPECT_EQ(c.create ? run_create_mission_screen() : run_free_flight_screen(), c.result);
    EXPECT_EQ(time_of_day, c.time);
    EXPECT_EQ(weather, c.weather);
    EXPECT_EQ(haze, c.haze);
    if (c.create) {
        expect_choices({c.aspect, c.bandits, c.wingmen, c.weapon_set, c.altitude});
    }
}

constexpr int C = 0x2E, O = 0x18, T = 0x14, S = 0x1F, G = 0x22, F = 0x21, N = 0x31, B = 0x30, A = 0x1E, L = 0x26;
INSTANTIATE_TEST_SUITE_P(
    Setup, SetupOrderTest,
    ::testing::Values(HeldPair{true, C, O, 0, 3, 1, 1, 0, 0, 0, 0, 1}, HeldPair{true, O, T, 1, 3, 1, 1, 0, 0, 0, 0, 1},
                      HeldPair{true, T, S, 0, 4, 1, 1, 0, 0, 0, 0, 1}, HeldPair{true, S, G, 0, 3, 2, 1, 0, 0, 0, 0, 1},
                      HeldPair{true, G, F, 0, 3, 1, 1, 1, 0, 0, 0, 1}, HeldPair{true, F, N, 0, 3, 1, 2, 0, 0, 0, 0, 1},
                      HeldPair{true, N, B, 0, 3, 1, 1, 0, 1, 0, 0, 1}, HeldPair{true, B, A, 0, 3, 1, 1, 0, 0, 1, 0, 1},
                      HeldPair{true, A, L, 0, 3, 1, 1, 0, 0, 0, 1, 1}, HeldPair{false, S, F, 0, 3, 2, 1, 0, 0, 0, 0, 1},
                      HeldPair{false, C, O, 0, 3, 1, 1, 0, 0, 0, 0, 1}));

}   // namespace
