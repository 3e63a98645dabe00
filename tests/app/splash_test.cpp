// The splash sequence step by step on a scripted recipe data store: what the status line and the
// bar show and when, the consent and fetch waits with their bounds, the app-open request, the held
// load of "Main", and the error popup with its retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/app_scenes.h"
#include "platform/core/log.h"
#include "platform/net/http_client.h"
#include "platform/sdk/remote_config_service.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/startup/canvas_splash_controller.h"
#include "shell/startup/data_error_popup.h"
#include "shell/startup/firebase_manager.h"
#include "shell/startup/gdpr_script.h"
#include "shell/startup/splash_controller.h"
#include "shell/state/game_manager.h"
#include "shell/state/game_tool.h"
#include "shell/state/keep_across_scenes.h"
#include "tests/app/startup_support.h"
#include "tests/platform/net/local_http_server.h"

namespace el {
namespace {

class ScriptedData : public SplashDataSource {
public:
    bool cached = false;
    bool copyComplete = false;
    bool finished = false;
    float progress = 0;
    Fault fault = Fault::None;
    int retries = 0;

    bool HasCachedData() const override { return cached; }
    bool IsCopyComplete() const override { return copyComplete; }
    bool IsLoadFinished() const override { return finished; }
    float GetLoadProgress() const override { return progress; }
    Fault GetFault() const override { return fault; }
    std::string FaultText() const override { return "scripted"; }
    void Retry() override {
        ++retries;
        fault = Fault::None;
    }
};

// Frame times add up with rounding error: a script's "from 5 s on" must not slip a frame.
bool Reached(double t, double at) {
    return t >= at - 1e-6;
}

struct Change {
    double at;
    std::string text;
};

TEST(SplashCanvas, PercentIsTheWholePartOfTheProgress) {
    const std::pair<float, int> cases[] = {{0, 0},      {0.456f, 45}, {0.999f, 99}, {1, 100},
                                           {0.29f, 29}, {0.57f, 57},  {-0.2f, 0},   {1.7f, 100}};
    for (auto [value, percent] : cases)
        EXPECT_EQ(CanvasSplashController::WholePercent(value), percent) << value;
}

class SplashCanvasTest : public test::StartupTest {};

TEST_F(SplashCanvasTest, FakeProgressStopsAtItsCapUntilTheCapIsRaised) {
    UiArt art(nullptr);
    CanvasSplashController& canvas = BuildSplashCanvas(engine().activeScene(), art);
    engine().StepFrames(1);
    canvas.loadingFakeSpeed = 2;
    canvas.SetMaxProgress(0.5f);
    canvas.StartLoading();
    engine().StepFrames(60);
    EXPECT_FLOAT_EQ(canvas.currentProgress, 0.5f);
    EXPECT_FLOAT_EQ(canvas.loadingFillImage->value(), 0.5f);
    EXPECT_FALSE(canvas.isCanvasLoadDone);
    canvas.SetMaxProgress(1);
    engine().StepFrames(20);
    EXPECT_FLOAT_EQ(canvas.currentProgress, 1);
    EXPECT_TRUE(canvas.isCanvasLoadDone);
}

class SplashTest : public test::StartupTest {
protected:
    SplashTest() : art_(nullptr), table_(test::ShippedTable()) {
        settings_.Set("analytics.check_delay_seconds", 0.0);
        engine().RegisterScene("Main", [](Scene& scene) { scene.CreateObject("Home"); });
    }

