#include "platform/backend/texture_cache.h"

#include <SDL2/SDL_image.h>

#include <cctype>

#include "platform/backend/internal/state.h"
#include "platform/core/log.h"

namespace el::backend {
namespace {

bool IsSvg(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

}  // namespace

TextureCache::TextureCache(std::shared_ptr<internal::WindowState> window, std::filesystem::path packageRoot)
    : window_(std::move(window)), root_(std::move(packageRoot)) {}

TextureCache::~TextureCache() = default;

std::filesystem::path TextureCache::Resolve(std::string_view path) const {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : root_ / p;
}

Texture TextureCache::Load(std::string_view path) {
    return LoadFile(path, 0, 0);
}

Texture TextureCache::LoadSvg(std::string_view path, int width, int height) {
    return LoadFile(path, std::max(0, width), std::max(0, height));
}

Texture TextureCache::LoadFile(std::string_view path, int width, int height) {
    auto key = std::make_tuple(std::string(path), width, height);
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second;
    ++fileLoads_;
    std::string file = Resolve(path).string();
    internal::SurfacePtr surface;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        if (IsSvg(path) && (width > 0 || height > 0))
            surface.reset(IMG_LoadSizedSVG_RW(rw, width, height));
        else
            surface.reset(IMG_Load_RW(rw, 0));
        SDL_RWclose(rw);
    }
    Texture texture;
    if (surface)
        texture = internal::MakeTexture(window_->token, surface.get(), true);
    if (!texture)
        Log::Error("Picture could not be loaded: " + file + ": " + internal::SdlError());
    entries_.emplace(std::move(key), texture);
    return texture;
}

Texture TextureCache::LoadFromMemory(std::span<const std::byte> bytes, std::string_view label) {
    internal::SurfacePtr surface;
    if (!bytes.empty()) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            surface.reset(IMG_Load_RW(rw, 1));
        }
    }
    Texture texture = surface ? internal::MakeTexture(window_->token, surface.get(), true) : Texture{};
    if (!texture)
        Log::Error("Picture data could not be decoded: " + std::string(label) + ": " +
                   (bytes.empty() ? std::string("no bytes") : internal::SdlError()));
    return texture;
}

Texture TextureCache::FromPixels(const PixelImage& image) {
    if (image.empty())
        return {};
    internal::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.data()),
                                                                    image.width(), image.height(), 32,
                                                                    image.pitch(), SDL_PIXELFORMAT_RGBA32));
    return internal::MakeTexture(window_->token, surface.get(), true);
}

void TextureCache::Clear() {
    entries_.clear();
}

}  // namespace el::backend
