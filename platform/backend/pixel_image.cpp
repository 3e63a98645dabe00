/*
 * Holds RGBA pictures in one byte vector and moves them to and from image files through SDL_image.
 * Rows follow each other without padding, whereas SDL surfaces may pad theirs, so loaded pictures
 * are converted to RGBA32 and copied row by row. DecodePng checks the header fields before it
 * hands the bytes to the decoder, while Load passes a file straight on. SavePng and Load report
 * failures to the log, DecodePng through its error string.
 */
#include "platform/backend/pixel_image.h"

#include <SDL2/SDL_image.h>

#include <cstring>

#include "platform/backend/internal/sdl_core.h"
#include "platform/core/log.h"

namespace el::backend {

// Negative sizes become 0, which leaves an empty picture. The byte count relies on width_ and
// height_ being declared, and so initialised, before bytes_.
PixelImage::PixelImage(int width, int height, Rgba8 fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytes_(static_cast<std::size_t>(width_) * height_ * 4) {
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = fill.r;
        bytes_[i + 1] = fill.g;
        bytes_[i + 2] = fill.b;
        bytes_[i + 3] = fill.a;
    }
}

Rgba8 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    // Four bytes per pixel: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The
    // bounds check above must come first, as an index past the end of the vector is undefined.
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelImage::Set(int x, int y, Rgba8 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool PixelImage::SavePng(const std::filesystem::path& path) const {
    if (empty()) {
        Log::Error("Picture to save is empty: " + path.string());
        return false;
    }
    // The surface borrows bytes_ and does not free them. The const_cast is there because SDL takes
    // a plain void pointer; saving only reads the pixels.
    internal::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bytes_.data()), width_, height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32));
    if (!surface || IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        Log::Error("Picture could not be saved: " + path.string() + ": " + internal::SdlError());
        return false;
    }
    return true;
}

namespace {

// Null input and a failed conversion both give nothing, so the caller needs a single check. The
// input surface is not freed here.
std::optional<PixelImage> FromSurface(SDL_Surface* loaded) {
    internal::SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr);
    if (!rgba)
        return std::nullopt;
    PixelImage image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            image.data() + static_cast<std::size_t>(y) * image.pitch(),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(image.pitch()));
    return image;
}

// PNG stores its numbers high byte first: 00 00 01 00 reads as 256. The caller must make sure that
// four bytes exist from `at` on.
std::uint32_t BigEndian32(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = (v << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
    return v;
}

}  // namespace

std::optional<PixelImage> PixelImage::DecodePng(std::span<const std::byte> bytes, int maxSide,
                                                std::string* error) {
    // Sets the reason only when the caller asked for one, and returns the empty result so that
    // each check can end in one return.
    auto fail = [error](std::string why) -> std::optional<PixelImage> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, type, width, height.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return fail("not a PNG");
    // The 8-byte signature, 4-byte chunk length and 4-byte type put the width at 16 and the height
    // at 20. The minimum of 24 bytes checked above covers both reads.
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0)
        return fail("no pixels");
    // Either side alone is enough to refuse: with maxSide 4096, a 5000 x 10 picture fails.
    if (width > static_cast<std::uint32_t>(maxSide) || height > static_cast<std::uint32_t>(maxSide))
        return fail("too large: " + std::to_string(width) + " x " + std::to_string(height));
    // Reads the caller's bytes in place, so they must stay alive until decoding ends. The 1 passed
    // below makes the loader close rw, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    internal::SurfacePtr loaded(rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr);
    std::optional<PixelImage> image = FromSurface(loaded.get());
    if (!image)
        return fail("damaged: " + internal::SdlError());
    return image;
}

std::optional<PixelImage> PixelImage::Load(const std::filesystem::path& path) {
    internal::SurfacePtr loaded(IMG_Load(path.string().c_str()));
    internal::SurfacePtr rgba(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)
                                     : nullptr);
    // Covers both a file that would not load and a conversion that failed; SdlError() tells which.
    if (!rgba) {
        Log::Error("Picture could not be read: " + path.string() + ": " + internal::SdlError());
        return std::nullopt;
    }
    PixelImage image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(
            image.data() + static_cast<std::size_t>(y) * image.pitch(),
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
            static_cast<std::size_t>(image.pitch()));
    return image;
}

}  // namespace el::backend