    // The first scene as the game builds it, with scripted data and the options a case needs.
    void Start(std::function<void(ScriptedData&)> setup = nullptr, bool withAnalytics = true) {
        engine().RegisterScene("Splash", [this, setup, withAnalytics](Scene& scene) {
            auto& game = scene.CreateObject("GameManager").AddComponent<GameManager>(store());
            game.isDontDestroyOnLoad = true;
            scene.CreateObject("PopupManager").AddComponent<PopupManager>();
            auto& remote = scene.CreateObject("RemoteConfigControl");
            remote.AddComponent<KeepAcrossScenes>();
            remote.AddComponent<RemoteConfigControl>(store(), table_, remoteService_,
                                                     &FirebaseManager::OnInitDone);
            if (withAnalytics) {
                auto& analytics = scene.CreateObject("FirebaseManager");
                analytics.AddComponent<KeepAcrossScenes>();
                analytics.AddComponent<FirebaseManager>(&Analytics());
            }
            auto& ads = scene.CreateObject("AdsManager");
            ads.AddComponent<KeepAcrossScenes>();
            ads.AddComponent<test::RecordingAdsManager>(journal_);
            auto& consent = scene.CreateObject("GDPRScript").AddComponent<GDPRScript>(&Consent());
            consent.updateTimeout = consentTimeout_;
            CanvasSplashController& canvas = BuildSplashCanvas(scene, art_);
            auto data = std::make_unique<ScriptedData>();
            data_ = data.get();
            if (setup)
                setup(*data_);
            auto& splash =
                scene.CreateObject("SplashController").AddComponent<SplashController>(std::move(data));
            splash._GDPRScript = consent.SelfRef<GDPRScript>();
            splash._canvasController = canvas.SelfRef<CanvasSplashController>();
            splash.fetchWaitLimit = fetchWaitLimit_;
            splash.buildBehind = behind_;
            splash.readyToBuildBehind = readyBehind_;
            auto self = splash.SelfRef<SplashController>();
            canvas.errorPopup->OnRetry.Add([self] {
                if (SplashController* s = self.get())
                    s->RetryDataLoad();
            });
            splash_ = &splash;
            canvas_ = &canvas;
        });
        engine().LoadScene("Splash");
        engine().StepFrames(1);
    }

    double Elapsed() const { return t0_ < 0 ? -1 : engine_->time().time - t0_; }
    bool InMain() { return engine().activeScene().name() == "Main"; }

    // One frame: the script first (at the time the frame will have), then the frame, then what
    // the splash shows.
    void Frame() {
        if (script_ && t0_ >= 0 && !InMain())
            script_(Elapsed() + 1.0 / 60, *data_);
        engine().StepFrames(1);
        if (InMain())
            return;
        if (t0_ < 0 && splash_->step() != SplashController::Step::NotStarted)
            t0_ = engine().time().time;
        Record(canvas_->descriptionText->text(), lines_);
        Record(canvas_->progressText->text(), percents_);
        if (journal_.size() > journalSeen_) {
            for (std::size_t i = journalSeen_; i < journal_.size(); ++i)
                calls_.push_back({Elapsed(), journal_[i]});
            journalSeen_ = journal_.size();
        }
    }
    void Record(const std::string& text, std::vector<Change>& into) {
        if (into.empty() || into.back().text != text)
            into.push_back({Elapsed(), text});
    }
    bool RunToMain(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !InMain(); ++i)
            Frame();
        return InMain();
    }
    double WhenLine(const std::string& text) const {
        for (auto& c : lines_)
            if (c.text == text)
                return c.at;
        return -1;
    }
    double WhenCalled(const std::string& op) const {
        for (auto& c : calls_)
            if (c.text == op)
                return c.at;
        return -1;
    }

