/*
 * Creates an SDL window with its renderer and answers questions about size, density and display
 * from them. CreateWindowState makes the window first, then the renderer, then the token that
 * holds it, and returns null if either SDL call fails. Window shares that state: sizes are asked
 * of SDL on each call, while the renderer's name and abilities are read once at creation.
 */
#include "platform/backend/window.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/internal/state.h"
#include "platform/core/log.h"

namespace el::backend {
namespace internal {

WindowState::~WindowState() {
    // The renderer draws into the window, so it goes first. There is no token when creation
    // stopped before the renderer was made.
    if (token && token->renderer)
        SDL_DestroyRenderer(token->renderer);
    token.reset();  // textures still held elsewhere now read as invalid
    if (window)
        SDL_DestroyWindow(window);
}

namespace {

// A portrait window taller than the screen is shrunk, keeping its shape.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    // Without usable bounds the size stays as asked.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0 || usable.w <= 0)
        return;
    // One scale serves both sides, and 1.0 in the list keeps a small window from growing. For 540
    // x 960 on a usable area of 1280 x 800, height decides: 736 / 960 is about 0.767, giving 414 x
    // 736.
    float scale = std::min({1.0f, usable.h * 0.92f / height, usable.w * 0.92f / width});
    if (scale < 1) {
        width = std::max(1, static_cast<int>(std::lround(width * scale)));
        height = std::max(1, static_cast<int>(std::lround(height * scale)));
    }
}

SDL_Renderer* MakeRenderer(SDL_Window* window, const WindowOptions& options) {
    Uint32 vsync = options.vsync && !options.headless ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Headless mode takes this path whatever renderer was asked for, and no vsync flag is passed
    // on it.
    if (options.headless || options.renderer == RendererKind::Software)
        return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    // With Hardware a null result goes back to the caller; only Auto goes on to the software
    // renderer.
    if (r || options.renderer == RendererKind::Hardware)
        return r;
    Log::Warning("No hardware renderer, drawing in software: " + SdlError());
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

std::shared_ptr<WindowState> CreateWindowState(const WindowOptions& options) {
    auto state = std::make_shared<WindowState>();
    state->options = options;
    state->safeInsets = options.safeAreaInsets;
    // At least 1 each way, which also keeps the divisions in FitToDisplay away from zero.
    int width = std::max(1, options.width), height = std::max(1, options.height);
    Uint32 flags = 0;
    if (options.headless) {
        // The dummy driver's window is a plain surface in memory: the software renderer draws into
        // it exactly as into a real window's surface, and it can still be resized.
        flags = SDL_WINDOW_HIDDEN;
    } else {
        FitToDisplay(width, height);
        flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
    }
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, flags);
    if (!state->window) {
        Log::Error("Window could not be created: " + SdlError());
        // Dropping `state` here runs its destructor, which copes with a missing window or token.
        return nullptr;
    }
    SDL_Renderer* renderer = MakeRenderer(state->window, options);
    if (!renderer) {
        Log::Error("Renderer could not be created: " + SdlError());
        return nullptr;
    }
    // From here on the destructor of the state destroys the renderer through this token.
    state->token = std::make_shared<RendererToken>(RendererToken{renderer});
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // These come from what the renderer reports, not from the options, so an Auto window that fell
    // back to software reads as not hardware.
    state->rendererName = info.name ? info.name : "unknown";
    state->hardware = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    state->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // SDL starts with blending off for its own fills and lines; this makes their alpha count.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return state;
}

}  // namespace internal

Window::Window(std::shared_ptr<internal::WindowState> state) : state_(std::move(state)) {}
Window::~Window() = default;

int Window::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(state_->renderer(), &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(state_->renderer(), &w, &h);
    return h;
}

float Window::pixelRatio() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(state_->window, &w, &h);
    // 1080 pixels across 540 points give 2. A window width of 0 gives 1 instead of a division by
    // zero.
    return w > 0 ? static_cast<float>(pixelWidth()) / w : 1.0f;
}

float Window::dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(state_->window);
    // The fallback is per window point, so it is scaled to pixels: 96 at a ratio of 2 gives 192.
    if (state_->options.headless || display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 ||
        !(ddpi > 0))
        return state_->options.fallbackDpi * pixelRatio();
    return ddpi;
}

RectF Window::safeArea() const {
    const Insets& in = state_->safeInsets;
    float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    // A 1080 x 1920 frame with 80 at the top and 40 at the bottom gives {0, 80, 1080, 1800}.
    // Insets larger than the frame give a size of 0, never a negative one.
    return {in.left, in.top, std::max(0.0f, w - in.left - in.right), std::max(0.0f, h - in.top - in.bottom)};
}

void Window::SetSafeAreaInsets(Insets insets) {
    state_->safeInsets = insets;
}
bool Window::headless() const {
    return state_->options.headless;
}
bool Window::hardwareAccelerated() const {
    return state_->hardware;
}
bool Window::vsync() const {
    return state_->vsync;
}

double Window::refreshRate() const {
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it does not know it, hence the last test.
    if (state_->options.headless || SDL_GetWindowDisplayMode(state_->window, &mode) != 0 ||
        mode.refresh_rate <= 0)
        return 60;
    return mode.refresh_rate;
}

const std::string& Window::rendererName() const {
    return state_->rendererName;
}

void Window::SetSize(int width, int height) {
    SDL_SetWindowSize(state_->window, std::max(1, width), std::max(1, height));
}

void Window::SetHidden(bool hidden) {
    if (hidden)
        SDL_HideWindow(state_->window);
    else
        SDL_ShowWindow(state_->window);
}

void Window::SetTitle(std::string_view title) {
    // A string_view need not end in a null character, which SDL relies on, so the title is copied
    // into a string first.
    SDL_SetWindowTitle(state_->window, std::string(title).c_str());
}

}  // namespace el::backend
