#pragma once
// The app-wide owner of the player record: the only writer of balances, elements, themes, the merge
// count, the rating flag and the language, each change saved at once. It also keeps the
// "FirstTrigger" flag and is the facade through which game screens ask for ads.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "shell/state/game_tool.h"
#include "shell/state/singleton.h"
#include "shell/state/user_data.h"

namespace el {

class SaveStore;

enum class MrecPosition { BottomCenter = 0, MiddleCenter = 1, Custom = 2 };

// The display as the ad facade's position log needs it.
struct ScreenMetrics {
    int width = 1080;
    int height = 1920;
    float dpi = 160;
};

class GameManager : public Singleton<GameManager> {
public:
    static constexpr const char* kFirstTriggerKey = "FirstTrigger";
    static constexpr int kRatingMergeCount = 12;
    static constexpr double kCallRateDelay = 2.0;
    static constexpr double kInterDelay = 0.1;
    static constexpr double kAOADelay = 0.15;

    explicit GameManager(SaveStore& store);

    // --- state
    UserData userData;
    bool isPaused = false;         // a popup is open; the popup framework sets and clears it
    bool isTestMode = false;       // scene data: full-screen ads open the mediation test screen
    std::int32_t currentRate = 0;  // stars picked in the rating dialog
    bool isAdsEnable = true;       // master switch of the ad facade; scene data may clear it

    // --- static events (parameterless)
    static inline Event<> OnCoinChange;
    static inline Event<> OnTicketChange;
    static inline Event<> OnNotEnoughCoin;
    static inline Event<> OnNotEnoughTicket;
    static inline Event<> OnUserRate;
    // Raised after AddExploreTheme added a theme; the theme shop refreshes on it.
    static inline Event<> OnExploreChange;

    // --- record operations (main thread; each saves the record itself)
    // value < 0 spends. A result below zero is refused (OnNotEnough... raised); so is one beyond
    // the balance's 32-bit range. Returns true when the balance took the change.
    bool AddCoin(int value, bool invokeAction = true);
    bool AddTicket(int value, bool invokeAction = true);
    void AddElement(std::string_view elementID);
    void AddExploreTheme(std::string_view themeID);
    void AddExploreElement(std::string_view themeID, std::string_view elementID);
    void AddMergeCount(int count);
    void OnRated();
    void ChangeLanguage(std::string_view languageID);
    // Saves the record (what changed of its list). Inside a frame the changes of the frame are written once,
    // at its end (a kill loses at most the frame in progress); outside a frame at once.
    void QuickSave();
    // Writes a save that is due now; false when the store refused or saving is off.
    bool FlushSave();
    bool SavePending() const { return savePending_; }
    void LoadData();
    bool ReachFirstTrigger();
    void FirstTrigger();

    // --- ad facade
    void ShowRewardAds(std::function<void()> successCallBack, std::function<void()> failCallback,
                       std::string placement);
    void ShowInterAds(std::string placement, std::function<void()> successCallback = nullptr);
    void ShowBanner();
    void HideBanner();
    void ShowMrec(MrecPosition mrecPosition, float xPos, float yPos, bool enableBanner);
    void HideMrec();
    void ShowOAA(bool isFirstShow);
    void DelayAOA() { _delayAOA = true; }
    void DisableAOA() { _AOAAvailable = false; }
    bool AOAAvailable() const { return _AOAAvailable; }
    bool AOADelayed() const { return _delayAOA; }
    bool InterRequestPending() const { return static_cast<bool>(c_interDelay); }

    // --- rating trigger and image address
    void CallRate();
    std::string EmojiToURL(std::string_view emoji);

    // What CallRate and ShowMrec reach outside this object; the app wires them when it builds the
    // first scene (the rating dialog and the popup registry come with their own parts of the game).
    struct Links {
        std::function<void()> showRateDialog;  // opens the five-star rating dialog
        // Names the current location for analytics; does nothing when no popup registry exists.
        std::function<void(const std::string& name, double delay)> changeCurrentPopup;
        std::function<ScreenMetrics()> screen;
    };
    void SetLinks(Links links) { links_ = std::move(links); }

    SaveStore& saveStore() const { return store_; }
    // False while the stored record is damaged and could not be kept aside: saving over it would
    // lose it, so changes stay in memory for this run.
    bool CanSave() const { return canSave_; }

protected:
    void OnAwake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    bool ChangeBalance(std::int32_t& balance, int value, bool invokeAction, Event<>& onChange,
                       Event<>& onNotEnough, const char* what);
    Co<> InterDelay(std::string placement, std::function<void()> successCallback);
    Co<> DelayedAOA(bool isFirstShow);

    SaveStore& store_;
    GameTool::UserDataWriter writer_;
    bool canSave_ = true;
    bool savePending_ = false;
    bool _AOAAvailable = true;
    bool _delayAOA = false;
    Coroutine c_interDelay;
    Links links_;
};

}  // namespace el
