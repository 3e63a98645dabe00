// The analytics readiness checks and event sink, and the consent step with its form in the window.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "shell/helpers/ui_art.h"
#include "shell/startup/consent_form_view.h"
#include "shell/startup/firebase_manager.h"
#include "shell/startup/gdpr_script.h"
#include "tests/app/startup_support.h"

namespace el {
namespace {

class AnalyticsReadinessTest : public test::StartupTest {
protected:
    FirebaseManager& Make(AnalyticsService::Behaviour behaviour) {
        Analytics().SetBehaviour(behaviour);
        // Both subscriptions are in place before the manager exists, so an announcement made as
        // early as its waking is counted. Counters, unlike flags, also reveal a repeated
        // announcement.
        ready_ = FirebaseManager::OnInitDone.Subscribe([this] { ++readyCount_; });
        gaveUp_ = FirebaseManager::OnInitGaveUp.Subscribe([this] { ++gaveUpCount_; });
        return Spawn<FirebaseManager>("FirebaseManager", nullptr, &Analytics());
    }
    std::size_t Checks() { return Analytics().Calls().Count("CheckAndFixDependencies"); }

    int readyCount_ = 0;
    int gaveUpCount_ = 0;
    Subscription ready_, gaveUp_;
};

TEST_F(AnalyticsReadinessTest, ChecksOnceASecondUntilReady) {
    AnalyticsService::Behaviour behaviour;
    behaviour.checksBeforeAvailable = 3;
    FirebaseManager& manager = Make(behaviour);
    EXPECT_EQ(FirebaseManager::Instance(), &manager);
    engine().StepFrames(1);  // first frame: the first check
    EXPECT_EQ(Checks(), 1u);
    ASSERT_TRUE(RunUntil([&] { return manager.IsInitialized(); }, 5));
    // The fourth check, started 3 s after the first, reports ready.
    EXPECT_NEAR(Now(), 3.0, 1.5 / 60);
    EXPECT_EQ(Checks(), 4u);
    EXPECT_EQ(readyCount_, 1);
    // 180 frames are 3 s, room for three more checks if the manager went on polling.
    engine().StepFrames(180);
    EXPECT_EQ(Checks(), 4u);  // no checks once ready
}

TEST_F(AnalyticsReadinessTest, ASlowCheckReportingReadyLateDoesNotAnnounceReadinessTwice) {
    AnalyticsService::Behaviour behaviour;
    behaviour.delaySeconds = 1.5;  // every check answers after the next one started
    FirebaseManager& manager = Make(behaviour);
    // The first check answers at 1.5 s and the second, started at 1 s, at 2.5 s. Readiness at 1.5
    // s cancels the check due at 2 s, which leaves two; running on to 4 s lets the second ready
    // answer arrive and be ignored.
    engine().StepFrames(4 * 60);
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(Checks(), 2u);
    EXPECT_EQ(readyCount_, 1);
}

TEST_F(AnalyticsReadinessTest, GivesUpAfterSixtyChecks) {
    LogCapture log;
    // The console is muted while errors are expected; the capture still receives the lines checked
    // below.
    Log::SetConsoleEnabled(false);
    AnalyticsService::Behaviour behaviour;
    behaviour.status = DependencyStatus::UnavailableMissing;
    FirebaseManager& manager = Make(behaviour);
    // With the first check on frame 1, the sixtieth falls on frame 1 + 59 * 60 = 3541, one past
    // the 3540 stepped here.
    engine().StepFrames(59 * 60);
    EXPECT_FALSE(manager.HasGivenUp());
    ASSERT_TRUE(RunUntil([&] { return manager.HasGivenUp(); }, 2));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(Checks(), 60u);
    EXPECT_EQ(manager.ChecksStarted(), 60);
    EXPECT_EQ(readyCount_, 0);
    EXPECT_EQ(gaveUpCount_, 1);
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_TRUE(log.Contains("checks given up: 60", LogLevel::Error));
    engine().StepFrames(120);
    EXPECT_EQ(Checks(), 60u);
}

TEST_F(AnalyticsReadinessTest, ACheckThatThrowsIsTriedAgainASecondLater) {
    LogCapture log;
    AnalyticsService::Behaviour behaviour;
    behaviour.throwOnCheck = true;
    FirebaseManager& manager = Make(behaviour);
    // Frame 1 makes the first check and frame 61 the second. Both count although they throw, so an
    // exception neither ends the schedule nor escapes the frame.
    engine().StepFrames(61);
    EXPECT_EQ(Checks(), 2u);
    behaviour.throwOnCheck = false;
    Analytics().SetBehaviour(behaviour);
    ASSERT_TRUE(RunUntil([&] { return manager.IsInitialized(); }, 2));
    EXPECT_EQ(Checks(), 3u);
    EXPECT_TRUE(log.Contains("Analytics dependency check failed", LogLevel::Warning));
}

TEST_F(AnalyticsReadinessTest, EventsBeforeReadinessAreDroppedNotQueued) {
    AnalyticsService::Behaviour behaviour;
    behaviour.checksBeforeAvailable = 1;
    FirebaseManager& manager = Make(behaviour);
    // No frame has run yet, so no check has been made and the manager cannot be ready.
    manager.SendNormalEvent("btn_home_library");
    ASSERT_TRUE(RunUntil([&] { return manager.IsInitialized(); }, 3));
    // Readiness replays nothing: an event sent too early is lost for good.
    EXPECT_TRUE(Analytics().Events().empty());

    manager.SendNormalEvent("btn_home_clean");
    manager.SendNormalEvent("level_up", {{"location", "Home_Screen"}, {"level", 4}});
    const auto& events = Analytics().Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "btn_home_clean");
    // An event sent without parameters still reaches the service with one parameter, not with an
    // empty list.
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"", ""}}));
    EXPECT_EQ(events[1].parameters,
              (std::vector<AnalyticsParameter>{{"location", "Home_Screen"}, {"level", 4}}));
}

