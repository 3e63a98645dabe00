#pragma once
// The app-wide registry of open popups (top last) and the keeper of two names: the current screen
// and the current location, which is the top popup's name or, with none open, the screen's name.
// Analytics events carry the location; the board and the ads break ask whether a popup is open.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/coroutine.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "shell/state/singleton.h"

namespace el {

class PopupBase;

class PopupManager : public Singleton<PopupManager> {
public:
    static constexpr const char* kHomeScreen = "Home_Screen";
    static constexpr const char* kTutorialScreen = "Tutorial_Screen";
    static constexpr const char* kExploreScreen = "Explore_Mode";
    // Locations named outside the registry.
    static constexpr const char* kPopupRate = "Popup_Rate";
    static constexpr const char* kPopupFeedback = "Popup_Feedback";
    static constexpr const char* kPopupNoInternet = "Popup_No_Internet";

    PopupManager() { isDontDestroyOnLoad = true; }

    // Raised whenever the location is recomputed after a close, a return or a screen change.
    Event<> OnChangePopup;
    // Raised after the screen name changed.
    Event<> OnChangeScene;

    // No value until the first open, close or name change.
    std::optional<std::string> currentPopup;
    std::string currentScene = kHomeScreen;
    // The location before the last change.
    std::optional<std::string> lastOpenPopup;

    // Called by PopupBase.
    void OnOpenPopup(PopupBase* popup);
    void OnClosePopup(PopupBase* popup);

    // Recomputes the location from the registry and raises OnChangePopup.
    void ReturnLastPopup();
    void ChangeScene(std::string sceneName);
    // Names a location that is not a registered popup; with a delay above 0 the name is set again
    // that much later, so it holds even if a return step ran in between.
    void ChangeCurrentPopup(std::string popupName, float delay);

    const std::optional<std::string>& CurrentPopup() const { return currentPopup; }
    void SetCurrentPopup(std::string name) { AssignCurrent(std::move(name)); }

    bool HasPopupOpening() const;
    // True when no popup is open or the top one belongs to play.
    bool IsOpeningGameplayPopup() const;
    bool IsInHomeScene() const;

    // The registered popups, oldest first (popups of an unloaded scene are gone already).
    std::vector<PopupBase*> allOpenPopup() const;
    PopupBase* TopPopup() const;

private:
    void AssignCurrent(std::string name);
    void ReturnStep();
    void Prune() const;
    Co<> FocusTopAtEndOfFrame();

    mutable std::vector<Ref<PopupBase>> allOpenPopup_;
};

}  // namespace el
