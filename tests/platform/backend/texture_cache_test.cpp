#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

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
    cache.LoadSvgLater("art/toggle_on.svg", 208, 0, [&](Texture t) { got.push_back(t); });
    EXPECT_EQ(cache.pending(), 1u);
    EXPECT_TRUE(got.empty());  // never from inside the call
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
    EXPECT_TRUE(cache.LoadSvg("art/toggle_on.svg", 208, 120).SameAs(got[0]));
    EXPECT_EQ(cache.fileLoads(), 1);
    bool atOnce = false;
    cache.LoadSvgLater("art/toggle_on.svg", 208, 0, [&](Texture t) { atOnce = t.SameAs(got[0]); });
    EXPECT_TRUE(atOnce);
}

TEST(TextureCache, LoadOfAPictureBeingDrawnWaitsForThatDrawing) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    TextureCache& cache = backend->textures();
    Texture later;
    cache.LoadSvgLater("art/icon_coin.svg", 96, 0, [&](Texture t) { later = t; });
    Texture now = cache.LoadSvg("art/icon_coin.svg", 96, 96);
    ASSERT_TRUE(now.valid());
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
    EXPECT_TRUE(Near(r.ReadPixels({30, 30, 1, 1}).At(0, 0), {10, 200, 30, 255}));
}

TEST(TextureCache, MissingAndDamagedPicturesAreLoggedOnceAndGiveEmptyTextures) {
    auto backend = MakeHeadless(64, 64);
    ASSERT_TRUE(backend);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Texture missing = backend->textures().Load("art/no_such_picture.png");
    backend->textures().Load("art/no_such_picture.png");
    auto damaged = OutputDir() / "damaged.png";
    std::ofstream(damaged, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really a png";
    Texture broken = backend->textures().Load(damaged.string());
    std::vector<std::byte> junk(40, std::byte{0x5A});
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

}  // namespace
}  // namespace el::backend
