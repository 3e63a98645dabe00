// Sections, each marked "// == Name ==":
//   Conversions; Construction; Draw helpers: clips, visibility, blending, meshes; Frame reuse; Frames and
//   fills; Textures and stretched copies; Nine-slice and meshes; Clips; Render targets; Masks and pixel
//   reads; Present and stats.
#include "platform/backend/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/backend/internal/state.h"
#include "platform/backend/triangle_clip.h"
#include "platform/core/log.h"

namespace el::backend {
namespace {

// == Conversions ==
SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Add:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Modulate:
            return SDL_BLENDMODE_MOD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Blend:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Color ToSdl(Color c) {
    Rgba8 v = c.ToRgba8();
    return {v.r, v.g, v.b, v.a};
}

SDL_Rect ToSdl(const RectI& r) {
    return {r.x, r.y, r.w, r.h};
}

SDL_Rect SourceRect(const Texture& texture, const RectF& src) {
    if (src.Empty())
        return {0, 0, texture.width(), texture.height()};
    RectI s = src.Snapped();
    return {s.x, s.y, s.w, s.h};
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    if (!SDL_IntersectRect(&a, &b, &out))
        out = {a.x, a.y, 0, 0};
    return out;
}

// Bounding box of a rectangle turned about its pivot.
RectF RotatedBounds(const RectF& r, float degrees, Vec2 pivot) {
    if (degrees == 0)
        return r;
    float rad = degrees * static_cast<float>(M_PI) / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    float px = r.x + pivot.x * r.w, py = r.y + pivot.y * r.h;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto [x, y] : std::array<std::pair<float, float>, 4>{
             {{r.x, r.y}, {r.Right(), r.y}, {r.x, r.Bottom()}, {r.Right(), r.Bottom()}}}) {
        float dx = x - px, dy = y - py;
        float rx = px + dx * c - dy * s, ry = py + dx * s + dy * c;
        minX = std::min(minX, rx);
        maxX = std::max(maxX, rx);
        minY = std::min(minY, ry);
        maxY = std::max(maxY, ry);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

struct Rotation {
    float c = 1, s = 0, px = 0, py = 0;
    Rotation(const RectF& dst, float degrees, Vec2 pivot) {
        float rad = degrees * static_cast<float>(M_PI) / 180.0f;
        c = std::cos(rad);
        s = std::sin(rad);
        px = dst.x + pivot.x * dst.w;
        py = dst.y + pivot.y * dst.h;
    }
    Vec2 operator()(float x, float y) const {
        float dx = x - px, dy = y - py;
        return {px + dx * c - dy * s, py + dx * s + dy * c};
    }
};

}  // namespace

// == Construction ==
Renderer::Renderer(std::shared_ptr<internal::RendererState> state) : state_(std::move(state)) {
    state_->levels.assign(1, internal::TargetLevel{});
    state_->reuse.enabled = !state_->window->hardware;
    internal::SurfacePtr pixel(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (pixel) {
        SDL_FillRect(pixel.get(), nullptr, 0xFFFFFFFFu);
        state_->white = internal::MakeTexture(state_->window->token, pixel.get());
    }
    // Masks compose on the GPU where custom blend modes exist; the software renderer has none.
    if (SDL_Texture* w = internal::Sdl(state_->white); w && state_->window->hardware) {
        SDL_BlendMode keep = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE,
                                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                                        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        SDL_BlendMode cut = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
            SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        if (SDL_SetTextureBlendMode(w, keep) == 0 && SDL_SetTextureBlendMode(w, cut) == 0) {
            state_->keepInsideBlend = keep;
            state_->cutOutBlend = cut;
        }
        SDL_SetTextureBlendMode(w, SDL_BLENDMODE_BLEND);
    }
}

Renderer::~Renderer() = default;

namespace {

// == Draw helpers: clips, visibility, blending, meshes ==
SDL_Renderer* R(const internal::RendererState& s) {
    return s.window->renderer();
}

internal::TargetLevel& Top(internal::RendererState& s) {
    return s.levels.back();
}

bool TopBroken(const internal::RendererState& s) {
    return s.levels.size() > 1 && !s.levels.back().target.valid();
}

SDL_Rect OutputRect(const internal::RendererState& s) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s.window->renderer(), &w, &h);
    return {0, 0, w, h};
}

// The area draws can reach now: the clip in force, or the whole output.
SDL_Rect VisibleArea(internal::RendererState& s) {
    auto& level = Top(s);
    return level.clips.empty() ? OutputRect(s) : level.clips.back();
}

// False (and counted) when a draw with these bounds can't show anything.
bool Visible(internal::RendererState& s, const RectF& bounds) {
    if (TopBroken(s))
        return false;
    SDL_Rect area = VisibleArea(s);
    RectF a{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
            static_cast<float>(area.h)};
    if (area.w <= 0 || area.h <= 0 || !a.Overlaps(bounds)) {
        ++s.stats.culled;
        return false;
    }
    return true;
}

void ApplyClip(internal::RendererState& s) {
    auto& level = Top(s);
    if (level.clips.empty())
        SDL_RenderSetClipRect(R(s), nullptr);
    else
        SDL_RenderSetClipRect(R(s), &level.clips.back());
}

// Blending an opaque picture changes nothing but costs time in software.
SDL_BlendMode EffectiveBlend(bool opaque, const DrawOptions& o) {
    if (opaque && o.blend == BlendMode::Blend && o.tint.ToRgba8().a == 255)
        return SDL_BLENDMODE_NONE;
    return ToSdl(o.blend);
}

void PrepareTexture(SDL_Texture* t, const DrawOptions& o, bool opaque = false) {
    Rgba8 c = o.tint.ToRgba8();
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, EffectiveBlend(opaque, o));
}

// Every mesh is cut to the visible area first: the software renderer reads and writes past its
// target for textured triangles that reach beyond it.
void Geometry(internal::RendererState& s, SDL_Texture* t, std::span<const Vertex> vertices,
              std::span<const int> indices, SDL_BlendMode blend) {
    SDL_Rect a = VisibleArea(s);
    RectF area{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.w),
               static_cast<float>(a.h)};
    int dropped = 0;
    TriangleMesh mesh = ClipTriangles(vertices, indices, area, &dropped);
    if (dropped > 0)
        Log::Error("Triangles with bad corners were not drawn: " + std::to_string(dropped));
    if (mesh.indices.empty()) {
        ++s.stats.culled;
        return;
    }
    std::vector<SDL_Vertex> v(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        v[i].position = {mesh.vertices[i].position.x, mesh.vertices[i].position.y};
        v[i].color = ToSdl(mesh.vertices[i].color);
        v[i].tex_coord = {mesh.vertices[i].uv.x, mesh.vertices[i].uv.y};
    }
    SDL_SetRenderDrawBlendMode(R(s), blend);
    if (t)
        SDL_SetTextureBlendMode(t, blend);
    SDL_RenderGeometry(R(s), t, v.data(), static_cast<int>(v.size()), mesh.indices.data(),
                       static_cast<int>(mesh.indices.size()));
    ++s.stats.drawCalls;
}

