// What the headless renderer draws, checked pixel by pixel: the same code draws the window.
#include <gtest/gtest.h>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

using namespace testing;

const Rgba8 kBackground{20, 30, 60, 255};
const std::string kFire = "\xF0\x9F\x94\xA5";
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = MakeHeadless(540, 960);
        ASSERT_TRUE(backend);
        r = &backend->renderer();
        r->BeginFrame(Color::FromRgba8(kBackground.r, kBackground.g, kBackground.b));
    }
    Rgba8 At(int x, int y) { return r->ReadPixels({x, y, 1, 1}).At(0, 0); }

    std::unique_ptr<Backend> backend;
    Renderer* r = nullptr;
};

TEST_F(RenderTest, SampleFrameWithTextEmojiPanelAndClip) {
    TextureCache& textures = backend->textures();
    Texture panel = textures.LoadSvg("art/panel.svg", 96, 96);
    ASSERT_TRUE(panel.valid());
    // A wide sliced panel: its corners stay round, the middle is the face colour.
    r->DrawNineSlice(panel, {}, NineSlice{{32, 32, 32, 32}}, {40, 40, 460, 300});
    // A red rectangle clipped to the lower half of a box.
    r->PushClip({40, 400, 200, 100});
    r->FillRect({40, 350, 200, 300}, Color::Hex(0xE03030));
    r->PopClip();
    // Text and a colour emoji on the panel.
    TextStyle style{40};
    TextMetrics m = backend->text().Draw(*r, "Fire " + kFire, style, Color::Hex(0x202020), {70, 70, 400, 80});
    EXPECT_EQ(m.lines, 1);
    ASSERT_TRUE(r->ReadPixels().SavePng(OutputDir() / "sample_frame.png"));

    // Panel: centre white, the corner outside the rounding shows the background.
    EXPECT_TRUE(Near(At(270, 250), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(45, 45), kBackground, 8)) << "the corner was stretched instead of kept";
    // The clip: red inside the clip rectangle only.
    EXPECT_TRUE(Near(At(100, 450), {224, 48, 48, 255}));
    EXPECT_TRUE(Near(At(100, 380), kBackground));
    EXPECT_TRUE(Near(At(100, 520), kBackground));
    // Text: dark ink somewhere in the word, and a strongly coloured emoji after it.
    PixelImage text = r->ReadPixels({70, 70, static_cast<int>(m.width), static_cast<int>(m.height)});
    int ink = 0, coloured = 0;
    for (int y = 0; y < text.height(); ++y) {
        for (int x = 0; x < text.width(); ++x) {
            Rgba8 c = text.At(x, y);
            ink += c.r < 80 && c.g < 80 && c.b < 80;
            coloured += Chroma(c) > 100;
        }
    }
    EXPECT_GT(ink, 100);
    EXPECT_GT(coloured, 200) << "the emoji came out grey or missing";

    // The PNG holds what was drawn.
    auto loaded = PixelImage::Load(OutputDir() / "sample_frame.png");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->width(), 540);
    EXPECT_EQ(loaded->height(), 960);
    EXPECT_TRUE(Near(loaded->At(100, 450), {224, 48, 48, 255}));
    EXPECT_TRUE(Near(loaded->At(270, 250), {255, 255, 255, 255}));
}

TEST_F(RenderTest, NestedClipsIntersectAndAnEmptyClipDrawsNothing) {
    r->PushClip({0, 0, 300, 300});
    r->PushClip({200, 200, 300, 300});
    ASSERT_TRUE(r->currentClip());
    EXPECT_EQ(*r->currentClip(), (RectF{200, 200, 100, 100}));
    r->FillRect({0, 0, 540, 960}, Color::White());
    r->PushClip({600, 600, 10, 10});  // outside the clip in force: nothing
    r->FillRect({0, 0, 540, 960}, Color::Hex(0x00FF00));
    r->PopClip();
    r->PopClip();
    r->PopClip();
    EXPECT_FALSE(r->currentClip());
    EXPECT_TRUE(Near(At(250, 250), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(150, 150), kBackground));
    EXPECT_TRUE(Near(At(350, 350), kBackground));
    EXPECT_EQ(r->stats().culled, 1);
}

TEST_F(RenderTest, RotationTurnsAboutThePivot) {
    // A tall thin bar turned 90 degrees about its centre lies flat.
    r->FillRect({260, 380, 20, 200}, Color::White(), DrawOptions{.rotation = 90});
    EXPECT_TRUE(Near(At(200, 480), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(270, 400), kBackground));
    // A texture turned about its top-left corner by 180 degrees ends up above and left.
    r->DrawTexture(r->white(), {100, 200, 40, 40},
                   DrawOptions{.tint = Color::Hex(0xFF0000), .rotation = 180, .pivot = {0, 0}});
    EXPECT_TRUE(Near(At(80, 180), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(120, 220), kBackground));
}

