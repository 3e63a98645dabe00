#include "platform/backend/internal/sdl_core.h"

namespace el::backend {

bool Texture::valid() const {
    return data_ && data_->alive();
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

Texture MakeTexture(const std::shared_ptr<RendererToken>& token, SDL_Surface* surface) {
    if (!token || !surface)
        return {};
    SDL_Texture* t = SDL_CreateTextureFromSurface(token->renderer, surface);
    if (!t)
        return {};
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return Texture(std::make_shared<TextureData>(t, surface->w, surface->h, token));
}

SurfacePtr ToArgb(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
}

std::string SdlError() {
    const char* e = SDL_GetError();
    return e && *e ? e : "unknown error";
}

}  // namespace internal
}  // namespace el::backend
