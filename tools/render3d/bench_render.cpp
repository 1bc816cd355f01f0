// Frame time of the 3-D view at the highest detail and the longest view range, and of the
// cockpit drawn over it: bench_render [FRAMES [GAME_DIR]]. A fixed flight over the hills and
// the plains of the generated map; each frame places the camera, draws the sky, the stars and
// the cells and updates the sky palette. Reports frames per second and the share of a 60 Hz
// frame, for shaded and for flat ground in the full-screen view, and for the cockpit view
// with the panel: its 3-D view, and its cockpit (frame image, panel copy, lamps, HUD, map and
// both displays). Not a test: the numbers depend on the machine.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/angles.h"
#include "render/camera_state.h"
#include "tools/render3d/scene.h"

namespace {

constexpr double FRAME_60HZ_MS = 1000.0 / 60.0;

// Frame k of the flight: a wide circle over the hill range's south-west corner with a slow
// climb and descent and a gentle bank.
Scene flight_frame(int k, int32_t shading, int32_t panel)
{
    const int32_t angle = static_cast<int16_t>(k * 97);
    Scene s{"bench", 1, 1, 2, VIEW_COCKPIT, panel, 0, 0, 0, 0, 0, 0, 3, 25, shading, 0};
    s.x = 72 * 8192 + ((sine_of(angle) * 120000) >> 14);
    s.z = 72 * 8192 + ((cosine_of(angle) * 120000) >> 14);
    s.y = -3000 - ((sine_of(angle * 3) * 2000) >> 14);
    s.heading = static_cast<int16_t>(angle + 16384);
    s.pitch = (sine_of(angle * 2) * 1500) >> 14;
    s.roll = 3000;
    return s;
}

struct FrameTimes {
    double view_ms, cockpit_ms;
};

FrameTimes run(int frames, int32_t shading, int32_t panel)
{
    using clock = std::chrono::steady_clock;
    draw_scene_frame(flight_frame(0, shading, panel));
    clock::duration view{}, cockpit{};
    for (int k = 0; k < frames; ++k) {
        const Scene s = flight_frame(k, shading, panel);
        const auto start = clock::now();
        draw_scene_view(s);
        const auto middle = clock::now();
        draw_scene_cockpit(s);
        const auto end = clock::now();
        view += middle - start;
        cockpit += end - middle;
    }
    return {std::chrono::duration<double, std::milli>(view).count() / frames,
            std::chrono::duration<double, std::milli>(cockpit).count() / frames};
}

void report(const char* what, double ms)
{
    std::printf("%-22s %8.3f ms/frame  %9.1f frames/s  %6.2f %% of a 60 Hz frame\n", what, ms, 1000.0 / ms,
                100.0 * ms / FRAME_60HZ_MS);
}

}   // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::string game_dir = argc > 2 ? argv[2] : QZ_GAME_DIR;
    if (!start_scene_machine(game_dir)) {
        std::fprintf(stderr, "bench_render: cannot enter %s\n", game_dir.c_str());
        return 1;
    }
    std::printf("frames per run: %d (detail 3, view range 25 miles)\n", frames);
    for (int32_t shading : {1, 0}) {
        report(shading ? "shaded ground" : "flat ground", run(frames, shading, 0).view_ms);
    }
    const FrameTimes panel = run(frames, 1, 1);
    report("cockpit view, 3-D", panel.view_ms);
    report("cockpit view, cockpit", panel.cockpit_ms);
    report("cockpit view, whole", panel.view_ms + panel.cockpit_ms);
    return 0;
}
