// A home screen put together from the widget kit and drawn by the headless backend: a header with
// the counters, a paged view of five screens with a grid of element tiles (colour emoji and names)
// on the home page, and the tab bar that follows the pages. The frames are written to
// test-output/shell/game_screen.png (at rest) and game_screen_swipe.png (half way to the next page)
// and checked with pixel probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/layout_rebuilder.h"
#include "platform/ui/masks.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/unreferenced/cutout_image_mask.h"
#include "shell/widgets/grid_content_fitler.h"
#include "shell/widgets/scale_screen_controller.h"
#include "shell/widgets/ui_element.h"
#include "shell/widgets/zk_scroll_snap_behaviour.h"
#include "shell/widgets/zk_tab_bar.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"

namespace el {
namespace {

namespace bk = el::backend;
using ui::Color;
using ui::Vector2;

std::filesystem::path OutputDir() {
    return el::test::OutputDir("shell");
}

// The spread between the strongest and weakest channel: 0 for any grey, 210 for (250, 200, 40).
// Alpha is ignored.
int Chroma(bk::Rgba8 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// The strings are handed to UIElement::Create as key, name and emoji; the emoji is UTF-8 text.
struct Sample {
    const char* key;
    const char* emoji;
    const char* name;
};

// Byte strings keep the file ASCII.
const Sample kElements[] = {
    {"B", "\xF0\x9F\x94\xA5", "Fire"},          {"C", "\xF0\x9F\x92\xA7", "Water"},
    {"D", "\xF0\x9F\x8C\x8D", "Earth"},         {"E", "\xF0\x9F\x92\xA8", "Wind"},
    {"F", "\xF0\x9F\x8C\x8B", "Volcano"},       {"G", "\xE2\x9A\xA1", "Energy"},
    {"H", "\xF0\x9F\x8C\x8A", "Wave"},          {"I", "\xF0\x9F\x8C\xB1", "Plant"},
    {"J", "\xF0\x9F\x8C\xB3", "Tree"},          {"K", "\xF0\x9F\xAA\xA8", "Stone"},
    {"L", "\xE2\x98\x81\xEF\xB8\x8F", "Cloud"}, {"M", "\xF0\x9F\x8C\x88", "Rainbow"},
    {"N", "\xE2\x9D\x84\xEF\xB8\x8F", "Snow"},  {"O", "\xF0\x9F\x8C\x9E", "Sun"},
    {"P", "\xF0\x9F\x8C\x99", "Moon"},          {"Q", "\xE2\xAD\x90", "Star"},
    {"R", "\xF0\x9F\x90\x89", "Dragon"},        {"S", "\xF0\x9F\xA6\x8B", "Butterfly"},
    {"T", "\xF0\x9F\x8D\x84", "Mushroom"},      {"U", "\xF0\x9F\x92\x8E", "Diamond"},
};

// The icon is the path of an SVG. Both the tab and the card on its page use the same entry.
struct TabPicture {
    const char* icon;
    const char* title;
};
// The position in this table is the page number, the tab number and the argument of LerpToPage, so
// reordering it moves pages and tabs together and kHome has to follow.
const TabPicture kTabs[] = {{"art/icon_shop.svg", "Shop"},
                            {"art/icon_library.svg", "Library"},
                            {"art/icon_home.svg", "Home"},
                            {"art/icon_explore.svg", "Explore"},
                            {"art/icon_settings.svg", "Settings"}};
// Loops index kTabs up to this count, so it must not exceed the number of entries there.
constexpr int kPages = 5;
constexpr int kHome = 2;

// The name probe looks for a red value under 140 on paper above 230; the 40 here leaves room for
// the soft edges of the letters.
const Color kInk = Color::FromRgba8(40, 48, 86);
// Used for the bar and for the tabs on it, so an unselected tab merges with the bar. The tab probe
// expects its red to stay under 80.
const Color kBar = Color::FromRgba8(36, 44, 84);

// Holds a headless backend and an engine joined by the UI bridge. The raw pointers refer to
// objects in the engine's scene: they are null until BuildScreen fills them and must not be used
// after TearDown. The cutout test builds a small scene of its own and leaves them null.
class GameScreenRender : public ::testing::Test {
protected:
    // The UI system is installed in the engine before it is connected to the backend. A failed
    // assertion leaves the function early, with engine and ui still null.
    void SetUp() override {
        backend = bk::testing::MakeHeadless(1080, 1920);  // a real window with EL_BACKEND_TEST_WINDOW=1
        ASSERT_TRUE(backend);
        engine = std::make_unique<Engine>(EngineOptions{1, 60});
        ui = &ui::UiSystem::Install(*engine);
        ui::ConnectBackend(*ui, *backend);
    }
    void TearDown() override {
        // TearDown also runs after SetUp has failed, and then there is nothing to disconnect.
        if (ui)
            ui::DisconnectBackend(*ui);
        // The scene goes before the backend, whose textures its sprites show.
        engine.reset();
        backend.reset();
    }

    // Each frame starts from black, then the engine step draws the canvases into it. The probes
    // read the result after this returns, so they see the last frame run.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            backend->renderer().BeginFrame(bk::Color::Black());
            engine->StepFrames(1);
        }
    }
    // Takes a point in the rectangle's own space, whose origin is the pivot. Screen y grows
    // upwards and pixel rows grow downwards, so y is flipped: 210 on a screen 1920 high is row
    // 1710. A point at y 0 would give row 1920, one past the last, so probes have to stay inside
    // the bottom edge.
    bk::Rgba8 At(const ui::RectTransform& r, Vector2 local) {
        Vector2 screen = r.Geometry().toScreen.Apply(local);
        int x = static_cast<int>(screen.x), y = static_cast<int>(ui->screen().height - screen.y);
        return backend->renderer().ReadPixels({x, y, 1, 1}).At(0, 0);
    }
    // The most colourful pixel of a rectangle's inner part.
    int MostColourful(const ui::RectTransform& r, float inset = 0.2f) {
        ui::Rect rect = r.rect();
        int best = 0;
        // An 11 by 11 grid of points. With the default inset of 0.2 they run from 0.2 + 0.6 / 12 =
        // 0.25 to 0.75 of each side, which keeps the edges out. Every point is a read-back of its
        // own, 121 for one call.
        for (int i = 1; i < 12; ++i)
            for (int j = 1; j < 12; ++j) {
                Vector2 local{rect.x + rect.width * (inset + (1 - 2 * inset) * i / 12.0f),
                              rect.y + rect.height * (inset + (1 - 2 * inset) * j / 12.0f)};
                best = std::max(best, Chroma(At(r, local)));
            }
        return best;
    }
    // The SVG is rasterised at w x h pixels, and the border is the same on all four sides. At 96 x
    // 96 with a border of 32, a middle of 32 x 32 is left to stretch.
    ui::Sprite Svg(const char* path, int w, int h, float border = 0) {
        return ui::Sprite::FromTexture(backend->textures().LoadSvg(path, w, h),
                                       {border, border, border, border});
    }
    // Sliced keeps the corners at their size while the middle stretches, so it is meant for
    // sprites loaded with a border.
    ui::Image& Picture(GameObject& object, const ui::Sprite& sprite, bool sliced = false) {
        auto& image = object.AddComponent<ui::Image>();
        image.SetSprite(sprite);
        if (sliced)
            image.type = ui::Image::Type::Sliced;
        return image;
    }
    ui::Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size,
                    Color color, ui::TextAnchor align = ui::TextAnchor::MiddleCenter) {
        auto& t = ui::CreateUiObject(parent, name).gameObject().AddComponent<ui::Text>();
        t.SetText(text);
        t.SetFontSize(size);
        t.SetColor(color);
        t.alignment = align;
        // A label must not take the pointer from the control it is written on.
        t.raycastTarget = false;
        return t;
    }

