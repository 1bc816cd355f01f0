/*
 * Checks the start-up and shut-down path: command-line pilot parsing, the two required music
 * modules, the music playlists, fatal error exits and initialise_system with its tick-vector hook.
 * Each fixture test runs in a fresh temporary directory on a fresh virtual machine. Fatal paths
 * run inside EXPECT_EXIT children whose standard output is sent to standard error. Exit hooks
 * added there print state after fatal_error has restored it, so a single regex can check both the
 * message and what was put back.
 */
#include <cstring>

#include "core/config.h"
#include "core/control_tick.h"
#include "core/fades.h"
#include "core/fatal_error.h"
#include "core/run_game.h"
#include "core/system.h"
#include "core/world_map.h"
#include "platform/input.h"
#include "platform/interrupts.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "sound/timer_hook.h"
#include "tests/core/startup_fixture.h"

using SystemStartTest = StartupTest;

namespace {

// Builds a C-style argv with a program name first and a trailing null, and passes an argc that
// counts the program name; args is taken by value so the data() pointers stay valid for the call.
int parse(std::vector<std::string> args)
{
    std::vector<char*> argv;
    static char program[] = "qz";
    argv.push_back(program);
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    return parse_command_line(static_cast<int>(args.size()) + 1, argv.data());
}

}   // namespace

TEST(CommandLineTest, OnlyTheFirstArgumentChoosesThePilot)
{
    struct Case {
        std::vector<std::string> args;
        int result;
    };
    // As these cases show, one leading character such as '/', '-' or 'x' may come before the
    // digit. A single digit 1 to 4 gives pilot 0 to 3; empty, longer, zero or above-four arguments
    // are unrecognised, and any argument after the first is ignored.
    const Case cases[] = {
        {{}, COMMAND_LINE_NO_PILOT},
        {{"1"}, 0},
        {{"3"}, 2},
        {{"4"}, 3},
        {{"/3"}, 2},
        {{"-1"}, 0},
        {{"x2"}, 1},
        {{"3", "anything"}, 2},
        {{"-2", "-9"}, 1},
        {{"13"}, COMMAND_LINE_UNRECOGNISED},
        {{"-13"}, COMMAND_LINE_UNRECOGNISED},
        {{""}, COMMAND_LINE_UNRECOGNISED},
        {{"0"}, COMMAND_LINE_UNRECOGNISED},
        {{"5"}, COMMAND_LINE_UNRECOGNISED},
        {{"-5"}, COMMAND_LINE_UNRECOGNISED},
        {{"33"}, COMMAND_LINE_UNRECOGNISED},
        {{"pilot"}, COMMAND_LINE_UNRECOGNISED},
        {{"-"}, COMMAND_LINE_UNRECOGNISED},
    };
    for (const Case& c : cases) {
        std::string shown = c.args.empty() ? "(none)" : "'" + c.args[0] + "'";
        EXPECT_EQ(parse(c.args), c.result) << shown;
    }
}

TEST(CommandLineTest, UnknownOptionPrintsEveryArgumentUpperCasedAndEndsWithStatusZero)
{
    // "-x" is not a pilot choice; "Mixed%s" shows that a percent sign is printed literally and
    // upper-cased like the rest.
    std::vector<std::string> args = {"qz", "-x", "second", "Mixed%s"};
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    int status = run_game(4, argv.data());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out, "\nUnknown command line option:\n-X\nSECOND\nMIXED%S\n\n");
}

TEST_F(SystemStartTest, MissingOrWrongSizedModFilesAreFatalWithTheirMessages)
{
    struct Case {
        long kickin, cool2;   // -1: no file
        const char* message;
    };
    // The required sizes are exactly 85508 and 133778 bytes, and one byte either side counts as
    // corrupted. KICKIN.MOD is checked first, so every COOL2 case has a correct KICKIN.MOD.
    const Case cases[] = {
        {-1, 133778, "KICKIN.MOD file missing."},         {85507, 133778, "KICKIN.MOD file is corrupted."},
        {85509, 133778, "KICKIN.MOD file is corrupted."}, {85508, -1, "COOL2.MOD file missing."},
        {85508, 133777, "COOL2.MOD file is corrupted."},
    };
    for (const Case& c : cases) {
        std::remove("KICKIN.MOD");
        std::remove("COOL2.MOD");
        if (c.kickin >= 0) {
            write_bytes("kickin.mod", std::vector<uint8_t>(static_cast<size_t>(c.kickin), 1));
        }
        if (c.cool2 >= 0) {
            write_bytes("COOL2.MOD", std::vector<uint8_t>(static_cast<size_t>(c.cool2), 1));
        }
        std::string expected = std::string("\nError:\n") + c.message + "\n";
        // The check exits the process, so it runs in a death-test child; the message must appear
        // on standard error, hence the redirect.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                check_required_mod_files();
            },
            testing::ExitedWithCode(1), expected)
            << c.message;
        std::remove("kickin.mod");
        std::remove("COOL2.MOD");
    }
    // Both files are correct, so the check runs in the test process itself and must return.
    write_bytes("KICKIN.MOD", std::vector<uint8_t>(85508, 1));
    write_bytes("COOL2.MOD", std::vector<uint8_t>(133778, 1));
    check_required_mod_files();   // both right: returns
}

