// sound_demo: plays the sound system through the headless host into a WAV file, for checking
// levels by ear or with sox. Run it in a game directory that holds DRIVERS.CFG:
//   sound_demo OUT.wav
// Timeline (machine time): 0-6 s title song (RIRAVIVA.XMI) with a menu click at 2, 3 and 4 s;
// 6-12 s KICKIN.MOD with an explosion at 8 s and the engine looping from 9 to 11 s.
#include <cstdio>

#include "platform/host.h"
#include "platform/host_headless/headless_host.h"
#include "platform/machine.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/sound_system.h"

namespace {

void wait_seconds(double s) { machine_wait_ns(static_cast<uint64_t>(s * 1e9)); }

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_demo OUT.wav\n");
        return 2;
    }
    Host* host = make_headless_host(nullptr, argv[1]);
    machine_start(host);
    if (init_sound_system(sound_slot_file_names, SOUND_SLOT_COUNT) == 0) {
        std::fprintf(stderr, "sound_demo: sound options not configured (DRIVERS.CFG)\n");
        return 1;
    }
    std::printf("sound type %d, output mode %d\n", sound_type, digital_output_mode);
    play_xmi_music("RIRAVIVA.XMI");
    wait_seconds(2);
    for (int i = 0; i < 3; ++i) {
        play_sound_slot(SFX_SELECT, PLAY_ONCE, 0, 255);
        wait_seconds(1);
    }
    wait_seconds(1);
    play_mod_music("KICKIN.MOD");
    wait_seconds(2);
    play_sound_slot(SFX_EXPLOSION_1, PLAY_ONCE, -64, 255);
    wait_seconds(1);
    play_sound_slot(SFX_ENGINE, PLAY_LOOP, 0, 255);
    wait_seconds(2);
    stop_sound_slot(SFX_ENGINE);
    wait_seconds(1);
    shutdown_sound_system();
    machine_exit(0);
}
