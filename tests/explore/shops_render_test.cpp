// The home screen's explore pages in the game's art on the headless backend, with the shipped
// catalogue and the recipe fixture. The frames are written to test-output/explore/ (theme_shop.png,
// buy_popup.png, milestone_notice.png, card_draw.png, paged_shop.png, paged_shop_owned.png) for a look,
// and checked with pixel probes. Every shop shows a theme's own picture; the emoji stands in only
// where the picture is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "explore/explore_shops.h"
#include "explore/theme_picture.h"
#include "home/shop/shop_daily.h"
#include "home/tabs/menu_tab.h"
#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "platform/store/save_store.h"
#include "platform/ui/text.h"
#include "shell/remote/remote_config_control.h"
#include "tests/support/main_render_rig.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// Weighs green most and blue least, and the weights sum to ten, so the result stays within 0 to
// 255. White gives 255, pure green 153 and pure blue 25, so a probe asking for more than 150 needs
// a light pixel or a strong green.
int Luma(bk::Rgba8 c) {
    return (c.r * 3 + c.g * 6 + c.b) / 10;
}
// Distance between the strongest and the weakest channel, whatever the brightness. A pure grey
// gives 0; (200, 196, 190) gives 10 and would still pass as grey under the limit of 12 used below.
int Spread(bk::Rgba8 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// The thumbnail under `path` shows its theme's own picture, not the emoji on a plate.
void ExpectPicture(Engine& engine, const std::string& path) {
    // The helper runs for several thumbnails, so the path is added to its failure messages. A
    // failed ASSERT here leaves the helper, while the calling test runs on.
    SCOPED_TRACE(path);
    GameObject* box = engine.Find(path.c_str());
    ASSERT_NE(box, nullptr);
    auto* view = box->GetComponent<ThemePictureView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->plate && view->emoji);
    // Validity is checked as well because an empty sprite would also differ from the fallback
    // plate in the next check.
    EXPECT_TRUE(view->plate->sprite().valid());
    EXPECT_FALSE(view->plate->sprite().texture.SameAs(view->fallbackPlate.texture))
        << "the picture, not the plate";
    EXPECT_EQ(view->emoji->text(), "");
}

