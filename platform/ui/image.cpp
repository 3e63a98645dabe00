/*
 * Draws sprites and raw textures through the draw context. Image::Draw chooses a path by type: a
 * plain quad, a nine-piece grid with fixed borders, or a partial fill, which is a cropped quad or
 * a triangle fan. Positions use canvas units with y up and texture coordinates run y down, so the
 * paths pair the top edge with the smaller v. RawImage instead cuts its uv rectangle into tiles.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/canvas.h"

namespace el::ui {
namespace {

struct Uv {
    float u0, v0, u1, v1;  // texture space, y down: (u0, v0) is the sprite's top-left
};

// Normalises the sprite's area by the texture size: a 32x32 area at (64, 0) in a 128x128 texture
// gives u 0.5 to 0.75 and v 0 to 0.25. An invalid sprite gets the full range.
Uv UvOf(const Sprite& s) {
    if (!s.valid())
        return {0, 0, 1, 1};
    auto a = s.area();
    float tw = static_cast<float>(s.texture.width()), th = static_cast<float>(s.texture.height());
    return {a.x / tw, a.y / th, (a.x + a.w) / tw, (a.y + a.h) / th};
}

}  // namespace

void Image::SetSprite(Sprite sprite) {
    // Compared before the move replaces the old sprite. Swapping in a sprite of equal size
    // requests no layout pass.
    bool sizeChanged = sprite.width() != sprite_.width() || sprite.height() != sprite_.height();
    sprite_ = std::move(sprite);
    if (sizeChanged)
        SetLayoutDirty();
}

// Sprite pixels per canvas unit. A sprite at 200 with a reference of 100 and multiplier 1 gives 2,
// so 64 pixels span 32 units. Zero or negative settings fall back to defaults, because callers
// divide by the result.
float Image::pixelsPerUnit() const {
    float reference = 100;
    if (Canvas* c = canvas())
        if (auto* scaler = c->rootCanvas()->GetComponent<CanvasScaler>())
            reference = scaler->referencePixelsPerUnit;
    float ppu = sprite_.pixelsPerUnit > 0 ? sprite_.pixelsPerUnit : 100;
    float mul = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    return ppu / (reference > 0 ? reference : 100) * mul;
}

float Image::preferredWidth() const {
    if (!sprite_.valid())
        return 0;
    return sprite_.width() / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite_.valid())
        return 0;
    return sprite_.height() / pixelsPerUnit();
}

void Image::SetNativeSize() {
    if (!sprite_.valid())
        return;
    RectTransform& r = rectTransform();
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta({preferredWidth(), preferredHeight()});
}

// Shrinks one side to match the sprite's ratio and shares out the spare room by the pivot. A
// square sprite in a 200x100 rectangle becomes 100 wide, and with pivot.x 0.5 it moves right by
// 50.
Rect Image::AspectRect(const Rect& r) const {
    if (!preserveAspect || !sprite_.valid() || sprite_.height() <= 0 || r.height <= 0)
        return r;
    float spriteRatio = sprite_.width() / sprite_.height();
    float rectRatio = r.width / r.height;
    Vector2 pivot = rectTransform().pivot();
    Rect out = r;
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::Draw(const DrawContext& ctx) {
    Rect r = ctx.geometry.rect;
    if (r.width <= 0 || r.height <= 0)
        return;
    switch (type) {
        case Type::Simple:
            DrawSimple(ctx, AspectRect(r));
            break;
        case Type::Sliced:
            // Without any border there is nothing to slice, so one quad covers the full rectangle;
            // preserveAspect is not applied to this type.
            if (sprite_.valid() && (sprite_.border.left > 0 || sprite_.border.right > 0 ||
                                    sprite_.border.top > 0 || sprite_.border.bottom > 0))
                DrawSliced(ctx, r);
            else
                DrawSimple(ctx, r);
            break;
        case Type::Filled:
            DrawFilled(ctx, AspectRect(r));
            break;
    }
}

void Image::DrawSimple(const DrawContext& ctx, const Rect& r) const {
    Uv uv = UvOf(sprite_);
    ctx.Quad(sprite_.valid() ? &sprite_.texture : nullptr, r, uv.u0, uv.v0, uv.u1, uv.v1, drawColor());
}

void Image::DrawSliced(const DrawContext& ctx, const Rect& r) const {
    Uv uv = UvOf(sprite_);
    float tw = static_cast<float>(sprite_.texture.width()), th = static_cast<float>(sprite_.texture.height());
    const auto& b = sprite_.border;
    float ppu = pixelsPerUnit();
    // Borders in canvas units; a rectangle smaller than its borders shrinks them evenly.
    float left = b.left / ppu, right = b.right / ppu, top = b.top / ppu, bottom = b.bottom / ppu;
    // With borders of 30 and 10 in a width of 20, k is 0.5 and they become 15 and 5, leaving the
    // middle column no width.
    if (left + right > r.width && left + right > 0) {
        float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (top + bottom > r.height && top + bottom > 0) {
        float k = r.height / (top + bottom);
        top *= k, bottom *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    float ys[4] = {r.yMax(), r.yMax() - top, r.yMin() + bottom, r.yMin()};  // top to bottom
    // Texture cuts use the unscaled border pixels, so a shrunken border still shows its whole
    // artwork.
    float us[4] = {uv.u0, uv.u0 + b.left / tw, uv.u1 - b.right / tw, uv.u1};
    float vs[4] = {uv.v0, uv.v0 + b.top / th, uv.v1 - b.bottom / th, uv.v1};
    if (!ctx.geometry.toScreen.AxisAligned()) {
        // Turned: one mesh with shared corners, so the nine pieces meet without seams.
        el::backend::Rgba8 color = ctx.Final(drawColor());
        PaintVertex verts[16];
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                verts[row * 4 + col] = {ctx.ToPixels({xs[col], ys[row]}), color, {us[col], vs[row]}};
        std::vector<int> indices;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                if (row == 1 && col == 1 && !fillCenter)
                    continue;
                int a = row * 4 + col;
                // Each row has four vertices, so a is the cell's top-left, a + 1 its top-right, a
                // + 5 its bottom-right and a + 4 its bottom-left.
                indices.insert(indices.end(), {a, a + 1, a + 5, a, a + 5, a + 4});
            }
        ctx.painter.DrawTriangles(&sprite_.texture, verts, indices);
        return;
    }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter)
                continue;
            float x0 = xs[col], x1 = xs[col + 1], yTop = ys[row], yBottom = ys[row + 1];
            // A missing border or a fully squeezed middle leaves an empty piece, which is skipped.
            if (x1 - x0 <= 0 || yTop - yBottom <= 0)
                continue;
            ctx.Quad(&sprite_.texture, Rect::MinMax(x0, yBottom, x1, yTop), us[col], vs[row], us[col + 1],
                     vs[row + 1], drawColor());
        }
}

void Image::DrawFilled(const DrawContext& ctx, const Rect& r) const {
    float f = Clamp01(fillAmount);
    if (f <= 0)
        return;
    Uv uv = UvOf(sprite_);
    const el::backend::Texture* tex = sprite_.valid() ? &sprite_.texture : nullptr;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Rectangle and texture range are cut by the same fraction, so the picture is
            // uncovered rather than squashed. At f 0.25 a width of 80 draws 20 units: the first
            // quarter of the picture from the left, or the last quarter from the right.
            float w = r.width * f, du = (uv.u1 - uv.u0) * f;
            if (fillOrigin == Right)
                ctx.Quad(tex, {r.xMax() - w, r.y, w, r.height}, uv.u1 - du, uv.v0, uv.u1, uv.v1, drawColor());
            else
                ctx.Quad(tex, {r.x, r.y, w, r.height}, uv.u0, uv.v0, uv.u0 + du, uv.v1, drawColor());
            return;
        }
        case FillMethod::Vertical: {
            float h = r.height * f, dv = (uv.v1 - uv.v0) * f;
            // v0 is the picture's top, so a fill from the top keeps v0 and one from the bottom
            // keeps v1.
            if (fillOrigin == Top)
                ctx.Quad(tex, {r.x, r.yMax() - h, r.width, h}, uv.u0, uv.v0, uv.u1, uv.v0 + dv, drawColor());
            else
                ctx.Quad(tex, {r.x, r.y, r.width, h}, uv.u0, uv.v1 - dv, uv.u1, uv.v1, drawColor());
            return;
        }
        case FillMethod::Radial360:
            if (f >= 1)
                DrawSimple(ctx, r);
            else
                DrawRadial(ctx, r, uv.u0, uv.v0, uv.u1, uv.v1);
            return;
    }
}

// A fan from the centre over the swept angle. Angles are measured in the unit square of the
// picture, so the sweep advances evenly along the picture's edges whatever its aspect.
void Image::DrawRadial(const DrawContext& ctx, const Rect& r, float u0, float v0, float u1, float v1) const {
    constexpr float kPi = 3.14159265358979f;
    float f = Clamp01(fillAmount);
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // An origin outside 0 to 3 is clamped so that the table lookup stays in range.
    float start = kStart[std::clamp(fillOrigin, 0, 3)];
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = 360 * f;

    std::vector<float> angles{start};
    std::vector<float> corners;
    // The square's corners lie at 45, 135, 225 and 315 degrees. Those inside the sweep need their
    // own vertex, or the fan's outer edge would cut across them. Adding 720 keeps fmod's input
    // positive. Starting at 90, clockwise with a quarter fill, 45 gives rel 45 and is kept, while
    // 135 gives 315 and is dropped; the final angles are 90, 45 and 0.
    for (int k = 0; k < 4; ++k) {
        float c = 45 + 90.0f * k;
        float rel = std::fmod(dir * (c - start) + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep)
            corners.push_back(rel);
    }
    // The fan joins neighbouring vertices, so corners must follow in sweep order.
    std::sort(corners.begin(), corners.end());
    for (float rel : corners)
        angles.push_back(start + dir * rel);
    angles.push_back(start + dir * sweep);

    auto point = [&](float degrees) {
        float a = degrees * kPi / 180;
        float cx = std::cos(a), cy = std::sin(a);
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees becomes (1, 1). The larger one is at least about 0.7, so the division is well
        // defined.
        float m = std::max(std::fabs(cx), std::fabs(cy));
        return Vector2{cx / m, cy / m};  // on the square's edge, -1..1
    };
    el::backend::Rgba8 color = ctx.Final(drawColor());
    auto vertex = [&](Vector2 n) {
        Vector2 local{r.x + (n.x + 1) / 2 * r.width, r.y + (n.y + 1) / 2 * r.height};
        // n runs from -1 to 1 with y up, so n.y = 1 lands on v0, the top of the picture.
        return PaintVertex{
            ctx.ToPixels(local), color, {u0 + (n.x + 1) / 2 * (u1 - u0), v1 - (n.y + 1) / 2 * (v1 - v0)}};
    };
    std::vector<PaintVertex> verts{vertex({0, 0})};
    for (float a : angles)
        verts.push_back(vertex(point(a)));
    std::vector<int> indices;
    // Vertex 0 is the centre; each triangle joins it to two consecutive edge points.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    ctx.painter.DrawTriangles(sprite_.valid() ? &sprite_.texture : nullptr, verts, indices);
}

void RawImage::Draw(const DrawContext& ctx) {
    const Rect& r = ctx.geometry.rect;
    // A zero uv extent is rejected here because toX and toY divide by it.
    if (r.width <= 0 || r.height <= 0 || uvRect.width == 0 || uvRect.height == 0)
        return;
    const el::backend::Texture* tex = texture.valid() ? &texture : nullptr;
    // The renderer cannot repeat a texture, so a rectangle past 0..1 is cut into whole tiles.
    float ua = std::min(uvRect.xMin(), uvRect.xMax()), ub = std::max(uvRect.xMin(), uvRect.xMax());
    float va = std::min(uvRect.yMin(), uvRect.yMax()), vb = std::max(uvRect.yMin(), uvRect.yMax());
    // Tiles are the whole-number cells the range touches: u from 0 to 2.5 gives i from 0 to 2.
    int i0 = static_cast<int>(std::floor(ua)), i1 = static_cast<int>(std::ceil(ub));
    int j0 = static_cast<int>(std::floor(va)), j1 = static_cast<int>(std::ceil(vb));
    constexpr int kMaxTiles = 64;
    // Over 64 tiles along an axis, or without a texture, a single quad with the full 0 to 1 range
    // is drawn and uvRect is not used.
    if (i1 - i0 > kMaxTiles || j1 - j0 > kMaxTiles || !tex) {
        ctx.Quad(tex, r, 0, 0, 1, 1, drawColor());
        return;
    }
    auto toX = [&](float u) { return r.x + (u - uvRect.x) / uvRect.width * r.width; };
    auto toY = [&](float v) { return r.y + (v - uvRect.y) / uvRect.height * r.height; };
    for (int i = i0; i < i1; ++i)
        for (int j = j0; j < j1; ++j) {
            // Clips the tile to the requested range. With u from 0 to 2.5 across 100 units, tile 2
            // keeps 2 to 2.5, which lands on x 80 to 100 and shows the left half of the texture.
            float s0 = std::max(ua, static_cast<float>(i)), s1 = std::min(ub, static_cast<float>(i + 1));
            float t0 = std::max(va, static_cast<float>(j)), t1 = std::min(vb, static_cast<float>(j + 1));
            if (s1 <= s0 || t1 <= t0)
                continue;
            float xa = toX(s0), xb = toX(s1), ya = toY(t0), yb = toY(t1);
            // A negative uv extent makes toX or toY run backwards, so the ends are put in order
            // here and the texture coordinates are swapped below to keep the picture mirrored.
            Rect piece = Rect::MinMax(std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb));
            // Texture v runs down from the top; uv v runs up from the bottom.
            float tu0 = s0 - i, tu1 = s1 - i, tv0 = 1 - (t1 - j), tv1 = 1 - (t0 - j);
            if (uvRect.width < 0)
                std::swap(tu0, tu1);
            if (uvRect.height < 0)
                std::swap(tv0, tv1);
            ctx.Quad(tex, piece, tu0, tv0, tu1, tv1, drawColor());
        }
}

}  // namespace el::ui
