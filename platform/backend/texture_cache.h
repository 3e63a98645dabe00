#pragma once
// Loads pictures of the app package (PNG, SVG) once and hands out shared handles. SVG is drawn at
// the size asked for, so art stays sharp at any screen size.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/backend/pixel_image.h"
#include "platform/backend/texture.h"

namespace el::backend {

namespace internal {
struct WindowState;
}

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
    // Hands the pictures drawn since over to their callbacks. Main thread, once a frame.
    void Poll();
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
    struct Pending;
    Texture LoadFile(std::string_view path, int width, int height);
    Texture Finish(Pending& pending);
    void FinishPath(std::string_view path);

    std::shared_ptr<internal::WindowState> window_;
    std::filesystem::path root_;
    std::map<Key, Texture> entries_;  // failures stay as empty handles
    std::vector<std::unique_ptr<Pending>> pending_;
    int fileLoads_ = 0;
};

}  // namespace el::backend
