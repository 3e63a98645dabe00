#pragma once
// A documentation record of the authoring side: a title, an icon and sections of text with a link
// each. It travels with the scene data; nothing in the game reads it.
#include <string>
#include <vector>

#include "platform/ui/sprite.h"

namespace el {

struct Readme {
    struct Section {
        std::string heading;
        std::string linkText;
        std::string url;
        std::vector<std::string> lines;
    };

    ui::Sprite icon;
    float iconMaxWidth = 128;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};

}  // namespace el