    void BuildScreen();
    UIElement& Tile(GameObject& grid, const Sample& sample);
    void BuildHeader(GameObject& root);
    void BuildPager(GameObject& root);
    void BuildTabBar(GameObject& root);
    void BuildOtherPage(GameObject& page, int index);

    // Declared before the engine: members are destroyed in reverse order, so the engine goes first
    // even without TearDown.
    std::unique_ptr<bk::Backend> backend;
    std::unique_ptr<Engine> engine;
    ui::UiSystem* ui = nullptr;
    ui::Canvas* canvas = nullptr;
    ZkScrollSnapBehaviour* pager = nullptr;
    ui::RectTransform* content = nullptr;
    ZkTabBar* bar = nullptr;
    ui::RectTransform* selector = nullptr;
    // In page order, so tabs[kHome] is the tab of the home page.
    std::vector<ui::RectTransform*> tabs;
    std::vector<UIElement*> tiles;
    // Shared by the frame and the outline of all tiles; BuildScreen loads it before BuildPager
    // makes the first tile.
    ui::Sprite tileSprite;
};

// Builds one tile under the grid, fills it with the sample and returns it active. Its size is left
// to the grid; the parts inside are anchored to the tile, so they follow whatever width it gets.
UIElement& GameScreenRender::Tile(GameObject& grid, const Sample& sample) {
    ui::RectTransform& rect = ui::CreateUiObject(grid, std::string("Tile ") + sample.name);
    GameObject& object = rect.gameObject();
    // Kept inactive while it is put together, so the element does not come to life before its
    // texts and images are assigned.
    object.SetActive(false);
    auto& tile = object.AddComponent<UIElement>();
    auto& frame = Picture(object, tileSprite, true);
    ui::RectTransform& borderRect = ui::CreateUiObject(object, "Border");
    borderRect.Stretch({-3, -3}, {-3, -3});  // a hair outside the frame
    auto& border = Picture(borderRect.gameObject(), tileSprite, true);
    // The outline is a child and is drawn over the frame; a filled centre would cover it.
    border.fillCenter = false;
    border.pixelsPerUnitMultiplier = 4;  // the tile's own edge, drawn as a thin outline
    border.raycastTarget = false;
    ui::Text& emoji = Label(object, "Emoji", "", 104, Color::White());
    // Leaves 70 units free at the bottom for the name and 8 at the top.
    ui::RectOf(emoji.gameObject()).Stretch({0, 70}, {0, 8});
    ui::Text& name = Label(object, "Name", "", 34, kInk);
    ui::RectOf(name.gameObject()).SetAnchors({0, 0}, {1, 0});
    ui::RectOf(name.gameObject()).SetPivot({0.5f, 0});
    ui::RectOf(name.gameObject()).SetAnchoredPosition({0, 22});
    // The anchors span the tile's width, so -16 means 8 units free on each side. With the offset
    // of 22 the name takes the band from 22 to 78 above the bottom edge.
    ui::RectOf(name.gameObject()).SetSizeDelta({-16, 56});
    // Longer names such as "Butterfly" may shrink from 34 down to 22 instead of running out of the
    // tile.
    name.SetResizeTextForBestFit(true);
    name.resizeTextMinSize = 22;
    name.resizeTextMaxSize = 34;
    tile._nameText = name.SelfRef<ui::Text>();
    tile._emojiField = emoji.SelfRef<ui::Text>();
    tile.frame = frame.SelfRef<ui::Image>();
    tile.border = border.SelfRef<ui::Image>();
    tile.darkColor = Color::FromRgba8(58, 70, 130);
    tile.lightColor = Color::FromRgba8(255, 252, 246);
    // Comes after the references above, since the name and the emoji end up in those two texts.
    tile.Create(sample.key, sample.name, sample.emoji);
    tile.DarkMode(false);  // hidden yet: at once
    object.SetActive(true);
    return tile;
}

