/*
 * Turns named SVG art into canvas sprites through the texture cache, asking for kDensity times the
 * shown size. The constructor reads the nine-slice borders once, and Sliced scales them to the
 * texture it gets. Picture returns its sprite at once, while PictureLater gives it to an image
 * when the texture arrives.
 */
#include "shell/ui_art.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/backend/texture_cache.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace el {
namespace {

std::string ArtPath(std::string_view name) {
    return "art/" + std::string(name) + ".svg";
}

}  // namespace

UiArt::UiArt(backend::TextureCache* textures) : textures_(textures) {
    if (textures_ == nullptr)
        return;
    const auto file = textures_->Resolve("art/slices.json");
    std::ifstream in(file);
    if (!in) {
        Log::Error("Art slices are missing, sliced art stretches whole: " + file.filename().string());
        return;
    }
    // With exceptions off, broken text parses to a discarded value, which is not an object and so
    // takes the damaged branch below.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        Log::Error("Art slices are damaged, sliced art stretches whole: " + file.filename().string());
        return;
    }
    for (auto& [name, value] : root.items()) {
        if (!value.is_array() || value.size() != 4)
            continue;
        bool numbers = true;
        for (auto& v : value)
            numbers = numbers && v.is_number();
        if (numbers)
            slices_[name] = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                             value[3].get<float>()};
    }
}

ui::Sprite UiArt::Sliced(std::string_view name, float unitsPerPixel) {
    if (textures_ == nullptr)
        return {};
    const std::string path = ArtPath(name);
    backend::Texture own = textures_->Load(path);
    if (!own)
        return {};
    backend::Texture sharp = textures_->LoadSvg(path, own.width() * kDensity, own.height() * kDensity);
    if (!sharp)
        sharp = own;
    // Measured from the real widths, so the fallback to `own` gives 1. Art 40 wide drawn at 80
    // gives 2: a border of 12 becomes 24 texels, and at 1.5 units per pixel the sprite gets 133.3,
    // showing 80 texels as 60 units.
    const float density = static_cast<float>(sharp.width()) / static_cast<float>(own.width());
    backend::Insets border;
    if (auto it = slices_.find(name); it != slices_.end())
        border = {it->second.left * density, it->second.top * density, it->second.right * density,
                  it->second.bottom * density};
    else
        Log::Warning("Art has no slices, it stretches whole: " + std::string(name));
    // Texels per canvas unit, times 100.
    return ui::Sprite::FromTexture(sharp, border, 100.0f * density / unitsPerPixel);
}

ui::Sprite UiArt::Picture(std::string_view name, float widthUnits) {
    if (textures_ == nullptr)
        return {};
    const int width = static_cast<int>(std::lround(widthUnits * kDensity));
    backend::Texture texture = textures_->LoadSvg(ArtPath(name), width, 0);
    if (!texture)
        return {};
    // Uses the width received, not the one asked for, so the picture still spans widthUnits if
    // they differ.
    return ui::Sprite::FromTexture(texture, {}, 100.0f * static_cast<float>(texture.width()) / widthUnits);
}

void UiArt::PictureLater(ui::Image& image, std::string_view name, float widthUnits, bool hiddenUntilReady) {
    if (textures_ == nullptr)
        return;
    // Must come before the request, or a callback run at once would have its SetEnabled(true)
    // undone.
    if (hiddenUntilReady)
        image.SetEnabled(false);
    const int width = static_cast<int>(std::lround(widthUnits * kDensity));
    textures_->LoadSvgLater(
        ArtPath(name), width, 0,
        [target = image.SelfRef<ui::Image>(), widthUnits, hiddenUntilReady](backend::Texture texture) {
            // The image may be gone when the texture arrives. If loading failed, an image hidden
            // above stays hidden.
            ui::Image* shown = target.get();
            if (shown == nullptr || !texture)
                return;
            shown->SetSprite(ui::Sprite::FromTexture(
                texture, {}, 100.0f * static_cast<float>(texture.width()) / widthUnits));
            if (hiddenUntilReady)
                shown->SetEnabled(true);
        });
}

}  // namespace el
