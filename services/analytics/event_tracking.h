#pragma once
// The one place where the product analytics events are named: one operation per event, each
// gathering its parameters at the moment of the call and handing the event to the analytics sink
// (FirebaseManager). It decides nothing about when an event is due. Callers test Instance().
#include <string>
#include <vector>

#include "services/analytics/event_catalogue.h"
#include "shell/state/singleton.h"

namespace el {

class NetworkReachability;
class PopupManager;

class EventTracking : public Singleton<EventTracking> {
public:
    // reachability may be null: every event then reports "offline".
    explicit EventTracking(NetworkReachability* reachability = nullptr) : reachability_(reachability) {
        isDontDestroyOnLoad = true;
    }

    // The popup on top or, with none open, the current screen; never without a value.
    static std::string LocationOf(const PopupManager* popups);

    // Ads break and audio ads.
    void OnAdsBreakStartLoading();
    void OnClaimTeaBreak(int count);
    void OnAdsBreakShow();
    void OnAdsBreakSkip();
    void OnAdsBreakGetBigger();
    void OnAudioAdsCallShow();
    void OnAudioAdsShowed();

    // Home screen, offers and missions.
    void OnClickBtnHomeClean();
    void OnClickBtnHomeGetElement();
    void OnClickBtnHomeLibrary();
    void OnClickBtnHomeExplore();
    void OnClickBtnHomeShop();
    void OnClickBtnHomeHint();
    void OnBtnGet5Element();
    void OnBtnGetNoThanks();
    void OnBtnGetDailyElement();
    void OnBtnMissionAccept();
    void OnBtnMissionNoThanks();
    void OnBtnMissionWinCoin();
    void OnBtnMissionWinNoThanks();
    void OnBtnMissionLoseSkip();
    void OnBtnMissionLoseNoThanks();
    void OnShopGetDailyElement(int count);

    // Explore mode.
    void OnBtnExploreCoin();
    void OnBtnExploreAds();
    void OnBtnExploreNewCoin(const std::string& themeID);
    void OnBtnExploreNewAds(const std::string& themeID);
    void OnBtnExploreNewPlay(const std::string& themeID);
    void OnBtnHintExploreMode(const std::string& themeID);
    void OnExploreThemeComplete(const std::string& themeID);
    void OnBtnReturnHomeExplore();
    void OnAchievementUnlock(int count);

    // Banners.
    void OnBannerCollapRequest();
    void OnBannerCollapRequestSuccess();
    void OnBannerCollapRequestFailed();
    void OnBannerCollapStartShow();
    void OnBannerCollapShow(bool isNormalType);
    void OnBannerCollapClick(bool isNormal, bool isNormalType);
    void OnBannerCollapShowReady();
    void OnBannerCollapShowNotReady();
    void OnBannerCollapImpressionRecorded(bool isNormal);
    void OnBannerCollapPaid(bool isNormal);
    void OnBannerCollapFullContentOpen();
    void OnBannerCollapFullContentClose();
    void OnMaxBannerClicked();
    void OnCollabBannerExpendClicked();
    void OnCollabBannerNormalClicked();
    void OnCollabBannerExpendClickedAfterClosePopup(bool isCollab);
    void OnCollabBannerShowNew(bool isCollab);
    void OnCollabBannerShowNewFirstTime();
    void OnCollabBannerConfirm(bool isCollab);

    // Rating dialog. OnUserRate picks the 12- or 50-element event by the remote rating_soon.
    void OnUserRate(int star);
    void OnPopupRating12Element(int star);
    void OnPopupRating50Element(int star);
    void OnRatingClickRate();
    void OnRatingClickNever();
    void OnRatingClickLate();

private:
    std::string Connection();
    void Send(EventId id, std::vector<EventValue> values = {});
    void CollabClicked(EventId id, bool isCollab, const char* logPrefix);

    NetworkReachability* reachability_;
};

}  // namespace el
