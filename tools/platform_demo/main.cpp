// qz_platform_demo: a short show of the virtual PC by itself (pages, palette, drawing, a PCX
// picture, keys and mouse), on the host the environment asks for. Esc leaves.
#include "platform/host.h"
#include "platform/host_sdl/host_select.h"
#include "platform/kit.h"
#include "platform/machine.h"
#include "tools/platform_demo/platform_demo.h"

int main()
{
    Host* host = make_host_from_environment("qz_platform_demo");
    if (host == nullptr) {
        return 1;
    }
    machine_start(host);
    run_platform_demo();
    set_video_mode(3);
    machine_stop();
    return 0;
}
