// The "cockpit" pilot flies training.7 from the runway through a climbing turn to level
// flight in another cell, with a look in the rear view. Its screenshots are read back with the
// glyphs of the generated sheets: the head-up display reads the height and speed the pilot
// logged, the stores page on the right display names the selected weapon and its count, the
// moving map's centre shows the pattern of the aircraft's own cell, and the rear view shows
// the tail in backview.pal's colours. The script played back by qz gives the same pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/game_dir_fixture.h"

namespace {

#if defined(QZ_EXE) && defined(QZ_PILOT_EXE)

// What the pilot logged with a screenshot.
struct Shot {
    int altitude = 0, knots = 0, weapon = 0, count = 0, glyph = 0;
};

class CockpitE2eTest : public GameDirTest {
protected:
    std::map<std::string, Shot> shots() const
    {
        std::map<std::string, Shot> result;
        std::istringstream out(read("pilot_stdout.txt"));
        std::string line;
        while (std::getline(out, line)) {
            std::istringstream words(line);
            std::string time, word, name, key;
            if (!(words >> time >> word >> name) || word != "shot") {
                continue;
            }
            Shot s;
            int value = 0;
            while (words >> key >> value) {
                if (key == "altitude") s.altitude = value;
                if (key == "knots") s.knots = value;
                if (key == "weapon") s.weapon = value;
                if (key == "count") s.count = value;
                if (key == "glyph") s.glyph = value;
            }
            result[name] = s;
        }
        return result;
    }

    // 3 x 5 masks (bit 3 r + c, row r from the top) from bitmaps.pcx: the HUD digits, and the
    // displays' font (bright ink 242 on the display background).
    void load_glyphs()
    {
        const std::vector<uint8_t> sheet = pcx_indices(read_bytes("bitmaps.pcx"));
        ASSERT_EQ(sheet.size(), 320u * 240u);
        auto mask = [&sheet](int x, int top, auto ink) {
            int m = 0;
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 3; ++c) {
                    m |= ink(sheet[(top + r) * 320 + x + c]) ? 1 << (3 * r + c) : 0;
                }
            }
            return m;
        };
        for (int d = 0; d < 10; ++d) {
            hud_digits_[d] = mask(31, 65 + 6 * d, [](uint8_t p) { return p != 0; });
        }
        for (int k = 0; k < 96; ++k) {
            font_[k] = mask(4 * (k % 48), k < 48 ? 1 : 11, [](uint8_t p) { return p == 242; });
        }
    }

    // The mask of the 3 x 5 cell at lower-left (x, y) of pixels that pass a test.
    template <typename Test>
    static int cell_mask(const std::vector<uint32_t>& rgb, int x, int y, Test test)
    {
        int m = 0;
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 3; ++c) {
                m |= test(rgb[(y - 4 + r) * 320 + x + c]) ? 1 << (3 * r + c) : 0;
            }
        }
        return m;
    }

    // A HUD digit at (x, y): 0..9, -1 for no ink, -2 for ink that is no digit.
    int hud_digit(const std::vector<uint32_t>& rgb, int x, int y) const
    {
        const uint32_t hud = rgb[29 * 320 + 160];   // the heading index under the tape
        const int m = cell_mask(rgb, x, y, [hud](uint32_t p) { return p == hud; });
        if (m == 0) {
            return -1;
        }
        for (int d = 0; d < 10; ++d) {
            if (m == hud_digits_[d]) {
                return d;
            }
        }
        return -2;
    }

    // The height read-out, right-aligned at x 185..201, and the speed, left-aligned from 118.
    int hud_altitude(const std::vector<uint32_t>& rgb) const
    {
        int value = 0;
        for (int x = 185; x <= 201; x += 4) {
            const int d = hud_digit(rgb, x, 58);
            if (d == -2 || (d == -1 && value != 0)) {
                return -1;
            }
            value = d >= 0 ? 10 * value + d : value;
        }
        return value;
    }
    // (The pitch ladder may cross the cell after the last digit.)
    int hud_knots(const std::vector<uint32_t>& rgb) const
    {
        int value = 0;
        for (int x = 118; x <= 130; x += 4) {
            const int d = hud_digit(rgb, x, 58);
            if (d < 0) {
                return x > 118 ? value : -1;
            }
            value = 10 * value + d;
        }
        return value;
    }

    // The right display shows text at (x, y), bright ink on its background.
    bool display_text(const std::vector<uint32_t>& rgb, int x, int y, const std::string& text) const
    {
        const uint32_t background = rgb[170 * 320 + 259];
        for (size_t i = 0; i < text.size(); ++i) {
            const int m =
                cell_mask(rgb, x + 4 * static_cast<int>(i), y, [background](uint32_t p) { return p != background; });
            if (m != font_[static_cast<unsigned char>(text[i]) - 32]) {
                return false;
            }
        }
        return true;
    }

    // The moving map's centre cell as a 3 x 3 mask (bit 3 r + c) of pixels off its background.
    static int map_centre(const std::vector<uint32_t>& rgb)
    {
        const uint32_t background = rgb[200 * 320 + 132];
        int m = 0;
        for (int bit = 0; bit < 9; ++bit) {
            m |= rgb[(226 + bit / 3) * 320 + 158 + bit % 3] != background ? 1 << bit : 0;
        }
        return m;
    }

    int hud_digits_[10] = {};
    int font_[96] = {};
};

