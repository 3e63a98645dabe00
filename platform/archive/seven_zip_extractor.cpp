/*
 * Unpacks 7z archives through libarchive, on several threads when the archive has more than one
 * block. ExtractAll lists the entries with ListEntries, lets PlanRanges turn the list into cut
 * points, and runs ExtractRange once per range, each with its own reader and FolderWriter. The
 * ranges meet in one Shared object: its stop token and failed flag end the work early, and its
 * counters add up what was written. ExtractEntries sends a few chosen names through the same
 * ExtractRange, over the whole archive on the calling thread.
 */
#include "platform/archive/seven_zip_extractor.h"

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/archive/folder_writer.h"
#include "platform/archive/seven_zip_layout.h"
#include "platform/core/log.h"

namespace el {
namespace fs = std::filesystem;

namespace {

struct ReadFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
using ReadHandle = std::unique_ptr<archive, ReadFree>;

// libarchive turns the archive's UTF-16 names into the thread's locale; under the "C" locale an
// emoji name would be lost, so readers switch their own thread to UTF-8 while they work.
class Utf8ThreadLocale {
public:
    Utf8ThreadLocale() {
        // Made once and kept: glibc's locale loading is not safe to repeat from several threads.
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        // uselocale changes the calling thread alone. If the locale could not be made, previous_
        // stays null and the destructor has nothing to restore.
        if (utf8)
            previous_ = uselocale(utf8);
    }
    ~Utf8ThreadLocale() {
        if (previous_)
            uselocale(previous_);
    }
    Utf8ThreadLocale(const Utf8ThreadLocale&) = delete;
    Utf8ThreadLocale& operator=(const Utf8ThreadLocale&) = delete;

private:
    locale_t previous_ = nullptr;
};

// Enables the 7z reader and no other format, and reads the file in 64 KiB blocks. On failure the
// handle frees itself.
ReadHandle OpenArchive(const fs::path& path) {
    ReadHandle a(archive_read_new());
    if (!a)
        return nullptr;
    archive_read_support_format_7zip(a.get());
    if (archive_read_open_filename(a.get(), path.c_str(), 1 << 16) != ARCHIVE_OK) {
        return nullptr;
    }
    return a;
}

// A relative path with no ".." part: the only kind of name allowed to land in the folder.
bool IsInsideName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    // Whole parts are compared: "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside.
    for (const auto& part : fs::path(name)) {
        if (part == "..")
            return false;
    }
    return true;
}

// A symbolic link is kept only when what it points at stays inside the folder.
bool IsInsideLink(std::string_view name, std::string_view target) {
    if (target.empty() || target.front() == '/')
        return false;
    // Resolved as text, without looking at the disk. For the link "a/b/link", the target "../c"
    // becomes "a/c" and is kept, while "../../../c" becomes "../c" and is refused. A link to the
    // folder itself resolves to "." and is refused too.
    const fs::path resolved = (fs::path(name).parent_path() / fs::path(target)).lexically_normal();
    return IsInsideName(resolved.native()) && resolved.native() != ".";
}

// Holds references, so the paths and the progress counter must outlive every range that uses it.
// `progress` belongs to the caller; `written` serves the check in ExtractEntries.
struct Shared {
    const fs::path& archive;
    const fs::path& folder;
    std::atomic<int>& progress;
    std::stop_token stop;
    std::atomic<bool> failed{false};
    const std::vector<std::string>* only = nullptr;  // when set, the names to write
    std::atomic<std::size_t> written{0};             // entries written, by every range
};

// Writes entries [begin, end) in archive order; earlier entries are skipped without decoding.
// Files are written by our own writer, not libarchive's disk writer: that one sets the process
// umask to 0 and back for every entry, which parallel ranges would race on.
ExtractResult ExtractRange(Shared& shared, std::size_t begin, std::size_t end) {
    Utf8ThreadLocale locale;
    // A libarchive reader keeps its own position and cannot be shared between threads, so each
    // range opens the archive again and steps over the headers before `begin`.
    ReadHandle in = OpenArchive(shared.archive);
    if (!in)
        return ExtractResult::OpenFailed;
    FolderWriter out(shared.folder);
    if (!out.ok()) {
        Log::Error("Unpack folder could not be opened: " + shared.folder.string());
        return ExtractResult::WriteFailed;
    }
    auto writeFailed = [](const FolderError& error, const std::string& name = {}) {
        Log::Error("Archive entry could not be written: " + (name.empty() ? "" : name + ": ") + error.text);
        return error.NoSpace() ? ExtractResult::NoSpace : ExtractResult::WriteFailed;
    };

    archive_entry* entry = nullptr;
    for (std::size_t index = 0; index < end; ++index) {
        if (shared.stop.stop_requested())
            return ExtractResult::Stopped;
        // Relaxed order is enough: the flag carries no other data, and the results are read after
        // the threads have joined.
        if (shared.failed.load(std::memory_order_relaxed))
            return ExtractResult::Stopped;
        const int r = archive_read_next_header(in.get(), &entry);
        // `end` comes from an earlier listing of the same archive, so running out of entries
        // before it means the content does not match.
        if (r == ARCHIVE_EOF)
            return ExtractResult::Damaged;
        // libarchive's codes go further below zero as they get worse; a warning still leaves a
        // usable entry.
        if (r < ARCHIVE_WARN) {
            Log::Error(std::string("Archive entry could not be read: ") + archive_error_string(in.get()));
            return ExtractResult::Damaged;
        }
        if (index < begin)
            continue;

        // UTF-8 whatever the process locale is; the archive stores names as UTF-16.
        const char* rawName = archive_entry_pathname_utf8(entry);
        if (!rawName)
            rawName = archive_entry_pathname(entry);
        // An entry without a readable name becomes "", which IsInsideName refuses.
        const std::string name = rawName ? rawName : "";
        // Filtered before the name and link checks, so an entry nobody asked for cannot fail the
        // call by its name.
        if (shared.only && std::find(shared.only->begin(), shared.only->end(), name) == shared.only->end())
            continue;
        if (!IsInsideName(name)) {
            Log::Error("Archive entry refused, it leaves the data folder: " + name);
            return ExtractResult::UnsafeEntry;
        }
        const char* target = archive_entry_symlink_utf8(entry);
        if (!target)
            target = archive_entry_symlink(entry);
        if (target && !IsInsideLink(name, target)) {
            Log::Error("Archive link refused, it points out of the data folder: " + name);
            return ExtractResult::UnsafeEntry;
        }
        const char* hardlink = archive_entry_hardlink_utf8(entry);
        if (!hardlink)
            hardlink = archive_entry_hardlink(entry);
        if (hardlink && !IsInsideName(hardlink)) {
            Log::Error("Archive link refused, it points out of the data folder: " + name);
            return ExtractResult::UnsafeEntry;
        }

        FolderError error;
        const auto type = archive_entry_filetype(entry);
        // Tested before the file type, because a hard link entry could otherwise pass for a
        // regular file and be written without content.
        if (hardlink) {
            if (!out.MakeHardlink(name, hardlink, error))
                return writeFailed(error);
        } else if (target) {
            if (!out.MakeSymlink(name, target, error))
                return writeFailed(error);
        } else if (type == AE_IFDIR) {
            if (!out.MakeFolder(name, error))
                return writeFailed(error);
        } else if (type == AE_IFREG) {
            FolderFile file = out.CreateFile(name, error);
            if (!file)
                return writeFailed(error);
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            // An empty file skips the loop. For others the condition does not change, and the loop
            // ends at ARCHIVE_EOF or on an error.
            while (archive_entry_size(entry) > 0) {
                const int rd = archive_read_data_block(in.get(), &block, &size, &offset);
                if (rd == ARCHIVE_EOF)
                    break;
                if (rd < ARCHIVE_WARN) {
                    Log::Error(std::string("Archive data could not be read: ") +
                               archive_error_string(in.get()));
                    return ExtractResult::Damaged;
                }
                if (!file.Write(block, size, offset, error))
                    return writeFailed(error, name);
            }
            // Blocks carry their own offsets and may leave a gap at the end, so the file is set to
            // its declared length; -1 keeps the length as written.
            const la_int64_t length = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
            if (!file.Finish(length, error))
                return writeFailed(error, name);
        } else {
            // Devices, pipes and sockets have no place in a data folder.
            Log::Error("Archive entry refused, it is not a file, folder or link: " + name);
            return ExtractResult::UnsafeEntry;
        }
        // Counts entries, not bytes, and counts each one after it is complete. Entries skipped by
        // range or by name are not counted.
        shared.progress.fetch_add(1, std::memory_order_relaxed);
        shared.written.fetch_add(1, std::memory_order_relaxed);
    }
    return ExtractResult::Ok;
}

struct EntryList {
    std::vector<bool> hasData;  // per entry in archive order
};

// Reads headers without unpacking data. Returns nothing both when the archive cannot be opened and
// when a header is broken, so callers have to tell the two apart themselves.
std::optional<EntryList> ListEntries(const fs::path& path) {
    Utf8ThreadLocale locale;
    ReadHandle in = OpenArchive(path);
    if (!in)
        return std::nullopt;
    EntryList list;
    archive_entry* entry = nullptr;
    for (;;) {
        const int r = archive_read_next_header(in.get(), &entry);
        if (r == ARCHIVE_EOF)
            return list;
        if (r < ARCHIVE_WARN)
            return std::nullopt;
        // In a 7z archive an entry without content has no data stream in any block, which is what
        // PlanRanges needs to know.
        list.hasData.push_back(archive_entry_size(entry) > 0);
    }
}

// Splits the entries into up to `threads` ranges that start on block boundaries, balanced by
// unpacked bytes. Without a readable layout everything is one range.
std::vector<std::size_t> PlanRanges(const fs::path& path, const EntryList& list, unsigned threads) {
    // The result holds one number more than there are ranges: range i covers entries cuts[i] up
    // to, but not including, cuts[i + 1]. {0, count} is therefore one range over everything.
    const std::size_t count = list.hasData.size();
    if (threads <= 1)
        return {0, count};
    const auto layout = sevenzip::ReadBlockLayout(path);
    // A solid block has to be decoded from its beginning, so a single block cannot be shared out
    // usefully.
    if (!layout || layout->streamsPerBlock.size() < 2)
        return {0, count};

    // First entry of each block: walk the entries, counting data streams.
    std::vector<std::size_t> blockStart;
    std::size_t entry = 0;
    // With hasData {1, 0, 1, 1} and streams {1, 2}, the first block takes entry 0. The second
    // skips the empty entry 1, starts at 2 and takes 2 and 3, so blockStart is {0, 2}. Entry 1
    // then falls to the range before the cut.
    for (const std::uint64_t streams : layout->streamsPerBlock) {
        while (entry < count && !list.hasData[entry])
            ++entry;
        blockStart.push_back(entry);
        std::uint64_t seen = 0;
        while (entry < count && seen < streams) {
            if (list.hasData[entry])
                ++seen;
            ++entry;
        }
        if (seen != streams)
            return {0, count};  // layout and listing disagree
    }
    blockStart.front() = 0;

    std::uint64_t total = 0;
    for (auto bytes : layout->unpackedPerBlock)
        total += bytes;
    // Adding 1 keeps the share above zero and the cuts from coming early. With 4 threads and
    // blocks of 40, 10, 30 and 20 bytes the share is 26: 40 passes 26 and cuts after the first
    // block, 50 is below 52, and 80 passes 52 and cuts after the third. That gives three ranges of
    // 40, 40 and 20 bytes.
    const std::uint64_t share = total / threads + 1;
    std::vector<std::size_t> cuts{0};
    std::uint64_t filled = 0;
    for (std::size_t b = 0; b + 1 < blockStart.size(); ++b) {
        filled += layout->unpackedPerBlock[b];
        // cuts already holds the leading 0, so its size is the number of the range being filled,
        // and the limit keeps the ranges within `threads`.
        if (filled >= share * cuts.size() && cuts.size() < threads)
            cuts.push_back(blockStart[b + 1]);
    }
    cuts.push_back(count);
    return cuts;
}

}  // namespace

