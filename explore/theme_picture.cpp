/*
 * Turns a theme's thumbnail name into a sprite and shows either that picture or the fallback on a
 * plate image. Show measures the plate, asks ThemePictureArt for art of that size, and lets the
 * sprite's validity alone choose plate, colour and emoji. Both outcomes set the same properties,
 * so a view can be shown again for another theme without leftovers from the last one.
 */
#include "explore/theme_picture.h"

#include <cctype>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "shell/helpers/ui_art.h"

namespace el {
namespace {

// Names of art inside the package's art folder: letters, digits, "_", "-" and inner "/" only.
bool PlainArtName(std::string_view name) {
    // Refuses empty path parts as well as an empty name: "a/b" passes, "/a", "a/" and "a//b" do
    // not.
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find("//") != std::string_view::npos)
        return false;
    // A dot is not accepted, so "../x" and "a.png" both fail. The cast matters because isalnum is
    // undefined for negative char values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
            return false;
    return true;
}

}  // namespace

ui::Sprite ThemePictureArt(UiArt* art, const ExploreThemeData& theme, ui::Vector2 size) {
    if (art == nullptr || art->textures() == nullptr)
        return {};
    ui::Sprite picture = PlainArtName(theme.thumbnail) ? art->Sized(theme.thumbnail, size) : ui::Sprite{};
    if (!picture.valid())
        Log::Error("Theme picture is missing, its emoji stands in: theme " + theme.themeID + " \"" +
                   theme.thumbnail + "\"");
    return picture;
}

void ThemePictureView::Show(const ExploreThemeData& theme) {
    ui::Image* image = plate.get();
    // The plate gives the size to ask for, so without one the emoji stays as it was too.
    if (image == nullptr)
        return;
    const ui::Vector2 size = image->rectTransform().sizeDelta();
    ui::Sprite picture = ThemePictureArt(art, theme, size);
    const bool drawn = picture.valid();
    image->SetSprite(drawn ? picture : fallbackPlate);
    image->type = drawn ? ui::Image::Type::Simple : ui::Image::Type::Sliced;
    image->preserveAspect = drawn;
    image->SetColor(drawn ? ui::Color::White() : theme.themeColor.WithAlpha(1));
    if (ui::Text* icon = emoji.get())
        icon->SetText(drawn ? "" : theme.icon);
}

void ThemePictureView::SetMaterial(const std::shared_ptr<ui::Material>& material) {
    if (ui::Image* image = plate.get())
        image->material = material;
    if (ui::Text* icon = emoji.get())
        icon->material = material;
}

}  // namespace el
