// The library on "Main" as the game composes it: rows of three, the count, sort through the sort
// menu, search, the "new" badge on reused cells, and the recipe path of a tapped tile.
#include <algorithm>
#include <set>

#include "crafting/data/element_key.h"
#include "crafting/data/index_table.h"
#include "home/library_builders.h"
#include "home/sort_menu_builders.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/sdk/localization.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/widgets/localization_text.h"
#include "tests/home/library_fixture.h"

namespace el::test {
namespace {

using Keys = std::vector<std::string>;

// Path of the library's panel, the prefix for the objects the tests look up and tap.
constexpr const char* kLibrary = "Canvas/Library/Canvas/Panel";

// An index of `count` base elements B, C, D... named by `name`.
std::string BaseIndex(int count, const std::function<std::string(int)>& name) {
    // Entry i gets key number i + 1, so the first is "B", and its two empty strings mean it has no
    // ingredients. Names are inserted unescaped, so they must not hold quotes or backslashes. A
    // count of 0 gives "{}".
    std::string json = "{";
    for (int i = 0; i < count; ++i)
        json += std::string(i ? "," : "") + "\"" + KeyFromNumber(static_cast<std::uint32_t>(i + 1)) +
                "\":[\"\xF0\x9F\x92\xA7\",\"" + name(i) + "\",1,\"\",\"\"]";
    return json + "}";
}

// Uses the same numbering as BaseIndex(), so FirstKeys(n) owns the first n elements of such an
// index, in unlock order.
Keys FirstKeys(int count) {
    Keys keys;
    for (int i = 0; i < count; ++i)
        keys.push_back(KeyFromNumber(static_cast<std::uint32_t>(i + 1)));
    return keys;
}

class Library : public HomeTest {};

// Seven elements in rows of three need three rows, the last holding a single tile. The total
// counts owned elements against the 13 of the fixture's index.
TEST_F(Library, SevenOwnedShowThreeRowsAndTheCount) {
    Start({.owned = {"B", "C", "D", "E", "G", "H", "I"}});
    OpenLibrary();
    EXPECT_EQ(library_->listView()->NumberOfCells(), 3);
    EXPECT_EQ(LibraryKeys(), (Keys{"B", "C", "D", "E", "G", "H", "I"}));
    auto* total = Object(std::string(kLibrary) + "/Body/Total").GetComponent<ui::Text>();
    EXPECT_EQ(total->text(), "7/13");
    // Row 2 begins at element 2 * 3 = 6, counted from zero, which is "I". Its two spare tiles stay
    // in the row but are switched off.
    auto* last = dynamic_cast<NewLibraryItem*>(library_->listView()->GetCellViewAtDataIndex(2));
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->libraryItems[0]->gameObject().activeSelf());
    EXPECT_EQ(last->libraryItems[0]->Key, "I");
    EXPECT_FALSE(last->libraryItems[1]->gameObject().activeSelf());
    EXPECT_FALSE(last->libraryItems[2]->gameObject().activeSelf());
    EXPECT_EQ(TileOf("G")->nameText->text(), "Steam");
}

// Names with a tie: equal names keep unlock order; the sort menu's choice holds across a search and a
// second opening.
TEST_F(Library, SortsByNameThroughTheMenuAndSearches) {
    // Keys run B to G in this order, so B and E are both "Mud" and C and G differ only in case.
    const char* names[] = {"Mud", "apple", "Zinc", "Mud", "Bee", "Apple"};
    Start({.archive = {{"data/index.json", BaseIndex(6, [&](int i) { return names[i]; })}},
           .owned = FirstKeys(6)});
    OpenLibrary();
    EXPECT_EQ(LibraryKeys(), FirstKeys(6));
    TapObject(std::string(kLibrary) + "/Body/Sort");
    auto* menu = Object("Canvas/LibrarySort").GetComponent<PopupSort>();
    ASSERT_TRUE(menu->isOpening);
    // The button of the order in force is disabled. The library starts in unlock order, so the
    // time button is the disabled one until a name sort swaps them.
    EXPECT_TRUE(menu->_nameBtn->interactable());
    EXPECT_FALSE(menu->_timeBtn->interactable());
    TapObject("Canvas/LibrarySort/Canvas/Panel/Body/Name");
    EXPECT_FALSE(menu->isOpening);
    EXPECT_TRUE(library_->sortingByName());
    // apple, Apple, Bee, Mud, Mud, Zinc: the culture's order, the tie in unlock order.
    EXPECT_EQ(LibraryKeys(), (Keys{"C", "G", "F", "B", "E", "D"}));
    EXPECT_FALSE(menu->_nameBtn->interactable());
    EXPECT_TRUE(menu->_timeBtn->interactable());

    struct Case {
        const char* keyword;
        Keys shown;
    };
    // Matching ignores case and looks inside the name: "p" finds apple and Apple. "e" shows that a
    // search drops the name order, which would have given C, G, F instead of C, F, G.
    const Case cases[] = {{"MUD", {"B", "E"}}, {"p", {"C", "G"}}, {"e", {"C", "F", "G"}}, {"zzz", {}}};
    auto* notFound = &Object(std::string(kLibrary) + "/Body/NotFound");
    for (const Case& c : cases) {
        library_->Search(c.keyword);
        EXPECT_EQ(LibraryKeys(), c.shown) << c.keyword << ": unlock order while searching";
        EXPECT_EQ(notFound->activeSelf(), c.shown.empty()) << c.keyword;
        library_->SortByTime();  // ignored while searching
        // The name order is still remembered behind the search, which is what lets it return when
        // the search closes.
        EXPECT_TRUE(library_->sortingByName());
    }
    EXPECT_TRUE(Object(std::string(kLibrary) + "/Body/Search/Close").activeSelf());
    TapObject(std::string(kLibrary) + "/Body/Search/Close");
    EXPECT_FALSE(library_->isSearching());
    EXPECT_FALSE(notFound->activeSelf());
    EXPECT_EQ(LibraryKeys(), (Keys{"C", "G", "F", "B", "E", "D"})) << "the chosen order comes back";

    // Typed into the field, left searching: the next opening starts with an empty field.
    auto* field = Object(std::string(kLibrary) + "/Body/Search").GetComponent<ui::InputField>();
    // Goes through the input field instead of Search(), so it also checks that the field's text
    // drives the search.
    field->SetText("mud");
    EXPECT_EQ(LibraryKeys(), (Keys{"B", "E"}));
    TapObject(std::string(kLibrary) + "/Close");
    EXPECT_FALSE(library_->isOpening);
    OpenLibrary();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(library_->isSearching());
    EXPECT_EQ(LibraryKeys(), (Keys{"C", "G", "F", "B", "E", "D"})) << "kept across openings";
}

// 90 owned, 60 of them seen when the library was last closed: the badges belong to elements 60 to
// 89 wherever the list scrolls and whichever cells it reuses; a tapped tile's badge goes, and closing
// marks them all seen.
TEST_F(Library, TheNewBadgeFollowsElementsNotCells) {
    // The index holds 120 elements, so the owned 90 are only part of it. Seen is a count in unlock
    // order: 60 covers indices 0 to 59.
    Start({.archive = {{"data/index.json",
                        BaseIndex(120, [](int i) { return "E" + std::to_string(1000 + i); })}},
           .owned = FirstKeys(90),
           .save = [](SaveStore& store) { store.Save<std::int64_t>(LibraryPopupUpdate::kSeenKey, 60); }});
    OpenLibrary();
    const Keys owned = FirstKeys(90);
    // Position in unlock order, 0 to 89; a key that is not owned would give 90.
    auto unlockIndex = [&](const std::string& key) {
        return static_cast<int>(std::find(owned.begin(), owned.end(), key) - owned.begin());
    };
    RecyclingListView* list = library_->listView();
    std::set<RecyclingCell*> cellsSeen;
    int checked = 0;
    // The list jumps down and then back to the top, so cells that carried a badge are filled again
    // with seen elements and must lose it.
    for (double position : {0.0, 2000.0, 4500.0, 6000.0, 9000.0, 3000.0, 0.0}) {
        list->SetScrollPosition(std::min(position, list->ScrollSize()));
        Step(2);
        for (RecyclingCell* cell : list->ActiveCellViews())
            cellsSeen.insert(cell);
        for (LibraryItem* tile : ShownTiles()) {
            EXPECT_EQ(tile->_iconNew->activeSelf(), unlockIndex(tile->Key) >= 60)
                << tile->Key << " at " << position;
            ++checked;
        }
    }
    // Ninety elements make 30 rows, so a list that never reused a cell would have shown up to 30
    // different ones. The next check guards against the loop having looked at too few tiles.
    EXPECT_LT(cellsSeen.size(), 30u) << "cells were reused";
    EXPECT_GT(checked, 90);

    list->SetScrollPosition(list->ScrollSize());
    Step(2);
    LibraryItem* last = TileOf(owned.back());
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->_iconNew->activeSelf());
    Tap(Centre(last->gameObject()));
    Seconds(0.4);
    EXPECT_TRUE(recipe_->isOpening);
    TapObject("Canvas/RecipePopup/Canvas/Panel/Close");
    // Scrolling to the top and back makes the last row be filled anew, which shows that the badge
    // was cleared for the element and not just on the tile that was tapped.
    list->SetScrollPosition(0);
    Step(2);
    list->SetScrollPosition(list->ScrollSize());
    Step(2);
    ASSERT_NE(TileOf(owned.back()), nullptr);
    EXPECT_FALSE(TileOf(owned.back())->_iconNew->activeSelf()) << "tapped: no longer new";
    // Its neighbour in unlock order is still new, so the tap cleared one badge only.
    EXPECT_TRUE(TileOf(owned[88])->_iconNew->activeSelf());