// The header is 20 units in from each side and hangs 24 below the top. Its lower edge is at 24 +
// 170 = 194, just inside the 200 units that the pager leaves free.
void GameScreenRender::BuildHeader(GameObject& root) {
    ui::RectTransform& header = ui::CreateUiObject(root, "Header");
    header.SetAnchors({0, 1}, {1, 1});
    header.SetPivot({0.5f, 1});
    header.SetSizeDelta({-40, 170});
    header.SetAnchoredPosition({0, -24});
    Picture(header.gameObject(), Svg("art/popup_header.svg", 96, 96, 32), true);

    // The x value is the middle of the pill, measured from the header's left edge. With a width of
    // 260 the coins cover 30 to 290 and the tickets 320 to 580, so the title can begin at 600.
    auto counter = [&](const char* name, const char* icon, const std::string& value, float x) {
        ui::RectTransform& pill = ui::CreateUiObject(header.gameObject(), name);
        pill.SetAnchors({0, 0.5f}, {0, 0.5f});
        pill.SetSizeDelta({260, 96});
        pill.SetAnchoredPosition({x, 0});
        auto& bg = Picture(pill.gameObject(), Svg("art/search_field.svg", 96, 96, 36), true);
        bg.SetColor(Color{1, 1, 1, 0.95f});
        ui::RectTransform& iconRect = ui::CreateUiObject(pill.gameObject(), "Icon");
        iconRect.SetAnchors({0, 0.5f}, {0, 0.5f});
        iconRect.SetSizeDelta({76, 76});
        iconRect.SetAnchoredPosition({52, 0});
        Picture(iconRect.gameObject(), Svg(icon, 76, 76)).preserveAspect = true;
        ui::Text& text = Label(pill.gameObject(), "Value", value, 46, kInk, ui::TextAnchor::MiddleLeft);
        // The icon ends at 52 + 38 = 90, so the value starts at 100.
        ui::RectOf(text.gameObject()).Stretch({100, 0}, {10, 0});
        text.SetFontStyle(ui::FontStyle::Bold);
    };
    counter("Coins", "art/icon_coin.svg", "1,250", 160);
    counter("Tickets", "art/icon_ticket.svg", "12", 450);
    ui::Text& title =
        Label(header.gameObject(), "Title", "24 / 165,741", 40, Color::White(), ui::TextAnchor::MiddleRight);
    ui::RectOf(title.gameObject()).Stretch({600, 0}, {40, 0});
    title.SetFontStyle(ui::FontStyle::Bold);
}