// == Frame reuse ==
// A draw's key: everything that decides its pixels, byte for byte, and the pictures it reads.
class Key {
public:
    explicit Key(char kind) { bytes_.push_back(kind); }
    template <class T>
    Key& Put(const T& value) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    Key& Put(const RectF& r) { return Put(r.x).Put(r.y).Put(r.w).Put(r.h); }
    Key& Put(const Color& c) { return Put(c.r).Put(c.g).Put(c.b).Put(c.a); }
    Key& Put(const Vec2& v) { return Put(v.x).Put(v.y); }
    Key& Put(const DrawOptions& o) {
        return Put(o.tint).Put(o.rotation).Put(o.pivot).Put(o.blend).Put(o.flipX).Put(o.flipY);
    }
    Key& Put(const Texture& t) {
        held_.push_back(t);
        return Put(reinterpret_cast<std::uintptr_t>(t.data().get()));
    }
    std::string bytes_;
    std::vector<Texture> held_;
};

// A render target is drawn anew each frame: a draw of one can't be kept.
bool IsTarget(const Texture& texture) {
    int access = 0;
    SDL_Texture* t = internal::Sdl(texture);
    return t && SDL_QueryTexture(t, nullptr, &access, nullptr, nullptr) == 0 &&
           access == SDL_TEXTUREACCESS_TARGET;
}

// Below this much drawing a kept picture saves less than it costs to keep.
constexpr double kMinReusedScreens = 2.0;

double ScreenArea(internal::RendererState& s) {
    SDL_Rect out = OutputRect(s);
    return static_cast<double>(out.w) * out.h;
}

void Direct(internal::RendererState& s, const std::function<void()>& draw) {
    const bool was = s.reuse.busy;
    s.reuse.busy = true;
    draw();
    s.reuse.busy = was;
}

constexpr std::size_t kMaxKept = 3;

// The screen after the frame's first `count` draws, read into a kept picture (the one used
// longest ago makes room).
void Keep(internal::RendererState& s, std::size_t count) {
    auto& r = s.reuse;
    SDL_Rect out = OutputRect(s);
    Uint32 format = SDL_GetWindowPixelFormat(s.window->window);
    if (SDL_BYTESPERPIXEL(format) != 4)
        return;
    SDL_Texture* t = SDL_CreateTexture(R(s), format, SDL_TEXTUREACCESS_STATIC, out.w, out.h);
    if (!t)
        return;
    internal::RendererState::FrameReuse::Kept kept;
    kept.picture = Texture(std::make_shared<internal::TextureData>(t, out.w, out.h, s.window->token));
    std::vector<Uint32> px(static_cast<std::size_t>(out.w) * out.h);
    if (SDL_RenderReadPixels(R(s), &out, format, px.data(), out.w * 4) != 0 ||
        SDL_UpdateTexture(t, nullptr, px.data(), out.w * 4) != 0)
        return;
    kept.width = out.w;
    kept.height = out.h;
    kept.keys.assign(r.keys.begin(), r.keys.begin() + static_cast<std::ptrdiff_t>(count));
    kept.held = r.held;
    kept.stats = s.stats;
    kept.clips = Top(s).clips;
    kept.used = r.frame;
    if (r.kept.size() >= kMaxKept)
        r.kept.erase(std::min_element(r.kept.begin(), r.kept.end(),
                                      [](const auto& a, const auto& b) { return a.used < b.used; }));
    r.kept.push_back(std::move(kept));
}

