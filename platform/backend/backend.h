#pragma once
// The platform backend: window and renderer, pictures, text, input, audio and haptics, with
// nothing of SDL showing. One backend at a time (SDL itself is process-wide), used from the main
// thread only.
#include <filesystem>
#include <memory>

#include "platform/backend/audio.h"
#include "platform/backend/haptics.h"
#include "platform/backend/input.h"
#include "platform/backend/renderer.h"
#include "platform/backend/text.h"
#include "platform/backend/texture_cache.h"
#include "platform/backend/window.h"

namespace el::backend {

struct BackendOptions {
    WindowOptions window;
    // The app package: pictures load relative to it, sounds from its "sounds" folder.
    std::filesystem::path packageRoot = DefaultPackageRoot();
    FontOptions fonts;
    bool audio = true;

    // EL_PACKAGE_DIR, else EL_SOURCE_DIR/assets, else "assets" beside the working folder.
    static std::filesystem::path DefaultPackageRoot();
};

namespace internal {
struct SdlSession;
}

class Backend {
public:
    // Null, after an error log line, when the video system or the window can't start, and when
    // a window is asked for but there is no display to show it on.
    static std::unique_ptr<Backend> Create(const BackendOptions& options = {});
    // Headless at the given size: what tests and --headless runs use.
    static std::unique_ptr<Backend> CreateHeadless(int width, int height,
                                                   const std::filesystem::path& packageRoot = {});
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    TextureCache& textures() { return *textures_; }
    TextRenderer& text() { return *text_; }
    Input& input() { return *input_; }
    // Present unless the options turned audio off.
    Audio* audio() { return audio_.get(); }
    Haptics& haptics() { return *haptics_; }
    const BackendOptions& options() const { return options_; }

private:
    Backend() = default;

    BackendOptions options_;
    std::unique_ptr<internal::SdlSession> session_;  // first in, last out
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Haptics> haptics_;
};

}  // namespace el::backend
