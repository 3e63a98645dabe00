// A frame is drawn only where it differs from the last one, over the picture left on the screen
// (or one kept from before a layer): every frame must come out exactly as when everything is
// drawn, whatever changes from frame to frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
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
    Backend* backend = nullptr;  // its text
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

// The backdrop and the dots without the panel: the panel's middle is a stretched picture, drawn
// again only whole, so over it nothing would be cut.
void DrawOpen(Renderer& r, const Art& art) {
    r.DrawTexture(art.backdrop, RectF{0, 0, kW, kH});
    for (int i = 0; i < 5; ++i)
        r.DrawTexture(art.dot, RectF{20.0f + i * 30, 40, 20, 20});
}

struct Case {
    const char* name;
    std::function<void(Renderer&, const Art&, int frame)> draw;
    bool reuses;  // whether later frames must show any draw from an earlier picture at all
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
    art.backend = &backend;
    return art;
}

// The same frames drawn twice: in full every frame, and only where they differ from the last one.
struct Both {
    std::unique_ptr<Backend> drawn = testing::MakeHeadless(kW, kH), reused = testing::MakeHeadless(kW, kH);
    Art drawnArt, reusedArt;

    bool Ready() {
        if (!drawn || !reused)
            return false;
        drawn->renderer().SetFrameReuse(false);
        drawnArt = MakeArt(*drawn);
        reusedArt = MakeArt(*reused);
        return true;
    }
    void Frame(Color clear, const std::function<void(Renderer&, Backend&, const Art&)>& draw) {
        for (Backend* b : {drawn.get(), reused.get()}) {
            Renderer& r = b->renderer();
            r.SetKeepLastFrame(true);
            r.BeginFrame(clear);
            draw(r, *b, b == drawn.get() ? drawnArt : reusedArt);
            r.Present();
        }
    }
    // Whether the two frames just drawn are the same, pixel for pixel.
    bool Same() const {
        const PixelImage& want = drawn->renderer().lastFrame();
        const PixelImage& got = reused->renderer().lastFrame();
        return want.width() == got.width() && want.height() == got.height() &&
               std::memcmp(want.data(), got.data(), static_cast<std::size_t>(want.pitch()) * want.height()) ==
                   0;
    }
    int reusedDraws() const { return reused->renderer().stats().reused; }
};

