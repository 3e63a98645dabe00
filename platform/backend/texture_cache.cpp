#include "platform/backend/texture_cache.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "platform/backend/internal/state.h"
#include "platform/core/log.h"

namespace el::backend {
namespace {

bool IsSvg(std::string_view path) {
    if (path.size() < 4)
        return false;
    std::string ext(path.substr(path.size() - 4));
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Reads and draws one file; nothing here touches the renderer, so it may run on any thread.
SDL_Surface* ReadPicture(const std::string& file, bool svg, int width, int height) {
    SDL_Surface* surface = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
        if (svg && (width > 0 || height > 0))
            surface = IMG_LoadSizedSVG_RW(rw, width, height);
        else
            surface = IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
    }
    return surface;
}

// A whole number of pixels in an attribute of the root element ("64", "64px"); -1 otherwise.
int SvgAttribute(std::string_view root, std::string_view name) {
    for (std::size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
        // " width=", not "stroke-width=".
        if (at == 0 || !std::isspace(static_cast<unsigned char>(root[at - 1])))
            continue;
        std::size_t p = at + name.size();
        if (root.substr(p, 2) != "=\"")
            continue;
        p += 2;
        int value = 0;
        auto [end, ec] = std::from_chars(root.data() + p, root.data() + root.size(), value);
        std::string_view rest(end, static_cast<std::size_t>(root.data() + root.size() - end));
        if (ec != std::errc() || value <= 0 || !(rest.starts_with("\"") || rest.starts_with("px\"")))
            return -1;
        return value;
    }
    return -1;
}

}  // namespace

std::optional<std::pair<int, int>> SvgDrawnSize(const std::filesystem::path& file, int width, int height) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t open = head.find("<svg");
    const std::size_t close = head.find('>', open);
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    const std::string_view root = std::string_view(head).substr(open, close - open);
    const int ownWidth = SvgAttribute(root, "width");
    const int ownHeight = SvgAttribute(root, "height");
    if (ownWidth <= 0 || ownHeight <= 0 || (width <= 0 && height <= 0))
        return std::nullopt;
    // As SDL_image scales it, in its float arithmetic: to fit the box, keeping the aspect.
    const float w = static_cast<float>(ownWidth);
    const float h = static_cast<float>(ownHeight);
    float scale = 1.0f;
    if (width > 0 && height > 0)
        scale = std::min(static_cast<float>(width) / w, static_cast<float>(height) / h);
    else if (width > 0)
        scale = static_cast<float>(width) / w;
    else
        scale = static_cast<float>(height) / h;
    return std::pair{static_cast<int>(std::ceil(w * scale)), static_cast<int>(std::ceil(h * scale))};
}

// One picture drawn once, by a worker or by the main thread when it needs it before a worker got to it.
struct TextureCache::Drawing {
    std::string file;
    bool svg = false;
    int width = 0;
    int height = 0;
    internal::SurfacePtr surface;
    internal::PictureFacts facts;
    std::string error;

    void Draw() {
        int expected = kWaiting;
        if (!state.compare_exchange_strong(expected, kDrawing))
            return;
        internal::SurfacePtr drawn(ReadPicture(file, svg, width, height));
        internal::PictureFacts read = internal::ReadFacts(drawn.get(), true);
        // SDL keeps its error text per thread: read here, where the picture failed.
        std::string why = drawn ? std::string() : internal::SdlError();
        {
            std::lock_guard lock(mutex);
            surface = std::move(drawn);
            facts = std::move(read);
            error = std::move(why);
            state = kDone;
        }
        done.notify_all();
    }
    // Drawn here unless a worker has it already; then its end is awaited.
    void Take() {
        Draw();
        std::unique_lock lock(mutex);
        done.wait(lock, [this] { return state == kDone; });
    }
    bool IsDone() const { return state == kDone; }

private:
    static constexpr int kWaiting = 0, kDrawing = 1, kDone = 2;
    std::atomic<int> state{kWaiting};
    std::mutex mutex;
    std::condition_variable done;
};

struct TextureCache::Pending {
    Key key;
    std::shared_ptr<Drawing> drawing;
    Texture deferred;  // the handle LoadSvgDeferred gave out, filled when the picture is in
    std::vector<std::function<void(Texture)>> ready;
};

