/*
 * Turns a file that cannot be read, is damaged or cannot be saved into either a fatal message
 * naming the file or one line on the error output, and tracks which player files went unsaved. The
 * readers check a file's size before reading it, and they close the file on every path before a
 * fatal call. keep_file_aside and save_player_file share held_files: once a name is held, each
 * later save of it returns EACCES without writing. note_save_result keeps one entry per name in
 * unsaved_files, and report_unsaved_files groups those entries at exit.
 */
#include "core/file_faults.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "platform/dosfile.h"
#include "platform/kit.h"

std::string counted(long long count, const char* unit)
{
    // Only a count of exactly 1 drops the "s": counted(1, "byte") gives "1 byte", and counted(0,
    // "mission") gives "0 missions".
    return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

namespace {

// The graphics kit's answers for a picture it cannot show or read.
constexpr int KIT_CANNOT_OPEN = 1;
constexpr int KIT_NOT_A_PICTURE = 2;
constexpr int KIT_DATA_ENDS_EARLY = 3;

// A cannot-open result uses the system text, with ENOENT standing in when the kit left errno at 0.
// Any other non-zero result outside 2 and 3 falls to the missing-palette text.
const char* picture_fault_text(int result, int error)
{
    if (result == KIT_CANNOT_OPEN) {
        return dos_error_text(error != 0 ? error : ENOENT);
    }
    return result == KIT_NOT_A_PICTURE     ? "not a 256-colour PCX picture"
           : result == KIT_DATA_ENDS_EARLY ? "its picture data ends early"
                                           : "its colour palette is missing from its end";
}

[[noreturn]] void fatal_picture_fault(const char* name, int result, int error)
{
    // Cannot-open goes through fatal_file_error so that its message carries the system text. Every
    // other result goes through fatal_file_fault with its fixed text.
    if (result == KIT_CANNOT_OPEN) {
        fatal_file_error(name, error != 0 ? error : ENOENT);
    }
    fatal_file_fault(name, picture_fault_text(result, error));
}

}   // namespace

void show_picture_file(const char* name, int flags)
{
    // errno is cleared first so that a 0 afterwards means the kit set none, and the ENOENT default
    // applies.
    errno = 0;
    const int result = show_pcx_file(name, flags);
    if (result != 0) {
        fatal_picture_fault(name, result, errno);
    }
}

bool show_menu_picture_file(const char* name, int flags)
{
    errno = 0;
    const int result = show_pcx_file(name, flags);
    if (result != 0) {
        // Unlike show_picture_file this only reports and returns false; the caller carries on
        // without the picture.
        std::fprintf(stderr, "%s: %s; the menu goes on without it\n", name, picture_fault_text(result, errno));
    }
    return result == 0;
}

void read_picture_palette(const char* name, uint8_t* palette768)
{
    errno = 0;
    const int result = read_pcx_palette(name, palette768);
    if (result != 0) {
        fatal_picture_fault(name, result, errno);
    }
}

namespace {

// Reads a file of at least `size` bytes, at most `limit` of them; its length in `length`.
// Fatal with the system's text when it cannot be opened or read, and with "not a <what> of
// <size> bytes" when it is shorter.
std::FILE* open_file_of_size(const char* name, size_t size, const char* what, long* length)
{
    std::FILE* file = dos_open(name, DOS_READ);
    if (file == nullptr) {
        fatal_file_error(name, errno);
    }
    *length = -1;
    // length stays -1 when the seek to the end fails, and ftell's own failure is also negative;
    // both cases end in the fatal system error below, using errno.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        *length = std::ftell(file);
    }
    if (*length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        const int error = errno;
        std::fclose(file);
        fatal_file_error(name, error);
    }
    // length is known to be non-negative here, so the unsigned cast only widens it. A file of
    // exactly `size` bytes passes.
    if (static_cast<unsigned long>(*length) < size) {
        std::fclose(file);
        fatal_file_fault(
            name, ("not a " + std::string(what) + " of " + counted(static_cast<long long>(size), "byte")).c_str());
    }
    return file;
}

void read_checked(const char* name, std::FILE* file, uint8_t* buffer, size_t size)
{
    errno = 0;
    // The file is closed before either check, so neither fatal path leaks it. A short count with
    // no stream error means the file shrank after open_file_of_size measured it.
    const size_t got = std::fread(buffer, 1, size, file);
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        fatal_file_error(name, error);
    }
    if (got != size) {
        fatal_file_fault(name, "it grew shorter while it was read");
    }
}

}   // namespace

