/*
 * Reads a hand-written list of themes, checks that each can be played, and writes the JSON files
 * made from it. ParseThemeList is the gate: it reads line by line into the newest theme, then
 * checks the themes as a whole. The three text builders look up names and languages without
 * checking again, so they should get only themes that passed it. WriteThemes calls those builders
 * and puts their results on disk. Parents are held by name until ThemeFileText replaces them with
 * short keys based on an element's row.
 */
#include "tools/theme_maker/theme_list.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

namespace el::tools {
namespace {

using Json = nlohmann::ordered_json;

// Includes '\r', which std::getline leaves at the end of lines from Windows files.
std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return std::string(s.substr(first, last - first + 1));
}

// Parts are trimmed and empty ones kept, so callers can count them and notice a missing one. The
// separator must not be empty, since the search would then never move forward.
std::vector<std::string> Split(std::string_view s, std::string_view by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = s.find(by, start);
        parts.push_back(
            Trim(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos)
            return parts;
        start = at + by.size();
    }
}

// The name is joined to a folder and may get an extension later. Without slashes and dots it
// cannot lead out of that folder or bring an extension of its own.
bool BareName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\.") == std::string::npos;
}

// The name becomes the last part of a dotted text key, so a dot or space in it would spoil the
// key. The ranges are spelled out to stay plain ASCII in any locale.
bool KeySafe(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// std::stoi stops quietly at the first character that is no digit, so "12x" is caught by comparing
// used, 2, with the length, 3. Text without a number, or one too large for int, throws and ends in
// the catch. out may already have changed when this returns false.
bool ParseIntField(const std::string& text, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(text, &used);
        return used == text.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

// Gives one key for both orders of a pair. Names come from single lines and cannot hold a newline,
// so two different pairs never join to the same text.
std::string Pair(const std::string& a, const std::string& b) {
    return a < b ? a + "\n" + b : b + "\n" + a;
}

// The rules a theme must keep to be played to its end.
bool CheckTheme(const ListedTheme& theme, std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = "theme " + theme.id + ": " + why;
        return false;
    };
    // SheetText reads both lists at every language position, so a shorter one would be read past
    // its end.
    if (theme.titles.size() != kThemeLanguages || theme.descriptions.size() != kThemeLanguages)
        return fail("needs a title and a description in each of the nine languages");
    if (theme.elements.size() < 5)
        return fail("needs its four starters and at least one element made from them");
    std::unordered_map<std::string, std::size_t> row;
    std::set<std::string> pairs;
    for (std::size_t i = 0; i < theme.elements.size(); ++i) {
        const ListedElement& e = theme.elements[i];
        // An empty first parent is what marks a starter. The starters must fill rows 0 to 3
        // because ThemeFileText recognises them by their keys, A to D.
        const bool starter = e.parent1.empty();
        if ((i < 4) != starter)
            return fail(i < 4 ? "the first four elements must be its starters"
                              : "only the first four elements may be starters: " + e.name);
        if (e.name.empty() || e.icon.empty())
            return fail("an element without a name or an icon");
        if (e.name.find_first_of(",;") != std::string::npos)
            return fail("a name holds a comma or a semicolon: " + e.name);
        // Rows are added as the loop goes, so a name found in the map is one listed earlier. The
        // element's own name is already in by the time its parents are checked, which is why they
        // are also compared with it.
        if (!row.emplace(e.name, i).second)
            return fail("the name is listed twice: " + e.name);
        if (starter)
            continue;
        if (!row.contains(e.parent1) || !row.contains(e.parent2) || e.parent1 == e.name ||
            e.parent2 == e.name)
            return fail("a parent of " + e.name + " is not listed before it");
        if (!pairs.insert(Pair(e.parent1, e.parent2)).second)
            return fail("two elements are made from " + e.parent1 + " + " + e.parent2);
    }
    // Runs after all rows are known, so an extra recipe may use any element of the theme. It
    // shares pairs with the main recipes, which keeps each pair to one result.
    for (const ExtraRecipe& x : theme.extras) {
        if (!row.contains(x.first) || !row.contains(x.second) || !row.contains(x.result))
            return fail("an extra recipe names an element that is not listed: " + x.first + " + " + x.second +
                        " = " + x.result);
        if (!pairs.insert(Pair(x.first, x.second)).second)
            return fail("an extra recipe repeats a pair: " + x.first + " + " + x.second);
    }
    return true;
}

}  // namespace

