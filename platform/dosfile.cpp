#include "platform/dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wav_writer.h"

namespace {

constexpr size_t MAX_PATH_CHARS = 1024;

// A write past the process's file-size limit fails with EFBIG instead of ending the program,
// so that the save's own failure path answers it.
void ignore_file_size_signal()
{
    static const bool ignored = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// Splits a DOS or Unix relative name into components; false for names that would leave
// the game directory (absolute paths, drive letters, "..") or are empty.
bool split_components(const char* name, std::vector<std::string>& parts)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) >= MAX_PATH_CHARS) {
        return false;
    }
    if (name[0] == '/' || name[0] == '\\' || (name[0] != '\0' && name[1] == ':')) {
        return false;
    }
    std::string current;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (current == "..") {
                return false;
            }
            if (!current.empty() && current != ".") {
                parts.push_back(current);
            }
            current.clear();
            if (*p == '\0') {
                break;
            }
        } else {
            current.push_back(*p);
        }
    }
    return !parts.empty();
}

// The entry of dir whose name matches part without regard to case; exact matches first.
std::string match_in_directory(const std::string& dir, const std::string& part)
{
    std::string exact = dir.empty() ? part : dir + "/" + part;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) {
        return part;
    }
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) {
        return part;
    }
    std::string found = part;
    std::vector<std::string> candidates;
    while (dirent* entry = ::readdir(d)) {
        if (dos_same_name(part.c_str(), entry->d_name)) {
            candidates.emplace_back(entry->d_name);
        }
    }
    ::closedir(d);
    if (!candidates.empty()) {
        std::sort(candidates.begin(), candidates.end());
        found = candidates.front();
    }
    return found;
}

bool resolve(const char* name, std::string& out)
{
    std::vector<std::string> parts;
    if (!split_components(name, parts)) {
        return false;
    }
    std::string path;
    for (const auto& part : parts) {
        std::string actual = match_in_directory(path, part);
        path = path.empty() ? actual : path + "/" + actual;
    }
    out = path;
    return true;
}

// DOS wildcard match of a whole name: '*' any run, '?' one character, case ignored.
bool wildcard_match(const char* pattern, const char* name)
{
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        for (const char* n = name;; ++n) {
            if (wildcard_match(pattern + 1, n)) {
                return true;
            }
            if (*n == '\0') {
                return false;
            }
        }
    }
    if (*name == '\0') {
        return false;
    }
    if (*pattern == '?' ||
        std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
        return wildcard_match(pattern + 1, name + 1);
    }
    return false;
}

bool is_83_name(const char* name)
{
    const char* dot = std::strchr(name, '.');
    size_t base = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
    size_t ext = dot ? std::strlen(dot + 1) : 0;
    if (base == 0 || base > 8 || ext > 3 || (dot && std::strchr(dot + 1, '.'))) {
        return false;
    }
    for (const char* p = name; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c >= 127 || std::strchr("\"*+,/:;<=>?[\\]|", c)) {
            return false;
        }
    }
    return true;
}

bool matches_dos_pattern(const char* pattern, const char* name)
{
    if (wildcard_match(pattern, name)) {
        return true;
    }
    // "NAME.*" and "*.*" also match names without an extension, as DOS does.
    size_t plen = std::strlen(pattern);
    if (std::strchr(name, '.') == nullptr && plen >= 2 && std::strcmp(pattern + plen - 2, ".*") == 0) {
        std::string trimmed(pattern, plen - 2);
        return wildcard_match(trimmed.c_str(), name);
    }
    return false;
}

int find_from(DosFindData* data)
{
    DIR* d = ::opendir(".");
    if (d == nullptr) {
        return -1;
    }
    std::vector<std::pair<std::string, uint32_t>> found;
    while (dirent* entry = ::readdir(d)) {
        if (!is_83_name(entry->d_name) || !matches_dos_pattern(data->pattern, entry->d_name)) {
            continue;
        }
        struct stat st;
        if (::stat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode)) {
            continue;
        }
        std::string upper(entry->d_name);
        for (auto& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        found.emplace_back(upper, static_cast<uint32_t>(std::min<off_t>(st.st_size, UINT32_MAX)));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end());
    // Two files differing only in case show once.
    found.erase(
        std::unique(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        found.end());
    if (data->next_index < 0 || static_cast<size_t>(data->next_index) >= found.size()) {
        return -1;
    }
    const auto& entry = found[static_cast<size_t>(data->next_index)];
    std::snprintf(data->name, sizeof data->name, "%s", entry.first.c_str());
    data->size = entry.second;
    ++data->next_index;
    return 0;
}

}   // namespace

