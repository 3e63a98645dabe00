#pragma once
// "Main" as the game composes it, in the game's art on the headless backend, with the recipe
// fixture and the themes the build wrote: a package folder of its own, the save store, the
// engine with the backend connected and the scene rig. Frames are probed at screen points (y up).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "shell/helpers/ui_art.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"
#include "tests/support/main_scene_rig.h"
#include "tests/support/temp_folder.h"

namespace el::test {

class MainRenderRig {
public:
    // `record` is the save the game starts from; `save` may add more keys.
    explicit MainRenderRig(const UserData& record, const std::function<void(SaveStore&)>& save = {}) {
        namespace fs = std::filesystem;
        package_ = root_ / "package";
        fs::create_directories(package_ / "data");
        WriteFixtureArchive(package_ / "data/data.7z");
        for (const char* folder : {"art", "config"})
            fs::copy(SourceDir() / "assets" / folder, package_ / folder, fs::copy_options::recursive);
        for (const char* folder : {"explore", "ExploreData"})
            fs::copy(BinaryDir() / "assets" / folder, package_ / folder, fs::copy_options::recursive);
        Log::SetConsoleEnabled(false);
        backend_ = backend::Backend::CreateHeadless(1080, 1920, package_);
        if (!backend_)
            return;
        backend_->renderer().SetKeepLastFrame(true);
        SaveStoreOptions storeOptions;
        storeOptions.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(root_ / "save.db", storeOptions);
        GameTool::SaveUserData(*store_, record);
        if (save)
            save(*store_);
        art_ = std::make_unique<UiArt>(&backend_->textures());
        services_.art = art_.get();
        services_.packageDir = package_;
        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        engine_->AddSystem(std::make_shared<AppFrameSystem>(*backend_));
        ui_ = &ui::UiSystem::Install(*engine_);
        ui::ConnectBackend(*ui_, *backend_, {.pollInput = false});
        MainSceneRigOptions options;
        options.packageDir = package_;
        options.dataDir = root_ / "data";
        options.unpackThreads = 2;
        options.remoteTable = RemoteVariableInfoSO::Load(package_ / RemoteVariableInfoSO::kPackagePath);
        options.buildMain = [this](Scene& scene) { BuildMainScene(scene, services_); };
        rig_ = std::make_unique<MainSceneRig>(*engine_, *store_, std::move(options));
        engine_->RegisterScene(kExploreScene, [this](Scene& scene) { BuildExploreScene(scene, services_); });
    }
    ~MainRenderRig() {
        if (ui_)
            ui::DisconnectBackend(*ui_);
        rig_.reset();
        engine_.reset();
        store_.reset();
        Log::SetConsoleEnabled(true);
    }

    // Loads the fixture and opens "Main"; false when the backend or the data is not there.
    bool OpenMain() {
        if (!backend_ || !rig_->StepUntilChunksSettled())
            return false;
        rig_->OpenMain([this] { engine_->StepFrames(10); });
        return true;
    }

    backend::Rgba8 Pixel(ui::Vector2 screen) {
        return backend_->renderer()
            .ReadPixels({static_cast<int>(screen.x), static_cast<int>(1920 - screen.y), 1, 1})
            .At(0, 0);
    }
    ui::Vector2 ScreenOf(const std::string& path) {
        GameObject* object = engine_->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? ui::RectOf(*object).ScreenBounds().center() : ui::Vector2{};
    }
    bool Save(const std::filesystem::path& file) { return backend_->renderer().SaveScreenshot(file); }

    Engine& engine() { return *engine_; }
    SaveStore& store() { return *store_; }
    backend::Backend& backend() { return *backend_; }

private:
    TempFolder root_;
    std::filesystem::path package_;
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<UiArt> art_;
    AppServices services_;
    std::unique_ptr<Engine> engine_;
    ui::UiSystem* ui_ = nullptr;
    std::unique_ptr<MainSceneRig> rig_;
};

}  // namespace el::test