TEST_F(CockpitE2eTest, TheCockpitShowsTheFlightTheStoresAndTheMapAndTheRearViewTheTail)
{
    ASSERT_EQ(run_pilot("cockpit"), 0) << read("pilot_stdout.txt") << read("pilot_stderr.txt");
    load_glyphs();
    const std::map<std::string, Shot> logged = shots();
    ASSERT_EQ(logged.size(), 4u) << read("pilot_stdout.txt");

    const std::map<std::string, std::string> lines = {
        {"runway.png", "M61:540   "}, {"climb.png", "MK82:"}, {"level.png", "MK82:"}};
    int previous_altitude = -1;
    for (const auto& [name, line] : lines) {
        SCOPED_TRACE(name);
        const Shot s = logged.at(name);
        const std::vector<uint32_t> rgb = screenshot(name);
        ASSERT_EQ(rgb.size(), 320u * 240u);
        // The height and speed read-outs follow the aircraft (within a frame of flight).
        const int altitude = hud_altitude(rgb);
        EXPECT_NEAR(altitude, s.altitude, 40);
        EXPECT_NEAR(hud_knots(rgb), s.knots, 6);
        EXPECT_NE(altitude, previous_altitude);
        previous_altitude = altitude;
        // The stores page: the gun with its rounds, then the bombs with their count.
        const std::string text = line == "MK82:" ? line + std::to_string(s.count) : line;
        EXPECT_TRUE(display_text(rgb, 235 - 25, 158, text)) << text;
        // The moving map's centre is the aircraft's own cell.
        EXPECT_EQ(map_centre(rgb), s.glyph);
    }
    EXPECT_EQ(hud_altitude(screenshot("runway.png")), 0);
    EXPECT_EQ(hud_knots(screenshot("runway.png")), 0);

    // The rear view: every pixel of the tail image in its backview.pal colour, and the world
    // between the fins.
    const std::vector<uint8_t> tail = pcx_indices(read_bytes("reartail.pcx"));
    const std::vector<uint8_t> palette = read_bytes("backview.pal");
    ASSERT_EQ(tail.size(), 320u * 240u);
    ASSERT_EQ(palette.size(), 768u);
    const std::vector<uint32_t> rear = screenshot("rear.png");
    ASSERT_EQ(rear.size(), 320u * 240u);
    int tail_pixels = 0, matching = 0;
    for (int i = 0; i < 320 * 240; ++i) {
        if (tail[i] != 0) {
            uint32_t rgb = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = palette[3 * tail[i] + c] & 63;
                rgb = rgb << 8 | (v << 2 | v >> 4);
            }
            ++tail_pixels;
            matching += rear[i] == rgb;
        }
    }
    EXPECT_GT(tail_pixels, 10000);
    EXPECT_EQ(matching, tail_pixels);

    // The same inputs give the same pictures.
    int status = -1;
    const std::string other = replay_pilot(&status);
    ASSERT_EQ(status, 0);
    for (const char* name : {"runway.png", "climb.png", "rear.png", "level.png"}) {
        std::ifstream a(dir_ + "/" + name, std::ios::binary), b(other + "/" + name, std::ios::binary);
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        EXPECT_EQ(sa.str(), sb.str()) << name;
    }
}

#endif

}   // namespace
