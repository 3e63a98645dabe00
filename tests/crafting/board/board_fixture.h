#pragma once
// The scene "Main" on the headless engine with the small recipe fixture: the app-wide loader,
// GameManager, remote configuration and sound (its effects recorded as named haptic players), then
// the board and list built by their builders. Pointer input is injected at screen points.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "crafting/list/scroll_element.h"
#include "platform/backend/haptics.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/ui_system.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"
#include "tests/support/finger.h"
#include "tests/support/list_entry.h"
#include "tests/support/main_scene_rig.h"
#include "tests/support/temp_folder.h"

namespace el::test {

struct BoardOptions {
    FixtureChanges archive;          // damage to the fixture archive
    std::vector<std::string> owned;  // the player's elements; empty: a new player
    int coins = 0;
    int mergeCount = 0;
    bool holdLoader = false;  // the loader stops ticking after it wakes: look-ups wait
    bool holdChunks = false;  // the index loads, chunk reads wait for ReleaseChunks()
    // Runs on the built scene before it wakes (links offers into the board).
    std::function<void(Scene&, GameController&)> wire;
    Localization* localization = nullptr;  // the UI-text library the list's own texts follow
};

class BoardTest : public ::testing::Test {
protected:
    static constexpr ui::Vector2 kBoardCentre{540, 1302};

    void TearDown() override {
        Reset();
        Log::SetConsoleEnabled(true);
    }
    void Reset() {
        ReleaseChunks();
        if (engine_)
            engine_->StepFrames(1);
        rig_.reset();
        engine_.reset();
        store_.reset();
    }

    // A fresh game each call (table tests start several in one test).
    void Start(BoardOptions options = {}) {
        Reset();
        Log::SetConsoleEnabled(false);
        namespace fs = std::filesystem;
        root_ = temp_.Path() / ("run-" + std::to_string(runs_++));
        fs::create_directories(root_ / "package/data");
        WriteFixtureArchive(root_ / "package/data/data.7z", options.archive);
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_ / "save.db", storeOptions);
        UserData record;
        if (!options.owned.empty())
            record.unlockedElements = options.owned;
        record.currentCoin = options.coins;
        record.mergeCount = options.mergeCount;
        GameTool::SaveUserData(*store_, record);

        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        ui_ = &ui::UiSystem::Install(*engine_);
        ui_->SetScreen(ui::ScreenInfo::Sized(1080, 1920));

        MainSceneRigOptions rigOptions;
        rigOptions.packageDir = root_ / "package";
        rigOptions.dataDir = root_ / "persistent";
        rigOptions.unpackThreads = 2;
        rigOptions.remoteTable =
            RemoteVariableInfoSO::Load(SourceDir() / "assets" / RemoteVariableInfoSO::kPackagePath);
        if (options.holdChunks) {
            chunksHeld_ = true;
            rigOptions.beforeChunkRead = [this](std::int32_t) {
                std::unique_lock lock(holdMutex_);
                holdChanged_.wait(lock, [this] { return !chunksHeld_; });
            };
        }
        for (const char* name : {"sfx_tap", "sfx_release", "sfx_merge"})
            rigOptions.sounds.push_back(Sound{name, "", haptics_.Prepare(name, {HapticPulseFor()})});
        rigOptions.haptics = &haptics_;
        rigOptions.buildMain = [wire = options.wire, texts = options.localization](Scene& scene) {
            BuildBoardAndList(scene, texts);
            if (wire)
                wire(scene, *scene.Find("GameController")->GetComponent<GameController>());
        };
        rig_ = std::make_unique<MainSceneRig>(*engine_, *store_, std::move(rigOptions));
        loader_ = &rig_->loader();
        manager_ = &rig_->manager();
        if (options.holdLoader) {
            engine_->StepFrames(1);
            loader_->SetEnabled(false);
        } else if (options.holdChunks) {
            ASSERT_TRUE(StepUntil([&] { return loader_->IsLoadFinished(); })) << "the fixture did not load";
        } else {
            ASSERT_TRUE(StepUntil([&] { return rig_->ChunksSettled(); })) << "the fixture did not load";
        }
        engine_->RegisterScene("Other", [](Scene& scene) { scene.CreateObject("Empty"); });
        rig_->OpenMain([&] { Step(2); });
        board_ = rig_->board();
        gui_ = rig_->gui();
        ASSERT_NE(board_, nullptr);
        ASSERT_NE(gui_, nullptr);
        haptics_.ClearCalls();
    }

