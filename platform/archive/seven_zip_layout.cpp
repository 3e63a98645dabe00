/*
 * Turns the directory of a 7z archive into per-block counts of file streams and unpacked sizes.
 * The file reader and the in-memory reader both find the directory through the 32-byte start
 * header, then hand its bytes to one parser that walks the sections in their fixed order. The
 * parser reads through a cursor whose failure sticks, so many steps go unchecked until a test at
 * the end. An unexpected id, an implausible count or a short read gives no layout. AppendNumber is
 * the writing counterpart of the cursor's number reader, so the two encodings must stay in step.
 */
#include "platform/archive/seven_zip_layout.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace el::sevenzip {
namespace {

using namespace id;

// Bounds-checked cursor; any overrun turns the whole read into "no layout".
class Cursor {
public:
    Cursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool ok() const { return ok_; }
    std::uint8_t Byte() {
        if (pos_ >= size_) {
            ok_ = false;
            return 0;
        }
        return data_[pos_++];
    }
    // pos_ stays at or below size_, so this subtraction cannot wrap, while pos_ + n could for a
    // huge n. A failed skip also moves to the end, which makes later Byte calls return 0.
    void Skip(std::uint64_t n) {
        if (n > size_ - pos_) {
            ok_ = false;
            pos_ = size_;
            return;
        }
        pos_ += static_cast<std::size_t>(n);
    }
    // The leading one bits of the first byte tell how many bytes follow, lowest first; the bits
    // left in the first byte are the top of the value. For 0x81 0x23 one byte follows: 0x23 | (1
    // << 8) = 291. After 0xFF eight bytes follow and the loop runs to its end.
    std::uint64_t Number() {
        const std::uint8_t first = Byte();
        std::uint8_t mask = 0x80;
        std::uint64_t value = 0;
        for (int i = 0; i < 8; ++i) {
            if ((first & mask) == 0) {
                const std::uint64_t high = first & (mask - 1u);
                return value | (high << (8 * i));
            }
            value |= static_cast<std::uint64_t>(Byte()) << (8 * i);
            mask >>= 1;
        }
        return value;
    }
    // Skips a digest list: "all defined" byte, optional bit field, four bytes per defined one.
    void SkipDigests(std::uint64_t count) {
        std::uint64_t defined = count;
        // Zero means a bit field follows, highest bit first. With count 10 and the bytes 0xFF
        // 0x80, nine digests are defined and 36 bytes are skipped.
        if (Byte() == 0) {
            defined = 0;
            std::uint8_t bits = 0;
            for (std::uint64_t i = 0; i < count && ok_; ++i) {
                if (i % 8 == 0)
                    bits = Byte();
                if (bits & (0x80 >> (i % 8)))
                    ++defined;
            }
        }
        Skip(defined * 4);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Bounds the packed stream and block counts read from the header, which limits the loops over them
// and keeps defined * 4 in SkipDigests from overflowing.
constexpr std::uint64_t kSanityLimit = 1u << 24;

}  // namespace

void AppendNumber(std::vector<std::uint8_t>& out, std::uint64_t value) {
    // First byte: n leading one bits announce n extra little-endian bytes.
    int extra = 0;
    // Testing extra < 8 first keeps the shift at 56 or less. For 291 extra becomes 1, since 128 <=
    // 291 < 16384, and the output is 0x81 0x23.
    while (extra < 8 && value >= (std::uint64_t{1} << (7 * (extra + 1)))) {
        ++extra;
    }
    if (extra == 8) {
        out.push_back(0xFF);
    } else {
        // The cast keeps the low byte: for extra = 2, 0x3FC0 becomes 0xC0. The loop above ensures
        // that high fits below the prefix's zero bit.
        const std::uint8_t prefix = static_cast<std::uint8_t>(0xFF00 >> extra);
        const std::uint64_t high = value >> (8 * extra);
        out.push_back(static_cast<std::uint8_t>(prefix | high));
    }
    for (int i = 0; i < extra; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

namespace {

constexpr std::size_t kStartBytes = 32;

// Where the archive's directory lies, from its start header; nothing when it is no 7z archive or
// the directory is implausibly big.
struct HeaderPlace {
    std::uint64_t offset;  // past the start header
    std::uint64_t size;
};

// Reads fixed positions without a length check, so callers must supply the full 32 bytes. Both
// numbers are little-endian, hence the loop from the highest byte down.
std::optional<HeaderPlace> ReadStart(const std::uint8_t* start) {
    static constexpr std::uint8_t kSignature[6] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C};
    if (std::memcmp(start, kSignature, 6) != 0)
        return std::nullopt;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i) {
        offset = (offset << 8) | start[12 + i];
        size = (size << 8) | start[20 + i];
    }
    if (size == 0 || size > (std::uint64_t{64} << 20))
        return std::nullopt;
    return HeaderPlace{offset, size};
}

std::optional<BlockLayout> ReadHeader(std::span<const std::uint8_t> header) {
    Cursor c(header.data(), header.size());
    if (c.Byte() != kHeader)
        return std::nullopt;  // a compressed directory: no layout
    std::uint8_t id = c.Byte();
    if (id == kArchiveProperties) {
        while (c.ok() && c.Byte() != 0)
            c.Skip(c.Number());
        id = c.Byte();
    }
    if (id != kMainStreamsInfo)
        return std::nullopt;

    BlockLayout layout;
    std::vector<std::uint64_t> outStreams;  // per block
    id = c.Byte();
    if (id == kPackInfo) {
        c.Number();  // pack position
        const std::uint64_t packStreams = c.Number();
        if (packStreams > kSanityLimit)
            return std::nullopt;
        // Past the end Byte returns 0, which equals kEnd, so a truncated section cannot keep this
        // loop going.
        for (id = c.Byte(); c.ok() && id != kEnd; id = c.Byte()) {
            if (id == kSize) {
                for (std::uint64_t i = 0; i < packStreams; ++i)
                    c.Number();
            } else if (id == kCRC) {
                c.SkipDigests(packStreams);
            } else {
                return std::nullopt;
            }
        }
        id = c.Byte();
    }
    if (id != kUnpackInfo || c.Byte() != kFolder)
        return std::nullopt;
    const std::uint64_t blocks = c.Number();
    if (blocks > kSanityLimit || c.Byte() != 0)
        return std::nullopt;
    for (std::uint64_t b = 0; b < blocks && c.ok(); ++b) {
        const std::uint64_t coders = c.Number();
        if (coders == 0 || coders > 64)
            return std::nullopt;
        std::uint64_t totalIn = 0;
        std::uint64_t totalOut = 0;
        for (std::uint64_t k = 0; k < coders; ++k) {
            // The low four bits give the length of the codec id. Bit 0x10 adds explicit stream
            // counts, otherwise one in and one out; bit 0x20 adds a length and that many property
            // bytes.
            const std::uint8_t flags = c.Byte();
            c.Skip(flags & 0x0F);
            std::uint64_t in = 1;
            std::uint64_t out = 1;
            if (flags & 0x10) {
                in = c.Number();
                out = c.Number();
            }
            if (flags & 0x20)
                c.Skip(c.Number());
            if (in > 64 || out > 64)
                return std::nullopt;
            totalIn += in;
            totalOut += out;
        }
        if (totalOut == 0)
            return std::nullopt;
        // Every output but the final one feeds an input of another coder. Inputs left over take
        // packed streams, whose indexes are listed only when there are several. With 7 inputs and
        // 4 outputs there are 3 pairs and 4 packed streams.
        const std::uint64_t bindPairs = totalOut - 1;
        for (std::uint64_t k = 0; k < bindPairs; ++k) {
            c.Number();
            c.Number();
        }
        if (totalIn < bindPairs)
            return std::nullopt;
        const std::uint64_t packed = totalIn - bindPairs;
        if (packed > 1) {
            for (std::uint64_t k = 0; k < packed; ++k)
                c.Number();
        }
        outStreams.push_back(totalOut);
    }
    // After a cursor failure this Byte gives 0, so a block loop cut short returns here, before
    // outStreams is indexed by the full block count.
    if (c.Byte() != kCodersUnpackSize)
        return std::nullopt;
    for (std::uint64_t b = 0; b < blocks; ++b) {
        std::uint64_t last = 0;
        for (std::uint64_t k = 0; k < outStreams[b]; ++k)
            last = c.Number();
        // The block's final output is its last coder's; close enough for load balancing.
        layout.unpackedPerBlock.push_back(last);
    }
    for (id = c.Byte(); c.ok() && id != kEnd; id = c.Byte()) {
        if (id == kCRC) {
            c.SkipDigests(blocks);
        } else {
            return std::nullopt;
        }
    }
    // One stream per block is the default when the directory has no list of counts. Nothing behind
    // that list is needed, so parsing ends there.
    layout.streamsPerBlock.assign(static_cast<std::size_t>(blocks), 1);
    if (c.Byte() == kSubStreamsInfo && c.Byte() == kNumUnpackStream) {
        for (auto& n : layout.streamsPerBlock)
            n = c.Number();
    }
    if (!c.ok())
        return std::nullopt;
    return layout;
}

}  // namespace

std::optional<BlockLayout> ReadBlockLayout(const std::filesystem::path& archive) {
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(archive.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::uint8_t start[kStartBytes];
    if (std::fread(start, 1, sizeof start, file.get()) != sizeof start)
        return std::nullopt;
    const auto place = ReadStart(start);
    if (!place)
        return std::nullopt;
    // The size limit in ReadStart bounds this allocation, which happens before the file is known
    // to hold that many bytes.
    std::vector<std::uint8_t> header(static_cast<std::size_t>(place->size));
    if (fseeko(file.get(), static_cast<off_t>(kStartBytes + place->offset), SEEK_SET) != 0 ||
        std::fread(header.data(), 1, header.size(), file.get()) != header.size()) {
        return std::nullopt;
    }
    return ReadHeader(header);
}

std::optional<BlockLayout> ParseBlockLayout(std::span<const std::uint8_t> archive) {
    if (archive.size() < kStartBytes)
        return std::nullopt;
    const auto place = ReadStart(archive.data());
    const std::size_t after = archive.size() - kStartBytes;
    // The offset is compared first, so after - offset cannot wrap, and no sum of two untested
    // numbers is formed.
    if (!place || place->offset > after || place->size > after - place->offset)
        return std::nullopt;
    return ReadHeader(archive.subspan(kStartBytes + static_cast<std::size_t>(place->offset),
                                      static_cast<std::size_t>(place->size)));
}

}  // namespace el::sevenzip
