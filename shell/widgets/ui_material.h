#pragma once
// A drawing material as scene data names it: a colour and named shader settings ("_StencilComp").
// The canvas draws without shaders; the parts of the game that set or read a material (the icon
// box, the cut-out image, the hit flash) keep it here, on the graphic's object.
#include <map>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace el {

struct UiMaterial {
    std::string name;
    ui::Color color = ui::Color::White();
    std::map<std::string, float, std::less<>> floats;

    float GetFloat(std::string_view key, float fallback = 0) const {
        auto it = floats.find(key);
        return it == floats.end() ? fallback : it->second;
    }
    void SetFloat(std::string key, float value) { floats[std::move(key)] = value; }
};

// The material a graphic draws with; absent means the canvas's default one.
class GraphicMaterial : public Component {
public:
    std::shared_ptr<UiMaterial> material;
};

}  // namespace el
