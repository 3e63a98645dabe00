/*
 * Turns hand-made word lists into element names, one language at a time. ReadWordList parses a
 * list into a table keyed by the English text, TranslateSet looks up a recipe set's core names and
 * describing words in two such tables, and ComposeName joins the translated parts in the
 * language's order. Grown elements refer to core elements by position, so the core names are
 * translated before anything is composed. A missing translation is not an error: the English text
 * is used and counted.
 */
#include "tools/language_maker/name_parts.h"

namespace el::tools {
namespace {

// Returns a view into the same text, without a copy. Dropping '\r' lets lists with Windows line
// ends read the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string_view NameFileOf(NameLanguage language) {
    // Indexed by the enum's value, so the order must stay that of NameLanguage.
    static constexpr std::string_view kFiles[] = {
        "names_french.txt",  "names_german.txt",  "names_spanish.txt",  "names_portuguese.txt",
        "names_italian.txt", "names_russian.txt", "names_japanese.txt", "names_chinese_simplified.txt"};
    return kFiles[static_cast<std::size_t>(language)];
}

const std::string* WordList::Find(std::string_view english, NameLanguage language) const {
    auto it = words.find(std::string(english));
    if (it == words.end())
        return nullptr;
    // A blank column counts as no translation, just like a missing row. The pointer leads into the
    // list and is good only as long as the list is kept unchanged.
    const std::string& word = it->second[static_cast<std::size_t>(language)];
    return word.empty() ? nullptr : &word;
}

std::optional<WordList> ReadWordList(std::string_view text, std::string* error) {
    WordList list;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so an error gives the line number an
        // editor shows.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> fields;
        // Splits at each bar and keeps empty fields: "Fire||Feuer" gives three, the middle one
        // empty, and a bar at the end of the line adds an empty last field.
        for (std::size_t start = 0;;) {
            const std::size_t bar = line.find('|', start);
            fields.push_back(Trim(line.substr(start, bar == std::string_view::npos ? bar : bar - start)));
            if (bar == std::string_view::npos)
                break;
            start = bar + 1;
        }
        // A row needs the English text plus one column per language, nine fields in all.
        // Translations may be blank, the English text may not.
        if (fields.size() != kNameLanguages + 1 || fields[0].empty()) {
            if (error)
                *error = "line " + std::to_string(lineNumber) + ": expected " +
                         std::to_string(kNameLanguages + 1) + " fields";
            return std::nullopt;
        }
        // try_emplace leaves an existing entry alone and reports it, so a repeated English text
        // stops the read instead of one row silently winning.
        auto [it, fresh] = list.words.try_emplace(std::string(fields[0]));
        if (!fresh) {
            if (error)
                *error =
                    "line " + std::to_string(lineNumber) + ": " + std::string(fields[0]) + " is given twice";
            return std::nullopt;
        }
        // Field 0 is the English text, so language k sits in field k + 1.
        for (std::size_t k = 0; k < kNameLanguages; ++k)
            it->second[k] = std::string(fields[k + 1]);
    }
    return list;
}

