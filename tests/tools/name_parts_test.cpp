// Element names composed in other languages from the recipe set's own parts.
#include <gtest/gtest.h>

#include "tools/language_maker/name_parts.h"

namespace el::tools {
namespace {

TEST(NameParts, EachLanguagePutsThePartsInItsOwnOrder) {
    using L = NameLanguage;
    // Parts that a form does not use are left as empty strings.
    struct Case {
        NameForm form;
        L language;
        const char *head, *other, *adjective, *name;
    };
    // The same parts show how form and language each matter. Drache and Feuer become
    // "Feuer-Drache" as a Compound but "Drache aus Feuer" as an Of. With an adjective as well,
    // Portuguese puts it last, "Dragão de Fogo Antigo", and Chinese puts it first with no spaces,
    // "远古火龙".
    const Case cases[] = {
        {NameForm::Core, L::French, "Eau", "", "", "Eau"},
        {NameForm::Compound, L::French, "Dragon", "Feu", "", "Dragon de Feu"},
        {NameForm::Compound, L::Italian, "Drago", "Fuoco", "", "Drago di Fuoco"},
        {NameForm::Compound, L::German, "Drache", "Feuer", "", "Feuer-Drache"},
        {NameForm::Of, L::German, "Drache", "Feuer", "", "Drache aus Feuer"},
        {NameForm::Compound, L::Japanese, "ドラゴン", "炎", "", "炎のドラゴン"},
        {NameForm::Compound, L::ChineseSimplified, "龙", "火", "", "火龙"},
        {NameForm::Adjective, L::Spanish, "Dragón", "", "Antiguo", "Dragón Antiguo"},
        {NameForm::Adjective, L::Russian, "Дракон", "", "Древний", "Древний Дракон"},
        {NameForm::Adjective, L::Japanese, "ドラゴン", "", "古代の", "古代のドラゴン"},
        {NameForm::AdjectiveCompound, L::Portuguese, "Dragão", "Fogo", "Antigo", "Dragão de Fogo Antigo"},
        {NameForm::AdjectiveCompound, L::ChineseSimplified, "龙", "火", "远古", "远古火龙"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComposeName({c.form, c.head, c.other, c.adjective}, c.language), c.name) << c.name;
}

TEST(NameParts, WordListsNeedEveryColumnAndNoNameTwice) {
    std::string error;
    // A row is the English word and eight translations, with Russian in the seventh column;
    // comment lines and blank lines are skipped.
    auto list = ReadWordList("# comment\nFire|Feu|Feuer|Fuego|Fogo|Fuoco|Огонь|火|火\n\n", &error);
    ASSERT_TRUE(list) << error;
    // Find returns a pointer, null for a word the list lacks, so it is asserted before being
    // dereferenced.
    ASSERT_NE(list->Find("Fire", NameLanguage::Russian), nullptr);
    EXPECT_EQ(*list->Find("Fire", NameLanguage::Russian), "Огонь");
    EXPECT_EQ(list->Find("Water", NameLanguage::French), nullptr);
    // Three columns instead of nine fail the whole list, and the error gives the line.
    EXPECT_FALSE(ReadWordList("Fire|Feu|Feuer\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    // Both rows are complete here, so the repeated Fire is what gets refused.
    EXPECT_FALSE(ReadWordList("Fire|a|b|c|d|e|f|g|h\nFire|a|b|c|d|e|f|g|h\n", &error));
}

// Every element gets a line, in the set's order; a word the lists lack stays English.
TEST(NameParts, ASetTranslatesWholeAndKeepsMissingWordsInEnglish) {
    std::string error;
    // Each line is a name, its picture and two parents, which stay empty for the four base
    // elements.
    auto set =
        ReadCore("Water|💧||\nFire|🔥||\nEarth|🌍||\nAir|💨||\nSteam|♨️|Water|Fire\n", &error);
    ASSERT_TRUE(set) << error;
    auto words = ReadWordList(
        "Water|Eau|Wasser|Agua|Água|Acqua|Вода|水|水\n"
        "Fire|Feu|Feuer|Fuego|Fogo|Fuoco|Огонь|火|火\n",
        &error);
    // An empty text is a valid list without words, not an error.
    auto adjectives = ReadWordList("", &error);
    ASSERT_TRUE(words && adjectives);
    const Translations french = TranslateSet(*set, *words, *adjectives, NameLanguage::French);
    EXPECT_EQ(french.names, (std::vector<std::string>{"Eau", "Feu", "Earth", "Air", "Steam"}));
    // Five elements less the two words in the list, Water and Fire, leave Earth, Air and Steam.
    EXPECT_EQ(french.untranslatedWords, 3u);
}

}  // namespace
}  // namespace el::tools
