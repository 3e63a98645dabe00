#pragma once
// Shared SDL state of one backend. Only platform/backend's own sources include this.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/texture.h"

namespace el::backend::internal {

// Alive while the SDL renderer is; textures hold a weak reference so a texture outliving the
// renderer is not destroyed twice.
struct RendererToken {
    SDL_Renderer* renderer = nullptr;
};

// What a rectangle of a picture holds, for the software renderer's fast paths.
struct RegionInfo {
    bool opaque = false;   // every pixel fully opaque: copy without blending
    bool uniform = false;  // every pixel the same: a plain fill draws it
    Uint32 argb = 0;
};

struct TextureData {
    SDL_Texture* texture = nullptr;
    // Handed out before its picture is drawn (on a worker): valid, of its final size, drawing
    // nothing until the picture is in; a picture that fails leaves it invalid.
    bool pending = false;
    int width = 0;
    int height = 0;
    std::weak_ptr<RendererToken> owner;
    bool opaque = false;
    std::vector<Uint32> pixels;  // ARGB copy of small art, empty otherwise
    std::unordered_map<std::uint64_t, RegionInfo> regions;

    // Analysed once per rectangle; unknown (no pixel copy) reads as neither opaque nor uniform.
    RegionInfo Region(const SDL_Rect& r);

    TextureData(SDL_Texture* t, int w, int h, std::weak_ptr<RendererToken> o)
        : texture(t), width(w), height(h), owner(std::move(o)) {}
    ~TextureData();
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
    bool alive() const { return texture && !owner.expired(); }
};

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The SDL texture of a handle, or null when the handle is empty or the renderer is gone.
inline SDL_Texture* Sdl(const Texture& t) {
    const auto& d = t.data();
    return d && d->alive() ? d->texture : nullptr;
}

// What the software renderer's fast paths want to know of a picture: whether it is opaque, and for
// small pictures (with keepPixels) a CPU copy so sliced drawing can find flat regions. Reads the
// surface only, so it may run on any thread.
struct PictureFacts {
    bool opaque = false;
    std::vector<Uint32> pixels;
};
PictureFacts ReadFacts(SDL_Surface* surface, bool keepPixels);

// Uploads a surface as a blended, linearly filtered texture.
Texture MakeTexture(const std::shared_ptr<RendererToken>& token, SDL_Surface* surface,
                    bool keepPixels = false);
// The same with the facts read before (on the thread that drew the picture).
Texture MakeTexture(const std::shared_ptr<RendererToken>& token, SDL_Surface* surface, PictureFacts facts);
// Gives a pending texture its picture; false (and still invalid) when the upload fails.
bool FillTexture(TextureData& data, SDL_Surface* surface, PictureFacts facts);

// A surface in the one pixel layout the backend composes in (ARGB8888), converting when needed.
SurfacePtr ToArgb(SDL_Surface* surface);

std::string SdlError();

}  // namespace el::backend::internal