    TapObject(std::string(kLibrary) + "/Close");
    // Closing stores the owned count. The default of -1 would tell a missing value from a stored
    // one.
    EXPECT_EQ(store_->Load<std::int64_t>(LibraryPopupUpdate::kSeenKey, -1), 90);
    OpenLibrary();
    for (LibraryItem* tile : ShownTiles())
        EXPECT_FALSE(tile->_iconNew->activeSelf()) << tile->Key;
}

// Each case gives the recipe rows as result and two ingredients, ingredients' own recipes first.
// Bk is made of H and E, and H of C and D, so H's row comes before Bk's; base elements get no row
// of their own unless they are the one shown.
TEST_F(Library, ATappedTileShowsItsRecipePath) {
    Start({.owned = {"B", "C", "D", "E", "G", "H", "Bk", "J"}});
    OpenLibrary();
    struct Case {
        const char* key;
        std::vector<CraftingElement> rows;
        std::vector<int> cells;
        const char* name;
    };
    // The cell list opens with the native ad cell, and the numbers after it are indices into the
    // rows.
    const int n0 = kNativeCell;
    const Case cases[] = {
        {"Bk", {{"H", "C", "D"}, {"Bk", "H", "E"}}, {n0, 0, 1}, "Stone"},
        {"J", {{"G", "B", "C"}, {"J", "G", "E"}}, {n0, 0, 1}, "Cloud"},
        {"B", {{"B", "", ""}}, {n0, 0}, "Water"},
    };
    for (const Case& c : cases) {
        // The tile must be on screen to be tapped; eight owned elements fill three rows, which are
        // visible without scrolling.
        LibraryItem* tile = TileOf(c.key);
        ASSERT_NE(tile, nullptr) << c.key;
        Tap(Centre(tile->gameObject()));
        Seconds(0.4);
        ASSERT_TRUE(recipe_->isOpening) << c.key;
        EXPECT_EQ(recipe_->path().rows, c.rows) << c.key;
        EXPECT_EQ(recipe_->cells(), c.cells) << c.key;
        EXPECT_EQ(Object("Canvas/RecipePopup/Canvas/Panel/Body/Name").GetComponent<ui::Text>()->text(),
                  c.name);
        // The rows as drawn: the last one is the element's own recipe.
        RecyclingListView* rows = recipe_->_contentHolder.get();
        // The ad cell shifts the rows by one: Bk has three cells, so its own recipe is at index 2,
        // while B has two and its row is at index 1.
        auto* own =
            dynamic_cast<RecipeItem*>(rows->GetCellViewAtDataIndex(static_cast<int>(c.cells.size()) - 1));
        ASSERT_NE(own, nullptr) << c.key;
        EXPECT_EQ(own->_resultElem->Key, c.key);
        // A base element has no ingredients, so its row shows the element itself in the first
        // slot. For Bk the slot holds H.
        EXPECT_EQ(own->_firstElem->Key, c.rows.back().r1.empty() ? c.key : c.rows.back().r1);
        EXPECT_NE(dynamic_cast<NativeAdCell*>(rows->GetCellViewAtDataIndex(0)), nullptr) << c.key;

        // A tile tapped while the recipe is open does nothing.
        library_->OnClickItem("D");
        EXPECT_EQ(recipe_->shownKey(), c.key);
        // Neither opening the recipe nor the ignored tap has asked for an interstitial, so the
        // request seen after closing comes from the close.
        EXPECT_FALSE(manager_->InterRequestPending());
        // Tapped without the wait of TapObject(), because the request has to be seen right after
        // the tap, before more frames run.
        Tap(Centre(Object("Canvas/RecipePopup/Canvas/Panel/Close")));
        EXPECT_TRUE(manager_->InterRequestPending()) << "closing asks for an interstitial";
        Seconds(0.4);
        EXPECT_FALSE(recipe_->isOpening);
        EXPECT_TRUE(recipe_->cells().empty());
    }
}

