// The game's own first scene on the small recipe fixture: a first start unpacks and reaches "Main"
// with every app-wide service kept, a later start skips the unpack, a damaged archive ends in the
// error popup until the player retries, and "Main" follows the UI-text library's language.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/app_scenes.h"
#include "crafting/board/game_controller.h"
#include "crafting/data/data_loader.h"
#include "crafting/list/main_gui.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/sdk/localization.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/debug/cheat_manager.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/startup/canvas_splash_controller.h"
#include "shell/startup/data_error_popup.h"
#include "shell/startup/firebase_manager.h"
#include "shell/startup/splash_controller.h"
#include "shell/state/game_manager.h"
#include "shell/state/game_tool.h"
#include "shell/state/save_notice.h"
#include "shell/widgets/element_language.h"
#include "shell/widgets/scale_screen_controller.h"
#include "tests/app/startup_support.h"
#include "tests/crafting/data/fixture_archive.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/word_translator.h"

namespace el {
namespace {
namespace fs = std::filesystem;

// One start of the game on the headless engine, without a window.
class GameRun {
public:
    // Builds the services by hand and loads the splash scene. The store and the folder come from
    // outside, so a second run given the same two acts as a later start on the same machine.
    GameRun(SaveStore& store, const fs::path& root)
        : localization_(test::SourceDir() / "assets" / "i18n"),
          timer_(engine_.mainQueue(), SdkTimer::Mode::Manual),
          http_(engine_.mainQueue()),
          art_(nullptr) {
        // Both waits are set to zero before the services that receive these settings are built.
        settings_.Set("analytics.check_delay_seconds", 0.0);
        settings_.Set("consent.update_delay_seconds", 0.0);
        analytics_ = std::make_unique<AnalyticsService>(timer_, settings_, root / "data");
        consent_ = std::make_unique<ConsentService>(timer_, settings_, root / "data");
        remote_ = std::make_unique<RemoteConfigService>(engine_.mainQueue(), http_, settings_, root / "data");
        // The timer is in manual mode, and this system moves it along with the engine's frames
        // instead of real time.
        engine_.AddSystem(std::make_shared<SdkClockSystem>(timer_));
        ui::UiSystem::Install(engine_).SetScreen(ui::ScreenInfo::Sized(1080, 1920));
        TweenSystem::Of(engine_);
        services_.store = &store;
        services_.settings = settings_;
        services_.packageDir = root / "package";
        services_.dataDir = root / "data";
        services_.analytics = analytics_.get();
        services_.consent = consent_.get();
        services_.remoteConfig = remote_.get();
        services_.art = &art_;
        services_.localization = &localization_;
        services_.remoteTable = test::ShippedTable();
        services_.unpackThreads = 2;
        // The scenes must be registered before one can be loaded by name.
        RegisterAppScenes(engine_, services_);
        engine_.LoadScene(kSplashScene);
    }

    Engine& engine() { return engine_; }
    ui::UiSystem& ui() { return *engine_.GetSystem<ui::UiSystem>(); }
    // Press and release are queued together, followed by two frames for the game to react.
    void PressKey(ui::KeyCode key) {
        ui().InjectKey(key, true);
        ui().InjectKey(key, false);
        engine_.StepFrames(2);
    }
    // Presses and releases in separate frames at the middle of the object's rectangle. The point
    // is worked out once, before the press, so a widget that moves while pressed is released at
    // its old place.
    void Click(GameObject& object) {
        ui::Vector2 at = ui::RectOf(object).ScreenBounds().center();
        ui().InjectPointerDown(at, 0);
        engine_.StepFrames(1);
        ui().InjectPointerUp(at, 0);
        engine_.StepFrames(1);
    }
    Localization& localization() { return localization_; }
    bool InMain() { return engine_.activeScene().name() == kMainScene; }