std::FILE* dos_open(const char* name, DosOpenMode mode)
{
    std::string path;
    if (!resolve(name, path)) {
        errno = ENOENT;
        return nullptr;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : DOS_NOT_A_FILE;
            return nullptr;
        }
        // A file without its owner's write bit is read-only, as a DOS file with the
        // read-only attribute is: it cannot be opened for writing, even by root.
        if (mode != DOS_READ && (st.st_mode & S_IWUSR) == 0) {
            errno = EACCES;
            return nullptr;
        }
    }
    if (mode != DOS_READ) {
        ignore_file_size_signal();
    }
    const char* fmode = "rb";
    int flags = O_RDONLY;
    switch (mode) {
    case DOS_READ:
        fmode = "rb";
        flags = O_RDONLY;
        break;
    case DOS_READ_WRITE:
        fmode = "r+b";
        flags = O_RDWR;
        break;
    case DOS_CREATE:
        fmode = "wb";
        flags = O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case DOS_APPEND:
        fmode = "ab";
        flags = O_WRONLY | O_CREAT | O_APPEND;
        break;
    }
    // Only regular files are game files. The open never waits (a named pipe without a writer
    // would block it for good), and what it opened is checked again: the name may have been
    // replaced since it was looked at.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : DOS_NOT_A_FILE;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, fmode);
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

