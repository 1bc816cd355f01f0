// The interface bitmaps cut from the generated sheets of the game directory.
#include <cstring>

#include "core/interface_bitmaps.h"
#include "platform/kit.h"
#include "tests/core/damaged_picture.h"
#include "tests/core/startup_fixture.h"

using InterfaceBitmapsTest = StartupTest;

namespace {

void copy_sheets_here()
{
    for (const char* sheet : INTERFACE_SHEETS) {
        std::string command = std::string("cp '") + QZ_GAME_DIR + "/" + sheet + "' .";
        ASSERT_EQ(std::system(command.c_str()), 0) << sheet;
    }
}

int count_nonzero(const uint8_t* image, int n)
{
    int count = 0;
    for (int i = 0; i < n; ++i) {
        count += image[i] != 0;
    }
    return count;
}

}   // namespace

TEST_F(InterfaceBitmapsTest, EveryImageComesFromItsRectangle)
{
    copy_sheets_here();
    init_graphics_kit();
    set_video_mode(22);
    cut_interface_bitmaps();
    EXPECT_EQ(get_active_page(), 1);

    // Fonts: a space is empty, letters and digits are drawn, glyph pixels in one colour.
    for (auto* font : {menu_font, caption_font, label_font, value_font}) {
        EXPECT_EQ(count_nonzero(font[0], SMALL_GLYPH_BYTES), 0);
        for (int c : {'A', 'Z', '0', '9', 'k', '~'}) {
            EXPECT_GT(count_nonzero(font[c - 32], SMALL_GLYPH_BYTES), 0) << char(c);
        }
    }
    // The displays' font is drawn opaque: its space is all display background, its glyphs
    // bright ink on that background.
    for (uint8_t p : cockpit_font[0]) {
        EXPECT_EQ(p, 240);
    }
    for (int c : {'A', 'Z', '0', '9', 'k', '~'}) {
        int ink = 0;
        for (uint8_t p : cockpit_font[c - 32]) {
            EXPECT_TRUE(p == 240 || p == 242) << char(c);
            ink += p == 242;
        }
        EXPECT_GT(ink, 0) << char(c);
    }
    // Rows are stored bottom first: the bottom row of 'L' is full, its top row one pixel.
    const uint8_t* l = menu_font['L' - 32];
    EXPECT_EQ(count_nonzero(l, 3), 3);
    EXPECT_EQ(count_nonzero(l + 12, 3), 1);
    EXPECT_NE(std::memcmp(caption_font['A' - 32], menu_font['A' - 32], SMALL_GLYPH_BYTES), 0);
    for (int c = 33; c <= 126; ++c) {
        EXPECT_GT(count_nonzero(score_font[c - 32], SCORE_GLYPH_BYTES), 0) << char(c);
    }
    // The hints name the afterburner key "*": it must not read as an x.
    for (auto* font : {menu_font, caption_font, label_font, value_font}) {
        EXPECT_NE(std::memcmp(font['*' - 32], font['x' - 32], SMALL_GLYPH_BYTES), 0);
        EXPECT_NE(std::memcmp(font['*' - 32], font['X' - 32], SMALL_GLYPH_BYTES), 0);
        EXPECT_EQ(count_nonzero(font['*' - 32] + 6, 3), 3);   // the bar across its middle row
    }
    // Call signs may have small letters: they keep their 3 x 5 shape in the middle of the
    // 5 x 5 cell, so an i is one column with its dot, not a block.
    for (int c = 'a'; c <= 'z'; ++c) {
        for (int row = 0; row < 5; ++row) {
            EXPECT_EQ(score_font[c - 32][5 * row], 0) << char(c);
            EXPECT_EQ(score_font[c - 32][5 * row + 4], 0) << char(c);
        }
    }
    for (int i = 0; i < SCORE_GLYPH_BYTES; ++i) {
        EXPECT_EQ(score_font['i' - 32][i] != 0, i % 5 == 2 && i != 17) << i;   // rows bottom first
    }
    // The degree sign of the cockpit font differs from the grave accent of the others.
    bool same_shape = true;
    for (int i = 0; i < SMALL_GLYPH_BYTES; ++i) {
        same_shape = same_shape && (cockpit_font['`' - 32][i] == 242) == (menu_font['`' - 32][i] != 0);
    }
    EXPECT_FALSE(same_shape);

    for (int k = 0; k < MENU_TEXT_STRIP_COUNT; ++k) {
        EXPECT_GT(count_nonzero(menu_text_strips[k], 54 * 5), 0) << "strip " << k;
    }
    for (int d = 0; d < 10; ++d) {
        EXPECT_GT(count_nonzero(cockpit_glyph_tables.entries[d], 15), 0);
        EXPECT_GT(count_nonzero(cockpit_glyph_tables.entries[10 + d], 30), 0);
        EXPECT_GT(count_nonzero(cockpit_glyph_tables.entries[20 + d], 15), 0);
        EXPECT_GT(count_nonzero(cockpit_glyph_tables.stores_count_digits[d], 15), 0);
    }
    const uint8_t lamps[6] = {140, 141, 142, 143, 144, 145};
    EXPECT_EQ(std::memcmp(lamp_colours, lamps, 6), 0);
    // Captions fill their windows; the fourth is the blank one.
    for (int i = 0; i < CAUTION_CAPTION_COUNT; ++i) {
        EXPECT_EQ(count_nonzero(caution_captions[i], 100), 100) << i;
        bool blank = true;
        for (int p = 1; p < 100; ++p) {
            blank = blank && caution_captions[i][p] == caution_captions[i][0];
        }
        EXPECT_EQ(blank, i == 3) << i;
    }
    EXPECT_GT(count_nonzero(moon_image, 21 * 29), 200);
    EXPECT_GT(count_nonzero(hud_shoot_cue, 19 * 5), 0);
    EXPECT_GT(count_nonzero(ils_caption_image, 11 * 5), 0);
    EXPECT_GT(count_nonzero(ils_scale_image, 2 * 17), 17);
    EXPECT_GT(count_nonzero(hud_mark_image, 3 * 12), 0);
    EXPECT_GT(count_nonzero(hud_in_range_cue, 11 * 12), 0);
    // The station images are opaque on the display background, and differ.
    EXPECT_EQ(count_nonzero(station_selected_image, 21), 21);
    EXPECT_EQ(count_nonzero(station_loaded_image, 21), 21);
    EXPECT_NE(std::memcmp(station_selected_image, station_loaded_image, 21), 0);
}

