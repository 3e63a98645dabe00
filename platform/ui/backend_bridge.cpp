#include "platform/ui/backend_bridge.h"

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

void BackendPainter::DrawTriangles(const bk::Texture* texture, std::span<const PaintVertex> vertices,
                                   std::span<const int> indices) {
    scratch_.clear();
    for (const PaintVertex& v : vertices)
        scratch_.push_back(
            {v.position, bk::Color::FromRgba8(v.color.r, v.color.g, v.color.b, v.color.a), v.uv});
    renderer_.DrawGeometry(texture ? *texture : bk::Texture{}, scratch_, indices);
}

void BackendPainter::DrawQuad(const bk::Texture* texture, const PaintVertex (&q)[4]) {
    constexpr float kEps = 0.01f;
    const auto &tl = q[0], &tr = q[1], &br = q[2], &bl = q[3];
    bool sameColor = tl.color == tr.color && tl.color == br.color && tl.color == bl.color;
    bool upright =
        std::fabs(tl.position.y - tr.position.y) < kEps && std::fabs(bl.position.y - br.position.y) < kEps &&
        std::fabs(tl.position.x - bl.position.x) < kEps && std::fabs(tr.position.x - br.position.x) < kEps &&
        tl.position.x < tr.position.x && tl.position.y < bl.position.y;
    if (!sameColor || !upright) {
        Painter::DrawQuad(texture, q);
        return;
    }
    bk::Color color = bk::Color::FromRgba8(tl.color.r, tl.color.g, tl.color.b, tl.color.a);
    bk::RectF dst{tl.position.x, tl.position.y, tr.position.x - tl.position.x, bl.position.y - tl.position.y};
    if (!texture || !texture->valid()) {
        // An opaque fill replaces what is below: no need to blend (a full-screen background costs
        // a fraction of a blended one in the software renderer).
        renderer_.FillRect(dst, color, tl.color.a == 255 ? bk::BlendMode::None : bk::BlendMode::Blend);
        return;
    }
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    float u0 = tl.uv.x, v0 = tl.uv.y, u1 = br.uv.x, v1 = br.uv.y;
    bk::DrawOptions options;
    options.tint = color;
    if (u1 < u0) {
        std::swap(u0, u1);
        options.flipX = true;
    }
    if (v1 < v0) {
        std::swap(v0, v1);
        options.flipY = true;
    }
    bk::RectF src{u0 * tw, v0 * th, (u1 - u0) * tw, (v1 - v0) * th};
    // Pictures drawn at their own size land on whole pixels, so texts and icons stay sharp.
    if (std::fabs(src.w - dst.w) < kEps && std::fabs(src.h - dst.h) < kEps) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    renderer_.DrawTexture(*texture, src, dst, options);
}

void BackendPainter::PushClip(bk::RectI rect) {
    renderer_.PushClip({static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                        static_cast<float>(rect.h)});
}

void BackendPainter::PopClip() {
    renderer_.PopClip();
}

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
    bk::RenderTarget& layer = Pooled(layers_, depth_++);
    renderer_.PushTarget(layer);
    renderer_.Clear(bk::Color::Clear());
}

void BackendPainter::PopLayer(const std::function<void()>& drawShape, bool keepOutside) {
    if (depth_ == 0)
        return;
    std::size_t index = --depth_;
    renderer_.PopTarget();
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
        case bk::Key::V:
            return KeyCode::V;
        case bk::Key::X:
            return KeyCode::X;
        case bk::Key::Z:
            return KeyCode::Z;
        default:
            return KeyCode::None;
    }
}

void TranslateInput(const std::vector<bk::InputEvent>& in, float screenHeight, std::vector<InputEvent>& out) {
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
            e.button = p->pointerId == -2   ? InputButton::Right
                       : p->pointerId == -3 ? InputButton::Middle
                                            : InputButton::Left;
            e.position = flip(p->position);
            out.push_back(std::move(e));
        } else if (auto* w = std::get_if<bk::WheelEvent>(&event)) {
            InputEvent e;
            e.type = InputEvent::Type::Wheel;
            e.position = flip(w->position);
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
    ui.SetScreenSource([&window] {
        ScreenInfo s;
        s.width = window.pixelWidth();
        s.height = window.pixelHeight();
        s.dpi = window.dpi();
        bk::RectF safe = window.safeArea();
        s.safeArea = Rect{safe.x, s.height - safe.y - safe.h, safe.w, safe.h};
        return s;
    });
    bk::Input& input = backend.input();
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
        input.StartTextInput({area.x, h - area.yMax(), area.width, area.height});
    });
    ui.SetPainter(std::make_shared<BackendPainter>(backend.renderer()));
    ui.SetTextService(std::make_shared<BackendTextService>(backend.text()));
}

void DisconnectBackend(UiSystem& ui) {
    ScreenInfo last = ui.screen();
    ui.SetScreen(last);
    ui.SetInputSource(nullptr);
    ui.SetTextInputControl(nullptr);
    ui.SetPainter(nullptr);
    ui.SetTextService(nullptr);
}

}  // namespace el::ui
