#pragma once
// The scene "Main" on an engine of the caller's, shared by the board's tests and the benches: the
// app-wide services "Main" reads (the recipe loader, GameManager, remote configuration, sound) kept
// across scene loads as the first scene keeps them, and "Main" registered with a builder. The
// tests build it from the crafting builders alone (the board and the list on the game's canvas,
// without the header); the benches pass the game's own builder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "crafting/board/board_builders.h"
#include "crafting/board/game_controller.h"
#include "crafting/data/data_loader.h"
#include "crafting/list/list_builders.h"
#include "crafting/list/main_gui.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "shell/helpers/ui_build.h"
#include "shell/remote/remote_config_control.h"
#include "shell/remote/remote_variable_table.h"
#include "shell/sound/background_music.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el::test {

// "Main" from the crafting builders: the board and the list as the game lays them out, in plain
// colours; the list's own texts follow `texts` when given.
inline void BuildBoardAndList(Scene& scene, Localization* texts = nullptr) {
    GameObject& canvas = scene.CreateObject("Canvas");
    BuildCameraCanvas(canvas, 20);
    ui::RectTransform& board = BuildBoardArea(canvas, {});
    OwnedListPanel list = BuildOwnedListPanel(canvas, {}, texts);
    BuildGameController(scene, BuildMainGUI(scene, canvas, board, list, {}));
}

struct MainSceneRigOptions {
    std::filesystem::path packageDir;  // holds data/data.7z and the package's configuration
    std::filesystem::path dataDir;     // the persistent data folder
    unsigned unpackThreads = 0;
    RemoteVariableInfoSO remoteTable;
    std::vector<Sound> sounds;
    backend::Audio* audio = nullptr;
    backend::Haptics* haptics = nullptr;
    // Called on the loader's thread before each chunk read (tests hold the reads with it).
    std::function<void(std::int32_t)> beforeChunkRead;
    // Builds "Main"; BuildBoardAndList when empty.
    std::function<void(Scene&)> buildMain;
};

class MainSceneRig {
public:
    // Adds the services to the engine's active scene; `store` must outlive the engine's scenes.
    MainSceneRig(Engine& engine, SaveStore& store, MainSceneRigOptions options) : engine_(engine) {
        DataLoaderSettings settings{options.packageDir,
                                    options.dataDir,
                                    &store,
                                    {},
                                    options.unpackThreads,
                                    std::move(options.beforeChunkRead)};
        loader_ = &Keep<DataLoader>("DataLoader", settings);
        manager_ = &Keep<GameManager>("GameManager", store);
        Keep<RemoteConfigControl>("RemoteConfig", store, std::move(options.remoteTable), nullptr, nullptr);
        Keep<SoundFXManager>("Sound", store, options.audio, options.haptics).sounds =
            std::move(options.sounds);
        Keep<BackgroundMusic>("Music", store, options.audio);
        std::function<void(Scene&)> build = std::move(options.buildMain);
        if (!build)
            build = [](Scene& scene) { BuildBoardAndList(scene); };
        engine_.RegisterScene("Main", std::move(build));
    }

    // A component on an object of the active scene, kept across scene loads.
    template <class T, class... A>
    T& Keep(const std::string& name, A&&... args) {
        GameObject& object = engine_.activeScene().CreateObject(name);
        T& component = object.AddComponent<T>(std::forward<A>(args)...);
        engine_.DontDestroyOnLoad(object);
        return component;
    }

    // Loaded, with no chunk still waiting to be read.
    bool ChunksSettled() const {
        const ChunkTable* table = loader_->ChunkTable();
        if (!loader_->IsLoadFinished() || !table)
            return false;
        for (std::int32_t n = 0; n < static_cast<std::int32_t>(table->Count()); ++n)
            if (table->State(n) == ChunkState::Waiting)
                return false;
        return true;
    }

    // Steps frames a millisecond apart, so the loader's threads get their turn on a busy machine, until
    // the chunks settle or `frames` have passed.
    bool StepUntilChunksSettled(int frames = 2000) {
        for (int i = 0; i < frames && !ChunksSettled(); ++i) {
            engine_.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ChunksSettled();
    }

    // Loads "Main", lets `step` run its first frames and finds its board and list.
    void OpenMain(const std::function<void()>& step) {
        engine_.LoadScene("Main");
        step();
        board_ = engine_.FindObjectOfType<GameController>();
        gui_ = engine_.FindObjectOfType<MainGUI>();
    }

    DataLoader& loader() const { return *loader_; }
    GameManager& manager() const { return *manager_; }
    GameController* board() const { return board_; }
    MainGUI* gui() const { return gui_; }

private:
    Engine& engine_;
    DataLoader* loader_ = nullptr;
    GameManager* manager_ = nullptr;
    GameController* board_ = nullptr;
    MainGUI* gui_ = nullptr;
};

}  // namespace el::test
