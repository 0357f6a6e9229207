// Lowers the largest file this process may write, so that writes fail for real (even for root,
// which no permission stops), with EFBIG. Windows sets no such limit: there is none of this.
#pragma once

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>

namespace test_support {

// The platform must have set aside the signal that such a write raises: if it has not, the
// limit is not lowered, since the signal would end the test run.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction action {};
        sigaction(SIGXFSZ, nullptr, &action);
        ignored_ = action.sa_handler == SIG_IGN;
        getrlimit(RLIMIT_FSIZE, &old_);
        if (!ignored_) return;
        rlimit lower = old_;
        lower.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lower);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool SignalIgnored() const { return ignored_; }

  private:
    rlimit old_{};
    bool ignored_ = false;
};

}  // namespace test_support
#endif
