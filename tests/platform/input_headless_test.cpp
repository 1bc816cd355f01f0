// The headless host: input scripts (parsing and timing), screenshots as PNG, the audio
// capture, and busy loops that end when the script releases a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/host_headless/headless_host.h"
#include "platform/host_headless/input_script.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "platform/machine.h"
#include "platform/png_writer.h"

namespace {

constexpr uint64_t MS = 1'000'000;

// Machine time is counted in nanoseconds, so MS turns script milliseconds into machine time; for
// example, 100 * MS is the 100 ms mark.
std::vector<uint8_t> read_file(const std::string& path)
{
    // Returns an empty vector when the file cannot be opened, so a screenshot or capture that was
    // never written shows up as a failed size or decode check.
    std::vector<uint8_t> data;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return data;
    }
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        data.push_back(static_cast<uint8_t>(c));
    }
    std::fclose(f);
    return data;
}

// PNG chunk lengths, CRCs and the zlib Adler sum are stored big-endian; the bytes 00 00 01 40, for
// example, read as 320.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Reads back a PNG of stored deflate blocks (what the writer makes), checking every CRC, the
// block lengths and the Adler sum; empty on any fault.
std::vector<uint8_t> decode_png_rgb(const std::vector<uint8_t>& file, int* width, int* height)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0) {
        return {};
    }
    std::vector<uint8_t> z;
    size_t pos = 8;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is where the
    // 12 comes from; the loop stops once fewer than 12 bytes are left.
    while (pos + 12 <= file.size()) {
        uint32_t length = be32(&file[pos]);
        // A length that runs past the end of the file is refused before any of its bytes are read.
        if (pos + 12 + length > file.size()) {
            return {};
        }
        const uint8_t* type = &file[pos + 4];
        // The CRC covers the type and the data but not the length, hence length + 4 bytes starting
        // at the type.
        if (png_crc32(type, length + 4) != be32(&file[pos + 8 + length])) {
            return {};
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            *width = static_cast<int>(be32(type + 4));
            *height = static_cast<int>(be32(type + 8));
            // Data bytes 8 and 9 are the bit depth and colour type; only 8-bit truecolour RGB
            // (colour type 2) is accepted.
            if (type[12] != 8 || type[13] != 2) {
                return {};
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The zlib stream may be split over several IDAT chunks, so their data is joined in
            // order.
            z.insert(z.end(), type + 4, type + 4 + length);
        }
        pos += 12 + length;
    }
    // Six bytes is the least that can hold the 2-byte zlib header and the 4-byte Adler sum, and
    // 0x78 is the first header byte checked for.
    if (z.size() < 6 || z[0] != 0x78) {
        return {};
    }
    std::vector<uint8_t> raw;
    // Skips the 2-byte zlib header to reach the first deflate block.
    size_t at = 2;
    for (bool last = false; !last;) {
        // Only stored blocks are understood: the block-type bits (1 and 2) must be zero, bit 0
        // marks the final block, and 5 header bytes must be present.
        if (at + 5 > z.size() || (z[at] & 6) != 0) {
            return {};
        }
        last = (z[at] & 1) != 0;
        uint32_t n = load_le_u16(z.data(), at + 1);
        uint32_t nn = load_le_u16(z.data(), at + 3);
        // NLEN must be the ones' complement of LEN; for example, LEN 0x0100 pairs with NLEN
        // 0xFEFF.
        if ((n ^ 0xFFFF) != nn || at + 5 + n > z.size()) {
            return {};
        }
        raw.insert(raw.end(), z.begin() + long(at + 5), z.begin() + long(at + 5 + n));
        at += 5 + n;
    }
    // After the final block exactly four bytes must remain, and they must hold the Adler-32 of all
    // the uncompressed data.
    if (at + 4 != z.size() || be32(&z[at]) != png_adler32(raw.data(), static_cast<uint32_t>(raw.size()))) {
        return {};
    }
    std::vector<uint8_t> rgb;
    // Each row is a filter byte followed by width * 3 RGB bytes; at 320 wide that makes 961 bytes
    // a row and 961 * 240 bytes for the whole image.
    size_t row = static_cast<size_t>(*width) * 3;
    if (raw.size() != (row + 1) * static_cast<size_t>(*height)) {
        return {};
    }
    for (int y = 0; y < *height; ++y) {
        const uint8_t* r = &raw[static_cast<size_t>(y) * (row + 1)];
        // Only filter type 0, which leaves the row unchanged, is accepted.
        if (r[0] != 0) {
            return {};
        }
        rgb.insert(rgb.end(), r + 1, r + 1 + row);
    }
    return rgb;
}

