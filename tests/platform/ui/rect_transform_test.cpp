/*
 * Checks where rectangles end up under anchors, pivots, scale, rotation, a camera canvas and the
 * canvas scaler, against numbers worked out by hand. Placement and scaler rules run as tables,
 * with a fresh fixture for each row so no state carries over. Local results are measured from
 * pivots and screen results from the lower-left corner of the screen with y upwards, so most
 * expectations first convert from one to the other.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

// Compares each component with an absolute tolerance, since rotations leave rounding errors. The
// label tells which check failed, because the reported line is the one in this helper.
void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST(RectTransform, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    struct Case {
        const char* name;
        // Anchors and pivot are fractions of the parent and of the rectangle itself. The size is
        // the anchor span plus sizeDelta, so with anchors at 0 and 1 in a parent 400 wide, a delta
        // of -20 gives 380.
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // lower-left corner and size, relative to the parent's lower-left corner
    };
    // The parent is 400 x 300.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 125, 100, 50}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {20, -10},
         {100, 50},
         {170, 115, 100, 50}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {340, 240, 50, 50}},
        {"bottom-left, pivot centred", {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {50, 50}, {-25, -25, 50, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 380, 260}},
        {"stretched, off-centre pivot", {0, 0}, {1, 1}, {0, 1}, {5, -5}, {-20, -40}, {5, 35, 380, 260}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 240, 400, 60}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 200, 300}},
    };
    // For the top-right row the anchor point is (400, 300), the offset moves the pivot to (390,
    // 290), and a 50 x 50 box hanging from its own top-right corner starts at (340, 240).
    for (const Case& c : cases) {
        UiFixture f;
        auto& parent = UiFixture::Box(f.root(), "Parent", {0, 0}, {400, 300}, false);
        auto& r = CreateUiObject(parent.gameObject(), "R");
        r.SetAnchors(c.anchorMin, c.anchorMax);
        r.SetPivot(c.pivot);
        r.SetAnchoredPosition(c.anchoredPosition);
        r.SetSizeDelta(c.sizeDelta);
        Rect own = r.rect();
        Vector3 p = r.localPosition();
        Rect pr = parent.rect();
        // localPosition counts from the parent's pivot and rect() from the object's own pivot, so
        // their sum is the corner seen from the parent's pivot; subtracting the parent's corner
        // moves the origin there. For the centred row, x is 0 - 50 + 200 = 150.
        Rect got{p.x + own.x - pr.x, p.y + own.y - pr.y, own.width, own.height};
        EXPECT_EQ(got, c.expected) << c.name;
        // The pivot sits at the given fraction of the rectangle.
        ExpectNear({-own.x / own.width, -own.y / own.height}, c.pivot, c.name);
    }
}

TEST(RectTransform, OffsetsAndEdgeHelpers) {
    UiFixture f;
    auto& parent = UiFixture::Box(f.root(), "Parent", {0, 0}, {400, 300}, false);
    auto& r = CreateUiObject(parent.gameObject(), "R");
    // Insets for the lower-left and upper-right sides. The second pair comes back negated as
    // offsetMax, because offsets point right and up while the inset goes inwards: 400 - 10 - 30 =
    // 360 wide.
    r.Stretch({10, 20}, {30, 40});
    EXPECT_EQ(r.offsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(r.offsetMax(), (Vector2{-30, -40}));
    EXPECT_EQ(r.rect().size(), (Vector2{360, 240}));

    // Axis 0 is the width.
    r.SetSizeWithCurrentAnchors(0, 100);
    EXPECT_FLOAT_EQ(r.rect().width, 100);

    r.SetPivot({0.5f, 0.5f});
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 15, 80);
    Rect own = r.rect();
    // The parent's pivot is at its centre, so its right edge is at +200 and the child's right edge
    // must be at 185.
    EXPECT_FLOAT_EQ(r.localPosition().x + own.xMax(), 200 - 15);
    EXPECT_FLOAT_EQ(own.width, 80);
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 5, 30);
    own = r.rect();
    // The parent's bottom edge is 150 below its pivot, which puts the child's lower edge at -145.
    EXPECT_FLOAT_EQ(r.localPosition().y + own.yMin(), -150 + 5);
    EXPECT_FLOAT_EQ(own.height, 30);
}

TEST(RectTransform, WorldPositionThroughScaleAndRotation) {
    UiFixture f;
    auto& parent = UiFixture::Box(f.root(), "Parent", {100, 0}, {400, 300}, false);
    parent.SetLocalScale({2, 2, 1});
    parent.SetRotation(90);
    auto& child = UiFixture::Box(parent.gameObject(), "Child", {10, 0}, {20, 20}, false);
    // Canvas centre (540, 960) + parent offset 100; the child's 10 units along the parent's x become
    // 20 units up the screen after the rotation and scale.
    Vector3 p = child.position();
    ExpectNear(p.xy(), {640, 980}, "world position");
    // The offset from the parent is (-40, -60); turning it back a quarter gives (-60, 40), and
    // halving that gives the anchored (-30, 20).
    child.SetPosition({600, 900, 0});
    ExpectNear(child.position().xy(), {600, 900}, "set world position");
    // 40 px left and 60 down from the parent, undone by its quarter turn and its scale of 2.
    ExpectNear(child.anchoredPosition(), {-30, 20}, "anchored after set");
    // Corners follow the object's own axes, not the screen's. Corner 0 starts at (-10, -10),
    // doubles to (-20, -20) and turns to (20, -20), so it shows at the lower right.
    auto corners = child.GetWorldCorners();
    // Lower-left of the child's own rectangle, rotated a quarter turn and doubled.
    ExpectNear(corners[0], {620, 880}, "corner");
    // Its bounds in canvas units (the canvas has a scale of 1, centred on the screen): 40 x 40
    // around the pivot at (600, 900) on the screen.
    Rect bounds = child.CanvasBounds();
    ExpectNear(bounds.min(), {580 - 540, 880 - 960}, "canvas bounds");
    ExpectNear(bounds.size(), {40, 40}, "canvas bounds size");
    Vector2 local;
    ASSERT_TRUE(child.ScreenPointToLocal({600, 900}, local));
    ExpectNear(local, {0, 0}, "screen to local");
    // The turned and doubled box covers x from 580 to 620 and y from 880 to 920, so 615 is inside
    // and 625 is outside.
    EXPECT_TRUE(child.ContainsScreenPoint({615, 885}));
    EXPECT_FALSE(child.ContainsScreenPoint({625, 885}));
}

TEST(RectTransform, DegenerateScaleNeverDividesByZero) {
    UiFixture f;
    auto& parent = UiFixture::Box(f.root(), "Parent", {0, 0}, {400, 300});
    // A scale of zero has no inverse, so any conversion from the screen back into the child has to
    // report failure instead of dividing.
    parent.SetLocalScale({0, 0, 1});
    auto& child = UiFixture::Box(parent.gameObject(), "Child", {0, 0}, {20, 20});
    Vector2 local{7, 7};
    EXPECT_FALSE(child.ScreenPointToLocal({540, 960}, local));
    EXPECT_FALSE(child.ContainsScreenPoint({540, 960}));
    child.SetPosition({600, 900, 0});  // ignored, not a NaN
    EXPECT_FALSE(std::isnan(child.anchoredPosition().x));
    EXPECT_TRUE(f.ui.RaycastAll({540, 960}).empty());
}

TEST(RectTransform, CameraCanvasWorldUnits) {
    UiFixture f;
    f.canvas.renderMode = RenderMode::ScreenSpaceCamera;
    // Half the visible height, so 1920 px cover 10 units at 192 px each. The point (1, -4) is then
    // 192 px right of and 768 px below the centre, at (732, 192).
    f.canvas.camera.orthographicSize = 5;  // the screen is 10 units high
    auto& box = UiFixture::Box(f.root(), "Box", {0, 0}, {100, 100}, false);
    ExpectNear(box.position().xy(), {0, 0}, "screen centre is the camera's position");
    box.SetPosition({1, -4, 0});
    ExpectNear(box.anchoredPosition(), {192, -768}, "one unit is 192 pixels");
    ExpectNear(f.canvas.WorldToScreen({1, -4}), {732, 192}, "world to screen");
}

TEST(CanvasScaler, MatchWidthOrHeight) {
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    struct Case {
        int w, h;
        M mode;
        S match;
        float weight;
        float expected;
    };
    // Expected values take 1080 x 1920 as the reference. The weight blends the two ratios as
    // powers: 1080 x 2400 has ratios 1 and 1.25, and a weight of 0.5 gives the square root of
    // 1.25, not 1.125. Expand takes the smaller ratio and Shrink the larger.
    const Case cases[] = {
        {1080, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1},
        {540, 960, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, 0.5f},
        {1080, 2400, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1},
        {1080, 2400, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1.25f},
        {1080, 2400, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
        {1536, 2048, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1536.0f / 1080},
        {1536, 2048, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 2048.0f / 1920},
        {2160, 1920, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {1536, 2048, M::ScaleWithScreenSize, S::Expand, 0, 2048.0f / 1920},
        {1536, 2048, M::ScaleWithScreenSize, S::Shrink, 0, 1536.0f / 1080},
        {1536, 2048, M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 1},
    };
    for (const Case& c : cases) {
        UiFixture f(ScreenInfo::Sized(c.w, c.h));
        auto& scaler = f.root().AddComponent<CanvasScaler>();
        scaler.uiScaleMode = c.mode;
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.weight;
        EXPECT_NEAR(f.canvas.scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " weight " << c.weight;
        Rect r = RectOf(f.root()).rect();
        // Canvas units times the scale must give back the screen in pixels; at 1.25, a 1080 x 2400
        // screen is a canvas of 864 x 1920 units.
        EXPECT_NEAR(r.width * c.expected, c.w, 0.01f);
        EXPECT_NEAR(r.height * c.expected, c.h, 0.01f);
    }
}

TEST(CanvasScaler, PhysicalSizeFollowsDpiAndTheScreenFollowsTheSource) {
    UiFixture f;
    auto& scaler = f.root().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPhysicalSize;
    ScreenInfo screen = ScreenInfo::Sized(1080, 1920, 320);
    // The source captures the variable by reference, so assigning a new value below is enough for
    // the next frame to pick it up.
    f.ui.SetScreenSource([&] { return screen; });
    // A scale of 2 at 320 dpi and of 3 at 480 dpi means 160 canvas units to the inch, whatever the
    // resolution.
    EXPECT_FLOAT_EQ(f.canvas.scaleFactor(), 2);
    screen = ScreenInfo::Sized(720, 1280, 480);
    f.Step();
    EXPECT_FLOAT_EQ(f.canvas.scaleFactor(), 3);
    EXPECT_EQ(f.ui.screen().width, 720);
}

}  // namespace
}  // namespace el::ui::test
