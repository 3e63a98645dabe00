/*
 * Checks the consent flow: an update decides whether a form is required, the form waits for an
 * answer, and the decision is stored for the next start. A test builds a service from settings,
 * runs the update, and then asks for a form. Updates need the manual timer advanced and the queue
 * drained, while a dismissal needs only the drain. Services made in one test share a folder, so a
 * later one reads the consent.json left by an earlier one.
 */
#include "platform/sdk/consent_service.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace el {
namespace {

class ConsentTest : public ::testing::Test {
protected:
    // Each call gives a new service on the same folder, which is how a test plays a restart of the
    // game.
    std::unique_ptr<ConsentService> Make(const std::string& settingsText = "{}") {
        return std::make_unique<ConsentService>(timer_, Settings::FromText(settingsText), folder_.Path());
    }
    // The callback writes to locals of this helper, so the answer has to arrive before it returns.
    // The 10 seconds are there for that, and the test of an update that never answers makes its
    // own request instead.
    std::optional<ConsentError> Update(ConsentService& consent,
                                       const ConsentRequestParameters& parameters = {}) {
        bool answered = false;
        std::optional<ConsentError> error;
        consent.RequestConsentInfoUpdate(parameters, [&](std::optional<ConsentError> e) {
            answered = true;
            error = e;
        });
        timer_.Advance(10);
        queue_.Drain();
        EXPECT_TRUE(answered);
        return error;
    }

    // The queue comes before the timer that posts to it.
    MainThreadQueue queue_;
    SdkTimer timer_{queue_, SdkTimer::Mode::Manual};
    test::TempFolder folder_;
};

TEST_F(ConsentTest, GeographyAndDebugSettingsDecideWhetherAFormIsRequired) {
    struct Case {
        const char* name;
        std::string settings;
        ConsentStatus status;
        PrivacyOptionsRequirement privacy;
    };
    // Debug geography counts only with test_mode on and this machine's id, "desktop", in the list;
    // with "phone-7" the real geography applies. Where it counts it wins in both directions, as
    // the last row shows by turning a player inside the EEA into one outside.
    const std::vector<Case> cases = {
        {"outside the EEA", "{}", ConsentStatus::NotRequired, PrivacyOptionsRequirement::NotRequired},
        {"inside the EEA", R"({"consent": {"geography": "eea"}})", ConsentStatus::Required,
         PrivacyOptionsRequirement::Required},
        {"debug EEA on a test device",
         R"({"consent": {"test_mode": true, "debug_geography": "eea", "test_device_ids": ["desktop"]}})",
         ConsentStatus::Required, PrivacyOptionsRequirement::Required},
        {"debug EEA on another device",
         R"({"consent": {"test_mode": true, "debug_geography": "eea", "test_device_ids": ["phone-7"]}})",
         ConsentStatus::NotRequired, PrivacyOptionsRequirement::NotRequired},
        {"debug settings without test mode", R"({"consent": {"test_device_ids": ["desktop"]}})",
         ConsentStatus::NotRequired, PrivacyOptionsRequirement::NotRequired},
        {"debug outside the EEA while in it",
         R"({"consent": {"geography": "eea", "test_mode": true, "debug_geography": "not_eea",
             "test_device_ids": ["desktop"]}})",
         ConsentStatus::NotRequired, PrivacyOptionsRequirement::NotRequired},
    };
    for (auto& c : cases) {
        // Removes what an earlier row may have stored, so each row begins with an unknown status.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(folder_ / "consent.json");
        auto consent = Make(c.settings);
        EXPECT_EQ(consent->Status(), ConsentStatus::Unknown) << c.name;
        EXPECT_EQ(consent->PrivacyOptionsRequirementStatus(), PrivacyOptionsRequirement::Unknown) << c.name;
        // The same text is used twice: the service takes its own settings from it, and the request
        // parameters carry the debug choices. Calls of Update without parameters use no debug
        // choices.
        EXPECT_FALSE(Update(*consent, ConsentService::RequestParametersFrom(Settings::FromText(c.settings))))
            << c.name;
        EXPECT_EQ(consent->Status(), c.status) << c.name;
        EXPECT_EQ(consent->PrivacyOptionsRequirementStatus(), c.privacy) << c.name;
        // After a successful update, ads are held back only while a form is still required.
        EXPECT_EQ(consent->CanRequestAds(), c.status != ConsentStatus::Required) << c.name;
    }
}

