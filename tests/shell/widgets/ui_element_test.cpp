/*
 * Tests a tile that shows a name, an emoji, a frame and a border, covering its translated label
 * and its dark and light colours. The label comes from a translator registered with the engine's
 * ElementLanguage, and is refreshed when the tile is created, shown again or told of a language
 * change. Whether the tile is active matters throughout: a hidden tile takes new colours at once
 * and misses language changes, while a shown one fades over several frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/kit/tween_system.h"
#include "platform/sdk/localization.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/ui_element.h"
#include "tests/support/files.h"
#include "tests/support/word_translator.h"
#include "widget_fixture.h"

namespace el {
namespace {

class UIElementTest : public test::WidgetTest {
protected:
    // The tile is assembled while inactive so that its text and image references are set before it
    // wakes. Passing false leaves it that way, as a tile that has never been shown.
    UIElement& MakeTile(bool active = true) {
        ui::RectTransform& rect = ui::CreateUiObject(root(), "Tile");
        rect.gameObject().SetActive(false);
        auto& tile = rect.gameObject().AddComponent<UIElement>();
        auto& frame = rect.gameObject().AddComponent<ui::Image>();
        ui::RectTransform& borderRect = ui::CreateUiObject(rect.gameObject(), "Border");
        auto& border = borderRect.gameObject().AddComponent<ui::Image>();
        auto& name = ui::CreateUiObject(rect.gameObject(), "Name").gameObject().AddComponent<ui::Text>();
        auto& emoji = ui::CreateUiObject(rect.gameObject(), "Emoji").gameObject().AddComponent<ui::Text>();
        tile._nameText = name.SelfRef<ui::Text>();
        tile._emojiField = emoji.SelfRef<ui::Text>();
        tile.frame = frame.SelfRef<ui::Image>();
        tile.border = border.SelfRef<ui::Image>();
        rect.gameObject().SetActive(active);
        return tile;
    }
    // Registers the translator for the whole engine but does not notify tiles that already exist.
    // Tests use the returned reference to change words or to read the number of calls.
    test::WordTranslator& AddTranslator() {
        auto& t = engine().persistentScene().CreateObject("Translator").AddComponent<test::WordTranslator>();
        t.words = {{"Fire", "Feu"}, {"Water", "Eau"}};
        ElementLanguage::Of(engine()).SetTranslator(t.SelfRef<test::WordTranslator>());
        return t;
    }
    static std::string NameOf(UIElement& tile) { return tile._nameText->text(); }
};

// Name() keeps the English word, since it is what later translations start from; only the text on
// the tile becomes "Feu". No step is taken, so the label cannot depend on a frame passing.
TEST_F(UIElementTest, CreateShowsTheTranslatedNameAtOnceActiveOrNot) {
    AddTranslator();
    for (bool active : {true, false}) {
        UIElement& tile = MakeTile(active);
        tile.Create("B", "Fire", "\xF0\x9F\x94\xA5");
        EXPECT_EQ(tile.Key(), "B");
        EXPECT_EQ(tile.Name(), "Fire");
        EXPECT_EQ(NameOf(tile), "Feu") << active;
        EXPECT_EQ(tile._emojiField->text(), "\xF0\x9F\x94\xA5");
    }
}

TEST_F(UIElementTest, WithoutATranslatorTheEnglishNameStaysUntilShownAgain) {
    UIElement& tile = MakeTile();
    Step();
    tile.Create("C", "Water", "\xF0\x9F\x92\xA7");
    EXPECT_EQ(NameOf(tile), "Water");

    AddTranslator();
    Step();
    EXPECT_EQ(NameOf(tile), "Water");  // nothing told the tile yet

    tile.gameObject().SetActive(false);
    tile.gameObject().SetActive(true);
    EXPECT_EQ(NameOf(tile), "Eau");
}

// A tile subscribes to language changes when it starts, which is why a step comes between creating
// the tiles and switching the language.
TEST_F(UIElementTest, ALanguageChangeRelabelsStartedTilesOnly) {
    std::filesystem::path sheets = test::SourceDir() / "assets" / "i18n";
    Localization library(sheets);
    ElementLanguage::Of(engine()).ConnectLibrary(library);
    test::WordTranslator& translator = AddTranslator();

    UIElement& started = MakeTile();
    UIElement& hidden = MakeTile(false);  // never shown, so never subscribed
    started.Create("B", "Fire", "x");
    hidden.Create("B", "Fire", "x");
    Step();

    // The word is changed before the switch, so a tile that asks again can be told from one that
    // kept its old label.
    translator.words["Fire"] = "Fuego";
    library.SetCurrentLanguage("Spanish");
    EXPECT_EQ(NameOf(started), "Fuego");
    EXPECT_EQ(NameOf(hidden), "Feu");
    hidden.gameObject().SetActive(true);  // shown: labelled in the current language at once
    EXPECT_EQ(NameOf(hidden), "Fuego");

    engine().Destroy(started.gameObject());
    Step();
    // By now the second tile has been shown and has started, so it is subscribed. One extra call
    // proves both that it asks and that the destroyed tile no longer does.
    int before = translator.calls;
    library.SetCurrentLanguage("English");
    EXPECT_EQ(translator.calls, before + 1);  // only the tile still alive asked
}

// The reference to the translator outlives its object, so Create has to notice that the object is
// gone and fall back to the English name.
TEST_F(UIElementTest, ADestroyedTranslatorCountsAsAbsent) {
    test::WordTranslator& translator = AddTranslator();
    UIElement& tile = MakeTile();
    engine().Destroy(translator.gameObject());
    Step();
    tile.Create("B", "Fire", "x");
    EXPECT_EQ(NameOf(tile), "Fire");
}

// Name and border take the colour opposite to the frame, which keeps them readable against it. The
// emoji keeps the colour it had before the first switch.
TEST_F(UIElementTest, DarkModeColoursEachPart) {
    UIElement& tile = MakeTile(false);
    tile.darkColor = {0.1f, 0.1f, 0.1f, 1};
    tile.lightColor = {0.9f, 0.9f, 0.9f, 1};
    ui::Color emoji = tile._emojiField->color();
    struct Case {
        bool enable;
        ui::Color name, frame, border;
    };
    for (auto c : {Case{true, tile.lightColor, tile.darkColor, tile.lightColor},
                   Case{false, tile.darkColor, tile.lightColor, tile.darkColor}}) {
        tile.DarkMode(c.enable);  // inactive: at once
        EXPECT_EQ(tile._nameText->color(), c.name) << c.enable;
        EXPECT_EQ(tile.frame->color(), c.frame) << c.enable;
        EXPECT_EQ(tile.border->color(), c.border) << c.enable;
        EXPECT_EQ(tile._emojiField->color(), emoji);
    }
}

TEST_F(UIElementTest, DarkModeFadesOverHalfASecondWhileShown) {
    UIElement& tile = MakeTile();
    tile.DarkMode(false);
    Step();
    tile.DarkMode(true);
    EXPECT_EQ(tile.frame->color(), tile.lightColor);  // not yet
    Step(15);                                         // a quarter second
    ui::Color mid = tile.frame->color();
    EXPECT_GT(mid.r, 0.0f);
    EXPECT_LT(mid.r, 1.0f);
    // Together with the 15 steps before, this makes 31, one more than the 30 frames of a
    // half-second fade, so the final colours must match exactly.
    Step(16);
    EXPECT_EQ(tile.frame->color(), tile.darkColor);
    EXPECT_EQ(tile._nameText->color(), tile.lightColor);
}

TEST_F(UIElementTest, ALookSetWhileHiddenIsNotUndoneByAnOlderFade) {
    UIElement& tile = MakeTile();
    tile.DarkMode(false);
    Step();
    tile.DarkMode(true);  // fades towards dark
    Step(3);
    tile.gameObject().SetActive(false);
    tile.DarkMode(false);  // hidden: light at once
    tile.gameObject().SetActive(true);
    // Sixty steps are twice the length of a fade. If the dark fade begun earlier were still
    // running, it would finish in this time and overwrite the light colours.
    Step(60);
    EXPECT_EQ(tile.frame->color(), tile.lightColor);
    EXPECT_EQ(tile.border->color(), tile.darkColor);
}

}  // namespace
}  // namespace el
