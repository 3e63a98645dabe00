/*
 * Reads the 32-byte start header and returns bytes 8 to 31 as 48 lowercase hex digits; a shorter
 * file or another signature gives an empty string.
 */
#include "platform/archive/archive_stamp.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace el {

std::string ArchiveStamp(const std::filesystem::path& archive) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(archive.c_str(), "rb"));
    unsigned char start[32];
    if (!file || std::fread(start, 1, sizeof start, file.get()) != sizeof start)
        return {};
    static constexpr unsigned char kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    if (std::memcmp(start, kSignature, sizeof kSignature) != 0)
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string stamp;
    // Starts after the 6 signature bytes and the 2 version bytes. A byte 0x3C becomes "3c".
    for (std::size_t i = 8; i < sizeof start; ++i) {
        stamp.push_back(kHex[start[i] >> 4]);
        stamp.push_back(kHex[start[i] & 15]);
    }
    return stamp;
}

}  // namespace el
