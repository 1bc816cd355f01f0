// Pictures of the 3-D view of a generated world: render_scene [OUTPUT_DIR [GAME_DIR]].
// Each scene is drawn as the flight loop draws a frame (camera, sky, stars, cells, sky
// palette) and written as OUTPUT_DIR/<name>.png; every scene is drawn twice more to check
// that the same inputs give the same picture. Exit status 1 when anything fails.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "render/camera_state.h"
#include "tools/render3d/scene.h"

namespace {

constexpr int32_t CELL = 8192;
constexpr int32_t HILLS_X = 56 * CELL, HILLS_Z = 56 * CELL;   // south-west of the hill range
constexpr int32_t SHOWCASE_X = 19 * CELL, SHOWCASE_Z = 44 * CELL;

const Scene SCENES[] = {
    // name, time, weather, haze, view, panel, x, y, z, heading, pitch, roll, detail, range, shading, blackout
    {"noon_clear_cockpit_panel", 3, 1, 1, VIEW_COCKPIT, 1, HILLS_X, -2500, HILLS_Z, 8192, -1200, 0, 3, 25, 1, 0},
    {"noon_clear_chase", 3, 1, 1, VIEW_CHASE, 0, HILLS_X, -2500, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
    {"noon_clear_cockpit_banked", 3, 1, 2, VIEW_COCKPIT, 0, HILLS_X + 40000, -6000, HILLS_Z + 30000, 12000, -2500,
     5000, 3, 25, 1, 0},
    {"noon_clear_flat_near", 3, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -700, HILLS_Z, 9000, -1500, 0, 3, 10, 0, 0},
    {"noon_overcast_cockpit", 3, 2, 2, VIEW_COCKPIT, 0, HILLS_X, -2500, HILLS_Z, 8192, -800, 0, 3, 25, 1, 0},
    {"noon_overcast_above_deck_orbit", 3, 2, 2, VIEW_ORBIT, 0, HILLS_X, -11000, HILLS_Z, 8192, -2000, 0, 3, 25, 1,
     0},
    {"dusk_clear_side", 5, 1, 2, VIEW_SIDE_A, 0, SHOWCASE_X, -1500, SHOWCASE_Z, -4216, 0, 0, 3, 20, 1, 0},
    {"night_clear_cockpit", 6, 1, 1, VIEW_COCKPIT, 0, HILLS_X, -3000, HILLS_Z, -21220, 5000, 0, 3, 25, 1, 0},
    {"dawn_overcast_tower", 1, 2, 3, VIEW_TOWER, 0, HILLS_X, -250, HILLS_Z, 8192, 0, 0, 3, 25, 1, 0},
    {"dawn_clear_rear_detail2", 1, 1, 1, VIEW_REAR, 0, HILLS_X + 30000, -4000, HILLS_Z + 30000, -24000, 0, 0, 2, 15, 1,
     0},
    {"noon_clear_detail1_redout", 3, 1, 1, VIEW_RIGHT, 0, HILLS_X, -2500, HILLS_Z, 0, 0, 0, 1, 25, 1, -40},
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    const std::string game_dir = argc > 2 ? argv[2] : QZ_GAME_DIR;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        return 1;
    }
    const std::string out = out_dir.empty() || out_dir[0] == '/' ? out_dir : std::string(cwd) + "/" + out_dir;
    if (!start_scene_machine(game_dir)) {
        std::fprintf(stderr, "render_scene: cannot enter %s\n", game_dir.c_str());
        return 1;
    }
    int failures = 0;
    std::vector<uint8_t> first(320 * 240 * 3), again(320 * 240 * 3);
    for (const Scene& scene : SCENES) {
        draw_scene_frame(scene);   // the first frame settles the sky state
        draw_scene_frame(scene);
        scene_picture(first.data());
        draw_scene_frame(scene);
        scene_picture(again.data());
        const bool same = first == again;
        const std::string path = out + "/" + scene.name + ".png";
        const bool written = write_png_rgb(path.c_str(), first.data(), 320, 240);
        std::printf("%-34s %s%s\n", scene.name, written ? path.c_str() : "NOT WRITTEN",
                    same ? "" : "  (differs when drawn again)");
        failures += (written && same) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
