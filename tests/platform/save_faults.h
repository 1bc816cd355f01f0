// Saves that fail as on a full disk, for tests of what the game does then, and the temporary
// files that saves leave.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

// The temporary files of saves of a file name ("NAME.tmp", "NAME.<pid>.<n>.tmp") that are in
// the directory.
inline std::vector<std::string> temporary_files_of(const std::string& name, const std::string& directory = ".")
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > name.size() + 4 && file.compare(0, name.size() + 1, name + ".") == 0 &&
            file.compare(file.size() - 4, 4, ".tmp") == 0) {
            found.push_back(file);
        }
    }
    return found;
}

// While it lives, every save of this process larger than `room` bytes fails: the file-size
// limit (its soft value, so that it can be raised again) is `room`, and a save's write past
// it fails with EFBIG, as on a full disk. The file being saved stays as it was. (Any file the
// process writes meanwhile is held to the limit too, so a test that captures the error output
// leaves room for it.)
class SavesFail {
public:
    explicit SavesFail(rlim_t room = 1)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SavesFail() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    SavesFail(const SavesFail&) = delete;
    SavesFail& operator=(const SavesFail&) = delete;

private:
    rlimit before_{};
};
