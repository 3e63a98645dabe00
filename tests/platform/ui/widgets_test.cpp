/*
 * Drives buttons, toggles, sliders and input fields through injected pointer, key and text input,
 * then checks their values, callbacks and looks. Each test builds its widgets under the fixture's
 * canvas, injects input in screen coordinates and steps the engine before reading results, because
 * injected input takes effect during a frame. Direct setters such as SetIsOn or SetValue are
 * checked without a step. Many tests reuse one widget through several phases, so the order of the
 * steps matters: later counts and journals include what earlier steps produced.
 */
#include <gtest/gtest.h>

#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "tests/platform/ui/ui_fixture.h"

namespace el::ui::test {
namespace {

// Half of the default 1080x1920 screen, which is where a box at {0, 0} under the root canvas lies.
// Offsets added to it match canvas units at this screen size.
constexpr Vector2 kCentre{540, 960};

// Queues the press and the release before one step, so the whole tap is handled within a single
// frame. The same point and the same pointer id 0 make the pair a click.
void Tap(UiFixture& f, Vector2 at) {
    f.ui.InjectPointerDown(at, 0);
    f.ui.InjectPointerUp(at, 0);
    f.Step();
}

TEST(Button, ClicksOnlyWhileInteractable) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Button", {0, 0}, {300, 100});
    auto& button = r.gameObject().AddComponent<Button>();
    auto& panelGroup = f.root().AddComponent<CanvasGroup>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    Tap(f, kCentre);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(false);
    Tap(f, kCentre);
    EXPECT_EQ(clicks, 1);
    button.SetInteractable(true);
    // The button's own flag is back to true at this point, so the group alone can be what blocks
    // the next tap.
    panelGroup.interactable = false;
    Tap(f, kCentre);
    EXPECT_EQ(clicks, 1) << "a non-interactable group above disables the button";
    // Re-enabled before the stray tap, so that the unchanged count can only come from missing the
    // box.
    panelGroup.interactable = true;
    // The box is 300 wide and reaches 150 either side of the centre, so an offset of 200 lands
    // outside it.
    Tap(f, kCentre + Vector2{200, 0});
    EXPECT_EQ(clicks, 1) << "missed";
    Tap(f, kCentre);
    EXPECT_EQ(clicks, 2);
}

TEST(Button, TintsItsGraphicByState) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Button", {0, 0}, {300, 100});
    auto& button = r.gameObject().AddComponent<Button>();
    Graphic* g = r.gameObject().GetComponent<Graphic>();
    button.colors.pressedColor = Color::FromRgba8(100, 100, 100);
    button.colors.fadeDuration = 0.1f;
    // One frame lets the button apply its normal state before the first tint is read.
    f.Step();
    EXPECT_EQ(g->tint(), Color::White());
    f.ui.InjectPointerDown(kCentre, 0);
    // Ten frames are about 0.167 s against a fade of 0.1 s, so the tint has reached its final
    // colour and can be compared exactly.
    f.Step(10);  // well past the fade
    EXPECT_EQ(g->tint(), Color::FromRgba8(100, 100, 100));
    f.ui.InjectPointerUp(kCentre, 0);
    f.Step(10);
    EXPECT_EQ(g->tint(), Color::White());
    button.SetInteractable(false);
    f.Step(10);
    EXPECT_EQ(g->tint(), button.colors.disabledColor);
    EXPECT_EQ(g->color(), Color::White()) << "the tint leaves the graphic's own colour alone";
}