    // Frames with a little real time between them, for the unpack threads.
    void Step(const std::function<bool()>& until, double seconds) {
        // There are two limits: the frame count gives game time, 20 s being 1200 frames, and this
        // deadline caps real time if the unpack threads hang. Nothing reports which one ended the
        // loop, so callers check their condition again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The condition is tested before each frame; one that is always false simply runs the
        // given time, 0.1 s being six frames.
        for (int i = 0; i < static_cast<int>(seconds * 60) && !until(); ++i) {
            engine_.StepFrames(1);
            Record();
            if (std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Notes the splash text once a frame and folds repeats. A line replaced within the same frame
    // is missed, and once the splash canvas is gone the list stays as it was.
    void Record() {
        auto* canvas = engine_.FindObjectOfType<CanvasSplashController>();
        if (canvas == nullptr)
            return;
        const std::string& text = canvas->descriptionText->text();
        if (lines.empty() || lines.back() != text)
            lines.push_back(text);
    }
    // Matches a whole line, not a part of one.
    bool Shown(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;

private:
    Localization localization_;
    Engine engine_;  // the services below post to its queue
    SdkTimer timer_;
    HttpClient http_;
    Settings settings_;
    UiArt art_;
    // Made in the constructor's body, after the settings are filled in. Standing below the timer,
    // the HTTP client and the settings, they are destroyed before them.
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<RemoteConfigService> remote_;
    AppServices services_;
};

class AppScenesTest : public testing::Test {
protected:
    void SetUp() override {
        // The folder has to exist before the archive is written into it.
        fs::create_directories(temp_.Path() / "package/data");
        test::WriteFixtureArchive(Archive());
        SaveStoreOptions options;
        options.backgroundCheckpoint = false;
        store_ = std::make_unique<SaveStore>(temp_.Path() / "save.db", options);
    }
    fs::path Archive() const { return temp_.Path() / "package/data/data.7z"; }

    test::TempFolder temp_;
    // Declared after the folder, so the store closes before the folder object goes.
    std::unique_ptr<SaveStore> store_;
};

TEST_F(AppScenesTest, FirstStartUnpacksAndReachesMainWithTheServicesKept) {
    {
        // The block ends this run before the next is built, so only the store and the files on
        // disk carry over.
        GameRun run(*store_, temp_.Path());
        run.Step([&] { return run.InMain(); }, 20);
        ASSERT_TRUE(run.InMain());
        // The fixture copies in no time, so the first-start line is the success one.
        EXPECT_TRUE(run.Shown("Unpack successfully!"));
        EXPECT_TRUE(run.Shown("Loading game data . . ."));
        // The splash canvas no longer exists here; this is the last text recorded while it did.
        EXPECT_EQ(run.lines.back(), "Loading Completed!");

        // Objects in the persistent scene outlive the change from the splash to "Main", so every
        // app-wide service must be found there.
        Scene& kept = run.engine().persistentScene();
        for (const char* name : {"GameManager", "RemoteConfigControl", "FirebaseManager", "SoundFXManager",
                                 "BackgroundMusic", "PopupManager", "DataLoader", "AdsManager",
                                 "SceneLoading", "ConsentForm", "AdsNotify", "FullScreenAd"})
            EXPECT_NE(kept.Find(name), nullptr) << name;
        // Looked up across the whole engine: the objects of the start itself must not survive
        // anywhere.
        for (const char* gone : {"SplashController", "Splash Canvas", "GDPRScript"})
            EXPECT_EQ(run.engine().Find(gone), nullptr) << gone;
        EXPECT_TRUE(DataLoader::Instance()->IsLoadFinished());
        // The default is false, so true can only come from a value saved during this run.
        EXPECT_TRUE(store_->Load("IsCachedData", false));
        EXPECT_TRUE(FirebaseManager::Instance()->IsInitialized());
        EXPECT_TRUE(RemoteConfigControl::Instance()->IsFetchDone());
        EXPECT_EQ(PopupManager::Instance()->currentScene, "Home_Screen");

        // "Main" holds the board, which starts from the player's four elements.
        run.Step([] { return false; }, 0.1);
        auto* board = run.engine().FindObjectOfType<GameController>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->GetUnlockedCount(), 4);

        // Every canvas follows the window's aspect: a wide window fits the height.
        auto scalers = run.engine().FindObjectsOfType<ui::CanvasScaler>();
        // Without this an empty list would let the loop below pass unchecked.
        ASSERT_FALSE(scalers.empty());
        // The window turns from portrait to landscape after "Main" is up, so the scalers have to
        // follow a change and not just their first size.
        ui::UiSystem::Find(run.engine())->SetScreen(ui::ScreenInfo::Sized(1920, 1080));
        run.Step([] { return false; }, 0.05);
        for (ui::CanvasScaler* scaler : scalers) {
            EXPECT_NE(scaler->GetComponent<ScaleScreenController>(), nullptr) << scaler->gameObject().Path();
            EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1) << scaler->gameObject().Path();
        }
    }
    // Same store and same folder as before, so the data is already unpacked: the loading line
    // still appears but neither unpack line does.
    GameRun later(*store_, temp_.Path());
    later.Step([&] { return later.InMain(); }, 20);
    ASSERT_TRUE(later.InMain());
    EXPECT_FALSE(later.Shown("Unpacking for the first time"));
    EXPECT_FALSE(later.Shown("Unpack successfully!"));
    EXPECT_TRUE(later.Shown("Loading game data . . ."));
}

TEST_F(AppScenesTest, MainRelabelsTilesAndResortsTheListOnALanguageChangeOfTheLibrary) {
    GameRun run(*store_, temp_.Path());
    run.Step([&] { return run.InMain(); }, 20);
    ASSERT_TRUE(run.InMain());
    run.Step([] { return false; }, 0.1);
    Engine& engine = run.engine();
    auto* board = engine.FindObjectOfType<GameController>();
    auto* list = engine.FindObjectOfType<MainGUI>();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(list, nullptr);
    // Reads keys and not names, so the same four elements can be compared before and after the
    // language change.
    auto shown = [&] {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < list->ShownCount(); ++i)
            keys.push_back(list->ShownItem(i).key);
        return keys;
    };
    DragElement* tile = board->SpawnNewDragElement("E", "Air", "x", false);
    ASSERT_NE(tile, nullptr);
    run.Step([] { return false; }, 0.05);  // the tile starts, and listens from then on
    // Sorted once by hand; the second order below has to come about without another call.
    list->SortByName();
    ASSERT_EQ(shown(), (std::vector<std::string>{"E", "D", "C", "B"}));  // Air, Earth, Fire, Water

    // The translator arrives with the language: its coming alone tells no view.
    auto& translator =
        engine.persistentScene().CreateObject("Translator").AddComponent<test::WordTranslator>();
    // Two of the four names get a translation and the others keep theirs, so Air moves from first
    // place to last as Zephyr, and Water from last to first as Aqua.
    translator.words = {{"Air", "Zephyr"}, {"Water", "Aqua"}};
    ElementLanguage::Of(engine).SetTranslator(translator.SelfRef<test::WordTranslator>());
    // This change is what the views listen to; the translator set above is used when they ask for
    // their names again.
    run.localization().SetCurrentLanguage("French");
    run.Step([] { return false; }, 0.05);
    // The tile was made before the change, so its label was renewed in place.
    EXPECT_EQ(tile->_nameText->text(), "Zephyr");
    EXPECT_EQ(shown(), (std::vector<std::string>{"B", "D", "C", "E"}));  // Aqua, Earth, Fire, Zephyr
}

TEST_F(AppScenesTest, ADamagedArchiveWaitsInTheErrorPopupUntilTheRetryWorks) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    // The whole archive is kept in memory for the repair later on.
    const std::string good = test::ReadFile(Archive());
    // Leaves only the first third of the file. The temporary stream closes at the end of the
    // statement, so the damage is on disk before the run starts.
    std::ofstream(Archive(), std::ios::binary | std::ios::trunc) << good.substr(0, good.size() / 3);

