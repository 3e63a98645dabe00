#pragma once
// CPU work on ARGB8888 surfaces: scaling emoji strikes with proper filtering and composing text
// runs without darkened edges.
#include "platform/backend/internal/sdl_core.h"

namespace el::backend::internal {

// A new ARGB8888 surface of the given size: area averaging when shrinking, bilinear when growing,
// both in premultiplied alpha so transparent edges don't bleed dark.
SurfacePtr Resample(SDL_Surface* argb, int width, int height);

// Porter-Duff "over" of src onto dst at (x, y); both ARGB8888, straight alpha.
void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y);

}  // namespace el::backend::internal
