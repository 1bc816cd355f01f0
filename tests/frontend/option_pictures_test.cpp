// The generated pictures of the in-flight and option menus, the options screen and the
// calibration prompts against what the code expects of them.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/in_flight_menu.h"
#include "frontend/menu_screens.h"
#include "frontend/option_menu_frame.h"
#include "frontend/option_menus.h"
#include "frontend/options_screen.h"
#include "frontend/sound_menu.h"
#include "platform/kit.h"
#include "platform/little_endian.h"
#include "tests/frontend/frontend_fixture.h"

namespace {

struct MenuPicture {
    const char* file;
    int right, bottom;   // the rectangle the frame copies
    const MenuButton* buttons;
    int count;
    std::vector<int> check_boxes;   // buttons with a check square
    std::vector<std::vector<int>> value_boxes;
};

const MenuPicture MENUS[] = {
    {"qzmenu15.pcx", 192, 127, IN_FLIGHT_MENU_BUTTONS.data(), IN_FLIGHT_MENU_BUTTON_COUNT, {0}, {}},
    {"qzmenu13.pcx",
     182,
     199,
     TRAINING_MENU_BUTTONS.data(),
     TRAINING_MENU_BUTTON_COUNT,
     {0, 1, 2, 3, 4, 5, 6},
     {{138, 167, 159, 167}}},
    {"qzmenu11.pcx",
     178,
     133,
     VISUAL_MENU_BUTTONS.data(),
     VISUAL_MENU_BUTTON_COUNT,
     {3, 4},
     {{113, 172, 29, 42}, {113, 172, 46, 59}, {113, 172, 63, 75}}},
    {"qzmenu12.pcx",
     149,
     196,
     SOUND_MENU_BUTTONS.data(),
     SOUND_MENU_BUTTON_COUNT,
     {4, 5, 6},
     {{111, 141, 31, 40}, {111, 141, 47, 56}, {111, 141, 63, 72}, {111, 141, 79, 88}}},
};

const char* const PROMPTS[] = {"qzjoy1.pcx", "qzjoy2.pcx", "qzjoy3.pcx", "qzped1.pcx", "qzped2.pcx",
                               "qzped3.pcx", "qzjoy5.pcx", "qzjoy4.pcx", "qzhat1.pcx", "qzhat5.pcx"};

class OptionPicturesTest : public FrontEndTest {
protected:
    // The picture on a page of colour 7, and its size from the file's header.
    void show(const char* file)
    {
        set_active_page(0);
        set_clip_rect(0, 319, 0, 239);
        set_color(7);
        draw_filled_rect(0, 319, 0, 239);
        ASSERT_EQ(show_pcx_file(file, 1), 0) << file;
        const std::vector<uint8_t> pcx = read_file(file);
        ASSERT_GE(pcx.size(), 128u);
        width_ = load_le_u16(pcx.data(), 8) - load_le_u16(pcx.data(), 4) + 1;
        height_ = load_le_u16(pcx.data(), 10) - load_le_u16(pcx.data(), 6) + 1;
    }

    static void expect_raised(const char* file, const MenuButton& b, int k)
    {
        for (int x = b.x1 + 1; x <= b.x2; ++x) {
            ASSERT_EQ(pixel(0, x, b.y1), BEVEL_LIGHT_COLOUR) << file << " button " << k;
        }
        for (int y = b.y1 + 1; y <= b.y2; ++y) {
            ASSERT_EQ(pixel(0, b.x1, y), BEVEL_DARK_COLOUR) << file << " button " << k;
        }
    }

    int width_ = 0, height_ = 0;
};

// The menus shown over the flight: exactly their rectangle, only the UI block (the one part
// of every palette that is the same), buttons on their rectangles, check squares off and the
// value boxes in the menu background.
TEST_F(OptionPicturesTest, MenusOverTheFlight)
{
    start("");
    for (const MenuPicture& m : MENUS) {
        show(m.file);
        EXPECT_EQ(width_, m.right + 1) << m.file;
        EXPECT_EQ(height_, m.bottom + 1) << m.file;
        for (int y = 0; y <= m.bottom; ++y) {
            for (int x = 0; x <= m.right; ++x) {
                ASSERT_GE(pixel(0, x, y), 240) << m.file << " at " << x << "," << y;
            }
        }
        for (int k = 0; k < m.count; ++k) {
            expect_raised(m.file, m.buttons[k], k);
        }
        for (int k : m.check_boxes) {
            EXPECT_EQ(pixel(0, m.buttons[k].x1 + 5, m.buttons[k].y1 + 5), CHECK_BOX_OFF_COLOUR) << m.file << " " << k;
        }
        for (const auto& box : m.value_boxes) {
            for (int y = box[2]; y <= box[3]; ++y) {
                for (int x = box[0]; x <= box[1]; ++x) {
                    ASSERT_EQ(pixel(0, x, y), MENU_BACKGROUND_COLOUR) << m.file << " at " << x << "," << y;
                }
            }
        }
    }
}

// The options screen and the prompts shown over it: every colour used is defined in the
// screen's palette (the prompts have none of their own in force), none fades with the sky,
// the fifteen buttons sit on their rectangles with the nine lights dark. A prompt covers the
// whole page, colour 0 around its panel.
TEST_F(OptionPicturesTest, OptionsScreenAndPrompts)
{
    start("");
    uint8_t palette[768];
    ASSERT_EQ(read_pcx_palette("menu6.pcx", palette), 0);
    auto check_colours = [&palette](const char* file) {
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const int c = pixel(0, x, y);
                const bool black = palette[3 * c] == 0 && palette[3 * c + 1] == 0 && palette[3 * c + 2] == 0;
                ASSERT_TRUE(c == 0 || (c >= 80 && !black)) << file << " colour " << c << " at " << x << "," << y;
            }
        }
    };
    show("menu6.pcx");
    check_colours("menu6.pcx");
    for (int k = 0; k < OPTIONS_SCREEN_BUTTON_COUNT; ++k) {
        expect_raised("menu6.pcx", OPTIONS_SCREEN_BUTTONS[k], k);
    }
    for (int row = 0; row < 9; ++row) {
        const MenuButton& b = OPTIONS_SCREEN_BUTTONS[row];
        EXPECT_EQ(pixel(0, b.x1 + 5, b.y1 + 5), CHECK_BOX_OFF_COLOUR) << row;
    }
    for (const char* file : PROMPTS) {
        show(file);
        EXPECT_EQ(width_, 320) << file;
        EXPECT_EQ(height_, 240) << file;
        check_colours(file);
        EXPECT_EQ(pixel(0, 0, 0), 0) << file;
        EXPECT_EQ(pixel(0, 319, 239), 0) << file;
        EXPECT_NE(pixel(0, 160, 60), 0) << file;
    }
}

}   // namespace
