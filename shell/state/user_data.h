#pragma once
// The player's record, saved under "UserData" after every change; its main element list is kept beside
// it in parts (GameTool), and a record of the earlier form with the list inside still loads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace el {

struct UserData {
    // One owned explore theme with the elements found in it.
    struct UnlockedExploreData {
        std::string themeID;
        std::vector<std::string> unlockedElements = StartingElements();

        UnlockedExploreData() = default;
        explicit UnlockedExploreData(std::string id) : themeID(std::move(id)) {}

        // The four keys every theme starts with.
        static std::vector<std::string> StartingElements() { return {"A", "B", "C", "D"}; }
        friend bool operator==(const UnlockedExploreData&, const UnlockedExploreData&) = default;

    private:
        friend struct UserData;
        friend void from_json(const nlohmann::json& json, UnlockedExploreData& entry);
        bool listMissing_ = false;  // the stored entry had no element list; CheckNullableObject mends it
    };

    std::string userName = "Player";
    std::int32_t userAge = 10;
    std::int32_t currentCoin = 0;
    std::int32_t currentTicket = 0;
    bool isFirstTimeOpen = true;
    std::int32_t dailyElementCount = 0;
    std::int32_t mergeCount = 0;
    bool isRated = false;
    std::string languageID = "01";
    std::vector<std::string> unlockedElements = StartingElements();
    std::vector<UnlockedExploreData> unlockedExploreDatas;
    // Kept with their defaults; the sound, music and haptics switches have their own save keys.
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isVibrateOn = true;
    bool isDarkMode = false;

    // The four keys the main game starts with.
    static std::vector<std::string> StartingElements() { return {"B", "C", "D", "E"}; }

    bool HasElement(std::string_view elementID) const;
    bool HasExploreTheme(std::string_view themeID) const;
    // The first entry with this id, or nullptr.
    UnlockedExploreData* GetExploreData(std::string_view themeID);
    const UnlockedExploreData* GetExploreData(std::string_view themeID) const;
    // Appends the key to the theme's entry unless the entry is missing or holds it; does not save.
    void AddExploreElement(std::string_view themeID, std::string_view elementID);

    // Gives lists that were missing in the stored record their starting contents: the main list
    // "B" "C" "D" "E", the theme list empty, each theme entry's list "A" "B" "C" "D". Does not save.
    void CheckNullableObject();

    friend bool operator==(const UserData& a, const UserData& b);

    // As stored, the main list was kept beside the record in this many parts (see GameTool), or
    // -1 when it is inside the record; with the parts' print. Not part of the record's value.
    std::int32_t StoredListParts() const { return storedParts_; }
    const std::string& StoredListPrint() const { return storedPrint_; }

private:
    friend void from_json(const nlohmann::json& json, UserData& data);
    friend bool ReadRecordText(std::string_view text, UserData& data);
    bool elementsMissing_ = false;
    bool exploreMissing_ = false;
    std::int32_t storedParts_ = -1;
    std::string storedPrint_;
};

// The stored form: one JSON object with the fields above under their own names, in order.
void to_json(nlohmann::json& json, const UserData::UnlockedExploreData& entry);
void from_json(const nlohmann::json& json, UserData::UnlockedExploreData& entry);
void to_json(nlohmann::json& json, const UserData& data);
// A field that is absent keeps its default; a null list is marked for CheckNullableObject and a
// null text reads as empty; a field of the wrong kind or out of range throws (the record is damaged).
void from_json(const nlohmann::json& json, UserData& data);
// The stored text itself, the same bytes as the JSON of to_json dumped compactly (members sorted by
// name), written straight out: a record with a long element list saves in a fraction of the time.
std::string SaveRecordText(const UserData& data);
// The same into `out`, whose memory is reused.
void WriteRecordText(const UserData& data, std::string& out);
// The record with its main list kept elsewhere: "unlockedElements" gives way to
// "unlockedElementsParts" (how many parts) and "unlockedElementsPrint" (their print).
void WriteRecordText(const UserData& data, std::int32_t listParts, std::string_view listPrint,
                     std::string& out);
// keys[first, first + count) as a JSON list of texts, the way the record writes its lists.
void WriteKeysText(const std::vector<std::string>& keys, std::size_t first, std::size_t count,
                   std::string& out);
// Appends the texts of a JSON list of texts to `out`; false (out as it was) for anything else.
bool ReadKeysText(std::string_view text, std::vector<std::string>& out);
// Reads the text as the game writes it (plain texts, integers, no nulls, only the record's own
// members) straight into `data`, several times faster than a JSON tree; false, with `data` left
// at its defaults, for any other text, which from_json then reads.
bool ReadRecordText(std::string_view text, UserData& data);

}  // namespace el
