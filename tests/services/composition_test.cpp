// The services as the game's first scene composes them, on the small recipe fixture: kept into
// "Main", the reminders scheduled, the framework's start run, the rating dialog opened by the
// game's own trigger, the overlay over the board, and the test keys of the framework's test mode.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/app_scenes.h"
#include "home/language/language_popup.h"
#include "platform/net/http_client.h"
#include "platform/sdk/consent_service.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/store/preference_store.h"
#include "services/client/quorvan_manager.h"
#include "services/connectivity/panel_no_internet.h"
#include "services/notifications/notification_tray.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/services/services_fixture.h"

namespace el {
namespace {
namespace fs = std::filesystem;

// Brings up the real scenes over temporary folders and checks that the services work together, not
// one at a time. The constructor lays out the package and data folders, Run builds the services
// and passes them to the scenes by pointer through services_, and the test steps frames from the
// splash scene to the main one. From there it reaches the services through the persistent scene
// and their instances. The steps of the test build on one another: each dialog is closed before
// the next is opened, so the counts start from zero.
class CompositionTest : public test::ServicesTest {
protected:
    CompositionTest() {
        fs::create_directories(dir_ / "package/data");
        fs::create_directories(dir_ / "data");
        test::WriteFixtureArchive(dir_ / "package/data/data.7z");
        // The recursive copy makes package/config itself, but its parent has to exist, which the
        // first create_directories call sees to.
        fs::copy(test::SourceDir() / "assets/config", dir_ / "package/config", fs::copy_options::recursive);
        // Both values go in before Run hands settings_ to the services; test mode is what the S
        // key near the end of the test depends on.
        settings_.Set("consent.update_delay_seconds", 0.0);
        settings_.Set("client_framework.test_mode", true);
    }
    ~CompositionTest() override {
        // The engine goes first because its scenes hold raw pointers to members of this class.
        // Those members are destroyed before the inherited engine_, so without this reset the
        // scenes would outlive what they point at.
        engine_.reset();
        notifications_.reset();
        http_.reset();
    }
    // Builds the HTTP client before the remote config service that takes it by reference. On
    // return only the splash scene has been asked for, so the caller still has to step frames
    // until InMain holds.
    void Run() {
        http_ = std::make_unique<HttpClient>(engine().mainQueue());
        notifications_ = std::make_unique<LocalNotifications>(*timer_, settings_, dir_ / "data");
        consent_ = std::make_unique<ConsentService>(*timer_, settings_, dir_ / "data");
        remote_ =
            std::make_unique<RemoteConfigService>(engine().mainQueue(), *http_, settings_, dir_ / "data");
        // Pins the network state instead of using the host's. services_ gets a pointer to this
        // same object, so a later override reaches the overlay too.
        reachability_.SetOverride(Reachability::ViaLocalAreaNetwork);
        services_.store = &store();
        store().Save(PopupSelectLanguage::kFirstOpenKey, false);  // the first start's language choice is made
        services_.settings = settings_;
        services_.packageDir = dir_ / "package";
        services_.dataDir = dir_ / "data";
        services_.analytics = &Analytics();
        services_.consent = consent_.get();
        services_.remoteConfig = remote_.get();
        services_.art = &art_;
        services_.http = http_.get();
        services_.localization = &texts_;
        services_.reachability = &reachability_;
        services_.device = &Device();
        services_.review = &Review();
        services_.notifications = notifications_.get();
        services_.preferences = &prefs_;
        // Read straight from the source tree's assets, unlike the config folder, which is copied
        // into the temporary package.
        services_.remoteTable =
            RemoteVariableInfoSO::Load(test::SourceDir() / "assets" / RemoteVariableInfoSO::kPackagePath);
        services_.unpackThreads = 2;
        // services_ must be complete by now, and the scenes must be registered before one can be
        // loaded by name.
        RegisterAppScenes(engine(), services_);
        engine().LoadScene(kSplashScene);
    }
    bool InMain() { return engine().activeScene().name() == kMainScene; }

    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<RemoteConfigService> remote_;
    NetworkReachability reachability_{Settings()};
    PreferenceStore prefs_{dir_ / "prefs.json"};
    Localization texts_{test::SourceDir() / "assets" / "i18n"};
    AppServices services_;
};

TEST_F(CompositionTest, TheServicesRunInTheGameAPlayerStarts) {
    Run();
    // A fatal check with a bound of 3000: if loading never ends the test stops here, not at a
    // missing instance further down.
    ASSERT_TRUE(StepUntil([&] { return InMain(); }, 3000));
    Scene& kept = engine().persistentScene();
    for (const char* name :
         {"DialogTemplate", "InAppReview", "FeedbackSender", "NotificationHelper", "NotificationManager",
          "NotificationHandler", "NotificationTray", "QuorvanManager", "PanelNoInternet"})
        EXPECT_NE(kept.Find(name), nullptr) << name;

    // No probe endpoint is set: offline at once, and the framework's reminder follows the game's.
    auto* framework = QuorvanManager::Instance();
    ASSERT_NE(framework, nullptr);
    ASSERT_TRUE(StepUntil([&] { return framework->Initialized(); }));
    // Thirty game reminders plus the framework's one. The count is taken only after Initialized
    // turns true, since before that the framework's may not be there yet.
    EXPECT_EQ(notifications_->Scheduled().size(), 31u);

    // The game's rating trigger opens the five stars over "Main".
    GameManager::Instance()->CallRate();
    Frames(2);
    auto dialogs = Dialogs();
    // Fatal, because the next lines index the first dialog.
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->ShownPage()->type, PopupController::PopupType::RATE);
    EXPECT_EQ(PopupManager::Instance()->currentPopup, "Popup_Rate");
    Tap(dialogs[0]->gameObject(), "Panel/Rate/Later");
    Frames(1);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(EventNames().back(), "rating_click_later");

    // The framework's test keys, and the overlay when the network goes.
    auto& ui = *ui::UiSystem::Find(engine());
    // Press and release go in on separate frames, so one frame runs with the key down.
    ui.InjectKey(ui::KeyCode::S, true);
    Frames(1);
    ui.InjectKey(ui::KeyCode::S, false);
    Frames(1);
    ASSERT_EQ(Dialogs().size(), 1u);
    EXPECT_EQ(Dialogs()[0]->m_Type, PopupController::PopupType::UPDATE);
    // Closed before the network goes, so the overlay's name is checked with no dialog left
    // standing.
    Dialogs()[0]->OnClose();
    Frames(1);
    reachability_.SetOverride(Reachability::NotReachable);
    Frames(1);
    EXPECT_TRUE(PanelNoInternet::Instance()->IsShow());
    EXPECT_EQ(PopupManager::Instance()->currentPopup, "Popup_No_Internet");
}

}  // namespace
}  // namespace el
