#pragma once
// One item of an element list: what a row shows of an element. The owned list keeps these rather
// than live entries, so it can hold every element of the game.
#include <string>

namespace el {

struct ElementScrollData {
    std::string key;
    std::string elemName;  // English; shown translated
    std::string icon;      // the emoji

    friend bool operator==(const ElementScrollData&, const ElementScrollData&) = default;
};

}  // namespace el
