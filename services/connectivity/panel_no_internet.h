#pragma once
// The "no internet" overlay: shown whenever the device reports no network at all, hidden as soon
// as a carrier or local network is back, checked every frame. Its button opens the system's Wi-Fi
// settings. It sits over every screen for the whole run and takes every tap while shown.
#include "platform/core/ref.h"
#include "shell/state/singleton.h"

namespace el {

class DeviceServices;
class Localization;
class NetworkReachability;
class UiArt;
namespace ui {
class Button;
}

class PanelNoInternet : public Singleton<PanelNoInternet> {
public:
    static constexpr const char* kWifiSettings = "android.settings.WIFI_SETTINGS";

    PanelNoInternet(NetworkReachability* reachability, DeviceServices* device);

    // --- scene data
    Ref<GameObject> _content;
    Ref<ui::Button> _btnOk;
    bool _isShowMREC = false;

    bool IsShow() const { return _isShow; }
    void OnShow();
    void OnHide();
    void OnBtnOkClicked();

protected:
    void OnAwake() override;
    void Update() override;

private:
    NetworkReachability* reachability_;
    DeviceServices* device_;
    bool _isShow = false;
};

struct NoInternetLinks {
    UiArt* art = nullptr;
    Localization* texts = nullptr;
    NetworkReachability* reachability = nullptr;
    DeviceServices* device = nullptr;
};
// The overlay's canvas on `root`, hidden until the first check.
PanelNoInternet& BuildPanelNoInternet(GameObject& root, const NoInternetLinks& links);

}  // namespace el
