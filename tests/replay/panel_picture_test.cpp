// replay.pcx as the data set makes it: every button has a lit look of its own, the boxes are
// left empty, the colours are those the replay's palette keeps, and the cursor shows only in
// its top-left corner.
#include <filesystem>
#include <unistd.h>

#include "platform/kit.h"
#include "platform/video.h"
#include "replay/replay_panel.h"
#include "tests/core/damaged_picture.h"
#include "tests/core/startup_fixture.h"
#include "tests/replay/replay_fixture.h"

namespace {

class PanelPictureTest : public ReplayTest {
protected:
    void SetUp() override
    {
        ReplayTest::SetUp();
        set_video_mode(22);
        set_active_page(PANEL_PAGE);
        std::filesystem::copy_file(QZ_GAME_DIR "/replay.pcx", "replay.pcx");
        ASSERT_EQ(show_pcx_file("replay.pcx", 1), 0);
    }
    static int pixel(int x, int y) { return video_page_pixel(PANEL_PAGE, x, y); }
};

}   // namespace

// A damaged panel picture stops the game naming it as the replay sets its pages up.
TEST_F(PanelPictureTest, ADamagedPanelPictureStopsTheGameWithItsName)
{
    write_bytes("replay.pcx", pcx_with_half_its_data(read_bytes("replay.pcx")));
    EXPECT_EXIT(
        {
            ::dup2(2, 1);
            set_up_replay_pages();
        },
        testing::ExitedWithCode(1), "\nError:\nreplay.pcx: its picture data ends early\n");
}

TEST_F(PanelPictureTest, EveryButtonHasALitLookAndTheBoxesAreEmpty)
{
    const ReplayPanelButtons& t = REPLAY_PANEL_BUTTONS;
    for (int b = 0; b < PANEL_BUTTON_COUNT; ++b) {
        int differing = 0;
        for (int y = t.y1[b]; y <= t.y2[b]; ++y) {
            for (int x = t.x1[b]; x <= t.x2[b]; ++x) {
                differing += pixel(x, y) != pixel(x, y - PANEL_LIT_ROW_OFFSET);
            }
        }
        const int area = (t.x2[b] - t.x1[b] + 1) * (t.y2[b] - t.y1[b] + 1);
        EXPECT_GT(differing, area / 2) << "button " << b;
    }
    for (const PanelBox& box :
         {PANEL_NAME_BOX, PANEL_TIME_BOX, PANEL_DETAIL_BOX, PANEL_RANGE_BOX, PANEL_SHADING_BOX, PANEL_TIMELINE_BAR}) {
        for (int y = box.y1; y <= box.y2; ++y) {
            for (int x = box.x1; x <= box.x2; ++x) {
                ASSERT_EQ(pixel(x, y), 0) << x << "," << y;
            }
        }
    }
    // The panel and the lit looks use colour 0 and the display colours only.
    for (int y = 60; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            const int c = pixel(x, y);
            ASSERT_TRUE(c == 0 || c >= 240) << x << "," << y << ": " << c;
        }
    }
}

TEST_F(PanelPictureTest, TheCursorShowsOnlyInItsTopLeftCornerAndTheMarkerIsSolid)
{
    cut_replay_panel_images();
    int shown = 0;
    for (int row = 0; row < PANEL_CURSOR_SIZE; ++row) {   // stored bottom row first
        for (int col = 0; col < PANEL_CURSOR_SIZE; ++col) {
            if (panel_cursor_image[row * PANEL_CURSOR_SIZE + col] != 0) {
                ++shown;
                EXPECT_GE(row, PANEL_CURSOR_SIZE - 8) << col;
                EXPECT_LE(col, 10) << row;
            }
        }
    }
    EXPECT_NE(panel_cursor_image[15 * PANEL_CURSOR_SIZE + 0], 0);   // the tip
    EXPECT_GT(shown, 10);
    for (uint8_t c : timeline_marker_image) {
        EXPECT_NE(c, 0);
    }
}