// A sheet that is missing or damaged stops the game with the sheet's name and what is wrong
// with it, never a disk fault that did not happen.
TEST_F(InterfaceBitmapsTest, AMissingOrDamagedSheetIsFatal)
{
    copy_sheets_here();
    const std::vector<uint8_t> sheet = read_bytes("charmenu.pcx");
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;   // empty: the file removed
        const char* fault;
    };
    const Case cases[] = {
        {"voicetxt.pcx", {}, "No such file or directory"},
        {"charmenu.pcx", pcx_with_a_changed_head(sheet), "not a 256-colour PCX picture"},
        {"charmenu.pcx", pcx_with_half_its_data(sheet), "its picture data ends early"},
    };
    for (const Case& c : cases) {
        copy_sheets_here();
        if (c.bytes.empty()) {
            std::remove(c.file);
        } else {
            write_bytes(c.file, c.bytes);
        }
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                init_graphics_kit();
                set_video_mode(22);
                cut_interface_bitmaps();
            },
            testing::ExitedWithCode(1), std::string("\nError:\n") + c.file + ": " + c.fault + "\n")
            << c.fault;
    }
}

TEST(GlyphFor, CodesOutsideAFontGetItsSpace)
{
    EXPECT_EQ(glyph_for(menu_font, 'A'), menu_font['A' - 32]);
    EXPECT_EQ(glyph_for(cockpit_font, 127), cockpit_font[95]);
    EXPECT_EQ(glyph_for(score_font, 126), score_font[94]);
    for (int c : {-1, 0, 31, 128, 200, 255}) {
        EXPECT_EQ(glyph_for(menu_font, c), menu_font[0]) << c;
    }
    EXPECT_EQ(glyph_for(score_font, 127), score_font[0]);
}
