// qz headless with the movies and the replay: the intro movie at start-up, and a flown
// flight's recording replayed from the main menu's R with the panel, from two cameras, after
// which the menu and the settings are as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/game_dir_fixture.h"

namespace {

#ifdef QZ_EXE

class ReplayE2eTest : public GameDirTest {
public:
    // Light grey pixels (the aircraft's paint) in a rectangle of a screenshot.
    static int grey_pixels(const std::vector<uint32_t>& rgb, int minx, int maxx, int miny, int maxy)
    {
        int n = 0;
        for (int y = miny; y <= maxy; ++y) {
            for (int x = minx; x <= maxx; ++x) {
                const int r = rgb[y * 320 + x] >> 16, g = (rgb[y * 320 + x] >> 8) & 255, b = rgb[y * 320 + x] & 255;
                n += std::abs(r - g) < 16 && std::abs(g - b) < 16 && r > 100 && r < 235 ? 1 : 0;
            }
        }
        return n;
    }
    static bool black_rows(const std::vector<uint32_t>& rgb, int miny, int maxy)
    {
        for (int i = miny * 320; i < (maxy + 1) * 320; ++i) {
            if (rgb[i] != 0) {
                return false;
            }
        }
        return true;
    }
};

TEST_F(ReplayE2eTest, TheIntroMoviePlaysAtStartUpBetweenItsBandsUntilAKey)
{
    const int status = run("3000 screenshot intro_a.png\n"
                           "12000 screenshot intro_b.png\n"
                           "36000 screenshot intro_c.png\n"
                           "37000 key 0x39 down\n"
                           "37200 key 0x39 up\n"
                           "39000 screenshot pilot.png\n"
                           "39500 exit\n");
    ASSERT_EQ(status, 0) << read("stderr.txt");
    const std::vector<uint32_t> a = screenshot("intro_a.png"), b = screenshot("intro_b.png"),
                                c = screenshot("intro_c.png"), pilot = screenshot("pilot.png");
    ASSERT_EQ(a.size(), 320u * 240u);
    for (const auto* shot : {&a, &b, &c}) {
        EXPECT_TRUE(black_rows(*shot, 0, 30));
        EXPECT_TRUE(black_rows(*shot, 210, 239));
        EXPECT_FALSE(black_rows(*shot, 31, 209));
    }
    // The flight of three seen from ahead, then from beside and above the leader.
    EXPECT_GT(grey_pixels(a, 60, 260, 60, 180), 500);
    EXPECT_GT(grey_pixels(c, 0, 319, 31, 209), 500);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // The key ended the movie: the pilot screen.
    EXPECT_FALSE(black_rows(pilot, 0, 30));
}

#ifdef QZ_PILOT_EXE
TEST_F(ReplayE2eTest, TheMainMenusReplayShowsTheFlightFromTwoCamerasAndLeavesTheMenuAsItWas)
{
    // A flight flown by a test pilot, its recording kept as the previous flight's.
    ASSERT_EQ(run_pilot("cockpit", "QZ_PILOT_RECORDINGS=1"), 0) << read("pilot_stdout.txt");
    ASSERT_EQ(std::rename((dir_ + "/CLIMB.REC").c_str(), (dir_ + "/previous.rec").c_str()), 0);
    const std::vector<uint8_t> settings = read_bytes("config.dat");
    ASSERT_EQ(settings.size(), 248u);

    // The panel's keys move its selection once each (down and up within a frame): from PAUSE
    // (7) to PLAY (9), later to FRONT (16), then to DETAIL (12) and to the exit (0).
    std::string script = "380 key 0x39 down\n560 key 0x39 up\n1700 tap 0x02\n"
                         "2600 screenshot menu_before.png\n2800 tap 0x13\n"
                         "5000 screenshot paused.png\n";
    int t = 5200;
    auto press = [&script, &t](const char* scancode, int times) {
        for (int i = 0; i < times; ++i, t += 100) {
            script += std::to_string(t) + " key " + scancode + " down\n" + std::to_string(t + 8) + " key " + scancode +
                      " up\n";
        }
    };
    press("0x4D", 2);
    press("0x1C", 1);
    script += "8000 screenshot chase.png\n";
    t = 8200;
    press("0x4D", 7);
    press("0x1C", 1);
    script += "11000 screenshot front.png\n";
    t = 11200;
    press("0x4B", 4);
    press("0x1C", 1);   // the scenery detail steps on
    press("0x4B", 12);
    press("0x1C", 1);   // leave
    script += "18000 screenshot menu_after.png\n18200 tap 0x2D\n22000 exit\n";
    ASSERT_EQ(run(script), 0) << read("stderr.txt");

    const std::vector<uint32_t> paused = screenshot("paused.png"), chase = screenshot("chase.png"),
                                front = screenshot("front.png");
    ASSERT_EQ(chase.size(), 320u * 240u);
    // The flight in the view above the panel, from behind and from ahead of the aircraft.
    EXPECT_GT(grey_pixels(chase, 100, 220, 40, 120), 300);
    EXPECT_GT(grey_pixels(front, 100, 220, 40, 120), 300);
    EXPECT_NE(paused, chase);
    EXPECT_NE(chase, front);
    // The panel below the view, the same picture in every shot.
    for (int y = 156; y < 160; ++y) {
        for (int x = 0; x < 320; ++x) {
            ASSERT_EQ(chase[y * 320 + x], front[y * 320 + x]) << x << "," << y;
        }
    }
    // Back on the menu as it was; the detail changed on the panel did not stay (the settings
    // from scenery_detail on, as saved at the exit).
    EXPECT_EQ(screenshot("menu_after.png"), screenshot("menu_before.png"));
    const std::vector<uint8_t> saved = read_bytes("config.dat");
    ASSERT_EQ(saved.size(), 248u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 144, saved.end()),
              std::vector<uint8_t>(settings.begin() + 144, settings.end()));
}
#endif

#endif

}   // namespace
