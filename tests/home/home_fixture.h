#pragma once
// "Main" with the home screen on the small recipe fixture: the board and list of the crafting
// builders, the home screen's counters, missions and offers linked into the board, a popup
// registry, and the recording ad double installed as the ad service.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "home/counters/balance_counters.h"
#include "home/home_builders.h"
#include "home/missions/mission_controller.h"
#include "home/missions/mission_popups.h"
#include "home/offers/merge_offers.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "tests/crafting/board/board_fixture.h"
#include "tests/home/recording_ads.h"

namespace el::test {

struct HomeOptions {
    std::vector<std::string> owned;
    int coins = 0;
    int tickets = 0;
    std::chrono::year_month_day today{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{29}};
    bool holdChunks = false;
    FixtureChanges archive;
    Localization* texts = nullptr;  // the UI-text library the screen follows
    // Tunes the home screen after it is built, before it wakes.
    std::function<void(HomeScreen&)> tune;
    // Save-store values written before the game starts.
    std::function<void(SaveStore&)> saved;
};

class HomeTest : public BoardTest {
protected:
    static constexpr ui::Vector2 kLeft{380, 1302};
    static constexpr ui::Vector2 kRight{700, 1302};

    void TearDown() override {
        AdService::Install({});
        BoardTest::TearDown();
    }

    void StartHome(HomeOptions options = {}) {
        BoardOptions board;
        board.owned = options.owned;
        board.coins = options.coins;
        board.holdChunks = options.holdChunks;
        board.archive = options.archive;
        board.localization = options.texts;
        today_ = options.today;
        board.wire = [this, options](Scene& scene, GameController& controller) {
            if (!PopupManager::Instance())
                scene.CreateObject("PopupManager").AddComponent<PopupManager>();
            if (options.saved) {
                options.saved(manager_->saveStore());
                if (RemoteConfigControl* remote = RemoteConfigControl::Instance())
                    remote->InitDictionary();
            }
            UiArt plain(nullptr);
            home_ = BuildHomeScreen(scene, *scene.Find("Canvas"), controller, plain, options.texts);
            home_.day2->today = [this] { return today_; };
            if (options.tune)
                options.tune(home_);
        };
        Start(board);
        if (options.tickets)
            manager_->AddTicket(options.tickets, true);
        ads_ = &Keep<RecordingAds>("Ads");
        AdService::Install(ads_->SelfRef<RecordingAds>());
        Step(2);
    }

    // Drops `b` onto `a` on a clear board and waits for the drop to resolve.
    void Merge(const std::string& a, const std::string& b) {
        board_->ClearViewBoard();
        Step();
        Place(a, kRight);
        Place(b, kLeft);
        Drag(kLeft, kRight);
        ASSERT_TRUE(StepUntil([&] { return !board_->isBusy(); })) << a << " + " << b;
        Step(2);
    }
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }

    // A tap on an object's centre, through the raycast.
    void Click(GameObject& object) {
        ui::Vector2 at = ui::RectOf(object).ScreenBounds().center();
        ui_->InjectPointerDown(at, 0);
        Step();
        ui_->InjectPointerUp(at, 0);
        Step();
    }
    void Click(Component& c) { Click(c.gameObject()); }
    GameObject& Part(PopupBase& popup, const std::string& path) {
        GameObject* object = popup.gameObject().Find("Canvas/Panel/Body/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object ? *object : popup.gameObject();
    }
    // Waits until a popup is open and takes input.
    bool Opened(PopupBase& popup, int frames = 400) {
        return StepUntil([&] { return popup.isOpening && !popup.isProcessing; }, frames);
    }
    bool Closed(PopupBase& popup, int frames = 400) {
        return StepUntil([&] { return !popup.isOpening; }, frames);
    }
    static void SetRemote(SaveStore& store, const std::string& name, bool value) {
        store.Save<bool>("RemoteVariable_" + name, value);
    }
    bool SavedFlag(const char* key, bool fallback) { return manager_->saveStore().Load<bool>(key, fallback); }
    std::string CounterText(TicketManager* t) const { return TextOf(t->counterValue->Text.get()); }
    std::string CounterText(CoinManager* c) const { return TextOf(c->counterValue->Text.get()); }
    static std::string TextOf(const ui::Text* text) { return text ? text->text() : std::string(); }

    HomeScreen home_;
    RecordingAds* ads_ = nullptr;
    std::chrono::year_month_day today_{};
};

}  // namespace el::test