// A threadsafe death test runs its test again in a child process, which makes a directory of
// its own in SetUp and ends inside the statement without TearDown; the child removes it when it
// exits.
std::string child_dir;

void remove_child_dir()
{
    // Runs from atexit, so it uses the error_code overload and a failed removal is ignored
    // quietly.
    std::error_code ignored;
    if (!child_dir.empty()) std::filesystem::remove_all(child_dir, ignored);
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place and creates the directory, so dir_ is unique to
        // this test.
        char pattern[] = "/tmp/qz_headless_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // The handler is registered while child_dir is empty; child_dir then names this test's
        // directory for the handler to remove.
        if (child_dir.empty()) std::atexit(remove_child_dir);
        child_dir = dir_;
    }

    void TearDown() override
    {
        // The machine is moved off this host before the host is deleted, in the same order the
        // tests follow when they delete a host mid-test.
        machine_start_virtual_for_tests();
        delete host_;
        host_ = nullptr;
        std::filesystem::remove_all(dir_);
        // Cleared so that the exit handler does not try to remove a directory that TearDown has
        // already removed.
        child_dir.clear();
    }

    // Writes the script and starts the machine with a headless host made in the test's
    // directory (screenshots and audio go there).
    void start(const std::string& script, const char* audio = nullptr, const char* frames_per_second = nullptr)
    {
        std::string path = dir_ + "/script.txt";
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(script.c_str(), f);
        std::fclose(f);
        char old_dir[PATH_MAX];
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        // The host is made with the test directory as the working directory, so relative
        // screenshot and audio names resolve there. The old directory is restored afterwards so
        // the rest of the process keeps its own. An ASSERT here returns only from start, not from
        // the test.
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        host_ = make_headless_host(path.c_str(), audio, frames_per_second);
        ASSERT_EQ(chdir(old_dir), 0);
        machine_start(host_);
    }

    std::string dir_;
    Host* host_ = nullptr;
};

TEST_F(HeadlessTest, KeyReleaseBusyLoopEnds)
{
    // The same scan code is written once in hex and once in decimal.
    start("100 key 0x1C down\n300 key 28 up\n");
    // Each read of the table lets machine time move forward, which is why this empty loop ends;
    // the 1 ms bounds below require it to step in less than a millisecond.
    while (!key_down_table[0x1C]) {
    }
    EXPECT_GE(machine_now_ns(), 100 * MS);
    EXPECT_LT(machine_now_ns(), 101 * MS);
    EXPECT_EQ(key_down_table.peek(0), 1);
    while (key_down_table[0x1C]) {
    }
    EXPECT_GE(machine_now_ns(), 300 * MS);
    EXPECT_LT(machine_now_ns(), 301 * MS);
    EXPECT_EQ(key_down_table.peek(0), 0);
}

