// bench_mixer: the cost of one mixer tick with 30 voices active (a due output block, stereo,
// resampling at 1.5) and of one MOD refill, as a share of the 7.8 ms timer period.
//   bench_mixer [GAME_DIR]     (a generated game directory: driver images, KICKIN.MOD)
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "platform/machine.h"
#include "platform/mod_kit.h"
#include "platform/sound_drivers.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/sound_system.h"
#include "tools/test_pilot/pilot.h"

namespace {

using Clock = std::chrono::steady_clock;

double ns_since(Clock::time_point start)
{
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

}   // namespace

int main(int argc, char** argv)
{
#ifdef QZ_GAME_DIR
    const char* dir = argc > 1 ? argv[1] : QZ_GAME_DIR;
#else
    const char* dir = argc > 1 ? argv[1] : ".";
#endif
    if (chdir(dir) != 0) {
        std::fprintf(stderr, "bench_mixer: cannot enter %s\n", dir);
        return 1;
    }
    machine_start_virtual_for_tests();
    sound_type = SOUND_TYPE_DIGITAL;
    if (!load_digital_driver("SOUNDRV.COM") || !init_digital_driver()) {
        std::fprintf(stderr, "bench_mixer: no driver images in %s\n", dir);
        return 1;
    }
    digital_output_mode = OUTPUT_STEREO;
    driver_set_stereo(1);
    set_mixer_channels(2);
    if (start_mixer(&mixer_lock) != 1) {
        std::fprintf(stderr, "bench_mixer: the mixer did not start\n");
        return 1;
    }
    std::vector<uint8_t> clip(20000);
    for (size_t i = 0; i < clip.size(); ++i) {
        clip[i] = static_cast<uint8_t>(i * 13);
    }
    const double period_ns = 1e9 / 128.0;

    // Mixer: every voice active, a block due at every tick.
    for (int v = 0; v < MIXER_VOICE_COUNT; ++v) {
        start_voice(clip.data(), static_cast<uint32_t>(clip.size()), 0, 200 - v, v * 8 - 120, 0x18000, v);
    }
    const int ticks = 2000;
    double worst = 0.0;
    double total = 0.0;
    uint64_t future = 1'000'000'000;
    for (int i = 0; i < ticks; ++i) {
        future += 1'000'000'000;
        sound_drivers_device(future);   // the driver has played everything: a block is due
        Clock::time_point start = Clock::now();
        mixer_tick();
        double ns = ns_since(start);
        total += ns;
        worst = ns > worst ? ns : worst;
    }
    std::printf(
        "mixer tick, 30 voices, stereo block due: mean %.1f us (%.2f%% of the period), worst %.1f us (%.2f%%)\n",
        total / ticks / 1000.0, 100.0 * total / ticks / period_ns, worst / 1000.0, 100.0 * worst / period_ns);

    // MOD refill: one tick's worth (82 bytes) and the most a block can ask for (1,024).
    ModModule* module = load_mod_file("KICKIN.MOD");
    if (module == nullptr || start_mod_stream(module, 8, SOUND_SAMPLE_RATE) != 0) {
        std::fprintf(stderr, "bench_mixer: KICKIN.MOD did not load\n");
        return 1;
    }
    for (uint32_t step : {82u, 1024u}) {
        uint32_t offset = 0;
        total = 0.0;
        worst = 0.0;
        const int refills = 4000;
        for (int i = 0; i < refills; ++i) {
            offset = (offset + step) & 4095;
            Clock::time_point start = Clock::now();
            mod_player_refill(offset);
            double ns = ns_since(start);
            total += ns;
            worst = ns > worst ? ns : worst;
        }
        std::printf("MOD refill of %u bytes: mean %.1f us (%.2f%% of the period), worst %.1f us (%.2f%%)\n", step,
                    total / refills / 1000.0, 100.0 * total / refills / period_ns, worst / 1000.0,
                    100.0 * worst / period_ns);
    }
    mod_player_stop();
    free_mod_module(module);
    stop_mixer_output();
    return 0;
}
