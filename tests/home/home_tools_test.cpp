// Dark mode over every view of "Main", the sort menus of the owned list and the library, and the
// board wipe, on "Main" as the game composes it.
#include "home/dark_mode_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_build.h"
#include "tests/home/library_fixture.h"

namespace el::test {
namespace {

using ui::Color;

// Allows a difference below 0.01 in each channel for rounding. Alpha has to be compared as well:
// the light and dark colours of Canvas/DarkBackground differ in nothing else.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f &&
           std::abs(a.a - b.a) < 0.01f;
}

class HomeTools : public HomeTest {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. An object
    // without a graphic records a failure and gives a default colour, and the test goes on.
    Color ColourOf(const std::string& path) {
        auto* graphic = Object(path).GetComponent<ui::Graphic>();
        EXPECT_NE(graphic, nullptr) << path;
        return graphic ? graphic->color() : Color{};
    }
};

// What the dark mode paints, view by view.
struct Painted {
    const char* path;
    Color light;
    Color dark;
};
// Holds views that are on screen from the start as well as panels of closed popups, since the two
// take a new mode differently. A view added here is checked after a switch in both directions and
// after a start in dark mode.
const Painted kViews[] = {
    {"Canvas/List", Color::White(), dark_palette::kPanel},
    {"Canvas/List/Scroll", palette::kListWell, dark_palette::kWell},
    {"Canvas/List/Title", palette::kBoardInk, dark_palette::kInk},
    {"Canvas/Board", palette::kBoardTint, dark_palette::kBoardTint},
    {"Canvas/CoinPill", Color::White(), dark_palette::kPanel},
    {"Canvas/CoinPill/Amount", palette::kBoardInk, dark_palette::kInk},
    {"Canvas/Tabs/Settings", Color::White(), dark_palette::kPanel},
    {"Canvas/Settings/Canvas/Panel", Color::White(), dark_palette::kPanel},
    {"Canvas/Shop/Canvas/Panel", Color::White(), dark_palette::kPanel},
    {"Canvas/DarkBackground", dark_palette::kBackground.WithAlpha(0), dark_palette::kBackground},
    {"Canvas/Library/Canvas/Panel", Color::White(), dark_palette::kPanel},
    {"Canvas/Library/Canvas/Panel/Body/Rows", palette::kListWell, dark_palette::kWell},
    {"Canvas/RecipePopup/Canvas/Panel", Color::White(), dark_palette::kPanel},
    {"Canvas/ListSort/Canvas/Panel", Color::White(), dark_palette::kPanel},
    {"Canvas/LibrarySort/Canvas/Panel", Color::White(), dark_palette::kPanel},
};

TEST_F(HomeTools, TheDarkModeSwitchFadesWhatIsShownAndSetsTheRestAtOnce) {
    Start({.owned = {"B", "C", "D", "E", "G"}});
    for (const Painted& view : kViews)
        EXPECT_TRUE(Near(ColourOf(view.path), view.light)) << view.path;
    // Spawned before the switch, so it tests that tiles already on the board are repainted.
    DragElement* tile = board_->SpawnNewDragElement("G", "Steam", "", false);
    ASSERT_NE(tile, nullptr);
    std::vector<bool> raised;
    // The lambda writes into raised, which is declared first and so outlives the subscription.
    Subscription seen =
        DarkModeController::OnEnableDarkMode().Subscribe([&](bool dark) { raised.push_back(dark); });

    // The Settings page's switch.
    TapObject("Canvas/Tabs/Settings");
    Tap(Centre(Object("Canvas/Settings/Canvas/Panel/Body/DarkMode/Switch")));
    // Comparing the whole list shows that the event was raised once, with true.
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_TRUE(manager_->userData.isDarkMode);
    EXPECT_TRUE(Saved().isDarkMode) << "saved by the end of the frame";
    // Hidden popups take the colour at once; shown views are on their way.
    EXPECT_TRUE(Near(ColourOf("Canvas/Library/Canvas/Panel"), dark_palette::kPanel));
    // Partway through the fade the list panel must have left white without having reached the dark
    // colour. A jump would fail one of these two checks.
    Seconds(0.3);
    EXPECT_FALSE(Near(ColourOf("Canvas/List"), dark_palette::kPanel));
    EXPECT_FALSE(Near(ColourOf("Canvas/List"), Color::White()));
    // Brings the wait to 1.1 s since the switch, by which time every view has to have arrived.
    Seconds(0.8);
    for (const Painted& view : kViews)
        EXPECT_TRUE(Near(ColourOf(view.path), view.dark)) << view.path;
    // Tiles and rows carry their own light and dark colours, so they are compared with those and
    // not with the shared palette.
    EXPECT_TRUE(Near(tile->frame->color(), tile->darkColor)) << "board tiles";
    ElementGUI* entry = engine_->FindObjectOfType<ScrollElement>()->firstElement.get();
    EXPECT_TRUE(Near(entry->frame->color(), entry->darkColor)) << "list rows";

    // Rows made later take the mode: the library's tiles and the recipe's rows.
    OpenLibrary();
    LibraryItem* libraryTile = TileOf("G");
    ASSERT_NE(libraryTile, nullptr);
    EXPECT_TRUE(Near(libraryTile->frame->color(), libraryTile->darkColor));
    Tap(Centre(libraryTile->gameObject()));
    Seconds(0.4);
    // The cell comes back as a general cell view, so the cast also checks that this row is a
    // recipe row. A null result ends the test before it is used.
    auto* row = dynamic_cast<RecipeItem*>(recipe_->_contentHolder->GetCellViewAtDataIndex(1));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(Near(row->_resultElem->frame->color(), row->_resultElem->darkColor));

    // And back, with the library's tiles following while it is open.
    dark_->SwapMode();
    Seconds(1.1);
    EXPECT_FALSE(Saved().isDarkMode);
    for (const Painted& view : kViews)
        EXPECT_TRUE(Near(ColourOf(view.path), view.light)) << view.path;
    EXPECT_TRUE(Near(TileOf("G")->frame->color(), TileOf("G")->lightColor));
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(HomeTools, ASavedDarkModeIsThereFromTheFirstFrame) {
    Start({.owned = {"B", "C", "D", "E"}, .dark = true});
    // No time passes after the start, so a fade from the light colours would be caught here.
    EXPECT_TRUE(dark_->IsDark());
    for (const Painted& view : kViews)
        EXPECT_TRUE(Near(ColourOf(view.path), view.dark)) << view.path;
    ElementGUI* entry = engine_->FindObjectOfType<ScrollElement>()->firstElement.get();
    EXPECT_TRUE(Near(entry->frame->color(), entry->darkColor));
}

// The sort menu over the library: the library stays the open popup and the game stays paused.
TEST_F(HomeTools, TheSortMenuLeavesThePauseFlagAndTheRegistryAlone) {
    Start({.owned = {"B", "C", "D", "E"}});
    OpenLibrary();
    ASSERT_TRUE(manager_->isPaused);
    ASSERT_EQ(popups_->TopPopup(), library_);
    // Remembered while the library is on top, to show that neither opening nor closing the menu
    // changes it.
    const auto location = popups_->CurrentPopup();
    // Drops what was played when the library opened, so the search below sees just the menu's
    // sounds.
    haptics_.ClearCalls();
    TapObject("Canvas/Library/Canvas/Panel/Body/Sort");
    auto* menu = Object("Canvas/LibrarySort").GetComponent<PopupSort>();
    ASSERT_TRUE(menu->isOpening);
    EXPECT_TRUE(manager_->isPaused);
    EXPECT_EQ(popups_->TopPopup(), library_);
    EXPECT_EQ(popups_->CurrentPopup(), location);
    EXPECT_EQ(popups_->allOpenPopup().size(), 1u);
    for (const auto& call : haptics_.calls())
        EXPECT_NE(call.player, "sfx_popup_open") << "the menu plays no opening sound";
    // The order in force cannot be chosen again.
    TapObject("Canvas/LibrarySort/Canvas/Panel/Body/Time");
    // The library starts sorted by time, so this choice changes nothing and the menu waits for
    // another.
    EXPECT_TRUE(menu->isOpening);
    TapObject("Canvas/LibrarySort/Canvas/Panel/Body/Name");
    EXPECT_FALSE(menu->isOpening);
    EXPECT_TRUE(library_->sortingByName());
    EXPECT_TRUE(manager_->isPaused) << "the library is still open";
    EXPECT_EQ(popups_->TopPopup(), library_);
    EXPECT_EQ(popups_->CurrentPopup(), location);
}

TEST_F(HomeTools, TheOwnedListsSortButtonOpensItsMenu) {
    Start({.owned = {"B", "C", "D", "E"}});
    auto* menu = Object("Canvas/ListSort").GetComponent<PopupSort>();
    auto* label = Object("Canvas/List/Sort/Mode").GetComponent<ui::Text>();
    struct Case {
        const char* choice;
        bool byName;
        const char* label;
        std::vector<std::string> shown;
    };
    // Name comes first because the list starts in time order, and the second row brings that order
    // back. The lists hold keys while the sorting goes by the shown names: "C" is Fire and "B" is
    // Water, so "C" stands before "B" under A-Z.
    const Case cases[] = {{"Name", true, "A-Z", {"E", "D", "C", "B"}},
                          {"Time", false, "New", {"B", "C", "D", "E"}}};
    for (const Case& c : cases) {
        TapObject("Canvas/List/Sort");
        ASSERT_TRUE(menu->isOpening) << c.choice;
        // Unlike the library's menu, this one opens over a running game, so the pause flag has to
        // stay off.
        EXPECT_FALSE(manager_->isPaused);
        EXPECT_FALSE(popups_->HasPopupOpening()) << "the menu is no registered popup";
        TapObject(std::string("Canvas/ListSort/Canvas/Panel/Body/") + c.choice);
        EXPECT_FALSE(menu->isOpening) << c.choice;
        EXPECT_EQ(gui_->sortingByName, c.byName) << c.choice;
        EXPECT_EQ(label->text(), c.label) << c.choice;
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < gui_->ShownCount(); ++i)
            shown.push_back(gui_->ShownItem(i).key);
        EXPECT_EQ(shown, c.shown) << c.choice;
    }
}

// Fill over 0.5 s, the tiles go under the full fill, 0.25 s later the fill leaves over 0.5 s. A
// second press meanwhile only clicks.
TEST_F(HomeTools, TheWipeClearsTheBoardOnceUnderTheFullFill) {
    Start({.owned = {"B", "C", "D", "E"}, .analytics = true});
    // Events sent while the game started are already in the list, so the wipe's event is counted
    // from here.
    const std::size_t eventsBefore = analytics_->Events().size();
    for (const char* key : {"B", "C", "D"})
        ASSERT_NE(board_->SpawnNewDragElement(key, key, "", false), nullptr);
    auto* fill = Object("Canvas/BoardWipe/Wipe").GetComponent<ui::Image>();
    Tap(Centre(Object("Canvas/BoardWipe/Clean")));
    EXPECT_TRUE(wipe_->isClearing());
    EXPECT_TRUE(fill->gameObject().activeSelf());
    // The fill comes in from origin 0 and, as checked further down, leaves with origin 1.
    EXPECT_EQ(fill->fillOrigin, 0);
    // 0.2 s into the 0.5 s fill the image is partly filled and the three tiles must still be
    // there. The wide bounds below leave room for easing.
    Seconds(0.2);
    EXPECT_EQ(board_->GetAllDragElement().size(), 3u);
    EXPECT_GT(fill->fillAmount, 0.2f);
    EXPECT_LT(fill->fillAmount, 0.9f);
    // 0.55 s after the press: the fill is complete and the tiles are gone, but the 0.25 s pause is
    // still running.
    Seconds(0.35);
    EXPECT_TRUE(board_->GetAllDragElement().empty());
    EXPECT_EQ(fill->fillOrigin, 1) << "leaves towards the far edge";
    EXPECT_FALSE(manager_->InterRequestPending()) << "ads_break_on is on: no interstitial";
    // A new tile, placed while the wipe is still running, shows whether the second press clears
    // the board again.
    ASSERT_NE(board_->SpawnNewDragElement("E", "E", "", false), nullptr);
    Tap(Centre(Object("Canvas/BoardWipe/Clean")));
    // The whole wipe takes 0.5 + 0.25 + 0.5 = 1.25 s, and by now more than 1.4 s have passed since
    // the first press.
    Seconds(0.9);
    EXPECT_FALSE(wipe_->isClearing());
    EXPECT_FALSE(fill->gameObject().activeSelf());
    EXPECT_EQ(board_->GetAllDragElement().size(), 1u) << "the second press cleared nothing";
    EXPECT_EQ(Clicks(), 2);
    ASSERT_EQ(analytics_->Events().size(), eventsBefore + 1) << "one event for one wipe";
    EXPECT_EQ(analytics_->Events().back().name, "btn_home_clean");
    // The wipe takes tiles off the board, and the elements the player owns stay in the save.
    EXPECT_EQ(Saved().unlockedElements, (std::vector<std::string>{"B", "C", "D", "E"}));
    // Ready again.
    Tap(Centre(Object("Canvas/BoardWipe/Clean")));
    // Just past the 0.5 s at which the tiles go, which is enough to see that a new wipe works.
    Seconds(0.6);
    EXPECT_TRUE(board_->GetAllDragElement().empty());
}

TEST_F(HomeTools, WithTheAdsBreakOffAWipeAsksForAnInterstitial) {
    Start({.owned = {"B", "C", "D", "E"},
           .save = [](SaveStore& store) { store.Save("RemoteVariable_ads_break_on", false); }});
    wipe_->Clear();
    // Just past the full fill, so the request has to be made by then and not at the end of the
    // wipe.
    Seconds(0.52);
    EXPECT_TRUE(manager_->InterRequestPending());
}

// A drop still waiting for its chunk when the board is wiped keeps its result.
TEST_F(HomeTools, AWipeDuringADropLosesNoElement) {
    Start({.owned = {"B", "C", "D", "E"}, .holdChunks = true});
    const ui::Vector2 centre{540, 1302};
    DragElement* fire = board_->SpawnNewDragElement("C", "Fire", "", false);
    ASSERT_NE(fire, nullptr);
    // Positions on the board are not screen positions, so the point is converted. The pointer
    // calls below take the screen point itself.
    ui::RectOf(fire->gameObject()).SetPosition(gui_->ScreenToBoard(centre));
    DragElement* water = board_->SpawnNewDragElement("B", "Water", "", false);
    ASSERT_NE(water, nullptr);
    ui::RectOf(water->gameObject()).SetPosition(gui_->ScreenToBoard(centre + ui::Vector2{0, 300}));
    ui_->InjectPointerDown(centre + ui::Vector2{0, 300}, 0);
    Step();
    // 40 moves of 7.5 each cover the 300 between the two tiles, so the last move ends exactly on
    // the Fire tile.
    for (int i = 1; i <= 40; ++i) {
        ui_->InjectPointerMove(centre + ui::Vector2{0, 300.0f - 7.5f * static_cast<float>(i)}, 0);
        Step();
    }
    ui_->InjectPointerUp(centre, 0);
    Step();
    // Without a drop still pending, the wipe below would not meet the case under test.
    ASSERT_TRUE(board_->isBusy()) << "the drop waits for its chunk";
    wipe_->Clear();
    // The tiles go at 0.5 s, so both are off the board before the chunk is released and the merge
    // can finish.
    Seconds(0.6);
    ReleaseChunks();
    ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); }));
    // Gives the save the end of a frame to be written before it is read back.
    Step(2);
    const std::vector<std::string> owned = Saved().unlockedElements;
    EXPECT_NE(std::find(owned.begin(), owned.end(), "G"), owned.end()) << "Water and Fire made Steam";
    // Four elements at the start and one new one, so the result was added once and nothing was
    // lost.
    EXPECT_EQ(owned.size(), 5u);
}

}  // namespace
}  // namespace el::test
