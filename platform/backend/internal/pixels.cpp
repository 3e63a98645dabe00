/*
 * Scales and blends 32-bit ARGB pixels on the CPU. Resample first works out, for each destination
 * column and row, which source samples count and by how much, then runs a horizontal pass into
 * float rows and a vertical pass over those. BlendOver mixes partly transparent pixels one at a
 * time. Both go through Load and Store, which convert between straight alpha and premultiplied
 * floats. Pixels are read as Uint32 with no format check, so callers must pass ARGB8888 surfaces.
 */
#include "platform/backend/internal/pixels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace el::backend::internal {
namespace {

// Alpha runs from 0 to 1, while the colours stay on the 0 to 255 scale, already multiplied by
// alpha: 0x80FF0000 loads as a = 0.502, r = 128.
struct Premul {
    float a = 0, r = 0, g = 0, b = 0;
};

// The pitch is in bytes and may include padding, so a row is pitch / 4 pixels long, not s->w.
// Nothing is checked here: x and y must lie inside the surface.
Uint32 Pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[static_cast<std::size_t>(y) * (s->pitch / 4) + x];
}

Premul Load(Uint32 p) {
    float a = static_cast<float>(p >> 24) / 255.0f;
    return {a, ((p >> 16) & 0xFF) * a, ((p >> 8) & 0xFF) * a, (p & 0xFF) * a};
}

Uint32 Store(const Premul& p) {
    float a = std::clamp(p.a, 0.0f, 1.0f);
    // Leaves early for full transparency, which also keeps ch from dividing by zero.
    if (a <= 0.0f)
        return 0;
    auto ch = [&](float v) { return static_cast<Uint32>(std::clamp(std::lround(v / a), 0L, 255L)); };
    return (static_cast<Uint32>(std::lround(a * 255)) << 24) | (ch(p.r) << 16) | (ch(p.g) << 8) | ch(p.b);
}

// One axis of area averaging: weights of source samples for each destination sample.
struct Tap {
    int index;
    float weight;
};

// Each destination sample covers a span of the source, and each source sample weighs in by its
// share of that span. From 3 to 2 the scale is 1.5: sample 0 spans 0 to 1.5 and takes source 0 at
// 0.667 and source 1 at 0.333. The weights add up to 1, so brightness is kept.
std::vector<std::vector<Tap>> AreaTaps(int src, int dst) {
    std::vector<std::vector<Tap>> taps(dst);
    float scale = static_cast<float>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        float begin = i * scale, end = (i + 1) * scale;
        for (int s = static_cast<int>(begin); s < src && s < end; ++s) {
            float w = std::min<float>(end, s + 1) - std::max<float>(begin, s);
            if (w > 0)
                taps[i].push_back({s, w / scale});
        }
    }
    return taps;
}

std::vector<std::vector<Tap>> LinearTaps(int src, int dst) {
    std::vector<std::vector<Tap>> taps(dst);
    float scale = static_cast<float>(src) / dst;
    for (int i = 0; i < dst; ++i) {
        // Sample centres are lined up, not left edges. From 2 to 4, sample 1 has its centre at
        // 0.25 and mixes source 0 at 0.75 with source 1 at 0.25. Sample 0 lands at -0.25, where
        // both taps are clamped to source 0, so the edge pixel repeats.
        float center = (i + 0.5f) * scale - 0.5f;
        int s0 = static_cast<int>(std::floor(center));
        float f = center - s0;
        int a = std::clamp(s0, 0, src - 1), b = std::clamp(s0 + 1, 0, src - 1);
        taps[i].push_back({a, 1 - f});
        taps[i].push_back({b, f});
    }
    return taps;
}

}  // namespace

SurfacePtr Resample(SDL_Surface* src, int width, int height) {
    if (!src || width <= 0 || height <= 0)
        return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out)
        return nullptr;
    // Each axis chooses its own filter, so a picture can shrink in width and grow in height. An
    // unchanged size goes to LinearTaps, where f is 0 and each sample maps to itself.
    auto tx = width < src->w ? AreaTaps(src->w, width) : LinearTaps(src->w, width);
    auto ty = height < src->h ? AreaTaps(src->h, height) : LinearTaps(src->h, height);
    SDL_LockSurface(src);
    // Horizontal pass into premultiplied rows, then vertical.
    std::vector<Premul> rows(static_cast<std::size_t>(src->h) * width);
    for (int y = 0; y < src->h; ++y) {
        for (int x = 0; x < width; ++x) {
            Premul acc;
            for (const Tap& t : tx[x]) {
                Premul p = Load(Pixel(src, t.index, y));
                acc.a += p.a * t.weight;
                acc.r += p.r * t.weight;
                acc.g += p.g * t.weight;
                acc.b += p.b * t.weight;
            }
            rows[static_cast<std::size_t>(y) * width + x] = acc;
        }
    }
    SDL_UnlockSurface(src);
    auto* dst = static_cast<Uint32*>(out->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Premul acc;
            for (const Tap& t : ty[y]) {
                const Premul& p = rows[static_cast<std::size_t>(t.index) * width + x];
                acc.a += p.a * t.weight;
                acc.r += p.r * t.weight;
                acc.g += p.g * t.weight;
                acc.b += p.b * t.weight;
            }
            dst[static_cast<std::size_t>(y) * (out->pitch / 4) + x] = Store(acc);
        }
    }
    return out;
}

void BlendOver(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    if (!dst || !src)
        return;
    // The drawn area is cut to dst, so x and y may be negative: at x = -3 the loop starts at
    // column 0 and reads source column 3.
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    if (x0 >= x1 || y0 >= y1)
        return;
    SDL_LockSurface(src);
    auto* d = static_cast<Uint32*>(dst->pixels);
    const int dp = dst->pitch / 4;
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            Uint32 s = Pixel(src, px - x, py - y);
            Uint32 sa = s >> 24;
            if (sa == 0)
                continue;
            Uint32& out = d[static_cast<std::size_t>(py) * dp + px];
            Uint32 da = out >> 24;
            // Both cases give what the formula below would, without the trip through floats.
            if (sa == 255 || da == 0) {
                out = s;
                continue;
            }
            // What is under src shows through by 1 - ps.a. Source alpha 0.5 over an opaque pixel
            // gives 0.5 + 1 * 0.5 = 1, so opaque stays opaque.
            Premul ps = Load(s), pd = Load(out);
            float k = 1 - ps.a;
            out = Store({ps.a + pd.a * k, ps.r + pd.r * k, ps.g + pd.g * k, ps.b + pd.b * k});
        }
    }
    SDL_UnlockSurface(src);
}

}  // namespace el::backend::internal
