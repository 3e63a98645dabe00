/*
 * Reads the theme catalogue and single theme files from JSON into plain structs, then answers
 * lookups, pair merges and hints on them. Both readers work in two steps: ReadText fetches the
 * bytes, and a Parse function builds a local result that is handed out only when no check failed.
 * Faults travel as an error text through Fail; ListExploreThemeData::Load logs it and returns an
 * empty list, while ThemeTable::Read passes it on to its caller. FindThemeHint relies on the file
 * order that ThemeTable keeps for elements and recipes.
 */
#include "explore/theme_data.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_set>

#include "platform/core/log.h"

namespace el {
namespace {

using Json = nlohmann::ordered_json;

// An empty file gives an empty string, not nullopt, so it is the JSON parse that refuses it.
// Nullopt means only that the file could not be opened.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The whole text must be the number: "12x", " 12", "+12" and values beyond 32 bits are refused.
// Use `out` only after true, since "12x" has already stored 12 in it when the end check fails.
bool ParseInt(const std::string& text, std::int32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// Callers may pass a null `error` when they don't need the reason; the result is false either way.
bool Fail(std::string* error, std::string why) {
    if (error)
        *error = std::move(why);
    return false;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<ui::Color> ParseColor(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    // The length test comes first, so text[0] exists, and it leaves at most eight digits, which
    // fit the 32 bits of `hex`.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return std::nullopt;
    std::uint32_t hex = 0;
    auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), hex, 16);
    // Parsing stops at the first character that isn't a hex digit, so "#12G456" ends early and is
    // refused by the pointer check.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return ui::Color::Hex(hex, text.size() == 9);
}

// A bare name: no folder, no parent, nothing absolute.
bool BareName(std::string_view name) {
    // ThemeTable::Read appends ".json" to this name and joins it to the theme folder, so a
    // separator in it could lead to another folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

// --- the catalogue ---------------------------------------------------------------------------------

const ExploreThemeData* ListExploreThemeData::GetThemeData(std::string_view themeID) const {
    // Ids are not checked for duplicates on reading, so a later theme with the same id can't be
    // reached here. The pointer leads into allThemeData and is valid only until that vector
    // changes or goes away.
    for (const ExploreThemeData& theme : allThemeData)
        if (theme.themeID == themeID)
            return &theme;
    return nullptr;
}

// One bad entry refuses the whole catalogue, including the entries already read before it.
std::optional<ListExploreThemeData> ListExploreThemeData::Parse(std::string_view text, std::string* error) {
    // With exceptions off, broken JSON comes back as a discarded value, which has to be tested
    // before anything is read from it.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("allThemeData") ||
        !root["allThemeData"].is_array()) {
        Fail(error, "the catalogue is not an object with an array allThemeData");
        return std::nullopt;
    }
    ListExploreThemeData list;
    for (const Json& item : root["allThemeData"]) {
        if (!item.is_object()) {
            Fail(error, "a catalogue entry is not an object");
            return std::nullopt;
        }
        ExploreThemeData theme;
        // A missing optional field keeps the struct's default, but one that is present must still
        // be a string. A required field must be present and not empty.
        auto text = [&](const char* field, std::string& out, bool required) {
            if (!item.contains(field))
                return !required;
            if (!item[field].is_string())
                return false;
            out = item[field].get<std::string>();
            return !required || !out.empty();
        };
        auto number = [&](const char* field, std::int32_t& out) {
            if (!item.contains(field))
                return true;
            if (!item[field].is_number_integer())
                return false;
            // Read as 64 bits first, so that 3000000000 is refused instead of being cut down to a
            // negative price or count.
            const auto v = item[field].get<std::int64_t>();
            if (v < INT32_MIN || v > INT32_MAX)
                return false;
            out = static_cast<std::int32_t>(v);
            return true;
        };
        auto colour = [&](const char* field, ui::Color& out) {
            if (!item.contains(field))
                return true;
            std::optional<ui::Color> c = ParseColor(item[field]);
            if (c)
                out = *c;
            return c.has_value();
        };
        // The chain stops at the first fault. themeID is read first so that the message below can
        // name the entry; when themeID itself is at fault, the name may be blank.
        const bool ok = text("themeID", theme.themeID, true) && text("themeName", theme.themeName, true) &&
                        text("themeDescription", theme.themeDescription, false) &&
                        text("fileName", theme.fileName, true) && text("thumbnail", theme.thumbnail, false) &&
                        text("icon", theme.icon, false) && colour("themeColor", theme.themeColor) &&
                        colour("titleColor", theme.titleColor) && colour("desColor", theme.desColor) &&
                        number("elemCountToUnlock", theme.elemCountToUnlock) &&
                        number("price", theme.price) && number("totalCount", theme.totalCount) &&
                        (!item.contains("buyWithAd") || item["buyWithAd"].is_boolean());
        if (!ok || !BareName(theme.fileName)) {
            Fail(error, "catalogue entry " + theme.themeID + " has a missing or mistyped field");
            return std::nullopt;
        }
        if (item.contains("buyWithAd"))
            theme.buyWithAd = item["buyWithAd"].get<bool>();
        list.allThemeData.push_back(std::move(theme));
    }
    return list;
}

ListExploreThemeData ListExploreThemeData::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadText(file);
    if (!text) {
        // A missing file and a refused one both give an empty list; only the log tells them apart.
        Log::Error("The theme catalogue " + file.string() + " not exist");
        return {};
    }
    std::string error;
    std::optional<ListExploreThemeData> list = Parse(*text, &error);
    if (!list) {
        Log::Error("The theme catalogue " + file.string() + " is refused: " + error);
        return {};
    }
    return std::move(*list);
}

// --- a theme file ----------------------------------------------------------------------------------

std::vector<ThemeRecipe> ThemeTable::ParseRecipes(std::string_view data) {
    std::vector<ThemeRecipe> recipes;
    std::size_t start = 0;
    // `<=` lets a last piece without a semicolon, or an empty one after a trailing semicolon, pass
    // through; `start` then becomes size + 1 and ends the loop. "A,B,E;C,D;A,C,F,x" gives A+B=E
    // and A+C=F: "C,D" has two fields, and "x" is never read.
    while (start <= data.size()) {
        std::size_t end = data.find(';', start);
        if (end == std::string_view::npos)
            end = data.size();
        std::string_view piece = data.substr(start, end - start);
        std::vector<std::string_view> fields;
        std::size_t f = 0;
        while (fields.size() < 3) {
            std::size_t comma = piece.find(',', f);
            if (comma == std::string_view::npos) {
                fields.push_back(piece.substr(f));
                break;
            }
            fields.push_back(piece.substr(f, comma - f));
            f = comma + 1;
        }
        if (fields.size() >= 3)
            recipes.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
        start = end + 1;
    }
    return recipes;
}

// Parses and tells whether an object of the text names a member twice (the reader would keep one).
static Json ParseNoDuplicates(std::string_view text, bool& duplicate) {
    // One set of names per object still open, innermost last, so the same name in two different
    // objects is no duplicate.
    std::vector<std::unordered_set<std::string>> open;
    duplicate = false;
    return Json::parse(
        text,
        [&](int, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::object_start) {
                open.emplace_back();
            } else if (event == Json::parse_event_t::object_end) {
                if (!open.empty())
                    open.pop_back();
            } else if (event == Json::parse_event_t::key && !open.empty()) {
                if (!open.back().insert(parsed.get<std::string>()).second)
                    duplicate = true;
            }
            return true;
        },
        false);
}