    UiArt art_;
    RemoteVariableInfoSO table_;
    RemoteConfigService* remoteService_ = nullptr;
    double fetchWaitLimit_ = 10;
    double consentTimeout_ = 10;
    ScriptedData* data_ = nullptr;
    SplashController* splash_ = nullptr;
    CanvasSplashController* canvas_ = nullptr;
    std::function<void(double, ScriptedData&)> script_;
    double t0_ = -1;
    std::vector<Change> lines_;
    std::vector<Change> percents_;
    std::vector<Change> calls_;
    std::size_t journalSeen_ = 0;
    double retryAt_ = -1;
    std::vector<std::function<void()>> behind_;
    std::function<bool()> readyBehind_;
};

constexpr double kFrame = 1.0 / 60;

TEST_F(SplashTest, FirstStartUnpacksWithCyclingDotsThenLoadsWithARisingPercent) {
    Start();
    script_ = [](double t, ScriptedData& d) {
        d.copyComplete = Reached(t, 2.7);
        if (Reached(t, 3.0))
            d.progress = std::min(1.0f, static_cast<float>((t - 3.0) / 2.0 + 1e-6));
        d.finished = Reached(t, 5.0);
    };
    ASSERT_TRUE(RunToMain(12));

    const std::vector<std::pair<double, std::string>> expected = {
        {0.0, ""},
        {0.5, "Unpacking for the first time"},
        {1.0, "Unpacking for the first time ."},
        {1.5, "Unpacking for the first time . ."},
        {2.0, "Unpacking for the first time . . ."},
        {2.5, "Unpacking for the first time"},
        {3.0, "Unpack successfully!"},
        {4.0, "Loading game data . . ."},
        {5.5, "Loading Completed!"},
    };
    ASSERT_EQ(lines_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines_[i].text, expected[i].second);
        EXPECT_NEAR(lines_[i].at, expected[i].first, 1e-6) << lines_[i].text;
    }

    // The bar rises in whole percents while loading and shows 100% once the data is in.
    ASSERT_GE(percents_.size(), 3u);
    EXPECT_EQ(percents_.front().text, "0%");
    EXPECT_NEAR(percents_[1].at, 4.0, 1e-6);
    EXPECT_EQ(percents_[1].text, "50%");
    int last = -1;
    for (std::size_t i = 1; i < percents_.size(); ++i) {
        int value = std::stoi(percents_[i].text);
        EXPECT_GT(value, last);
        last = value;
    }
    EXPECT_EQ(percents_.back().text, "100%");
    EXPECT_NEAR(percents_.back().at, 5.0, 1e-6);
    EXPECT_EQ(percents_[percents_.size() - 2].text, "99%");

    // The app-open request 0.5 s after "Loading Completed!", "Main" 1 s later.
    EXPECT_NEAR(WhenCalled("ShowAOA(false)"), 6.0, 1e-6);
    EXPECT_NEAR(Elapsed(), 7.0, 1e-6);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "ShowAOA(false)"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "TryToReInit"), 1);
}

TEST_F(SplashTest, LaterStartGoesStraightToLoadingAndHoldsMainUntilTheEnd) {
    Start([](ScriptedData& d) { d.cached = true; });
    script_ = [](double t, ScriptedData& d) { d.finished = Reached(t, 1.0); };
    // The record is read once more at 0.5 s: a change saved meanwhile is what the game holds.
    for (int i = 0; i < 10; ++i)
        Frame();
    UserData changed = GameManager::Instance()->userData;
    changed.currentCoin = 77;
    ASSERT_TRUE(GameTool::SaveUserData(store(), changed));
    while (Elapsed() < 0.75)
        Frame();
    EXPECT_EQ(GameManager::Instance()->userData.currentCoin, 77);
    auto load = splash_->mainLoad();
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->allowSceneActivation);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(InMain());

    ASSERT_TRUE(RunToMain(6));
    ASSERT_EQ(lines_.size(), 3u);
    EXPECT_EQ(lines_[1].text, "Loading game data . . .");
    EXPECT_NEAR(lines_[1].at, 0.5, 1e-6);
    EXPECT_EQ(lines_[2].text, "Loading Completed!");
    EXPECT_NEAR(lines_[2].at, 1.5, 1e-6);
    ASSERT_EQ(percents_.size(), 2u);
    EXPECT_EQ(percents_[1].text, "100%");
    EXPECT_NEAR(WhenCalled("ShowAOA(false)"), 2.0, 1e-6);
    EXPECT_NEAR(Elapsed(), 3.0, 1e-6);
    // The services stay; the splash is gone.
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(PopupManager::Instance(), nullptr);
    EXPECT_NE(RemoteConfigControl::Instance(), nullptr);
    EXPECT_NE(FirebaseManager::Instance(), nullptr);
    EXPECT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(engine().Find("SplashController"), nullptr);
    EXPECT_EQ(engine().Find("Splash Canvas"), nullptr);
    EXPECT_NE(engine().Find("Home"), nullptr);
}

