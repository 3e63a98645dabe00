// A sample canvas drawn by the headless backend and checked with pixel probes: texts with colour
// emoji, a sliced panel, a grid, a scrolled and clipped list, a round mask, a radial fill, a faded
// group and a cut-out overlay. The frame is written to test-output/ui/sample_canvas.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/backend/backend.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/masks.h"
#include "platform/ui/material.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/files.h"

namespace el::ui::test {
namespace {

namespace bk = el::backend;

std::filesystem::path OutputDir() {
    return el::test::OutputDir("ui");
}

bool Near(bk::Rgba8 a, bk::Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

int Chroma(bk::Rgba8 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

const Color kBackground = Color::FromRgba8(20, 30, 60);
const bk::Rgba8 kBg8{20, 30, 60, 255};
const std::string kFire = "\xF0\x9F\x94\xA5";
const std::string kDroplet = "\xF0\x9F\x92\xA7";
const std::string kFamily = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";

class CanvasRender : public ::testing::Test {
protected:
    void SetUp() override {
        backend = bk::testing::MakeHeadless(540, 960);  // a real window with EL_BACKEND_TEST_WINDOW=1
        ASSERT_TRUE(backend);
        f = std::make_unique<UiFixture>();
        ConnectBackend(f->ui, *backend);
        auto& scaler = f->root().AddComponent<CanvasScaler>();
        scaler.referenceResolution = {1080, 1920};
    }
    void TearDown() override {
        if (f)
            DisconnectBackend(f->ui);
        f.reset();
        backend.reset();
    }
    // The frame: the backend clears, the engine's frame lays out and draws.
    void Frame() {
        backend->renderer().BeginFrame(bk::Color::Black());
        f->Step();
    }
    // A pixel at a point of a rectangle's own space.
    bk::Rgba8 At(const RectTransform& r, Vector2 local) {
        Vector2 screen = r.Geometry().toScreen.Apply(local);
        int x = static_cast<int>(screen.x), y = static_cast<int>(f->ui.screen().height - screen.y);
        return backend->renderer().ReadPixels({x, y, 1, 1}).At(0, 0);
    }
    Image& Solid(RectTransform& r, Color c) {
        auto& image = r.gameObject().AddComponent<Image>();
        image.SetColor(c);
        return image;
    }
    Sprite Load(const char* path, int size, float border) {
        return Sprite::FromTexture(backend->textures().LoadSvg(path, size, size),
                                   {border, border, border, border});
    }

    std::unique_ptr<bk::Backend> backend;
    std::unique_ptr<UiFixture> f;
};

TEST_F(CanvasRender, SampleCanvas) {
    GameObject& root = f->root();
    auto& bg = CreateUiObject(root, "Background");
    bg.Stretch();
    Solid(bg, kBackground);

    // A sliced panel with two texts, one with colour emoji and an emoji sequence.
    auto& panel = UiFixture::Box(root, "Panel", {0, 700}, {1000, 360}, false);
    auto& panelImage = panel.gameObject().AddComponent<Image>();
    panelImage.SetSprite(Load("art/panel.svg", 96, 32));
    panelImage.type = Image::Type::Sliced;
    auto& title = UiFixture::Box(panel.gameObject(), "Title", {0, 70}, {960, 120}, false);
    auto& titleText = title.gameObject().AddComponent<Text>();
    titleText.SetText("Fire " + kFire + " + Water " + kDroplet);
    titleText.SetFontSize(64);
    titleText.SetColor(Color::FromRgba8(30, 30, 30));
    titleText.alignment = TextAnchor::MiddleCenter;
    auto& family = UiFixture::Box(panel.gameObject(), "Family", {0, -70}, {960, 120}, false);
    auto& familyText = family.gameObject().AddComponent<Text>();
    familyText.SetText("Family " + kFamily);
    familyText.SetFontSize(200);  // best fit brings it down to the box
    familyText.SetResizeTextForBestFit(true);
    familyText.resizeTextMinSize = 20;
    familyText.resizeTextMaxSize = 90;
    familyText.SetColor(Color::FromRgba8(40, 40, 160));
    familyText.alignment = TextAnchor::MiddleCenter;

    // A grid of six coloured cells.
    auto& grid = UiFixture::Box(root, "Grid", {0, 300}, {1000, 300}, false);
    auto& layout = grid.gameObject().AddComponent<GridLayoutGroup>();
    layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    layout.SetConstraintCount(3);
    layout.cellSize = {300, 120};
    layout.spacing = {30, 30};
    layout.childAlignment = TextAnchor::UpperCenter;
    const bk::Rgba8 cellColours[6] = {{230, 40, 40, 255},  {40, 200, 60, 255},  {40, 80, 230, 255},
                                      {240, 220, 40, 255}, {200, 40, 200, 255}, {40, 210, 210, 255}};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 6; ++i) {
        auto& cell = CreateUiObject(grid.gameObject(), "Cell" + std::to_string(i));
        const auto& c = cellColours[i];
        Solid(cell, Color::FromRgba8(c.r, c.g, c.b));
        cells.push_back(&cell);
    }

    // A scroll view: rows in a fitted vertical group, clipped by the viewport.
    auto& view = UiFixture::Box(root, "Scroll", {-250, -150}, {460, 400}, false);
    Solid(view, Color::FromRgba8(50, 50, 50));
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = CreateUiObject(view.gameObject(), "Content");
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& rows = content.gameObject().AddComponent<VerticalLayoutGroup>();
    rows.childForceExpandHeight = false;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    const Color orange = Color::FromRgba8(255, 140, 0), teal = Color::FromRgba8(0, 128, 128);
    for (int i = 0; i < 10; ++i) {
        auto& row = CreateUiObject(content.gameObject(), "Row" + std::to_string(i));
        Solid(row, i % 2 ? teal : orange);
        row.gameObject().AddComponent<LayoutElement>().SetPreferredHeight(100);
        auto& label = UiFixture::Box(row.gameObject(), "Label", {0, 0}, {400, 80}, false);
        auto& t = label.gameObject().AddComponent<Text>();
        t.SetText("Row " + std::to_string(i));
        t.SetFontSize(40);
        t.alignment = TextAnchor::MiddleLeft;
    }
    auto& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.content = content.SelfRef<RectTransform>();
    scroll.horizontal = false;

    // A round mask over a square.
    auto& round = UiFixture::Box(root, "Round", {260, -150}, {400, 400}, false);
    round.gameObject().AddComponent<Image>().SetSprite(Load("art/mask_circle.svg", 128, 0));
    round.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    auto& inMask = UiFixture::Box(round.gameObject(), "Square", {0, 0}, {400, 400}, false);
    Solid(inMask, Color::FromRgba8(230, 120, 30));

    // A radial fill, a quarter from twelve o'clock clockwise, and a half-faded group.
    auto& radial = UiFixture::Box(root, "Radial", {-300, -500}, {200, 200}, false);
    auto& radialImage = Solid(radial, Color::White());
    radialImage.type = Image::Type::Filled;
    radialImage.fillMethod = Image::FillMethod::Radial360;
    radialImage.fillOrigin = Image::Origin360Top;
    radialImage.fillAmount = 0.25f;
    auto& faded = UiFixture::Box(root, "Faded", {200, -500}, {300, 120}, false);
    faded.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    Solid(faded, Color::White());

    // A cut-out: an overlay with a hole over a green band.
    auto& band = UiFixture::Box(root, "Band", {0, -780}, {1000, 300}, false);
    Solid(band, Color::FromRgba8(0, 200, 0));
    auto& hole = UiFixture::Box(band.gameObject(), "Hole", {0, 0}, {300, 150}, false);
    Solid(hole, Color::White());
    hole.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    auto& overlay = UiFixture::Box(hole.gameObject(), "Overlay", {0, 0}, {1000, 300}, false);
    Solid(overlay, Color::FromRgba8(10, 10, 10)).maskInteraction = MaskInteraction::VisibleOutsideMask;

    Frame();  // lays out the grid and the list
    content.SetAnchoredPosition({0, 150});
    Frame();
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "sample_canvas.png"));

