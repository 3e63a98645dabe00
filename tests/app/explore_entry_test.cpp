// From the home screen into explore mode and back, as the game composes its scenes: the explore
// button on "Main" opens the theme shop of the shipped themes, an owned theme's card plays it on the
// explore board, and the board's home button comes back to the main board.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_scenes.h"
#include "crafting/board/game_controller.h"
#include "explore/data_containter.h"
#include "explore/explore_mode.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/selectable.h"
#include "shell/popups/popup_base.h"
#include "shell/popups/popup_manager.h"
#include "tests/app/startup_support.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/files.h"
#include "tests/support/main_scene_rig.h"
#include "tests/support/press_button.h"

namespace el {
namespace {
namespace fs = std::filesystem;

using test::PressButton;

TEST(ExploreEntry, TheHomeScreenOpensAThemeAndItsHomeButtonComesBack) {
    test::TempFolder root;
    fs::create_directories(root / "package/data");
    test::WriteFixtureArchive(root / "package/data/data.7z");
    Log::SetConsoleEnabled(false);
    SaveStoreOptions storeOptions;
    storeOptions.backgroundCheckpoint = false;
    SaveStore store(root / "save.db", storeOptions);
    AppServices services;
    services.packageDir = test::BinaryDir() / "assets";  // the themes as the build wrote them
    {
        Engine engine(EngineOptions{2, 60});
        ui::UiSystem::Install(engine).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        test::MainSceneRigOptions options;
        options.packageDir = root / "package";
        options.dataDir = root / "data";
        options.unpackThreads = 2;
        options.remoteTable = test::ShippedTable();
        options.buildMain = [&](Scene& scene) { BuildMainScene(scene, services); };
        test::MainSceneRig rig(engine, store, std::move(options));
        rig.Keep<PopupManager>("PopupManager");
        DataContainter& container = rig.Keep<DataContainter>("DataContainter");
        engine.RegisterScene("Explore", [&](Scene& scene) { BuildExploreScene(scene, services); });
        ASSERT_TRUE(rig.StepUntilChunksSettled());
        rig.OpenMain([&] { engine.StepFrames(10); });
        ASSERT_NE(rig.board(), nullptr);

        rig.manager().AddExploreTheme("13");
        ASSERT_TRUE(PressButton(engine, "Canvas/ExploreButton"));
        engine.StepFrames(30);
        GameObject* shop = engine.Find("Canvas/ExplorePages/ShopExploreNew");
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->GetComponent<PopupBase>()->isOpening);
        ASSERT_TRUE(PressButton(
            engine, "Canvas/ExplorePages/ShopExploreNew/Canvas/Panel/Body/Themes/Content/Card13/Play"));
        engine.StepFrames(5);
        ExploreLoader* loader = ExploreLoader::Instance();
        ASSERT_NE(loader, nullptr);
        ASSERT_TRUE(loader->Loaded()) << loader->error();
        EXPECT_EQ(loader->currentThemeData()->themeID, "13");
        EXPECT_EQ(container.currentThemeID, "13");
        ASSERT_NE(engine.FindObjectOfType<ExploreController>(), nullptr);
        EXPECT_EQ(engine.FindObjectOfType<ExploreController>()->OwnedCount(), 4);

        ASSERT_TRUE(PressButton(engine, "Canvas/HomeButton"));
        engine.StepFrames(10);
        EXPECT_EQ(ExploreLoader::Instance(), nullptr);
        EXPECT_EQ(engine.FindObjectOfType<ExploreController>(), nullptr);
        GameController* board = engine.FindObjectOfType<GameController>();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->model().Contains("B")) << "the main board plays the main game again";
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace el
