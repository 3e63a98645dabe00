#pragma once
// The UI-text localisation library: sheets of keyed texts shipped in the app package (one JSON file
// per sheet in the i18n folder), a current language by name, and look-ups in it. Setting the
// language always raises OnLanguageChanged, even to the same name, so views can re-label on demand.
//
// A sheet: {"languages": ["English", "French"],
//           "terms": {"Popup.Settings.Title": {"English": "Settings", "French": "Paramètres"}}}
// Language names are the game's language names ("English", "ChineseSimplified", ...).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"

namespace el {

class Localization {
public:
    explicit Localization(std::filesystem::path sheetsFolder, std::string language = "English");

    // Reads every sheet of the folder again (in file-name order). A damaged sheet is skipped with an
    // error line; the others still load. False when no sheet could be read.
    bool ReloadSheets();

    const std::string& CurrentLanguage() const { return language_; }
    // Any name is taken, also one no sheet has; look-ups then fall back to English.
    void SetCurrentLanguage(std::string language);
    Event<> OnLanguageChanged;

    // The key's text in the current language, else its English text; nothing when no sheet has the
    // key (a keyed text then keeps what it shows).
    std::optional<std::string> TryGet(std::string_view key) const;
    // As TryGet, with the key itself as the last fallback.
    std::string Get(std::string_view key) const;
    bool HasKey(std::string_view key) const { return terms_.contains(std::string(key)); }

    // Languages named by the sheets, in the order they first appear.
    const std::vector<std::string>& Languages() const { return languages_; }
    const std::vector<std::string>& SheetNames() const { return sheets_; }

    // Adds one sheet's text under its name, as a file of the folder would be read. False (after an
    // error line) when the sheet is damaged; nothing of it is then taken.
    bool AddSheet(const std::string& name, std::string_view text);

    static constexpr const char* kFallbackLanguage = "English";

private:
    bool ReadSheet(const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::string language_;
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms_;
    std::vector<std::string> languages_;
    std::vector<std::string> sheets_;
};

}  // namespace el
