/*
 * Creates files, folders and links relative to a root folder held as an open descriptor. The
 * creating methods go through OpenParent, which walks down from the root and returns the parent
 * folder's descriptor with the last part of the name; the entry is then made with an "at" system
 * call on that pair. CreateFile hands its result over as a FolderFile, which owns a descriptor of
 * its own and must be written before Finish. Failures are reported through FolderError, filled
 * from errno.
 */
#include "platform/archive/folder_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace el {

namespace {

// New files and folders ask for everything; the kernel takes the umask off.
constexpr mode_t kFileMode = 0666;
constexpr mode_t kFolderMode = 0777;

// Owns one descriptor, so that early returns close it; a negative value means there is none.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Must not be given the descriptor already held, which would be closed and then kept.
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Takes errno at once, before anything else can change it.
FolderError Failure(std::string_view what, std::string_view name = {}) {
    const int code = errno;
    std::string text(what);
    if (!name.empty())
        text += " " + std::string(name);
    return {code, text + ": " + std::strerror(code)};
}

// Empty parts are dropped, so "a//b/" gives "a" and "b". The views point into `name` and live no
// longer than its text.
std::vector<std::string_view> Parts(std::string_view name) {
    std::vector<std::string_view> parts;
    while (!name.empty()) {
        const auto slash = name.find('/');
        const std::string_view part = name.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop
        // would not end.
        if (slash == std::string_view::npos)
            break;
        name.remove_prefix(slash + 1);
    }
    return parts;
}

// Removes what stands at `leaf` unless it is a folder; a missing name is fine.
bool ClearName(int parent, const std::string& leaf, std::string_view name, FolderError& error) {
    // unlinkat removes a link itself, not what it points at, and with flags 0 it refuses a folder.
    if (::unlinkat(parent, leaf.c_str(), 0) == 0 || errno == ENOENT)
        return true;
    error = Failure("Could not replace", name);
    return false;
}

}  // namespace

bool FolderError::NoSpace() const {
    return code == ENOSPC || code == EDQUOT || code == EFBIG;
}

FolderFile::~FolderFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

FolderFile& FolderFile::operator=(FolderFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

// pwrite may take less than asked: if 60 of 100 bytes go out, the next pass writes the other 40 at
// offset + 60. A range that is skipped between calls reads back as zeros.
bool FolderFile::Write(const void* data, std::size_t size, std::int64_t offset, FolderError& error) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = Failure("Could not write");
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// A negative size means unknown and leaves the length as written. Otherwise ftruncate cuts or
// extends the file to exactly `size`.
bool FolderFile::Finish(std::int64_t size, FolderError& error) {
    bool ok = size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
    if (!ok)
        error = Failure("Could not size");
    // close runs even when sizing failed, but the first error is the one kept.
    if (::close(fd_) != 0 && ok) {
        ok = false;
        error = Failure("Could not close");
    }
    // Cleared after a failed close too, so the destructor does not close the number again when it
    // may already belong to another file.
    fd_ = -1;
    return ok;
}

FolderWriter::FolderWriter(const std::filesystem::path& root)
    : root_(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderWriter::~FolderWriter() {
    if (root_ >= 0)
        ::close(root_);
}

// For "a/b/c.txt" it opens "a", then "b" inside it, and returns b's descriptor with leaf "c.txt".
// The caller owns the descriptor.
int FolderWriter::OpenParent(std::string_view name, std::string& leaf, bool create, FolderError& error) {
    const auto parts = Parts(name);
    if (parts.empty()) {
        error = {EINVAL, "Empty name"};
        return -1;
    }
    // A duplicate, because current.reset closes each folder on the way down and root_ has to stay
    // open.
    Fd current(::dup(root_));
    if (current.get() < 0) {
        error = Failure("Could not open the folder for", name);
        return -1;
    }
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string part(parts[i]);
        int next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && create) {
            // EEXIST is fine: another writer may have made the folder since the first openat. The
            // second openat still checks that it is a folder and not a link.
            if (::mkdirat(current.get(), part.c_str(), kFolderMode) != 0 && errno != EEXIST) {
                error = Failure("Could not make a folder for", name);
                return -1;
            }
            next = ::openat(current.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (next < 0) {
            // ELOOP or ENOTDIR: a link or a file where a folder must be; never walked through.
            error = Failure("A link or file is in the way of", name);
            return -1;
        }
        current.reset(next);
    }
    leaf = std::string(parts.back());
    return current.release();
}

bool FolderWriter::MakeFolder(std::string_view name, FolderError& error) {
    std::string leaf;
    Fd parent(OpenParent(name, leaf, true, error));
    if (parent.get() < 0)
        return false;
    if (::mkdirat(parent.get(), leaf.c_str(), kFolderMode) == 0)
        return true;
    struct stat st {};
    // An existing folder counts as success, but a link to a folder does not, since the link is not
    // followed.
    if (errno == EEXIST && ::fstatat(parent.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISDIR(st.st_mode)) {
        return true;
    }
    error = Failure("Could not make the folder", name);
    return false;
}

FolderFile FolderWriter::CreateFile(std::string_view name, FolderError& error) {
    std::string leaf;
    Fd parent(OpenParent(name, leaf, true, error));
    if (parent.get() < 0)
        return {};
    // A fresh inode each time: an old name may be a link (hard or symbolic) to something else.
    if (!ClearName(parent.get(), leaf, name, error))
        return {};
    // With O_EXCL the call fails if something takes the name again after ClearName, rather than
    // opening it.
    const int fd =
        ::openat(parent.get(), leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        error = Failure("Could not create", name);
        return {};
    }
    return FolderFile(fd);
}

// The target text is stored as given; it is not checked here and need not exist yet.
bool FolderWriter::MakeSymlink(std::string_view name, std::string_view target, FolderError& error) {
    std::string leaf;
    Fd parent(OpenParent(name, leaf, true, error));
    if (parent.get() < 0 || !ClearName(parent.get(), leaf, name, error))
        return false;
    if (::symlinkat(std::string(target).c_str(), parent.get(), leaf.c_str()) != 0) {
        error = Failure("Could not make the link", name);
        return false;
    }
    return true;
}

bool FolderWriter::MakeHardlink(std::string_view name, std::string_view target, FolderError& error) {
    std::string targetLeaf;
    // The target's folders are not created, and linkat needs the target itself, so that entry has
    // to be written before its link.
    Fd targetParent(OpenParent(target, targetLeaf, false, error));
    if (targetParent.get() < 0)
        return false;
    std::string leaf;
    Fd parent(OpenParent(name, leaf, true, error));
    if (parent.get() < 0 || !ClearName(parent.get(), leaf, name, error))
        return false;
    if (::linkat(targetParent.get(), targetLeaf.c_str(), parent.get(), leaf.c_str(), 0) != 0) {
        error = Failure("Could not make the link", name);
        return false;
    }
    return true;
}

}  // namespace el
