#pragma once
// The build's settings: service keys, tokens, endpoints and ids, read from one JSON file of the app
// package. Values are looked up by dotted path ("consent.test_device_ids"). A missing or mistyped
// value falls back to the caller's default; log lines name the key, never the value.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace el {

class Settings {
public:
    Settings() = default;
    explicit Settings(nlohmann::json root);

    // A missing, unreadable or damaged file logs an error and gives empty settings (every read
    // then returns its default), so the game still starts.
    static Settings Load(const std::filesystem::path& file);
    static Settings FromText(std::string_view json);
    // Where the build keeps its settings inside the app package.
    static std::filesystem::path FileIn(const std::filesystem::path& packageDir) {
        return packageDir / "settings" / "settings.json";
    }

    bool Has(std::string_view path) const;
    std::string GetString(std::string_view path, std::string_view fallback = {}) const;
    bool GetBool(std::string_view path, bool fallback = false) const;
    std::int64_t GetInt(std::string_view path, std::int64_t fallback = 0) const;
    double GetDouble(std::string_view path, double fallback = 0.0) const;
    std::vector<std::string> GetStrings(std::string_view path) const;

    // Tests and debug tools adjust single values; "a.b" creates the objects on the way.
    void Set(std::string_view path, nlohmann::json value);

    const nlohmann::json& Root() const { return root_; }

private:
    const nlohmann::json* Find(std::string_view path) const;

    nlohmann::json root_ = nlohmann::json::object();
};

}  // namespace el