    // Sliced panel: the face is white well inside the corner region, which a stretched picture
    // would have rounded away; the very corner still shows the background.
    Rect pr = panel.rect();
    EXPECT_TRUE(Near(At(panel, {pr.xMin() + 40, pr.yMax() - 40}), {255, 255, 255, 255}, 12));
    EXPECT_TRUE(Near(At(panel, {pr.xMin() + 2, pr.yMax() - 2}), kBg8, 12));

    // Texts: dark ink and strongly coloured emoji inside the title's box.
    {
        auto px = backend->renderer().ReadPixels(
            bk::RectF{title.ScreenBounds().x, f->ui.screen().height - title.ScreenBounds().yMax(),
                      title.ScreenBounds().width, title.ScreenBounds().height}
                .Snapped());
        int ink = 0, coloured = 0;
        for (int y = 0; y < px.height(); ++y)
            for (int x = 0; x < px.width(); ++x) {
                auto c = px.At(x, y);
                ink += c.r < 80 && c.g < 80 && c.b < 80;
                coloured += Chroma(c) > 120;
            }
        EXPECT_GT(ink, 200) << "title text";
        EXPECT_GT(coloured, 200) << "colour emoji";
    }
    EXPECT_LE(familyText.appliedFontSize(), 90);
    EXPECT_GE(familyText.appliedFontSize(), 20);

