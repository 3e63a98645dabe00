#pragma once
// The backend's SDL objects, shared by the window, the renderer and the caches.
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/internal/lru.h"
#include "platform/backend/internal/sdl_core.h"
#include "platform/backend/pixel_image.h"
#include "platform/backend/renderer.h"
#include "platform/backend/window.h"

namespace el::backend::internal {

struct WindowState {
    SDL_Window* window = nullptr;
    std::shared_ptr<RendererToken> token;  // the only owner; textures watch it
    WindowOptions options;
    std::string rendererName;
    bool hardware = false;
    bool vsync = false;  // presents wait for the display's refresh
    Insets safeInsets;

    WindowState() = default;
    ~WindowState();
    WindowState(const WindowState&) = delete;
    WindowState& operator=(const WindowState&) = delete;
    SDL_Renderer* renderer() const { return token ? token->renderer : nullptr; }
};

struct TargetLevel {
    Texture target;  // empty: the screen
    std::vector<SDL_Rect> clips;
};

struct RendererState {
    std::shared_ptr<WindowState> window;
    std::vector<TargetLevel> levels;  // levels[0] is the screen
    FrameStats stats;
    Texture white;
    bool keepLastFrame = false;
    PixelImage lastFrame;
    RenderTarget scratch;                                   // mask compositing
    SDL_BlendMode keepInsideBlend = SDL_BLENDMODE_INVALID;  // custom modes where the GPU has them
    SDL_BlendMode cutOutBlend = SDL_BLENDMODE_INVALID;
    // Pictures drawn again as before (stretched, tinted), made once as shown (software renderer).
    struct ScaledCopy {
        Texture source;  // held, so its address can't come back as another picture's
        RenderTarget scaled;
        int seen = 0;
    };
    Lru<std::string, ScaledCopy> scaled{1024, 48u << 20};
    // Grey-scale copies of pictures drawn with a grey material.
    struct GreyCopy {
        Texture source;  // held, as above
        Texture grey;
    };
    Lru<std::uintptr_t, GreyCopy> grey{512, 64u << 20};

    // The screen's frame is drawn only where it differs from the last one (software renderer).
    // Each draw is recorded with its key (everything that decides its pixels, the clip included)
    // and the screen pixels it can reach; once the frame is complete its draws are compared with
    // the last frame's and only the rectangles where the two differ are drawn again, over the
    // picture left on the screen.
    struct FrameReuse {
        struct Draw {
            std::string key;
            std::size_t hash = 0;
            SDL_Rect bounds{};  // the screen pixels it can change, clip applied
            std::optional<SDL_Rect> clip;
            bool whole = false;         // its pixels depend on where it is cut: drawn again only whole
            SDL_Rect cover{};           // the pixels it sets whatever was under them, clip applied
            std::function<void()> run;  // until drawn
            std::vector<Texture> held;  // no address in the key can come back as another picture
        };
        bool enabled = false;
        bool busy = false;    // inside a draw: its own calls go straight through
        bool open = false;    // recording the screen's frame
        bool direct = false;  // the frame so far is on the screen: later draws go straight on
        bool lastValid = false;
        int lastW = 0, lastH = 0;
        std::vector<Draw> draws, last;
        std::optional<SDL_Rect> replayClip;  // while drawing again: the draw's own clip, for meshes
        std::uint64_t unique = 0;
        // The screen as it was before a layer was drawn over all of it (a mask, a transition): the
        // next frame's draws before the layer are compared with these instead of the last frame's.
        struct Kept {
            Texture picture;
            std::vector<Draw> draws;
            int width = 0, height = 0;
            int idle = 0;  // frames since it was last shown
        };
        std::optional<Kept> kept;
        // The window's picture may be gone (resized, shown again): the next frame is drawn whole.
        std::atomic<bool> lost{false};
    };
    FrameReuse reuse;
};

// Creates the window and renderer per the options; null (after an error log line) on failure.
std::shared_ptr<WindowState> CreateWindowState(const WindowOptions& options);

}  // namespace el::backend::internal
