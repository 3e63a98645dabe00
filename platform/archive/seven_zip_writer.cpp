/*
 * Builds a 7z archive in memory and puts it on disk in one final rename. Entries with data are
 * grouped into blocks in their given order, worker threads compress the blocks independently, and
 * the header is built once all packed sizes are known. The file then holds the start header, the
 * packed blocks and the header, in that order. Blocks refer to entries by index, so the entry list
 * must stay unchanged throughout. Errors from the workers are kept in their blocks and reported
 * after the threads have joined.
 */
#include "platform/archive/seven_zip_writer.h"

#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <thread>

#include "platform/archive/seven_zip_layout.h"
#include "platform/core/utf8.h"

namespace el {
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

using namespace sevenzip::id;

constexpr std::uint8_t kLzma2Id = 0x21;
constexpr std::uint32_t kDirectoryAttribute = 0x10;
constexpr std::uint32_t kUnixExtension = 0x8000;

void PutLe(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Packs the first flag into the highest bit and pads the last byte with zeros: {true, false, true}
// gives 0xA0. An empty list adds no byte.
void PutBits(Bytes& out, const std::vector<bool>& bits) {
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i])
            byte |= static_cast<std::uint8_t>(0x80 >> (i % 8));
        if (i % 8 == 7) {
            out.push_back(byte);
            byte = 0;
        }
    }
    if (bits.size() % 8 != 0)
        out.push_back(byte);
}

// UTF-8 to UTF-16LE; a byte that is not valid UTF-8 passes through as a single code unit.
void PutName(Bytes& out, std::string_view name) {
    std::size_t i = 0;
    while (i < name.size()) {
        char32_t decoded;
        const std::size_t len = utf8::DecodeOne(name.substr(i), decoded);
        std::uint32_t cp = decoded;
        if (len == 1 && static_cast<unsigned char>(name[i]) >= 0x80)
            cp = static_cast<unsigned char>(name[i]);
        // Code points beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600 after the
        // subtraction and gives 0xD83D, 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            PutLe(out, 0xD800 + (cp >> 10), 2);
            PutLe(out, 0xDC00 + (cp & 0x3FF), 2);
        } else {
            PutLe(out, cp, 2);
        }
        i += len;
    }
    // The names are stored back to back, so this zero unit is what separates one from the next.
    PutLe(out, 0, 2);
}

// One independently compressed run of entries. A single worker fills packed, property and error,
// so they need no lock; an empty error means success.
struct Block {
    std::vector<std::size_t> entries;  // indexes of the entries with data, in order
    std::uint64_t unpacked = 0;
    Bytes packed;
    std::uint8_t property = 0;
    std::string error;
};

void Compress(Block& block, const std::vector<SevenZipEntry>& entries, int level) {
    std::string joined;
    joined.reserve(static_cast<std::size_t>(block.unpacked));
    for (auto i : block.entries)
        joined += entries[i].data;

    lzma_options_lzma options;
    // The preset call returns true on failure. The clamp maps any level outside 0 to 9 to the
    // nearest end.
    if (lzma_lzma_preset(&options, static_cast<std::uint32_t>(std::clamp(level, 0, 9)))) {
        block.error = "LZMA2 preset not supported";
        return;
    }
    // A dictionary larger than the block only costs the decoder memory.
    options.dict_size = std::clamp<std::uint32_t>(static_cast<std::uint32_t>(block.unpacked),
                                                  LZMA_DICT_SIZE_MIN, options.dict_size);
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // The property byte encodes the dictionary size, so this must come after dict_size has its
    // final value. A decoder sizes its dictionary from that byte.
    if (lzma_properties_encode(&filters[0], &block.property) != LZMA_OK) {
        block.error = "LZMA2 properties could not be encoded";
        return;
    }
    // Room for the worst case, as incompressible data can grow slightly; the buffer is cut to the
    // written size at the end. The output is a raw stream without a container, so the 7z header
    // has to supply the coder, property and sizes.
    block.packed.resize(lzma_stream_buffer_bound(joined.size()));
    std::size_t written = 0;
    const lzma_ret ret =
        lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const std::uint8_t*>(joined.data()),
                               joined.size(), block.packed.data(), &written, block.packed.size());
    if (ret != LZMA_OK) {
        block.error = "LZMA2 compression failed";
        return;
    }
    block.packed.resize(written);
}

