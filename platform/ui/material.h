#pragma once
// What a graphic draws with beyond its own colour: a colour that multiplies it, a grey-scale switch
// (pictures and colours drawn as their luminance, for things not owned yet) and named shader settings
// ("_StencilComp") that parts of the game set and read. Shared: several graphics may draw with one.
#include <map>
#include <string>
#include <string_view>

#include "platform/ui/ui_types.h"

namespace el::ui {

struct Material {
    std::string name;
    Color color = Color::White();
    bool greyscale = false;
    std::map<std::string, float, std::less<>> floats;

    float GetFloat(std::string_view key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string key, float value) { floats[std::move(key)] = value; }

    friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace el::ui
