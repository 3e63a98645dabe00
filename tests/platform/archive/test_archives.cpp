/*
 * Feeds entries one at a time to libarchive's 7z writer, with names and link targets passed on as
 * they are, and reads files back as raw bytes for comparison.
 */
#include "tests/platform/archive/test_archives.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace el::test {
namespace fs = std::filesystem;

// A failed ASSERT returns only from this function, so the calling test carries on. GoogleTest also
// requires the void return type for it.
void WriteLibarchive7z(const fs::path& path, const std::vector<RawEntry>& entries) {
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_7zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
    for (const auto& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        switch (e.kind) {
            case RawEntry::Kind::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                // The size belongs to the header, so it is set before the header is written and
                // must match the bytes that follow.
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
                break;
            case RawEntry::Kind::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                archive_entry_set_perm(entry, 0755);
                break;
            case RawEntry::Kind::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_perm(entry, 0777);
                archive_entry_set_symlink(entry, e.data.c_str());
                break;
            case RawEntry::Kind::Hardlink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                archive_entry_set_hardlink(entry, e.data.c_str());
                break;
        }
        ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << archive_error_string(a);
        // Folders and links are complete with their header, since a link's target was stored in
        // the entry above.
        if (e.kind == RawEntry::Kind::File && !e.data.empty()) {
            ASSERT_EQ(archive_write_data(a, e.data.data(), e.data.size()),
                      static_cast<la_ssize_t>(e.data.size()));
        }
        archive_entry_free(entry);
    }
    // Closing finishes the archive on disk, so its result is checked as well.
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

// An empty result means either an empty file or one that could not be opened.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace el::test