// Brings the screen up to the draws seen so far: the longest kept picture all of whose draws came,
// then the waiting draws after it.
void Settle(internal::RendererState& s) {
    auto& r = s.reuse;
    if (!r.matching)
        return;
    r.matching = false;
    std::vector<std::function<void()>> waiting = std::move(r.waiting);
    r.waiting.clear();
    internal::RendererState::FrameReuse::Kept* best = nullptr;
    for (auto& k : r.kept)
        if (k.alive && k.keys.size() <= waiting.size() && (!best || k.keys.size() > best->keys.size()))
            best = &k;
    std::size_t from = 0;
    if (best) {
        SDL_Texture* t = internal::Sdl(best->picture);
        SDL_RenderSetClipRect(R(s), nullptr);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(R(s), t, nullptr, nullptr);
        const int reused = s.stats.reused;
        s.stats = best->stats;
        s.stats.reused = reused + static_cast<int>(best->keys.size());
        Top(s).clips = best->clips;
        ApplyClip(s);
        best->used = r.frame;
        from = best->keys.size();
    }
    for (std::size_t i = from; i < waiting.size(); ++i)
        Direct(s, waiting[i]);
}

// The frame differs from the last one from its draw `at` on. Where the two frames before differed
// at the same place, the start before it stays as it is: it is kept.
void Split(internal::RendererState& s, std::size_t at) {
    auto& r = s.reuse;
    if (r.split)
        return;
    r.split = true;
    r.splitAt = at;
    if (at != r.lastSplit || at < 2 || r.area < kMinReusedScreens * ScreenArea(s))
        return;
    for (const auto& k : r.kept)
        if (k.keys.size() == at && std::equal(k.keys.begin(), k.keys.end(), r.keys.begin()))
            return;
    Settle(s);
    Keep(s, at);
}

// Whether a kept start still matches with the frame's draw `at` and goes on past it.
bool Waits(internal::RendererState::FrameReuse& r, std::size_t at, const std::string& key) {
    bool longer = false;
    for (auto& k : r.kept) {
        if (!k.alive || k.keys.size() <= at)
            continue;
        if (k.keys[at] == key)
            longer = true;
        else
            k.alive = false;
    }
    return longer;
}

// Every draw on the screen comes through here. False: the call is the draw itself (or one made
// inside a draw), to be done at once. True: it was done, or waits for the kept picture.
template <class Describe>
bool Through(internal::RendererState& s, bool keepable, double area, Describe&& describe,
             const std::function<void()>& draw) {
    auto& r = s.reuse;
    if (r.busy)
        return false;
    if (!r.open || s.levels.size() > 1) {
        Direct(s, draw);
        return true;
    }
    const std::size_t at = r.keys.size();
    if (!keepable) {
        Split(s, at);
        Settle(s);
        r.open = false;
        Direct(s, draw);
        return true;
    }
    Key key = describe();
    if (!r.split && (at >= r.lastKeys.size() || r.lastKeys[at] != key.bytes_))
        Split(s, at);
    r.area += area;
    if (r.matching && Waits(r, at, key.bytes_)) {
        r.keys.push_back(std::move(key.bytes_));
        r.held.insert(r.held.end(), key.held_.begin(), key.held_.end());
        r.waiting.push_back(draw);
        return true;
    }
    Settle(s);
    r.keys.push_back(std::move(key.bytes_));
    r.held.insert(r.held.end(), key.held_.begin(), key.held_.end());
    Direct(s, draw);
    return true;
}

// The end of the screen's frame: it is compared with the next one from here.
void EndReuse(internal::RendererState& s) {
    auto& r = s.reuse;
    if (r.open) {
        Split(s, r.keys.size());
        Settle(s);
    }
    r.open = false;
    r.lastKeys = std::move(r.keys);
    r.lastHeld = std::move(r.held);
    r.keys.clear();
    r.held.clear();
    r.lastSplit = r.split ? r.splitAt : SIZE_MAX;
    r.split = false;
    r.area = 0;
}

}  // namespace

// == Frames and fills ==
Vec2 Renderer::outputSize() const {
    SDL_Rect r = OutputRect(*state_);
    return {static_cast<float>(r.w), static_cast<float>(r.h)};
}

void Renderer::BeginFrame(Color clear) {
    auto& reuse = state_->reuse;
    if (reuse.open)
        EndReuse(*state_);
    if (state_->levels.size() > 1)
        Log::Warning("Render targets were left pushed at the end of a frame: " +
                     std::to_string(state_->levels.size() - 1));
    state_->levels.assign(1, internal::TargetLevel{});
    SDL_SetRenderTarget(R(*state_), nullptr);
    SDL_RenderSetClipRect(R(*state_), nullptr);
    state_->stats = {};
    reuse.open = reuse.enabled;
    SDL_Rect out = OutputRect(*state_);
    ++reuse.frame;
    reuse.matching = false;
    for (auto& k : reuse.kept) {
        k.alive = reuse.open && k.width == out.w && k.height == out.h;
        reuse.matching = reuse.matching || k.alive;
    }
    Clear(clear);
}

void Renderer::Clear(Color color) {
    if (Through(
            *state_, true, ScreenArea(*state_),
            [&] {
                SDL_Rect out = OutputRect(*state_);
                Key k('C');
                k.Put(color).Put(out.w).Put(out.h);
                return k;
            },
            [=, this] { Clear(color); }))
        return;
    if (TopBroken(*state_))
        return;
    Rgba8 c = color.ToRgba8();
    SDL_SetRenderDrawColor(R(*state_), c.r, c.g, c.b, c.a);
    SDL_RenderClear(R(*state_));
    ++state_->stats.drawCalls;
}

