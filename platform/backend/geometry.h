#pragma once
// Plain value types of the drawing API: points, rectangles, insets and colours, in screen pixels
// with y pointing down.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace el::backend {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct RectI {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const RectI&, const RectI&) = default;
};

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    float Right() const { return x + w; }
    float Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    RectF Intersect(const RectF& o) const {
        float left = std::max(x, o.x), top = std::max(y, o.y);
        float right = std::min(Right(), o.Right()), bottom = std::min(Bottom(), o.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
    bool Overlaps(const RectF& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    // Edges snapped to whole pixels, so neighbouring rectangles never leave a seam or overlap.
    RectI Snapped() const {
        int left = static_cast<int>(std::lround(x)), top = static_cast<int>(std::lround(y));
        int right = static_cast<int>(std::lround(x + w)), bottom = static_cast<int>(std::lround(y + h));
        return {left, top, right - left, bottom - top};
    }
    friend bool operator==(const RectF&, const RectF&) = default;
};

struct Insets {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

// Colours are floats from 0 to 1 so tweens can blend them; drawing converts to 8 bits.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // 0xRRGGBB or, with alpha, 0xRRGGBBAA when hasAlpha.
    static constexpr Color Hex(std::uint32_t value, bool hasAlpha = false) {
        if (!hasAlpha)
            value = (value << 8) | 0xFF;
        return FromRgba8(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Rgba8 ToRgba8() const {
        auto c = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
        };
        return {c(r), c(g), c(b), c(a)};
    }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The colour's luminance in all three channels (the weights of video luma), alpha kept.
    Color Grey() const {
        float l = 0.299f * r + 0.587f * g + 0.114f * b;
        return {l, l, l, a};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace el::backend
