// The start of a frame drawn as in the frames before is shown from a picture kept of it: every
// frame must come out exactly as when everything is drawn, whatever changes from frame to frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/backend/backend_fixture.h"

namespace el::backend {
namespace {

constexpr int kW = 200, kH = 300;
constexpr int kFrames = 10;

struct Art {
    Texture backdrop;  // opaque, full screen
    Texture panel;     // half transparent, sliced
    Texture dot;
};

// A backdrop, a see-through panel over most of it and a row of dots: the part that stays.
void DrawStill(Renderer& r, const Art& art, Color backdropTint = Color::White()) {
    DrawOptions tint;
    tint.tint = backdropTint;
    r.DrawTexture(art.backdrop, RectF{0, 0, kW, kH}, tint);
    r.DrawNineSlice(art.panel, {}, NineSlice{{2, 2, 2, 2}, 4}, RectF{10, 10, kW - 20.0f, kH - 20.0f});
    for (int i = 0; i < 5; ++i)
        r.DrawTexture(art.dot, RectF{20.0f + i * 30, 40, 20, 20});
}

struct Case {
    const char* name;
    std::function<void(Renderer&, const Art&, int frame)> draw;
    bool reuses;  // whether later frames must show a kept start at all
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FrameReuse : public ::testing::TestWithParam<Case> {};

PixelImage Picture(int seed) {
    PixelImage img(8, 8, {255, 255, 255, 255});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.Set(x, y,
                    {static_cast<std::uint8_t>(30 * x + seed), static_cast<std::uint8_t>(25 * y),
                     static_cast<std::uint8_t>(90 + seed), static_cast<std::uint8_t>(seed == 0 ? 255 : 120)});
    return img;
}

Art MakeArt(Backend& backend) {
    Art art;
    art.backdrop = backend.textures().FromPixels(Picture(0));
    art.panel = backend.textures().FromPixels(Picture(40));
    art.dot = backend.textures().FromPixels(Picture(80));
    return art;
}

TEST_P(FrameReuse, EveryFrameIsWhatDrawingEverythingGives) {
    const Case& c = GetParam();
    auto drawn = testing::MakeHeadless(kW, kH);
    auto reused = testing::MakeHeadless(kW, kH);
    ASSERT_TRUE(drawn && reused);
    drawn->renderer().SetFrameReuse(false);
    Art drawnArt = MakeArt(*drawn), reusedArt = MakeArt(*reused);
    int shownFromKept = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Backend* b : {drawn.get(), reused.get()}) {
            Renderer& r = b->renderer();
            r.SetKeepLastFrame(true);
            r.BeginFrame(Color::FromRgba8(10, 20, 30));
            c.draw(r, b == drawn.get() ? drawnArt : reusedArt, frame);
            r.Present();
        }
        shownFromKept += reused->renderer().stats().reused;
        EXPECT_EQ(drawn->renderer().stats().reused, 0);
        const PixelImage& want = drawn->renderer().lastFrame();
        const PixelImage& got = reused->renderer().lastFrame();
        ASSERT_EQ(want.width(), got.width());
        ASSERT_EQ(want.height(), got.height());
        if (std::memcmp(want.data(), got.data(), static_cast<std::size_t>(want.pitch()) * want.height()) !=
            0) {
            (void)got.SavePng(testing::OutputDir() / (std::string("reuse_") + c.name + ".png"));
            (void)want.SavePng(testing::OutputDir() / (std::string("reuse_") + c.name + "_drawn.png"));
            FAIL() << "frame " << frame << " differs from the one drawn in full";
        }
    }
    if (c.reuses)
        EXPECT_GT(shownFromKept, 0) << "no frame was shown from a kept start";
    else
        EXPECT_EQ(shownFromKept, 0);
}

const Case kCases[] = {
    {"still", [](Renderer& r, const Art& a, int) { DrawStill(r, a); }, true},
    {"moving_on_top",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a);
         r.FillRect(RectF{10.0f + f * 7, 100, 40, 40}, Color{1, 0.2f, 0.2f, 0.7f});
     },
     true},
    {"backdrop_changes_once",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a, f >= 6 ? Color{0.5f, 1, 1, 1} : Color::White());
     },
     true},
    {"moving_inside_a_clip",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a);
         r.PushClip(RectF{30, 80, 100, 100});
         r.FillRect(RectF{20.0f + f * 9, 90, 50, 50}, Color{0.2f, 1, 0.2f, 0.6f});
         r.PopClip();
         r.DrawTexture(a.dot, RectF{150, 200, 30, 30});
     },
     true},
    {"clip_pushed_in_the_still_part",
     [](Renderer& r, const Art& a, int f) {
         r.PushClip(RectF{0, 0, kW, kH - 50.0f});
         DrawStill(r, a);
         r.FillRect(RectF{5, 200.0f + f * 4, 60, 60}, Color{0.2f, 0.2f, 1, 0.8f});
         r.PopClip();
         r.FillRect(RectF{100, 260, 60, 30}, Color{1, 1, 0, 1});
     },
     true},
    {"drawn_through_a_layer",
     [](Renderer& r, const Art& a, int f) {
         static std::map<Renderer*, RenderTarget> layers;
         RenderTarget& layer = layers[&r];
         if (layer.width() != kW)
             layer = r.CreateRenderTarget(kW, kH);
         DrawStill(r, a);
         r.PushTarget(layer);
         r.Clear(Color::Clear());
         r.FillRect(RectF{30.0f + f * 5, 150, 60, 60}, Color{1, 0.5f, 0, 1});
         r.PopTarget();
         r.DrawTexture(layer.texture(), RectF{0, 0, kW, kH});
         r.FillRect(RectF{0, 0, 20, 20}, Color{1, 1, 1, 1});
     },
     true},
    {"fewer_draws_later",
     [](Renderer& r, const Art& a, int f) {
         r.DrawTexture(a.backdrop, RectF{0, 0, kW, kH});
         r.DrawNineSlice(a.panel, {}, NineSlice{{2, 2, 2, 2}, 4}, RectF{10, 10, kW - 20.0f, kH - 20.0f});
         for (int i = 0; i < (f < 5 ? 5 : 2); ++i)
             r.DrawTexture(a.dot, RectF{20.0f + i * 30, 40, 20, 20});
     },
     true},
    {"grey_copy_and_fade_on_top",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a);
         r.DrawTexture(r.GreyscaleCopy(a.dot), RectF{20, 200, 40, 40});
         DrawOptions fade;
         fade.tint = Color{1, 1, 1, 0.15f * static_cast<float>(f % 5 + 1)};
         r.DrawTexture(a.dot, RectF{60, 120, 40, 40}, fade);
     },
     true},
    // A tile lifted and let go: the frames change earlier for a while, then as before.
    {"changes_earlier_for_a_while",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a);
         const bool lifted = f >= 4 && f < 7;
         r.DrawTexture(a.dot, RectF{lifted ? 30.0f + f * 6 : 30.0f, 150, 30, 30});
         r.FillRect(RectF{10.0f + f * 5, 220, 40, 40}, Color{1, 0.2f, 0.6f, 0.7f});
     },
     true},
    {"everything_moves",
     [](Renderer& r, const Art& a, int f) {
         r.DrawTexture(a.backdrop, RectF{static_cast<float>(f), 0, kW, kH});
         DrawStill(r, a);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Frames, FrameReuse, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// A picture changed in place under the same handle can't happen; a picture let go and another made
// in its place can, and must not be taken for the one kept.
TEST(FrameReuseTextures, APictureMadeWhereALetGoOneWasIsDrawnAsItIs) {
    auto drawn = testing::MakeHeadless(kW, kH);
    auto reused = testing::MakeHeadless(kW, kH);
    ASSERT_TRUE(drawn && reused);
    drawn->renderer().SetFrameReuse(false);
    Art drawnArt = MakeArt(*drawn), reusedArt = MakeArt(*reused);
    for (int frame = 0; frame < kFrames; ++frame) {
        for (Backend* b : {drawn.get(), reused.get()}) {
            Renderer& r = b->renderer();
            const Art& art = b == drawn.get() ? drawnArt : reusedArt;
            r.SetKeepLastFrame(true);
            r.BeginFrame(Color::Black());
            Texture fresh = b->textures().FromPixels(
                PixelImage(16, 16, {static_cast<std::uint8_t>(25 * frame), 90, 200, 255}));
            r.DrawTexture(fresh, RectF{0, 0, kW, kH});
            DrawStill(r, art);
            r.Present();
        }
        const PixelImage& want = drawn->renderer().lastFrame();
        const PixelImage& got = reused->renderer().lastFrame();
        ASSERT_EQ(
            std::memcmp(want.data(), got.data(), static_cast<std::size_t>(want.pitch()) * want.height()), 0)
            << "frame " << frame;
    }
}

}  // namespace
}  // namespace el::backend