void Renderer::FillRect(const RectF& rect, Color color, BlendMode blend) {
    if (Through(
            *state_, true, static_cast<double>(rect.w) * rect.h,
            [&] {
                Key k('F');
                k.Put(rect).Put(color).Put(blend);
                return k;
            },
            [=, this] { FillRect(rect, color, blend); }))
        return;
    if ((blend == BlendMode::Blend || blend == BlendMode::Add) && color.a <= 0)
        return;
    if (!Visible(*state_, rect))
        return;
    Rgba8 c = color.ToRgba8();
    SDL_Rect r = ToSdl(rect.Snapped());
    SDL_SetRenderDrawBlendMode(R(*state_), ToSdl(blend));
    SDL_SetRenderDrawColor(R(*state_), c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(R(*state_), &r);
    ++state_->stats.drawCalls;
}

void Renderer::FillRect(const RectF& rect, Color color, const DrawOptions& options) {
    if (Through(
            *state_, true, static_cast<double>(rect.w) * rect.h,
            [&] {
                Key k('f');
                k.Put(rect).Put(color).Put(options);
                return k;
            },
            [=, this] { FillRect(rect, color, options); }))
        return;
    Color c{color.r * options.tint.r, color.g * options.tint.g, color.b * options.tint.b,
            color.a * options.tint.a};
    if (options.rotation == 0) {
        FillRect(rect, c, options.blend);
        return;
    }
    if (!Visible(*state_, RotatedBounds(rect, options.rotation, options.pivot)))
        return;
    Rotation rot(rect, options.rotation, options.pivot);
    std::array<Vertex, 4> v{{{rot(rect.x, rect.y), c, {}},
                             {rot(rect.Right(), rect.y), c, {}},
                             {rot(rect.Right(), rect.Bottom()), c, {}},
                             {rot(rect.x, rect.Bottom()), c, {}}}};
    static constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
    Geometry(*state_, nullptr, v, kQuad, ToSdl(options.blend));
}

// == Textures and stretched copies ==
void Renderer::DrawTexture(const Texture& texture, const RectF& dst, const DrawOptions& options) {
    DrawTexture(texture, RectF{}, dst, options);
}

namespace {

RenderTarget NewTarget(internal::RendererState& state, int width, int height, Uint32 format) {
    if (width <= 0 || height <= 0) {
        Log::Error("Render target size is not positive: " + std::to_string(width) + "x" +
                   std::to_string(height));
        return {};
    }
    SDL_Texture* t = SDL_CreateTexture(R(state), format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) {
        Log::Error("Render target could not be created: " + internal::SdlError());
        return {};
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    RenderTarget target(
        Texture(std::make_shared<internal::TextureData>(t, width, height, state.window->token)));
    // Fresh target textures hold whatever memory they got; start them transparent.
    SDL_Texture* previous = SDL_GetRenderTarget(R(state));
    SDL_SetRenderTarget(R(state), t);
    SDL_SetRenderDrawColor(R(state), 0, 0, 0, 0);
    SDL_RenderClear(R(state));
    SDL_SetRenderTarget(R(state), previous);
    ApplyClip(state);
    return target;
}

// In software every stretched or tinted copy goes pixel by pixel through a slow path (a stretched
// one into a fresh buffer first). A picture drawn again as it was before (the pieces of tiles and
// rows, a full-screen background) is made once as it will be shown, tint included, and then drawn
// as a plain copy. Null: draw it as it is.

// A full portrait screen fits; larger copies would crowd the cache out.
constexpr int kMaxCopyPixels = 1440 * 2560;
// Unstretched pictures are copied only when large: small ones cost little either way.
constexpr int kMinUnscaledCopyPixels = 256 * 256;

SDL_Texture* PreparedCopy(Renderer& r, internal::RendererState& state, const Texture& texture,
                          const SDL_Rect& src, int w, int h, Rgba8 tint) {
    const bool scaled = src.w != w || src.h != h;
    const bool opaque = texture.data()->opaque && tint.a == 255;
    if (state.window->hardware || w <= 0 || h <= 0 || w * h > kMaxCopyPixels)
        return nullptr;
    // A render target is drawn anew every frame: a copy of it would show an old frame.
    int access = 0;
    if (SDL_QueryTexture(internal::Sdl(texture), nullptr, &access, nullptr, nullptr) != 0 ||
        access == SDL_TEXTUREACCESS_TARGET)
        return nullptr;
    if (!scaled) {
        // An opaque picture drawn untinted is a plain copy already.
        const bool plain = opaque && tint.r == 255 && tint.g == 255 && tint.b == 255;
        if (w * h < kMinUnscaledCopyPixels || plain)
            return nullptr;
    }
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(texture.data().get())) + ',' +
                      std::to_string(src.x) + ',' + std::to_string(src.y) + ',' + std::to_string(src.w) +
                      ',' + std::to_string(src.h) + ',' + std::to_string(w) + ',' + std::to_string(h) + ',' +
                      std::to_string((std::uint32_t{tint.r} << 24) | (tint.g << 16) | (tint.b << 8) | tint.a);
    auto* entry = state.scaled.Find(key);
    if (!entry) {
        // Seen once: only the key is kept (a fade asks for a new tint every frame and never comes back).
        state.scaled.Put(std::move(key), {texture, {}, 1}, 0);
        return nullptr;
    }
    if (!entry->scaled.valid() && ++entry->seen == 2) {
        // Opaque copies are kept in the screen's own format, so drawing them converts nothing.
        Uint32 format = SDL_PIXELFORMAT_ARGB8888;
        if (opaque)
            format = SDL_GetWindowPixelFormat(state.window->window);
        if (SDL_BYTESPERPIXEL(format) != 4)
            format = SDL_PIXELFORMAT_ARGB8888;
        RenderTarget copy = NewTarget(state, w, h, format);
        SDL_Texture* t = internal::Sdl(texture);
        if (copy.valid() && t) {
            r.PushTarget(copy);
            // As the tinted draw would give it; copied, not blended, so the alpha is the picture's own.
            SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(t, tint.a);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_Rect d{0, 0, w, h};
            SDL_RenderCopy(R(state), t, &src, &d);
            r.PopTarget();
            internal::RendererState::ScaledCopy made{texture, copy, entry->seen};
            entry = &state.scaled.Put(key, std::move(made), static_cast<std::size_t>(w) * h * 4);
        }
    }
    return internal::Sdl(entry->scaled.texture());
}

}  // namespace

void Renderer::DrawTexture(const Texture& texture, const RectF& src, const RectF& dst,
                           const DrawOptions& options) {
    if (Through(
            *state_, !IsTarget(texture), static_cast<double>(dst.w) * dst.h,
            [&] {
                Key k('T');
                k.Put(texture).Put(src).Put(dst).Put(options);
                return k;
            },
            [=, this] { DrawTexture(texture, src, dst, options); }))
        return;
    SDL_Texture* t = internal::Sdl(texture);
    if (!t || dst.Empty() || options.tint.a <= 0)
        return;
    if (!Visible(*state_, RotatedBounds(dst, options.rotation, options.pivot)))
        return;
    SDL_Rect s = SourceRect(texture, src);
    const bool axisAligned = options.rotation == 0 && !options.flipX && !options.flipY;
    // Turned pictures leave transparent corners, so only unturned ones may skip blending.
    PrepareTexture(t, options, axisAligned && texture.data()->opaque);
    if (axisAligned) {
        SDL_Rect d = ToSdl(dst.Snapped());
        if ((d.w > s.w || d.h > s.h) && s.w > 0 && s.h > 0) {
            // A flat piece stretched (the middle of a sliced panel) is a plain fill: in software a
            // stretched blend scales into a fresh buffer the size of the destination first.
            internal::RegionInfo region = texture.data()->Region(s);
            if (region.uniform) {
                // Tinted as the copy would be: each channel times its modulation byte, truncated.
                Rgba8 m = options.tint.ToRgba8();
                auto mod = [](Uint32 channel, std::uint8_t by) {
                    return static_cast<std::uint8_t>((channel & 0xFF) * by / 255);
                };
                Rgba8 v{mod(region.argb >> 16, m.r), mod(region.argb >> 8, m.g), mod(region.argb, m.b),
                        mod(region.argb >> 24, m.a)};
                SDL_BlendMode mode = EffectiveBlend(v.a == 255, options);
                if (mode == SDL_BLENDMODE_BLEND && v.a == 0)
                    return;
                SDL_SetRenderDrawBlendMode(R(*state_), mode);
                SDL_SetRenderDrawColor(R(*state_), v.r, v.g, v.b, v.a);
                SDL_RenderFillRect(R(*state_), &d);
                ++state_->stats.drawCalls;
                return;
            }
        }
        Rgba8 tint = options.tint.ToRgba8();
        if (SDL_Texture* c = PreparedCopy(*this, *state_, texture, s, d.w, d.h, tint)) {
            DrawOptions plain = options;
            plain.tint = Color::White();
            PrepareTexture(c, plain, texture.data()->opaque && tint.a == 255);
            SDL_RenderCopy(R(*state_), c, nullptr, &d);
        } else {
            SDL_RenderCopy(R(*state_), t, &s, &d);
        }
    } else {
        SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
        SDL_FPoint center{options.pivot.x * dst.w, options.pivot.y * dst.h};
        int flip = (options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (options.flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyExF(R(*state_), t, &s, &d, options.rotation, &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
    ++state_->stats.drawCalls;
}

// == Nine-slice and meshes ==
void Renderer::DrawNineSlice(const Texture& texture, const RectF& srcRect, const NineSlice& slice,
                             const RectF& dst, const DrawOptions& options) {
    if (Through(
            *state_, !IsTarget(texture), static_cast<double>(dst.w) * dst.h,
            [&] {
                Key k('N');
                k.Put(texture).Put(srcRect).Put(dst).Put(options);
                k.Put(slice.border.left)
                    .Put(slice.border.top)
                    .Put(slice.border.right)
                    .Put(slice.border.bottom);
                k.Put(slice.borderScale).Put(slice.fillCenter);
                return k;
            },
            [=, this] { DrawNineSlice(texture, srcRect, slice, dst, options); }))
        return;
    SDL_Texture* t = internal::Sdl(texture);
    if (!t || dst.Empty() || options.tint.a <= 0)
        return;
    if (!Visible(*state_, RotatedBounds(dst, options.rotation, options.pivot)))
        return;
    RectF src = srcRect.Empty()
                    ? RectF{0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())}
                    : srcRect;
    const Insets& b = slice.border;
    float dl = b.left * slice.borderScale, dr = b.right * slice.borderScale;
    float dt = b.top * slice.borderScale, db = b.bottom * slice.borderScale;
    // Borders wider than the destination shrink together, as corners can't overlap.
    if (dl + dr > dst.w && dl + dr > 0) {
        float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (dt + db > dst.h && dt + db > 0) {
        float f = dst.h / (dt + db);
        dt *= f;
        db *= f;
    }
    const std::array<float, 4> sx{src.x, src.x + b.left, src.Right() - b.right, src.Right()};
    const std::array<float, 4> sy{src.y, src.y + b.top, src.Bottom() - b.bottom, src.Bottom()};
    const std::array<float, 4> dx{dst.x, dst.x + dl, dst.Right() - dr, dst.Right()};
    const std::array<float, 4> dy{dst.y, dst.y + dt, dst.Bottom() - db, dst.Bottom()};
    PrepareTexture(t, options);

    if (options.rotation == 0) {
        std::array<int, 4> ix{}, iy{};
        for (int i = 0; i < 4; ++i) {
            ix[i] = static_cast<int>(std::lround(dx[i]));
            iy[i] = static_cast<int>(std::lround(dy[i]));
        }
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !slice.fillCenter)
                    continue;
                SDL_Rect d{ix[col], iy[row], ix[col + 1] - ix[col], iy[row + 1] - iy[row]};
                SDL_Rect s{static_cast<int>(std::lround(sx[col])), static_cast<int>(std::lround(sy[row])),
                           static_cast<int>(std::lround(sx[col + 1] - sx[col])),
                           static_cast<int>(std::lround(sy[row + 1] - sy[row]))};
                if (d.w <= 0 || d.h <= 0 || s.w <= 0 || s.h <= 0)
                    continue;
                internal::RegionInfo region = texture.data()->Region(s);
                if (region.uniform && (d.w > s.w || d.h > s.h)) {
                    // A flat stretch (the middle of a panel) is a plain fill.
                    Color c = Color::FromRgba8((region.argb >> 16) & 0xFF, (region.argb >> 8) & 0xFF,
                                               region.argb & 0xFF, region.argb >> 24);
                    Color tinted{c.r * options.tint.r, c.g * options.tint.g, c.b * options.tint.b,
                                 c.a * options.tint.a};
                    Rgba8 v = tinted.ToRgba8();
                    SDL_BlendMode mode = EffectiveBlend(v.a == 255, options);
                    if (mode == SDL_BLENDMODE_BLEND && v.a == 0)
                        continue;
                    SDL_SetRenderDrawBlendMode(R(*state_), mode);
                    SDL_SetRenderDrawColor(R(*state_), v.r, v.g, v.b, v.a);
                    SDL_RenderFillRect(R(*state_), &d);
                } else {
                    SDL_SetTextureBlendMode(t, EffectiveBlend(region.opaque, options));
                    SDL_RenderCopy(R(*state_), t, &s, &d);
                }
                ++state_->stats.drawCalls;
            }
        }
        return;
    }
    // Turned: one mesh of the 4x4 grid of corners.
    Rotation rot(dst, options.rotation, options.pivot);
    float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    std::array<Vertex, 16> v;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            v[row * 4 + col] = {rot(dx[col], dy[row]), options.tint, {sx[col] / tw, sy[row] / th}};
    std::vector<int> idx;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !slice.fillCenter)
                continue;
            int a = row * 4 + col;
            idx.insert(idx.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
        }
    }
    Geometry(*state_, t, v, idx, ToSdl(options.blend));
}

