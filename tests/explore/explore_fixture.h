/*
 * Puts a chosen theme, its files and the saved progress on disk, loads the explore scene from them
 * and gives tests handles on its parts. Start() does this from an ExploreOptions and ends in
 * Find(), which fills the component pointers. Tests then act through the touch helpers or Click(),
 * let time pass with Step() or Seconds(), and read results from the board, the interface or the
 * saved record. GameManager is built on a reference to the store, so the store is created before
 * the engine and released after it.
 */
#pragma once
// The scene "Explore" on the headless engine: the app-wide GameManager, DataContainter and popup
// registry kept across loads, a package folder with a catalogue and theme files of the test's
// choosing, and "Main" as an empty scene to come back to. Pointer input is injected at screen points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "crafting/board/game_controller.h"
#include "crafting/list/main_gui.h"
#include "crafting/list/scroll_element.h"
#include "explore/data_containter.h"
#include "explore/explore_builders.h"
#include "explore/explore_mode.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/kit/recycling_list_view.h"
#include "platform/store/save_store.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_manager.h"
#include "shell/state/game_tool.h"
#include "shell/widgets/ui_element.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/list_entry.h"
#include "tests/support/temp_folder.h"

namespace el::test {

// A theme of seven: Steam from Fire and Water, Mud from Water and Earth, Cloud from Steam and Air;
// Fire and Earth make Steam again.
inline constexpr const char* kTinyTheme = R"({"index":{
 "A":["🔥","Fire","1","",""],"B":["💧","Water","1","",""],"C":["🌍","Earth","1","",""],
 "D":["🌬","Air","1","",""],"E":["☁","Steam","2","A","B"],"F":["🟫","Mud","2","B","C"],
 "G":["⛅","Cloud","3","E","D"]},
 "data":"A,B,E;B,C,F;E,D,G;A,C,E;"})";

// Theme "1" is the one that loads with the default options. "2" names a file that does not exist
// and "3" one that holds no valid JSON, so a test reaches either failure just by its theme id.
inline constexpr const char* kTinyCatalogue = R"({"allThemeData":[
 {"themeID":"1","themeName":"Tiny","fileName":"tiny","icon":"🔥","themeColor":"#FFD08A","totalCount":7},
 {"themeID":"2","themeName":"Lost","fileName":"lost","icon":"❓","themeColor":"#8FD3F4","totalCount":7},
 {"themeID":"3","themeName":"Broken","fileName":"broken","icon":"❓","themeColor":"#8FD3F4","totalCount":7}]})";

struct ExploreOptions {
    std::string theme = "1";
    std::string tinyFile = kTinyTheme;  // ExploreData/tiny.json
    std::string brokenFile = "{";       // ExploreData/broken.json ("lost" is never written)
    std::vector<UserData::UnlockedExploreData> saved;
    int coins = 0;
    // When this is set, no package is written, so tinyFile and brokenFile have no effect and theme
    // is looked up in the given package's catalogue.
    std::optional<std::filesystem::path> package;  // another package (the shipped one)
};

class ExploreTest : public ::testing::Test {
protected:
    // x 540 is the middle of the 1080-wide screen that Start() sets.
    static constexpr ui::Vector2 kBoardCentre{540, 1302};

    // The engine goes first, because its GameManager refers to the store.
    void TearDown() override {
        engine_.reset();
        store_.reset();
        Log::SetConsoleEnabled(true);
    }

