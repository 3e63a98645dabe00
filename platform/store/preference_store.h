#pragma once
// Text preferences by key in one JSON file. Every change rewrites the file atomically (a temporary
// file renamed over it), so a kill leaves either the old or the new file, never half of one.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace el {

class PreferenceStore {
public:
    // Reads the file if there is one. A damaged file is kept aside and the store starts empty.
    explicit PreferenceStore(std::filesystem::path file);

    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;
    // False when the file could not be written; the value still holds for this run.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return file_; }

private:
    void Read();
    bool Write() const;

    std::filesystem::path file_;
    std::map<std::string, std::string, std::less<>> values_;
    bool writable_ = true;
};

}  // namespace el
