// The generated menu pictures and strips against what the screens' code expects of them:
// defined colours, the UI block, buttons on their rectangles, the list's areas and thumb,
// the initial value strips, and strips that fit their boxes.
#include <cstring>
#include <string>
#include <vector>

#include "core/interface_bitmaps.h"
#include "frontend/main_menu.h"
#include "frontend/menu_screens.h"
#include "frontend/pilot_screens.h"
#include "platform/kit.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

struct PictureButtons {
    const char* file;
    const MenuButton* buttons;
    int count;
};
const PictureButtons PICTURES[] = {
    {"qz-title.pcx", nullptr, 0},   // faded in from black at start-up with the same palette merge
    {"menu0.pcx", MAIN_MENU_BUTTONS.data(), MAIN_MENU_BUTTON_COUNT},
    {"menu1.pcx", MISSION_LIST_BUTTONS.data(), MISSION_LIST_BUTTON_COUNT},
    {"menu2.pcx", MISSION_LIST_BUTTONS.data(), MISSION_LIST_BUTTON_COUNT},
    {"menu3.pcx", CREATE_MISSION_BUTTONS.data(), CREATE_MISSION_BUTTON_COUNT},
    {"menu4.pcx", FREE_FLIGHT_BUTTONS.data(), FREE_FLIGHT_BUTTON_COUNT},
    {"menu8.pcx", nullptr, 0},
    {"pilot1.pcx", PILOT_SELECT_BUTTONS.data(), PILOT_SELECT_BUTTON_COUNT},
    {"pilot2.pcx", PILOT_SLOT_BUTTONS.data(), PILOT_SLOT_BUTTON_COUNT},
    {"pilot3.pcx", CONFIRM_BUTTONS.data(), CONFIRM_BUTTON_COUNT},
    {"pilot4.pcx", nullptr, 0},
    {"menu7.pcx", nullptr, 0},
    {"score1.pcx", nullptr, 0},
    {"score2.pcx", nullptr, 0},
    {"score3.pcx", nullptr, 0},
    {"score4.pcx", nullptr, 0},
    {"score5.pcx", nullptr, 0},
    {"score6.pcx", nullptr, 0},
    {"score7.pcx", nullptr, 0},
    {"score8.pcx", nullptr, 0},
};

class MenuPicturesTest : public FrontEndTest {
protected:
    void show(const char* file)
    {
        set_active_page(0);
        ASSERT_EQ(show_pcx_file(file, 1), 0) << file;
        ASSERT_EQ(read_pcx_palette(file, palette_), 0) << file;
    }
    uint8_t palette_[768] = {};
};

// Every colour a picture uses is defined (not black) in its own palette, 248 included, and
// the UI block 240..255 is the cockpit picture's.
TEST_F(MenuPicturesTest, EveryUsedColourIsDefinedAndTheUiBlockIsShared)
{
    start("");
    uint8_t cockpit[768];
    ASSERT_EQ(read_pcx_palette("cockpit.pcx", cockpit), 0);
    for (const PictureButtons& p : PICTURES) {
        show(p.file);
        bool used[256] = {};
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                used[pixel(0, x, y)] = true;
            }
        }
        for (int i = 1; i < 256; ++i) {
            const bool black = palette_[3 * i] == 0 && palette_[3 * i + 1] == 0 && palette_[3 * i + 2] == 0;
            EXPECT_FALSE(used[i] && black) << p.file << " uses undefined colour " << i;
        }
        EXPECT_NE(std::memcmp(palette_ + 3 * 248, "\0\0\0", 3), 0) << p.file;
        EXPECT_EQ(std::memcmp(palette_ + 3 * 240, cockpit + 3 * 240, 48), 0) << p.file;
        for (int i = 1; i < 80; ++i) {
            EXPECT_FALSE(used[i]) << p.file << " uses colour " << i << ", which the sky effects fade";
        }
    }
}

// Every button sits on its rectangle: raised edges in 251 (top, right) and 249 (left,
// bottom), and a face whose outer ring differs from both.
TEST_F(MenuPicturesTest, ButtonsSitOnTheirRectangles)
{
    start("");
    for (const PictureButtons& p : PICTURES) {
        show(p.file);
        for (int k = 0; k < p.count; ++k) {
            const MenuButton& b = p.buttons[k];
            for (int x = b.x1 + 1; x <= b.x2; ++x) {
                ASSERT_EQ(pixel(0, x, b.y1), BEVEL_LIGHT_COLOUR) << p.file << " button " << k;
            }
            for (int y = b.y1 + 1; y <= b.y2; ++y) {
                ASSERT_EQ(pixel(0, b.x1, y), BEVEL_DARK_COLOUR) << p.file << " button " << k;
            }
            for (int x = b.x1 + 1; x < b.x2; ++x) {
                for (int y : {b.y1 + 1, b.y2 - 1}) {
                    const int c = pixel(0, x, y);
                    ASSERT_TRUE(c != BEVEL_LIGHT_COLOUR && c != BEVEL_DARK_COLOUR) << p.file << " button " << k;
                }
            }
        }
    }
}

