#include "platform/dosfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/wav_writer.h"

namespace {

constexpr size_t MAX_PATH_CHARS = 1024;

bool equal_ignoring_case(const std::string& a, const char* b)
{
    size_t n = a.size();
    if (std::strlen(b) != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb)) {
            return false;
        }
    }
    return true;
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
        if (equal_ignoring_case(part, entry->d_name)) {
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

int dos_replace_file(const char* name, const uint8_t* bytes, size_t size)
{
    std::string path;
    if (!resolve(name, path)) {
        return ENOENT;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        // Only a regular file the player may write is replaced: a read-only file (as dos_open
        // treats it), a directory or anything else of that name stays as it is.
        if (!S_ISREG(st.st_mode)) {
            return S_ISDIR(st.st_mode) ? EISDIR : DOS_NOT_A_FILE;
        }
        if ((st.st_mode & S_IWUSR) == 0) {
            return EACCES;
        }
    }
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    for (size_t done = 0; done < size && error == 0;) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno != EINTR) {
            error = errno;
        } else if (n > 0) {
            done += static_cast<size_t>(n);
        }
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

int dos_keep_aside(const char* name, char* kept_as, int kept_as_size)
{
    std::string path;
    if (!resolve(name, path) || kept_as == nullptr || kept_as_size <= 0) {
        return ENOENT;
    }
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string stem = path.substr(directory.size());
    stem = stem.substr(0, std::min<size_t>(stem.find('.'), 8));
    for (int n = 1; n <= 999; ++n) {
        const std::string number = n == 1 ? "" : std::to_string(n);
        const std::string candidate = stem.substr(0, 8 - number.size()) + number + ".bad";
        const std::string candidate_path = directory + candidate;
        if (dos_file_exists(candidate_path.c_str()) || candidate_path.size() >= static_cast<size_t>(kept_as_size)) {
            continue;
        }
        // A hard link never replaces a file that appeared meanwhile; where the file system has
        // none, the rename follows the check above.
        int error = 0;
        if (::link(path.c_str(), candidate_path.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                error = errno;
                ::unlink(candidate_path.c_str());
            }
        } else if (errno == EEXIST) {
            continue;
        } else if (errno == EPERM || errno == EXDEV || errno == ENOTSUP) {
            error = std::rename(path.c_str(), candidate_path.c_str()) == 0 ? 0 : errno;
        } else {
            error = errno;
        }
        if (error == 0) {
            std::memcpy(kept_as, candidate_path.c_str(), candidate_path.size() + 1);
        }
        return error;
    }
    return EEXIST;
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
