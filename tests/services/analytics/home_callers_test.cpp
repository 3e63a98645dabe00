// The home screen's offers and missions report their buttons through the catalogue: a button
// behind a rewarded ad reports only when the reward is paid.
#include <gtest/gtest.h>

#include "tests/home/home_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace el::test {
namespace {

// Adds an analytics run to the home fixture. Each case calls StartTracked for a start of its own,
// so no popup or event of one case reaches the next.
class HomeCallers : public HomeTest {
protected:
    void TearDown() override {
        // The run is released after the base teardown and not before, since it is attached to the
        // engine that the base works with.
        HomeTest::TearDown();
        run_.reset();
    }
    void StartTracked() {
        StartHome({.owned = {"B", "C", "D", "E"}});
        run_ = std::make_unique<TrackedRun>();
        run_->Attach(*engine_, root_ / "analytics");
        analytics_ = &run_->analytics();
    }
    // Gives names only, since these cases are about whether and when a button reports; the
    // parameters are checked with the catalogue.
    std::vector<std::string> NamesSince(std::size_t from) const {
        std::vector<std::string> names;
        for (std::size_t i = from; i < analytics_->Events().size(); ++i)
            names.push_back(analytics_->Events()[i].name);
        return names;
    }

    std::unique_ptr<TrackedRun> run_;
    // Points into run_ and goes stale when run_ is replaced or reset.
    AnalyticsService* analytics_ = nullptr;
};

TEST_F(HomeCallers, EachButtonReportsItsEventAndRewardedOnesOnlyWhenPaid) {
    using Answer = RecordingAds::Answer;
    struct Case {
        const char* what;
        Answer answer;
        std::function<void(HomeScreen&)> open;  // brings the popup up first (may be empty)
        std::function<void(HomeScreen&)> press;
        std::vector<std::string> expected;
    };
    // The qualified call runs PopupBase's own OpenPopup and bypasses any override, so the mission
    // result popups open without a mission having been played.
    auto base = [](PopupBase* popup) { popup->PopupBase::OpenPopup(); };
    // Built before the first StartTracked, so the lambdas take the screen as an argument instead
    // of holding on to its popups. The paid buttons come in pairs: the same press with Pay expects
    // one name and with Refuse expects an empty list. The gameplay hint has no opening step,
    // because OpenPopup is itself the press that asks for the ad.
    const Case cases[] = {
        {"hint button",
         Answer::Pay,
         {},
         [](HomeScreen& h) { h.needHint->OnButtonHintClick(); },
         {"btn_home_hint"}},
        {"mission accept",
         Answer::Pay,
         {},
         [](HomeScreen& h) { h.missions->OnAcceptChallenge(); },
         {"btn_mission_accept"}},
        {"mission skip",
         Answer::Pay,
         {},
         [](HomeScreen& h) { h.missions->OnSkipChallenge(); },
         {"btn_mission_nothanks"}},
        {"mission won, paid",
         Answer::Pay,
         [&](HomeScreen& h) { base(h.missionComplete); },
         [](HomeScreen& h) { h.missionComplete->OnClaim(); },
         {"btn_mission_win_coin"}},
        {"mission won, no ad",
         Answer::Refuse,
         [&](HomeScreen& h) { base(h.missionComplete); },
         [](HomeScreen& h) { h.missionComplete->OnClaim(); },
         {}},
        {"mission won, no thanks",
         Answer::Pay,
         [&](HomeScreen& h) { base(h.missionComplete); },
         [](HomeScreen& h) { h.missionComplete->OnSkip(); },
         {"btn_mission_win_nothanks"}},
        {"mission lost, paid",
         Answer::Pay,
         [&](HomeScreen& h) { base(h.missionFail); },
         [](HomeScreen& h) { h.missionFail->OnClaim(); },
         {"btn_mission_lose_skip"}},
        {"mission lost, no ad",
         Answer::Refuse,
         [&](HomeScreen& h) { base(h.missionFail); },
         [](HomeScreen& h) { h.missionFail->OnClaim(); },
         {}},
        {"mission lost, no thanks",
         Answer::Pay,
         [&](HomeScreen& h) { base(h.missionFail); },
         [](HomeScreen& h) { h.missionFail->OnSkip(); },
         {"btn_mission_lose_nothanks"}},
        {"five elements, paid",
         Answer::Pay,
         [](HomeScreen& h) { h.get5->OpenPopup(); },
         [](HomeScreen& h) { h.get5->OnClaim(); },
         {"btn_get_5element"}},
        {"five elements, no ad",
         Answer::Refuse,
         [](HomeScreen& h) { h.get5->OpenPopup(); },
         [](HomeScreen& h) { h.get5->OnClaim(); },
         {}},
        {"five elements, no thanks",
         Answer::Pay,
         [](HomeScreen& h) { h.get5->OpenPopup(); },
         [](HomeScreen& h) { h.get5->OnSkip(); },
         {"btn_get_nothanks"}},
        {"second-day gift, paid",
         Answer::Pay,
         [](HomeScreen& h) { h.day2->OpenPopup(); },
         [](HomeScreen& h) { h.day2->OnClaim(); },
         {"btn_get_daily_element"}},
        {"second-day gift, no ad",
         Answer::Refuse,
         [](HomeScreen& h) { h.day2->OpenPopup(); },
         [](HomeScreen& h) { h.day2->OnClaim(); },
         {}},
        {"gameplay hint, paid",
         Answer::Pay,
         {},
         [](HomeScreen& h) { h.gameplayHint->OpenPopup(); },
         {"btn_home_getelement"}},
        {"gameplay hint, no ad", Answer::Refuse, {}, [](HomeScreen& h) { h.gameplayHint->OpenPopup(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTracked();
        // Calling an empty std::function throws, so cases without a popup skip the step.
        if (c.open) {
            c.open(home_);
            Seconds(0.5);
        }
        // Set after the start and the opening, so that it governs the press that follows.
        ads_->answer = c.answer;
        // Taken once the popup is up, so anything sent by opening it is not put down to the
        // button.
        const std::size_t before = analytics_->Events().size();
        c.press(home_);
        // Lets time run on before the log is read. In the refused cases this also catches a report
        // that comes late, which would break the empty list.
        Seconds(3);
        EXPECT_EQ(NamesSince(before), c.expected);
    }
}

}  // namespace
}  // namespace el::test
