// The element-name file format, the checks a received file passes, the bare-name rule, the shipped
// language rows and the text sheets every row needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crafting/data/index_table.h"
#include "home/language/language_file.h"
#include "home/language/language_list.h"
#include "platform/json/padded_text.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el::test {
namespace {

namespace fs = std::filesystem;

// A line end closes a line and does not open a new one, so "a\nb\n" gives two lines, while the
// empty line inside "a\n\nb\n" is kept. By the same rule "\n" is one empty line and "" is none. CR
// LF counts as one end, not two.
TEST(LanguageFile, LinesEndAtLfCrLfOrCrAndTheMarkIsSkipped) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // The literals are split after the mark because a hex escape takes in every hex digit that
    // follows it: written in one piece, the "a" or the "E" of "Eau" would be read as part of \xBF.
    const Case cases[] = {
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"\xEF\xBB\xBF"
         "a",
         {"a"}},
        {"\xEF\xBB\xBF"
         "Eau\r\nFeu\rTerre\n",
         {"Eau", "Feu", "Terre"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"", {}},
        {"\n", {""}},
    };
    for (const Case& c : cases) {
        const auto lines = SplitLanguageLines(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines)
            << testing::PrintToString(c.text);
        // The count must agree with the split on each text, or a file accepted by its number of
        // lines could fill a different number of entries.
        EXPECT_EQ(CountLanguageLines(c.text), c.lines.size()) << testing::PrintToString(c.text);
    }
}

