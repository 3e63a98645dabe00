/*
 * Turns calls from the game into analytics events. An operation picks an EventId, collects its
 * values in the order of that id's catalogue row and passes both to Send, which names the
 * parameters and hands the event to FirebaseManager. Connection state comes from reachability_ and
 * the location from PopupManager, both read during the call, so an event describes the moment it
 * was reported. The order and number of values in each call must match the catalogue, since a
 * wrong count drops the event and a wrong order mislabels it.
 */
#include "services/analytics/event_tracking.h"

#include "platform/core/log.h"
#include "shell/helpers/game_tool_device.h"
#include "shell/popups/popup_manager.h"
#include "shell/remote/remote_config_control.h"
#include "shell/startup/firebase_manager.h"

namespace el {
namespace {

// The flag means "normal", so callers that hold an isCollab flag negate it:
// OnCollabBannerShowNew(true) calls TypeText(false) and reports "Collap". Both spellings are sent
// as data, so changing them splits the reported values.
std::string TypeText(bool normal) {
    return normal ? "Normal" : "Collap";
}

// Lower case here, unlike TypeText's "Normal", so the two helpers cannot stand in for each other.
// OnBannerCollapClick(true, false) reports mode "normal" and type "Collap".
std::string ModeText(bool normal) {
    return normal ? "normal" : "explore";
}

}  // namespace

// Falls back in three steps: no manager gives the home screen, a set and non-empty current popup
// gives its name, and otherwise the current scene is used. An unset popup and an empty one count
// the same.
std::string EventTracking::LocationOf(const PopupManager* popups) {
    if (popups == nullptr)
        return PopupManager::kHomeScreen;
    // Before the first open, close or screen change the registry has no location yet; the
    // screen it stands on is the honest answer.
    if (popups->currentPopup && !popups->currentPopup->empty())
        return *popups->currentPopup;
    return popups->currentScene;
}

// The null test comes first, so without a reachability object the check is never made and the
// answer is "offline". The state is asked for on each call and not cached, so two events in a row
// can differ.
std::string EventTracking::Connection() {
    const bool online = reachability_ != nullptr && GameTool::InternetAvailable(*reachability_);
    return online ? "online" : "offline";
}

// An event is dropped without a log line when there is no FirebaseManager, and with one from
// BuildParameters when the count is wrong. The default empty list suits rows that have no
// parameters.
void EventTracking::Send(EventId id, std::vector<EventValue> values) {
    FirebaseManager* sink = FirebaseManager::Instance();
    if (sink == nullptr)
        return;
    std::optional<std::vector<AnalyticsParameter>> parameters = BuildParameters(RowOf(id), std::move(values));
    if (!parameters)
        return;
    // The table holds the name as a view, so a string is made for the sink. The parameters are
    // moved out and must not be used after this call.
    sink->SendNormalEvent(std::string(RowOf(id).name), std::move(*parameters));
}

// --- ads break and audio ads

void EventTracking::OnAdsBreakStartLoading() {
    Send(EventId::AdsBreakStartLoading);
}
void EventTracking::OnClaimTeaBreak(int count) {
    // The count travels as text: 3 is sent as the string "3", not as an integer.
    Send(EventId::ClaimTeaBreak, {std::to_string(count)});
}
void EventTracking::OnAdsBreakShow() {
    Send(EventId::AdsBreakShow);
}
void EventTracking::OnAdsBreakSkip() {
    Send(EventId::AdsBreakSkip);
}
void EventTracking::OnAdsBreakGetBigger() {
    Send(EventId::AdsBreakGetBigger);
}
void EventTracking::OnAudioAdsCallShow() {
    Send(EventId::AudioAdsCallShow);
}
void EventTracking::OnAudioAdsShowed() {
    Send(EventId::AudioAdsShowed);
}

// --- home screen, offers and missions

void EventTracking::OnClickBtnHomeClean() {
    Send(EventId::ClickBtnHomeClean);
}
void EventTracking::OnClickBtnHomeGetElement() {
    Send(EventId::ClickBtnHomeGetElement);
}
void EventTracking::OnClickBtnHomeLibrary() {
    Send(EventId::ClickBtnHomeLibrary);
}
void EventTracking::OnClickBtnHomeExplore() {
    Send(EventId::ClickBtnHomeExplore);
}
void EventTracking::OnClickBtnHomeShop() {
    Send(EventId::ClickBtnHomeShop);
}
void EventTracking::OnClickBtnHomeHint() {
    Send(EventId::ClickBtnHomeHint);
}
void EventTracking::OnBtnGet5Element() {
    Send(EventId::BtnGet5Element);
}
void EventTracking::OnBtnGetNoThanks() {
    Send(EventId::BtnGetNoThanks);
}
void EventTracking::OnBtnGetDailyElement() {
    Send(EventId::BtnGetDailyElement);
}
void EventTracking::OnBtnMissionAccept() {
    Send(EventId::BtnMissionAccept);
}
void EventTracking::OnBtnMissionNoThanks() {
    Send(EventId::BtnMissionNoThanks);
}
void EventTracking::OnBtnMissionWinCoin() {
    Send(EventId::BtnMissionWinCoin);
}
void EventTracking::OnBtnMissionWinNoThanks() {
    Send(EventId::BtnMissionWinNoThanks);
}
void EventTracking::OnBtnMissionLoseSkip() {
    Send(EventId::BtnMissionLoseSkip);
}
void EventTracking::OnBtnMissionLoseNoThanks() {
    Send(EventId::BtnMissionLoseNoThanks);
}
void EventTracking::OnShopGetDailyElement(int count) {
    Send(EventId::ShopGetDailyElement, {std::to_string(count)});
}

// --- explore mode

void EventTracking::OnBtnExploreCoin() {
    Send(EventId::BtnExploreCoin);
}
void EventTracking::OnBtnExploreAds() {
    Send(EventId::BtnExploreAds);
}
void EventTracking::OnBtnExploreNewCoin(const std::string& themeID) {
    // The braces make a one-element list holding a copy of the id, matching the single "index"
    // name in the row.
    Send(EventId::BtnExploreNewCoin, {themeID});
}
void EventTracking::OnBtnExploreNewAds(const std::string& themeID) {
    Send(EventId::BtnExploreNewAds, {themeID});
}
void EventTracking::OnBtnExploreNewPlay(const std::string& themeID) {
    Send(EventId::BtnExploreNewPlay, {themeID});
}
void EventTracking::OnBtnHintExploreMode(const std::string& themeID) {
    Send(EventId::BtnHintExploreMode, {themeID});
}
void EventTracking::OnExploreThemeComplete(const std::string& themeID) {
    Send(EventId::ExploreThemeComplete, {themeID});
}
void EventTracking::OnBtnReturnHomeExplore() {
    Send(EventId::BtnReturnHomeExplore);
}
void EventTracking::OnAchievementUnlock(int count) {
    Send(EventId::AchievementUnlock, {std::to_string(count)});
}

// --- banners

void EventTracking::OnBannerCollapRequest() {
    Send(EventId::BannerCollapRequest, {Connection()});
}
void EventTracking::OnBannerCollapRequestSuccess() {
    // This row has no parameters, unlike the request and failure rows around it. Adding
    // Connection() here alone would make the count 1 against 0 and the event would not be sent.
    Send(EventId::BannerCollapRequestSuccess);
}
void EventTracking::OnBannerCollapRequestFailed() {
    Send(EventId::BannerCollapRequestFailed, {Connection()});
}
void EventTracking::OnBannerCollapStartShow() {
    Send(EventId::BannerCollapStartShow, {Connection()});
}
void EventTracking::OnBannerCollapShow(bool isNormalType) {
    Send(EventId::BannerCollapShow, {Connection(), TypeText(isNormalType)});
}
void EventTracking::OnBannerCollapClick(bool isNormal, bool isNormalType) {
    // Mode and type come from two separate flags, and both are bool, so the compiler will not
    // notice if a caller swaps them.
    Send(EventId::BannerCollapClick, {Connection(), ModeText(isNormal), TypeText(isNormalType)});
}
void EventTracking::OnBannerCollapShowReady() {
    Send(EventId::BannerCollapShowReady, {Connection()});
}
void EventTracking::OnBannerCollapShowNotReady() {
    Send(EventId::BannerCollapShowNotReady, {Connection()});
}
void EventTracking::OnBannerCollapImpressionRecorded(bool isNormal) {
    Send(EventId::BannerCollapImpressionRecorded, {TypeText(isNormal)});
}
void EventTracking::OnBannerCollapPaid(bool isNormal) {
    Send(EventId::BannerCollapPaid, {TypeText(isNormal)});
}
void EventTracking::OnBannerCollapFullContentOpen() {
    Send(EventId::BannerCollapFullContentOpen, {Connection()});
}
void EventTracking::OnBannerCollapFullContentClose() {
    Send(EventId::BannerCollapFullContentClose, {Connection()});
}

void EventTracking::OnMaxBannerClicked() {
    // Read once into a local so that the log line and the event name the same place. Instance()
    // may return null here, which LocationOf handles.
    std::string location = LocationOf(PopupManager::Instance());
    Log::Info("Normal Banner Clicked " + location);
    Send(EventId::MaxBannerClicked, {location});
}

// One click can produce two events: the click itself with the current location, then a second one
// about the popup opened last, which that method may decide to leave out. The prefix is joined
// directly to the location, so it has to end with a space.
void EventTracking::CollabClicked(EventId id, bool isCollab, const char* logPrefix) {
    std::string location = LocationOf(PopupManager::Instance());
    Log::Info(logPrefix + location);
    Send(id, {Connection(), TypeText(!isCollab), location});
    OnCollabBannerExpendClickedAfterClosePopup(isCollab);
}

void EventTracking::OnCollabBannerExpendClicked() {
    // Sent under the same event name as the normal click; in the data only the type, "Collap" here
    // and "Normal" there, tells the two apart.
    CollabClicked(EventId::CollabBannerExpendClicked, true, "Collab Extend Clicked ");
}

void EventTracking::OnCollabBannerNormalClicked() {
    CollabClicked(EventId::CollabBannerNormalClicked, false, "Collab Normal Clicked ");
}

void EventTracking::OnCollabBannerExpendClickedAfterClosePopup(bool isCollab) {
    // No earlier location counts as the screen itself: nothing was closed before the click.
    const PopupManager* popups = PopupManager::Instance();
    // The order matters: the manager and then the optional are tested before anything is
    // dereferenced. If the last popup is "Shop" on scene "Home", the event goes out with location
    // "Shop"; if the last location is "Home" itself, nothing is sent.
    if (popups == nullptr || !popups->lastOpenPopup || popups->lastOpenPopup->empty() ||
        *popups->lastOpenPopup == popups->currentScene)
        return;
    Send(EventId::CollabBannerExpendClickedAfterClosePopup,
         {Connection(), TypeText(!isCollab), *popups->lastOpenPopup});
}

void EventTracking::OnCollabBannerShowNew(bool isCollab) {
    std::string location = LocationOf(PopupManager::Instance());
    Log::Info("Admob Show " + TypeText(!isCollab) + " location: " + location);
    Send(EventId::CollabBannerShowNew, {Connection(), TypeText(!isCollab), location});
}

void EventTracking::OnCollabBannerShowNewFirstTime() {
    std::string location = LocationOf(PopupManager::Instance());
    // Uses the same event name as OnCollabBannerShowNew, and the type is fixed to "Collap" because
    // no flag is passed in.
    Send(EventId::CollabBannerShowNewFirstTime, {Connection(), TypeText(false), location});
}

void EventTracking::OnCollabBannerConfirm(bool isCollab) {
    std::string location = LocationOf(PopupManager::Instance());
    Send(EventId::CollabBannerConfirm, {Connection(), TypeText(!isCollab), location});
}

// --- rating dialog

void EventTracking::OnUserRate(int star) {
    RemoteConfigControl* remote = RemoteConfigControl::Instance();
    // Without a remote configuration the early variant is assumed. With star 5 that sends
    // popup_rating_12element with index "5", followed by rating_click_rate.
    const bool soon = remote ? remote->GetBool(EnumRemoteVarible::rating_soon) : true;
    if (soon)
        OnPopupRating12Element(star);
    else
        OnPopupRating50Element(star);
    // Follows either branch, so a rating is reported as two events: the stars first, then the
    // click. The star value is passed on without a range check.
    OnRatingClickRate();
}
void EventTracking::OnPopupRating12Element(int star) {
    Send(EventId::PopupRating12Element, {std::to_string(star)});
}
void EventTracking::OnPopupRating50Element(int star) {
    Send(EventId::PopupRating50Element, {std::to_string(star)});
}
void EventTracking::OnRatingClickRate() {
    Send(EventId::RatingClickRate);
}
void EventTracking::OnRatingClickNever() {
    Send(EventId::RatingClickNever);
}
void EventTracking::OnRatingClickLate() {
    Send(EventId::RatingClickLate);
}

}  // namespace el