    // Grid: each cell's centre in its colour, in reading order.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(Near(At(*cells[i], {0, 0}), cellColours[i]))
            << "cell " << i << " " << ::testing::PrintToString(At(*cells[i], {0, 0}));
    EXPECT_LT(At(*cells[0], {0, 0}).r, 255);
    EXPECT_LT(cells[0]->position().x, cells[1]->position().x);
    EXPECT_GT(cells[0]->position().y, cells[3]->position().y);

    // Scroll view scrolled by 150: row 1 (teal) at the top, row 2 (orange) below, and nothing of
    // the rows outside the viewport.
    Rect vr = view.rect();
    EXPECT_TRUE(Near(At(view, {vr.xMax() - 20, vr.yMax() - 20}), teal.ToRgba8()));
    EXPECT_TRUE(Near(At(view, {vr.xMax() - 20, vr.yMax() - 90}), orange.ToRgba8()));
    EXPECT_TRUE(Near(At(view, {vr.xMax() - 20, vr.yMin() - 20}), kBg8)) << "rows leak below the viewport";
    EXPECT_TRUE(Near(At(view, {vr.xMax() - 20, vr.yMax() + 20}), kBg8)) << "rows leak above the viewport";

    // Round mask: the square shows inside the circle only.
    EXPECT_TRUE(Near(At(round, {0, 0}), {230, 120, 30, 255}));
    EXPECT_TRUE(Near(At(round, {150, 0}), {230, 120, 30, 255}));
    EXPECT_TRUE(Near(At(round, {185, 185}), kBg8)) << "the corner of the square is outside the circle";

    // Radial quarter: upper right only.
    EXPECT_TRUE(Near(At(radial, {50, 50}), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(radial, {-50, 50}), kBg8));
    EXPECT_TRUE(Near(At(radial, {50, -50}), kBg8));

    // Half-faded white over the background.
    EXPECT_TRUE(Near(At(faded, {0, 0}), {138, 143, 158, 255}, 4))
        << ::testing::PrintToString(At(faded, {0, 0}));

    // Cut-out: green shows through the hole, the overlay covers the rest of the band.
    EXPECT_TRUE(Near(At(band, {0, 0}), {0, 200, 0, 255}));
    EXPECT_TRUE(Near(At(band, {400, 0}), {10, 10, 10, 255}));
    EXPECT_TRUE(Near(At(band, {0, 120}), {10, 10, 10, 255}));
}

TEST_F(CanvasRender, TurnedPicturesAndFillsReachingPastTheScreen) {
    GameObject& root = f->root();
    auto& bg = CreateUiObject(root, "Background");
    bg.Stretch();
    Solid(bg, kBackground);
    Sprite shine = Sprite::FromTexture(backend->textures().LoadSvg("art/shine.svg", 450, 0));
    ASSERT_TRUE(shine.valid());
    // A turning glow half above the top edge, and a textured radial fill over the left edge.
    auto& glow = UiFixture::Box(root, "Glow", {0, 900}, {900, 900}, false);
    glow.gameObject().AddComponent<Image>().SetSprite(shine);
    auto& dial = UiFixture::Box(root, "Dial", {-540, -600}, {600, 600}, false);
    auto& dialImage = dial.gameObject().AddComponent<Image>();
    dialImage.SetSprite(shine);
    dialImage.type = Image::Type::Filled;
    dialImage.fillAmount = 0.6f;
    // A diamond: a square turned by 45 degrees.
    auto& diamond = UiFixture::Box(root, "Diamond", {0, 0}, {200, 200}, false);
    Solid(diamond, Color::FromRgba8(200, 40, 40)).type = Image::Type::Simple;
    diamond.SetRotation(45);
    auto& card = UiFixture::Box(root, "Card", {0, -350}, {300, 200}, false);
    auto& cardImage = card.gameObject().AddComponent<Image>();
    cardImage.SetSprite(Load("art/panel.svg", 96, 32));
    cardImage.type = Image::Type::Sliced;
    card.SetRotation(-20);
    for (int i = 0; i < 24; ++i) {
        glow.SetRotation(i * 15.0f);
        dial.SetRotation(-i * 15.0f);
        Frame();
    }
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "turned_pictures.png"));
    EXPECT_TRUE(Near(At(diamond, {0, 0}), {200, 40, 40, 255}));
    EXPECT_TRUE(Near(At(diamond, {95, 0}), {200, 40, 40, 255})) << "along its own axis, still inside";
    // The screen-aligned corner of the square's bounds lies outside the turned square.
    Vector2 corner = diamond.ScreenBounds().max() - Vector2{3, 3};
    auto px = backend->renderer().ReadPixels(
        {static_cast<int>(corner.x), static_cast<int>(f->ui.screen().height - corner.y), 1, 1});
    EXPECT_TRUE(Near(px.At(0, 0), kBg8));
    // The turned card keeps its white face, also where its slices meet (no seams).
    EXPECT_TRUE(Near(At(card, {0, 0}), {255, 255, 255, 255}, 12));
    for (float y = -60; y <= 60; y += 5)
        EXPECT_TRUE(Near(At(card, {-150 + 32, y}), {255, 255, 255, 255}, 12)) << "seam at y " << y;
}