TEST_F(SystemStartTest, ModListStopsAtFiftyAndStoredSongIndexesWrap)
{
    // 53 valid names plus one long name, so the 50-entry cap is what limits the count.
    for (int i = 0; i < 53; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SONG%02d.MOD", i);
        write_bytes(name, {0});
    }
    write_bytes("AVERYLONGNAME.MOD", {0});   // not an 8.3 name
    // 50 is one past the last valid index for 50 entries and 8 is one past the last XMI entry, so
    // both wrap to 0.
    mod_playlist_index = 50;
    xmi_playlist_index = 8;
    build_music_lists();
    EXPECT_EQ(mod_playlist_count, 50);
    for (int i = 0; i < mod_playlist_count; ++i) {
        EXPECT_LE(std::strlen(mod_playlist[i]), 12u);
        EXPECT_NE(std::strstr(mod_playlist[i], ".MOD"), nullptr);
    }
    EXPECT_EQ(mod_playlist_index, 0);
    EXPECT_EQ(xmi_playlist_count, 8);
    EXPECT_STREQ(xmi_playlist[0], "STARMAN.XMI");
    EXPECT_STREQ(xmi_playlist[6], "SAILING.XMI");
    EXPECT_STREQ(xmi_playlist[7], "ENFORCER.XMI");
    EXPECT_EQ(xmi_playlist_index, 0);

    // 49 and 7 are the last valid indexes, so they are kept as stored.
    mod_playlist_index = 49;
    xmi_playlist_index = 7;
    build_music_lists();
    EXPECT_EQ(mod_playlist_index, 49);
    EXPECT_EQ(xmi_playlist_index, 7);
}

TEST_F(SystemStartTest, ShutDownPutsBackTheTickVectorOnlyWhenItIsStillOurs)
{
    InterruptHandler original = dos_get_vector(0x1C);
    ASSERT_NE(original, nullptr);
    saved_tick_vector = original;
    // This mirrors what initialise_system does: the old handler is saved and control_tick_isr is
    // installed on the user tick vector.
    dos_set_vector(0x1C, control_tick_isr);
    shut_down_system();
    EXPECT_EQ(dos_get_vector(0x1C), original);

    // Someone else hooked the vector after us: it is left alone.
    saved_tick_vector = original;
    // The vector no longer holds control_tick_isr, so shut_down_system must not overwrite it with
    // the saved one.
    dos_set_vector(0x1C, bios_clock_handler);
    shut_down_system();
    EXPECT_EQ(dos_get_vector(0x1C), bios_clock_handler);
}

namespace {

// Reports, as the program ends, what a fatal exit left behind.
void report_exit_state()
{
    // Prints the video mode, whether vector 0x1C is back on the BIOS user tick handler, and the
    // first byte of DAC colour 7; run as an exit hook, it shows the state after fatal_error's
    // restore.
    std::fprintf(stderr, "[mode %d vector %s dac %d]", get_video_mode(),
                 dos_get_vector(0x1C) == bios_user_tick_handler ? "bios" : "other", video.dac[3 * 7]);
}

}   // namespace

TEST_F(SystemStartTest, FatalErrorAfterTheVideoModeFadesRestoresAndPrints)
{
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            init_graphics_kit();
            set_video_mode(22);
            uint8_t white[768];
            std::memset(white, 63, sizeof white);
            set_dac_range(0, 256, white);
            saved_tick_vector = dos_get_vector(0x1C);
            dos_set_vector(0x1C, control_tick_isr);
            machine_add_exit_hook(report_exit_state);
            std::strcpy(reinterpret_cast<char*>(work_palette), "built in the work palette");
            fatal_error(reinterpret_cast<char*>(work_palette));
        },
        testing::ExitedWithCode(1),
        // The fade ends at level 61: 63 becomes 2. The message survives the fade.
        "\nError:\nbuilt in the work palette\n\\[mode 3 vector bios dac 2\\]");
}

TEST_F(SystemStartTest, FatalErrorBeforeTheVideoModeDoesNotFadeOrTouchTheVector)
{
    // No video mode was set, so no fade happens and the DAC value 40 comes through unchanged.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            init_graphics_kit();
            video.dac[3 * 7] = 40;
            machine_add_exit_hook(report_exit_state);
            fatal_error("\nSound options not configured. Type SETUP\n");
        },
        testing::ExitedWithCode(1),
        "\nError:\n\nSound options not configured. Type SETUP\n\n\\[mode 3 vector bios dac 40\\]");
}

