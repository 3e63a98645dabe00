/*
 * Tests the cache that turns picture files and downloaded bytes into textures. An SVG can be asked
 * for in three ways: drawn at once, delivered later to a callback, or returned at once as a handle
 * whose picture is filled in afterwards. Unfinished drawings are counted by pending() and taken in
 * by Poll, by FinishAll or by a direct load of the same picture. The tests use fileLoads() to show
 * that no file is read more often than needed, and read pixels back to show that late pictures
 * match those drawn at once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include "platform/backend/internal/sdl_core.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"

namespace el::backend {
namespace {

using namespace testing;

TEST(TextureCache, SamePathAndSizeIsReadOnce) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    Texture a = cache.LoadSvg("art/icon_coin.svg", 48, 48);
    Texture b = cache.LoadSvg("art/icon_coin.svg", 48, 48);
    EXPECT_TRUE(a.valid());
    EXPECT_TRUE(a.SameAs(b));
    // The size is part of what identifies a cached picture: the repeated request is free, while 96
    // by 96 reads the file again and brings the count to 2.
    EXPECT_EQ(cache.fileLoads(), 1);
    Texture c = cache.LoadSvg("art/icon_coin.svg", 96, 96);
    EXPECT_FALSE(c.SameAs(a));
    EXPECT_EQ(c.width(), 96);
    EXPECT_EQ(cache.fileLoads(), 2);
}

TEST(TextureCache, PictureDrawnOffTheFrameArrivesThroughPollAndIsNotDrawnTwice) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    std::vector<Texture> got;
    cache.LoadSvgLater("art/toggle_on.svg", 208, 0, [&](Texture t) { got.push_back(t); });
    // Joins the drawing already under way: only one picture is pending, yet both callbacks have to
    // be called.
    cache.LoadSvgLater("art/toggle_on.svg", 208, 0, [&](Texture t) { got.push_back(t); });
    EXPECT_EQ(cache.pending(), 1u);
    EXPECT_TRUE(got.empty());  // never from inside the call
    // The wait is bounded to 500 rounds of at least 2 ms. If the drawing never finishes, the check
    // on the number of callbacks fails instead of the test hanging.
    for (int i = 0; i < 500 && cache.pending() > 0; ++i) {
        cache.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(got.size(), 2u);
    ASSERT_TRUE(got[0].valid());
    EXPECT_TRUE(got[0].SameAs(got[1]));
    EXPECT_EQ(got[0].height(), 120);
    // Asked again, at its full size too, it is the same texture and no file is read again.
    EXPECT_TRUE(cache.LoadSvg("art/toggle_on.svg", 208, 0).SameAs(got[0]));
    // A height of 0 came out as 120, so asking for 208 by 120 must find the same texture rather
    // than draw a second one.
    EXPECT_TRUE(cache.LoadSvg("art/toggle_on.svg", 208, 120).SameAs(got[0]));
    EXPECT_EQ(cache.fileLoads(), 1);
    bool atOnce = false;
    // For a picture already in the cache the callback runs inside the call, unlike the first
    // requests above. Calling code has to cope with both.
    cache.LoadSvgLater("art/toggle_on.svg", 208, 0, [&](Texture t) { atOnce = t.SameAs(got[0]); });
    EXPECT_TRUE(atOnce);
}

TEST(TextureCache, LoadOfAPictureBeingDrawnWaitsForThatDrawing) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    Texture later;
    cache.LoadSvgLater("art/icon_coin.svg", 96, 0, [&](Texture t) { later = t; });
    // Asks for 96 by 96 while 96 by 0 is still being drawn. The icon is square, so both mean the
    // same picture and the call has to wait for it instead of starting another.
    Texture now = cache.LoadSvg("art/icon_coin.svg", 96, 96);
    ASSERT_TRUE(now.valid());
    // The waiting callback has been called as well, without any Poll, so later is already filled
    // in here.
    EXPECT_TRUE(now.SameAs(later));
    EXPECT_EQ(cache.pending(), 0u);
    EXPECT_EQ(cache.fileLoads(), 1);
}

TEST(TextureCache, SvgKeepsItsAspectWhenOneSideIsZero) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    Texture t = backend->textures().LoadSvg("art/toggle_on.svg", 208, 0);  // drawn at 104x60
    ASSERT_TRUE(t.valid());
    EXPECT_EQ(t.width(), 208);
    EXPECT_EQ(t.height(), 120);
}

TEST(TextureCache, PngFromTheFolderAndFromMemory) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    // Width and height differ so that swapped sides would be noticed.
    PixelImage image(8, 4, {10, 200, 30, 255});
    auto path = OutputDir() / "small.png";
    ASSERT_TRUE(image.SavePng(path));
    Texture t = backend->textures().Load(path.string());
    ASSERT_TRUE(t.valid());
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.height(), 4);

    const std::string raw = el::test::ReadFile(path);
    std::vector<std::byte> bytes(raw.size());
    std::memcpy(bytes.data(), raw.data(), raw.size());
    Texture m = backend->textures().LoadFromMemory(bytes, "downloaded icon");
    ASSERT_TRUE(m.valid());
    Renderer& r = backend->renderer();
    r.BeginFrame(Color::Black());
    r.DrawTexture(m, {0, 0, 64, 64});
    // The picture has a single colour and is stretched over the whole surface, so one pixel from
    // the middle stands for all of it.
    EXPECT_TRUE(Near(r.ReadPixels({30, 30, 1, 1}).At(0, 0), {10, 200, 30, 255}));
}

TEST(TextureCache, MissingAndDamagedPicturesAreLoggedOnceAndGiveEmptyTextures) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Texture missing = backend->textures().Load("art/no_such_picture.png");
    // The same missing path a second time: the failure has to be remembered, as only one log line
    // is expected below.
    backend->textures().Load("art/no_such_picture.png");
    auto damaged = OutputDir() / "damaged.png";
    // Starts like a PNG but continues with plain text, so the damage lies behind the signature.
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is loaded.
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really a png";
    Texture broken = backend->textures().Load(damaged.string());
    std::vector<std::byte> junk(40, std::byte{0x5A});
    // The second argument is a name for the log; with no path to report, it is what identifies the
    // picture in the error.
    Texture fromJunk = backend->textures().LoadFromMemory(junk, "element image");
    Texture fromNothing = backend->textures().LoadFromMemory({}, "empty reply");
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(broken.valid());
    EXPECT_FALSE(fromJunk.valid());
    EXPECT_FALSE(fromNothing.valid());
    int missingLines = 0;
    for (const auto& line : log.Lines())
        missingLines += line.text.find("no_such_picture") != std::string::npos;
    EXPECT_EQ(missingLines, 1);
    EXPECT_TRUE(log.Contains("element image", LogLevel::Error));
    EXPECT_TRUE(log.Contains("empty reply", LogLevel::Error));
    // Drawing an empty texture is a no-op, not a crash.
    backend->renderer().DrawTexture(missing, {0, 0, 10, 10});
}

// Polls until nothing is drawing any more.
void PollOut(TextureCache& cache) {
    // Gives up after 1000 rounds of at least 2 ms and reports nothing itself, so a drawing that
    // hangs shows up in the checks of the calling test.
    for (int i = 0; i < 1000 && cache.pending() > 0; ++i) {
        cache.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The sizes are compared first, so memcmp is reached only for images of equal width and height. It
// runs over whole rows including any padding, so both images need the same pitch.
bool SamePixels(const PixelImage& a, const PixelImage& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<std::size_t>(a.pitch()) * a.height()) == 0;
}

// What a texture draws over a black frame, scaled to the whole surface.
PixelImage Drawn(Backend& backend, const Texture& texture) {
    Renderer& r = backend.renderer();
    // The same draw call has to give different pixels once a deferred picture is in, so frames
    // must not be reused here. The setting stays off for this renderer afterwards.
    r.SetFrameReuse(false);
    r.BeginFrame(Color::Black());
    r.DrawTexture(texture, {0, 0, 64, 64});
    return r.ReadPixels();
}

TEST(TextureCache, DeferredPictureIsSizedAtOnceAndDrawsAsTheSameSvgDrawnNow) {
    auto backend = MakeHeadless(64, 64);
    // A second backend has its own cache. In the first one LoadSvg would return the deferred
    // texture itself, and the comparison would prove nothing.
    auto reference = MakeHeadless(64, 64);
    ASSERT_TRUE(backend && reference);
    TextureCache& cache = backend->textures();
    Texture later = cache.LoadSvgDeferred("art/icon_coin.svg", 120, 120);
    EXPECT_TRUE(later.valid()) << "usable in a build before its picture is in";
    EXPECT_EQ(later.width(), 120);
    EXPECT_EQ(later.height(), 120);
    EXPECT_EQ(cache.pending(), 1u);
    EXPECT_TRUE(cache.LoadSvgDeferred("art/icon_coin.svg", 120, 120).SameAs(later));
    // Drawing an empty texture leaves the black frame, which serves as the picture of nothing
    // drawn.
    EXPECT_TRUE(SamePixels(Drawn(*backend, later), Drawn(*backend, Texture{})))
        << "nothing drawn before it is in";
    // Another size of the same file is drawn on its own, without taking the deferred one early.
    Texture other = cache.LoadSvg("art/icon_coin.svg", 48, 48);
    EXPECT_EQ(other.width(), 48);
    EXPECT_EQ(cache.pending(), 1u);
    PollOut(cache);
    ASSERT_TRUE(later.valid());
    EXPECT_EQ(later.width(), 120);
    EXPECT_EQ(later.height(), 120);
    // The handle given out before the drawing is the one the cache goes on using, so code that
    // kept it needs no update.
    EXPECT_TRUE(cache.LoadSvg("art/icon_coin.svg", 120, 120).SameAs(later));
    // One read for 120 by 120 and one for 48 by 48; the repeated requests add none.
    EXPECT_EQ(cache.fileLoads(), 2);
    Texture now = reference->textures().LoadSvg("art/icon_coin.svg", 120, 120);
    PixelImage drawnLater = Drawn(*backend, later);
    EXPECT_FALSE(SamePixels(drawnLater, Drawn(*backend, Texture{})));
    EXPECT_TRUE(SamePixels(drawnLater, Drawn(*reference, now)));
    // Matching pixels on screen are not enough: the data stored beside the texture must also be
    // the same as after a direct load.
    EXPECT_EQ(later.data()->opaque, now.data()->opaque);
    EXPECT_EQ(later.data()->pixels, now.data()->pixels) << "the flat-region copy of small art is there too";
}

// The handle's size is known before the picture is drawn: it must be the size SDL_image draws at.
TEST(TextureCache, SvgDrawnSizeIsTheSizeEveryShippedSvgIsDrawnAt) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PackageDir() / "art")) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::string path = "art/" + entry.path().filename().string();
        // A side of 0 is left to the aspect of the picture. The boxes cover a given width, a given
        // height, both sides at once and a larger width.
        for (auto [w, h] : {std::pair{37, 0}, std::pair{0, 53}, std::pair{90, 41}, std::pair{333, 0}}) {
            auto size = SvgDrawnSize(entry.path(), w, h);
            ASSERT_TRUE(size.has_value()) << path;
            Texture drawn = backend->textures().LoadSvg(path, w, h);
            ASSERT_TRUE(drawn.valid()) << path;
            EXPECT_EQ(size->first, drawn.width()) << path << " " << w << "x" << h;
            EXPECT_EQ(size->second, drawn.height()) << path << " " << w << "x" << h;
            ++checked;
        }
    }
    // Four checks per file, so at least 26 SVG files must have been found. This keeps the test
    // from passing on an empty folder.
    EXPECT_GT(checked, 100);
}

TEST(TextureCache, DeferredHandleHasTheSizeItWillBeDrawnAt) {
    // This SVG has a viewBox but no width or height of its own, so its drawn size can't always be
    // told ahead.
    const auto odd = OutputDir() / "viewbox_only.svg";
    std::ofstream(odd, std::ios::binary)
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="40" height="20"/></svg>)";
    // The sizes come in pairs: what the handle says right after the request, and what it says once
    // the picture is in. They differ only in the case that expects a warning.
    struct Case {
        std::string path;
        int width, height;
        int atOnceWidth, atOnceHeight;  // 0: drawn at once, no handle ahead
        int drawnWidth, drawnHeight;
        bool warned;
    };
    const Case cases[] = {
        {"art/icon_coin.svg", 120, 100, 100, 100, 100, 100, false},  // a square picture in a wide box
        {"art/toggle_on.svg", 208, 0, 208, 120, 208, 120, false},    // a side left to the aspect
        {odd.string(), 40, 40, 40, 40, 40, 20, true},                // no own size: the box, then the truth
        {odd.string(), 40, 0, 0, 0, 40, 20, false},
    };
    for (const Case& c : cases) {
        // A new backend for each case keeps the cache and the pending count of one case out of the
        // next.
        auto backend = MakeHeadless(64, 64);
        ASSERT_TRUE(backend);
        LogCapture log;
        Log::SetConsoleEnabled(false);
        Texture t = backend->textures().LoadSvgDeferred(c.path, c.width, c.height);
        EXPECT_EQ(backend->textures().pending(), c.atOnceWidth > 0 ? 1u : 0u) << c.path;
        if (c.atOnceWidth > 0) {
            EXPECT_EQ(t.width(), c.atOnceWidth) << c.path;
            EXPECT_EQ(t.height(), c.atOnceHeight) << c.path;
        }
        // Takes in what is still being drawn without polling. The checks below read the same
        // handle t again, so a corrected size has to reach handles already given out.
        backend->textures().FinishAll();
        Log::SetConsoleEnabled(true);
        ASSERT_TRUE(t.valid()) << c.path;
        EXPECT_EQ(t.width(), c.drawnWidth) << c.path;
        EXPECT_EQ(t.height(), c.drawnHeight) << c.path;
        EXPECT_EQ(log.Contains("came out at another size", LogLevel::Warning), c.warned) << c.path;
    }
}

TEST(TextureCache, LoadOfADeferredPictureOrFinishAllTakesItNow) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    Texture a = cache.LoadSvgDeferred("art/icon_coin.svg", 96, 96);
    Texture b = cache.LoadSvgDeferred("art/toggle_on.svg", 208, 120);
    Texture c = cache.LoadSvgDeferred("art/icon_ticket.svg", 64, 64);
    // Takes only this one picture early; the other two stay pending, as the count of 2 below
    // shows.
    EXPECT_TRUE(cache.LoadSvg("art/icon_coin.svg", 96, 96).SameAs(a));
    // A deferred handle is valid before its picture is in, so valid() can't tell whether it has
    // arrived. The SDL texture behind it can.
    EXPECT_NE(internal::Sdl(a), nullptr);
    EXPECT_EQ(cache.pending(), 2u);
    cache.FinishAll();
    EXPECT_EQ(cache.pending(), 0u);
    EXPECT_NE(internal::Sdl(b), nullptr);
    EXPECT_NE(internal::Sdl(c), nullptr);
    EXPECT_EQ(cache.fileLoads(), 3);
}

TEST(TextureCache, DeferredPictureOfAMissingFileEndsInvalidWithOneLine) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Texture missing = cache.LoadSvgDeferred("art/no_such_picture.svg", 64, 64);
    // The missing file is not noticed at the time of the request: the handle counts as valid until
    // the drawing has failed.
    EXPECT_TRUE(missing.valid());
    PollOut(cache);
    Log::SetConsoleEnabled(true);
    EXPECT_FALSE(missing.valid());
    // Asking again directly also gives an invalid texture, and the count below shows that it adds
    // no second log line.
    EXPECT_FALSE(cache.LoadSvg("art/no_such_picture.svg", 64, 64).valid());
    int lines = 0;
    for (const auto& line : log.Lines())
        lines += line.text.find("no_such_picture") != std::string::npos;
    EXPECT_EQ(lines, 1);
    backend->renderer().DrawTexture(missing, {0, 0, 10, 10});
}

TEST(TextureCache, DeferredPicturesStillDrawingWhenTheCacheGoesAreDropped) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    std::vector<Texture> kept;
    // Ten large pictures, from 200 by 400 to 380 by 760, requested without any Poll, so there is
    // work outstanding when the cache goes.
    for (int size = 200; size < 400; size += 20)
        kept.push_back(backend->textures().LoadSvgDeferred("art/bg_main.svg", size, size * 2));
    // The handles in kept outlive the backend. They must turn invalid rather than refer to
    // textures that went with it.
    backend.reset();
    for (const Texture& t : kept)
        EXPECT_FALSE(t.valid());
}

}  // namespace
}  // namespace el::backend
