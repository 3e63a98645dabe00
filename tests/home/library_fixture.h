/*
 * Runs the whole home screen inside a test and hands the test its live objects. Start() writes a
 * run folder and a save, builds the engine, the rig and the kept services over them, waits for the
 * fixture to load, opens "Main" and looks up its popups; the helpers then step frames, tap and
 * read back what is shown. Reset() takes a run down in dependency order and is called by both
 * Start() and TearDown(), so a test may start more than once. The raw pointers are borrowed and
 * hold good from Start() until the next Reset().
 */
#pragma once
// "Main" as the game composes it (plain colours, no art) on the headless engine with a recipe
// fixture: the app-wide loader, GameManager, remote configuration, sound and the popup registry kept
// across loads as the first scene keeps them. Taps are injected at screen points.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "home/board_wipe.h"
#include "home/dark_mode_controller.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
#include "home/sort_menu_popup.h"
#include "platform/backend/haptics.h"
#include "platform/core/log.h"
#include "platform/sdk/analytics_service.h"
#include "platform/sdk/sdk_timer.h"
#include "platform/sdk/settings.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui_system.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/event_tracking.h"
#include "shell/popups/popup_manager.h"
#include "shell/startup/firebase_manager.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/main_scene_rig.h"
#include "tests/support/temp_folder.h"

namespace el::test {

// Tests fill this with designated initialisers, which C++ accepts only in declaration order, so
// moving a field can break the callers.
struct HomeOptions {
    FixtureChanges archive;
    std::vector<std::string> owned;        // empty: a new player
    bool dark = false;                     // the saved dark mode
    bool holdChunks = false;               // chunk reads wait for ReleaseChunks()
    std::function<void(SaveStore&)> save;  // more of the save before the game starts
    Localization* localization = nullptr;  // the UI-text library the screens' texts follow
    // The analytics stand-in behind FirebaseManager, ready before "Main", with the event catalogue
    // and the user properties.
    bool analytics = false;
    // Fills in more of the app's services once the engine exists (before "Main" is built).
    std::function<void(Engine&, AppServices&)> services;
    // Runs each time "Main" has been built, before its objects wake.
    std::function<void(Scene&)> built;
    // Starts again on the last run's save and data folders (a quit and a new start).
    bool restart = false;
};

class HomeTest : public ::testing::Test {
protected:
    // Start() silences the console log, so it is turned on again for whatever test runs next in
    // the process.
    void TearDown() override {
        Reset();
        Log::SetConsoleEnabled(true);
    }
    // Also runs before the first start, when there is nothing to take down yet. Held chunk reads
    // are let go first, since a reader still waiting on the condition could not finish while the
    // rig goes away.
    void Reset() {
        ReleaseChunks();
        if (engine_)
            engine_->StepFrames(1);
        // The rig was built on the engine and the store and keeps objects that point at the
        // analytics service, so it goes first. The engine holds the clock system that refers to
        // the timer, and the service refers to the timer too, so both go before it.
        rig_.reset();
        engine_.reset();
        analytics_.reset();
        timer_.reset();
        store_.reset();
    }

    void Start(HomeOptions options = {}) {
        Reset();
        Log::SetConsoleEnabled(false);
        namespace fs = std::filesystem;
        // Asking for a restart before anything has run falls back to a fresh start, as there is no
        // folder to reuse.
        const bool restart = options.restart && !root_.empty();
        if (!restart) {
            // Each fresh start gets its own folder, run-0, then run-1 and so on, so no save or
            // unpacked data leaks from one start into the next.
            root_ = temp_.Path() / ("run-" + std::to_string(runs_++));
            fs::create_directories(root_ / "package/data");
            WriteFixtureArchive(root_ / "package/data/data.7z", options.archive);
        }
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_ / "save.db", storeOptions);
        if (!restart) {
            UserData record;
            // With nothing owned the record keeps the defaults of UserData, which is what a new
            // player has.
            if (!options.owned.empty())
                record.unlockedElements = options.owned;
            record.isDarkMode = options.dark;
            // The record has to be in the store before the rig is built, because the game reads
            // its state from there.
            GameTool::SaveUserData(*store_, record);
            store_->Save(GameManager::kFirstTriggerKey, true);  // interstitials may be asked for
        }
        // Runs on a restart too, and after the record is written, so it can replace values set
        // above.
        if (options.save)
            options.save(*store_);

        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        ui_ = &ui::UiSystem::Install(*engine_);
        ui_->SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        // Emptied first so that nothing a former start filled in stays behind. The caller's hook
        // runs after the localization is set and may replace it.
        services_ = {};
        services_.localization = options.localization;
        if (options.services)
            options.services(*engine_, services_);

