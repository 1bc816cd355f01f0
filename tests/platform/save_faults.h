// Saves that fail as on a full disk, for tests of what the game does then.
#pragma once

#include <sys/resource.h>

// While it lives, every save of this process fails: the file-size limit (its soft value, so
// that it can be raised again) is one byte, and each save's write past it fails with EFBIG.
// The file being saved stays as it was.
class SavesFail {
public:
    SavesFail()
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit small = before_;
        small.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SavesFail() { ::setrlimit(RLIMIT_FSIZE, &before_); }
    SavesFail(const SavesFail&) = delete;
    SavesFail& operator=(const SavesFail&) = delete;

private:
    rlimit before_{};
};