TEST_F(SystemStartTest, FatalErrorWithAnEmptyMessagePrintsAnEmptyLine)
{
    // The anchors check that nothing except the header and an empty line is printed.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            fatal_error("");
        },
        testing::ExitedWithCode(1), "^\nError:\n\n$");
}

namespace {

// What initialise_system reads: the sheets, the aircraft model and combat.dat of the game
// directory, and the two music modules at their required sizes.
void prepare_start_up_files(long kickin_size)
{
    // Copies the sheets, the model and combat.dat from the game directory into the temporary
    // working directory; the status is 0 only if cp succeeded.
    std::string command =
        std::string("cp '") + QZ_GAME_DIR + "'/*.pcx '" + QZ_GAME_DIR + "/f-18.3dm' '" + QZ_GAME_DIR + "/combat.dat' .";
    ASSERT_EQ(std::system(command.c_str()), 0);
    StartupTest::write_bytes("KICKIN.MOD", std::vector<uint8_t>(static_cast<size_t>(kickin_size), 0));
    StartupTest::write_bytes("COOL2.MOD", std::vector<uint8_t>(133778, 0));
}

void report_active_page() { std::fprintf(stderr, "[active page %d]", get_active_page()); }

}   // namespace

TEST_F(SystemStartTest, InitialiseSystemHooksTheTickCorrectsControlsAndStartsTheClock)
{
    prepare_start_up_files(85508);
    init_graphics_kit();
    set_video_mode(22);
    // Settings that need joysticks are set here so the test can see them corrected when none is
    // present; the latched Esc key should be cleared as well.
    stick_type = 3;
    throttle_mode = 2;
    rudder_on_joystick2 = 1;
    calibrating = 1;
    key_events[0x01] = 1;
    InterruptHandler original = dos_get_vector(0x1C);
    initialise_system();
    EXPECT_EQ(dos_get_vector(0x1C), control_tick_isr);
    EXPECT_EQ(saved_tick_vector, original);
    EXPECT_EQ(calibrating, 0);
    EXPECT_EQ(key_events[0x01].load(), 0);
    EXPECT_EQ(game_ticks.load(), 38400u);
    // No joystick at all: keyboard stick, keyboard throttle, no pedals; saved so.
    EXPECT_EQ(joystick1_present, 0);
    EXPECT_EQ(joystick2_present, 0);
    EXPECT_EQ(stick_type, 0);
    EXPECT_EQ(throttle_mode, 0);
    EXPECT_EQ(rudder_on_joystick2, 0);
    // The first three 32-bit fields written to config.dat are all zero after the correction.
    save_config();
    std::vector<uint8_t> file = read_bytes("config.dat");
    EXPECT_EQ(le32_at(file, 0), 0);
    EXPECT_EQ(le32_at(file, 4), 0);
    EXPECT_EQ(le32_at(file, 8), 0);
    EXPECT_EQ(combat_mission_titles.count > 0, true);
    // Only KICKIN.MOD and COOL2.MOD are in the directory.
    EXPECT_EQ(mod_playlist_count, 2);
    EXPECT_EQ(get_active_page(), 1);
    shut_down_system();
    EXPECT_EQ(dos_get_vector(0x1C), original);

    // Both sticks present, but the second one's x axis does not answer: only the pedals go.
    input_joystick_event(1, true, 150, 150, 0);
    // An x reading of -1 marks the second stick's axis as not answering, so only
    // rudder_on_joystick2 is cleared and the stick and throttle settings are kept.
    input_joystick_event(2, true, -1, 150, 0);
    stick_type = 3;
    throttle_mode = 2;
    rudder_on_joystick2 = 1;
    initialise_system();
    EXPECT_EQ(joystick1_present, 1);
    EXPECT_EQ(joystick2_present, 1);
    EXPECT_EQ(stick_type, 3);
    EXPECT_EQ(throttle_mode, 2);
    EXPECT_EQ(rudder_on_joystick2, 0);
    shut_down_system();
}

TEST_F(SystemStartTest, ShortKickinModIsFatalBeforeAnyBitmapIsCut)
{
    // One byte short; the active page still reads 0 at exit, so initialise_system stops before it
    // changes the page.
    prepare_start_up_files(85507);
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            init_graphics_kit();
            set_video_mode(22);
            machine_add_exit_hook(report_active_page);
            initialise_system();
        },
        testing::ExitedWithCode(1), "\nError:\nKICKIN.MOD file is corrupted.\n\\[active page 0\\]");
}
