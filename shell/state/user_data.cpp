#include "shell/state/user_data.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace el {
namespace {

using nlohmann::json;

[[noreturn]] void Damaged(std::string_view field, std::string_view why) {
    throw std::runtime_error(std::string(field) + " " + std::string(why));
}

// Present and not null: the value to read; absent: nullptr (the field keeps its default).
const json* Field(const json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void ReadText(const json& object, const char* name, std::string& out) {
    const json* value = Field(object, name);
    if (value == nullptr)
        return;
    if (value->is_null()) {
        out.clear();  // a missing text stays missing
        return;
    }
    if (!value->is_string())
        Damaged(name, "is not a text");
    out = value->get<std::string>();
}

void ReadBool(const json& object, const char* name, bool& out) {
    const json* value = Field(object, name);
    if (value == nullptr)
        return;
    if (!value->is_boolean())
        Damaged(name, "is not a bool");
    out = value->get<bool>();
}

void ReadInt(const json& object, const char* name, std::int32_t& out) {
    const json* value = Field(object, name);
    if (value == nullptr)
        return;
    if (!value->is_number_integer())
        Damaged(name, "is not an integer");
    // Unsigned JSON numbers above the 64-bit range come out as unsigned; both ends are checked.
    if (value->is_number_unsigned()) {
        if (value->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Damaged(name, "is out of range");
        out = static_cast<std::int32_t>(value->get<std::uint64_t>());
        return;
    }
    auto wide = value->get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > std::numeric_limits<std::int32_t>::max())
        Damaged(name, "is out of range");
    out = static_cast<std::int32_t>(wide);
}

// Returns false when the stored list is null (missing); throws when it is not a list of texts.
bool ReadKeys(const json& object, const char* name, std::vector<std::string>& out) {
    const json* value = Field(object, name);
    if (value == nullptr)
        return true;
    if (value->is_null()) {
        out.clear();
        return false;
    }
    if (!value->is_array())
        Damaged(name, "is not a list");
    std::vector<std::string> keys;
    keys.reserve(value->size());
    for (const auto& item : *value) {
        if (!item.is_string())
            Damaged(name, "holds something other than a text");
        keys.push_back(item.get<std::string>());
    }
    out = std::move(keys);
    return true;
}

}  // namespace

bool UserData::HasElement(std::string_view elementID) const {
    return std::find(unlockedElements.begin(), unlockedElements.end(), elementID) != unlockedElements.end();
}

bool UserData::HasExploreTheme(std::string_view themeID) const {
    return GetExploreData(themeID) != nullptr;
}

UserData::UnlockedExploreData* UserData::GetExploreData(std::string_view themeID) {
    for (auto& entry : unlockedExploreDatas)
        if (entry.themeID == themeID)
            return &entry;
    return nullptr;
}

const UserData::UnlockedExploreData* UserData::GetExploreData(std::string_view themeID) const {
    for (const auto& entry : unlockedExploreDatas)
        if (entry.themeID == themeID)
            return &entry;
    return nullptr;
}

void UserData::AddExploreElement(std::string_view themeID, std::string_view elementID) {
    UnlockedExploreData* entry = GetExploreData(themeID);
    if (entry == nullptr)
        return;
    auto& keys = entry->unlockedElements;
    if (std::find(keys.begin(), keys.end(), elementID) == keys.end())
        keys.emplace_back(elementID);
}

void UserData::CheckNullableObject() {
    if (elementsMissing_) {
        unlockedElements = StartingElements();
        elementsMissing_ = false;
    }
    if (exploreMissing_) {
        unlockedExploreDatas.clear();
        exploreMissing_ = false;
    }
    // Each entry gets its own new list; the main list is never touched here.
    for (auto& entry : unlockedExploreDatas) {
        if (entry.listMissing_) {
            entry.unlockedElements = UnlockedExploreData::StartingElements();
            entry.listMissing_ = false;
        }
    }
}

bool operator==(const UserData& a, const UserData& b) {
    return a.userName == b.userName && a.userAge == b.userAge && a.currentCoin == b.currentCoin &&
           a.currentTicket == b.currentTicket && a.isFirstTimeOpen == b.isFirstTimeOpen &&
           a.dailyElementCount == b.dailyElementCount && a.mergeCount == b.mergeCount &&
           a.isRated == b.isRated && a.languageID == b.languageID &&
           a.unlockedElements == b.unlockedElements && a.unlockedExploreDatas == b.unlockedExploreDatas &&
           a.isMusicOn == b.isMusicOn && a.isSoundOn == b.isSoundOn && a.isVibrateOn == b.isVibrateOn &&
           a.isDarkMode == b.isDarkMode;
}

void to_json(nlohmann::json& out, const UserData::UnlockedExploreData& entry) {
    out = json::object();
    out["themeID"] = entry.themeID;
    out["unlockedElements"] = entry.unlockedElements;
}

void from_json(const nlohmann::json& in, UserData::UnlockedExploreData& entry) {
    if (!in.is_object())
        Damaged("unlockedExploreDatas", "holds something other than a record");
    ReadText(in, "themeID", entry.themeID);
    entry.listMissing_ = !ReadKeys(in, "unlockedElements", entry.unlockedElements);
}

void to_json(nlohmann::json& out, const UserData& data) {
    out = json::object();
    out["userName"] = data.userName;
    out["userAge"] = data.userAge;
    out["currentCoin"] = data.currentCoin;
    out["currentTicket"] = data.currentTicket;
    out["isFirstTimeOpen"] = data.isFirstTimeOpen;
    out["dailyElementCount"] = data.dailyElementCount;
    out["mergeCount"] = data.mergeCount;
    out["isRated"] = data.isRated;
    out["languageID"] = data.languageID;
    out["unlockedElements"] = data.unlockedElements;
    json themes = json::array();
    for (const auto& entry : data.unlockedExploreDatas) {
        json item;
        to_json(item, entry);
        themes.push_back(std::move(item));
    }
    out["unlockedExploreDatas"] = std::move(themes);
    out["isMusicOn"] = data.isMusicOn;
    out["isSoundOn"] = data.isSoundOn;
    out["isVibrateOn"] = data.isVibrateOn;
    out["isDarkMode"] = data.isDarkMode;
}

void from_json(const nlohmann::json& in, UserData& data) {
    if (!in.is_object())
        Damaged("UserData", "is not a record");
    ReadText(in, "userName", data.userName);
    ReadInt(in, "userAge", data.userAge);
    ReadInt(in, "currentCoin", data.currentCoin);
    ReadInt(in, "currentTicket", data.currentTicket);
    ReadBool(in, "isFirstTimeOpen", data.isFirstTimeOpen);
    ReadInt(in, "dailyElementCount", data.dailyElementCount);
    ReadInt(in, "mergeCount", data.mergeCount);
    ReadBool(in, "isRated", data.isRated);
    ReadText(in, "languageID", data.languageID);
    data.elementsMissing_ = !ReadKeys(in, "unlockedElements", data.unlockedElements);

    data.exploreMissing_ = false;
    if (const json* themes = Field(in, "unlockedExploreDatas")) {
        data.unlockedExploreDatas.clear();
        if (themes->is_null()) {
            data.exploreMissing_ = true;
        } else if (!themes->is_array()) {
            Damaged("unlockedExploreDatas", "is not a list");
        } else {
            for (const auto& item : *themes) {
                if (item.is_null()) {
                    // An empty slot carries no theme; dropping it loses nothing the player owns.
                    Log::Warning("Player record has an empty theme entry, dropped: unlockedExploreDatas");
                    continue;
                }
                UserData::UnlockedExploreData entry;
                from_json(item, entry);
                data.unlockedExploreDatas.push_back(std::move(entry));
            }
        }
    }
    ReadBool(in, "isMusicOn", data.isMusicOn);
    ReadBool(in, "isSoundOn", data.isSoundOn);
    ReadBool(in, "isVibrateOn", data.isVibrateOn);
    ReadBool(in, "isDarkMode", data.isDarkMode);
}

}  // namespace el