// A form is requested inside the call, so the listener has it before any drain, and it then stays
// pending however far the clock moves. Only the answer ends it, and the dismissal callback is
// posted at that point.
TEST_F(ConsentTest, RequiredFormWaitsForItsAnswerAndTheDecisionIsKept) {
    auto consent = Make(R"({"consent": {"geography": "eea"}})");
    std::vector<ConsentFormKind> requested;
    // Keeps the listener registered for the rest of the test. It is declared after the list and
    // the service, so it goes away before both.
    auto subscription =
        consent->OnFormRequested.Subscribe([&](ConsentFormKind kind) { requested.push_back(kind); });
    Update(*consent);
    ASSERT_EQ(consent->Status(), ConsentStatus::Required);
    bool dismissed = false;
    std::optional<ConsentError> error;
    consent->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) {
        dismissed = true;
        error = e;
    });
    EXPECT_EQ(requested, (std::vector<ConsentFormKind>{ConsentFormKind::Consent}));
    EXPECT_EQ(consent->PendingForm(), ConsentFormKind::Consent);
    timer_.Advance(100);
    queue_.Drain();
    EXPECT_FALSE(dismissed) << "the form stays until the player answers";

    consent->AnswerForm(ConsentAnswer::Accept);
    EXPECT_FALSE(dismissed) << "the dismissal arrives on the main thread, not inside the answer";
    queue_.Drain();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(error);
    EXPECT_EQ(consent->Status(), ConsentStatus::Obtained);
    EXPECT_FALSE(consent->PendingForm());

    // The next start knows the decision and asks nothing.
    auto next = Make(R"({"consent": {"geography": "eea"}})");
    // The status is known before any update, so the decision was read from the stored file when
    // the service was built. The update that follows must not reset it to Required.
    EXPECT_EQ(next->Status(), ConsentStatus::Obtained);
    Update(*next);
    EXPECT_EQ(next->Status(), ConsentStatus::Obtained);
    bool nextDismissed = false;
    // With the decision made, no form opens and the callback still runs without an error, so a
    // caller waiting for the dismissal can go on.
    next->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { nextDismissed = !e; });
    EXPECT_FALSE(next->PendingForm());
    queue_.Drain();
    EXPECT_TRUE(nextDismissed);
}

// No time is advanced for the dismissal: it is posted directly, and one drain is enough. The
// callback still does not run inside the call, as when a form is shown.
TEST_F(ConsentTest, FormNotRequiredIsDismissedAtTheNextDrain) {
    auto consent = Make();
    Update(*consent);
    bool dismissed = false;
    consent->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { dismissed = !e; });
    EXPECT_FALSE(dismissed);
    queue_.Drain();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(consent->Calls().Ops(),
              (std::vector<std::string>{"RequestConsentInfoUpdate", "LoadAndShowConsentFormIfRequired"}));
}

// A failed update leaves the status Unknown, so a failure cannot be mistaken for "not required".
// The silent one is given a million seconds and still does not answer.
TEST_F(ConsentTest, UpdateCanFailOrNeverAnswer) {
    auto failing = Make(R"({"consent": {"update_outcome": "error"}})");
    auto error = Update(*failing);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(failing->Status(), ConsentStatus::Unknown);

    auto silent = Make(R"({"consent": {"update_outcome": "never"}})");
    bool answered = false;
    silent->RequestConsentInfoUpdate({}, [&](std::optional<ConsentError>) { answered = true; });
    timer_.Advance(1e6);
    queue_.Drain();
    EXPECT_FALSE(answered);
}

// Errors come in by two routes: form_error stops the form from loading, and FailForm ends one that
// is already pending. Both reach the callback given to the show call, posted for the next drain.
TEST_F(ConsentTest, FormErrorsReachTheDismissalCallback) {
    auto broken = Make(R"({"consent": {"geography": "eea", "form_error": "Form could not load"}})");
    Update(*broken);
    std::optional<ConsentError> error;
    broken->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { error = e; });
    queue_.Drain();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Form could not load");

    auto shown = Make(R"({"consent": {"geography": "eea"}})");
    Update(*shown);
    std::optional<ConsentError> windowError;
    shown->LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { windowError = e; });
    shown->FailForm("Window closed");
    queue_.Drain();
    ASSERT_TRUE(windowError);
    EXPECT_EQ(windowError->message, "Window closed");
    // A failed form is no decision, so the status stays Required.
    EXPECT_EQ(shown->Status(), ConsentStatus::Required);
}

// Where privacy options are not required, the call answers with an error and opens no form. Where
// they are, closing the form without a choice is a normal dismissal and carries no error.
TEST_F(ConsentTest, PrivacyOptionsFormOnlyWhereRequired) {
    auto outside = Make();
    Update(*outside);
    std::optional<ConsentError> error;
    outside->ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) { error = e; });
    queue_.Drain();
    ASSERT_TRUE(error);
    EXPECT_FALSE(outside->PendingForm());

    auto inside = Make(R"({"consent": {"geography": "eea"}})");
    Update(*inside);
    bool dismissed = false;
    std::optional<ConsentError> insideError;
    inside->ShowPrivacyOptionsForm([&](std::optional<ConsentError> e) {
        dismissed = true;
        insideError = e;
    });
    EXPECT_EQ(inside->PendingForm(), ConsentFormKind::PrivacyOptions);
    inside->AnswerForm(ConsentAnswer::Close);
    queue_.Drain();
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(insideError);
}

TEST_F(ConsentTest, DamagedStateFileMeansAskingAgain) {
    // The text breaks off before the closing brace, so it cannot be parsed. It has to be written
    // before the service is built.
    folder_.Write("consent.json", "{\"choice\": 4");
    // Capturing has to start before Make, since the damage is reported while the service is being
    // built.
    LogCapture log;
    auto consent = Make(R"({"consent": {"geography": "eea"}})");
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
    Update(*consent);
    // An unreadable decision counts as none: the player is asked again and is never taken to have
    // agreed.
    EXPECT_EQ(consent->Status(), ConsentStatus::Required);
}

}  // namespace
}  // namespace el
