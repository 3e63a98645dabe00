/*
 * Checks sizing widgets and screen helpers by giving them known screens and comparing the sizes
 * and positions that result. The first two tests pass a ScreenInfo straight to the device and
 * density functions; the others build widgets under a fixture that supplies the root object, the
 * canvas and the frame steps. Widgets get their components and settings in the callback passed to
 * Spawn, so these are in place when the widget wakes. Icon calls take effect at once, while grid
 * cells, canvas match and anchored panels change during a frame, so those tests step before they
 * measure.
 */
#include <gtest/gtest.h>

#include "platform/backend/pixel_image.h"
#include "platform/ui/layout_group.h"
#include "shell/widgets/anchor_element.h"
#include "shell/widgets/grid_content_fitler.h"
#include "shell/widgets/icon_resize.h"
#include "shell/widgets/scale_screen_controller.h"
#include "shell/widgets/screen_utility.h"
#include "widget_fixture.h"

namespace el {
namespace {

using Game::Utilities::ENUM_Device_Type;
namespace su = Game::Utilities::ScreenUtility;
namespace dt = Game::Utilities::DeviceTypeChecker;

// The ratio of long to short side counts as a whole number and outranks the diagonal: 2160 / 1080
// is 2, so that screen is a phone even at 100 dpi, where its diagonal would be about 24 inches.
// With ratio 1 the diagonal decides, as for 1080x1920 at 4.99 inches against 1200x1920 at 9.43.
TEST(DeviceTypeChecker, PhoneOrTablet) {
    struct Case {
        int w, h;
        float dpi;
        ENUM_Device_Type type;
    };
    for (auto c : {Case{1080, 2400, 400, ENUM_Device_Type::Phone},   // ratio 2
                   Case{1080, 1920, 441, ENUM_Device_Type::Phone},   // 4.99 in
                   Case{1536, 2048, 264, ENUM_Device_Type::Tablet},  // 9.70 in
                   Case{1080, 2160, 100, ENUM_Device_Type::Phone},   // ratio exactly 2, any dpi
                   Case{1080, 2160, 1000, ENUM_Device_Type::Phone},
                   Case{1200, 1920, 240, ENUM_Device_Type::Tablet},  // ratio 1, 9.43 in
                   Case{1920, 1200, 240, ENUM_Device_Type::Tablet},  // landscape alike
                   Case{1200, 1920, 0, ENUM_Device_Type::Tablet},    // no dpi: read at 160
                   Case{0, 0, 0, ENUM_Device_Type::Phone}})
        EXPECT_EQ(dt::GetDeviceType(ui::ScreenInfo::Sized(c.w, c.h, c.dpi)), c.type) << c.w << "x" << c.h;
    // The diagonal is taken in pixels and divided by the density: 1536x2048 gives 2560 px, and
    // 2560 / 264 is about 9.70.
    EXPECT_NEAR(dt::DeviceDiagonalSizeInInches(ui::ScreenInfo::Sized(1536, 2048, 264)), 9.70f, 0.01f);
    EXPECT_NEAR(dt::DeviceDiagonalSizeInInches(ui::ScreenInfo::Sized(1200, 1920, 240)), 9.43f, 0.01f);
}

// Density units are pixels * 160 / dpi, so at 400 dpi one unit is 2.5 pixels: 1080 px become 432
// units, and the reverse call must return the same 1080. The vector overload converts each axis by
// the same factor.
TEST(ScreenUtility, ConversionsAndBanner) {
    ui::ScreenInfo phone = ui::ScreenInfo::Sized(1080, 2400, 400);
    EXPECT_FLOAT_EQ(su::ScreenToDPI(1080, phone), 432);
    EXPECT_FLOAT_EQ(su::DPIToScreen(432, phone), 1080);
    ui::Vector2 both = su::ScreenToDPI(ui::Vector2{400, 800}, phone);
    EXPECT_FLOAT_EQ(both.x, 160);
    EXPECT_FLOAT_EQ(both.y, 320);
    // The banner spans the screen width in density units, and on a phone its height is that width
    // / 6.4: 432 / 6.4 = 67.5.
    ui::Vector2 banner = su::GetBannerSize(phone);
    EXPECT_FLOAT_EQ(banner.x, 432);
    EXPECT_FLOAT_EQ(banner.y, 67.5f);

    // A tablet gets a flatter banner: 1536 * 160 / 264 is about 930.9 units wide, and the height
    // is roughly an eighth of that instead of the phone's 1 / 6.4.
    ui::Vector2 tablet = su::GetBannerSize(ui::ScreenInfo::Sized(1536, 2048, 264));
    EXPECT_NEAR(tablet.x, 930.9f, 0.05f);
    EXPECT_NEAR(tablet.y, 115.08f, 0.05f);

    // A display without a density reads as the baseline: finite values, never a division by zero.
    ui::Vector2 flat = su::GetBannerSize(ui::ScreenInfo::Sized(1080, 2400, 0));
    EXPECT_FLOAT_EQ(flat.x, 1080);
    EXPECT_FLOAT_EQ(flat.y, 168.75f);
    EXPECT_FLOAT_EQ(su::ScreenToDPI(50, ui::ScreenInfo::Sized(1080, 2400, 0)), 50);
}

class LayoutWidgetTest : public test::WidgetTest {};

ui::Sprite SpriteOf(int w, int h) {
    // The image only reads the sprite's size; a texture without pixels is enough.
    ui::Sprite s;
    s.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    return s;
}

// The icon is scaled by the smaller of box width / sprite width and box height / sprite height, so
// it touches the box on one axis and stays inside on the other. For the last case 80 / 300 is less
// than 120 / 200, which gives 80 by 200 * 80 / 300 = 53.33.
TEST_F(LayoutWidgetTest, IconFitsItsBoxKeepingTheAspect) {
    struct Case {
        ui::Vector2 box;
        int w, h;
        ui::Vector2 size;
    };
    for (auto c : {Case{{100, 60}, 50, 50, {60, 60}},      // square takes the height
                   Case{{100, 100}, 200, 100, {100, 50}},  // wide takes the width
                   Case{{100, 100}, 100, 400, {25, 100}},  // tall takes the height
                   Case{{80, 120}, 300, 200, {80, 53.333332f}}}) {
        auto& icon = Spawn<IconResize>(root(), "Icon", [&](IconResize& r) {
            r.gameObject().AddComponent<ui::Image>();
            // Marks the box as given by hand, so that c.box is the size being fitted and not the
            // rect's own size at wake.
            r.fixedSize = true;
            r.size = c.box;
        });
        icon.ToNativeSize(SpriteOf(c.w, c.h));
        ui::Vector2 size = ui::RectOf(icon.gameObject()).sizeDelta();
        EXPECT_FLOAT_EQ(size.x, c.size.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(size.y, c.size.y) << c.w << "x" << c.h;
    }
}

// Without fixedSize the box is read from the rect when the icon wakes, which is why the size is
// set inside the callback. A 10x10 sprite in a 120x40 box scales by 4, the smaller of 12 and 4,
// and becomes 40x40 without moving the anchored position.
TEST_F(LayoutWidgetTest, IconBoxIsTheImageSizeAtWakeAndKeepsItsPlace) {
    auto& icon = Spawn<IconResize>(root(), "Icon", [](IconResize& r) {
        ui::RectTransform& rect = ui::RectOf(r.gameObject());
        rect.SetSizeDelta({120, 40});
        rect.SetAnchoredPosition({30, -70});
        r.gameObject().AddComponent<ui::Image>();
    });
    EXPECT_EQ(icon.size, (ui::Vector2{120, 40}));
    icon.ToNativeSize(SpriteOf(10, 10));
    ui::RectTransform& rect = ui::RectOf(icon.gameObject());
    EXPECT_EQ(rect.sizeDelta(), (ui::Vector2{40, 40}));
    EXPECT_EQ(rect.anchoredPosition(), (ui::Vector2{30, -70}));
}

// A default sprite, or one with a zero width or height, has no usable aspect, so the rect must
// keep its 90x70. Each zero side is tried separately, since either could end up as a divisor.
TEST_F(LayoutWidgetTest, IconWithoutAPictureSizeStaysAsItIs) {
    auto& icon = Spawn<IconResize>(root(), "Icon", [](IconResize& r) {
        ui::RectOf(r.gameObject()).SetSizeDelta({90, 70});
        r.gameObject().AddComponent<ui::Image>();
    });
    icon.SetSprite(ui::Sprite{});
    icon.ToNativeSize(SpriteOf(0, 30));
    icon.ToNativeSize(SpriteOf(30, 0));
    EXPECT_EQ(ui::RectOf(icon.gameObject()).sizeDelta(), (ui::Vector2{90, 70}));
}

// The image must hold the very same material object, not an equal copy, and passing null must
// clear it.
TEST_F(LayoutWidgetTest, IconMaterialIsTheOneTheImageDrawsWith) {
    auto& icon =
        Spawn<IconResize>(root(), "Icon", [](IconResize& r) { r.gameObject().AddComponent<ui::Image>(); });
    auto material = std::make_shared<UiMaterial>();
    material->name = "Grey";
    material->greyscale = true;
    icon.SetMaterial(material);
    EXPECT_EQ(icon.gameObject().GetComponent<ui::Image>()->material, material);
    icon.SetMaterial(nullptr);  // full colour again
    EXPECT_EQ(icon.gameObject().GetComponent<ui::Image>()->material, nullptr);
}

// The four paddings differ from one another so that a mixed-up side shows in the result: left and
// right add up to 80, top and bottom to 100. The starting cell of 77 by 88 reveals whether the
// axis that is not expanded was left alone.
GridContentFitler& MakeGrid(test::WidgetTest& t, GameObject& root, GridContentFitler::ExpandSetting mode,
                            int count) {
    return t.Spawn<GridContentFitler>(root, "Grid", [&](GridContentFitler& g) {
        ui::RectOf(g.gameObject()).SetSizeDelta({1000, 600});
        auto& grid = g.gameObject().AddComponent<ui::GridLayoutGroup>();
        grid.SetConstraintCount(count);
        grid.constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid.spacing = {20, 10};
        grid.padding = {30, 50, 40, 60};
        grid.cellSize = {77, 88};
        g.expandingSetting = mode;
    });
}

TEST_F(LayoutWidgetTest, GridCellsFillTheGrid) {
    using Mode = GridContentFitler::ExpandSetting;
    struct Case {
        Mode mode;
        int count;
        ui::Vector2 cell;
    };
    // Three columns in a width of 1000 leave 1000 - 80 padding - 2 * 20 spacing = 880, or 293.33
    // each. In mode Y the count divides the height instead, even though the grid's constraint
    // names columns: (600 - 100 - 10) / 2 = 245.
    for (auto c : {Case{Mode::X, 1, {920, 88}},                      // width less left and right
                   Case{Mode::X, 3, {(1000 - 40 - 80) / 3.0f, 88}},  // and the spacing
                   Case{Mode::Y, 2, {77, (600 - 10 - 100) / 2.0f}},  // top and bottom count too
                   Case{Mode::X, 0, {920, 88}}}) {                   // no columns: one
        GridContentFitler& g = MakeGrid(*this, root(), c.mode, c.count);
        Step();
        ui::Vector2 cell = g.GetComponent<ui::GridLayoutGroup>()->cellSize;
        EXPECT_FLOAT_EQ(cell.x, c.cell.x) << c.count;
        EXPECT_FLOAT_EQ(cell.y, c.cell.y) << c.count;
        // A count of 0 is raised to 1 before it divides the free width.
        EXPECT_GE(g.maxConstraintCount, 1);
        engine().Destroy(g.gameObject());
        Step();
    }
}

// The match value depends on height / width: 2400 / 1080 and exactly 2 give 0, 16:9 gives 0.5 and
// 4:3 gives 1. One controller serves all the cases, so it has to follow screen changes after it
// has started, within one step.
TEST_F(LayoutWidgetTest, CanvasMatchFollowsTheAspect) {
    struct Case {
        int w, h;
        float match;
    };
    ui::CanvasScaler& scaler = canvas().gameObject().AddComponent<ui::CanvasScaler>();
    auto& controller = canvas().gameObject().AddComponent<ScaleScreenController>();
    for (auto c : {Case{1080, 2400, 0}, Case{1080, 1920, 0.5f}, Case{1536, 2048, 1}, Case{720, 1280, 0.5f},
                   Case{1080, 2160, 0}}) {
        ui().SetScreen(ui::ScreenInfo::Sized(c.w, c.h));
        Step();
        EXPECT_FLOAT_EQ(scaler.matchWidthOrHeight, c.match) << c.w << "x" << c.h;
    }
    (void)controller;
}

class AnchorElementTest : public test::WidgetTest {
protected:
    AnchorElementTest() : WidgetTest(PhoneWithInsets()) {}
    static ui::ScreenInfo PhoneWithInsets() {
        ui::ScreenInfo s = ui::ScreenInfo::Sized(1080, 2400, 400);
        s.safeArea = {0, 60, 1080, 2400 - 60 - 100};  // 60 px at the bottom, 100 px at the top
        return s;
    }
    // Every panel starts 400 high and centred at y 100, so its edges lie at -100 and 300. The
    // padding is in density units, hence 10 moves an edge by 25 pixels on this 400 dpi screen.
    AnchorElement& Panel(PaddingType type, float padding) {
        return Spawn<AnchorElement>(root(), "Panel", [&](AnchorElement& a) {
            ui::RectTransform& r = ui::RectOf(a.gameObject());
            r.SetSizeDelta({1080, 400});
            r.SetAnchoredPosition({0, 100});
            a._paddingType = type;
            a._padding = padding;
        });
    }
    // The banner (67.5 units at 400 dpi) in canvas units: this canvas has one unit per pixel.
    static constexpr float kBanner = 67.5f * 2.5f;
    // Has to equal the lower margin of the safe area set in PhoneWithInsets.
    static constexpr float kBottomInset = 60;
};

// The AnchorPos types shift the whole panel. The Stretch types move one edge and hold the other,
// so the height changes by the full distance and the centre by half of it. StretchIncreaseBot
// leaves the inset out and grows the panel upwards.
TEST_F(AnchorElementTest, EachPaddingTypeMovesThePanelOnce) {
    struct Case {
        PaddingType type;
        float dy, dh;  // change of anchored y and height
    };
    // Here 168.75 + 60 + 25 = 253.75. For StretchBot the height drops by that amount and the
    // centre rises by 126.875, which keeps the upper edge at 300.
    const float bottom = kBanner + kBottomInset + 10 * 2.5f;  // padding 10 units
    const float top = kBanner + 160 + 10 * 2.5f;              // the whole vertical inset the layout asks for
    for (auto c :
         {Case{PaddingType::AnchorPosBot, bottom, 0}, Case{PaddingType::AnchorPosTop, -top, 0},
          Case{PaddingType::StretchBot, bottom / 2, -bottom}, Case{PaddingType::StretchTop, -top / 2, -top},
          Case{PaddingType::StretchIncreaseBot, (kBanner + 25) / 2, kBanner + 25}}) {
        AnchorElement& a = Panel(c.type, 10);
        ui::RectTransform& r = ui::RectOf(a.gameObject());
        EXPECT_TRUE(a.isSetUp());
        EXPECT_FLOAT_EQ(r.anchoredPosition().y, 100);  // waits for the late update
        Step();
        EXPECT_NEAR(r.anchoredPosition().y, 100 + c.dy, 1e-3) << static_cast<int>(c.type);
        EXPECT_NEAR(r.sizeDelta().y, 400 + c.dh, 1e-3) << static_cast<int>(c.type);
        // Enabling the panel again must not add the offset a second time; two steps give a
        // repeated late update the chance to show itself.
        a.gameObject().SetActive(false);
        a.gameObject().SetActive(true);
        Step(2);
        EXPECT_NEAR(r.anchoredPosition().y, 100 + c.dy, 1e-3) << "second enable";
        engine().Destroy(a.gameObject());
        Step();
    }
}

// The panel's edges are worked out from centre and height, before and after the move. With no
// padding the upper edge goes from 300 to 468.75 and the lower one stays at -100, for a bottom
// inset of 0, 60 or 300 alike.
TEST_F(AnchorElementTest, StretchIncreaseBotRaisesTheTopByTheBannerWhateverTheSafeArea) {
    for (float inset : {0.0f, 60.0f, 300.0f}) {
        ui::ScreenInfo s = ui::ScreenInfo::Sized(1080, 2400, 400);
        s.safeArea = {0, inset, 1080, 2400 - inset};
        ui().SetScreen(s);
        AnchorElement& a = Panel(PaddingType::StretchIncreaseBot, 0);
        ui::RectTransform& r = ui::RectOf(a.gameObject());
        float topBefore = r.anchoredPosition().y + r.sizeDelta().y / 2;
        float bottomBefore = r.anchoredPosition().y - r.sizeDelta().y / 2;
        Step();
        EXPECT_NEAR(r.anchoredPosition().y + r.sizeDelta().y / 2 - topBefore, kBanner, 1e-3) << inset;
        EXPECT_NEAR(r.anchoredPosition().y - r.sizeDelta().y / 2, bottomBefore, 1e-3) << inset;
        engine().Destroy(a.gameObject());
        Step();
    }
}

TEST_F(AnchorElementTest, ScaledCanvasConvertsToItsUnits) {
    auto& scaler = canvas().gameObject().AddComponent<ui::CanvasScaler>();
    scaler.referenceResolution = {540, 1200};  // two pixels per canvas unit
    scaler.matchWidthOrHeight = 0;
    // The scaler needs a frame to apply its factor before the panel measures the canvas.
    Step();
    AnchorElement& a = Panel(PaddingType::AnchorPosBot, 0);
    Step();
    // Banner and inset are pixel amounts and are halved here: (168.75 + 60) / 2 = 114.375, so the
    // panel ends at 214.375.
    EXPECT_NEAR(ui::RectOf(a.gameObject()).anchoredPosition().y, 100 + (kBanner + kBottomInset) / 2, 1e-3);
}

}  // namespace
}  // namespace el
