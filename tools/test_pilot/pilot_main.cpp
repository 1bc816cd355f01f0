// qz_pilot: runs the game headless in the current directory (the game directory) with a test
// pilot at the controls and writes every input it gave as an input script.
//
//   qz_pilot NAME SCRIPT_OUT      QZ_AUDIO_OUT=FILE.wav captures the sound as qz does
//   qz_pilot --list
//
// The exit status is the game's, or 3 when the pilot did not do what it set out to.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "tools/test_pilot/pilot.h"

namespace {

struct Entry {
    const char* what;
    PilotFactory make;
};

std::map<std::string, Entry>& registry()
{
    static std::map<std::string, Entry> pilots;
    return pilots;
}

}   // namespace

bool register_pilot(const char* name, const char* what, PilotFactory make)
{
    registry()[name] = Entry{what, make};
    return true;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, entry] : registry()) {
            std::printf("%-24s %s\n", name.c_str(), entry.what);
        }
        return 0;
    }
    if (argc != 3 || registry().count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: qz_pilot NAME SCRIPT_OUT   (qz_pilot --list names the pilots)\n");
        return 2;
    }
    return run_pilot(registry()[argv[1]].make(), "qz_pilot", argv[2]);
}
