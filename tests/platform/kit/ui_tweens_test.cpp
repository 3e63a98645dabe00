/*
 * Steps UI tweens frame by frame and compares the properties they drive with values worked out by
 * hand. The fixture puts a rect, a graphic and a canvas group on one object, so tweens on
 * different components of the same object run side by side. The numbers rest on a frame of 1/60 s:
 * 15 frames are a quarter of a second, half of a 0.5 s tween. Linear easing makes a midway value
 * the plain average of start and end.
 */
#include "platform/kit/ui_tweens.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "tests/platform/kit/kit_fixture.h"

namespace el::test {
namespace {

class UiTweens : public KitTest {
protected:
    UiTweens() {
        auto& canvas = engine.activeScene().CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        rect = &ui::CreateUiObject(canvas, "Panel");
        graphic = &rect->gameObject().AddComponent<ui::Graphic>();
        group = &rect->gameObject().AddComponent<ui::CanvasGroup>();
    }
    ui::RectTransform* rect;
    ui::Graphic* graphic;
    ui::CanvasGroup* group;
};

TEST_F(UiTweens, EachShortcutMovesItsProperty) {
    group->alpha = 0;
    rect->SetLocalScale({0, 0, 0});
    DOFade(*graphic, 0, 0.5).SetEase(Ease::Linear);
    DOFade(*group, 1, 0.5).SetEase(Ease::Linear);
    DOScale(*rect, 2.0f, 0.5).SetEase(Ease::Linear);
    DOAnchorPos(*rect, {100, -50}, 0.5).SetEase(Ease::Linear);
    DOSizeDelta(*rect, {300, 300}, 0.5).SetEase(Ease::Linear);
    // Halfway, scale 0 to 2 gives 1, anchored x 0 to 100 gives 50 and y 0 to -50 gives -25.
    Frames(15);
    EXPECT_NEAR(graphic->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(rect->localScale().x, 1, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().x, 50, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, -25, 1e-3f);
    EXPECT_NEAR(rect->sizeDelta().x, 200, 1e-3f);  // from the default 100
    Frames(15);
    EXPECT_FLOAT_EQ(graphic->color().a, 0);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    // Compared exactly: the final step has to write the end value, not a blend that merely comes
    // close.
    EXPECT_EQ(rect->localScale(), (ui::Vector3{2, 2, 2}));
}

TEST_F(UiTweens, ColourTweenBlendsEveryChannelAndFadeKeepsTheColour) {
    graphic->SetColor({1, 0, 0, 1});
    DOColor(*graphic, {0, 0, 1, 0.5f}, 0.5).SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(graphic->color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(graphic->color().b, 0.5f, 1e-4f);
    EXPECT_NEAR(graphic->color().a, 0.75f, 1e-4f);
    // The colour tween has half its run left and would overwrite both the colour set next and the
    // fade.
    KillTweens(*graphic);
    graphic->SetColor({0.2f, 0.4f, 0.6f, 1});
    DOFade(*graphic, 0, 0.5);
    Frames(30);
    EXPECT_EQ(graphic->color(), (ui::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(UiTweens, FillAmountAndSliderValue) {
    auto& image = ui::CreateUiObject(rect->gameObject(), "Clock").gameObject().AddComponent<ui::Image>();
    image.type = ui::Image::Type::Filled;
    auto& slider = ui::CreateUiObject(rect->gameObject(), "Bar").gameObject().AddComponent<ui::Slider>();
    std::vector<float> heard;
    slider.onValueChanged.Add([&](float v) { heard.push_back(v); });
    DOFillAmount(image, 0, 5).SetEase(Ease::Linear);
    DOValue(slider, 0.8f, 0.5).SetEase(Ease::Linear);
    Frames(15);
    // 0.25 s of a 5 s tween is 5 per cent, so the fill has dropped from 1 to 0.95.
    EXPECT_NEAR(image.fillAmount, 0.95f, 1e-4f);
    EXPECT_NEAR(slider.value(), 0.4f, 1e-4f);
    Frames(15);
    EXPECT_FLOAT_EQ(slider.value(), 0.8f);
    // A tweened slider notifies its listeners once per frame, 30 times over the 0.5 s.
    EXPECT_EQ(heard.size(), 30u);
}

TEST_F(UiTweens, CurveEaseFollowsTheCurveOverItsOwnTimeRange) {
    // A curve over 0..2 s that reaches 1 halfway and stays there.
    ui::AnimationCurve curve{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}};
    curve.MakeLinear();
    DOFade(*group, 0, 1).SetEase(EaseFromCurve(curve));
    // Fading from 1 to 0, alpha reads as one minus the eased value.
    group->alpha = 1;
    Frames(15);  // a quarter: the curve at 0.5 s
    EXPECT_NEAR(group->alpha, 0.5f, 1e-3f);
    // Halfway through the tween the curve is read at 1 s of its 2 s, where it is already 1, so
    // alpha is 0 with half a second to go.
    Frames(15);
    EXPECT_NEAR(group->alpha, 0, 1e-3f);
}

TEST_F(UiTweens, KillingOneComponentsTweensLeavesTheOthers) {
    DOScale(*rect, 2.0f, 0.5);
    DOFade(*group, 0, 0.5);
    Frames(5);
    // The group sits on the same object, so tweens are matched by component, not by object. The
    // return value is the number killed.
    EXPECT_EQ(KillTweens(*rect), 1);
    EXPECT_TRUE(IsTweening(*group));
    EXPECT_FALSE(IsTweening(*rect));
}

TEST_F(UiTweens, PopupOpenFadesAndPopsWithOvershoot) {
    // The popup open: canvas group to 1 over 0.25 s, panel scale 0 to 1 with OutBack.
    group->alpha = 0;
    rect->SetLocalScale({0, 0, 0});
    bool opened = false;
    DOFade(*group, 1, 0.25).OnComplete([&] { opened = true; });
    float peak = 0;
    // OutBack runs past 1 before it settles, which the end value cannot show, so the largest scale
    // is recorded on update.
    DOScale(*rect, 1.0f, 0.25).SetEase(Ease::OutBack).OnUpdate([&] {
        peak = std::max(peak, rect->localScale().x);
    });
    // 0.25 s is 15 frames, so completion must come on the fifteenth and not one earlier.
    Frames(14);
    EXPECT_FALSE(opened);
    Frames(1);
    EXPECT_TRUE(opened);
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(rect->localScale().x, 1);
}

}  // namespace
}  // namespace el::test
