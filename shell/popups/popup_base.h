#pragma once
// Base of every dialog and full-screen panel. A popup opens with a fade of its canvas group and a
// back-eased scale of its panel, and closes with the reverse. While open it marks the game paused,
// it plays the popup sound on open, switches the big native ads placed on it, and reports each
// open and close to PopupManager.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"

namespace el {

namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui

// A big native-ad holder placed on a popup; the ads part of the game implements it.
class PopupNativeAd {
public:
    virtual ~PopupNativeAd() = default;
    virtual void OnAdActiveOverlay() = 0;
    virtual void OnAdDeactive() = 0;
};

class PopupBase : public Component {
public:
    // Raised before a popup turns its holders on: the big-native manager, when the game has one,
    // listens and lets native ads show.
    static inline Event<> OnEnableNativeAds;

    PopupBase() = default;

    // Raised when a close starts.
    Event<> OnClosePopup;
    // Open or opening: from the start of an open until the end of the close animation.
    bool isOpening = false;
    // The popup belongs to play (the ads break keeps counting under it).
    bool isGameplay = false;
    // The location reported while this popup is on top.
    std::string popupName;
    // Fades; its object is shown and hidden.
    Ref<ui::CanvasGroup> canvas;
    // Scales.
    Ref<ui::RectTransform> popup;
    float duration = 0.25f;
    EaseCurve openEase = Ease::OutBack;
    EaseCurve closeEase = Ease::InBack;
    std::vector<std::weak_ptr<PopupNativeAd>> popupNativeAds;
    // An open or close animation runs.
    bool isProcessing = false;

    virtual void OpenPopup();
    virtual void ClosePopup();
    // Hides at once, without animation, and unregisters. Leaves isProcessing and the pause flag.
    virtual void SetDefault();
    // On top again after the popup above closed.
    virtual void OnForcus();
    virtual void EnableNativeAd(bool enable);

protected:
    void OnDestroy() override;
};

}  // namespace el
