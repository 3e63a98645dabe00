// The tab bar's pages and the first-run tutorial of "Main" in the game's art on the headless backend,
// with the recipe fixture. The frames are written to test-output/home/ (tutorial.png, settings.png,
// tab_library.png, shop.png, shop_reward.png, settings_dark.png, tab_explore.png) for a look, and
// checked with pixel probes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "home/tutorial/home_tutorial.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_base.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/files.h"
#include "tests/support/main_render_rig.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// Integer brightness with weights 3, 6 and 1 out of 10, so the result stays within 0 to 255: white
// gives 2550 / 10 = 255, and {40, 120, 220} gives 1060 / 10 = 106.
int Luma(bk::Rgba8 c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}

// One long run through a single "Main": each page is opened from the state the previous one left,
// so the order of the steps matters.
TEST(HomeRender, TheTabsPagesAndTheTutorial) {
    UserData record;
    record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J"};
    record.currentCoin = 320;
    // The record sets only elements and coins, so the tutorial has not been played and its hand
    // appears on this first start.
    test::MainRenderRig r(record);
    const fs::path out = test::OutputDir("home");
    {
        ASSERT_TRUE(r.OpenMain());
        Engine& engine = r.engine();
        bk::Backend* backend = &r.backend();
        auto* menu = engine.FindObjectOfType<MenuTab>();
        auto* tutorial = engine.FindObjectOfType<HomeTutorial>();
        auto* shop = engine.FindObjectOfType<ShopController>();
        ASSERT_TRUE(menu && tutorial && shop);
        auto pixel = [&](ui::Vector2 at) { return r.Pixel(at); };
        auto screenOf = [&](const std::string& path) { return r.ScreenOf(path); };

        // The first start: the hand on its way from the list's first entry to the board.
        engine.StepFrames(100);
        ASSERT_TRUE(tutorial->hand->activeSelf());
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "tutorial.png"));
        // The hand keeps moving, so the ring's place is looked up in the same frame that is
        // probed.
        const ui::Vector2 ring = screenOf("Canvas/TutorialHand/Click");
        EXPECT_GT(pixel(ring).b, pixel(ring).r) << "the click ring under the finger";

        menu->OpenSetting();
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "settings.png"));
        // A point by the left edge, beside the panel, where the darkened scene shows.
        EXPECT_LT(Luma(pixel({10, 1000})), 120) << "backdrop";
        const ui::Vector2 music = screenOf("Canvas/Settings/Canvas/Panel/Body/Music/Switch");
        const bk::Rgba8 on = pixel(music - ui::Vector2{30, 0});
        // The margin of 40 rules out a grey switch, whose red and green would be about equal.
        EXPECT_GT(on.g, on.r + 40) << "the music switch is on: green";
        const ui::Vector2 tab = screenOf("Canvas/Tabs/Settings/Focus");
        EXPECT_GT(pixel(tab).b, pixel(tab).g + 40) << "the selected tab's marker";

        menu->OpenLibrary();
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "tab_library.png"));

        // The library page before this is only saved as a picture and has no probe of its own.
        menu->OnButtonShopClick();
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "shop.png"));
        const ui::Vector2 free = screenOf("Canvas/Shop/Canvas/Panel/Body/Daily/ClaimFree");
        EXPECT_GT(pixel(free + ui::Vector2{-200, 0}).g, 150) << "the free claim button";
        // Probed before the claim below, since claiming the free element puts the dot out.
        const ui::Vector2 dot = screenOf("Canvas/Tabs/Shop/NewNoti");
        EXPECT_GT(pixel(dot).r, 180) << "the shop tab's dot";
        // Called directly instead of tapped; it opens the reward popup, which is probed next.
        shop->dailyItem->OnClaimFree();
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "shop_reward.png"));
        const ui::Vector2 line = screenOf("Canvas/BuySuccess/Canvas/Panel/Body/Description");
        EXPECT_GT(Luma(pixel(line + ui::Vector2{-250, 0})), 200) << "the reward popup's panel";

        // The reward popup has to go first, or it would still be open in the settings picture.
        engine.FindObjectOfType<PopupBuySuccess>()->ClosePopup();
        menu->OpenSetting();
        engine.StepFrames(40);
        // SwapMode toggles: this call turns the dark mode on and the next one turns it off again,
        // so the Explore picture is taken in the light mode.
        menu->settingPopup->SwapMode();
        // Twice the frames given to a page, so that the change of colours is over before the
        // probe.
        engine.StepFrames(80);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "settings_dark.png"));
        const ui::Vector2 row = screenOf("Canvas/Settings/Canvas/Panel/Body/Sound");
        EXPECT_LT(Luma(pixel(row + ui::Vector2{-200, 50})), 90) << "a settings row in the dark";

        // The Explore tab opens the theme shop.
        menu->settingPopup->SwapMode();
        engine.StepFrames(80);
        menu->OpenExplore();
        engine.StepFrames(40);
        // The page is looked up by its path; if it is missing the pointer is null and the
        // assertion stops the test before it is used.
        PopupBase* themes = engine.Find("Canvas/ExplorePages/ShopExploreNew")
                                ? engine.Find("Canvas/ExplorePages/ShopExploreNew")->GetComponent<PopupBase>()
                                : nullptr;
        ASSERT_NE(themes, nullptr);
        EXPECT_TRUE(themes->isOpening);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "tab_explore.png"));
    }
}

}  // namespace
}  // namespace el
