/*
 * Turns the player record into JSON text and back, and answers lookups and small changes on it.
 * WriteRecordText builds the text by hand; ReadRecordText accepts only that plain form and returns
 * false on anything else, which is left to from_json, where a value of the wrong type throws. The
 * main element list is either inside the record or replaced by a part count and a print, its keys
 * then passing through WriteKeysText and ReadKeysText. from_json only marks lists stored as null,
 * so CheckNullableObject has to run after a load to fill them.
 */
#include "shell/state/user_data.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace el {
namespace {

using nlohmann::json;

// Throws and never returns, so the readers below use it as a guard: the code after a failed check
// is not reached.
[[noreturn]] void Damaged(std::string_view field, std::string_view why) {
    throw std::runtime_error(std::string(field) + " " + std::string(why));
}

// Present and not null: the value to read; absent: nullptr (the field keeps its default).
const json* Field(const json& object, const char* name) {
    // A stored null still gives a pointer, to a JSON null. Only an absent name gives nullptr, and
    // the readers rely on that difference.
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

// Unlike ReadText, this takes null as damage, and 0 or 1 in place of a bool as well.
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
    // A number written with a fraction, even 5.0, is parsed as floating point and refused here.
    if (!value->is_number_integer())
        Damaged(name, "is not an integer");
    // Unsigned JSON numbers above the 64-bit range come out as unsigned; both ends are checked.
    if (value->is_number_unsigned()) {
        // The parser keeps a number without a minus sign as unsigned, so ordinary balances come
        // this way. The comparison is made before narrowing: 2147483647 passes, while 4294967297
        // is refused instead of turning into 1.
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
    // An absent list counts as not missing: out keeps its default and no repair is asked for. Only
    // a stored null returns false.
    if (value == nullptr)
        return true;
    if (value->is_null()) {
        out.clear();
        return false;
    }
    if (!value->is_array())
        Damaged(name, "is not a list");
    // Collected aside first, so a bad item halfway through throws with out still unchanged.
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

// A text as the JSON dump writes it. Plain printable ASCII is copied; anything else (escapes,
// UTF-8, bytes that are not UTF-8) goes through the dump itself so the bytes stay the same.
void AppendText(std::string& out, const std::string& text) {
    bool plain = true;
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    if (plain) {
        out += '"';
        out += text;
        out += '"';
        return;
    }
    // The replace handler puts a substitute character where bytes are not valid UTF-8. The default
    // handler would throw, and one broken name would then stop the whole record from being
    // written.
    out += json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

void AppendInt(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room and ec needs no test.
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// Has to refuse the same characters as AppendText, because AppendKeys copies a key unescaped on
// the strength of this answer.
bool Plain(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\')
            return false;
    return true;
}

void AppendKeys(std::string& out, const std::vector<std::string>& keys, std::size_t first, std::size_t last) {
    // Written in place: a long list of short keys is most of the record.
    std::size_t size = 2;
    // Each key is counted with two quotes and a comma, on top of the two brackets. For "ab" and
    // "c" that is 2 + 5 + 4 = 11 bytes, of which 10 are written; an empty range needs exactly the
    // brackets.
    for (std::size_t i = first; i < last; ++i)
        size += keys[i].size() + 3;
    std::size_t at = out.size();
    out.resize(at + size);
    // A raw pointer into out, valid only while out does not grow. The loop therefore writes
    // through p alone and never appends.
    char* p = out.data() + at;
    *p++ = '[';
    for (std::size_t i = first; i < last; ++i) {
        const std::string& key = keys[i];
        if (!Plain(key)) {
            // The rare key that needs escapes: the rest goes the ordinary way.
            out.resize(static_cast<std::size_t>(p - out.data()));
            // The string was just cut back to the bytes written, so earlier keys stay and the loop
            // resumes at i. The comma test compares with first, not i, because key i may already
            // have neighbours before it. These appends can move the buffer, so p is not used
            // again.
            for (std::size_t j = i; j < last; ++j) {
                if (j > first)
                    out += ',';
                AppendText(out, keys[j]);
            }
            out += ']';
            return;
        }
        if (i > first)
            *p++ = ',';
        *p++ = '"';
        std::memcpy(p, key.data(), key.size());
        p += key.size();
        *p++ = '"';
    }
    *p++ = ']';
    // Drops the spare byte counted for a comma after the last key.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

void AppendKeys(std::string& out, const std::vector<std::string>& keys) {
    AppendKeys(out, keys, 0, keys.size());
}

// A reader of the plain text SaveRecordText writes. Each step returns false on anything else.
class PlainReader {
public:
    // Only a view is held, so the text must outlive the reader. The position moves forward only:
    // after a failed read it may stand in the middle of a value, and the reader is then given up,
    // not resumed.
    explicit PlainReader(std::string_view text) : text_(text) {}

    bool Done() {
        Skip();
        return pos_ == text_.size();
    }
    // A mismatch consumes nothing but white space, so callers can try one character and then
    // another, as with a closing bracket before the first item.
    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Peek(char c) {
        Skip();
        return pos_ < text_.size() && text_[pos_] == c;
    }
    // Printable ASCII without escapes only; the JSON reader takes the rest.
    bool Text(std::string& out) {
        // out is set only once the closing quote is found; on failure it keeps its old value,
        // though the opening quote may already be consumed.
        if (!Take('"'))
            return false;
        std::size_t start = pos_;
        while (pos_ < text_.size()) {
            unsigned char c = static_cast<unsigned char>(text_[pos_]);
            if (c == '"') {
                out.assign(text_.data() + start, pos_ - start);
                ++pos_;
                return true;
            }
            // With backslashes refused, the next quote is sure to end the text, and the bytes
            // between the quotes are the value itself.
            if (c < 0x20 || c >= 0x7f || c == '\\')
                return false;
            ++pos_;
        }
        return false;
    }
    bool Int(std::int32_t& out) {
        Skip();
        const char* first = text_.data() + pos_;
        const char* last = text_.data() + text_.size();
        // A value beyond 32 bits sets ec and is refused, which leaves the range error to ReadInt.
        // The checks below let 0, -0 and 10 through but stop 01, -01 and 12.5; out may already be
        // written when they do.
        auto [end, ec] = std::from_chars(first, last, out);
        if (ec != std::errc() || end == first)
            return false;
        // A fraction or an exponent is the JSON reader's.
        if (end < last && (*end == '.' || *end == 'e' || *end == 'E'))
            return false;
        // JSON has no leading zeros nor a plus sign.
        if (first[0] == '+' || (end - first > 1 && first[0] == '0') ||
            (end - first > 2 && first[0] == '-' && first[1] == '0'))
            return false;
        pos_ = static_cast<std::size_t>(end - text_.data());
        return true;
    }
    bool Bool(bool& out) {
        Skip();
        // Skip never moves past the end, so substr cannot throw, and a tail that is too short
        // simply compares unequal.
        if (text_.substr(pos_, 4) == "true") {
            out = true;
            pos_ += 4;
            return true;
        }
        if (text_.substr(pos_, 5) == "false") {
            out = false;
            pos_ += 5;
            return true;
        }
        return false;
    }
    bool Keys(std::vector<std::string>& out) {
        if (!Take('['))
            return false;
        out.clear();
        // Sized once: a long list grown step by step touches twice its memory.
        std::string_view rest = text_.substr(pos_, text_.find(']', pos_) - pos_);
        // Only an estimate: ["a","b"] has one comma and reserves two. Commas or a closing bracket
        // inside a key make it wrong, which costs memory or a regrowth but not correctness. If no
        // bracket is found, substr stops at the end of the text.
        out.reserve(static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ',')) + 1);
        if (Take(']'))
            return true;
        do {
            // Each text is read straight into its slot, so a failure leaves out partly filled and
            // callers must discard it.
            out.emplace_back();
            if (!Text(out.back()))
                return false;
        } while (Take(','));
        // A trailing comma never gets this far: after it the loop demands another text.
        return Take(']');
    }

private:
    void Skip() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
            ++pos_;
    }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Accepts the two members in either order, each at most once. An empty object is fine and leaves
// the entry at its defaults; an unknown or repeated name sends the whole record to the JSON
// reader.
bool ReadPlainTheme(PlainReader& in, UserData::UnlockedExploreData& entry) {
    if (!in.Take('{'))
        return false;
    bool id = false, keys = false;
    if (!in.Take('}')) {
        do {
            std::string name;
            if (!in.Text(name) || !in.Take(':'))
                return false;
            if (name == "themeID" && !id) {
                id = in.Text(entry.themeID);
                if (!id)
                    return false;
            } else if (name == "unlockedElements" && !keys) {
                keys = in.Keys(entry.unlockedElements);
                if (!keys)
                    return false;
            } else {
                return false;
            }
        } while (in.Take(','));
        if (!in.Take('}'))
            return false;
    }
    return true;
}

// Fields are written as they are read, so d is half filled when this returns false. ReadRecordText
// therefore passes a scratch record.
bool ReadPlainRecord(std::string_view text, UserData& d, std::int32_t& parts, std::string& print) {
    PlainReader in(text);
    if (!in.Take('{'))
        return false;
    if (in.Take('}'))
        return in.Done();
    // Each member once: a repeated one is the JSON reader's to settle.
    std::uint32_t seen = 0;
    do {
        std::string name;
        if (!in.Text(name) || !in.Take(':'))
            return false;
        // field has lost its type and the switch casts it back by kind, so a wrong kind in the
        // table would write through the wrong type without a compile error.
        struct Member {
            const char* name;
            int kind;  // 0 text, 1 int, 2 bool, 3 keys, 4 themes
            void* field;
        };
        // A member's position here is also its bit in seen, so the table may hold at most 32
        // entries. The test for bit 10 after the loop means unlockedElementsParts; inserting a row
        // above it means changing that number. A new member also belongs in both from_json and
        // to_json, WriteRecordText and operator==.
        const Member members[] = {
            {"userName", 0, &d.userName},
            {"userAge", 1, &d.userAge},
            {"currentCoin", 1, &d.currentCoin},
            {"currentTicket", 1, &d.currentTicket},
            {"isFirstTimeOpen", 2, &d.isFirstTimeOpen},
            {"dailyElementCount", 1, &d.dailyElementCount},
            {"mergeCount", 1, &d.mergeCount},
            {"isRated", 2, &d.isRated},
            {"languageID", 0, &d.languageID},
            {"unlockedElements", 3, &d.unlockedElements},
            {"unlockedElementsParts", 1, &parts},
            {"unlockedElementsPrint", 0, &print},
            {"unlockedExploreDatas", 4, &d.unlockedExploreDatas},
            {"isMusicOn", 2, &d.isMusicOn},
            {"isSoundOn", 2, &d.isSoundOn},
            {"isVibrateOn", 2, &d.isVibrateOn},
            {"isDarkMode", 2, &d.isDarkMode},
        };
        int index = -1;
        for (int i = 0; i < static_cast<int>(std::size(members)); ++i)
            if (name == members[i].name)
                index = i;
        // An unknown name is refused, not skipped, since this reader has no way to step over a
        // value of unknown shape.
        if (index < 0 || (seen & (1u << index)) != 0)
            return false;
        seen |= 1u << index;
        const Member& m = members[index];
        bool ok = false;
        switch (m.kind) {
            case 0:
                ok = in.Text(*static_cast<std::string*>(m.field));
                break;
            case 1:
                ok = in.Int(*static_cast<std::int32_t*>(m.field));
                break;
            case 2:
                ok = in.Bool(*static_cast<bool*>(m.field));
                break;
            case 3:
                ok = in.Keys(*static_cast<std::vector<std::string>*>(m.field));
                break;
            case 4: {
                auto& themes = *static_cast<std::vector<UserData::UnlockedExploreData>*>(m.field);
                // Any default themes go first, so that stored ones replace them instead of being
                // added.
                themes.clear();
                if (!in.Take('['))
                    return false;
                ok = true;
                if (!in.Take(']')) {
                    do {
                        themes.emplace_back();
                        if (!ReadPlainTheme(in, themes.back()))
                            return false;
                    } while (in.Take(','));
                    ok = in.Take(']');
                }
                break;
            }
        }
        if (!ok)
            return false;
    } while (in.Take(','));
    // Looks only at a count that was really stored; without one, parts is still the caller's -1,
    // which means the list is inside the record.
    if ((seen & (1u << 10)) != 0 && parts < 0)
        return false;
    return in.Take('}') && in.Done();
}

}  // namespace

// An exact, case-sensitive search through the whole list, so its cost grows with the collection.
bool UserData::HasElement(std::string_view elementID) const {
    return std::find(unlockedElements.begin(), unlockedElements.end(), elementID) != unlockedElements.end();
}

bool UserData::HasExploreTheme(std::string_view themeID) const {
    return GetExploreData(themeID) != nullptr;
}

// The pointer leads into the vector, so adding or removing a theme can invalidate it. If an ID
// occurs twice, the first entry wins.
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

// A theme that is not in the record is ignored, so it has to be added before its elements. A key
// already held is not added again, and new ones go to the end.
void UserData::AddExploreElement(std::string_view themeID, std::string_view elementID) {
    UnlockedExploreData* entry = GetExploreData(themeID);
    if (entry == nullptr)
        return;
    auto& keys = entry->unlockedElements;
    if (std::find(keys.begin(), keys.end(), elementID) == keys.end())
        keys.emplace_back(elementID);
}

// Works from the marks left by from_json and clears each, so a second call changes nothing. A list
// stored as [] has no mark and stays empty; only null brings the starting elements back.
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

// Compares the player's data only. The missing marks and the stored part count and print are left
// out, so a record read from parts equals the same record read with its list inside.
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
    // The mark is all that happens to a null list here; the entry stays empty until
    // CheckNullableObject fills it.
    entry.listMissing_ = !ReadKeys(in, "unlockedElements", entry.unlockedElements);
}

// Writes the main list inside the record, never in parts. Its members have to match those of
// WriteRecordText with a negative listParts, or the two forms of the record would drift apart.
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

std::string SaveRecordText(const UserData& data) {
    std::string out;
    WriteRecordText(data, out);
    return out;
}

void WriteRecordText(const UserData& data, std::string& out) {
    // -1 asks for the form with the main list inside.
    WriteRecordText(data, -1, {}, out);
}

// With listParts at 0 or more the keys are not written, so the caller must store them itself. The
// same data has to give the same bytes each time, because UserDataWriter compares this text to
// decide whether the store still holds its record.
void WriteRecordText(const UserData& data, std::int32_t listParts, std::string_view listPrint,
                     std::string& out) {
    out.clear();
    // The size is only a guess to avoid regrowth; escaped texts may need more and the string then
    // grows by itself.
    std::size_t size = 400 + listPrint.size();
    if (listParts < 0)
        for (const auto& key : data.unlockedElements)
            size += key.size() + 3;
    for (const auto& entry : data.unlockedExploreDatas) {
        size += entry.themeID.size() + 48;
        for (const auto& key : entry.unlockedElements)
            size += key.size() + 3;
    }
    out.reserve(size);
    // Members in name order, as the JSON object keeps them.
    out += "{\"currentCoin\":";
    AppendInt(out, data.currentCoin);
    out += ",\"currentTicket\":";
    AppendInt(out, data.currentTicket);
    out += ",\"dailyElementCount\":";
    AppendInt(out, data.dailyElementCount);
    out += ",\"isDarkMode\":";
    AppendBool(out, data.isDarkMode);
    out += ",\"isFirstTimeOpen\":";
    AppendBool(out, data.isFirstTimeOpen);
    out += ",\"isMusicOn\":";
    AppendBool(out, data.isMusicOn);
    out += ",\"isRated\":";
    AppendBool(out, data.isRated);
    out += ",\"isSoundOn\":";
    AppendBool(out, data.isSoundOn);
    out += ",\"isVibrateOn\":";
    AppendBool(out, data.isVibrateOn);
    out += ",\"languageID\":";
    AppendText(out, data.languageID);
    out += ",\"mergeCount\":";
    AppendInt(out, data.mergeCount);
    // Exactly one form is written, and readers tell them apart by the part count. A list of 2500
    // keys in parts of 1024 is written as 3; an empty list gives 0, which still means parts.
    if (listParts < 0) {
        out += ",\"unlockedElements\":";
        AppendKeys(out, data.unlockedElements);
    } else {
        out += ",\"unlockedElementsParts\":";
        AppendInt(out, listParts);
        out += ",\"unlockedElementsPrint\":";
        AppendText(out, std::string(listPrint));
    }
    out += ",\"unlockedExploreDatas\":[";
    for (std::size_t i = 0; i < data.unlockedExploreDatas.size(); ++i) {
        const auto& entry = data.unlockedExploreDatas[i];
        if (i > 0)
            out += ',';
        out += "{\"themeID\":";
        AppendText(out, entry.themeID);
        out += ",\"unlockedElements\":";
        // A theme's list stays inside the record even when the main list is in parts.
        AppendKeys(out, entry.unlockedElements);
        out += '}';
    }
    out += "],\"userAge\":";
    AppendInt(out, data.userAge);
    out += ",\"userName\":";
    AppendText(out, data.userName);
    out += '}';
}

// Reads into a fresh record and replaces data only on success, so after false the caller still has
// what it passed in. Null is not plain text for this reader, so lists that need repair come only
// from from_json.
bool ReadRecordText(std::string_view text, UserData& data) {
    UserData read;
    std::int32_t parts = -1;
    std::string print;
    if (!ReadPlainRecord(text, read, parts, print))
        return false;
    read.storedParts_ = parts;
    read.storedPrint_ = std::move(print);
    data = std::move(read);
    return true;
}

// The range must lie within keys, as nothing clamps it. For the third part of 2500 keys that means
// first 2048 and count 452; a count of 0 writes [].
void WriteKeysText(const std::vector<std::string>& keys, std::size_t first, std::size_t count,
                   std::string& out) {
    out.clear();
    AppendKeys(out, keys, first, first + count);
}

// Adds to what out already holds and returns it to its former length on failure.
bool ReadKeysText(std::string_view text, std::vector<std::string>& out) {
    const std::size_t before = out.size();
    std::vector<std::string> read;
    PlainReader in(text);
    if (in.Keys(read) && in.Done()) {
        out.insert(out.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
        return true;
    }
    // Reached for keys with escapes or UTF-8. Exceptions are switched off, so broken text gives a
    // discarded value, which is not an array and fails the next test.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array())
        return false;
    for (const auto& item : json) {
        if (!item.is_string()) {
            out.resize(before);
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

// An absent member keeps what data already held. A throw can leave data half read, so it must not
// be used after one.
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
    // Reset first, so that a count already in data is not mistaken for a stored one when the
    // member is absent.
    data.storedParts_ = -1;
    ReadInt(in, "unlockedElementsParts", data.storedParts_);
    // -1 stands for absent, so a -1 that was really stored is caught by looking the name up again.
    if (data.storedParts_ < -1 || (data.storedParts_ == -1 && Field(in, "unlockedElementsParts")))
        Damaged("unlockedElementsParts", "is out of range");
    // Without this, a null list beside a part count would stay marked as missing, and
    // CheckNullableObject, which runs after the parts are joined, would replace the player's whole
    // list with the starting one.
    if (data.storedParts_ >= 0)
        data.elementsMissing_ = false;
    ReadText(in, "unlockedElementsPrint", data.storedPrint_);

    data.exploreMissing_ = false;
    if (const json* themes = Field(in, "unlockedExploreDatas")) {
        // A stored list replaces the default themes, even when it is empty; an absent one leaves
        // them.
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
                // A damaged entry throws out of the whole read: the record counts as damaged
                // rather than losing one theme unnoticed.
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