// Fills a page other than home with a card that shows the icon and title of its tab. The icon
// covers 90 to 310 below the card's top and the title 340 to 460, so they do not overlap.
void GameScreenRender::BuildOtherPage(GameObject& page, int index) {
    ui::RectTransform& card = ui::CreateUiObject(page, "Card");
    card.Stretch({60, 300}, {60, 160});
    Picture(card.gameObject(), Svg("art/panel.svg", 96, 96, 32), true);
    ui::RectTransform& iconRect = ui::CreateUiObject(card.gameObject(), "Icon");
    iconRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    iconRect.SetSizeDelta({220, 220});
    iconRect.SetAnchoredPosition({0, -200});
    Picture(iconRect.gameObject(), Svg(kTabs[index].icon, 220, 220)).preserveAspect = true;
    ui::Text& title = Label(card.gameObject(), "Title", kTabs[index].title, 72, kInk);
    title.SetFontStyle(ui::FontStyle::Bold);
    ui::RectTransform& titleRect = ui::RectOf(title.gameObject());
    titleRect.SetAnchors({0, 1}, {1, 1});
    titleRect.SetSizeDelta({0, 120});
    titleRect.SetAnchoredPosition({0, -400});
}

// Needs tileSprite, and must run before BuildTabBar, which refers to the pager. The viewport lies
// between the tab bar (210) and the header (200), which leaves 1920 - 410 = 1510 units of height.
void GameScreenRender::BuildPager(GameObject& root) {
    ui::RectTransform& view = ui::CreateUiObject(root, "Pager");
    view.Stretch({0, 210}, {0, 200});
    GameObject& viewObject = view.gameObject();
    viewObject.SetActive(false);
    // Fully transparent, but it gives the viewport a graphic that the pointer can hit between the
    // cards.
    viewObject.AddComponent<ui::Image>().SetColor({0, 0, 0, 0});
    viewObject.AddComponent<ui::RectMask2D>();
    content = &ui::CreateUiObject(viewObject, "Content");
    // Fixed to the left edge with its pivot there, so the content's x is simply -1080 times the
    // page: -2160 shows page 2.
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({0, 0});
    // The content becomes as wide as its pages together, 5 x 1080 = 5400.
    content->gameObject().AddComponent<ui::ContentSizeFitter>().horizontalFit =
        ui::ContentSizeFitter::FitMode::PreferredSize;
    auto& row = content->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    row.childForceExpandWidth = false;

    for (int i = 0; i < kPages; ++i) {
        ui::RectTransform& page =
            ui::CreateUiObject(content->gameObject(), std::string("Page ") + kTabs[i].title);
        // One page is as wide as the canvas. The tests count on this step of 1080 when they check
        // or set the scroll position.
        page.gameObject().AddComponent<ui::LayoutElement>().SetPreferredWidth(1080);
        if (i != kHome) {
            BuildOtherPage(page.gameObject(), i);
            continue;
        }
        // The page stacks its heading over the grid, so the grid is laid out with the pages.
        auto& stack = page.gameObject().AddComponent<ui::VerticalLayoutGroup>();
        // The 24 on the left and right leave 1080 - 48 = 1032 units for the grid, the number that
        // the tile width check starts from.
        stack.padding = {24, 24, 16, 20};
        stack.spacing = 8;
        stack.childForceExpandHeight = false;
        ui::Text& heading = Label(page.gameObject(), "Heading", "Your elements", 56, kInk);
        heading.SetFontStyle(ui::FontStyle::Bold);
        heading.gameObject().AddComponent<ui::LayoutElement>().SetPreferredHeight(96);

        ui::RectTransform& gridRect = ui::CreateUiObject(page.gameObject(), "Grid");
        GameObject& gridObject = gridRect.gameObject();
        gridObject.SetActive(false);
        // The grid takes all the height that the heading leaves; with forced expansion off, only
        // flexible children grow.
        gridObject.AddComponent<ui::LayoutElement>().SetFlexibleHeight(1);
        auto& grid = gridObject.AddComponent<ui::GridLayoutGroup>();
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.SetConstraintCount(4);
        grid.spacing = {24, 26};
        grid.padding = {12, 12, 8, 8};
        // The fitter replaces the width, and the height stays. Five rows need 5 x 250 + 4 x 26 +
        // 16 = 1370 units, exactly what remains of 1510 after the page padding (36), the heading
        // (96) and the spacing (8). Taller cells or another row would push tiles under the tab
        // bar.
        grid.cellSize = {200, 250};
        grid.childAlignment = ui::TextAnchor::UpperCenter;
        gridObject.AddComponent<GridContentFitler>().expandingSetting = GridContentFitler::ExpandSetting::X;
        for (const Sample& s : kElements)
            tiles.push_back(&Tile(gridObject, s));
        gridObject.SetActive(true);
    }
    auto& scroll = viewObject.AddComponent<ui::ScrollRect>();
    scroll.content = content->SelfRef<ui::RectTransform>();
    scroll.vertical = false;
    // Added once the scroll view has its content, with the starting page set while the object is
    // still inactive, so the first page shown is home.
    pager = &viewObject.AddComponent<ZkScrollSnapBehaviour>();
    pager->startingPage = kHome;
    viewObject.SetActive(true);
}

