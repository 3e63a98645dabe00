#pragma once
// The backend's SDL objects, shared by the window, the renderer and the caches.
#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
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

    // The start of the screen's frame that is drawn exactly as in the frames before it (the
    // background and panels under what moves), kept as a picture (software renderer). Each draw
    // is described by its key; while a frame's keys match the kept ones their draws wait, and the
    // picture stands in for all of them once the frame goes past them.
    struct FrameReuse {
        bool enabled = false;
        bool busy = false;      // inside a draw: its own calls go straight through
        bool open = false;      // on the screen, before the first draw that can't be kept
        bool matching = false;  // the frame so far is the kept start
        bool split = false;     // the frame has differed from the last one already
        std::size_t splitAt = 0;
        std::size_t lastSplit = SIZE_MAX;
        double area = 0;  // pixels covered by the frame's draws so far
        std::vector<std::string> keys, lastKeys;
        std::vector<Texture> held, lastHeld;  // no address of a key can come back as another picture
        std::vector<std::function<void()>> waiting;
        // A few starts are kept: a frame that changes earlier than the last (a tile let go) may
        // still match one kept before.
        struct Kept {
            std::vector<std::string> keys;
            std::vector<Texture> held;
            Texture picture;
            int width = 0, height = 0;
            FrameStats stats;
            std::vector<SDL_Rect> clips;
            std::uint64_t used = 0;
            bool alive = false;  // this frame's draws so far are its own
        };
        std::vector<Kept> kept;
        std::uint64_t frame = 0;
    };
    FrameReuse reuse;
};

// Creates the window and renderer per the options; null (after an error log line) on failure.
std::shared_ptr<WindowState> CreateWindowState(const WindowOptions& options);

}  // namespace el::backend::internal
