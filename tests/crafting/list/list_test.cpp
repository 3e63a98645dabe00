// The owned list on the scene "Main" with the small recipe fixture (B Water, C Fire, D Earth, E Air):
// rows, count, search, sort, new elements, language changes.
#include <gtest/gtest.h>

#include <map>

#include "platform/sdk/localization.h"
#include "platform/ui/text.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/localization_text.h"
#include "tests/crafting/board/board_fixture.h"
#include "tests/support/word_translator.h"

namespace el::test {
namespace {

using Keys = std::vector<std::string>;

// Tests the list of recycled rows through the board fixture. New elements arrive through the
// board's OnMergeNewElement and not by a direct call to the list, so the way from the board to the
// list is covered too.
class OwnedList : public BoardTest {
protected:
    std::string CountText() const { return gui_->countText->text(); }
    // The reference is tested before it is followed, so an empty one reads as not shown.
    bool Shown(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
    void NewElement(const std::string& key) {
        auto data = loader_->IndexTable().Get(key);
        // A failed ASSERT leaves only this helper, not the test that called it, so the calling
        // test goes on without the new element.
        ASSERT_TRUE(data.has_value());
        board_->OnMergeNewElement(nullptr, key, data->name, data->emoji, false);
    }
    ElementLanguage& Language() { return ElementLanguage::Of(*engine_); }
};

TEST_F(OwnedList, RowsHoldTwoEntries) {
    // Five elements at two to a row need three rows, and the last row holds G alone. Its second
    // entry still exists but is inactive.
    Start({.owned = {"B", "C", "D", "E", "G"}});
    RecyclingListView* list = gui_->listView();
    ASSERT_EQ(list->NumberOfCells(), 3);
    // The cast gives null both when there is no view for the row and when the view is of another
    // type, so one check covers both.
    auto* last = dynamic_cast<ScrollElement*>(list->GetCellViewAtDataIndex(2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->firstElement->Key, "G");
    EXPECT_FALSE(last->secondElement->gameObject().activeSelf());
    auto* first = dynamic_cast<ScrollElement*>(list->GetCellViewAtDataIndex(0));
    EXPECT_EQ(first->firstElement->Key, "B");
    EXPECT_EQ(first->secondElement->Key, "C");
    EXPECT_EQ(first->firstElement->nameText->text(), "Water");
    // Here only row 0 answers by index: 1 is its second entry, while 2 gives null although a third
    // element is owned and sits in the next row. The list with one live entry per element does
    // answer for later indices.
    EXPECT_EQ(gui_->GetElementGUI(1), first->secondElement.get());
    EXPECT_EQ(gui_->GetElementGUI(2), nullptr);
    gui_->Search("fire");
    auto* only = dynamic_cast<ScrollElement*>(list->GetCellViewAtDataIndex(0));
    ASSERT_NE(only, nullptr);
    // One match makes one row with its second half hidden, the same as the last row of an odd
    // count.
    EXPECT_FALSE(only->secondElement->gameObject().activeSelf());
    EXPECT_EQ(gui_->GetElementGUI(1), only->secondElement.get()) << "row 0's second entry, shown or not";
}

TEST_F(OwnedList, TheCountReadsOwnedOverEveryElement) {
    Start();
    EXPECT_EQ(CountText(), "4/165741");
    // Only the left number moves with a new element; the total on the right stays the same.
    NewElement("G");
    EXPECT_EQ(CountText(), "5/165741");
}

TEST_F(OwnedList, SearchFiltersByTheLowerCaseName) {
    Start();
    struct Case {
        std::string keyword;
        Keys shown;
        bool searching, notFound;
    };
    // The list is started once, so each case begins where the last one ended. "a" finds three
    // elements right after "FIRE" had left one, which shows that every search goes through the
    // whole list and does not narrow the previous result.
    const Case cases[] = {
        {"FIRE", {"C"}, true, false},
        {"a", {"B", "D", "E"}, true, false},  // Water, Earth, Air in unlock order
        {"zzz", {}, true, true},
        {"", {"B", "C", "D", "E"}, false, false},  // an empty text closes the search
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        gui_->Search(c.keyword);
        EXPECT_EQ(ShownKeys(), c.shown);
        EXPECT_EQ(gui_->isSearching(), c.searching);
        EXPECT_EQ(Shown(gui_->_closeSearchBtn), c.searching);
        EXPECT_EQ(Shown(gui_->_notFoundText), c.notFound);
        // In each case activeNewElement is the opposite of isSearching, also when the search finds
        // nothing.
        EXPECT_EQ(gui_->activeNewElement, !c.searching);
    }
}

TEST_F(OwnedList, SortByNameAndBack) {
    Start();
    gui_->SortByName();
    EXPECT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"}));  // Air, Earth, Fire, Water
    gui_->SortByTime();
    EXPECT_EQ(ShownKeys(), (Keys{"B", "C", "D", "E"}));
    // The same order once the whole index is ranked.
    gui_->BuildNameTableNow();
    ASSERT_TRUE(gui_->nameTableReady());
    gui_->SortByName();
    EXPECT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"}));
}

TEST_F(OwnedList, SortingWaitsWhileASearchIsShown) {
    Start();
    // All four names contain an "r", so the search hides nothing and a change of order would be
    // visible in the shown keys.
    gui_->Search("r");  // Water, Fire, Earth, Air
    gui_->SortByName();
    EXPECT_FALSE(gui_->sortingByName);
    EXPECT_EQ(ShownKeys(), (Keys{"B", "C", "D", "E"}));
    gui_->CloseSearch();
    // The flag is set directly, without SortByName, so the entries are still in unlock order. Only
    // the closing of the next search can bring them into name order.
    gui_->sortingByName = true;
    gui_->Search("r");
    gui_->CloseSearch();
    EXPECT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"})) << "closing re-applies the order in force";
}

TEST_F(OwnedList, ANewElementLandsInNameOrderWithoutMovingTheList) {
    Start({.owned = {"B", "C", "D", "E", "I", "J", "K", "Bk", "Bl"}});
    // Nine elements make five rows, and at this height they give the list enough length to be
    // scrolled to 150.
    gui_->_rowHeight = 200;
    gui_->SortByName();
    RecyclingListView* list = gui_->listView();
    list->SetScrollPosition(150);
    Step();
    // The position is read back after a frame and not taken to be 150, since the list may correct
    // it. The check that follows makes sure that it is still well away from the top, where an
    // unchanged position would prove little.
    const double before = list->ScrollPosition();
    ASSERT_GT(before, 100);
    NewElement("G");  // Steam
    // G becomes the eighth of ten, the second entry of the fourth row, and pushes Bk into the last
    // row beside B. Nine and ten elements both fill five rows, so the length of the list does not
    // change either.
    EXPECT_EQ(ShownKeys(), (Keys{"E", "Bl", "J", "K", "D", "C", "I", "G", "Bk", "B"}));
    EXPECT_DOUBLE_EQ(list->ScrollPosition(), before);
}

TEST_F(OwnedList, ANewElementWaitsOutASearch) {
    Start();
    gui_->Search("fire");
    NewElement("G");
    EXPECT_EQ(ShownKeys(), (Keys{"C"}));
    // The new element is already in the data while the rows still show only the match for "fire".
    // That is why the next search can find it.
    EXPECT_EQ(gui_->dataList().size(), 5u);
    gui_->Search("stea");
    EXPECT_EQ(ShownKeys(), (Keys{"G"}));
    gui_->CloseSearch();
    EXPECT_EQ(ShownKeys(), (Keys{"B", "C", "D", "E", "G"}));
}

TEST_F(OwnedList, ALanguageChangeRelabelsAndResortsByTheTranslatedName) {
    Localization localization(SourceDir() / "assets" / "i18n");
    Start();
    // Start was given no localization here, so the element language is connected by hand. Without
    // this the language change below would not reach the list.
    Language().ConnectLibrary(localization);
    WordTranslator& translator = Keep<WordTranslator>("Translator");
    gui_->SortByName();
    ASSERT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"}));

    // The new names swap the two ends: Air goes from first to last and Water from last to first,
    // while Earth and Fire keep their names and stay in the middle.
    translator.words = {{"Air", "Zephyr"}, {"Water", "Aqua"}};
    Language().SetTranslator(translator.SelfRef<WordTranslator>());
    localization.SetCurrentLanguage("French");
    EXPECT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"})) << "the re-sort waits for the end of the frame";
    Step();
    EXPECT_EQ(ShownKeys(), (Keys{"B", "D", "C", "E"}));  // Aqua, Earth, Fire, Zephyr
    ElementGUI* air = Entry("E");
    ASSERT_NE(air, nullptr);
    EXPECT_EQ(air->nameText->text(), "Zephyr");
    // The search, too, goes by the translated name, and it still ignores case.
    gui_->Search("ZEPH");
    EXPECT_EQ(ShownKeys(), (Keys{"E"}));
}

// The names kept for sorting and searching were made before the translator came (or while it was
// there); the next sort or search must not use them.
TEST_F(OwnedList, SortsAndSearchesFollowATranslatorThatComesOrGoesWithoutALanguageChange) {
    Start();
    gui_->SortByName();
    // This search makes the list prepare its English names, so there is something outdated to be
    // caught when the translator arrives.
    gui_->Search("a");  // ranks and lowers every name in English
    gui_->CloseSearch();
    ASSERT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"}));

    WordTranslator& translator = Keep<WordTranslator>("Translator");
    translator.words = {{"Air", "Zephyr"}, {"Water", "Aqua"}};
    // No language change follows and no frame passes, so the sort itself has to notice that its
    // names are out of date.
    Language().SetTranslator(translator.SelfRef<WordTranslator>());
    gui_->SortByName();
    EXPECT_EQ(ShownKeys(), (Keys{"B", "D", "C", "E"}));
    gui_->Search("zeph");
    EXPECT_EQ(ShownKeys(), (Keys{"E"}));
    gui_->CloseSearch();

    engine_->Destroy(translator.gameObject());
    // The frame lets the destruction take effect. From then on the translator is gone and the
    // names are English again, so "zeph" must find nothing.
    Step();
    gui_->SortByName();
    EXPECT_EQ(ShownKeys(), (Keys{"E", "D", "C", "B"}));
    gui_->Search("zeph");
    EXPECT_TRUE(ShownKeys().empty());
}

TEST_F(OwnedList, TheListsOwnTextsFollowTheLanguage) {
    Localization localization(SourceDir() / "assets" / "i18n");
    Start({.localization = &localization});
    gui_->Search("zzz");  // shows the not-found line
    Step();
    // The map keeps the key that each text had when it was collected. An entry goes on pointing to
    // the same text after that text's key has changed, which the sort label below relies on.
    std::map<std::string, ui::Text*> texts;
    for (LocalizationText* keyed : engine_->FindObjectsOfType<LocalizationText>())
        texts[keyed->LocalizationKey] = keyed->GetComponent<ui::Text>();
    for (const char* key : {kListTitleKey, kListSearchHintKey, kListNotFoundKey, kListSortTimeKey}) {
        // The key is looked up with contains first, because texts[key] would insert a null entry
        // for a missing one.
        ASSERT_TRUE(texts.contains(key)) << key;
        ASSERT_NE(texts[key], nullptr) << key;
        EXPECT_TRUE(localization.HasKey(key)) << key << " is in no sheet";
    }
    EXPECT_EQ(texts[kListTitleKey]->text(), "My elements");
    localization.SetCurrentLanguage("German");
    // The fixed texts change at once with the language, without a step, whereas the order of the
    // entries waits for the end of the frame.
    EXPECT_EQ(texts[kListTitleKey]->text(), "Meine Elemente");
    EXPECT_EQ(texts[kListSearchHintKey]->text(), "Elemente suchen");
    EXPECT_EQ(texts[kListNotFoundKey]->text(), "Kein Element gefunden");
    // The search has to be closed before the sort button is used, because sorting is refused while
    // a search is shown.
    gui_->CloseSearch();
    ui::Text* sort = texts[kListSortTimeKey];
    EXPECT_EQ(sort->text(), "Neu");
    // The sort button switches its label's key; the next language change follows the new key.
    GameObject* sortButton = engine_->Find("Canvas/List/Sort");
    ASSERT_NE(sortButton, nullptr);
    ui::Vector2 button = ui::RectOf(*sortButton).ScreenBounds().center();
    Down(button);
    Up(button);
    EXPECT_TRUE(gui_->sortingByName);
    EXPECT_EQ(sort->text(), "A-Z");
    localization.SetCurrentLanguage("Spanish");
    // The label now follows the key for name order, which reads the same in Spanish. Had it kept
    // the old key it would read "Nuevos", the text that comes back once the button is pressed
    // again.
    EXPECT_EQ(sort->text(), "A-Z");
    EXPECT_EQ(texts[kListTitleKey]->text(), "Mis elementos");
    Down(button);
    Up(button);
    EXPECT_EQ(sort->text(), "Nuevos");
}

}  // namespace
}  // namespace el::test