TEST(Toggle, GroupKeepsExactlyOneOn) {
    UiFixture f;
    auto& group = f.root().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The centres come out at -300, 0 and 300. With a width of 200 that leaves gaps of 100, so
        // a tap at +300 hits T2 alone.
        auto& r = UiFixture::Box(f.root(), "T" + std::to_string(i), {-300.0f + 300 * i, 0}, {200, 100});
        auto& check = UiFixture::Box(r.gameObject(), "Check", {0, 0}, {50, 50});
        auto& t = r.gameObject().AddComponent<Toggle>();
        t.graphic = check.gameObject().GetComponent<Graphic>()->SelfRef<Graphic>();
        t.SetGroup(&group);
        // i is captured by value because the loop variable is gone when the callback runs; changes
        // is captured by reference and outlives the calls made in this test.
        t.onValueChanged.Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&t);
    }
    // Called after the callbacks are registered, so this change is journalled as "0+".
    toggles[0]->SetIsOn(true);
    Tap(f, kCentre + Vector2{300, 0});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    Tap(f, kCentre + Vector2{300, 0});
    EXPECT_TRUE(toggles[2]->isOn()) << "the one that is on cannot be switched off";
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    // The tap on T2 switches the old toggle off before it reports the new one on, giving "0-" and
    // then "2+". The last "2+" comes from the refused second tap: the group keeps the toggle on,
    // yet the callback still runs, with true.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+", "2+"}));
    // The same tap that was refused above now leaves the group with nothing on.
    group.allowSwitchOff = true;
    Tap(f, kCentre + Vector2{300, 0});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Slider, DragSetsValueAndMovesFillAndHandle) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Slider", {0, 0}, {400, 40});
    auto& fillArea = CreateUiObject(r.gameObject(), "FillArea");
    fillArea.Stretch();
    auto& fill = CreateUiObject(fillArea.gameObject(), "Fill");
    // A zero size delta leaves the fill's extent to its anchors, which the slider moves.
    fill.SetSizeDelta({0, 0});
    auto& handleArea = CreateUiObject(r.gameObject(), "HandleArea");
    handleArea.Stretch();
    auto& handle = CreateUiObject(handleArea.gameObject(), "Handle");
    // The handle's two x anchors coincide, so its width of 20 has to come from the size delta.
    handle.SetSizeDelta({20, 0});
    auto& slider = r.gameObject().AddComponent<Slider>();
    slider.fillRect = fill.SelfRef<RectTransform>();
    slider.handleRect = handle.SelfRef<RectTransform>();
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    std::vector<float> seen;
    slider.onValueChanged.Add([&](float v) { seen.push_back(v); });

    // The slider spans -200 to 200 around the centre, so -100 is 100 of 400 units along: 0.25 of
    // the range 0 to 10, or 2.5.
    f.ui.InjectPointerDown(kCentre + Vector2{-100, 0}, 0);  // a quarter along
    f.Step();
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    // 104 of 400 units is 0.26, so the value becomes 2.6 after a move of only 4 units.
    f.ui.InjectPointerMove(kCentre + Vector2{-96, 0}, 0);  // under the drag threshold, still follows
    f.Step();
    EXPECT_FLOAT_EQ(slider.value(), 2.6f);
    // 500 is far past the right end at 200, so the value stops at the maximum. Move and release
    // share a frame, and the release adds no further notification: seen gets a single 10.
    f.ui.InjectPointerMove(kCentre + Vector2{500, 0}, 0);
    f.ui.InjectPointerUp(kCentre + Vector2{500, 0}, 0);
    f.Step();
    EXPECT_FLOAT_EQ(slider.value(), 10);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 2.6f, 10}));
    slider.SetWholeNumbers(true);
    // Whole numbers round 3.4 to 3, and 3 of 10 puts the fill's right anchor and both handle
    // anchors at 0.3.
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(handle.anchorMin().x, 0.3f);
    EXPECT_FLOAT_EQ(handle.anchorMax().x, 0.3f);
    // The value moves to 7 without the callback, so the last entry in seen is still the 3 from
    // SetValue.
    slider.SetValueWithoutNotify(7);
    EXPECT_EQ(seen.back(), 3);
    slider.SetMaxValue(5);
    EXPECT_FLOAT_EQ(slider.value(), 5) << "a narrower range clamps the value";
}

