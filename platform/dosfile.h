// A DOS-like file layer over the game directory (the current directory).
//
// Names are matched without regard to letter case, path by path component; '\' separates
// directories like '/'. Names stay inside the game directory: absolute paths and ".."
// components are refused.
#pragma once

#include <cstdint>
#include <cstdio>

enum DosOpenMode {
    DOS_READ = 0,         // read; the file must exist
    DOS_READ_WRITE = 1,   // read and write; the file must exist (not created)
    DOS_CREATE = 2,       // create or truncate, write
    DOS_APPEND = 3,       // write at the end, created when missing
};

// Opens a regular file in binary mode, never waiting; nullptr on failure with errno set
// (ENOENT, EACCES, ...; EISDIR for a directory, DOS_NOT_A_FILE for anything else that is not a
// regular file, such as a named pipe or a device).
std::FILE* dos_open(const char* name, DosOpenMode mode);
// Text-mode line read: like fgets, with "\r\n" turned into "\n" and a ^Z ending the file.
char* dos_read_text_line(char* buffer, int size, std::FILE* file);

// The host path of an existing file (case-insensitive match), or of the name as given when
// none exists; false when the name is refused or too long.
bool dos_resolve(const char* name, char* out, int out_size);
bool dos_file_exists(const char* name);
// Whether two file names are the same name, as the file layer matches them: letter case aside.
bool dos_same_name(const char* a, const char* b);
// Size of an existing file, -1 when missing.
long dos_file_size(const char* name);
int dos_remove(const char* name);
// Renames a file over another (an existing target of any letter case is replaced); 0 done,
// -1 with errno set.
int dos_rename(const char* from, const char* to);
// Replaces a file's whole contents (the file matched without regard to case, or created): the
// bytes go to a new temporary file beside it that is this save's own (a file without a name
// until it is whole, where the file system allows; otherwise "NAME.<pid>.<n>.tmp", created
// exclusively and never through a link; which of the two a file system allows is found out
// once, before the first save there writes anything, so that every save writes the file once),
// every write is checked, the file is flushed to disk, renamed over the old one, and the
// directory is flushed. Saves of the same file by several processes at once never touch each
// other's temporary files: the file is always one whole version, the last renamed in. Temporary
// files that earlier saves left behind (killed, or the "NAME.tmp" of earlier versions) are
// removed afterwards when no running save holds them; a link of such a name is removed as a
// link. A new file takes the player's umask; the new contents of an existing file keep its
// permissions. What dos_replace_refusal refuses is never tried: a file that is not writable, a
// directory, anything else that is not a regular file, a directory that refuses the player. A
// write past the file-size limit fails with EFBIG. 0 when the new contents are in place (a
// directory that then cannot be flushed gets one line on the error output, and the save
// stands); otherwise the errno value of the failure, and the old file is left as it was.
// directory_refused, when given, tells whether the failure was the directory's (the temporary
// file could not be made or renamed) rather than the file's.
int dos_replace_file(const char* name, const uint8_t* bytes, size_t size, bool* directory_refused = nullptr);
// Whether dos_replace_file would refuse to replace the file, by the rule it applies before it
// writes anything: 0 when it would go ahead; otherwise the errno value it would fail with, the
// first of: EISDIR for a directory, DOS_NOT_A_FILE for anything else that is not a regular
// file; the directory's error when the player may not make and rename files in it (with
// directory_refused set); EACCES for a file the player may not write, as a DOS file with the
// read-only attribute.
int dos_replace_refusal(const char* name, bool* directory_refused = nullptr);
// Keeps a copy of a file aside, whole, under a name no file has yet: its stem with ".bad"
// ("scores.dat" gives "scores.bad"), or when that is taken the stem with a number 2 to 999
// ("scores2.bad"). The copy is a second link to the file (or, where the file system has none,
// a copy of its bytes); the file stays under its own name until the caller replaces it. 0 when
// done, with the new name in kept_as; otherwise the errno value of the failure, and
// directory_refused (when given) tells whether the directory refused the new name.
int dos_keep_aside(const char* name, char* kept_as, int kept_as_size, bool* directory_refused = nullptr);
// Marks the game directory as one in which this process plays, for the rest of its life: a
// shared advisory lock on the directory itself, so no file is made and a read-only install
// will do. The system drops it when the process ends, however it ends (a copy that crashed
// leaves nothing behind), and programs this one starts do not inherit it. 1 when another
// running process has marked the directory too, 0 when none has, -1 when the directory cannot
// be opened or locked (errno set). Called again, it keeps the mark and asks anew.
int dos_mark_game_directory();
// Whether another running process marks the game directory too, asked anew through this
// process's mark: 1 when one does; 0 when none does, or when this process has not marked the
// directory; -1 when it cannot be asked (errno set).
int dos_game_directory_marked_by_another();
// The absolute host path of the directory a name lies in (the game directory for a plain
// name, and for "." the game directory itself); false when the name is refused or the path
// does not fit.
bool dos_directory_of(const char* name, char* out, int out_size);

struct DosFindData {
    char name[13];   // 8.3, upper case
    uint32_t size;
    // internal
    char pattern[64];
    int next_index;
};
// Find-first / find-next over a pattern such as "*.MOD" or "COMBAT.*" in the game
// directory: 0 when a file was found, -1 when there is none (more). Names that do not fit
// 8.3 are skipped. Files are visited in name order.
int dos_find_first(const char* pattern, DosFindData* data);
int dos_find_next(DosFindData* data);

// Forgets what saves found out about the file systems they saved in (tests that change what
// the system allows).
void reset_dos_file_layer();

// The error a name that is there but is no regular file gets (a named pipe, a device, a
// socket): no errno value says that, so the file layer has its own.
constexpr int DOS_NOT_A_FILE = 0x1000;

// The system's text for an errno value ("No such file or directory", ...), or the file
// layer's own for DOS_NOT_A_FILE.
const char* dos_error_text(int error);