// Rows 0 to 25 give A to Z and 26 to 51 give a to z. Two letters follow: row 52 is AA, 53 is AB
// and 104 is BA. Keys depend on the row alone, so inserting an element in the list shifts the keys
// of those after it.
std::string ThemeKey(std::size_t row) {
    auto letter = [](std::size_t i) { return static_cast<char>(i < 26 ? 'A' + i : 'a' + (i - 26)); };
    if (row < 52)
        return std::string(1, letter(row));
    const std::size_t n = row - 52;
    return std::string{letter(n / 52 % 52), letter(n % 52)};
}

// error must not be null, as it is written without a check. Faults in a line are reported with its
// number; those that need the whole theme or list are reported by theme.
std::optional<std::vector<ListedTheme>> ParseThemeList(std::string_view text, std::string* error) {
    std::vector<ListedTheme> themes;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        if (t.rfind("theme ", 0) == 0) {
            ListedTheme theme;
            // Fields are split at single spaces, so a value cannot contain one. Repeated spaces
            // only produce empty fields, which are skipped.
            for (const std::string& field : Split(t.substr(6), " ")) {
                if (field.empty())
                    continue;
                // Cuts at the first '=', so the value itself may contain more of them.
                const auto eq = field.find('=');
                if (eq == std::string::npos)
                    return fail("a theme field is not name=value: " + field);
                const std::string key = field.substr(0, eq), value = field.substr(eq + 1);
                if (key == "id")
                    theme.id = value;
                else if (key == "name")
                    theme.name = value;
                else if (key == "file")
                    theme.file = value;
                else if (key == "icon")
                    theme.icon = value;
                else if (key == "art") {
                    if (!BareName(value))
                        return fail("art is not a bare picture name: " + value);
                    theme.art = value;
                } else if (key == "color")
                    theme.color = value;
                else if (key == "title")
                    theme.titleColor = value;
                else if (key == "desc")
                    theme.descColor = value;
                else if (key == "price") {
                    if (!ParseIntField(value, theme.price))
                        return fail("price is not a whole number: " + value);
                } else if (key == "unlock") {
                    if (!ParseIntField(value, theme.unlockCount))
                        return fail("unlock is not a whole number: " + value);
                } else if (key == "ad")
                    theme.buyWithAd = value != "false";
                else
                    return fail("unknown theme field: " + key);
            }
            if (theme.id.empty() || !KeySafe(theme.name) || !BareName(theme.file) || theme.icon.empty())
                return fail("a theme needs an id, a key-safe name, a bare file name and an icon");
            // Checked once all fields are read, so a colour the line leaves out has its initial
            // value tested too. "#1A2b3C" passes; "#FFF" fails on its length.
            for (const std::string& c : {theme.color, theme.titleColor, theme.descColor})
                if (c.size() != 7 || c[0] != '#' ||
                    c.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
                    return fail("a colour is not #RRGGBB: " + c);
            themes.push_back(std::move(theme));
            continue;
        }
        if (themes.empty())
            return fail("an element before the first theme");
        // Taken anew for each line, because adding a theme can move the vector's contents.
        ListedTheme& theme = themes.back();
        if (t.rfind("title:", 0) == 0 || t.rfind("desc:", 0) == 0) {
            const bool title = t[0] == 't';
            // 6 and 5 are the lengths of "title:" and "desc:". A second line of the same kind
            // replaces the first.
            std::vector<std::string> texts = Split(t.substr(title ? 6 : 5), "|");
            if (texts.size() != kThemeLanguages ||
                std::any_of(texts.begin(), texts.end(), [](const std::string& s) { return s.empty(); }))
                return fail("nine texts separated by | are needed");
            (title ? theme.titles : theme.descriptions) = std::move(texts);
            continue;
        }
        if (t.rfind("extra ", 0) == 0) {
            // "extra Fire + Water = Steam" splits into "Fire + Water" and "Steam", then the left
            // side into its two parents. An empty name gets through here but fails in CheckTheme,
            // where no listed element has one.
            std::vector<std::string> sides = Split(t.substr(6), "=");
            std::vector<std::string> parents =
                sides.size() == 2 ? Split(sides[0], "+") : std::vector<std::string>{};
            if (parents.size() != 2)
                return fail("an extra recipe is: extra First + Second = Result");
            theme.extras.push_back({parents[0], parents[1], sides[1]});
            continue;
        }
        // "<emoji> <Name>" or "<emoji> <Name> = <Parent> + <Parent>"
        const auto space = t.find(' ');
        if (space == std::string::npos)
            return fail("an element is: emoji Name [= Parent + Parent]");
        ListedElement element;
        element.icon = t.substr(0, space);
        std::vector<std::string> sides = Split(t.substr(space + 1), "=");
        element.name = sides[0];
        if (sides.size() == 2) {
            std::vector<std::string> parents = Split(sides[1], "+");
            // Empty parents must be refused here, because an element with an empty first parent
            // would later pass for a starter.
            if (parents.size() != 2 || parents[0].empty() || parents[1].empty())
                return fail("an element's parents are: = Parent + Parent");
            element.parent1 = parents[0];
            element.parent2 = parents[1];
        } else if (sides.size() != 1) {
            return fail("an element has one = at most");
        }
        theme.elements.push_back(std::move(element));
    }
    if (themes.empty()) {
        *error = "the list holds no theme";
        return std::nullopt;
    }
    // Two themes with one file name would overwrite each other on disk, and two with one name
    // would share their entries in the text sheet.
    std::set<std::string> ids, files, names;
    for (const ListedTheme& theme : themes) {
        if (!ids.insert(theme.id).second || !files.insert(theme.file).second ||
            !names.insert(theme.name).second) {
            *error = "theme " + theme.id + ": its id, name or file is used twice";
            return std::nullopt;
        }
        if (!CheckTheme(theme, error))
            return std::nullopt;
    }
    return themes;
}