// Things the player does not own yet show as grey thumbnails: a graphic with a grey-scale material
// draws its picture, its emoji and its colour as their luminance; the same graphic without one keeps
// its colours. The frame is written to test-output/ui/grey_material.png.
TEST_F(CanvasRender, GreyMaterialDrawsPicturesEmojiAndColoursAsTheirLuminance) {
    GameObject& root = f->root();
    auto& bg = CreateUiObject(root, "Background");
    bg.Stretch();
    // Neutral, so the soft edges of grey art stay grey where they blend into it.
    const Color backdrop = Color::FromRgba8(40, 40, 40);
    Solid(bg, backdrop);
    auto grey = std::make_shared<Material>();
    grey->name = "Grey";
    grey->greyscale = true;
    Sprite button = Sprite::FromTexture(backend->textures().LoadSvg("art/button_orange.svg", 300, 0));
    ASSERT_TRUE(button.valid());
    const Color red = Color::FromRgba8(220, 40, 40);
    struct Column {
        RectTransform* picture;
        RectTransform* emoji;
        RectTransform* fill;
    };
    Column columns[2];
    for (int i = 0; i < 2; ++i) {
        float x = i == 0 ? -260.0f : 260.0f;
        auto& picture = UiFixture::Box(root, i == 0 ? "Picture" : "GreyPicture", {x, 500}, {300, 150}, false);
        auto& pictureImage = picture.gameObject().AddComponent<Image>();
        pictureImage.SetSprite(button);
        auto& emoji = UiFixture::Box(root, i == 0 ? "Emoji" : "GreyEmoji", {x, 100}, {300, 300}, false);
        auto& emojiText = emoji.gameObject().AddComponent<Text>();
        emojiText.SetText(kFire);
        emojiText.SetFontSize(220);
        emojiText.alignment = TextAnchor::MiddleCenter;
        auto& fill = UiFixture::Box(root, i == 0 ? "Fill" : "GreyFill", {x, -300}, {300, 200}, false);
        auto& fillImage = Solid(fill, red);
        if (i == 1) {
            pictureImage.material = grey;
            emojiText.material = grey;
            fillImage.material = grey;
        }
        columns[i] = {&picture, &emoji, &fill};
    }
    Frame();
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "grey_material.png"));

    // The most colourful pixel of a rectangle's middle part.
    auto mostChroma = [&](const RectTransform& r) {
        bk::Rgba8 best{};
        Rect rect = r.rect();
        for (float y = rect.yMin() + rect.height * 0.25f; y <= rect.yMax() - rect.height * 0.25f; y += 6)
            for (float x = rect.xMin() + rect.width * 0.25f; x <= rect.xMax() - rect.width * 0.25f; x += 6) {
                bk::Rgba8 c = At(r, {x, y});
                if (Chroma(c) > Chroma(best))
                    best = c;
            }
        return best;
    };
    EXPECT_GT(Chroma(mostChroma(*columns[0].picture)), 60);
    EXPECT_GT(Chroma(mostChroma(*columns[0].emoji)), 60);
    EXPECT_LE(Chroma(mostChroma(*columns[1].picture)), 2)
        << ::testing::PrintToString(mostChroma(*columns[1].picture));
    EXPECT_LE(Chroma(mostChroma(*columns[1].emoji)), 2)
        << ::testing::PrintToString(mostChroma(*columns[1].emoji));
    // Grey, not washed out: the luminance of the plain colour.
    EXPECT_TRUE(Near(At(*columns[0].fill, {0, 0}), red.ToRgba8()));
    EXPECT_TRUE(Near(At(*columns[1].fill, {0, 0}), red.Grey().ToRgba8()))
        << ::testing::PrintToString(At(*columns[1].fill, {0, 0}));
    // The emoji keeps its shape: the grey one still differs from the background where it is drawn.
    EXPECT_FALSE(Near(At(*columns[1].emoji, {0, 0}), backdrop.ToRgba8(), 10));
}

}  // namespace
}  // namespace el::ui::test
