// The library, the recipe path and the dark mode of "Main" in the game's art on the headless backend,
// with the recipe fixture. The frames are written to test-output/home/ (library.png, recipe_path.png,
// dark_mode.png) for a look, and checked with pixel probes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "home/dark_mode_controller.h"
#include "home/library_popup.h"
#include "home/recipe_path_popup.h"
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

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// Weighted brightness in whole numbers from 0 to 255, alpha ignored. White gives 2550 / 10 = 255
// and pure green 1530 / 10 = 153.
int Luma(bk::Rgba8 c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

TEST(HomeRender, TheLibraryTheRecipePathAndTheDarkMode) {
    test::TempFolder root;
    UserData record;
    // Twelve elements in unlock order; with nine marked as seen below, Bk, Bl and DI are the ones
    // left over.
    record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J", "K", "Bk", "Bl", "DI"};
    test::RenderPackage rendered(root.Path(), record, {"art", "config"}, false);
    const fs::path& package = rendered.package();
    bk::Backend* backend = rendered.backend();
    ASSERT_NE(backend, nullptr);
    SaveStore& store = rendered.store();
    store.Save<std::int64_t>(LibraryPopupUpdate::kSeenKey, 9);  // the last three are new
    // The art, the services and the store stand outside the inner block, so they outlive the
    // engine and the scene that use them.
    UiArt art(&backend->textures());
    AppServices services;
    services.art = &art;
    const fs::path out = test::OutputDir("home");
    {
        Engine engine(EngineOptions{2, 60});
        engine.AddSystem(std::make_shared<AppFrameSystem>(*backend));
        ui::UiSystem& ui = ui::UiSystem::Install(engine);
        // The test opens popups by calling them, so device input is not polled and cannot disturb
        // the frames.
        ui::ConnectBackend(ui, *backend, {.pollInput = false});
        test::MainSceneRigOptions options;
        options.packageDir = package;
        options.dataDir = root / "data";
        options.unpackThreads = 2;
        options.remoteTable = RemoteVariableInfoSO::Load(package / RemoteVariableInfoSO::kPackagePath);
        options.buildMain = [&](Scene& scene) { BuildMainScene(scene, services); };
        test::MainSceneRig rig(engine, store, std::move(options));
        ASSERT_TRUE(rig.StepUntilChunksSettled());
        rig.OpenMain([&] { engine.StepFrames(10); });
        auto* library = engine.FindObjectOfType<LibraryPopupUpdate>();
        auto* recipe = engine.FindObjectOfType<RecipePopup>();
        auto* dark = engine.FindObjectOfType<DarkModeController>();
        ASSERT_TRUE(library && recipe && dark);
        // Reads one pixel of what the renderer last drew, so frames must be stepped after a change
        // before it is probed.
        auto pixel = [&](int x, int y) { return backend->renderer().ReadPixels({x, y, 1, 1}).At(0, 0); };
        auto screenOf = [&](const std::string& path) {
            GameObject* object = engine.Find(path);
            // A lambda that returns a value cannot use a fatal assertion, so a missing object is
            // reported and a default point returned.
            EXPECT_NE(object, nullptr) << path;
            return object ? ui::RectOf(*object).ScreenBounds().center() : ui::Vector2{};
        };

        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "main.png"));
        library->OpenPopup();
        // Forty frames are two thirds of a second at 60 a second, enough for the popup to finish
        // opening before the picture is taken.
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "library.png"));
        // The panel is light, the dimmed screen around it dark; the first tile's card is white.
        EXPECT_GT(Luma(pixel(540, 1760)), 200) << "panel";
        EXPECT_LT(Luma(pixel(10, 10)), 120) << "backdrop";
        LibraryItem* first = nullptr;
        // Cells come in no assumed order, so the top row is picked by its data index and its first
        // tile taken.
        for (RecyclingCell* cell : library->listView()->ActiveCellViews())
            if (auto* row = dynamic_cast<NewLibraryItem*>(cell); row && cell->dataIndex() == 0)
                first = row->libraryItems[0].get();
        ASSERT_NE(first, nullptr);
        const ui::Vector2 card = ui::RectOf(first->gameObject()).ScreenBounds().center();
        // Beside its picture, clear of the emoji and the name.
        EXPECT_GT(Luma(pixel(static_cast<int>(card.x) - 100, static_cast<int>(card.y))), 220) << "tile";

        // Called directly instead of by a tap, so the element does not have to be on screen.
        library->OnClickItem("Bk");
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "recipe_path.png"));
        const ui::Vector2 plate = screenOf("Canvas/RecipePopup/Canvas/Panel/Body/Picture");
        // Probes 135 pixels above the centre, to hit the plate and not the picture drawn in its
        // middle.
        EXPECT_GT(Luma(pixel(static_cast<int>(plate.x), static_cast<int>(plate.y) - 135)), 150)
            << "picture plate";
        // Both popups must be gone before the dark mode is probed, as they would cover the board.
        recipe->ClosePopup();
        library->ClosePopup();
        engine.StepFrames(30);

        // This is a toggle, so the checks below hold only because the saved record starts in light
        // mode.
        dark->SwapMode();
        engine.StepFrames(80);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "dark_mode.png"));
        EXPECT_LT(Luma(pixel(540, 700)), 90) << "the board in the dark";
        EXPECT_LT(Luma(pixel(540, 600 + 1100)), 90) << "the list panel in the dark";
        // Cut the link while both sides still exist: the engine and its UI end with this block,
        // the backend later.
        ui::DisconnectBackend(ui);
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace el
