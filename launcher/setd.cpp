// The digital sound set-up tool: writes DRIVERS.CFG, two little-endian int32 values: the
// sound type (1 timer only, 2 digital sound) and a non-zero second value.
//
// On a terminal it asks, offering the current choice as the default. Without a terminal it
// keeps a valid DRIVERS.CFG as it is and otherwise writes the digital default.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/dosfile.h"
#include "platform/little_endian.h"

namespace {

constexpr int32_t SOUND_TYPE_TIMER_ONLY = 1;
constexpr int32_t SOUND_TYPE_DIGITAL = 2;
constexpr int32_t SECOND_VALUE = 1;
const char FILE_NAME[] = "DRIVERS.CFG";

// The sound type of a valid file (exactly 8 bytes, type 1 or 2, second value non-zero), or 0.
int32_t current_sound_type()
{
    std::FILE* file = dos_open(FILE_NAME, DOS_READ);
    if (file == nullptr) {
        return 0;
    }
    uint8_t bytes[9];
    size_t n = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    if (n != 8) {
        return 0;
    }
    int32_t type = load_le_s32(bytes, 0);
    if ((type != SOUND_TYPE_TIMER_ONLY && type != SOUND_TYPE_DIGITAL) || load_le_s32(bytes, 4) == 0) {
        return 0;
    }
    return type;
}

bool write_config(int32_t type)
{
    std::FILE* file = dos_open(FILE_NAME, DOS_CREATE);
    if (file == nullptr) {
        std::fprintf(stderr, "setd: cannot write %s\n", FILE_NAME);
        return false;
    }
    uint8_t bytes[8];
    store_le32(bytes, 0, static_cast<uint32_t>(type));
    store_le32(bytes, 4, static_cast<uint32_t>(SECOND_VALUE));
    bool ok = std::fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "setd: cannot write %s\n", FILE_NAME);
    }
    return ok;
}

// Asks until the answer is empty (the default), 1 or 2; end of input takes the default.
int32_t ask(int32_t preset)
{
    for (;;) {
        std::printf("\nSound set-up\n  1  No sound card (timer only)\n  2  Digital sound\nChoice [%d]: ",
                    static_cast<int>(preset));
        std::fflush(stdout);
        char line[64];
        if (std::fgets(line, sizeof line, stdin) == nullptr) {
            std::printf("\n");
            return preset;
        }
        char* p = line;
        while (*p == ' ' || *p == '\t') {
            ++p;
        }
        if (*p == '\n' || *p == '\0') {
            return preset;
        }
        if ((*p == '1' || *p == '2') && (p[1] == '\n' || p[1] == '\0' || p[1] == ' ')) {
            return *p - '0';
        }
    }
}

}   // namespace

int main()
{
    int32_t current = current_sound_type();
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
        int32_t choice = ask(current != 0 ? current : SOUND_TYPE_DIGITAL);
        return write_config(choice) ? 0 : 1;
    }
    if (current != 0) {
        return 0;
    }
    return write_config(SOUND_TYPE_DIGITAL) ? 0 : 1;
}