TEST_F(HeadlessTest, TypedTextAndTapsReachWaitForKey)
{
    start("# name entry\n0 type Hi! 7\n500 tap 0x1C\n600 tap 0x48\n");
    // Printable characters arrive as their ASCII codes with aux 0, the tap of 0x1C arrives as 13,
    // and scan code 0x48 arrives as key 0 with the scan code in aux.
    const unsigned char expected[][2] = {{'H', 0}, {'i', 0}, {'!', 0}, {' ', 0}, {'7', 0}, {13, 0}, {0, 0x48}};
    for (const auto& e : expected) {
        unsigned char key = 0xFF, aux = 0xFF;
        wait_for_key(&key, &aux);
        EXPECT_EQ(key, e[0]);
        EXPECT_EQ(aux, e[1]);
    }
    // The last keystroke came at 600 ms; the wait ends soon after.
    EXPECT_GE(machine_now_ns(), 600 * MS);
    // A bound of 2 ms allows for the wait noticing the key a little after its 600 ms event.
    EXPECT_LT(machine_now_ns(), 602 * MS);
    // Shift went up with the '!'; nothing is held at the end of the taps.
    machine_wait_ns(100 * MS);
    // Checks all 128 scan codes, including the shift that typing '!' pressed.
    for (int sc = 0; sc < 128; ++sc) {
        EXPECT_EQ(key_down_table.peek(sc), 0) << sc;
    }
}

TEST_F(HeadlessTest, MouseAndJoystickEvents)
{
    start("10 mouse 100 50 1\n20 mouse 120 60 0\n30 joystick 1 150 140 1\n");
    EXPECT_NE(init_mouse(), -1);   // the headless machine has a mouse
    EXPECT_EQ(init_joystick(1), -1);
    // Waits past 30 ms so that all three scripted events, at 10, 20 and 30 ms, have fired.
    machine_wait_ns(40 * MS);
    int count, x, y;
    get_mouse_button_event(1, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // With -1 the call is expected to report one event at 120,60, the position of the 20 ms line
    // that set the buttons back to 0.
    get_mouse_button_event(-1, &count, &x, &y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 60);
    // A joystick event plugs the stick in.
    EXPECT_EQ(init_joystick(1), 0);
    EXPECT_EQ(read_joystick_x(1), 150);
    EXPECT_EQ(read_joystick_y(1), 140);
    EXPECT_EQ(read_joystick_buttons(1), 1);
    // Only stick 1 received an event, so stick 2 stays absent.
    EXPECT_EQ(init_joystick(2), -1);
}

TEST_F(HeadlessTest, ScreenshotIsTheShownPageThroughThePalette)
{
    start("20 screenshot shot.png\n40 screenshot sub/missing/dir.png\n");
    set_video_mode(22);
    // The DAC takes 6-bit components from 0 to 63, three to an entry.
    const uint8_t colours[6] = {63, 0, 0, 0, 32, 63};   // entry 7: red, entry 9: blue-ish
    set_dac_range(7, 1, colours);
    set_dac_range(9, 1, colours + 3);
    set_active_page(1);
    set_color(7);
    // The arguments are x from, x to, y from, y to: the first call covers the whole 320 by 240
    // screen, and the second colours only pixel (5, 3), which is checked below.
    draw_filled_rect(0, 319, 0, 239);
    set_color(9);
    draw_filled_rect(5, 5, 3, 3);
    set_visual_page(1);
    // 50 ms passes both screenshot times; the second shot names a directory that does not exist.
    machine_wait_ns(50 * MS);

    int width = 0, height = 0;
    std::vector<uint8_t> rgb = decode_png_rgb(read_file(dir_ + "/shot.png"), &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 240);
    ASSERT_EQ(rgb.size(), 320u * 240u * 3u);
    // Pixel (10, 10) sits at byte (10 * 320 + 10) * 3 = 9630 and keeps the red fill of entry 7,
    // whose 63 widens to 255.
    const uint8_t* red = &rgb[(10 * 320 + 10) * 3];
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[2], 0);
    const uint8_t* dot = &rgb[(3 * 320 + 5) * 3];
    EXPECT_EQ(dot[0], 0);
    EXPECT_EQ(dot[1], 130);   // 6-bit 32 widened to 8 bits
    EXPECT_EQ(dot[2], 255);
    // A screenshot that cannot be written does not stop the run.
    EXPECT_GE(machine_now_ns(), 50 * MS);
}