Bytes BuildHeader(const std::vector<SevenZipEntry>& entries, const std::vector<Block>& blocks) {
    Bytes h;
    h.push_back(kHeader);
    // With only folders and empty files there are no packed streams, and the whole section is left
    // out.
    if (!blocks.empty()) {
        h.push_back(kMainStreamsInfo);
        h.push_back(kPackInfo);
        // The pack position counts from the end of the start header, and the first block is
        // written right there.
        sevenzip::AppendNumber(h, 0);
        sevenzip::AppendNumber(h, blocks.size());
        h.push_back(kSize);
        for (const auto& b : blocks)
            sevenzip::AppendNumber(h, b.packed.size());
        h.push_back(kEnd);

        h.push_back(kUnpackInfo);
        h.push_back(kFolder);
        sevenzip::AppendNumber(h, blocks.size());
        h.push_back(0);  // not external
        for (const auto& b : blocks) {
            sevenzip::AppendNumber(h, 1);  // one coder
            h.push_back(0x20 | 1);         // one id byte, with properties
            h.push_back(kLzma2Id);
            sevenzip::AppendNumber(h, 1);
            h.push_back(b.property);
        }
        h.push_back(kCodersUnpackSize);
        for (const auto& b : blocks)
            sevenzip::AppendNumber(h, b.unpacked);
        h.push_back(kEnd);

        h.push_back(kSubStreamsInfo);
        h.push_back(kNumUnpackStream);
        for (const auto& b : blocks)
            sevenzip::AppendNumber(h, b.entries.size());
        h.push_back(kSize);
        for (const auto& b : blocks) {
            // The last size in each block is left out, because a reader gets it from the block
            // total: for files of 100, 50 and 30 bytes only 100 and 50 are written, and 180 - 150
            // gives the third. A block has at least one entry.
            for (std::size_t k = 0; k + 1 < b.entries.size(); ++k)
                sevenzip::AppendNumber(h, entries[b.entries[k]].data.size());
        }
        // No checksums were stored for whole blocks, so each file gets its own, taken over the
        // uncompressed data and in stream order.
        h.push_back(kCRC);
        h.push_back(1);  // all defined
        for (const auto& b : blocks) {
            for (auto i : b.entries) {
                const auto& data = entries[i].data;
                PutLe(h, lzma_crc32(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), 0), 4);
            }
        }
        h.push_back(kEnd);
        h.push_back(kEnd);
    }

    h.push_back(kFilesInfo);
    sevenzip::AppendNumber(h, entries.size());
    std::vector<bool> emptyStream;
    std::vector<bool> emptyFile;
    for (const auto& e : entries) {
        // Must match the test that keeps entries out of blocks in WriteSevenZip; otherwise readers
        // would pair streams with the wrong names.
        const bool empty = e.folder || e.data.empty();
        emptyStream.push_back(empty);
        // This list has one bit per empty entry, not per entry. A folder, a file with data and an
        // empty file give 1,0,1 in emptyStream but 0,1 here.
        if (empty)
            emptyFile.push_back(!e.folder);
    }
    if (std::find(emptyStream.begin(), emptyStream.end(), true) != emptyStream.end()) {
        Bytes bits;
        PutBits(bits, emptyStream);
        h.push_back(kEmptyStream);
        sevenzip::AppendNumber(h, bits.size());
        h.insert(h.end(), bits.begin(), bits.end());
        if (std::find(emptyFile.begin(), emptyFile.end(), true) != emptyFile.end()) {
            Bytes fileBits;
            PutBits(fileBits, emptyFile);
            h.push_back(kEmptyFile);
            sevenzip::AppendNumber(h, fileBits.size());
            h.insert(h.end(), fileBits.begin(), fileBits.end());
        }
    }
    Bytes names;
    names.push_back(0);  // not external
    for (const auto& e : entries)
        PutName(names, e.name);
    h.push_back(kName);
    sevenzip::AppendNumber(h, names.size());
    h.insert(h.end(), names.begin(), names.end());

    h.push_back(kAttributes);
    // Two flag bytes and four bytes per entry; the size must equal what follows, since readers use
    // it to find the next property.
    sevenzip::AppendNumber(h, 2 + 4 * entries.size());
    h.push_back(1);  // all defined
    h.push_back(0);  // not external
    for (const auto& e : entries) {
        // The Unix mode sits in the upper 16 bits, marked by kUnixExtension: a file gets
        // 0x81A48000, a folder 0x41ED8010.
        const std::uint32_t mode = e.folder ? 040755u : 0100644u;
        PutLe(h, (e.folder ? kDirectoryAttribute : 0) | kUnixExtension | (mode << 16), 4);
    }
    h.push_back(kEnd);
    h.push_back(kEnd);
    return h;
}

