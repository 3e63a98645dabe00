/*
 * Drives the home screen's tab bar and its settings page. Tapping a tab highlights it, opens its
 * page and resets other open pages at once, without their closing animation. Remote switches
 * decide whether the shop tab is offered and which explore page, or separate scene, the explore
 * tab leads to. The settings page copies the current settings into its switches on opening; each
 * later tap slides a switch and flips the setting behind it, unless that switch is still sliding.
 */
#include "home/tabs/menu_tab.h"

#include "home/counters/balance_counters.h"
#include "home/dark_mode_controller.h"
#include "home/home_common.h"
#include "home/language/translator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/kit/tween_system.h"
#include "platform/kit/ui_tweens.h"
#include "platform/sdk/consent_service.h"
#include "platform/ui/canvas_group.h"
#include "services/analytics/event_tracking.h"
#include "shell/sound/background_music.h"
#include "shell/sound/sound_fx_manager.h"
#include "shell/state/game_manager.h"

namespace el {

// --- TabBarButton -----------------------------------------------------------------------------------

void TabBarButton::SetStatus(bool isSelected, bool isInit) {
    // A repeated status is ignored so the colour fade does not restart. `isInit` gets past this
    // test, since a new button may already hold the same status while its colours have never been
    // set.
    if (isSelected == _isSelected && !isInit)
        return;
    _isSelected = isSelected;
    if (ui::Image* focus = _focusTab.get())
        focus->gameObject().SetActive(isSelected);
    const ui::Color from = isSelected ? _normalColor : _highlightColor;
    const ui::Color to = isSelected ? _highlightColor : _normalColor;
    for (ui::Graphic* graphic :
         {static_cast<ui::Graphic*>(_icon.get()), static_cast<ui::Graphic*>(_text.get())}) {
        if (graphic == nullptr)
            continue;
        // An earlier fade is stopped and the start colour set outright; otherwise two fades would
        // fight over the graphic after quick taps on different tabs.
        KillTweens(*graphic);
        graphic->SetColor(from);
        DOColor(*graphic, to, _duration);
    }
}

// --- SettingBtn -------------------------------------------------------------------------------------

void SettingBtn::SetState(bool isOn) {
    // Puts the switch in place without a slide, for when the page opens. Running tweens are
    // stopped first, or they would go on to overwrite the colour and position set here.
    isOn_ = isOn;
    if (ui::Button* button = settingBtn.get())
        if (ui::Graphic* image = button->targetGraphic.get()) {
            KillTweens(*image);
            image->SetColor(isOn ? onColor : offColor);
        }
    if (ui::RectTransform* knob = iconMove.get()) {
        KillTweens(*knob);
        // The knob rests at +offset for on and -offset for off, so `offset` is half its travel.
        knob->SetAnchoredPosition({isOn ? offset : -offset, 0});
    }
}

// Slides to the new state. Calls made during a slide are dropped, not queued, and isOn_ already
// holds the target while the knob is moving.
void SettingBtn::Turn(bool on) {
    if (isAnimRunning)
        return;
    isAnimRunning = true;
    isOn_ = on;
    if (ui::Button* button = settingBtn.get())
        if (ui::Graphic* image = button->targetGraphic.get())
            DOColor(*image, on ? onColor : offColor, duration);
    ui::RectTransform* knob = iconMove.get();
    // The running mark is cleared by the knob's slide, so without a knob it must be cleared here
    // or the switch would refuse further taps.
    if (knob == nullptr) {
        isAnimRunning = false;
        return;
    }
    // Bound to the knob: a scene change mid-slide drops the tween and its completion together.
    DOAnchorPosX(*knob, on ? offset : -offset, duration)
        .SetEase(easeType)
        .OnComplete([self = SelfRef<SettingBtn>()] {
            if (SettingBtn* button = self.get())
                button->isAnimRunning = false;
        });
}

// --- SettingPopup -----------------------------------------------------------------------------------

void SettingPopup::Awake() {
    // Bound to this page: the static event never calls into a destroyed page.
    rateListener_ = GameManager::OnUserRate.Add(shared_from_this(), [this] { HideRateUs(); });
}

void SettingPopup::OnDestroy() {
    PopupBase::OnDestroy();
    // The event is static and outlives the page, so the listener is taken off by its id.
    GameManager::OnUserRate.Remove(rateListener_);
}

// Without a consent service nothing is required, which keeps the privacy button hidden in Start.
bool SettingPopup::PrivacyRequired() const {
    return consent != nullptr &&
           consent->PrivacyOptionsRequirementStatus() == PrivacyOptionsRequirement::Required;
}

void SettingPopup::Start() {
    if (ui::Button* privacy = _privacyButton.get()) {
        privacy->onClick.Add(shared_from_this(), [this] { ShowPrivacyOptionsForm(); });
        privacy->gameObject().SetActive(PrivacyRequired());
    }
}

void SettingPopup::OpenPopup() {
    PopupBase::OpenPopup();
    // The settings are read afresh on each opening, because they may have changed while the page
    // was closed. Where the music or sound manager is missing the switch shows on; the mode switch
    // shows off without a dark-mode controller.
    if (SettingBtn* music = musicBtn.get())
        music->SetState(BackgroundMusic::Instance() ? BackgroundMusic::Instance()->BgmOn() : true);
    SoundFXManager* sound = SoundFXManager::Instance();
    if (SettingBtn* button = soundBtn.get())
        button->SetState(sound ? sound->SoundOn() : true);
    if (SettingBtn* button = hapicBtn.get())
        button->SetState(sound ? sound->VibrateOn() : true);
    if (SettingBtn* button = modeBtn.get())
        button->SetState(_darkMode && _darkMode->IsDark());
    onOpen.Invoke();
    if (ui::Button* rate = _rateUsButton.get()) {
        GameManager* game = GameManager::Instance();
        // The rate button is shown again unless the player has rated; HideRateUs covers a rating
        // given while the page is open.
        rate->gameObject().SetActive(!(game && game->userData.isRated));
    }
}

void SettingPopup::ClosePopup() {
    PopupBase::ClosePopup();
    onClose.Invoke();
}

namespace {
// Flips one switch unless it is sliding; `flip` changes the setting it shows.
template <class F>
void Swap(SettingBtn* button, bool isOn, F flip) {
    // The setting is flipped only together with its switch: a missing button or a slide in
    // progress stops both, so the two cannot drift apart.
    if (button == nullptr || button->IsAnimRunning())
        return;
    if (isOn)
        button->TurnOff();
    else
        button->TurnOn();
    // `isOn` was read by the caller before the flip, so the switch turns away from the old state
    // and ends up matching the new one.
    flip();
}
}  // namespace

void SettingPopup::SwapMusic() {
    if (BackgroundMusic* music = BackgroundMusic::Instance())
        Swap(musicBtn.get(), music->BgmOn(), [music] { music->SetBgmOn(!music->BgmOn()); });
    home::PlayBtnClick();
}

void SettingPopup::SwapSound() {
    // The click sound is requested after the flip, so it comes under the new sound setting. It is
    // requested even when the switch was still sliding and nothing changed.
    if (SoundFXManager* sound = SoundFXManager::Instance())
        Swap(soundBtn.get(), sound->SoundOn(), [sound] { sound->SetSoundOn(!sound->SoundOn()); });
    home::PlayBtnClick();
}

void SettingPopup::SwapHapic() {
    if (SoundFXManager* sound = SoundFXManager::Instance())
        Swap(hapicBtn.get(), sound->VibrateOn(), [sound] { sound->SetVibrateOn(!sound->VibrateOn()); });
    home::PlayBtnClick();
}

void SettingPopup::SwapMode() {
    if (DarkModeController* dark = _darkMode.get())
        Swap(modeBtn.get(), dark->IsDark(), [dark] { dark->SwapMode(); });
}

void SettingPopup::RateUs() {
    if (GameManager* game = GameManager::Instance())
        game->CallRate();
    home::PlayBtnClick();
}

void SettingPopup::HideRateUs() {
    if (ui::Button* rate = _rateUsButton.get())
        rate->gameObject().SetActive(false);
}

void SettingPopup::OpenLanguage() {
    home::PlayBtnClick();
    if (PopupBase* page = languagePopup.get(); page && !page->isOpening)
        page->OpenPopup();
}

void SettingPopup::SetLocalization(const std::string& localization) {
    if (Translator* translator = Translator::Instance())
        translator->ChangeLanguage(localization);
}

void SettingPopup::ShowPrivacyOptionsForm() {
    if (consent == nullptr)
        return;
    // The form can be answered after the page is gone, so the callback looks the page up again
    // before using it.
    consent->ShowPrivacyOptionsForm([self = SelfRef<SettingPopup>()](std::optional<ConsentError> error) {
        SettingPopup* page = self.get();
        if (page == nullptr)
            return;
        // The answer may change the requirement, so it is read again; here the button is disabled
        // rather than hidden.
        if (ui::Button* privacy = page->_privacyButton.get())
            privacy->SetInteractable(page->PrivacyRequired());
        if (error)
            Log::Error(std::string(kRevocationFailed) + error->message);
    });
}

// --- MenuTab ----------------------------------------------------------------------------------------

void MenuTab::Awake() {
    // The tabs are forced to the unselected look, as without `true` a tab already marked
    // unselected would return early and keep its scene colours.
    for (Ref<TabBarButton>* tab : {&_settingBtn, &_libraryBtn, &_exploreBtn})
        if (TabBarButton* button = tab->get())
            button->SetStatus(false, true);
    if (TabBarButton* shop = _shopIAPBtn.get()) {
        shop->SetStatus(false, true);
        shop->gameObject().SetActive(home::RemoteSwitch(EnumRemoteVarible::shop_IAP_on, true));
    }
    // Coming back from the explore scene reopens the explore tab. The hook runs after the shop tab
    // is set up, and afterReturnFromExplore is called once the page has been chosen and opened.
    if (takeReturnFromExplore && takeReturnFromExplore()) {
        if (TabBarButton* explore = _exploreBtn.get())
            explore->SetStatus(true, true);
        ExploreRemoteControl();
        if (afterReturnFromExplore)
            afterReturnFromExplore();
    }
}

// Null matches no existing button and so clears the whole bar, which is how SetDefault uses it.
void MenuTab::Select(TabBarButton* selected) {
    for (Ref<TabBarButton>* tab : {&_settingBtn, &_libraryBtn, &_exploreBtn, &_shopIAPBtn})
        if (TabBarButton* button = tab->get())
            button->SetStatus(button == selected, false);
}

void MenuTab::Open(PopupBase* page) {
    if (page != nullptr && !page->isOpening)
        page->OpenPopup();
}

void MenuTab::Reset(PopupBase* page) {
    // Pages that are not open are left alone, so callers can pass every other page without
    // checking.
    if (page == nullptr || !page->isOpening)
        return;
    // A page reset mid-animation must open again on its next tap: its fades stop here and its
    // animation mark is cleared, or the next open would be refused as still running.
    if (ui::CanvasGroup* group = page->canvas.get()) {
        KillTweens(*group);
        // A page stopped during an opening or closing may have its input switched off, and the
        // killed fade can no longer switch it back on.
        group->interactable = true;
    }
    if (ui::RectTransform* panel = page->popup.get())
        KillTweens(*panel);
    page->isProcessing = false;
    page->SetDefault();
}

void MenuTab::OpenSetting() {
    Select(_settingBtn.get());
    // A second tap on the current tab reopens nothing, since Open skips a page that is already
    // open.
    Open(settingPopup.get());
    for (Ref<PopupBase>* page :
         {&libraryPopup, &explorePopup, &shopController, &shopExplorePopup, &shopExploreNewPopup})
        Reset(page->get());
}

void MenuTab::OpenLibrary() {
    Select(_libraryBtn.get());
    Open(libraryPopup.get());
    Reset(settingPopup.get());
    for (Ref<PopupBase>* page : {&explorePopup, &shopController, &shopExplorePopup, &shopExploreNewPopup})
        Reset(page->get());
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnClickBtnHomeLibrary();
}

void MenuTab::OpenExplore() {
    Select(_exploreBtn.get());
    // Which explore page opens is decided in here, so the explore pages themselves are not reset
    // below; one that is already open stays up.
    ExploreRemoteControl();
    Reset(libraryPopup.get());
    Reset(settingPopup.get());
    Reset(shopController.get());
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnClickBtnHomeExplore();
    if (TicketManager* ticket = tickets.get())
        ticket->SetInShopPos();
}

void MenuTab::OnButtonShopClick() {
    OpenShopIAP();
    // The click is tracked even when the remote switch keeps the shop shut.
    if (EventTracking* tracking = EventTracking::Instance())
        tracking->OnClickBtnHomeShop();
}

void MenuTab::OpenShopIAP() {
    // Hiding the tab in Awake does not stop other callers, so the switch is tested here as well,
    // before any highlight or page changes.
    if (!home::RemoteSwitch(EnumRemoteVarible::shop_IAP_on, true))
        return;
    Select(_shopIAPBtn.get());
    Open(shopController.get());
    Reset(libraryPopup.get());
    Reset(settingPopup.get());
    for (Ref<PopupBase>* page : {&explorePopup, &shopExplorePopup, &shopExploreNewPopup})
        Reset(page->get());
    if (TicketManager* ticket = tickets.get())
        ticket->SetInShopPos();
}

// Goes straight to the new explore shop without asking the remote switches, under the explore
// tab's highlight.
void MenuTab::OpenShopExlore() {
    Select(_exploreBtn.get());
    Open(shopExploreNewPopup.get());
    Reset(libraryPopup.get());
    Reset(settingPopup.get());
    Reset(shopController.get());
    Reset(shopExplorePopup.get());
}

// Clears the highlight and puts the ticket display back; open pages are not closed here.
void MenuTab::SetDefault() {
    Select(nullptr);
    if (TicketManager* ticket = tickets.get())
        ticket->SetDefaultPos();
}

// The first switch that is on wins: explore_mode_v3 takes the new page even if shop_explore_on is
// on too, and with both off the plain explore page is used.
void MenuTab::ExploreRemoteControl() {
    PopupBase* page = nullptr;
    if (home::RemoteSwitch(EnumRemoteVarible::explore_mode_v3, true))
        page = shopExploreNewPopup.get();
    else if (home::RemoteSwitch(EnumRemoteVarible::shop_explore_on, true))
        page = shopExplorePopup.get();
    else
        page = explorePopup.get();
    // A chosen page that is not set leads to the explore scene, not to the next page in line. If
    // no scene hook is set either, only the ticket display moves.
    if (page != nullptr)
        Open(page);
    else if (openExploreScene)
        openExploreScene();
    if (TicketManager* ticket = tickets.get())
        ticket->SetInShopPos();
}

}  // namespace el