std::string_view ToString(ExtractResult result) {
    switch (result) {
        case ExtractResult::Ok:
            return "ok";
        case ExtractResult::OpenFailed:
            return "archive could not be opened";
        case ExtractResult::Damaged:
            return "archive is damaged";
        case ExtractResult::UnsafeEntry:
            return "archive entry leaves the folder";
        case ExtractResult::WriteFailed:
            return "file could not be written";
        case ExtractResult::Stopped:
            return "stopped";
        case ExtractResult::Missing:
            return "entry is not in the archive";
        case ExtractResult::NoSpace:
            return "no space left on the disk";
    }
    return "unknown";
}

// Returns -1 for an archive that cannot be read, as distinct from 0 for an empty one.
int CountArchiveEntries(const fs::path& archive) {
    const auto list = ListEntries(archive);
    return list ? static_cast<int>(list->hasData.size()) : -1;
}

// Names must match the archive's spelling exactly. Nobody sees the progress counter here, and the
// empty stop token never asks for a stop.
ExtractResult ExtractEntries(const fs::path& archive, const fs::path& folder,
                             const std::vector<std::string>& names) {
    const auto list = ListEntries(archive);
    if (!list) {
        Log::Error("Archive could not be opened: " + archive.string());
        return ExtractResult::OpenFailed;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) {
        Log::Error("Unpack folder could not be made: " + folder.string());
        return ExtractResult::WriteFailed;
    }
    std::atomic<int> progress{0};
    Shared shared{archive, root, progress, {}};
    shared.only = &names;
    const ExtractResult result = ExtractRange(shared, 0, list->hasData.size());
    // Compares counts, not names, so `names` should hold no duplicates: asking for "a" twice
    // writes one entry and returns Missing.
    if (result == ExtractResult::Ok && shared.written.load() < names.size())
        return ExtractResult::Missing;
    return result;
}