// Expects a theme that CheckTheme accepted: looking up an unknown name in keyOf would quietly add
// an empty key.
std::string ThemeFileText(const ListedTheme& theme) {
    std::unordered_map<std::string, std::string> keyOf;
    for (std::size_t i = 0; i < theme.elements.size(); ++i)
        keyOf[theme.elements[i].name] = ThemeKey(i);
    // Json is the ordered kind, so the rows stay in list order instead of being sorted by key.
    Json index = Json::object();
    std::string data;
    for (std::size_t i = 0; i < theme.elements.size(); ++i) {
        const ListedElement& e = theme.elements[i];
        const bool starter = e.parent1.empty();
        std::string tier = "1";
        if (!starter) {
            // The length is tested as well as the letter, since a two-letter key such as "AB" also
            // begins with a letter up to 'D'. Steam from Fire (A) and Water (B) gets tier "2";
            // anything made from Steam (E) gets "3".
            const bool fromStarters = keyOf[e.parent1].size() == 1 && keyOf[e.parent1][0] <= 'D' &&
                                      keyOf[e.parent2].size() == 1 && keyOf[e.parent2][0] <= 'D';
            tier = fromStarters ? "2" : "3";
        }
        const std::string e1 = starter ? "" : keyOf[e.parent1];
        const std::string e2 = starter ? "" : keyOf[e.parent2];
        index[ThemeKey(i)] = Json::array({e.icon, e.name, tier, e1, e2});
        // Each recipe ends in a semicolon, the last one too.
        if (!starter)
            data += e1 + "," + e2 + "," + ThemeKey(i) + ";";
    }
    // Extra recipes go only into data. The parents and tier in the index stay those of the
    // element's own line.
    for (const ExtraRecipe& x : theme.extras)
        data += keyOf[x.first] + "," + keyOf[x.second] + "," + keyOf[x.result] + ";";
    Json root = Json::object();
    root["index"] = std::move(index);
    root["data"] = std::move(data);
    // dump throws on strings that are not valid UTF-8, so the theme list has to be saved in that
    // encoding.
    return root.dump(1) + "\n";
}