std::optional<ThemeTable> ThemeTable::Parse(std::string_view text, std::string* error) {
    bool duplicate = false;
    Json root = ParseNoDuplicates(text, duplicate);
    // Broken text may also have set `duplicate` before it broke off; testing for discarded first
    // lets it be reported as not JSON.
    if (!root.is_discarded() && duplicate) {
        Fail(error, "a member is listed twice");
        return std::nullopt;
    }
    if (root.is_discarded() || !root.is_object()) {
        Fail(error, "not a JSON object");
        return std::nullopt;
    }
    if (!root.contains("index") || !root["index"].is_object()) {
        Fail(error, "no object index");
        return std::nullopt;
    }
    if (!root.contains("data") || !root["data"].is_string()) {
        Fail(error, "no text data");
        return std::nullopt;
    }
    ThemeTable table;
    // The ordered JSON type walks the members in file order, and Keys() and the hint search depend
    // on that.
    for (const auto& [key, item] : root["index"].items()) {
        if (!item.is_array() || item.size() != 5) {
            Fail(error, "element " + key + " is not five texts");
            return std::nullopt;
        }
        for (const Json& field : item)
            if (!field.is_string()) {
                Fail(error, "element " + key + " is not five texts");
                return std::nullopt;
            }
        ThemeElement element;
        element.icon = item[0].get<std::string>();
        element.name = item[1].get<std::string>();
        // The cost is stored as text, such as "15", and not as a JSON number.
        if (!ParseInt(item[2].get<std::string>(), element.cost)) {
            Fail(error, "element " + key + " has a cost that is not an integer");
            return std::nullopt;
        }
        element.e1 = item[3].get<std::string>();
        element.e2 = item[4].get<std::string>();
        // The position is taken before the two push_backs below, so at_[key] is the index of the
        // same element in both keys_ and elements_. Keep these three steps together.
        if (!table.at_.emplace(key, table.keys_.size()).second) {
            Fail(error, "element " + key + " is listed twice");
            return std::nullopt;
        }
        table.keys_.push_back(key);
        table.elements_.push_back(std::move(element));
    }
    for (const char* starter : kStarters)
        if (!table.Contains(starter)) {
            Fail(error, std::string("the starter ") + starter + " is missing");
            return std::nullopt;
        }
    // Recipes are not checked against the index here; GetMergeResultRecipe drops a result that is
    // no element when it is asked for.
    table.recipes_ = ParseRecipes(root["data"].get<std::string>());
    return table;
}