TEST(InputField, TypingEditingAndEnding) {
    UiFixture f;
    auto& r = UiFixture::Box(f.root(), "Search", {0, 0}, {600, 100});
    // Created without a Graphic, since the Text added next is this object's graphic.
    auto& label = UiFixture::Box(r.gameObject(), "Text", {0, 0}, {560, 80}, false);
    auto& text = label.gameObject().AddComponent<Text>();
    auto& hint = UiFixture::Box(r.gameObject(), "Placeholder", {0, 0}, {560, 80});
    auto& field = r.gameObject().AddComponent<InputField>();
    field.textComponent = text.SelfRef<Text>();
    field.placeholder = hint.gameObject().GetComponent<Graphic>()->SelfRef<Graphic>();
    field.characterLimit = 8;
    std::vector<std::string> values, ends;
    std::vector<bool> textInput;
    field.onValueChanged.Add([&](const std::string& v) { values.push_back(v); });
    field.onEndEdit.Add([&](const std::string& v) { ends.push_back(v); });
    // Records each request to turn text input on or off; the rectangle passed with it is ignored.
    f.ui.SetTextInputControl([&](bool on, Rect) { textInput.push_back(on); });
    f.Step();

    f.ui.InjectText("fire");  // not focused: ignored
    f.Step();
    EXPECT_EQ(field.text(), "");
    Tap(f, kCentre);
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(f.ui.currentSelectedGameObject(), &r.gameObject());
    f.ui.InjectText("Fi");
    f.ui.InjectText("re \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!");
    f.Step();
    // The limit of 8 counts user-perceived characters, not bytes: "Fire " is 5, the emoji 1 and
    // "!" 1, so all 7 fit.
    EXPECT_EQ(field.text(), "Fire \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!");
    EXPECT_EQ(text.text(), field.text());
    EXPECT_FALSE(hint.gameObject().GetComponent<Graphic>()->enabled());
    // The first press removes "!" and the second the emoji. Both are handled in the same frame, in
    // order.
    f.ui.InjectKey(KeyCode::Backspace, true);
    f.ui.InjectKey(KeyCode::Backspace, true);  // a held key repeats
    f.Step();
    EXPECT_EQ(field.text(), "Fire ") << "the family emoji goes as one character";
    // Five characters are already there, so three more fit and the rest of the text is cut off
    // rather than the whole insertion refused.
    f.ui.InjectText("and water");
    f.Step();
    EXPECT_EQ(field.text(), "Fire and") << "eight characters at most";
    f.ui.InjectKey(KeyCode::Return, true);
    f.Step();
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Fire and"}));
    EXPECT_EQ(textInput, (std::vector<bool>{true, false}));
    // One notification for each of the two texts, one for each backspace and one for the shortened
    // insertion. The text sent before focus adds none.
    EXPECT_EQ(values.size(), 5u);

    Tap(f, kCentre);
    // The field reaches 50 units above and below the centre, so this tap lands outside it and
    // takes the focus away.
    Tap(f, kCentre + Vector2{0, 500});  // elsewhere
    EXPECT_FALSE(field.isFocused());
    // Losing focus ends the edit just as Return does, and is reported even though the text did not
    // change.
    EXPECT_EQ(ends.size(), 2u);
    // The placeholder follows the text, not the focus: emptying the field from code shows it again
    // at once.
    field.SetText("");
    EXPECT_TRUE(hint.gameObject().GetComponent<Graphic>()->enabled());
}

TEST(InputField, BackspaceTakesAWholeSyllable) {
    // Each case types kept followed by syllable and expects one backspace to remove all of
    // syllable and nothing of kept.
    struct Case {
        const char* script;
        std::string kept;      // what stays after one backspace
        std::string syllable;  // the last user-perceived character
    };
    // Byte strings keep the file ASCII.
    const Case cases[] = {
        {"hangul jamo", "\xED\x95\x9C", "\xE1\x84\x92\xE1\x85\xA1\xE1\x86\xAB"},
        {"tamil", "\xE0\xAE\xA4\xE0\xAE\xAE\xE0\xAE\xBF", "\xE0\xAE\xB4\xE0\xAF\x8D"},
        {"telugu", "\xE0\xB0\xA4\xE0\xB1\x86", "\xE0\xB0\xB2\xE0\xB1\x81"},
        {"thai", "\xE0\xB8\x81", "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3"},
        {"khmer", "\xE1\x9E\x9F\xE1\x9F\x92", "\xE1\x9E\x9A\xE1\x9E\xB8"},
        {"arabic prepend", "\xD9\xA1", "\xD8\x80\xD9\xA2"},
        {"keycap", "#", "1\xEF\xB8\x8F\xE2\x83\xA3"},
        {"flag", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh fixture for each case, so no text, focus or selection carries over from the
        // previous script.
        UiFixture f;
        auto& r = UiFixture::Box(f.root(), "Field", {0, 0}, {600, 100});
        auto& field = r.gameObject().AddComponent<InputField>();
        f.Step();
        Tap(f, kCentre);
        ASSERT_TRUE(field.isFocused());
        f.ui.InjectText(c.kept + c.syllable);
        f.Step();
        // Confirms that the input arrived whole before deletion is tested; otherwise lost bytes
        // could look like a wrong backspace.
        ASSERT_EQ(field.text(), c.kept + c.syllable);
        f.ui.InjectKey(KeyCode::Backspace, true);
        f.Step();
        EXPECT_EQ(field.text(), c.kept);
    }
}

}  // namespace
}  // namespace el::ui::test
