#pragma once
// The scene "Main" on the full shipped recipe data, for the bench and the screenshot: the app-wide
// loader, GameManager, remote configuration and sound, then the board and list. With a backend
// the frames are drawn (headless or in a real window); without, only the game's logic runs.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "crafting/board/game_controller.h"
#include "crafting/board/main_scene.h"
#include "crafting/data/data_loader.h"
#include "crafting/list/main_gui.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/ui_system.h"
#include "shell/remote/remote_config_control.h"
#include "shell/remote/remote_variable_table.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Clears the frame before the canvases draw and shows it after.
class FrameSystem : public EngineSystem {
public:
    explicit FrameSystem(backend::Backend& backend) : backend_(backend) {}
    void Draw(Engine&) override { backend_.renderer().BeginFrame(backend::Color::Hex(0xF1EEFF)); }
    void EndFrame(Engine&) override { backend_.renderer().Present(); }
    int Priority() const override { return SystemPriority::kFrame; }

private:
    backend::Backend& backend_;
};

struct HarnessOptions {
    fs::path packageDir;
    bool draw = false;
    bool window = false;
    bool keepLastFrame = false;  // for a screenshot after the last frame
    int width = 1080;
    int height = 1920;
};

class Harness {
public:
    explicit Harness(HarnessOptions options) : options_(std::move(options)) {
        std::random_device rd;
        temp_ = fs::temp_directory_path() / ("el-board-bench-" + std::to_string(rd()));
        fs::create_directories(temp_);
        SaveStoreOptions storeOptions;
        store_ = std::make_unique<SaveStore>(temp_ / "save.db", storeOptions);
        if (options_.draw) {
            if (options_.window) {
                backend::BackendOptions bo;
                bo.window.width = options_.width / 2;
                bo.window.height = options_.height / 2;
                bo.window.vsync = false;
                bo.packageRoot = options_.packageDir;
                bo.audio = false;
                backend_ = backend::Backend::Create(bo);
            } else {
                backend_ =
                    backend::Backend::CreateHeadless(options_.width, options_.height, options_.packageDir);
            }
            if (backend_ && options_.keepLastFrame)
                backend_->renderer().SetKeepLastFrame(true);
        }
        engine_ = std::make_unique<Engine>();
        if (backend_)
            engine_->AddSystem(std::make_shared<FrameSystem>(*backend_));
        ui_ = &ui::UiSystem::Install(*engine_);
        if (backend_)
            ui::ConnectBackend(*ui_, *backend_);
        else
            ui_->SetScreen(ui::ScreenInfo::Sized(options_.width, options_.height));
        TweenSystem::Of(*engine_);

        DataLoaderSettings settings{options_.packageDir, temp_ / "persistent", store_.get(), {}, 0};
        loader_ = &Keep<DataLoader>("DataLoader", settings);
        manager_ = &Keep<GameManager>("GameManager", *store_);
        Keep<RemoteConfigControl>(
            "RemoteConfig", *store_,
            RemoteVariableInfoSO::Load(options_.packageDir / RemoteVariableInfoSO::kPackagePath), nullptr,
            nullptr);
        Keep<SoundFXManager>("Sound", *store_, backend_ ? backend_->audio() : nullptr,
                             backend_ ? &backend_->haptics() : nullptr)
            .sounds = SoundFXManager::DefaultSounds();
        engine_->RegisterScene("Main", [this](Scene& scene) {
            MainSceneOptions sceneOptions;
            if (backend_)
                sceneOptions.art = MainSceneArt::Load(backend_->textures());
            BuildMainScene(scene, sceneOptions);
        });
    }
    ~Harness() {
        engine_.reset();
        backend_.reset();
        store_.reset();
        std::error_code ec;
        fs::remove_all(temp_, ec);
    }

    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        GameObject& object = engine_->activeScene().CreateObject(name);
        T& component = object.AddComponent<T>(std::forward<A>(args)...);
        engine_->DontDestroyOnLoad(object);
        return component;
    }

    // The archive unpacked, the index read and every chunk in memory.
    bool LoadData(double& seconds) {
        auto start = Clock::now();
        while (!ChunksSettled()) {
            if (loader_->Status() == LoaderStatus::Failed || Clock::now() - start > std::chrono::minutes(3))
                return false;
            engine_->Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        seconds = Ms(Clock::now() - start) / 1000;
        return true;
    }
    bool ChunksSettled() const {
        const ChunkTable* table = loader_->ChunkTable();
        if (!loader_->IsLoadFinished() || !table)
            return false;
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(table->Count()); ++n)
            if (table->State(n) == ChunkState::Waiting)
                return false;
        return true;
    }

    std::vector<std::string> AllKeys() const {
        std::vector<std::string> keys;
        keys.reserve(loader_->IndexTable().Count());
        for (ElementView e : loader_->IndexTable())
            keys.push_back(e.key.Text());
        return keys;
    }

    // Opens "Main" for a player who owns `owned` with `coins`.
    void OpenMain(std::vector<std::string> owned, int coins) {
        manager_->userData.unlockedElements = std::move(owned);
        manager_->userData.currentCoin = coins;
        manager_->QuickSave();
        engine_->LoadScene("Main");
        Frame();
        Frame();
        board_ = engine_->FindObjectOfType<GameController>();
        gui_ = engine_->FindObjectOfType<MainGUI>();
    }

    // One frame at 60 frames a second; returns its wall time in milliseconds.
    double Frame() {
        auto start = Clock::now();
        engine_->Step(1.0 / 60);
        return Ms(Clock::now() - start);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    Engine& engine() { return *engine_; }
    ui::UiSystem& ui() { return *ui_; }
    DataLoader& loader() { return *loader_; }
    GameManager& manager() { return *manager_; }
    GameController& board() { return *board_; }
    MainGUI& gui() { return *gui_; }
    backend::Backend* platform() { return backend_.get(); }

private:
    HarnessOptions options_;
    fs::path temp_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<Engine> engine_;
    ui::UiSystem* ui_ = nullptr;
    DataLoader* loader_ = nullptr;
    GameManager* manager_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
};

}  // namespace el::bench
