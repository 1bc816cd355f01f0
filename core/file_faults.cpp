#include "core/file_faults.h"

#include <cerrno>
#include <cstdio>

#include "core/fatal_error.h"
#include "platform/dosfile.h"
#include "platform/kit.h"

namespace {

// The graphics kit's answers for a picture it cannot show or read.
constexpr int KIT_CANNOT_OPEN = 1;
constexpr int KIT_NOT_A_PICTURE = 2;
constexpr int KIT_DATA_ENDS_EARLY = 3;

[[noreturn]] void fatal_picture_fault(const char* name, int result, int error)
{
    if (result == KIT_CANNOT_OPEN) {
        fatal_file_error(name, error != 0 ? error : ENOENT);
    }
    fatal_file_fault(name, result == KIT_NOT_A_PICTURE     ? "not a 256-colour PCX picture"
                           : result == KIT_DATA_ENDS_EARLY ? "its picture data ends early"
                                                           : "its colour palette is missing from its end");
}

}   // namespace

void show_picture_file(const char* name, int flags)
{
    errno = 0;
    const int result = show_pcx_file(name, flags);
    if (result != 0) {
        fatal_picture_fault(name, result, errno);
    }
}

void read_picture_palette(const char* name, uint8_t* palette768)
{
    errno = 0;
    const int result = read_pcx_palette(name, palette768);
    if (result != 0) {
        fatal_picture_fault(name, result, errno);
    }
}

void read_file_of_size(const char* name, uint8_t* buffer, size_t size, const char* what)
{
    std::FILE* file = dos_open(name, DOS_READ);
    if (file == nullptr) {
        fatal_file_error(name, errno);
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
    }
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        const int error = errno;
        std::fclose(file);
        fatal_file_error(name, error);
    }
    errno = 0;
    const bool whole = static_cast<unsigned long>(length) == size && std::fread(buffer, 1, size, file) == size;
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        fatal_file_error(name, error);
    }
    if (!whole) {
        char fault[96];
        std::snprintf(fault, sizeof fault, "not a %s of %zu bytes", what, size);
        fatal_file_fault(name, fault);
    }
}

void keep_damaged_file_aside(const char* name, const char* shown_name, const char* fault)
{
    char kept_as[256];
    const int error = dos_keep_aside(name, kept_as, sizeof kept_as);
    if (error != 0) {
        char text[256];
        std::snprintf(text, sizeof text, "%s, and it cannot be kept aside: %s", fault, dos_error_text(error));
        fatal_file_fault(shown_name, text);
    }
    std::fprintf(stderr, "%s: %s; kept aside as %s\n", shown_name, fault, kept_as);
}
