#pragma once
// A picture in memory, 8-bit RGBA rows top to bottom: read-back frames, screenshots, pixel probes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/geometry.h"

namespace el::backend {

class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, Rgba8 fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    // Out-of-bounds reads give a transparent black pixel.
    Rgba8 At(int x, int y) const;
    void Set(int x, int y, Rgba8 c);
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    int pitch() const { return width_ * 4; }

    // Writes a PNG; false (with an error log line) when it cannot.
    bool SavePng(const std::filesystem::path& path) const;
    // PNG or any format the picture loader knows; nothing (with an error log line) on failure.
    static std::optional<PixelImage> Load(const std::filesystem::path& path);
    // PNG bytes from outside (a download): refused, with the reason in `error`, when they are no PNG or
    // the picture is wider or taller than `maxSide` (read from the header, before anything is decoded).
    // Callable from any thread.
    static std::optional<PixelImage> DecodePng(std::span<const std::byte> bytes, int maxSide,
                                               std::string* error);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace el::backend
