/*
 * Loads and saves the framework settings, opens dialogs and the store page, and checks the form of
 * endpoint addresses. Loading prefers the saved file; if that is absent, too large or damaged, it
 * falls back to the JSON resource in the package, and without that to the defaults of
 * QuorGameConfig. Saving builds the same path as loading and replaces the file in one step, so the
 * two must keep agreeing on how the path is formed.
 */
#include "services/client/game_utils.h"

#include <fstream>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/device_services.h"
#include "services/client/nrbf_settings_reader.h"

namespace el {

std::optional<QuorGameConfigSO> QuorGameConfigSO::Load(const std::filesystem::path& packageDir) {
    std::filesystem::path file = packageDir / kPackagePath;
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; both end as
    // nullopt.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, bad input yields a discarded value. That is not an object, so
    // the test below catches it together with valid JSON of another shape, such as an array.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        Log::Error("Framework settings resource is damaged: " + file.filename().string());
        return std::nullopt;
    }
    QuorGameConfigSO so;
    // A key that is missing or not a string leaves the field's default in place, so one bad entry
    // does not spoil the rest.
    auto text = [&](const char* key, std::string& out) {
        if (auto it = root.find(key); it != root.end() && it->is_string())
            out = it->get<std::string>();
    };
    text("notificationTitle", so.notificationTitle);
    text("notificationDesc", so.notificationDesc);
    text("SDKVersion", so.SDKVersion);
    if (auto it = root.find("isInternetConnectionRequired"); it != root.end() && it->is_boolean())
        so.isInternetConnectionRequired = it->get<bool>();
    return so;
}

namespace GameUtils {
namespace {

QuorGameConfig FromPackage(const std::filesystem::path& packageDir) {
    QuorGameConfig config;
    if (auto so = QuorGameConfigSO::Load(packageDir)) {
        config.notificationTitle = so->notificationTitle;
        config.isInternetConnectionRequired = so->isInternetConnectionRequired;
        config.notificationDesc = so->notificationDesc;
        Log::Info(std::string("Static config: ") + (config.isInternetConnectionRequired ? "True" : "False"));
    }
    return config;
}

}  // namespace

std::optional<QuorGameConfig> LoadSDKSettings(const std::filesystem::path& dataDir,
                                              const std::filesystem::path& packageDir) {
    // This is string concatenation, not a path join, so no separator is added between the
    // directory and the constant.
    std::filesystem::path path = dataDir.string() + PrefsConfig::QUOR_SETTINGS;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Warning("Saved file not found in " + path.string() + " Generate Zero Data");
        return FromPackage(packageDir);
    }
    Log::Info("Saved file found in " + path.string());
    auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > kNrbfSettingsMaxBytes) {
        Log::Warning("Settings file cannot be read, defaults instead: " + path.filename().string());
        return FromPackage(packageDir);
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    NrbfSettingsRead read = ReadNrbfSettings(bytes);
    switch (read.kind) {
        case NrbfSettingsRead::Kind::Ok:
            return read.config;
        case NrbfSettingsRead::Kind::OtherType:
            Log::Warning("Settings file holds another record, no settings: " + read.error);
            // The one case that returns nothing: a readable file with a different record is not
            // replaced by defaults, so callers must handle nullopt.
            return std::nullopt;
        case NrbfSettingsRead::Kind::Broken:
            break;
    }
    // A damaged file must not stop the start: it counts as absent.
    Log::Error("Settings file is damaged, defaults instead: " + read.error);
    return FromPackage(packageDir);
}

bool SaveSDKSettings(const std::filesystem::path& dataDir, const QuorGameConfig& data) {
    std::filesystem::path path = dataDir.string() + PrefsConfig::QUOR_SETTINGS;
    // The new content goes to a neighbour in the same directory, so the rename stays on one file
    // system and a failed write leaves the old settings untouched.
    std::filesystem::path part = path.string() + ".part";
    std::vector<std::uint8_t> bytes = WriteNrbfSettings(data);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out errors that buffering would hide. The enclosing block then closes
        // the stream before the rename.
        if (!out.flush()) {
            Log::Error("Settings file could not be written: " + path.filename().string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        Log::Error("Settings file could not be replaced: " + path.filename().string());
        return false;
    }
    return true;
}

PopupController* ShowDialog(Engine& engine, PopupController::PopupType type) {
    // Needs a DialogTemplate among the engine's objects; without one the caller gets null and must
    // check for it.
    DialogTemplate* source = engine.FindObjectOfType<DialogTemplate>();
    if (source == nullptr) {
        Log::Error("Dialog template is missing, no dialog: " + std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    PopupController* dialog = source->Instantiate();
    dialog->m_Type = type;
    return dialog;
}

std::string StoreLink(const DeviceServices& device) {
    return "market://details?id=" + device.PackageId();
}

void OpenAppStoreGame(DeviceServices& device, const std::string& /*gameId*/) {
    device.OpenUrl(StoreLink(device));
}

}  // namespace GameUtils

bool IsTrustedEndpoint(const std::string& url) {
    if (url.starts_with("https://") && url.size() > 8)
        return true;
    // Each prefix ends in ':' or '/', so a longer host name that merely begins with localhost does
    // not match, and neither does the bare host with nothing after it.
    for (const char* local :
         {"http://127.0.0.1:", "http://127.0.0.1/", "http://localhost:", "http://localhost/"})
        if (url.starts_with(local))
            return true;
    return false;
}

}  // namespace el