void read_file_of_size(const char* name, uint8_t* buffer, size_t size, const char* what)
{
    long length = 0;
    std::FILE* file = open_file_of_size(name, size, what, &length);
    read_checked(name, file, buffer, size);
}

std::vector<uint8_t> read_whole_file_of_size(const char* name, size_t size, size_t limit, const char* what)
{
    long length = 0;
    std::FILE* file = open_file_of_size(name, size, what, &length);
    // The file is closed before the fatal call, which names its measured size, for example "900
    // bytes, too large for a ...".
    if (static_cast<unsigned long>(length) > limit) {
        std::fclose(file);
        fatal_file_fault(name, (counted(length, "byte") + ", too large for a " + what).c_str());
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    read_checked(name, file, bytes.data(), bytes.size());
    return bytes;
}

namespace {

struct UnsavedFile {
    std::string name;
    int error;
    bool directory_refused;
};
// One entry per exact name, holding the most recent failed save of it; a later successful save
// removes the entry.
std::vector<UnsavedFile> unsaved_files;
// Files that are not saved over this run: damaged ones held by keep_file_aside.
std::vector<std::string> held_files;

// Names are compared with dos_same_name, not byte for byte, so two spellings that the platform
// treats as the same file both count as held.
bool is_held(const char* name)
{
    for (const std::string& held : held_files) {
        if (dos_same_name(held.c_str(), name)) {
            return true;
        }
    }
    return false;
}

// The name of a file as it is on disk (as given when there is none).
std::string name_on_disk(const char* name)
{
    char path[1024];
    return dos_resolve(name, path, sizeof path) ? std::string(path) : std::string(name);
}

// Why a save would refuse the file, as the lines give it: the system's text, after the
// directory's path when it was the directory that refused.
std::string refusal_reason(const char* name, int error, bool directory_refused)
{
    char directory[1024];
    // The directory's path is prefixed only when the directory refused and its path can be found;
    // otherwise only the system text is given.
    if (directory_refused && dos_directory_of(name, directory, sizeof directory)) {
        return std::string(directory) + ": " + dos_error_text(error);
    }
    return dos_error_text(error);
}

}   // namespace

bool keep_file_aside(const char* name, const char* fault, const char* rewrite, const char* lost_when_held)
{
    // A copy is kept aside only for a file whose replacement can follow: one that the save
    // would refuse is held as it is, as one that cannot be kept aside is.
    bool directory_refused = false;
    // First it asks whether a later save could replace the file; only if so does it try to keep a
    // copy aside. Either refusal leads to holding the file.
    int error = dos_replace_refusal(name, &directory_refused);
    const char* refused = "replaced";
    const std::string shown = name_on_disk(name);
    if (error == 0) {
        char kept_as[256];
        error = dos_keep_aside(name, kept_as, sizeof kept_as, &directory_refused);
        if (error == 0) {
            std::fprintf(stderr, "%s: %s%s; kept aside as %s\n", shown.c_str(), fault, rewrite, kept_as);
            return true;
        }
        // Changes the reported wording when the replace check passed but the copy itself failed.
        refused = "kept aside";
    }
    std::fprintf(stderr, "%s: %s; it cannot be %s (%s), so it is held: nothing is saved over it%s\n", shown.c_str(),
                 fault, refused, refusal_reason(name, error, directory_refused).c_str(), lost_when_held);
    // The name is added once, so held_files never grows with duplicates of the same file.
    if (!is_held(name)) {
        held_files.emplace_back(name);
    }
    // Recorded so that the exit report names the held file among those not saved.
    note_save_result(name, error, directory_refused);
    return false;
}

bool tell_if_no_save_can_replace(const char* name)
{
    bool directory_refused = false;
    const int error = dos_replace_refusal(name, &directory_refused);
    if (error != 0) {
        std::fprintf(stderr, "%s: it cannot be replaced (%s), so nothing will be saved over it\n",
                     name_on_disk(name).c_str(), refusal_reason(name, error, directory_refused).c_str());
    }
    return error != 0;
}

bool another_copy_runs_here() { return dos_game_directory_marked_by_another() == 1; }

void tell_of_a_save_beside_another_copy(const char* name)
{
    std::fprintf(stderr,
                 "%s: saved while another copy of the game is running here; whichever copy saves it last replaces "
                 "what the other saved\n",
                 name_on_disk(name).c_str());
}

void report_failed_save(const char* name, int error, bool directory_refused, const char* consequence)
{
    const std::string shown = name_on_disk(name);
    char directory[1024];
    if (directory_refused && dos_directory_of(name, directory, sizeof directory)) {
        std::fprintf(stderr, "%s: %s; %s as %s\n", directory, dos_error_text(error), consequence, shown.c_str());
    } else {
        std::fprintf(stderr, "%s: %s; %s\n", shown.c_str(), dos_error_text(error), consequence);
    }
}

int save_player_file(const char* name, const uint8_t* bytes, size_t size)
{
    // A held file is never written, and its outcome is not noted again; keep_file_aside already
    // recorded it.
    if (is_held(name)) {
        return EACCES;
    }
    // Asked before writing, so the notice reflects whether another copy was running when this save
    // began.
    const bool shared = another_copy_runs_here();
    bool directory_refused = false;
    const int error = dos_replace_file(name, bytes, size, &directory_refused);
    note_save_result(name, error, directory_refused);
    if (error == 0 && shared) {
        tell_of_a_save_beside_another_copy(name);
    }
    return error;
}

void note_save_result(const char* name, int error, bool directory_refused)
{
    for (size_t i = 0; i < unsaved_files.size(); ++i) {
        // This is an exact string match, unlike is_held, so differently spelled names of one file
        // keep separate entries.
        if (unsaved_files[i].name == name) {
            if (error == 0) {
                // A success forgets any earlier failure of this name; a new failure replaces the
                // old cause.
                unsaved_files.erase(unsaved_files.begin() + static_cast<long>(i));
            } else {
                unsaved_files[i] = {name, error, directory_refused};
            }
            return;
        }
    }
    if (error != 0) {
        unsaved_files.push_back({name, error, directory_refused});
    }
}

void report_unsaved_files()
{
    // Entries are grouped by refusing directory and cause. For example, config.dat and scores.dat
    // refused by directory D with the same error, plus x.dat refused itself, give "D: <cause>; not
    // saved: config.dat, scores.dat" and then "x.dat: <cause>; not saved".
    std::vector<bool> told(unsaved_files.size(), false);
    for (size_t i = 0; i < unsaved_files.size(); ++i) {
        if (told[i]) {
            continue;
        }
        const UnsavedFile& first = unsaved_files[i];
        std::string line;
        char directory[1024];
        // When dos_directory_of cannot give the directory, a directory refusal falls back to the
        // per-file line.
        if (first.directory_refused && dos_directory_of(first.name.c_str(), directory, sizeof directory)) {
            line = std::string(directory) + ": " + dos_error_text(first.error) + "; not saved: ";
            // The loop starts at i, so the first entry is included and takes no leading comma.
            // Only entries from i onward can join a group, since earlier ones were already told.
            for (size_t j = i; j < unsaved_files.size(); ++j) {
                char other[1024];
                const UnsavedFile& u = unsaved_files[j];
                if (!told[j] && u.directory_refused && u.error == first.error &&
                    dos_directory_of(u.name.c_str(), other, sizeof other) && std::strcmp(other, directory) == 0) {
                    line += (j == i ? "" : ", ") + name_on_disk(u.name.c_str());
                    told[j] = true;
                }
            }
        } else {
            line = name_on_disk(first.name.c_str()) + ": " + dos_error_text(first.error) + "; not saved";
            told[i] = true;
        }
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void reset_unsaved_files()
{
    // held_files is cleared too, so names held in an earlier run are not refused by later saves.
    unsaved_files.clear();
    held_files.clear();
}
