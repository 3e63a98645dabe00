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
#include <unordered_map>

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
namespace {

// A window shown again, resized or uncovered may have lost the picture left on it.
int SDLCALL WatchWindow(void* state, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT)
        return 0;
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            static_cast<internal::RendererState*>(state)->reuse.lost = true;
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace

Renderer::Renderer(std::shared_ptr<internal::RendererState> state) : state_(std::move(state)) {
    SDL_AddEventWatch(&WatchWindow, state_.get());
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

Renderer::~Renderer() {
    SDL_DelEventWatch(&WatchWindow, state_.get());
}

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
    // Drawn again in a damaged rectangle, a mesh is cut as when first drawn (the rectangle holds it).
    SDL_Rect a = s.reuse.replayClip ? *s.reuse.replayClip : VisibleArea(s);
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
    Key& Put(const SDL_Rect& r) { return Put(r.x).Put(r.y).Put(r.w).Put(r.h); }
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

using Recorded = internal::RendererState::FrameReuse::Draw;

void Direct(internal::RendererState& s, const std::function<void()>& draw) {
    const bool was = s.reuse.busy;
    s.reuse.busy = true;
    draw();
    s.reuse.busy = was;
}

bool Overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

double Area(const SDL_Rect& r) {
    return static_cast<double>(r.w) * r.h;
}

// The screen pixels a draw with these bounds can change: a pixel more on each side for rounding,
// cut to `area`.
SDL_Rect PixelBounds(const RectF& b, const SDL_Rect& area) {
    if (!(b.w > 0) || !(b.h > 0))
        return {area.x, area.y, 0, 0};
    // Not a number reads as the low end: such a draw reaches nothing.
    auto clamp = [](double v, int lo, int hi) { return v >= hi ? hi : v >= lo ? static_cast<int>(v) : lo; };
    const int right = area.x + area.w, bottom = area.y + area.h;
    int x0 = clamp(std::floor(static_cast<double>(b.x)) - 1, area.x, right);
    int y0 = clamp(std::floor(static_cast<double>(b.y)) - 1, area.y, bottom);
    int x1 = clamp(std::ceil(static_cast<double>(b.x) + b.w) + 1, area.x, right);
    int y1 = clamp(std::ceil(static_cast<double>(b.y) + b.h) + 1, area.y, bottom);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Same(const Recorded& a, const Recorded& b) {
    return a.hash == b.hash && a.key == b.key;
}

// Past this many rectangles the nearest ones are joined: each one draws again everything under it.
constexpr std::size_t kMaxDamage = 12;
// Two rectangles are joined when their union costs little more area than the two: each one draws
// again everything under it (the backdrop, the panels), so neighbours (a list's rows) are one.
constexpr double kJoinSlack = 48 * 48;
constexpr double kJoinGrowth = 1.15;

void AddDamage(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    if (r.w <= 0 || r.h <= 0)
        return;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            SDL_Rect u = Union(rects[i], r);
            if (Overlaps(rects[i], r) || Area(u) <= (Area(rects[i]) + Area(r)) * kJoinGrowth + kJoinSlack) {
                r = u;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                joined = true;
                break;
            }
        }
    }
    rects.push_back(r);
    while (rects.size() > kMaxDamage) {
        std::size_t bi = 0, bj = 1;
        double best = 1e300;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                double grow = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        SDL_Rect u = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
        AddDamage(rects, u);
    }
}

// Where the frame so far can differ from the last frame's picture: the bounds of every draw that
// is in one of the two and not matched, in order, in the other. A pixel outside them is covered
// by the same draws in the same order in both.
std::vector<SDL_Rect> Damage(const std::vector<Recorded>& now, const std::vector<Recorded>& before) {
    std::vector<SDL_Rect> rects;
    const std::size_t n = now.size(), m = before.size();
    std::size_t p = 0;
    while (p < n && p < m && Same(now[p], before[p]))
        ++p;
    std::size_t en = n, em = m;
    while (en > p && em > p && Same(now[en - 1], before[em - 1])) {
        --en;
        --em;
    }
    std::unordered_map<std::size_t, std::vector<std::size_t>> at;
    for (std::size_t j = p; j < em; ++j)
        at[before[j].hash].push_back(j);
    std::vector<char> matched(em - p, 0);
    std::size_t next = p;
    for (std::size_t i = p; i < en; ++i) {
        bool found = false;
        if (auto it = at.find(now[i].hash); it != at.end()) {
            const auto& js = it->second;
            for (auto k = std::lower_bound(js.begin(), js.end(), next); k != js.end(); ++k)
                if (before[*k].key == now[i].key) {
                    matched[*k - p] = 1;
                    next = *k + 1;
                    found = true;
                    break;
                }
        }
        if (!found)
            AddDamage(rects, now[i].bounds);
    }
    for (std::size_t j = p; j < em; ++j)
        if (!matched[j - p])
            AddDamage(rects, before[j].bounds);
    return rects;
}

// A draw whose pixels depend on where it is cut (stretched, turned, meshes) is drawn again only
// whole: each rectangle it reaches into grows to hold all of it.
void HoldWholeDraws(std::vector<SDL_Rect>& rects, const std::vector<Recorded>& draws) {
    for (bool grown = true; grown;) {
        grown = false;
        for (const Recorded& d : draws) {
            if (!d.whole || !d.run)
                continue;
            for (std::size_t i = 0; i < rects.size(); ++i)
                if (Overlaps(rects[i], d.bounds) && !Contains(rects[i], d.bounds)) {
                    SDL_Rect r = Union(rects[i], d.bounds);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
                    AddDamage(rects, r);
                    grown = true;
                    break;
                }
        }
    }
}

// Brings the screen up to the frame's draws so far: over the last frame's picture, only the damaged
// rectangles are drawn again, each draw cut to them. From here the frame's draws go straight on.
double Area(const std::vector<SDL_Rect>& rects) {
    double a = 0;
    for (const SDL_Rect& r : rects)
        a += Area(r);
    return a;
}

// The screen read into a picture of the window's own format, drawn back with a plain copy.
Texture ScreenPicture(internal::RendererState& s, const SDL_Rect& out) {
    Uint32 format = SDL_GetWindowPixelFormat(s.window->window);
    if (SDL_BYTESPERPIXEL(format) != 4)
        return {};
    SDL_Texture* t = SDL_CreateTexture(R(s), format, SDL_TEXTUREACCESS_STATIC, out.w, out.h);
    if (!t)
        return {};
    Texture picture(std::make_shared<internal::TextureData>(t, out.w, out.h, s.window->token));
    std::vector<Uint32> px(static_cast<std::size_t>(out.w) * out.h);
    if (SDL_RenderReadPixels(R(s), &out, format, px.data(), out.w * 4) != 0 ||
        SDL_UpdateTexture(t, nullptr, px.data(), out.w * 4) != 0)
        return {};
    return picture;
}

constexpr int kKeptIdleFrames = 300;

// Brings the screen up to the frame's draws so far: over the last frame's picture (or one kept
// from before a layer, when that differs less), only the damaged rectangles are drawn again, each
// draw cut to them. From here the frame's draws go straight on. `inside`: before a layer.
void Flush(internal::RendererState& s, bool inside = false) {
    auto& r = s.reuse;
    if (!r.open || r.direct)
        return;
    r.direct = true;
    SDL_Rect out = OutputRect(s);
    std::vector<SDL_Rect> rects;
    if (r.lastValid && r.lastW == out.w && r.lastH == out.h)
        rects = Damage(r.draws, r.last);
    else
        rects.push_back(out);
    SDL_Texture* target = SDL_GetRenderTarget(R(s));
    if (target)
        SDL_SetRenderTarget(R(s), nullptr);
    const double screen = Area(out);
    bool fromKept = false;
    if (r.kept && r.kept->width == out.w && r.kept->height == out.h) {
        std::vector<SDL_Rect> since = Damage(r.draws, r.kept->draws);
        // Showing the kept picture costs about a quarter of a screen drawn.
        if (Area(since) + screen / 4 < Area(rects)) {
            rects = std::move(since);
            SDL_Texture* t = internal::Sdl(r.kept->picture);
            SDL_RenderSetClipRect(R(s), nullptr);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(R(s), t, nullptr, nullptr);
            fromKept = true;
            r.kept->idle = 0;
        }
    }
    HoldWholeDraws(rects, r.draws);
    const bool keep = inside && !fromKept && Area(rects) > screen / 2;
    // Draws may push targets of their own (the levels move): the screen is looked up each time.
    std::vector<SDL_Rect> clips = std::move(s.levels.front().clips);
    std::vector<char> drawn(r.draws.size(), 0);
    const int culled = s.stats.culled;  // counted as the draws were made
    for (const SDL_Rect& area : rects) {
        // What lies under the last draw that sets all of the rectangle can't show there.
        std::size_t from = 0;
        for (std::size_t i = r.draws.size(); i-- > 0;)
            if (r.draws[i].run && Contains(r.draws[i].cover, area)) {
                from = i;
                break;
            }
        for (std::size_t i = 0; i < from; ++i)
            drawn[i] = drawn[i] || Contains(area, r.draws[i].bounds);
        for (std::size_t i = from; i < r.draws.size(); ++i) {
            Recorded& d = r.draws[i];
            if (!d.run || !Overlaps(d.bounds, area))
                continue;
            s.levels.front().clips.assign(1, d.clip ? Intersect(*d.clip, area) : area);
            SDL_RenderSetClipRect(R(s), &s.levels.front().clips.back());
            r.replayClip = d.clip ? *d.clip : out;
            Direct(s, d.run);
            drawn[i] = drawn[i] || Contains(area, d.bounds);
        }
    }
    r.replayClip.reset();
    s.stats.culled = culled;
    s.levels.front().clips = std::move(clips);
    for (std::size_t i = 0; i < r.draws.size(); ++i) {
        if (r.draws[i].run && r.draws[i].bounds.w > 0 && r.draws[i].bounds.h > 0 && !drawn[i])
            ++s.stats.reused;
        r.draws[i].run = nullptr;
    }
    if (keep) {
        internal::RendererState::FrameReuse::Kept kept;
        kept.picture = ScreenPicture(s, out);
        kept.width = out.w;
        kept.height = out.h;
        kept.draws = r.draws;
        if (kept.picture.valid())
            r.kept = std::move(kept);
    }
    if (target)
        SDL_SetRenderTarget(R(s), target);
    else
        ApplyClip(s);
}

// What a draw can reach, before the clip.
struct Reach {
    RectF bounds;
    bool whole = false;        // its pixels depend on where it is cut
    bool ignoresClip = false;  // a clear
    SDL_Rect cover{};          // the pixels it sets whatever was under them (opaque), before the clip
};

// What a draw in this blend mode with this alpha sets whatever was under it: the rectangle, else
// nothing.
SDL_Rect Cover(const SDL_Rect& r, SDL_BlendMode mode, int alpha) {
    if (mode == SDL_BLENDMODE_NONE || (mode == SDL_BLENDMODE_BLEND && alpha == 255))
        return r;
    return {};
}

// Every draw on the screen comes through here. False: the call is the draw itself (or one made
// inside a draw), to be done at once. True: it was done, or is recorded to be drawn where the
// frame differs from the last one.
template <class Describe>
bool Through(internal::RendererState& s, bool keepable, const Reach& reach, Describe&& describe,
             const std::function<void()>& draw) {
    auto& r = s.reuse;
    if (r.busy)
        return false;
    if (!r.open || s.levels.size() > 1) {
        Direct(s, draw);
        return true;
    }
    Recorded d;
    const auto& level = Top(s);
    if (!level.clips.empty())
        d.clip = level.clips.back();
    d.bounds = PixelBounds(reach.bounds, reach.ignoresClip ? OutputRect(s) : VisibleArea(s));
    d.whole = reach.whole;
    if (reach.cover.w > 0 && reach.cover.h > 0)
        d.cover = Intersect(reach.cover, reach.ignoresClip || !d.clip ? OutputRect(s) : *d.clip);
    if (keepable) {
        Key key = describe();
        key.Put(d.clip.has_value());
        if (d.clip)
            key.Put(*d.clip);
        d.key = std::move(key.bytes_);
        d.held = std::move(key.held_);
    } else {
        // Drawn anew each time (a render target): never the same as before. The screen is brought
        // up to date first, as the picture it reads may change later in the frame.
        d.key = "X" + std::to_string(++r.unique);
        Flush(s, true);
    }
    d.hash = std::hash<std::string>{}(d.key);
    if (r.direct) {
        r.draws.push_back(std::move(d));
        Direct(s, draw);
        return true;
    }
    d.run = draw;
    r.draws.push_back(std::move(d));
    return true;
}

// The end of the screen's frame: drawn where it changed, and compared with the next one from here.
void EndReuse(internal::RendererState& s) {
    auto& r = s.reuse;
    if (r.open) {
        Flush(s);
        SDL_Rect out = OutputRect(s);
        std::swap(r.last, r.draws);  // the list keeps its room for the next frame
        r.lastW = out.w;
        r.lastH = out.h;
        r.lastValid = true;
    }
    r.draws.clear();
    r.open = false;
    r.direct = false;
    // A picture kept from before a layer that has not come back for a while holds memory for nothing.
    if (r.kept && ++r.kept->idle > kKeptIdleFrames)
        r.kept.reset();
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
    if (reuse.lost.exchange(false)) {
        reuse.last.clear();
        reuse.lastValid = false;
        reuse.kept.reset();
    }
    reuse.open = reuse.enabled;
    reuse.direct = false;
    Clear(clear);
}

void Renderer::Clear(Color color) {
    const SDL_Rect out = OutputRect(*state_);
    if (Through(
            *state_, true,
            {RectF{0, 0, static_cast<float>(out.w), static_cast<float>(out.h)}, false, true, out},
            [&] {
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
    if (state_->reuse.replayClip) {
        // Drawn again in a damaged rectangle: a clear ignores the clip, a copying fill keeps to it.
        SDL_SetRenderDrawBlendMode(R(*state_), SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(R(*state_), &out);
    } else {
        SDL_RenderClear(R(*state_));
    }
    ++state_->stats.drawCalls;
}

void Renderer::FillRect(const RectF& rect, Color color, BlendMode blend) {
    if ((blend == BlendMode::Blend || blend == BlendMode::Add) && color.a <= 0)
        return;
    if (!Visible(*state_, rect))
        return;
    if (Through(
            *state_, true,
            {rect, false, false, Cover(ToSdl(rect.Snapped()), ToSdl(blend), color.ToRgba8().a)},
            [&] {
                Key k('F');
                k.Put(rect).Put(color).Put(blend);
                return k;
            },
            [=, this] { FillRect(rect, color, blend); }))
        return;
    Rgba8 c = color.ToRgba8();
    SDL_Rect r = ToSdl(rect.Snapped());
    SDL_SetRenderDrawBlendMode(R(*state_), ToSdl(blend));
    SDL_SetRenderDrawColor(R(*state_), c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(R(*state_), &r);
    ++state_->stats.drawCalls;
}

void Renderer::FillRect(const RectF& rect, Color color, const DrawOptions& options) {
    Color c{color.r * options.tint.r, color.g * options.tint.g, color.b * options.tint.b,
            color.a * options.tint.a};
    if (options.rotation == 0) {
        FillRect(rect, c, options.blend);
        return;
    }
    const RectF bounds = RotatedBounds(rect, options.rotation, options.pivot);
    if (!Visible(*state_, bounds))
        return;
    if (Through(
            *state_, true, {bounds, true},
            [&] {
                Key k('f');
                k.Put(rect).Put(color).Put(options);
                return k;
            },
            [=, this] { FillRect(rect, color, options); }))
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
// as a plain copy. Empty: draw it as it is.

// A full portrait screen fits; larger copies would crowd the cache out.
constexpr int kMaxCopyPixels = 1440 * 2560;
// Unstretched pictures are copied only when large: small ones cost little either way.
constexpr int kMinUnscaledCopyPixels = 256 * 256;

Texture PreparedCopy(Renderer& r, internal::RendererState& state, const Texture& texture, const SDL_Rect& src,
                     int w, int h, Rgba8 tint) {
    const bool scaled = src.w != w || src.h != h;
    const bool opaque = texture.data()->opaque && tint.a == 255;
    if (state.window->hardware || w <= 0 || h <= 0 || w * h > kMaxCopyPixels)
        return {};
    // A render target is drawn anew every frame: a copy of it would show an old frame.
    int access = 0;
    if (SDL_QueryTexture(internal::Sdl(texture), nullptr, &access, nullptr, nullptr) != 0 ||
        access == SDL_TEXTUREACCESS_TARGET)
        return {};
    if (!scaled) {
        // An opaque picture drawn untinted is a plain copy already.
        const bool plain = opaque && tint.r == 255 && tint.g == 255 && tint.b == 255;
        if (w * h < kMinUnscaledCopyPixels || plain)
            return {};
    }
    std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(texture.data().get())) + ',' +
                      std::to_string(src.x) + ',' + std::to_string(src.y) + ',' + std::to_string(src.w) +
                      ',' + std::to_string(src.h) + ',' + std::to_string(w) + ',' + std::to_string(h) + ',' +
                      std::to_string((std::uint32_t{tint.r} << 24) | (tint.g << 16) | (tint.b << 8) | tint.a);
    auto* entry = state.scaled.Find(key);
    if (!entry) {
        // Seen once: only the key is kept (a fade asks for a new tint every frame and never comes back).
        state.scaled.Put(std::move(key), {texture, {}, 1}, 0);
        return {};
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
    return entry->scaled.texture();
}

// How a picture is drawn, settled when the draw is made: a stretched copy it needs is made then,
// so a frame decides the same whether or not each draw is drawn again later.
struct PicturePlan {
    enum class Way { Fill, Copy, Prepared, Turned } way = Way::Copy;
    SDL_Rect s{}, d{};
    Rgba8 fill{};
    SDL_BlendMode fillMode = SDL_BLENDMODE_NONE;
    Texture prepared;
};

PicturePlan PlanPicture(Renderer& r, internal::RendererState& state, const Texture& texture, const RectF& src,
                        const RectF& dst, const DrawOptions& options) {
    PicturePlan plan;
    plan.s = SourceRect(texture, src);
    const SDL_Rect& s = plan.s;
    if (options.rotation != 0 || options.flipX || options.flipY) {
        plan.way = PicturePlan::Way::Turned;
        return plan;
    }
    plan.d = ToSdl(dst.Snapped());
    const SDL_Rect& d = plan.d;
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
            plan.way = PicturePlan::Way::Fill;
            plan.fill = {mod(region.argb >> 16, m.r), mod(region.argb >> 8, m.g), mod(region.argb, m.b),
                         mod(region.argb >> 24, m.a)};
            plan.fillMode = EffectiveBlend(plan.fill.a == 255, options);
            return plan;
        }
    }
    plan.prepared = PreparedCopy(r, state, texture, s, d.w, d.h, options.tint.ToRgba8());
    if (plan.prepared.valid())
        plan.way = PicturePlan::Way::Prepared;
    return plan;
}

// Only a picture copied pixel for pixel (or a plain fill) is cut exactly: a stretched or turned
// one samples its source by where it is cut.
bool CutsExactly(const PicturePlan& plan) {
    return plan.way == PicturePlan::Way::Fill || plan.way == PicturePlan::Way::Prepared ||
           (plan.way == PicturePlan::Way::Copy && plan.s.w == plan.d.w && plan.s.h == plan.d.h);
}

SDL_Rect PictureCover(const Texture& texture, const PicturePlan& plan, const DrawOptions& options) {
    switch (plan.way) {
        case PicturePlan::Way::Fill:
            return Cover(plan.d, plan.fillMode, plan.fill.a);
        case PicturePlan::Way::Prepared:
        case PicturePlan::Way::Copy: {
            const bool opaque = texture.data()->opaque && options.tint.ToRgba8().a == 255;
            DrawOptions plain = options;
            plain.tint = Color::White();
            return Cover(plan.d, EffectiveBlend(opaque, plan.way == PicturePlan::Way::Copy ? options : plain),
                         0);
        }
        case PicturePlan::Way::Turned:
            break;
    }
    return {};
}

void DrawPicture(internal::RendererState& st, const Texture& texture, const PicturePlan& plan,
                 const RectF& dst, const DrawOptions& options) {
    SDL_Texture* t = internal::Sdl(texture);
    if (!t)
        return;
    switch (plan.way) {
        case PicturePlan::Way::Fill:
            if (plan.fillMode == SDL_BLENDMODE_BLEND && plan.fill.a == 0)
                return;
            SDL_SetRenderDrawBlendMode(R(st), plan.fillMode);
            SDL_SetRenderDrawColor(R(st), plan.fill.r, plan.fill.g, plan.fill.b, plan.fill.a);
            SDL_RenderFillRect(R(st), &plan.d);
            break;
        case PicturePlan::Way::Prepared: {
            SDL_Texture* c = internal::Sdl(plan.prepared);
            DrawOptions plain = options;
            plain.tint = Color::White();
            PrepareTexture(c, plain, texture.data()->opaque && options.tint.ToRgba8().a == 255);
            SDL_RenderCopy(R(st), c, nullptr, &plan.d);
            break;
        }
        case PicturePlan::Way::Copy:
            PrepareTexture(t, options, texture.data()->opaque);
            SDL_RenderCopy(R(st), t, &plan.s, &plan.d);
            break;
        case PicturePlan::Way::Turned: {
            // Turned pictures leave transparent corners, so they always blend.
            PrepareTexture(t, options, false);
            SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
            SDL_FPoint center{options.pivot.x * dst.w, options.pivot.y * dst.h};
            int flip = (options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (options.flipY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyExF(R(st), t, &plan.s, &d, options.rotation, &center,
                              static_cast<SDL_RendererFlip>(flip));
            break;
        }
    }
    ++st.stats.drawCalls;
}

// One piece of an unturned sliced picture; a flat stretch (the middle of a panel) is a plain fill.
void SlicePiece(internal::RendererState& st, const Texture& texture, const SDL_Rect& s, const SDL_Rect& d,
                const DrawOptions& options) {
    SDL_Texture* t = internal::Sdl(texture);
    if (!t)
        return;
    internal::RegionInfo region = texture.data()->Region(s);
    if (region.uniform && (d.w > s.w || d.h > s.h)) {
        Color c = Color::FromRgba8((region.argb >> 16) & 0xFF, (region.argb >> 8) & 0xFF, region.argb & 0xFF,
                                   region.argb >> 24);
        Color tinted{c.r * options.tint.r, c.g * options.tint.g, c.b * options.tint.b, c.a * options.tint.a};
        Rgba8 v = tinted.ToRgba8();
        SDL_BlendMode mode = EffectiveBlend(v.a == 255, options);
        if (mode == SDL_BLENDMODE_BLEND && v.a == 0)
            return;
        SDL_SetRenderDrawBlendMode(R(st), mode);
        SDL_SetRenderDrawColor(R(st), v.r, v.g, v.b, v.a);
        SDL_RenderFillRect(R(st), &d);
    } else {
        PrepareTexture(t, options, region.opaque);
        SDL_RenderCopy(R(st), t, &s, &d);
    }
    ++st.stats.drawCalls;
}

}  // namespace

void Renderer::DrawTexture(const Texture& texture, const RectF& src, const RectF& dst,
                           const DrawOptions& options) {
    if (!internal::Sdl(texture) || dst.Empty() || options.tint.a <= 0)
        return;
    const RectF bounds = RotatedBounds(dst, options.rotation, options.pivot);
    if (!Visible(*state_, bounds))
        return;
    PicturePlan plan = PlanPicture(*this, *state_, texture, src, dst, options);
    auto draw = [st = state_.get(), texture, plan, dst, options] {
        DrawPicture(*st, texture, plan, dst, options);
    };
    if (!Through(
            *state_, !IsTarget(texture),
            {bounds, !CutsExactly(plan), false, PictureCover(texture, plan, options)},
            [&] {
                Key k('T');
                k.Put(texture).Put(src).Put(dst).Put(options).Put(plan.way).Put(plan.prepared);
                return k;
            },
            draw))
        draw();
}

// == Nine-slice and meshes ==
void Renderer::DrawNineSlice(const Texture& texture, const RectF& srcRect, const NineSlice& slice,
                             const RectF& dst, const DrawOptions& options) {
    SDL_Texture* t = internal::Sdl(texture);
    if (!t || dst.Empty() || options.tint.a <= 0)
        return;
    if (!Visible(*state_, RotatedBounds(dst, options.rotation, options.pivot)))
        return;
    // Unturned, each piece is a draw of its own (only the stretched ones are cut inexactly).
    const bool turned = options.rotation != 0;
    if (turned &&
        Through(
            *state_, !IsTarget(texture), {RotatedBounds(dst, options.rotation, options.pivot), true},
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

    if (!turned) {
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
                const bool flat = region.uniform && (d.w > s.w || d.h > s.h);
                Reach reach{{static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.w),
                             static_cast<float>(d.h)},
                            (d.w != s.w || d.h != s.h) && !flat};
                if (flat) {
                    Color c = Color::FromRgba8((region.argb >> 16) & 0xFF, (region.argb >> 8) & 0xFF,
                                               region.argb & 0xFF, region.argb >> 24);
                    Rgba8 v = Color{c.r * options.tint.r, c.g * options.tint.g, c.b * options.tint.b,
                                    c.a * options.tint.a}
                                  .ToRgba8();
                    reach.cover = Cover(d, EffectiveBlend(v.a == 255, options), v.a);
                } else {
                    reach.cover = Cover(d, EffectiveBlend(region.opaque, options), 0);
                }
                auto piece = [st = state_.get(), texture, s, d, options] {
                    SlicePiece(*st, texture, s, d, options);
                };
                if (!Through(
                        *state_, !IsTarget(texture), reach,
                        [&] {
                            Key k('n');
                            k.Put(texture).Put(s).Put(d).Put(options);
                            return k;
                        },
                        piece))
                    piece();
            }
        }
        return;
    }
    // Turned: one mesh of the 4x4 grid of corners.
    PrepareTexture(t, options);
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
    if (vertices.empty())
        return;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    const RectF bounds{minX, minY, std::max(maxX - minX, 1.0f), std::max(maxY - minY, 1.0f)};
    if (!Visible(*state_, bounds))
        return;
    if (!state_->reuse.busy && state_->reuse.open) {
        // Recorded draws hold their own copy of the mesh.
        std::vector<Vertex> v(vertices.begin(), vertices.end());
        std::vector<int> i(indices.begin(), indices.end());
        Through(
            *state_, !IsTarget(texture), {bounds, true},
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
    SDL_Texture* t = internal::Sdl(texture);
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    Geometry(*state_, t, vertices, indices, ToSdl(blend));
}

// == Clips ==
void Renderer::PushClip(const RectF& rect) {
    auto& level = Top(*state_);
    SDL_Rect r = ToSdl(rect.Snapped());
    r.w = std::max(0, r.w);
    r.h = std::max(0, r.h);
    SDL_Rect clip = Intersect(r, level.clips.empty() ? OutputRect(*state_) : level.clips.back());
    level.clips.push_back(clip);
    ApplyClip(*state_);
}

void Renderer::PopClip() {
    auto& level = Top(*state_);
    if (level.clips.empty()) {
        Log::Error("Clip popped with none pushed: 0");
        return;
    }
    level.clips.pop_back();
    ApplyClip(*state_);
}

std::optional<RectF> Renderer::currentClip() const {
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
    if (state_->levels.size() == 1)
        Flush(*state_);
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
    if (state_->levels.size() > 1) {
        Log::Warning("Render targets were left pushed at present: " +
                     std::to_string(state_->levels.size() - 1));
        state_->levels.resize(1);
        SDL_SetRenderTarget(R(*state_), nullptr);
        ApplyClip(*state_);
    }
    EndReuse(*state_);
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
    reuse.last.clear();
    reuse.lastValid = false;
    reuse.kept.reset();
}

const FrameStats& Renderer::stats() const {
    return state_->stats;
}
const Texture& Renderer::white() const {
    return state_->white;
}

}  // namespace el::backend
