// Every analytics event the game sends: its name and its parameters in order, as the catalogue
// holds them and as the operations send them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "tests/services/analytics/analytics_fixture.h"

namespace el {
namespace {

using test::Params;
using test::SentEvent;

// One event of the sink route: its id finds the catalogue row, the call makes the tracking object
// send it, and the expected list is compared with all that the call sent. An operation that sends
// two events needs both listed here in sending order, as the two banner click rows do.
struct Row {
    EventId id;
    // An operation without arguments can stand here as a plain member pointer, because
    // std::function invokes it on the reference it is given. One with arguments needs a lambda
    // that fixes them.
    std::function<void(EventTracking&)> call;
    // Only the front element is also held against the catalogue, so a follow-up event must not
    // come first.
    std::vector<SentEvent> expected;  // the row's own event first
};

// The screen and popup names the fixture stands on.
constexpr const char* kTop = "Popup_Mission";
// Has to differ from kTop. The after-popup click events carry this name as their location and the
// other located events carry kTop, so equal names would let a mix-up of the two pass.
constexpr const char* kLast = "Popup_Library";

// Fixed arguments show up as text: OnClaimTeaBreak(3) must arrive as index "3", and "07" must keep
// its leading zero. The flags read in opposite ways: OnBannerCollapShow(true) expects type
// "Normal", while OnCollabBannerConfirm(true) expects "Collap". Check the operation's own row
// before copying a value from a neighbour. An id may appear once only, here or in DirectRows,
// since the test counts them.
std::vector<Row> Rows() {
    using T = EventTracking;
    const Params none;
    // Shared by the rows whose one parameter is the connection. The rows that list more parameters
    // write it out again, as the first pair, because the order is part of the comparison.
    const Params on = {{"connection", "online"}};
    return {
        {EventId::AdsBreakStartLoading, &T::OnAdsBreakStartLoading, {{"ads_break_start_loading", none}}},
        {EventId::ClaimTeaBreak,
         [](T& t) { t.OnClaimTeaBreak(3); },
         {{"btn_claim_ads_break", {{"index", "3"}}}}},
        {EventId::AdsBreakShow, &T::OnAdsBreakShow, {{"adbreak_show_new", none}}},
        {EventId::AdsBreakSkip, &T::OnAdsBreakSkip, {{"adbreak_skip", none}}},
        {EventId::AdsBreakGetBigger, &T::OnAdsBreakGetBigger, {{"adbreak_btn_get_more_ads", none}}},
        {EventId::AudioAdsCallShow, &T::OnAudioAdsCallShow, {{"audio_ad_call_show", none}}},
        {EventId::AudioAdsShowed, &T::OnAudioAdsShowed, {{"audio_ad_showed", none}}},

        {EventId::ClickBtnHomeClean, &T::OnClickBtnHomeClean, {{"btn_home_clean", none}}},
        {EventId::ClickBtnHomeGetElement, &T::OnClickBtnHomeGetElement, {{"btn_home_getelement", none}}},
        {EventId::ClickBtnHomeLibrary, &T::OnClickBtnHomeLibrary, {{"btn_home_library", none}}},
        {EventId::ClickBtnHomeExplore, &T::OnClickBtnHomeExplore, {{"btn_home_explore", none}}},
        {EventId::ClickBtnHomeShop, &T::OnClickBtnHomeShop, {{"btn_home_shop", none}}},
        {EventId::ClickBtnHomeHint, &T::OnClickBtnHomeHint, {{"btn_home_hint", none}}},
        {EventId::BtnGet5Element, &T::OnBtnGet5Element, {{"btn_get_5element", none}}},
        {EventId::BtnGetNoThanks, &T::OnBtnGetNoThanks, {{"btn_get_nothanks", none}}},
        {EventId::BtnGetDailyElement, &T::OnBtnGetDailyElement, {{"btn_get_daily_element", none}}},
        {EventId::BtnMissionAccept, &T::OnBtnMissionAccept, {{"btn_mission_accept", none}}},
        {EventId::BtnMissionNoThanks, &T::OnBtnMissionNoThanks, {{"btn_mission_nothanks", none}}},
        {EventId::BtnMissionWinCoin, &T::OnBtnMissionWinCoin, {{"btn_mission_win_coin", none}}},
        {EventId::BtnMissionWinNoThanks, &T::OnBtnMissionWinNoThanks, {{"btn_mission_win_nothanks", none}}},
        {EventId::BtnMissionLoseSkip, &T::OnBtnMissionLoseSkip, {{"btn_mission_lose_skip", none}}},
        {EventId::BtnMissionLoseNoThanks,
         &T::OnBtnMissionLoseNoThanks,
         {{"btn_mission_lose_nothanks", none}}},
        {EventId::ShopGetDailyElement,
         [](T& t) { t.OnShopGetDailyElement(1); },
         {{"shop_get_element", {{"index", "1"}}}}},

        {EventId::BtnExploreCoin, &T::OnBtnExploreCoin, {{"btn_explore_coin", none}}},
        {EventId::BtnExploreAds, &T::OnBtnExploreAds, {{"btn_explore_ads", none}}},
        {EventId::BtnExploreNewCoin,
         [](T& t) { t.OnBtnExploreNewCoin("07"); },
         {{"btn_explore_mode_coin", {{"index", "07"}}}}},
        {EventId::BtnExploreNewAds,
         [](T& t) { t.OnBtnExploreNewAds("12"); },
         {{"btn_explore_mode_ads", {{"index", "12"}}}}},
        {EventId::BtnExploreNewPlay,
         [](T& t) { t.OnBtnExploreNewPlay("13"); },
         {{"btn_explore_mode_play", {{"index", "13"}}}}},
        {EventId::BtnHintExploreMode,
         [](T& t) { t.OnBtnHintExploreMode("2"); },
         {{"explore_btn_hint_click", {{"index", "2"}}}}},
        {EventId::ExploreThemeComplete,
         [](T& t) { t.OnExploreThemeComplete("5"); },
         {{"explore_theme_complete", {{"index", "5"}}}}},
        {EventId::BtnReturnHomeExplore, &T::OnBtnReturnHomeExplore, {{"btn_return_explore_mode", none}}},
        {EventId::AchievementUnlock,
         [](T& t) { t.OnAchievementUnlock(13); },
         {{"achievement_unlock", {{"index", "13"}}}}},

        {EventId::BannerCollapRequest, &T::OnBannerCollapRequest, {{"banner_collap_request", on}}},
        {EventId::BannerCollapRequestSuccess,
         &T::OnBannerCollapRequestSuccess,
         {{"banner_collap_request_success", none}}},
        {EventId::BannerCollapRequestFailed,
         &T::OnBannerCollapRequestFailed,
         {{"banner_collap_request_failed", on}}},
        {EventId::BannerCollapStartShow, &T::OnBannerCollapStartShow, {{"banner_collap_start_show", on}}},
        {EventId::BannerCollapShow,
         [](T& t) { t.OnBannerCollapShow(true); },
         {{"banner_collap_show", {{"connection", "online"}, {"type", "Normal"}}}}},
        {EventId::BannerCollapClick,
         [](T& t) { t.OnBannerCollapClick(false, false); },
         {{"banner_collap_click", {{"connection", "online"}, {"mode", "explore"}, {"type", "Collap"}}}}},
        {EventId::BannerCollapShowReady, &T::OnBannerCollapShowReady, {{"banner_collap_show_ready", on}}},
        {EventId::BannerCollapShowNotReady,
         &T::OnBannerCollapShowNotReady,
         {{"banner_collap_show_notready", on}}},
        {EventId::BannerCollapImpressionRecorded,
         [](T& t) { t.OnBannerCollapImpressionRecorded(false); },
         {{"banner_collap_impression_recorded", {{"type", "Collap"}}}}},
        {EventId::BannerCollapPaid,
         [](T& t) { t.OnBannerCollapPaid(true); },
         {{"banner_collap_paid", {{"type", "Normal"}}}}},
        {EventId::BannerCollapFullContentOpen,
         &T::OnBannerCollapFullContentOpen,
         {{"banner_collap_full_content_opened", on}}},
        {EventId::BannerCollapFullContentClose,
         &T::OnBannerCollapFullContentClose,
         {{"banner_collap_full_content_closed", on}}},
        {EventId::MaxBannerClicked, &T::OnMaxBannerClicked, {{"banner_max_clicked", {{"location", kTop}}}}},
        {EventId::CollabBannerExpendClicked,
         &T::OnCollabBannerExpendClicked,
         {{"banner_collap_click_new", {{"connection", "online"}, {"type", "Collap"}, {"location", kTop}}},
          {"banner_collap_click_after_popup",
           {{"connection", "online"}, {"type", "Collap"}, {"location", kLast}}}}},
        {EventId::CollabBannerNormalClicked,
         &T::OnCollabBannerNormalClicked,
         {{"banner_collap_click_new", {{"connection", "online"}, {"type", "Normal"}, {"location", kTop}}},
          {"banner_collap_click_after_popup",
           {{"connection", "online"}, {"type", "Normal"}, {"location", kLast}}}}},
        {EventId::CollabBannerExpendClickedAfterClosePopup,
         [](T& t) { t.OnCollabBannerExpendClickedAfterClosePopup(true); },
         {{"banner_collap_click_after_popup",
           {{"connection", "online"}, {"type", "Collap"}, {"location", kLast}}}}},
        {EventId::CollabBannerShowNew,
         [](T& t) { t.OnCollabBannerShowNew(false); },
         {{"banner_collap_show_New", {{"connection", "online"}, {"type", "Normal"}, {"location", kTop}}}}},
        {EventId::CollabBannerShowNewFirstTime,
         &T::OnCollabBannerShowNewFirstTime,
         {{"banner_collap_show_New", {{"connection", "online"}, {"type", "Collap"}, {"location", kTop}}}}},
        {EventId::CollabBannerConfirm,
         [](T& t) { t.OnCollabBannerConfirm(true); },
         {{"banner_collap_show_confirm",
           {{"connection", "online"}, {"type", "Collap"}, {"location", kTop}}}}},

        {EventId::PopupRating12Element,
         [](T& t) { t.OnPopupRating12Element(4); },
         {{"popup_rating_12element", {{"index", "4"}}}}},
        {EventId::PopupRating50Element,
         [](T& t) { t.OnPopupRating50Element(2); },
         {{"popup_rating_50element", {{"index", "2"}}}}},
        {EventId::RatingClickRate, &T::OnRatingClickRate, {{"rating_click_rate", none}}},
        {EventId::RatingClickNever, &T::OnRatingClickNever, {{"rating_click_never", none}}},
        {EventId::RatingClickLate, &T::OnRatingClickLate, {{"rating_click_later", none}}},
    };
}

// The reports that go straight to the service.
struct DirectRow {
    // An id belongs here when its catalogue route is something other than the sink; the test
    // checks this for each row.
    EventId id;
    // Takes the manager even for the static reports, whose lambdas ignore it, so that the test can
    // run each row in the same way.
    std::function<void(AnalyticsManager&)> call;
    // A single event and not a list, because a direct report must send exactly one. Nothing is
    // stripped from it before the comparison, unlike the events of Row.
    SentEvent expected;
};

// The eight ad funnel rows differ only in id and name; the level, currency and check point rows go
// through the manager object. LevelStart and LevelStartNoParam, like the complete and fail pairs,
// expect one and the same name and differ only in their parameters, so the id and not the name
// tells the rows apart.
std::vector<DirectRow> DirectRows() {
    using M = AnalyticsManager;
    // Must stay in step with the arguments that the ad lambda below passes, in this order, since
    // the eight funnel rows compare against it.
    const Params funnel = {{"placement", "GameplayHint"}, {"error", ""}};
    // Makes the call for one funnel event. The inner lambda copies the id, because the outer
    // parameter is gone by the time the test runs the row; a reference would dangle.
    auto ad = [](EventId id) { return [id](M&) { M::LogAdsEvent(id, "GameplayHint", ""); }; };
    // Its row captures this by value, as the local ends with the function while the row lives on.
    // The seven fields come back as seven parameters, with the number 0.0125 expected as the text
    // "0.0125", so a formatter that rounds to two or three places would fail here.
    AdImpressionReport impression{
        "AppLovin", "AppLovinExchange", "unit-7", "REWARDED", "GameplayHint", 0.0125, "EUR"};
    return {
        {EventId::IntersCallShow, ad(EventId::IntersCallShow), {"inters_call_show", funnel}},
        {EventId::IntersPassedCappingTime,
         ad(EventId::IntersPassedCappingTime),
         {"inters_passed_capping_time", funnel}},
        {EventId::IntersAvailable, ad(EventId::IntersAvailable), {"inters_available", funnel}},
        {EventId::IntersDisplayed, ad(EventId::IntersDisplayed), {"inters_displayed", funnel}},
        {EventId::RewardedCallShow, ad(EventId::RewardedCallShow), {"rewarded_call_show", funnel}},
        {EventId::RewardedAvailable, ad(EventId::RewardedAvailable), {"rewarded_available", funnel}},
        {EventId::RewardedAdDisplayed, ad(EventId::RewardedAdDisplayed), {"rewarded_ad_displayed", funnel}},
        {EventId::RewardedAdCompleted, ad(EventId::RewardedAdCompleted), {"rewarded_ad_completed", funnel}},
        {EventId::AdImpression,
         [impression](M&) { M::LogAdImpression(impression); },
         {"ad_impression",
          {{"ad_platform", "AppLovin"},
           {"ad_source", "AppLovinExchange"},
           {"ad_unit_name", "unit-7"},
           {"ad_format", "REWARDED"},
           {"placement", "GameplayHint"},
           {"value", "0.0125"},
           {"currency", "EUR"}}}},
        {EventId::LevelStart, [](M& m) { m.LogLevelStartEvent("4"); }, {"level_start", {{"level", "4"}}}},
        {EventId::LevelStartNoParam, &M::LogLevelStartNoParamEvent, {"level_start", {}}},
        {EventId::LevelComplete,
         [](M& m) { m.LogLevelCompleteEvent("4"); },
         {"level_complete", {{"level", "4"}}}},
        {EventId::LevelCompleteNoParam, &M::LogLevelCompleteNoParamEvent, {"level_complete", {}}},
        {EventId::LevelFail,
         [](M& m) { m.LogLevelFailEvent("4", "2"); },
         {"level_fail", {{"level", "4"}, {"failcount", "2"}}}},
        {EventId::LevelFailNoParam, &M::LogLevelFailNoParamEvent, {"level_fail", {}}},
        {EventId::EarnVirtualCurrency,
         [](M& m) { m.LogEarnVirtualCurrencyEvent("coin", "14", "merge"); },
         {"earn_virtual_currency", {{"virtualCurrencyName", "coin"}, {"value", "14"}, {"source", "merge"}}}},
        {EventId::SpendVirtualCurrency,
         [](M& m) { m.LogSpendVirtualCurrencyEvent("coin", "300", "theme_4"); },
         {"spend_virtual_currency",
          {{"virtualCurrencyName", "coin"}, {"value", "300"}, {"item_name", "theme_4"}}}},
        {EventId::CheckPoint, [](M& m) { m.LogEventCheckPoint("_tutorial"); }, {"check_point_tutorial", {}}},
    };
}

// What the catalogue says of an event: its name and parameter names.
SentEvent Shape(const SentEvent& event) {
    SentEvent shape{event.name, {}};
    // Values are blanked and not dropped, so the result is still a SentEvent and one equality
    // check covers the name and the number, order and spelling of the parameters. For example,
    // level_fail with level "4" and failcount "2" keeps the two names and loses the 4 and the 2.
    for (const auto& [name, value] : event.parameters)
        shape.parameters.emplace_back(name, "");
    return shape;
}
// Brings a catalogue row into the same blanked form, so that it can be compared directly with an
// event that was really sent.
SentEvent Shape(const EventRow& entry) {
    SentEvent shape{std::string(entry.name), {}};
    // The catalogue's names are read as views and turned into strings here, because the shape
    // keeps its own text.
    for (std::string_view name : entry.parameters)
        shape.parameters.emplace_back(std::string(name), "");
    return shape;
}

// Puts the run on the home screen with two known popup names before each test, which fixes the
// location values that the rows expect.
class EventCatalogueTest : public test::AnalyticsTest {
protected:
    void SetUp() override {
        ReadySink();
        // The rows with a location expect a popup name even though a scene is set too, so the
        // popup has to win over the scene.
        popups_->currentScene = PopupManager::kHomeScreen;
        // Comes back as the location of the click and show events, while the name set next comes
        // back only in the after-popup clicks.
        popups_->currentPopup = kTop;
        popups_->lastOpenPopup = kLast;
    }
};

// Holds three views of an event against each other: what the service received, what the table
// expects and what the catalogue declares. All rows run on one tracking object, one manager and
// one service, so the event log keeps growing and each row looks only at its own tail.
TEST_F(EventCatalogueTest, EveryOperationSendsItsCatalogueEventWithItsParametersInOrder) {
    // Counts each id over both tables. An id listed twice, or once in each table, ends at 2 and
    // fails the last check just as a forgotten one does at 0.
    std::map<EventId, int> covered;
    for (const Row& row : Rows()) {
        // Looked up by id, because a name can belong to two rows: banner_collap_show_New is sent
        // for both CollabBannerShowNew and CollabBannerShowNewFirstTime.
        const EventRow& entry = RowOf(row.id);
        SCOPED_TRACE(std::string(entry.operation));
        // Counted before the call, so a row whose comparison fails is not reported as uncovered as
        // well.
        ++covered[row.id];
        // Marks where this row's events begin. If the log holds 10 events and the call sends two,
        // only those at index 10 and 11 are compared.
        const std::size_t before = analytics_->Events().size();
        row.call(*tracking_);
        std::vector<SentEvent> sent = test::Sent(*analytics_, before);
        // Events without parameters reach the service as the sink's one empty pair.
        for (SentEvent& event : sent)
            if (event.parameters == Params{{"", ""}})
                event.parameters.clear();
        // Compares the whole list, so an unexpected extra event fails as surely as a missing one.
        EXPECT_EQ(sent, row.expected);
        // Has to be fatal, since front() on an empty vector is undefined. A failure here ends the
        // test, so the remaining rows and the coverage check do not run.
        ASSERT_FALSE(sent.empty());
        // A second event is left out because it has the shape of another row: the
        // banner_collap_click_after_popup that OnCollabBannerExpendClicked adds belongs to
        // CollabBannerExpendClickedAfterClosePopup.
        EXPECT_EQ(Shape(sent.front()), Shape(entry)) << "the catalogue row and what was sent differ";
        // Ties the table to the route: an event whose route changes has to move to the other
        // table.
        EXPECT_EQ(entry.route, EventRoute::Sink);
    }
    for (const DirectRow& row : DirectRows()) {
        const EventRow& entry = RowOf(row.id);
        SCOPED_TRACE(std::string(entry.name));
        ++covered[row.id];
        const std::size_t before = analytics_->Events().size();
        row.call(*manager_);
        std::vector<SentEvent> sent = test::Sent(*analytics_, before);
        // The list of one makes both silence and a second event a failure.
        EXPECT_EQ(sent, std::vector<SentEvent>{row.expected});
        // The check point's argument becomes part of its name, "_tutorial" giving
        // check_point_tutorial, so the catalogue's fixed name is not compared. A row that sent
        // nothing has already failed above; the guard keeps front() off an empty vector and lets
        // the loop go on.
        if (row.id != EventId::CheckPoint && !sent.empty()) {
            EXPECT_EQ(Shape(sent.front()), Shape(entry));
        }
        EXPECT_NE(entry.route, EventRoute::Sink);
    }
    // Walks the catalogue and not the tables, so a newly added event without a test row is found
    // here: indexing the map with an unseen id yields 0 instead of 1.
    for (const EventRow& entry : EventCatalogue())
        EXPECT_EQ(covered[entry.id], 1) << entry.operation << " " << entry.name << " needs one row here";
}

// Values are matched to the row's parameter names by position, so the counts must agree. Both
// directions are tried: no value for shop_get_element, which has one parameter, and one value for
// btn_home_clean, which has none.
TEST_F(EventCatalogueTest, AParameterCountOtherThanTheCatalogueIsLoggedAndBuildsNothing) {
    // Must exist before the failing calls so that it sees the errors they log.
    LogCapture log;
    // Keeps the two provoked errors off the console. The switch is static and would carry over
    // into later tests, so it is turned back on right after the calls; the capture still receives
    // the lines meanwhile.
    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(BuildParameters(RowOf(EventId::ShopGetDailyElement), {}));
    EXPECT_FALSE(BuildParameters(RowOf(EventId::ClickBtnHomeClean), {std::string("x")}));
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains("wrong parameter count", LogLevel::Error));
    // The values follow the catalogue's order, connection before type; the names themselves come
    // from the row.
    auto built =
        BuildParameters(RowOf(EventId::BannerCollapShow), {std::string("online"), std::string("Collap")});
    // Stops the test before the result is dereferenced.
    ASSERT_TRUE(built);
    EXPECT_EQ(*built, (std::vector<AnalyticsParameter>{{"connection", "online"}, {"type", "Collap"}}));
}

}  // namespace
}  // namespace el