// Builds the bar, its selector and one tab per page, and links them to the pager, which must exist
// already. The bar object stays inactive until the ZkTabBar has all its references.
void GameScreenRender::BuildTabBar(GameObject& root) {
    ui::RectTransform& barRect = ui::CreateUiObject(root, "TabBar");
    barRect.SetAnchors({0, 0}, {1, 0});
    barRect.SetPivot({0.5f, 0});
    barRect.SetSizeDelta({0, 210});
    GameObject& barObject = barRect.gameObject();
    barObject.SetActive(false);
    auto& barImage = barObject.AddComponent<ui::Image>();
    barImage.SetSprite(
        ui::Sprite::FromTexture(backend->textures().LoadSvg("art/tab_bar.svg", 96, 96), {36, 36, 36, 8}));
    barImage.type = ui::Image::Type::Sliced;
    barImage.SetColor(kBar);
    auto& rowGroup = barObject.AddComponent<ui::HorizontalLayoutGroup>();
    rowGroup.childForceExpandWidth = false;
    rowGroup.padding = {8, 8, 0, 0};

    ui::RectTransform& mark = ui::CreateUiObject(barObject, "Selector");
    // Left out of the row, otherwise the layout would place the selector as a sixth tab.
    mark.gameObject().AddComponent<ui::LayoutElement>().SetIgnoreLayout(true);
    // Created before the tabs, so it is drawn behind them and shows through the selected one,
    // whose own image turns transparent.
    Picture(mark.gameObject(), Svg("art/tab_selected.svg", 96, 96, 32), true).raycastTarget = false;
    selector = &mark;

    for (int i = 0; i < kPages; ++i) {
        ui::RectTransform& button = ui::CreateUiObject(barObject, std::string("Tab ") + kTabs[i].title);
        GameObject& b = button.gameObject();
        b.AddComponent<ui::Image>().SetColor(kBar);
        auto& column = b.AddComponent<ui::VerticalLayoutGroup>();
        column.childAlignment = ui::TextAnchor::MiddleCenter;
        column.childForceExpandHeight = false;
        column.childForceExpandWidth = true;
        auto& element = b.AddComponent<ui::LayoutElement>();
        // With no preferred or minimum width, the tabs share the bar by their flexible widths
        // alone, whatever the length of their titles.
        element.SetPreferredWidth(0);
        element.SetMinWidth(0);
        ui::RectTransform& icon = ui::CreateUiObject(b, "Icon");
        auto& iconImage = Picture(icon.gameObject(), Svg(kTabs[i].icon, 96, 96));
        iconImage.preserveAspect = true;
        iconImage.raycastTarget = false;
        icon.gameObject().AddComponent<ui::LayoutElement>().SetPreferredHeight(92);
        ui::Text& title = Label(b, "Title", kTabs[i].title, 36, kInk);
        title.SetFontStyle(ui::FontStyle::Bold);
        auto& item = b.AddComponent<ZkTabBarItem>();
        item.icon = iconImage.SelfRef<ui::Image>();
        item.title = title.SelfRef<ui::Text>();
        // A tab picks its page, as the home screen's tab bar does.
        auto& click = b.AddComponent<ui::Button>();
        click.transition = ui::Selectable::Transition::None;
        // The callback keeps a Ref instead of a raw pointer and checks it on every click, so a
        // pager that is gone is skipped. The index is captured by value because the loop variable
        // changes.
        Ref<ZkScrollSnapBehaviour> view = pager->SelfRef<ZkScrollSnapBehaviour>();
        click.onClick.Add([view, i] {
            if (ZkScrollSnapBehaviour* v = view.get())
                v->LerpToPage(i);
        });
        tabs.push_back(&button);
    }
    bar = &barObject.AddComponent<ZkTabBar>();
    bar->selector = selector->SelfRef<ui::RectTransform>();
    for (auto* t : tabs)
        bar->buttons.push_back(t->SelfRef<ui::RectTransform>());
    bar->scrollSnapRect = pager->SelfRef<ZkScrollSnapBehaviour>();
    bar->selectedBtnPaddingTop = -24;
    bar->titlePreferedHeight = 48;
    barObject.SetActive(true);
}