class ConsentStepTest : public test::StartupTest {
protected:
    // The ads manager installs itself as the ad service when it wakes, and its TryToReInit is how
    // the journal sees the ads start. Storing the subscription in finished_ replaces that of an
    // earlier call, so a test that calls this in a loop records one OnConsentFinished a round.
    GDPRScript& Make() {
        Spawn<test::RecordingAdsManager>("AdsManager", nullptr, journal_);
        finished_ =
            GDPRScript::OnConsentFinished.Subscribe([this] { journal_.push_back("OnConsentFinished"); });
        return Spawn<GDPRScript>("GDPRScript", nullptr, &Consent());
    }
    // Frames from now until the step is done.
    int FramesUntilDone(GDPRScript& script, int limit = 60 * 20) {
        int frames = 0;
        // A step already done gives 0. One that never ends gives the limit, by default 1200 frames
        // or 20 s, without failing the test, so callers must check the count or ShowGDPRPopupDone
        // themselves.
        while (!script.ShowGDPRPopupDone() && frames < limit) {
            engine().StepFrames(1);
            ++frames;
        }
        return frames;
    }
    Subscription finished_;
};

TEST_F(ConsentStepTest, UpdateOutcomesAllEndTheStepOneFrameAfterTheAnswer) {
    struct Case {
        const char* name;
        const char* outcome;
        const char* formError;
        const char* logged;
        int frames;
    };
    // The platform answers at a frame's drain; a successful update then asks for the form, which
    // is not needed here and is dismissed at the next drain; the ads start one frame after that.
    const Case cases[] = {
        {"success, no form", "success", "", nullptr, 3},
        {"update error", "error", "", "Consent information update failed", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        Log::SetConsoleEnabled(false);
        // Without a service, the next Consent() call, made inside Make, builds a new one. The
        // round's outcome must therefore be in the settings before Make runs.
        consent_.reset();
        journal_.clear();
        settings_.Set("consent.update_outcome", c.outcome);
        settings_.Set("consent.form_error", c.formError);
        GDPRScript& script = Make();
        engine().StepFrames(1);
        script.CallGDPR();
        EXPECT_EQ(FramesUntilDone(script), c.frames);
        Log::SetConsoleEnabled(true);
        EXPECT_EQ(journal_, (std::vector<std::string>{"TryToReInit", "OnConsentFinished"}));
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error));
        }
        // The script was given a pointer to this round's service, so it has to go before the next
        // round resets consent_.
        engine().Destroy(script.gameObject());
        engine().StepFrames(1);
    }
}

TEST_F(ConsentStepTest, TestModeSendsTheDebugGeographyAndTestDevices) {
    GDPRScript& script = Make();
    script._isTest = true;
    script.testDeviceIds = {"desktop", "phone-7"};
    engine().StepFrames(1);
    script.CallGDPR();
    // No frame is stepped after CallGDPR, so this also shows that the request goes out within the
    // call itself.
    auto calls = Consent().Calls().Of("RequestConsentInfoUpdate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args["tag_for_under_age_of_consent"], false);
    EXPECT_EQ(calls[0].args["debug_geography"], "eea");
    EXPECT_EQ(calls[0].args["test_device_ids"], (nlohmann::json{"desktop", "phone-7"}));

    // The second script shares the service and its call log, so its request is entry 1, after the
    // test-mode one. Its test flag is left at the default.
    GDPRScript& plain = Spawn<GDPRScript>("GDPRScript 2", nullptr, &Consent());
    engine().StepFrames(1);
    plain.CallGDPR();
    calls = Consent().Calls().Of("RequestConsentInfoUpdate");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].args.contains("debug_geography"));
}

