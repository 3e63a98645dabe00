#pragma once
// The scene "Main" on the full shipped recipe data, for the bench and the screenshot: the app-wide
// loader, GameManager, remote configuration and sound, then "Main" as the game builds it. With a
// backend the frames are drawn in the game's art (headless or in a real window); without, only the
// game's logic runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/app_scenes.h"
#include "platform/backend/backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/ui_system.h"
#include "shell/helpers/ui_art.h"
#include "shell/state/game_tool.h"
#include "tests/support/main_scene_rig.h"

namespace el::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
inline double Max(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

template <class F>
double Measure(F&& f) {
    auto start = Clock::now();
    f();
    return Ms(Clock::now() - start);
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
    Localization* localization = nullptr;  // the UI-text library "Main" follows
};

// The benches' common flags: "--short" (returned) and "--package-dir DIR" (over the caller's
// default). Other flags are left to the bench.
inline bool ReadBenchFlags(int argc, char** argv, HarnessOptions& options) {
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--package-dir") == 0 && i + 1 < argc)
            options.packageDir = argv[++i];
    }
    return quick;
}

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

        art_ = std::make_unique<UiArt>(backend_ ? &backend_->textures() : nullptr);
        services_.art = art_.get();
        services_.localization = options_.localization;
        test::MainSceneRigOptions rigOptions;
        rigOptions.packageDir = options_.packageDir;
        rigOptions.dataDir = temp_ / "persistent";
        rigOptions.remoteTable =
            RemoteVariableInfoSO::Load(options_.packageDir / RemoteVariableInfoSO::kPackagePath);
        rigOptions.sounds = SoundFXManager::DefaultSounds();
        rigOptions.audio = backend_ ? backend_->audio() : nullptr;
        rigOptions.haptics = backend_ ? &backend_->haptics() : nullptr;
        rigOptions.buildMain = [this](Scene& scene) { BuildMainScene(scene, services_); };
        rig_ = std::make_unique<test::MainSceneRig>(*engine_, *store_, std::move(rigOptions));
        loader_ = &rig_->loader();
        manager_ = &rig_->manager();
    }
    ~Harness() {
        rig_.reset();
        engine_.reset();
        art_.reset();
        backend_.reset();
        store_.reset();
        std::error_code ec;
        fs::remove_all(temp_, ec);
    }

    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        return rig_->Keep<T>(name, std::forward<A>(args)...);
    }

    // The archive unpacked, the index read and every chunk in memory.
    bool LoadData(double& seconds) {
        auto start = Clock::now();
        while (!rig_->ChunksSettled()) {
            if (loader_->Status() == LoaderStatus::Failed || Clock::now() - start > std::chrono::minutes(3))
                return false;
            engine_->Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        seconds = Ms(Clock::now() - start) / 1000;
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
        // Through the store, as the game's record reaches the manager when it loads.
        UserData record = manager_->userData;
        record.unlockedElements = std::move(owned);
        record.currentCoin = coins;
        GameTool::SaveUserData(manager_->saveStore(), record);
        manager_->LoadData();
        rig_->OpenMain([this] { Frames(2); });
        board_ = rig_->board();
        gui_ = rig_->gui();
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
    SaveStore& store() { return *store_; }
    const fs::path& temp() const { return temp_; }
    backend::Backend* platform() { return backend_.get(); }

private:
    HarnessOptions options_;
    fs::path temp_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<UiArt> art_;
    AppServices services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<test::MainSceneRig> rig_;
    ui::UiSystem* ui_ = nullptr;
    DataLoader* loader_ = nullptr;
    GameManager* manager_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
};

// What a player who merged the start elements and then their results for a while owns.
inline std::vector<std::string> Progress(DataLoader& loader, std::size_t count) {
    std::vector<std::string> owned{"B", "C", "D", "E"};
    std::unordered_set<std::string> have(owned.begin(), owned.end());
    for (std::size_t i = 0; i < owned.size() && owned.size() < count; ++i)
        for (std::size_t j = 0; j <= i && owned.size() < count; ++j) {
            PairLookup found = loader.Lookup(owned[i], owned[j]);
            if (found.status == PairStatus::Found && loader.IndexTable().Contains(found.result) &&
                have.insert(found.result).second)
                owned.push_back(found.result);
        }
    return owned;
}

}  // namespace el::bench