// Builds everything under an inactive canvas, switches it on and runs frames until the screen has
// settled. The order matters: the sprite before the pager, the pager before the tab bar. The
// background comes first because later children are drawn on top.
void GameScreenRender::BuildScreen() {
    GameObject& root = engine->activeScene().CreateObject("Canvas");
    root.SetActive(false);
    canvas = &root.AddComponent<ui::Canvas>();
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    // The same size as the window made in SetUp, so one canvas unit is one pixel and the probes
    // can use layout numbers.
    scaler.referenceResolution = {1080, 1920};
    root.AddComponent<ScaleScreenController>();
    tileSprite = Svg("art/tile.svg", 128, 128, 40);

    ui::RectTransform& bg = ui::CreateUiObject(root, "Background");
    bg.Stretch();
    Picture(bg.gameObject(), Svg("art/bg_main.svg", 1080, 1920)).raycastTarget = false;
    BuildHeader(root);
    BuildPager(root);
    BuildTabBar(root);
    root.SetActive(true);
    // A scene file would carry the laid-out rectangles; a scene built in code lays out once before
    // its first frame, so the grid fitter reads the grid's real width.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    // The pager may need some frames before it is ready. The limit of 40 keeps a pager that does
    // not get there from hanging the run, and the first test asserts DidInit afterwards.
    for (int i = 0; i < 40 && !pager->DidInit(); ++i)
        Frame();
    Frame(40);  // tabs settle, tiles are laid out
}