TEST(LanguageFile, OnlyWellFormedUtf8PassesAsText) {
    struct Case {
        std::string text;
        bool valid;
    };
    // The refused sequences would decode to something if the ranges were not checked: C0 AF gives
    // 2F, the slash; ED A0 80 gives U+D800, the first surrogate; F4 90 80 80 gives U+110000, one
    // past U+10FFFF. At the edges, C2 80 is U+0080 and E0 A0 80 is U+0800, the smallest values
    // their lengths may hold, while C1 BF (U+007F) and E0 9F BF (U+07FF) belong in a shorter form.
    const Case cases[] = {
        {"Water\nFire", true},
        {"Вода\n水\n火龙\nÉclair", true},
        {"\xF0\x9F\x92\xA7", true},   // a four-byte character
        {"\xC3", false},              // cut off
        {"abc\xE6\xB0", false},       // cut off at the end
        {"\xC0\xAF", false},          // an overlong slash
        {"\xED\xA0\x80", false},      // a surrogate
        {"\x80", false},              // a lone continuation byte
        {"\xF4\x90\x80\x80", false},  // past the last code point
        {"<html>\xFF</html>", false},
        // After runs of plain ASCII longer than a word, at every place in the next word.
        {"Water and fire\xC3\xA9"
         "clair",
         true},
        {"0123456789abcdef\x80", false},
        {"01234567\xE6\xB0", false},
        {"0123456789abcdefgh\xED\xA0\x80xyz", false},
        {"abcdefg\xC0\xAF"
         "hijklmnop",
         false},
        {"abcdefghijklmnopqrstuvw\xF0\x9F\x92\xA7", true},
        // The edges of the two- and three-byte forms.
        {"\xC2\x80\xDF\xBF", true},
        {"\xC1\xBF", false},
        {"\xE0\xA0\x80\xEF\xBF\xBF\xED\x9F\xBF\xEE\x80\x80", true},
        {"\xE0\x9F\xBF", false},
        {"\xED\xBF\xBF", false},
        {"\xE6\x9C", false},
        {"\xE6\x9Cx", false},
        {"\xD0\x92\xD0", false},
        {"\xD0\x92\xD0x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

// The check returns the reason for a refusal, so an empty string means the file is accepted. The
// number passed is the number of lines the file must have, neither fewer nor more.
TEST(LanguageFile, AReceivedFileMustBeTextWithOneLinePerElement) {
    EXPECT_EQ(CheckLanguageFile("Eau\nFeu\nTerre\n", 3), "");
    // The mark, CR LF ends and a last line without an end are all accepted: this text still counts
    // as three lines.
    EXPECT_EQ(CheckLanguageFile("\xEF\xBB\xBF"
                                "Eau\r\nFeu\r\nTerre",
                                3),
              "");
    EXPECT_NE(CheckLanguageFile("Eau\nFeu\n", 3), "") << "a short file is refused";
    EXPECT_NE(CheckLanguageFile("Eau\nFeu\nTerre\nAir\n", 3), "") << "a long file is refused";
    // This text has the three lines asked for, so only the encoding check can refuse it.
    EXPECT_NE(CheckLanguageFile("Eau\n\xFF\nTerre\n", 3), "") << "a file that is not text is refused";
    // An empty file holds no lines, and 0 is not 3.
    EXPECT_NE(CheckLanguageFile("", 3), "");
}

// Line i under the English name of element i, whatever the line ends; the rest of the index keeps
// no entry and lines past it are ignored.
TEST(LanguageFile, ATableHoldsLineIUnderTheNameOfElementI) {
    // Positions follow the order of the keys: B is 0, C 1, D 2, E 3 and F 4. B and D are both
    // named "Water", which makes the table's number of names smaller than the number of elements.
    const auto index = IndexTable::Parse(json::PaddedText::Copy(
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",1,"",""],"D":["💧","Water",2,"B","B"],)"
        R"("E":["♨️","Steam",2,"B","C"],"F":["🌋","Lava",2,"C","C"]})"));
    ASSERT_TRUE(index);
    struct Lookup {
        std::size_t position;  // where the name is asked for; past the index: by name alone
        const char* english;
        std::optional<std::string> shown;
    };
    struct Case {
        std::string text;
        std::size_t size;
        std::vector<Lookup> lookups;
    };
    const Case cases[] = {
        // A name two elements share keeps its first line, at both places.
        {"\xEF\xBB\xBF"
         "Eau\r\nFeu\rEau bis\nVapeur\nLave\nExtra\n",
         4,
         {{0, "Water", "Eau"},
          {2, "Water", "Eau"},
          {1, "Fire", "Feu"},
          {3, "Steam", "Vapeur"},
          {9, "Lava", "Lave"},
          {0, "Fire", "Feu"},  // a position of another name: by the name
          {9, "Extra", std::nullopt},
          {9, "water", std::nullopt}}},
        // A short file: the rest stays without.
        {"Eau\nFeu\n",
         2,
         {{1, "Fire", "Feu"}, {2, "Water", "Eau"}, {3, "Steam", std::nullopt}, {9, "Lava", std::nullopt}}},
        {"", 0, {{0, "Water", std::nullopt}}},
        {"\n\nÉbullition", 2, {{0, "Water", ""}, {1, "Fire", ""}, {3, "Steam", std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const auto table = BuildLanguageTable(c.text, *index);
        EXPECT_EQ(table->size(), c.size);
        for (const Lookup& l : c.lookups) {
            // The position is only a hint. Where the element there has another name, or the
            // position is past the index, the lookup goes by the name, so it must give the same
            // result as Find below.
            const auto at = table->FindAt(l.position, l.english);
            EXPECT_EQ(at ? std::optional<std::string>(*at) : std::nullopt, l.shown)
                << l.english << " at " << l.position;
            const auto found = table->Find(l.english);
            EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, l.shown) << l.english;
        }
    }
}

TEST(LanguageFile, AWholeFileIsReadByteForByteWithinItsBound) {
    TempFolder folder;
    // The length is given because the text holds a NUL, at which a plain C string would end.
    const std::string bytes(
        "\xEF\xBB\xBF"
        "Eau\r\n\0Feu\r",
        12);
    WriteFile(folder / "names.txt", bytes);
    WriteFile(folder / "empty.txt", "");
    // The earlier content shows that a successful read replaces the string and does not append to
    // it. The empty file then has to succeed and clear it.
    std::string text = "left over";
    ASSERT_TRUE(ReadWholeFile(folder / "names.txt", text, 12));
    EXPECT_EQ(text, bytes);
    ASSERT_TRUE(ReadWholeFile(folder / "empty.txt", text, 12));
    EXPECT_EQ(text, "");
    // The three reads that follow fail, and the string must come through all of them unchanged.
    // The bound is inclusive: the 12-byte file is read with 12 and refused with 11.
    text = "kept";
    EXPECT_FALSE(ReadWholeFile(folder / "names.txt", text, 11)) << "one byte too many";
    EXPECT_FALSE(ReadWholeFile(folder / "missing.txt", text, 12));
    EXPECT_FALSE(ReadWholeFile(folder.Path(), text, 12)) << "a folder is no file";
    EXPECT_EQ(text, "kept");
}

// A name is refused for being "." or ".." as a whole, not for holding dots, so "a..b" and
// ".hidden" pass. The backslash and the drive form "C:" are refused on every platform, even where
// the file system takes them as ordinary characters.
TEST(LanguageFile, FileNamesAreBareNamesInOneFolder) {
    for (const char* good : {"names_french.txt", "fr.txt", "a..b", ".hidden"})
        EXPECT_TRUE(IsBareFileName(good)) << good;
    for (const char* bad :
         {"", ".", "..", "../names.txt", "a/b.txt", "/etc/passwd", "..\\x", "lang\\fr.txt", "C:fr.txt"})
        EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

TEST(LanguageFile, AnAtomicWriteReplacesTheFileAndLeavesNothingBeside) {
    TempFolder folder;
    const fs::path target = folder / "names.txt";
    ASSERT_EQ(WriteFileAtomically(target, "old\n"), "");
    // The second write goes over an existing file, so replacing is tested and not only creating.
    ASSERT_EQ(WriteFileAtomically(target, "Eau\nFeu\n"), "");
    EXPECT_EQ(ReadFile(target), "Eau\nFeu\n");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"names.txt"});
    // A missing parent folder is reported as an error and is not created.
    EXPECT_NE(WriteFileAtomically(folder / "missing" / "names.txt", "x"), "") << "a folder that is not there";
}

// "01" is the ID of the first row, so getting it for a language without a row, an unknown name or
// a name in the wrong case shows the fallback at work.
TEST(LanguageList, LookupsFallBackToTheFirstRow) {
    const ListLanguageData list = ListLanguageData::Shipped();
    EXPECT_EQ(list.GetLanguageData(DeviceLanguage::Japanese).ID, "08");
    EXPECT_EQ(list.GetLanguageData("Russian").language, DeviceLanguage::Russian);
    EXPECT_EQ(list.GetLanguageData("russian").ID, "01") << "names compare exactly";
    EXPECT_EQ(list.GetLanguageData("Klingon").ID, "01");
    EXPECT_EQ(list.GetLanguageData(DeviceLanguage::Hindi).ID, "01");
}

TEST(LanguageList, LanguageNamesAndSavedValuesRoundTrip) {
    EXPECT_EQ(LanguageName(DeviceLanguage::ChineseSimplified), "ChineseSimplified");
    // Languages are saved as these numbers, so moving an entry of the enum would change the
    // meaning of values already saved.
    EXPECT_EQ(static_cast<int>(DeviceLanguage::English), 10);
    EXPECT_EQ(static_cast<int>(DeviceLanguage::Unknown), 43);
    // The loop runs from 0 to Unknown at 43; a name that did not lead back to its language would
    // give another value or nullopt here.
    for (int value = 0; value <= 43; ++value)
        EXPECT_EQ(LanguageFromName(LanguageName(LanguageFromValue(value))), LanguageFromValue(value));
    EXPECT_EQ(LanguageFromValue(44), DeviceLanguage::Unknown);
    EXPECT_EQ(LanguageFromValue(-1), DeviceLanguage::Unknown);
    EXPECT_EQ(LanguageFromName("Klingon"), std::nullopt);
    EXPECT_EQ(LanguageFromLocale("fr_FR.UTF-8"), DeviceLanguage::French);
    EXPECT_EQ(LanguageFromLocale("zh_CN.UTF-8"), DeviceLanguage::ChineseSimplified);
    EXPECT_EQ(LanguageFromLocale("zh_TW"), DeviceLanguage::ChineseTraditional);
    EXPECT_EQ(LanguageFromLocale("C"), DeviceLanguage::Unknown);
    // "frx" begins with the two letters of French but is another language code, so a match on the
    // first letters alone is not enough.
    EXPECT_EQ(LanguageFromLocale("frx"), DeviceLanguage::Unknown);
}

// Every row: named as its language, a flag in the art, and (but English) a file the package holds.
TEST(LanguageList, EveryShippedRowHasItsFlagAndItsFileInThePackage) {
    const ListLanguageData list = ListLanguageData::Shipped();
    // This stops the test before front() is called on an empty list.
    ASSERT_GE(list.allLanguageData.size(), 9u);
    EXPECT_EQ(list.allLanguageData.front().language, DeviceLanguage::English);
    // insert returns false in .second for a value already present, which is how a repeated ID or
    // file name is caught.
    std::set<std::string> ids, files;
    for (const SelectLanguageData& row : list.allLanguageData) {
        EXPECT_EQ(row.languageName, LanguageName(row.language));
        EXPECT_TRUE(ids.insert(row.ID).second) << row.ID;
        EXPECT_TRUE(fs::is_regular_file(SourceDir() / "assets/art" / (row.flagIcon + ".svg")))
            << row.flagIcon;
        // The index itself carries the English names, so English needs no file.
        if (row.language == DeviceLanguage::English) {
            EXPECT_EQ(row.fileName, "");
            continue;
        }
        EXPECT_TRUE(IsBareFileName(row.fileName)) << row.fileName;
        EXPECT_TRUE(files.insert(row.fileName).second) << row.fileName;
        // The package's files are looked for in the build's output, unlike the flags, which are
        // read from the source tree.
        EXPECT_TRUE(fs::is_regular_file(BinaryDir() / "assets/languages" / row.fileName)) << row.fileName;
    }
}

// Each sheet names every language of the list and holds a text in each of them for every term.
TEST(LanguageSheets, EverySheetHasATextInEveryListedLanguageForEveryTerm) {
    const ListLanguageData list = ListLanguageData::Shipped();
    // The count keeps the test from passing on a folder without any sheet, where the loop would
    // check nothing.
    int sheets = 0;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "assets/i18n")) {
        if (entry.path().extension() != ".json")
            continue;
        ++sheets;
        const std::string name = entry.path().filename().string();
        // With exceptions turned off, a sheet that is not JSON gives a discarded value, which is
        // no object and fails the next line with the sheet's name.
        const auto sheet = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        ASSERT_TRUE(sheet.is_object()) << name;
        const auto& languages = sheet["languages"];
        for (const SelectLanguageData& row : list.allLanguageData)
            EXPECT_NE(std::find(languages.begin(), languages.end(), row.languageName), languages.end())
                << name << " lacks " << row.languageName;
        for (const auto& [key, texts] : sheet["terms"].items())
            for (const SelectLanguageData& row : list.allLanguageData) {
                // The test for end() must stay first in the condition, since the iterator may be
                // read only when the language was found.
                const auto text = texts.find(row.languageName);
                EXPECT_TRUE(text != texts.end() && text->is_string() && !text->get<std::string>().empty())
                    << name << ": " << key << " has no " << row.languageName << " text";
            }
    }
    EXPECT_GT(sheets, 0);
}

}  // namespace
}  // namespace el::test
