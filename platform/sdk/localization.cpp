/*
 * Loads keyed UI texts from JSON sheets into one table and answers look-ups from it. ReloadSheets
 * lists the folder, ReadSheet turns each file into text, and AddSheet checks that text and merges
 * it. Look-ups read the current language at call time, so changing language needs no reload.
 */
#include "platform/sdk/localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace el {

Localization::Localization(std::filesystem::path sheetsFolder, std::string language)
    : folder_(std::move(sheetsFolder)), language_(std::move(language)) {
    ReloadSheets();
}

// Old contents go first, so a folder that cannot be opened leaves the tables empty. The current
// language stays, and OnLanguageChanged is not raised.
bool Localization::ReloadSheets() {
    terms_.clear();
    languages_.clear();
    sheets_.clear();
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (error) {
        Log::Error("Text sheets folder cannot be read: " + folder_.string());
        return false;
    }
    // Directory order is unspecified. As the first sheet to define a key wins, sorting makes that
    // winner the same on each run.
    std::sort(files.begin(), files.end());
    bool any = false;
    // ReadSheet stands left of the || so that it still runs once any is true; swapped, loading
    // would stop after the first good sheet.
    for (auto& file : files)
        any = ReadSheet(file) || any;
    if (!any)
        Log::Error("No text sheet could be read: " + folder_.string());
    return any;
}

bool Localization::ReadSheet(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        Log::Error("Text sheet is damaged and was skipped: " + file.stem().string());
        return false;
    }
    return AddSheet(file.stem().string(), text.str());
}

// All checks that reject a sheet come before the first write to the tables, so a rejected one
// leaves no trace. Single bad entries are only counted and skipped.
bool Localization::AddSheet(const std::string& name, std::string_view text) {
    auto sheet = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (sheet.is_discarded() || !sheet.is_object()) {
        Log::Error("Text sheet is damaged and was skipped: " + name);
        return false;
    }
    auto languages = sheet.find("languages");
    auto terms = sheet.find("terms");
    if (languages == sheet.end() || !languages->is_array() || terms == sheet.end() || !terms->is_object()) {
        Log::Error("Text sheet lacks its languages or terms and was skipped: " + name);
        return false;
    }
    std::vector<std::string> columns;
    for (auto& language : *languages) {
        if (!language.is_string()) {
            Log::Error("Text sheet has a language that is not a name and was skipped: " + name);
            return false;
        }
        columns.push_back(language.get<std::string>());
    }
    int bad = 0;
    for (auto& [key, texts] : terms->items()) {
        if (!texts.is_object()) {
            ++bad;
            continue;
        }
        if (terms_.contains(key)) {
            Log::Warning("Text key is in more than one sheet, the first one holds: " + key);
            continue;
        }
        // The row is made before its texts are checked, so a key whose texts are all ignored still
        // exists: HasKey is true while TryGet finds nothing.
        auto& row = terms_[key];
        for (auto& [language, value] : texts.items()) {
            if (!value.is_string() || std::find(columns.begin(), columns.end(), language) == columns.end()) {
                ++bad;
                continue;
            }
            row[language] = value.get<std::string>();
        }
    }
    if (bad > 0)
        Log::Error("Text sheet entries that are not texts of its languages were ignored: " + name + " (" +
                   std::to_string(bad) + ")");
    for (auto& language : columns)
        if (std::find(languages_.begin(), languages_.end(), language) == languages_.end())
            languages_.push_back(language);
    sheets_.push_back(name);
    return true;
}

void Localization::SetCurrentLanguage(std::string language) {
    language_ = std::move(language);
    OnLanguageChanged.Invoke();
}

// An empty text in the current language counts as untranslated: with French "" and English
// "Settings", French gets "Settings". An empty English text reached through the fallback is
// returned as it is.
std::optional<std::string> Localization::TryGet(std::string_view key) const {
    auto row = terms_.find(key);
    if (row == terms_.end())
        return std::nullopt;
    if (auto it = row->second.find(language_); it != row->second.end() && !it->second.empty())
        return it->second;
    if (auto it = row->second.find(kFallbackLanguage); it != row->second.end())
        return it->second;
    return std::nullopt;
}

std::string Localization::Get(std::string_view key) const {
    auto text = TryGet(key);
    return text ? *text : std::string(key);
}

}  // namespace el
