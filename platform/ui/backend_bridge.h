#pragma once
// Connects the UI system to the platform backend: the window's size, density and safe area become
// the screen, its pointer, wheel, key and text events become UI input, the canvas draws through the
// renderer (masks through its offscreen targets) and texts through its text renderer.
//
// Exactly one party polls the backend's input each frame: by default the bridge does, at the start
// of the UI system's input phase. With pollInput false the app polls it earlier in the frame and the
// bridge reads the events of that poll.
#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/ui/painter.h"
#include "platform/ui/text_service.h"
#include "platform/ui/ui_system.h"

namespace el::ui {

class BackendPainter : public Painter {
public:
    explicit BackendPainter(el::backend::Renderer& renderer) : renderer_(renderer) {}

    int width() const override;
    int height() const override;
    void DrawTriangles(const el::backend::Texture* texture, std::span<const PaintVertex> vertices,
                       std::span<const int> indices) override;
    void DrawQuad(const el::backend::Texture* texture, const PaintVertex (&corners)[4]) override;
    void PushClip(el::backend::RectI rect) override;
    void PopClip() override;
    void PushLayer() override;
    void PopLayer(const std::function<void()>& drawShape, bool keepOutside) override;

private:
    el::backend::RenderTarget& Pooled(std::vector<el::backend::RenderTarget>& pool, std::size_t index);
    el::backend::RectF CurrentClip() const;

    el::backend::Renderer& renderer_;
    std::vector<el::backend::Vertex> scratch_;
    std::vector<int> scratchIndices_;
    std::vector<el::backend::RectF> clips_;  // intersected, as pushed into the current target
    std::vector<std::vector<el::backend::RectF>> savedClips_;
    // One content layer and one shape layer per nesting depth, kept between frames.
    std::vector<el::backend::RenderTarget> layers_;
    std::vector<el::backend::RenderTarget> shapes_;
    std::size_t depth_ = 0;
};

class BackendTextService : public TextService {
public:
    explicit BackendTextService(el::backend::TextRenderer& text) : text_(text) {}
    TextLayout Measure(const TextRequest& request) override;
    TextLayout Render(const TextRequest& request) override;
    std::vector<std::string> WrapLines(const TextRequest& request) override;
    float LineHeight(int pixelSize, FontStyle style) override;

private:
    el::backend::TextRenderer& text_;
};

struct BackendBridgeOptions {
    bool pollInput = true;
};

// The backend must outlive the connection; DisconnectBackend (or destroying the UI system) ends it.
void ConnectBackend(UiSystem& ui, el::backend::Backend& backend, BackendBridgeOptions options = {});
void DisconnectBackend(UiSystem& ui);

// Platform events in UI terms (y flipped to point up); events the UI has no use for are skipped.
void TranslateInput(const std::vector<el::backend::InputEvent>& in, float screenHeight,
                    std::vector<InputEvent>& out);
KeyCode ToKeyCode(el::backend::Key key);

}  // namespace el::ui
