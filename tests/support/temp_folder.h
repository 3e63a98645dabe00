/*
 * Ties a uniquely named directory to the lifetime of one object: construction creates it, the
 * helpers resolve names against its path, and destruction deletes the tree.
 */
#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace el::test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "el-test") {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, and path_ can be
        // taken only once the call has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // Errors go to ec and are ignored, so a failed cleanup does not throw out of the
        // destructor.
        std::error_code ec;
        // Tests make folders read-only to provoke write failures; give them back before removing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Looks at direct entries, folders included; rfind from position 0 matches a leading prefix
    // and nothing further in.
    int CountStartingWith(const std::string& prefix) const {
        int n = 0;
        for (auto& entry : std::filesystem::directory_iterator(path_))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

private:
    std::filesystem::path path_;
};

}  // namespace el::test
