/*
 * Carries drawing, text and input between the UI system and the platform backend. ConnectBackend
 * installs callbacks and two adapter objects that hold references into the backend, so control
 * comes from the UI system from then on. Quads become fills or texture copies where their shape
 * allows it and clipped triangles otherwise; masked content is collected in offscreen layers that
 * PopLayer cuts by a shape and draws onto the target below. The painter works in pixels with y
 * pointing down, while screen data and input events are flipped here to point up. Layer pushes and
 * pops must be balanced, because the nesting depth selects the pooled targets.
 */
#include "platform/ui/backend_bridge.h"

#include <algorithm>
#include <cmath>

namespace el::ui {
namespace bk = el::backend;

// --- painter -------------------------------------------------------------------------------------

int BackendPainter::width() const {
    return static_cast<int>(renderer_.outputSize().x);
}

int BackendPainter::height() const {
    return static_cast<int>(renderer_.outputSize().y);
}

namespace {

// A corner during clipping. Colours are held as floats in 0 to 255 so that repeated cuts don't
// round them each time; DrawTriangles rounds once at the end.
struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

// Interpolates position, picture coordinates and colour with the same t, so a cut edge keeps its
// texture and gradient in place. With t = 0.25 between x = -10 and x = 30 the new corner lies at x
// = 0.
ClipVertex Mix(const ClipVertex& p, const ClipVertex& q, float t) {
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
            p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Cuts a convex polygon to one side of an axis-aligned line (Sutherland-Hodgman).
template <class Inside, class Cross>
void ClipEdge(std::vector<ClipVertex>& poly, Inside inside, Cross cross) {
    // The result goes into a separate list, since each corner is read twice: as the start of its
    // own edge and as the end of the one before.
    std::vector<ClipVertex> out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& p = poly[i];
        // The modulo joins the last corner to the first, so the closing edge is cut too. An empty
        // polygon never enters the loop and stays empty.
        const ClipVertex& q = poly[(i + 1) % poly.size()];
        bool pin = inside(p), qin = inside(q);
        if (pin)
            out.push_back(p);
        // cross runs only when the two ends lie on different sides, so their coordinates on the
        // clip axis differ and its division has a non-zero divisor.
        if (pin != qin)
            out.push_back(Mix(p, q, cross(p, q)));
    }
    poly.swap(out);
}

}  // namespace

// Entries in clips_ are already intersected with the ones below them, so the top one stands for
// the whole stack. The output bounds apply even when no clip has been pushed.
bk::RectF BackendPainter::CurrentClip() const {
    bk::RectF whole{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    return clips_.empty() ? whole : clips_.back().Intersect(whole);
}

void BackendPainter::DrawTriangles(const bk::Texture* texture, std::span<const PaintVertex> vertices,
                                   std::span<const int> indices) {
    // Declared at function level because texture may point to it until DrawGeometry at the end.
    bk::Texture grey;
    if (greyscale_ && texture != nullptr && texture->valid()) {
        grey = renderer_.GreyscaleCopy(*texture);
        texture = &grey;
    }
    // Triangles are cut to what can be seen first: the software renderer reads outside its
    // pictures when textured triangles reach past the edge of the target.
    bk::RectF clip = CurrentClip();
    if (clip.Empty())
        return;
    float x0 = clip.x, y0 = clip.y, x1 = clip.Right(), y1 = clip.Bottom();
    // The scratch vectors are members, so their capacity is reused from call to call.
    scratch_.clear();
    scratchIndices_.clear();
    std::vector<ClipVertex> poly;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        poly.clear();
        for (int k = 0; k < 3; ++k) {
            int index = indices[i + k];
            // One index out of range drops the whole batch, including triangles already cut,
            // because nothing reaches the renderer before the loop has finished.
            if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
                return;
            const PaintVertex& v = vertices[index];
            poly.push_back({v.position.x, v.position.y, v.uv.x, v.uv.y, float(v.color.r), float(v.color.g),
                            float(v.color.b), float(v.color.a)});
        }
        // Left, right, top and bottom are cut in turn, each working on what the last one left. For
        // x0 = 0 and an edge from x = -10 to x = 30 the crossing is at t = 10 / 40 = 0.25.
        ClipEdge(
            poly, [&](const ClipVertex& p) { return p.x >= x0; },
            [&](const ClipVertex& p, const ClipVertex& q) { return (x0 - p.x) / (q.x - p.x); });
        ClipEdge(
            poly, [&](const ClipVertex& p) { return p.x <= x1; },
            [&](const ClipVertex& p, const ClipVertex& q) { return (x1 - p.x) / (q.x - p.x); });
        ClipEdge(
            poly, [&](const ClipVertex& p) { return p.y >= y0; },
            [&](const ClipVertex& p, const ClipVertex& q) { return (y0 - p.y) / (q.y - p.y); });
        ClipEdge(
            poly, [&](const ClipVertex& p) { return p.y <= y1; },
            [&](const ClipVertex& p, const ClipVertex& q) { return (y1 - p.y) / (q.y - p.y); });
        // Fewer than three corners means the triangle lies outside the clip and nothing of it is
        // left to fill.
        if (poly.size() < 3)
            continue;
        // Indices count from the start of the shared vertex list, so those of this polygon are
        // shifted by the number of vertices already there.
        int base = static_cast<int>(scratch_.size());
        for (const ClipVertex& c : poly)
            scratch_.push_back({{c.x, c.y},
                                bk::Color::FromRgba8(static_cast<std::uint8_t>(std::lround(c.r)),
                                                     static_cast<std::uint8_t>(std::lround(c.g)),
                                                     static_cast<std::uint8_t>(std::lround(c.b)),
                                                     static_cast<std::uint8_t>(std::lround(c.a))),
                                {std::clamp(c.u, 0.0f, 1.0f), std::clamp(c.v, 0.0f, 1.0f)}});
        // The cut polygon is still convex, so a fan from its first corner fills it. Five corners
        // give the triangles 0 1 2, 0 2 3 and 0 3 4.
        for (std::size_t k = 1; k + 1 < poly.size(); ++k)
            scratchIndices_.insert(scratchIndices_.end(),
                                   {base, base + static_cast<int>(k), base + static_cast<int>(k) + 1});
    }
    if (!scratchIndices_.empty())
        renderer_.DrawGeometry(texture ? *texture : bk::Texture{}, scratch_, scratchIndices_);
}

// Takes the corners in the order top left, top right, bottom right, bottom left. The texture-copy
// path reads picture coordinates from the first and third corner only.
void BackendPainter::DrawQuad(const bk::Texture* texture, const PaintVertex (&q)[4]) {
    // Tolerance in pixels, used for the upright test and for comparing picture size with drawn
    // size.
    constexpr float kEps = 0.01f;
    const auto &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
    bool sameColor = tl.color == tr.color && tl.color == br.color && tl.color == bl.color;
    float ax = tr.position.x - tl.position.x, ay = tr.position.y - tl.position.y;  // along the top edge
    float bx = bl.position.x - tl.position.x, by = bl.position.y - tl.position.y;  // down the left edge
    float w = std::hypot(ax, ay), h = std::hypot(bx, by);
    // A collapsed quad covers no area. Without this return it would fail the rectangle test below,
    // as 0 < 0 is false, and go on to the triangle path.
    if (w < 1e-3f || h < 1e-3f)
        return;
    // Rectangles, turned or not, go through texture copies; only sheared quads need triangles (the
    // software renderer's textured triangles are slower and less robust).
    bool rectangle = std::fabs(ax * bx + ay * by) < 1e-3f * w * h;
    if (!sameColor || !rectangle) {
        Painter::DrawQuad(texture, q);  // greys the picture in DrawTriangles
        return;
    }
    // Made only once the triangle path is ruled out, since DrawTriangles makes its own grey copy.
    // The variable must live until the DrawTexture call.
    bk::Texture grey;
    if (greyscale_ && texture != nullptr && texture->valid()) {
        grey = renderer_.GreyscaleCopy(*texture);
        texture = &grey;
    }
    bk::Color color = bk::Color::FromRgba8(tl.color.r, tl.color.g, tl.color.b, tl.color.a);
    // Requires positive width and height as well, so mirrored quads take the turned path, where
    // the flip is worked out.
    bool upright = std::fabs(ay) < kEps && std::fabs(bx) < kEps && ax > 0 && by > 0;
    bk::DrawOptions options;
    options.tint = color;
    bk::RectF dst;
    if (upright) {
        dst = {tl.position.x, tl.position.y, ax, by};
    } else {
        // About the quad's centre, turned by the top edge's angle (clockwise on screen); a mirrored
        // quad (its left edge running up) is flipped in its own frame first.
        float cx = (tl.position.x + br.position.x) / 2, cy = (tl.position.y + br.position.y) / 2;
        // The rectangle is given unturned around the centre. A 50 by 20 quad with its top edge
        // running down from (20, 0) to (20, 50) and its left edge ending at (0, 0) has centre (10,
        // 25), so dst is (-15, 15, 50, 20) and the rotation 90.
        dst = {cx - w / 2, cy - h / 2, w, h};
        options.rotation = std::atan2(ay, ax) * 180.0f / 3.14159265358979f;
        // The cross product is negative when the corners run the other way round. A quad mirrored
        // left to right gets an angle of 180 degrees plus this vertical flip, which together make
        // a horizontal mirror.
        options.flipY = ax * by - ay * bx < 0;
    }
    if (!texture || !texture->valid()) {
        // An opaque fill replaces what is below: no need to blend (a full-screen background costs
        // a fraction of a blended one in the software renderer).
        if (upright) {
            renderer_.FillRect(dst, color, tl.color.a == 255 ? bk::BlendMode::None : bk::BlendMode::Blend);
        } else {
            options.tint = bk::Color::White();  // the fill's colour is the colour; no second tint
            renderer_.FillRect(dst, color, options);
        }
        return;
    }
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = tl.uv.x, v0 = tl.uv.y, u1 = br.uv.x, v1 = br.uv.y;
    // The source rectangle needs a positive size, so reversed coordinates are swapped and the
    // reversal is kept as a flip. The flag is toggled, not set, because a mirrored quad with
    // reversed coordinates cancels out.
    if (u1 < u0) {
        std::swap(u0, u1);
        options.flipX = !options.flipX;
    }
    if (v1 < v0) {
        std::swap(v0, v1);
        options.flipY = !options.flipY;
    }
    // Picture coordinates become texels. In a 64 texel wide texture, u from 0.25 to 0.75 gives x =
    // 16 and w = 32.
    bk::RectF src{u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th};
    // Pictures drawn upright at their own size land on whole pixels, so texts and icons stay sharp.
    if (upright && std::fabs(src.w - dst.w) < kEps && std::fabs(src.h - dst.h) < kEps) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    renderer_.DrawTexture(*texture, src, dst, options);
}

void BackendPainter::PushClip(bk::RectI rect) {
    bk::RectF r{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                static_cast<float>(rect.h)};
    // DrawTriangles cuts its geometry itself and needs to know the clip, so a copy is kept beside
    // the renderer's own. (0, 0, 100, 100) followed by (50, 50, 100, 100) leaves (50, 50, 50, 50)
    // on top.
    clips_.push_back(clips_.empty() ? r : clips_.back().Intersect(r));
    renderer_.PushClip(r);
}

void BackendPainter::PopClip() {
    if (!clips_.empty())
        clips_.pop_back();
    renderer_.PopClip();
}

// Grows the pool on demand and creates the target again when it is invalid or the output size has
// changed. The reference points into the vector, so a later call with a higher index for the same
// pool may invalidate it.
bk::RenderTarget& BackendPainter::Pooled(std::vector<bk::RenderTarget>& pool, std::size_t index) {
    if (pool.size() <= index)
        pool.resize(index + 1);
    int w = width(), h = height();
    bk::RenderTarget& t = pool[index];
    if (!t.valid() || t.width() != w || t.height() != h)
        t = renderer_.CreateRenderTarget(w, h);
    return t;
}

void BackendPainter::PushLayer() {
    // The depth before the increment is the index: the outermost layer uses entry 0 and one nested
    // in it entry 1, so an open layer is not reused.
    bk::RenderTarget& layer = Pooled(layers_, depth_++);
    // A pushed target starts without a clip; the clips in force come back when it is popped.
    savedClips_.push_back(std::move(clips_));
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    clips_.clear();
    renderer_.PushTarget(layer);
    // Pooled targets still hold their last picture, so they start out transparent.
    renderer_.Clear(bk::Color::Clear());
}

// Closes the innermost layer, draws the shape into a second target of the same depth, masks the
// layer with it and draws the result below. drawShape must not push a layer: the depth is already
// lowered, so it would be handed this same layer and clear it.
void BackendPainter::PopLayer(const std::function<void()>& drawShape, bool keepOutside) {
    if (depth_ == 0)
        return;
    std::size_t index = --depth_;
    renderer_.PopTarget();
    if (!savedClips_.empty()) {
        // Restored before drawShape runs, so the shape is cut by the clips that were in force
        // outside the layer.
        clips_ = std::move(savedClips_.back());
        savedClips_.pop_back();
    }
    bk::RenderTarget& layer = layers_[index];
    bk::RenderTarget& shape = Pooled(shapes_, index);
    renderer_.PushTarget(shape);
    renderer_.Clear(bk::Color::Clear());
    drawShape();
    renderer_.PopTarget();
    bk::RectF whole{0, 0, static_cast<float>(layer.width()), static_cast<float>(layer.height())};
    renderer_.ApplyMask(layer, shape.texture(), {}, whole,
                        keepOutside ? bk::MaskMode::CutOut : bk::MaskMode::KeepInside);
    renderer_.DrawTexture(layer.texture(), whole);
}

// --- text ----------------------------------------------------------------------------------------

namespace {

// Wrap width and alignment are not part of the style; the callers pass them separately.
bk::TextStyle StyleOf(const TextRequest& r) {
    bk::TextStyle s;
    s.size = r.pixelSize;
    s.bold = r.style == FontStyle::Bold || r.style == FontStyle::BoldItalic;
    s.italic = r.style == FontStyle::Italic || r.style == FontStyle::BoldItalic;
    s.lineSpacing = r.lineSpacing;
    return s;
}

}  // namespace

TextLayout BackendTextService::Measure(const TextRequest& request) {
    // Returns sizes only. The run list stays empty because no picture is made.
    bk::TextMetrics m = text_.Measure(request.text, StyleOf(request), request.wrapWidth);
    return {m.width, m.height, m.lines, {}};
}

TextLayout BackendTextService::Render(const TextRequest& request) {
    bk::TextAlign align = request.horizontalAlign == 1   ? bk::TextAlign::Center
                          : request.horizontalAlign == 2 ? bk::TextAlign::Right
                                                         : bk::TextAlign::Left;
    bk::TextImage image =
        text_.Render(request.text, StyleOf(request), request.color, request.wrapWidth, align);
    TextLayout out{image.width, image.height, image.lines, {}};
    // Without a valid texture the layout still reports its size and line count but has no runs, so
    // a caller can't count on a first run.
    if (image.texture.valid())
        out.runs.push_back({image.texture, {0, 0, image.width, image.height}});
    return out;
}

std::vector<std::string> BackendTextService::WrapLines(const TextRequest& request) {
    return text_.WrapLines(request.text, StyleOf(request), request.wrapWidth);
}

float BackendTextService::LineHeight(int pixelSize, FontStyle style) {
    TextRequest r;
    r.pixelSize = pixelSize;
    r.style = style;
    return text_.LineHeight(StyleOf(r));
}

// --- input ---------------------------------------------------------------------------------------

KeyCode ToKeyCode(bk::Key key) {
    // A key without a case becomes None, and TranslateInput drops its events. A new shortcut key
    // therefore needs an entry here before the UI can see it.
    switch (key) {
        case bk::Key::Escape:
            return KeyCode::Escape;
        case bk::Key::Enter:
            return KeyCode::Return;
        case bk::Key::Backspace:
            return KeyCode::Backspace;
        case bk::Key::Delete:
            return KeyCode::Delete;
        case bk::Key::Tab:
            return KeyCode::Tab;
        case bk::Key::Space:
            return KeyCode::Space;
        case bk::Key::Left:
            return KeyCode::Left;
        case bk::Key::Right:
            return KeyCode::Right;
        case bk::Key::Up:
            return KeyCode::Up;
        case bk::Key::Down:
            return KeyCode::Down;
        case bk::Key::Home:
            return KeyCode::Home;
        case bk::Key::End:
            return KeyCode::End;
        case bk::Key::A:
            return KeyCode::A;
        case bk::Key::C:
            return KeyCode::C;
        case bk::Key::S:
            return KeyCode::S;
        case bk::Key::V:
            return KeyCode::V;
        case bk::Key::X:
            return KeyCode::X;
        case bk::Key::Z:
            return KeyCode::Z;
        case bk::Key::F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// Appends to out in the order of arrival and does not clear it first.
void TranslateInput(const std::vector<bk::InputEvent>& in, float screenHeight, std::vector<InputEvent>& out) {
    // Moves the origin from the top left to the bottom left: on a screen 1920 high, y = 100
    // becomes 1820.
    auto flip = [screenHeight](bk::Vec2 p) { return Vector2{p.x, screenHeight - p.y}; };
    for (const bk::InputEvent& event : in) {
        if (auto* p = std::get_if<bk::PointerEvent>(&event)) {
            InputEvent e;
            switch (p->phase) {
                case bk::PointerPhase::Down:
                    e.type = InputEvent::Type::PointerDown;
                    break;
                case bk::PointerPhase::Move:
                    e.type = InputEvent::Type::PointerMove;
                    break;
                case bk::PointerPhase::Up:
                    e.type = InputEvent::Type::PointerUp;
                    break;
                case bk::PointerPhase::Cancel:
                    e.type = InputEvent::Type::PointerCancel;
                    break;
            }
            e.pointerId = p->pointerId;
            // The button is encoded in the pointer id: -2 is right, -3 is middle, and every other
            // id counts as left.
            e.button = p->pointerId == -2   ? InputButton::Right
                       : p->pointerId == -3 ? InputButton::Middle
                                            : InputButton::Left;
            e.position = flip(p->position);
            out.push_back(std::move(e));
        } else if (auto* w = std::get_if<bk::WheelEvent>(&event)) {
            InputEvent e;
            e.type = InputEvent::Type::Wheel;
            e.position = flip(w->position);
            // Only the position is flipped; the wheel delta passes through with its sign
            // unchanged.
            e.wheel = {w->delta.x, w->delta.y};
            out.push_back(std::move(e));
        } else if (auto* k = std::get_if<bk::KeyEvent>(&event)) {
            KeyCode code = ToKeyCode(k->key);
            if (code == KeyCode::None)
                continue;
            InputEvent e;
            e.type = k->down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            e.key = code;
            out.push_back(std::move(e));
        } else if (auto* t = std::get_if<bk::TextInputEvent>(&event)) {
            InputEvent e;
            e.type = InputEvent::Type::Text;
            e.text = t->text;
            out.push_back(std::move(e));
        }
    }
}

// --- connection ----------------------------------------------------------------------------------

void ConnectBackend(UiSystem& ui, bk::Backend& backend, BackendBridgeOptions options) {
    bk::Window& window = backend.window();
    // The callback holds the window by reference and reads it anew on each call, so a resize shows
    // up without connecting again.
    ui.SetScreenSource([&window] {
        ScreenInfo s;
        s.width = window.pixelWidth();
        s.height = window.pixelHeight();
        s.dpi = window.dpi();
        bk::RectF safe = window.safeArea();
        // A rectangle is flipped by its bottom edge: with height 1920, a safe area at y = 80 and
        // 1800 high starts at 1920 - 80 - 1800 = 40.
        s.safeArea = Rect{safe.x, s.height - safe.y - safe.h, safe.w, safe.h};
        return s;
    });
    bk::Input& input = backend.input();
    // Copied into a local so the callback can keep it by value; options is gone once this function
    // returns.
    bool poll = options.pollInput;
    ui.SetInputSource([&input, &window, poll](std::vector<InputEvent>& out) {
        const auto& events = poll ? input.Poll() : input.events();
        TranslateInput(events, static_cast<float>(window.pixelHeight()), out);
    });
    ui.SetTextInputControl([&input, &window](bool active, Rect area) {
        if (!active) {
            input.StopTextInput();
            return;
        }
        float h = static_cast<float>(window.pixelHeight());
        // The reverse flip for the backend, which wants the top edge. An area from y = 100 to 160
        // on a screen 1920 high starts at 1760.
        input.StartTextInput({area.x, h - area.yMax(), area.width, area.height});
    });
    ui.SetPainter(std::make_shared<BackendPainter>(backend.renderer()));
    ui.SetTextService(std::make_shared<BackendTextService>(backend.text()));
}

// Hands the UI its latest screen as a plain value, then clears the callbacks and adapters that
// refer to the backend.
void DisconnectBackend(UiSystem& ui) {
    ScreenInfo last = ui.screen();
    ui.SetScreen(last);
    ui.SetInputSource(nullptr);
    ui.SetTextInputControl(nullptr);
    ui.SetPainter(nullptr);
    ui.SetTextService(nullptr);
}

}  // namespace el::ui