        MainSceneRigOptions rigOptions;
        rigOptions.packageDir = root_ / "package";
        rigOptions.dataDir = root_ / "persistent";
        rigOptions.unpackThreads = 2;
        rigOptions.remoteTable =
            RemoteVariableInfoSO::Load(SourceDir() / "assets" / RemoteVariableInfoSO::kPackagePath);
        if (options.holdChunks) {
            // Set before the rig exists, so that no chunk read can slip past the hold.
            chunksHeld_ = true;
            rigOptions.beforeChunkRead = [this](std::int32_t) {
                std::unique_lock lock(holdMutex_);
                // The predicate covers spurious wakeups, and a read that begins after the release
                // passes straight through. The chunk number is ignored: the hold applies to them
                // all alike.
                holdChanged_.wait(lock, [this] { return !chunksHeld_; });
            };
        }
        // The haptic player carries the sound's own name, which is what Clicks() later looks for
        // among the recorded calls.
        for (const char* name : {"sfx_btn_click", "sfx_popup_open"})
            rigOptions.sounds.push_back(Sound{name, "", haptics_.Prepare(name, {backend::HapticPulse{}})});
        rigOptions.haptics = &haptics_;
        // The hook is copied into the lambda because the rig may build the scene after this point
        // and more than once, while the services are read from the member at that time.
        rigOptions.buildMain = [this, built = options.built](Scene& scene) {
            BuildMainScene(scene, services_);
            // After the build's own steps, once the scene is complete.
            if (built)
                scene.AddBuildStep([built, &scene] { built(scene); });
        };
        rig_ = std::make_unique<MainSceneRig>(*engine_, *store_, std::move(rigOptions));
        popups_ = &rig_->Keep<PopupManager>("PopupManager");
        if (options.analytics) {
            // The manual timer moves only with the engine, through the clock system added next, so
            // analytics time follows the stepped frames and not the wall clock.
            timer_ = std::make_unique<SdkTimer>(engine_->mainQueue(), SdkTimer::Mode::Manual);
            engine_->AddSystem(std::make_shared<SdkClockSystem>(*timer_));
            analytics_ = std::make_unique<AnalyticsService>(*timer_, Settings{}, root_ / "analytics");
            rig_->Keep<EventTracking>("EventTracking");
            // Kept ahead of FirebaseManager and given the address of its OnInitDone, so it is in
            // place before the wait below steps the initialisation to its end.
            rig_->Keep<AnalyticsManager>("AnalyticsManager", analytics_.get(), *store_,
                                         &FirebaseManager::OnInitDone);
            FirebaseManager& firebase = rig_->Keep<FirebaseManager>("FirebaseManager", analytics_.get());
            ASSERT_TRUE(StepUntil([&] { return firebase.IsInitialized(); })) << "analytics never ready";
        }
        loader_ = &rig_->loader();
        manager_ = &rig_->manager();
        // Held chunks can never settle, so such a start waits just for the loader to report its
        // load finished and opens "Main" with the chunks still outstanding.
        if (options.holdChunks)
            ASSERT_TRUE(StepUntil([&] { return loader_->IsLoadFinished(); })) << "the fixture did not load";
        else
            ASSERT_TRUE(StepUntil([&] { return rig_->ChunksSettled(); })) << "the fixture did not load";
        rig_->OpenMain([&] { Step(2); });
        board_ = rig_->board();
        gui_ = rig_->gui();
        ASSERT_NE(board_, nullptr);
        ASSERT_NE(gui_, nullptr);
        // These objects belong to "Main" and can be found only once it has been opened.
        library_ = engine_->FindObjectOfType<LibraryPopupUpdate>();
        recipe_ = engine_->FindObjectOfType<RecipePopup>();
        dark_ = engine_->FindObjectOfType<DarkModeController>();
        wipe_ = engine_->FindObjectOfType<ViewBoardClear>();
        ASSERT_NE(library_, nullptr);
        ASSERT_NE(recipe_, nullptr);
        ASSERT_NE(dark_, nullptr);
        ASSERT_NE(wipe_, nullptr);
        // Drops what was recorded during the start, so Clicks() counts from zero in the test.
        haptics_.ClearCalls();
    }

