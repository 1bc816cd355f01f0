// The launcher: runs the driver set-up tools of the game directory (the current directory)
// one after the other, then replaces itself with qz. Each program is started by an explicit
// path in the current directory, never through the PATH or a shell, with the launcher's
// environment and only its own name as argument 0. The launcher's own arguments are not
// passed on.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace {

// Runs the program and waits for it: true when it started and ended with status 0.
bool run_and_wait(const char* path, const char* name)
{
    char* const argv[] = {const_cast<char*>(name), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) {
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int launch_game_after_driver_setup()
{
    if (!run_and_wait("./setd", "setd") || !run_and_wait("./setm", "setm")) {
        std::fputs("\nFailed to make driver selection! Program aborted!\n\n", stdout);
        return 1;
    }
    run_and_wait("./deldrv", "deldrv");
    std::fflush(stdout);
    char* const argv[] = {const_cast<char*>("qz"), nullptr};
    execv("./qz", argv);
    std::fputs("\nType QZ\n", stdout);
    return 1;
}

}   // namespace

int main() { return launch_game_after_driver_setup(); }