TEST_F(HeadlessTest, AudioCaptureFollowsMachineTime)
{
    start("", "out.wav");
    // The source fills interleaved stereo frames, left then right, for count frames.
    host_->set_audio_source([](int16_t* frames, int count, int) {
        for (int i = 0; i < count; ++i) {
            frames[2 * i] = 1000;
            frames[2 * i + 1] = -2;
        }
    });
    machine_wait_ns(100 * MS);   // 4,410 frames at 44,100 a second
    host_->set_audio_source(nullptr);
    machine_wait_ns(100 * MS);   // silence
    machine_start_virtual_for_tests();
    delete host_;   // finishes the file
    host_ = nullptr;

    std::vector<uint8_t> wav = read_file(dir_ + "/out.wav");
    // 200 ms at 44,100 frames a second is 8,820 frames of 4 bytes each (two 16-bit samples), after
    // a 44-byte header, so the file must be 35,324 bytes.
    ASSERT_EQ(wav.size(), 44u + 8820u * 4u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    // The RIFF size excludes the first 8 bytes: 36 more header bytes plus the data.
    EXPECT_EQ(load_le_u32(wav.data(), 4), 36u + 8820u * 4u);
    EXPECT_EQ(load_le_u32(wav.data(), 24), 44100u);
    EXPECT_EQ(wav[22], 2);    // stereo
    EXPECT_EQ(wav[34], 16);   // bits
    EXPECT_EQ(load_le_u32(wav.data(), 40), 8820u * 4u);
    // 1000 is 0x03E8 and -2 is 0xFFFE, each stored little-endian.
    const uint8_t first[4] = {0xE8, 0x03, 0xFE, 0xFF};   // 1000, -2
    EXPECT_EQ(std::memcmp(&wav[44], first, 4), 0);
    // Frame 4409 is the last of the first 100 ms and frame 4410 the first of the silent part, so
    // the switch falls exactly on the machine-time boundary.
    EXPECT_EQ(std::memcmp(&wav[44 + 4409 * 4], first, 4), 0);
    const uint8_t silent[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&wav[44 + 4410 * 4], silent, 4), 0);
}

