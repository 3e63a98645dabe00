#pragma once
// The game's art by name ("panel", "icon_close"), as sprites for the canvas. Sliced pictures take
// their nine-slice borders from "art/slices.json"; SVG art is drawn at twice the size it is shown,
// so it stays sharp on dense screens. Without a texture cache (headless logic tests) every sprite
// is empty and images draw as plain rectangles of their colour.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/geometry.h"
#include "platform/ui/sprite.h"

namespace el {

namespace backend {
class TextureCache;
}

class UiArt {
public:
    explicit UiArt(backend::TextureCache* textures);

    // `unitsPerPixel`: canvas units one pixel of the SVG's own size takes (borders scale with it).
    ui::Sprite Sliced(std::string_view name, float unitsPerPixel = 1.5f);
    // A picture shown at `widthUnits` canvas units wide (height by its aspect).
    ui::Sprite Picture(std::string_view name, float widthUnits);

    backend::TextureCache* textures() const { return textures_; }

    using SliceBorders = std::map<std::string, backend::Insets, std::less<>>;
    // The borders of a slices file's text; nothing when it is not a JSON object. Entries that are
    // not four numbers are left out.
    static std::optional<SliceBorders> ParseSlices(std::string_view text);

private:
    static constexpr int kDensity = 2;

    backend::TextureCache* textures_;
    SliceBorders slices_;
};

}  // namespace el
