#pragma once
// Every analytics event the game sends, with its exact name and its parameters in the order they
// are sent. The operations build their events from this one table and the tests read it, so a name
// or an order cannot drift between them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdk/analytics_service.h"

namespace el {

enum class EventId : std::uint8_t {
    // Ads break and audio ads.
    AdsBreakStartLoading,
    ClaimTeaBreak,
    AdsBreakShow,
    AdsBreakSkip,
    AdsBreakGetBigger,
    AudioAdsCallShow,
    AudioAdsShowed,
    // Home screen, offers and missions.
    ClickBtnHomeClean,
    ClickBtnHomeGetElement,
    ClickBtnHomeLibrary,
    ClickBtnHomeExplore,
    ClickBtnHomeShop,
    ClickBtnHomeHint,
    BtnGet5Element,
    BtnGetNoThanks,
    BtnGetDailyElement,
    BtnMissionAccept,
    BtnMissionNoThanks,
    BtnMissionWinCoin,
    BtnMissionWinNoThanks,
    BtnMissionLoseSkip,
    BtnMissionLoseNoThanks,
    ShopGetDailyElement,
    // Explore mode.
    BtnExploreCoin,
    BtnExploreAds,
    BtnExploreNewCoin,
    BtnExploreNewAds,
    BtnExploreNewPlay,
    BtnHintExploreMode,
    ExploreThemeComplete,
    BtnReturnHomeExplore,
    AchievementUnlock,
    // Banners.
    BannerCollapRequest,
    BannerCollapRequestSuccess,
    BannerCollapRequestFailed,
    BannerCollapStartShow,
    BannerCollapShow,
    BannerCollapClick,
    BannerCollapShowReady,
    BannerCollapShowNotReady,
    BannerCollapImpressionRecorded,
    BannerCollapPaid,
    BannerCollapFullContentOpen,
    BannerCollapFullContentClose,
    MaxBannerClicked,
    CollabBannerExpendClicked,
    CollabBannerNormalClicked,
    CollabBannerExpendClickedAfterClosePopup,
    CollabBannerShowNew,
    CollabBannerShowNewFirstTime,
    CollabBannerConfirm,
    // Rating dialog.
    PopupRating12Element,
    PopupRating50Element,
    RatingClickRate,
    RatingClickNever,
    RatingClickLate,
    // Ad funnel.
    IntersCallShow,
    IntersPassedCappingTime,
    IntersAvailable,
    IntersDisplayed,
    RewardedCallShow,
    RewardedAvailable,
    RewardedAdDisplayed,
    RewardedAdCompleted,
    // Ad revenue.
    AdImpression,
    // Level and currency events nothing sends yet.
    LevelStart,
    LevelStartNoParam,
    LevelComplete,
    LevelCompleteNoParam,
    LevelFail,
    LevelFailNoParam,
    EarnVirtualCurrency,
    SpendVirtualCurrency,
    CheckPoint,
};

// How an event leaves the app.
enum class EventRoute : std::uint8_t {
    Sink,      // through FirebaseManager.SendNormalEvent: dropped before the service is ready
    AdFunnel,  // straight to the service, parameters by the funnel rule
    Direct,    // straight to the service
};

struct EventRow {
    EventId id;
    std::string_view operation;  // the operation that sends it
    std::string_view name;
    EventRoute route;
    std::span<const std::string_view> parameters;  // in the order they are sent
};

std::span<const EventRow> EventCatalogue();
const EventRow& RowOf(EventId id);

using EventValue = std::variant<std::string, std::int64_t, double>;

// Pairs the event's parameter names with `values`, in the table's order. A count that differs from
// the table is a programming error: it is logged and nothing is built.
std::optional<std::vector<AnalyticsParameter>> BuildParameters(const EventRow& row,
                                                               std::vector<EventValue> values);

}  // namespace el