// Screens built behind the splash come one a frame from its second frame; however many there are,
// all are built before "Main" is asked for.
TEST_F(SplashTest, ScreensBuiltBehindComeOneAFrameAndAllBeforeMainIsAskedFor) {
    std::vector<long long> frames;
    for (int i = 0; i < 100; ++i)
        behind_.push_back([this, &frames] {
            EXPECT_FALSE(splash_->mainLoad()) << "built after Main was asked for";
            frames.push_back(static_cast<long long>(engine().time().frameCount));
        });
    Start([](ScriptedData& d) { d.cached = true; });
    Frame();
    EXPECT_TRUE(frames.empty()) << "nothing more in the splash's first frames";
    for (int i = 0; i < 4; ++i)
        Frame();
    ASSERT_EQ(frames.size(), 4u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] + 1);
    while (!splash_->mainLoad() && Elapsed() < 2)
        Frame();
    ASSERT_TRUE(splash_->mainLoad());
    EXPECT_EQ(frames.size(), 100u);
}

// Held until the splash says it is ready, then one a frame; held for good, they are still all built
// before "Main" is asked for.
class SplashBehindTest : public SplashTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SplashBehindTest, ScreensBuiltBehindWaitUntilTheSplashIsReady) {
    const bool readyAtAll = GetParam();
    int built = 0;
    bool ready = false;
    behind_.assign(3, [&built] { ++built; });
    readyBehind_ = [&ready] { return ready; };
    Start([](ScriptedData& d) { d.cached = true; });
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(built, 0);
    ready = readyAtAll;
    Frame();
    EXPECT_EQ(built, readyAtAll ? 1 : 0);
    while (!splash_->mainLoad() && Elapsed() < 2)
        Frame();
    ASSERT_TRUE(splash_->mainLoad());
    EXPECT_EQ(built, 3);
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashBehindTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ReadyInTime" : "NeverReady"; });

TEST_F(SplashTest, AFailedCopyShowsAnErrorPopupWhoseButtonRetries) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Start([](ScriptedData& d) { d.fault = SplashDataSource::Fault::Copy; });
    script_ = [this](double t, ScriptedData& d) {
        if (d.retries == 0)
            return;
        if (retryAt_ < 0)
            retryAt_ = t;
        d.copyComplete = Reached(t, retryAt_ + 0.4);
        d.finished = Reached(t, retryAt_ + 2.0);
        d.progress = d.finished ? 1.0f : 0.3f;
    };
    while (Elapsed() < 1.0)
        Frame();
    DataErrorPopup* popup = canvas_->errorPopup.get();
    ASSERT_TRUE(popup->isOpening);
    EXPECT_EQ(splash_->step(), SplashController::Step::Failed);
    EXPECT_EQ(PopupManager::Instance()->currentPopup, "Popup_Data_Error");
    EXPECT_NE(popup->messageText->text().find("could not be copied"), std::string::npos);
    EXPECT_TRUE(
        log.Contains("Recipe data could not be prepared, waiting for a retry: copy", LogLevel::Error));
    // Nothing moves on while the player has not retried.
    while (Elapsed() < 3.0)
        Frame();
    EXPECT_EQ(data_->retries, 0);
    EXPECT_EQ(splash_->step(), SplashController::Step::Failed);

    Tap(ui::RectOf(popup->retryButton->gameObject()));
    EXPECT_EQ(data_->retries, 1);
    Frame();
    EXPECT_FALSE(PopupManager::Instance()->HasPopupOpening());
    ASSERT_TRUE(RunToMain(10));
    Log::SetConsoleEnabled(true);
    EXPECT_GE(WhenLine("Unpack successfully!"), 3.0);
    EXPECT_GT(WhenLine("Loading Completed!"), WhenLine("Unpack successfully!"));
}

