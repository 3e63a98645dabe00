// The home screen in the game's art, as the scene "Main" is shipped: each offer's popup, the mission
// bar with the hint bubble, and coins flying into the counter, drawn by the headless backend (or a
// real window under scripts/window-check) and written to test-output/home/*.png for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "app/app_scenes.h"
#include "home/counters/balance_counters.h"
#include "home/missions/mission_controller.h"
#include "home/missions/mission_popups.h"
#include "home/offers/merge_offers.h"
#include "platform/core/log.h"
#include "platform/sdk/localization.h"
#include "platform/store/save_store.h"
#include "platform/ui/backend_bridge.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/state/game_tool.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/platform/backend/backend_fixture.h"
#include "tests/support/main_render_rig.h"

namespace el {
namespace {
namespace fs = std::filesystem;
namespace bk = el::backend;

// Opens the shipped "Main" scene with a prepared player record, brings up each home popup in turn
// and saves a picture of it. The pictures are not compared with anything; what can fail is
// ExpectDrawn, which samples a few pixels and the positions of named parts, and the state checks
// between the shots. Popups open over time, so each one is followed by a wait before it is
// examined, and is closed again before the next.
class HomeRender : public ::testing::Test {
protected:
    void SetUp() override {
        UserData record;
        record.unlockedElements = {"B", "C", "D", "E", "G", "H", "I", "J", "Bk"};
        record.currentCoin = 1240;
        record.currentTicket = 3;
        test::MainRenderOptions options;
        options.language = language_;
        options.save = [](SaveStore& store) {
            store.Save<std::string>(PopupDay2Element::kFirstLoginKey, "2020-01-01");
        };
        r_ = std::make_unique<test::MainRenderRig>(record, std::move(options));
        ASSERT_TRUE(r_->ready());
        // The popup registry is put in place before Main opens, the same order the home fixture
        // keeps when it builds the screen.
        r_->scene().Keep<PopupManager>("PopupManager");
        ASSERT_TRUE(r_->OpenMain());
        test::MainSceneRig& rig = r_->scene();
        ASSERT_NE(rig.board(), nullptr);
        // The controller belongs to the scene, so it can be looked up only after OpenMain, and
        // this pointer does not own it.
        missions_ = r_->engine().FindObjectOfType<MissionController>();
        ASSERT_NE(missions_, nullptr);
        // A few tiles on the board, as in play.
        const char* keys[] = {"G", "H", "B", "J", "I"};
        // Spreads the tiles 160 apart in two staggered rows: the first lands at 220, 1180, the
        // second at 380, 1370 and the third at 540, 1180. A key without data, or a tile that is
        // not spawned, is skipped.
        for (int i = 0; i < 5; ++i)
            if (auto data = rig.loader().IndexTable().Get(keys[i]))
                if (DragElement* tile =
                        rig.board()->SpawnNewDragElement(keys[i], data->name, data->emoji, false))
                    ui::RectOf(tile->gameObject())
                        .SetPosition(rig.gui()->ScreenToBoard({220.0f + i * 160, 1180.0f + (i % 2) * 190}));
        Seconds(1.5);
    }