TEST_F(HeadlessTest, ExitEventEndsTheRunWithStatusZero)
{
    // A threadsafe death test runs the statement in a fresh child that re-runs the test, including
    // SetUp.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            start("50 exit\n");
            for (;;) {
                // Waits forever in 1 ms steps; only the exit event at 50 ms can end the child, and
                // the empty pattern accepts any output.
                machine_wait_ns(MS);
            }
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(HeadlessTest, MalformedScriptStopsWithStatusTwo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(start("10 tap 0x1C\n20 key 0x1C sideways\n"), ::testing::ExitedWithCode(2),
                "script.txt, line 2: expected down or up");
    // A script that cannot be read also ends the run with status 2.
    EXPECT_EXIT(make_headless_host((dir_ + "/no such script").c_str(), nullptr), ::testing::ExitedWithCode(2),
                "cannot read the input script");
    // A frame rate outside the accepted range is refused with status 2 even though the script
    // itself is valid.
    EXPECT_EXIT(start("100 exit\n", nullptr, "120"), ::testing::ExitedWithCode(2),
                "QZ_FRAMES_PER_SECOND: '120' is not a frame rate");
}

// The frames a second the machine gives the program: a flip waits for the next frame of the
// host's rate, whatever the game did since the last one; the retrace the palette and the pan wait
// for stays at 60 Hz. Unset, 60 gives the retrace's frames exactly.
TEST_F(HeadlessTest, AFrameRateOfItsOwnSpacesTheFlipsAndLeavesTheRetrace)
{
    const struct {
        const char* rate;
        uint64_t frame_ns;
    } cases[] = {
        {nullptr, RETRACE_PERIOD_NS}, {"60", RETRACE_PERIOD_NS}, {"20", 50 * MS}, {"25", 40 * MS}, {"10", 100 * MS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate != nullptr ? c.rate : "(unset)");
        start("", nullptr, c.rate);
        EXPECT_EQ(machine_frame_period_ns(), c.frame_ns);
        set_video_mode(22);
        // Starts the test 3 ms in, so the first flip does not fall on a frame boundary.
        machine_wait_ns(3 * MS);
        const uint64_t first = machine_now_ns();
        set_visual_page(1);   // nothing on its way to the screen: at once
        EXPECT_EQ(machine_now_ns(), first);
        set_visual_page(0);   // waits for the frame that shows page 1
        // Frames count from time zero, not from the first flip: at 20 frames a second the flip
        // made at 3 ms is shown, and this one returns, at 50 ms.
        EXPECT_EQ(machine_now_ns(), c.frame_ns);
        machine_wait_ns(c.frame_ns / 2);   // the game's work takes half a frame
        set_visual_page(1);
        // Work lasting half a frame still waits for the next boundary; at rate 20, work from 50 to
        // 75 ms leads to a flip at 100 ms.
        EXPECT_EQ(machine_now_ns(), 2 * c.frame_ns);
        machine_wait_ns(c.frame_ns + 1);   // a frame too long: the flip goes at once
        set_visual_page(0);
        // At rate 20 the wait ends at 151 ms, past the 150 ms boundary, so the flip returns at
        // once without waiting for 200 ms.
        EXPECT_EQ(machine_now_ns(), 3 * c.frame_ns + 1);
        set_visual_page(1);
        // The next flip waits for the first boundary after 151 ms, which is 4 frames, or 200 ms at
        // rate 20.
        EXPECT_EQ(machine_now_ns(), 4 * c.frame_ns);
        // The retrace itself keeps the display's 60 Hz.
        machine_wait_retrace();
        // The retrace lands on a multiple of the 60 Hz period, at most one retrace period after
        // the last flip.
        EXPECT_EQ(machine_now_ns() % RETRACE_PERIOD_NS, 0u);
        EXPECT_LE(machine_now_ns() - 4 * c.frame_ns, RETRACE_PERIOD_NS);
        // Each case frees its host before the next start makes a fresh one.
        machine_start_virtual_for_tests();
        delete host_;
        host_ = nullptr;
    }
    // A machine without a headless host of its own rate is back to one frame a retrace.
    EXPECT_EQ(machine_frame_period_ns(), RETRACE_PERIOD_NS);
}

// QZ_FRAMES_PER_SECOND: a whole number of frames a second from 10 to 60 in digits alone; unset
// or empty, one frame a retrace. Anything else is refused with what is accepted.
TEST(FramesPerSecond, WholeNumbersFromTenToSixtyAndNothingElse)
{
    const struct {
        const char* text;
        int rate;   // -1: refused
    } cases[] = {{nullptr, 0}, {"", 0},      {"10", 10},  {"20", 20},     {"25", 25},
                 {"60", 60},   {"060", 60},  {"9", -1},   {"61", -1},     {"0", -1},
                 {"100", -1},  {"0020", -1}, {"-20", -1}, {"+20", -1},    {" 20", -1},
                 {"20 ", -1},  {"20.0", -1}, {"2e1", -1}, {"twenty", -1}, {"99999999999999999999999999", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(unset)");
        // Starting at -7 shows that a successful parse writes the rate, including the 0 for unset
        // or empty.
        int rate = -7;
        std::string error;
        const bool ok = parse_frames_per_second(c.text, &rate, &error);
        EXPECT_EQ(ok, c.rate >= 0);
        if (ok) {
            EXPECT_EQ(rate, c.rate);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find("whole number of frames a second from 10 to 60"), std::string::npos) << error;
            // The error quotes at least the first 16 characters of the text, and the 250-byte cap
            // keeps the 26-digit case from making a long message.
            EXPECT_NE(error.find(std::string(c.text).substr(0, 16)), std::string::npos) << error;
            EXPECT_LT(error.size(), 250u) << error;
        }
    }
}

TEST(InputScript, ParsesEventsInTimeOrder)
{
    std::vector<ScriptEvent> events;
    std::string error;
    // Comments after #, CRLF endings, blank lines and leading spaces are all allowed; lines may
    // appear out of time order.
    ASSERT_TRUE(parse_input_script("# a comment\r\n"
                                   "\n"
                                   "200 tap 0x01   # Esc\n"
                                   "100 type aB\n"
                                   "100 mouse 5 6 3\n"
                                   "  0 joystick 2 10 -1 2\n"
                                   "300 screenshot pics/one.png\r\n"
                                   "400 exit\n",
                                   &events, &error))
        << error;
    struct Expected {
        uint64_t ms;
        ScriptAction action;
        int a;
    };
    // Events are sorted by time, and equal times keep their order in the file. Typing "aB" holds
    // each key for 15 ms, starts the next key 15 ms after the last release, and puts shift (0x2A)
    // around B. A tap holds its key for 60 ms, from 200 to 260 ms.
    const Expected expected[] = {
        {0, ScriptAction::JOYSTICK, 2},    {100, ScriptAction::KEY_DOWN, 0x1E}, {100, ScriptAction::MOUSE, 5},
        {115, ScriptAction::KEY_UP, 0x1E}, {130, ScriptAction::KEY_DOWN, 0x2A}, {130, ScriptAction::KEY_DOWN, 0x30},
        {145, ScriptAction::KEY_UP, 0x30}, {145, ScriptAction::KEY_UP, 0x2A},   {200, ScriptAction::KEY_DOWN, 0x01},
        {260, ScriptAction::KEY_UP, 0x01}, {300, ScriptAction::SCREENSHOT, 0},  {400, ScriptAction::EXIT, 0},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].time_ns, expected[i].ms * MS) << i;
        EXPECT_EQ(events[i].action, expected[i].action) << i;
        EXPECT_EQ(events[i].a, expected[i].a) << i;
    }
    // For a joystick, b, c and d are the stick's two counts and its buttons; a count of -1 is
    // accepted here, while the next test refuses -2.
    EXPECT_EQ(events[0].b, 10);
    EXPECT_EQ(events[0].c, -1);
    EXPECT_EQ(events[0].d, 2);
    EXPECT_EQ(events[2].b, 6);
    EXPECT_EQ(events[2].c, 3);
    EXPECT_EQ(events[10].file, "pics/one.png");
    EXPECT_EQ(events[10].line, 7);
}