std::string ComposeName(const NameParts& p, NameLanguage language) {
    using L = NameLanguage;
    const std::string& h = p.head;
    const std::string& o = p.other;
    const std::string& a = p.adjective;
    switch (p.form) {
        case NameForm::Core:
            return h;
        case NameForm::Compound:
        // The two forms differ only in German and Chinese. With head "Drache" and other "Feuer",
        // Compound gives "Feuer-Drache" and Of gives "Drache aus Feuer"; Chinese puts 之 between
        // the parts for Of.
        case NameForm::Of:
            switch (language) {
                case L::French:
                case L::Spanish:
                case L::Portuguese:
                    return h + " de " + o;
                case L::Italian:
                    return h + " di " + o;
                case L::German:
                    return p.form == NameForm::Compound ? o + "-" + h : h + " aus " + o;
                case L::Russian:
                    return h + "-" + o;
                case L::Japanese:
                    return o + "の" + h;
                case L::ChineseSimplified:
                    return p.form == NameForm::Compound ? o + h : o + "之" + h;
            }
            break;
        case NameForm::Adjective:
            switch (language) {
                case L::French:
                case L::Spanish:
                case L::Portuguese:
                case L::Italian:
                    return h + " " + a;
                case L::German:
                case L::Russian:
                    return a + " " + h;
                case L::Japanese:
                case L::ChineseSimplified:
                    return a + h;
            }
            break;
        // The Romance languages put the adjective last, after the whole compound: head "Dragon",
        // other "Feu" and adjective "Ancien" give "Dragon de Feu Ancien". The other languages put
        // it first.
        case NameForm::AdjectiveCompound:
            switch (language) {
                case L::French:
                case L::Spanish:
                case L::Portuguese:
                    return h + " de " + o + " " + a;
                case L::Italian:
                    return h + " di " + o + " " + a;
                case L::German:
                    return a + " " + o + "-" + h;
                case L::Russian:
                    return a + " " + h + "-" + o;
                case L::Japanese:
                    return a + o + "の" + h;
                case L::ChineseSimplified:
                    return a + o + h;
            }
            break;
    }
    // Reached only with a form or language outside the enums' named values.
    return h;
}

Translations TranslateSet(const RecipeSet& set, const WordList& coreNames, const WordList& adjectives,
                          NameLanguage language) {
    Translations out;
    out.names.reserve(set.elements.size());
    std::vector<std::string> core(set.coreCount);
    for (std::size_t i = 0; i < set.coreCount; ++i) {
        const std::string& english = set.elements[i].name;
        const std::string* word = coreNames.Find(english, language);
        // A core word that also describes may be listed among the adjectives instead, so that list
        // is tried before falling back to English.
        if (word == nullptr && set.elements[i].describes)
            word = adjectives.Find(english, language);
        out.untranslatedWords += word == nullptr;
        core[i] = word ? *word : english;
    }
    // One flag per adjective, so a missing one is counted once however many names use it: an
    // untranslated adjective in forty names adds 1, not 40.
    std::vector<bool> missingAdjective(Adjectives().size(), false);
    auto adjective = [&](int at) -> std::string {
        const std::string_view english = Adjectives()[static_cast<std::size_t>(at)];
        if (const std::string* word = adjectives.Find(english, language))
            return *word;
        missingAdjective[static_cast<std::size_t>(at)] = true;
        return std::string(english);
    };
    for (std::size_t i = 0; i < set.elements.size(); ++i) {
        const MadeElement& e = set.elements[i];
        // An element past the core part that still has the Core form has no parts to join, so it
        // keeps its own name and is not counted as untranslated.
        if (i < set.coreCount || e.form == NameForm::Core) {
            out.names.push_back(i < set.coreCount ? core[i] : e.name);
            continue;
        }
        NameParts parts;
        parts.form = e.form;
        // stem and other are used as positions in core, so they must lie below coreCount. For
        // other and adjective a negative value means the name has no such part.
        parts.head = core[static_cast<std::size_t>(e.stem)];
        if (e.other >= 0)
            parts.other = core[static_cast<std::size_t>(e.other)];
        if (e.adjective >= 0)
            parts.adjective = adjective(e.adjective);
        // A describing core word ("Shy Kitten") stands where an adjective would.
        if (e.form == NameForm::Compound && e.other >= 0 &&
            set.elements[static_cast<std::size_t>(e.other)].describes) {
            // French then gives "Chaton Timide" and not "Chaton de Timide". ComposeName ignores
            // other for this form, so it can stay filled.
            parts.form = NameForm::Adjective;
            parts.adjective = parts.other;
        }
        out.names.push_back(ComposeName(parts, language));
    }
    for (bool missing : missingAdjective)
        out.untranslatedWords += missing;
    return out;
}

}  // namespace el::tools