    GameRun run(*store_, temp_.Path());
    // Looks the canvas up on every call, as it goes away with the splash, and waits until the
    // popup has stopped processing, so that the retry is pressed on an idle popup.
    auto showing = [&] {
        auto* canvas = run.engine().FindObjectOfType<CanvasSplashController>();
        return canvas && canvas->IsShowingDataError() && !canvas->errorPopup->isProcessing;
    };
    run.Step(showing, 10);
    ASSERT_TRUE(showing());
    EXPECT_FALSE(run.InMain());
    EXPECT_TRUE(log.Contains("Recipe data could not be prepared, waiting for a retry: damaged archive",
                             LogLevel::Error));
    // Two more seconds without a press: the start must not go on by itself.
    run.Step([] { return false; }, 2);
    EXPECT_FALSE(run.InMain());

    // The good file is back before the button is pressed, so the retry finds a whole archive.
    std::ofstream(Archive(), std::ios::binary | std::ios::trunc) << good;
    auto* popup = run.engine().FindObjectOfType<DataErrorPopup>();
    ui::Vector2 at = ui::RectOf(popup->retryButton->gameObject()).ScreenBounds().center();
    auto& ui = *ui::UiSystem::Find(run.engine());
    // Press and release are both queued before the next frame, which the Step call below runs.
    ui.InjectPointerDown(at);
    ui.InjectPointerUp(at);
    run.Step([&] { return run.InMain(); }, 20);
    Log::SetConsoleEnabled(true);
    ASSERT_TRUE(run.InMain());
    EXPECT_TRUE(DataLoader::Instance()->IsLoadFinished());
}

#ifdef EL_DEBUG_POPUP
// In a debug build F12 places the tester's popup over "Main": it stands the game still, its controls
// change its own values, and F12 or its close button let the game run on.
TEST_F(AppScenesTest, F12OpensTheDebugPopupOverTheGame) {
    GameRun run(*store_, temp_.Path());
    run.Step([&] { return run.InMain(); }, 20);
    ASSERT_TRUE(run.InMain());
    // The popup does not exist until the first F12 creates it.
    ASSERT_EQ(CheatManager::Instance(), nullptr);

    run.PressKey(ui::KeyCode::F12);
    CheatManager* cheats = CheatManager::Instance();
    ASSERT_NE(cheats, nullptr);
    EXPECT_TRUE(cheats->isOpen());
    // Game time stands still, yet the clicks below must work, so the popup's controls may not
    // depend on it.
    EXPECT_DOUBLE_EQ(run.engine().time().timeScale, 0);
    EXPECT_EQ(&cheats->gameObject().scene(), &run.engine().persistentScene());

    GameObject* plus = cheats->gameObject().Find("Popup/Canvas/Panel/Body/capping_ad_break_home/Plus");
    GameObject* flag = cheats->gameObject().Find("Popup/Canvas/Panel/Body/ads_break_on/Switch");
    ASSERT_TRUE(plus && flag);
    run.Click(*plus);
    run.Click(*flag);
    EXPECT_EQ(cheats->capping_ad_break_home, 31);
    EXPECT_FALSE(cheats->ads_break_on);

    // Closing only hides the popup: the same pointer is used after each close, and the next F12
    // opens that object again.
    run.PressKey(ui::KeyCode::F12);
    EXPECT_FALSE(cheats->isOpen());
    EXPECT_DOUBLE_EQ(run.engine().time().timeScale, 1);
    run.PressKey(ui::KeyCode::F12);
    EXPECT_TRUE(cheats->isOpen());
    run.Click(*cheats->gameObject().Find("Popup/Canvas/Panel/Body/Close"));
    EXPECT_FALSE(cheats->isOpen());
    EXPECT_DOUBLE_EQ(run.engine().time().timeScale, 1);
}
#endif

// A data folder the game may read but not write: the player's record shows, the window says that
// progress can't be saved, and the file keeps the record as it was.
TEST(AppScenesSaves, AnUnwritableSaveFolderShowsTheRecordAndSaysProgressCantBeSaved) {
    test::TempFolder temp;
    fs::create_directories(temp.Path() / "package/data");
    test::WriteFixtureArchive(temp.Path() / "package/data/data.7z");
    const fs::path saves = temp.Path() / "saves";
    fs::create_directories(saves);
    const fs::path file = saves / "save.db";
    {
        // The block closes this store, so the record is on disk before the bytes are read and the
        // folder is locked.
        SaveStore seed(file, {});
        UserData record;
        record.currentCoin = 321;
        record.unlockedElements.push_back("G");
        ASSERT_TRUE(GameTool::SaveUserData(seed, record));
    }
    // Taken while the folder is still writable, for the byte-by-byte comparison at the end.
    const std::string before = test::ReadFile(file);

    LogCapture log;
    Log::SetConsoleEnabled(false);
    {
        // Comes first in the block, so the folder stays locked until the run and the store are
        // both gone.
        test::UnwritableFolder unwritable(saves);
        SaveStoreOptions options;
        options.backgroundCheckpoint = false;
        SaveStore store(file, options);
        // If the folder could still be written to, the rest would prove nothing, so the test stops
        // here.
        ASSERT_TRUE(store.IsReadOnly());
        // Only the saves folder is locked; the unpacked data goes to another folder, so the start
        // can still reach "Main".
        GameRun run(store, temp.Path());
        run.Step([&] { return run.InMain(); }, 20);
        ASSERT_TRUE(run.InMain());
        GameManager* game = GameManager::Instance();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->userData.currentCoin, 321);
        EXPECT_TRUE(game->userData.HasElement("G"));

        auto* notice = run.engine().FindObjectOfType<SaveNotice>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->IsShowing());
        ASSERT_TRUE(notice->banner);
        // This also needs every parent of the banner to be active, so the player can really see
        // it.
        EXPECT_TRUE(notice->banner->activeInHierarchy());
        auto* text = notice->banner->GetComponentInChildren<ui::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_NE(text->text().find("Progress can't be saved"), std::string::npos);