namespace {
ExtractResult ExtractAll(const fs::path& archive, const fs::path& folder, std::atomic<int>& progress,
                         const ExtractOptions& options);
}  // namespace

ExtractResult ExtractArchive(const fs::path& archive, const fs::path& folder, std::atomic<int>& progress,
                             const ExtractOptions& options) {
    // The workers have joined by the time this returns, so their buffers are already freed when
    // the heap is trimmed.
    const ExtractResult result = ExtractAll(archive, folder, progress, options);
    // Each thread's decoder buffers end up in its own heap arena; hand them back to the system
    // rather than carry them for the rest of the run.
    malloc_trim(0);
    return result;
}

namespace {
ExtractResult ExtractAll(const fs::path& archive, const fs::path& folder, std::atomic<int>& progress,
                         const ExtractOptions& options) {
    const auto list = ListEntries(archive);
    std::error_code ec;
    if (!list) {
        // The listing gives no reason for its failure, so a regular file at the path is reported
        // as damaged and anything else as not opened.
        const bool present = fs::is_regular_file(archive, ec);
        Log::Error(std::string(present ? "Archive is damaged: " : "Archive could not be opened: ") +
                   archive.string());
        return present ? ExtractResult::Damaged : ExtractResult::OpenFailed;
    }
    fs::create_directories(folder, ec);
    const fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) {
        Log::Error("Unpack folder could not be made: " + folder.string());
        return ExtractResult::WriteFailed;
    }
    Shared shared{archive, root, progress, options.stop};
    const auto cuts = PlanRanges(archive, *list, options.threads);
    const std::size_t ranges = cuts.size() - 1;
    // One range needs no extra thread. An empty archive comes through here too, with cuts {0, 0}.
    if (ranges <= 1)
        return ExtractRange(shared, 0, list->hasData.size());

    // Sized before the threads start, so each worker writes its own element without a lock and the
    // vector does not move.
    std::vector<ExtractResult> results(ranges, ExtractResult::Ok);
    {
        // jthread joins in its destructor, so leaving this block waits for every range before the
        // results are read.
        std::vector<std::jthread> workers;
        for (std::size_t i = 0; i < ranges; ++i) {
            // `i` is copied because the loop goes on changing it; what is captured by reference
            // outlives the block.
            workers.emplace_back([&, i] {
                results[i] = ExtractRange(shared, cuts[i], cuts[i + 1]);
                // The other ranges see this before their next entry and return Stopped.
                if (results[i] != ExtractResult::Ok)
                    shared.failed.store(true, std::memory_order_relaxed);
            });
        }
    }
    // The first real failure explains the others, which only stopped because of it.
    for (const auto r : results) {
        if (r != ExtractResult::Ok && r != ExtractResult::Stopped)
            return r;
    }
    // Stopped is the one failure that can be left here, which means the caller's stop token ended
    // the work.
    for (const auto r : results) {
        if (r != ExtractResult::Ok)
            return r;
    }
    return ExtractResult::Ok;
}

}  // namespace

}  // namespace el