void Renderer::DrawGeometry(const Texture& texture, std::span<const Vertex> vertices,
                            std::span<const int> indices, BlendMode blend) {
    if (!state_->reuse.busy && state_->reuse.open) {
        // Waiting draws hold their own copy of the mesh.
        std::vector<Vertex> v(vertices.begin(), vertices.end());
        std::vector<int> i(indices.begin(), indices.end());
        double area = 0;
        if (!v.empty()) {
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (const Vertex& p : v) {
                minX = std::min(minX, p.position.x);
                maxX = std::max(maxX, p.position.x);
                minY = std::min(minY, p.position.y);
                maxY = std::max(maxY, p.position.y);
            }
            area = static_cast<double>(maxX - minX) * (maxY - minY);
        }
        Through(
            *state_, !IsTarget(texture), area,
            [&] {
                Key k('G');
                k.Put(texture).Put(blend);
                for (const Vertex& p : v)
                    k.Put(p.position).Put(p.color).Put(p.uv);
                for (int index : i)
                    k.Put(index);
                return k;
            },
            [=, this] { DrawGeometry(texture, v, i, blend); });
        return;
    }
    if (vertices.empty())
        return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (!Visible(*state_, {minX, minY, std::max(maxX - minX, 1.0f), std::max(maxY - minY, 1.0f)}))
        return;
    SDL_Texture* t = internal::Sdl(texture);
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    Geometry(*state_, t, vertices, indices, ToSdl(blend));
}