// One scene is kept for the whole run, so the steps depend on their order: a page or popup is
// closed and given frames to go before the next one is probed, and the coins and flags carry over.
TEST(ExploreShopsRender, TheShopsTheBuyPopupTheMilestonesAndTheCardDraw) {
    UserData record;
    record.currentCoin = 1800;
    // Themes 1 and 3 are owned, 2 and 4 are not. The probes below rely on this for the play
    // button, the claimable first milestone, the grey page and the coloured one.
    record.unlockedExploreDatas = {UserData::UnlockedExploreData("1"), UserData::UnlockedExploreData("3")};
    record.unlockedExploreDatas[0].unlockedElements.push_back("E");
    test::MainRenderRig r(record,
                          {.save = [](SaveStore& store) { store.Save<bool>("FirstTutorial", false); }});
    const fs::path out = test::OutputDir("explore");
    {
        ASSERT_TRUE(r.OpenMain());
        Engine& engine = r.engine();
        SaveStore& store = r.store();
        bk::Backend* backend = &r.backend();
        auto* menu = engine.FindObjectOfType<MenuTab>();
        auto* shop = engine.FindObjectOfType<ShopExploreNew>();
        auto* draw = engine.FindObjectOfType<ExplorePopup>();
        auto* paged = engine.FindObjectOfType<ShopExplore>();
        // These pointers are used to the end of the test, which holds because "Main" is not loaded
        // again.
        ASSERT_TRUE(menu && shop && draw && paged);
        auto pixel = [&](ui::Vector2 screen) { return r.Pixel(screen); };
        auto screenOf = [&](const std::string& path) { return r.ScreenOf(path); };

        menu->OpenExplore();
        engine.StepFrames(60);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "theme_shop.png"));
        const char* body = "Canvas/ExplorePages/ShopExploreNew/Canvas/Panel/Body/";
        const ui::Vector2 thumb = screenOf(std::string(body) + "Themes/Content/Card2/Thumbnail");
        const bk::Rgba8 ocean = pixel(thumb + ui::Vector2{0, 70});
        // Channels are compared with a margin instead of an exact colour: with red at 40, blue
        // must be at least 101.
        EXPECT_GT(ocean.b, ocean.r + 60) << "Ocean's thumbnail in its blue";
        const ui::Vector2 play = screenOf(std::string(body) + "Themes/Content/Card1/Play");
        const bk::Rgba8 green = pixel(play + ui::Vector2{-70, 0});
        EXPECT_GT(green.g, green.r + 40) << "the owned theme's play button";
        const ui::Vector2 milestone = screenOf(std::string(body) + "Milestones/Milestone1");
        EXPECT_GT(Luma(pixel(milestone + ui::Vector2{0, 60})), 150) << "the claimable milestone's shine";
        // Card 1 is owned and cards 2 and 4 are locked, so the picture is expected in both states.
        for (const char* card : {"Card1", "Card2", "Card4"})
            ExpectPicture(engine, std::string(body) + "Themes/Content/" + card + "/Thumbnail");

        // This opens the popup for theme 4 and buys nothing; the theme stays unowned for the next
        // order.
        shop->BuyExploreTheme(*shop->_themesData.GetThemeData("4"));
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "buy_popup.png"));
        const ui::Vector2 coin = screenOf("Canvas/ExplorePages/BuyExploreTheme/Canvas/Panel/Body/BuyCoin");
        EXPECT_GT(pixel(coin + ui::Vector2{200, 0}).g, 150) << "the coin button";
        const ui::Vector2 frame = screenOf("Canvas/ExplorePages/BuyExploreTheme/Canvas/Panel/Body/Frame");
        const bk::Rgba8 space = pixel(frame + ui::Vector2{0, 160});
        EXPECT_GT(space.b, space.g + 20) << "the frame in Space's violet";
        const std::string buyThumb = "Canvas/ExplorePages/BuyExploreTheme/Canvas/Panel/Body/Frame/Thumbnail";
        ExpectPicture(engine, buyThumb);
        engine.FindObjectOfType<PopupBuyExploreTheme>()->ClosePopup();
        engine.StepFrames(30);
        {
            // A theme whose picture the package lacks: its emoji on its colour, and an error line.
            auto* buy = engine.FindObjectOfType<PopupBuyExploreTheme>();
            // A copy, so the broken path does not reach the shop's own catalogue. The icon and the
            // colour stay as shipped and are compared below.
            ExploreThemeData lost = *shop->_themesData.GetThemeData("4");
            lost.thumbnail = "themes/nowhere";
            // The capture has to exist before OrderTheme, which leads to the error line being
            // logged.
            LogCapture log;
            buy->OrderTheme(lost);
            engine.StepFrames(40);
            auto* view = engine.Find(buyThumb.c_str())->GetComponent<ThemePictureView>();
            EXPECT_TRUE(log.Contains("Theme picture is missing", LogLevel::Error));
            EXPECT_EQ(view->emoji->text(), lost.icon);
            EXPECT_TRUE(view->plate->sprite().texture.SameAs(view->fallbackPlate.texture));
            EXPECT_NEAR(view->plate->color().b, lost.themeColor.b, 1e-3) << "the plate in the theme's colour";
            buy->ClosePopup();
            engine.StepFrames(30);
        }

        // The first milestone pays 1000 coins, which raises the balance from 1800 to 2800, enough
        // for the card draw at 1000 further down.
        shop->_unlockReward->OnClaimItem(*engine.Find((std::string(body) + "Milestones/Milestone1").c_str())
                                              ->GetComponent<ExploreUnlockRewardItem>());
        engine.StepFrames(40);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "milestone_notice.png"));
        EXPECT_GT(
            Luma(pixel(screenOf("Canvas/BuySuccess/Canvas/Panel/Body/Description") + ui::Vector2{-250, 0})),
            200)
            << "the reward notice over the theme shop";
        engine.FindObjectOfType<PopupBuySuccess>()->ClosePopup();
        engine.StepFrames(30);

        // With both flags off the Explore tab leads to the card draw. InitDictionary has to follow
        // the saves and come before OpenExplore, so that the page is picked from the new values.
        store.Save<bool>("RemoteVariable_explore_mode_v3", false);
        store.Save<bool>("RemoteVariable_shop_explore_on", false);
        RemoteConfigControl::Instance()->InitDictionary();
        menu->OpenExplore();
        engine.StepFrames(40);
        draw->UnlockWithMoney();
        engine.StepFrames(30);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "card_draw.png"));
        // No card is current until a draw has happened, so a refused draw stops the test here.
        ASSERT_NE(draw->currentItem(), nullptr);
        // Which card turns is left to the draw, so its place is taken from the item itself and not
        // from a fixed path.
        const ui::Vector2 drawn = ui::RectOf(draw->currentItem()->gameObject()).ScreenBounds().center();
        const bk::Rgba8 rim = pixel(drawn + ui::Vector2{0, -85});
        EXPECT_GT(rim.g, rim.r + 60) << "the drawn card's green border";
        draw->ClosePopup();
        engine.StepFrames(30);

        // The v3 flag is still off from above, so turning this one on selects the paged shop.
        store.Save<bool>("RemoteVariable_shop_explore_on", true);
        RemoteConfigControl::Instance()->InitDictionary();
        menu->OpenExplore();
        engine.StepFrames(30);
        // ChangePage counts from zero while the objects count from one: index 1 is Page2, which
        // shows theme 2.
        paged->ChangePage(1);
        engine.StepFrames(60);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "paged_shop.png"));
        const ui::Vector2 grey =
            screenOf("Canvas/ExplorePages/ShopExplore/Canvas/Panel/Body/Pages/Content/Page2/Thumbnail");
        // The grey comes from a material on the thumbnail, not from another sprite, so the same
        // page also passes the picture check that follows.
        EXPECT_LT(Spread(pixel(grey + ui::Vector2{0, 200})), 12) << "a theme not owned is grey";
        ExpectPicture(engine,
                      "Canvas/ExplorePages/ShopExplore/Canvas/Panel/Body/Pages/Content/Page2/Thumbnail");
        paged->ChangePage(2);
        engine.StepFrames(60);
        ASSERT_TRUE(backend->renderer().SaveScreenshot(out / "paged_shop_owned.png"));
        const ui::Vector2 garden =
            screenOf("Canvas/ExplorePages/ShopExplore/Canvas/Panel/Body/Pages/Content/Page3/Thumbnail");
        const bk::Rgba8 g = pixel(garden + ui::Vector2{0, 200});
        // A thumbnail still drawn in grey would have green and blue nearly equal and fail this
        // margin.
        EXPECT_GT(g.g, g.b + 30) << "an owned theme in its colours";
    }
}

}  // namespace
}  // namespace el
