#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#ifndef __EMSCRIPTEN__
#include <linux/capability.h>
#include <sys/syscall.h>
#endif

namespace zarvik {

// A file this process cannot open for reading, for one scope, as another user's file is to a
// player: its mode goes to 000, and where the process could read it all the same (root, whose
// capabilities override file modes: CI runs the tests as root) those two capabilities leave the
// thread's effective set for the scope; they are still permitted, so they come back after.
class OutOfReachFile {
public:
    explicit OutOfReachFile(std::filesystem::path path) : path_(std::move(path)) {
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) return;
        mode_ = st.st_mode & 07777;
        ::chmod(path_.c_str(), 0);
#ifndef __EMSCRIPTEN__
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
            dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            capsDropped_ = ::syscall(SYS_capset, &header_, dropped) == 0;
        }
#endif
        const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        holds_ = fd < 0;
        if (fd >= 0) ::close(fd);
    }
    ~OutOfReachFile() {
#ifndef __EMSCRIPTEN__
        if (capsDropped_) ::syscall(SYS_capset, &header_, saved_);
#endif
        ::chmod(path_.c_str(), mode_);
    }
    OutOfReachFile(const OutOfReachFile&) = delete;
    OutOfReachFile& operator=(const OutOfReachFile&) = delete;

    // The file really cannot be opened (false where file modes bind no one here: a test skips).
    bool holds() const {
        return holds_;
    }
    static constexpr const char* kWhyNot = "this process reads files whatever their mode, and cannot give that up here";
    // A shell command run so that it cannot read such a file either: as root, without the two
    // capabilities in its bounding set (its children cannot take them back).
    static std::string Without(const std::string& command) {
        return ::geteuid() == 0 ? "setpriv --bounding-set=-dac_override,-dac_read_search " + command : command;
    }

private:
    std::filesystem::path path_;
    mode_t mode_ = 0644;
    bool holds_ = false;
#ifndef __EMSCRIPTEN__
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool capsDropped_ = false;
#endif
};

}  // namespace zarvik
