#pragma once
// The game's art by name ("panel", "icon_close"), as sprites for the canvas. Sliced pictures take
// their nine-slice borders from "art/slices.json"; SVG art is drawn at twice the size it is shown,
// so it stays sharp on dense screens. Without a texture cache (headless logic tests) every sprite
// is empty and images draw as plain rectangles of their colour. A slices entry that is not four
// numbers of zero or more is refused with an error line: that art then has no slices and draws
// stretched whole.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/geometry.h"
#include "platform/backend/texture.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_types.h"

namespace el {

namespace backend {
class TextureCache;
}
namespace ui {
class Image;
}

class UiArt {
public:
    explicit UiArt(backend::TextureCache* textures);

    // `unitsPerPixel`: canvas units one pixel of the SVG's own size takes (borders scale with it).
    ui::Sprite Sliced(std::string_view name, float unitsPerPixel = 1.5f);
    // A picture shown at `widthUnits` canvas units wide (height by its aspect).
    ui::Sprite Picture(std::string_view name, float widthUnits);
    // The art drawn for a box of `size` canvas units, with its slices when it has some (kept at
    // their own size in canvas units); art without slices is no mistake here.
    ui::Sprite Sized(std::string_view name, ui::Vector2 size);
    // The same picture, drawn off the frame: the image shows its plain colour (or nothing, when
    // `hiddenUntilReady`) until the picture arrives a few frames later. For large art on a screen
    // that must show at once.
    void PictureLater(ui::Image& image, std::string_view name, float widthUnits, bool hiddenUntilReady);

    backend::TextureCache* textures() const { return textures_; }

    // While one is alive, Sized, Sliced and Picture art is drawn on workers (TextureCache::LoadSvgDeferred):
    // the sprites come back at once, of their final size, and get their pictures a few frames later. For a
    // screen built in steps that is shown only once ArtPending() is false; art asked for outside the scope (a
    // page opened later) is drawn at once as ever.
    class DrawLater {
    public:
        explicit DrawLater(UiArt* art);
        ~DrawLater();
        DrawLater(const DrawLater&) = delete;
        DrawLater& operator=(const DrawLater&) = delete;

    private:
        UiArt* art_;
        bool was_ = false;
    };
    // Pictures still being drawn off the frame.
    bool ArtPending() const;
    // Every picture still being drawn, finished on this thread now.
    void FinishArt();

    using SliceBorders = std::map<std::string, backend::Insets, std::less<>>;
    // The borders of a slices file's text; nothing when it is not a JSON object. Entries that are
    // not four numbers are left out.
    static std::optional<SliceBorders> ParseSlices(std::string_view text);

private:
    static constexpr int kDensity = 2;
    // Drawn now, or off the frame inside a DrawLater.
    backend::Texture LoadSvg(const std::string& path, int width, int height);

    backend::TextureCache* textures_;
    SliceBorders slices_;
    bool drawLater_ = false;
};

}  // namespace el
