#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/masks.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
    std::vector<std::string> out;
    for (auto& h : hits)
        out.push_back(h.object() ? h.object()->name() : "?");
    return out;
}

using Names_ = std::vector<std::string>;
constexpr Vector2 kCentre{540, 960};  // the canvas centre on the 1080x1920 screen

TEST(Raycast, TopMostFirstAcrossSiblingsChildrenAndCanvases) {
    UiFixture f;
    auto& back = UiFixture::Box(f.root(), "Back", {0, 0}, {600, 600});
    UiFixture::Box(back.gameObject(), "Child", {0, 0}, {200, 200});
    UiFixture::Box(f.root(), "Front", {50, 0}, {200, 200});
    Canvas& popup = UiFixture::MakeCanvas(f.engine, "Popup", 5);
    UiFixture::Box(popup.gameObject(), "Dialog", {0, 0}, {100, 100});
    // A canvas created later but sorted lower draws (and is hit) below.
    Canvas& under = UiFixture::MakeCanvas(f.engine, "Under", -1);
    UiFixture::Box(under.gameObject(), "Wallpaper", {0, 0}, {1080, 1920});

    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Dialog", "Front", "Child", "Back", "Wallpaper"}));
    // Away from the small boxes only the big ones remain.
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre + Vector2{-250, 250})), (Names_{"Back", "Wallpaper"}));
    // The right edge of Front is exclusive: neighbours never both take a point.
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre + Vector2{150, 0})), (Names_{"Back", "Wallpaper"}));
}

TEST(Raycast, SkipsNonTargetsInactiveObjectsAndDisabledGraphics) {
    UiFixture f;
    UiFixture::Box(f.root(), "Back", {0, 0}, {600, 600});
    auto& label = UiFixture::Box(f.root(), "Label", {0, 0}, {200, 200});
    label.gameObject().GetComponent<Graphic>()->raycastTarget = false;
    auto& hidden = UiFixture::Box(f.root(), "Hidden", {0, 0}, {200, 200});
    hidden.gameObject().SetActive(false);
    auto& off = UiFixture::Box(f.root(), "Off", {0, 0}, {200, 200});
    off.gameObject().GetComponent<Graphic>()->SetEnabled(false);
    // Fully transparent graphics still take hits (invisible blockers).
    auto& blocker = UiFixture::Box(f.root(), "Blocker", {0, 0}, {100, 100});
    blocker.gameObject().GetComponent<Graphic>()->SetColor(Color::Clear());
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Blocker", "Back"}));
}

TEST(Raycast, CanvasGroupsStopHitsUnlessAChildIgnoresThem) {
    UiFixture f;
    UiFixture::Box(f.root(), "Back", {0, 0}, {600, 600});
    auto& panel = UiFixture::Box(f.root(), "Panel", {0, 0}, {400, 400});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    UiFixture::Box(panel.gameObject(), "Inner", {0, 0}, {300, 300});
    auto& loud = UiFixture::Box(panel.gameObject(), "Loud", {0, 0}, {100, 100});
    auto& own = loud.gameObject().AddComponent<CanvasGroup>();

    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Loud", "Inner", "Panel", "Back"}));
    group.blocksRaycasts = false;
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Back"}));
    own.ignoreParentGroups = true;
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Loud", "Back"}));
    // Alpha and interactable do not change hits.
    group.blocksRaycasts = true;
    group.alpha = 0;
    group.interactable = false;
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Loud", "Inner", "Panel", "Back"}));
}

TEST(Raycast, RectMaskHidesWhatLiesOutsideIt) {
    UiFixture f;
    auto& view = UiFixture::Box(f.root(), "View", {0, 0}, {200, 200});
    view.gameObject().AddComponent<RectMask2D>();
    auto& content = UiFixture::Box(view.gameObject(), "Row", {0, 0}, {800, 100});
    UiFixture::Box(content.gameObject(), "Cell", {300, 0}, {100, 100});
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Row", "View"}));
    // The cell at x + 300 lies outside the 200-wide view: it is neither seen nor hit.
    EXPECT_TRUE(f.ui.RaycastAll(kCentre + Vector2{300, 0}).empty());
}

TEST(Raycast, StencilMaskAndCutOut) {
    UiFixture f;
    auto& hole = UiFixture::Box(f.root(), "Hole", {0, 0}, {200, 200});
    hole.gameObject().AddComponent<Mask>().showMaskGraphic = false;
    auto& overlay = UiFixture::Box(hole.gameObject(), "Overlay", {0, 0}, {1080, 1920});
    overlay.gameObject().GetComponent<Graphic>()->maskInteraction = MaskInteraction::VisibleOutsideMask;
    auto& inside = UiFixture::Box(hole.gameObject(), "Inside", {0, 0}, {1080, 1920});

    // In the hole: the overlay is not there, the inside graphic is.
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre)), (Names_{"Inside", "Hole"}));
    // Outside the hole: only the overlay (a hidden mask graphic still takes hits inside only).
    EXPECT_EQ(Names(f.ui.RaycastAll(kCentre + Vector2{300, 300})), (Names_{"Overlay"}));
    (void)inside;
}

TEST(Raycast, FollowsScaleRotationAndTheCanvasScaler) {
    UiFixture f(ScreenInfo::Sized(540, 960));
    auto& scaler = f.root().AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    auto& box = UiFixture::Box(f.root(), "Box", {200, 0}, {100, 100});
    Vector2 centre{270, 480};
    // Half-size screen: the box centre is 100 px right of the screen centre, 50 px wide.
    EXPECT_EQ(Names(f.ui.RaycastAll(centre + Vector2{100, 0})), (Names_{"Box"}));
    EXPECT_TRUE(f.ui.RaycastAll(centre + Vector2{130, 0}).empty());
    box.SetLocalScale({2, 2, 1});
    EXPECT_EQ(Names(f.ui.RaycastAll(centre + Vector2{145, 0})), (Names_{"Box"}));
    box.SetLocalScale({1, 1, 1});
    box.SetSizeDelta({200, 20});
    box.SetRotation(90);  // now 20 wide and 200 high on the canvas
    EXPECT_TRUE(f.ui.RaycastAll(centre + Vector2{100 + 30, 0}).empty());
    EXPECT_EQ(Names(f.ui.RaycastAll(centre + Vector2{100, 40})), (Names_{"Box"}));
}

TEST(Raycast, ResultsCarryPositionsAndSortingOrder) {
    UiFixture f;
    Canvas& popup = UiFixture::MakeCanvas(f.engine, "Popup", 3);
    UiFixture::Box(popup.gameObject(), "Dialog", {0, 0}, {100, 100});
    auto hits = f.ui.RaycastAll(kCentre + Vector2{10, 20});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].sortingOrder, 3);
    EXPECT_EQ(hits[0].screenPosition, (Vector2{550, 980}));
    EXPECT_FLOAT_EQ(hits[0].worldPosition.x, 550);
    EXPECT_FLOAT_EQ(hits[0].worldPosition.y, 980);
}

}  // namespace
}  // namespace el::ui::test

namespace el::ui::test {
namespace {

TEST(Raycast, CanvasesBuiltBeforeTheSystemStillCount) {
    Engine engine;
    auto& object = engine.activeScene().CreateObject("Early");
    object.AddComponent<Canvas>();
    UiFixture::Box(object, "Box", {0, 0}, {100, 100});
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetScreen(ScreenInfo::Sized(1080, 1920));
    EXPECT_EQ(ui.RaycastAll(kCentre).size(), 1u);
}

}  // namespace
}  // namespace el::ui::test