TEST_F(RenderTest, TintAndAlphaModulateTextures) {
    r->DrawTexture(r->white(), {0, 0, 50, 50}, DrawOptions{.tint = Color{0, 1, 0, 0.5f}});
    Rgba8 c = At(25, 25);
    EXPECT_NEAR(c.g, (255 + kBackground.g) / 2, 3);
    EXPECT_NEAR(c.r, kBackground.r / 2, 3);
}

TEST_F(RenderTest, NineSliceShrinksBordersOfSmallDestinations) {
    Texture panel = backend->textures().LoadSvg("art/panel.svg", 96, 96);
    // Narrower than both borders: the corners share the width instead of overlapping.
    r->DrawNineSlice(panel, {}, NineSlice{{32, 32, 32, 32}, 2.0f}, {100, 100, 60, 300});
    EXPECT_TRUE(Near(At(130, 250), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(170, 250), kBackground));
}

TEST_F(RenderTest, CutOutMaskMakesAHoleInAnOverlay) {
    RenderTarget overlay = r->CreateRenderTarget(540, 960);
    ASSERT_TRUE(overlay.valid());
    r->PushTarget(overlay);
    r->Clear(Color{0, 0, 0, 0.8f});
    r->PopTarget();
    Texture circle = backend->textures().LoadSvg("art/mask_circle.svg", 200, 200);
    r->ApplyMask(overlay, circle, {}, {170, 380, 200, 200}, MaskMode::CutOut);
    r->FillRect({0, 0, 540, 960}, Color::White());
    r->DrawTexture(overlay.texture(), {0, 0, 540, 960});
    ASSERT_TRUE(r->ReadPixels().SavePng(OutputDir() / "cutout_mask.png"));
    EXPECT_TRUE(Near(At(270, 480), {255, 255, 255, 255})) << "the hole's centre is covered";
    EXPECT_TRUE(Near(At(20, 20), {51, 51, 51, 255}, 4)) << "the overlay is missing outside the hole";
    EXPECT_TRUE(Near(At(175, 385), {51, 51, 51, 255}, 4)) << "the hole is square, not round";
}

TEST_F(RenderTest, KeepInsideMaskLeavesOnlyTheShape) {
    RenderTarget content = r->CreateRenderTarget(300, 300);
    r->PushTarget(content);
    r->Clear(Color::Hex(0x3080F0));
    r->PopTarget();
    Texture circle = backend->textures().LoadSvg("art/mask_circle.svg", 100, 100);
    r->ApplyMask(content, circle, {}, {100, 100, 100, 100}, MaskMode::KeepInside);
    r->DrawTexture(content.texture(), {0, 0, 300, 300});
    EXPECT_TRUE(Near(At(150, 150), {48, 128, 240, 255}));
    EXPECT_TRUE(Near(At(50, 50), kBackground)) << "outside the mask's rectangle";
    EXPECT_TRUE(Near(At(103, 103), kBackground)) << "the mask's transparent corner";
}

TEST_F(RenderTest, TargetsRestoreTheClipOfTheLevelBelow) {
    r->PushClip({0, 0, 100, 100});
    RenderTarget t = r->CreateRenderTarget(64, 64);
    r->PushTarget(t);
    EXPECT_FALSE(r->currentClip());
    EXPECT_EQ(r->outputSize(), (Vec2{64, 64}));
    r->FillRect({0, 0, 64, 64}, Color::White());
    r->PopTarget();
    ASSERT_TRUE(r->currentClip());
    r->DrawTexture(t.texture(), {50, 50, 100, 100});
    EXPECT_TRUE(Near(At(90, 90), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(120, 120), kBackground)) << "the clip was lost across the target";
    r->PopClip();
}

TEST_F(RenderTest, UnbalancedPopsAreLoggedNotFatal) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    r->PopClip();
    r->PopTarget();
    r->PushTarget(RenderTarget{});  // invalid: draws into it are dropped
    r->FillRect({0, 0, 540, 960}, Color::White());
    r->PopTarget();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("Clip popped", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Render target popped", LogLevel::Error));
    EXPECT_TRUE(log.Contains("Render target is not valid", LogLevel::Error));
    EXPECT_TRUE(Near(At(10, 10), kBackground));
}

TEST_F(RenderTest, GeometryDrawsTriangles) {
    std::vector<Vertex> v{
        {{0, 0}, Color::White(), {}}, {{200, 0}, Color::White(), {}}, {{0, 200}, Color::White(), {}}};
    std::vector<int> idx{0, 1, 2};
    r->DrawGeometry({}, v, idx);
    EXPECT_TRUE(Near(At(30, 30), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(170, 170), kBackground));
}

