/*
 * Picks the host named by QZ_HOST: "headless" gives the scripted host configured by QZ_SCRIPT,
 * QZ_AUDIO_OUT and QZ_FRAMES_PER_SECOND. Unset, empty or "sdl" gives the SDL window host; any
 * other value prints a message and yields nullptr.
 */
#include "platform/host_sdl/host_select.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/host_headless/headless_host.h"
#include "platform/host_sdl/sdl_host.h"

Host* make_host_from_environment(const char* program_name)
{
    const char* host_name = std::getenv("QZ_HOST");
    if (host_name != nullptr && std::strcmp(host_name, "headless") == 0) {
        return make_headless_host(std::getenv("QZ_SCRIPT"), std::getenv("QZ_AUDIO_OUT"),
                                  std::getenv("QZ_FRAMES_PER_SECOND"));
    }
    if (host_name == nullptr || host_name[0] == '\0' || std::strcmp(host_name, "sdl") == 0) {
        Host* host = make_sdl_host();
        // The message points to the headless host as the way to run without a display.
        if (host == nullptr) {
            std::fprintf(stderr,
                         "%s: cannot open a window (is there a display?). "
                         "QZ_HOST=headless runs without one.\n",
                         program_name);
        }
        return host;
    }
    // Any other value ends here; the match is case-sensitive, so "Headless" counts as unknown.
    std::fprintf(stderr, "%s: unknown QZ_HOST value (use headless or sdl)\n", program_name);
    return nullptr;
}