TEST_P(FrameReuse, EveryFrameIsWhatDrawingEverythingGives) {
    const Case& c = GetParam();
    Both both;
    ASSERT_TRUE(both.Ready());
    int shownFromKept = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        both.Frame(Color::FromRgba8(10, 20, 30),
                   [&](Renderer& r, Backend&, const Art& art) { c.draw(r, art, frame); });
        shownFromKept += both.reusedDraws();
        EXPECT_EQ(both.drawn->renderer().stats().reused, 0);
        if (!both.Same()) {
            (void)both.reused->renderer().lastFrame().SavePng(testing::OutputDir() /
                                                              (std::string("reuse_") + c.name + ".png"));
            (void)both.drawn->renderer().lastFrame().SavePng(testing::OutputDir() /
                                                             (std::string("reuse_") + c.name + "_drawn.png"));
            FAIL() << "frame " << frame << " differs from the one drawn in full";
        }
    }
    if (c.reuses)
        EXPECT_GT(shownFromKept, 0) << "no draw was shown from an earlier picture";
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
    // Only what changed is drawn again, each draw cut to the damaged rectangles: stretched, turned
    // and meshed draws sample by where they are cut, so a box moving over them must not show it.
    {"moving_over_stretched_turned_and_meshes",
     [](Renderer& r, const Art& a, int f) {
         DrawOpen(r, a);
         r.DrawTexture(a.dot, RectF{12, 80, 91, 67});
         DrawOptions turned;
         turned.rotation = 33;
         r.DrawTexture(a.panel, RectF{110, 90, 70, 50}, turned);
         turned.rotation = -20;
         r.FillRect(RectF{120, 160, 50, 30}, Color{0.3f, 0.9f, 0.4f, 0.8f}, turned);
         r.DrawNineSlice(a.panel, {}, NineSlice{{3, 3, 3, 3}, 5}, RectF{20, 160, 80, 70}, turned);
         const std::array<Vertex, 3> tri{{{{30, 240}, Color{1, 0, 0, 0.9f}, {0, 0}},
                                          {{180, 250}, Color{0, 1, 0, 0.6f}, {1, 0}},
                                          {{90, 295}, Color{0, 0, 1, 1}, {0, 1}}}};
         const std::array<int, 3> idx{0, 1, 2};
         r.DrawGeometry(a.dot, tri, idx);
         r.FillRect(RectF{5.0f + f * 17, 70.0f + f * 21, 26, 19}, Color{1, 1, 0.3f, 0.55f});
         r.FillRect(RectF{170.0f - f * 13, 120, 15, 30}, Color{0.2f, 0.3f, 0.9f, 0.5f}, BlendMode::Add);
     },
     true},
    // Words that change (a counter) and words that stay, one of them in a clip a box moves through.
    {"text_changing_and_still",
     [](Renderer& r, const Art& a, int f) {
         DrawOpen(r, a);
         TextRenderer& text = a.backend->text();
         text.Draw(r, "Coins " + std::to_string(100 + f * 37), TextStyle{18}, Color::White(),
                   RectF{15, 70, 170, 30});
         r.PushClip(RectF{10, 110, 120, 60});
         text.Draw(r, "Water Fire Earth Air", TextStyle{22, true}, Color{0.1f, 0.1f, 0.2f, 0.9f},
                   RectF{12, 112, 180, 60});
         r.FillRect(RectF{f * 14.0f, 125, 24, 24}, Color{1, 0.4f, 0.1f, 0.5f});
         r.PopClip();
     },
     true},
    // A list under a clip gains a row at its top: every row below moves down.
    {"list_gains_a_row",
     [](Renderer& r, const Art& a, int f) {
         DrawOpen(r, a);
         r.PushClip(RectF{10, 70, 180, 200});
         const int rows = f < 5 ? 8 : 9;
         for (int i = 0; i < rows; ++i) {
             const float y = 72.0f + i * 26;
             r.DrawNineSlice(a.panel, {}, NineSlice{{2, 2, 2, 2}, 3}, RectF{12, y, 170, 24});
             const int item = f < 5 ? i : i - 1;
             a.backend->text().Draw(r, item < 0 ? std::string("New") : "Item " + std::to_string(item),
                                    TextStyle{16}, Color::Black(), RectF{20, y + 3, 150, 20});
         }
         r.PopClip();
     },
     true},
    // A stretched picture first seen late: its copy is made while a box moves across it.
    {"stretched_picture_comes_later",
     [](Renderer& r, const Art& a, int f) {
         DrawOpen(r, a);
         if (f >= 3)
             r.DrawTexture(a.dot, RectF{30, 120, 113, 97});
         r.FillRect(RectF{20.0f + f * 11, 140, 30, 30}, Color{0.9f, 0.9f, 0.9f, 0.6f});
     },
     true},
    // Only the strip the backdrop moved off frames ago (the clear alone) stays as it was.
    // What an opaque draw covers is not drawn again under it; a see-through one covers nothing.
    {"changes_under_opaque_and_see_through_covers",
     [](Renderer& r, const Art& a, int f) {
         DrawOpen(r, a);
         r.FillRect(RectF{120.0f + f * 2, 80, 20, 20}, Color{1, 0.3f, 0.3f, 1});
         r.FillRect(RectF{110, 60, 80, 80}, Color{0.2f, 0.5f, 0.9f, 1});
         r.FillRect(RectF{15.0f + f * 7, 185, 20, 20}, Color{0.3f, 1, 0.3f, 1});
         r.FillRect(RectF{10, 170, 100, 60}, Color{0.9f, 0.9f, 0.2f, 0.5f});
         r.DrawTexture(a.dot, RectF{150, 260.0f + f, 24, 24});
         r.DrawTexture(a.backdrop, RectF{20, 240, 100, 50});
     },
     true},
    {"everything_moves",
     [](Renderer& r, const Art& a, int f) {
         r.DrawTexture(a.backdrop, RectF{static_cast<float>(f), 0, kW, kH});
         DrawStill(r, a);
     },
     true},
    {"backdrop_changes_every_frame",
     [](Renderer& r, const Art& a, int f) {
         DrawStill(r, a, Color{1, 0.5f + 0.05f * static_cast<float>(f), 1, 1});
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
    Both both;
    ASSERT_TRUE(both.Ready());
    for (int frame = 0; frame < kFrames; ++frame) {
        both.Frame(Color::Black(), [&](Renderer& r, Backend& b, const Art& art) {
            Texture fresh = b.textures().FromPixels(
                PixelImage(16, 16, {static_cast<std::uint8_t>(25 * frame), 90, 200, 255}));
            r.DrawTexture(fresh, RectF{0, 0, kW, kH});
            DrawStill(r, art);
        });
        ASSERT_TRUE(both.Same()) << "frame " << frame;
    }
}

// The picture left on a window can be lost (resized, uncovered, shown again): after such an event
// the next frame is drawn whole, not only where it differs.
TEST(FrameReuseWindow, AWindowEventDrawsTheNextFrameWhole) {
    Both both;
    ASSERT_TRUE(both.Ready());
    for (int frame = 0; frame < 4; ++frame) {
        if (frame == 3) {
            // What the window shows now is not the last frame (a stand-in for a lost picture).
            both.reused->renderer().FillRect(RectF{0, 0, kW, kH}, Color{1, 0, 1, 1});
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            ASSERT_EQ(SDL_PushEvent(&e), 1);
        }
        both.Frame(Color::Black(), [](Renderer& r, Backend&, const Art& art) { DrawStill(r, art); });
        if (frame == 2) {
            EXPECT_GT(both.reusedDraws(), 0);
        }
        ASSERT_TRUE(both.Same()) << "frame " << frame;
    }
    EXPECT_EQ(both.reusedDraws(), 0);
}

}  // namespace
}  // namespace el::backend
