/*
 * Watches network reachability from the frame update and switches a full-screen overlay on or off
 * when the state changes. The update compares the current reachability with _isShow and calls
 * OnShow or OnHide, which toggle the content object and tell the popup manager that this popup is
 * current or finished. The builder creates the canvas, the texts and the button, then attaches the
 * component to the root and links it to them. The component stays on the active root and only the
 * content is hidden, so checking goes on while nothing is visible.
 */
#include "services/connectivity/panel_no_internet.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/sdk/device_services.h"
#include "platform/sdk/network_reachability.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/helpers/ui_art.h"
#include "shell/helpers/ui_build.h"
#include "shell/popups/popup_manager.h"
#include "shell/widgets/localization_text.h"

namespace el {

PanelNoInternet::PanelNoInternet(NetworkReachability* reachability, DeviceServices* device)
    : reachability_(reachability), device_(device) {
    isDontDestroyOnLoad = true;
}

void PanelNoInternet::OnAwake() {
    if (ui::Button* button = _btnOk.get()) {
        // The handler holds a Ref and looks the panel up at each click, so a click that arrives
        // after the panel is gone does nothing.
        Ref<PanelNoInternet> self = SelfRef<PanelNoInternet>();
        button->onClick.Add([self] {
            if (PanelNoInternet* panel = self.get())
                panel->OnBtnOkClicked();
        });
    }
}

void PanelNoInternet::Update() {
    if (reachability_ == nullptr)
        return;
    Reachability now = reachability_->Current();
    // Acts on a change only: ten offline frames in a row give one OnShow, and the first online
    // frame gives one OnHide. This keeps ChangeCurrentPopup and ReturnLastPopup paired, one of
    // each per outage.
    if (_isShow) {
        if (now != Reachability::NotReachable)
            OnHide();
    } else if (now == Reachability::NotReachable) {
        OnShow();
    }
}

void PanelNoInternet::OnShow() {
    if (GameObject* content = _content.get())
        content->SetActive(true);
    _isShow = true;
    if (PopupManager* popups = PopupManager::Instance())
        popups->ChangeCurrentPopup(PopupManager::kPopupNoInternet, 0);
}

void PanelNoInternet::OnHide() {
    _isShow = false;
    if (GameObject* content = _content.get())
        content->SetActive(false);
    if (PopupManager* popups = PopupManager::Instance())
        popups->ReturnLastPopup();
}

void PanelNoInternet::OnBtnOkClicked() {
    if (device_ == nullptr) {
        Log::Error("Wi-Fi settings cannot open: no device services");
        return;
    }
    // OpenSettingsScreen hands back an error text on failure and nothing on success, so the branch
    // runs only when the screen did not open.
    if (auto error = device_->OpenSettingsScreen(kWifiSettings))
        Log::Error("Wi-Fi settings cannot open: " + *error);
}

namespace {

void Keyed(ui::Text& text, const char* key, Localization* texts) {
    auto& keyed = text.gameObject().AddComponent<LocalizationText>();
    keyed.LocalizationKey = key;
    keyed.library = texts;
}

}  // namespace

PanelNoInternet& BuildPanelNoInternet(GameObject& root, const NoInternetLinks& links) {
    UiArt& art = *links.art;
    BuildCanvas(root, 920);
    auto& content = UiFill(root, "Content");
    // Over the whole screen and taking every tap: the board does not move under it.
    UiImage(content, {}, palette::kBackdrop);
    auto& panel = UiBox(content.gameObject(), "Panel", {0.5f, 0.5f}, {0, 0}, {880, 900});
    UiPicture(panel, art.Sliced("panel"), ui::Color::White(),
              {.type = ui::Image::Type::Sliced, .raycast = true});
    auto& badge = UiBox(panel.gameObject(), "Emblem", {0.5f, 1}, {0, -70}, {220, 220}, {0.5f, 1});
    UiPicture(badge, art.Sized("mask_circle", {220, 220}), ui::Color::Hex(0xEDE8FF), {});
    auto& icon = UiFill(badge.gameObject(), "Icon", 44);
    UiPicture(icon, art.Sized("icon_no_internet", {132, 132}), ui::Color::White(), {});
    auto& titleBox = UiBox(panel.gameObject(), "Title", {0.5f, 1}, {0, -320}, {800, 90}, {0.5f, 1});
    Keyed(UiText(titleBox, "No internet", {62, palette::kInk, ui::TextAnchor::MiddleCenter, true}),
          "Popup.NoInternet.Title", links.texts);
    auto& messageBox = UiBox(panel.gameObject(), "Message", {0.5f, 1}, {0, -430}, {760, 200}, {0.5f, 1});
    Keyed(UiText(messageBox, "Your device is offline. Connect to Wi-Fi or mobile data to keep playing.",
                 {44, palette::kSoftInk, ui::TextAnchor::UpperCenter}),
          "Services.NoInternet.Message", links.texts);
    auto& buttonBox = UiBox(panel.gameObject(), "Button", {0.5f, 0}, {0, 100}, {600, 136}, {0.5f, 0});
    ui::Button& button = UiButton(buttonBox, art, "button_green", "Wi-Fi settings", 50);
    if (ui::Text* label = buttonBox.gameObject().GetComponentInChildren<ui::Text>())
        Keyed(*label, "Popup.NoInternet.Button", links.texts);

    // Starts hidden to match _isShow, which begins false; the first offline check then turns it
    // on.
    content.gameObject().SetActive(false);
    // The root is inactive while the component is added and linked, because OnAwake reads _btnOk.
    // Activated earlier, it would find no button and the click handler would not be attached.
    root.SetActive(false);
    auto& overlay = root.AddComponent<PanelNoInternet>(links.reachability, links.device);
    overlay._content = content.gameObject().ref();
    overlay._btnOk = button.SelfRef<ui::Button>();
    root.SetActive(true);
    return overlay;
}

}  // namespace el