// The lists: the box in 253, the trough in 250 with its rails, and a thumb at the top of the
// trough that is not trough colour.
TEST_F(MenuPicturesTest, ListPicturesHoldTheBoxTroughAndThumb)
{
    start("");
    for (const char* file : {"menu1.pcx", "menu2.pcx"}) {
        show(file);
        for (int y = 29; y <= 109; y += 8) {
            for (int x = 6; x <= 183; x += 7) {
                ASSERT_EQ(pixel(0, x, y), LIST_BOX_COLOUR) << file;
            }
        }
        EXPECT_EQ(pixel(0, 186, 60), SCROLL_TROUGH_COLOUR);
        EXPECT_EQ(pixel(0, 189, 60), BEVEL_LIGHT_COLOUR);
        EXPECT_EQ(pixel(0, 190, 60), BEVEL_DARK_COLOUR);
        int thumb = 0;
        for (int y = 39; y <= 49; ++y) {
            for (int x = 185; x <= 195; ++x) {
                thumb += pixel(0, x, y) != SCROLL_TROUGH_COLOUR ? 1 : 0;
            }
        }
        EXPECT_EQ(thumb, 121) << file;
    }
}

// The pilot screens: pilot2 to pilot4, shown with their own palettes over pilot1, carry its
// palette; the name boxes and the call-sign box are 248; the fonts' inks are defined.
TEST_F(MenuPicturesTest, PilotScreensShareOnePaletteAndHoldTheirBoxes)
{
    start("");
    uint8_t first[768];
    ASSERT_EQ(read_pcx_palette("pilot1.pcx", first), 0);
    for (const char* file : {"pilot2.pcx", "pilot3.pcx", "pilot4.pcx"}) {
        show(file);
        EXPECT_EQ(std::memcmp(palette_, first, 768), 0) << file;
    }
    for (int c = 32; c < 127; ++c) {
        for (int i = 0; i < SCORE_GLYPH_BYTES; ++i) {
            const int ink = glyph_for(score_font, c)[i];
            ASSERT_TRUE(ink == 0 || first[3 * ink] + first[3 * ink + 1] + first[3 * ink + 2] > 0) << c;
        }
    }
    show("pilot1.pcx");
    const int rows[4][2] = {{153, 164}, {173, 182}, {187, 198}, {204, 215}};
    for (const auto& r : rows) {
        for (int y = r[0]; y <= r[1]; ++y) {
            EXPECT_EQ(pixel(0, 65, y), MENU_BACKGROUND_COLOUR);
            EXPECT_EQ(pixel(0, 167, y), MENU_BACKGROUND_COLOUR);
        }
    }
    show("pilot4.pcx");
    EXPECT_EQ(pixel(0, 14, 206), MENU_BACKGROUND_COLOUR);
    EXPECT_EQ(pixel(0, 116, 217), MENU_BACKGROUND_COLOUR);
}

// The create-mission and free-flight pictures show the initial values' strips, exactly as the
// screens would draw them from menutext.pcx.
TEST_F(MenuPicturesTest, SetupPicturesShowTheInitialStrips)
{
    start("");
    struct Strip {
        const char* file;
        int x, y, strip;
    };
    const Strip strips[] = {
        {"menu3.pcx", 152, 92, 2},   {"menu3.pcx", 152, 109, 6},  {"menu3.pcx", 152, 126, 8},
        {"menu3.pcx", 152, 143, 8},  {"menu3.pcx", 152, 160, 8},  {"menu3.pcx", 152, 177, 8},
        {"menu3.pcx", 152, 194, 20}, {"menu3.pcx", 152, 211, 16}, {"menu4.pcx", 117, 177, 2},
        {"menu4.pcx", 117, 194, 6},  {"menu4.pcx", 117, 211, 8},
    };
    for (const Strip& s : strips) {
        show(s.file);
        const uint8_t* strip = menu_text_strips[s.strip];
        for (int row = 0; row < MENU_TEXT_STRIP_HEIGHT; ++row) {   // bottom row first
            for (int col = 0; col < MENU_TEXT_STRIP_WIDTH; ++col) {
                ASSERT_EQ(pixel(0, s.x + col, s.y - row), strip[row * MENU_TEXT_STRIP_WIDTH + col])
                    << s.file << " strip " << s.strip;
            }
        }
    }
}

// The value strips are drawn opaque into boxes of colour 248; the volume strips are drawn
// transparently into boxes 27 columns wide.
TEST_F(MenuPicturesTest, StripsFitTheirBoxes)
{
    start("");
    for (int k : {0, 8, 19, 20, 21}) {
        EXPECT_EQ(menu_text_strips[k][0], MENU_BACKGROUND_COLOUR) << k;
        EXPECT_EQ(menu_text_strips[k][MENU_TEXT_STRIP_WIDTH * 5 - 1], MENU_BACKGROUND_COLOUR) << k;
    }
    for (int k = 25; k <= 35; ++k) {
        for (int row = 0; row < MENU_TEXT_STRIP_HEIGHT; ++row) {
            for (int col = 27; col < MENU_TEXT_STRIP_WIDTH; ++col) {
                ASSERT_EQ(menu_text_strips[k][row * MENU_TEXT_STRIP_WIDTH + col], 0) << "volume strip " << k;
            }
        }
    }
}

}   // namespace