struct FaultCase {
    SplashDataSource::Fault fault;
    const char* says;
    bool freeSpace;  // only where space can be the cause
    const char* logged;
};

class SplashFaultTest : public SplashTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(SplashFaultTest, TheErrorTextNamesTheCause) {
    const FaultCase& c = GetParam();
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Start([&](ScriptedData& d) { d.fault = c.fault; });
    while (Elapsed() < 1.0)
        Frame();
    Log::SetConsoleEnabled(true);
    ASSERT_TRUE(canvas_->IsShowingDataError());
    const std::string text = canvas_->errorPopup->messageText->text();
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(text.find("free space") != std::string::npos, c.freeSpace) << text;
    EXPECT_TRUE(log.Contains(std::string("waiting for a retry: ") + c.logged, LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, SplashFaultTest,
    testing::Values(FaultCase{SplashDataSource::Fault::NoSpace, "free space", true, "no space"},
                    FaultCase{SplashDataSource::Fault::Copy, "could not be copied", false, "copy"},
                    FaultCase{SplashDataSource::Fault::Unpack, "could not be unpacked", false, "unpack"},
                    FaultCase{SplashDataSource::Fault::NoArchive, "missing from the installation", false,
                              "no archive"},
                    FaultCase{SplashDataSource::Fault::Damaged, "is damaged", false, "damaged archive"},
                    FaultCase{SplashDataSource::Fault::Index, "could not be read", false, "index"}));

TEST_F(SplashTest, ALoadThatFailsAfterTheUnpackShowsThePopupAgainAndGoesOnAfterTheRetry) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Start();
    script_ = [](double t, ScriptedData& d) {
        d.copyComplete = true;
        if (d.retries == 0 && Reached(t, 2.0))
            d.fault = SplashDataSource::Fault::Index;
        d.finished = d.retries > 0;
    };
    while (Elapsed() < 2.5)
        Frame();
    ASSERT_TRUE(canvas_->IsShowingDataError());
    EXPECT_NE(canvas_->errorPopup->messageText->text().find("could not be read"), std::string::npos);
    canvas_->errorPopup->RetryClicked();
    EXPECT_EQ(data_->retries, 1);
    ASSERT_TRUE(RunToMain(5));
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("waiting for a retry: index", LogLevel::Error));
}

struct BoundCase {
    const char* name;
    bool withAnalytics;
    AnalyticsService::Behaviour analytics;
    const char* consentOutcome;
    double fetchWaitLimit;
    double reachesMainBy;  // seconds after the splash started
    const char* logged;
    bool fetchDone;  // when "Main" opens
};

class SplashBoundTest : public SplashTest, public testing::WithParamInterface<BoundCase> {};

TEST_P(SplashBoundTest, TheSplashReachesMainWhenAServiceNeverAnswers) {
    const BoundCase& c = GetParam();
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Analytics().SetBehaviour(c.analytics);
    settings_.Set("consent.update_outcome", c.consentOutcome);
    fetchWaitLimit_ = c.fetchWaitLimit;
    Start([](ScriptedData& d) { d.cached = d.finished = true; }, c.withAnalytics);
    ASSERT_TRUE(RunToMain(c.reachesMainBy + 1));
    Log::SetConsoleEnabled(true);
    EXPECT_NEAR(Elapsed(), c.reachesMainBy, 2.5 * kFrame);
    EXPECT_EQ(RemoteConfigControl::Instance()->IsFetchDone(), c.fetchDone);
    EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
}

AnalyticsService::Behaviour Never() {
    AnalyticsService::Behaviour b;
    b.neverAnswer = true;
    return b;
}
AnalyticsService::Behaviour Unavailable() {
    AnalyticsService::Behaviour b;
    b.status = DependencyStatus::UnavailableMissing;
    return b;
}

