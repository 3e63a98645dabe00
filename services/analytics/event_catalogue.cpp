#include "services/analytics/event_catalogue.h"

#include <array>

#include "platform/core/log.h"

namespace el {
namespace {

using P = std::string_view;
constexpr std::array<P, 0> kNone{};
constexpr std::array<P, 1> kIndex{"index"};
constexpr std::array<P, 1> kConnection{"connection"};
constexpr std::array<P, 2> kConnectionType{"connection", "type"};
constexpr std::array<P, 3> kConnectionModeType{"connection", "mode", "type"};
constexpr std::array<P, 1> kType{"type"};
constexpr std::array<P, 1> kLocation{"location"};
constexpr std::array<P, 3> kConnectionTypeLocation{"connection", "type", "location"};
constexpr std::array<P, 2> kPlacementError{"placement", "error"};
constexpr std::array<P, 7> kImpression{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                       "placement",   "value",     "currency"};
constexpr std::array<P, 1> kLevel{"level"};
constexpr std::array<P, 2> kLevelFail{"level", "failcount"};
constexpr std::array<P, 3> kEarn{"virtualCurrencyName", "value", "source"};
constexpr std::array<P, 3> kSpend{"virtualCurrencyName", "value", "item_name"};

using enum EventId;
constexpr EventRoute S = EventRoute::Sink;
constexpr EventRoute F = EventRoute::AdFunnel;
constexpr EventRoute D = EventRoute::Direct;

// In the order of EventId.
constexpr std::array kCatalogue{
    EventSpec{AdsBreakStartLoading, "OnAdsBreakStartLoading", "ads_break_start_loading", S, kNone},
    EventSpec{ClaimTeaBreak, "OnClaimTeaBreak", "btn_claim_ads_break", S, kIndex},
    EventSpec{AdsBreakShow, "OnAdsBreakShow", "adbreak_show_new", S, kNone},
    EventSpec{AdsBreakSkip, "OnAdsBreakSkip", "adbreak_skip", S, kNone},
    EventSpec{AdsBreakGetBigger, "OnAdsBreakGetBigger", "adbreak_btn_get_more_ads", S, kNone},
    EventSpec{AudioAdsCallShow, "OnAudioAdsCallShow", "audio_ad_call_show", S, kNone},
    EventSpec{AudioAdsShowed, "OnAudioAdsShowed", "audio_ad_showed", S, kNone},

    EventSpec{ClickBtnHomeClean, "OnClickBtnHomeClean", "btn_home_clean", S, kNone},
    EventSpec{ClickBtnHomeGetElement, "OnClickBtnHomeGetElement", "btn_home_getelement", S, kNone},
    EventSpec{ClickBtnHomeLibrary, "OnClickBtnHomeLibrary", "btn_home_library", S, kNone},
    EventSpec{ClickBtnHomeExplore, "OnClickBtnHomeExplore", "btn_home_explore", S, kNone},
    EventSpec{ClickBtnHomeShop, "OnClickBtnHomeShop", "btn_home_shop", S, kNone},
    EventSpec{ClickBtnHomeHint, "OnClickBtnHomeHint", "btn_home_hint", S, kNone},
    EventSpec{BtnGet5Element, "OnBtnGet5Element", "btn_get_5element", S, kNone},
    EventSpec{BtnGetNoThanks, "OnBtnGetNoThanks", "btn_get_nothanks", S, kNone},
    EventSpec{BtnGetDailyElement, "OnBtnGetDailyElement", "btn_get_daily_element", S, kNone},
    EventSpec{BtnMissionAccept, "OnBtnMissionAccept", "btn_mission_accept", S, kNone},
    EventSpec{BtnMissionNoThanks, "OnBtnMissionNoThanks", "btn_mission_nothanks", S, kNone},
    EventSpec{BtnMissionWinCoin, "OnBtnMissionWinCoin", "btn_mission_win_coin", S, kNone},
    EventSpec{BtnMissionWinNoThanks, "OnBtnMissionWinNoThanks", "btn_mission_win_nothanks", S, kNone},
    EventSpec{BtnMissionLoseSkip, "OnBtnMissionLoseSkip", "btn_mission_lose_skip", S, kNone},
    EventSpec{BtnMissionLoseNoThanks, "OnBtnMissionLoseNoThanks", "btn_mission_lose_nothanks", S, kNone},
    EventSpec{ShopGetDailyElement, "OnShopGetDailyElement", "shop_get_element", S, kIndex},

    EventSpec{BtnExploreCoin, "OnBtnExploreCoin", "btn_explore_coin", S, kNone},
    EventSpec{BtnExploreAds, "OnBtnExploreAds", "btn_explore_ads", S, kNone},
    EventSpec{BtnExploreNewCoin, "OnBtnExploreNewCoin", "btn_explore_mode_coin", S, kIndex},
    EventSpec{BtnExploreNewAds, "OnBtnExploreNewAds", "btn_explore_mode_ads", S, kIndex},
    EventSpec{BtnExploreNewPlay, "OnBtnExploreNewPlay", "btn_explore_mode_play", S, kIndex},
    EventSpec{BtnHintExploreMode, "OnBtnHintExploreMode", "explore_btn_hint_click", S, kIndex},
    EventSpec{ExploreThemeComplete, "OnExploreThemeComplete", "explore_theme_complete", S, kIndex},
    EventSpec{BtnReturnHomeExplore, "OnBtnReturnHomeExplore", "btn_return_explore_mode", S, kNone},
    EventSpec{AchievementUnlock, "OnAchievementUnlock", "achievement_unlock", S, kIndex},

    EventSpec{BannerCollapRequest, "OnBannerCollapRequest", "banner_collap_request", S, kConnection},
    EventSpec{BannerCollapRequestSuccess, "OnBannerCollapRequestSuccess", "banner_collap_request_success", S,
              kNone},
    EventSpec{BannerCollapRequestFailed, "OnBannerCollapRequestFailed", "banner_collap_request_failed", S,
              kConnection},
    EventSpec{BannerCollapStartShow, "OnBannerCollapStartShow", "banner_collap_start_show", S, kConnection},
    EventSpec{BannerCollapShow, "OnBannerCollapShow", "banner_collap_show", S, kConnectionType},
    EventSpec{BannerCollapClick, "OnBannerCollapClick", "banner_collap_click", S, kConnectionModeType},
    EventSpec{BannerCollapShowReady, "OnBannerCollapShowReady", "banner_collap_show_ready", S, kConnection},
    EventSpec{BannerCollapShowNotReady, "OnBannerCollapShowNotReady", "banner_collap_show_notready", S,
              kConnection},
    EventSpec{BannerCollapImpressionRecorded, "OnBannerCollapImpressionRecorded",
              "banner_collap_impression_recorded", S, kType},
    EventSpec{BannerCollapPaid, "OnBannerCollapPaid", "banner_collap_paid", S, kType},
    EventSpec{BannerCollapFullContentOpen, "OnBannerCollapFullContentOpen",
              "banner_collap_full_content_opened", S, kConnection},
    EventSpec{BannerCollapFullContentClose, "OnBannerCollapFullContentClose",
              "banner_collap_full_content_closed", S, kConnection},
    EventSpec{MaxBannerClicked, "OnMaxBannerClicked", "banner_max_clicked", S, kLocation},
    EventSpec{CollabBannerExpendClicked, "OnCollabBannerExpendClicked", "banner_collap_click_new", S,
              kConnectionTypeLocation},
    EventSpec{CollabBannerNormalClicked, "OnCollabBannerNormalClicked", "banner_collap_click_new", S,
              kConnectionTypeLocation},
    EventSpec{CollabBannerExpendClickedAfterClosePopup, "OnCollabBannerExpendClickedAfterClosePopup",
              "banner_collap_click_after_popup", S, kConnectionTypeLocation},
    EventSpec{CollabBannerShowNew, "OnCollabBannerShowNew", "banner_collap_show_New", S,
              kConnectionTypeLocation},
    EventSpec{CollabBannerShowNewFirstTime, "OnCollabBannerShowNewFirstTime", "banner_collap_show_New", S,
              kConnectionTypeLocation},
    EventSpec{CollabBannerConfirm, "OnCollabBannerConfirm", "banner_collap_show_confirm", S,
              kConnectionTypeLocation},

    EventSpec{PopupRating12Element, "OnPopupRating12Element", "popup_rating_12element", S, kIndex},
    EventSpec{PopupRating50Element, "OnPopupRating50Element", "popup_rating_50element", S, kIndex},
    EventSpec{RatingClickRate, "OnRatingClickRate", "rating_click_rate", S, kNone},
    EventSpec{RatingClickNever, "OnRatingClickNever", "rating_click_never", S, kNone},
    EventSpec{RatingClickLate, "OnRatingClickLate", "rating_click_later", S, kNone},

    EventSpec{IntersCallShow, "LogAdsEvent", "inters_call_show", F, kPlacementError},
    EventSpec{IntersPassedCappingTime, "LogAdsEvent", "inters_passed_capping_time", F, kPlacementError},
    EventSpec{IntersAvailable, "LogAdsEvent", "inters_available", F, kPlacementError},
    EventSpec{IntersDisplayed, "LogAdsEvent", "inters_displayed", F, kPlacementError},
    EventSpec{RewardedCallShow, "LogAdsEvent", "rewarded_call_show", F, kPlacementError},
    EventSpec{RewardedAvailable, "LogAdsEvent", "rewarded_available", F, kPlacementError},
    EventSpec{RewardedAdDisplayed, "LogAdsEvent", "rewarded_ad_displayed", F, kPlacementError},
    EventSpec{RewardedAdCompleted, "LogAdsEvent", "rewarded_ad_completed", F, kPlacementError},

    EventSpec{AdImpression, "LogAdImpression", "ad_impression", D, kImpression},

    EventSpec{LevelStart, "LogLevelStartEvent", "level_start", D, kLevel},
    EventSpec{LevelStartNoParam, "LogLevelStartNoParamEvent", "level_start", D, kNone},
    EventSpec{LevelComplete, "LogLevelCompleteEvent", "level_complete", D, kLevel},
    EventSpec{LevelCompleteNoParam, "LogLevelCompleteNoParamEvent", "level_complete", D, kNone},
    EventSpec{LevelFail, "LogLevelFailEvent", "level_fail", D, kLevelFail},
    EventSpec{LevelFailNoParam, "LogLevelFailNoParamEvent", "level_fail", D, kNone},
    EventSpec{EarnVirtualCurrency, "LogEarnVirtualCurrencyEvent", "earn_virtual_currency", D, kEarn},
    EventSpec{SpendVirtualCurrency, "LogSpendVirtualCurrencyEvent", "spend_virtual_currency", D, kSpend},
    // The check point's name follows directly after this one.
    EventSpec{CheckPoint, "LogEventCheckPoint", "check_point", D, kNone},
};

constexpr bool InIdOrder() {
    for (std::size_t i = 0; i < kCatalogue.size(); ++i)
        if (static_cast<std::size_t>(kCatalogue[i].id) != i)
            return false;
    return static_cast<std::size_t>(CheckPoint) + 1 == kCatalogue.size();
}
static_assert(InIdOrder(), "the catalogue lists every event once, in the order of EventId");

}  // namespace

std::span<const EventSpec> EventCatalogue() {
    return kCatalogue;
}

const EventSpec& SpecOf(EventId id) {
    return kCatalogue[static_cast<std::size_t>(id)];
}

std::optional<std::vector<AnalyticsParameter>> BuildParameters(const EventSpec& spec,
                                                               std::vector<EventValue> values) {
    if (values.size() != spec.parameters.size()) {
        Log::Error(std::string("Analytics event built with the wrong parameter count, not sent: ") +
                   std::string(spec.name));
        return std::nullopt;
    }
    std::vector<AnalyticsParameter> out;
    out.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string name(spec.parameters[i]);
        std::visit([&](auto& v) { out.emplace_back(std::move(name), std::move(v)); }, values[i]);
    }
    return out;
}

}  // namespace el