std::optional<ThemeTable> ThemeTable::Read(const std::filesystem::path& packageDir, std::string_view fileName,
                                           std::string* error) {
    const std::string path = std::string(kFolder) + "/" + std::string(fileName);
    // Checked before the disk is touched. `path` serves only the messages.
    if (!BareName(fileName)) {
        Fail(error, path + " is not a bare name");
        return std::nullopt;
    }
    std::optional<std::string> text = ReadText(packageDir / kFolder / (std::string(fileName) + ".json"));
    if (!text) {
        Fail(error, path + " not exist");
        return std::nullopt;
    }
    std::string why;
    std::optional<ThemeTable> table = Parse(*text, &why);
    if (!table)
        Fail(error, path + " is refused: " + why);
    return table;
}

// The pointer leads into elements_, so it must not outlive the table.
const ThemeElement* ThemeTable::Find(const std::string& key) const {
    auto it = at_.find(key);
    return it == at_.end() ? nullptr : &elements_[it->second];
}

std::optional<ThemeRecipe> ThemeTable::GetMergeResultRecipe(const std::string& key1,
                                                            const std::string& key2) const {
    for (const ThemeRecipe& recipe : recipes_) {
        if ((recipe.key1 == key1 && recipe.key2 == key2) || (recipe.key1 == key2 && recipe.key2 == key1)) {
            // The first matching recipe decides, even when its result is unknown: with
            // "A,B,Q;B,A,E" and no element Q, the pair A and B gives none, and E is not tried. A
            // returned recipe keeps its own key order, which may be the reverse of the arguments.
            if (!Contains(recipe.result))
                return std::nullopt;
            return recipe;
        }
    }
    return std::nullopt;
}

std::optional<ThemeRecipe> FindThemeHint(const ThemeTable& theme,
                                         const std::function<bool(const std::string&)>& owned) {
    for (const std::string& key : theme.Keys()) {
        if (owned(key))
            continue;
        const ThemeElement* element = theme.Find(key);
        // An element that lacks a parent is never hinted, as no merge is known to make it.
        if (!element || element->e1.empty() || element->e2.empty() || !owned(element->e1) ||
            !owned(element->e2))
            continue;
        std::optional<ThemeRecipe> recipe = theme.GetMergeResultRecipe(element->e1, element->e2);
        // The recipe's result need not be `key`. If E names A and B as parents but the recipe is
        // "A,B,F", the hint is F, and when F is already owned the search moves on.
        if (recipe && !owned(recipe->result))
            return recipe;
    }
    return std::nullopt;
}

std::string ThemeKeyOfRow(std::size_t row) {
    // Valid for 0 to 51: 25 is 'Z', 26 is 'a', 51 is 'z'.
    auto letter = [](std::size_t i) { return static_cast<char>(i < 26 ? 'A' + i : 'a' + (i - 26)); };
    if (row < 52)
        return std::string(1, letter(row));
    // "AA", "AB"... as the generator goes on after "z".
    std::string key;
    // Two-letter keys count in base 52 with the last letter moving fastest: row 78 gives n = 26
    // and "Aa", row 103 gives "Az", row 104 gives "BA".
    std::size_t n = row - 52;
    key.push_back(letter(n / 52 % 52));  // themes stay far below 2,756 elements
    key.push_back(letter(n % 52));
    return key;
}

}  // namespace el