TEST_F(ConsentStepTest, APlatformThatNeverAnswersEndsTheStepAfterTheTimeout) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    settings_.Set("consent.update_outcome", "never");
    GDPRScript& script = Make();
    script.updateTimeout = 4;
    engine().StepFrames(1);
    script.CallGDPR();
    const double start = Now();
    FramesUntilDone(script);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(script.ShowGDPRPopupDone());
    // The wait is noticed only when a frame runs, hence the tolerance of two and a half frames,
    // about 0.04 s.
    EXPECT_NEAR(Now() - start, 4.0, 2.5 / 60);
    EXPECT_EQ(journal_, (std::vector<std::string>{"TryToReInit", "OnConsentFinished"}));
    EXPECT_TRUE(log.Contains("Consent information update did not answer", LogLevel::Error));
}

class ConsentFormTest : public ConsentStepTest {
protected:
    ConsentFormTest() : art_(nullptr) {
        // The first Consent() call, a few lines down, creates the service, so the geography has to
        // replace the base fixture's "not_eea" before it.
        settings_.Set("consent.geography", "eea");
        auto& object = engine().activeScene().CreateObject("ConsentForm");
        // The object stays inactive until Build has made the buttons, so the view does not wake
        // half built.
        object.SetActive(false);
        view_ = &object.AddComponent<ConsentFormView>(Consent());
        view_->Build(art_);
        object.SetActive(true);
    }
    UiArt art_;
    ConsentFormView* view_ = nullptr;
};

TEST_F(ConsentFormTest, ARequiredFormShowsInTheWindowAndItsButtonAnswersThePlatform) {
    GDPRScript& script = Make();
    engine().StepFrames(1);
    script.CallGDPR();
    engine().StepFrames(30);
    // Asserted, not just expected, because the tap below needs the form's button on screen.
    ASSERT_EQ(view_->Showing(), ConsentFormKind::Consent);
    EXPECT_FALSE(script.ShowGDPRPopupDone());
    EXPECT_FALSE(view_->closeButton()->gameObject().activeSelf());  // a choice is required

    Tap(ui::RectOf(view_->acceptButton()->gameObject()));
    auto answers = Consent().Calls().Of("AnswerForm");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].args["answer"], "accept");
    EXPECT_FALSE(view_->Showing().has_value());
    EXPECT_EQ(Consent().Status(), ConsentStatus::Obtained);
    // Dismissed within the tap's frame, the ads one frame after that.
    EXPECT_EQ(FramesUntilDone(script), 1);
    EXPECT_EQ(journal_, (std::vector<std::string>{"TryToReInit", "OnConsentFinished"}));
}

TEST_F(ConsentFormTest, AFormErrorIsLoggedAndStillEndsTheStep) {
    LogCapture log;
    Log::SetConsoleEnabled(false);
    settings_.Set("consent.form_error", "Form could not load");
    // The fixture's constructor has already created the service, so a changed setting reaches it
    // only by being handed over like this.
    Consent().SetBehaviour(ConsentService::BehaviourFrom(settings_));
    GDPRScript& script = Make();
    engine().StepFrames(1);
    script.CallGDPR();
    FramesUntilDone(script);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(script.ShowGDPRPopupDone());
    EXPECT_FALSE(view_->Showing().has_value());
    EXPECT_TRUE(log.Contains("Consent form error: Form could not load", LogLevel::Error));
}

TEST_F(ConsentFormTest, ThePrivacyOptionsFormCanBeClosedWithoutAChoice) {
    GDPRScript& script = Make();
    engine().StepFrames(1);
    script.CallGDPR();
    engine().StepFrames(5);
    // The required consent form is answered first, directly and without a tap, so that the script
    // is finished before the privacy form is asked for.
    view_->Answer(ConsentAnswer::Reject);
    FramesUntilDone(script);
    // An empty error alone could also mean that the callback never ran; the separate flag tells
    // the two apart.
    std::optional<ConsentError> dismissed;
    bool called = false;
    Consent().ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) {
        called = true;
        dismissed = e;
    });
    engine().StepFrames(20);
    ASSERT_EQ(view_->Showing(), ConsentFormKind::PrivacyOptions);
    ASSERT_TRUE(view_->closeButton()->gameObject().activeSelf());
    Tap(ui::RectOf(view_->closeButton()->gameObject()));
    engine().StepFrames(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(dismissed.has_value());
    // The log also holds the earlier "reject", so the last entry is the one to look at.
    EXPECT_EQ(Consent().Calls().Of("AnswerForm").back().args["answer"], "close");
}

}  // namespace
}  // namespace el
