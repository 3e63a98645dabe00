/*
 * Keeps the fixed table that ties each EventId to its operation, event name, route and parameter
 * names, and turns a plain list of values into named parameters. The name arrays come first
 * because the rows only hold views into them. A row sits at the index given by its id's number, so
 * row order carries meaning and a compile-time check guards it. A sender looks up its row with
 * RowOf, passes it to BuildParameters with the values in the row's order, and sends the result
 * under the row's name.
 */
#include "services/analytics/event_catalogue.h"

#include <array>

#include "platform/core/log.h"

namespace el {
namespace {

using P = std::string_view;
// A row keeps a span over one of these arrays, not a copy, so they must live as long as the
// program, which namespace scope gives them. This empty one makes BuildParameters accept only an
// empty value list.
constexpr std::array<P, 0> kNone{};
constexpr std::array<P, 1> kIndex{"index"};
constexpr std::array<P, 1> kConnection{"connection"};
constexpr std::array<P, 2> kConnectionType{"connection", "type"};
// Values are matched to these names by position alone. OnBannerCollapClick passes connection,
// mode, type in this order; swapping two names here would still compile and pass the count check,
// but would label the values wrongly.
constexpr std::array<P, 3> kConnectionModeType{"connection", "mode", "type"};
constexpr std::array<P, 1> kType{"type"};
constexpr std::array<P, 1> kLocation{"location"};
constexpr std::array<P, 3> kConnectionTypeLocation{"connection", "type", "location"};
constexpr std::array<P, 2> kPlacementError{"placement", "error"};
// Seven names, so BuildParameters takes exactly seven values for this row. It compares counts and
// not kinds: whether "value" gets a number or a text is up to whoever fills the list.
constexpr std::array<P, 7> kImpression{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                       "placement",   "value",     "currency"};
constexpr std::array<P, 1> kLevel{"level"};
// The level comes first and the fail count second, the same position for "level" as in kLevel.
constexpr std::array<P, 2> kLevelFail{"level", "failcount"};
constexpr std::array<P, 3> kEarn{"virtualCurrencyName", "value", "source"};
constexpr std::array<P, 3> kSpend{"virtualCurrencyName", "value", "item_name"};

using enum EventId;
// The aliases keep each row short. The route is only recorded here: RowOf and BuildParameters do
// not act on it, so the sender has to. EventTracking::Send goes through SendNormalEvent whatever
// the row says, so it should be given only ids marked S.
constexpr EventRoute S = EventRoute::Sink;
constexpr EventRoute F = EventRoute::AdFunnel;
constexpr EventRoute D = EventRoute::Direct;

// In the order of EventId.
constexpr std::array kCatalogue{
    EventRow{AdsBreakStartLoading, "OnAdsBreakStartLoading", "ads_break_start_loading", S, kNone},
    EventRow{ClaimTeaBreak, "OnClaimTeaBreak", "btn_claim_ads_break", S, kIndex},
    EventRow{AdsBreakShow, "OnAdsBreakShow", "adbreak_show_new", S, kNone},
    EventRow{AdsBreakSkip, "OnAdsBreakSkip", "adbreak_skip", S, kNone},
    EventRow{AdsBreakGetBigger, "OnAdsBreakGetBigger", "adbreak_btn_get_more_ads", S, kNone},
    EventRow{AudioAdsCallShow, "OnAudioAdsCallShow", "audio_ad_call_show", S, kNone},
    EventRow{AudioAdsShowed, "OnAudioAdsShowed", "audio_ad_showed", S, kNone},

    EventRow{ClickBtnHomeClean, "OnClickBtnHomeClean", "btn_home_clean", S, kNone},
    EventRow{ClickBtnHomeGetElement, "OnClickBtnHomeGetElement", "btn_home_getelement", S, kNone},
    EventRow{ClickBtnHomeLibrary, "OnClickBtnHomeLibrary", "btn_home_library", S, kNone},
    EventRow{ClickBtnHomeExplore, "OnClickBtnHomeExplore", "btn_home_explore", S, kNone},
    EventRow{ClickBtnHomeShop, "OnClickBtnHomeShop", "btn_home_shop", S, kNone},
    EventRow{ClickBtnHomeHint, "OnClickBtnHomeHint", "btn_home_hint", S, kNone},
    EventRow{BtnGet5Element, "OnBtnGet5Element", "btn_get_5element", S, kNone},
    EventRow{BtnGetNoThanks, "OnBtnGetNoThanks", "btn_get_nothanks", S, kNone},
    EventRow{BtnGetDailyElement, "OnBtnGetDailyElement", "btn_get_daily_element", S, kNone},
    EventRow{BtnMissionAccept, "OnBtnMissionAccept", "btn_mission_accept", S, kNone},
    EventRow{BtnMissionNoThanks, "OnBtnMissionNoThanks", "btn_mission_nothanks", S, kNone},
    EventRow{BtnMissionWinCoin, "OnBtnMissionWinCoin", "btn_mission_win_coin", S, kNone},
    EventRow{BtnMissionWinNoThanks, "OnBtnMissionWinNoThanks", "btn_mission_win_nothanks", S, kNone},
    EventRow{BtnMissionLoseSkip, "OnBtnMissionLoseSkip", "btn_mission_lose_skip", S, kNone},
    EventRow{BtnMissionLoseNoThanks, "OnBtnMissionLoseNoThanks", "btn_mission_lose_nothanks", S, kNone},
    EventRow{ShopGetDailyElement, "OnShopGetDailyElement", "shop_get_element", S, kIndex},

    EventRow{BtnExploreCoin, "OnBtnExploreCoin", "btn_explore_coin", S, kNone},
    EventRow{BtnExploreAds, "OnBtnExploreAds", "btn_explore_ads", S, kNone},
    EventRow{BtnExploreNewCoin, "OnBtnExploreNewCoin", "btn_explore_mode_coin", S, kIndex},
    EventRow{BtnExploreNewAds, "OnBtnExploreNewAds", "btn_explore_mode_ads", S, kIndex},
    EventRow{BtnExploreNewPlay, "OnBtnExploreNewPlay", "btn_explore_mode_play", S, kIndex},
    EventRow{BtnHintExploreMode, "OnBtnHintExploreMode", "explore_btn_hint_click", S, kIndex},
    EventRow{ExploreThemeComplete, "OnExploreThemeComplete", "explore_theme_complete", S, kIndex},
    EventRow{BtnReturnHomeExplore, "OnBtnReturnHomeExplore", "btn_return_explore_mode", S, kNone},
    EventRow{AchievementUnlock, "OnAchievementUnlock", "achievement_unlock", S, kIndex},

    EventRow{BannerCollapRequest, "OnBannerCollapRequest", "banner_collap_request", S, kConnection},
    EventRow{BannerCollapRequestSuccess, "OnBannerCollapRequestSuccess", "banner_collap_request_success", S,
             kNone},
    EventRow{BannerCollapRequestFailed, "OnBannerCollapRequestFailed", "banner_collap_request_failed", S,
             kConnection},
    EventRow{BannerCollapStartShow, "OnBannerCollapStartShow", "banner_collap_start_show", S, kConnection},
    EventRow{BannerCollapShow, "OnBannerCollapShow", "banner_collap_show", S, kConnectionType},
    EventRow{BannerCollapClick, "OnBannerCollapClick", "banner_collap_click", S, kConnectionModeType},
    EventRow{BannerCollapShowReady, "OnBannerCollapShowReady", "banner_collap_show_ready", S, kConnection},
    EventRow{BannerCollapShowNotReady, "OnBannerCollapShowNotReady", "banner_collap_show_notready", S,
             kConnection},
    EventRow{BannerCollapImpressionRecorded, "OnBannerCollapImpressionRecorded",
             "banner_collap_impression_recorded", S, kType},
    EventRow{BannerCollapPaid, "OnBannerCollapPaid", "banner_collap_paid", S, kType},
    EventRow{BannerCollapFullContentOpen, "OnBannerCollapFullContentOpen",
             "banner_collap_full_content_opened", S, kConnection},
    EventRow{BannerCollapFullContentClose, "OnBannerCollapFullContentClose",
             "banner_collap_full_content_closed", S, kConnection},
    EventRow{MaxBannerClicked, "OnMaxBannerClicked", "banner_max_clicked", S, kLocation},
    EventRow{CollabBannerExpendClicked, "OnCollabBannerExpendClicked", "banner_collap_click_new", S,
             kConnectionTypeLocation},
    EventRow{CollabBannerNormalClicked, "OnCollabBannerNormalClicked", "banner_collap_click_new", S,
             kConnectionTypeLocation},
    EventRow{CollabBannerExpendClickedAfterClosePopup, "OnCollabBannerExpendClickedAfterClosePopup",
             "banner_collap_click_after_popup", S, kConnectionTypeLocation},
    EventRow{CollabBannerShowNew, "OnCollabBannerShowNew", "banner_collap_show_New", S,
             kConnectionTypeLocation},
    EventRow{CollabBannerShowNewFirstTime, "OnCollabBannerShowNewFirstTime", "banner_collap_show_New", S,
             kConnectionTypeLocation},
    EventRow{CollabBannerConfirm, "OnCollabBannerConfirm", "banner_collap_show_confirm", S,
             kConnectionTypeLocation},

    EventRow{PopupRating12Element, "OnPopupRating12Element", "popup_rating_12element", S, kIndex},
    EventRow{PopupRating50Element, "OnPopupRating50Element", "popup_rating_50element", S, kIndex},
    EventRow{RatingClickRate, "OnRatingClickRate", "rating_click_rate", S, kNone},
    EventRow{RatingClickNever, "OnRatingClickNever", "rating_click_never", S, kNone},
    EventRow{RatingClickLate, "OnRatingClickLate", "rating_click_later", S, kNone},

    EventRow{IntersCallShow, "LogAdsEvent", "inters_call_show", F, kPlacementError},
    EventRow{IntersPassedCappingTime, "LogAdsEvent", "inters_passed_capping_time", F, kPlacementError},
    EventRow{IntersAvailable, "LogAdsEvent", "inters_available", F, kPlacementError},
    EventRow{IntersDisplayed, "LogAdsEvent", "inters_displayed", F, kPlacementError},
    EventRow{RewardedCallShow, "LogAdsEvent", "rewarded_call_show", F, kPlacementError},
    EventRow{RewardedAvailable, "LogAdsEvent", "rewarded_available", F, kPlacementError},
    EventRow{RewardedAdDisplayed, "LogAdsEvent", "rewarded_ad_displayed", F, kPlacementError},
    EventRow{RewardedAdCompleted, "LogAdsEvent", "rewarded_ad_completed", F, kPlacementError},

    EventRow{AdImpression, "LogAdImpression", "ad_impression", D, kImpression},

    EventRow{LevelStart, "LogLevelStartEvent", "level_start", D, kLevel},
    EventRow{LevelStartNoParam, "LogLevelStartNoParamEvent", "level_start", D, kNone},
    EventRow{LevelComplete, "LogLevelCompleteEvent", "level_complete", D, kLevel},
    EventRow{LevelCompleteNoParam, "LogLevelCompleteNoParamEvent", "level_complete", D, kNone},
    EventRow{LevelFail, "LogLevelFailEvent", "level_fail", D, kLevelFail},
    EventRow{LevelFailNoParam, "LogLevelFailNoParamEvent", "level_fail", D, kNone},
    EventRow{EarnVirtualCurrency, "LogEarnVirtualCurrencyEvent", "earn_virtual_currency", D, kEarn},
    EventRow{SpendVirtualCurrency, "LogSpendVirtualCurrencyEvent", "spend_virtual_currency", D, kSpend},
    // The check point's name follows directly after this one.
    EventRow{CheckPoint, "LogEventCheckPoint", "check_point", D, kNone},
};

// Each row's id must equal its own index, which rules out gaps, duplicates and swaps in one pass.
// With AdsBreakStartLoading = 0 and ClaimTeaBreak = 1, exchanging their rows puts id 1 at index 0
// and the result is false.
constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (static_cast<std::size_t>(kCatalogue[i].id) != i)
            return false;
    // The loop alone would accept a table that stops early, so the size is tied to the last
    // enumerator: CheckPoint is 73 and the table has 74 rows. This holds only while CheckPoint
    // stays last in EventId; an event added behind it without a row would not be noticed here.
    return static_cast<std::size_t>(CheckPoint) + 1 == kCatalogue.size();
}
// Stops the build when a row is missing or out of place. RowOf indexes without searching or
// comparing ids, so without this a misplaced row would send one event under another's name.
static_assert(InIdOrder(), "the catalogue lists every event once, in the order of EventId");

}  // namespace