TEST_F(RenderTest, OffScreenDrawsAreCulled) {
    r->FillRect({-500, -500, 100, 100}, Color::White());
    r->DrawTexture(r->white(), {2000, 0, 10, 10});
    EXPECT_EQ(r->stats().culled, 2);
}

TEST(RenderLifetime, TextureOutlivingTheBackendIsInvalidNotDangling) {
    Texture kept;
    {
        auto backend = MakeHeadless(64, 64);
        ASSERT_TRUE(backend);
        kept = backend->textures().LoadSvg("art/icon_coin.svg", 32, 32);
        ASSERT_TRUE(kept.valid());
    }
    EXPECT_FALSE(kept.valid());
    EXPECT_EQ(kept.width(), 32);
}

TEST(RenderFrames, KeptLastFrameIsWrittenAsScreenshot) {
    auto backend = MakeHeadless(120, 80);
    ASSERT_TRUE(backend);
    Renderer& r = backend->renderer();
    r.SetKeepLastFrame(true);
    r.BeginFrame(Color::Hex(0x112233));
    r.Present();
    r.BeginFrame(Color::Hex(0x44AA66));
    r.Present();
    auto path = OutputDir() / "screenshot.png";
    ASSERT_TRUE(r.SaveScreenshot(path));
    auto image = PixelImage::Load(path);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 120);
    EXPECT_TRUE(Near(image->At(60, 40), {0x44, 0xAA, 0x66, 255}));
}

TEST(RenderFrames, HeadlessWindowResizesAndReportsIt) {
    auto backend = MakeHeadless(300, 500);
    ASSERT_TRUE(backend);
    EXPECT_EQ(backend->window().pixelSize(), (Vec2{300, 500}));
    backend->window().SetSize(400, 700);
    bool resized = false;
    for (const InputEvent& e : backend->input().Poll())
        if (auto* rs = std::get_if<ResizeEvent>(&e))
            resized = rs->width == 400 && rs->height == 700;
    EXPECT_TRUE(resized);
    Renderer& r = backend->renderer();
    r.BeginFrame(Color::Hex(0xFF0000));
    EXPECT_EQ(r.outputSize(), (Vec2{400, 700}));
    EXPECT_EQ(r.ReadPixels().width(), 400);
    EXPECT_TRUE(Near(r.ReadPixels({399, 699, 1, 1}).At(0, 0), {255, 0, 0, 255}));
}

TEST(RenderFrames, ScreenFactsHaveFallbacks) {
    auto backend = MakeHeadless(540, 960);
    ASSERT_TRUE(backend);
    EXPECT_FLOAT_EQ(backend->window().dpi(), 96);
    EXPECT_EQ(backend->window().safeArea(), (RectF{0, 0, 540, 960}));
    backend->window().SetSafeAreaInsets({0, 40, 0, 20});
    EXPECT_EQ(backend->window().safeArea(), (RectF{0, 40, 540, 900}));
    EXPECT_TRUE(backend->window().headless());
    EXPECT_EQ(backend->window().rendererName(), "software");
}

}  // namespace
}  // namespace el::backend

