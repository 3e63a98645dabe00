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
#include "platform/sdk/localization.h"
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

struct MainRenderOptions {
    // Adds more keys to the save the game starts from.
    std::function<void(SaveStore&)> save;
    // The game's texts in this language (the shipped sheets) when not empty.
    std::string language;
    // Adds systems that run before each frame is drawn (the ad SDK's clock, say).
    std::function<void(Engine&)> systems;
};

class MainRenderRig {
public:
    // `record` is the save the game starts from.
    explicit MainRenderRig(const UserData& record, MainRenderOptions options = {})
        : package_(root_.Path(), record, {"art", "config"}, true) {
        if (!package_.backend())
            return;
        backend_ = package_.backend();
        store_ = &package_.store();
        if (options.save)
            options.save(*store_);
        art_ = std::make_unique<UiArt>(&backend_->textures());
        services_.art = art_.get();
        services_.packageDir = package_.package();
        if (!options.language.empty()) {
            texts_ = std::make_unique<Localization>(SourceDir() / "assets/i18n", options.language);
            services_.localization = texts_.get();
        }
        engine_ = std::make_unique<Engine>(EngineOptions{2, 60});
        if (options.systems)
            options.systems(*engine_);
        engine_->AddSystem(std::make_shared<AppFrameSystem>(*backend_));
        ui_ = &ui::UiSystem::Install(*engine_);
        ui::ConnectBackend(*ui_, *backend_, {.pollInput = false});
        MainSceneRigOptions scene;
        scene.packageDir = package_.package();
        scene.dataDir = root_ / "data";
        scene.unpackThreads = 2;
        scene.remoteTable =
            RemoteVariableInfoSO::Load(package_.package() / RemoteVariableInfoSO::kPackagePath);
        scene.buildMain = [this](Scene& scene) { BuildMainScene(scene, services_); };
        rig_ = std::make_unique<MainSceneRig>(*engine_, *store_, std::move(scene));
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
    void Seconds(double s) { engine_->StepFrames(static_cast<int>(s * 60 + 0.5)); }

    bool ready() const { return backend_ != nullptr; }
    Engine& engine() { return *engine_; }
    SaveStore& store() { return *store_; }
    backend::Backend& backend() { return *backend_; }
    MainSceneRig& scene() { return *rig_; }
    UiArt& art() { return *art_; }
    Localization* texts() { return texts_.get(); }
    AppServices& services() { return services_; }

private:
    TempFolder root_;
    RenderPackage package_;
    backend::Backend* backend_ = nullptr;
    SaveStore* store_ = nullptr;
    std::unique_ptr<UiArt> art_;
    std::unique_ptr<Localization> texts_;
    AppServices services_;
    std::unique_ptr<Engine> engine_;
    ui::UiSystem* ui_ = nullptr;
    std::unique_ptr<MainSceneRig> rig_;
};

}  // namespace el::test