// A cyclic fixture: the recipe popup of an element whose ancestors make each other opens and ends.
TEST_F(Library, TheRecipePathOfCyclicDataEnds) {
    // G is made from H and H from G, so following ingredients without remembering the visited
    // elements would never stop.
    const std::string index =
        R"({"B":["💧","Water",1,"",""],"C":["🔥","Fire",1,"",""],"G":["🌀","Loop",5,"H","B"],)"
        R"("H":["🌀","Pool",5,"G","C"],"I":["🌪️","Storm",6,"G","H"]})";
    Start({.archive = {{"data/index.json", index}}, .owned = {"B", "C", "G", "H", "I"}});
    OpenLibrary();
    Tap(Centre(TileOf("I")->gameObject()));
    Seconds(0.4);
    ASSERT_TRUE(recipe_->isOpening);
    EXPECT_EQ(recipe_->path().rows,
              (std::vector<CraftingElement>{{"H", "G", "C"}, {"G", "H", "B"}, {"I", "G", "H"}}));
}

// Past the limit the library does not rank or lower names itself: a name sort or a search waits
// (a few frames) for the owned list's table and is shown once it is there.
TEST_F(Library, ABigListWaitsForTheNameTable) {
    const char* names[] = {"Mud", "apple", "Zinc", "Mud", "Bee", "Apple"};
    Start({.archive = {{"data/index.json", BaseIndex(6, [&](int i) { return names[i]; })}},
           .owned = FirstKeys(6)});
    std::shared_ptr<const NameTable> table;
    // The lambda reads the local variable on each call, so assigning it below is how the table
    // arrives from the library's point of view.
    library_->nameTables = [&table] { return table; };
    // Six elements are owned, one more than this limit, so the library must wait for the table.
    library_->ownRankingLimit = 5;
    OpenLibrary();
    // Built from the whole index, in index order, and with the library's own culture, so that its
    // ranks agree with the order the library would give.
    auto makeTable = [&] {
        std::vector<std::string> all;
        for (ElementView e : loader_->IndexTable())
            all.emplace_back(e.name);
        return NameTable::Build(all, NameCollator(library_->culture));
    };
    // The sort is accepted at once but not applied: three frames later the list still stands in
    // unlock order.
    library_->SortByName();
    Step(3);
    EXPECT_TRUE(library_->waitingForNames());
    EXPECT_EQ(LibraryKeys(), FirstKeys(6)) << "unlock order until the names are ranked";
    table = makeTable();
    Step(2);
    EXPECT_FALSE(library_->waitingForNames());
    EXPECT_EQ(LibraryKeys(), (Keys{"C", "G", "F", "B", "E", "D"}));

    // Taking the table away again shows that a search over the limit waits in the same way as a
    // sort.
    table = nullptr;
    library_->Search("mud");
    Step(3);
    EXPECT_TRUE(library_->waitingForNames());
    table = makeTable();
    Step(2);
    EXPECT_EQ(LibraryKeys(), (Keys{"B", "E"}));
    // The table is there by now, so leaving the search brings the name order back without another
    // frame.
    library_->CloseSearch();
    EXPECT_FALSE(library_->waitingForNames());
    EXPECT_EQ(LibraryKeys(), (Keys{"C", "G", "F", "B", "E", "D"}));
}

