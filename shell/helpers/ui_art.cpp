/*
 * Turns art names into sprites: the texture cache draws the SVG, and the borders read once in the
 * constructor are attached to it. Sliced, Picture and Sized share one route, from name to file
 * path to LoadSvg to a sprite whose pixels per unit cancel the extra density. LoadSvg looks at
 * drawLater_, which a DrawLater scope switches on, so the same calls draw now or later.
 * PictureLater ignores that flag and hands the cache a callback instead.
 */
#include "shell/helpers/ui_art.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/backend/texture_cache.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace el {
namespace {

std::string ArtPath(std::string_view name) {
    return "art/" + std::string(name) + ".svg";
}

// The four numbers are left, top, right and bottom. The range is checked on the double, before the
// narrowing to float below could overflow.
std::optional<backend::Insets> ReadBorder(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 4)
        return std::nullopt;
    float sides[4];
    for (std::size_t i = 0; i < 4; ++i) {
        // A border is a size: a negative, endless or oversized one is refused like a non-number.
        if (!value[i].is_number() || !(value[i].get<double>() >= 0) ||
            value[i].get<double>() > std::numeric_limits<float>::max())
            return std::nullopt;
        sides[i] = value[i].get<float>();
    }
    return backend::Insets{sides[0], sides[1], sides[2], sides[3]};
}

}  // namespace

// Both failures leave slices_ empty and the object usable: Sliced then warns and gives
// whole-stretching sprites.
UiArt::UiArt(backend::TextureCache* textures) : textures_(textures) {
    if (textures_ == nullptr)
        return;
    const auto file = textures_->Resolve("art/slices.json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Art slices are missing, sliced art stretches whole: " + file.filename().string());
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto slices = ParseSlices(text.str());
    if (!slices) {
        Log::Error("Art slices are damaged, sliced art stretches whole: " + file.filename().string());
        return;
    }
    slices_ = std::move(*slices);
}

std::optional<UiArt::SliceBorders> UiArt::ParseSlices(std::string_view text) {
    // The last argument turns exceptions off, so broken text gives a discarded value, which the
    // object check refuses.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!root.is_object())
        return std::nullopt;
    SliceBorders slices;
    for (auto& [name, value] : root.items()) {
        if (name.starts_with('_'))  // notes for whoever edits the file
            continue;
        if (auto border = ReadBorder(value))
            slices[name] = *border;
        else
            Log::Error("Art slices entry is not four numbers of zero or more, the art stretches whole: " +
                       name);
    }
    return slices;
}

backend::Texture UiArt::LoadSvg(const std::string& path, int width, int height) {
    return drawLater_ ? textures_->LoadSvgDeferred(path, width, height)
                      : textures_->LoadSvg(path, width, height);
}

ui::Sprite UiArt::Sliced(std::string_view name, float unitsPerPixel) {
    if (textures_ == nullptr)
        return {};
    const std::string path = ArtPath(name);
    // Loaded first for the SVG's own size, which the borders are measured in, and kept as the
    // fallback.
    backend::Texture own = textures_->Load(path);
    if (!own)
        return {};
    const int width = own.width() * kDensity;
    const int height = own.height() * kDensity;
    backend::Texture sharp = LoadSvg(path, width, height);
    if (!sharp)
        sharp = own;
    // Measured rather than taken from kDensity, because the fallback has density 1. With art 64
    // wide and a sharp copy of 128 the density is 2: a border of 12 becomes 24 texels, and at 1.5
    // units per pixel it shows 18 units wide.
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
    backend::Texture texture = LoadSvg(ArtPath(name), width, 0);
    if (!texture)
        return {};
    // Uses the width the texture really has, so rounding does not change the shown size: 100.3
    // units ask for 201 pixels, and those still span 100.3 units.
    return ui::Sprite::FromTexture(texture, {}, 100.0f * static_cast<float>(texture.width()) / widthUnits);
}

ui::Sprite UiArt::Sized(std::string_view name, ui::Vector2 size) {
    if (textures_ == nullptr)
        return {};
    const int width = static_cast<int>(size.x * kDensity);
    const int height = static_cast<int>(size.y * kDensity);
    backend::Texture texture = LoadSvg(ArtPath(name), width, height);
    if (!texture)
        return {};
    // Here one SVG pixel counts as one canvas unit: a border of 12 becomes 24 texels, which at 2
    // texels per unit is 12 units again, whatever the box size.
    backend::Insets border;
    if (auto it = slices_.find(name); it != slices_.end())
        border = {it->second.left * kDensity, it->second.top * kDensity, it->second.right * kDensity,
                  it->second.bottom * kDensity};
    return ui::Sprite::FromTexture(std::move(texture), border, 100.0f * kDensity);
}

// Remembers the earlier flag instead of assuming false, so the end of a nested scope leaves the
// outer one still deferring. The pointer is not owned: the UiArt must outlive the scope.
UiArt::DrawLater::DrawLater(UiArt* art) : art_(art) {
    if (art_ != nullptr)
        was_ = std::exchange(art_->drawLater_, true);
}

UiArt::DrawLater::~DrawLater() {
    if (art_ != nullptr)
        art_->drawLater_ = was_;
}

bool UiArt::ArtPending() const {
    return textures_ != nullptr && textures_->pending() > 0;
}

void UiArt::FinishArt() {
    if (textures_ != nullptr)
        textures_->FinishAll();
}

void UiArt::PictureLater(ui::Image& image, std::string_view name, float widthUnits, bool hiddenUntilReady) {
    if (textures_ == nullptr)
        return;
    // Hidden before the request, so that even a callback run at once would leave the image shown.
    if (hiddenUntilReady)
        image.SetEnabled(false);
    const int width = static_cast<int>(std::lround(widthUnits * kDensity));
    textures_->LoadSvgLater(
        ArtPath(name), width, 0,
        [target = image.SelfRef<ui::Image>(), widthUnits, hiddenUntilReady](backend::Texture texture) {
            // The image may be destroyed while its picture is drawn, hence the reference checked
            // here instead of a captured pointer. When the picture fails, the image stays as it
            // was, hidden if it was hidden.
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
