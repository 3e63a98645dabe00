#pragma once
// Makes a folder unwritable for the calling thread while alive, as a data folder without write
// access is for a player: its mode loses the write bits and, when the tests run as root, the
// thread drops the capability that lets root write anywhere (and takes it back afterwards).
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>

namespace el::test {

class UnwritableFolder {
public:
    explicit UnwritableFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        struct stat st {};
        if (::stat(folder_.c_str(), &st) == 0)
            mode_ = st.st_mode & 07777;
        ::chmod(folder_.c_str(), 0555);
        if (syscall(SYS_capget, &header_, caps_) == 0) {
            saved_ = caps_[0].effective;
            caps_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            dropped_ = syscall(SYS_capset, &header_, caps_) == 0;
        }
    }
    ~UnwritableFolder() {
        if (dropped_) {
            caps_[0].effective = saved_;
            syscall(SYS_capset, &header_, caps_);
        }
        ::chmod(folder_.c_str(), mode_);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

private:
    std::filesystem::path folder_;
    mode_t mode_ = 0755;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct caps_[2]{};
    __u32 saved_ = 0;
    bool dropped_ = false;
};

}  // namespace el::test
