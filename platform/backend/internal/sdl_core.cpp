/*
 * Turns SDL surfaces into textures that are tied to the renderer's lifetime, and keeps what was
 * learned about their pixels. ReadFacts inspects a surface, then MakeTexture uploads it into a new
 * TextureData, or FillTexture into one already handed out as pending. Region later answers
 * questions about parts of the picture from the kept pixel copy and remembers each answer. The
 * weak owner token decides whether a texture may still be used or destroyed.
 */
#include "platform/backend/internal/sdl_core.h"

namespace el::backend {

bool Texture::valid() const {
    // A pending handle counts as valid though it has no SDL texture yet, so a true result doesn't
    // mean that Sdl() returns one.
    return data_ && (data_->alive() || (data_->pending && !data_->owner.expired()));
}
int Texture::width() const {
    return data_ ? data_->width : 0;
}
int Texture::height() const {
    return data_ ? data_->height : 0;
}

namespace internal {

TextureData::~TextureData() {
    if (alive())
        SDL_DestroyTexture(texture);
}

RegionInfo TextureData::Region(const SDL_Rect& r) {
    // Empty rectangles and ones reaching outside the picture get the default answer, which is not
    // cached.
    if (pixels.empty() || r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width ||
        r.y + r.h > height)
        return {};
    // Four 16-bit fields in one key: x 1, y 2, w 3, h 4 gives 0x0001000200030004.
    std::uint64_t key = (static_cast<std::uint64_t>(r.x) << 48) | (static_cast<std::uint64_t>(r.y) << 32) |
                        (static_cast<std::uint64_t>(r.w) << 16) | static_cast<std::uint64_t>(r.h);
    if (auto it = regions.find(key); it != regions.end())
        return it->second;
    // Both flags start true with the first pixel as the reference, and the scan can only clear
    // them. It stops after the row in which the second one falls.
    RegionInfo info{true, true, pixels[static_cast<std::size_t>(r.y) * width + r.x]};
    for (int y = r.y; y < r.y + r.h && (info.opaque || info.uniform); ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            Uint32 p = pixels[static_cast<std::size_t>(y) * width + x];
            info.opaque = info.opaque && (p >> 24) == 0xFF;
            info.uniform = info.uniform && p == info.argb;
        }
    }
    regions.emplace(key, info);
    return info;
}

namespace {

SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t)
        return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

}  // namespace

PictureFacts ReadFacts(SDL_Surface* surface, bool keepPixels) {
    PictureFacts facts;
    if (!surface)
        return facts;
    // Formats without alpha are opaque by definition and return with no pixel copy, even when
    // keepPixels is set. Indexed ones go on, since their palette may hold transparent colours.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format) &&
        !SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        facts.opaque = true;
        return facts;
    }
    // Opaque pictures (backgrounds) are copied without blending, which the software renderer does
    // several times faster. Small art keeps an ARGB copy; large art (a full-screen picture) is
    // read where it is when its layout has alpha in the top byte, not converted whole once more.
    const Uint32 format = surface->format->format;
    // The limit is on area, not on sides: 1024 x 256 is just kept, 1024 x 257 is not.
    const bool keep = keepPixels && surface->w * surface->h <= 512 * 512;
    const bool inPlace = !keep && !SDL_MUSTLOCK(surface) &&
                         (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888);
    SurfacePtr converted = inPlace ? nullptr : ToArgb(surface);
    SDL_Surface* read = inPlace ? surface : converted.get();
    if (read == nullptr)
        return facts;
    if (keep)
        facts.pixels.reserve(static_cast<std::size_t>(read->w) * read->h);
    bool opaque = true;
    // Without a copy to fill, one transparent pixel settles the answer and later rows are skipped.
    // With one, every row must be read, as Region indexes pixels by the full width and height.
    for (int y = 0; y < read->h && (opaque || keep); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(read->pixels) + y * read->pitch);
        for (int x = 0; x < read->w; ++x) {
            opaque = opaque && (row[x] >> 24) == 0xFF;
            if (keep)
                facts.pixels.push_back(row[x]);
        }
    }
    facts.opaque = opaque;
    return facts;
}

Texture MakeTexture(const std::shared_ptr<RendererToken>& token, SDL_Surface* surface, bool keepPixels) {
    if (!token || !surface)
        return {};
    return MakeTexture(token, surface, ReadFacts(surface, keepPixels));
}

// A null argument or a failed upload gives an empty handle. The surface stays the caller's.
Texture MakeTexture(const std::shared_ptr<RendererToken>& token, SDL_Surface* surface, PictureFacts facts) {
    if (!token || !surface)
        return {};
    SDL_Texture* t = Upload(token->renderer, surface);
    if (!t)
        return {};
    auto data = std::make_shared<TextureData>(t, surface->w, surface->h, token);
    data->opaque = facts.opaque;
    data->pixels = std::move(facts.pixels);
    return Texture(std::move(data));
}

bool FillTexture(TextureData& data, SDL_Surface* surface, PictureFacts facts) {
    // Cleared before any check, so a missing surface, a lost renderer or a failed upload turns
    // valid() false instead of leaving the handle pending forever. Data that already has a texture
    // keeps it, and the call returns false.
    data.pending = false;
    auto token = data.owner.lock();
    if (!token || !surface || data.texture)
        return false;
    SDL_Texture* t = Upload(token->renderer, surface);
    if (!t)
        return false;
    data.texture = t;
    data.width = surface->w;
    data.height = surface->h;
    data.opaque = facts.opaque;
    data.pixels = std::move(facts.pixels);
    data.regions.clear();
    return true;
}

// Makes a new surface even when the layout already matches, so the result is owned separately from
// the input.
SurfacePtr ToArgb(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
}

std::string SdlError() {
    const char* e = SDL_GetError();
    // SDL returns an empty string when no error is set.
    return e && *e ? e : "unknown error";
}

}  // namespace internal
}  // namespace el::backend