// == Clips ==
void Renderer::PushClip(const RectF& rect) {
    if (Through(
            *state_, true, 0,
            [&] {
                Key k('P');
                k.Put(rect);
                return k;
            },
            [=, this] { PushClip(rect); }))
        return;
    auto& level = Top(*state_);
    SDL_Rect r = ToSdl(rect.Snapped());
    r.w = std::max(0, r.w);
    r.h = std::max(0, r.h);
    SDL_Rect clip = Intersect(r, level.clips.empty() ? OutputRect(*state_) : level.clips.back());
    level.clips.push_back(clip);
    ApplyClip(*state_);
}

void Renderer::PopClip() {
    if (Through(
            *state_, true, 0, [] { return Key('p'); }, [this] { PopClip(); }))
        return;
    auto& level = Top(*state_);
    if (level.clips.empty()) {
        Log::Error("Clip popped with none pushed: 0");
        return;
    }
    level.clips.pop_back();
    ApplyClip(*state_);
}

std::optional<RectF> Renderer::currentClip() const {
    Settle(*state_);
    const auto& level = state_->levels.back();
    if (level.clips.empty())
        return std::nullopt;
    const SDL_Rect& c = level.clips.back();
    return RectF{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.w),
                 static_cast<float>(c.h)};
}

// == Render targets ==
RenderTarget Renderer::CreateRenderTarget(int width, int height) {
    return NewTarget(*state_, width, height, SDL_PIXELFORMAT_ARGB8888);
}

