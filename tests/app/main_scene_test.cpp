// The scene "Main" as the game builds it, in the game's art on the headless backend, with the small
// recipe fixture: a damaged nine-slice entry draws its art plainly and never fails the build.
// The frame is written to test-output/app/main_damaged_slices.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "platform/ui/image.h"
#include "shell/helpers/ui_art.h"
#include "tests/app/startup_support.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/main_scene_rig.h"

namespace el {
namespace {
namespace fs = std::filesystem;

fs::path OutputDir() {
    const char* b = std::getenv("EL_BINARY_DIR");
    fs::path dir = (b ? fs::path(b) : fs::temp_directory_path()) / "test-output" / "app";
    fs::create_directories(dir);
    return dir;
}

const ui::Image* ImageAt(Engine& engine, const char* path) {
    GameObject* object = engine.Find(path);
    return object ? object->GetComponent<ui::Image>() : nullptr;
}

TEST(MainScene, ADamagedSlicesEntryDrawsItsArtPlainlyAndMainStillBuilds) {
    test::TempFolder root;
    const fs::path package = root / "package";
    fs::create_directories(package / "data");
    test::WriteFixtureArchive(package / "data/data.7z");
    fs::copy(test::SourceDir() / "assets" / "art", package / "art");
    // The panel's second value is text: the board, the list and the coin pill lose their slices.
    root.Write("package/art/slices.json", R"({"panel": [32, "32", 32, 32], "tile": [40, 40, 40, 40],
        "list_row": [28, 28, 28, 28], "search_field": [36, 36, 36, 36]})");

    LogCapture log;
    Log::SetConsoleEnabled(false);
    auto backend = backend::Backend::CreateHeadless(1080, 1920, package);
    ASSERT_NE(backend, nullptr);
    backend->renderer().SetKeepLastFrame(true);
    SaveStoreOptions storeOptions;
    storeOptions.backgroundCheckpoint = false;
    SaveStore store(root / "save.db", storeOptions);
    UiArt art(&backend->textures());
    AppServices services;
    services.art = &art;
    {
        Engine engine(EngineOptions{2, 60});
        engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
        ui::UiSystem& ui = ui::UiSystem::Install(engine);
        ui::ConnectBackend(ui, *backend, {.pollInput = false});
        test::MainSceneRigOptions options;
        options.packageDir = package;
        options.dataDir = root / "data";
        options.unpackThreads = 2;
        options.remoteTable = test::ShippedTable();
        options.buildMain = [&](Scene& scene) { BuildMainScene(scene, services); };
        test::MainSceneRig rig(engine, store, std::move(options));
        ASSERT_TRUE(rig.StepUntilChunksSettled());
        rig.OpenMain([&] { engine.StepFrames(10); });
        ASSERT_NE(rig.board(), nullptr);
        ASSERT_NE(rig.gui(), nullptr);
        EXPECT_EQ(rig.gui()->ShownCount(), 4u);

        EXPECT_TRUE(
            log.Contains("Art slices entry is not four numbers of zero or more, the art stretches "
                         "whole: panel",
                         LogLevel::Error));
        for (const char* plain : {"Canvas/Board", "Canvas/List", "Canvas/CoinPill"}) {
            const ui::Image* image = ImageAt(engine, plain);
            ASSERT_NE(image, nullptr) << plain;
            EXPECT_TRUE(image->sprite().valid()) << plain;
            EXPECT_EQ(image->sprite().border, backend::Insets{}) << plain;
            EXPECT_EQ(image->type, ui::Image::Type::Sliced) << plain << " stretches whole";
        }
        const ui::Image* field = ImageAt(engine, "Canvas/List/Search");
        ASSERT_NE(field, nullptr);
        EXPECT_NE(field->sprite().border, backend::Insets{}) << "the good entries keep their slices";
        EXPECT_TRUE(backend->renderer().SaveScreenshot(OutputDir() / "main_damaged_slices.png"));
        ui::DisconnectBackend(ui);
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace el