char* dos_read_text_line(char* buffer, int size, std::FILE* file)
{
    if (buffer == nullptr || size <= 0 || file == nullptr) {
        return nullptr;
    }
    int n = 0;
    while (n < size - 1) {
        int c = std::fgetc(file);
        if (c == 0x1A) {
            // ^Z ends a text file: later reads find the end too.
            std::fseek(file, 0, SEEK_END);
            break;
        }
        if (c == EOF) {
            break;
        }
        if (c == '\r') {
            int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    if (n == 0) {
        return nullptr;
    }
    buffer[n] = '\0';
    return buffer;
}

bool dos_resolve(const char* name, char* out, int out_size)
{
    std::string path;
    if (!resolve(name, path) || out_size <= 0 || path.size() >= static_cast<size_t>(out_size)) {
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool dos_file_exists(const char* name) { return dos_file_size(name) >= 0; }

bool dos_same_name(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
        if (*a == '\0') {
            return true;
        }
    }
}

long dos_file_size(const char* name)
{
    std::string path;
    struct stat st;
    if (!resolve(name, path) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return -1;
    }
    return static_cast<long>(st.st_size);
}

int dos_remove(const char* name)
{
    std::string path;
    if (!resolve(name, path)) {
        errno = ENOENT;
        return -1;
    }
    return std::remove(path.c_str());
}

int dos_rename(const char* from, const char* to)
{
    std::string from_path, to_path;
    if (!resolve(from, from_path) || !resolve(to, to_path)) {
        errno = ENOENT;
        return -1;
    }
    return std::rename(from_path.c_str(), to_path.c_str());
}

namespace {

std::string directory_part(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Writes all bytes to an open file and flushes them to the disk; 0 or the errno value.
int write_all_and_flush(int fd, const uint8_t* bytes, size_t size)
{
    ignore_file_size_signal();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno != EINTR) {
            return errno;
        }
        if (n > 0) {
            done += static_cast<size_t>(n);
        }
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// Creates a new file of the name for writing, never through a link and never over a file
// that is there; the mode as the player's umask lets it.
int create_exclusively(const std::string& path, mode_t mode)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

// Whether an error of making, renaming or flushing a name in a directory is the directory's
// refusal (its permissions, a read-only file system) rather than something in the name's way.
bool refused_by_directory(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Flushes a directory's entries (a rename or a new link in it) to the disk. File systems that
// cannot flush a directory say so with EINVAL; that is no failure of the save.
int flush_directory(const std::string& directory)
{
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP ? errno : 0;
    ::close(fd);
    return error;
}

// The absolute host path of a directory given relative to the game directory ("" for it, or
// a path ending in '/'); false when the current directory cannot be told.
bool absolute_directory(const std::string& directory, std::string& out)
{
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr) {
        return false;
    }
    out = directory.empty() ? std::string(cwd) : std::string(cwd) + "/" + directory.substr(0, directory.size() - 1);
    return true;
}

// Flushes the directory after a file of it was put in place. A directory whose entries cannot
// be flushed only means that a power cut could still undo the change: the file is saved, and
// one line says that its directory was not flushed.
void flush_directory_or_warn(const std::string& directory, const std::string& file)
{
    const int error = flush_directory(directory);
    if (error == 0) {
        return;
    }
    std::string shown;
    if (!absolute_directory(directory, shown)) {
        shown = directory.empty() ? "." : directory.substr(0, directory.size() - 1);
    }
    std::fprintf(stderr, "%s: %s; %s is saved, but the directory could not be flushed to the disk\n", shown.c_str(),
                 dos_error_text(error), file.c_str());
}

// Copies a file's bytes into a new file of another name (never over one that is there), with
// the file's permissions as far as the umask lets them.
int copy_file_exclusively(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return errno;
    }
    struct stat st;
    const mode_t mode = ::fstat(in, &st) == 0 ? (st.st_mode & 0777) : 0600;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = errno;
        }
        if (n <= 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(in);
    if (error != 0) {
        return error;
    }
    const int fd = create_exclusively(to, mode);
    if (fd < 0) {
        return errno;
    }
    error = write_all_and_flush(fd, bytes.data(), bytes.size());
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(to.c_str());
    }
    return error;
}

// A save's temporary file. Each save has its own: where the file system allows, a file without
// a name until its bytes are whole on the disk (then linked in under a name of its own just
// before its rename); otherwise a file under a name no other save uses, "NAME.<pid>.<n>.tmp".
// The save holds a lock on it from the start to the rename (where the file system has locks),
// so that a leftover of a killed save can be told from the file of a save that is still under
// way.
struct TemporaryFile {
    int fd = -1;
    std::string path;   // empty while the file has no name
};

// A name for a temporary file of `path` that no other save is using: the process id, and a
// number no earlier name of this process had, mixed with the clock so that a process of the
// same id after this one takes other names too.
std::string unique_temporary_name(const std::string& path)
{
    static uint64_t counter = 0;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uint64_t mixed = (static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec)) ^
                           (++counter * 0x9E3779B97F4A7C15u);
    char tail[64];
    std::snprintf(tail, sizeof tail, ".%ld.%016llx.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(mixed));
    return path + tail;
}

// Whether a save with an unnamed temporary file failed because the file system or the kernel
// has no such files, or the file could not be named.
bool no_unnamed_files(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// Takes the save's lock on its temporary file, which tells the cleanup of leftovers that the
// file is a save's under way. A wait that a signal breaks off is taken up again. A file system
// that refuses the lock (one without locks, as some network file systems are) refuses it to
// the cleanup too, and the cleanup removes only a file that it holds locked itself: so the
// save goes ahead without the lock rather than fail wherever locks are missing. Whatever
// becomes of its temporary file, the file it replaces is only ever renamed over whole.
void lock_temporary(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

// Opens the save's temporary file in the directory, locked; 0 or the errno value.
int open_temporary(const std::string& directory, const std::string& path, mode_t mode, bool unnamed,
                   TemporaryFile& temporary)
{
    if (unnamed) {
        temporary.fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (temporary.fd < 0) {
            return errno;
        }
    } else {
        for (int attempt = 0; temporary.fd < 0; ++attempt) {
            temporary.path = unique_temporary_name(path);
            temporary.fd = create_exclusively(temporary.path, mode);
            if (temporary.fd < 0 && (errno != EEXIST || attempt == 99)) {
                const int error = errno;
                temporary.path.clear();
                return error;
            }
        }
    }
    lock_temporary(temporary.fd);
    return 0;
}

// Gives an unnamed temporary file a name of its own beside the file it replaces; 0 or the
// errno value (ENOENT when this system cannot name it: no /proc and no right to link an open
// file by its descriptor).
int name_temporary(const std::string& path, TemporaryFile& temporary)
{
    char proc_path[64];
    std::snprintf(proc_path, sizeof proc_path, "/proc/self/fd/%d", temporary.fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = unique_temporary_name(path);
        int done = ::linkat(AT_FDCWD, proc_path, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (done != 0 && errno == ENOENT) {
            done = ::linkat(temporary.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        }
        if (done == 0) {
            temporary.path = name;
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

// What this process found out about temporary files without a name, for each file system
// (device) it saved in: whether a save there can make one and name it.
struct UnnamedFiles {
    dev_t device;
    bool usable;
};
std::vector<UnnamedFiles> unnamed_files_known;

// Whether a save in the directory can make its temporary file without a name and name it once
// the bytes are whole. Found out once for each file system, before a save writes anything: an
// empty file is made there without a name and named (then removed). Where the file system
// or the system has no such files or no means to name one, every save takes a named temporary
// file from the start and writes the file once. A failure that says nothing of that (the
// directory refuses the player, the disk is full) is not remembered: the save meets it.
bool unnamed_files_usable(const std::string& directory, const std::string& path)
{
    struct stat st;
    if (::stat(directory.empty() ? "." : directory.c_str(), &st) != 0) {
        return false;   // the save fails on its own, with the directory's error
    }
    for (const UnnamedFiles& known : unnamed_files_known) {
        if (known.device == st.st_dev) {
            return known.usable;
        }
    }
    TemporaryFile probe;
    probe.fd = ::open(directory.empty() ? "." : directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int error = probe.fd < 0 ? errno : name_temporary(path, probe);
    if (!probe.path.empty()) {
        ::unlink(probe.path.c_str());
    }
    if (probe.fd >= 0) {
        ::close(probe.fd);
    }
    if (error == 0 || no_unnamed_files(error)) {
        unnamed_files_known.push_back(UnnamedFiles{st.st_dev, error == 0});
        return error == 0;
    }
    return true;
}

// Writes the bytes into a new temporary file and renames it over `path`; 0 or the errno value,
// and the old file as it was. `refused` tells whether the directory refused.
int write_and_rename(const std::string& directory, const std::string& path, mode_t mode, bool existing,
                     const uint8_t* bytes, size_t size, bool unnamed, bool* refused)
{
    TemporaryFile temporary;
    int error = open_temporary(directory, path, mode, unnamed, temporary);
    if (error != 0) {
        *refused = refused_by_directory(error);
        return error;
    }
    if (existing) {
        ::fchmod(temporary.fd, mode);   // the new contents keep the file's permissions
    }
    error = write_all_and_flush(temporary.fd, bytes, size);
    if (error == 0 && temporary.path.empty()) {
        error = name_temporary(path, temporary);
        *refused = refused_by_directory(error);
    }
    if (error == 0 && ::rename(temporary.path.c_str(), path.c_str()) != 0) {
        error = errno;
        *refused = refused_by_directory(error);
    }
    if (error != 0 && !temporary.path.empty()) {
        ::unlink(temporary.path.c_str());
    }
    ::close(temporary.fd);   // the lock goes with it, once the file is renamed or removed
    return error;
}

// Whether a process of that id is running (one of another user's counts too).
bool process_is_running(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// The id of the process whose save named a temporary file `NAME.<pid>.<n>.tmp` (`tail` is
// what follows "NAME."), 0 for the plain "NAME.tmp" of earlier versions, -1 for no temporary
// file of a save.
long temporary_file_owner(const std::string& tail)
{
    if (tail == "tmp") {
        return 0;
    }
    const size_t dot = tail.find('.');
    if (tail.size() < 5 || tail.compare(tail.size() - 4, 4, ".tmp") != 0 || dot == 0 || dot == std::string::npos) {
        return -1;
    }
    const std::string pid = tail.substr(0, dot);
    const std::string number = tail.substr(dot + 1, tail.size() - 4 - dot - 1);
    if (number.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos ||
        number.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return -1;
    }
    return std::stol(pid);
}

// Removes the temporary files of earlier saves of `file` that no save is using any more: a
// link (no save makes one) as a link, and a file whose process is gone and on which no save
// holds its lock. A directory or anything else of such a name is left alone.
void remove_leftover_temporaries(const std::string& directory, const std::string& file)
{
    DIR* d = ::opendir(directory.empty() ? "." : directory.c_str());
    if (d == nullptr) {
        return;
    }
    std::vector<std::string> leftovers;
    const std::string prefix = file + ".";
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        const long owner = temporary_file_owner(name.substr(prefix.size()));
        if (owner >= 0 && (owner == ::getpid() || !process_is_running(owner))) {
            leftovers.push_back(directory + name);
        }
    }
    ::closedir(d);
    for (const std::string& leftover : leftovers) {
        struct stat st;
        if (::lstat(leftover.c_str(), &st) != 0) {
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            ::unlink(leftover.c_str());
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            continue;
        }
        int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            fd = ::open(leftover.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        }
        if (fd < 0) {
            continue;
        }
        struct stat held, named;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(leftover.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev) {
            ::unlink(leftover.c_str());
        }
        ::close(fd);
    }
}

// What refuses a save of the file at `path` before anything is written, by the one rule of
// what a save may replace: only a regular file (a directory gives EISDIR, anything else
// DOS_NOT_A_FILE), in a directory in which the player may make and rename files (otherwise
// the directory's error, and `refused` set), that the player may write (a read-only file, as
// dos_open treats it, gives EACCES). 0 when nothing does; `st` and `existing` then describe
// the file.
int replacement_refusal(const std::string& path, struct stat& st, bool& existing, bool* refused)
{
    existing = ::stat(path.c_str(), &st) == 0;
    if (existing && !S_ISREG(st.st_mode)) {
        return S_ISDIR(st.st_mode) ? EISDIR : DOS_NOT_A_FILE;
    }
    const std::string directory = directory_part(path);
    if (::faccessat(AT_FDCWD, directory.empty() ? "." : directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int error = errno;
        *refused = refused_by_directory(error);
        return error;
    }
    if (existing && ((st.st_mode & S_IWUSR) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)) {
        return EACCES;
    }
    return 0;
}

}   // namespace

int dos_replace_refusal(const char* name, bool* directory_refused)
{
    bool in_directory = false;
    if (directory_refused == nullptr) {
        directory_refused = &in_directory;
    }
    *directory_refused = false;
    std::string path;
    struct stat st;
    bool existing = false;
    return resolve(name, path) ? replacement_refusal(path, st, existing, directory_refused) : ENOENT;
}

int dos_replace_file(const char* name, const uint8_t* bytes, size_t size, bool* directory_refused)
{
    bool in_directory = false;
    if (directory_refused == nullptr) {
        directory_refused = &in_directory;
    }
    *directory_refused = false;
    std::string path;
    if (!resolve(name, path)) {
        return ENOENT;
    }
    struct stat st;
    bool existing = false;
    if (const int refusal = replacement_refusal(path, st, existing, directory_refused); refusal != 0) {
        return refusal;
    }
    // A new file takes the player's umask, as any program's new files do; an existing one keeps
    // its permissions.
    const mode_t mode = existing ? (st.st_mode & 0777) : 0666;
    const std::string directory = directory_part(path);
    const bool unnamed = unnamed_files_usable(directory, path);
    int error = write_and_rename(directory, path, mode, existing, bytes, size, unnamed, directory_refused);
    if (unnamed && no_unnamed_files(error)) {
        // The file without a name failed after all (it could not be made, named or renamed in):
        // the save is made again with a named one.
        *directory_refused = false;
        error = write_and_rename(directory, path, mode, existing, bytes, size, false, directory_refused);
    }
    if (error != 0) {
        return error;
    }
    flush_directory_or_warn(directory, path.substr(directory.size()));
    remove_leftover_temporaries(directory, path.substr(directory.size()));
    return 0;
}

int dos_keep_aside(const char* name, char* kept_as, int kept_as_size, bool* directory_refused)
{
    bool in_directory = false;
    if (directory_refused == nullptr) {
        directory_refused = &in_directory;
    }
    *directory_refused = false;
    std::string path;
    if (!resolve(name, path) || kept_as == nullptr || kept_as_size <= 0) {
        return ENOENT;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        return errno;
    }
    const std::string directory = directory_part(path);
    std::string stem = path.substr(directory.size());
    stem = stem.substr(0, std::min<size_t>(stem.find('.'), 8));
    for (int n = 1; n <= 999; ++n) {
        const std::string number = n == 1 ? "" : std::to_string(n);
        const std::string candidate = stem.substr(0, 8 - number.size()) + number + ".bad";
        const std::string candidate_path = directory + candidate;
        if (dos_file_exists(candidate_path.c_str()) || candidate_path.size() >= static_cast<size_t>(kept_as_size)) {
            continue;
        }
        // A hard link is a second name for the same bytes and never replaces a file that
        // appeared meanwhile; the file keeps its own name until its replacement is renamed
        // over it, so the name is never empty. Where the file system has no hard links, the
        // bytes are copied into a new file of that name.
        int error = 0;
        if (::link(path.c_str(), candidate_path.c_str()) == 0) {
            flush_directory_or_warn(directory, candidate);
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK) {
            error = copy_file_exclusively(path, candidate_path);
            if (error == EEXIST) {
                continue;
            }
        } else {
            error = errno;
        }
        if (error == 0) {
            std::memcpy(kept_as, candidate_path.c_str(), candidate_path.size() + 1);
        }
        *directory_refused = refused_by_directory(error);
        return error;
    }
    return EEXIST;
}

namespace {

// The open directory that holds this process's mark on the game directory; -1 before it is made.
int game_directory_mark = -1;

}   // namespace

int dos_mark_game_directory()
{
    // An open file description's lock, not a process's: it stays while the descriptor is open,
    // whatever other descriptors of the directory the process opens and closes, and goes with
    // the process. Each copy sets its own shared lock first and only then asks for a lock in
    // the way of an exclusive one, so of two copies that start together the later to ask sees
    // the other.
    if (game_directory_mark < 0) {
        game_directory_mark = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (game_directory_mark < 0) {
            return -1;
        }
        struct flock shared {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        if (::fcntl(game_directory_mark, F_OFD_SETLK, &shared) != 0) {
            const int error = errno;
            ::close(game_directory_mark);
            game_directory_mark = -1;
            errno = error;
            return -1;
        }
    }
    return dos_game_directory_marked_by_another();
}

int dos_game_directory_marked_by_another()
{
    if (game_directory_mark < 0) {
        return 0;
    }
    struct flock other {};
    other.l_type = F_WRLCK;
    other.l_whence = SEEK_SET;
    if (::fcntl(game_directory_mark, F_OFD_GETLK, &other) != 0) {
        return -1;
    }
    return other.l_type != F_UNLCK ? 1 : 0;
}

bool dos_directory_of(const char* name, char* out, int out_size)
{
    std::string path, full;
    const bool game_directory = name != nullptr && std::strcmp(name, ".") == 0;
    if (!(game_directory || resolve(name, path)) || out == nullptr || out_size <= 0 ||
        !absolute_directory(directory_part(path), full) || full.size() >= static_cast<size_t>(out_size)) {
        return false;
    }
    std::memcpy(out, full.c_str(), full.size() + 1);
    return true;
}

int dos_find_first(const char* pattern, DosFindData* data)
{
    if (pattern == nullptr || data == nullptr || std::strlen(pattern) >= sizeof data->pattern ||
        std::strpbrk(pattern, "/\\:") != nullptr) {
        return -1;
    }
    std::memset(data, 0, sizeof *data);
    std::snprintf(data->pattern, sizeof data->pattern, "%s", pattern);
    data->next_index = 0;
    return find_from(data);
}

int dos_find_next(DosFindData* data)
{
    if (data == nullptr || data->pattern[0] == '\0') {
        return -1;
    }
    return find_from(data);
}

const char* dos_error_text(int error) { return error == DOS_NOT_A_FILE ? "not a regular file" : std::strerror(error); }

void reset_dos_file_layer() { unnamed_files_known.clear(); }