TEST(InputScript, MalformedLinesAreReportedWithTheirNumber)
{
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"abc key 1 down", "bad time"},
        {"-5 tap 1", "bad time"},
        {"1e3 tap 1", "bad time"},
        {"99999999999 tap 1", "bad time"},
        {"10", "missing event"},
        {"10 jump", "unknown event"},
        {"10 key 0x1C", "expected: T key"},
        {"10 key 0x1C sideways", "expected down or up"},
        {"10 key 0 down", "bad scan code"},
        {"10 key 128 down", "bad scan code"},
        {"10 key 0xZZ down", "bad scan code"},
        {"10 key 0x down", "bad scan code"},
        {"10 key 0x-1 down", "bad scan code"},
        {"10 tap", "expected: T tap"},
        {"10 tap 1 2", "expected: T tap"},
        {"10 type", "expected: T type"},
        {"10 type caf\xc3\xa9", "cannot type"},
        {"10 mouse 1 2", "expected: T mouse"},
        {"10 mouse 1 2 8", "bad mouse buttons"},
        {"10 mouse x 2 0", "bad mouse position"},
        {"10 joystick 3 1 1 0", "bad joystick number"},
        {"10 joystick 1 1 1 4", "bad joystick buttons"},
        {"10 joystick 1 -2 1 0", "bad joystick counts"},
        {"10 joystick 1 1 1", "expected: T joystick"},
        {"10 screenshot", "expected: T screenshot"},
        {"10 screenshot a.png b.png", "expected: T screenshot"},
        {"10 exit now", "expected: T exit"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptEvent> events;
        std::string error;
        std::string script = std::string("# header\n\n5 tap 0x1C\n") + c.line + "\n20 exit\n";
        EXPECT_FALSE(parse_input_script(script, &events, &error)) << c.line;
        EXPECT_EQ(error.rfind("line 4: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << " -> " << error;
        EXPECT_TRUE(events.empty());
    }
}

}   // namespace