// SDL shares one pixel format object among all surfaces of a layout, made by whichever thread
// first asks for it and handed out under SDL's own lock. Made here, on the main thread, the ones
// pictures come in are never first made on a drawing thread and then read on this one.
struct TextureCache::SharedFormats {
    std::vector<SDL_PixelFormat*> held;
    SharedFormats() {
        for (Uint32 f : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888,
                         SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                         SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24})
            if (SDL_PixelFormat* format = SDL_AllocFormat(f))
                held.push_back(format);
    }
    ~SharedFormats() {
        for (SDL_PixelFormat* format : held)
            SDL_FreeFormat(format);
    }
    SharedFormats(const SharedFormats&) = delete;
    SharedFormats& operator=(const SharedFormats&) = delete;
};

TextureCache::TextureCache(std::shared_ptr<internal::WindowState> window, std::filesystem::path packageRoot)
    : window_(std::move(window)),
      root_(std::move(packageRoot)),
      formats_(std::make_unique<SharedFormats>()) {}

TextureCache::~TextureCache() {
    // Drawings still running end first; their surfaces go with them, nobody waits for them now.
    drawers_.Shutdown();
    for (auto& p : pending_)
        if (p->deferred)
            p->deferred.data()->pending = false;
}

TextureCache::Pending& TextureCache::StartDrawing(Key key, std::string_view path) {
    auto p = std::make_unique<Pending>();
    p->key = std::move(key);
    p->drawing = std::make_shared<Drawing>();
    p->drawing->file = Resolve(path).string();
    p->drawing->svg = IsSvg(path);
    p->drawing->width = std::get<1>(p->key);
    p->drawing->height = std::get<2>(p->key);
    drawers_.Submit([drawing = p->drawing](std::stop_token) {
        drawing->Draw();
        // The error text SDL keeps for this thread would outlive it otherwise.
        SDL_TLSCleanup();
    });
    pending_.push_back(std::move(p));
    return *pending_.back();
}

void TextureCache::LoadSvgLater(std::string_view path, int width, int height,
                                std::function<void(Texture)> ready) {
    Key key{std::string(path), std::max(0, width), std::max(0, height)};
    if (auto it = entries_.find(key); it != entries_.end()) {
        if (ready)
            ready(it->second);
        return;
    }
    for (auto& p : pending_)
        if (p->key == key) {
            if (ready)
                p->ready.push_back(std::move(ready));
            return;
        }
    Pending& p = StartDrawing(std::move(key), path);
    if (ready)
        p.ready.push_back(std::move(ready));
}

Texture TextureCache::LoadSvgDeferred(std::string_view path, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    Key key{std::string(path), width, height};
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second;
    Pending* pending = nullptr;
    for (auto& p : pending_)
        if (p->key == key)
            pending = p.get();
    if (pending != nullptr && pending->deferred)
        return pending->deferred;
    // The handle needs its size now: the one the SVG will be drawn at, or the box asked for.
    std::optional<std::pair<int, int>> size;
    if (IsSvg(path))
        size = SvgDrawnSize(Resolve(path), width, height);
    if (!size && width > 0 && height > 0)
        size = std::pair{width, height};
    if (!size)
        return LoadSvg(path, width, height);
    if (pending == nullptr)
        pending = &StartDrawing(std::move(key), path);
    auto data = std::make_shared<internal::TextureData>(nullptr, size->first, size->second, window_->token);
    data->pending = true;
    pending->deferred = Texture(std::move(data));
    return pending->deferred;
}

void TextureCache::Poll() {
    // A frame takes in a few milliseconds' worth of uploads; the rest come in the next ones.
    constexpr auto kBudget = std::chrono::milliseconds(3);
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < pending_.size();) {
        if (!pending_[i]->drawing->IsDone()) {
            ++i;
            continue;
        }
        std::unique_ptr<Pending> done = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        Finish(*done);
        if (std::chrono::steady_clock::now() - start >= kBudget)
            break;
    }
}

void TextureCache::FinishAll() {
    while (!pending_.empty()) {
        std::unique_ptr<Pending> done = std::move(pending_.front());
        pending_.erase(pending_.begin());
        Finish(*done);
    }
}

