#pragma once
// Writes unpacked entries under one folder without ever leaving it: every path is walked from the
// folder one part at a time and no existing link is followed. Modes come from the process umask
// (the kernel applies it), so nothing here touches the umask, and several writers may run in
// parallel threads.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace el {

// Why a write failed: the errno and a line for the log.
struct FolderError {
    int code = 0;
    std::string text;
    bool NoSpace() const;  // the disk, the quota or the file-size limit is full
};

// An open file being written; closed (and cut to its size) by Finish or the destructor.
class FolderFile {
public:
    FolderFile() = default;
    explicit FolderFile(int fd) : fd_(fd) {}
    ~FolderFile();
    FolderFile(FolderFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderFile& operator=(FolderFile&& other) noexcept;
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    bool Write(const void* data, std::size_t size, std::int64_t offset, FolderError& error);
    bool Finish(std::int64_t size, FolderError& error);

private:
    int fd_ = -1;
};

class FolderWriter {
public:
    // `root` must exist; it is the only path that may be reached through a link.
    explicit FolderWriter(const std::filesystem::path& root);
    ~FolderWriter();
    FolderWriter(const FolderWriter&) = delete;
    FolderWriter& operator=(const FolderWriter&) = delete;

    bool ok() const { return root_ >= 0; }

    // Names are relative, with no "." or ".." parts (the caller checks that). Missing parent
    // folders are made. Each returns false with the reason in `error`.
    bool MakeFolder(std::string_view name, FolderError& error);
    // Creates or replaces a regular file (an existing link at the name is replaced, not followed).
    FolderFile CreateFile(std::string_view name, FolderError& error);
    bool MakeSymlink(std::string_view name, std::string_view target, FolderError& error);
    // `target` is another entry's name under the same folder.
    bool MakeHardlink(std::string_view name, std::string_view target, FolderError& error);

private:
    // Opens the folder holding `name`'s last part, making missing folders; -1 on failure.
    int OpenParent(std::string_view name, std::string& leaf, bool create, FolderError& error);

    int root_ = -1;
};

}  // namespace el