TEST_F(Library, ItsTextsAndTheSortMenusFollowTheLanguage) {
    Localization localization(SourceDir() / "assets" / "i18n");
    // Four of the five are marked as seen, which leaves G as the one tile with a badge.
    Start({.owned = {"B", "C", "D", "E", "G"},
           .save = [](SaveStore& store) { store.Save<std::int64_t>(LibraryPopupUpdate::kSeenKey, 4); },
           .localization = &localization});
    std::map<std::string, std::vector<ui::Text*>> texts;
    // The flag takes in inactive objects as well, needed because the popups have not been opened
    // yet. Texts are grouped by key, since one key can serve several places.
    for (LocalizationText* keyed : Object("Canvas").GetComponentsInChildren<LocalizationText>(true))
        texts[keyed->LocalizationKey].push_back(keyed->GetComponent<ui::Text>());
    for (const char* key : {kLibraryTitleKey, kLibrarySearchHintKey, kLibraryNotFoundKey, kRecipeTitleKey,
                            kSortTitleKey, kSortTimeKey, kSortNameKey}) {
        EXPECT_TRUE(localization.HasKey(key)) << key << " is in no sheet";
        ASSERT_FALSE(texts[key].empty()) << key;
    }
    // The badge's key is checked in the sheets alone; its text is read from G's tile further down.
    EXPECT_TRUE(localization.HasKey(kLibraryNewKey));
    EXPECT_EQ(texts[kSortTimeKey].size(), 2u) << "both sort menus";
    // Changed while the popups are closed, so the German texts below show that opening refreshes
    // them.
    localization.SetCurrentLanguage("German");
    // The popups take the language when they show.
    OpenLibrary();
    EXPECT_EQ(texts[kLibraryTitleKey][0]->text(), "Bibliothek");
    EXPECT_EQ(texts[kLibrarySearchHintKey][0]->text(), "In der Bibliothek suchen");
    LibraryItem* fresh = TileOf("G");
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->_iconNew->activeSelf());
    EXPECT_EQ(fresh->_iconNew->Find("Text")->GetComponent<ui::Text>()->text(), "NEU");
    TapObject(std::string(kLibrary) + "/Body/Sort");
    EXPECT_EQ(Object("Canvas/LibrarySort/Canvas/Panel/Body/Time/Label").GetComponent<ui::Text>()->text(),
              "Neueste zuerst");
    // Choosing an order also closes the menu, which leaves the library in front for the recipe to
    // be opened.
    TapObject("Canvas/LibrarySort/Canvas/Panel/Body/Name");
    library_->OnClickItem("G");
    Step(2);
    EXPECT_EQ(texts[kRecipeTitleKey][0]->text(), "Rezept");
    // And follow a change while shown.
    localization.SetCurrentLanguage("Spanish");
    EXPECT_EQ(texts[kRecipeTitleKey][0]->text(), "Receta");
    EXPECT_EQ(texts[kLibraryTitleKey][0]->text(), "Biblioteca");
}

// An owned key that the index lacks is left out; the library still opens.
TEST_F(Library, AnOwnedKeyTheIndexLacksIsLeftOut) {
    // Created before the start so that it is already listening when the library logs its warning.
    // It works although Start() silences the console.
    LogCapture log;
    Start({.owned = {"B", "zz9", "C"}});
    OpenLibrary();
    EXPECT_EQ(LibraryKeys(), (Keys{"B", "C"}));
    EXPECT_TRUE(log.Contains("Library leaves out owned elements the index lacks: 1", LogLevel::Warning));
    // The unknown key is left out of the view only. The save keeps it in its place, so the player
    // does not lose it.
    EXPECT_EQ(Saved().unlockedElements, (Keys{"B", "zz9", "C"}));
}

}  // namespace
}  // namespace el::test