namespace el::backend {
namespace {

// Stretched pictures are scaled once and kept after their second draw at a size: what shows must
// not change, tint and alpha still apply, and another size or part of the picture is its own copy.
TEST(RenderScaledCopies, RepeatedStretchedDrawsLookTheSameAndKeepTheirTint) {
    auto backend = testing::MakeHeadless(300, 300);
    ASSERT_TRUE(backend);
    Renderer& r = backend->renderer();
    PixelImage img(4, 4, {255, 255, 255, 255});
    for (int y = 0; y < 4; ++y)
        img.Set(0, y, {0, 0, 255, 128});  // a half-transparent blue column on the left
    Texture t = backend->textures().FromPixels(img);
    ASSERT_TRUE(t.valid());
    std::vector<PixelImage> frames;
    for (int i = 0; i < 3; ++i) {
        r.BeginFrame(Color::Black());
        r.DrawTexture(t, RectF{0, 0, 4, 4}, RectF{10, 10, 200, 100});
        frames.push_back(r.ReadPixels());
    }
    for (int i = 1; i < 3; ++i)
        for (int y = 0; y < 300; y += 7)
            for (int x = 0; x < 300; x += 7)
                ASSERT_TRUE(testing::Near(frames[0].At(x, y), frames[i].At(x, y), 2))
                    << i << " " << x << "," << y;
    EXPECT_TRUE(testing::Near(frames[2].At(150, 60), {255, 255, 255, 255}));
    EXPECT_GT(frames[2].At(12, 60).b, 100);  // the blue edge, blended over black
    EXPECT_LT(frames[2].At(12, 60).r, 60);
    // Tint and alpha of a later draw apply to the kept copy.
    r.BeginFrame(Color::Black());
    DrawOptions red;
    red.tint = Color{1, 0, 0, 0.5f};
    r.DrawTexture(t, RectF{0, 0, 4, 4}, RectF{10, 10, 200, 100}, red);
    Rgba8 p = r.ReadPixels({150, 60, 1, 1}).At(0, 0);
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_LT(p.g, 3);
    // Another part of the picture at the same size is not mistaken for the kept one.
    for (int i = 0; i < 3; ++i) {
        r.BeginFrame(Color::Black());
        r.DrawTexture(t, RectF{2, 0, 2, 4}, RectF{10, 10, 200, 100});
    }
    EXPECT_TRUE(testing::Near(r.ReadPixels({12, 60, 1, 1}).At(0, 0), {255, 255, 255, 255}));
}

// A flat part of a picture stretched (the middle of a sliced panel) is drawn as a fill: it must look
// like the same part drawn at its own size, tint and alpha included, and cover exactly its rectangle.
TEST(RenderScaledCopies, FlatPiecesStretchedLookLikeThePieceAtItsOwnSize) {
    auto backend = testing::MakeHeadless(300, 300);
    ASSERT_TRUE(backend);
    Renderer& r = backend->renderer();
    PixelImage img(4, 4, {255, 255, 255, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            img.Set(x, y, {0, 0, 255, 128});  // the left half is a half-transparent blue
    Texture t = backend->textures().FromPixels(img);
    ASSERT_TRUE(t.valid());
    struct Case {
        RectF src;
        Color tint;
    };
    const Case cases[] = {{{0, 0, 2, 4}, Color::White()},
                          {{0, 0, 2, 4}, Color{1, 0.5f, 1, 0.8f}},
                          {{2, 0, 2, 4}, Color::White()},
                          {{2, 0, 2, 4}, Color{0.2f, 1, 0.6f, 0.5f}}};
    const Color grey = Color::FromRgba8(90, 100, 110);
    for (const Case& c : cases) {
        DrawOptions options;
        options.tint = c.tint;
        r.BeginFrame(grey);
        r.DrawTexture(t, c.src, RectF{250, 250, c.src.w, c.src.h}, options);
        Rgba8 own = r.ReadPixels({251, 251, 1, 1}).At(0, 0);
        // Three frames: stretched copies are kept from the second draw at a size on.
        PixelImage stretched;
        for (int i = 0; i < 3; ++i) {
            r.BeginFrame(grey);
            r.DrawTexture(t, c.src, RectF{10, 10, 200, 100}, options);
            stretched = r.ReadPixels();
        }
        for (auto [x, y] : {std::pair{10, 10}, std::pair{209, 10}, std::pair{10, 109}, std::pair{209, 109},
                            std::pair{110, 60}})
            EXPECT_TRUE(testing::Near(stretched.At(x, y), own, 2)) << x << "," << y;
        for (auto [x, y] : {std::pair{9, 9}, std::pair{210, 60}, std::pair{110, 110}})
            EXPECT_TRUE(testing::Near(stretched.At(x, y), grey.ToRgba8(), 0)) << x << "," << y;
    }
}

// Large pictures are told opaque or not where they are: a see-through corner of one shows the
// ground through it, its opaque rest covers it, and a wholly opaque one covers everything.
TEST_F(RenderTest, ALargePictureWithASeeThroughCornerShowsTheGroundThere) {
    for (bool corner : {true, false}) {
        SCOPED_TRACE(corner);
        PixelImage picture(540, 600, {200, 100, 50, 255});
        if (corner)
            picture.Set(539, 599, {0, 0, 0, 0});
        Texture texture = backend->textures().FromPixels(picture);
        ASSERT_TRUE(texture.valid());
        r->BeginFrame(Color::FromRgba8(kBackground.r, kBackground.g, kBackground.b));
        r->DrawTexture(texture, {0, 0, 540, 600});
        Rgba8 expected = corner ? kBackground : Rgba8{200, 100, 50, 255};
        Rgba8 at = At(539, 599);
        EXPECT_EQ(at.r, expected.r);
        EXPECT_EQ(at.g, expected.g);
        EXPECT_EQ(at.b, expected.b);
        Rgba8 inside = At(10, 10);
        EXPECT_EQ(inside.r, 200);
        EXPECT_EQ(inside.b, 50);
    }
}

}  // namespace
}  // namespace el::backend
