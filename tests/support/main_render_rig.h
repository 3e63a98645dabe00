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
#include "tests/support/render_package.h"
#include "tests/support/temp_folder.h"

namespace el::test {

class MainRenderRig {
public:
    // `record` is the save the game starts from; `save` may add more keys.
    explicit MainRenderRig(const UserData& record, const std::function<void(SaveStore&)>& save = {})
        : package_(root_.Path(), record, {"art", "config"}, true) {
        if (!package_.backend())
            return;
        backend_ = package_.backend();
        store_ = &package_.store();
        if (save)
            save(*store_);
        art_ = std::make_unique<UiArt>(&backend_->textures());
        services_.art = art_.get();
        services_.packageDir = package_.package();
        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        engine_->AddSystem(std::make_shared<AppFrameSystem>(*backend_));
        ui_ = &ui::UiSystem::Install(*engine_);
        ui::ConnectBackend(*ui_, *backend_, {.pollInput = false});
        MainSceneRigOptions options;
        options.packageDir = package_.package();
        options.dataDir = root_ / "data";
        options.unpackThreads = 2;
        options.remoteTable =
            RemoteVariableInfoSO::Load(package_.package() / RemoteVariableInfoSO::kPackagePath);
        options.buildMain = [this](Scene& scene) { BuildMainScene(scene, services_); };
        rig_ = std::make_unique<MainSceneRig>(*engine_, *store_, std::move(options));
        engine_->RegisterScene(kExploreScene, [this](Scene& scene) { BuildExploreScene(scene, services_); });
    }
    ~MainRenderRig() {
        if (ui_)
            ui::DisconnectBackend(*ui_);
        rig_.reset();
        engine_.reset();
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
    RenderPackage package_;
    backend::Backend* backend_ = nullptr;
    SaveStore* store_ = nullptr;
    std::unique_ptr<UiArt> art_;
    AppServices services_;
    std::unique_ptr<Engine> engine_;
    ui::UiSystem* ui_ = nullptr;
    std::unique_ptr<MainSceneRig> rig_;
};

}  // namespace el::test