// The span looks into static storage, so it can be kept for the whole run and costs no copy. Its
// positions are the numeric values of EventId.
std::span<const EventRow> EventCatalogue() {
    return kCatalogue;
}

// A direct index with no bounds check: BannerCollapClick has the value 37 and yields the row at
// index 37. The id must be a real enumerator; a number cast to EventId that is 74 or more would
// read past the table. The reference stays valid for the whole run.
const EventRow& RowOf(EventId id) {
    return kCatalogue[static_cast<std::size_t>(id)];
}

// The list is taken by value so that its strings can be moved into the result. For the
// BannerCollapClick row, {"online", "explore", "Collap"} becomes connection=online, mode=explore,
// type=Collap.
std::optional<std::vector<AnalyticsParameter>> BuildParameters(const EventRow& row,
                                                               std::vector<EventValue> values) {
    // A row without parameters and an empty list match at 0 == 0 and give an empty vector, which
    // is not the same as nullopt: the event is still sent, just without parameters.
    if (values.size() != row.parameters.size()) {
        // The row's name goes into the message because the values alone would not show which event
        // was dropped.
        Log::Error(std::string("Analytics event built with the wrong parameter count, not sent: ") +
                   std::string(row.name));
        return std::nullopt;
    }
    std::vector<AnalyticsParameter> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The table holds views while a parameter is built from a string of its own, so the name
        // is copied afresh on each pass and can then be moved away.
        std::string name(row.parameters[i]);
        // The visitor runs once, with whichever alternative the value holds, so a string, an
        // integer and a double each reach AnalyticsParameter as their own type. An alternative
        // added to EventValue needs a matching way to construct AnalyticsParameter, or this line
        // stops compiling. The reference to a non-const element is what lets the string be moved
        // instead of copied.
        std::visit([&](auto& v) { out.emplace_back(std::move(name), std::move(v)); }, values[i]);
    }
    return out;
}

}  // namespace el