namespace {

TEST(InputScript, FormattedEventsReadBackTheSame)
{
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(parse_input_script("0 joystick 2 10 -1 2\n100 key 0x1C down\n100 mouse 5 6 3\n"
                                   "160 key 28 up\n300 screenshot pics/one.png\n400 exit\n",
                                   &events, &error))
        << error;
    std::string text;
    for (const ScriptEvent& e : events) {
        // Scan codes are written back in hex, so the decimal 28 reappears as 0x1C.
        text += format_script_event(e) + "\n";
    }
    EXPECT_EQ(text, "0 joystick 2 10 -1 2\n100 key 0x1C down\n100 mouse 5 6 3\n160 key 0x1C up\n"
                    "300 screenshot pics/one.png\n400 exit\n");
    std::vector<ScriptEvent> again;
    ASSERT_TRUE(parse_input_script(text, &again, &error)) << error;
    ASSERT_EQ(again.size(), events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(again[i].time_ns, events[i].time_ns) << i;
        EXPECT_EQ(again[i].action, events[i].action) << i;
        EXPECT_EQ(again[i].a, events[i].a) << i;
        EXPECT_EQ(again[i].b, events[i].b) << i;
        EXPECT_EQ(again[i].c, events[i].c) << i;
        EXPECT_EQ(again[i].d, events[i].d) << i;
        EXPECT_EQ(again[i].file, events[i].file) << i;
    }
}

// Events a feed adds while the program runs land exactly when the same events written in the
// script would: a feed presses and releases Enter 5 ms after it first sees 20 ms, with a script
// event of a later time already queued; then a script holding the fed events replays them.
TEST_F(HeadlessTest, FedEventsFireLikeScriptedOnes)
{
    std::vector<ScriptEvent> fed;
    std::vector<uint64_t> seen;
    for (int run = 0; run < 2; ++run) {
        if (run == 0) {
            set_headless_script_feed([&fed](uint64_t now, std::vector<ScriptEvent>* added) {
                // The fed.empty() check makes the feed add its pair only once, at the first call
                // that sees 20 ms or later.
                if (fed.empty() && now >= 20 * MS) {
                    ScriptEvent e;
                    e.action = ScriptAction::KEY_DOWN;
                    e.a = 0x1C;
                    // Rounds now up to a whole millisecond before adding 5 ms, so the time
                    // survives being written as script text; for example, a call at 20.3 ms gives
                    // 26 ms for both the press and the release.
                    e.time_ns = (now + MS - 1) / MS * MS + 5 * MS;
                    fed.push_back(e);
                    e.action = ScriptAction::KEY_UP;
                    fed.push_back(e);
                    *added = fed;
                }
            });
            start("40 key 0x39 down\n");
        } else {
            std::string script;
            for (const ScriptEvent& e : fed) {
                script += format_script_event(e) + "\n";
            }
            // The second run writes the fed events as script lines ahead of the same 40 ms line,
            // so the two runs differ only in how the Enter events arrive.
            start(script + "40 key 0x39 down\n");
        }
        unsigned char key = 0, aux = 0;
        wait_for_key(&key, &aux);
        EXPECT_EQ(key, 13);
        seen.push_back(machine_now_ns());
        // Spins until the space key goes down at 40 ms, after the Enter press and release.
        while (!key_down_table[0x39]) {
        }
        // The feed is cleared before the host is deleted, so the second run does not get it.
        set_headless_script_feed(nullptr);
        EXPECT_EQ(key_down_table.peek(0x1C), 0);
        machine_start_virtual_for_tests();
        delete host_;
        host_ = nullptr;
    }
    ASSERT_EQ(seen.size(), 2u);
    // The same return time in both runs shows that a fed event fires exactly when its scripted
    // copy would, somewhere between the 25 ms lower bound and the space press at 40 ms.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_GE(seen[0], 25 * MS);
    EXPECT_LT(seen[0], 40 * MS);
}

}   // namespace