// With data ready at once the splash needs 1 s up to "Loading Completed!" and 1.5 s after the fetch.
INSTANTIATE_TEST_SUITE_P(
    Bounds, SplashBoundTest,
    testing::Values(
        BoundCase{"analytics never answers", true, Never(), "success", 10, 1.0 + 10 + 1.5,
                  "Splash goes on without the remote fetch, values stay cached or default for "
                  "now: no answer within 10 s",
                  false},
        BoundCase{"analytics gives up", true, Unavailable(), "success", 100, 60 + 1.5,
                  "analytics service never became ready", false},
        BoundCase{"no analytics at all", false, {}, "success", 10, 1.0 + 1.5, "no analytics service", false},
        BoundCase{"consent never answers",
                  true,
                  {},
                  "never",
                  10,
                  10 + 1.5,
                  "Consent information update did not answer",
                  true}),
    [](const testing::TestParamInfo<BoundCase>& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// A real remote-config service against a local server that answers only when the test lets it.
class SplashSlowFetchTest : public SplashTest {
protected:
    SplashSlowFetchTest() {
        server_.Routes().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++hits_;
            server_.WaitGate();
            res.set_content(R"({"level_show_rate": 42})", "application/json");
        });
        server_.Start();
        settings_.Set("remote_config.endpoint", server_.Url("/config"));
        settings_.Set("remote_config.timeout_seconds", 60);
        service_ = std::make_unique<RemoteConfigService>(engine().mainQueue(), http_, settings_,
                                                         dir_.Path() / "remote");
        remoteService_ = service_.get();
    }
    ~SplashSlowFetchTest() override {
        server_.OpenGate();
        engine_.reset();  // the control goes before the service it points at
    }

    // "Main" is open; the fetch is let through and must land in this run and in the cache.
    void ExpectTheLateFetchLands() {
        int done = 0;
        auto sub = RemoteConfigControl::OnFetchDone.Subscribe([&] { ++done; });
        RemoteConfigControl* remote = RemoteConfigControl::Instance();
        ASSERT_NE(remote, nullptr);
        EXPECT_FALSE(remote->IsFetchDone());
        EXPECT_EQ(remote->GetLong(EnumRemoteVarible::level_show_rate), 10);
        ASSERT_TRUE(StepUntil([&] { return hits_.load() == 1; }, 1200));
        server_.OpenGate();
        ASSERT_TRUE(StepUntil([&] { return remote->IsFetchDone(); }, 1200));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(remote->GetLong(EnumRemoteVarible::level_show_rate), 42);
        EXPECT_EQ(store().Load<std::int64_t>("RemoteVariable_level_show_rate", 0), 42);
        EXPECT_EQ(service_->Calls().Count("CancelFetch"), 0u);
    }

    std::atomic<int> hits_{0};
    test::LocalHttpServer server_;
    HttpClient http_{engine().mainQueue()};
    std::unique_ptr<RemoteConfigService> service_;
};

TEST_F(SplashSlowFetchTest, PastTheWaitTheSplashGoesOnAndTheFetchStillLands) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Start([](ScriptedData& d) { d.cached = d.finished = true; });
    ASSERT_TRUE(RunToMain(1.0 + 10 + 1.5 + 1));
    EXPECT_NEAR(Elapsed(), 1.0 + 10 + 1.5, 2.5 * kFrame);
    ExpectTheLateFetchLands();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("Splash goes on without the remote fetch", LogLevel::Warning));
}

TEST_F(SplashSlowFetchTest, AReadinessReportAfterTheWaitStillFetches) {
    AnalyticsService::Behaviour late;
    late.checksBeforeAvailable = 15;  // one check a second: ready well after the splash's 10 s
    Analytics().SetBehaviour(late);
    LogCapture log;
    Log::SetConsoleEnabled(false);
    Start([](ScriptedData& d) { d.cached = d.finished = true; });
    ASSERT_TRUE(RunToMain(1.0 + 10 + 1.5 + 1));
    EXPECT_EQ(hits_.load(), 0);
    ExpectTheLateFetchLands();
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace el
