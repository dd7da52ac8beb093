#pragma once
#include <sys/resource.h>

#include <csignal>
#include <cstdint>

namespace zarvik {

// A file-size limit on this process for one scope: no file can grow past `bytes`, the way a
// full disk stops a write (ENOSPC there, EFBIG here), and as it needs no root. The signal the
// system would kill the process with is ignored meanwhile, as the game ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

}  // namespace zarvik