TEST_F(GameScreenRender, HomeScreenWithTabsPagesAndTiles) {
    BuildScreen();
    ASSERT_TRUE(pager->DidInit());
    EXPECT_EQ(pager->currentPage(), kHome);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -1080.0f * kHome);
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "game_screen.png"));

    // The grid fitted four tiles across the page.
    ASSERT_EQ(tiles.size(), 20u);
    ui::RectTransform& first = ui::RectOf(tiles[0]->gameObject());
    // The grid's width of 1032 less its padding of 24 and three gaps of 24 leaves 936, so a tile
    // is 234 wide instead of the 200 given as cell size. This shows that the fitter worked with
    // the laid-out width.
    EXPECT_NEAR(first.rect().width, (1032 - 24 - 3 * 24) / 4.0f, 0.5f);
    // Every tile shows its name on a light frame, and the emoji come out in colour (a few, such as
    // the cloud and the stone, are grey by nature).
    int colourful = 0;
    for (UIElement* tile : tiles) {
        ui::RectTransform& emoji = ui::RectOf(tile->_emojiField->gameObject());
        ui::RectTransform& rect = ui::RectOf(tile->gameObject());
        // Checked before any probe, because a tile under the bar would return the bar's pixels.
        ASSERT_GT(rect.ScreenBounds().yMin(), 210) << tile->Name() << " lies under the tab bar";
        colourful += MostColourful(emoji) > 60 ? 1 : 0;
        EXPECT_EQ(tile->_nameText->text(), tile->Name());
        // 24 units in from the left edge at half height is bare paper, as the emoji stands in the
        // middle of the tile.
        bk::Rgba8 paper = At(rect, {rect.rect().xMin() + 24, rect.rect().center().y});
        EXPECT_GT(paper.r, 230) << tile->Name();
        EXPECT_GT(paper.b, 220) << tile->Name();
        ui::RectTransform& name = ui::RectOf(tile->_nameText->gameObject());
        int ink = 255;
        ui::Rect box = name.rect();
        // Letters are thin and a single probe could fall between strokes, so the darkest of 23 x
        // 11 points is taken.
        for (int i = 1; i < 24; ++i)
            for (int j = 1; j < 12; ++j)
                ink = std::min<int>(
                    ink,
                    At(name, {box.xMin() + box.width * i / 24.0f, box.yMin() + box.height * j / 12.0f}).r);
        EXPECT_LT(ink, 140) << tile->Name() << ": its name is drawn";
    }
    // Allows four of the twenty to be grey.
    EXPECT_GE(colourful, 16);
    // The selected tab wears the selector; the others keep their plain frame.
    ui::RectTransform& home = *tabs[kHome];
    EXPECT_NEAR(selector->anchoredPosition().x, bar->SelectorPos(kHome), 1.5f);
    // The selected tab has a flexible width of 1.5 and the others 1. Of the 1080 - 16 = 1064 units
    // inside the bar it gets 1064 x 1.5 / 5.5 = 290 and the others 193, a ratio of 1.5.
    EXPECT_GT(home.rect().width, tabs[0]->rect().width * 1.4f);
    EXPECT_NEAR(tabs[0]->GetComponent<ui::Image>()->color().a, 1, 1e-5);
    EXPECT_NEAR(home.GetComponent<ui::Image>()->color().a, 0, 1e-5);
    // The light selector shows under the home tab; the other tabs stay dark.
    bk::Rgba8 mark = At(*selector, {0, selector->rect().yMin() + 20});
    EXPECT_GT(mark.r, 180);
    bk::Rgba8 plain = At(*tabs[0], {0, tabs[0]->rect().yMin() + 20});
    EXPECT_LT(plain.r, 80);
}

