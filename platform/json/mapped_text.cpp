/*
 * Maps a regular file read-only and gives out its bytes as a view that lasts as long as the
 * mapping. Open returns either an owner or nothing, closing the descriptor on both ways out. A
 * move hands the mapping over, and the object that holds it last unmaps it. Release only drops
 * pages from memory, so the text stays readable afterwards.
 */
#include "platform/json/mapped_text.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace el::json {
namespace {

std::size_t PageSize() {
    static const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

}  // namespace

std::optional<MappedText> MappedText::Open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap rejects a length of 0, so an empty file becomes an object without a mapping.
    if (size == 0) {
        ::close(fd);
        return MappedText(nullptr, 0);
    }
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED)
        return std::nullopt;
    ::madvise(data, size, MADV_SEQUENTIAL);
    return MappedText(static_cast<const char*>(data), size);
}

// The source is left null and empty, so its destructor unmaps nothing.
MappedText::MappedText(MappedText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedText& MappedText::operator=(MappedText&& other) noexcept {
    if (this != &other) {
        if (data_)
            ::munmap(const_cast<char*>(data_), size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

MappedText::~MappedText() {
    if (data_)
        ::munmap(const_cast<char*>(data_), size_);
}

void MappedText::Release(std::size_t begin, std::size_t end) const {
    if (!data_ || end > size_)
        end = size_;
    const std::size_t page = PageSize();
    // Begin rounds up and end rounds down, so a page partly outside the range stays: with
    // 4096-byte pages, 100 to 9000 drops 4096 to 8192.
    const std::size_t first = (begin + page - 1) / page * page;
    const std::size_t last = end / page * page;
    if (first < last)
        ::madvise(const_cast<char*>(data_) + first, last - first, MADV_DONTNEED);
}

}  // namespace el::json
