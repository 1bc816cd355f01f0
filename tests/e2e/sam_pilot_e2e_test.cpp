// The "sam-launch" pilot flies combat.7 from the menus: the tower's take-off call with its
// caption, the climb toward the SAM site and the site's missile launched at the aircraft. Its
// script played back by qz gives the same pictures and the same sound, and the captured sound
// holds the tower's radio clip: with the clip replaced by silence, the capture changes inside
// the call and nowhere else.
#include <gtest/gtest.h>

#include "platform/little_endian.h"
#include "tests/e2e/game_dir_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

constexpr size_t WAV_HEADER = 44;
constexpr size_t WAV_FRAME = 4;   // 16-bit stereo

class SamPilotE2eTest : public GameDirTest {
protected:
    // The pilot's script played by qz in a fresh copy whose tower clip is silence of the same
    // length (128 is the silent sample value); the copy's directory.
    std::string replay_with_silent_tower_clip(int* status)
    {
        char pattern[] = "/tmp/qz_e2e_silent_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            *status = -1;
            return "";
        }
        const std::string other = pattern;
        replays_.push_back(other);
        const std::string copy = copy_of_the_data_set(other) + " && cp '" + dir_ + "/config.dat' '" + dir_ +
                                 "/DRIVERS.CFG' '" + other + "/' && cp '" + dir_ + "/pilot_script.txt' '" + other +
                                 "/script.txt'";
        if (std::system(copy.c_str()) != 0) {
            *status = -1;
            return other;
        }
        const size_t clip_size = read("VTAKEOFF.RAW").size();
        std::ofstream(other + "/VTAKEOFF.RAW", std::ios::binary) << std::string(clip_size, '\x80');
        const std::string command = "cd '" + other +
                                    "' && QZ_HOST=headless QZ_SCRIPT=script.txt QZ_AUDIO_OUT=out.wav '" + exe() +
                                    "' >stdout.txt 2>stderr.txt </dev/null";
        const int s = std::system(command.c_str());
        *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return other;
    }

    static std::string read_file(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

bool is_caption(uint32_t rgb) { return rgb == 0xFFFF00; }
// The missile's flame and nozzle: full red, some green, little blue.
bool is_flame(uint32_t rgb) { return (rgb >> 16) == 0xFF && ((rgb >> 8) & 0xFF) < 0xF0 && (rgb & 0xFF) < 0x80; }

TEST_F(SamPilotE2eTest, TowerCallThenASamLaunchedAtThePlayerWithTheRadioClipInTheCapture)
{
    ASSERT_EQ(run_pilot("sam-launch", "QZ_AUDIO_OUT=out.wav"), 0)
        << read("pilot_stdout.txt") << read("pilot_stderr.txt");
    const std::string report = read("pilot_stdout.txt");
    EXPECT_NE(report.find("tower call: played to its end"), std::string::npos) << report;
    EXPECT_NE(report.find("toward the player"), std::string::npos) << report;
    EXPECT_NE(report.find("screenshots: 4"), std::string::npos) << report;

    const char* const SHOTS[] = {"tower_call.png", "sam_launch.png", "sam_trail.png", "sam_close.png"};

    // The tower's caption: the 72 characters centred on x 160, 4 pixels each, from column 16 to
    // 302, glyph rows 3..7; nothing of it above or below.
    const std::vector<uint32_t> tower = screenshot("tower_call.png");
    ASSERT_EQ(tower.size(), 320u * 240u);
    int caption = 0, min_x = 320, max_x = -1, outside_rows = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (!is_caption(tower[320 * y + x])) {
                continue;
            }
            if (y < 3 || y > 7) {
                ++outside_rows;
            }
            ++caption;
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
        }
    }
    EXPECT_GT(caption, 200);
    EXPECT_EQ(outside_rows, 0);
    EXPECT_EQ(min_x, 16);
    EXPECT_EQ(max_x, 302);

    // After the call the caption is gone.
    const std::vector<uint32_t> launch = screenshot("sam_launch.png");
    ASSERT_EQ(launch.size(), 320u * 240u);
    int late_caption = 0;
    for (int i = 0; i < 320 * 12; ++i) {
        late_caption += is_caption(launch[i]) ? 1 : 0;
    }
    EXPECT_EQ(late_caption, 0);

    // The missile close in, in the left view: its flame in one small spot with the smoke puffs
    // of its trail beside it. A puff shows from 8 ticks after it was laid and the missile lays
    // one each 8 ticks, so the newest shown lies 8 to 16 ticks of its flight behind it: within
    // 40 pixels along the rows at this range. The picture is taken with the missile within
    // 150 ft, so that puff lies within 150 + 16 × 2,657 / 128 = 482 ft of the camera, a disc of
    // 8 ft drawn at least 3 pixels each way from its centre: the 25 pixels of |x| + |y| <= 3,
    // of which the screen door draws those of one parity, 9 or 16.
    const std::vector<uint32_t> close = screenshot("sam_close.png");
    ASSERT_EQ(close.size(), 320u * 240u);
    int flame = 0, x0 = 320, x1 = -1, y0 = 240, y1 = -1;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (is_flame(close[320 * y + x])) {
                ++flame;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    EXPECT_GE(flame, 5);
    EXPECT_LE(x1 - x0, 16);
    EXPECT_LE(y1 - y0, 16);
    const uint32_t puff = 0xA6A6A6;
    int puffs = 0;
    for (int y = std::max(0, y0 - 12); y <= std::min(239, y1 + 12); ++y) {
        for (int x = std::max(0, x0 - 40); x <= std::min(319, x1 + 40); ++x) {
            puffs += close[320 * y + x] == puff ? 1 : 0;
        }
    }
    EXPECT_GE(puffs, 9);
    const std::vector<uint32_t> trail = screenshot("sam_trail.png");
    EXPECT_GE(std::count_if(trail.begin(), trail.end(), is_flame), 1);

    // The cockpit after the launch: the first caution window shows its missile or SAM caption
    // as cockpit.pcx has it, and the lower launch lamp blinks in the red pair.
    const std::vector<uint8_t> sheet = pcx_indices(read_bytes("cockpit.pcx"));
    ASSERT_EQ(sheet.size(), 320u * 240u);
    bool caption_lit = false;
    for (int caption_x : {114, 138}) {
        bool same = true;
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 20; ++x) {
                same = same && launch[320 * (136 + y) + 169 + x] ==
                                   picture_colour("cockpit.pcx", sheet[320 * (19 + y) + caption_x + x]);
            }
        }
        caption_lit = caption_lit || same;
    }
    EXPECT_TRUE(caption_lit);
    const uint32_t lamp = launch[320 * 140 + 209];
    EXPECT_TRUE(lamp == picture_colour("cockpit.pcx", sheet[320 * 95 + 5]) ||
                lamp == picture_colour("cockpit.pcx", sheet[320 * 95 + 10]))
        << std::hex << lamp;

    // Played back by qz: the same pictures and the same sound, byte for byte.
    int status = -1;
    const std::string replay = replay_pilot(&status, "QZ_AUDIO_OUT=out.wav");
    ASSERT_EQ(status, 0) << read_file(replay + "/stderr.txt");
    for (const char* shot : SHOTS) {
        EXPECT_EQ(read_file(replay + "/" + shot), read(shot)) << shot;
    }
    const std::string wav = read("out.wav");
    ASSERT_GT(wav.size(), WAV_HEADER);
    EXPECT_TRUE(read_file(replay + "/out.wav") == wav);

    // With the tower's clip silent, the capture is the same up to the call and after it, and
    // differs through most of it.
    const std::string silent = replay_with_silent_tower_clip(&status);
    ASSERT_EQ(status, 0) << read_file(silent + "/stderr.txt");
    for (const char* shot : SHOTS) {
        EXPECT_EQ(read_file(silent + "/" + shot), read(shot)) << shot;
    }
    const std::string quiet = read_file(silent + "/out.wav");
    ASSERT_EQ(quiet.size(), wav.size());
    ASSERT_EQ(quiet.compare(0, WAV_HEADER, wav, 0, WAV_HEADER), 0);
    const uint32_t rate = load_le_u32(reinterpret_cast<const uint8_t*>(wav.data()), 24);
    ASSERT_GT(rate, 0u);

    const size_t at = report.find("tower call window: ");
    ASSERT_NE(at, std::string::npos) << report;
    unsigned long long from_ns = 0, to_ns = 0;
    ASSERT_EQ(std::sscanf(report.c_str() + at, "tower call window: %llu %llu", &from_ns, &to_ns), 2);
    const size_t frames = (wav.size() - WAV_HEADER) / WAV_FRAME;
    const size_t call_from = static_cast<size_t>(from_ns * rate / 1'000'000'000ull);
    const size_t call_to = static_cast<size_t>(to_ns * rate / 1'000'000'000ull);
    const size_t after = call_to + rate / 4;   // what the mixer had queued has played out
    ASSERT_LT(call_from + rate, call_to);      // the clip lasts over a second
    ASSERT_LT(after, frames);
    auto frame_equal = [&](size_t f) {
        return wav.compare(WAV_HEADER + f * WAV_FRAME, WAV_FRAME, quiet, WAV_HEADER + f * WAV_FRAME, WAV_FRAME) == 0;
    };
    EXPECT_EQ(wav.compare(WAV_HEADER, call_from * WAV_FRAME, quiet, WAV_HEADER, call_from * WAV_FRAME), 0);
    size_t differing = 0;
    for (size_t f = call_from; f < call_to; ++f) {
        differing += frame_equal(f) ? 0 : 1;
    }
    EXPECT_GT(differing, (call_to - call_from) / 2);
    EXPECT_EQ(wav.compare(WAV_HEADER + after * WAV_FRAME, std::string::npos, quiet, WAV_HEADER + after * WAV_FRAME,
                          std::string::npos),
              0);
}

#endif

}   // namespace
