// The list with one live entry per element, as the explore board uses it.
#include <gtest/gtest.h>

#include "crafting/list/game_gui.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace el {
namespace {

using Names = std::vector<std::string>;

// Wires up by hand a list whose entries are separate objects: one holder for the entries, a count
// text, and two objects that the search shows and hides. The list itself makes no entries from a
// prefab. It calls the makeElementGUI function given here, which hands back an ElementGUI with its
// nameText already set.
struct InstantiatedList : ::testing::Test {
    Engine engine{EngineOptions{1, 60}};
    GameGUI* gui = nullptr;
    ui::RectTransform* holder = nullptr;

    InstantiatedList() {
        ui::UiSystem::Install(engine).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        GameObject& canvas = engine.activeScene().CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        holder = &ui::CreateUiObject(canvas, "Entries");
        ui::Text& count = ui::CreateUiObject(canvas, "Count").gameObject().AddComponent<ui::Text>();
        GameObject& notFound = ui::CreateUiObject(canvas, "NotFound").gameObject();
        GameObject& close = ui::CreateUiObject(canvas, "Close").gameObject();
        GameObject& object = engine.activeScene().CreateObject("GameGUI");
        // The object stays inactive until the holder, the texts, the culture and the entry factory
        // are all set, so the component is not active with half of its references empty.
        object.SetActive(false);
        gui = &object.AddComponent<GameGUI>();
        gui->_elementGUIHolder = holder->SelfRef<ui::RectTransform>();
        gui->countText = count.SelfRef<ui::Text>();
        gui->_notFoundText = notFound.ref();
        gui->_closeSearchBtn = close.ref();
        gui->culture = "";
        gui->makeElementGUI = [](GameObject& parent) -> ElementGUI& {
            ui::RectTransform& rect = ui::CreateUiObject(parent, "Entry");
            ui::Text& name =
                ui::CreateUiObject(rect.gameObject(), "Name").gameObject().AddComponent<ui::Text>();
            ElementGUI& entry = rect.gameObject().AddComponent<ElementGUI>();
            entry.nameText = name.SelfRef<ui::Text>();
            return entry;
        };
        object.SetActive(true);
        engine.StepFrames(1);
    }
    // Entries in sibling order, the shown ones only.
    Names Shown() const {
        // Both the order and the visibility are read from the holder's children. A sort therefore
        // shows up here only if it moves the children, and a search only if it deactivates them.
        Names names;
        for (const auto& child : holder->gameObject().children())
            if (child->activeSelf())
                names.push_back(child->GetComponent<ElementGUI>()->Name);
        return names;
    }
};

TEST_F(InstantiatedList, EntriesSortSearchAndCount) {
    // The names are added in exactly the reverse of alphabetical order, so creation order and name
    // order cannot be mistaken for each other.
    for (auto [key, name] : {std::pair{"B", "Water"}, {"C", "Fire"}, {"D", "Earth"}, {"E", "Air"}})
        ASSERT_NE(gui->CreateNewElement(key, name, ""), nullptr);
    EXPECT_EQ(gui->countText->text(), "4/165741");
    EXPECT_EQ(Shown(), (Names{"Water", "Fire", "Earth", "Air"}));
    gui->SortByName();
    EXPECT_EQ(Shown(), (Names{"Air", "Earth", "Fire", "Water"}));
    // Steam belongs between Fire and Water. If it were simply appended it would come last, as it
    // does in the time order checked next.
    gui->CreateNewElement("G", "Steam", "");
    EXPECT_EQ(Shown(), (Names{"Air", "Earth", "Fire", "Steam", "Water"}))
        << "a new entry takes its sorted place";
    gui->SortByTime();
    EXPECT_EQ(Shown(), (Names{"Water", "Fire", "Earth", "Air", "Steam"}));

    // The match ignores case and may lie anywhere in the name: "EA" finds the start of Earth and
    // the middle of Steam, but not Water, where the two letters are apart.
    gui->Search("EA");
    EXPECT_EQ(Shown(), (Names{"Earth", "Steam"}));
    EXPECT_TRUE(gui->_closeSearchBtn->activeSelf());
    gui->CreateNewElement("H", "Lava", "");
    EXPECT_EQ(Shown(), (Names{"Earth", "Steam"})) << "a new entry stays hidden while searching";
    gui->Search("zzz");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(gui->_notFoundText->activeSelf());
    gui->Search("");
    // Six are the first four, Steam, and Lava, which was created during the search and appears
    // once the search is closed.
    EXPECT_EQ(Shown().size(), 6u);
    EXPECT_FALSE(gui->_notFoundText->activeSelf());
    EXPECT_FALSE(gui->_closeSearchBtn->activeSelf());
    gui->SetMaxCount(40);
    EXPECT_EQ(gui->countText->text(), "6/40");
    // The order by time is still in force, so index 0 is the first element created. Index 6 is one
    // past the last of six and gives null.
    EXPECT_EQ(gui->GetElementGUI(0)->Name, "Water");
    EXPECT_EQ(gui->GetElementGUI(6), nullptr);
}

}  // namespace
}  // namespace el
