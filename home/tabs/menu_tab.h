#pragma once
// The home screen's tab bar: Settings, Library, Explore and Shop. Each tab opens its page (a popup)
// and hides the pages of the other tabs at once; the Explore tab asks remote configuration which
// explore page to open at every tap. The Settings page holds the animated switches for music, sound,
// haptics and dark mode, the rate button and the consent platform's privacy options.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/kit/ease.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/popups/popup_base.h"

namespace el {

class ConsentService;
class DarkModeController;
class TicketManager;

class TabBarButton : public Component {
public:
    // --- scene data
    Ref<ui::Image> _focusTab;
    Ref<ui::Image> _icon;
    Ref<ui::Text> _text;
    ui::Color _normalColor{0.5f, 0.5f, 0.5f, 1};
    ui::Color _highlightColor{0, 0, 1, 1};
    float _duration = 0.25f;

    bool IsSelected() const { return _isSelected; }
    // `isInit` applies the looks even when the state does not change.
    void SetStatus(bool isSelected, bool isInit);

private:
    bool _isSelected = false;
};

// An on/off switch: the button's image takes the state's colour and the knob slides to +offset (on)
// or -offset (off).
class SettingBtn : public Component {
public:
    // --- scene data
    Ref<ui::Button> settingBtn;
    EaseCurve easeType = Ease::OutQuad;
    ui::Color offColor{0.75f, 0.75f, 0.8f, 1};
    ui::Color onColor{0.2f, 0.7f, 0.35f, 1};
    Ref<ui::RectTransform> iconMove;
    float offset = 70;
    float duration = 0.5f;

    bool IsAnimRunning() const { return isAnimRunning; }
    bool IsOn() const { return isOn_; }
    void SetState(bool isOn);
    void TurnOn() { Turn(true); }
    void TurnOff() { Turn(false); }

protected:
    void Start() override { isAnimRunning = false; }

private:
    void Turn(bool on);
    bool isAnimRunning = false;
    bool isOn_ = false;
};

class SettingPopup : public PopupBase {
public:
    static constexpr const char* kRevocationFailed = "Consent Revocation Failed ";

    // --- scene data
    Ref<SettingBtn> musicBtn, soundBtn, hapicBtn, modeBtn;
    Ref<ui::Button> _privacyButton;
    Ref<ui::Button> _rateUsButton;
    Ref<DarkModeController> _darkMode;
    // The language popup its language button opens.
    Ref<PopupBase> languagePopup;
    // The consent platform of the run; none: the privacy button stays hidden.
    ConsentService* consent = nullptr;
    Event<> onOpen, onClose;

    void OpenPopup() override;
    void ClosePopup() override;
    void SwapMusic();
    void SwapSound();
    void SwapHapic();
    void SwapMode();
    void RateUs();
    void ShowPrivacyOptionsForm();
    void HideRateUs();
    void OpenLanguage();
    // Applies a language through the translator, when there is one.
    void SetLocalization(const std::string& localization);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool PrivacyRequired() const;
    Event<>::Id rateListener_ = 0;
};

class MenuTab : public Component {
public:
    // --- scene data
    Ref<SettingPopup> settingPopup;
    Ref<PopupBase> libraryPopup;
    // The explore pages: the element card draw, the paged theme shop and the theme shop.
    Ref<PopupBase> explorePopup, shopExplorePopup, shopExploreNewPopup;
    Ref<PopupBase> shopController;
    Ref<TicketManager> tickets;
    Ref<TabBarButton> _settingBtn, _libraryBtn, _exploreBtn, _shopIAPBtn;
    // Runs when the explore page that remote configuration picks is not in this scene (the explore
    // game is then opened as a scene of its own).
    std::function<void()> openExploreScene;
    // True once when the player has just come back from an explore game.
    std::function<bool()> takeReturnFromExplore;
    // Runs after that return opened the explore page: the paged theme shop turns to the theme just
    // played (one page further when it was completed).
    std::function<void()> afterReturnFromExplore;

    void OpenSetting();
    void OpenLibrary();
    void OpenExplore();
    void OnButtonShopClick();
    void OpenShopIAP();
    void OpenShopExlore();
    void SetDefault();
    void ExploreRemoteControl();

protected:
    void Awake() override;

private:
    void Select(TabBarButton* selected);
    static void Open(PopupBase* page);
    static void Reset(PopupBase* page);
};

}  // namespace el