        // Play goes on in memory; the file is not touched.
        EXPECT_TRUE(game->AddCoin(14));
        game->AddElement("H");
        EXPECT_EQ(game->userData.currentCoin, 335);
        // Twelve more frames, so that a save put off to a later frame would also be caught.
        run.Step([] { return false; }, 0.2);
    }
    Log::SetConsoleEnabled(true);
    // Compared after the store has closed, so a write on shutdown would show as well.
    EXPECT_EQ(test::ReadFile(file), before);
    int refused = 0;
    // Each comparison adds 0 or 1, which counts the lines holding the message.
    for (const auto& line : log.Lines())
        refused += line.text.find("Player record could not be saved") != std::string::npos;
    EXPECT_EQ(refused, 0) << "one line when the store opened, not one per change";
    EXPECT_TRUE(log.Contains("read only this run", LogLevel::Error));
}

// The counterpart of the test above: the notice object is there in every run, and with a writable
// store only its banner stays off.
TEST_F(AppScenesTest, AWritableSaveStoreShowsNoNotice) {
    GameRun run(*store_, temp_.Path());
    run.Step([&] { return run.InMain(); }, 20);
    ASSERT_TRUE(run.InMain());
    auto* notice = run.engine().FindObjectOfType<SaveNotice>();
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->IsShowing());
    EXPECT_FALSE(notice->banner->activeSelf());
}

}  // namespace
}  // namespace el
