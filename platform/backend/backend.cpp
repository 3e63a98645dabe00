#include "platform/backend/backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdlib>
#include <string_view>

#include "platform/backend/internal/state.h"
#include "platform/core/log.h"

namespace el::backend {
namespace internal {

// SDL, its picture loader and its font renderer, started and stopped together.
struct SdlSession {
    bool video = false;
    bool ttf = false;
    bool image = false;

    ~SdlSession() {
        if (ttf)
            TTF_Quit();
        if (image)
            IMG_Quit();
        if (video)
            SDL_Quit();
    }
};

}  // namespace internal

namespace {

// SDL's drivers that draw into memory only: a window asked for on them would never be seen.
bool IsInvisibleVideoDriver(const char* driver) {
    const std::string_view name = driver ? driver : "";
    return name.empty() || name == "offscreen" || name == "dummy";
}

}  // namespace

std::filesystem::path BackendOptions::DefaultPackageRoot() {
    if (const char* p = std::getenv("EL_PACKAGE_DIR"); p && *p)
        return p;
    if (const char* s = std::getenv("EL_SOURCE_DIR"); s && *s)
        return std::filesystem::path(s) / "assets";
    return "assets";
}

std::unique_ptr<Backend> Backend::CreateHeadless(int width, int height,
                                                 const std::filesystem::path& packageRoot) {
    BackendOptions options;
    options.window.headless = true;
    options.window.width = width;
    options.window.height = height;
    if (!packageRoot.empty())
        options.packageRoot = packageRoot;
    return Create(options);
}

std::unique_ptr<Backend> Backend::Create(const BackendOptions& options) {
    std::unique_ptr<Backend> b(new Backend());
    b->options_ = options;
    b->session_ = std::make_unique<internal::SdlSession>();
    if (options.window.headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Touch screens send finger events; the mouse copies SDL would add are dropped by Input.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, options.window.title.c_str());
    bool started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (options.window.headless)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        Log::Error("Video system could not start: " + internal::SdlError());
        return nullptr;
    }
    b->session_->video = true;
    // With no display SDL settles for a driver that shows nothing; a game nobody can see must not
    // run on as if it had a window.
    if (!options.window.headless && IsInvisibleVideoDriver(SDL_GetCurrentVideoDriver())) {
        Log::Error(std::string("No display to open the window on (video driver: ") +
                   SDL_GetCurrentVideoDriver() + "); run with --headless to play without a window");
        return nullptr;
    }
    b->session_->image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    b->session_->ttf = TTF_Init() == 0;
    if (!b->session_->ttf)
        Log::Error("Font renderer could not start: " + internal::SdlError());

    auto windowState = internal::CreateWindowState(options.window);
    if (!windowState)
        return nullptr;
    b->window_ = std::make_unique<Window>(windowState);
    auto rendererState = std::make_shared<internal::RendererState>();
    rendererState->window = windowState;
    b->renderer_ = std::make_unique<Renderer>(rendererState);
    b->textures_ = std::make_unique<TextureCache>(windowState, options.packageRoot);
    b->text_ = std::make_unique<TextRenderer>(windowState, options.fonts);
    b->input_ = std::make_unique<Input>(windowState);
    if (options.audio)
        b->audio_ = std::make_unique<Audio>(options.packageRoot / "sounds");
    b->haptics_ = std::make_unique<Haptics>();
    Log::Info("Window ready: " + std::to_string(b->window_->pixelWidth()) + "x" +
              std::to_string(b->window_->pixelHeight()) + " " + b->window_->rendererName() +
              (options.window.headless ? " (headless)" : ""));
    return b;
}

Backend::~Backend() {
    // Users of the renderer go before it, the SDL session last.
    haptics_.reset();
    audio_.reset();
    input_.reset();
    text_.reset();
    textures_.reset();
    renderer_.reset();
    window_.reset();
}

}  // namespace el::backend
