#pragma once
// The game's window: a portrait, resizable, high-dpi aware window, or in headless mode an
// offscreen frame of the same size drawn by the same software renderer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/backend/geometry.h"

namespace el::backend {

enum class RendererKind {
    Auto,      // hardware where present, software otherwise
    Hardware,  // hardware only (fails without one)
    Software,
};

struct WindowOptions {
    std::string title = "Elementaria";
    int width = 540;  // window points; in headless mode the frame's pixels
    int height = 960;
    bool headless = false;
    bool resizable = true;
    bool vsync = true;
    RendererKind renderer = RendererKind::Auto;
    float fallbackDpi = 96;  // when the system reports no dpi (headless, many X servers)
    Insets safeAreaInsets;   // pixels kept clear of notches; none on a desktop
};

namespace internal {
struct WindowState;
}

class Window {
public:
    explicit Window(std::shared_ptr<internal::WindowState> state);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (larger than the window's points on high-dpi screens).
    int pixelWidth() const;
    int pixelHeight() const;
    Vec2 pixelSize() const { return {static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())}; }
    // Pixels per window point.
    float pixelRatio() const;
    float dpi() const;
    // The part of the screen clear of notches and system bars, in pixels.
    RectF safeArea() const;
    void SetSafeAreaInsets(Insets insets);

    bool headless() const;
    bool hardwareAccelerated() const;
    // The renderer was made with vsync: each present waits for the display (where the driver
    // honours it; a virtual display may not).
    bool vsync() const;
    // The display's refresh in Hz; 60 when it reports none.
    double refreshRate() const;
    const std::string& rendererName() const;

    // Window points (headless: pixels). A resize event follows on the next poll.
    void SetSize(int width, int height);
    void SetTitle(std::string_view title);
    // Takes the window off the screen and back, as minimising does; a pause event follows.
    void SetHidden(bool hidden);

private:
    std::shared_ptr<internal::WindowState> state_;
};

}  // namespace el::backend
