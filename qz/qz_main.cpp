// qz: starts the virtual PC on the host the environment asks for, then the game.
//   QZ_HOST=headless   no window, virtual clock (QZ_SCRIPT input script, QZ_AUDIO_OUT capture)
//   otherwise          the SDL window
#include "core/run_game.h"
#include "platform/host.h"
#include "platform/host_sdl/host_select.h"
#include "platform/machine.h"

int main(int argc, char** argv)
{
    Host* host = make_host_from_environment("qz");
    if (host == nullptr) {
        return 1;
    }
    machine_start(host);
    int status = run_game(argc, argv);
    machine_stop();
    return status;
}