    static backend::HapticPulse HapticPulseFor() { return backend::HapticPulse{}; }

    void ReleaseChunks() {
        {
            std::lock_guard lock(holdMutex_);
            chunksHeld_ = false;
        }
        holdChanged_.notify_all();
    }

    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        return rig_->Keep<T>(name, std::forward<A>(args)...);
    }
    bool ChunksSettled() const { return rig_->ChunksSettled(); }

    bool StepUntil(const std::function<bool()>& done, int frames = 2000) {
        for (int i = 0; i < frames && !done(); ++i) {
            engine_->StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    void Step(int frames = 1) { engine_->StepFrames(frames); }

    // --- input
    test::Finger Touch() { return {*engine_, *ui_}; }
    void Down(ui::Vector2 at) { Touch().Down(at); }
    void MoveTo(ui::Vector2 at) { Touch().MoveTo(at); }
    void Up(ui::Vector2 at) { Touch().Up(at); }
    // A press moved in steps of at most 8 pixels, as a finger's frames would report it.
    void Glide(ui::Vector2 from, ui::Vector2 to) { Touch().Glide(from, to); }
    void Drag(ui::Vector2 from, ui::Vector2 to) { Touch().Drag(from, to); }
    // Out of the list: sideways first, then to the drop point.
    void DragOut(ui::Vector2 entry, ui::Vector2 to) { Touch().DragOut(entry, to); }

    // --- reading the scene
    ElementGUI* Entry(const std::string& key) { return test::ListEntry(*gui_, key); }
    ui::Vector2 EntryPoint(const std::string& key) { return test::ListEntryPoint(*gui_, key); }
    std::vector<DragElement*> Tiles() const { return board_->GetAllDragElement(); }
    DragElement* TileOf(const std::string& key) const {
        for (DragElement* t : Tiles())
            if (t->Key == key)
                return t;
        return nullptr;
    }
    ui::Vector2 ScreenOf(const DragElement& tile) const {
        return ui::RectOf(tile.gameObject()).ScreenBounds().center();
    }
    std::vector<std::string> ShownKeys() const {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < gui_->ShownCount(); ++i)
            keys.push_back(gui_->ShownItem(i).key);
        return keys;
    }
    // The effects and vibrations since the last clear: "sfx_tap", "vibrate", ...
    std::vector<std::string> Feedback() const {
        std::vector<std::string> out;
        for (const auto& call : haptics_.calls())
            out.push_back(call.kind == backend::HapticCall::Kind::Player ? call.player : "vibrate");
        return out;
    }
    UserData Saved() { return GameTool::LoadUserData(*store_); }
    // A tile of a key lying on the board at a screen point.
    DragElement* Place(const std::string& key, ui::Vector2 at) {
        std::string name = key;
        if (loader_->IsLoadFinished())
            if (auto data = loader_->IndexTable().Get(key))
                name = data->name;
        DragElement* tile = board_->SpawnNewDragElement(key, name, "", false);
        EXPECT_NE(tile, nullptr);
        if (tile) {
            ui::RectOf(tile->gameObject()).SetPosition(gui_->ScreenToBoard(at));
            ui::RectOf(tile->gameObject()).SetLocalScale({1, 1, 1});
        }
        return tile;
    }

    TempFolder temp_;
    std::filesystem::path root_;
    int runs_ = 0;
    // Before the engine: a held chunk read waits on them until the engine goes.
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool chunksHeld_ = false;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<MainSceneRig> rig_;
    ui::UiSystem* ui_ = nullptr;
    backend::Haptics haptics_;
    DataLoader* loader_ = nullptr;
    GameManager* manager_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
};

}  // namespace el::test