Texture TextureCache::Finish(Pending& p) {
    ++fileLoads_;
    Drawing& drawing = *p.drawing;
    drawing.Take();
    Texture texture;
    if (drawing.surface) {
        if (p.deferred) {
            const int givenWidth = p.deferred.width(), givenHeight = p.deferred.height();
            if (internal::FillTexture(*p.deferred.data(), drawing.surface.get(), std::move(drawing.facts)))
                texture = p.deferred;
            // Taken at the box asked for, an SVG of another aspect comes out at another size.
            if (texture && (texture.width() != givenWidth || texture.height() != givenHeight))
                Log::Warning("Picture drawn off the frame came out at another size than its handle had: " +
                             drawing.file + ": " + std::to_string(texture.width()) + "x" +
                             std::to_string(texture.height()) + " for " + std::to_string(givenWidth) + "x" +
                             std::to_string(givenHeight));
        } else {
            texture = internal::MakeTexture(window_->token, drawing.surface.get(), std::move(drawing.facts));
        }
        // A large picture's memory is given back on a worker: that takes a while too.
        drawers_.Submit([surface = std::shared_ptr<SDL_Surface>(drawing.surface.release(), SDL_FreeSurface)](
                            std::stop_token) {});
    } else if (p.deferred) {
        p.deferred.data()->pending = false;
    }
    if (!texture)
        Log::Error("Picture could not be loaded: " + drawing.file + ": " +
                   (drawing.error.empty() ? internal::SdlError() : drawing.error));
    entries_.emplace(p.key, texture);
    // Asked with one side 0, it also answers for its full size.
    if (texture)
        entries_.emplace(Key{std::get<0>(p.key), texture.width(), texture.height()}, texture);
    for (auto& ready : p.ready)
        ready(texture);
    return texture;
}

void TextureCache::FinishMatching(const Key& key) {
    // The very key, or one with a side left open (its full size may be this one); the other sizes
    // stay with the workers.
    auto matches = [&](const Key& other) {
        return std::get<0>(other) == std::get<0>(key) &&
               (other == key || std::get<1>(other) == 0 || std::get<2>(other) == 0);
    };
    for (std::size_t i = 0; i < pending_.size();) {
        if (!matches(pending_[i]->key)) {
            ++i;
            continue;
        }
        std::unique_ptr<Pending> done = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        Finish(*done);
    }
}

std::filesystem::path TextureCache::Resolve(std::string_view path) const {
    std::filesystem::path p(path);
    return p.is_absolute() ? p : root_ / p;
}

Texture TextureCache::Load(std::string_view path) {
    return LoadFile(path, 0, 0);
}

Texture TextureCache::LoadSvg(std::string_view path, int width, int height) {
    return LoadFile(path, std::max(0, width), std::max(0, height));
}

Texture TextureCache::LoadFile(std::string_view path, int width, int height) {
    auto key = std::make_tuple(std::string(path), width, height);
    if (auto it = entries_.find(key); it != entries_.end())
        return it->second;
    // Drawn on a thread already (maybe at this very size): that one, not a second drawing.
    if (!pending_.empty()) {
        FinishMatching(key);
        if (auto it = entries_.find(key); it != entries_.end())
            return it->second;
    }
    ++fileLoads_;
    std::string file = Resolve(path).string();
    internal::SurfacePtr surface(ReadPicture(file, IsSvg(path), width, height));
    Texture texture;
    if (surface)
        texture = internal::MakeTexture(window_->token, surface.get(), true);
    if (!texture)
        Log::Error("Picture could not be loaded: " + file + ": " + internal::SdlError());
    entries_.emplace(std::move(key), texture);
    return texture;
}

Texture TextureCache::LoadFromMemory(std::span<const std::byte> bytes, std::string_view label) {
    internal::SurfacePtr surface;
    if (!bytes.empty()) {
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            surface.reset(IMG_Load_RW(rw, 1));
        }
    }
    Texture texture = surface ? internal::MakeTexture(window_->token, surface.get(), true) : Texture{};
    if (!texture)
        Log::Error("Picture data could not be decoded: " + std::string(label) + ": " +
                   (bytes.empty() ? std::string("no bytes") : internal::SdlError()));
    return texture;
}

Texture TextureCache::FromPixels(const PixelImage& image) {
    if (image.empty())
        return {};
    internal::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.data()),
                                                                    image.width(), image.height(), 32,
                                                                    image.pitch(), SDL_PIXELFORMAT_RGBA32));
    return internal::MakeTexture(window_->token, surface.get(), true);
}

void TextureCache::Clear() {
    Poll();
    entries_.clear();
}

}  // namespace el::backend