bool Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return false;
}

}  // namespace

bool WriteSevenZip(const fs::path& archive, const std::vector<SevenZipEntry>& entries,
                   const SevenZipWriteOptions& options, std::string* error) {
    std::vector<Block> blocks;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].folder || entries[i].data.empty())
            continue;
        // A new block starts only once the last one has reached the limit, so files are not split
        // and a block may overshoot. With a limit of 2 MiB, files of 1.5, 1 and 1 MiB give blocks
        // of 2.5 and 1 MiB.
        if (blocks.empty() || blocks.back().unpacked >= options.blockSize)
            blocks.emplace_back();
        blocks.back().entries.push_back(i);
        blocks.back().unpacked += entries[i].data.size();
    }

    {
        // hardware_concurrency may return 0, hence the minimum of one. The enclosing scope
        // matters: its end joins the workers, and only then may the blocks be read.
        unsigned threads =
            options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
        threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<std::size_t>(blocks.size(), 1)));
        std::atomic<std::size_t> next{0};
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&] {
                // The atomic counter hands each block index to exactly one worker, so a slow block
                // does not hold up the others.
                for (std::size_t b = next++; b < blocks.size(); b = next++)
                    Compress(blocks[b], entries, options.level);
            });
        }
    }
    for (const auto& b : blocks) {
        if (!b.error.empty())
            return Fail(error, b.error);
    }

    const Bytes header = BuildHeader(entries, blocks);
    std::uint64_t packedTotal = 0;
    for (const auto& b : blocks)
        packedTotal += b.packed.size();

    Bytes start{'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4};
    Bytes tail;
    // These fields land at bytes 12 and 20 of the file, where ReadStart looks for them. The packed
    // total doubles as the header's offset past the start header.
    PutLe(tail, packedTotal, 8);
    PutLe(tail, header.size(), 8);
    PutLe(tail, lzma_crc32(header.data(), header.size(), 0), 4);
    // This checksum covers the 20 bytes of tail, so tail must be complete before it is computed,
    // although it is stored in front of them.
    PutLe(start, lzma_crc32(tail.data(), tail.size(), 0), 4);
    start.insert(start.end(), tail.begin(), tail.end());

    // Written beside the target and renamed, so a failed build never leaves half an archive.
    const fs::path temporary = fs::path(archive).concat(".part");
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    {
        std::unique_ptr<std::FILE, Closer> file(std::fopen(temporary.c_str(), "wb"));
        if (!file)
            return Fail(error, "cannot create " + temporary.string());
        bool ok = std::fwrite(start.data(), 1, start.size(), file.get()) == start.size();
        for (const auto& b : blocks) {
            ok = ok && std::fwrite(b.packed.data(), 1, b.packed.size(), file.get()) == b.packed.size();
        }
        ok = ok && std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();
        // fclose flushes buffered data and can fail, for instance on a full disk, so its result
        // counts too. It stands before && ok to run after a failed write as well, and release
        // keeps the deleter from closing twice.
        ok = std::fclose(file.release()) == 0 && ok;
        if (!ok) {
            std::error_code ec;
            fs::remove(temporary, ec);
            return Fail(error, "cannot write " + temporary.string());
        }
    }
    std::error_code ec;
    fs::rename(temporary, archive, ec);
    if (ec)
        return Fail(error, "cannot rename to " + archive.string() + ": " + ec.message());
    return true;
}

}  // namespace el
