// Saves that fail as on a full disk or find every name for a kept-aside copy taken, for tests
// of what the game does then, and the temporary files that saves leave.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <fstream>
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

// Takes every name under which a copy of a file of this stem could be kept aside ("STEM.bad",
// then the stem, cut to fit eight characters, with a number 2 to 999), each with a byte, so
// that no copy can be kept.
inline void take_every_kept_aside_name(const std::string& stem)
{
    std::ofstream(stem + ".bad", std::ios::binary) << '\1';
    for (int n = 2; n <= 999; ++n) {
        const std::string number = std::to_string(n);
        std::ofstream(stem.substr(0, 8 - number.size()) + number + ".bad", std::ios::binary) << '\1';
    }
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