void Renderer::PushTarget(const RenderTarget& target) {
    if (Through(
            *state_, false, 0, [] { return Key('R'); }, [=, this] { PushTarget(target); }))
        return;
    internal::TargetLevel level;
    level.target = target.texture();
    state_->levels.push_back(level);
    SDL_Texture* t = internal::Sdl(target.texture());
    if (!t) {
        Log::Error("Render target is not valid: draws into it are dropped");
        return;
    }
    SDL_SetRenderTarget(R(*state_), t);
    SDL_RenderSetClipRect(R(*state_), nullptr);
}

void Renderer::PopTarget() {
    if (Through(
            *state_, false, 0, [] { return Key('r'); }, [this] { PopTarget(); }))
        return;
    if (state_->levels.size() <= 1) {
        Log::Error("Render target popped with none pushed: 0");
        return;
    }
    state_->levels.pop_back();
    SDL_SetRenderTarget(R(*state_), internal::Sdl(Top(*state_).target));
    ApplyClip(*state_);
}

namespace {

// == Masks and pixel reads ==
std::vector<Uint32> ReadArgb(internal::RendererState& s, const SDL_Rect& r) {
    std::vector<Uint32> px(static_cast<std::size_t>(r.w) * r.h);
    if (SDL_RenderReadPixels(R(s), &r, SDL_PIXELFORMAT_ARGB8888, px.data(), r.w * 4) != 0)
        Log::Error("Pixels could not be read: " + internal::SdlError());
    return px;
}

}  // namespace

