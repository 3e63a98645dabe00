#pragma once
// Loads pictures of the app package (PNG, SVG) once and hands out shared handles. SVG is drawn at
// the size asked for, so art stays sharp at any screen size.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/backend/pixel_image.h"
#include "platform/backend/texture.h"
#include "platform/core/thread_pool.h"

namespace el::backend {

namespace internal {
struct WindowState;
}

// The size SDL_image draws an SVG file at for a box (one side 0: that side follows the aspect),
// from the root element's width and height when both are whole pixel numbers.
std::optional<std::pair<int, int>> SvgDrawnSize(const std::filesystem::path& file, int width, int height);

class TextureCache {
public:
    TextureCache(std::shared_ptr<internal::WindowState> window, std::filesystem::path packageRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // A path relative to the package root (or absolute). SVG comes out at its own size here.
    // A missing or damaged file gives an empty texture and one error log line per path.
    Texture Load(std::string_view path);
    // SVG drawn at width x height pixels; one of them 0 keeps the picture's aspect.
    Texture LoadSvg(std::string_view path, int width, int height);
    // The same, drawn on a thread of its own: `ready` gets the texture from Poll on a later frame
    // (at once when it is loaded already). A Load of the same file meanwhile waits for it rather
    // than drawing it twice. For large art that would stall the frame that asks for it.
    void LoadSvgLater(std::string_view path, int width, int height, std::function<void(Texture)> ready);
    // SVG drawn as LoadSvg draws it, on a worker, the handle at once: valid and of the size it will
    // have, it draws nothing until Poll gives it its picture on a later frame (a file that fails
    // leaves it invalid, with the error line). The size comes from the SVG's own width and height;
    // an SVG without plain ones is taken at the box asked for (the handle takes the size drawn,
    // with a warning line, when that differs), or drawn at once when a side is 0. For screens built
    // over several frames and shown once pending() is 0.
    Texture LoadSvgDeferred(std::string_view path, int width, int height);
    // Hands the pictures drawn since over to their textures and callbacks, a few milliseconds'
    // worth a call (at least one). Main thread, once a frame.
    void Poll();
    // Every picture still drawing, finished now on this thread.
    void FinishAll();
    std::size_t pending() const { return pending_.size(); }
    // Encoded bytes (a downloaded PNG); not cached. `label` names it in log lines.
    Texture LoadFromMemory(std::span<const std::byte> bytes, std::string_view label);
    Texture FromPixels(const PixelImage& image);

    void Clear();
    std::size_t size() const { return entries_.size(); }
    // Files actually read, for tests of reuse.
    int fileLoads() const { return fileLoads_; }
    const std::filesystem::path& packageRoot() const { return root_; }
    std::filesystem::path Resolve(std::string_view path) const;

private:
    using Key = std::tuple<std::string, int, int>;
    struct Drawing;
    struct Pending;
    struct SharedFormats;
    Texture LoadFile(std::string_view path, int width, int height);
    Pending& StartDrawing(Key key, std::string_view path);
    Texture Finish(Pending& pending);
    void FinishMatching(const Key& key);

    std::shared_ptr<internal::WindowState> window_;
    std::filesystem::path root_;
    std::map<Key, Texture> entries_;  // failures stay as empty handles
    std::vector<std::unique_ptr<Pending>> pending_;
    int fileLoads_ = 0;
    // Made before the drawing threads start, so they find SDL's shared pixel formats made.
    std::unique_ptr<SharedFormats> formats_;
    // Few threads: many pictures at once would crowd out the frame's own thread.
    ThreadPool drawers_{2};
};

}  // namespace el::backend
