#pragma once
// Element names in other languages, composed from the recipe set's own name parts: the hand-made
// core names and the describing words, each translated by hand, put together in the order each
// language puts a name's parts ("Fire Dragon" is "Dragon de Feu", "炎のドラゴン", "火龙").
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/recipe_maker/recipe_set.h"

namespace el::tools {

// The languages of the element-name files, in the columns' order of the word lists.
enum class NameLanguage {
    French,
    German,
    Spanish,
    Portuguese,
    Italian,
    Russian,
    Japanese,
    ChineseSimplified
};
inline constexpr std::size_t kNameLanguages = 8;
// "names_french.txt", the file of that language.
std::string_view NameFileOf(NameLanguage language);

// English word or name -> its translation in each language.
struct WordList {
    std::unordered_map<std::string, std::array<std::string, kNameLanguages>> words;
    const std::string* Find(std::string_view english, NameLanguage language) const;
};

// Lines "English|French|German|Spanish|Portuguese|Italian|Russian|Japanese|ChineseSimplified"; "#"
// starts a comment line. Empty on error, with the reason.
std::optional<WordList> ReadWordList(std::string_view text, std::string* error);

// The parts of one name, already in the target language.
struct NameParts {
    NameForm form = NameForm::Core;
    std::string head, other, adjective;
};
std::string ComposeName(const NameParts& parts, NameLanguage language);

struct Translations {
    std::vector<std::string> names;     // one per element of the set, in its order
    std::size_t untranslatedWords = 0;  // core names and words the lists lack (kept in English)
};
// Every element's name in `language`. A word missing from the lists stays in English.
Translations TranslateSet(const RecipeSet& set, const WordList& coreNames, const WordList& adjectives,
                          NameLanguage language);

}  // namespace el::tools