void Renderer::ApplyMask(const RenderTarget& target, const Texture& mask, const RectF& src, const RectF& dst,
                         MaskMode mode) {
    if (Through(
            *state_, false, 0, [] { return Key('M'); },
            [=, this] { ApplyMask(target, mask, src, dst, mode); }))
        return;
    SDL_Texture* tt = internal::Sdl(target.texture());
    SDL_Texture* mt = internal::Sdl(mask);
    if (!tt || !mt) {
        Log::Error("Mask or target is not valid: mask skipped");
        return;
    }
    SDL_Rect bounds{0, 0, target.width(), target.height()};
    SDL_Rect r = Intersect(ToSdl(dst.Snapped()), bounds);
    SDL_Rect s = SourceRect(mask, src);
    PushTarget(target);
    if (mode == MaskMode::KeepInside) {
        // Nothing of the target survives outside the mask's rectangle.
        const std::array<RectF, 4> bands{
            {{0, 0, static_cast<float>(bounds.w), static_cast<float>(r.y)},
             {0, static_cast<float>(r.y + r.h), static_cast<float>(bounds.w),
              static_cast<float>(bounds.h - r.y - r.h)},
             {0, static_cast<float>(r.y), static_cast<float>(r.x), static_cast<float>(r.h)},
             {static_cast<float>(r.x + r.w), static_cast<float>(r.y),
              static_cast<float>(bounds.w - r.x - r.w), static_cast<float>(r.h)}}};
        for (const RectF& band : bands)
            if (!band.Empty())
                FillRect(band, Color::Clear(), BlendMode::None);
    }
    if (r.w <= 0 || r.h <= 0) {
        PopTarget();
        return;
    }
    SDL_BlendMode gpu = mode == MaskMode::KeepInside ? state_->keepInsideBlend : state_->cutOutBlend;
    SDL_Rect d = ToSdl(dst.Snapped());
    if (gpu != SDL_BLENDMODE_INVALID) {
        SDL_SetTextureColorMod(mt, 255, 255, 255);
        SDL_SetTextureAlphaMod(mt, 255);
        SDL_SetTextureBlendMode(mt, gpu);
        SDL_RenderCopy(R(*state_), mt, &s, &d);
        SDL_SetTextureBlendMode(mt, SDL_BLENDMODE_BLEND);
        ++state_->stats.drawCalls;
        PopTarget();
        return;
    }
    // Software: draw the mask alone into a scratch target, then combine alphas on the CPU.
    if (state_->scratch.width() != r.w || state_->scratch.height() != r.h)
        state_->scratch = CreateRenderTarget(r.w, r.h);
    SDL_Texture* st = internal::Sdl(state_->scratch.texture());
    if (!st) {
        PopTarget();
        return;
    }
    SDL_SetRenderTarget(R(*state_), st);
    SDL_RenderSetClipRect(R(*state_), nullptr);
    SDL_SetRenderDrawColor(R(*state_), 0, 0, 0, 0);
    SDL_RenderClear(R(*state_));
    SDL_Rect local{d.x - r.x, d.y - r.y, d.w, d.h};
    SDL_SetTextureColorMod(mt, 255, 255, 255);
    SDL_SetTextureAlphaMod(mt, 255);
    SDL_SetTextureBlendMode(mt, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(R(*state_), mt, &s, &local);
    std::vector<Uint32> maskPx = ReadArgb(*state_, SDL_Rect{0, 0, r.w, r.h});
    SDL_SetRenderTarget(R(*state_), tt);
    std::vector<Uint32> px = ReadArgb(*state_, r);
    for (std::size_t i = 0; i < px.size(); ++i) {
        Uint32 m = maskPx[i] >> 24;
        Uint32 keep = mode == MaskMode::KeepInside ? m : 255 - m;
        Uint32 a = ((px[i] >> 24) * keep + 127) / 255;
        px[i] = (px[i] & 0x00FFFFFFu) | (a << 24);
    }
    SDL_UpdateTexture(tt, &r, px.data(), r.w * 4);
    state_->stats.drawCalls += 2;
    PopTarget();
}

PixelImage Renderer::ReadPixels(const RectI& area) const {
    Settle(*state_);
    SDL_Rect out = OutputRect(*state_);
    SDL_Rect r = area.Empty() ? out : Intersect(ToSdl(area), out);
    if (r.w <= 0 || r.h <= 0)
        return {};
    PixelImage image(r.w, r.h);
    if (SDL_RenderReadPixels(R(*state_), &r, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0) {
        Log::Error("Frame could not be read back: " + internal::SdlError());
        return {};
    }
    return image;
}

void Renderer::SetKeepLastFrame(bool keep) {
    state_->keepLastFrame = keep;
}
const PixelImage& Renderer::lastFrame() const {
    return state_->lastFrame;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& path) const {
    if (state_->keepLastFrame && !state_->lastFrame.empty())
        return state_->lastFrame.SavePng(path);
    return ReadPixels().SavePng(path);
}

// == Present and stats ==
void Renderer::Present() {
    EndReuse(*state_);
    if (state_->levels.size() > 1) {
        Log::Warning("Render targets were left pushed at present: " +
                     std::to_string(state_->levels.size() - 1));
        state_->levels.resize(1);
        SDL_SetRenderTarget(R(*state_), nullptr);
        ApplyClip(*state_);
    }
    if (state_->keepLastFrame) {
        // Read into the kept picture when it has the frame's size: a fresh 8 MB image every frame
        // costs more in zeroing and page faults than the read itself.
        SDL_Rect out = OutputRect(*state_);
        PixelImage& kept = state_->lastFrame;
        if (kept.width() != out.w || kept.height() != out.h)
            kept = ReadPixels();
        else if (SDL_RenderReadPixels(R(*state_), &out, SDL_PIXELFORMAT_RGBA32, kept.data(), kept.pitch()) !=
                 0) {
            Log::Error("Frame could not be read back: " + internal::SdlError());
            kept = {};
        }
    }
    SDL_RenderPresent(R(*state_));
}

Texture Renderer::GreyscaleCopy(const Texture& texture) {
    if (!state_->reuse.busy) {
        // Made off screen, between the frame's draws: its own target switches are not draws.
        Texture grey;
        Direct(*state_, [&] { grey = GreyscaleCopy(texture); });
        return grey;
    }
    SDL_Texture* t = internal::Sdl(texture);
    if (!t)
        return texture;
    auto key = reinterpret_cast<std::uintptr_t>(texture.data().get());
    if (auto* entry = state_->grey.Find(key))
        return entry->grey;
    int w = texture.width(), h = texture.height();
    RenderTarget copy = CreateRenderTarget(w, h);
    if (!copy.valid())
        return texture;
    PushTarget(copy);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // the picture's own alpha, not blended onto black
    SDL_RenderCopy(R(*state_), t, nullptr, nullptr);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> px = ReadArgb(*state_, SDL_Rect{0, 0, w, h});
    PopTarget();
    for (Uint32& p : px) {
        Uint32 r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        Uint32 l = (299 * r + 587 * g + 114 * b + 500) / 1000;
        p = (p & 0xFF000000u) | (l << 16) | (l << 8) | l;
    }
    internal::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888));
    Texture grey = surface ? internal::MakeTexture(state_->window->token, surface.get(), true) : Texture{};
    if (!grey.valid()) {
        Log::Error("Grey-scale copy of a picture could not be made: " + internal::SdlError());
        return texture;
    }
    state_->grey.Put(key, {texture, grey}, static_cast<std::size_t>(w) * h * 4);
    return grey;
}

void Renderer::SetFrameReuse(bool on) {
    auto& reuse = state_->reuse;
    if (reuse.open)
        EndReuse(*state_);
    reuse.enabled = on && !state_->window->hardware;
    reuse.kept.clear();
    reuse.lastKeys.clear();
    reuse.lastHeld.clear();
}

const FrameStats& Renderer::stats() const {
    return state_->stats;
}
const Texture& Renderer::white() const {
    return state_->white;
}

}  // namespace el::backend