    void Seconds(double s) { r_->Seconds(s); }
    // A failed ASSERT leaves only this helper: the test is marked as failed but carries on with
    // its next step. The same holds for ExpectDrawn.
    void Shot(const std::string& name) { ASSERT_TRUE(r_->Save(test::OutputDir("home") / (name + ".png"))); }
    // The popup is drawn over a dimmed game: its panel light, the backdrop beside it dark, and each
    // of its buttons inside the panel.
    void ExpectDrawn(PopupBase& popup, std::initializer_list<const char*> parts) {
        ASSERT_TRUE(popup.isOpening);
        const ui::Rect panel = popup.popup->ScreenBounds();
        // The sample lies 30 pixels inside the panel's left edge at half height, so it reads the
        // panel's own colour only while no part is drawn there.
        const bk::Rgba8 paper = r_->Pixel({panel.xMin() + 30, panel.center().y});
        EXPECT_GT(paper.r, 200);
        EXPECT_GT(paper.g, 200);
        const bk::Rgba8 dim = r_->Pixel({12, 60});
        // The three channels together must stay below 450, an average of 150 each; the point is
        // near the top left corner of the screen, clear of the panel.
        EXPECT_LT(dim.r + dim.g + dim.b, 3 * 150) << "the game behind is dimmed";
        for (const char* part : parts) {
            GameObject* object = popup.gameObject().Find(std::string("Canvas/Panel/Body/") + part);
            ASSERT_NE(object, nullptr) << part;
            // Parts are judged by their centres in screen coordinates, so the result holds
            // whatever the nesting below Body.
            EXPECT_TRUE(panel.Contains(ui::RectOf(*object).ScreenBounds().center())) << part;
        }
    }
    template <class T>
    T& Find() {
        T* found = r_->engine().FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    std::string language_ = "English";
    std::unique_ptr<test::MainRenderRig> r_;
    MissionController* missions_ = nullptr;
};

TEST_F(HomeRender, TheMissionFromOfferToCompleteWithCoinsFlyingHome) {
    // The offer is brought up by repeated reports of made elements; after these five it is open
    // within the wait below.
    for (int i = 0; i < 5; ++i)
        missions_->CheckMission("made");
    Seconds(1.6);
    PopupMission& offer = *missions_->_popupOfferMission;
    ExpectDrawn(offer, {"Element", "Time", "Reward", "Accept"});
    Shot("mission_offer");

    missions_->OnAcceptChallenge();
    // Lowers the idle threshold so that the wait that follows is enough to pass it.
    Find<GetElementPopup>()._interactiveThreshold = 2;
    Seconds(3.5);  // long enough without a press for the hint bubble
    EXPECT_TRUE(missions_->_missionProgress->activeInHierarchy());
    Shot("mission_bar");

    PopupNeedHint& need = Find<PopupNeedHint>();
    need.OnButtonHintClick();
    Seconds(0.6);
    ExpectDrawn(need, {"Ad", "Ticket", "Close"});
    Shot("mission_need_hint");
    // Pays for the hint with a ticket, which the record's three tickets allow, and so leads on to
    // the hint popup without an ad.
    need.OnButtonTicketClick();
    Seconds(0.6);
    PopupHint& hint = *missions_->_popupHint;
    ExpectDrawn(hint, {"Recipe", "OK"});
    Shot("mission_hint");
    hint.ClosePopup();
    Seconds(0.5);

    // Reporting the mission's own key completes it, unlike the "made" reports above, which only
    // led to the offer.
    missions_->CheckMission(missions_->GetCurrentKey());
    Seconds(2.1);
    PopupMissionComplete& complete = *missions_->_popupMissionComplete;
    ExpectDrawn(complete, {"Element", "Reward", "Multiplier", "Claim", "Skip"});
    Shot("mission_complete");
    // Declining the multiplier still pays the plain reward, which is what sends the coins flying.
    complete.OnSkip();
    Seconds(0.65);  // out of their burst, on the way to the counter
    CoinManager& coins = Find<CoinManager>();
    EXPECT_GT(coins.flight->ParticlesInFlight(), 0);
    Shot("coins_flying");
    Seconds(3);
    EXPECT_FALSE(complete.isOpening);
}

TEST_F(HomeRender, TheFailedMissionAndTheOffers) {
    PopupMissionFail& fail = *missions_->_popupMissionFail;
    // Fills and opens the popup directly, so no mission has to be started and left to run out.
    fail.Offer("Bl", "Brick", "🧱", 100, 120);
    Seconds(0.6);
    ExpectDrawn(fail, {"Element", "Reward", "Claim", "Skip"});
    Shot("mission_fail");
    fail.ClosePopup();
    Seconds(0.5);

    // The flag is cleared before the popup opens and stays cleared for the rest of this test.
    r_->scene().manager().isAdsEnable = false;  // the hint's reward comes at once
    GetElementPopup& getElement = Find<GetElementPopup>();
    getElement.OpenPopup();
    Seconds(0.6);
    ExpectDrawn(getElement, {"Element", "Recipe", "Claim"});
    Shot("gameplay_hint");
    getElement.ClosePopup();
    Seconds(0.5);

    PopupGet5Element& get5 = Find<PopupGet5Element>();
    get5.OpenPopup();
    Seconds(0.6);
    ExpectDrawn(get5, {"Gift", "ClaimFree"});
    Shot("get_five");
    get5.ClosePopup();
    Seconds(0.5);

    PopupDay2Element& day2 = Find<PopupDay2Element>();
    day2.OpenPopup();
    Seconds(0.6);
    ExpectDrawn(day2, {"Element", "Claim", "Skip"});
    Shot("second_day_gift");
}

// The longest texts of the game's languages still fit their panels and buttons.
class HomeRenderFrench : public HomeRender {
protected:
    // The language has to be set in the constructor: SetUp copies it into the options when it
    // builds the rig, so a change made after that would not reach the scene.
    HomeRenderFrench() { language_ = "French"; }
};

TEST_F(HomeRenderFrench, TheOffersInFrench) {
    PopupNeedHint& need = Find<PopupNeedHint>();
    need.OpenPopup();
    Seconds(0.6);
    // The part names are object names and not shown texts, so the same list serves every language.
    ExpectDrawn(need, {"Ad", "Ticket", "Close"});
    Shot("fr_mission_need_hint");
    need.ClosePopup();
    Seconds(0.5);
    PopupGet5Element& get5 = Find<PopupGet5Element>();
    get5.OpenPopup();
    Seconds(0.6);
    ExpectDrawn(get5, {"Gift", "ClaimFree"});
    Shot("fr_get_five");
}

}  // namespace
}  // namespace el