    // May be called again within a test. The old engine and store are dropped first, and each run
    // gets its own folder (run-0, run-1 and so on), so no saved progress leaks from one run into
    // the next.
    void Start(ExploreOptions options = {}) {
        engine_.reset();
        store_.reset();
        Log::SetConsoleEnabled(false);
        namespace fs = std::filesystem;
        root_ = temp_.Path() / ("run-" + std::to_string(runs_++));
        package_ = options.package.value_or(root_ / "package");
        if (!options.package) {
            fs::create_directories(package_ / "explore");
            fs::create_directories(package_ / "ExploreData");
            WriteFile(package_ / "explore/catalogue.json", kTinyCatalogue);
            WriteFile(package_ / "ExploreData/tiny.json", options.tinyFile);
            WriteFile(package_ / "ExploreData/broken.json", options.brokenFile);
        }
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_ / "save.db", storeOptions);
        UserData record;
        record.currentCoin = options.coins;
        record.unlockedExploreDatas = options.saved;
        // The record is in the store before GameManager is built on it, so the coins and unlocked
        // themes count as progress from an earlier session.
        GameTool::SaveUserData(*store_, record);

        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        ui_ = &ui::UiSystem::Install(*engine_);
        ui_->SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        manager_ = &Keep<GameManager>("GameManager", *store_);
        container_ = &Keep<DataContainter>("DataContainter");
        Keep<PopupManager>("PopupManager");
        Step(1);
        manager_->isAdsEnable = false;  // rewards come at once, no interstitial
        engine_->RegisterScene("Main", [](Scene& scene) { scene.CreateObject("MainMarker"); });
        // The scene builder captures a copy of the path, so it does not depend on the fixture's
        // member when the scene is built later. The null pointers mean that the scene gets neither
        // art nor translations.
        const fs::path package = package_;
        engine_->RegisterScene("Explore", [package](Scene& scene) {
            BuildExploreGame(scene, {nullptr, package, nullptr});
        });
        // The theme is chosen after both scenes are registered. The frames that follow let the
        // scene load, and only then can Find() see its objects.
        container_->PlayExplore(options.theme);
        Step(3);
        Find();
    }

    // These pointers are not owned and refer to objects of the current scene. Call this again
    // after another scene load, or they point at destroyed components.
    void Find() {
        explore_ = engine_->FindObjectOfType<ExploreController>();
        board_ = engine_->FindObjectOfType<GameController>();
        gui_ = engine_->FindObjectOfType<MainGUI>();
        loader_ = ExploreLoader::Instance();
        hint_ = engine_->FindObjectOfType<ExploreHint>();
        complete_ = engine_->FindObjectOfType<ExplorePopupComplete>();
    }

    // Creates an object with one component and marks it to survive scene loads. The engine owns
    // it, so the reference is good until engine_ is reset.
    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        GameObject& object = engine_->activeScene().CreateObject(name);
        T& component = object.AddComponent<T>(std::forward<A>(args)...);
        engine_->DontDestroyOnLoad(object);
        return component;
    }

    void Step(int frames = 1) { engine_->StepFrames(frames); }
    // Rounds to the nearest frame at 60 frames a second: 0.5 s gives 30.5, cut to 30 frames.
    void Seconds(double s) { Step(static_cast<int>(s * 60 + 0.5)); }
    bool InMain() const { return engine_->Find("MainMarker") != nullptr; }

    // --- input
    test::Finger Touch() { return {*engine_, *ui_}; }
    void Down(ui::Vector2 at) { Touch().Down(at); }
    void MoveTo(ui::Vector2 at) { Touch().MoveTo(at); }
    void Up(ui::Vector2 at) { Touch().Up(at); }
    void Glide(ui::Vector2 from, ui::Vector2 to) { Touch().Glide(from, to); }
    // Out of the list: sideways first, then to the drop point.
    void DragOut(ui::Vector2 entry, ui::Vector2 to) {
        Touch().DragOut(entry, to);
        Seconds(0.5);  // the merge's shrink and pop-in
    }
    // Both elements out of the list onto one spot of the board: the second lands on the first.
    void Merge(const std::string& first, const std::string& second, ui::Vector2 at = kBoardCentre) {
        // The second entry's point is looked up after the first drag has finished, so it fits the
        // list as it stands then.
        DragOut(EntryPoint(first), at);
        DragOut(EntryPoint(second), at);
    }
    // Invokes the handler directly instead of sending a touch, so it does not show that the button
    // can be reached on screen. A failed ASSERT leaves only this helper, and the test itself goes
    // on.
    void Click(const char* path) {
        GameObject* object = engine_->Find(path);
        ASSERT_NE(object, nullptr) << path;
        ui::Button* button = object->GetComponent<ui::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
        Step();
    }

    // --- reading
    ElementGUI* Entry(const std::string& key) { return test::ListEntry(*gui_, key); }
    ui::Vector2 EntryPoint(const std::string& key) { return test::ListEntryPoint(*gui_, key); }
    std::vector<std::string> Owned() const { return board_->model().unlockItems(); }
    // Reads the record back from the store, not from GameManager's memory, so it shows what was
    // really saved. A theme without an entry gives an empty list, just like an entry with no
    // elements.
    std::vector<std::string> SavedTheme(const std::string& id) {
        UserData saved = GameTool::LoadUserData(*store_);
        const auto* entry = saved.GetExploreData(id);
        return entry ? entry->unlockedElements : std::vector<std::string>{};
    }
    std::string ProgressText() const {
        GameObject* count = engine_->Find("Canvas/Count");
        ui::Text* text = count ? count->GetComponent<ui::Text>() : nullptr;
        return text ? text->text() : "";
    }
    std::vector<DragElement*> Tiles() const { return board_->GetAllDragElement(); }
    int TilesOf(const std::string& key) const {
        int n = 0;
        for (DragElement* t : Tiles())
            n += t->Key == key;
        return n;
    }

    // Members are destroyed in reverse order, so the folder outlives the store and the engine,
    // whose files lie in it.
    TempFolder temp_;
    std::filesystem::path root_;
    std::filesystem::path package_;
    int runs_ = 0;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Engine> engine_;
    ui::UiSystem* ui_ = nullptr;
    GameManager* manager_ = nullptr;
    DataContainter* container_ = nullptr;
    ExploreController* explore_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
    ExploreLoader* loader_ = nullptr;
    ExploreHint* hint_ = nullptr;
    ExplorePopupComplete* complete_ = nullptr;
};

}  // namespace el::test
