/*
 * Keeps the preferences in a map that is filled once at construction, and rewrites the whole JSON
 * file on each real change. Read separates two kinds of trouble: a file that cannot be read blocks
 * writing for the run, while a damaged one is moved aside and the store starts empty. Changes
 * reach the map before the file, so a failed Write still leaves the new value readable.
 */
#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/store/file_aside.h"

namespace el {
namespace {

// Closes the descriptor on every early return. Copying is off because two owners would close the
// same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Leaves -1 behind, so the destructor does not close what the caller took over.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// One write may take part of the data: if 4 of 10 bytes go out, the next turn sends the other 6.
// An interrupted call wrote nothing and is repeated.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Read();
}

void PreferenceStore::Read() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec))
        return;
    std::ifstream in(file_, std::ios::binary);
    std::string text;
    if (in.is_open())
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        // Unreadable is not damaged: leave the file alone and never write over it this run.
        Log::Error("Preferences could not be read, starting empty: " + file_.string());
        writable_ = false;
        return;
    }

    auto json = nlohmann::json::parse(text, nullptr, false);
    std::string problem;
    if (json.is_discarded()) {
        problem = "not JSON";
    } else if (!json.is_object()) {
        problem = "not an object";
    } else {
        // The whole file is checked before values_ is filled, so {"a": "x", "b": 1} loads nothing
        // rather than just "a".
        for (const auto& [key, value] : json.items()) {
            if (!value.is_string()) {
                problem = "value of " + key + " is not a text";
                break;
            }
        }
    }
    if (!problem.empty()) {
        Log::Error("Preferences file is damaged, starting empty: " + file_.string() + " (" + problem + ")");
        if (auto aside = MoveFileAside(file_))
            Log::Warning("Damaged preferences kept aside as: " + aside->string());
        return;
    }
    for (const auto& [key, value] : json.items())
        values_.emplace(key, value.get<std::string>());
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it != values_.end() ? it->second : std::string(fallback);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    // An unchanged value costs no disk write and counts as success, even when writing is blocked
    // for this run.
    if (it != values_.end() && it->second == value)
        return true;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), std::string(value));
    }
    return Write();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Deleting a key that is not there is a success and leaves the file untouched.
    if (it == values_.end())
        return true;
    values_.erase(it);
    return Write();
}

bool PreferenceStore::Write() const {
    if (!writable_) {
        Log::Error("Preferences not written, the file could not be read: " + file_.string());
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : values_)
        json[key] = value;
    // Invalid UTF-8 is written as the replacement character; by default dump would throw on it.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    if (file_.has_parent_path())
        std::filesystem::create_directories(file_.parent_path(), ec);
    // The temporary file sits in the same folder, because a rename is atomic just within one file
    // system.
    std::filesystem::path temp = file_;
    temp += ".tmp";
    auto fail = [&](const char* what) {
        // The reason is logged before the remove, which could change errno.
        Log::Error(std::string("Preferences could not be written: ") + file_.string() + " (" + what + ": " +
                   std::strerror(errno) + ")");
        std::filesystem::remove(temp, ec);
        return false;
    };
    {
        // O_TRUNC discards what a run killed halfway may have left under the temporary name.
        FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.Get() < 0)
            return fail("open");
        if (!WriteAll(fd.Get(), text))
            return fail("write");
        // The data must be on disk before the rename makes it the file.
        if (::fsync(fd.Get()) != 0)
            return fail("sync");
        // Closed by hand because close can report a late write error, which the destructor would
        // drop. Release comes first, so the descriptor is not closed a second time.
        if (::close(fd.Release()) != 0)
            return fail("close");
    }
    if (::rename(temp.c_str(), file_.c_str()) != 0)
        return fail("rename");
    return true;
}

}  // namespace el