// The position set is -2160 - 540 = -2700, the middle between home at -2160 and page 3 at -3240.
TEST_F(GameScreenRender, HalfWayToTheNextPageTheTabsBlend) {
    BuildScreen();
    // As during a drag, the scroll is reported every frame: the bar places its selector by the
    // tab positions of the last layout.
    pager->SetScrollPosition(-1080.0f * kHome - 540);
    for (int i = 0; i < 3; ++i) {
        pager->InvokeScrollEvents();
        Frame();
    }
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "game_screen_swipe.png"));
    float mid = (bar->SelectorPos(kHome) + bar->SelectorPos(kHome + 1)) / 2;
    EXPECT_NEAR(selector->anchoredPosition().x, mid, 2);
    // Half way both tabs take an equal share of the selection, while a tab that is not involved
    // keeps the smaller width.
    EXPECT_NEAR(tabs[kHome]->rect().width, tabs[kHome + 1]->rect().width, 1);
    EXPECT_GT(tabs[kHome]->rect().width, tabs[0]->rect().width);
}

// Covers the whole chain: the injected pointer reaches the button, its click calls LerpToPage, and
// the bar follows the pager. Press and release are a frame apart at the same point, which makes
// them a click and not a drag.
TEST_F(GameScreenRender, ATapOnATabPagesThereAndTheBarFollows) {
    BuildScreen();
    ui::RectTransform& explore = *tabs[3];
    Vector2 at = explore.Geometry().toScreen.Apply(explore.rect().center());
    ui->InjectPointerDown(at, 0);
    Frame();
    ui->InjectPointerUp(at, 0);
    // The first two frames run in any case: the release has to be handled before IsLerping can
    // turn true, and without them the loop could end before the move began. The cap of 120 ends a
    // move that does not finish.
    for (int i = 0; i < 120 && (i < 2 || pager->IsLerping()); ++i)
        Frame();
    // Gives the bar some frames to take over the final position after the pager has stopped.
    Frame(3);
    EXPECT_EQ(pager->currentPage(), 3);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -3240);
    EXPECT_NEAR(tabs[3]->GetComponent<ZkTabBarItem>()->layoutElement->flexibleWidth(), 1.5f, 1e-5);
    EXPECT_NEAR(tabs[kHome]->GetComponent<ZkTabBarItem>()->layoutElement->flexibleWidth(), 1, 1e-5);
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "game_screen_explore.png"));
}

TEST_F(GameScreenRender, CutoutOverlayLeavesAHoleWhereItsMaskIs) {
    GameObject& root = engine->activeScene().CreateObject("Canvas");
    root.AddComponent<ui::Canvas>();
    ui::RectTransform& bg = ui::CreateUiObject(root, "Background");
    bg.Stretch();
    bg.gameObject().AddComponent<ui::Image>().SetColor(Color::FromRgba8(250, 200, 40));
    ui::RectTransform& hole = ui::CreateUiObject(root, "Hole");
    hole.SetSizeDelta({300, 300});
    hole.gameObject().AddComponent<ui::Image>().SetSprite(
        ui::Sprite::FromTexture(backend->textures().LoadSvg("art/mask_circle.svg", 300, 300)));
    // The circle only marks the area for its children and is not drawn itself; drawn, it would
    // hide the background that the inside probe looks for.
    hole.gameObject().AddComponent<ui::Mask>().showMaskGraphic = false;
    // The overlay has to be a child of the mask to be affected by it. An ordinary image there
    // would show only inside the circle; this one shows only outside.
    ui::RectTransform& overlay = ui::CreateUiObject(hole.gameObject(), "Overlay");
    overlay.SetSizeDelta({1080, 1920});
    auto& shade = overlay.gameObject().AddComponent<Quorvan::CutoutImageMask>();
    shade.SetColor(Color{0, 0, 0, 0.8f});
    Frame(2);
    ASSERT_TRUE(backend->renderer().ReadPixels().SavePng(OutputDir() / "cutout_overlay.png"));
    bk::Rgba8 inside = At(hole, {0, 0});
    // 400 across and 700 up from the centre is far outside the circle's radius of 150 and still on
    // the 1080 x 1920 overlay. Black at 0.8 leaves a fifth of the background's red, 250 x 0.2 =
    // 50, under the limit of 70.
    bk::Rgba8 outside = At(overlay, {400, 700});
    EXPECT_GT(inside.r, 240);  // the background shows through the hole
    EXPECT_LT(outside.r, 70);  // darkened everywhere else
}

}  // namespace
}  // namespace el
