#pragma once
// An element-name translator for tests: names from a word list, the English name for any word it
// does not hold, and a count of the names asked for.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "shell/widgets/element_language.h"

namespace el::test {

class WordTranslator : public Component, public ElementNameTranslator {
public:
    std::map<std::string, std::string, std::less<>> words;
    int calls = 0;

    std::string Translate(std::string_view word) override {
        ++calls;
        auto it = words.find(word);
        return it == words.end() ? std::string(word) : it->second;
    }
};

}  // namespace el::test