// The catalogue carries the description in the first language only; the sheet has them all.
// totalCount includes the four starters.
std::string CatalogueText(const std::vector<ListedTheme>& themes) {
    Json list = Json::array();
    for (const ListedTheme& t : themes)
        list.push_back(Json{{"themeID", t.id},
                            {"themeName", t.name},
                            {"themeDescription", t.descriptions.empty() ? "" : t.descriptions[0]},
                            {"fileName", t.file},
                            {"thumbnail", t.art.empty() ? "" : kThemeArtFolder + t.art},
                            {"icon", t.icon},
                            {"themeColor", t.color},
                            {"titleColor", t.titleColor},
                            {"desColor", t.descColor},
                            {"elemCountToUnlock", t.unlockCount},
                            {"price", t.price},
                            {"buyWithAd", t.buyWithAd},
                            {"totalCount", static_cast<int>(t.elements.size())}});
    return Json{{"allThemeData", list}}.dump(1) + "\n";
}

// Terms are keyed by the theme's name, not its id, so renaming a theme changes the keys its texts
// are found under.
std::string SheetText(const std::vector<ListedTheme>& themes) {
    Json languages = Json::array();
    for (const char* l : kThemeLanguageNames)
        languages.push_back(l);
    Json terms = Json::object();
    for (const ListedTheme& t : themes) {
        Json title = Json::object(), desc = Json::object();
        for (int l = 0; l < kThemeLanguages; ++l) {
            title[kThemeLanguageNames[l]] = t.titles[static_cast<std::size_t>(l)];
            desc[kThemeLanguageNames[l]] = t.descriptions[static_cast<std::size_t>(l)];
        }
        terms["Popup.ShopExplore.Title." + t.name] = std::move(title);
        terms["Popup.ShopExplore.Description." + t.name] = std::move(desc);
    }
    return Json{{"languages", languages}, {"terms", terms}}.dump(1) + "\n";
}

// Stops at the first file that fails and leaves those already written in place.
bool WriteThemes(const std::vector<ListedTheme>& themes, const std::filesystem::path& out,
                 std::string* error) {
    namespace fs = std::filesystem;
    // The code is not looked at: if a folder cannot be made, opening a file in it fails and write
    // reports that path.
    std::error_code ec;
    for (const char* folder : {"ExploreData", "explore", "i18n"})
        fs::create_directories(out / folder, ec);
    auto write = [&](const fs::path& file, const std::string& text) {
        std::ofstream o(file, std::ios::binary | std::ios::trunc);
        o << text;
        if (!o) {
            *error = "cannot write " + file.string();
            return false;
        }
        return true;
    };
    for (const ListedTheme& t : themes)
        if (!write(out / "ExploreData" / (t.file + ".json"), ThemeFileText(t)))
            return false;
    // The catalogue follows the theme files it names, so it is not replaced when one of them could
    // not be written.
    return write(out / "explore" / "catalogue.json", CatalogueText(themes)) &&
           write(out / "i18n" / "explore.json", SheetText(themes));
}

}  // namespace el::tools