    void ReleaseChunks() {
        {
            // The flag changes under the lock, so a reader that has just tested it and is about to
            // sleep cannot miss the notification. Calling this with nothing held is harmless.
            std::lock_guard lock(holdMutex_);
            chunksHeld_ = false;
        }
        holdChanged_.notify_all();
    }

    // Tests the condition before the first frame, so nothing is stepped if it already holds. The
    // short sleep gives the loader's threads real time to work between frames. The condition is
    // evaluated once more at the end, so it must bear repeating.
    bool StepUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) {
            engine_->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Step(int frames = 1) { engine_->StepFrames(frames); }
    // Rounds to the nearest frame at 60 a second: 0.4 s gives 24.5, cut to 24 frames.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // --- input
    test::Finger Touch() { return {*engine_, *ui_}; }
    void Tap(ui::Vector2 at) { Touch().Tap(at); }
    ui::Vector2 Centre(GameObject& object) const { return ui::RectOf(object).ScreenBounds().center(); }
    // A press moved in steps of at most 8 pixels, sideways first (out of the list), then released.
    void DragOut(ui::Vector2 from, ui::Vector2 to) { Touch().DragOut(from, to); }
    void Glide(ui::Vector2 from, ui::Vector2 to) { Touch().Glide(from, to); }
    GameObject& Object(const std::string& path) {
        // A missing object fails the test without ending it; the canvas stands in so that a valid
        // reference can be returned, which means "Canvas" itself must exist.
        GameObject* object = engine_->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : *engine_->Find("Canvas");
    }
    // Taps the object at `path` once it is shown and the popups' animations are over.
    void TapObject(const std::string& path) {
        Tap(Centre(Object(path)));
        // The wait follows the tap, so the next call finds the popup it opened or closed at rest.
        Seconds(0.4);
    }
    void OpenLibrary() {
        TapObject("Canvas/Tabs/Library");
        ASSERT_TRUE(library_->isOpening);
    }

    // --- reading
    std::vector<std::string> LibraryKeys() const {
        // Reads the list's data, so elements scrolled out of view are included, unlike in
        // ShownTiles().
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < library_->ShownCount(); ++i)
            keys.push_back(library_->ShownItem(i).key);
        return keys;
    }
    // The library's tiles on screen, in row order.
    std::vector<LibraryItem*> ShownTiles() const {
        std::vector<LibraryItem*> tiles;
        std::vector<RecyclingCell*> cells = library_->listView()->ActiveCellViews();
        // The order of the active cells is not relied on, as reuse can shuffle them. Tiles that
        // are inactive, such as the unused ones of a short last row, are skipped below.
        std::sort(cells.begin(), cells.end(),
                  [](RecyclingCell* a, RecyclingCell* b) { return a->dataIndex() < b->dataIndex(); });
        for (RecyclingCell* cell : cells)
            if (auto* row = dynamic_cast<NewLibraryItem*>(cell))
                for (const Ref<LibraryItem>& ref : row->libraryItems)
                    if (LibraryItem* tile = ref.get(); tile && tile->gameObject().activeInHierarchy())
                        tiles.push_back(tile);
        return tiles;
    }
    // Gives null for an element that is shown in the list but scrolled off the screen, so scroll
    // to it first.
    LibraryItem* TileOf(const std::string& key) const {
        for (LibraryItem* tile : ShownTiles())
            if (tile->Key == key)
                return tile;
        return nullptr;
    }
    int Clicks() const {
        int n = 0;
        // Each comparison adds 0 or 1, counting the player calls made under the click sound's
        // name.
        for (const auto& call : haptics_.calls())
            n += call.kind == backend::HapticCall::Kind::Player && call.player == "sfx_btn_click";
        return n;
    }
    // Reads the record back from the store, so a test sees what was saved and not what the game
    // holds in memory.
    UserData Saved() { return GameTool::LoadUserData(*store_); }

    // Declared first and so destroyed last, after the store and the analytics that keep files in
    // it.
    TempFolder temp_;
    std::filesystem::path root_;
    int runs_ = 0;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool chunksHeld_ = false;
    AppServices services_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<SdkTimer> timer_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MainSceneRig> rig_;
    ui::UiSystem* ui_ = nullptr;
    backend::Haptics haptics_;
    DataLoader* loader_ = nullptr;
    GameManager* manager_ = nullptr;
    PopupManager* popups_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
    LibraryPopupUpdate* library_ = nullptr;
    RecipePopup* recipe_ = nullptr;
    DarkModeController* dark_ = nullptr;
    ViewBoardClear* wipe_ = nullptr;
};

}  // namespace el::test
